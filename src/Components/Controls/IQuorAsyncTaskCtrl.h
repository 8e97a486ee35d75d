#pragma once

#include <cstdint>

class IQuorAsyncService;
class IQuorAsyncExec;

// Control side of an asynchronous task, used by its owner on the main thread.
class IQuorAsyncTaskCtrl
{
public:
    static constexpr uint64_t kInfinite = 0xFFFFFFFF;

    virtual void SetService(IQuorAsyncService *service) = 0;
    virtual void SetExecKind(int kind) = 0;
    // Synchronous: runs Prepare, Execute and ProcessResult here and answers ProcessResult's answer.
    virtual bool Start(bool synchronous) = 0;
    virtual void Cancel() = 0;
    virtual void Detach() = 0;
    virtual IQuorAsyncExec *GetExecutor() = 0;
    virtual bool SetPriority(int priority) = 0;
    virtual bool WaitFor(uint64_t timeoutMs) = 0;
    virtual int64_t SetDelay(int32_t ms) = 0;
    virtual ~IQuorAsyncTaskCtrl() = default;
};
