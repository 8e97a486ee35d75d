/*
 * Runs a loop on a worker thread that opens a ring record, asks the main thread for an answer and
 * logs that thread's stack when a wait times out. The question goes either through a second worker
 * or as a message to a hidden window; the answering side closes the record and then sets an event
 * that lets the loop go on. The ring is shared under m_lock, while counters and worker pointers
 * are atomic. Destruction stops both workers before it drops the window the loop posts to.
 */
#include "TQuorWatchDogVclMain.h"

#include "MsgTarget.h"
#include "ProcessTools.h"
#include "QuorDebug.h"
#include "StackWalker.h"
#include "TBAutoLock.h"
#include "ThreadTrace.h"

#include <chrono>
#include <limits>

namespace {

int64_t engineMs()
{
    return ControlsTrace::NowMs();
}

QString stackOf(pid_t tid, bool withTimeStamp)
{
    QString text;
    QuorDebug_GetStackDump(text, tid, withTimeStamp);
    return text;
}

} // namespace

TQuorWatchDogVclMain::TQuorWatchDogVclMain(int mode, int interval, int accessTimeout)
    : TQuorWatchDogVclMain(mode, interval, accessTimeout, StackSource{}, {})
{
}

// The constructing thread is the one watched. An interval of 10 is raised to 50, and an empty
// stack function or clock gets the built-in one.
TQuorWatchDogVclMain::TQuorWatchDogVclMain(int mode, int interval, int accessTimeout, StackSource stacks,
                                           std::function<int64_t()> clockMs)
    : m_mode(mode), m_accessTimeout(accessTimeout), m_interval(std::max(kMinInterval, interval)),
      m_stacks(std::move(stacks)), m_clockMs(clockMs ? std::move(clockMs) : engineMs),
      m_mainThread(platform::StackWalker::currentThreadId())
{
    if (!m_stacks.threadStack)
        m_stacks.threadStack = stackOf;
    if (!m_stacks.allStacks)
        m_stacks.allStacks = QuorDebug_GetAllStackDumps;
    // Any other mode stops here without window or workers; CycleRuns then stays false.
    if (m_mode != SynchronizeProbe && m_mode != MessageProbe)
        return;

    m_window = std::make_unique<platform::MsgTarget>(
        [this](uint32_t msg, quintptr w, intptr_t l) { return DoWndProc(msg, w, l); });
    m_accessDesc = {&m_events[0], [this] { AnswerSynchronized(); }, true};
    m_cycleDesc = {&m_events[2], [this] { DoWatchdogCycle(); }, false};
    if (m_mode == SynchronizeProbe) {
        m_accessWorker = std::make_unique<TOSWorkerThread>(QStringLiteral("WATCHDOG_VCLMAIN"), &m_accessDesc, 1,
                                                           TOSWorkerThread::kInfinite);
        m_accessRef.store(m_accessWorker.get());
    }
    m_cycleWorker =
        std::make_unique<TOSWorkerThread>(QStringLiteral("WATCHDOG_CYCLE"), &m_cycleDesc, 1, TOSWorkerThread::kInfinite);
    m_cycleRef.store(m_cycleWorker.get());
    ControlsTrace::Print(0x10004, u"WDVCL - start, vcl-access-TO(%i ms) vcl-access-IV(%i ms)", m_accessTimeout,
                         m_interval);
    // The cycle starts only now, when the window and the worker pointers it reads are in place.
    m_events[2].set();
}

TQuorWatchDogVclMain::~TQuorWatchDogVclMain()
{
    // Terminating comes before setting the events: a woken wait then finds CycleRuns false and
    // gives up instead of taking the wake-up for an answer.
    if (m_accessWorker)
        m_accessWorker->TerminateAndWake();
    if (m_cycleWorker)
        m_cycleWorker->TerminateAndWake();
    for (auto &e : m_events)
        e.set();
    m_accessRef.store(nullptr);
    m_cycleRef.store(nullptr);
    m_accessWorker.reset();
    m_cycleWorker.reset();
    m_window.reset();
    Quorutil_ns::TBAutoLock lock(&m_lock, true);
    ControlsTrace::Print(0x10004, u"WDVCL::Access statistic:\n%s", StatisticLocked());
}

bool TQuorWatchDogVclMain::CycleRuns() const
{
    // One load serves both the null test and the call, so the destructor's store of null cannot
    // fall between them.
    TOSWorkerThread *w = m_cycleRef.load();
    return w && !w->Terminated();
}

bool TQuorWatchDogVclMain::AccessRuns() const
{
    TOSWorkerThread *w = m_accessRef.load();
    return w && !w->Terminated();
}

