#pragma once
// The guided set-up's channel work: the input pool of a new unit, the fader
// channel assignment, the fixed processing on a fader and the clean-up of
// channels and selector sources that lost their signal. Main thread only.
#include <QtGlobal>

namespace Krd_ns {

class IBaseDevice;
class IIOUnit;

class TWizardChannels
{
public:
    static quint32 AddUnitChannelsToInputPool(IIOUnit* unit);
    static quint32 UpdateChannelAssignment(IBaseDevice* device);
    static void EnsureFixedProcChannelOnFader(IBaseDevice* device);
    static quint32 CleanSweeper(IBaseDevice* device);
};

} // namespace Krd_ns
