/*
 * Runs functions for other threads on the application's main thread while the callers block.
 * synchronize queues a request, and checkSynchronize runs it, called either from the Qt event loop
 * or from waitServing. A main thread that must wait for a worker uses waitServing or joinServing,
 * because a plain wait would deadlock with a worker blocked in synchronize.
 */
#include "MainThread.h"

#include <QCoreApplication>
#include <QThread>

#include <deque>
#include <exception>
#include <mutex>

namespace platform {

namespace {

// Lives on the requesting thread's stack; the queued pointer is valid only until `done` is set.
struct Request
{
    const std::function<void()> *fn;
    Event done{Event::Reset::Manual};
    std::exception_ptr error;
};

struct Queue
{
    std::mutex mutex;
    std::deque<Request *> requests;
    // One signal may stand for several requests, since checkSynchronize empties the whole queue.
    Event pending{Event::Reset::Auto};
};

Queue &queue()
{
    static Queue q;
    return q;
}

} // namespace

bool MainThread::isCurrent()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void MainThread::synchronize(const std::function<void()> &fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    // On the main thread queueing would block the very thread that has to serve the request.
    if (!app || isCurrent()) {
        fn();
        return;
    }
    Request request;
    request.fn = &fn;
    {
        std::lock_guard lock(queue().mutex);
        queue().requests.push_back(&request);
    }
    // Signalled after the push, so a woken waitServing finds the request. The queued call below
    // covers a main thread in its event loop; whichever comes second may find the queue empty and
    // does nothing.
    queue().pending.set();
    QMetaObject::invokeMethod(app, [] { checkSynchronize(); }, Qt::QueuedConnection);
    request.done.wait(kInfinite);
    if (request.error)
        std::rethrow_exception(request.error);
}

bool MainThread::checkSynchronize()
{
    if (!isCurrent())
        return false;
    bool ran = false;
    for (;;) {
        Request *request = nullptr;
        {
            // The lock ends before the function runs, so other threads can queue requests
            // meanwhile.
            std::lock_guard lock(queue().mutex);
            if (queue().requests.empty())
                break;
            request = queue().requests.front();
            queue().requests.pop_front();
        }
        try {
            (*request->fn)();
        } catch (...) {
            // Handed to the requester, which rethrows it; the remaining requests still run.
            request->error = std::current_exception();
        }
        ran = true;
        // Last use of the request: its owner may return and destroy it from here on.
        request->done.set();
    }
    return ran;
}

void MainThread::joinServing(std::thread &thread, Event &finished)
{
    if (!thread.joinable() || thread.get_id() == std::this_thread::get_id())
        return;
    // The thread must not call synchronize after setting `finished`, as join serves no requests.
    waitServing(finished, kInfinite);
    thread.join();
}

bool MainThread::waitServing(Event &event, std::chrono::milliseconds timeout)
{
    if (!isCurrent())
        return event.wait(timeout);
    using Clock = std::chrono::steady_clock;
    const bool infinite = timeout == kInfinite;
    const auto deadline = infinite ? Clock::time_point::max() : Clock::now() + timeout;
    Event *table[] = {&event, &queue().pending};
    for (;;) {
        checkSynchronize();
        // Recomputed each round, so serving does not restart the time-out: of 500 ms, 200 ms spent
        // leave 300.
        const auto left = infinite ? kInfinite
                                   : std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  deadline - Clock::now()),
                                              std::chrono::milliseconds(0));
        // Index 0 is the awaited event, so it wins when both are set; index 1 means new requests
        // and another round.
        const int r = waitAny(table, left);
        if (r == 0)
            return true;
        if (r != 1)
            return false;
    }
}

} // namespace platform
