#include "TVTFilterableStringTree.h"

#include "TVSTItemDelegate.h"
#include "TVSTTreeModel.h"

#include <QHeaderView>

TVTFilterableStringTree::TVTFilterableStringTree(QWidget* parent)
    : QTreeView(parent), m_model(new TVSTTreeModel(this)), m_delegate(new TVSTItemDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Rows are 18 high unless measured (multi-line texts).
    setUniformRowHeights(false);
    header()->setVisible(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TVTFilterableStringTree::~TVTFilterableStringTree() = default;

int TVTFilterableStringTree::CountVisible(const QModelIndex& parent) const
{
    int count = 0;
    const int rows = m_model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        if (isRowHidden(row, parent))
            continue;
        ++count;
        const QModelIndex child = m_model->index(row, 0, parent);
        if (isExpanded(child))
            count += CountVisible(child);
    }
    return count;
}

int TVTFilterableStringTree::VisibleCount() const
{
    return CountVisible(QModelIndex());
}
