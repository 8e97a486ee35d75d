/*
 * Answers how many audio channels a unit demands in one direction, from an index that is built
 * once over a provider list. Each object puts itself at the head of a per-thread chain and
 * restores the former head when it goes, so nested objects must end in reverse order. Find walks
 * the chain to the object made for the same list, whose first question triggers the sorting.
 */
#include "FittingDemands.h"

#include "IAudioIDProvider.h"
#include "IKRObject.h"

#include "CachedCast.h"
#include "IBlockObject.h"

#include <algorithm>

namespace Krd_ns {

namespace {
thread_local TFittingDemands* g_current = nullptr;

// The unit an object belongs to, as a unit asks it of its providers' objects.
IIOUnit* UnitOf(Bo_ns::IBlockObject* object)
{
    auto* owner = Bo_ns::CachedCast<IKRObject>(object);
    return owner ? owner->GetIOUnit() : nullptr;
}
} // namespace

TFittingDemands::TFittingDemands(const std::vector<IAudioIDProvider*>* providers)
    : m_providers(providers), m_previous(g_current)
{
    g_current = this;
}

TFittingDemands::~TFittingDemands()
{
    g_current = m_previous;
}

std::optional<qint32> TFittingDemands::Find(const std::vector<IAudioIDProvider*>* providers,
                                            Bo_ns::IBlockObject* self, IIOUnit* unit, bool output)
{
    for (TFittingDemands* demands = g_current; demands; demands = demands->m_previous)
        if (demands->m_providers == providers)
            return demands->Demand(self, unit, output);
    return std::nullopt;
}

void TFittingDemands::Sort()
{
    m_sorted = true;
    if (!m_providers)
        return;
    m_entries.reserve(m_providers->size());
    for (IAudioIDProvider* provider : *m_providers) {
        if (!provider)
            continue;
        Bo_ns::IBlockObject* object = provider->GetProvidingObject();
        const auto index = quint32(m_entries.size());
        m_entries.push_back({provider, object, UnitOf(object), provider->IsOutput()});
        // Entries are numbered in list order, which keeps both index lists ascending, as the union
        // in Demand needs.
        m_byObject[object].push_back(index);
        if (m_entries.back().Unit)
            m_byUnit[m_entries.back().Unit].push_back(index);
    }
}

qint32 TFittingDemands::Demand(Bo_ns::IBlockObject* self, IIOUnit* unit, bool output)
{
    if (!m_sorted)
        Sort();
    static const std::vector<quint32> none;
    const auto listOf = [](const auto& map, const void* key) -> const std::vector<quint32>& {
        const auto it = map.find(key);
        return it == map.end() ? none : it->second;
    };
    // The unit's providers are those of the unit itself and of the objects below it, in the
    // providers' order.
    const std::vector<quint32>& own = listOf(m_byObject, self);
    const std::vector<quint32>& below = listOf(m_byUnit, unit);
    std::vector<quint32> mine;
    mine.reserve(own.size() + below.size());
    // A provider found both ways counts once: own {0, 3} and below {0, 2} give {0, 2, 3}.
    std::set_union(own.begin(), own.end(), below.begin(), below.end(), std::back_inserter(mine));
    const auto ofThisUnit = [self, unit](Bo_ns::IBlockObject* object) {
        return object == self || UnitOf(object) == unit;
    };
    qint32 channels = 0;
    for (quint32 index : mine) {
        const TEntry& entry = m_entries[index];
        if (entry.Output != output)
            continue;
        // A channel's range lies inside its block's range, which counts already.
        IAudioIDProvider* parent = entry.Provider->GetParentProvider();
        // A parent that belongs to another unit is not counted here, so its child still is.
        if (parent && ofThisUnit(parent->GetProvidingObject()))
            continue;
        channels += qint32(entry.Provider->GetChannelCount());
    }
    // Demands are negative: 16 channels give -16, and no providers give 0.
    return -channels;
}

} // namespace Krd_ns
