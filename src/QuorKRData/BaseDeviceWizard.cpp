// The device's part of applying the guided set-up: it owns the wizard data and the applier and
// runs the applier's steps in their order.
#include "BaseDevice.h"
#include "IVirtualMixer.h"
#include "WizardData.h"
#include "WizardsConfigHelper.h"

#include "QuorPropertyManager.h"

namespace Krd_ns {

IWizardData* TBaseDevice::GetWizardData()
{
    return m_wizardData.get();
}

IWizardConfigHelper* TBaseDevice::GetWizardConfigHelper()
{
    return m_wizardHelper.get();
}

void TBaseDevice::RefreshWizardData()
{
    if (!m_wizardData) {
        m_wizardData = std::make_unique<TWizardData>(static_cast<Bo_ns::IBlockObject*>(this));
        m_wizardData->ResetUnitTable();
        m_wizardHelper = std::make_unique<TWizardsConfigHelper>(m_wizardData.get(), GetHWInfoDB(), this);
    }
    const auto resetPFL = [this] {
        for (IVirtualMixer* mixer : GetVirtualMixers())
            if (mixer && mixer->AsKRO())
                mixer->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("PFL1Reset"), 0);
    };
    const int version = int(m_wizardsConfigVersion);
    const int mode = GetPropUInt8(QStringLiteral("WizMode"));
    // The copy to put back is made only when a step may change the data.
    if (m_wizardHelper->HasUpgradeSteps(version, mode)) {
        const TWizardData saved(*m_wizardData);
        const bool kitDone = m_wizardHelper->DeleteTFTMountKit(version, mode);
        const int upgraded = kitDone ? m_wizardHelper->UpgradeWizardProject(version, mode) : 0;
        const bool configured = upgraded && m_wizardHelper->InitWizardGlobalConfig(version);
        resetPFL();
        // Any step that failed leaves the data as it was before them.
        if (!configured)
            m_wizardData->CopyFrom(saved);
    } else {
        // Without a step the data stays as it is; it is left busy, as putting it back leaves it.
        resetPFL();
        m_wizardData->SetBusy(true);
    }
    // The TFT delay views follow the wizard's choice as soon as it is applied.
    if (GetPropUInt8(QStringLiteral("WizMode")) != 0)
        m_wizardHelper->ApplyDelayViewRedirects();
}

} // namespace Krd_ns
