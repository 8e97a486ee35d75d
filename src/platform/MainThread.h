#pragma once

#include "Event.h"

#include <chrono>
#include <functional>
#include <thread>

namespace platform {

// The program's main thread (the application object's thread) and calls handed to it by other
// threads, in the manner of the class library's synchronise call.
class MainThread
{
public:
    static bool isCurrent();

    // Runs `fn` on the main thread and returns when it has run; an exception it throws is thrown
    // again here. On the main thread, or while no application object exists, `fn` runs at once.
    static void synchronize(const std::function<void()> &fn);

    // Main thread: runs the synchronised calls waiting now. Answers whether it ran any.
    static bool checkSynchronize();

    // Waits for `event` like Event::wait; on the main thread it keeps serving synchronised calls
    // meanwhile, so a worker that synchronises cannot dead-lock a main thread that waits for it.
    static bool waitServing(Event &event, std::chrono::milliseconds timeout);

    // Waits, serving as above, until `finished` is set, then joins `thread`; does nothing for a
    // thread that is not running or from that thread itself.
    static void joinServing(std::thread &thread, Event &finished);
};

} // namespace platform
