#pragma once

#include <cstdint>

class IQuorAsyncTask;

class IQuorAsyncExecCtrl
{
public:
    virtual bool SetTask(IQuorAsyncTask *task) = 0;
    virtual void Start() = 0;
    virtual bool Cancel() = 0;
    virtual void Exit() = 0;
    virtual bool WaitFor(uint64_t timeoutMs) = 0;

protected:
    ~IQuorAsyncExecCtrl() = default;
};
