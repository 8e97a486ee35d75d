#pragma once

#include "Event.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace Quorinfo_ns {

// The log writer thread: runs its callback (the engine's SaveStrings) when woken and at least once a
// second, and once more when told to end. Its optional watch counts waits that end without a wake-up
// and reports a possible dead lock on the 61st in a row.
class TQuorInfoWatchDog
{
public:
    static constexpr std::chrono::milliseconds kCycle{1000};
    static constexpr std::uint32_t kDeadLockTimeouts = 61;

    // `onDeadLock` runs on the writer thread when the watch fires.
    TQuorInfoWatchDog(std::function<void()> saveStrings, std::function<void()> onDeadLock = {},
                      std::chrono::milliseconds cycle = kCycle);
    ~TQuorInfoWatchDog(); // ends the thread after a last run of the callback
    TQuorInfoWatchDog(const TQuorInfoWatchDog &) = delete;
    TQuorInfoWatchDog &operator=(const TQuorInfoWatchDog &) = delete;

    void WakeUp() { m_wakeUp.set(); }
    void SetWatch(bool on) { m_watch = on; }
    std::uint32_t TimeoutCount() const { return m_timeouts; }

private:
    void Run();

    platform::Event m_wakeUp{platform::Event::Reset::Manual, true};
    const std::chrono::milliseconds m_cycle;
    std::function<void()> m_saveStrings;
    std::function<void()> m_onDeadLock;
    std::atomic<std::uint32_t> m_timeouts{0};
    std::atomic<bool> m_watch{false};
    std::atomic<bool> m_terminated{false};
    std::thread m_thread;
};

} // namespace Quorinfo_ns
