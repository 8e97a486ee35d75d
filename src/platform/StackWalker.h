#pragma once

#include <chrono>
#include <QList>
#include <QString>
#include <sys/types.h>

namespace platform {

// Call stacks of threads of the own process: the calling thread directly, another thread by
// interrupting it with a reserved real-time signal whose handler records its return addresses
// into a buffer set aside in advance (no allocation, no lock inside the handler).
class StackWalker
{
public:
    struct Symbol
    {
        QString module;   // file of the shared object or program, empty when unknown
        QString function; // demangled name, empty when the address has no exported symbol
        quintptr offset = 0; // from the function's start, or from the module's base without function
    };

    static constexpr int kMaxFrames = 128;

    // Return addresses of the calling thread, the caller of this function first.
    static QList<quintptr> captureCurrent(int maxFrames = kMaxFrames);

    // Return addresses of thread `tid` of this process, the interrupted function first. False when
    // the thread does not exist, blocks the signal or does not answer within the time-out.
    static bool captureThread(pid_t tid, QList<quintptr> &frames, std::chrono::milliseconds timeout,
                              int maxFrames = kMaxFrames);

    static Symbol symbolize(quintptr address);
    // "function+0x1f (module)" or "module+0x1234" or "0x…" as far as the address is known.
    static QString describe(quintptr address);
    // The same for an address already looked up.
    static QString describe(const Symbol &symbol, quintptr address);

    static pid_t currentThreadId();
    // Ids of every thread of the own process, in the order the system lists them.
    static QList<pid_t> processThreadIds();

    // The signal used to interrupt other threads; installed on first use.
    static int captureSignal();
};

} // namespace platform
