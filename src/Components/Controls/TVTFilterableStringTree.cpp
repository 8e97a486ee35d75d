#include "TVTFilterableStringTree.h"

#include "TQuorDragMimeData.h"
#include "TVSTItemDelegate.h"
#include "TVSTTreeModel.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>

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

TVTFilterableStringTree::~TVTFilterableStringTree()
{
    // The hooks' owners may be gone already; an editor closed now reports to nobody.
    OnEditing = nullptr;
    OnCreateEditor = nullptr;
    OnEditChanged = nullptr;
    OnEdited = nullptr;
    OnEditCancelled = nullptr;
    OnStartDrag = nullptr;
    OnDragOver = nullptr;
    OnDragDrop = nullptr;
}

void TVTFilterableStringTree::EnableDragging(bool on)
{
    setDragEnabled(on);
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

void TVTFilterableStringTree::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

void TVTFilterableStringTree::startDrag(Qt::DropActions supportedActions)
{
    if (OnStartDrag)
        OnStartDrag(m_pressPos);
    else
        QTreeView::startDrag(supportedActions);
}

void TVTFilterableStringTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (!OnDragOver)
        return QTreeView::dragEnterEvent(event);
    const bool accept = OnDragOver(event->mimeData(), event->modifiers(), 0, event->position().toPoint());
    // Entering is always taken, so that the moves over other rows are asked too.
    event->setDropAction(Qt::MoveAction);
    event->setAccepted(accept || TQuorDragMimeData::DragObject(event->mimeData()) != nullptr);
}

void TVTFilterableStringTree::dragMoveEvent(QDragMoveEvent* event)
{
    if (!OnDragOver)
        return QTreeView::dragMoveEvent(event);
    const bool accept = OnDragOver(event->mimeData(), event->modifiers(), 2, event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->setAccepted(accept);
}

void TVTFilterableStringTree::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (!OnDragOver)
        return QTreeView::dragLeaveEvent(event);
    OnDragOver(nullptr, Qt::NoModifier, 1, QPoint(-1, -1));
    event->accept();
}

void TVTFilterableStringTree::dropEvent(QDropEvent* event)
{
    if (!OnDragDrop)
        return QTreeView::dropEvent(event);
    OnDragDrop(event->mimeData(), event->modifiers(), event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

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

QWidget* TVTFilterableStringTree::BeginEdit(const QModelIndex& index, QWidget* parent,
                                            const std::function<QWidget*()>& ownEditor)
{
    if (m_editing)
        return nullptr;
    bool allowed = true;
    if (OnEditing)
        OnEditing(index, allowed);
    if (!allowed)
        return nullptr;
    m_editing = true;
    m_committed = false;
    m_editIndex = index;
    QWidget* editor = nullptr;
    try {
        editor = OnCreateEditor ? OnCreateEditor(index, parent) : nullptr;
        m_hookEditor = editor != nullptr;
        if (!editor)
            editor = ownEditor();
    } catch (...) {
        editor = nullptr;
    }
    if (!editor) {
        // The edit was allowed but cannot run: it ends at once.
        m_editing = false;
        if (OnEditCancelled)
            OnEditCancelled(index.column());
        return nullptr;
    }
    m_editor = editor;
    m_editorKey = editor;
    // An editor that goes without being closed (its rows removed, the model cleared) ends the edit too.
    connect(editor, &QObject::destroyed, this, [this, editor]() {
        if (m_editing && m_editorKey == editor)
            FinishEdit(editor);
    });
    return editor;
}

bool TVTFilterableStringTree::TakeEditorData(QWidget* editor, const QModelIndex& index)
{
    if (!m_editing || editor != m_editor)
        return false;
    m_committed = true;
    if (!OnEditChanged)
        return false;
    OnEditChanged(index, editor);
    return true;
}

void TVTFilterableStringTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool ours = m_editing && editor == m_editor;
    QTreeView::closeEditor(editor, hint);
    if (ours)
        FinishEdit(editor);
}

void TVTFilterableStringTree::FinishEdit(QWidget*)
{
    if (!m_editing)
        return;
    m_editing = false;
    m_editor = nullptr;
    m_editorKey = nullptr;
    const QModelIndex index = m_editIndex;
    const int column = m_editIndex.column();
    m_editIndex = QPersistentModelIndex();
    if (m_committed) {
        if (OnEdited)
            OnEdited(index);
    } else if (OnEditCancelled) {
        OnEditCancelled(column);
    }
}

bool TVTFilterableStringTree::EndEditNode()
{
    QWidget* editor = m_editor;
    if (!m_editing || !editor)
        return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    return true;
}

bool TVTFilterableStringTree::CancelEditNode()
{
    QWidget* editor = m_editor;
    if (!m_editing || !editor)
        return false;
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    return true;
}

void TVTFilterableStringTree::EditorLeftTree(QWidget*)
{
    if (m_autoAcceptEditChange)
        EndEditNode();
    else
        CancelEditNode();
}
