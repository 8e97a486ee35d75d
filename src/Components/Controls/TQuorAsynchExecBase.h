#pragma once

#include "IQuorAsyncExec.h"
#include "IQuorAsyncExecMngd.h"

#include "Event.h"

#include <QByteArray>

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
class MsgTarget;
}
class TQuorAsyncExecThread;

// An executor: one thread that runs the work of its one task on request and hands the result
// back to the main thread. Created and controlled on the main thread; the work runs on the
// executor's thread while it holds the executor's lock, so main-thread calls that take the lock
// wait for a running Execute to return.
class TQuorAsynchExecBase : public IQuorAsyncExec, public IQuorAsyncExecMngd
{
public:
    static constexpr uint32_t kProcessResultsMessage = 0x0400 + 0x140;

    explicit TQuorAsynchExecBase(const QByteArray &name);
    ~TQuorAsynchExecBase() override;

    // IQuorAsyncExecInfo
    bool IsCancelled() override { return m_cancelled.load(); }
    bool IsInitialized() override { return m_initialized.load(); }
    int GetPriority() override;
    int64_t GetStartTime() override { return m_startTime.load(); }
    IQuorAsyncTask *GetTask() override;

    // IQuorAsyncExecCtrl
    bool SetTask(IQuorAsyncTask *task) override;
    void Start() override;
    bool Cancel() override;
    void Exit() override;
    bool WaitFor(uint64_t timeoutMs) override;

    // IQuorAsyncExecMngd
    bool Release() override;
    bool Acquire() override;
    bool IsFree() override { return m_lent.load() == 0; }

    bool Init();
    void ExecLoop();
    // Makes the thread when there is none (main thread).
    TQuorAsyncExecThread *GetThread();
    void ProcessResults();
    // The executor's name, with "-T(task)" when it has a task: thread name and log text.
    QByteArray DisplayName();
    const QByteArray &Name() const { return m_name; }

private:
    void ResetOnCancel();

    QByteArray m_name;
    std::unique_ptr<TQuorAsyncExecThread> m_thread;
    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_cancelled{true};
    int m_pendingResults = 0;
    bool m_runOutstanding = false; // started and its result neither processed nor dropped
    platform::Event m_loopEvent{platform::Event::Reset::Auto};
    std::recursive_mutex m_cs;
    std::atomic<IQuorAsyncTask *> m_task{nullptr};
    std::atomic<int> m_lent{0};
    std::atomic<int64_t> m_startTime{0};
    std::unique_ptr<platform::MsgTarget> m_resultTarget; // lives on the main thread
};
