/*
 * Builds, copies, moves and empties the small value lists. The constructors fill a new array
 * through copyItems or copyEach, while assignment goes through CopyFrom, which shares the other
 * list's array unless one of its items owns its object. GetMutable is where a shared array is
 * split again before a change. An empty list has a null array and a count of zero, so array and
 * count have to change together.
 */
#include "QuorVarParam.h"

#include <cstddef>

namespace Bo_ns {

namespace {

std::shared_ptr<TQuorPropertyData[]> copyItems(const TQuorPropertyData *items, int count)
{
    if (count == 0)
        return nullptr;
    auto copy = std::make_shared<TQuorPropertyData[]>(std::size_t(count));
    for (int i = 0; i < count; ++i)
        copy[i].Assign(items[i], false);
    return copy;
}

// The items given one by one, copied once each straight into the shared array: a temporary array of
// them first would copy each text twice.
std::shared_ptr<TQuorPropertyData[]> copyEach(std::initializer_list<const TQuorPropertyData *> items)
{
    auto copy = std::make_shared<TQuorPropertyData[]>(items.size());
    std::size_t i = 0;
    for (const TQuorPropertyData *item : items)
        copy[i++].Assign(*item, false);
    return copy;
}

} // namespace

// Sets the array alone; CopyFrom, which calls this, takes over the count afterwards.
void TQuorVarParam::CopyItemsOf(const TQuorVarParam &other)
{
    m_items = copyItems(other.m_items.get(), other.m_count);
}

TQuorVarParam::TQuorVarParam(std::initializer_list<TQuorPropertyData> items)
{
    m_items = copyItems(items.begin(), int(items.size()));
    m_count = quint8(items.size());
}

TQuorVarParam::TQuorVarParam(const TQuorPropertyData &p0)
{
    m_items = copyEach({&p0});
    m_count = 1;
}

TQuorVarParam::TQuorVarParam(const TQuorPropertyData &p0, const TQuorPropertyData &p1)
{
    m_items = copyEach({&p0, &p1});
    m_count = 2;
}

TQuorVarParam::TQuorVarParam(const TQuorPropertyData &p0, const TQuorPropertyData &p1, const TQuorPropertyData &p2)
{
    m_items = copyEach({&p0, &p1, &p2});
    m_count = 3;
}

TQuorVarParam::TQuorVarParam(const TQuorPropertyData &p0, const TQuorPropertyData &p1, const TQuorPropertyData &p2,
                             const TQuorPropertyData &p3)
{
    m_items = copyEach({&p0, &p1, &p2, &p3});
    m_count = 4;
}

TQuorVarParam::TQuorVarParam(TQuorVarParam &&other) noexcept
    : m_items(std::move(other.m_items)), m_count(other.m_count)
{
    // The move left the other's array null; a count kept beside it would let Get index into
    // nothing.
    other.m_count = 0;
}

TQuorVarParam &TQuorVarParam::operator=(const TQuorVarParam &other)
{
    Assign(other);
    return *this;
}

void TQuorVarParam::Assign(const TQuorVarParam &other)
{
    // For the list itself, Clear would drop the very items that CopyFrom is about to read.
    if (this == &other)
        return;
    Clear();
    CopyFrom(other);
}

void TQuorVarParam::TakeOver(TQuorVarParam &other)
{
    if (this == &other)
        return;
    Clear();
    m_items = std::move(other.m_items);
    m_count = other.m_count;
    other.m_count = 0;
}

void TQuorVarParam::Clear()
{
    m_items.reset();
    m_count = 0;
}

// Example: two lists share an array, so its use count is 2. GetMutable(0) on one of them copies
// the items into an array of its own, and the other still reads the old values. Ask for the
// pointer again after the list was copied, since the copy may share the array once more.
TQuorPropertyData *TQuorVarParam::GetMutable(int index)
{
    if (index < 0 || index >= m_count)
        return nullptr;
    // Only this list may hold its items once one of them can change.
    if (m_items.use_count() > 1)
        m_items = copyItems(m_items.get(), m_count);
    return &m_items[index];
}

} // namespace Bo_ns
