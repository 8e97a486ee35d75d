/*
 * Connects an edit controller to a tree: it fills the tree's model as its node source and reports
 * selection, clicks, keys, edits and drags back. A refresh runs from DoClearView, which lets go of
 * the objects, to DoUpdateView, which re-initialises the nodes and then restores visibility,
 * expansion and selection. Nodes and controller objects are matched by the flat index in the
 * node's record. FUpdateCount and FWritingSelection keep changes made from here from being written
 * back to the controller. The hooks capture this object, so ReleaseController has to take them off
 * before it goes.
 */
#include "TVSTVisualizer.h"

#include "IVSTInplaceEdit.h"
#include "TQuorDragMimeData.h"
#include "TVSTItemDelegate.h"
#include "TVTFilterableStringTree.h"

#include "TQuorCellColors.h"
#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "MsgTarget.h"

#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

using namespace Bo_ns;

namespace {
// 0x00BBGGRR as a colour.
QColor FromBGR(uint32_t value)
{
    // Red sits in the lowest byte: 0x008080F0 becomes red 0xF0, green 0x80, blue 0x80. The top
    // byte is ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Hands the events of a watched object to a function; the event goes on unless it answers true.
class EventHook : public QObject
{
public:
    // The parent owns the hook, and Qt drops a destroyed filter from the object it watches. The
    // function is called without a test, so it must not be empty.
    EventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> onEvent)
        : QObject(parent), m_onEvent(std::move(onEvent))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override { return m_onEvent(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_onEvent;
};

// The check-state ordinals of the controller's message: 0 unchecked, 2 checked, 4 mixed.
int CheckOrdinal(const QVariant& value)
{
    // Qt numbers the mixed state 1 and the controller's message uses 4, so the value cannot be
    // passed through as it is. An empty variant converts to 0 and counts as unchecked.
    switch (Qt::CheckState(value.toInt())) {
    case Qt::Checked: return 2;
    case Qt::PartiallyChecked: return 4;
    default: return 0;
    }
}
} // namespace

TVSTVisualizer::TVSTVisualizer(TQuorEditControllerBase* controller, TVTFilterableStringTree* tree)
    : TVisualizerBase(controller), FTree(tree), FNodeData(tree)
{
    if (!FTree)
        return;
    // Nodes left from an earlier source are dropped while that source is still set, because the
    // model frees their records through it.
    FTree->Model()->SetRootNodeCount(0);
    FTree->Model()->SetSource(this);
    FTree->Delegate()->OnAfterItemPaint = [this](QPainter& painter, const QModelIndex& index,
                                                 const QRect& rect) {
        OnAfterItemPaint(painter, index, rect);
    };
    FTree->Delegate()->OnDrawCell = [this](QPainter& painter, const QModelIndex& index, const QRect& rect) {
        OnDrawCell(painter, index, rect);
    };
    // Binder() is the context of these connections, which lets ReleaseController cut them all with
    // one disconnect per sender.
    QObject::connect(FTree, &QTreeView::expanded, Binder(),
                     [this](const QModelIndex& index) { OnExpanded(index); });
    QObject::connect(FTree, &QTreeView::collapsed, Binder(),
                     [this](const QModelIndex& index) { OnCollapsed(index); });
    QObject::connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged, Binder(),
                     [this](const QItemSelection&, const QItemSelection&) { OnTreeChange(); });
    // By default leaving the tree cancels a running edit.
    FTree->SetAutoAcceptEditChange(false);
    // A filter sees the event before the tree does, so the key handler runs ahead of the tree's
    // own reaction. Answering false lets the tree handle the event as usual.
    FTree->installEventFilter(new EventHook(Binder(), [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::FocusIn)
            OnTreeEnter();
        else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            OnTreeKeyDown(key->key(), key->modifiers());
        }
        return false;
    }));
    // Mouse events of a scroll area arrive at its viewport, so they need a second hook. Their
    // positions are in viewport coordinates, which is what indexAt in HitTest expects.
    FTree->viewport()->installEventFilter(new EventHook(Binder(), [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress)
            OnTreeMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonDblClick)
            OnTreeDblClick(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    }));
    BindEditHooks();
    BindDragHooks();
}

void TVSTVisualizer::BindDragHooks()
{
    FTree->EnableDragging(true);
    FTree->OnStartDrag = [this](const QPoint& pressPos) { RunDrag(pressPos); };
    FTree->OnDragOver = [this](const QMimeData* data, Qt::KeyboardModifiers modifiers, int state,
                               const QPoint& pos) {
        // A drag that leaves brings no mime data, so the object remembered from the last move
        // stands in and can still be told about the leave.
        TQuorEditCtrlDragObject* source = data ? TQuorDragMimeData::DragObject(data) : FHoverDrag;
        return OnTreeDragOver(source, modifiers, state, pos);
    };
    FTree->OnDragDrop = [this](const QMimeData* data, Qt::KeyboardModifiers modifiers, const QPoint& pos) {
        OnTreeDragDrop(TQuorDragMimeData::DragObject(data), modifiers, pos);
    };
}

QString TVSTVisualizer::TraceName() const
{
    return FController ? FController->GetName() : QStringLiteral("NO-EC");
}

void TVSTVisualizer::RunDrag(const QPoint& pressPos)
{
    // Kept for TreeStartDrag, which needs the place of the press; by the time a drag is recognised
    // the pointer has moved on.
    FMouseDownPos = pressPos;
    int column = -1;
    TVSTNode* node = HitTest(pressPos, &column);
    if (!OnTreeDragAllowed(node, column))
        return;
    TQuorEditCtrlDragObject* object = TreeStartDrag();
    if (!object)
        return;
    auto* drag = new QDrag(FTree);
    drag->setMimeData(new TQuorDragMimeData(object));
    // exec blocks until the drag is over, so the lambda may hold this local by reference. The
    // QPointer turns null if the target widget is destroyed meanwhile, and it stays null if no
    // target was reported.
    QPointer<QObject> target;
    QObject::connect(drag, &QDrag::targetChanged, drag, [&target](QObject* now) { target = now; });
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    TreeDragEnded(target);
}

