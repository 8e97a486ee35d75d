#pragma once
// The tree view of the program's lists and trees: a QTreeView over its own lazy model with the
// program's cell painter. Frames and visualizers fill it through the model's node source.
#include <QTreeView>

class TVSTItemDelegate;
class TVSTTreeModel;

class TVTFilterableStringTree : public QTreeView
{
    Q_OBJECT

public:
    explicit TVTFilterableStringTree(QWidget* parent = nullptr);
    ~TVTFilterableStringTree() override;

    TVSTTreeModel* Model() const { return m_model; }
    TVSTItemDelegate* Delegate() const { return m_delegate; }
    int DefaultNodeHeight() const { return m_defaultNodeHeight; }
    // The rows shown: the root rows and the rows of expanded nodes, hidden rows not counted.
    int VisibleCount() const;

private:
    int CountVisible(const QModelIndex& parent) const;

    TVSTTreeModel* m_model;
    TVSTItemDelegate* m_delegate;
    int m_defaultNodeHeight = 18;
};
