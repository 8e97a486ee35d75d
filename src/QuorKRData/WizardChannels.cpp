#include "WizardChannels.h"

namespace Krd_ns {

quint32 TWizardChannels::AddUnitChannelsToInputPool(IIOUnit*)
{
    return 0;
}

quint32 TWizardChannels::UpdateChannelAssignment(IBaseDevice*)
{
    return 0;
}

void TWizardChannels::EnsureFixedProcChannelOnFader(IBaseDevice*) {}

quint32 TWizardChannels::CleanSweeper(IBaseDevice*)
{
    return 0;
}

} // namespace Krd_ns
