/*
 * Shows a key's colour properties, or in label mode its conditional labels, as tree rows with
 * priority, value and logic source, and edits them. DoBeginUpdate builds the widgets once;
 * DoUpdate reads options, key and property names, lays out the columns and reinitialises the rows,
 * which InitNode fills from the key. Edits bypass the model: values go out by WriteBoundValue,
 * while adding, removing, moving and assigning a dropped or menu-chosen source go through
 * RunAction to the data source's controller. FLabelMode, set at construction, picks columns,
 * action codes and the extra label field.
 */
#include "TQuorEdit_KeyColors.h"

#include "ProjectEditorTypes.h"
#include "TColorListIcons.h"
#include "TLinkCtrlNotify.h"
#include "TQuorEdit_Colors.h"

#include "TControlOptions.h"
#include "TEditorEventFilter.h"
#include "TQuorDragMimeData.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorEditControllerBase.h"
#include "TQuorPanel.h"
#include "TVSTItemDelegate.h"
#include "TVTFilterableStringTree.h"

#include "BVarString2.h"
#include "ColorCode.h"
#include "ColorPalette.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "ILogicIDProviding.h"
#include "ILogicProviderID.h"
#include "LogicID.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "IQuorXMLDefined.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"
#include "PropertyDescShared.h"
#include "ttyp.h"

#include <QAction>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// Both start with a dot because they are appended to a row's property name, giving a path from the
// key to a member of the item: a row named P writes P.__color_idx and P.flash.
const QString kColorIndex = QStringLiteral(".__color_idx");
const QString kFlash = QStringLiteral(".flash");
// The kinds of the key's XML groups: labels, logic sources.
constexpr quint32 kLabelGroup = 5;
constexpr quint32 kLogicGroup = 7;
// Key types: TFT soft button (user colours), virtual key (a lit lamp for colour 1).
constexpr quint32 kKeyTypeTFTSoftButton = 8;
constexpr quint32 kKeyTypeVirtual = 11;
// The text field's colour while its text is not written yet.
const QColor kModifiedColor(0xFF, 0xFF, 0xC0);

QString GroupElementName(Krd_ns::IKey* key, quint32 group, int index)
{
    // An object without XML support, or a group without a prefix, gives an empty name, which the
    // callers take as nothing to write. Otherwise the index is appended as it is: prefix X and
    // index 2 give X2.
    auto* xml = key ? dynamic_cast<Bo_ns::IQuorXMLDefined*>(key->AsKRO()) : nullptr;
    const QString prefix = xml ? xml->GetXMLGroupElemName(group) : QString();
    return prefix.isEmpty() ? QString() : QStringLiteral("%1%2").arg(prefix).arg(index);
}

} // namespace

TQuorEdit_KeyColors::TQuorEdit_KeyColors(IQuorEditorGUIFrame* frame, QWidget* parent,
                                         TQuorEditControllerBase* dataSource, const QString& propertyName,
                                         bool labelMode)
    : TQuorProjectEditorBase(frame, parent, dataSource, propertyName), FLabelMode(labelMode)
{
}

TQuorEdit_KeyColors::~TQuorEdit_KeyColors()
{
    // The logic sources form may aim at the tree: it forgets it.
    TLinkCtrlNotify notify;
    notify.Control = FTree.data();
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    if (platform::MsgTarget* window = app ? app->GetHandle() : nullptr)
        window->send(TLinkCtrlNotify::kMsgLinkControlGone, quintptr(&notify), TLinkCtrlNotify::kLinkLogic);
    // The model calls back into this object for its rows, so the source is taken away before the
    // tree and the row records are torn down.
    if (FTree)
        FTree->Model()->SetSource(nullptr);
    // The popup is a child of the tree and is deleted ahead of it; FRows was built on the tree and
    // goes last.
    delete FPopup.data();
    delete FTree.data();
    delete FColorCombo.data();
    FRows.reset();
}

TQuorEditorBase* TQuorEdit_KeyColors::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                     TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_KeyColors(frame, parent, dataSource, propertyName, false);
}

const TQuorClassDocInfo* TQuorEdit_KeyColors::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("KeyColorList"),
        QStringLiteral("Control zu Hinzufügen oder Entfernen von zusätzlichen Farben in Abhängigkeit zu deren "
                       "zugerdneten Logic Sourcen und/oder das Ändern deren Prioritäten. Unterstützt Drag&Drop für "
                       "LogicSource und Prioritätsänderung (TODO)"),
        {{QStringLiteral("TColor"), QStringLiteral("Propertyvom typ [KR5_COLOR] (@ref XMLClassTypes)"), {}}},
        QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("EnableAddRemove"),
          QStringLiteral("En-/Disable Buttons at right side (Add, Remove, Up/Down Priority)"), {}},
         {QStringLiteral("EnableLogic"), QStringLiteral("En-/Disable Button at the right side (Select...)"), {}}});
    return &doc;
}

bool TQuorEdit_KeyColors::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(FLabelMode ? ProjectEditorKinds::ConditionalLabelList
                                               : ProjectEditorKinds::KeyColorList);
    return true;
}

