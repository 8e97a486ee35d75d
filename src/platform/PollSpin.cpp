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
    const auto end = std::chrono::steady_clock::now() + spin;
    for (;;) {
        const int n = ::poll(fds, count, 0);
        if (n > 0)
            return n;
        if (std::chrono::steady_clock::now() >= end)
            return 0;
        ::sched_yield(); // whoever waits for this processor goes first
    }
}

} // namespace platform
