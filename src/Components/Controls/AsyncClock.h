#pragma once

#include "ThreadTrace.h"

// The engine's monotonic clock as the executors read it: due times in ms, run starts in µs.
namespace AsyncClock {

inline int64_t NowMs()
{
    return ControlsTrace::NowMs();
}

inline int64_t NowUs()
{
    return ControlsTrace::NowUs();
}

} // namespace AsyncClock
