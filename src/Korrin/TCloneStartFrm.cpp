/*
 * Builds a fixed-size dialog that edits a clone helper's properties and hands the outcome to the
 * caller. The constructor connects container, controller and editors, and creates the helper from
 * the active project's root object. SetDraft may then preset the device, showing the dialog makes
 * the helper the controller's context, and GetResult reads the helper back. Without an active
 * project there is no helper: the dialog still opens, but these three steps do nothing.
 */
#include "TCloneStartFrm.h"

#include "IQuorKR5App.h"
#include "TEditControllerPropMan.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorEditorContainer.h"

#include "BOBaseVector.h"
#include "CloneConfigHelper.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IQuorApp.h"
#include "IQuorKRAppBase.h"
#include "QuorClass.h"
#include "QuorPropertyManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Krd_ns;

namespace {

// Callers should test for 1: besides 2 from the Cancel button, exec answers QDialog's own 0 when
// the dialog is left with Esc or closed.
constexpr int kResultOK = 1;
constexpr int kResultCancel = 2;

// Two devices linked by a line: the program's own drawing.
QPixmap Picture()
{
    QPixmap pixmap(240, 150);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x6f, 0xb6, 0xe8), 3));
    // Drawn before the boxes, which cover its ends: they span 20 to 90 and 150 to 220, so the line
    // shows from 90 to 150.
    painter.drawLine(70, 75, 170, 75);
    for (int x : {20, 150}) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2b, 0x4a, 0x6b));
        painter.drawRoundedRect(x, 45, 70, 60, 6, 6);
        painter.setBrush(QColor(0xd0, 0xd0, 0xd0));
        for (int i = 0; i < 4; ++i)
            painter.drawRect(x + 8 + i * 15, 60, 8, 30);
    }
    return pixmap;
}

IKRProject* ActiveProject()
{
    // Each link of the chain may be null, and the answer is then null.
    IQuorKR5App* app = GetQuorKR5App();
    IQuorKRAppBase* base = app ? app->AsKRBase() : nullptr;
    return base ? base->GetActiveProject() : nullptr;
}

IQuorEditorContainerProvider* Provider()
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    return app ? app->GetEditorContainerProvider() : nullptr;
}

} // namespace

TCloneStartFrm::TCloneStartFrm(QWidget* owner) : QDialog(owner), m_container(this)
{
    setObjectName(QStringLiteral("CloneStartFrm"));
    setWindowTitle(QStringLiteral("Add cloned devices"));
    setFixedSize(385, 393);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image1"));
    Image->setAlignment(Qt::AlignCenter);
    Image->setPixmap(Picture());
    layout->addWidget(Image, 1);
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(141);
    layout->addWidget(Panel4);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnContinue = new QPushButton(QStringLiteral("Continue"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setDefault(true);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnContinue);
    layout->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(kResultCancel); });
    connect(btnContinue, &QPushButton::clicked, this, [this] { done(kResultOK); });

    // The controller takes the container, and the editors take Panel4 and the controller, so all
    // of these must exist before the editors are built.
    m_controller = std::make_unique<TEditControllerPropMan>(&m_container);
    m_controller->SetEditMode(cmEdit);
    m_editors = std::make_unique<TQuorEditorContainer>(TEditControllerPropMan::kControllerTypeID, Panel4,
                                                       m_controller.get(), Provider());
    m_editors->SetGUIFrameType(QLatin1StringView(kGUIFrameType));
    if (IKRProject* project = ActiveProject())
        if (IKRObject* root = project->AsKRO())
            m_helper = std::make_unique<TCloneConfigHelper>(root->AsBO());
    // The controllers announced once the form is whole.
    m_container.ActivateControllers(nullptr);
}

TCloneStartFrm::~TCloneStartFrm()
{
    // Teardown runs against construction: the controller stops editing and leaves the container,
    // then the editors go while the controller they were given still exists, and last the helper,
    // whose object served as the controller's context.
    m_controller->SetEditMode(cmOff);
    m_container.DeactivateControllers(nullptr);
    m_container.ReleaseControllers();
    m_editors->Deactivate();
    m_editors.reset();
    m_helper.reset();
}

void TCloneStartFrm::SetDraft(IBaseDevice* device)
{
    IKRObject* object = device ? device->AsKRO() : nullptr;
    // Stores the device's ID, not a pointer; GetResult looks the ID up again. A null device leaves
    // the draft unchanged.
    if (m_helper && object)
        m_helper->AsPropertyManager()->SetPropValue(u"Draft", quint32(object->AsBO()->GetID()));
}

void TCloneStartFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs at each showing; FormShow sets context and selection afresh, so repeating it gives the
    // same state.
    FormShow();
}

void TCloneStartFrm::FormShow()
{
    if (!m_helper)
        return;
    // The editors show the helper's properties: it is the controller's one element.
    m_controller->SetContext(m_helper->AsBO(), true, nullptr);
    m_controller->ClearSelection(true);
    // Index 0 is the helper itself; with it selected, the editors are activated, provided the
    // controller is in edit mode.
    m_controller->SelectByIndices({0}, true, false);
    m_editors->SetActive(m_controller->GetEditMode() == cmEdit);
}

void TCloneStartFrm::GetResult(TQuorEditCtrlDragObject* params)
{
    if (!m_helper || !params)
        return;
    // Set before the lookup, so the number is passed on even when no draft is found.
    SetActionParam<int>(params, QStringLiteral("NumberOfDevices"), int(m_helper->GetNumberOfDevices()));
    IKRProject* project = m_helper->GetProject();
    Bo_ns::IBOBaseVector* devices = project ? project->GetAllDevices() : nullptr;
    // A device no longer in the project gives null here; the cast then yields null too, and
    // "Draft" is left out of the parameters.
    Bo_ns::IBlockObject* draft = devices ? devices->GetByID(m_helper->GetDraft()) : nullptr;
    if (auto* object = dynamic_cast<Bo_ns::IQuorClass*>(draft))
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("Draft"), object);
}
