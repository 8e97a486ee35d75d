#include "RegisteredValue.h"

#include <functional>

namespace Bo_ns {

TRegisteredValue::TRegisteredValue(IBlockObject *parent, TRegisteredValues *registry)
    : m_parent(parent), m_registry(registry)
{
    Register();
}

TRegisteredValue::TRegisteredValue(const TRegisteredValue &other)
    : IBlockObjectChild(), IRegisteredValue(), m_parent(other.m_parent), m_registry(other.m_registry)
{
    Register();
}

TRegisteredValue::~TRegisteredValue()
{
    Unregister();
}

bool TRegisteredValue::SetParent(IBlockObject *parent)
{
    if (parent == m_parent)
        return false;
    m_parent = parent;
    if (m_registry && m_registry->Holds(this))
        m_registry->m_byParentStale = true;
    return true;
}

int TRegisteredValue::GetIndex() const
{
    if (!m_registry || !m_registry->Holds(this))
        return -1;
    // The parent's values at lower addresses, in whatever order the slots are.
    int index = 0;
    for (const TRegisteredValue *value : m_registry->m_slots)
        if (value && std::less<const TRegisteredValue *>()(value, this) && value->GetParent() == m_parent)
            ++index;
    return index;
}

void TRegisteredValue::Register()
{
    if (m_registry)
        m_registry->Add(this);
}

void TRegisteredValue::Unregister()
{
    if (m_registry)
        m_registry->Remove(this);
}

} // namespace Bo_ns
