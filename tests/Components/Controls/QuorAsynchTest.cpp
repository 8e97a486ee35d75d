/*
 * Drives the asynchronous task service from the main thread. A task borrows an executor from the
 * service's pool, its Execute runs on that executor's thread, and its ProcessResult runs back on
 * the main thread. Results get there only while the main thread handles events, so the tests pump
 * with pumpFor and pumpUntil or call WaitFor. Counters and flags that both threads touch are
 * atomics. A concrete task calls Detach in its own destructor, so that running work ends before
 * the members it uses are destroyed.
 */
#include "Debugger.h"
#include "Exception.h"
#include "MainThread.h"
#include "StackWalker.h"
#include "TQuorAsyncExecDummy.h"
#include "TQuorMessagePresenter.h"
#include "TQuorAsyncTaskBase.h"
#include "TQuorAsynchExecBase.h"
#include "TQuorAsynchServiceBase.h"
#include "TestSupport.h"
#include "ThreadName.h"
#include "ThreadPriority.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Stands in for the message form and records what was shown.
struct ShownMessages
{
    struct Shown
    {
        QString text;
        uint32_t id;
        QString letters;
        bool onMain;
    };
    std::vector<Shown> shown;
    // The presenter captures this object, so the destructor must take it out again before the
    // object goes. Answering 1 closes the imagined form at once, without a user.
    ShownMessages()
    {
        Quorinfo_ns::TQuorMessagePresenter p;
        p.ShowForm = [this](int, const QString &text, uint32_t id, const QString &letters) {
            shown.push_back({text, id, letters, platform::MainThread::isCurrent()});
            return 1;
        };
        Quorinfo_ns::SetMessagePresenter(p);
    }
    ~ShownMessages() { Quorinfo_ns::SetMessagePresenter({}); }
};

// A task that records what ran where; its work can be held until released or cancelled.
class RecordingTask : public TQuorAsyncTaskBase
{
public:
    RecordingTask(IQuorAsyncService *service, const QByteArray &name = "REC")
        : TQuorAsyncTaskBase(1, service, name)
    {
    }
    // Must happen here, while the members that Execute writes still exist; the base destructor
    // would run after they are gone.
    ~RecordingTask() override { Detach(); }

    void Prepare() override { prepareOnMain += platform::MainThread::isCurrent() ? 1 : 0, ++prepared; }
    void Execute() override
    {
        executeTimes.push_back(Clock::now());
        executedOnMain = platform::MainThread::isCurrent();
        background = platform::ThreadPriority::currentIsBackground();
        nice = platform::ThreadPriority::currentNice();
        // The flag starts as true, so a false afterwards proves that Execute ran and found no
        // cancellation.
        cancelledSeenInSync = IsCancelled();
        // Linux shows the system's own name of the thread in this file. It is cut to 15
        // characters, which is why the full name is read separately below.
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(platform::StackWalker::currentThreadId()));
        if (comm.open(QIODevice::ReadOnly))
            threadName = comm.readAll().trimmed();
        fullThreadName = platform::ThreadName::current();
        // The exchange makes just one run fail, so the same task can be started again and succeed.
        // A failing run leaves before inExecute and executed are touched.
        if (throwOnce.exchange(false)) {
            threw = true;
            if (platformException)
                throw platform::Exception(QStringLiteral("work failed"));
            throw std::runtime_error("work failed");
        }
        inExecute = true;
        const auto start = Clock::now();
        // The 20 seconds are a safety limit: a cancel that never arrives fails the test instead of
        // hanging it.
        while (holdUntilCancelled && !IsCancelled() && Clock::now() - start < 20s)
            std::this_thread::sleep_for(1ms);
        sawCancel = IsCancelled();
        std::this_thread::sleep_for(std::chrono::milliseconds(workMs));
        ++executed;
        inExecute = false;
    }
    bool ProcessResult() override
    {
        processedOnMain = platform::MainThread::isCurrent();
        ++processed;
        // A synchronous Start hands this answer on to its caller.
        return processAnswer;
    }
    void OnCancel() override { ++cancelled; }

    std::vector<Clock::time_point> executeTimes;
    std::atomic<int> prepared{0}, prepareOnMain{0}, executed{0}, processed{0}, cancelled{0};
    std::atomic<bool> threw{false}, inExecute{false}, holdUntilCancelled{false}, sawCancel{false}, throwOnce{false};
    std::atomic<bool> executedOnMain{false}, processedOnMain{false}, background{false}, cancelledSeenInSync{true};
    std::atomic<int> nice{0};
    QByteArray threadName;
    QString fullThreadName;
    int workMs = 0;
    bool platformException = false;
    bool processAnswer = true;
};

