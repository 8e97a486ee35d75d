/*
 * Checks that messages and calls from other threads are carried out on the thread that owns the
 * target, here the main thread. Posted messages wait in a queue until that thread processes its
 * events, whereas send and synchronize keep the caller waiting for the outcome. The main thread
 * therefore has to pump or use waitServing while a worker is calling, and joins the worker
 * afterwards.
 */
#include "MainThread.h"
#include "MsgTarget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::MainThread;
using platform::MsgTarget;

namespace {

struct Received
{
    uint32_t msg;
    quintptr wParam;
    intptr_t lParam;
    bool onOwnerThread;
    bool operator==(const Received &) const = default;
};

// Pumps the main thread's queue until `done` or a generous limit.
template <class Pred> bool pumpUntil(Pred done)
{
    QElapsedTimer t;
    t.start();
    // Each pass is limited to about 10 ms of event handling, so the condition and the 10 s limit
    // are looked at regularly.
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(MsgTarget, PostsArriveInOrderOnTheOwnerThread)
{
    std::vector<Received> got;
    MsgTarget target([&](uint32_t m, quintptr w, intptr_t l) {
        // Naming target inside its own initialiser works because the handler runs later, when a
        // message is delivered.
        got.push_back({m, w, l, QThread::currentThread() == target.thread()});
        return intptr_t(0);
    });
    std::thread poster([&] {
        EXPECT_TRUE(target.post(0x5700, 0, 0));
        EXPECT_TRUE(target.post(0x5841, 7, -3));
    });
    // Joining first makes sure both messages are queued, so the pending count below is exact.
    poster.join();
    EXPECT_EQ(target.pendingCount(0x5841), 1);
    ASSERT_TRUE(pumpUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<Received>{{0x5700, 0, 0, true}, {0x5841, 7, -3, true}}));
    EXPECT_EQ(target.pendingCount(0x5841), 0);
}

TEST(MsgTarget, RemovePostedDropsOnlyThatMessageAndCountsIt)
{
    std::vector<uint32_t> got;
    MsgTarget target([&](uint32_t m, quintptr, intptr_t) {
        got.push_back(m);
        return intptr_t(0);
    });
    for (int i = 0; i < 3; ++i)
        target.post(0x5841, i);
    target.post(0x5700);
    EXPECT_EQ(target.removePosted(0x5841), 3);
    EXPECT_EQ(target.removePosted(0x5841), 0);
    ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
    // One more pass, so that a message that should have been removed would still turn up in got.
    QCoreApplication::processEvents();
    EXPECT_EQ(got, (std::vector<uint32_t>{0x5700}));
}

TEST(MsgTarget, RejectsMessagesBeyondTheRange)
{
    MsgTarget target;
    // kMaxMessage is the last number accepted; the refused one above it isn't queued.
    EXPECT_FALSE(target.post(MsgTarget::kMaxMessage + 1));
    EXPECT_TRUE(target.post(MsgTarget::kMaxMessage));
    EXPECT_EQ(target.removePosted(MsgTarget::kMaxMessage), 1);
}

TEST(MsgTarget, SendRunsOnTheOwnerThreadAndAnswers)
{
    MsgTarget target([&](uint32_t m, quintptr w, intptr_t) {
        return intptr_t(QThread::currentThread() == target.thread() ? m + w : -1);
    });
    // A send from the owner thread answers without any pumping: 10 + 5 = 15.
    EXPECT_EQ(target.send(10, 5), 15);
    // Written by the worker while the main thread pumps and looks at it.
    std::atomic<intptr_t> fromWorker{0};
    std::thread worker([&] { fromWorker = target.send(20, 2); });
    // Pumping must come before join: the worker's send needs this thread to run the handler. Zero
    // means no answer yet, while a handler on the wrong thread would give -1 and fail the
    // comparison below.
    ASSERT_TRUE(pumpUntil([&] { return fromWorker.load() != 0; }));
    worker.join();
    EXPECT_EQ(fromWorker.load(), 22);
}

TEST(MainThread, SynchronizeRunsOnMainAndCarriesExceptionsBack)
{
    EXPECT_TRUE(MainThread::isCurrent());
    bool ranOnMain = false;
    bool caught = false;
    platform::Event finished(platform::Event::Reset::Manual);
    std::thread worker([&] {
        EXPECT_FALSE(MainThread::isCurrent());
        MainThread::synchronize([&] { ranOnMain = MainThread::isCurrent(); });
        try {
            // The exception is thrown on the main thread and must reach the worker with its type
            // and text kept.
            MainThread::synchronize([] { throw std::runtime_error("boom"); });
        } catch (const std::runtime_error &e) {
            caught = std::string(e.what()) == "boom";
        }
        finished.set();
    });
    // Waiting on the main thread serves the worker's calls, so this cannot dead-lock.
    EXPECT_TRUE(MainThread::waitServing(finished, 10s));
    // The join also makes it correct to read the plain bool caught, which the worker writes.
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(caught);
}

TEST(MainThread, WaitServingTimesOut)
{
    platform::Event never(platform::Event::Reset::Manual);
    EXPECT_FALSE(MainThread::waitServing(never, 20ms));
}

} // namespace
