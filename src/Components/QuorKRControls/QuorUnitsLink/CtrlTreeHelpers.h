#pragma once
// Small helpers the source frames share for their trees and link fields. Main thread only.
#include <QModelIndex>
#include <QPoint>

class QTreeView;
class QWidget;

// True when the node and each of its ancestors below the root are shown (not hidden rows); true
// for no node.
bool AreNodeAndParentsVisible(const QTreeView* tree, const QModelIndex& node);
// True when the point (viewport coordinates) lies on a node's item.
bool IsMouseOverNode(const QTreeView* tree, const QPoint& pos);
// The same at the mouse's present position.
bool IsMouseOverNode(const QTreeView* tree);
// The flat look of the link fields: no frame, the button face as background.
void SetFlatLook(QWidget* control);