TEST(QuorAsynch, BurstOfDelayedStartsRunsOnceAfterTheLast)
{
    TQuorAsynchServiceBase service;
    service.CreateExecutors(1, 1);
    RecordingTask task(&service);
    task.SetPriority(16);
    task.SetDelay(200);
    Clock::time_point lastStart;
    // The starts come at about 0, 100 and 200 ms, each within the 200 ms delay of the one before.
    // Each puts the run off again, so the single run is due at about 400 ms.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            pumpFor(100);
        lastStart = Clock::now();
        ASSERT_TRUE(task.Start(false));
    }
    ASSERT_TRUE(pumpUntil([&] { return task.processed >= 1; }));
    // Leaves time for a second run to show itself if the earlier starts had not been merged.
    pumpFor(300);
    EXPECT_EQ(task.executed.load(), 1);
    EXPECT_EQ(task.processed.load(), 1);
    ASSERT_EQ(task.executeTimes.size(), 1u);
    // 190 instead of 200 ms allows for timer inaccuracy.
    EXPECT_GE(task.executeTimes[0] - lastStart, 190ms);
    EXPECT_TRUE(task.processedOnMain);
    EXPECT_FALSE(task.executedOnMain);
    EXPECT_FALSE(service.DueCheckArmed()); // nothing left to check: no polling
}

TEST(QuorAsynch, CancelWhileRunningStopsTheWorkAndDropsItsResult)
{
    TQuorAsynchServiceBase service;
    RecordingTask task(&service);
    task.SetPriority(16);
    task.holdUntilCancelled = true;
    ASSERT_TRUE(task.Start(false));
    // Waits until the work is really running; otherwise the cancel could meet a task that has not
    // begun.
    ASSERT_TRUE(pumpUntil([&] { return task.inExecute.load(); }));
    // Taken just before the call, so that only the notification of this Cancel is counted.
    const int cancelsBefore = task.cancelled;
    task.Cancel(); // returns once Execute has returned
    EXPECT_FALSE(task.inExecute);
    EXPECT_TRUE(task.sawCancel);
    EXPECT_EQ(task.cancelled, cancelsBefore + 1);
    // A result that was still queued would be delivered during this pumping.
    pumpFor(50);
    EXPECT_EQ(task.processed.load(), 0);
    EXPECT_TRUE(task.GetExecutor()->IsCancelled());
    EXPECT_TRUE(task.WaitFor(0)); // cancelled: at once
}

TEST(QuorAsynch, CancelAfterTheWorkBeforeTheResultDropsTheResult)
{
    CapturedLog log;
    TQuorAsynchServiceBase service;
    RecordingTask task(&service);
    task.SetPriority(16);
    ASSERT_TRUE(task.Start(false));
    // Do not pump: the result stays queued.
    const auto start = Clock::now();
    while (task.executed == 0 && Clock::now() - start < 10s)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(task.executed.load(), 1);
    // The counter rises inside Execute, before the executor has queued the result. The pause lets
    // it do so, so that the cancel meets a queued result.
    std::this_thread::sleep_for(20ms);
    task.Cancel();
    pumpFor(50);
    EXPECT_EQ(task.processed.load(), 0);
    EXPECT_TRUE(log.has("Task AESTVCL0-T(REC) processing reset on cancel ...")) << log.dump();
    EXPECT_TRUE(log.has("Task AESTVCL0-T(REC) processing reset on cancel finished"));
    EXPECT_TRUE(log.has("Task AESTVCL0-T(REC) queuing result done"));
    // The lines above show that the result was queued and then reset; the absence of this one
    // shows that its processing never began.
    EXPECT_FALSE(log.has("Task AESTVCL0-T(REC) processing result..."));
}

