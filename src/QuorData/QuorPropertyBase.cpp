#include "QuorPropertyBase.h"

#include "IQuorPropertyManager.h"

#include <algorithm>
#include <vector>

namespace Bo_ns {

namespace {

struct TChangesUnderWay
{
    int depth = 0;
    std::vector<IQuorProperty*> dropped;
};

TChangesUnderWay& changesUnderWay()
{
    thread_local TChangesUnderWay changes;
    return changes;
}

} // namespace

TQuorPropertyBase::TChangeScope::TChangeScope()
{
    ++changesUnderWay().depth;
}

TQuorPropertyBase::TChangeScope::~TChangeScope()
{
    TChangesUnderWay& changes = changesUnderWay();
    if (--changes.depth > 0)
        return;
    // Freeing one may drop others (a property owning objects): take the list until it stays empty.
    while (!changes.dropped.empty()) {
        std::vector<IQuorProperty*> dropped;
        dropped.swap(changes.dropped);
        for (IQuorProperty* property : dropped)
            delete property;
    }
}

void TQuorPropertyBase::Dispose(IQuorProperty* property)
{
    TChangesUnderWay& changes = changesUnderWay();
    if (changes.depth == 0) {
        delete property;
        return;
    }
    if (std::find(changes.dropped.begin(), changes.dropped.end(), property) == changes.dropped.end())
        changes.dropped.push_back(property);
}

bool TQuorPropertyBase::IsDisposed(const IQuorProperty* property)
{
    const TChangesUnderWay& changes = changesUnderWay();
    return std::find(changes.dropped.begin(), changes.dropped.end(), property) != changes.dropped.end();
}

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
