#pragma once
// A small tree of plain block objects for the identity tests: each node holds
// one number and owns its children; a node's children are found by sibling ID
// through the parent's children set.
#include "BlockFilter.h"
#include "BlockObject.h"

#include <memory>
#include <vector>

namespace identtest {

class TNode : public Bo_ns::TBlockObject
{
public:
    explicit TNode(Bo_ns::IBlockObject* parent, quint32 id = 0, quint32 options = 0)
        : Bo_ns::TBlockObject(parent, id, false, options)
    {
    }

    TNode* Add(quint32 id)
    {
        m_children.push_back(std::make_unique<TNode>(this, id));
        return m_children.back().get();
    }
    // Destroys the child (and its subtree).
    void Remove(TNode* child)
    {
        for (auto it = m_children.begin(); it != m_children.end(); ++it)
            if (it->get() == child) {
                m_children.erase(it);
                return;
            }
    }

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override
    {
        Bo_ns::TBlockFilter* values = filter;
        const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
        values->DoIOInt32(u"Value", Value);
        EndIOBlock(values);
        return state;
    }

    qint32 Value = 0;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("identtest::TNode"); }

private:
    std::vector<std::unique_ptr<TNode>> m_children;
};

} // namespace identtest

#include "BOVector.h"

namespace identtest {

// A node that keeps further nodes in an object vector named "Items" (ID 2),
// and records the change notices that reach it.
class TOwner : public TNode
{
public:
    explicit TOwner(Bo_ns::IBlockObject* parent, quint32 id = 0)
        : TNode(parent, id), Items(this, 2, u"Items", 0)
    {
    }

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override
    {
        const qint16 state = TNode::DoIOObject(filter);
        Bo_ns::IBlockObject* items = &Items;
        filter->DoIONamedBO(u"&Items", items, 2);
        return state;
    }
    bool NotifyChanging(Bo_ns::IBlockObject* object) override
    {
        Changing.push_back(object);
        return Bo_ns::TBlockObject::NotifyChanging(object);
    }
    bool NotifyChanged(Bo_ns::IBlockObject* object) override
    {
        Changed.push_back(object);
        return Bo_ns::TBlockObject::NotifyChanged(object);
    }

    Bo_ns::TBOVector<TNode, 0, 0> Items;
    std::vector<Bo_ns::IBlockObject*> Changing;
    std::vector<Bo_ns::IBlockObject*> Changed;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("identtest::TOwner"); }
};

} // namespace identtest
