/*
 * Checks a watchdog that regularly asks the main thread for an answer, by window message or
 * synchronised call, and logs stack dumps when the answer is late. In mode 0 no cycle runs, so the
 * statistics tests write trace records themselves with a clock they move by hand. The other tests
 * let the cycle run and either pump messages, so that checks are answered, or block the main
 * thread to force time-outs. Stack sources can be replaced by functions that count calls or return
 * fixed text.
 */
#include "MsgTarget.h"
#include "StackWalker.h"
#include "TQuorWatchDogVclMain.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>

using namespace std::chrono_literals;

// Blocks the main thread; exported so that the main thread's stack dump can name it.
extern "C" __attribute__((noinline)) void quorTestBlockMainThread(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // Keeps the sleep from being the last thing the function does. As a tail call it could replace
    // this frame, and the dump would then lack the function's name.
    asm volatile("" ::: "memory");
}

// Blocks the main thread until `done` answers true or maxMs have passed: a loaded machine may take
// long to reach what the test waits for, and a fixed time would then end the block too early.
extern "C" __attribute__((noinline)) void quorTestBlockMainThreadUntil(int maxMs, const std::function<bool()> &done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    // Asks before the first sleep, so a condition that already holds does not block at all. No
    // messages are handled in between, and done itself runs on the blocked main thread.
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    asm volatile("" ::: "memory");
}