void TQuorEdit_KeyColors::RegisterOptions()
{
    TQuorEditorBase::RegisterOptions();
    // DoUpdate reads both options with GetPropUInt8, so the declared type has to match it; a value
    // other than 0 turns the option on.
    DeclareOption(QStringLiteral("EnableAddRemove"), Bo_ns::ttypUInt8());
    DeclareOption(QStringLiteral("EnableLogic"), Bo_ns::ttypUInt8());
}

bool TQuorEdit_KeyColors::IsVisibleFor(const Bo_ns::TObjectsList& list)
{
    if (!TQuorEditorBase::IsVisibleFor(list))
        return false;
    // Without a data source or provider there is no object to judge, so the editor stays visible.
    // Otherwise the object must support at least two colour IDs; with one or none the editor is
    // hidden.
    if (!FDataSource || !GetProvider())
        return true;
    Krd_ns::IKRObject* object = GetSelectedKRObject();
    return object && TQuorEdit_Colors::SupportedColorIDs(object).size() > 1;
}

Krd_ns::IKey* TQuorEdit_KeyColors::SelectedKey()
{
    return dynamic_cast<Krd_ns::IKey*>(GetSelectedKRObject());
}

void TQuorEdit_KeyColors::DoBeginUpdate()
{
    // The widgets are built once per editor and kept over later updates; DoClear only empties
    // them. FScale is therefore read just this once as well.
    if (FTree)
        return;
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    FScale = app ? app->GetScaleFactor() : 1.0;
    QWidget* panel = GetPanel();

    FTree = new TVTFilterableStringTree(panel);
    FTree->setObjectName(FLabelMode ? QStringLiteral("ConditionalLabelList") : QStringLiteral("KeyColorList"));
    FTree->setGeometry(kTreeLeft, kTreeTop, kTreeWidth, kTreeHeight);
    FTree->setIndentation(0);
    FTree->setRootIsDecorated(false);
    FTree->setUniformRowHeights(false);
    FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Cell editors open through the explicit edit calls in the double-click handler and in
    // CellPressed, and those work only on columns that NodeFlags marks as editable.
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->header()->setMinimumSectionSize(0);
    FTree->header()->setSectionsClickable(false);
    FTree->setHeaderHidden(false);
    FTree->Model()->SetSource(this);
    if (!FLabelMode) {
        FTree->Delegate()->OnDrawCell = [this](QPainter& painter, const QModelIndex& index, const QRect&) {
            OnDrawCell(painter, index);
        };
        FTree->OnCreateEditor = [this](const QModelIndex& index, QWidget* parent) {
            return OnCreateEditor(index, parent);
        };
    }
    FTree->OnEditChanged = [this](const QModelIndex& index, QWidget* editor) {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!FLabelMode || !line || index.column() != 1)
            return;
        // The row is selected first because ApplyLabelText writes to the selected row. Selecting
        // can run OnSelectionChanged, which puts the old label into the field and clears
        // FLabelModified, so the new text and the flag have to be set after it.
        SelectRow(index.row());
        if (FLabelEdit)
            FLabelEdit->setText(line->text());
        FLabelModified = true;
        ApplyLabelText();
    };
    QObject::connect(FTree.data(), &QAbstractItemView::pressed,
                     [this](const QModelIndex& index) { CellPressed(index.row(), index.column()); });
    QObject::connect(FTree.data(), &QAbstractItemView::doubleClicked, [this](const QModelIndex& index) {
        // The first press of the double click has already selected the row, which SelectRowSource
        // relies on.
        if (index.column() == FSourceColumn)
            SelectRowSource();
        else if (FLabelMode && index.column() == 1)
            FTree->edit(index);
    });
    QObject::connect(FTree.data(), &QWidget::customContextMenuRequested, [this](const QPoint& at) {
        if (QMenu* menu = BuildPopupMenu(); menu && !menu->isEmpty())
            menu->popup(FTree->viewport()->mapToGlobal(at));
    });
    FTree->OnStartDrag = [this](const QPoint& pressPos) {
        const QModelIndex index = FTree->indexAt(pressPos);
        if (!index.isValid() || !FEnableAddRemove)
            return;
        // The exec call returns when the drag has ended, so FDragRow is valid for a drop that
        // lands on this tree and is -1 at other times. The mime data gets a plain pointer to the
        // object in FRowDrag, which lives on until the next drag replaces it.
        FDragRow = index.row();
        FRowDrag = std::make_unique<TQuorEditCtrlDragObject>(nullptr, nullptr);
        auto* drag = new QDrag(FTree);
        drag->setMimeData(new TQuorDragMimeData(FRowDrag.get()));
        drag->exec(Qt::MoveAction);
        FDragRow = -1;
    };
    FTree->OnDragOver = [this](const QMimeData* data, Qt::KeyboardModifiers, int, const QPoint&) {
        return DragOver() && TQuorDragMimeData::DragObject(data) != nullptr;
    };
    FTree->OnDragDrop = [this](const QMimeData* data, Qt::KeyboardModifiers, const QPoint& pos) {
        TQuorEditCtrlDragObject* object = TQuorDragMimeData::DragObject(data);
        const QModelIndex target = FTree->indexAt(pos);
        // The identity of the drag object tells the two drops apart: the one this tree made means
        // a row is being moved, another one is examined as a logic source. A drop on empty space
        // gives row -1.
        if (object && object == FRowDrag.get())
            DropRow(FDragRow, target.isValid() ? target.row() : -1);
        else
            DropLogic(object, target.isValid() ? target.row() : -1);
    };
    FTree->EnableDragging(true);
    // The hook sits on the current selection model. Giving the tree another model would bring a
    // new selection model without it, so this has to stay after the tree's setup.
    QObject::connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [this] { OnSelectionChanged(); });
    FTree->show();
    GetLabel()->hide();

    FButtonPanel = new QFrame(panel);
    FButtonPanel->setObjectName(QStringLiteral("KeyColorButtons"));
    FButtonPanel->setGeometry(kTreeLeft + kTreeWidth + 2, 2, kButtonPanelWidth, kTreeHeight);
    FTopRow = new QFrame(FButtonPanel);
    FTopRow->setGeometry(0, 0, kButtonPanelWidth, kTopRowHeight);
    FUp = new QPushButton(QStringLiteral("Up"), FTopRow);
    FUp->setGeometry(0, kButtonTopMargin, 34, kButtonHeight);
    FDown = new QPushButton(QStringLiteral("Down"), FTopRow);
    FDown->setGeometry(34, kButtonTopMargin, kButtonPanelWidth - 34, kButtonHeight);
    FAdd = new QPushButton(QStringLiteral("Add"), FButtonPanel);
    FAdd->setGeometry(0, kTopRowHeight + kButtonTopMargin, kButtonPanelWidth, kButtonHeight);
    FRemove = new QPushButton(QStringLiteral("Remove"), FButtonPanel);
    // QRect::bottom is y + height - 1, so the added 1 gives the first free pixel under the button
    // above. QRect::right needs the same correction in the label panel and in UpdateControlHeight.
    FRemove->setGeometry(0, FAdd->geometry().bottom() + 1 + kButtonTopMargin, kButtonPanelWidth, kButtonHeight);
    FSource = new QPushButton(QStringLiteral("Source..."), FButtonPanel);
    FSource->setGeometry(0, FRemove->geometry().bottom() + 1 + kButtonTopMargin, kButtonPanelWidth, kButtonHeight);
    QObject::connect(FUp.data(), &QPushButton::clicked, [this] { OnUp(); });
    QObject::connect(FDown.data(), &QPushButton::clicked, [this] { OnDown(); });
    QObject::connect(FAdd.data(), &QPushButton::clicked, [this] { OnAdd(); });
    QObject::connect(FRemove.data(), &QPushButton::clicked, [this] { OnRemove(); });
    QObject::connect(FSource.data(), &QPushButton::clicked, [this] { SelectRowSource(); });
    FPopup = new QMenu(FTree);

    if (FLabelMode) {
        FBottomPanel = new QFrame(panel);
        FBottomPanel->setObjectName(QStringLiteral("ConditionalLabelPanel"));
        FBottomPanel->setGeometry(0, kTreeTop + kTreeHeight, kTreeLeft + kTreeWidth, kBottomPanelHeight);
        FBottomText = new QLabel(QStringLiteral("Conditional Label"), FBottomPanel);
        FBottomText->adjustSize();
        FBottomText->move(kTreeLeft, 5);
        FLabelEdit = new QLineEdit(FBottomPanel);
        FLabelEdit->setGeometry(FBottomText->geometry().right() + 1 + 10, 2, kLabelEditWidth, 23);
        FLabelEdit->setAutoFillBackground(true);
        // The textEdited signal fires for typing and not for setText, so filling the field from a
        // row does not mark it as modified. Enter raises returnPressed and then editingFinished;
        // ApplyLabelText clears the flag in the first, so the second does not write again.
        QObject::connect(FLabelEdit.data(), &QLineEdit::textEdited, [this] { LabelEdited(); });
        QObject::connect(FLabelEdit.data(), &QLineEdit::returnPressed, [this] { ApplyLabelText(); });
        QObject::connect(FLabelEdit.data(), &QLineEdit::editingFinished, [this] {
            if (FLabelModified)
                ApplyLabelText();
        });
        FBottomPanel->setEnabled(false);
    }
    FColorCombo = new QComboBox(panel);
    FColorCombo->setObjectName(QStringLiteral("KeyColorColors"));
    FColorCombo->hide();
}