// Runs on the cycle thread only, so m_sameStack and m_lastStack need no lock. One check can time
// out many times, and each time counts.
void TQuorWatchDogVclMain::OnAnswerTimeout(const char16_t *format, bool withTimeStamp)
{
    ++m_answerTimeouts;
    const QString stack = m_stacks.threadStack(m_mainThread, withTimeStamp);
    ControlsTrace::Print(0x10002, format, m_accessTimeout, stack);
    if (m_mode != MessageProbe)
        return;
    if (stack == m_lastStack) {
        // A new stack sets the count to 0 and each repeat adds one, so the 31st equal stack in a
        // row triggers the full dump. The texts are compared whole, and the message probe asks for
        // them without a time stamp.
        if (++m_sameStack >= kSameStackDumpAll) {
            const QString dump = QStringLiteral("WDVCL::Send message - FAILED, possible deadlock, all threads stacks:%1")
                                     .arg(m_stacks.allStacks());
            ControlsTrace::Engine().WriteDumpText(dump);
            ControlsTrace::Engine().PrintLong(uint64_t(dump.size()) + 50, 0x10001, u"%s", dump);
            m_sameStack = 0;
        }
    } else {
        m_sameStack = 0;
    }
    m_lastStack = stack;
}

// A timeout only logs and waits on, so a blocked main thread gives many timeouts but no failed
// check. A check fails when its message could not be posted or the access worker is gone.
void TQuorWatchDogVclMain::DoWatchdogCycle()
{
    const auto timeout = std::chrono::milliseconds(m_accessTimeout);
    while (CycleRuns()) {
        ++m_checks;
        m_checkStart = m_clockMs();
        const uint16_t index = StartAccessTrace();
        bool answered = false;

        if (m_mode == MessageProbe) {
            m_events[3].reset();
            // A post that cannot be queued is logged there and this check dropped; the main
            // thread's queue is left alone.
            const bool posted = PostMessageOrDump(m_window.get(), WM_QUORWD_VCL_CHECKVCLMAIN, index, 0,
                                                  u"TQuorWatchDogVclMain::DoWatchdogCycle");
            while (posted && CycleRuns()) {
                if (m_events[3].wait(timeout)) {
                    answered = CycleRuns();
                    break;
                }
                if (!CycleRuns())
                    break;
                OnAnswerTimeout(u"WDVCL::Send message - FAILED, timeout(%i)ms reached, current vcl-main stack:\n%s",
                                false);
            }
            if (!answered)
                m_events[3].reset();
        } else {
            // Reset before asking: the other way round, a quick answer could be wiped out and
            // missed.
            m_events[1].reset();
            m_events[0].set();
            while (CycleRuns() && AccessRuns()) {
                if (m_events[1].wait(timeout)) {
                    answered = CycleRuns();
                    break;
                }
                if (!CycleRuns() || !AccessRuns())
                    break;
                OnAnswerTimeout(u"WDVCL::Synchronize - FAILED, timeout(%i)ms reached, current vcl-main stack:\n%s",
                                true);
            }
            if (!answered && CycleRuns() && !AccessRuns())
                ControlsTrace::Print(0x10002, u"WDVCL::Synchronize - FAILED, workerthread for vcl-access not available!");
        }

        if (!answered)
            FinishAccessTrace(index, false);
        const int64_t duration = m_clockMs() - m_checkStart;
        if (answered)
            ControlsTrace::Print(0x10006, u"WDVCL::All checks succeeded. check duration(%i)ms", int(duration));
        else if (CycleRuns())
            ++m_failedChecks;

        // The pause fills up the interval: with 1000 ms and a check of 200 ms it lasts 802 ms, and
        // after a check of 1000 ms or more the next starts at once. The event serves as a sleep
        // that the destructor can cut short.
        if (m_interval > duration && CycleRuns()) {
            m_events[1].reset();
            m_events[1].wait(std::chrono::milliseconds(m_interval - duration + 2));
        }

        // Without the access worker no later check could succeed, so this mode ends for good; the
        // message probe goes on with its next check.
        if (m_mode == SynchronizeProbe && !answered && CycleRuns()) {
            ControlsTrace::Print(0x10001, u"WDVCL::Synchronize - ERROR - stop watchdog cycle!");
            if (TOSWorkerThread *a = m_accessRef.load())
                a->TerminateAndWake();
            if (TOSWorkerThread *c = m_cycleRef.load())
                c->TerminateAndWake();
        }
    }
}

void TQuorWatchDogVclMain::AnswerSynchronized()
{
    uint16_t last = 0;
    {
        Quorutil_ns::TBAutoLock lock(&m_lock, true);
        // On an empty ring this wraps to 65535, which FinishAccessTrace rejects, as it compares
        // with -1 there. The lock is released first because that method takes it itself.
        last = uint16_t(m_ringCount - 1);
    }
    FinishAccessTrace(last, true);
    m_events[1].set();
}