namespace {

TEST(TQuorWatchDogVclMain, IntervalIsAtLeastFiftyAndModeZeroStartsNothing)
{
    struct Case
    {
        int given, used;
    } cases[] = {{10, 50}, {0, 50}, {50, 50}, {200, 200}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        TQuorWatchDogVclMain wd(0, c.given, 1000);
        EXPECT_EQ(wd.Interval(), c.used);
    }
    TQuorWatchDogVclMain idle(0, 50, 1000);
    // More than two intervals of 50 ms, so a running cycle would have started a check by now.
    pumpFor(120);
    EXPECT_EQ(idle.ChecksStarted(), 0u);
}

// A clock the test moves by hand.
struct ManualClock
{
    // Shared, so that the function given to the watchdog and the test see the same time.
    std::shared_ptr<std::atomic<int64_t>> now = std::make_shared<std::atomic<int64_t>>(1000);
    std::function<int64_t()> fn() const
    {
        // Copies the pointer into the function, which keeps the time alive even if the clock
        // object goes first.
        auto n = now;
        return [n] { return n->load(); };
    }
};

TEST(TQuorWatchDogVclMain, StatisticsOverTheRing)
{
    ManualClock clock;
    TQuorWatchDogVclMain wd(0, 200, 1000, {}, clock.fn());
    // With no records the minimum still has its start value, the largest 64-bit integer, and the
    // average is 0 without a division by zero.
    const std::string empty = wd.GetVclAccessStatisticInfo().toStdString();
    EXPECT_EQ(empty, "Vcl access intervalls:\nmin(9223372036854775807 ms), max(0 ms) avrg(0 ms) success-count(0) "
                     "err-count(0)\nVcl access cycles:\ninterval(200 ms), timeout(1000 ms) all-err-count(0) "
                     "all-timeouts-count(0)\nFirst access: all-cycle(0)\nLast access: all-cycle(0)");

    struct Step
    {
        int64_t answerAfter; // -1: not answered
    } steps[] = {{5}, {15}, {-1}, {7}};
    for (const Step &s : steps) {
        const uint16_t i = wd.StartAccessTrace();
        *clock.now += s.answerAfter < 0 ? 1000 : s.answerAfter;
        // The unanswered step moves the clock by 1000 ms, yet that time enters neither the maximum
        // nor the sum. The record does count in the divisor, so 5 + 15 + 7 over 4 records is 6.75,
        // shown as 6.
        wd.FinishAccessTrace(i, s.answerAfter >= 0);
    }
    // Average: sum of answer times over all records in the ring, answered or not: 27 / 4.
    EXPECT_EQ(wd.GetVclAccessStatisticInfo().toStdString(),
              "Vcl access intervalls:\nmin(5 ms), max(15 ms) avrg(6 ms) success-count(3) err-count(1)\n"
              "Vcl access cycles:\ninterval(200 ms), timeout(1000 ms) all-err-count(0) all-timeouts-count(0)\n"
              "First access: all-cycle(0)\nLast access: all-cycle(0)");

    // A late answer for an older record changes nothing.
    CapturedLog log;
    const QString before = wd.GetVclAccessStatisticInfo();
    // Four records were made, with indices 0 to 3. Index 0 is no longer the current one, so the
    // call is logged and dropped.
    wd.FinishAccessTrace(0, true);
    EXPECT_EQ(wd.GetVclAccessStatisticInfo(), before);
    EXPECT_TRUE(log.has("WDVCL::FinishAccessTrace - got invalid trace-index(0)")) << log.dump();

    wd.ClearVclAccessStatistic();
    EXPECT_EQ(wd.RingCount(), 0);
}

TEST(TQuorWatchDogVclMain, RingStartsAgainAfterTwelveHundredRecords)
{
    CapturedLog log;
    ManualClock clock;
    TQuorWatchDogVclMain wd(0, 200, 1000, {}, clock.fn());
    // Fills all places but one: indices 0 to 1198, a count of 1199.
    for (int i = 0; i < TQuorWatchDogVclMain::kRingSize - 1; ++i)
        wd.FinishAccessTrace(wd.StartAccessTrace(), true);
    EXPECT_EQ(wd.RingCount(), 1199);
    const uint16_t last = wd.StartAccessTrace();
    EXPECT_EQ(last, 1199);
    EXPECT_FALSE(log.has("WDVCL::Access statistic:"));
    // Finishing the record in the last place writes the statistics to the log and empties the
    // ring, so the next record starts at index 0. Starting that record was not enough, as the
    // check above shows.
    wd.FinishAccessTrace(last, true);
    EXPECT_EQ(wd.RingCount(), 0);
    EXPECT_EQ(log.count("WDVCL::Access statistic:\nVcl access intervalls:\nmin(0 ms), max(0 ms) avrg(0 ms) "
                        "success-count(1200) err-count(0)"),
              1)
        << log.dump();
    EXPECT_EQ(wd.StartAccessTrace(), 0);
}

TEST(TQuorWatchDogVclMain, AnsweringMainThreadPassesEveryCheck)
{
    struct Case
    {
        const char *name;
        int mode;
    } cases[] = {{"window message", TQuorWatchDogVclMain::MessageProbe},
                 {"synchronised call", TQuorWatchDogVclMain::SynchronizeProbe}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> stackCalls{0};
        TQuorWatchDogVclMain::StackSource stacks{[&](pid_t, bool) {
                                                     ++stackCalls;
                                                     return QString("stack");
                                                 },
                                                 [] { return QString(); }};
        TQuorWatchDogVclMain wd(c.mode, 50, 5000, stacks, {});
        // Pumping is what lets the main thread answer, whichever way it is asked.
        ASSERT_TRUE(pumpUntil([&] { return wd.ChecksStarted() >= 4; }));
        // The fourth check has only been started at this point; a little more pumping gives it
        // time to be answered.
        pumpFor(20);
        EXPECT_EQ(wd.AnswerTimeouts(), 0);
        EXPECT_EQ(wd.FailedChecks(), 0);
        EXPECT_EQ(stackCalls.load(), 0);
    }
}

TEST(TQuorWatchDogVclMain, BlockedMainThreadIsDumpedAndItsLateAnswerEndsTheCheck)
{
    struct Case
    {
        const char *name;
        int mode;
        const char *timeoutLine;
    } cases[] = {
        {"window message", TQuorWatchDogVclMain::MessageProbe,
         "WDVCL::Send message - FAILED, timeout(100)ms reached, current vcl-main stack:\n"},
        {"synchronised call", TQuorWatchDogVclMain::SynchronizeProbe,
         "WDVCL::Synchronize - FAILED, timeout(100)ms reached, current vcl-main stack:\n"},
    };
    const pid_t mainTid = platform::StackWalker::currentThreadId();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        // The real stack source: the main thread's dump, taken from the cycle thread.
        TQuorWatchDogVclMain wd(c.mode, 50, 100);
        EXPECT_TRUE(log.has("WDVCL - start, vcl-access-TO(100 ms) vcl-access-IV(50 ms)")) << log.dump();
        ASSERT_TRUE(pumpUntil([&] { return wd.ChecksStarted() >= 2; }));
        const uint32_t checksBefore = wd.ChecksStarted();
        // Blocked until the watchdog has dumped the blocked main thread (bounded generously).
        const auto blockedDumps = [&] {
            QStringList out;
            // Keeps only dumps taken inside the deliberate block. On a slow machine the 100 ms may
            // also run out elsewhere, and such a dump would not name the function.
            for (const QString &line : log.matching(QString::fromLatin1(c.timeoutLine)))
                if (line.contains("quorTestBlockMainThreadUntil"))
                    out << line;
            return out;
        };
        // The predicate reads the log while the main thread is stuck, so the block lasts just
        // until the wanted dump is there, or 30 seconds at most.
        quorTestBlockMainThreadUntil(30000, [&] { return !blockedDumps().isEmpty(); });
        // The check that was waiting is answered now and counts as passed; the cycle goes on.
        ASSERT_TRUE(pumpUntil([&] { return wd.ChecksStarted() >= checksBefore + 2; }, 30000));

        EXPECT_GE(wd.AnswerTimeouts(), 1);
        // A time-out and a failed check are counted apart: the late answer still lets the waiting
        // check pass.
        EXPECT_EQ(wd.FailedChecks(), 0);
        const QStringList dumps = blockedDumps();
        ASSERT_FALSE(dumps.isEmpty()) << log.dump();
        EXPECT_TRUE(dumps.first().contains(QStringLiteral(" Stack trace for thread(%1,0x").arg(mainTid)))
            << dumps.first().toStdString();
        EXPECT_TRUE(log.has("WDVCL::All checks succeeded. check duration(")) << log.dump();
    }
}

