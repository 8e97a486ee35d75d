/*
 * Lists an object's link properties in a two-column tree, with a link field and a select button
 * below it for the selected row. DoUpdate expands FPropertyName into FItems, drops the names the
 * object lacks and resets the tree, which gets its rows back through InitNode and NodeData. A
 * selection change goes through OnSelectionChange to the field and the button. An edit in the
 * field and a drop on a row both end in WriteBoundValue, with the property name taken from the
 * row's record. DoBeginUpdate has to build the widgets before the other steps have an effect.
 */
#include "TQuorEdit_LinkListBase.h"

#include "IQuorEditorContainerProvider.h"
#include "TQuorDragMimeData.h"
#include "TQuorLinkEdit.h"
#include "TVSTItemDelegate.h"
#include "TVTFilterableStringTree.h"

#include "IKRObject.h"

#include "IQuorLanguageProvider.h"
#include "IQuorPropertyManager.h"
#include "IQuorXMLDefined.h"
#include "QuorPropertyManager.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>

#include <algorithm>

TQuorEdit_LinkListBase::TQuorEdit_LinkListBase(IQuorEditorGUIFrame* frame, QWidget* parent,
                                               TQuorEditControllerBase* dataSource, const QString& propertyName,
                                               const QString& listName)
    : TQuorProjectEditorBase(frame, parent, dataSource, propertyName), FItems(nullptr, listName)
{
}

TQuorEdit_LinkListBase::~TQuorEdit_LinkListBase()
{
    // The tree's signals, drop handlers and model source all lead back to this object, so they are
    // cut while it is still whole.
    ReleaseTree();
}

void TQuorEdit_LinkListBase::ReleaseTree()
{
    if (!FTree)
        return;
    // Both connections were made with the tree as context object, so disconnecting by that
    // receiver finds them. This precedes clearing the model, which could otherwise run
    // OnSelectionChange during teardown.
    QObject::disconnect(FTree->selectionModel(), nullptr, FTree, nullptr);
    QObject::disconnect(FTree, nullptr, FTree, nullptr);
    FTree->OnDragOver = {};
    FTree->OnDragDrop = {};
    FTree->Model()->Clear();
    FTree->Model()->SetSource(nullptr);
    delete FTree.data();
}

bool TQuorEdit_LinkListBase::IsNameInList(const QString&, const Bo_ns::TObjectsList&)
{
    return true;
}

void TQuorEdit_LinkListBase::DoBeginUpdate()
{
    if (FTree)
        return;
    FMinListHeight = GetMargins()[1] + GetMargins()[3];
    FTree = new TVTFilterableStringTree(GetPanel());
    FTree->setGeometry(kLabelLeft, kLinkTop, kListWidth, kListHeight);
    FTree->setRootIsDecorated(false);
    FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->Model()->SetColumns({FirstColumnCaption(), QStringLiteral("Source")});
    FTree->Model()->SetSource(this);
    FTree->header()->setVisible(true);
    FTree->header()->setSectionsClickable(false);
    FTree->header()->setStretchLastSection(false);
    FTree->header()->resizeSection(0, 100);
    FTree->header()->resizeSection(1, 300);
    QObject::connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged, FTree,
                     [this] { OnSelectionChange(); });
    QObject::connect(FTree, &QAbstractItemView::doubleClicked, FTree, [this] {
        if (GetSelectedRow() >= 0)
            OnSelectClick();
    });
    FTree->OnDragOver = [this](const QMimeData* data, Qt::KeyboardModifiers, int, const QPoint& pos) {
        // Outside the rows indexAt gives an invalid index with row -1, for which GetRow returns
        // null, so the drop is refused.
        return CanDropOnRow(TQuorDragMimeData::DragObject(data), FTree->indexAt(pos).row());
    };
    FTree->OnDragDrop = [this](const QMimeData* data, Qt::KeyboardModifiers, const QPoint& pos) {
        DropOnRow(TQuorDragMimeData::DragObject(data), FTree->indexAt(pos).row());
    };
    FTree->show();

    // QRect::bottom() is top + height - 1, hence the + 1: a tree at y 10 with height 100 has
    // bottom 109, and the space below it starts at 110.
    PlaceLinkLabel(FTree->geometry().bottom() + 1 + kLabelTop);
    FLinkEdit = CreateLinkEdit();
    PlaceLinkField(FLinkEdit, FTree->geometry().bottom() + 1 + kLinkTop);
    FLinkEdit->OnIDChange = [this](QObject* sender) { OnIDChange(sender); };
    FSelect = MakeSelectButton(FLinkEdit, FTree->geometry().bottom() + 1 + kButtonTop, [this] { OnSelectClick(); });
    FSelect->setEnabled(false);
}

