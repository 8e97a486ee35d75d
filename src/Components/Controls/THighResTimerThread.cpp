#include "THighResTimerThread.h"

#include "MsgTarget.h"
#include "ProcessTools.h"
#include "MainThread.h"
#include "StackWalker.h"
#include "THighResTimer.h"
#include "TQuorExceptionStruct.h"
#include "ThreadTrace.h"

#include <chrono>

namespace {

int64_t nowUs()
{
    return ControlsTrace::NowUs();
}

// A release later than this after the interval ended is notable; it is reported once until
// releases come within the calm limit again, so a slow main thread does not flood the log.
constexpr int64_t kNotableDefermentUs = 2000;
constexpr int64_t kCalmDefermentUs = 500;

} // namespace

THighResTimerThread::THighResTimerThread(THighResTimer *timer, std::function<void(QString &)> nameCallback,
                                         bool synced, platform::Event *wake, platform::Event *answer)
    : HRT(timer), m_nameCallback(std::move(nameCallback)), m_synced(synced), m_wake(wake), m_answer(answer)
{
    m_thread = std::thread([this] { Execute(); });
}

THighResTimerThread::~THighResTimerThread()
{
    Terminate();
    m_wake->set();
    WaitFor();
}

void THighResTimerThread::WaitFor()
{
    // The thread may be waiting for the main thread (a message shown from it): serve it meanwhile.
    platform::MainThread::joinServing(m_thread, m_finished);
}

void THighResTimerThread::Execute()
{
    struct Finished
    {
        platform::Event &event;
        ~Finished() { event.set(); }
    } finished{m_finished};
    if (m_nameCallback)
        m_nameCallback(m_name);
    ControlsTrace::NameThread(m_nameCallback ? m_name : QStringLiteral("QUOR_HRTIMER"));
    m_tid.store(platform::StackWalker::currentThreadId());
    const QString logName = m_nameCallback ? m_name : QStringLiteral("this");
    const quintptr wnd = HRT->m_window ? HRT->m_window->handle() : 0;
    ControlsTrace::Print(0x8004, u"THighResTimerThread::Execute - %s(0x%08X) wnd-handle(0x%08x) -> enter loop ...",
                         logName, this, wnd);

    while (!Terminated()) {
        const unsigned interval = HRT->m_interval.load();
        const bool enabled = HRT->m_enabled.load();
        const bool woken =
            m_wake->wait(enabled ? std::chrono::milliseconds(interval) : platform::kInfinite);
        if (Terminated())
            break;
        if (woken) {
            // A change of state or interval: acknowledge it and measure from now.
            m_wake->reset();
            m_answer->set();
            continue;
        }
        const int64_t intervalEnd = nowUs();
        platform::Event *table[] = {&m_release, m_wake};
        const int r = platform::waitAny(table, std::chrono::milliseconds(THighResTimer::kReleaseTimeoutMs));
        if (Terminated())
            break;
        if (r == 0) {
            ++m_released;
            m_releaseTimeouts.store(0);
            ReportDeferment(nowUs() - intervalEnd, interval);
            Deliver();
        } else if (r == 1) {
            m_wake->reset();
            m_answer->set();
        } else if (r == platform::kWaitTimeout) {
            const unsigned count = ++m_releaseTimeouts;
            ControlsTrace::Print(0x8001,
                                 u"%s(0x%08X) - timeout(%u ms) on wait for preceding timer call, TOs-count(%hu), "
                                 u"wnd(0x%08x)!",
                                 logName, this, unsigned(THighResTimer::kReleaseTimeoutMs), uint16_t(count), wnd);
        } else {
            ControlsTrace::Print(0x8002,
                                 u"%s(0x%08X) - Wait for released timer call -> Unexpected result(0x%08x), wnd(0x%08x)!",
                                 logName, this, r, wnd);
        }
    }
    m_tid.store(0);
}

void THighResTimerThread::Deliver()
{
    if (m_synced) {
        if (!PostMessageOrDump(HRT->m_window.get(), THighResTimer::kTickMessage, 0, 0, u"THighResTimerThread::Execute")) {
            // Nothing was queued (logged there): drop this tick and let the next interval try again.
            m_release.set();
        }
        return;
    }
    m_release.set();
    try {
        QuorGuardedCall(__FILE__, "THighResTimerThread::Execute", __LINE__, "HRT->DoTimer()", [this] { HRT->DoTimer(); });
    } catch (...) {
        // Reported by the guarded call; the timer goes on ticking.
    }
}

void THighResTimerThread::ReportDeferment(int64_t deferredUs, unsigned interval)
{
    if (deferredUs < kCalmDefermentUs) {
        m_deferred = false;
        return;
    }
    if (deferredUs <= kNotableDefermentUs || m_deferred)
        return;
    m_deferred = true;
    ControlsTrace::Print(0x8003,
                         u"%s(0x%08X) - Detected notable deferment(%lli ms) of next timer call release, tmr-iv(%u ms) "
                         u"wnd(0x%08x) released-tmrcalls(%lli)!",
                         m_nameCallback ? m_name : QStringLiteral("this"), this, (long long)(deferredUs / 1000),
                         interval, HRT->m_window ? HRT->m_window->handle() : 0, (long long)m_released.load());
}
