#include "TVSTVisualizer.h"

#include "TVSTItemDelegate.h"
#include "TVTFilterableStringTree.h"

#include "IQuorTaggableObject.h"
#include "TQuorEditControllerBase.h"

#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

#include <QHeaderView>
#include <QPainter>

using namespace Bo_ns;

namespace {
// 0x00BBGGRR as a colour.
QColor FromBGR(uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
} // namespace

TVSTVisualizer::TVSTVisualizer(TQuorEditControllerBase* controller, TVTFilterableStringTree* tree)
    : TVisualizerBase(controller), FTree(tree), FNodeData(tree)
{
    if (!FTree)
        return;
    FTree->Model()->SetRootNodeCount(0);
    FTree->Model()->SetSource(this);
    FTree->Delegate()->OnAfterItemPaint = [this](QPainter& painter, const QModelIndex& index,
                                                 const QRect& rect) {
        OnAfterItemPaint(painter, index, rect);
    };
    QObject::connect(FTree, &QTreeView::expanded, Binder(),
                     [this](const QModelIndex& index) { OnExpanded(index); });
    QObject::connect(FTree, &QTreeView::collapsed, Binder(),
                     [this](const QModelIndex& index) { OnCollapsed(index); });
    WatchFocus(FTree);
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
    FController = nullptr;
    if (!FTree)
        return;
    QObject::disconnect(FTree, nullptr, Binder(), nullptr);
    FTree->Delegate()->OnAfterItemPaint = nullptr;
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
    if (node->Level > 0) {
        TTreeNodeData* parentData = GetNodeData(node->Parent);
        parentObject = parentData ? parentData->ListObject.GetEditObject() : nullptr;
    } else {
        parentObject = c->GetRootEntry()->GetEditObject();
    }
    const int columns = FTree->Model()->ColumnCount();
    data->Columns.resize(size_t(std::max(1, columns)));
    IQuorEditObject* object = c->GetObject(parentObject, uint32_t(node->Row));
    data->ListObject.SetObject(object, false);
    data->FlatIndex = uint32_t(c->IndexOfObject(object));
    for (int i = 0; i < std::max(1, columns); ++i) {
        const int column = columns == 0 ? -1 : i;
        TColumnData& record = data->Columns[size_t(i)];
        record.Kind = c->GetCellKind(object, column);
        record.Text = c->GetCellHint(object, column, data->FlatIndex);
        if (record.Text.contains(QLatin1Char('\n')))
            data->Flags |= TTreeNodeData::kMultiline;
        TQuorCellColors colors;
        if (c->GetCellColors(object, column, colors) && colors.Valid)
            record.Colors = {FromBGR(colors.BackColor)};
        // The controller leaves the style untouched when it has none for the cell.
        int style = record.Style;
        c->GetCellStyle(object, column, data->FlatIndex, style);
        record.Style = style;
    }
    node->Multiline = (data->Flags & TTreeNodeData::kMultiline) != 0;
    node->ExpandOnInit = FReexpand.count(data->FlatIndex) != 0;
    data->CheckType = c->GetCheckType(object, 0);
    if (data->CheckType != 0)
        data->CheckState = c->GetCheckState(object, 0);
    if (uint32_t(node->Level) <= uint32_t(c->GetMaxFillDepth())) {
        data->Disabled = !c->IsObjectEnabled(object);
        TObjectsList* children = nullptr;
        node->HasChildren = c->GetChildList(object, children) > 0;
        data->ChildList = node->HasChildren ? children : nullptr;
    } else {
        node->HasChildren = false;
    }
}

int TVSTVisualizer::InitChildren(TVSTNode* node)
{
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
    case Qt::ToolTipRole:
        return record->Text;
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
    return flags;
}

void TVSTVisualizer::DoClearView(TQuorEditControllerBase* controller)
{
    Quorinfo_ns::TQuorFI fi(u"TVSTVisualizer::DoClearView");
    if (!FTree)
        return;
    FReexpand.insert(FExpanded.begin(), FExpanded.end());
    FExpanded.clear();
    const QString profName = platform::WideFormat::sprintf(
        u"%s - %s", QStringLiteral("TVSTVisualizer::DoClearView"),
        controller ? platform::WideFormat::sprintf(u"%s - ElemCount(%i)", controller->GetName(),
                                                   int(controller->GetObjectCount(nullptr, true, false)))
                   : QString());
    Quorinfo_ns::TFunctionProf prof(reinterpret_cast<const char16_t*>(profName.utf16()));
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
    FTree->Model()->SetRootNodeCount(int(count));
    FTree->Model()->ReinitAll();
    if (FViewState & vsTree) {
        ApplyObjectFilter(FTree->Model()->Root());
        Reexpand();
    } else {
        ApplyVisibility();
    }
    FTree->setUpdatesEnabled(true);
    FInRefresh = false;
    FReexpand.clear();
    FTree->viewport()->update();
}

void TVSTVisualizer::Reexpand()
{
    // Expansion comes back by flat index, walking only what is already made.
    FTree->Model()->ForEachNode(
        [this](TVSTNode* node) {
            TTreeNodeData* data = GetNodeData(node);
            if (data && FReexpand.count(data->FlatIndex) && node->HasChildren) {
                FTree->expand(FTree->Model()->IndexOf(node));
                FExpanded.insert(data->FlatIndex);
            }
            return true;
        },
        false);
}

void TVSTVisualizer::ApplyVisibility()
{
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
        if (visible && model->hasChildren(index))
            visible = ApplyObjectFilter(child);
        FTree->setRowHidden(row, parentIndex, !visible);
        any = any || visible;
    }
    return any;
}

void TVSTVisualizer::OnExpanded(const QModelIndex& index)
{
    if (!(FViewState & vsTree) || !FController)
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
    row.setRight(FTree->viewport()->width());
    FController->DrawEntry(data->ListObject.GetEditObject(), data->FlatIndex, painter, -1, QString(), row,
                           defaultDraw);
}

TVSTNode* TVSTVisualizer::FindNode(uint32_t flatIndex)
{
    if (!FTree)
        return nullptr;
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
    if (!indices) {
        FTree->viewport()->update();
        return;
    }
    if (indices->empty())
        return;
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
    tree->Model()->SetColumns(captions);
    tree->header()->setVisible(count > 0);
    for (int i = 0; i < count; ++i) {
        tree->header()->resizeSection(i, definitions[i].Width);
        tree->header()->setSectionResizeMode(i, (definitions[i].Options & 0x1) ? QHeaderView::Interactive
                                                                               : QHeaderView::Fixed);
    }
}
