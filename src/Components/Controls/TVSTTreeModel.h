#pragma once
// The one lazy item model of the program's trees: nodes are made when the view first asks for
// them, initialised by their source on first use, and refreshed in place (rows inserted or
// removed at the end of their parent, records re-initialised with dataChanged), never reset, so
// expansion, scroll position, current index and selection survive a refresh. Main thread only.
#include <QAbstractItemModel>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The record a node carries for its source.
class TVSTNodeRecord
{
public:
    virtual ~TVSTNodeRecord() = default;
};

struct TVSTNode
{
    TVSTNode* Parent = nullptr;
    int Row = 0;
    int Level = -1; // -1: the invisible root
    bool Initialized = false;
    bool ChildrenInitialized = false;
    bool HasChildren = false;
    bool Multiline = false;
    bool ExpandOnInit = false;
    std::unique_ptr<TVSTNodeRecord> Data;
    std::vector<std::unique_ptr<TVSTNode>> Children;
};

// What fills the nodes: the visualizer of a controller or a frame's own node source.
class IVSTNodeSource
{
public:
    virtual void InitNode(TVSTNode* node, bool reinit) = 0;
    virtual int InitChildren(TVSTNode* node) = 0;
    virtual QVariant NodeData(TVSTNode* node, int column, int role) = 0;
    virtual Qt::ItemFlags NodeFlags(TVSTNode* node, int column) = 0;
    virtual bool SetNodeData(TVSTNode*, int, const QVariant&, int) { return false; }
    virtual void FreeNode(TVSTNode*) {}

protected:
    ~IVSTNodeSource() = default;
};

class TVSTTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TVSTTreeModel(QObject* parent = nullptr);
    ~TVSTTreeModel() override;

    void SetSource(IVSTNodeSource* source) { m_source = source; }
    IVSTNodeSource* GetSource() const { return m_source; }
    // Column captions; none: one column without a header text.
    void SetColumns(const QStringList& captions);
    int ColumnCount() const { return int(m_columns.size()); }

    // Adjusts the number of root nodes: surplus nodes go from the end, missing ones are appended.
    void SetRootNodeCount(int count);
    int GetRootNodeCount() const { return int(m_root.Children.size()); }
    // Re-initialises every initialised node in place (recursive), adjusting child counts.
    void ReinitAll();
    // Re-initialises one node (not its children) and repaints it.
    void ReinitNode(TVSTNode* node);
    // Drops every node (their records are freed through the source).
    void Clear();
    // Walks every node in order, initialising it when asked; the walk stops when fn answers false.
    void ForEachNode(const std::function<bool(TVSTNode*)>& fn, bool initialise);
    // Every node of the tree made now, children included (walks that must see all nodes).
    void InitAllNodes();

    TVSTNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(TVSTNode* node, int column = 0) const;
    TVSTNode* Root() { return &m_root; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void EnsureInit(TVSTNode* node) const;
    void EnsureChildren(TVSTNode* node) const;
    void ResizeChildren(TVSTNode* node, int count, bool notify);
    void ReinitChildren(TVSTNode* node);
    void FreeSubtree(TVSTNode* node);
    bool Walk(TVSTNode* node, const std::function<bool(TVSTNode*)>& fn, bool initialise);

    IVSTNodeSource* m_source = nullptr;
    QStringList m_columns;
    TVSTNode m_root;
};
