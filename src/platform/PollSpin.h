#pragma once

#include <chrono>
#include <poll.h>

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

    // Polls without waiting until an event is reported or `spin` has passed; the number of
    // descriptors with events (revents set), 0 when none came. Between looks it lets anybody who
    // waits for the processor go first, and it stops looking as soon as somebody did: a thread
    // never keeps a processor from others for more than a look. With a single processor it does
    // not look at all: the other end could not run meanwhile.
    static int poll(pollfd *fds, nfds_t count, std::chrono::microseconds spin = kTurn);
};

} // namespace platform
