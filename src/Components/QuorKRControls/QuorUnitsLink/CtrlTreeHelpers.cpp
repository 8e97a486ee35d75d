#include "CtrlTreeHelpers.h"

#include <QCursor>
#include <QFrame>
#include <QLineEdit>
#include <QTreeView>

bool AreNodeAndParentsVisible(const QTreeView* tree, const QModelIndex& node)
{
    if (!tree || !node.isValid())
        return true;
    for (QModelIndex index = node; index.isValid(); index = index.parent())
        if (tree->isRowHidden(index.row(), index.parent()))
            return false;
    return true;
}

bool IsMouseOverNode(const QTreeView* tree, const QPoint& pos)
{
    if (!tree)
        return false;
    const QModelIndex hit = tree->indexAt(pos);
    // Beside the item (indent, blank right of the last column) is not on it.
    return hit.isValid() && tree->visualRect(hit).contains(pos);
}

bool IsMouseOverNode(const QTreeView* tree)
{
    return tree && IsMouseOverNode(tree, tree->viewport()->mapFromGlobal(QCursor::pos()));
}

void SetFlatLook(QWidget* control)
{
    if (!control)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setFrame(false);
    if (auto* frame = qobject_cast<QFrame*>(control))
        frame->setFrameShape(QFrame::NoFrame);
    QPalette palette = control->palette();
    const QColor face = palette.color(QPalette::Button);
    palette.setColor(QPalette::Base, face);
    palette.setColor(QPalette::Window, face);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}
