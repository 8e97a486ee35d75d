/*
 * Takes call stacks of the calling thread and of helper threads through StackWalker and checks
 * them by the function names they resolve to. A ParkedThread blocks inside an exported function,
 * so a capture of it has a known name to find. start() returns once the helper's id is published,
 * the test then captures by that id, and stop() releases and joins the helper. stop() has to run
 * before the object goes away, because destroying a joinable std::thread ends the process.
 */
#include "StackWalker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>

using namespace std::chrono_literals;
using platform::StackWalker;

// Exported so that the symbol lookup can name them.
extern "C" __attribute__((noinline)) QList<quintptr> quorTestCaptureHere()
{
    QList<quintptr> frames = StackWalker::captureCurrent();
    asm volatile("" ::: "memory"); // keep the call from becoming a tail call
    return frames;
}

namespace {

struct ParkedThread
{
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    // Zero means that the helper has not yet reached its parked body; start() spins on this.
    std::atomic<pid_t> tid{0};
    std::thread thread;
    // Set it before start(): the new thread reads it once, on its way into the parked body.
    bool blockSignal = false;

    void start()
    {
        thread = std::thread([this] { park(this); });
        while (!tid.load())
            std::this_thread::yield();
    }
    void stop()
    {
        {
            // The flag changes under the mutex, so the helper either sees it in its predicate or
            // is already waiting when the notify comes. Without the lock the wake-up could fall
            // between the two and be lost.
            std::lock_guard lock(mutex);
            release = true;
        }
        cv.notify_all();
        thread.join();
    }
    static void park(ParkedThread *self);
};

// Resolves the frames one by one and looks for the name as a substring, since a description also
// carries an offset. An empty list gives false.
bool anyFrameNames(const QList<quintptr> &frames, const QString &name)
{
    for (quintptr f : frames)
        if (StackWalker::describe(f).contains(name))
            return true;
    return false;
}

} // namespace

extern "C" __attribute__((noinline)) void quorTestParkedBody(ParkedThread *self)
{
    std::unique_lock lock(self->mutex);
    // The id is published from inside this function, so a capture made right after start() finds
    // its frame whether or not the wait has begun.
    self->tid.store(StackWalker::currentThreadId());
    self->cv.wait(lock, [self] { return self->release; });
    asm volatile("" ::: "memory");
}

void ParkedThread::park(ParkedThread *self)
{
    if (self->blockSignal) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, StackWalker::captureSignal());
        // The mask belongs to this thread alone. A blocked signal stays pending, so the capture
        // handler never runs here and a capture can end only by its time-out.
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
    }
    quorTestParkedBody(self);
}

namespace {

TEST(StackWalker, CallingThreadStartsAtCaller)
{
    const QList<quintptr> frames = quorTestCaptureHere();
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_TRUE(StackWalker::describe(frames.first()).startsWith("quorTestCaptureHere+0x"))
        << StackWalker::describe(frames.first()).toStdString();
}

TEST(StackWalker, OtherThreadShowsWhereItIsBlocked)
{
    ParkedThread parked;
    parked.start();
    QList<quintptr> frames;
    ASSERT_TRUE(StackWalker::captureThread(parked.tid, frames, 10s));
    EXPECT_TRUE(anyFrameNames(frames, "quorTestParkedBody"));
    // The capture machinery itself is not part of the dump.
    EXPECT_FALSE(anyFrameNames(frames, "captureHandler"));

    // Repeated captures keep working (the buffer is reused).
    ASSERT_TRUE(StackWalker::captureThread(parked.tid, frames, 10s));
    EXPECT_TRUE(anyFrameNames(frames, "quorTestParkedBody"));
    parked.stop();
}

TEST(StackWalker, UnreachableThreadsFailWithinTheTimeOut)
{
    ParkedThread deaf;
    deaf.blockSignal = true;
    deaf.start();
    // Filled beforehand, so that the empty list below proves that a failed capture clears old
    // frames.
    QList<quintptr> frames{1, 2};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(StackWalker::captureThread(deaf.tid, frames, 100ms));
    // Far looser than the 100 ms asked for: a loaded machine still passes, a capture that hangs
    // does not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_TRUE(frames.isEmpty());
    deaf.stop();

    // A thread id that no longer exists.
    pid_t gone = 0;
    // The join ends the thread before its id is used.
    std::thread([&] { gone = StackWalker::currentThreadId(); }).join();
    EXPECT_FALSE(StackWalker::captureThread(gone, frames, 100ms));

    // And a healthy thread is still answered after the failures.
    ParkedThread parked;
    parked.start();
    EXPECT_TRUE(StackWalker::captureThread(parked.tid, frames, 10s));
    EXPECT_TRUE(anyFrameNames(frames, "quorTestParkedBody"));
    parked.stop();
}

TEST(StackWalker, OwnThreadIdGoesThroughTheDirectPath)
{
    QList<quintptr> frames;
    // A time-out of zero leaves no time to wait for another thread's answer.
    ASSERT_TRUE(StackWalker::captureThread(StackWalker::currentThreadId(), frames, 0ms));
    EXPECT_FALSE(frames.isEmpty());
}

TEST(StackWalker, ThreadListHoldsEveryThread)
{
    ParkedThread parked;
    parked.start();
    const QList<pid_t> ids = StackWalker::processThreadIds();
    EXPECT_TRUE(ids.contains(StackWalker::currentThreadId()));
    EXPECT_TRUE(ids.contains(parked.tid.load()));
    // On Linux the main thread's id equals the process id.
    EXPECT_TRUE(ids.contains(getpid()));
    parked.stop();
}

TEST(StackWalker, DescribesUnknownAddressesWithoutFailing)
{
    EXPECT_EQ(StackWalker::describe(0), "0x0");
    // One byte past the start, so the lookup must find the function that encloses the address, not
    // an exact match.
    const StackWalker::Symbol s = StackWalker::symbolize(quintptr(&quorTestCaptureHere) + 1);
    EXPECT_EQ(s.function, "quorTestCaptureHere");
    EXPECT_FALSE(s.module.isEmpty());
}

} // namespace
