#pragma once

#include "TOSWorkerThreadEventDesc.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

// A thread that waits on a table of events and runs one method per event, on itself or on the
// main thread. It starts at construction; the destructor stops it and waits for its end.
// Construction, TerminateAndWake and destruction may be called from any thread but the worker's own.
class TOSWorkerThread
{
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFF;

    // `events` (not owned) must outlive the thread. With more than one event the time-out is
    // ignored and the thread waits without one; with one event a time-out also runs its method.
    TOSWorkerThread(const QString &name, TOSWorkerThreadEventDesc *events, int eventCount, uint32_t timeoutMs,
                    const TOSWorkerThreadEventDesc *startup = nullptr,
                    const TOSWorkerThreadEventDesc *shutdown = nullptr, uint32_t tag = 0);
    ~TOSWorkerThread();
    TOSWorkerThread(const TOSWorkerThread &) = delete;
    TOSWorkerThread &operator=(const TOSWorkerThread &) = delete;

    // Sets the terminated flag and every event of the table, so that the wait returns at once.
    void TerminateAndWake();
    bool Terminated() const { return m_terminated.load(); }
    const QString &Name() const { return m_name; }
    uint32_t Tag() const { return m_tag; }
    uint32_t Timeout() const { return m_timeout; }

    // Waits for the end of the thread (serving synchronised calls when called on the main thread).
    void WaitFor();

private:
    void Execute();
    void RunHook(const TOSWorkerThreadEventDesc *hook, const char *syncText, const char *directText);
    void SignalAll();

    const QString m_name;
    TOSWorkerThreadEventDesc *const WTD;
    const int m_eventCount;
    const uint32_t m_timeout;
    const TOSWorkerThreadEventDesc *const FStartupD;
    const TOSWorkerThreadEventDesc *const FShutdownD;
    const uint32_t m_tag;
    std::atomic<bool> m_terminated{false};
    platform::Event m_finished{platform::Event::Reset::Manual};
    std::thread m_thread;
};