void TQuorEdit_LinkListBase::DoUpdate()
{
    if (!FTree)
        return;
    Krd_ns::IKRObject* object = GetSelectedKRObject();
    Bo_ns::IQuorPropertyManager* owner = object ? object->AsPropertyManager() : nullptr;
    if (!owner)
        return;
    FItems.Clear();
    FItems.FromText(FPropertyName);
    // Runs backwards so that an erase does not shift names still to be checked: with names 1 and 2
    // of 0 to 3 missing, 2 goes first, then 1, and 0 and 3 remain. Going forwards, the name after
    // each erased one would be skipped.
    for (int i = FItems.Size() - 1; i >= 0; --i)
        if (!owner->HasProperty(FItems[i].Caption(), true))
            FItems.Erase(FItems.begin() + i);
    // The selection goes before the row count changes, so that no index of an old row stays
    // selected.
    FTree->selectionModel()->clear();
    TVSTTreeModel* model = FTree->Model();
    model->SetRootNodeCount(FItems.Size());
    model->ReinitAll();
    const int rows = FItems.Size() * kRowHeight + 20;
    // The tree grows with its rows but not below FMinListHeight; the header is added after the
    // max, so it has room in both cases. With no names, rows is 20.
    FTree->resize(kListWidth, std::max(rows, FMinListHeight) + FTree->header()->sizeHint().height());
    RestoreSelection();
    PlaceBelowTree();
}

void TQuorEdit_LinkListBase::RestoreSelection()
{
    // DoUpdate has just cleared the selection, so this puts the field and the button in their
    // state for no row.
    OnSelectionChange();
}

void TQuorEdit_LinkListBase::PlaceBelowTree()
{
    // Repeats the offsets of DoBeginUpdate from the tree's new bottom edge; the link field and the
    // button must exist by then.
    const int bottom = FTree->geometry().bottom() + 1;
    if (FLabel)
        FLabel->move(kLabelLeft, bottom + kLabelTop);
    FLinkEdit->move(kLinkLeft, bottom + kLinkTop);
    FSelect->move(FSelect->x(), bottom + kButtonTop);
}

void TQuorEdit_LinkListBase::DoClear()
{
    if (!FTree)
        return;
    FTree->selectionModel()->clear();
    FTree->Model()->SetRootNodeCount(0);
    FItems.Clear();
    // Called directly because clearing a selection that is already empty emits no signal.
    ShowRow(nullptr);
}

bool TQuorEdit_LinkListBase::SetDefaultSize()
{
    return FSelect && UpdateContentSize(FSelect, 0, kExtraHeight);
}

void TQuorEdit_LinkListBase::InitNode(TVSTNode* node, bool)
{
    // The list is flat, so only root nodes get a record, and a row beyond the current names gets
    // none.
    if (!node || node->Level != 0 || node->Row >= FItems.Size())
        return;
    TLinkRow* row = MakeRow(node);
    if (!row)
        return;
    row->PropertyName = FItems[node->Row].Caption();
    Krd_ns::IKRObject* object = GetSelectedKRObject();
    row->Label = PropertyCaption(object, row->PropertyName);
    if (Bo_ns::IQuorPropertyManager* owner = object ? object->AsPropertyManager() : nullptr)
        FillRow(row, owner);
}