bool TVSTVisualizer::OnTreeDragAllowed(TVSTNode* node, int column)
{
    if (!FController || !FTree)
        return false;
    TQuorEditCtrlDragObject* drag = FController->GetDragObject(FTree, 54, true, true);
    TTreeNodeData* data = GetNodeData(node);
    if (drag && data && !FTree->selectionModel()->isSelected(FTree->Model()->IndexOf(node))) {
        // The drag starts outside the selection: it carries that object (beside the selection
        // only where several may be selected).
        if (!FController->IsActionEnabled(52, nullptr))
            drag->ClearObjects();
        if (TListObject* entry = FController->GetListEntry(data->FlatIndex, nullptr))
            drag->AddObject(entry->GetEditObject(), FController->GetOptions()->test(5), entry);
    }
    // Asked after the object under the pointer has been added, so the answer covers what would
    // really be dragged. With a null drag object the controller is still asked.
    const bool allowed = FController->IsActionEnabled(54, drag);
    if (drag)
        drag->Reset();
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug,
                               u"VSTVIZ(%s)::OnTreeDragAllowed - Node %d Column %d Allowed = %d, DragObject(0x%08x)",
                               TraceName(), node ? node->Row : -1, column, int(allowed), quintptr(drag));
    return allowed;
}

TQuorEditCtrlDragObject* TVSTVisualizer::TreeStartDrag()
{
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"VSTVIZ(%s)::TreeStartDrag ...", TraceName());
    if (!FController || !FTree)
        return nullptr;
    // The tree's selection goes to the controller first, so that OnDragStart works from what the
    // user sees selected.
    SetTreeSelectionToEC();
    TQuorEditCtrlDragObject* drag = nullptr;
    FController->OnDragStart(drag);
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"VSTVIZ(%s)::TreeStartDrag DragObject(0x%08x) done",
                               TraceName(), quintptr(drag));
    if (!drag)
        return nullptr;
    // OnTreeDragDrop measures the travelled distance from this point. The start position further
    // down is filled only if the press hit a node whose object the controller can locate.
    drag->StartPoint() = FMouseDownPos;
    int column = -1;
    TVSTNode* node = HitTest(FMouseDownPos, &column);
    uint32_t flat = 0, index = 0;
    int16_t level = 0;
    IQuorEditObject* object = GetNodeData(node) ? NodeObject(node) : nullptr;
    if (object && FController->GetObjectPosition(object, flat, index, level))
        drag->StartPos() = {column, int32_t(flat), int32_t(index), level};
    return drag;
}

bool TVSTVisualizer::OnTreeDragOver(TQuorEditCtrlDragObject* source, Qt::KeyboardModifiers modifiers, int state,
                                    const QPoint& pos)
{
    // Data from outside the program is never taken.
    if (!source || !FController)
        return false;
    FHoverDrag = state == dsDragLeave ? nullptr : source;
    source->SetDragState(state);
    source->MouseMoved(modifiers);
    int column = -1;
    TVSTNode* node = state == dsDragLeave ? nullptr : HitTest(pos, &column);
    TTreeNodeData* data = GetNodeData(node);
    const int32_t index = data ? int32_t(data->FlatIndex) : -1;
    // Targets are rebuilt only when the pointer reaches another node or leaves. Moving from flat
    // index 5 to 7 swaps the target, moving within 5 keeps it and updates just the column, and
    // moving onto empty space gives -1 and leaves no target.
    if (index != source->GetHitIndex() || state == dsDragLeave) {
        source->ClearTargets();
        IQuorEditObject* object = data ? NodeObject(node) : nullptr;
        if (object && state != dsDragLeave) {
            source->SetFlags(TQuorEditCtrlDragObject::dofTargetsOwned, FController->GetOptions()->test(5));
            source->AddTarget(object, index, FController->GetListEntry(uint32_t(index), nullptr));
        }
    }
    // Stored after the comparison above, which needs the index of the previous move, and before
    // DoDragOver, so that the controller sees the current hit.
    source->SetHitIndex(index);
    source->SetHitColumn(column);
    FController->DoDragOver(source);
    return source->GetAccepted();
}

void TVSTVisualizer::OnTreeDragDrop(TQuorEditCtrlDragObject* source, Qt::KeyboardModifiers, const QPoint& pos)
{
    FHoverDrag = nullptr;
    const int threshold = QApplication::startDragDistance();
    // A drop counts only if the pointer moved further than the threshold on at least one axis, so
    // a shaky click moves nothing. With a threshold of 10, a move of 8 by 9 is ignored and one of
    // 11 by 0 is taken.
    if (source && FController
        && (std::abs(pos.x() - source->StartPoint().x()) > threshold
            || std::abs(pos.y() - source->StartPoint().y()) > threshold)) {
        int column = -1;
        TVSTNode* node = HitTest(pos, &column);
        TTreeNodeData* data = GetNodeData(node);
        source->SetHitIndex(data ? int32_t(data->FlatIndex) : -1);
        source->SetHitColumn(column);
        EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug,
                                   u"%s Node %d Column %d, DragDrop-cord-x/y(%i/%i) DragPos-x/y(%i/%i)",
                                   QStringLiteral("TVSTVisualizer::OnTreeDragDrop"), node ? node->Row : -1, column,
                                   pos.x(), pos.y(), source->StartPoint().x(), source->StartPoint().y());
        // Empty space passes 0 for both positions, the same as a drop on the first top-level node;
        // the hit index of -1 set above is what tells the two apart.
        FController->DoDragDrop(source, data ? int32_t(data->FlatIndex) : 0, node ? node->Row : 0);
    }
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"VSTVIZ(%s)::TreeDragDroped. DragObject(0x%08x)",
                               TraceName(), quintptr(source));
}

