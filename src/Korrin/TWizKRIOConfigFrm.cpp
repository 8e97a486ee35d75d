#include "TWizKRIOConfigFrm.h"

#include "TIOConfigFrm.h"

#include <QVBoxLayout>

TWizKRIOConfigFrm::TWizKRIOConfigFrm(QWidget* owner)
    : TBaseFrame(owner), IOConfig(new TIOConfigFrm(this, QLatin1StringView(kIOConfigLayout)))
{
    setObjectName(QStringLiteral("WizKRIOConfigFrm"));
    resize(312, 206);
    // The host's page area leaves its background to the page.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(IOConfig);
    IOConfig->AfterConstruction();
}

TWizKRIOConfigFrm::~TWizKRIOConfigFrm()
{
    // The embedded frame goes while the page is whole.
    BeforeDestruction();
    delete IOConfig;
}

void TWizKRIOConfigFrm::OnEnableFrame()
{
    IOConfig->EnterWizardMode();
}

void TWizKRIOConfigFrm::OnDisableFrame()
{
    IOConfig->DisableFrame();
}
