#pragma once

#include "Event.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class THighResTimer;

// The thread of one high-resolution timer: measures the interval by waiting on the timer's wake
// event and hands out a tick only when the previous one has been released.
class THighResTimerThread
{
public:
    THighResTimerThread(THighResTimer *timer, std::function<void(QString &)> nameCallback, bool synced,
                        platform::Event *wake, platform::Event *answer);
    ~THighResTimerThread();

    void Terminate() { m_terminated.store(true); }
    bool Terminated() const { return m_terminated.load(); }
    void WaitFor();

    // The main thread took the tick: the next one may be handed out.
    void Release() { m_release.set(); }

    int ThreadId() const { return m_tid.load(); }
    unsigned ConsecutiveReleaseTimeouts() const { return m_releaseTimeouts.load(); }
    int64_t ReleasedTicks() const { return m_released.load(); }

private:
    void Execute();
    void Deliver();
    void ReportDeferment(int64_t deferredUs, unsigned interval);

    THighResTimer *const HRT;
    const std::function<void(QString &)> m_nameCallback;
    const bool m_synced;
    platform::Event *const m_wake;
    platform::Event *const m_answer;
    platform::Event m_release{platform::Event::Reset::Auto, true};
    std::atomic<int64_t> m_released{0};
    std::atomic<unsigned> m_releaseTimeouts{0};
    bool m_deferred = false; // a notable deferment was reported and has not calmed down since
    QString m_name;
    std::atomic<bool> m_terminated{false};
    std::atomic<int> m_tid{0};
    platform::Event m_finished{platform::Event::Reset::Manual};
    std::thread m_thread;
};
