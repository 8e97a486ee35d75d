// What the IO unit controllers' tests read back from a unit.
#pragma once

#include "IKRChannel.h"
#include "IOUnit.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TQuorUnitEditController.h"
#include "ListObject.h"
#include "UnitItemIdent.h"

#include <utility>
#include <vector>

namespace krlogictest {

// The "Headroom" of each of the unit's audio channels, in list order.
inline std::vector<int> HeadroomsOf(Krd_ns::TIOUnit* unit)
{
    std::vector<int> levels;
    Bo_ns::TObjectsList channels;
    unit->ListPortSignals(Krd_ns::TUnitItemIdent(), 0xC0000001u, &channels);
    for (const Bo_ns::TListObject& entry : channels)
        levels.push_back(entry.GetObject<Krd_ns::IKRChannel>()->AsKRO()->AsPropertyManager()->GetPropInt8(
            QStringLiteral("Headroom")));
    return levels;
}

// Kind and result of an edit the unit edit controller reports finished: a direct edit's are the
// controller's, a drag's are in the drag object it names as sender; false for any other sender.
inline bool EditOfStop(Krd_ns::TQuorUnitEditController* uec, void* sender, std::pair<int32_t, int32_t>& edit)
{
    if (!sender)
        return false;
    if (sender == static_cast<void*>(uec)) {
        edit = {uec->GetLastEditType(), uec->GetLastEditResult()};
        return true;
    }
    auto* drag = dynamic_cast<Krd_ns::TQuorUnitDragCtrlObj*>(static_cast<TQuorEditCtrlDragObject*>(sender));
    if (!drag)
        return false;
    edit = {drag->FEditType, drag->FEditResult};
    return true;
}

} // namespace krlogictest
