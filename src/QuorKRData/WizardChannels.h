#pragma once
// Keeps the audio side of a guided set-up device in step with its hardware:
// every input of a new unit becomes a fader channel, the fader channels lie on
// the faders in order, and fader channels and selector sources that lost
// their signal are swept away. Main thread only.
#include <QtGlobal>

namespace Krd_ns {

class IBaseDevice;
class IIOUnit;

class TWizardChannels
{
public:
    // One fader channel (mixer 0, input pool 1) per input channel of the unit, with the channel's
    // signal and label; then the assignment is renewed. The number of fader channels made; 0 as
    // soon as the audio refuses one (those made before stay).
    static quint32 AddUnitChannelsToInputPool(IIOUnit* unit);
    // Fader channel k goes onto the current layer of fader k with the first fader's plug-ins;
    // faders past the last channel lose that layer. The number of channels assigned.
    static quint32 UpdateChannelAssignment(IBaseDevice* device);
    // The fader channel fed by the first fixed processing goes onto layer 0 of the first fader
    // unless some fader carries it on layer 0 already.
    static void EnsureFixedProcChannelOnFader(IBaseDevice* device);
    // Removes fader channels without a signal and selector sources of which neither side has
    // one; the number removed.
    static quint32 CleanSweeper(IBaseDevice* device);
};

} // namespace Krd_ns
