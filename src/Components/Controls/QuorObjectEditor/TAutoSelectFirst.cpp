/*
 * Picks a selection in stages, each tried only while nothing is selected: the place of a removed
 * element, the controller's preferred selection, the one saved for the context, and at last the
 * first real element. PerformSelect runs these stages and uses FindSelectable to skip rows that
 * are no real elements. The saved selections live in one map, filled by SaveSelectionInfos and
 * read by the two lookups, all of which derive the key from the hash of a context UID.
 */
#include "TAutoSelectFirst.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "UID.h"

#include <map>

using namespace Bo_ns;

struct TAutoSelectFirst::TAutoSelectFirstData
{
    // Keyed by context hash. SaveSelectionInfos stores no empty sets, so a key that is found has
    // at least one index.
    std::map<uint32_t, TQuorECIndexSet> Saved;
};

namespace {

// The key of a controller's context: the key of its path; none without a context.
bool ContextKey(TQuorEditControllerBase *controller, uint32_t &key)
{
    // A context without a UID counts as no context, because there is nothing to derive a key from.
    if (!controller || !controller->GetContext() || !controller->GetContextUID())
        return false;
    key = controller->GetContextUID()->GetHash();
    return true;
}

} // namespace

TAutoSelectFirst::TAutoSelectFirst() : FData(std::make_unique<TAutoSelectFirstData>()) {}

// Defined here, where TAutoSelectFirstData is complete; unique_ptr cannot delete the incomplete
// type that the header declares.
TAutoSelectFirst::~TAutoSelectFirst() = default;

bool TAutoSelectFirst::PerformSelect(TQuorEditControllerBase *controller, const TQuorECIndexSet &indices,
                                     TQuorEditControllerAction action)
{
    EditControllerTrace::NamedScope fi(u"TAutoSelectFirst::PerformSelect",
                                       controller ? controller->GetName() : QString());
    if (!controller)
        return false;
    const int32_t mode = controller->GetEditMode();
    // An existing selection is never replaced: the method then answers false, since it selected
    // nothing itself.
    if ((mode != cmEdit && mode != cmRestore && mode != cmWakeUp) || controller->GetSelectedCount() != 0)
        return false;
    const int32_t count = int32_t(controller->GetObjectCount(controller->GetRootEntry(), false, false));
    // After a Remove the lowest removed index is tried, where the next element has moved up. With
    // 2 and 3 removed from six elements, index 2 now holds the former element 4.
    if (action == 7 && count > 0) {
        // The set is ordered as unsigned values: an index read as negative is the largest.
        uint32_t first = indices.empty() ? 0 : *indices.begin();
        int32_t index = int32_t(first);
        // A stored 4294967295 reads as -1 and starts the search at the front. With three rows left
        // and index 3 removed, the search runs backwards from 2 and so lands on the nearest real
        // element before the gap.
        if (index < 0)
            index = FindSelectable(controller, 0, 0, count, +1);
        else if (index >= count || !controller->IsRealObject(controller->GetObject(nullptr, uint32_t(index))))
            // Past the end, or onto the Add row that followed the removed last element.
            index = FindSelectable(controller, count - 1, 0, count, -1);
        if (index == -1)
            controller->ClearSelection(true);
        else
            controller->Select(controller->GetObject(nullptr, uint32_t(index)), false);
    }
    // An Add ends here whatever the outcome, so a failed selection of the new element does not
    // fall back to a saved or first one.
    if (action == 1) {
        if (!indices.empty())
            controller->Select(controller->GetObject(nullptr, *indices.begin()), false);
        return controller->GetSelectedCount() != 0;
    }
    // Also reached after a Remove that selected nothing.
    if (controller->GetSelectedCount() == 0 && count > 0) {
        TQuorECIndexSet preferred;
        bool restored = false;
        // A preferred selection rules out the saved one even if its indices selected nothing,
        // because restored is set regardless.
        if (mode == cmRestore && controller->CollectPreferredSelection(preferred, true)) {
            controller->SelectByIndices(preferred, false, false);
            restored = true;
        }
        if (!restored && (mode == cmRestore || mode == cmWakeUp)) {
            TQuorECIndexSet saved;
            if (GetSavedSelection(controller, saved))
                controller->SelectByIndices(saved, false, false);
        }
        if (controller->GetSelectedCount() == 0 && controller->GetOptions()->test(3)) {
            TQuorECIndexSet first;
            // Counts nested elements too, unlike count above, so the search below covers the flat
            // indices of all levels.
            const uint32_t n = controller->GetObjectCount(controller->GetRootEntry(), true, false);
            // Three outcomes: false leads to the first real element; true with indices tries those
            // first; true with an empty set means that nothing is to be selected, and the fallback
            // below is skipped.
            const bool preferred = controller->CollectPreferredSelection(first, true);
            if (preferred && !first.empty())
                controller->SelectByIndices(first, false, false);
            // A saved place that no longer holds a real element (the list shrank since, as after
            // the undo of an Add) yields to the first real element, as no saved place does.
            if (controller->GetSelectedCount() == 0 && (!preferred || !first.empty())) {
                const int32_t index = FindSelectable(controller, 0, 0, int32_t(n), +1);
                if (index >= 0)
                    controller->SelectByIndices({uint32_t(index)}, false, false);
            }
        }
    }
    return controller->GetSelectedCount() != 0;
}

int32_t TAutoSelectFirst::FindSelectable(TQuorEditControllerBase *controller, int32_t start, int32_t lower,
                                         int32_t upper, int32_t step)
{
    if (!controller || step == 0)
        return -1;
    // The range is checked before the first access, so a start outside it gives -1. A negative
    // step searches downwards and ends once index falls below lower.
    for (int32_t index = start; lower <= index && index < upper; index += step) {
        IQuorEditObject *object = controller->GetObject(nullptr, uint32_t(index));
        if (object && controller->IsRealObject(object))
            return index;
    }
    return -1;
}

void TAutoSelectFirst::SaveSelectionInfos(TQuorEditControllerBase *controller)
{
    uint32_t key = 0;
    if (!ContextKey(controller, key))
        return;
    TQuorECIndexSet indices;
    // An empty result erases the context's record, so a selection cleared by the user does not
    // come back from an earlier save.
    controller->GetSelectionIndices(indices);
    if (indices.empty())
        FData->Saved.erase(key);
    else
        FData->Saved[key] = indices;
}

bool TAutoSelectFirst::GetSavedSelection(TQuorEditControllerBase *controller, TQuorECIndexSet &indices)
{
    uint32_t key = 0;
    if (!ContextKey(controller, key))
        return false;
    const auto it = FData->Saved.find(key);
    if (it == FData->Saved.end())
        return false;
    // Replaces the caller's set; when the answer is false, the set is left as it was.
    indices = it->second;
    return true;
}

void TAutoSelectFirst::ClearSavedSelections()
{
    FData->Saved.clear();
}

bool TAutoSelectFirst::GetSavedSelectionByUID(const TUID &uid, TQuorECIndexSet &indices)
{
    // Uses the same hash as ContextKey, so it finds what a controller saved under this UID without
    // needing the controller.
    const auto it = FData->Saved.find(uid.GetHash());
    if (it == FData->Saved.end())
        return false;
    indices = it->second;
    return true;
}
