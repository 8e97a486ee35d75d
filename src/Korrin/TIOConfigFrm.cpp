#include "TIOConfigFrm.h"

#include "BUnitItemIdent.h"

TIOConfigFrm::TIOConfigFrm(QWidget* owner) : TIOConfigFrm(owner, QStringLiteral("TIOConfigFrm")) {}

TIOConfigFrm::TIOConfigFrm(QWidget* owner, const QString& layoutName) : TBaseFrame(owner), m_layoutName(layoutName)
{
    setObjectName(QStringLiteral("IOConfigFrm"));
}

TIOConfigFrm::~TIOConfigFrm()
{
    BeforeDestruction();
}

void TIOConfigFrm::ShowUnit(Krd_ns::IBaseDevice*, const Krd_ns::TBUnitItemIdent&) {}

void TIOConfigFrm::EnterWizardMode() {}

void TIOConfigFrm::ShowAllSignals() {}

void TIOConfigFrm::AddFrameFlags(std::set<int>& flags)
{
    // A pop-up that hosts the frame offers its OK button.
    flags.insert(1);
}
