#pragma once
// A unit that a table refers to without owning it. It answers the unit only while that very unit
// lives: an undo writes a device's units back as new objects, and one of them may be built at the
// address of a unit that went, which a plain pointer would take for the old one. Assigned and read
// as a plain unit pointer. Main thread only.
#include "BlockObject.h"

namespace Krd_ns {

class IIOUnit;

class TIOUnitRef
{
public:
    TIOUnitRef() = default;
    TIOUnitRef(IIOUnit* unit);
    TIOUnitRef& operator=(IIOUnit* unit);

    // The unit while it lives; null once it is gone, whatever stands at its address.
    IIOUnit* Get() const;
    // Whether a unit was given and that very unit is gone since.
    bool IsGone() const { return m_unit && m_checked && !m_handle.IsAlive(); }
    operator IIOUnit*() const { return Get(); }
    IIOUnit* operator->() const { return Get(); }

private:
    IIOUnit* m_unit = nullptr;
    Bo_ns::TBlockObjectHandle m_handle;
    // Not checked for a unit that is no block object of its own.
    bool m_checked = false;
};

} // namespace Krd_ns