TEST(QuorAsynch, WaitForFromTheMainThreadKeepsItsEventLoopAlive)
{
    TQuorAsynchServiceBase service;
    RecordingTask task(&service);
    task.SetPriority(16);
    task.workMs = 200;
    // The timer ticks only if WaitFor handles events. 200 ms of work leaves room for about 20
    // ticks, and asking for 3 tolerates a slow machine.
    int loopTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++loopTicks; });
    ticker.start(10);
    ASSERT_TRUE(task.Start(false));
    EXPECT_TRUE(task.WaitFor(IQuorAsyncTaskCtrl::kInfinite));
    // Checked without pumping first: WaitFor returns only once the result has been processed.
    EXPECT_EQ(task.processed.load(), 1);
    EXPECT_TRUE(task.processedOnMain);
    EXPECT_GE(loopTicks, 3);
    // Nothing outstanding any more: a second wait answers at once, and the result is not processed twice.
    EXPECT_TRUE(task.WaitFor(0));
    pumpFor(30);
    EXPECT_EQ(task.processed.load(), 1);
}

TEST(QuorAsynch, WaitForWithoutResultTimesOut)
{
    TQuorAsynchServiceBase service;
    RecordingTask task(&service);
    task.SetPriority(16);
    // The work cannot end by itself, so neither wait can see a result. A timeout of 0 only asks,
    // and 50 must really wait that long.
    task.holdUntilCancelled = true;
    ASSERT_TRUE(task.Start(false));
    EXPECT_FALSE(task.WaitFor(0));
    const auto start = Clock::now();
    EXPECT_FALSE(task.WaitFor(50));
    EXPECT_GE(Clock::now() - start, 50ms);
    // Ends the held work, after which nothing is outstanding and a wait of 0 succeeds.
    task.Cancel();
    EXPECT_TRUE(task.WaitFor(0));
}

TEST(QuorAsynch, StartWhileLockedRunsOnceAtTheLastUnlock)
{
    TQuorAsynchServiceBase service;
    RecordingTask task(&service);
    task.SetPriority(16);
    task.Lock();
    task.Lock();
    // A start under lock answers false but is remembered. Both requests merge into one run, which
    // begins only when the second Unlock balances the second Lock.
    EXPECT_FALSE(task.Start(false));
    EXPECT_FALSE(task.Start(false));
    task.Unlock();
    // Gives a run started too early by the first Unlock time to show up.
    pumpFor(50);
    EXPECT_EQ(task.executed.load(), 0);
    task.Unlock();
    ASSERT_TRUE(pumpUntil([&] { return task.processed >= 1; }));
    pumpFor(50);
    EXPECT_EQ(task.executed.load(), 1);
    EXPECT_EQ(task.GetLockCount(), 0);
    task.Unlock(); // unbalanced: nothing happens
    pumpFor(30);
    EXPECT_EQ(task.executed.load(), 1);
}

TEST(QuorAsynch, SynchronousStartRunsEverythingHereAndKeepsTheExecutor)
{
    TQuorAsynchServiceBase service;
    RecordingTask task(&service);
    IQuorAsyncExec *executor = task.GetExecutor();
    ASSERT_NE(executor, nullptr);
    task.processAnswer = false;
    // The work did run; false is the answer of ProcessResult passed on.
    EXPECT_FALSE(task.Start(true));
    EXPECT_TRUE(task.executedOnMain);
    EXPECT_TRUE(task.processedOnMain);
    EXPECT_EQ(task.prepareOnMain.load(), 1);
    EXPECT_FALSE(task.cancelledSeenInSync); // the stand-in executor is never cancelled
    EXPECT_EQ(task.GetExecutor(), executor);

    // A task without service runs synchronously too.
    RecordingTask alone(nullptr);
    EXPECT_TRUE(alone.Start(true));
    EXPECT_EQ(alone.GetExecutor(), nullptr);
    // Without a service there is no executor to run on, so an asynchronous start is refused.
    EXPECT_FALSE(alone.Start(false));
}

