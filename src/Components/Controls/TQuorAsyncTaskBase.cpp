#include "TQuorAsyncTaskBase.h"

#include "AssertHandler.h"
#include "AsyncClock.h"
#include "IQuorAsyncExec.h"
#include "IQuorAsyncService.h"
#include "TQuorAsyncExecDummy.h"

TQuorAsyncTaskBase::TQuorAsyncTaskBase(int kind, IQuorAsyncService *service, const QByteArray &name)
    : m_name(name), m_execKind(kind)
{
    if (kind != 0 && service)
        SetService(service);
}

TQuorAsyncTaskBase::~TQuorAsyncTaskBase()
{
    if (IsValid() && !m_executor->IsCancelled())
        AssertHandler(__FILE__, __func__, __LINE__, "no run active",
                      "the task was destroyed with a run active: call Detach() in the concrete task's destructor",
                      akReport);
    Detach();
}

bool TQuorAsyncTaskBase::IsValid() const
{
    return m_service && m_executor && m_execKind != 0;
}

void TQuorAsyncTaskBase::TakeExecutor()
{
    if (!m_service || m_execKind == 0 || m_executor)
        return;
    m_executor = m_service->GetExecutor(m_execKind);
    m_heldKind = m_execKind;
    if (m_executor)
        m_executor->SetTask(this);
}

void TQuorAsyncTaskBase::GiveExecutorBack()
{
    if (m_service && m_executor)
        m_service->ReleaseExecutor(m_executor);
    m_executor = nullptr;
}

void TQuorAsyncTaskBase::SetService(IQuorAsyncService *service)
{
    m_state = 0;
    if (m_service && m_executor) {
        GiveExecutorBack();
        m_service = nullptr;
    }
    m_service = service;
    TakeExecutor();
}

void TQuorAsyncTaskBase::SetExecKind(int kind)
{
    m_execKind = kind;
    if (!m_service || kind == 0)
        return;
    if (m_executor && m_heldKind != kind)
        GiveExecutorBack();
    TakeExecutor();
}

bool TQuorAsyncTaskBase::Start(bool synchronous)
{
    if (m_lockCount == 0 && IsValid())
        Cancel();
    if (synchronous) {
        IQuorAsyncExec *saved = m_executor;
        m_executor = &TQuorAsyncExecDummy::Instance();
        struct Restore
        {
            IQuorAsyncExec *&slot;
            IQuorAsyncExec *value;
            ~Restore() { slot = value; }
        } restore{m_executor, saved};
        Prepare();
        Execute();
        return ProcessResult();
    }
    if (!IsValid())
        return false;
    if (m_lockCount > 0) {
        m_state |= kStartWhileLocked;
        return false;
    }
    if (m_delay == 0) {
        m_executor->Start();
    } else {
        m_executor->Cancel();
        const int64_t due = AsyncClock::NowMs() + m_delay;
        m_dueTime.store(due);
        m_service->ScheduleDueCheck(due);
    }
    return true;
}

void TQuorAsyncTaskBase::Cancel()
{
    if (!IsValid())
        return;
    m_state &= ~kStartWhileLocked;
    m_executor->Cancel();
}

void TQuorAsyncTaskBase::Detach()
{
    if (IsValid())
        GiveExecutorBack();
    m_service = nullptr;
    m_executor = nullptr;
}

bool TQuorAsyncTaskBase::SetPriority(int priority)
{
    return m_priority.exchange(priority) != priority;
}

bool TQuorAsyncTaskBase::WaitFor(uint64_t timeoutMs)
{
    return IsValid() && m_executor->WaitFor(timeoutMs);
}

int64_t TQuorAsyncTaskBase::SetDelay(int32_t ms)
{
    m_delay = ms;
    return m_delay;
}

void TQuorAsyncTaskBase::Lock()
{
    if (++m_lockCount == 1)
        Cancel();
}

void TQuorAsyncTaskBase::Unlock()
{
    if (m_lockCount == 0)
        return; // an unbalanced unlock must not start anything
    if (--m_lockCount == 0 && (m_state & kStartWhileLocked))
        Start(false);
}

bool TQuorAsyncTaskBase::IsCancelled()
{
    IQuorAsyncExec *e = m_executor;
    return e && e->IsCancelled();
}
