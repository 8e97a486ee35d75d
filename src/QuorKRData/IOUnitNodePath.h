#pragma once
// A path through the unit network of a device: the unit numbers in order,
// each at most once. Shared by the path search and the device's routing tables.
#include <QString>
#include <QtGlobal>

#include <set>
#include <vector>

namespace Krd_ns {

struct TPathNode
{
    quint32 Node = 0;
    // The ports facing the previous and the next unit; only their low 16 bits are the port.
    qint32 InPort = 0;
    qint32 OutPort = 0;
};

class TNodePath
{
public:
    TNodePath() { m_nodes.reserve(10); }

    // Appends the unit unless the path holds it already.
    void AddNode(quint32 node)
    {
        if (m_members.insert(node).second)
            m_nodes.push_back({node, 0, 0});
    }
    quint32 LastNode() const { return m_nodes.empty() ? 0 : m_nodes.back().Node; }
    bool Contains(quint32 node) const { return m_members.count(node) != 0; }
    quint32 Length() const { return quint32(m_nodes.size()); }
    const std::vector<TPathNode>& Nodes() const { return m_nodes; }
    std::vector<TPathNode>& Nodes() { return m_nodes; }
    // "%d - " per unit.
    QString GetText() const
    {
        QString text;
        for (const TPathNode& node : m_nodes)
            text += QStringLiteral("%1 - ").arg(node.Node);
        return text;
    }

private:
    std::vector<TPathNode> m_nodes;
    std::set<quint32> m_members;
};

} // namespace Krd_ns