void TVSTVisualizer::TreeDragEnded(QObject* target)
{
    if (!FController)
        return;
    FController->EndDrag(target);
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"VSTVIZ(%s)::TreeDragEnded. DragObject(0x%08x)",
                               TraceName(), quintptr(FController->GetOwnDragObject()));
}

void TVSTVisualizer::BindEditHooks()
{
    TVSTTreeModel* model = FTree->Model();
    FTree->OnCreateEditor = [this, model](const QModelIndex& index, QWidget* parent) -> QWidget* {
        QWidget* editor = nullptr;
        OnCreateEditor(model->NodeOf(index), index.column(), editor);
        // The controller is handed the tree, not this parent, and may build the editor under
        // another widget. Its geometry is relative to its parent, so it has to be moved under the
        // widget the view asked for.
        if (editor && editor->parentWidget() != parent)
            editor->setParent(parent);
        return editor;
    };
    FTree->OnEditing = [this, model](const QModelIndex& index, bool& allowed) {
        OnEditing(model->NodeOf(index), index.column(), allowed);
    };
    FTree->OnEditChanged = [this, model](const QModelIndex& index, QWidget* editor) {
        OnEditChanged(model->NodeOf(index), index.column(), editor);
    };
    FTree->OnEdited = [this, model](const QModelIndex& index) { OnEdited(model->NodeOf(index), index.column()); };
    FTree->OnEditCancelled = [this](int column) { OnEditChancel(column); };
}

TVSTVisualizer::~TVSTVisualizer()
{
    ReleaseController();
}

QObject* TVSTVisualizer::GetControl()
{
    return FTree;
}

void TVSTVisualizer::ReleaseController()
{
    // A running edit ends first, so that the lock it holds goes back to the controller.
    if (FTree && FTree->IsEditing())
        FTree->CancelEditNode();
    // Cleared after the cancel above, since OnEditChancel needs the controller to unlock it, and
    // before the teardown below, so that handlers called on the way find no controller.
    FController = nullptr;
    if (!FTree)
        return;
    QObject::disconnect(FTree, nullptr, Binder(), nullptr);
    QObject::disconnect(FTree->selectionModel(), nullptr, Binder(), nullptr);
    FTree->OnCreateEditor = nullptr;
    FTree->OnEditing = nullptr;
    FTree->OnEditChanged = nullptr;
    FTree->OnEdited = nullptr;
    FTree->OnEditCancelled = nullptr;
    FTree->OnStartDrag = nullptr;
    FTree->OnDragOver = nullptr;
    FTree->OnDragDrop = nullptr;
    FTree->EnableDragging(false);
    FHoverDrag = nullptr;
    FTree->Delegate()->OnAfterItemPaint = nullptr;
    FTree->Delegate()->OnDrawCell = nullptr;
    // The order matters: clearing frees the records through FreeNode and so needs the source still
    // set. Taking the source off afterwards keeps the model from calling this object when it is
    // destroyed later.
    FTree->Model()->Clear();
    FTree->Model()->SetSource(nullptr);
    FTree = nullptr;
}

void TVSTVisualizer::DoSetViewState(uint32_t state, uint32_t old)
{
    TVisualizerBase::DoSetViewState(state, old);
}

const TVSTVisualizer::TColumnData* TVSTVisualizer::Column(TTreeNodeData* data, int column) const
{
    if (!data)
        return nullptr;
    // A negative column falls back to record 0, the single record of a tree without column
    // definitions. A column past the last record gives null.
    const size_t c = size_t(std::max(column, 0));
    return c < data->Columns.size() ? &data->Columns[c] : nullptr;
}

void TVSTVisualizer::InitNode(TVSTNode* node, bool reinit)
{
    TTreeNodeData* data = FNodeData.GetData(node, reinit);
    if (!data || !FController || !FTree)
        return;
    TQuorEditControllerBase* c = FController;
    IQuorEditObject* parentObject = nullptr;
    // Objects are addressed by parent and row, so a parent node must have been initialised before
    // its children. Top-level nodes hang under the controller's root entry.
    if (node->Level > 0) {
        TTreeNodeData* parentData = GetNodeData(node->Parent);
        parentObject = parentData ? parentData->ListObject.GetEditObject() : nullptr;
    } else {
        parentObject = c->GetRootEntry()->GetEditObject();
    }
    // Without column definitions there is still one record, and the controller is asked for column
    // -1. With three definitions there are three records, for columns 0, 1 and 2.
    const int columns = FTree->Model()->ColumnCount();
    data->Columns.resize(size_t(std::max(1, columns)));
    IQuorEditObject* object = c->GetObject(parentObject, uint32_t(node->Row));
    data->ListObject.SetObject(object, false);
    // Read anew on each initialisation, because an object's place changes when the lists do.
    // Selection, expansion and NodeObject go by this number, so it is only as current as the last
    // initialisation.
    data->FlatIndex = uint32_t(c->IndexOfObject(object));
    for (int i = 0; i < std::max(1, columns); ++i) {
        const int column = columns == 0 ? -1 : i;
        TColumnData& record = data->Columns[size_t(i)];
        record.Kind = c->GetCellKind(object, column);
        record.Text = c->GetCellHint(object, column, data->FlatIndex);
        // Only a controller that gives the view its images is asked for their indices.
        record.ImageIndex = c->GetImageList() ? c->GetImageIndex(object, column) : -1;
        // One cell with a line break marks the entire row, since the height belongs to the row and
        // not to the cell.
        if (record.Text.contains(QLatin1Char('\n')))
            data->Flags |= TTreeNodeData::kMultiline;
        // Bands are appended to the record, so it has to start out without colours or a refresh
        // would pile them up.
        TQuorCellColors colors;
        if (c->GetCellColors(object, column, colors))
            for (uint32_t colour : colors.Bands)
                record.Colors.push_back(FromBGR(colour));
        // The controller leaves the style untouched when it has none for the cell.
        int style = record.Style;
        c->GetCellStyle(object, column, data->FlatIndex, style);
        record.Style = style;
    }
    node->Multiline = (data->Flags & TTreeNodeData::kMultiline) != 0;
    // FReexpand holds entries only from DoClearView to the end of DoUpdateView, so a node first
    // made outside a refresh does not get this mark.
    node->ExpandOnInit = FReexpand.count(data->FlatIndex) != 0;
    // A height of 0 makes the delegate fall back to its default; the controller measures only in
    // views with variable height.
    data->Height = 0;
    if (FViewState & vsVariableHeight)
        c->MeasureEntry(object, data->FlatIndex, data->Height);
    data->CheckType = c->GetCheckType(object, 0);
    if (data->CheckType != 0)
        data->CheckState = c->GetCheckState(object, 0);
    // With a limit of 0, top-level nodes may have children and those children are leaves. Both
    // sides are compared unsigned, so a limit of -1 would become 4294967295 and let each level
    // through.
    if (uint32_t(node->Level) <= uint32_t(c->GetMaxFillDepth())) {
        data->Disabled = !c->IsObjectEnabled(object);
        TObjectsList* children = nullptr;
        node->HasChildren = c->GetChildList(object, children) > 0;
        data->ChildList = node->HasChildren ? children : nullptr;
        data->Selected = object && c->IsObjectSelected(object);
    } else {
        node->HasChildren = false;
    }
}

