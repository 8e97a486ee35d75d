#include "QuorPropertyBase.h"

#include "IQuorPropertyManager.h"

namespace Bo_ns {

const QString& IQuorProperty::GetName() const
{
    return GetDescription().Name;
}

TQuorPropertyBase::TQuorPropertyBase(IQuorPropertyManager* owner,
                                     TQuorPropertyInfoTypesEx& description)
    : m_description(std::move(description)), m_owner(owner)
{
}

TQuorPropertyBase::~TQuorPropertyBase() = default;

bool TQuorPropertyBase::SetOwner(IQuorPropertyManager* owner)
{
    if (owner == m_owner)
        return false;
    m_owner = owner;
    return true;
}

void TQuorPropertyBase::SetOrder(qint16 order)
{
    if (order == m_order)
        return;
    m_order = order;
    if (m_owner)
        m_owner->OnPropertyOrderChanged(this);
}

} // namespace Bo_ns
