#pragma once
// The guided set-up's applier of one device. It holds the device's wizard
// data (owner of the unit table), the hardware database for the label
// lookups and the device; it owns none of them. Main thread only.
#include "IWizardConfigHelper.h"

#include <QString>

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Krd_ns {

class IBaseDevice;

class TWizardsConfigHelper : public IWizardConfigHelper
{
public:
    TWizardsConfigHelper(TWizardData* data, Hwinfo_ns::IHWInfoDB* hwdb, IBaseDevice* device);
    ~TWizardsConfigHelper() override;

    void SetDSPType(int size) override;
    void LeaveWizardMode() override;
    int UpgradeWizardProject(int version, int deviceMode) override;
    bool DeleteTFTMountKit(int version, int deviceMode) override;
    bool InitWizardGlobalConfig(int version) override;
    bool IsConfigValid(TWizardData* data, int version) override;
    IIOUnit* GetFirstFaderModule() override;
    IIOUnit* GetConsoleUnit() override;
    IIOUnit* GetDeskUnit() override;
    bool HasMADIModule() override;
    bool HasGigabitModule() override;
    void ApplyDelayViewRedirects() override;

    bool DeInitWizardGlobalConfig();
    // Copies the mixer's talk settings into the wizard data.
    void SetTalkSources(quint8 mode);
    // Whether the unit's part type is one the label's key terms allow.
    bool IsUnitOfWizardType(const QString& fullLabel, IIOUnit* unit);
    bool SetupGlobalLabels();
    bool Connect19InchFrames();

    TWizardData* GetWizardData() const { return m_data; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() const { return m_hwdb; }
    IBaseDevice* GetDevice() const { return m_device; }

private:
    TWizardData* m_data;
    Hwinfo_ns::IHWInfoDB* m_hwdb;
    IBaseDevice* m_device;
};

} // namespace Krd_ns