QVariant TQuorEdit_LinkListBase::NodeData(TVSTNode* node, int column, int role)
{
    auto* row = node ? static_cast<TLinkRow*>(node->Data.get()) : nullptr;
    // Answered before the record is looked at, so a row without one still has its height.
    if (role == TVSTItemDelegate::HeightRole)
        return kRowHeight;
    if (!row || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return column == 0 ? row->Label : column == 1 ? row->SourceText : QString();
}

Qt::ItemFlags TQuorEdit_LinkListBase::NodeFlags(TVSTNode*, int)
{
    // Every row is open to drops here; CanDropOnRow decides whether the dragged object suits the
    // row.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
}

QString TQuorEdit_LinkListBase::PropertyCaption(Krd_ns::IKRObject* object, const QString& property)
{
    // The text of the property's key ("class::property") in the context of the object's XML class
    // (a text for "*::property" serves every class); without a text the property's own name.
    Bo_ns::IQuorPropertyManager* manager = object ? object->AsPropertyManager() : nullptr;
    const QString key = manager ? manager->GetQualifiedName(property) : property;
    auto* xml = dynamic_cast<Bo_ns::IQuorXMLDefined*>(object);
    IQuorEditorContainerProvider* provider = GetProvider();
    Hwinfo_ns::IQuorLanguageProvider* language = provider ? provider->GetLanguageProvider() : nullptr;
    const QString label =
        language ? language->TranslateWithWildcard(key, xml ? xml->GetXMLClassName(false) : QString()) : QString();
    // A translation equal to the key counts as none: for property "Label" with key "TKey::Label",
    // both an empty answer and "TKey::Label" give "Label".
    return label.isEmpty() || label == key ? property : label;
}

TVSTNode* TQuorEdit_LinkListBase::NodeOfRow(int row)
{
    if (!FTree || row < 0 || row >= FTree->Model()->GetRootNodeCount())
        return nullptr;
    return FTree->Model()->NodeOf(FTree->Model()->index(row, 0));
}

TQuorEdit_LinkListBase::TLinkRow* TQuorEdit_LinkListBase::GetRow(int row)
{
    TVSTNode* node = NodeOfRow(row);
    // A node may not have its record yet; asking the model for display data has it made. The
    // result can still be null, so callers test it.
    if (node && !node->Data)
        FTree->Model()->data(FTree->Model()->index(row, 0), Qt::DisplayRole);
    return node ? static_cast<TLinkRow*>(node->Data.get()) : nullptr;
}

int TQuorEdit_LinkListBase::GetSelectedRow() const
{
    if (!FTree)
        return -1;
    const QModelIndexList rows = FTree->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TQuorEdit_LinkListBase::SelectRow(int row)
{
    if (!FTree)
        return;
    // Without the blocker the clear and the new selection would each run OnSelectionChange, the
    // first with no row. The single call at the end replaces them; a row out of range leaves
    // nothing selected.
    const QSignalBlocker blocker(FTree->selectionModel());
    FTree->selectionModel()->clear();
    if (NodeOfRow(row)) {
        const QModelIndex index = FTree->Model()->index(row, 0);
        FTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    }
    OnSelectionChange();
}

void TQuorEdit_LinkListBase::OnSelectionChange()
{
    // DoBeginUpdate connects the selection signal before it makes the link field and the button,
    // so a change arriving in between is ignored.
    if (!FLinkEdit)
        return;
    TLinkRow* row = GetRow(GetSelectedRow());
    ShowRow(row);
    FSelect->setEnabled(row != nullptr);
}

void TQuorEdit_LinkListBase::OnSelectClick()
{
    TLinkRow* row = GetRow(GetSelectedRow());
    if (row && GetProvider())
        SendSelect(row);
}

void TQuorEdit_LinkListBase::OnIDChange(QObject* sender)
{
    // When DoPickProperty returns true the change is already dealt with, and nothing is written to
    // the row's property.
    if (DoPickProperty(sender))
        return;
    TLinkRow* row = GetRow(GetSelectedRow());
    Bo_ns::IQuorClass* value = PendingValue();
    if (row && value)
        WriteBoundValue(row->PropertyName, value, FLinkEdit);
}

bool TQuorEdit_LinkListBase::CanDropOnRow(TQuorEditCtrlDragObject* drag, int row)
{
    // Applies the same test as DropOnRow, so what is offered while dragging matches what the drop
    // accepts.
    TLinkRow* record = GetRow(row);
    return record && AcceptedDrop(drag, record);
}

bool TQuorEdit_LinkListBase::DropOnRow(TQuorEditCtrlDragObject* drag, int row)
{
    // The target is the row under the pointer, not the selected one, and its record names the
    // property to write.
    TLinkRow* record = GetRow(row);
    Bo_ns::IQuorClass* value = record ? AcceptedDrop(drag, record) : nullptr;
    return value && WriteBoundValue(record->PropertyName, value, FTree);
}
