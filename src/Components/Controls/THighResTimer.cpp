/*
 * Controls a timer whose interval is measured by a separate thread. The setters store their value
 * and set m_wake, which makes the thread read the settings again; it confirms through m_answer.
 * When synced, a tick arrives as a message in WndProc, which releases the thread and runs DoTimer;
 * otherwise the thread calls DoTimer itself. The message window has to exist before the thread
 * starts and until it has ended.
 */
#include "THighResTimer.h"

#include "MsgTarget.h"
#include "THighResTimerThread.h"
#include "TQuorFI.h"
#include "TQuorExceptionStruct.h"
#include "ThreadTrace.h"

THighResTimer::THighResTimer(QObject *owner, TNameCallback nameCallback) : QObject(owner), m_nameCallback(std::move(nameCallback))
{
    Init();
}

THighResTimer::THighResTimer(QObject *owner, TNameCallback nameCallback, bool ods)
    : QObject(owner), m_ods(ods), m_nameCallback(std::move(nameCallback))
{
    Init();
}

void THighResTimer::Init()
{
    m_window = std::make_unique<platform::MsgTarget>(
        [this](uint32_t msg, quintptr w, intptr_t l) { return WndProc(msg, w, l); });
    ControlsTrace::Print(0x8005, u"THighResTimer::Init allocated new window handle(0x%08X)", m_window->handle());
    StartThread();
}

THighResTimer::~THighResTimer()
{
    Quorinfo_ns::TQuorFI trace(u"~THighResTimer::THighResTimer", ControlsTrace::Engine());
    // Disabling first makes DoTimer turn away ticks that still arrive while the thread is being
    // stopped.
    SetEnabled(false);
    StopThread();
    ControlsTrace::Print(0x205, u"%s Event handle closed", DisplayName());
    m_window.reset();
}

QString THighResTimer::DisplayName() const
{
    if (!m_nameCallback)
        return QStringLiteral("QUOR_HRTIMER");
    QString name;
    m_nameCallback(name);
    return name;
}

void THighResTimer::StartThread()
{
    m_thread = std::make_unique<THighResTimerThread>(this, m_nameCallback, m_synced, &m_wake, &m_answer);
}

void THighResTimer::StopThread()
{
    if (!m_thread)
        return;
    const QString name = DisplayName();
    // The flag goes before the wake, so the roused thread finds it set and leaves its loop instead
    // of waiting again.
    m_thread->Terminate();
    ControlsTrace::Print(0x205, u"%s Thread 0x%08x termination signaled", name, m_thread->ThreadId());
    m_wake.set();
    ControlsTrace::Print(0x205, u"%s Thread event set. Waiting for end of thread", name);
    // The thread object's destructor waits for the thread to finish, so nothing more can be posted
    // when the queue is cleared below.
    m_thread.reset();
    // A tick still queued belongs to the old thread.
    m_window->removePosted(kTickMessage);
    ControlsTrace::Print(0x205, u"%s Killed thread", name);
}

void THighResTimer::SetInterval(unsigned ms)
{
    // Setting the same value does not disturb the running interval. A new one restarts it: going
    // from 1000 to 200 after 900 ms puts the next interval's end 200 ms from now.
    if (m_interval.exchange(ms) != ms)
        m_wake.set();
}

void THighResTimer::SetEnabled(bool on)
{
    if (m_enabled.load() == on)
        return;
    m_enabled.store(on);
    // Must come before the wake: an interval change also sets m_answer, and that old answer would
    // end the wait at once.
    m_answer.reset();
    m_wake.set();
    if (m_answer.wait(std::chrono::milliseconds(kStateAnswerTimeoutMs)))
        ControlsTrace::Print(0x205, u"%s: State is now %d", DisplayName(), int(on));
    else
        ControlsTrace::Print(0x202, u"Timeout on wait for response to state change; %s: State is now %d",
                             DisplayName(), int(on));
}

void THighResTimer::SetSynced(bool on)
{
    if (m_synced == on)
        return;
    // The thread fixes its mode when it is constructed, so a change needs a new thread.
    StopThread();
    m_synced = on;
    StartThread();
}

void THighResTimer::SetOnTimer(TNotifyEvent handler)
{
    // An empty function becomes a null pointer, so DoTimer has only the pointer to test.
    auto replacement = handler ? std::make_shared<const TNotifyEvent>(std::move(handler)) : nullptr;
    {
        std::lock_guard lock(m_onTimerLock);
        m_onTimer.swap(replacement);
    }
    // The old handler is released here, outside the lock: its captures may take locks of their own.
}

void THighResTimer::DoTimer()
{
    std::shared_ptr<const TNotifyEvent> handler;
    {
        std::lock_guard lock(m_onTimerLock);
        // The shared copy keeps the handler alive if SetOnTimer replaces it during the call.
        handler = m_onTimer;
    }
    if (!m_enabled.load() || !handler)
        return;
    bool idle = false;
    if (!m_working.compare_exchange_strong(idle, true))
        return; // a tick that arrives while OnTimer runs is dropped
    // Clears the flag also when the handler throws; left set, it would block every later tick.
    struct Reset
    {
        std::atomic<bool> &flag;
        ~Reset() { flag.store(false); }
    } reset{m_working};
    (*handler)(this);
}

intptr_t THighResTimer::WndProc(uint32_t msg, quintptr, intptr_t)
{
    if (msg != kTickMessage)
        return 0;
    // Release first, so that the thread may prepare the next tick while this one runs.
    if (m_thread)
        m_thread->Release();
    try {
        QuorGuardedCall(__FILE__, "THighResTimer::WndProc", __LINE__, "DoTimer()", [this] { DoTimer(); });
    } catch (...) {
        // Reported by the guarded call; it must not unwind through the event loop.
    }
    return 0;
}

unsigned THighResTimer::ConsecutiveReleaseTimeouts() const
{
    return m_thread ? m_thread->ConsecutiveReleaseTimeouts() : 0;
}

int THighResTimer::QueuedTicks() const
{
    return m_window->pendingCount(kTickMessage);
}

int THighResTimer::ThreadId() const
{
    return m_thread ? m_thread->ThreadId() : 0;
}