void TQuorEdit_KeyColors::LabelEdited()
{
    FLabelModified = true;
    QPalette palette = FLabelEdit->palette();
    palette.setColor(QPalette::Base, kModifiedColor);
    FLabelEdit->setPalette(palette);
}

void TQuorEdit_KeyColors::DoUpdate()
{
    if (!FTree)
        return;
    Krd_ns::IKey* key = SelectedKey();
    if (!key)
        return;
    FEnableAddRemove = GetOptions()->GetPropUInt8(QStringLiteral("EnableAddRemove")) != 0;
    FEnableLogic = GetOptions()->GetPropUInt8(QStringLiteral("EnableLogic")) != 0;
    FUserColors = key->GetKeyType() == kKeyTypeTFTSoftButton;
    // Logic indices run over the colours first and the labels after them. With a colour count of
    // 4, label row 0 uses logic index 4 and row 1 uses 5; in colour mode row and index are equal.
    FPrioOffset = FLabelMode ? int(key->GetColorCount()) : 0;

    FItems.clear();
    Bo_ns::TQuorPropertyManager* manager = key->AsKRO()->AsPropertyManager();
    // The property name can be a comma-separated list, and the names the key knows become rows.
    // For A, B, C on a key without B, FItems is A and C, so a row number is a position in FItems
    // and not in the original list.
    for (const QString& item : FPropertyName.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (manager && manager->HasProperty(item.trimmed(), true))
            FItems << item.trimmed();

    const QMargins margins = GetPanel() ? GetPanel()->contentsMargins() : QMargins();
    FMinTreeHeight = margins.top() + margins.bottom();
    if (FEnableAddRemove) {
        // Keeps the tree at least as high as the buttons beside it: four button heights, since Up
        // and Down share one line above Add, Remove and Source, plus their margins.
        FMinTreeHeight += 4 * kButtonHeight + 8 * kButtonTopMargin;
        if (FLabelMode)
            FMinTreeHeight += kBottomPanelHeight;
    }
    FUp->setGeometry(0, kButtonTopMargin, 40, kButtonHeight);
    FDown->setGeometry(40, kButtonTopMargin, kButtonPanelWidth - 40, kButtonHeight);

    // The selection is noted before columns and rows are rebuilt, and restored by number
    // afterwards if that row still exists: index 3 is given up when only 3 rows remain.
    const int selected = GetSelectedRow();
    InitColumns(key);

    TVSTTreeModel* model = FTree->Model();
    model->SetRootNodeCount(int(FItems.size()));
    // Each row is reinitialised explicitly, so that a row kept from the previous key takes the new
    // key's data even when the count stays the same.
    for (int row = 0; row < model->GetRootNodeCount(); ++row)
        model->ReinitNode(model->NodeOf(model->index(row, 0)));
    FTree->clearSelection();
    if (selected >= 0 && selected < int(FItems.size()))
        SelectRow(selected);
    // Called directly as well, because the selection signal does not fire when nothing was
    // selected before or after, and the label field would then keep an old text.
    OnSelectionChanged();
    UpdateControlHeight();
}

void TQuorEdit_KeyColors::DoClear()
{
    if (FTree)
        FTree->Model()->SetRootNodeCount(0);
    FImages.clear();
    if (FColorCombo)
        FColorCombo->clear();
}

void TQuorEdit_KeyColors::InitColumns(Krd_ns::IKey* key)
{
    // A value of -1 marks a column that is absent. Colour mode with three colours and a drop-down
    // gives 0 priority, 1 to 3 colours, 4 drop-down, 5 flash and 6 source; label mode gives 0
    // priority, 1 label and 2 source.
    FFlashColumn = FSourceColumn = FDropDownColumn = FLastColorColumn = -1;
    FColumnColors.clear();
    FImages.clear();
    FColumnImages.clear();
    FColorCombo->clear();
    QStringList captions;
    std::vector<int> widths;
    // FColumnImages gets an entry for each column, -1 where there is no picture, so it is indexed
    // by the column itself. FColumnColors starts at the first colour column instead and is indexed
    // by column - 1.
    const auto addColumn = [&](const QString& caption, int width, int image) {
        captions << caption;
        widths.push_back(width);
        FColumnImages.push_back(image);
        return int(captions.size()) - 1;
    };
    addColumn(QStringLiteral("Prio."), int(35 * FScale), -1);
    if (FLabelMode) {
        addColumn(QStringLiteral("Label"), int(100 * FScale), -1);
    } else {
        // FImages and FColorCombo are handed over to be filled, which is why both were emptied
        // above. The returned image numbers are positions in FImages, so further pictures may only
        // be appended.
        const TQuorEdit_Colors::TColorColumns offered = TQuorEdit_Colors::OfferedColors(
            key->AsKRO(), FUserColors, kShownColors, key->GetKeyType() == kKeyTypeVirtual, FImages, FColorCombo);
        FColumnColors = offered.Colors;
        for (int image : offered.Images)
            FLastColorColumn = addColumn(QString(), 20, image);
        if (offered.DropDown)
            FDropDownColumn = addColumn(QString(), 60, -1);
        // The paint helpers get just the index of the first picture of a group, so the order
        // within the group matters. If 4 pictures are already there, these three become 4, 5 and
        // 6, and the blink pair below becomes 7 for off and 8 for on.
        FNoSelImage = int(FImages.size());
        for (const char* name : {"COLORICON_NOSEL", "ICON_DROPDOWN", "COLORICON_SELECTED"})
            FImages.push_back(TColorListIcons::Picture(QLatin1String(name)));
        // The flash column comes only with at least one colour column; a key that gets just the
        // drop-down has none.
        if (FLastColorColumn >= 0) {
            FFlashImage = int(FImages.size());
            FImages.push_back(TColorListIcons::Picture(QStringLiteral("COLORICON_BLINK_OFF")));
            FImages.push_back(TColorListIcons::Picture(QStringLiteral("COLORICON_BLINK_ON")));
            FFlashColumn = addColumn(QString(), 20, -1);
        }
    }
    FSourceColumn =
        addColumn(FLabelMode ? QStringLiteral("Condition Source") : QStringLiteral("Lamp Source"), 50, -1);
    FTree->Model()->SetColumns(captions);
    // The source column is the last one in both modes and so takes the width the others leave.
    FTree->header()->setStretchLastSection(true);
    for (int column = 0; column < int(widths.size()); ++column)
        FTree->header()->resizeSection(column, widths[size_t(column)]);
}

void TQuorEdit_KeyColors::UpdateControlHeight()
{
    const int header = FTree->header()->isHidden() ? 0 : FTree->header()->sizeHint().height();
    const int margins = FTree->contentsMargins().top() + FTree->contentsMargins().bottom();
    const int rows = FTree->Model()->GetRootNodeCount() * kRowHeight + header + margins;
    const int height = std::max(rows, FMinTreeHeight) + header;
    // The buttons take their width from the tree. The tree is sized first because the button panel
    // is placed from its new right edge and the label panel from its new bottom edge.
    const int width = kTreeWidth - (FEnableAddRemove ? kButtonPanelWidth : 0);
    FTree->setGeometry(kTreeLeft, kTreeTop, width, height);
    FButtonPanel->setGeometry(FTree->geometry().right() + 1 + 2, FButtonPanel->y(), kButtonPanelWidth, height);
    FButtonPanel->setVisible(FEnableAddRemove);
    if (FBottomPanel) {
        FBottomPanel->setGeometry(0, FTree->geometry().bottom() + 1, kTreeLeft + kTreeWidth, kBottomPanelHeight);
        FBottomPanel->setVisible(FLabelMode);
    }
}

bool TQuorEdit_KeyColors::SetDefaultSize()
{
    QWidget* lowest = FEnableAddRemove && FButtonPanel ? static_cast<QWidget*>(FButtonPanel.data())
                                                       : static_cast<QWidget*>(FTree.data());
    // The label panel lies under the tree but is not the widget passed on, so label mode adds its
    // height as extra space.
    return UpdateContentSize(lowest, 0, 8 + (FLabelMode ? kBottomPanelHeight : 0));
}

int TQuorEdit_KeyColors::GetSelectedRow() const
{
    if (!FTree || !FTree->selectionModel())
        return -1;
    const QModelIndexList rows = FTree->selectionModel()->selectedRows();
    // The tree is in single-selection mode, so the first selected row is the only one. RowData and
    // SelectRow both accept -1 and do nothing with it, so the result can be passed on unchecked.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TQuorEdit_KeyColors::SelectRow(int row)
{
    if (!FTree || row < 0 || row >= FTree->Model()->GetRootNodeCount())
        return;
    const QModelIndex index = FTree->Model()->index(row, 0);
    // Moves the current index and the selection together and replaces the earlier selection. The
    // selection signal follows only if this changes what is selected.
    FTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

TQuorEdit_KeyColors::TColorNodeData* TQuorEdit_KeyColors::RowData(int row)
{
    if (!FTree || row < 0 || row >= FTree->Model()->GetRootNodeCount())
        return nullptr;
    TVSTTreeModel* model = FTree->Model();
    // Asking for the index makes the row's record.
    model->data(model->index(row, 0));
    return TVSTNodeDataHlpr<TColorNodeData>::GetNodeData(model->NodeOf(model->index(row, 0)));
}

void TQuorEdit_KeyColors::InitNode(TVSTNode* node, bool reinit)
{
    if (!FRows)
        FRows = std::make_unique<TVSTNodeDataHlpr<TColorNodeData>>(FTree);
    TColorNodeData* data = FRows->GetData(node, reinit);
    Krd_ns::IKey* key = SelectedKey();
    // A node can be initialised while no key is selected or while its row lies outside FItems; its
    // record then exists but is not filled here.
    if (!key || node->Row < 0 || node->Row >= FItems.size())
        return;
    // The priority shown counts from 1, while the row numbers used in the code count from 0.
    data->RowText = QStringLiteral("%1").arg(node->Row + 1);
    data->PropertyName = FItems[node->Row];
    Bo_ns::TQuorPropertyManager* manager = key->AsKRO()->AsPropertyManager();
    if (FLabelMode) {
        data->Label = manager->GetPropertyText(data->PropertyName, nullptr, QString());
        // The field takes no more than the key's label holds, so what is typed is what is kept.
        if (auto* label = ReadBoundValue<Bo_ns::TBVarString2>(data->PropertyName); label && FLabelEdit)
            FLabelEdit->setMaxLength(label->GetMaxLength() > 0 ? label->GetMaxLength() : 32767);
    } else {
        data->Item = ReadBoundValue<Bo_ns::IQuorPropertyManager>(data->PropertyName);
        // The index is read from the item itself, so the name has no leading dot here; kColorIndex
        // reaches the same member by a path from the key.
        if (data->Item && data->Item->HasProperty(QStringLiteral("__color_idx"), true))
            data->ColorID = data->Item->GetPropUInt8(QStringLiteral("__color_idx"));
    }
    if (FEnableLogic) {
        quint32 logic = 0;
        key->GetKeyLogic(quint32(node->Row + FPrioOffset), logic);
        data->SourceText = Krd_ns::TLogicID(key->AsKRO()->GetProject(), logic).GetDescription(true, false);
        if (!FLabelMode) {
            // These fields belong to the editor and not to the row: each colour row fills them
            // again from the same key, and BuildPopupMenu makes its entries from them. They are
            // reset first so that a key without a provider offers no source left over from another
            // one.
            FFunctionName = key->GetFunctionText();
            FOwnSource.reset();
            FSecondSource.reset();
            FSecondText.clear();
            if (Krd_ns::ILogicIDProviding* providing = key->AsLogicIDProviding()) {
                if (Krd_ns::ILogicProviderID* own = providing->GetLogicProvider(0, false))
                    FOwnSource = own->GetLogicID().GetValue();
                if (Krd_ns::ILogicProviderID* second = providing->GetLogicProvider(3, false)) {
                    FSecondSource = second->GetLogicID().GetValue();
                    FSecondText = second->GetDescription(false);
                }
            }
        }
    } else {
        // With logic switched off the source column shows the property's own name, or the bound
        // name if the property is not found.
        Bo_ns::IQuorProperty* property = manager->FindProperty(data->PropertyName, true);
        data->SourceText = property ? property->GetName() : data->PropertyName;
    }
}

QVariant TQuorEdit_KeyColors::NodeData(TVSTNode* node, int column, int role)
{
    const TColorNodeData* data = TVSTNodeDataHlpr<TColorNodeData>::GetNodeData(node);
    if (!data)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == 0)
            return data->RowText;
        if (FLabelMode && column == 1)
            return data->Label;
        if (column == FSourceColumn)
            return data->SourceText;
        return QVariant();
    case TVSTItemDelegate::OwnerDrawRole:
        // These cells are painted by OnDrawCell. With flash at 5 and drop-down at 4 that means
        // columns 1 to 5; with only a drop-down at 1 it is column 1; with neither the maximum is
        // -1 and no cell qualifies.
        return !FLabelMode && column >= 1 && column <= std::max(FFlashColumn, FDropDownColumn);
    default:
        return TQuorEdit_Colors::RowRole(role);
    }
}

Qt::ItemFlags TQuorEdit_KeyColors::NodeFlags(TVSTNode*, int column)
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if ((FLabelMode && column == 1) || (!FLabelMode && column == FDropDownColumn && FDropDownColumn >= 0))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TQuorEdit_KeyColors::SetNodeData(TVSTNode*, int, const QVariant&, int)
{
    // The edit is written by OnEditChanged through the controller.
    return false;
}

void TQuorEdit_KeyColors::OnSelectionChanged()
{
    if (!FLabelMode || !FBottomPanel)
        return;
    const int row = GetSelectedRow();
    FBottomPanel->setEnabled(row >= 0);
    // Row -1 gives no record, so an empty selection blanks and disables the field. Text, flag and
    // colour are reset together: the field then shows what the row holds, with nothing pending.
    const TColorNodeData* data = RowData(row);
    FLabelEdit->setText(data ? data->Label : QString());
    FLabelModified = false;
    FLabelEdit->setPalette(QPalette());
}

void TQuorEdit_KeyColors::OnDrawCell(QPainter& painter, const QModelIndex& index)
{
    const int column = index.column();
    const TColorNodeData* data = TVSTNodeDataHlpr<TColorNodeData>::GetNodeData(FTree->Model()->NodeOf(index));
    if (!data)
        return;
    const QRect cell = FTree->visualRect(index);
    if (IsColorColumn(column)) {
        TQuorEdit_Colors::PaintColorCell(painter, cell, FImages, FColumnImages[size_t(column)],
                                         data->ColorID == FColumnColors[size_t(column - 1)], FNoSelImage);
    } else if (column == FDropDownColumn) {
        TQuorEdit_Colors::PaintDropDownCell(painter, cell, FImages, FColorCombo, data->ColorID, FNoSelImage);
    } else if (column == FFlashColumn && data->Item) {
        // The flash state is read from the item at each paint instead of being kept in the record,
        // so without an item the cell stays unpainted.
        TQuorEdit_Colors::PaintFlashCell(painter, cell, FImages, FFlashImage,
                                         data->Item->GetPropBool(QStringLiteral("flash")));
    }
}

void TQuorEdit_KeyColors::CellPressed(int row, int column)
{
    if (FLabelMode || column == 0)
        return;
    TColorNodeData* data = RowData(row);
    if (!data)
        return;
    if (IsColorColumn(column)) {
        // Column 0 is the priority, so column 1 belongs to the first colour in FColumnColors.
        const quint32 id = FColumnColors[size_t(column - 1)];
        // The name is copied before anything is written, so the second write does not depend on
        // the record still being valid if the first one brings an update.
        const QString name = data->PropertyName;
        // No colour means no flashing either.
        if (id == 0)
            SetFlash(*data, true);
        WriteBoundValue(name + kColorIndex, int(id), FTree);
    } else if (column == FFlashColumn) {
        // Flashing can be toggled only while the row has a colour, in keeping with the branch
        // above that ends flashing when colour 0 is chosen.
        if (data->ColorID > 0)
            SetFlash(*data, false);
    } else if (column == FDropDownColumn) {
        // DropDownChosen finds its row through the selection, so the row is selected before the
        // cell editor opens.
        SelectRow(row);
        FTree->setCurrentIndex(FTree->Model()->index(row, column));
        FTree->edit(FTree->Model()->index(row, column));
    }
}

void TQuorEdit_KeyColors::SetFlash(const TColorNodeData& data, bool forceOff)
{
    Krd_ns::IKey* key = SelectedKey();
    Bo_ns::TQuorPropertyManager* manager = key ? key->AsKRO()->AsPropertyManager() : nullptr;
    if (!manager)
        return;
    const bool on = manager->GetPropBool(data.PropertyName + kFlash);
    // With forceOff the result is off whatever the current state; otherwise the state is toggled,
    // so a flashing row gets 0 written and a steady one gets 1.
    const bool next = forceOff ? false : !on;
    WriteBoundValue(data.PropertyName + kFlash, next ? 1 : 0, FTree);
}

QWidget* TQuorEdit_KeyColors::OnCreateEditor(const QModelIndex& index, QWidget* parent)
{
    if (index.column() != FDropDownColumn)
        return nullptr;
    const TColorNodeData* data = RowData(index.row());
    QComboBox* combo = TQuorEdit_Colors::CreateColorCombo(parent, FColorCombo, data ? data->ColorID : 0);
    // The activated signal comes from a choice by the user and not from presetting the colour, so
    // opening the combo writes nothing. A row without a record opens it at ID 0.
    QObject::connect(combo, &QComboBox::activated, [this, combo](int item) {
        DropDownChosen(combo->itemData(item).toUInt());
    });
    return combo;
}

void TQuorEdit_KeyColors::DropDownChosen(quint32 colorID)
{
    const int selected = GetSelectedRow();
    const TColorNodeData* data = RowData(selected >= 0 ? selected : 0);
    if (!data)
        return;
    // The name is copied first and the cell editor is closed before the write, because the write
    // may lead to the rows being rebuilt beneath an open editor.
    const QString name = data->PropertyName;
    FTree->CancelEditNode();
    WriteBoundValue(name + kColorIndex, int(colorID), FTree);
}

void TQuorEdit_KeyColors::ApplyLabelText()
{
    Krd_ns::IKey* key = SelectedKey();
    const int row = GetSelectedRow();
    if (key && row >= 0 && FLabelEdit) {
        // The label is written under its group element name, built from the plain row number: row
        // 2 gives the prefix followed by 2. FPrioOffset applies to logic indices and not to this
        // name.
        const QString name = GroupElementName(key, kLabelGroup, row);
        const QString text = FLabelEdit->text();
        if (!name.isEmpty())
            WriteBoundValue(name, text, FLabelEdit);
    }
    if (FLabelEdit)
        FLabelEdit->setPalette(QPalette());
    FLabelModified = false;
}

QString TQuorEdit_KeyColors::LogicPropertyName(Krd_ns::IKey* key, int index)
{
    return GroupElementName(key, kLogicGroup, index);
}

void TQuorEdit_KeyColors::SelectRowSource()
{
    Krd_ns::IKey* key = SelectedKey();
    const int row = GetSelectedRow();
    if (!FEnableLogic || !key || row < 0)
        return;
    // The name is built from the same shifted index that GetKeyLogic gets below: with a colour
    // count of 4, label row 1 means logic 5. It only serves to check that the key has this source;
    // the form receives the value through the reference object.
    const QString name = LogicPropertyName(key, row + FPrioOffset);
    Bo_ns::TQuorPropertyManager* manager = key->AsKRO()->AsPropertyManager();
    if (name.isEmpty() || !manager->HasProperty(name, true))
        return;
    // The key keeps its logic sources as plain numbers: the form gets a silent logic ID of the
    // value under the key, so that it lists the sources of the key's device the key takes.
    quint32 logic = 0;
    key->GetKeyLogic(quint32(row + FPrioOffset), logic);
    auto reference = std::make_unique<Krd_ns::TLogicID>(key->AsKRO()->AsBO(), nullptr, QString(),
                                                        Krd_ns::TLogicID::FlagTemporary);
    reference->SetRaw(logic);
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    if (platform::MsgTarget* window = app ? app->GetHandle() : nullptr)
        window->send(kMsgLogicLinkSelect, quintptr(static_cast<QObject*>(FTree.data())),
                     intptr_t(static_cast<Krd_ns::ILogicID*>(reference.get())));
    // The form held the previous one until it took this one.
    FSelectLogic = std::move(reference);
}

bool TQuorEdit_KeyColors::RunAction(int action, std::optional<int> index, std::optional<int> offset,
                                    Krd_ns::TLogicID* logic)
{
    if (!FDataSource || !SelectedKey())
        return false;
    TQuorEditCtrlDragObject* params = FDataSource->CreateActionParams(action, FTree, true, false);
    if (!params)
        return false;
    // Only the parameters that were given are set: adding passes none, removing an index, moving
    // an index and an offset, and assigning a source an index and a logic ID.
    if (index)
        SetActionParam<int>(params, QStringLiteral("Index"), *index);
    if (offset)
        SetActionParam<int>(params, QStringLiteral("NewPrioOffset"), *offset);
    if (logic)
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("NewLogicIDRef"), logic);
    const bool done = FDataSource->ExecuteAction(action, params);
    // The parameters were given a bare pointer to the caller's logic ID, which in SetRowSource is
    // a local variable. They are reset here while that object still exists.
    params->Reset();
    return done;
}