TEST(TQuorWatchDogVclMain, SeveralQueuedChecksAreAnsweredOnce)
{
    CapturedLog log;
    TQuorWatchDogVclMain::StackSource stacks{[](pid_t, bool) { return QString("stack"); }, [] { return QString(); }};
    TQuorWatchDogVclMain wd(TQuorWatchDogVclMain::MessageProbe, 50, 5000, stacks, {});
    ASSERT_TRUE(pumpUntil([&] { return wd.ChecksStarted() >= 2; }));
    // Wait until the next check is queued, then queue two stale copies behind it.
    ASSERT_TRUE(pumpUntil([&] { return wd.Window()->pendingCount(TQuorWatchDogVclMain::WM_QUORWD_VCL_CHECKVCLMAIN) == 1; },
                          10000));
    // The queued check already has its record in the ring, so answering it must leave the count as
    // it is.
    const int ringBefore = wd.RingCount();
    wd.Window()->post(TQuorWatchDogVclMain::WM_QUORWD_VCL_CHECKVCLMAIN, 0);
    wd.Window()->post(TQuorWatchDogVclMain::WM_QUORWD_VCL_CHECKVCLMAIN, 0);
    // Handling the first message takes the two copies behind it out of the queue. If they were
    // handled one by one, they would try to finish a record that is already finished.
    QCoreApplication::processEvents();
    EXPECT_EQ(wd.Window()->pendingCount(TQuorWatchDogVclMain::WM_QUORWD_VCL_CHECKVCLMAIN), 0);
    EXPECT_TRUE(log.has(") - Removed multiple(2) queued WM_QUORWD_VCL_CHECKVCLMAIN(0x00005841), wnd(0x")) << log.dump();
    EXPECT_FALSE(log.has("got invalid trace-index")) << log.dump();
    EXPECT_EQ(wd.RingCount(), ringBefore);
}

TEST(TQuorWatchDogVclMain, SameStackThirtyTimesInARowDumpsAllThreadsOncePerThirty)
{
    std::atomic<int> allCalls{0};
    TQuorWatchDogVclMain::StackSource stacks{[](pid_t, bool) { return QString("stuck here"); },
                                             [&] {
                                                 ++allCalls;
                                                 return QString("\nall");
                                             }};
    int64_t timeouts = 0;
    {
        TQuorWatchDogVclMain wd(TQuorWatchDogVclMain::MessageProbe, 50, 5, stacks, {});
        pumpUntil([&] { return wd.ChecksStarted() >= 1; });
        // Block until more than 61 time-outs have been counted (bounded).
        QElapsedTimer t;
        t.start();
        // Nothing is pumped in this loop, so the check stays unanswered and its time-outs go on
        // adding up with the same stack text.
        while (wd.AnswerTimeouts() < 65 && t.elapsed() < 20000)
            quorTestBlockMainThread(20);
        pumpFor(20);
        timeouts = wd.AnswerTimeouts();
    }
    ASSERT_GE(timeouts, 65);
    // The first stack is new; every later one repeats it, and each thirtieth repetition dumps all.
    EXPECT_EQ(allCalls.load(), int((timeouts - 1) / 30));
}

} // namespace
