#pragma once

#include <cstdint>

class IQuorAsyncExec;

// Lends executors to tasks and starts delayed tasks when they fall due. Main thread.
class IQuorAsyncService
{
public:
    virtual IQuorAsyncExec *GetExecutor(int kind) = 0;
    virtual void ReleaseExecutor(IQuorAsyncExec *executor) = 0;
    // A task of this service got a due time (engine milliseconds): check it then.
    virtual void ScheduleDueCheck(int64_t dueTimeMs) = 0;
    virtual ~IQuorAsyncService() = default;
};
