#pragma once
// One line of a simulated device's rule table: which received blocks it
// matches and what the device does then.
#include "SimWire.h"

#include <QList>

namespace DevSim {

struct SimRule
{
    enum Action { Reply, Drop, Close };

    std::uint32_t Id = 0;
    std::uint32_t IdMask = 0xFFFFFFFF;
    int Length = -1; // data length to match, -1 any
    Action Do = Reply;
    QList<SimBlock> Replies; // sent in order after the delay
    bool CopyHandle = true;  // replies carry the request's transfer handle
    int DelayMs = 0;
    int Times = -1; // how often the rule applies, -1 always

    bool Matches(const SimBlock &b) const
    {
        return Times != 0 && (b.Id & IdMask) == (Id & IdMask) && (Length < 0 || Length == b.Length);
    }

    static SimRule Answer(std::uint32_t id, QList<SimBlock> replies, int delayMs = 0)
    {
        SimRule r;
        r.Id = id;
        r.Replies = std::move(replies);
        r.DelayMs = delayMs;
        return r;
    }
};

// Faults a device applies to the frames it sends, one per frame in script order.
enum class SimFault {
    None,
    GarbageBeforeMarker,   // a few bytes of garbage go first
    OneByteAtATime,        // every byte in a segment of its own
    TwoFramesInOneSegment, // this frame and the next leave in one write
    CloseMidTransfer,      // half the frame, then the connection closes
};

} // namespace DevSim