TEST(QuorAsynch, PoolLendsExecutorsByKindAndGrowsOnDemand)
{
    TQuorAsynchServiceBase service;
    // This pool makes no executors of kind 2: the request adds nothing, and asking for one gives
    // null.
    service.CreateExecutors(2, 3);
    EXPECT_EQ(service.PoolSize(), 0);
    service.CreateExecutors(1, 1);
    EXPECT_EQ(service.PoolSize(), 1);
    EXPECT_EQ(service.GetExecutor(2), nullptr);

    // The first task takes the one existing executor while it is being constructed, so the second
    // makes the pool grow to two.
    auto first = std::make_unique<RecordingTask>(&service, "A");
    RecordingTask second(&service, "B");
    EXPECT_EQ(service.PoolSize(), 2);
    // Executors are numbered by their place in the pool; the display name adds the name of the
    // task that holds them.
    EXPECT_EQ(service.PoolExecutor(0)->Name(), "AESTVCL0");
    EXPECT_EQ(service.PoolExecutor(1)->Name(), "AESTVCL1");
    EXPECT_EQ(first->GetExecutor(), service.PoolExecutor(0));
    EXPECT_EQ(service.PoolExecutor(0)->DisplayName(), "AESTVCL0-T(A)");

    // A destroyed task gives its executor back, and the next task reuses it.
    first.reset();
    EXPECT_TRUE(service.PoolExecutor(0)->IsFree());
    RecordingTask third(&service, "C");
    EXPECT_EQ(third.GetExecutor(), service.PoolExecutor(0));
    EXPECT_EQ(service.PoolSize(), 2);

    // Kind 0 gives the executor back; kind 1 takes one again.
    third.SetExecKind(0);
    third.SetExecKind(1);
    EXPECT_NE(third.GetExecutor(), nullptr);
}

TEST(QuorAsynch, ThreadCarriesExecutorAndTaskNameAndPriority)
{
    struct Case
    {
        int priority;
        bool background;
        int nice; // -1: whatever the main thread has (raising may be refused)
    } cases[] = {{0, true, -1}, {16, false, -1}, {1, false, 19}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.priority);
        TQuorAsynchServiceBase service;
        // Built without a service, so that the priority is set before the task gets an executor.
        RecordingTask task(nullptr, "FILTER");
        task.SetPriority(c.priority);
        task.SetService(&service); // the thread reads the priority when it starts
        ASSERT_TRUE(task.Start(false));
        ASSERT_TRUE(task.WaitFor(IQuorAsyncTaskCtrl::kInfinite));
        EXPECT_EQ(task.background.load(), c.background);
        if (c.nice >= 0) {
            EXPECT_EQ(task.nice.load(), c.nice);
        } else {
            // A lower nice value means a higher priority. Where raising is refused the value stays
            // equal, and this comparison accepts both.
            EXPECT_LE(task.nice.load(), platform::ThreadPriority::currentNice());
        }
        EXPECT_EQ(task.threadName, "AESTVCL0-T(FILT"); // 15 characters kept by the system
        EXPECT_EQ(task.fullThreadName, "AESTVCL0-T(FILTER)"); // and the whole name for log lines
    }
}

