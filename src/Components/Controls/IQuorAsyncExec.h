#pragma once

#include "IQuorAsyncExecCtrl.h"
#include "IQuorAsyncExecInfo.h"

// An executor: one thread that runs the work of one task on request.
class IQuorAsyncExec : public IQuorAsyncExecInfo, public IQuorAsyncExecCtrl
{
public:
    virtual ~IQuorAsyncExec() = default;
};
