/*
 * Raises real signals in the test process and checks that TerminationSignals passes them to its
 * callback from the Qt event loop, not from the signal handler. It also checks that a second
 * object cannot take the signals while the first holds them, and that the earlier handler returns
 * when the owner is destroyed.
 */
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

using platform::TerminationSignals;

namespace {

// Serves the event loop until `done` or two seconds have passed.
template <typename Done> bool ServeUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so that a condition met in the last round before the time limit still
    // counts.
    return done();
}

// The type the language lets a signal handler write to.
volatile std::sig_atomic_t g_previousSeen = 0;
extern "C" void previousHandler(int)
{
    g_previousSeen = 1;
}

} // namespace

TEST(TerminationSignals, EachSignalIsHandedToTheEventLoopWithItsNumber)
{
    std::vector<int> seen;
    TerminationSignals termination([&seen](int signal) { seen.push_back(signal); });
    ASSERT_TRUE(termination.IsInstalled());
    // The handler only notes the signal: nothing runs until the loop serves it.
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGINT), 0);
    // raise() returns after the handler has run, so an empty list here shows that the callback was
    // put off.
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(ServeUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGINT}));
}

TEST(TerminationSignals, OneOwnerAtATimeAndThePreviousHandlersComeBack)
{
    struct sigaction mine = {}, saved = {};
    mine.sa_handler = &previousHandler;
    sigemptyset(&mine.sa_mask);
    // Must come before the first owner is made, as this is the handler its destructor has to put
    // back.
    ASSERT_EQ(::sigaction(SIGTERM, &mine, &saved), 0);
    g_previousSeen = 0;
    {
        int firstCalls = 0;
        int secondCalls = 0;
        TerminationSignals first([&firstCalls](int) { ++firstCalls; });
        TerminationSignals second([&secondCalls](int) { ++secondCalls; });
        EXPECT_TRUE(first.IsInstalled());
        EXPECT_FALSE(second.IsInstalled());
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_TRUE(ServeUntil([&] { return firstCalls == 1; }));
        EXPECT_EQ(secondCalls, 0);
        EXPECT_EQ(g_previousSeen, 0);
    }
    // Both objects are gone here, so the signal must reach previousHandler again.
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(g_previousSeen, 1);
    ::sigaction(SIGTERM, &saved, nullptr);
    // After the first owner is gone, another can take the signals.
    int calls = 0;
    TerminationSignals again([&calls](int) { ++calls; });
    EXPECT_TRUE(again.IsInstalled());
}
