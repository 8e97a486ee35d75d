#pragma once
// One snapshot channel of a device: for each mixer ID, the channel number it
// takes there (0: not mapped).
#include <QtGlobal>

namespace Bo_ns {
template <class T> class TBVVector;
} // namespace Bo_ns

namespace Krd_ns {

class IKRObject;

class IMixerSnapshotChannel
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::TBVVector<quint16>* GetChannelIDs() = 0;
    // Resizes the mapping to n mixers; new entries are 0.
    virtual void SetMixerCount(quint32 n) = 0;
    // Every entry equal to the channel becomes 0.
    virtual void RemoveChannel(quint32 channel) = 0;
    // True when some entry is neither 0 nor the channel.
    virtual bool MapsOtherChannel(quint32 channel) = 0;
    // The channel alone, at the mixer's entry.
    virtual void SetMixerChannel(quint32 channel, quint32 mixer) = 0;

protected:
    virtual ~IMixerSnapshotChannel() = default;
};

} // namespace Krd_ns
