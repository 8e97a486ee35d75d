#pragma once

#include <QByteArray>

#include <cstdint>

// Work side of an asynchronous task: Execute runs on the executor's thread, the other hooks on
// the main thread.
class IQuorAsyncTaskProc
{
public:
    virtual void Execute() = 0;
    virtual void Prepare() = 0;
    virtual bool ProcessResult() = 0;
    virtual void OnCancel() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual int GetLockCount() = 0;
    // The executor's cancelled flag: Execute watches it to stop early.
    virtual bool IsCancelled() = 0;
    virtual QByteArray GetName() = 0;
    virtual int GetPriority() = 0;
    virtual int64_t GetDelay() = 0;
    virtual int64_t GetDueTime() = 0;
    virtual void ClearDueTime() = 0;

protected:
    ~IQuorAsyncTaskProc() = default;
};
