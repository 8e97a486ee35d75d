#pragma once

#include "IQuorAsyncService.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TQuorAsynchExecBase;
class TQuorAsynchServiceBaseData;

// Keeps a pool of executors, lends them to tasks and starts delayed tasks when they fall due.
// Main thread only.
class TQuorAsynchServiceBase : public IQuorAsyncService
{
public:
    static constexpr int kPoolKind = 1;
    static constexpr const char *kPoolName = "AESTVCL";

    TQuorAsynchServiceBase();
    ~TQuorAsynchServiceBase() override;

    IQuorAsyncExec *GetExecutor(int kind) override;
    void ReleaseExecutor(IQuorAsyncExec *executor) override;
    void ScheduleDueCheck(int64_t dueTimeMs) override;

    void CreateExecutors(int kind, int count);
    // Starts every lent executor whose task is due.
    void CheckDueTasks();

    int PoolSize() const { return int(m_pool.size()); }
    TQuorAsynchExecBase *PoolExecutor(int index) const { return m_pool.at(std::size_t(index)).get(); }
    bool DueCheckArmed() const;

private:
    TQuorAsynchExecBase *AppendExecutor();
    void ArmForEarliestDue();

    std::vector<std::unique_ptr<TQuorAsynchExecBase>> m_pool; // in creation order
    std::unique_ptr<TQuorAsynchServiceBaseData> m_data;
};