bool TQuorEdit_KeyColors::SetRowSource(int index, quint32 logic)
{
    Krd_ns::IKey* key = SelectedKey();
    if (!key)
        return false;
    // The action takes a logic ID object and not a number, so the value is wrapped in a local one
    // that lives until RunAction has returned. The index has to be the key's logic index, with any
    // offset already added.
    Krd_ns::TLogicID copy(key->AsKRO()->GetProject(), logic);
    return RunAction(kActionSetLogic, index, std::nullopt, &copy);
}

void TQuorEdit_KeyColors::OnAdd()
{
    if (!FEnableAddRemove || !FDataSource)
        return;
    // After a successful add the last row is selected, using the row count as it stands after the
    // action: 5 rows give row 4. An empty tree gives -1, which SelectRow ignores.
    if (RunAction(FLabelMode ? kActionAddLabel : kActionAddColor, std::nullopt, std::nullopt))
        SelectRow(FTree->Model()->GetRootNodeCount() - 1);
}

void TQuorEdit_KeyColors::OnRemove()
{
    if (!FEnableAddRemove || !FDataSource)
        return;
    // Without a selection the row is -1, which becomes 0, so the action then applies to the first
    // row. OnDown and OnUp do the same.
    const int row = std::max(GetSelectedRow(), 0);
    RunAction(FLabelMode ? kActionRemoveLabel : kActionRemoveColor, row, std::nullopt);
}

