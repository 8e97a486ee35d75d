#pragma once

// Lending of a pool executor; each call answers whether it changed anything.
class IQuorAsyncExecMngd
{
public:
    virtual bool Release() = 0; // lent → free, forgets the task
    virtual bool Acquire() = 0; // free → lent
    virtual bool IsFree() = 0;

protected:
    ~IQuorAsyncExecMngd() = default;
};
