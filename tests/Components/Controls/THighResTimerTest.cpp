/*
 * Checks a repeating timer that ticks from a thread of its own and, while synced, which is the
 * default, hands its ticks to the main thread. A synced handler runs only when the test pumps
 * messages, so the tests control delivery by pumping, sleeping or blocking. Unsynced ticks run on
 * the timer thread, and the counters they touch are atomic. Waits for an expected tick end on a
 * condition with an upper limit, while short fixed waits are used to show that nothing more
 * happens.
 */
#include "MainThread.h"
#include "THighResTimer.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

// Defined in TQuorWatchDogVclMainTest.cpp, so both files have to be linked into one program. It
// sleeps without handling messages, which holds back synced ticks.
extern "C" void quorTestBlockMainThread(int ms);

namespace {

TEST(THighResTimer, TicksOnlyWhileEnabledOnTheMainThread)
{
    CapturedLog log;
    THighResTimer timer(nullptr);
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_TRUE(timer.Synced());
    // Plain integers will do, because a synced handler runs on the thread that pumps; offMain
    // would show a tick that did not.
    int ticks = 0, offMain = 0;
    timer.SetOnTimer([&](THighResTimer *sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
        offMain += platform::MainThread::isCurrent() ? 0 : 1;
    });
    // Setting an interval does not start the timer; only SetEnabled does.
    timer.SetInterval(5);
    pumpFor(60);
    EXPECT_EQ(ticks, 0);

    timer.SetEnabled(true);
    EXPECT_TRUE(log.has("QUOR_HRTIMER: State is now 1")) << log.dump();
    ASSERT_TRUE(pumpUntil([&] { return ticks >= 5; }));
    timer.SetEnabled(false);
    EXPECT_TRUE(log.has("QUOR_HRTIMER: State is now 0")) << log.dump();
    EXPECT_FALSE(log.has("Timeout on wait for response to state change"));
    // Lets a tick that was queued before the stop run out first. Without this it could arrive
    // after the count was taken and look like a tick from a stopped timer.
    pumpFor(20);
    const int stopped = ticks;
    pumpFor(60);
    EXPECT_EQ(ticks, stopped);
    EXPECT_EQ(offMain, 0);
}

TEST(THighResTimer, SlowHandlerNeverHasTwoTicksQueuedNorRunsTwiceAtOnce)
{
    THighResTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0, maxQueued = 0, nested = 0, maxNested = 0;
    timer.SetOnTimer([&](THighResTimer *t) {
        ++ticks;
        // Counted up on entry and down on exit, so a second handler starting within the pump below
        // would raise the maximum to 2.
        maxNested = std::max(maxNested, ++nested);
        EXPECT_TRUE(t->Working());
        // A message loop inside the handler must not start another tick.
        pumpFor(30);
        maxQueued = std::max(maxQueued, t->QueuedTicks());
        --nested;
    });
    timer.SetEnabled(true);
    ASSERT_TRUE(pumpUntil([&] {
        // Looks at the queue between handler calls too, as the handler itself samples it only
        // after its own pumping.
        maxQueued = std::max(maxQueued, timer.QueuedTicks());
        return ticks >= 6;
    }));
    timer.SetEnabled(false);
    EXPECT_LE(maxQueued, 1);
    EXPECT_EQ(maxNested, 1);
    EXPECT_FALSE(timer.Working());
}

TEST(THighResTimer, BlockedMainThreadDropsTicksAndTheNextTickResetsTheCount)
{
    CapturedLog log;
    THighResTimer timer(nullptr);
    timer.SetInterval(5);
    std::atomic<int> ticks{0};
    timer.SetOnTimer([&](THighResTimer *) { ++ticks; });
    timer.SetEnabled(true);
    ASSERT_TRUE(pumpUntil([&] { return ticks >= 1; }));
    // The timer waits 500 ms for the preceding tick to be handled, so a block of 1300 ms covers
    // two time-outs, at about 500 and 1000 ms. The count is therefore at least 2 when the main
    // thread comes back.
    quorTestBlockMainThread(1300);
    EXPECT_GE(timer.ConsecutiveReleaseTimeouts(), 2u);
    EXPECT_TRUE(log.has("- timeout(500 ms) on wait for preceding timer call, TOs-count(1), wnd(0x")) << log.dump();
    EXPECT_TRUE(log.has("- timeout(500 ms) on wait for preceding timer call, TOs-count(2), wnd(0x")) << log.dump();
    EXPECT_LE(timer.QueuedTicks(), 1);
    const int before = ticks;
    // Asks for two ticks, because the first may be the late one that was queued during the block;
    // by the second the count has to be back at zero.
    ASSERT_TRUE(pumpUntil([&] { return ticks >= before + 2; }));
    EXPECT_EQ(timer.ConsecutiveReleaseTimeouts(), 0u);
    // The late release is reported.
    EXPECT_TRUE(log.has("- Detected notable deferment(")) << log.dump();
}

TEST(THighResTimer, NewIntervalTakesEffectAtOnce)
{
    THighResTimer timer(nullptr);
    std::atomic<int> ticks{0};
    timer.SetOnTimer([&](THighResTimer *) { ++ticks; });
    timer.SetInterval(60000);
    timer.SetEnabled(true);
    pumpFor(50);
    EXPECT_EQ(ticks, 0);
    // The timer thread is in the middle of its one-minute wait here. The change must break off
    // that wait and not merely apply to the one after it.
    timer.SetInterval(5);
    // Far below the minute the old interval would take.
    EXPECT_TRUE(pumpUntil([&] { return ticks >= 1; }, 20000));
}

TEST(THighResTimer, SyncedSwitchReplacesTheThreadOnlyOnChange)
{
    THighResTimer timer(nullptr, [](QString &name) { name = "POLL_TIMER_WITH_A_LONG_NAME"; });
    EXPECT_EQ(timer.DisplayName(), "POLL_TIMER_WITH_A_LONG_NAME");
    // The id stays 0 until the thread has started and made it known, so it has to be awaited
    // before use.
    ASSERT_TRUE(pumpUntil([&] { return timer.ThreadId() != 0; }));
    const int first = timer.ThreadId();
    // The system keeps 15 characters of the name.
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(first));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    EXPECT_EQ(comm.readAll().trimmed(), "POLL_TIMER_WITH");
    // The timer is synced already, so this is no change and the same thread must stay.
    timer.SetSynced(true);
    EXPECT_EQ(timer.ThreadId(), first);

