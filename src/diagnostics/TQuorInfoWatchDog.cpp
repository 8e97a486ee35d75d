/*
 * Runs the save callback on a thread of its own, which the constructor starts last, when the
 * members are ready, and the destructor joins.
 */
#include "TQuorInfoWatchDog.h"

namespace Quorinfo_ns {

TQuorInfoWatchDog::TQuorInfoWatchDog(std::function<void()> saveStrings, std::function<void()> onDeadLock,
                                     std::chrono::milliseconds cycle)
    : m_cycle(cycle), m_saveStrings(std::move(saveStrings)), m_onDeadLock(std::move(onDeadLock))
{
    m_thread = std::thread([this] { Run(); });
}

TQuorInfoWatchDog::~TQuorInfoWatchDog()
{
    // Set before the wake-up, so the woken loop sees it and leaves for the last save.
    m_terminated = true;
    m_wakeUp.set();
    if (m_thread.joinable())
        m_thread.join();
}

void TQuorInfoWatchDog::Run()
{
    for (;;) {
        const bool woken = m_wakeUp.wait(m_cycle);
        if (m_terminated)
            break;
        if (woken) {
            m_saveStrings();
            // A wake-up during the run may be lost here; its text goes with the next cycle.
            m_wakeUp.reset();
            m_timeouts = 0;
        } else {
            m_saveStrings();
            // Equality makes it report once per unbroken row of timeouts.
            if (m_watch && ++m_timeouts == kDeadLockTimeouts && m_onDeadLock)
                m_onDeadLock();
        }
    }
    m_saveStrings();
}

} // namespace Quorinfo_ns
