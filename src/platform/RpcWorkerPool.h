#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Threads for the calls of the local RPC layer: a task waits for a free thread; a new thread is
// started while every thread is busy, up to the limit, so a call that blocks for a while holds one
// thread only. Any thread may post; the destructor waits for the tasks already posted.
class RpcWorkerPool
{
public:
    explicit RpcWorkerPool(int maxThreads);
    ~RpcWorkerPool();
    RpcWorkerPool(const RpcWorkerPool &) = delete;
    RpcWorkerPool &operator=(const RpcWorkerPool &) = delete;

    void post(std::function<void()> task);
    // Runs the tasks posted so far and ends the threads; later posts are dropped.
    void stop();
    int threadCount();

private:
    void run();

    const int m_max;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    int m_idle = 0;
    bool m_stopping = false;
};

} // namespace platform
