#include "RegisteredValue.h"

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
    return true;
}

int TRegisteredValue::GetIndex() const
{
    if (!m_registry)
        return -1;
    int index = 0;
    for (IRegisteredValue *value : *m_registry) {
        if (value == this)
            return index;
        if (value->GetParent() == m_parent)
            ++index;
    }
    return -1;
}

void TRegisteredValue::Register()
{
    if (m_registry)
        m_registry->insert(this);
}

void TRegisteredValue::Unregister()
{
    if (m_registry)
        m_registry->erase(this);
}

} // namespace Bo_ns