void TQuorEdit_KeyColors::OnDown()
{
    if (!FEnableAddRemove || !FDataSource)
        return;
    const int row = std::max(GetSelectedRow(), 0);
    RunAction(FLabelMode ? kActionMoveLabel : kActionMoveColor, row, 1);
    // The selection follows the moved entry and stops at the end: of 4 rows, row 1 becomes 2 and
    // row 3 stays 3.
    SelectRow(row + 1 < FTree->Model()->GetRootNodeCount() ? row + 1 : row);
}

void TQuorEdit_KeyColors::OnUp()
{
    if (!FEnableAddRemove || !FDataSource)
        return;
    const int row = std::max(GetSelectedRow(), 0);
    RunAction(FLabelMode ? kActionMoveLabel : kActionMoveColor, row, -1);
    // The selection stops at the top: row 2 becomes 1 and row 0 stays 0.
    SelectRow(row > 0 ? row - 1 : row);
}

QMenu* TQuorEdit_KeyColors::BuildPopupMenu()
{
    if (!FPopup)
        return nullptr;
    // One menu is reused for each request. Clearing it deletes its actions and their connections
    // with them, so entries do not pile up; with both options off it stays empty and the caller
    // does not show it.
    FPopup->clear();
    if (FEnableLogic) {
        QObject::connect(FPopup->addAction(QStringLiteral("Source...")), &QAction::triggered,
                         [this] { SelectRowSource(); });
        // The row is used without FPrioOffset: the two entries below need FOwnSource or
        // FSecondSource, which InitNode fills in colour mode only, where the offset is 0.
        const auto assign = [this](quint32 logic) {
            const int row = GetSelectedRow();
            if (row >= 0 && SetRowSource(row, logic))
                Update();
        };
        // The value is copied into the handler, since an update can reset the optional between the
        // building of the menu and the click.
        if (FOwnSource)
            QObject::connect(FPopup->addAction(QStringLiteral("Set lamp source = %1").arg(FFunctionName)),
                             &QAction::triggered, [assign, logic = *FOwnSource] { assign(logic); });
        if (FSecondSource)
            QObject::connect(FPopup->addAction(QStringLiteral("Set lamp source = %1").arg(FSecondText)),
                             &QAction::triggered, [assign, logic = *FSecondSource] { assign(logic); });
        FPopup->addSeparator();
    }
    if (FEnableAddRemove) {
        QObject::connect(FPopup->addAction(QStringLiteral("Add")), &QAction::triggered, [this] { OnAdd(); });
        QObject::connect(FPopup->addAction(QStringLiteral("Remove")), &QAction::triggered, [this] { OnRemove(); });
    }
    return FPopup;
}

