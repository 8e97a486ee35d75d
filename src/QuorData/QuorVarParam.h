#pragma once
// A small list of property values (most have up to four): class parameters, function
// parameters and presentation parameters.
#include "QuorPropertyData.h"

#include <initializer_list>
#include <memory>

namespace Bo_ns {

class TQuorVarParam
{
public:
    static constexpr int MaxCount = 4;

    TQuorVarParam() = default;
    explicit TQuorVarParam(const TQuorPropertyData &p0);
    TQuorVarParam(const TQuorPropertyData &p0, const TQuorPropertyData &p1);
    TQuorVarParam(const TQuorPropertyData &p0, const TQuorPropertyData &p1, const TQuorPropertyData &p2);
    TQuorVarParam(const TQuorPropertyData &p0, const TQuorPropertyData &p1, const TQuorPropertyData &p2,
                  const TQuorPropertyData &p3);
    // A longer list, for type definitions that carry more than four parameters.
    TQuorVarParam(std::initializer_list<TQuorPropertyData> items);
    // Copied with every description, class info and accessor that holds one: inline.
    TQuorVarParam(const TQuorVarParam &other) { CopyFrom(other); }
    TQuorVarParam(TQuorVarParam &&other) noexcept;
    TQuorVarParam &operator=(const TQuorVarParam &other);
    virtual ~TQuorVarParam() = default;

    void Assign(const TQuorVarParam &other);
    // Drops the own items and takes the other's array; the other is left empty.
    void TakeOver(TQuorVarParam &other);
    void Clear();

    int Count() const { return m_count; }
    const TQuorPropertyData &Get(int index) const
    {
        return index < 0 || index >= m_count ? TQuorPropertyData::Empty() : m_items[index];
    }
    const TQuorPropertyData &operator[](int index) const { return Get(index); }
    TQuorPropertyData *GetMutable(int index);

private:
    // Shares the other's items, or copies them where the other owns an object a copy must not share.
    void CopyFrom(const TQuorVarParam &other)
    {
        if (HoldsOwnedObject(other))
            CopyItemsOf(other);
        else
            m_items = other.m_items;
        m_count = other.m_count;
    }
    // Whether an item owns its object: a copy of such an item does not, so the copy's item differs.
    static bool HoldsOwnedObject(const TQuorVarParam &list)
    {
        for (int i = 0; i < list.m_count; ++i) {
            const TQuorPropertyData &item = list.m_items[i];
            if (item.GetType() == TQuorPropertyData::VT_USERDEFINED && (item.GetFlags() & TQuorPropertyData::pdOwnsObject))
                return true;
        }
        return false;
    }
    // The other list's items copied into an array of this list's own.
    void CopyItemsOf(const TQuorVarParam &other);

    // Shared by the copies: a list is copied with every description, class info and accessor
    // that holds it, far more often than it is changed, and copying its items copies their texts
    // too. GetMutable gives a list its own items first. A list holding an object it owns is
    // copied item by item, as the copies own none.
    std::shared_ptr<TQuorPropertyData[]> m_items;
    quint8 m_count = 0;
};

} // namespace Bo_ns
