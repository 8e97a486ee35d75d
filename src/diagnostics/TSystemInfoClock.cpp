/*
 * Reads time through std::chrono and clock_gettime, and learns of clock changes from a timerfd.
 * The constructor opens and arms the descriptor, TimeChanged polls and re-arms it, and the
 * destructor closes it.
 */
#include "TSystemInfoClock.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace Quorinfo_ns {

TSystemInfoClock::TSystemInfoClock()
{
    m_timerFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    Arm();
}

TSystemInfoClock::~TSystemInfoClock()
{
    if (m_timerFd >= 0)
        ::close(m_timerFd);
}

void TSystemInfoClock::Arm()
{
    if (m_timerFd < 0)
        return;
    // An absolute timer far in the future: it never fires, but a clock change cancels it.
    itimerspec farAway{};
    farAway.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &farAway, nullptr);
}

std::int64_t TSystemInfoClock::Counter() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t TSystemInfoClock::Frequency() const
{
    // Counter is in nanoseconds, so a difference divided by this gives seconds.
    return 1'000'000'000;
}

std::int64_t TSystemInfoClock::WallClockUs() const
{
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    // The nanoseconds are cut, not rounded: 5 s and 1,999 ns give 5,000,001.
    return std::int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

bool TSystemInfoClock::TimeChanged()
{
    // Without a descriptor no change is ever reported; the other clocks still work.
    if (m_timerFd < 0)
        return false;
    std::uint64_t expirations = 0;
    // The descriptor is non-blocking, so a poll with no news fails at once and falls through to
    // false.
    const ssize_t n = ::read(m_timerFd, &expirations, sizeof expirations);
    if (n < 0 && errno == ECANCELED) {
        Arm();
        return true;
    }
    return false;
}

} // namespace Quorinfo_ns
