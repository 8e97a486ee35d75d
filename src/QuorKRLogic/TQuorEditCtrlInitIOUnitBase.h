#pragma once
// What the IO unit controllers are constructed with: beside the view control, the async manager
// the unit edit controller runs its compatible-parts filter on (none: the filter does not run).
#include "TQuorEditControllerBase.h"

class IQuorAsyncService;

struct TQuorEditCtrlInitIOUnitBase : TQuorEditCtrlBaseInit
{
    IQuorAsyncService* AsyncManager = nullptr;
};
