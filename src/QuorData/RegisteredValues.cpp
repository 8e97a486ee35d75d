#include "RegisteredValues.h"

#include "RegisteredValue.h"

#include <algorithm>
#include <functional>

namespace Bo_ns {

namespace {
constexpr std::size_t AtEnd = std::size_t(-1);

// Slots ascend by address; the values' interface addresses keep that order.
const IRegisteredValue *asInterface(const TRegisteredValue *value)
{
    return value;
}
} // namespace

TRegisteredValues::const_iterator::const_iterator(const TRegisteredValues *owner, std::size_t at)
    : m_owner(owner), m_at(at)
{
    ++m_owner->m_walkers;
    skipLeft();
}

TRegisteredValues::const_iterator::const_iterator(const const_iterator &other)
    : m_owner(other.m_owner), m_at(other.m_at)
{
    if (m_owner)
        ++m_owner->m_walkers;
}

TRegisteredValues::const_iterator &TRegisteredValues::const_iterator::operator=(const const_iterator &other)
{
    if (other.m_owner)
        ++other.m_owner->m_walkers;
    if (m_owner)
        --m_owner->m_walkers;
    m_owner = other.m_owner;
    m_at = other.m_at;
    return *this;
}

TRegisteredValues::const_iterator::~const_iterator()
{
    if (m_owner)
        --m_owner->m_walkers;
}

IRegisteredValue *TRegisteredValues::const_iterator::operator*() const
{
    return m_owner->m_slots[m_at];
}

TRegisteredValues::const_iterator &TRegisteredValues::const_iterator::operator++()
{
    ++m_at;
    skipLeft();
    return *this;
}

TRegisteredValues::const_iterator TRegisteredValues::const_iterator::operator++(int)
{
    const_iterator before(*this);
    ++*this;
    return before;
}

bool TRegisteredValues::const_iterator::operator==(const const_iterator &other) const
{
    return m_at == other.m_at;
}

// Passes the slots of values that left; the end is one position for every
// walk, however many values come or go meanwhile.
void TRegisteredValues::const_iterator::skipLeft()
{
    const std::vector<TRegisteredValue *> &held = m_owner->m_slots;
    while (m_at < held.size() && !held[m_at])
        ++m_at;
    if (m_at >= held.size())
        m_at = AtEnd;
}

std::size_t TRegisteredValues::count(const IRegisteredValue *value) const
{
    if (!value || m_live == 0)
        return 0;
    Tidy();
    if (Tidied()) {
        const auto at = std::lower_bound(m_slots.begin(), m_slots.end(), value,
                                         [](const TRegisteredValue *slot, const IRegisteredValue *key) {
                                             return std::less<const IRegisteredValue *>()(asInterface(slot), key);
                                         });
        return at != m_slots.end() && asInterface(*at) == value ? 1 : 0;
    }
    for (const TRegisteredValue *slot : m_slots)
        if (slot && asInterface(slot) == value)
            return 1;
    return 0;
}

TRegisteredValues::const_iterator TRegisteredValues::begin() const
{
    Tidy();
    return const_iterator(this, 0);
}

TRegisteredValues::const_iterator TRegisteredValues::end() const
{
    // No walker of its own: whichever of begin() and end() is asked first,
    // the walk starts from tidied slots.
    const_iterator end;
    end.m_at = AtEnd;
    return end;
}

std::vector<IRegisteredValue *> TRegisteredValues::Snapshot() const
{
    Tidy();
    std::vector<IRegisteredValue *> values;
    values.reserve(m_live);
    for (TRegisteredValue *slot : m_slots)
        if (slot)
            values.push_back(slot);
    if (!Tidied())
        std::sort(values.begin(), values.end(), std::less<IRegisteredValue *>());
    return values;
}

std::span<TRegisteredValue *const> TRegisteredValues::ValuesOf(const IBlockObject *parent) const
{
    const auto before = [](const TRegisteredValue *a, const TRegisteredValue *b) {
        if (a->m_parent != b->m_parent)
            return std::less<const IBlockObject *>()(a->m_parent, b->m_parent);
        return std::less<const IRegisteredValue *>()(asInterface(a), asInterface(b));
    };
    if (m_byParentStale) {
        m_byParent.clear();
        m_byParent.reserve(m_live);
        for (TRegisteredValue *slot : m_slots)
            if (slot)
                m_byParent.push_back(slot);
        std::sort(m_byParent.begin(), m_byParent.end(), before);
        m_byParentStale = false;
    }
    const auto ofParent = [](const TRegisteredValue *value, const IBlockObject *key) {
        return std::less<const IBlockObject *>()(value->m_parent, key);
    };
    const auto first = std::lower_bound(m_byParent.begin(), m_byParent.end(), parent, ofParent);
    auto last = first;
    while (last != m_byParent.end() && (*last)->m_parent == parent)
        ++last;
    return {first, last};
}

void TRegisteredValues::clear()
{
    m_byParent.clear();
    m_byParentStale = true;
    std::vector<TRegisteredValue *>().swap(m_slots);
    m_live = 0;
    m_sorted = true;
}

bool TRegisteredValues::Holds(const TRegisteredValue *value) const
{
    return value->m_slot < m_slots.size() && m_slots[value->m_slot] == value;
}

void TRegisteredValues::Add(TRegisteredValue *value)
{
    if (Holds(value))
        return;
    // Slots of values that left are given back once they are the majority, so
    // that values coming and going do not grow the array.
    if (m_walkers == 0 && m_slots.size() >= 64 && m_slots.size() > 2 * m_live)
        Compact();
    // Values made one after another mostly get rising addresses: the order
    // then holds without a sort.
    if (m_sorted && !m_slots.empty())
        m_sorted = m_slots.back() && std::less<TRegisteredValue *>()(m_slots.back(), value);
    value->m_slot = m_slots.size();
    m_slots.push_back(value);
    ++m_live;
    m_byParentStale = true;
}

void TRegisteredValues::Remove(TRegisteredValue *value)
{
    if (!Holds(value))
        return;
    m_slots[value->m_slot] = nullptr;
    --m_live;
    m_byParentStale = true;
    // Values made last and destroyed first give their slots back at once.
    if (m_walkers == 0)
        while (!m_slots.empty() && !m_slots.back())
            m_slots.pop_back();
}

void TRegisteredValues::Tidy() const
{
    if (m_walkers > 0 || Tidied())
        return;
    Compact();
    if (!m_sorted) {
        std::sort(m_slots.begin(), m_slots.end(), std::less<TRegisteredValue *>());
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            m_slots[i]->m_slot = i;
        m_sorted = true;
    }
}

void TRegisteredValues::Compact() const
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        TRegisteredValue *value = m_slots[i];
        if (!value)
            continue;
        if (i != kept) {
            m_slots[kept] = value;
            value->m_slot = kept;
        }
        ++kept;
    }
    m_slots.resize(kept);
}

} // namespace Bo_ns
