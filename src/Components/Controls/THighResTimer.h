#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "Event.h"

namespace platform {
class MsgTarget;
}
class THighResTimerThread;

// Fires OnTimer every Interval milliseconds, measured by its own thread. Synced (the default):
// ticks run on the main thread, and the thread hands out the next tick only after the previous
// one was taken, so ticks never pile up in the main thread's queue. Unsynced: ticks run on the
// timer thread. Properties are set on the thread that created the timer (the main thread).
class THighResTimer : public QObject
{
public:
    using TNameCallback = std::function<void(QString &name)>;
    using TNotifyEvent = std::function<void(THighResTimer *sender)>;

    static constexpr uint32_t kTickMessage = 0x5700;
    static constexpr unsigned kDefaultInterval = 1000;
    static constexpr int kStateAnswerTimeoutMs = 1000;
    static constexpr int kReleaseTimeoutMs = 500;

    explicit THighResTimer(QObject *owner, TNameCallback nameCallback = {});
    THighResTimer(QObject *owner, TNameCallback nameCallback, bool ods);
    ~THighResTimer() override;

    unsigned Interval() const { return m_interval.load(); }
    void SetInterval(unsigned ms);
    bool Enabled() const { return m_enabled.load(); }
    void SetEnabled(bool on);
    bool Synced() const { return m_synced; }
    void SetSynced(bool on);
    bool Working() const { return m_working.load(); }
    bool ODS() const { return m_ods; }
    void SetODS(bool on) { m_ods = on; }
    // May be called while the timer runs, also from within the handler: a tick already under way
    // finishes with the handler it started with.
    void SetOnTimer(TNotifyEvent handler);

    // The name for log lines and the thread: the callback's text, else "QUOR_HRTIMER".
    QString DisplayName() const;

    // Runs OnTimer once, unless disabled or a tick is already running.
    void DoTimer();

    // Ticks the thread gave up on because the previous one was not taken, in a row.
    unsigned ConsecutiveReleaseTimeouts() const;
    // Ticks queued for the main thread and not yet taken (never more than one).
    int QueuedTicks() const;
    // The system id of the current timer thread (0 while none runs).
    int ThreadId() const;

private:
    friend class THighResTimerThread;
    void Init();
    void StartThread();
    void StopThread();
    intptr_t WndProc(uint32_t msg, quintptr wParam, intptr_t lParam);

    std::atomic<unsigned> m_interval{kDefaultInterval};
    std::atomic<bool> m_enabled{false};
    bool m_synced = true;
    std::atomic<bool> m_working{false};
    bool m_ods = false;
    std::mutex m_onTimerLock; // the unsynced timer thread reads the handler while it may be replaced
    std::shared_ptr<const TNotifyEvent> m_onTimer;
    TNameCallback m_nameCallback;
    platform::Event m_wake{platform::Event::Reset::Manual};
    platform::Event m_answer{platform::Event::Reset::Manual};
    std::unique_ptr<platform::MsgTarget> m_window;
    std::unique_ptr<THighResTimerThread> m_thread;
};
