#pragma once

#include "Event.h"

#include <atomic>
#include <thread>

class TQuorAsynchExecBase;

// The thread of one executor: named after the executor and its task, at the task's priority,
// running the executor's loop until the executor exits.
class TQuorAsyncExecThread
{
public:
    explicit TQuorAsyncExecThread(TQuorAsynchExecBase *executor);
    ~TQuorAsyncExecThread(); // waits for the end of the thread

    void Terminate() { m_terminated.store(true); }
    bool Terminated() const { return m_terminated.load(); }
    void WaitFor();
    int ThreadId() const { return m_tid.load(); }

private:
    void Execute();

    TQuorAsynchExecBase *const FAE;
    std::atomic<bool> m_terminated{false};
    std::atomic<int> m_tid{0};
    platform::Event m_finished{platform::Event::Reset::Manual};
    std::thread m_thread;
};
