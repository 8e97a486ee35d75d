// What the IO unit controllers' tests read back from a unit.
#pragma once

#include "IKRChannel.h"
#include "IOUnit.h"
#include "ListObject.h"
#include "UnitItemIdent.h"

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

} // namespace krlogictest
