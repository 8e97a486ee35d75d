#pragma once
// The children of a block object: a set of pointers walked in the order the
// children entered it. Every object made or destroyed enters or leaves its
// parent's set, so both are a few steps: a new child is appended and the last
// child taken off the end without a look-up. Other look-ups in a set larger
// than a short scan use a hashed index of the slots, which the first of them
// builds and each later one brings up to date with the children added since.
//
// A walk may go on while children are added or removed, as a child's hooks
// may do to its siblings: it never reads past the slots, passes over no child
// that stays and reaches the children added meanwhile. Not thread-safe; the
// owner's lock guards it.
#include "FlatHashMap.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace Bo_ns {

class IBlockObject;

class TBlockObjectSet
{
    // A child and its place in the arrival order, which its slot keeps when
    // cleared slots are given back.
    struct TSlot
    {
        IBlockObject *object;
        quint64 order;
    };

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
        reference operator*() const { return m_set->m_slots[Position()].object; }
        const_iterator &operator++()
        {
            // After the slots moved, the walk goes on after its child's place in the order.
            const std::size_t next = m_generation == m_set->m_generation ? m_index + 1 : m_set->SlotAfter(m_order);
            Place(m_set->NextLive(next));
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
            return a.m_set == b.m_set && a.Position() == b.Position();
        }

    private:
        friend class TBlockObjectSet;
        const_iterator(const TBlockObjectSet *set, std::size_t index, bool atEnd) : m_set(set), m_atEnd(atEnd)
        {
            Place(index);
        }
        void Place(std::size_t index)
        {
            m_index = index;
            m_generation = m_set->m_generation;
            m_order = index < m_set->m_slots.size() ? m_set->m_slots[index].order : ~quint64(0);
        }
        std::size_t Position() const
        {
            return m_generation == m_set->m_generation ? m_index : m_set->SlotAt(m_order);
        }
        bool AtEnd() const { return !m_set || m_atEnd || Position() >= m_set->m_slots.size(); }

        const TBlockObjectSet *m_set = nullptr;
        std::size_t m_index = 0;
        quint64 m_generation = 0;
        quint64 m_order = 0;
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

    const_iterator begin() const { return const_iterator(this, NextLive(m_head), false); }
    const_iterator end() const { return const_iterator(this, m_slots.size(), true); }

    std::size_t size() const { return m_live; }
    bool empty() const { return m_live == 0; }
    std::size_t count(const IBlockObject *object) const { return SlotOf(object) != NoSlot ? 1 : 0; }
    bool contains(const IBlockObject *object) const { return SlotOf(object) != NoSlot; }

    // Adds the object at the end of the walk; false when it is there already or null.
    bool insert(IBlockObject *object)
    {
        if (!object || FindSlot(object) != NoSlot)
            return false;
        Append(object);
        return true;
    }

    // Adds an object that cannot be in the set yet (one being made) without
    // looking for it first: a tree being read enters each new child this way.
    void insertNew(IBlockObject *object)
    {
        if (object)
            Append(object);
    }

    // Removes the object; the number removed (0 or 1).
    std::size_t erase(const IBlockObject *object)
    {
        if (!object || m_slots.empty())
            return 0;
        // A clear takes the children from the end, a destructor's walk often from the
        // front: the last and the first are found without a look-up.
        std::size_t slot = m_slots.size() - 1;
        if (m_slots[slot].object != object) {
            slot = m_slots[m_head].object == object ? m_head : FindSlot(object);
            if (slot == NoSlot)
                return 0;
        }
        m_slots[slot].object = nullptr;
        --m_live;
        if (m_live == 0) {
            clear();
            return 1;
        }
        if (slot == m_head)
            m_head = NextLive(m_head);
        if (slot < m_indexed) {
            if (const quint32 *indexed = m_index->find(object); indexed && *indexed == slot)
                m_index->erase(object);
        }
        // Children mostly go in the order they came or the reverse: cleared slots
        // at the end go at once, the others when they outnumber the children.
        while (!m_slots.back().object)
            m_slots.pop_back();
        m_indexed = std::min(m_indexed, m_slots.size());
        return 1;
    }

    void clear()
    {
        m_slots.clear();
        m_slots.shrink_to_fit();
        m_index.reset();
        m_indexed = 0;
        m_scanned = 0;
        m_live = 0;
        m_head = 0;
        ++m_generation;
    }

private:
    using TSlotIndex = TFlatHashMap<const IBlockObject *, quint32>;
    static constexpr std::size_t NoSlot = ~std::size_t(0);
    // Up to this many slots a scan is quicker than a hashed look-up.
    static constexpr std::size_t ScanLimit = 16;
    // Slots the set's changes scan, in passes over all of them, before it indexes them.
    static constexpr std::size_t ScanPasses = 32;
    static constexpr std::size_t CompactAtDead = 32;
    static constexpr std::size_t FirstSlots = 4;

