#pragma once
// One cached XML class: its groups in the order of the class's group container, owned, and its
// block-filter flags.
#include "XMLPropGroup.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Bo_ns {

// The groups of a class as (group ID, group) pairs in container order; looked up by ID.
class TXMLPropGroupDefs
{
public:
    using Entry = std::pair<quint32, std::unique_ptr<TXMLPropGroup>>;
    using const_iterator = std::vector<Entry>::const_iterator;
    using iterator = std::vector<Entry>::iterator;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

    iterator find(quint32 id)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->first == id)
                return it;
        return m_entries.end();
    }
    const_iterator find(quint32 id) const { return const_cast<TXMLPropGroupDefs *>(this)->find(id); }
    std::size_t count(quint32 id) const { return find(id) == end() ? 0 : 1; }
    const std::unique_ptr<TXMLPropGroup> &at(quint32 id) const
    {
        const auto it = find(id);
        if (it == end())
            throw std::out_of_range("no XML property group of that ID");
        return it->second;
    }
    // The group of the ID; a new ID is appended behind the groups already there.
    std::unique_ptr<TXMLPropGroup> &operator[](quint32 id)
    {
        const auto it = find(id);
        if (it != end())
            return it->second;
        m_entries.emplace_back(id, nullptr);
        return m_entries.back().second;
    }

private:
    std::vector<Entry> m_entries;
};

class TXMLClassDef
{
public:
    TXMLPropGroupDefs Groups;
    quint32 BlockFilterFlags = 0;
};

} // namespace Bo_ns
