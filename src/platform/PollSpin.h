#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <poll.h>
#include <sys/types.h>

namespace platform {

// Looks at descriptors for a short while without going to sleep. Peers that answer each other in
// quick turns on this machine's processors see each other's bytes sooner so: a thread asleep in a
// wait has to be woken for them, which costs more than the turn itself.
class PollSpin
{
public:
    // How long a waiter looks before it sleeps: a little more than a turn of a local peer takes.
    static constexpr std::chrono::microseconds kTurn{100};
    // A gap between two looks this long says the thread was put aside for another.
    static constexpr std::chrono::microseconds kPreempted{20};

    // How often the load of the machine is looked at.
    static constexpr std::chrono::milliseconds kLoadLook{10};

    // Polls without waiting until an event is reported or `spin` has passed; the number of
    // descriptors with events (revents set), 0 when none came. It looks only while the machine
    // has processors to spare (fewer threads run or wait to run than this process may use), and
    // stops as soon as a gap between two looks says the thread was put aside: with every
    // processor taken, a looker keeps one from the peer it waits for, and a yield between looks
    // would hand a busy neighbour a whole time slice. With a single processor it does not look at
    // all: the other end could not run meanwhile.
    static int poll(pollfd *fds, nfds_t count, std::chrono::microseconds spin = kTurn);
    // Reads what has come on `fd` as it looks, like poll() above, with a read that does not wait
    // for a look: one system call less once the bytes are there. The bytes read (> 0), 0 at the
    // end of the stream, -1 with errno set: EAGAIN when nothing came (or looking does not pay
    // now), the read's error otherwise.
    static ssize_t receive(int fd, void *buffer, std::size_t size, std::chrono::microseconds spin = kTurn);
    // Whether looking before sleeping may pay now.
    static bool spareProcessors();
    // Whether the load is due to be looked at again at `now`, last looked at `last` (steady-clock
    // ticks); kNeverLooked before the first look.
    static constexpr std::int64_t kNeverLooked = -1;
    static bool loadLookDue(std::int64_t now, std::int64_t last);
};

} // namespace platform
