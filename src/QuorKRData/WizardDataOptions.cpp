#include "WizardData.h"

namespace Krd_ns {

bool TWizardData::ChangeGigabitOption(bool)
{
    return false;
}

bool TWizardData::ChangeMADIOption(bool)
{
    return false;
}

bool TWizardData::ChangeDanteOption(bool)
{
    return false;
}

bool TWizardData::ChangeAES67Option(bool)
{
    return false;
}

bool TWizardData::ChangeUSBOption(bool)
{
    return false;
}

bool TWizardData::ChangeEmberOption(bool)
{
    return false;
}

bool TWizardData::ChangePCTFTView(bool)
{
    return false;
}

} // namespace Krd_ns