TEST(QuorAsynch, FailingWorkIsReportedAndDoesNotStopTheExecutor)
{
    struct Case
    {
        const char *name;
        bool platformException;
        const char *line;
        // A platform exception passes its own text on to the message and the log; any other
        // exception is replaced by a fixed text.
        const char *shown;
    } cases[] = {
        {"platform exception", true, "TQuorAsynchExecBase::ExecLoop : work failed", "work failed"},
        {"other exception", false, "TQuorAsynchExecBase::ExecLoop : Taskloop failed!", "Asynch thread Taskloop failed"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        ShownMessages messages;
        TQuorAsynchServiceBase service;
        RecordingTask task(&service);
        task.SetPriority(16);
        task.throwOnce = true;
        task.platformException = c.platformException;
        ASSERT_TRUE(task.Start(false));
        // Waits for both, since the log line and the message need not appear together. The pumping
        // also lets the main thread show the message.
        ASSERT_TRUE(pumpUntil([&] { return log.has(c.line) && !messages.shown.empty(); })) << log.dump();
        EXPECT_EQ(task.processed.load(), 0);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, c.shown);
        EXPECT_EQ(messages.shown[0].id, 0xA0000000u);
        EXPECT_EQ(messages.shown[0].letters, "O");
        EXPECT_TRUE(messages.shown[0].onMain);
        // The one failure is used up, so this start succeeds and proves that the executor's loop
        // survived the exception.
        ASSERT_TRUE(task.Start(false));
        EXPECT_TRUE(task.WaitFor(IQuorAsyncTaskCtrl::kInfinite));
        EXPECT_EQ(task.processed.load(), 1);
    }
}

