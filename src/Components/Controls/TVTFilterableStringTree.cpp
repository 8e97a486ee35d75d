#include "TVTFilterableStringTree.h"

#include "TQuorDragMimeData.h"
#include "TVSTItemDelegate.h"
#include "TVSTTreeModel.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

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
    OnSortColumn = nullptr;
}

void TVTFilterableStringTree::EnableTextFilter(bool on)
{
    if (m_textFilter == on)
        return;
    m_textFilter = on;
    if (on && !m_filterLabel) {
        m_filterLabel = new QLabel(viewport());
        m_filterLabel->setObjectName(QStringLiteral("FilterText"));
        m_filterLabel->setAutoFillBackground(true);
        m_filterLabel->setFrameShape(QFrame::Box);
        m_filterLabel->hide();
        // Rows that come later are filtered when the model has settled.
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &TVTFilterableStringTree::ScheduleFilter);
        connect(m_model, &QAbstractItemModel::dataChanged, this, &TVTFilterableStringTree::ScheduleFilter);
    }
    if (!on)
        SetFilterText(QString());
}

void TVTFilterableStringTree::SetFilterText(const QString& text)
{
    if (text == m_filterText)
        return;
    m_filterText = text;
    if (m_filterLabel) {
        m_filterLabel->setText(QStringLiteral(" Filter: %1 ").arg(text));
        m_filterLabel->adjustSize();
        PlaceFilterLabel();
        m_filterLabel->setVisible(!text.isEmpty());
    }
    ApplyFilter();
}

void TVTFilterableStringTree::PlaceFilterLabel()
{
    if (m_filterLabel)
        m_filterLabel->move(viewport()->width() - m_filterLabel->width() - 2,
                            viewport()->height() - m_filterLabel->height() - 2);
}

void TVTFilterableStringTree::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    PlaceFilterLabel();
}

void TVTFilterableStringTree::ScheduleFilter()
{
    if (m_filterText.isEmpty() || m_filterScheduled)
        return;
    m_filterScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_filterScheduled = false;
        ApplyFilter();
    });
}

void TVTFilterableStringTree::ApplyFilter()
{
    if (!m_textFilter)
        return;
    // The rows hidden before are shown again; an empty text walks no further, so that a lazy
    // tree makes no nodes for it. Hiding rows sends no model signals: no new schedule.
    for (const QPersistentModelIndex& hidden : std::exchange(m_filteredRows, {}))
        if (hidden.isValid())
            setRowHidden(hidden.row(), hidden.parent(), false);
    if (!m_filterText.isEmpty())
        FilterRows(QModelIndex(), m_filterText);
}

bool TVTFilterableStringTree::FilterRows(const QModelIndex& parent, const QString& text)
{
    bool anyShown = false;
    const int rows = m_model->rowCount(parent);
    const int columns = m_model->columnCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex first = m_model->index(row, 0, parent);
        bool shown = false;
        for (int column = 0; column < columns && !shown; ++column)
            shown = m_model->index(row, column, parent).data(Qt::DisplayRole).toString().contains(text,
                                                                                               Qt::CaseInsensitive);
        // The children are walked below a match too, so that their own rows are set.
        if (m_model->hasChildren(first) && FilterRows(first, text))
            shown = true;
        if (!shown && !isRowHidden(row, parent)) {
            setRowHidden(row, parent, true);
            m_filteredRows.push_back(QPersistentModelIndex(first));
        }
        anyShown = anyShown || shown;
    }
    return anyShown;
}

void TVTFilterableStringTree::keyPressEvent(QKeyEvent* event)
{
    if (m_textFilter && !m_editing) {
        const QString typed = event->text();
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (event->key() == Qt::Key_Escape && !m_filterText.isEmpty()) {
            SetFilterText(QString());
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Backspace && !m_filterText.isEmpty()) {
            SetFilterText(m_filterText.chopped(1));
            event->accept();
            return;
        }
        if (plain && typed.size() == 1 && typed.at(0).isPrint() && !(typed == u" " && m_filterText.isEmpty())) {
            SetFilterText(m_filterText + typed);
            event->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void TVTFilterableStringTree::EnableHeaderSort(bool on)
{
    header()->setSectionsClickable(on);
    header()->setSortIndicatorShown(on);
    disconnect(header(), &QHeaderView::sortIndicatorChanged, this, nullptr);
    if (!on)
        return;
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        if (OnSortColumn && column >= 0)
            OnSortColumn(column, order);
        ApplyFilter();
    });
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
