#pragma once
// What chooses the selection of a controller that has nothing selected after its lists were
// rebuilt, and remembers selections per context.
#include "IVisualizer.h"
#include "QuorEditControllerTypes.h"

#include <cstdint>

class TQuorEditControllerBase;
namespace Bo_ns {
class TUID;
}

class IAutoSelectBase
{
public:
    // Selects, when nothing is selected, after a context change or wake-up (action 0), an Add (1,
    // the new element's flat index) or a Remove (7, the flat indices the removed elements had);
    // true when it selected something.
    virtual bool PerformSelect(TQuorEditControllerBase *controller, const TQuorECIndexSet &indices,
                               TQuorEditControllerAction action) = 0;
    // The first flat index from start on, by step, within [lower, upper), whose object is a real
    // one; -1 when none.
    virtual int32_t FindSelectable(TQuorEditControllerBase *controller, int32_t start, int32_t lower,
                                   int32_t upper, int32_t step) = 0;
    // Stores the controller's selected flat indices under its context, or forgets the context
    // when nothing is selected.
    virtual void SaveSelectionInfos(TQuorEditControllerBase *controller) = 0;
    virtual bool GetSavedSelection(TQuorEditControllerBase *controller, TQuorECIndexSet &indices) = 0;
    virtual void ClearSavedSelections() = 0;
    virtual bool GetSavedSelectionByUID(const Bo_ns::TUID &uid, TQuorECIndexSet &indices) = 0;
    virtual ~IAutoSelectBase() = default;

    bool PerformSelect(TQuorEditControllerBase *controller) { return PerformSelect(controller, {}, 0); }
};
