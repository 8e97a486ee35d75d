#pragma once
// The guided set-up's applier as the device calls it: it finds the wizard's
// units, carries out choices that change hardware, upgrades older wizard
// projects and tells whether the device still has the wizard's structure.
// Main thread only.
#include <QtGlobal>

namespace Krd_ns {

class IIOUnit;
class TWizardData;

class IWizardConfigHelper
{
public:
    virtual void SetDSPType(int size) = 0;
    virtual void LeaveWizardMode() = 0;
    // Non-zero when the project is current or was upgraded.
    virtual int UpgradeWizardProject(int version, int deviceMode) = 0;
    // True when nothing had to be done or the step succeeded.
    virtual bool DeleteTFTMountKit(int version, int deviceMode) = 0;
    virtual bool InitWizardGlobalConfig(int version) = 0;
    virtual bool IsConfigValid(TWizardData* data, int version) = 0;
    virtual IIOUnit* GetFirstFaderModule() = 0;
    virtual IIOUnit* GetConsoleUnit() = 0;
    virtual IIOUnit* GetDeskUnit() = 0;
    virtual bool HasMADIModule() = 0;
    virtual bool HasGigabitModule() = 0;
    virtual void ApplyDelayViewRedirects() = 0;

    virtual ~IWizardConfigHelper() = default;
};

} // namespace Krd_ns
