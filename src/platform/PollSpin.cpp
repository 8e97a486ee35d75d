#include "PollSpin.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

int ProcessorsOfThisProcess()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                          : int(std::thread::hardware_concurrency());
}

// The threads that run or wait to run, system-wide: the fourth field of the load file, as in
// "0.52 0.58 0.59 3/977 4242"; -1 when it cannot be read. The file is not kept open: a server
// near its descriptor limit needs each one.
int RunnableNow()
{
    const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    text[n] = 0;
    int runnable = -1;
    return std::sscanf(text, "%*f %*f %*f %d/", &runnable) == 1 ? runnable : -1;
}

} // namespace

bool PollSpin::loadLookDue(std::int64_t now, std::int64_t last)
{
    // Subtracting a far-off sentinel would overflow: the first look is due by its own test.
    return last == kNeverLooked || now - last > std::chrono::nanoseconds(kLoadLook).count();
}

bool PollSpin::spareProcessors()
{
    static const int processors = ProcessorsOfThisProcess();
    if (processors <= 1)
        return false;
    static std::atomic<std::int64_t> lastLook{kNeverLooked};
    static std::atomic<bool> spare{true};
    const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::int64_t last = lastLook.load(std::memory_order_relaxed);
    // One thread looks; the others take its answer.
    if (loadLookDue(now, last)
        && lastLook.compare_exchange_strong(last, now, std::memory_order_relaxed)) {
        const int runnable = RunnableNow();
        spare.store(runnable < 0 || runnable < processors, std::memory_order_relaxed);
    }
    return spare.load(std::memory_order_relaxed);
}

namespace {

// Looks with `look` until it finds something (true) or the spin is over (false); see poll().
template <class Look>
bool Spin(std::chrono::microseconds spin, Look look)
{
    // No time to look for: one look, and the machine's load is not asked.
    if (spin.count() <= 0)
        return look();
    if (!PollSpin::spareProcessors())
        return false;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + spin;
    auto last = start;
    for (;;) {
        if (look())
            return true;
        const auto now = Clock::now();
        // A look takes a microsecond or two: a longer gap means others had this processor meanwhile.
        // Then it is wanted, and a sleeper that is woken gets it back sooner than a looker in line.
        if (now >= end || now - last > PollSpin::kPreempted)
            return false;
        last = now;
    }
}

} // namespace

int PollSpin::poll(pollfd *fds, nfds_t count, std::chrono::microseconds spin)
{
    int n = 0;
    return Spin(spin, [&] { return (n = ::poll(fds, count, 0)) > 0; }) ? n : 0;
}

ssize_t PollSpin::receive(int fd, void *buffer, std::size_t size, std::chrono::microseconds spin)
{
    ssize_t n = -1;
    int error = EAGAIN;
    const auto look = [&] {
        while ((n = ::recv(fd, buffer, size, MSG_DONTWAIT)) < 0 && errno == EINTR) {
        }
        error = n < 0 ? errno : 0;
        return n >= 0 || (error != EAGAIN && error != EWOULDBLOCK);
    };
    if (Spin(spin, look)) {
        errno = error;
        return n;
    }
    errno = EAGAIN;
    return -1;
}

} // namespace platform