int TVSTVisualizer::InitChildren(TVSTNode* node)
{
    // The list was stored by InitNode, so the node must be initialised first; the model does that
    // before it asks for a count. The list belongs to the controller side and is only borrowed
    // here.
    TTreeNodeData* data = GetNodeData(node);
    return data && data->ChildList ? data->ChildList->Size() : 0;
}

void TVSTVisualizer::FreeNode(TVSTNode* node)
{
    FNodeData.FreeDataIfAssigned(node);
}

bool TVSTVisualizer::OwnSelection() const
{
    return FTree && FTree->header()->isVisible() && FTree->Model()->ColumnCount() > 1;
}

QVariant TVSTVisualizer::NodeData(TVSTNode* node, int column, int role)
{
    TTreeNodeData* data = GetNodeData(node);
    const TColumnData* record = Column(data, column);
    if (!record)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return record->Text;
    case Qt::DecorationRole: {
        // The controller's image list is a vector of icons (design: image lists are QIcon vectors).
        const auto* images =
            FController ? static_cast<const std::vector<QIcon>*>(FController->GetImageList()) : nullptr;
        // The index was read when the node was initialised and the list is fetched now, so the
        // range is tested again on each request.
        if (!images || record->ImageIndex < 0 || size_t(record->ImageIndex) >= images->size())
            return QVariant();
        return (*images)[size_t(record->ImageIndex)];
    }
    case Qt::CheckStateRole:
        if (column > 0 || data->CheckType == 0)
            return QVariant();
        // Ordinals 0, 2 and 4 (mixed).
        return data->CheckState == 2   ? Qt::Checked
               : data->CheckState == 4 ? Qt::PartiallyChecked
                                       : Qt::Unchecked;
    case TVSTItemDelegate::StyleRole:
        return record->Style;
    case TVSTItemDelegate::ColorsRole: {
        QVariantList colors;
        for (const QColor& color : record->Colors)
            colors.append(color);
        return colors;
    }
    case TVSTItemDelegate::OwnSelectionRole:
        return OwnSelection();
    case TVSTItemDelegate::MultilineRole:
        return node->Multiline;
    case TVSTItemDelegate::OwnerDrawRole:
        return (FViewState & vsOwnerDraw) != 0;
    case TVSTItemDelegate::HeightRole:
        return data->Height;
    default:
        return QVariant();
    }
}

Qt::ItemFlags TVSTVisualizer::NodeFlags(TVSTNode* node, int)
{
    TTreeNodeData* data = GetNodeData(node);
    if (!data)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags;
    if (!data->Disabled)
        flags |= Qt::ItemIsEnabled;
    // Placeholders are never selectable.
    if (!(FController && FController->IsPlaceholderIndex(data->FlatIndex)))
        flags |= Qt::ItemIsSelectable;
    if (data->CheckType != 0)
        flags |= Qt::ItemIsUserCheckable;
    // Whether an edit starts is the tree's triggers' and the controller's choice.
    flags |= Qt::ItemIsEditable;
    return flags;
}

bool TVSTVisualizer::SetNodeData(TVSTNode* node, int column, const QVariant& value, int role)
{
    // Only the check box of the first column is written through the model. Text edits go through
    // the editor hooks and are refused here.
    if (role != Qt::CheckStateRole || column > 0)
        return false;
    // Only the click is reported; the controller sets the state and the node is refreshed.
    OnTreeChecked(node, CheckOrdinal(value));
    return true;
}

