#pragma once
// The node records of a tree: one T per node, made in the node when it is first initialised,
// reset when it is initialised again and destroyed with the node. T derives from TVSTNodeRecord
// and has a Reset().
#include "TVSTTreeModel.h"

#include <QHeaderView>
#include <QString>
#include <QTreeView>

class QTreeView;

template <class T> class TVSTNodeDataHlpr
{
public:
    explicit TVSTNodeDataHlpr(QTreeView* tree) : m_tree(tree) {}
    virtual ~TVSTNodeDataHlpr() = default;
    virtual T* InitData(TVSTNode* node)
    {
        if (!node)
            return nullptr;
        node->Data = std::make_unique<T>();
        auto* data = static_cast<T*>(node->Data.get());
        data->Reset();
        return data;
    }
    virtual void FreeData(TVSTNode* node)
    {
        if (node)
            node->Data.reset();
    }
    virtual void FreeDataIfAssigned(TVSTNode* node)
    {
        if (node && node->Data)
            FreeData(node);
    }
    // With reinit the existing record is reset, else a new one is made.
    virtual T* GetData(TVSTNode* node, bool reinit)
    {
        if (reinit && node && node->Data) {
            auto* data = static_cast<T*>(node->Data.get());
            data->Reset();
            return data;
        }
        return InitData(node);
    }
    static T* GetNodeData(TVSTNode* node) { return node ? static_cast<T*>(node->Data.get()) : nullptr; }
    QTreeView* GetTree() const { return m_tree; }

private:
    QTreeView* m_tree;
};

template <class T> class TVSTNodeDataContainer : public TVSTNodeDataHlpr<T>
{
public:
    using TVSTNodeDataHlpr<T>::TVSTNodeDataHlpr;
};

// One column definition of a tree's header.
struct TVSTHeaderInfo
{
    QString Caption;
    int Width = 0;
    // Column options: 0x1 resizable by the user.
    uint32_t Options = 0;
};
