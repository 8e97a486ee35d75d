#include "QuorPropertyBase.h"

#include "BlockObjectChild.h"
#include "IQuorPropertyManager.h"
#include "QuorClass.h"

#include <algorithm>
#include <vector>

namespace Bo_ns {

namespace {

struct TChangesUnderWay
{
    // The properties whose own change runs, innermost last; one may run inside its own change.
    std::vector<const IQuorProperty*> running;
    std::vector<IQuorProperty*> dropped;
};

TChangesUnderWay& changesUnderWay()
{
    thread_local TChangesUnderWay changes;
    return changes;
}

} // namespace

TQuorPropertyBase::TChangeScope::TChangeScope(const IQuorProperty* property)
{
    changesUnderWay().running.push_back(property);
}

TQuorPropertyBase::TChangeScope::~TChangeScope()
{
    TChangesUnderWay& changes = changesUnderWay();
    changes.running.pop_back();
    if (!changes.running.empty())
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
    // Only a property whose own change still runs is kept: every other one goes now, with the
    // object that dropped it, while the values it holds can still reach that object.
    if (std::find(changes.running.begin(), changes.running.end(), property) == changes.running.end()) {
        delete property;
        return;
    }
    if (std::find(changes.dropped.begin(), changes.dropped.end(), property) != changes.dropped.end())
        return;
    changes.dropped.push_back(property);
    // Its owner may go before the change returns: the property and its value let go of it now.
    property->SetOwner(nullptr);
    if (auto* value = dynamic_cast<IBlockObjectChild*>(property->GetCachedValue().GetObject()))
        value->SetParent(nullptr);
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