void TVSTVisualizer::DoClearView(TQuorEditControllerBase* controller)
{
    Quorinfo_ns::TQuorFI fi(u"TVSTVisualizer::DoClearView");
    if (!FTree)
        return;
    // Added to what is already waiting instead of replacing it, so a second clear before the next
    // update does not lose the branches noted by the first.
    FReexpand.insert(FExpanded.begin(), FExpanded.end());
    FExpanded.clear();
    const QString profName = platform::WideFormat::sprintf(
        u"%s - %s", QStringLiteral("TVSTVisualizer::DoClearView"),
        controller ? platform::WideFormat::sprintf(u"%s - ElemCount(%i)", controller->GetName(),
                                                   int(controller->GetObjectCount(nullptr, true, false)))
                   : QString());
    Quorinfo_ns::TFunctionProf prof(reinterpret_cast<const char16_t*>(profName.utf16()));
    // Done by the outermost update alone. The walk is told not to initialise, because making nodes
    // now would read lists that are about to change.
    if (FUpdateCount == 1) {
        // The update may delete the objects: the nodes drop their references and keep the rest.
        FTree->Model()->ForEachNode(
            [this](TVSTNode* node) {
                if (TTreeNodeData* data = GetNodeData(node))
                    data->ListObject.ReleaseObject();
                return true;
            },
            false);
    }
}

void TVSTVisualizer::DoUpdateView(TQuorEditControllerBase* controller)
{
    const uint32_t count =
        controller ? controller->GetObjectCount(controller->GetRootEntry(), false, false) : 0;
    const QString fiName = platform::WideFormat::sprintf(
        u"%s(%s)", QStringLiteral("TVSTVisualizer::DoUpdateView"),
        platform::WideFormat::sprintf(u"%s, rootnodecount(%u)",
                                      controller ? controller->GetName() : QStringLiteral("<NO EC>"), count));
    Quorinfo_ns::TQuorFI fi(reinterpret_cast<const char16_t*>(fiName.utf16()));
    if (!controller || !FTree)
        return;
    const bool multi = controller->IsActionEnabled(52, nullptr);
    FTree->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                                  : QAbstractItemView::SingleSelection);
    FInRefresh = true;
    FTree->setUpdatesEnabled(false);
    // The root count is adjusted before the nodes are read again, so that surplus rows are gone
    // and InitNode is not asked for objects past the end of the list.
    FTree->Model()->SetRootNodeCount(int(count));
    FTree->Model()->ReinitAll();
    // In tree mode the filter runs first because it makes the nodes, and Reexpand visits only
    // nodes that exist.
    if (FViewState & vsTree) {
        ApplyObjectFilter(FTree->Model()->Root());
        Reexpand();
    } else {
        ApplyVisibility();
    }
    ApplyECSelection(FTree->Model()->Root());
    FTree->setUpdatesEnabled(true);
    FInRefresh = false;
    // Must wait until here: InitNode and Reexpand both look up the flat indices in it.
    FReexpand.clear();
    // The first selected node is brought into view when it is not fully shown.
    const QModelIndexList selected = FTree->selectionModel()->selectedRows(0);
    if (!selected.isEmpty()) {
        // The selection model gives its rows in no tree order, so the topmost one is found by its
        // position on screen.
        const QModelIndex first = *std::min_element(selected.begin(), selected.end(),
                                                    [this](const QModelIndex& a, const QModelIndex& b) {
                                                        return FTree->visualRect(a).top()
                                                               < FTree->visualRect(b).top();
                                                    });
        const QRect rect = FTree->visualRect(first);
        if (!FTree->viewport()->rect().contains(rect))
            FTree->scrollTo(first, QAbstractItemView::EnsureVisible);
    }
    FTree->viewport()->update();
}

void TVSTVisualizer::ApplyECSelection(TVSTNode* parent)
{
    if (!FTree || !FController)
        return;
    TVSTTreeModel* model = FTree->Model();
    if (parent == model->Root()) {
        // Selected objects whose nodes are not made yet get them now (through their made parents),
        // so that they show selected.
        for (const TListObject& entry : *FController->GetSelectedList()) {
            // The climb collects the object and its parents, and the walk goes back down from the
            // top. For C inside B inside A the path is C, B, A and is walked as A, B, C. The limit
            // of 64 steps ends the climb even if the parents formed a loop.
            IQuorEditObject* object = entry.GetEditObject();
            std::vector<IQuorEditObject*> path;
            for (IQuorEditObject* o = object; o && path.size() < 64; o = FController->GetParentObject(o))
                path.push_back(o);
            TVSTNode* node = model->Root();
            for (auto it = path.rbegin(); node && it != path.rend(); ++it) {
                uint32_t flat = 0, index = 0;
                int16_t level = 0;
                // A branch whose children are not made yet is left alone. OnExpanded applies the
                // selection there once the user opens it.
                if (!node->ChildrenInitialized || !FController->GetObjectPosition(*it, flat, index, level)
                    || index >= node->Children.size()) {
                    node = nullptr;
                    break;
                }
                // Asking the model for the index is what makes and initialises the node; InitNode
                // then fills the Selected flag read below.
                node = model->NodeOf(model->index(int(index), 0, model->IndexOf(node)));
            }
        }
    }
    QItemSelection selection;
    const int lastColumn = model->columnCount() - 1;
    std::function<void(TVSTNode*)> collect = [&](TVSTNode* node) {
        for (auto& child : node->Children) {
            TTreeNodeData* data = GetNodeData(child.get());
            // The whole row is selected, from the first column to the last, because selectedRows
            // counts a row only when all its columns are selected.
            if (child->Initialized && data && data->Selected)
                selection.select(model->IndexOf(child.get(), 0), model->IndexOf(child.get(), lastColumn));
            collect(child.get());
        }
    };
    collect(parent);
    // Writing the selection fires selectionChanged and so OnTreeChange. The flag keeps
    // SetTreeSelectionToEC from sending the controller's own selection back to it.
    TECFlagScope writing(FWritingSelection);
    // For the root the result replaces the tree's selection, and an empty one clears it. For a
    // single opened branch it is added, since the rest of the tree was not collected.
    if (parent == model->Root())
        FTree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    else if (!selection.isEmpty())
        FTree->selectionModel()->select(selection, QItemSelectionModel::Select);
}