intptr_t TQuorWatchDogVclMain::DoWndProc(uint32_t msg, quintptr wParam, intptr_t)
{
    if (msg != WM_QUORWD_VCL_CHECKVCLMAIN)
        return 0;
    try {
        const int removed = m_window->removePosted(WM_QUORWD_VCL_CHECKVCLMAIN);
        if (removed > 0)
            ControlsTrace::Print(0x8003,
                                 u"TQuorWatchDogVclMain::DoWndProc(0x%08X) - Removed multiple(%u) queued "
                                 u"WM_QUORWD_VCL_CHECKVCLMAIN(0x%08x), wnd(0x%08x)!",
                                 this, unsigned(removed), WM_QUORWD_VCL_CHECKVCLMAIN, m_window->handle());
        FinishAccessTrace(uint16_t(wParam), true);
        // Set only after the record is closed: the cycle may open the next one as soon as it
        // wakes, and the older index would then be refused.
        m_events[3].set();
    } catch (...) {
        // An exception must not unwind through the event loop.
        ControlsTrace::Print(0x10001, u"TQuorWatchDogVclMain::DoWndProc - %s",
                             ControlsTrace::ExceptionText(std::current_exception()));
    }
    return 0;
}

uint16_t TQuorWatchDogVclMain::StartAccessTrace()
{
    Quorutil_ns::TBAutoLock lock(&m_lock, true);
    if (m_ringCount >= kRingSize) // never reached while every record is finished; keep the ring in bounds
        m_ringCount = 0;
    const uint16_t index = m_ringCount++;
    m_ring[index] = {m_checks.load(), m_clockMs(), false};
    return index;
}

void TQuorWatchDogVclMain::FinishAccessTrace(uint16_t index, bool answered)
{
    Quorutil_ns::TBAutoLock lock(&m_lock, true);
    // Only the newest record can be closed. If the statistic was cleared while a check was open,
    // its index no longer fits and the answer time is dropped.
    if (int(index) != int(m_ringCount) - 1) {
        ControlsTrace::Print(0x10001, u"WDVCL::FinishAccessTrace - got invalid trace-index(%hu)", index);
        return;
    }
    AccessRecord &r = m_ring[index];
    r.answered = answered;
    // Turns the start into a duration: started at 5000 and answered at 5012 gives 12. An
    // unanswered record keeps its start time, so StatisticLocked tests answered before it uses
    // time.
    if (answered)
        r.time = m_clockMs() - r.time;
    if (m_ringCount == kRingSize) {
        ControlsTrace::Print(0x10005, u"WDVCL::Access statistic:\n%s", StatisticLocked());
        m_ringCount = 0;
        m_ring[0] = {};
    }
}

// The caller holds m_lock. A record still open counts as failed, and the two all-counts run since
// construction, not since the ring began.
QString TQuorWatchDogVclMain::StatisticLocked() const
{
    long long minTime = std::numeric_limits<long long>::max();
    long long maxTime = 0;
    long long sum = 0;
    unsigned short ok = 0, failed = 0;
    for (int i = 0; i < m_ringCount; ++i) {
        const AccessRecord &r = m_ring[i];
        if (r.answered) {
            minTime = std::min<long long>(minTime, r.time);
            maxTime = std::max<long long>(maxTime, r.time);
            sum += r.time;
            ++ok;
        } else {
            ++failed;
        }
    }
    const long long average = m_ringCount ? sum / m_ringCount : 0;
    const int first = int(m_ring[0].check);
    const int last = m_ringCount ? int(m_ring[m_ringCount - 1].check) : first;
    return QString::asprintf("Vcl access intervalls:\nmin(%lld ms), max(%lld ms) avrg(%lld ms) success-count(%hu) "
                             "err-count(%hu)\nVcl access cycles:\ninterval(%i ms), timeout(%i ms) all-err-count(%lld) "
                             "all-timeouts-count(%lld)\nFirst access: all-cycle(%i)\nLast access: all-cycle(%i)",
                             minTime, maxTime, average, ok, failed, m_interval, m_accessTimeout,
                             (long long)m_failedChecks.load(), (long long)m_answerTimeouts.load(), first, last);
}

QString TQuorWatchDogVclMain::GetVclAccessStatisticInfo()
{
    Quorutil_ns::TBAutoLock lock(&m_lock, true);
    return StatisticLocked();
}

void TQuorWatchDogVclMain::ClearVclAccessStatistic()
{
    Quorutil_ns::TBAutoLock lock(&m_lock, true);
    // The totals of checks, failures and timeouts run on. Record 0 is blanked because an empty
    // ring still reports its check number.
    m_ringCount = 0;
    m_ring[0] = {};
}

int TQuorWatchDogVclMain::RingCount()
{
    Quorutil_ns::TBAutoLock lock(&m_lock, true);
    return m_ringCount;
}
