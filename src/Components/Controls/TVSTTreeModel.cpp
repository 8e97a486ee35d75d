/*
 * Serves a lazily built tree of nodes as a Qt item model. The node source supplies the content:
 * InitNode fills a node's record, InitChildren gives its child count and NodeData answers the
 * roles; the number of root nodes comes from SetRootNodeCount instead. An index carries a raw
 * pointer to its node and so is good only while that node lives. ResizeChildren adds and removes
 * rows at the end of a parent, which leaves the Row and address of the remaining nodes unchanged.
 */
#include "TVSTTreeModel.h"

TVSTTreeModel::TVSTTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    // With both flags set, the lazy steps skip the root, so the source is not asked to fill it or
    // count its children.
    m_root.Initialized = true;
    m_root.ChildrenInitialized = true;
}

TVSTTreeModel::~TVSTTreeModel()
{
    // Freeing calls the source once more for the remaining nodes, so a source that dies earlier
    // must first be taken off with SetSource(nullptr).
    FreeSubtree(&m_root);
}

void TVSTTreeModel::SetColumns(const QStringList& captions)
{
    // Both counts are at least 1, because a model without captions still shows one column. Going
    // from no captions to three announces columns 1 and 2 as new; going from none to one announces
    // no insertion.
    const int before = columnCount();
    const int after = std::max<int>(1, int(captions.size()));
    if (after > before)
        beginInsertColumns(QModelIndex(), before, after - 1);
    else if (after < before)
        beginRemoveColumns(QModelIndex(), after, before - 1);
    m_columns = captions;
    if (after > before)
        endInsertColumns();
    else if (after < before)
        endRemoveColumns();
    emit headerDataChanged(Qt::Horizontal, 0, after - 1);
}

void TVSTTreeModel::FreeSubtree(TVSTNode* node)
{
    // Children go before their parent, so FreeNode can still reach the parent's record through
    // node->Parent.
    for (auto& child : node->Children)
        FreeSubtree(child.get());
    if (node != &m_root && m_source)
        m_source->FreeNode(node);
    node->Data.reset();
}

void TVSTTreeModel::ResizeChildren(TVSTNode* node, int count, bool notify)
{
    const int old = int(node->Children.size());
    count = std::max(count, 0);
    if (count == old)
        return;
    const QModelIndex parentIndex = node == &m_root ? QModelIndex() : IndexOf(node);
    if (count > old) {
        if (notify)
            beginInsertRows(parentIndex, old, count - 1);
        for (int row = old; row < count; ++row) {
            auto child = std::make_unique<TVSTNode>();
            child->Parent = node;
            child->Row = row;
            child->Level = node->Level + 1;
            node->Children.push_back(std::move(child));
        }
        if (notify)
            endInsertRows();
        return;
    }
    if (notify)
        beginRemoveRows(parentIndex, count, old - 1);
    // The source sees the surplus nodes while they are still linked; the resize below then
    // destroys them. Shrinking from 5 to 3 frees rows 3 and 4.
    for (int row = count; row < old; ++row)
        FreeSubtree(node->Children[size_t(row)].get());
    node->Children.resize(size_t(count));
    if (notify)
        endRemoveRows();
}

void TVSTTreeModel::SetRootNodeCount(int count)
{
    ResizeChildren(&m_root, count, true);
}

void TVSTTreeModel::EnsureInit(TVSTNode* node) const
{
    if (node->Initialized || !m_source)
        return;
    // Set before the call, so that a source which asks the model about this node from within
    // InitNode does not start the initialisation again.
    node->Initialized = true;
    m_source->InitNode(node, false);
}

void TVSTTreeModel::EnsureChildren(TVSTNode* node) const
{
    EnsureInit(node);
    if (node->ChildrenInitialized)
        return;
    node->ChildrenInitialized = true;
    const int count = node->HasChildren && m_source ? m_source->InitChildren(node) : 0;
    // First sight of the children: the view has not seen any row of them yet.
    const_cast<TVSTTreeModel*>(this)->ResizeChildren(node, count, false);
}

void TVSTTreeModel::ReinitChildren(TVSTNode* node)
{
    if (!node->ChildrenInitialized)
        return;
    // The root's count is the caller's (SetRootNodeCount); a node's comes from its source.
    if (node != &m_root)
        ResizeChildren(node, node->HasChildren && m_source ? m_source->InitChildren(node) : 0, true);
    int first = -1;
    for (auto& child : node->Children) {
        // The child is refreshed before the recursion below, which relies on its new HasChildren
        // to ask for the right child count. Nodes not yet initialised stay lazy.
        if (child->Initialized && m_source) {
            m_source->InitNode(child.get(), true);
            if (first < 0)
                first = child->Row;
        }
        ReinitChildren(child.get());
    }
    // One signal covers the span from the first refreshed row to the last child, rather than one
    // signal for each row.
    if (first >= 0 && !node->Children.empty())
        emit dataChanged(IndexOf(node->Children[size_t(first)].get(), 0),
                         IndexOf(node->Children.back().get(), columnCount() - 1));
}

