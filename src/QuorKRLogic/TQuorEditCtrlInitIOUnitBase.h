#pragma once
// What the IO unit controllers are constructed with: beside the view control, the asynchronous
// executor the unit edit controller runs its compatible-parts filter on (none in this program).
#include "TQuorEditControllerBase.h"

class IQuorAsyncExecCtrl;

struct TQuorEditCtrlInitIOUnitBase : TQuorEditCtrlBaseInit
{
    IQuorAsyncExecCtrl* Executor = nullptr;
};
