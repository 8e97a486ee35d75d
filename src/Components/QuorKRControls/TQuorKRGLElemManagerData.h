#pragma once
// What the element manager owns: the records by id and the slots waiting to be released.
#include <cstdint>
#include <deque>
#include <map>

namespace Quor::Signalslot {
class ISlot;
}

namespace Quorkrgl {

class TGLElemInfo;

struct TQuorKRGLElemManagerData
{
    std::map<uint32_t, TGLElemInfo*> Elems;
    std::deque<Quor::Signalslot::ISlot*> SlotsToRelease;
};

} // namespace Quorkrgl
