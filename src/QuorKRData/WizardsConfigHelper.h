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
    // Trace ids of the guided set-up (category 0x2000): debug and heavy debug.
    static constexpr quint32 TraceDebug = 0x2005;
    static constexpr quint32 TraceHeavy = 0x2006;

    TWizardsConfigHelper(TWizardData* data, Hwinfo_ns::IHWInfoDB* hwdb, IBaseDevice* device);
    ~TWizardsConfigHelper() override;

    void SetDSPType(int size) override;
    void LeaveWizardMode() override;
    int UpgradeWizardProject(int version, int deviceMode) override;
    bool DeleteTFTMountKit(int version, int deviceMode) override;
    // Whether DeleteTFTMountKit or UpgradeWizardProject has anything to do for a device of this
    // version and mode; without either they change nothing.
    bool HasUpgradeSteps(int version, int deviceMode) const;
    bool InitWizardGlobalConfig(int version) override;
    bool IsConfigValid(TWizardData* data, int version) override;
    IIOUnit* GetFirstFaderModule() override;
    IIOUnit* GetConsoleUnit() override;
    IIOUnit* GetDeskUnit() override;
    bool HasMADIModule() override;
    bool HasGigabitModule() override;
    void ApplyDelayViewRedirects() override;

    bool DeInitWizardGlobalConfig();
    // When the data's unit table went stale (see TWizardData::HasStaleUnitTable), fills it again
    // from the device's units as a load does, keeping the user's PGM mode and options, which the
    // table does not take from the units. True when it was filled again.
    bool RefindStaleUnits();
    // Copies the mixer's talk settings into the wizard data.
    void SetTalkSources(quint8 mode);
    // Whether the unit's part type is one the label's key terms allow.
    bool IsUnitOfWizardType(const QString& fullLabel, IIOUnit* unit);
    // The project's 18 global labels with their numbers, names and this device as master.
    bool SetupGlobalLabels();
    bool Connect19InchFrames();

    TWizardData* GetWizardData() const { return m_data; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() const { return m_hwdb; }
    IBaseDevice* GetDevice() const { return m_device; }

    // A unit reference is live while the device still lists it; a unit that left the list is
    // never touched, since it may be gone.
    static bool IsLiveUnit(IBaseDevice* device, IIOUnit* unit);
    // The label with the prefix of the mode ("WizMode3_DSPCtrl").
    static QString FullLabel(const QString& label, quint32 mode);

private:
    class TBaseConfig;

    bool IsLiveDevice() const;
    bool CheckConfig(TWizardData& data, int version);
    // The upgrade steps; each answers whether it succeeded.
    bool UpgradeStep17();
    bool UpgradeStep19();
    bool UpgradeStep21();
    bool UpgradeStepEmpty();

    TWizardData* m_data;
    Hwinfo_ns::IHWInfoDB* m_hwdb;
    IBaseDevice* m_device;
};

} // namespace Krd_ns
