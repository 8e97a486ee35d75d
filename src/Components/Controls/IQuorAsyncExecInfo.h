#pragma once

#include <cstdint>

class IQuorAsyncTask;

class IQuorAsyncExecInfo
{
public:
    virtual bool IsCancelled() = 0;
    virtual bool IsInitialized() = 0;
    // The task's priority, 0 without task.
    virtual int GetPriority() = 0;
    // Start of the last run in microseconds of the engine's clock.
    virtual int64_t GetStartTime() = 0;
    virtual IQuorAsyncTask *GetTask() = 0;

protected:
    ~IQuorAsyncExecInfo() = default;
};
