#pragma once

#include "IQuorAsyncExec.h"

// The executor that stands in while a task runs synchronously: never cancelled, does nothing.
class TQuorAsyncExecDummy : public IQuorAsyncExec
{
public:
    static TQuorAsyncExecDummy &Instance();

    bool IsCancelled() override { return false; }
    bool IsInitialized() override { return true; }
    int GetPriority() override { return 0; }
    int64_t GetStartTime() override { return 0; }
    IQuorAsyncTask *GetTask() override { return nullptr; }

    bool SetTask(IQuorAsyncTask *) override { return false; }
    void Start() override {}
    bool Cancel() override { return true; }
    void Exit() override {}
    bool WaitFor(uint64_t) override { return false; }
};
