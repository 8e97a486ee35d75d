#include "WizardsConfigHelper.h"

#include "WizardData.h"

namespace Krd_ns {

TWizardsConfigHelper::TWizardsConfigHelper(TWizardData* data, Hwinfo_ns::IHWInfoDB* hwdb, IBaseDevice* device)
    : m_data(data), m_hwdb(hwdb), m_device(device)
{
}

TWizardsConfigHelper::~TWizardsConfigHelper() = default;

void TWizardsConfigHelper::LeaveWizardMode() {}

int TWizardsConfigHelper::UpgradeWizardProject(int, int)
{
    return 0;
}

bool TWizardsConfigHelper::DeleteTFTMountKit(int, int)
{
    return false;
}

bool TWizardsConfigHelper::InitWizardGlobalConfig(int)
{
    return false;
}

bool TWizardsConfigHelper::IsConfigValid(TWizardData*, int)
{
    return false;
}

IIOUnit* TWizardsConfigHelper::GetFirstFaderModule()
{
    return nullptr;
}

IIOUnit* TWizardsConfigHelper::GetConsoleUnit()
{
    return nullptr;
}

IIOUnit* TWizardsConfigHelper::GetDeskUnit()
{
    return nullptr;
}

bool TWizardsConfigHelper::HasMADIModule()
{
    return false;
}

bool TWizardsConfigHelper::HasGigabitModule()
{
    return false;
}

bool TWizardsConfigHelper::DeInitWizardGlobalConfig()
{
    return false;
}

void TWizardsConfigHelper::SetTalkSources(quint8) {}

bool TWizardsConfigHelper::IsUnitOfWizardType(const QString&, IIOUnit*)
{
    return false;
}

bool TWizardsConfigHelper::SetupGlobalLabels()
{
    return false;
}

} // namespace Krd_ns
