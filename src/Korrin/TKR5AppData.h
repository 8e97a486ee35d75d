#pragma once
// What the configuration program's application object keeps while its GUI
// component runs: the running edit actions, the focused object and device,
// and the nesting of project changes. Main thread only.
#include "QuorEditControllerTypes.h"
#include "TQuorEditCtrlDragObject.h"
#include "UID.h"

#include <deque>
#include <map>

namespace Krd_ns {

class IBaseDevice;

struct TKR5AppData
{
    // The parameter objects of the actions now executing, latest at the back.
    std::deque<TQuorEditCtrlDragObject*> RunningActions;
    // Executions running per action id; an entry goes when its count reaches 0.
    std::map<TQuorEditControllerAction, int32_t> RunningCounts;
    void* FocusObject = nullptr;
    IBaseDevice* FocusDevice = nullptr;
    int32_t ProjectChangeDepth = 0;
    // The project tree's selection, saved at the start of the outermost project change.
    Bo_ns::TUID SavedTreeSelection;
};

} // namespace Krd_ns