IQuorEditObject* TVSTVisualizer::NodeObject(TVSTNode* node) const
{
    TTreeNodeData* data = GetNodeData(node);
    // The object is looked up by flat index on each call. The reference in the record is no
    // substitute, as DoClearView releases it.
    return data && FController ? FController->GetObject(nullptr, data->FlatIndex) : nullptr;
}

TVSTNode* TVSTVisualizer::HitTest(const QPoint& pos, int* column) const
{
    if (column)
        *column = -1;
    if (!FTree)
        return nullptr;
    // Over empty space the node is null, yet the header can still tell which column lies at that x
    // position. In a tree without column definitions the column stays -1.
    const QModelIndex index = FTree->indexAt(pos);
    // Without column definitions the cells are the controller's column -1.
    if (column && FTree->Model()->ColumnCount() > 0)
        *column = index.isValid() ? index.column() : FTree->header()->logicalIndexAt(pos.x());
    return FTree->Model()->NodeOf(index);
}

// The tree's selection to the controller.

void TVSTVisualizer::SetTreeSelectionToEC()
{
    Quorinfo_ns::TQuorFI fi(u"TVSTVisualizer::SetTreeSelectionToEC");
    // Nothing is written during an update or while this class sets the selection itself. The focus
    // notice after the block goes out in either case.
    if (FTree && FController && FUpdateCount == 0 && !FWritingSelection) {
        TQuorECIndexSet old;
        FController->GetSelectionIndices(old);
        TQuorECIndexSet selected;
        for (const QModelIndex& index : FTree->selectionModel()->selectedRows(0))
            if (TTreeNodeData* data = GetNodeData(FTree->Model()->NodeOf(index)))
                selected.insert(data->FlatIndex);
        FController->SetSelectionIndices(selected, old, true);
    }
    NotifyFocusedObject(FTree);
}

void TVSTVisualizer::OnTreeChange()
{
    Quorinfo_ns::TQuorFI fi(u"TVSTVisualizer::OnTreeChange");
    if (!FTree || !FController)
        return;
    // Placeholder entries never stay selected in the view.
    QItemSelection placeholders;
    for (const QModelIndex& index : FTree->selectionModel()->selectedRows(0)) {
        TVSTNode* node = FTree->Model()->NodeOf(index);
        if (GetNodeData(node) && !FController->IsRealObject(NodeObject(node)))
            placeholders.select(index, index.siblingAtColumn(FTree->Model()->columnCount() - 1));
    }
    // The inner scope ends before the call below; with the flag still set, that call would write
    // nothing. While it is set, the nested OnTreeChange that the deselection triggers leaves the
    // controller alone, so the cleaned selection is written once.
    if (!placeholders.isEmpty()) {
        TECFlagScope writing(FWritingSelection);
        FTree->selectionModel()->select(placeholders, QItemSelectionModel::Deselect);
    }
    SetTreeSelectionToEC();
}

void TVSTVisualizer::OnTreeEnter()
{
    if (!FTree || !FController)
        return;
    // The first selected node in tree order.
    TVSTNode* first = nullptr;
    // selectedRows has no fixed order, so the smallest flat index is searched for. With 7, 3 and 5
    // selected, the node at 3 is the first.
    for (const QModelIndex& index : FTree->selectionModel()->selectedRows(0)) {
        TVSTNode* node = FTree->Model()->NodeOf(index);
        TTreeNodeData* data = GetNodeData(node);
        TTreeNodeData* best = GetNodeData(first);
        if (data && (!best || data->FlatIndex < best->FlatIndex))
            first = node;
    }
    TTreeNodeData* firstData = GetNodeData(first);
    // Held in 64 bits so that -1, for no node, cannot be equal to an unsigned 32-bit flat index.
    const int64_t firstIndex = firstData ? int64_t(firstData->FlatIndex) : -1;
    FController->RaiseSelectionEvent(first ? NodeObject(first) : nullptr, 0);
    TTreeNodeData* hit = GetNodeData(HitTest(FTree->viewport()->mapFromGlobal(QCursor::pos()), nullptr));
    const int64_t hitIndex = hit ? int64_t(hit->FlatIndex) : -1;
    // A press on another node changes the selection, and that change reports itself. The notice is
    // needed only when nothing will change: the pointer is over the first selected node, or there
    // is no selection and no node under it.
    if (hitIndex == firstIndex)
        NotifyFocusedObject(FTree);
}

void TVSTVisualizer::OnTreeDblClick(const QPoint& pos)
{
    if (!FController)
        return;
    int column = -1;
    TVSTNode* node = HitTest(pos, &column);
    TTreeNodeData* data = GetNodeData(node);
    // Empty space gives -1, and a node without a record falls back to its row under its parent.
    const int32_t index = !node ? -1 : data ? int32_t(data->FlatIndex) : node->Row;
    if (data) {
        IQuorEditObject* object = NodeObject(node);
        // A click on an object already in the selection leaves that selection whole. Otherwise the
        // object becomes the only one selected, and the lock spans the clearing and the selecting
        // as one step that ends before the click is reported.
        if (!FController->IsObjectSelected(object)) {
            TECGUILockScope lock(FController);
            FController->ClearSelection(true);
            FController->SelectByIndex(uint32_t(index));
        }
    }
    if (FController)
        FController->OnObjectClick(index, column);
}

void TVSTVisualizer::OnTreeKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    HandleKeyDown(key, modifiers);
}

