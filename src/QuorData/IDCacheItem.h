#pragma once
// One side of the item register's two-way cache: the items of the other side
// that this item is linked to. Most items have one link, which the item holds
// in place; a link set is made from the second on. A copy takes the links
// over (the caches only ever relocate their items).
#include "FlatHashMap.h"

#include <set>

namespace Bo_ns {

// The link set of one side: ordered by address unless the owner of the cache
// names another set for a side whose links are never asked for in order.
template <class Self, class Other> struct TIDCacheLinks
{
    using type = std::set<Other*>;
};

template <class Self, class Other> class TIDCacheItem
{
public:
    // Both sides keep their slots as entries go, until the cache is cleared at its data world's
    // end: a cache that halved its slots as items left doubled them back, moving every entry, as
    // the next ones came.
    using OtherCache = TFlatHashMap<Other*, TIDCacheItem<Other, Self>, TFlatHashSlots::Kept>;
    using Links = typename TIDCacheLinks<Self, Other>::type;

    enum : unsigned
    {
        ciNeedsRebuild = 0x01
    };

    TIDCacheItem() = default;
    TIDCacheItem(OtherCache* otherCache, Self* item) : m_otherCache(otherCache), m_item(item) {}

    // Calls f(other) for every linked item, in the set's order.
    template <class F> void ForEachLink(F f) const
    {
        if (m_single)
            f(m_single);
        else if (m_links)
            forEachIn(*m_links, f);
    }

    // The first link in the set's order (for an ordered side), null without links.
    Other* FirstLink() const { return m_single ? m_single : m_links ? *m_links->begin() : nullptr; }

    // Adds the other item; with the mirror flag, this item to the other's links too.
    void Link(Other* other, bool mirror)
    {
        if (m_links) {
            m_links->insert(other);
        } else if (!m_single || m_single == other) {
            m_single = other;
        } else {
            m_links = new Links();
            m_links->insert(m_single);
            m_links->insert(other);
            m_single = nullptr;
        }
        if (mirror && m_otherCache)
            if (TIDCacheItem<Other, Self>* entry = m_otherCache->find(other))
                entry->Link(m_item, false);
    }

    void Unlink(Other* other)
    {
        if (m_single) {
            if (m_single == other)
                m_single = nullptr;
            return;
        }
        if (!m_links)
            return;
        m_links->erase(other);
        if (m_links->empty()) {
            delete m_links;
            m_links = nullptr;
        }
    }

    // Leaves every linked item's links and forgets its own; marks itself for
    // the next rebuild.
    void UnlinkAll()
    {
        if (m_otherCache) {
            ForEachLink([this](Other* other) {
                if (TIDCacheItem<Other, Self>* entry = m_otherCache->find(other))
                    entry->Unlink(m_item);
            });
        }
        Free();
        m_flags |= ciNeedsRebuild;
    }

    // Frees the link set; the owning cache calls it when it drops the item.
    void Free()
    {
        delete m_links;
        m_links = nullptr;
        m_single = nullptr;
    }

    Self* GetItem() const { return m_item; }
    bool NeedsRebuild() const { return (m_flags & ciNeedsRebuild) != 0; }
    void SetNeedsRebuild(bool on)
    {
        if (on)
            m_flags |= ciNeedsRebuild;
        else
            m_flags &= ~unsigned(ciNeedsRebuild);
    }

private:
    template <class F> static void forEachIn(const Links& links, F& f)
    {
        if constexpr (requires { links.forEach(f); })
            links.forEach(f);
        else
            for (Other* other : links)
                f(other);
    }

    OtherCache* m_otherCache = nullptr;
    // The only link, or null; with two or more they are all in m_links.
    Other* m_single = nullptr;
    Links* m_links = nullptr;
    Self* m_item = nullptr;
    unsigned m_flags = ciNeedsRebuild;
};

} // namespace Bo_ns