    std::atomic<int> onMain{0}, offMain{0};
    std::atomic<int> tickThread{0};
    timer.SetOnTimer([&](THighResTimer *t) {
        (platform::MainThread::isCurrent() ? onMain : offMain)++;
        tickThread = t->ThreadId();
    });
    timer.SetSynced(false);
    timer.SetInterval(5);
    timer.SetEnabled(true);
    // Unsynced ticks need no message loop.
    const auto start = std::chrono::steady_clock::now();
    // Sleeps where other tests pump: if ticks still needed the main thread's messages, none would
    // arrive and the loop would end at its limit.
    while (offMain < 3 && std::chrono::steady_clock::now() - start < 10s)
        std::this_thread::sleep_for(5ms);
    timer.SetEnabled(false);
    EXPECT_GE(offMain.load(), 3);
    EXPECT_EQ(onMain.load(), 0);
    EXPECT_NE(timer.ThreadId(), first);
}

TEST(THighResTimer, StateChangeNotAnsweredInTimeIsLogged)
{
    CapturedLog log;
    THighResTimer timer(nullptr);
    timer.SetSynced(false);
    timer.SetInterval(1);
    std::atomic<bool> inTick{false};
    timer.SetOnTimer([&](THighResTimer *) {
        // The exchange lets only the first tick sleep; later ones return at once, so the timer can
        // finish quickly at the end of the test.
        if (!inTick.exchange(true))
            std::this_thread::sleep_for(1300ms); // the timer thread is busy past the answer time-out
    });
    timer.SetEnabled(true);
    const auto start = std::chrono::steady_clock::now();
    // The stop has to fall within the long tick, so the test first waits until the handler has
    // been entered.
    while (!inTick && std::chrono::steady_clock::now() - start < 10s)
        std::this_thread::sleep_for(1ms);
    timer.SetEnabled(false);
    EXPECT_TRUE(log.has("Timeout on wait for response to state change; QUOR_HRTIMER: State is now 0")) << log.dump();
}

TEST(THighResTimer, DestroyedWhileTickingLeavesNoTickBehind)
{
    // Declared outside the inner scope, so that the count can still be read, and would still be
    // valid for a stray tick, after the timer is gone.
    int ticks = 0;
    {
        THighResTimer timer(nullptr);
        timer.SetInterval(1);
        timer.SetOnTimer([&](THighResTimer *) { ++ticks; });
        timer.SetEnabled(true);
        ASSERT_TRUE(pumpUntil([&] { return ticks >= 3; }));
        std::this_thread::sleep_for(20ms); // let a tick get queued
    }
    const int atEnd = ticks;
    // Pumping would now deliver a tick still waiting in the queue, which would raise the count.
    pumpFor(30);
    EXPECT_EQ(ticks, atEnd);
}

TEST(THighResTimer, HandlerSwappedWhileTheTimerThreadTicks)
{
    THighResTimer timer(nullptr);
    timer.SetSynced(false);
    timer.SetInterval(1);
    // Each handler owns a block of its own, so a handler freed under a running tick is noticed.
    std::atomic<int> ticks{0}, wrong{0};
    auto handlerFor = [&](int tag) {
        // Fills 64 integers with the handler's own tag. The handler compares them on each tick, so
        // memory that was released and used again for another tag shows up in wrong.
        auto own = std::make_shared<std::vector<int>>(64, tag);
        return [&, own, tag](THighResTimer *) {
            for (int v : *own)
                wrong += v == tag ? 0 : 1;
            ++ticks;
        };
    };
    timer.SetOnTimer(handlerFor(0));
    timer.SetEnabled(true);
    const auto start = std::chrono::steady_clock::now();
    // Ends at 100 ticks, after two million swaps or after ten seconds, whichever comes first, so a
    // slow machine cannot hang here.
    for (int i = 1; i <= 2000000 && ticks < 100 && std::chrono::steady_clock::now() - start < 10s; ++i)
        timer.SetOnTimer(handlerFor(i));
    // The counters are declared after the timer and are destroyed before it, so the handler that
    // refers to them is taken off and the timer stopped first.
    timer.SetOnTimer({});
    timer.SetEnabled(false);
    EXPECT_GT(ticks.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
