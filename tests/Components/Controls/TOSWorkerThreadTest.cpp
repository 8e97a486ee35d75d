/*
 * Checks a worker thread that waits on a table of events and runs the method belonging to the one
 * that was set, on itself or on the main thread. Optional start-up and shut-down entries run
 * around that loop, and destroying the worker ends it. Methods meant for the main thread are
 * served while the test pumps messages or sits in the worker's destructor.
 */
#include "MainThread.h"
#include "TOSWorkerThread.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;
using platform::Event;

namespace {

TEST(TOSWorkerThread, RunsEachEventsMethodOnItsThreadOrTheMainThread)
{
    Event a(Event::Reset::Auto), b(Event::Reset::Auto);
    std::atomic<int> onWorker{0}, onMain{0}, wrongThread{0};
    // The last field chooses the thread: false runs the method on the worker, true on the main
    // thread. Auto-reset events make one set count for one run.
    TOSWorkerThreadEventDesc table[2] = {
        {&a, [&] { (platform::MainThread::isCurrent() ? wrongThread : onWorker)++; }, false},
        {&b, [&] { (platform::MainThread::isCurrent() ? onMain : wrongThread)++; }, true},
    };
    std::vector<std::string> hooks;
    TOSWorkerThreadEventDesc startup{nullptr, [&] { hooks.push_back("startup"); }, true};
    TOSWorkerThreadEventDesc shutdown{nullptr, [&] { hooks.push_back("shutdown"); }, false};
    {
        // A time-out with two events is ignored: nothing runs until an event is set.
        TOSWorkerThread worker("TEST_WORKER", table, 2, 10, &startup, &shutdown);
        EXPECT_EQ(worker.Timeout(), TOSWorkerThread::kInfinite);
        pumpFor(50);
        EXPECT_EQ(onWorker + onMain, 0);
        a.set();
        ASSERT_TRUE(pumpUntil([&] { return onWorker == 1; }));
        b.set();
        ASSERT_TRUE(pumpUntil([&] { return onMain == 1; }));
    }
    EXPECT_EQ(wrongThread.load(), 0);
    // The list has no lock although its two writers run on different threads; it is read only
    // after the worker's scope has ended.
    EXPECT_EQ(hooks, (std::vector<std::string>{"startup", "shutdown"}));
}

TEST(TOSWorkerThread, OneEventWithTimeOutAlsoRunsOnEveryTimeOut)
{
    Event e(Event::Reset::Auto);
    std::atomic<int> runs{0};
    TOSWorkerThreadEventDesc table[1] = {{&e, [&] { ++runs; }, false}};
    // Nobody sets the event, so the runs counted here come from the 5 ms time-out alone.
    TOSWorkerThread worker("TEST_TICK", table, 1, 5);
    ASSERT_TRUE(pumpUntil([&] { return runs >= 3; }));
}

TEST(TOSWorkerThread, ExceptionEndsTheLoopButNotTheProgram)
{
    CapturedLog log;
    Event e(Event::Reset::Auto);
    std::atomic<int> runs{0};
    std::atomic<bool> shutdownRan{false};
    TOSWorkerThreadEventDesc table[1] = {{&e, [&] {
                                              ++runs;
                                              throw std::runtime_error("method failed");
                                          },
                                          false}};
    TOSWorkerThreadEventDesc shutdown{nullptr, [&] { shutdownRan = true; }, false};
    TOSWorkerThread worker("TEST_THROW", table, 1, TOSWorkerThread::kInfinite, nullptr, &shutdown);
    e.set();
    // The shut-down entry runs even though the loop was left by an exception, which makes it the
    // sign that the loop is over.
    ASSERT_TRUE(pumpUntil([&] { return shutdownRan.load(); }));
    // No loop is left to wait for the event, so a second set must not bring a second run.
    e.set();
    pumpFor(30);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(log.has("- start TEST_THROW-loop, tag(0x00000000) eventcount(1)")) << log.dump();
    EXPECT_TRUE(log.has("TOSWorkerThread::Exec/Loop - Exception occurred, this(0x")) << log.dump();
    EXPECT_TRUE(log.has(") TEST_THROW/tag(0x00000000)!"));
    EXPECT_TRUE(log.has(": - leave threadproc, tag(0x00000000)"));
}

TEST(TOSWorkerThread, DestructionWakesAWaitWithoutTimeOutAndServesPendingSynchronize)
{
    Event e(Event::Reset::Auto);
    std::atomic<bool> inMethod{false};
    std::atomic<bool> syncRan{false};
    TOSWorkerThreadEventDesc table[1] = {{&e, [&] {
                                              inMethod = true;
                                              std::this_thread::sleep_for(20ms);
                                          },
                                          false}};
    // The shut-down hook synchronises with the main thread while the main thread is in the destructor.
    TOSWorkerThreadEventDesc shutdown{nullptr, [&] { syncRan = true; }, true};
    auto worker = std::make_unique<TOSWorkerThread>("TEST_END", table, 1, TOSWorkerThread::kInfinite, nullptr,
                                                    &shutdown);
    e.set();
    ASSERT_TRUE(pumpUntil([&] { return inMethod.load(); }));
    // The destructor has to wait for the thread and still serve its synchronised calls. If it only
    // waited, the shut-down method would wait for the main thread and the main thread for the
    // worker.
    worker.reset();
    EXPECT_TRUE(syncRan.load());
}

} // namespace
