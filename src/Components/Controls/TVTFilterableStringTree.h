#pragma once
// The tree view of the program's lists and trees: a QTreeView over its own lazy model with the
// program's cell painter. Frames and visualizers fill it through the model's node source and
// take part in its editing through the hooks below; every hook is optional.
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

#include <functional>
#include <vector>

class QLabel;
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

    // With it, an edit running when the focus leaves the tree is accepted; without, cancelled.
    bool AutoAcceptEditChange() const { return m_autoAcceptEditChange; }
    void SetAutoAcceptEditChange(bool on) { m_autoAcceptEditChange = on; }
    bool IsEditing() const { return m_editing; }
    // Ends the running edit, taking (accept) or dropping its text; false without one.
    bool EndEditNode();
    bool CancelEditNode();

    // Asked before an edit starts; allowed comes in true.
    std::function<void(const QModelIndex& index, bool& allowed)> OnEditing;
    // The editor of a cell, or none for the tree's own line edit.
    std::function<QWidget*(const QModelIndex& index, QWidget* parent)> OnCreateEditor;
    // The editor's content is taken (the edit is being accepted).
    std::function<void(const QModelIndex& index, QWidget* editor)> OnEditChanged;
    // The edit ended, accepted or cancelled; exactly one of them per edit that started.
    std::function<void(const QModelIndex& index)> OnEdited;
    std::function<void(int column)> OnEditCancelled;

    // Drag and drop; with the hooks set the tree starts drags and takes drops only through them.
    // A drag leaves the pressed node (viewport coordinates of the press).
    std::function<void(const QPoint& pressPos)> OnStartDrag;
    // state 0 enter, 1 leave, 2 move; answers whether a drop there is accepted.
    std::function<bool(const QMimeData* data, Qt::KeyboardModifiers modifiers, int state, const QPoint& pos)>
        OnDragOver;
    std::function<void(const QMimeData* data, Qt::KeyboardModifiers modifiers, const QPoint& pos)> OnDragDrop;
    void EnableDragging(bool on);

    // The text filter of a tree whose rows its frame fills itself (a controller's visualizer
    // keeps its own hidden rows, so its trees leave it off): typing while the tree has the focus
    // builds the text, Backspace takes one character off, Esc clears it. A row stays shown when a
    // text of one of its columns contains the filter text (case ignored) or one of its children
    // stays shown.
    void EnableTextFilter(bool on);
    bool TextFilterEnabled() const { return m_textFilter; }
    void SetFilterText(const QString& text);
    const QString& FilterText() const { return m_filterText; }
    // Hides and shows the rows for the filter text again (a frame calls it after a refresh; new
    // rows have it applied by themselves).
    void ApplyFilter();

    // Sorting by the header: a click on a column's caption sorts by it, a second click the other
    // way; the frame orders its rows in the hook.
    void EnableHeaderSort(bool on);
    std::function<void(int column, Qt::SortOrder order)> OnSortColumn;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TVSTItemDelegate;
    int CountVisible(const QModelIndex& parent) const;
    // Applies the filter below a parent; answers whether a row there stays shown.
    bool FilterRows(const QModelIndex& parent, const QString& text);
    void ScheduleFilter();
    void PlaceFilterLabel();
    // The delegate asks whether an edit starts and makes its editor; none: no edit.
    QWidget* BeginEdit(const QModelIndex& index, QWidget* parent, const std::function<QWidget*()>& ownEditor);
    // The delegate takes the editor's content.
    bool TakeEditorData(QWidget* editor, const QModelIndex& index);
    // An editor the hook made is filled by its maker, never from the cell.
    bool IsHookEditor(QWidget* editor) const { return m_editing && editor == m_editor && m_hookEditor; }
    // The delegate's editor lost the focus to a widget outside the tree.
    void EditorLeftTree(QWidget* editor);
    void FinishEdit(QWidget* editor);

    TVSTTreeModel* m_model;
    TVSTItemDelegate* m_delegate;
    int m_defaultNodeHeight = 18;
    bool m_autoAcceptEditChange = true;
    bool m_editing = false;
    bool m_committed = false;
    bool m_hookEditor = false;
    QPersistentModelIndex m_editIndex;
    QPointer<QWidget> m_editor;
    QWidget* m_editorKey = nullptr;
    QPoint m_pressPos;
    bool m_textFilter = false;
    bool m_filterScheduled = false;
    QString m_filterText;
    // The rows the filter hid, shown again before it applies anew.
    std::vector<QPersistentModelIndex> m_filteredRows;
    QLabel* m_filterLabel = nullptr;
};
