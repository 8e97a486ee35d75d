#include "TXMLGUIFrm.h"

#include "TEditControllerPropMan.h"
#include "TQuorEditorContainer.h"

#include "BlockObject.h"
#include "IQuorApp.h"
#include "QuorClass.h"

#include <QResizeEvent>

namespace {

IQuorEditorContainerProvider* Provider()
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    return app ? app->GetEditorContainerProvider() : nullptr;
}

} // namespace

TXMLGUIFrm::TXMLGUIFrm(QWidget* owner) : TBaseFrame(owner)
{
    setObjectName(QStringLiteral("XMLGUIFrm"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_controller = std::make_unique<TEditControllerPropMan>(&Container());
    m_editors = std::make_unique<TQuorEditorContainer>(TEditControllerPropMan::kControllerTypeID, Panel1,
                                                       m_controller.get(), Provider());
    m_controller->SetNotifyFocusedObject(true);
    m_controller->SetEditMode(cmEdit);
}

TXMLGUIFrm::~TXMLGUIFrm()
{
    // The controller is a member: it leaves the container while it still exists, and the editors
    // let go of it before it goes.
    BeforeDestruction();
    m_editors->Deactivate();
    m_controller->SetEditMode(cmOff);
    m_editors.reset();
    m_controller.reset();
}

void TXMLGUIFrm::SetGUIFrame(const QString& name)
{
    m_editors->SetGUIFrameType(name);
}

void TXMLGUIFrm::SetObject(Bo_ns::IQuorClass* object, bool refresh)
{
    m_controller->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(object), refresh, nullptr);
    // The editors show the selected element: the object, or nothing.
    m_controller->ClearSelection(true);
    if (object)
        m_controller->SelectByIndices({0}, true, false);
}

void TXMLGUIFrm::OnEnableFrame()
{
    m_editors->SetActive(m_controller->GetEditMode() == cmEdit);
}

void TXMLGUIFrm::OnDisableFrame()
{
    m_editors->Deactivate();
}

void TXMLGUIFrm::resizeEvent(QResizeEvent* event)
{
    TBaseFrame::resizeEvent(event);
    Panel1->setGeometry(rect());
    // The editor page fills the panel.
    if (QWidget* page = m_editors->GetFrame())
        page->setGeometry(Panel1->rect());
}
