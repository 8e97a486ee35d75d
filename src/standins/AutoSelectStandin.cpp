/*
 * Remembers the selected indices per context path and brings a selection back after the
 * controller's objects have changed. SaveSelectionInfos has to run while the old selection still
 * stands; PerformSelect then tries the saved indices and falls back to the first real object. The
 * overload with an action handles two action values itself and leaves the others to the plain
 * PerformSelect.
 */
#include "AutoSelectStandin.h"

#include "TQuorEditControllerBase.h"

#include "UID.h"

namespace {
uint32_t pathKey(TQuorEditControllerBase *controller)
{
    // The key is a hash of the path's text, with 0 standing for a controller without a context.
    return controller->GetContextUID() ? qHash(controller->GetContextUID()->ToUIDString()) : 0;
}
} // namespace

void TAutoSelectFirst::SaveSelectionInfos(TQuorEditControllerBase *controller)
{
    if (!controller || !controller->GetContextUID() || controller->GetContextUID()->Count() == 0)
        return;
    TQuorECIndexSet indices;
    // Without indices to save, an earlier entry for the same path is kept.
    if (controller->GetSelectionIndices(indices))
        m_saved[pathKey(controller)] = indices;
}

bool TAutoSelectFirst::RestoreSelection(TQuorEditControllerBase *controller, TQuorECIndexSet &indices)
{
    const auto it = controller ? m_saved.find(pathKey(controller)) : m_saved.end();
    if (it == m_saved.end())
        return false;
    // The saved indices are added to what the caller's set already holds.
    indices.insert(it->second.begin(), it->second.end());
    return true;
}

bool TAutoSelectFirst::PerformSelect(TQuorEditControllerBase *controller)
{
    if (!controller)
        return false;
    TQuorECIndexSet indices;
    if (RestoreSelection(controller, indices) && controller->SelectByIndices(indices, true, false))
        return true;
    // With no objects the last index is -1, so the search ends at once and answers -1, which is
    // checked before the cast to unsigned.
    const int32_t last = int32_t(controller->GetObjectCount(nullptr, true, false)) - 1;
    const int32_t first = FindSelectable(controller, 0, last, 1);
    return first >= 0 && controller->SelectByIndex(uint32_t(first));
}

bool TAutoSelectFirst::PerformSelect(TQuorEditControllerBase *controller, const TQuorECIndexSet &indices,
                                     TQuorEditControllerAction action)
{
    if (!controller || controller->GetSelectedCount() != 0)
        return false;
    const int32_t count = int32_t(controller->GetObjectCount(nullptr, false, false));
    if (action == 7 && count > 0) {
        // The first given index is kept if it is in range and holds a real object. With 5 objects
        // and index 5, the search starts at 4 and goes down to 0.
        int32_t index = indices.empty() ? 0 : int32_t(*indices.begin());
        if (index < 0)
            index = FindSelectable(controller, 0, count - 1, 1);
        else if (index >= count)
            index = FindSelectable(controller, count - 1, 0, -1);
        else if (!controller->IsRealObject(controller->GetObject(nullptr, uint32_t(index))))
            index = FindSelectable(controller, count - 1, 0, -1);
        if (index < 0)
            return controller->ClearSelection(true);
        return controller->Select(controller->GetObject(nullptr, uint32_t(index)), false);
    }
    if (action == 1)
        return !indices.empty() && controller->Select(controller->GetObject(nullptr, *indices.begin()), false);
    return PerformSelect(controller);
}

int32_t TAutoSelectFirst::FindSelectable(TQuorEditControllerBase *controller, int32_t from, int32_t to, int32_t step)
{
    if (!controller || step == 0)
        return -1;
    // The end index is included in both directions, and a negative index ends the search before it
    // could be cast to a huge unsigned one.
    for (int32_t i = from; step > 0 ? i <= to : i >= to; i += step) {
        if (i < 0)
            break;
        Bo_ns::IQuorEditObject *object = controller->GetObject(nullptr, uint32_t(i));
        if (object && controller->IsRealObject(object))
            return i;
    }
    return -1;
}
