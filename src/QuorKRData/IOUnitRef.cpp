#include "IOUnitRef.h"

#include "IIOUnit.h"
#include "IKRObject.h"

namespace Krd_ns {

TIOUnitRef::TIOUnitRef(IIOUnit* unit)
{
    *this = unit;
}

TIOUnitRef& TIOUnitRef::operator=(IIOUnit* unit)
{
    // The unit is alive when it is given; its serial is taken now.
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    Bo_ns::TBlockObject* block = object ? object->AsBO()->AsTBlockObject() : nullptr;
    m_unit = unit;
    m_handle = Bo_ns::TBlockObjectHandle(block);
    m_checked = block != nullptr;
    return *this;
}

IIOUnit* TIOUnitRef::Get() const
{
    return m_checked && !m_handle.IsAlive() ? nullptr : m_unit;
}

} // namespace Krd_ns