    void Append(IBlockObject *object)
    {
        if (m_slots.size() - m_live >= CompactAtDead && m_slots.size() - m_live >= m_live)
            Compact();
        // Most objects have a few children: room for them at once, not three growths.
        if (m_slots.capacity() == 0)
            m_slots.reserve(FirstSlots);
        m_slots.push_back(TSlot{object, m_nextOrder++});
        ++m_live;
    }

    std::size_t NextLive(std::size_t from) const
    {
        while (from < m_slots.size() && !m_slots[from].object)
            ++from;
        return from;
    }

    // The first slot at or after the given place in the arrival order.
    std::size_t SlotAt(quint64 order) const
    {
        return std::size_t(std::lower_bound(m_slots.begin(), m_slots.end(), order,
                                            [](const TSlot &slot, quint64 o) { return slot.order < o; }) -
                           m_slots.begin());
    }
    std::size_t SlotAfter(quint64 order) const { return order == ~quint64(0) ? m_slots.size() : SlotAt(order + 1); }

    // A child's slot without changing the set (a const look-up stays safe to share):
    // the index for the slots it covers, a scan for the rest.
    std::size_t SlotOf(const IBlockObject *object) const
    {
        if (!object)
            return NoSlot;
        std::size_t from = 0;
        if (m_index) {
            if (const quint32 *slot = m_index->find(object))
                return *slot;
            from = m_indexed;
        }
        for (std::size_t i = from; i < m_slots.size(); ++i)
            if (m_slots[i].object == object)
                return i;
        return NoSlot;
    }

    // The same for the set's own changes, which first index the slots added
    // since the last look-up once the set is larger than a short scan and
    // its scans have cost a few dozen passes over it. A scan of the slots is
    // quick; the index is an allocation of a kilobyte or more, which a tree
    // being torn down pays dearly for: before each such block the heap first
    // tidies away all the small blocks freed since the last one. So an object
    // of a few dozen children that is destroyed with them never indexes them.
    std::size_t FindSlot(const IBlockObject *object)
    {
        if (!m_index && m_slots.size() > ScanLimit && m_scanned < ScanPasses * m_slots.size()) {
            const std::size_t slot = SlotOf(object);
            m_scanned += slot == NoSlot ? m_slots.size() : slot + 1;
            return slot;
        }
        if (m_slots.size() > ScanLimit || m_index)
            CatchUpIndex();
        return SlotOf(object);
    }

    void CatchUpIndex()
    {
        if (!m_index) {
            m_index = std::make_unique<TSlotIndex>();
            m_indexed = 0;
        }
        for (std::size_t i = m_indexed; i < m_slots.size(); ++i) {
            if (!m_slots[i].object)
                continue;
            // A pointer entered twice (only a child that died without leaving)
            // keeps its first slot.
            auto [slot, added] = m_index->try_emplace(m_slots[i].object);
            if (added)
                *slot = quint32(i);
        }
        m_indexed = m_slots.size();
    }

    void Compact()
    {
        std::size_t to = 0;
        for (const TSlot &slot : m_slots)
            if (slot.object)
                m_slots[to++] = slot;
        m_slots.resize(to);
        m_head = 0;
        ++m_generation;
        // The slots moved: the next look-up indexes them anew.
        m_index.reset();
        m_indexed = 0;
    }

    void CopyFrom(const TBlockObjectSet &other)
    {
        m_slots.reserve(other.m_live);
        for (IBlockObject *object : other)
            m_slots.push_back(TSlot{object, m_nextOrder++});
        m_live = m_slots.size();
    }

    std::vector<TSlot> m_slots;          // a removed child's slot holds null
    std::unique_ptr<TSlotIndex> m_index; // slot of each child of the first m_indexed slots
    std::size_t m_indexed = 0;           // slots below this one are in the index, when there is one
    std::size_t m_scanned = 0;           // slots walked by the look-ups of the set's changes without the index
    std::size_t m_live = 0;
    std::size_t m_head = 0;   // the first live slot while any; the slots before it are cleared
    quint64 m_nextOrder = 0;  // never reused, so a walk finds its place after a clear too
    quint64 m_generation = 0; // counts the times slots moved or went
};

} // namespace Bo_ns
