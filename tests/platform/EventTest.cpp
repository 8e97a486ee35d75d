/*
 * Checks the events and waitAny, which waits on a table of them and answers the index of a set
 * one. The rule behind most tests is that a successful wait clears an automatic event and leaves a
 * manual one set. The single-threaded tests use zero timeouts to look at that state without
 * blocking. The threaded ones check that a signal wakes a waiter, releases just one, and isn't
 * lost between two threads.
 */
#include "Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;
using platform::Event;

namespace {

// Generous bound for anything that should happen "at once" on a busy machine.
constexpr auto kSoon = 10s;

TEST(Event, ManualStaysSetAutoIsConsumedByOneWait)
{
    struct Case
    {
        const char *name;
        Event::Reset mode;
        bool setAfterFirstWait;
    } cases[] = {{"manual", Event::Reset::Manual, true}, {"auto", Event::Reset::Auto, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Event e(c.mode);
        EXPECT_FALSE(e.wait(0ms));
        e.set();
        EXPECT_TRUE(e.wait(0ms));
        // isSet() looks without consuming; otherwise the wait on the next line could not tell the
        // two modes apart.
        EXPECT_EQ(e.isSet(), c.setAfterFirstWait);
        EXPECT_EQ(e.wait(0ms), c.setAfterFirstWait);
        e.reset();
        EXPECT_FALSE(e.wait(0ms));
    }
}

TEST(Event, InitiallySetAnswersAtOnce)
{
    Event e(Event::Reset::Auto, true);
    EXPECT_TRUE(e.wait(0ms));
    EXPECT_FALSE(e.wait(0ms));
}

TEST(WaitAny, AnswersLowestSetIndexAndConsumesOnlyThatEvent)
{
    Event a(Event::Reset::Auto), b(Event::Reset::Auto), c(Event::Reset::Manual);
    Event *table[] = {&a, &b, &c};
    b.set();
    c.set();
    // Both b and c are set, and the lower index, 1, wins. That wait consumes b, so the next
    // answers 2 for c.
    EXPECT_EQ(platform::waitAny(table, 0ms), 1);
    EXPECT_FALSE(b.isSet());
    EXPECT_TRUE(c.isSet());
    EXPECT_EQ(platform::waitAny(table, 0ms), 2);
    EXPECT_EQ(platform::waitAny(table, 0ms), 2); // manual: still set
}

TEST(WaitAny, TimesOutAndRejectsBadTables)
{
    Event a(Event::Reset::Auto);
    Event *one[] = {&a};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::waitAny(one, 30ms), platform::kWaitTimeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);

    // A null entry and an empty table are answered with kWaitFailed, which differs from a timeout.
    Event *withNull[] = {&a, nullptr};
    EXPECT_EQ(platform::waitAny(withNull, 0ms), platform::kWaitFailed);
    EXPECT_EQ(platform::waitAny({}, 0ms), platform::kWaitFailed);
}

TEST(WaitAny, SetFromAnotherThreadWakesInfiniteWait)
{
    Event a(Event::Reset::Auto), b(Event::Reset::Auto);
    Event *table[] = {&a, &b};
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        b.set();
    });
    EXPECT_EQ(platform::waitAny(table, platform::kInfinite), 1);
    setter.join();
}

TEST(WaitAny, AutoEventReleasesExactlyOneOfManyWaiters)
{
    Event e(Event::Reset::Auto);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            // One set() serves four waiters: one gets the event and the other three run into the
            // 500 ms limit.
            if (e.wait(500ms))
                ++released;
        });
    // Gives the waiters time to block before the event is set.
    std::this_thread::sleep_for(50ms);
    e.set();
    for (auto &t : waiters)
        t.join();
    EXPECT_EQ(released.load(), 1);
}

TEST(WaitAny, ManyRoundsOfPingPongLoseNoSignal)
{
    Event ping(Event::Reset::Auto), pong(Event::Reset::Auto), stop(Event::Reset::Manual);
    Event *table[] = {&stop, &ping};
    std::atomic<int> answered{0};
    std::thread peer([&] {
        // Index 1 is ping. The loop ends on stop, at index 0, or on a timeout, so the peer can't
        // wait forever.
        while (platform::waitAny(table, kSoon) == 1) {
            // Counted before the answer is sent, so the total is complete once the last pong has
            // arrived.
            ++answered;
            pong.set();
        }
    });
    for (int i = 0; i < 2000; ++i) {
        ping.set();
        ASSERT_TRUE(pong.wait(kSoon)) << "round " << i;
    }
    stop.set();
    peer.join();
    EXPECT_EQ(answered.load(), 2000);
}

} // namespace
