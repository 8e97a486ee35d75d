/*
 * Runs a watch-dog with short cycles and polls from the test thread to see when its two callbacks
 * run. The first callback runs at creation, on time-outs and once more during destruction; the
 * second needs a long row of time-outs with the watch switched on.
 */
#include "TQuorInfoWatchDog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using Quorinfo_ns::TQuorInfoWatchDog;

namespace {

template <typename Pred>
bool waitFor(Pred pred)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(TQuorInfoWatchDog, RunsAtOnceOnEachCycleAndOnceMoreAtTheEnd)
{
    std::atomic<int> runs{0};
    {
        TQuorInfoWatchDog writer([&] { ++runs; }, {}, 10ms);
        // The event is set at creation: the first run comes without waiting a cycle.
        ASSERT_TRUE(waitFor([&] { return runs >= 1; }));
        ASSERT_TRUE(waitFor([&] { return runs >= 3; })); // time-outs run it too
    }
    // The writer is destroyed by now, so the three runs seen above and the closing one make at
    // least 4.
    const int atEnd = runs;
    EXPECT_GE(atEnd, 4);
}

TEST(TQuorInfoWatchDog, DeadLockWatchFiresOnThe61stTimeOutInARow)
{
    std::atomic<int> fired{0};
    TQuorInfoWatchDog writer([] {}, [&] { ++fired; }, 1ms);
    ASSERT_TRUE(waitFor([&] { return writer.TimeoutCount() == 0 && fired == 0; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fired, 0) << "the watch is off by default";
    writer.SetWatch(true);
    ASSERT_TRUE(waitFor([&] { return fired == 1; }));
    EXPECT_GE(writer.TimeoutCount(), TQuorInfoWatchDog::kDeadLockTimeouts);
    writer.WakeUp();
    // Compared with the threshold and not with 0, because new 1 ms time-outs start counting again
    // at once.
    ASSERT_TRUE(waitFor([&] { return writer.TimeoutCount() < TQuorInfoWatchDog::kDeadLockTimeouts; }));
}

} // namespace
