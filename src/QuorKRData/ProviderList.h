#pragma once
// A domain's list of logic or pot providers (its allocated ranges, its
// registered providers). Read through const iterators only; a change made from
// outside goes through push_back, erase, clear or an assignment. The providers
// themselves enter and leave through Enter and Leave, and tell a list whose
// order it tracks when an element's address or size changes: such a list knows
// how far it is still in address order and where a first-fit search from 1
// stands after that part, so that an allocation sorts and searches only what
// changed since the last one. A change from outside makes it forget both for
// good. Main thread only.
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace Krd_ns {

// Where a first-fit search from address 1 stands after some ranges: the address it went on from and
// the widest gap it passed.
struct TRangeSearchState
{
    quint32 at = 1;
    quint32 widestGap = 0;
};

template <class T> class TProviderList
{
    using Items = std::deque<T*>;

public:
    using value_type = T*;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_reference = T* const&;
    using reference = const_reference;
    using const_iterator = typename Items::const_iterator;
    using iterator = const_iterator;
    using const_reverse_iterator = typename Items::const_reverse_iterator;
    using reverse_iterator = const_reverse_iterator;

    TProviderList() = default;
    TProviderList(std::initializer_list<T*> items) : m_items(items), m_foreign(true) {}
    template <class It> TProviderList(It first, It last) : m_items(first, last), m_foreign(true) {}
    // A copy is no domain's list: its providers do not know they stand in it.
    TProviderList(const TProviderList& other) : m_items(other.m_items), m_foreign(true) {}
    TProviderList& operator=(const TProviderList& other)
    {
        m_items = other.m_items;
        ChangedFromOutside();
        return *this;
    }
    TProviderList& operator=(std::initializer_list<T*> items)
    {
        m_items = items;
        ChangedFromOutside();
        return *this;
    }

    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const_iterator cbegin() const { return m_items.begin(); }
    const_iterator cend() const { return m_items.end(); }
    const_reverse_iterator rbegin() const { return m_items.rbegin(); }
    const_reverse_iterator rend() const { return m_items.rend(); }
    size_type size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T* operator[](size_type i) const { return m_items[i]; }
    T* front() const { return m_items.front(); }
    T* back() const { return m_items.back(); }
    friend bool operator==(const TProviderList& a, const TProviderList& b) { return a.m_items == b.m_items; }

    // Changes from outside.
    void push_back(T* item)
    {
        ChangedFromOutside();
        m_items.push_back(item);
    }
    const_iterator erase(const_iterator at)
    {
        ChangedFromOutside();
        return m_items.erase(at);
    }
    const_iterator erase(const_iterator first, const_iterator last)
    {
        ChangedFromOutside();
        return m_items.erase(first, last);
    }
    void clear()
    {
        ChangedFromOutside();
        m_items.clear();
    }
    // Takes every entry of the item out.
    void EraseAll(const T* item)
    {
        ChangedFromOutside();
        m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
    }

    // The providers' own entries. A provider that does not tell of its changes (one bound to
    // another's base word) ends the tracking of the order for good.
    void Enter(T* item, bool tellsChanges)
    {
        if (!tellsChanges)
            m_untold = true;
        ++m_version;
        m_items.push_back(item);
    }
    // Takes the item out, searching from the back; true when it was there.
    bool Leave(const T* item)
    {
        const auto at = std::find(m_items.rbegin(), m_items.rend(), item);
        if (at == m_items.rend())
            return false;
        const size_type index = size_type(std::distance(m_items.begin(), std::next(at).base()));
        m_items.erase(std::next(at).base());
        ++m_version;
        // What stays keeps its order; the search passes the ranges before the gap as before.
        if (index < m_ordered)
            --m_ordered;
        Forget(index);
        return true;
    }
    // Whether the list holds a provider that entered it where its own record says so: taken from
    // the record unless the list was changed from outside.
    bool Holds(const T* item, bool recorded) const
    {
        if (!m_foreign)
            return recorded;
        return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
    }
    // The address or size of an item changed (or may change through a pointer just handed out).
    void Changed(const T* item)
    {
        if (m_ordered == 0)
            return;
        // The items after the ordered part are compared afresh by the next sort anyway.
        const auto at = std::find(m_items.rbegin(), m_items.rend() - difference_type(m_ordered), item);
        if (at != m_items.rend() - difference_type(m_ordered))
            return;
        const auto inOrdered = std::find(m_items.begin(), m_items.begin() + difference_type(m_ordered), item);
        const size_type index = size_type(inOrdered - m_items.begin());
        m_ordered = std::min(m_ordered, index);
        Forget(index);
    }
    // Lists of a domain track their order: their providers tell them of every change.
    void TrackOrder() { m_tracking = true; }
    // Changes with every entry, removal and reordering, so that what was found in the list can be
    // known to still hold.
    quint64 Version() const { return m_version; }

    // Stable sort: ascending by before, ranges that compare equal keep their order.
    template <class Before> void Sort(Before before)
    {
        // Each allocation sorts its domain's list, which the last one left in order but for the
        // range it appended: the few out of place go in one by one after the equal ones before
        // them, which is where a stable sort puts them; a list mostly out of order is sorted whole.
        constexpr difference_type InsertLimit = 16;
        const bool tracked = Tracked();
        ++m_version;
        // The search for the first item out of order starts at the last one known in order.
        const auto from = m_items.begin() + difference_type(tracked && m_ordered > 0 ? m_ordered - 1 : 0);
        const auto sortedEnd = std::is_sorted_until(from, m_items.end(), before);
        size_type firstMoved = size_type(sortedEnd - m_items.begin());
        if (sortedEnd != m_items.end()) {
            if (m_items.end() - sortedEnd > InsertLimit) {
                std::stable_sort(m_items.begin(), m_items.end(), before);
                firstMoved = 0;
            } else {
                for (auto it = sortedEnd; it != m_items.end(); ++it) {
                    T* const item = *it;
                    const auto at = std::upper_bound(m_items.begin(), it, item, before);
                    firstMoved = std::min(firstMoved, size_type(at - m_items.begin()));
                    std::move_backward(at, it, std::next(it));
                    *at = item;
                }
            }
        }
        if (!tracked)
            return;
        m_ordered = m_items.size();
        Forget(firstMoved);
    }

    // Where a search from 1 stands after the whole list, which the last sort left in order, with
    // step taking the state past one range; null where the list does not track its order or
    // changed since that sort.
    template <class Step> const TRangeSearchState* SearchStateInOrder(Step step)
    {
        if (!Tracked() || m_ordered != m_items.size())
            return nullptr;
        if (m_states.empty())
            m_states.push_back(TRangeSearchState{});
        for (size_type i = m_states.size() - 1; i < m_items.size(); ++i)
            m_states.push_back(step(m_states.back(), m_items[i]));
        return &m_states.back();
    }

private:
    bool Tracked() const { return m_tracking && !m_foreign && !m_untold; }
    void ChangedFromOutside()
    {
        ++m_version;
        m_foreign = true;
        m_ordered = 0;
        m_states.clear();
    }
    // The search states from the item at index on no longer hold.
    void Forget(size_type index)
    {
        if (m_states.size() > index + 1)
            m_states.resize(index + 1);
    }

    Items m_items;
    quint64 m_version = 0;
    // Changed from outside at some time: the providers' records of where they stand may be wrong.
    bool m_foreign = false;
    // Some provider that does not tell of its changes entered.
    bool m_untold = false;
    bool m_tracking = false;
    // The items before this index are in order and none of them changed since it was found.
    size_type m_ordered = 0;
    // m_states[k]: the search from 1 after the first k ordered items.
    std::vector<TRangeSearchState> m_states;
};

} // namespace Krd_ns
