#pragma once

#include "IInfoClock.h"

namespace Quorinfo_ns {

// The real clocks: the steady clock as counter (nanoseconds), CLOCK_REALTIME as wall clock, and a
// timer that the kernel cancels when the wall clock is set, as the time-change notice.
class TSystemInfoClock : public IInfoClock
{
public:
    TSystemInfoClock();
    ~TSystemInfoClock() override;
    TSystemInfoClock(const TSystemInfoClock &) = delete;
    TSystemInfoClock &operator=(const TSystemInfoClock &) = delete;

    std::int64_t Counter() const override;
    std::int64_t Frequency() const override;
    std::int64_t WallClockUs() const override;
    bool TimeChanged() override;

private:
    void Arm();
    int m_timerFd = -1;
};

} // namespace Quorinfo_ns