void TVSTTreeModel::ReinitAll()
{
    ReinitChildren(&m_root);
}

void TVSTTreeModel::ReinitNode(TVSTNode* node)
{
    if (!node || node == &m_root || !m_source)
        return;
    node->Initialized = true;
    m_source->InitNode(node, true);
    if (node->ChildrenInitialized)
        ResizeChildren(node, node->HasChildren ? m_source->InitChildren(node) : 0, true);
    emit dataChanged(IndexOf(node, 0), IndexOf(node, columnCount() - 1));
}

void TVSTTreeModel::Clear()
{
    beginResetModel();
    FreeSubtree(&m_root);
    m_root.Children.clear();
    endResetModel();
}

bool TVSTTreeModel::Walk(TVSTNode* node, const std::function<bool(TVSTNode*)>& fn, bool initialise)
{
    if (initialise)
        EnsureChildren(node);
    // Walks by position and reads the size again on each turn, because fn may change the list and
    // an iterator would not survive that. A node is visited before its children, and a false
    // answer ends the walk on all levels.
    for (size_t i = 0; i < node->Children.size(); ++i) {
        TVSTNode* child = node->Children[i].get();
        if (initialise)
            EnsureInit(child);
        if (!fn(child))
            return false;
        if (!Walk(child, fn, initialise))
            return false;
    }
    return true;
}

void TVSTTreeModel::ForEachNode(const std::function<bool(TVSTNode*)>& fn, bool initialise)
{
    Walk(&m_root, fn, initialise);
}

void TVSTTreeModel::InitAllNodes()
{
    ForEachNode([](TVSTNode*) { return true; }, true);
}

TVSTNode* TVSTTreeModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TVSTNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TVSTTreeModel::IndexOf(TVSTNode* node, int column) const
{
    if (!node || node == &m_root)
        return QModelIndex();
    return createIndex(node->Row, column, node);
}

QModelIndex TVSTTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    auto* node = parent.isValid() ? NodeOf(parent) : const_cast<TVSTNode*>(&m_root);
    if (!node || column < 0 || column >= columnCount())
        return QModelIndex();
    // The children must be made before the range test, since their number is not known until then.
    EnsureChildren(node);
    if (row < 0 || row >= int(node->Children.size()))
        return QModelIndex();
    TVSTNode* child = node->Children[size_t(row)].get();
    EnsureInit(child);
    return createIndex(row, column, child);
}

QModelIndex TVSTTreeModel::parent(const QModelIndex& child) const
{
    TVSTNode* node = NodeOf(child);
    if (!node || !node->Parent || node->Parent == &m_root)
        return QModelIndex();
    return createIndex(node->Parent->Row, 0, node->Parent);
}

int TVSTTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    auto* node = parent.isValid() ? NodeOf(parent) : const_cast<TVSTNode*>(&m_root);
    EnsureChildren(node);
    return int(node->Children.size());
}

int TVSTTreeModel::columnCount(const QModelIndex&) const
{
    return std::max<int>(1, int(m_columns.size()));
}

bool TVSTTreeModel::hasChildren(const QModelIndex& parent) const
{
    auto* node = parent.isValid() ? NodeOf(parent) : const_cast<TVSTNode*>(&m_root);
    if (parent.column() > 0)
        return false;
    EnsureInit(node);
    // Until the children are made, the flag set by InitNode answers, so a view can draw the expand
    // mark without building the branch. Afterwards the real list decides.
    return node->ChildrenInitialized ? !node->Children.empty() : node->HasChildren;
}

QVariant TVSTTreeModel::data(const QModelIndex& index, int role) const
{
    TVSTNode* node = NodeOf(index);
    if (!node || !m_source)
        return QVariant();
    EnsureInit(node);
    return m_source->NodeData(node, index.column(), role);
}

bool TVSTTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TVSTNode* node = NodeOf(index);
    return node && m_source && m_source->SetNodeData(node, index.column(), value, role);
}

Qt::ItemFlags TVSTTreeModel::flags(const QModelIndex& index) const
{
    TVSTNode* node = NodeOf(index);
    if (!node || !m_source)
        return Qt::NoItemFlags;
    EnsureInit(node);
    return m_source->NodeFlags(node, index.column());
}

QVariant TVSTTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return m_columns.value(section);
}