void TVSTVisualizer::OnTreeChecked(TVSTNode* node, int state)
{
    // Check states set by a refresh are not reported.
    if (FUpdateCount != 0 || !FController || !FTree)
        return;
    TTreeNodeData* data = GetNodeData(node);
    const bool selected = FTree->selectionModel()->isSelected(FTree->Model()->IndexOf(node));
    // With two or more objects selected, the click applies to that selection even if the clicked
    // row is outside it. With none or one selected, an unselected row is made the selection first.
    if (FController->GetSelectedCount() <= 1 && !selected && data) {
        // The clicked object becomes the selection, so that the state applies to it.
        IQuorEditObject* object = NodeObject(node);
        FController->ClearSelection(object != nullptr);
        FController->Select(object, true);
    }
    // Posted instead of called, so the state changes after the view has finished handling the
    // click and not in the middle of the model's setData. A controller without a window handle
    // gets no message.
    if (platform::MsgTarget* window = FController->GetHandle())
        window->post(QUOR_WM_EC_SET_CHECK_STATE, quintptr(state), 0);
}

// In-place editing.

void TVSTVisualizer::OnCreateEditor(TVSTNode* node, int column, QWidget*& editLink)
{
    // In-place editing is an optional interface of the controller. Without it the editor stays
    // null.
    if (auto* inplace = dynamic_cast<IVSTInplaceEdit*>(FController))
        inplace->CreateInplaceEditor(FTree, NodeObject(node), column, editLink);
}

void TVSTVisualizer::OnEditing(TVSTNode* node, int column, bool& allowed)
{
    auto* inplace = dynamic_cast<IVSTInplaceEdit*>(FController);
    if (!inplace)
        return;
    TQuorEditControllerBase* c = FController;
    c->LockGUI();
    try {
        inplace->InplaceEditing(FTree, NodeObject(node), column, allowed);
    } catch (...) {
        // The edit does not start, whatever allowed says: the lock goes back.
        c->UnlockGUI();
        throw;
    }
    // An allowed edit keeps the lock until it ends.
    if (!allowed)
        c->UnlockGUI();
    else
        FEditLocked = true;
}

void TVSTVisualizer::OnEditChanged(TVSTNode* node, int column, QWidget* editor)
{
    auto* inplace = dynamic_cast<IVSTInplaceEdit*>(FController);
    if (!inplace)
        return;
    try {
        // An exception from the controller ends here and is only traced, so that it does not pass
        // up through Qt's event handling.
        inplace->InplaceEditChanged(FTree, NodeObject(node), column, editor);
    } catch (...) {
        EditControllerTrace::Print(0x20002, u"TVSTVisualizer::OnEditChanged - Unknown Exception!");
    }
}

void TVSTVisualizer::OnEditChancel(int)
{
    if (!FController)
        return;
    Quorinfo_ns::TQuorFI fi(u"TVSTVisualizer::OnEditChancel");
    // Only the lock that the edit's start took is given back.
    if (std::exchange(FEditLocked, false))
        FController->UnlockGUI();
}

void TVSTVisualizer::OnEdited(TVSTNode*, int)
{
    if (!FController)
        return;
    Quorinfo_ns::TQuorFI fi(u"TVSTVisualizer::OnEdited");
    // The flag is cleared before the unlock, so if a cancel follows or the unlock leads back here,
    // the lock is not given back twice.
    if (std::exchange(FEditLocked, false))
        FController->UnlockGUI();
}

void TVSTVisualizer::Reexpand()
{
    // Expansion comes back by flat index, walking only what is already made.
    FTree->Model()->ForEachNode(
        [this](TVSTNode* node) {
            TTreeNodeData* data = GetNodeData(node);
            if (data && FReexpand.count(data->FlatIndex) && node->HasChildren) {
                FTree->expand(FTree->Model()->IndexOf(node));
                // Noted by hand because a node that is already open sends no expanded signal, and
                // DoClearView has emptied the set. Without this, such a branch would be forgotten
                // at the next refresh.
                FExpanded.insert(data->FlatIndex);
            }
            return true;
        },
        false);
}

void TVSTVisualizer::ApplyVisibility()
{
    // Used by views that are not in tree mode. The walk initialises the nodes on its way, because
    // a row's hidden state depends on its object and flat index.
    TQuorEditControllerBase* c = FController;
    FTree->Model()->ForEachNode(
        [this, c](TVSTNode* node) {
            TTreeNodeData* data = GetNodeData(node);
            if (data && node->Initialized) {
                const QModelIndex index = FTree->Model()->IndexOf(node);
                FTree->setRowHidden(node->Row, index.parent(),
                                    !c->IsEntryVisible(data->ListObject.GetEditObject(), data->FlatIndex));
            }
            return true;
        },
        true);
}

bool TVSTVisualizer::ApplyObjectFilter(TVSTNode* parent)
{
    TVSTTreeModel* model = FTree->Model();
    const QModelIndex parentIndex = model->IndexOf(parent);
    bool any = false;
    const int rows = model->rowCount(parentIndex);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parentIndex);
        TVSTNode* child = model->NodeOf(index);
        TTreeNodeData* data = GetNodeData(child);
        if (!data)
            continue;
        bool visible = FController->IsEntryVisible(data->ListObject.GetEditObject(), data->FlatIndex);
        // A branch is shown only if at least one child is. If the controller allows the branch but
        // both its children are filtered out, the branch is hidden too. The children of a refused
        // node are not looked at.
        if (visible && model->hasChildren(index))
            visible = ApplyObjectFilter(child);
        FTree->setRowHidden(row, parentIndex, !visible);
        any = any || visible;
        if (visible) {
            // While option 100 is set the controller lets open only the branches that lead to
            // its selected objects (and the top objects it names), so those come into view.
            TQuorECOptions* options = FController->GetOptions();
            options->set(100);
            struct TRestore
            {
                // The destructor resets the option when the block is left, also if expanding
                // throws, so later questions to the controller are not answered under it.
                TQuorECOptions* options;
                ~TRestore() { options->reset(100); }
            } restore{options};
            FullExpand(index);
        }
    }
    return any;
}