bool TQuorEdit_KeyColors::DropRow(int draggedRow, int targetRow)
{
    if (!FEnableLogic || draggedRow < 0 || targetRow < 0)
        return false;
    // The action expects a relative move: dragging row 3 onto row 1 gives -2, and row 0 onto row 2
    // gives 2.
    return RunAction(FLabelMode ? kActionMoveLabel : kActionMoveColor, draggedRow, targetRow - draggedRow);
}

bool TQuorEdit_KeyColors::DropLogic(TQuorEditCtrlDragObject* object, int row)
{
    // Exactly one dragged object is accepted, as a row has a single logic source.
    if (!FEnableLogic || !object || object->Objects().Size() != 1)
        return false;
    const Bo_ns::TListObject& entry = object->Objects()[0];
    Krd_ns::ILogicID* logic = nullptr;
    // An entry with an edit object is judged by that object alone; the plain class type is tried
    // only without one. The casts yield null for anything that is not a logic ID, and the drop is
    // then refused.
    if (Bo_ns::IQuorEditObject* edited = entry.GetEditObject())
        logic = dynamic_cast<Krd_ns::ILogicID*>(edited);
    else if (entry.IsType(typeid(Bo_ns::IQuorClass)))
        logic = dynamic_cast<Krd_ns::ILogicID*>(entry.GetObject<Bo_ns::IQuorClass>());
    if (!logic)
        return false;
    // A drop on the empty area below the rows goes to the selected row, and is refused if there is
    // none.
    if (row < 0)
        row = GetSelectedRow();
    if (row < 0)
        return false;
    // SetRowSource needs the logic index, so label rows are shifted past the colours here. The
    // update that follows runs whether or not the action succeeded, while the result still reports
    // the action's outcome.
    const bool done = SetRowSource(row + FPrioOffset, logic->GetValue());
    Update();
    return done;
}
