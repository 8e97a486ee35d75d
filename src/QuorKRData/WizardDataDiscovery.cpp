#include "WizardData.h"

namespace Krd_ns {

quint32 TWizardData::DetermineWizardMode()
{
    return 0;
}

bool TWizardData::FindFaderModules()
{
    return false;
}

quint32 TWizardData::FindMultiIOBoxes(quint32, IIOUnit*)
{
    return 0;
}

} // namespace Krd_ns
