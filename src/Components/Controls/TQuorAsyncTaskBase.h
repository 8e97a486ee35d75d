#pragma once

#include "IQuorAsyncTask.h"

#include <atomic>

// The base of every asynchronous task: attaches to a service, which lends it an executor, and
// starts its work at once or after its delay. Concrete tasks override the four hooks. Owned by
// its creator; used on the main thread, except Execute and IsCancelled.
//
// A concrete task calls Detach() first thing in its destructor: Execute may be running on the
// executor's thread, and it must have returned before any member it uses is destroyed. The base
// destructor can only run after the derived part is gone.
class TQuorAsyncTaskBase : public IQuorAsyncTask
{
public:
    static constexpr int kStartWhileLocked = 0x1;

    TQuorAsyncTaskBase(int kind, IQuorAsyncService *service, const QByteArray &name);
    // Reports a run still active here (the concrete task did not detach), then gives the executor
    // back: a pool must not keep a task that no longer exists.
    ~TQuorAsyncTaskBase() override;

    // IQuorAsyncTaskCtrl
    void SetService(IQuorAsyncService *service) override;
    void SetExecKind(int kind) override;
    bool Start(bool synchronous) override;
    void Cancel() override;
    void Detach() override;
    IQuorAsyncExec *GetExecutor() override { return m_executor; }
    bool SetPriority(int priority) override;
    bool WaitFor(uint64_t timeoutMs) override;
    int64_t SetDelay(int32_t ms) override;

    // IQuorAsyncTaskProc
    void Execute() override {}
    void Prepare() override {}
    bool ProcessResult() override { return true; }
    void OnCancel() override {}
    void Lock() override;
    void Unlock() override;
    int GetLockCount() override { return m_lockCount; }
    bool IsCancelled() override;
    QByteArray GetName() override { return m_name; }
    int GetPriority() override { return m_priority.load(); }
    int64_t GetDelay() override { return m_delay; }
    int64_t GetDueTime() override { return m_dueTime.load(); }
    void ClearDueTime() override { m_dueTime.store(0); }

    IQuorAsyncService *GetService() const { return m_service; }
    int GetExecKind() const { return m_execKind; }

protected:
    bool IsValid() const;

private:
    void TakeExecutor();
    void GiveExecutorBack();

    QByteArray m_name;
    int m_execKind = 0;
    int m_heldKind = 0; // kind under which the executor was lent
    std::atomic<int> m_priority{0};
    int64_t m_delay = 0;
    std::atomic<int64_t> m_dueTime{0};
    int m_lockCount = 0;
    int m_state = 0;
    IQuorAsyncService *m_service = nullptr;
    IQuorAsyncExec *m_executor = nullptr;
};
