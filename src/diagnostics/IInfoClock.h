#pragma once

#include <cstdint>

namespace Quorinfo_ns {

// The time sources of the trace-message engine, replaceable so tests can fix stamps and durations.
// Called from any thread.
class IInfoClock
{
public:
    virtual ~IInfoClock() = default;
    // Monotonic counter and its ticks per second.
    virtual std::int64_t Counter() const = 0;
    virtual std::int64_t Frequency() const = 0;
    // Wall clock in microseconds since 1970-01-01 UTC.
    virtual std::int64_t WallClockUs() const = 0;
    // True once after the wall clock was set since the last call.
    virtual bool TimeChanged() = 0;
};

} // namespace Quorinfo_ns
