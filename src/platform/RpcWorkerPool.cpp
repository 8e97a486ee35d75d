#include "RpcWorkerPool.h"

#include "ThreadName.h"

namespace platform {

RpcWorkerPool::RpcWorkerPool(int maxThreads) : m_max(maxThreads < 1 ? 1 : maxThreads) {}

RpcWorkerPool::~RpcWorkerPool()
{
    stop();
}

void RpcWorkerPool::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_tasks.push_back(std::move(task));
        // Every waiting task needs an idle thread of its own, or a new one.
        if (m_idle < int(m_tasks.size()) && int(m_threads.size()) < m_max) {
            m_threads.emplace_back([this] { run(); });
            return;
        }
    }
    // Outside the lock: the woken thread takes it first thing.
    m_cv.notify_one();
}

void RpcWorkerPool::stop()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        threads.swap(m_threads);
    }
    m_cv.notify_all();
    for (std::thread &t : threads)
        if (t.joinable())
            t.join();
}

int RpcWorkerPool::threadCount()
{
    std::lock_guard lock(m_mutex);
    return int(m_threads.size());
}

void RpcWorkerPool::run()
{
    ThreadName::set(QStringLiteral("QUOR_RPC_WORKER"));
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_cv.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        --m_idle;
        if (m_tasks.empty())
            return; // stopping with nothing left
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        task = nullptr; // drop what the task holds before taking the lock again
        lock.lock();
    }
}

} // namespace platform
