#include "TQuorAsynchServiceBase.h"

#include "AsyncClock.h"
#include "IQuorAsyncTask.h"
#include "TQuorAsynchExecBase.h"
#include "TQuorAsynchServiceBaseData.h"
#include "ThreadTrace.h"

#include <algorithm>
#include <limits>

TQuorAsynchServiceBase::TQuorAsynchServiceBase() : m_data(std::make_unique<TQuorAsynchServiceBaseData>())
{
    m_data->dueTimer.setSingleShot(true);
    m_data->dueTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_data->dueTimer, &QTimer::timeout, [this] {
        m_data->armedFor = 0;
        CheckDueTasks();
    });
}

TQuorAsynchServiceBase::~TQuorAsynchServiceBase()
{
    m_data->dueTimer.stop();
    // Tasks still attached would call back into a destroyed service: let them go first.
    for (auto &executor : m_pool)
        if (IQuorAsyncTask *t = executor->IsFree() ? nullptr : executor->GetTask())
            t->SetService(nullptr);
    for (auto &executor : m_pool) {
        try {
            executor.reset();
        } catch (...) {
            ControlsTrace::Print(0x10001, u"~TQuorAsynchServiceBase::TQuorAsynchServiceBase - Failed to free executer!");
            executor.release(); // the failed object is left behind rather than freed twice
        }
    }
    m_pool.clear();
}

TQuorAsynchExecBase *TQuorAsynchServiceBase::AppendExecutor()
{
    m_pool.push_back(std::make_unique<TQuorAsynchExecBase>(QByteArray(kPoolName) + QByteArray::number(int(m_pool.size()))));
    return m_pool.back().get();
}

void TQuorAsynchServiceBase::CreateExecutors(int kind, int count)
{
    if (kind != kPoolKind)
        return;
    while (int(m_pool.size()) < count)
        AppendExecutor();
}

IQuorAsyncExec *TQuorAsynchServiceBase::GetExecutor(int kind)
{
    if (kind != kPoolKind)
        return nullptr;
    auto it = std::find_if(m_pool.begin(), m_pool.end(), [](const auto &e) { return e->IsFree(); });
    TQuorAsynchExecBase *executor = it != m_pool.end() ? it->get() : AppendExecutor();
    executor->Acquire();
    return executor;
}

void TQuorAsynchServiceBase::ReleaseExecutor(IQuorAsyncExec *executor)
{
    auto it = std::find_if(m_pool.begin(), m_pool.end(), [executor](const auto &e) { return e.get() == executor; });
    if (it == m_pool.end())
        return;
    (*it)->Exit();
    (*it)->Release();
    ArmForEarliestDue();
}

void TQuorAsynchServiceBase::ScheduleDueCheck(int64_t dueTimeMs)
{
    if (dueTimeMs <= 0)
        return;
    if (m_data->armedFor != 0 && m_data->armedFor <= dueTimeMs)
        return; // an earlier check will re-arm for this one
    m_data->armedFor = dueTimeMs;
    m_data->dueTimer.start(int(std::clamp<int64_t>(dueTimeMs - AsyncClock::NowMs(), 0, std::numeric_limits<int>::max())));
}

void TQuorAsynchServiceBase::ArmForEarliestDue()
{
    int64_t earliest = 0;
    for (const auto &e : m_pool) {
        IQuorAsyncTask *t = e->IsFree() ? nullptr : e->GetTask();
        const int64_t due = t ? t->GetDueTime() : 0;
        if (due != 0 && (earliest == 0 || due < earliest))
            earliest = due;
    }
    m_data->dueTimer.stop();
    m_data->armedFor = 0;
    if (earliest != 0)
        ScheduleDueCheck(earliest);
}

void TQuorAsynchServiceBase::CheckDueTasks()
{
    const int64_t now = AsyncClock::NowMs();
    // Starting a task may run main-thread code that changes the pool: walk a copy.
    std::vector<TQuorAsynchExecBase *> executors;
    for (const auto &e : m_pool)
        executors.push_back(e.get());
    for (TQuorAsynchExecBase *e : executors) {
        IQuorAsyncTask *t = e->IsFree() ? nullptr : e->GetTask();
        if (!t)
            continue;
        const int64_t due = t->GetDueTime();
        if (due != 0 && due <= now)
            e->Start();
    }
    ArmForEarliestDue();
}

bool TQuorAsynchServiceBase::DueCheckArmed() const
{
    return m_data->dueTimer.isActive();
}
