#pragma once

#include <chrono>
#include <cstdint>

// The engine's monotonic clock as the executors read it: due times in ms, run starts in µs.
namespace AsyncClock {

inline int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline int64_t NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace AsyncClock
