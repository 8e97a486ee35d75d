#include "TIOOptionsFrm.h"

#include "TEditControllerPropMan.h"

TIOOptionsFrm::TIOOptionsFrm(QWidget* owner) : TBaseFrame(owner)
{
    setObjectName(QStringLiteral("IOOptionsFrm"));
    m_propController = std::make_unique<TEditControllerPropMan>(&Container());
}

TIOOptionsFrm::~TIOOptionsFrm()
{
    // The controller is a member: it leaves the container while it still exists.
    BeforeDestruction();
    m_propController.reset();
}
