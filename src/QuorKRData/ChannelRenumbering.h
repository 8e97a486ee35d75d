#pragma once
// The temporary numbers of an IO unit's channels while the channels of one signal block are
// numbered again: each channel waits under its number + TemporaryOffset, and its output routings
// or stream configurations under their addresses + the offset, so that no new number or address
// meets one not yet moved. Numbers and keys are 32 bits, so a temporary one never wraps onto a
// real one. Whatever still waits when the guard ends (a step failed) takes its old number and
// addresses back: the channel vector and the audio system's lists keep one element per ID on
// every path. Main thread only.
#include "BlockObject.h"

#include <QtGlobal>

#include <set>
#include <vector>

namespace Bo_ns {
class IUndoManager;
}

namespace Krd_ns {

class TIOChannel;
class TKRObjectVec;

class TChannelRenumbering
{
public:
    static constexpr quint32 TemporaryOffset = 0x10000;
    static constexpr quint32 TraceRenumbered = 0x2003;

    // The channel vector, and the audio system's output routings and stream configurations (both
    // may be null); the lists are recorded for undo before their first change.
    TChannelRenumbering(TKRObjectVec* channels, TKRObjectVec* routings, TKRObjectVec* streamConfigs,
                        Bo_ns::IUndoManager* undo);
    ~TChannelRenumbering();
    TChannelRenumbering(const TChannelRenumbering&) = delete;
    TChannelRenumbering& operator=(const TChannelRenumbering&) = delete;

    // The channel and what is kept under its sub-channels' addresses wait under temporary keys.
    void MoveAside(TIOChannel* channel);
    // The waiting channel takes its new number; its routings or configurations follow to the
    // address for the sub-channels it keeps, those of the sub-channels beyond go.
    void Place(TIOChannel* channel, quint32 number, quint32 address, quint32 subChannels);
    bool IsWaiting(TIOChannel* channel) const;

private:
    struct TWaiting
    {
        TIOChannel* Channel = nullptr;
        Bo_ns::TBlockObjectHandle Handle;
        quint32 Number = 0;
        quint32 Address = 0;
        quint32 SubChannels = 0;
        bool Output = false;
        bool Placed = false;
    };

    TWaiting* Find(TIOChannel* channel);
    // Routings feed outputs, stream configurations subscribe inputs.
    TKRObjectVec* KeyedList(bool output) const { return output ? m_routings : m_streamConfigs; }
    void Record(TKRObjectVec* list);
    // The element of sub-channel k moves from from + k to to + k for k below keep; those of the
    // sub-channels from keep on are deleted.
    void MoveKeyed(const TWaiting& waiting, quint32 from, quint32 to, quint32 keep);
    void Restore(TWaiting& waiting);

    TKRObjectVec* m_channels;
    TKRObjectVec* m_routings;
    TKRObjectVec* m_streamConfigs;
    Bo_ns::IUndoManager* m_undo;
    std::vector<TWaiting> m_waiting;
    std::set<TKRObjectVec*> m_recorded;
};

} // namespace Krd_ns