TEST(QuorAsynch, TaskDestroyedWhileItsFailureIsBeingShownDoesNotDeadlock)
{
    ShownMessages messages;
    TQuorAsynchServiceBase service;
    auto task = std::make_unique<RecordingTask>(&service);
    task->SetPriority(16);
    task->throwOnce = true;
    task->platformException = true;
    ASSERT_TRUE(task->Start(false));
    const auto start = Clock::now();
    // Sleeps without pumping, so that the message cannot be shown before the task is destroyed.
    while (!task->threw && Clock::now() - start < 10s)
        std::this_thread::sleep_for(1ms);
    // The executor thread now waits for the main thread to show the message; ending it must serve that.
    task.reset();
    // The test never pumped, so the message can only have been shown while the task was being
    // destroyed.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(QuorAsynch, ServiceDestroyedBeforeItsTasksLetsThemGo)
{
    auto service = std::make_unique<TQuorAsynchServiceBase>();
    RecordingTask task(service.get());
    task.SetPriority(16);
    // The long delay keeps the start pending when the service goes away.
    task.SetDelay(10000);
    ASSERT_TRUE(task.Start(false));
    service.reset();
    // The service clears both links as it ends, so the task, which is destroyed later, does not
    // reach back into it.
    EXPECT_EQ(task.GetExecutor(), nullptr);
    EXPECT_EQ(task.GetService(), nullptr);
    EXPECT_FALSE(task.Start(false));
}

TEST(QuorAsynch, DummyExecutorAnswersAsAnIdleStandIn)
{
    TQuorAsyncExecDummy &d = TQuorAsyncExecDummy::Instance();
    EXPECT_FALSE(d.IsCancelled());
    EXPECT_TRUE(d.IsInitialized());
    EXPECT_EQ(d.GetPriority(), 0);
    EXPECT_EQ(d.GetStartTime(), 0);
    EXPECT_EQ(d.GetTask(), nullptr);
    // Cancel succeeds because there is nothing to stop, and the wait fails because no result will
    // come.
    EXPECT_TRUE(d.Cancel());
    EXPECT_FALSE(d.WaitFor(0));
}

// A task whose work writes into its own members until it is cancelled.
class BusyTask : public TQuorAsyncTaskBase
{
public:
    explicit BusyTask(IQuorAsyncService *service) : TQuorAsyncTaskBase(1, service, "BUSY") {}
    // Stops the work before the buffer is destroyed; otherwise Execute would go on writing into
    // freed memory.
    ~BusyTask() override { Detach(); }
    void Execute() override
    {
        running = true;
        // Ends by itself after 20000 steps of at least 50 µs, about a second, so a missed cancel
        // does not run forever.
        for (int i = 0; i < 20000 && !IsCancelled(); ++i) {
            buffer[size_t(i) % buffer.size()] = i;
            std::this_thread::sleep_for(50us);
        }
    }
    std::vector<int> buffer = std::vector<int>(256);
    std::atomic<bool> running{false};
};

TEST(QuorAsynch, TaskDestroyedWhileItsWorkRunsStopsTheWorkFirst)
{
    TQuorAsynchServiceBase service;
    int seenRunning = 0;
    // A failed assertion is reported on standard error, so capturing it over all rounds reveals a
    // task that was torn down during an active run.
    testing::internal::CaptureStderr();
    for (int round = 0; round < 200; ++round) {
        auto task = std::make_unique<BusyTask>(&service);
        task->SetPriority(16);
        ASSERT_TRUE(task->Start(false));
        // Some rounds end the task before its work began, most while it runs.
        if (round % 4 != 0) {
            const auto start = Clock::now();
            while (!task->running && Clock::now() - start < 10s)
                std::this_thread::sleep_for(50us);
            seenRunning += task->running ? 1 : 0;
        }
        task.reset();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Assertion failed"), std::string::npos);
    // Every fourth of the 200 rounds does not wait, which leaves 150 that must have seen the work
    // running.
    EXPECT_EQ(seenRunning, 150);
}

TEST(QuorAsynch, TaskDestroyedWithoutDetachingReportsTheActiveRun)
{
#if defined(__SANITIZE_THREAD__)
    // The misuse itself races: the executor's log lines read the task's name while it is torn down.
    GTEST_SKIP() << "misuse that the race detector rightly reports";
#endif
    // Its work returns at once, so the missing detach is only reported, not a fault.
    struct CarelessTask : TQuorAsyncTaskBase
    {
        explicit CarelessTask(IQuorAsyncService *service) : TQuorAsyncTaskBase(1, service, "CARELESS") {}
        void Execute() override { done = true; }
        std::atomic<bool> done{false};
    };
    TQuorAsynchServiceBase service;
    auto task = std::make_unique<CarelessTask>(&service);
    ASSERT_TRUE(task->Start(false));
    ASSERT_TRUE(pumpUntil([&] { return task->done.load(); }));
    // The report is debugger output: shown on standard error here, where the test reads it.
    const bool shown = platform::DebugOutputShown();
    // Turned on for the capture only; the earlier setting is put back right after it.
    platform::ShowDebugOutput(true);
    testing::internal::CaptureStderr();
    task.reset();
    const std::string report = testing::internal::GetCapturedStderr();
    platform::ShowDebugOutput(shown);
    EXPECT_NE(report.find("Assertion failed"), std::string::npos);
    EXPECT_NE(report.find("call Detach() in the concrete task's destructor"), std::string::npos) << report;
    // The executor goes back to the pool even when the task did not detach.
    EXPECT_TRUE(service.PoolExecutor(0)->IsFree());

    // An idle task that never ran has nothing to report.
    auto idle = std::make_unique<CarelessTask>(&service);
    testing::internal::CaptureStderr();
    idle.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(QuorAsynch, ThreadTakesNameAndPriorityOfTheWhollyBuiltTask)
{
    // The task settles its name and priority only at the end of its own constructor.
    struct OwnNameTask : RecordingTask
    {
        explicit OwnNameTask(IQuorAsyncService *service) : RecordingTask(service)
        {
            // The base constructor has already been given the service. A thread that asked for
            // name and priority during this pause would get an empty name and 0, and the checks
            // below would fail.
            std::this_thread::sleep_for(30ms);
            ownName = "OWN";
            ownPriority = 1;
        }
        QByteArray GetName() override { return ownName; }
        int GetPriority() override { return ownPriority.load(); }
        QByteArray ownName;
        std::atomic<int> ownPriority{0};
    };
    TQuorAsynchServiceBase service;
    OwnNameTask task(&service);
    ASSERT_TRUE(task.Start(false));
    ASSERT_TRUE(task.WaitFor(IQuorAsyncTaskCtrl::kInfinite));
    // Both values come from the end of the constructor, so the thread read them only after the
    // task was complete.
    EXPECT_EQ(task.fullThreadName, "AESTVCL0-T(OWN)");
    EXPECT_FALSE(task.background.load());
    EXPECT_EQ(task.nice.load(), 19);
}

} // namespace
