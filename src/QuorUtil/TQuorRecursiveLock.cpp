#include "TQuorRecursiveLock.h"

namespace Quorutil_ns {

// Out of line: the waiting path is rare and its code need not sit in every caller.
void TQuorRecursiveLock::WaitForLock()
{
    // Marking the lock contended before sleeping makes its holder wake a sleeper when it lets go;
    // a thread that gets the lock this way keeps the mark, as others may still sleep.
    std::uint32_t seen = m_state.exchange(Contended, std::memory_order_acquire);
    while (seen != Free) {
        m_state.wait(Contended, std::memory_order_relaxed);
        seen = m_state.exchange(Contended, std::memory_order_acquire);
    }
}

void TQuorRecursiveLock::WakeOne()
{
    m_state.notify_one();
}

} // namespace Quorutil_ns
