#include "TProjectMessagesFrm.h"

#include "KRControllerKinds.h"
#include "TEditControllerMessages.h"
#include "TUnitEditFrm.h"
#include "TVTFilterableStringTree.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TProjectMessagesFrm::TProjectMessagesFrm(QWidget* owner) : TBaseFrame(owner)
{
    setObjectName(QStringLiteral("ProjectMessagesFrm"));
    resize(480, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    VSTMessages = new TVTFilterableStringTree(this);
    VSTMessages->setObjectName(QStringLiteral("VSTMessages"));
    layout->addWidget(VSTMessages, 1);
    auto* buttons = new QHBoxLayout;
    btnArchive = new QPushButton(this);
    btnArchive->setObjectName(QStringLiteral("btnArchive"));
    buttons->addWidget(btnArchive);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The controller takes the active project itself and sets up the list's columns.
    m_init.Control = VSTMessages;
    m_owned.reset(TUnitEditFrm::MakeController(&Container(), kCtrlKindMessages, &m_init));
    m_messages = dynamic_cast<TEditControllerMessages*>(m_owned.get());
    if (m_messages) {
        m_messages->GetActionList();
        m_messages->AssignActionToButton(TEditControllerMessages::kActionMoveToArchive, btnArchive);
    }
}

TProjectMessagesFrm::~TProjectMessagesFrm()
{
    BeforeDestruction();
    m_messages = nullptr;
    m_owned.reset();
}
