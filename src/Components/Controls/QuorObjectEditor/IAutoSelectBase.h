#pragma once
// What chooses the selection of a controller after its lists were rebuilt.
#include "IVisualizer.h"
#include "QuorEditControllerTypes.h"

#include <cstdint>

class TQuorEditControllerBase;

class IAutoSelectBase
{
public:
    virtual ~IAutoSelectBase() = default;
    // Remembers what the controller shows selected, for its saved context path.
    virtual void SaveSelectionInfos(TQuorEditControllerBase *controller) = 0;
    // Selects what fits the controller's lists now; true when it selected something.
    virtual bool PerformSelect(TQuorEditControllerBase *controller) = 0;
    // Selects after an action changed the elements: after an Add (1) the first of the given
    // indices, after a Remove (7) what now stands at the first removed index; other actions as above.
    virtual bool PerformSelect(TQuorEditControllerBase *controller, const TQuorECIndexSet &indices,
                               TQuorEditControllerAction action) = 0;
    // Adds the flat indices saved for the controller's context path; true when it knew any.
    virtual bool RestoreSelection(TQuorEditControllerBase *controller, TQuorECIndexSet &indices) = 0;
    // The first flat index from `from` to `to` (inclusive, by `step`) of a real object; -1 when none.
    virtual int32_t FindSelectable(TQuorEditControllerBase *controller, int32_t from, int32_t to, int32_t step) = 0;
};
