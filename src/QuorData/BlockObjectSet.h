#pragma once
// The children of a block object: a set of pointers walked in the order the
// children entered it. Every object made or destroyed enters or leaves its
// parent's set, so both are a few steps: an append or a cleared slot, with a
// hashed index of the slots once the set is larger than a short scan.
//
// A walk may go on while children are added or removed: its iterator reads
// the slots afresh at each step and never past their end, and children added
// meanwhile are reached. Not thread-safe; the owner's lock guards it.
#include "FlatHashMap.h"

#include <QtGlobal>

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace Bo_ns {

class IBlockObject;

class TBlockObjectSet
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = IBlockObject *;
        using difference_type = std::ptrdiff_t;
        using pointer = IBlockObject *const *;
        using reference = IBlockObject *const &;

        const_iterator() = default;
        reference operator*() const { return m_set->m_slots[m_index]; }
        const_iterator &operator++()
        {
            m_index = m_set->NextLive(m_index + 1);
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        // The end iterator stays the end while the set grows or shrinks.
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            if (a.m_atEnd || b.m_atEnd)
                return a.AtEnd() && b.AtEnd();
            return a.m_index == b.m_index;
        }

    private:
        friend class TBlockObjectSet;
        const_iterator(const TBlockObjectSet *set, std::size_t index, bool atEnd)
            : m_set(set), m_index(index), m_atEnd(atEnd)
        {
        }
        bool AtEnd() const { return !m_set || m_atEnd || m_index >= m_set->m_slots.size(); }

        const TBlockObjectSet *m_set = nullptr;
        std::size_t m_index = 0;
        bool m_atEnd = true;
    };
    using iterator = const_iterator;
    using value_type = IBlockObject *;
    using size_type = std::size_t;

    TBlockObjectSet() = default;
    TBlockObjectSet(const TBlockObjectSet &other) { CopyFrom(other); }
    TBlockObjectSet &operator=(const TBlockObjectSet &other)
    {
        if (this != &other) {
            clear();
            CopyFrom(other);
        }
        return *this;
    }
    TBlockObjectSet(TBlockObjectSet &&) noexcept = default;
    TBlockObjectSet &operator=(TBlockObjectSet &&) noexcept = default;

    const_iterator begin() const { return const_iterator(this, NextLive(0), false); }
    const_iterator end() const { return const_iterator(this, m_slots.size(), true); }

    std::size_t size() const { return m_live; }
    bool empty() const { return m_live == 0; }
    std::size_t count(const IBlockObject *object) const { return SlotOf(object) != NoSlot ? 1 : 0; }
    bool contains(const IBlockObject *object) const { return SlotOf(object) != NoSlot; }

    // Adds the object at the end of the walk; false when it is there already or null.
    bool insert(IBlockObject *object)
    {
        if (!object || contains(object))
            return false;
        // Cleared slots are given back once they outnumber the children; only
        // here, so that a walk that removes children never has slots move under it.
        if (m_slots.size() - m_live >= CompactAtDead && m_slots.size() - m_live >= m_live)
            Compact();
        m_slots.push_back(object);
        ++m_live;
        if (m_index)
            (*m_index)[object] = quint32(m_slots.size() - 1);
        else if (m_slots.size() > ScanLimit)
            BuildIndex();
        return true;
    }

    // Removes the object; the number removed (0 or 1).
    std::size_t erase(const IBlockObject *object)
    {
        const std::size_t slot = SlotOf(object);
        if (slot == NoSlot)
            return 0;
        m_slots[slot] = nullptr;
        --m_live;
        if (m_index)
            m_index->erase(object);
        // Children mostly go in the order they came or the reverse: cleared slots at
        // the end go at once, and the last child leaving empties the set.
        while (!m_slots.empty() && !m_slots.back())
            m_slots.pop_back();
        if (m_live == 0)
            clear();
        return 1;
    }

    void clear()
    {
        m_slots.clear();
        m_slots.shrink_to_fit();
        m_index.reset();
        m_live = 0;
    }

private:
    using TSlotIndex = TFlatHashMap<const IBlockObject *, quint32>;
    static constexpr std::size_t NoSlot = ~std::size_t(0);
    // Up to this many slots a scan is quicker than a hashed look-up.
    static constexpr std::size_t ScanLimit = 16;
    static constexpr std::size_t CompactAtDead = 32;

    std::size_t NextLive(std::size_t from) const
    {
        while (from < m_slots.size() && !m_slots[from])
            ++from;
        return from;
    }

    std::size_t SlotOf(const IBlockObject *object) const
    {
        if (!object)
            return NoSlot;
        if (m_index) {
            const quint32 *slot = m_index->find(object);
            return slot ? *slot : NoSlot;
        }
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i] == object)
                return i;
        return NoSlot;
    }

    void BuildIndex()
    {
        m_index = std::make_unique<TSlotIndex>();
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i])
                (*m_index)[m_slots[i]] = quint32(i);
    }

    void Compact()
    {
        std::size_t to = 0;
        for (IBlockObject *object : m_slots)
            if (object)
                m_slots[to++] = object;
        m_slots.resize(to);
        m_index.reset();
        if (m_slots.size() > ScanLimit)
            BuildIndex();
    }

    void CopyFrom(const TBlockObjectSet &other)
    {
        m_slots.reserve(other.m_live);
        for (IBlockObject *object : other)
            m_slots.push_back(object);
        m_live = m_slots.size();
        if (m_slots.size() > ScanLimit)
            BuildIndex();
    }

    std::vector<IBlockObject *> m_slots; // null: a removed child's slot
    std::unique_ptr<TSlotIndex> m_index; // slot of each child, once there are many
    std::size_t m_live = 0;
};

} // namespace Bo_ns
