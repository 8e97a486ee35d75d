#pragma once

#include "IQuorAsyncTaskCtrl.h"
#include "IQuorAsyncTaskProc.h"

// An asynchronous task: its control and its work.
class IQuorAsyncTask : public IQuorAsyncTaskCtrl, public IQuorAsyncTaskProc
{
};
