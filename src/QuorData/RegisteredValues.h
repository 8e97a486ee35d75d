#pragma once
// The registry of one kind of registered value: every value of the kind enters
// it on construction and leaves it on destruction, and its users walk it in
// address order.
//
// A balanced tree paid a node allocation per value and a rebalancing per
// removal, most of the cost of opening and closing a large project. The values
// now sit in one array: a value keeps its slot, so that leaving is a single
// store; address order is restored lazily, before the next walk or look-up
// that needs it, and only when no walk is under way, so that values may come
// and go while a walk runs (a value that leaves is not visited, one that comes
// is visited after those that were there). Not thread-safe; the owner's lock
// guards it.
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

namespace Bo_ns {

class IBlockObject;
class IRegisteredValue;
class TRegisteredValue;

class TRegisteredValues
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = IRegisteredValue *;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = IRegisteredValue *;

        const_iterator() = default;
        const_iterator(const const_iterator &other);
        const_iterator &operator=(const const_iterator &other);
        ~const_iterator();

        IRegisteredValue *operator*() const;
        const_iterator &operator++();
        const_iterator operator++(int);
        bool operator==(const const_iterator &other) const;

    private:
        friend class TRegisteredValues;
        const_iterator(const TRegisteredValues *owner, std::size_t at);
        void skipLeft();

        const TRegisteredValues *m_owner = nullptr;
        std::size_t m_at = 0;
    };
    using iterator = const_iterator;

    TRegisteredValues() = default;
    // Values know their registry and their slot in it: a registry is neither
    // copied nor moved; Snapshot() gives its values.
    TRegisteredValues(const TRegisteredValues &) = delete;
    TRegisteredValues &operator=(const TRegisteredValues &) = delete;

    std::size_t size() const { return m_live; }
    bool empty() const { return m_live == 0; }
    // 1 when the address is a registered value's, without touching it: callers
    // ask about values that may be gone.
    std::size_t count(const IRegisteredValue *value) const;
    bool contains(const IRegisteredValue *value) const { return count(value) != 0; }

    const_iterator begin() const;
    const_iterator end() const;
    // Forgets every value at once: a value that leaves afterwards finds itself
    // gone without a search.
    void clear();
    // The values in address order, for a walk that changes the registry.
    std::vector<IRegisteredValue *> Snapshot() const;
    // The values of one parent in address order, without a walk of every value: an object asks
    // for its own values by the thousand during one pass. The answer holds until a value comes,
    // leaves or takes another parent.
    std::span<TRegisteredValue *const> ValuesOf(const IBlockObject *parent) const;

private:
    friend class TRegisteredValue;
    // Only values enter and leave, through Register() and Unregister().
    void Add(TRegisteredValue *value);
    void Remove(TRegisteredValue *value);
    bool Holds(const TRegisteredValue *value) const;
    // Drops left slots and restores address order, when no walk is under way.
    void Tidy() const;
    bool Tidied() const { return m_sorted && m_live == m_slots.size(); }
    // Frees the slots of values that left, keeping the others' order.
    void Compact() const;

    mutable std::vector<TRegisteredValue *> m_slots; // null where a value left
    // The values ordered by parent, then address; made by ValuesOf when a value came, left or
    // took another parent since.
    mutable std::vector<TRegisteredValue *> m_byParent;
    mutable bool m_byParentStale = true;
    std::size_t m_live = 0;
    mutable bool m_sorted = true; // the values in m_slots ascend by address
    mutable int m_walkers = 0;    // iterators alive
};

} // namespace Bo_ns