void TVSTVisualizer::FullExpand(const QModelIndex& index)
{
    TVSTTreeModel* model = FTree->Model();
    if (!model->hasChildren(index))
        return;
    TTreeNodeData* data = GetNodeData(model->NodeOf(index));
    // While the caller holds option 100, the controller's answer here decides which branches open.
    // The expanded signal then leads to OnExpanded, which notes the branch for the next refresh.
    if (data && !FTree->isExpanded(index) && FController->IsObjectSelectable(data->ListObject.GetEditObject()))
        FTree->expand(index);
    // Only open branches are walked on: what lies below a closed node is not shown, and a
    // refresh of a big tree stays cheap.
    if (!FTree->isExpanded(index))
        return;
    for (int row = 0; row < model->rowCount(index); ++row)
        FullExpand(model->index(row, 0, index));
}

void TVSTVisualizer::OnExpanded(const QModelIndex& index)
{
    if (!FController)
        return;
    // Children made now show the controller's selection.
    if (FUpdateCount == 0)
        ApplyECSelection(FTree->Model()->NodeOf(index));
    // Expansion is remembered only in tree mode, the one mode in which DoUpdateView restores it.
    if (!(FViewState & vsTree))
        return;
    if (TTreeNodeData* data = GetNodeData(FTree->Model()->NodeOf(index)))
        FExpanded.insert(data->FlatIndex);
}

void TVSTVisualizer::OnCollapsed(const QModelIndex& index)
{
    if (TTreeNodeData* data = GetNodeData(FTree ? FTree->Model()->NodeOf(index) : nullptr))
        FExpanded.erase(data->FlatIndex);
}

void TVSTVisualizer::OnAfterItemPaint(QPainter& painter, const QModelIndex& index, const QRect& rect)
{
    TTreeNodeData* data = FTree ? GetNodeData(FTree->Model()->NodeOf(index)) : nullptr;
    if (!data || !FController)
        return;
    bool defaultDraw = false;
    QRect row = rect;
    // The delegate passes the rectangle of the first cell, so it is widened to the viewport's edge
    // to span the row. Column -1 and an empty text stand for the whole entry, and the controller's
    // wish for default drawing is ignored here.
    row.setRight(FTree->viewport()->width());
    FController->DrawEntry(data->ListObject.GetEditObject(), data->FlatIndex, painter, -1, QString(), row,
                           defaultDraw);
}

void TVSTVisualizer::OnDrawCell(QPainter& painter, const QModelIndex& index, const QRect& rect)
{
    TTreeNodeData* data = FTree ? GetNodeData(FTree->Model()->NodeOf(index)) : nullptr;
    const TColumnData* record = Column(data, index.column());
    if (!record || !FController)
        return;
    // Starts as true, so a controller that leaves it alone gets the plain text drawn below, and
    // one that draws the cell itself has to set it to false.
    bool defaultDraw = true;
    FController->DrawEntry(data->ListObject.GetEditObject(), data->FlatIndex, painter, index.column(),
                           record->Text, rect, defaultDraw);
    if (defaultDraw)
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, record->Text);
}

TVSTNode* TVSTVisualizer::FindNode(uint32_t flatIndex)
{
    if (!FTree)
        return nullptr;
    // The walk initialises nodes as it goes, so an object in an unopened branch is found too, at
    // the price of building the tree up to it. Null means that no node has this index.
    TVSTNode* found = nullptr;
    FTree->Model()->ForEachNode(
        [this, flatIndex, &found](TVSTNode* node) {
            TTreeNodeData* data = GetNodeData(node);
            if (data && data->FlatIndex == flatIndex) {
                found = node;
                return false;
            }
            return true;
        },
        true);
    return found;
}

void TVSTVisualizer::ScrollToObject(uint32_t flatIndex)
{
    if (TVSTNode* node = FindNode(flatIndex))
        FTree->scrollTo(FTree->Model()->IndexOf(node), QAbstractItemView::EnsureVisible);
}

void TVSTVisualizer::UpdateObjects(const TQuorECIndexSet* indices)
{
    if (!FTree)
        return;
    // A null set asks for a repaint from the existing records, without reading the objects again.
    // An empty set does nothing.
    if (!indices) {
        FTree->viewport()->update();
        return;
    }
    if (indices->empty())
        return;
    // The nodes are gathered first and refreshed afterwards, because ReinitNode can add or remove
    // rows and renew flat indices, which would disturb a walk in progress.
    std::vector<TVSTNode*> nodes;
    FTree->Model()->ForEachNode(
        [this, indices, &nodes](TVSTNode* node) {
            TTreeNodeData* data = GetNodeData(node);
            if (data && indices->count(data->FlatIndex))
                nodes.push_back(node);
            return true;
        },
        true);
    for (TVSTNode* node : nodes)
        FTree->Model()->ReinitNode(node);
}

uint32_t TVSTVisualizer::DoGetItemCount()
{
    return FTree ? uint32_t(FTree->VisibleCount()) : 0;
}

void TVSTVisualizer::SetupColumns(TVTFilterableStringTree* tree, const TVSTHeaderInfo* definitions, int count)
{
    if (!tree)
        return;
    QStringList captions;
    for (int i = 0; i < count; ++i)
        captions << definitions[i].Caption;
    // The columns must exist before their header sections can be sized. A count of 0 leaves one
    // column without a caption under a hidden header, which InitNode then fills from the
    // controller's column -1.
    tree->Model()->SetColumns(captions);
    tree->header()->setVisible(count > 0);
    for (int i = 0; i < count; ++i) {
        tree->header()->resizeSection(i, definitions[i].Width);
        tree->header()->setSectionResizeMode(i, (definitions[i].Options & 0x1) ? QHeaderView::Interactive
                                                                               : QHeaderView::Fixed);
    }
}
