#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace Quorutil_ns {

// A re-entrant mutual-exclusion lock for the per-object paths: taking it free or again on the owning
// thread is one atomic operation and no call into the C library's mutex, and it is four words smaller
// than std::recursive_mutex. Waiting threads sleep on the lock word (a futex), they do not spin.
// Must be released on the thread that took it, as often as it was taken.
class TQuorRecursiveLock
{
public:
    TQuorRecursiveLock() = default;
    TQuorRecursiveLock(const TQuorRecursiveLock &) = delete;
    TQuorRecursiveLock &operator=(const TQuorRecursiveLock &) = delete;

    void lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        // Only this thread ever stores its own id, and it clears it before letting go: seeing it here
        // means this thread holds the lock.
        if (m_owner.load(std::memory_order_relaxed) == self) {
            ++m_depth;
            return;
        }
        std::uint32_t expected = Free;
        if (!m_state.compare_exchange_strong(expected, Held, std::memory_order_acquire, std::memory_order_relaxed))
            WaitForLock();
        m_owner.store(self, std::memory_order_relaxed);
        m_depth = 1;
    }

    void unlock()
    {
        if (--m_depth != 0)
            return;
        m_owner.store(std::thread::id(), std::memory_order_relaxed);
        if (m_state.exchange(Free, std::memory_order_release) == Contended)
            WakeOne();
    }

private:
    // Free, held with nobody waiting, held while others may wait.
    enum : std::uint32_t { Free = 0, Held = 1, Contended = 2 };

    void WaitForLock();
    void WakeOne();

    std::atomic<std::uint32_t> m_state{Free};
    std::uint32_t m_depth = 0; // touched only by the owner
    std::atomic<std::thread::id> m_owner{};
};

} // namespace Quorutil_ns
