#include "PollSpin.h"

#include <sched.h>
#include <thread>

namespace platform {

int PollSpin::poll(pollfd *fds, nfds_t count, std::chrono::microseconds spin)
{
    static const bool several = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) > 1
                                                              : std::thread::hardware_concurrency() > 1;
    }();
    if (!several)
        return 0;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + spin;
    auto last = start;
    for (;;) {
        const int n = ::poll(fds, count, 0);
        if (n > 0)
            return n;
        // Whoever waits for this processor (the peer may) runs first; with nobody waiting this costs
        // a microsecond.
        ::sched_yield();
        const auto now = Clock::now();
        // A look takes a microsecond or two: a longer gap means others had this processor meanwhile.
        // Then it is wanted, and a sleeper that is woken gets it back sooner than a looker in line.
        if (now >= end || now - last > kPreempted)
            return 0;
        last = now;
    }
}

} // namespace platform
