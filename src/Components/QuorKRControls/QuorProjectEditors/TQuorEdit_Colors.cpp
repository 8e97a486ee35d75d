/*
 * Shows colour items as rows of a tree and turns mouse presses into property writes. DoBeginUpdate
 * builds the tree once; each DoUpdate then collects the items, rebuilds columns and pictures, and
 * has the model fill its rows through InitNode. Painting and clicks both interpret a column
 * through the same index fields, which InitColumns sets, so these must change together with the
 * tree's columns. CellPressed and DropDownChosen write through WriteBoundValue and don't update
 * the row records themselves. The static helpers use no editor state and take all they need as
 * arguments.
 */
#include "TQuorEdit_Colors.h"

#include "TColorListIcons.h"
#include "ProjectEditorTypes.h"

#include "EditControllerTrace.h"
#include "QuorColorConverter.h"
#include "TControlOptions.h"
#include "TEditorEventFilter.h"
#include "TQuorEditControllerBase.h"
#include "TQuorPanel.h"
#include "TVSTItemDelegate.h"
#include "TVTFilterableStringTree.h"

#include "ColorCode.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "GlobalData.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "ITFTControl.h"
#include "KRObjectVec.h"

#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorPropertyManager.h"
#include "TQuorFI.h"
#include "PropertyDescShared.h"
#include "ttyp.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <string>

namespace {

// Suffixes appended to an item's property name for access from the selected object: item "Back"
// gives "Back.__color_idx". The row's own sub-object is asked for the same values without the
// prefix and dot.
const QString kColorIndex = QStringLiteral(".__color_idx");
const QString kFlash = QStringLiteral(".flash");

// Copies the swatch pixel by pixel. Pixels with the Transparent marker are skipped and so keep the
// transparent fill; the marker is never converted to a colour.
QImage SwatchImage(Krd_ns::TColorCode* code)
{
    const Krd_ns::TColorSwatch& swatch = code->GetColorBitmap();
    QImage image(Krd_ns::TColorSwatch::Size, Krd_ns::TColorSwatch::Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < Krd_ns::TColorSwatch::Size; ++y)
        for (int x = 0; x < Krd_ns::TColorSwatch::Size; ++x) {
            const quint32 pixel = swatch.At(x, y);
            if (pixel != Krd_ns::TColorSwatch::Transparent)
                image.setPixelColor(x, y, Quorpaint_ns::ToQColor(Quorpaint_ns::TColor(pixel)));
        }
    return image;
}

} // namespace

TQuorEdit_Colors::TQuorEdit_Colors(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                                   const QString& propertyName)
    : TQuorProjectEditorBase(frame, parent, dataSource, propertyName)
{
}

TQuorEdit_Colors::~TQuorEdit_Colors()
{
    // The filter is taken off the label while both still exist, as the label is not deleted here.
    if (FLabel && FLabelClicks)
        FLabel->removeEventFilter(FLabelClicks.get());
    // This editor is the model's node source, so it is detached before the tree is deleted and
    // can't be asked for nodes during teardown.
    if (FTree)
        FTree->Model()->SetSource(nullptr);
    // Both are QPointers: if the parent panel has already destroyed the widget, the pointer is
    // null and the delete does nothing.
    delete FTree.data();
    delete FColorCombo.data();
    FRows.reset();
}

TQuorEditorBase* TQuorEdit_Colors::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                  TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_Colors(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_Colors::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("ColorList"),
        QStringLiteral("Control um jeden ItemID aus \"data\" eine Farbe zuzuordnen. Die verfügbaren "
                       "(\"SupportedColors\") Farben ergeben sich aus dem Kontext."),
        {{QStringLiteral("TColor"), QStringLiteral("Propertyvom typ [KR5_COLOR] (@ref XMLClassTypes)"), {}}},
        QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("EnableFlash"), QStringLiteral("Ein-/Ausblenden der Blink-Option für eine Farbe."), {}}});
    return &doc;
}

// Ignores the name passed in and tests the editor's own comma-separated items against the list's
// captions; one match is enough. With "Text, Back" and a caption "back", the second item is
// trimmed to "Back" and matches regardless of case.
bool TQuorEdit_Colors::IsNameInList(const QString&, const Bo_ns::TObjectsList& list)
{
    for (const QString& item : FPropertyName.split(QLatin1Char(','), Qt::SkipEmptyParts))
        for (const Bo_ns::TListObject& entry : list)
            if (entry.Caption().compare(item.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

bool TQuorEdit_Colors::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(ProjectEditorKinds::ColorList);
    return true;
}

void TQuorEdit_Colors::RegisterOptions()
{
    TQuorEditorBase::RegisterOptions();
    // Declared as a number, which DoBeginUpdate reads as a switch: 0 is off, anything else on.
    DeclareOption(QStringLiteral("EnableFlash"), Bo_ns::ttypUInt8());
}

void TQuorEdit_Colors::DoBeginUpdate()
{
    // The tree survives from one update to the next, so everything below runs once per tree,
    // including the reading of the EnableFlash option.
    if (FTree)
        return;
    FTree = new TVTFilterableStringTree(GetPanel());
    FTree->setObjectName(QStringLiteral("ColorList"));
    FTree->setIndentation(0);
    FTree->setRootIsDecorated(false);
    FTree->setHeaderHidden(true);
    FTree->setUniformRowHeights(false);
    // No scroll bars are needed because UpdateControlHeight sizes the tree to all its rows and
    // visible columns.
    FTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->header()->setMinimumSectionSize(0);
    FTree->header()->setStretchLastSection(false);
    FTree->setGeometry(kTreeLeft, 0, 150, kRowHeight);
    FTree->Model()->SetSource(this);
    FTree->Delegate()->OnDrawCell = [this](QPainter& painter, const QModelIndex& index, const QRect&) {
        OnDrawCell(painter, index);
    };
    FTree->OnCreateEditor = [this](const QModelIndex& index, QWidget* parent) { return OnCreateEditor(index, parent); };
    // The connection has no context object and captures this, so it lasts as long as the tree,
    // which the destructor deletes.
    QObject::connect(FTree.data(), &QAbstractItemView::pressed,
                     [this](const QModelIndex& index) { CellPressed(index.row(), index.column()); });
    FTree->show();

    QLabel* label = GetLabel();
    label->move(15, label->y());
    label->setVisible(true);
    FLabelClicks = std::make_unique<TEditorEventFilter>([this](QObject* control, QEvent* event) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            OnControlClick(control);
        // Returning false lets the label still handle the event itself.
        return false;
    });
    label->installEventFilter(FLabelClicks.get());

    // The helper is built on the tree and so comes after it. InitNode does nothing while this
    // pointer is null.
    FRows = std::make_unique<TVSTNodeDataHlpr<TColorNodeData>>(FTree);
    FEnableFlash = GetOptions()->GetPropUInt8(QStringLiteral("EnableFlash")) != 0;
}

// The order matters: InitColumns needs the TFT/fader flag and the item count, and it empties the
// tree, so the row count is set after it. The height comes last because it depends on the final
// columns and items. Without a selected object or a tree, the previous state stays as it is.
void TQuorEdit_Colors::DoUpdate()
{
    const std::u16string name =
        QStringLiteral("%1 - %2").arg(QStringLiteral("TQuorEdit_Colors::DoUpdate"), GetInfoText()).toStdU16String();
    Quorinfo_ns::TFunctionProf prof(name.c_str(), EditControllerTrace::Engine());
    Krd_ns::IKRObject* object = GetSelectedKRObject();
    if (!object || !FTree)
        return;
    FTFTOrFader = dynamic_cast<Krd_ns::ITFTControl*>(object) || dynamic_cast<Krd_ns::IFaderCh*>(object);
    prof.Step(u"ColorItems.clear()");
    FColorItems.clear();
    prof.Step(u"ColorItems.FromString(Property)");
    Bo_ns::TQuorPropertyManager* manager = object->AsPropertyManager();
    // Only items that the object really has become rows, in the order of the text. "A, B,,C" on an
    // object without B gives rows A and C.
    for (const QString& item : FPropertyName.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (manager && manager->HasProperty(item.trimmed(), true))
            FColorItems << item.trimmed();
    prof.Step(u"InitColumns(TBO)");
    InitColumns(object);
    prof.Step(u"FTree->RootNodeCount = ColorItems.size()");
    FTree->Model()->SetRootNodeCount(int(FColorItems.size()));
    prof.Step(u"FTree->ReinitNode(NULL, true)");
    FTree->Model()->ReinitAll();
    prof.Step(u"UpdateControlHeight()");
    UpdateControlHeight();
}

// Empties the editor but keeps the tree, so a later DoUpdate can fill it again without rebuilding
// the widget.
void TQuorEdit_Colors::DoClear()
{
    delete FColorCombo.data();
    if (FTree) {
        FTree->Model()->SetRootNodeCount(0);
        FTree->Model()->SetColumns({});
    }
    FColumnImages.clear();
    FImages.clear();
    FColorItems.clear();
    FColumnColors.clear();
}

bool TQuorEdit_Colors::SetDefaultSize()
{
    return UpdateContentSize(FTree, 4, 0);
}

// Any missing link (object, project, register, class broker or data type) gives an empty list,
// which OfferedColors treats as no built-in colour and no colour 0 being supported.
std::vector<quint32> TQuorEdit_Colors::SupportedColorIDs(Krd_ns::IKRObject* object)
{
    std::vector<quint32> ids;
    Krd_ns::IKRProject* project = object ? object->GetProject() : nullptr;
    Bo_ns::IItemRegister* reg = project ? project->AsIR() : nullptr;
    Bo_ns::TQuorClassBroker* broker = Bo_ns::GetQuorClassBroker();
    auto* type = broker ? dynamic_cast<Bo_ns::IQuorItemIDDef*>(broker->GetDataTypeDef(QStringLiteral("KR5_COLORCODE")))
                        : nullptr;
    if (!reg || !type)
        return ids;
    Bo_ns::TObjectsList list(nullptr, QStringLiteral("SupportedColors"));
    reg->GetProviderList(object->AsBO(), type, list);
    for (const Bo_ns::TListObject& entry : list)
        ids.push_back(quint32(entry.GetValue()));
    // std::unique removes only neighbouring duplicates, hence the sort before it: 7, 1, 7 becomes
    // 1, 7, 7 and then 1, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

Krd_ns::IColorPalette* TQuorEdit_Colors::PreviewPalette(Krd_ns::IKRObject* object)
{
    Krd_ns::IKRProject* project = object ? object->GetProject() : nullptr;
    Krd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    if (!global)
        return nullptr;
    // The preview palette is asked for on the concrete class, so the interface is cast down first.
    // If that cast or the palette's own cast fails, the default palette below is used.
    auto* data = dynamic_cast<Krd_ns::TGlobalData*>(global);
    if (auto* preview = data ? dynamic_cast<Krd_ns::IColorPalette*>(data->GetTFTPreviewPalette()) : nullptr)
        return preview;
    Krd_ns::IColorPalettes* palettes = global->GetColorPalettes();
    return palettes ? static_cast<Krd_ns::IColorPalette*>(palettes->GetDefaultPalette()) : nullptr;
}

std::vector<Krd_ns::TColorCode*> TQuorEdit_Colors::SortedColors(Krd_ns::IColorPalette* palette)
{
    std::vector<Krd_ns::TColorCode*> codes;
    Krd_ns::TKRObjectVec* colors = palette ? palette->GetColors() : nullptr;
    if (!colors)
        return codes;
    // Entries that are not colour codes are skipped.
    for (quint32 i = 0; i < colors->Size(); ++i)
        if (auto* code = dynamic_cast<Krd_ns::TColorCode*>(colors->GetKRObject(i)))
            codes.push_back(code);
    // An unset preferred flag counts as false. IDs 5, 2, 9, 1 with 2 and 9 preferred come out as
    // 2, 9, 1, 5.
    std::stable_sort(codes.begin(), codes.end(), [](Krd_ns::TColorCode* a, Krd_ns::TColorCode* b) {
        const bool preferredA = a->GetPreferred().value_or(false);
        const bool preferredB = b->GetPreferred().value_or(false);
        if (preferredA != preferredB)
            return preferredA;
        return a->AsBO()->GetID() < b->AsBO()->GetID();
    });
    return codes;
}

// The index returned is what the columns keep to find their picture again. An empty picture is not
// appended and gives -1, which PaintColorCell takes as nothing to draw.
int TQuorEdit_Colors::AddColorImage(std::vector<QImage>& images, Krd_ns::TColorCode* code, bool onPicture)
{
    QImage picture;
    if (!code)
        picture = TColorListIcons::Picture(QStringLiteral("COLORICON_NONE"));
    else if (code->AsBO()->GetID() == 1 && onPicture)
        picture = TColorListIcons::Picture(QStringLiteral("COLORICON_COLORON"));
    else
        picture = SwatchImage(code);
    if (picture.isNull())
        return -1;
    images.push_back(picture);
    return int(images.size()) - 1;
}

// The selection mark lies two places after noSelImage, in the order in which InitColumns appends
// the three shared pictures. It is drawn second, so it covers the colour instead of being covered.
void TQuorEdit_Colors::PaintColorCell(QPainter& painter, const QRect& cell, const std::vector<QImage>& images,
                                      int columnImage, bool selected, int noSelImage)
{
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    const QPoint at(inner.left() + 1, inner.top() + 1);
    if (columnImage >= 0 && size_t(columnImage) < images.size())
        painter.drawImage(at, images[size_t(columnImage)]);
    if (selected && noSelImage >= 0 && size_t(noSelImage + 2) < images.size())
        painter.drawImage(at, images[size_t(noSelImage + 2)]);
}

void TQuorEdit_Colors::PaintDropDownCell(QPainter& painter, const QRect& cell, const std::vector<QImage>& images,
                                         const QComboBox* colors, quint32 current, int noSelImage)
{
    // Testing the last of the three shared pictures is enough to cover the other two, which lie
    // before it.
    if (noSelImage < 0 || size_t(noSelImage + 2) >= images.size())
        return;
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    const QPoint at(inner.left() + 1 + 3, inner.top() + 1);
    // The current colour is found here only if it is one of the drop-down colours. If it has a
    // single column of its own, or there is no combo box, the cell shows the no-selection picture
    // without a mark.
    const int item = colors ? colors->findData(current) : -1;
    if (item >= 0) {
        const QImage picture = colors->itemData(item, Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        painter.drawImage(at, picture);
        painter.drawImage(at, images[size_t(noSelImage + 2)]);
    } else {
        painter.drawImage(at, images[size_t(noSelImage)]);
    }
    const QImage& arrow = images[size_t(noSelImage + 1)];
    // The arrow is aligned to the right edge. In a 60-pixel cell starting at 0, inner runs from 1
    // to 58, so a 16-pixel arrow starts at 41 while the colour picture starts at 5.
    painter.drawImage(QPoint(inner.right() - arrow.width() - 1, inner.top() + 1), arrow);
}

void TQuorEdit_Colors::PaintFlashCell(QPainter& painter, const QRect& cell, const std::vector<QImage>& images,
                                      int flashImage, bool on)
{
    const size_t picture = size_t(flashImage + (on ? 1 : 0));
    // The sign needs its own test: with flashImage -1 and the flash on, the sum is 0, which would
    // pass as a valid index and paint a colour picture.
    if (flashImage < 0 || picture >= images.size())
        return;
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    painter.drawImage(QPoint(inner.left() + 1, inner.top() + 1), images[picture]);
}

QVariant TQuorEdit_Colors::RowRole(int role)
{
    switch (role) {
    case TVSTItemDelegate::HeightRole:
        return kRowHeight;
    default:
        return QVariant();
    }
}

// Copies the items because the view destroys its cell editors after use, while the hidden combo
// box must last until the columns are rebuilt.
QComboBox* TQuorEdit_Colors::CreateColorCombo(QWidget* parent, const QComboBox* colors, quint32 current)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->setIconSize(QSize(16, 16));
    if (colors)
        for (int i = 0; i < colors->count(); ++i)
            combo->addItem(colors->itemIcon(i), colors->itemText(i), colors->itemData(i));
    const int found = combo->findData(current);
    // A current colour that has its own single column is not in this list, so the first entry is
    // shown instead. With no entries the index is -1.
    combo->setCurrentIndex(found >= 0 ? found : (combo->count() > 0 ? 0 : -1));
    combo->view()->setMinimumWidth(kDropDownWidth);
    return combo;
}

TQuorEdit_Colors::TColorColumns TQuorEdit_Colors::OfferedColors(Krd_ns::IKRObject* object, bool userColors,
                                                                int maxColumns, bool onPicture,
                                                                std::vector<QImage>& images, QComboBox* combo)
{
    TColorColumns columns;
    const std::vector<quint32> supported = SupportedColorIDs(object);
    const auto isSupported = [&supported](quint32 id) {
        return std::find(supported.begin(), supported.end(), id) != supported.end();
    };
    // Colour 0 doesn't come from the palette, so it gets its column here, and it uses up one of
    // maxColumns.
    if (isSupported(0)) {
        columns.Colors.push_back(0);
        columns.Images.push_back(AddColorImage(images, nullptr, false));
    }
    Krd_ns::IColorPalette* palette = PreviewPalette(object);
    // A null palette yields no colours, so the body can use palette without testing it.
    for (Krd_ns::TColorCode* code : SortedColors(palette)) {
        const quint32 id = code->AsBO()->GetID();
        const bool builtIn = palette->IsBuiltInColor(id);
        if (builtIn ? !isSupported(id) : !userColors)
            continue;
        // Once the single columns are full, the remaining colours go to the drop-down. With a
        // limit of 5, colour 0 and built-in colours 1 to 6 supported and none preferred, the
        // columns are 0 to 4 and the drop-down holds 5 and 6.
        if (int(columns.Colors.size()) < maxColumns) {
            columns.Colors.push_back(id);
            columns.Images.push_back(AddColorImage(images, code, onPicture));
            continue;
        }
        columns.DropDown = true;
        // A scratch list keeps the drop-down pictures out of images, as the combo box holds its
        // own icons.
        std::vector<QImage> one;
        AddColorImage(one, code, onPicture);
        if (combo)
            combo->addItem(QIcon(QPixmap::fromImage(one.front())), code->GetLabel(), id);
    }
    return columns;
}

// Lays out the columns from left to right as label, single colours, drop-down and flash, leaving
// out those not needed. With three items, five single colours, further colours and flash, the
// label is column 0, the colours 1 to 5, the drop-down 6 and the flash 7. If each colour has a
// picture, FNoSelImage is then 5 and FFlashImage 8.
void TQuorEdit_Colors::InitColumns(Krd_ns::IKRObject* object)
{
    Quorinfo_ns::TFunctionProf prof(u"TQuorEdit_Colors::InitColumns", EditControllerTrace::Engine());
    FImages.clear();
    FColumnImages.clear();
    delete FColorCombo.data();
    FColorCombo = new QComboBox(GetPanel());
    FColorCombo->setObjectName(QStringLiteral("ColorListColors"));
    FColorCombo->hide();

    FLabelColumns = 0;
    FDropDownColumn = -1;
    // With -1 here, IsColorColumn is false for every column if no colour is offered.
    FLastColorColumn = -1;
    FFlashColumn = -2;
    QStringList captions;
    std::vector<int> widths;
    // Captions, widths and column images grow together, so one column index fits all three; the
    // index of the new column is returned.
    const auto addColumn = [&](int width, int image) {
        captions << QString();
        widths.push_back(width);
        FColumnImages.push_back(image);
        return int(captions.size()) - 1;
    };
    // A single item gets no label column, and its colours then start at column 0.
    if (FColorItems.size() > 1) {
        addColumn(kLabelColumnWidth, -1);
        FLabelColumns = 1;
    }
    const TColorColumns offered = OfferedColors(object, FTFTOrFader, kShownColors, false, FImages, FColorCombo);
    FColumnColors = offered.Colors;
    for (int image : offered.Images)
        FLastColorColumn = addColumn(kColorColumnWidth, image);
    if (offered.DropDown)
        FDropDownColumn = addColumn(kDropDownWidth, -1);
    FNoSelImage = int(FImages.size());
    // These are appended directly and not through AddColorImage, so that even an empty picture
    // keeps its place. The paint methods rely on the arrow at +1 and the mark at +2.
    for (const char* name : {"COLORICON_NOSEL", "ICON_DROPDOWN", "COLORICON_SELECTED"})
        FImages.push_back(TColorListIcons::Picture(QLatin1String(name)));
    if (FEnableFlash) {
        FFlashImage = int(FImages.size());
        FImages.push_back(TColorListIcons::Picture(QStringLiteral("COLORICON_BLINK_OFF")));
        FImages.push_back(TColorListIcons::Picture(QStringLiteral("COLORICON_BLINK_ON")));
        FFlashColumn = addColumn(kColorColumnWidth, -1);
    }

    // The rows go before the columns change; DoUpdate sets the new row count afterwards.
    FTree->Model()->SetRootNodeCount(0);
    FTree->Model()->SetColumns(captions);
    // Widths can be set only once SetColumns has created the header sections.
    for (int column = 0; column < int(widths.size()); ++column)
        FTree->header()->resizeSection(column, widths[size_t(column)]);
}

// Needs an existing tree with its final columns. Two items with a label column and five colours,
// at a frame width of 1, give a width of 2 + 100 + 5 * 20 = 202 and a height of 2 + 2 * 20 = 42.
void TQuorEdit_Colors::UpdateControlHeight()
{
    QLabel* label = GetLabel();
    const bool withLabel = !label->text().isEmpty();
    label->setVisible(withLabel);
    int width = 0;
    for (int column = 0; column < FTree->Model()->ColumnCount(); ++column)
        if (!FTree->isColumnHidden(column))
            width += FTree->header()->sectionSize(column);
    const int margin = FTree->frameWidth();
    FTree->setGeometry(withLabel ? kTreeLeft : kTreeLeftWithoutLabel, 3, 2 * margin + width,
                       2 * margin + int(FColorItems.size()) * kRowHeight);
}

// Returns null without a tree or for a row outside the model, so callers can pass a row unchecked
// but must test the result.
TQuorEdit_Colors::TColorNodeData* TQuorEdit_Colors::RowData(int row)
{
    if (!FTree || row < 0 || row >= FTree->Model()->GetRootNodeCount())
        return nullptr;
    const QModelIndex index = FTree->Model()->index(row, 0);
    return TVSTNodeDataHlpr<TColorNodeData>::GetNodeData(FTree->Model()->NodeOf(index));
}

// A row without a record or sub-object counts as colour 0, so the no-colour column, if there is
// one, carries the mark.
quint32 TQuorEdit_Colors::CurrentColor(const TColorNodeData* data) const
{
    return data && data->Item ? data->Item->GetPropUInt8(QStringLiteral("__color_idx")) : 0;
}

bool TQuorEdit_Colors::IsColorColumn(int column) const
{
    return column >= FLabelColumns && column <= FLastColorColumn;
}

void TQuorEdit_Colors::InitNode(TVSTNode* node, bool reinit)
{
    if (!FRows || !node)
        return;
    TColorNodeData* data = FRows->GetData(node, reinit);
    // FColorItems is indexed by row, so a node beyond the current items is left without content.
    if (node->Row < 0 || node->Row >= FColorItems.size())
        return;
    data->PropertyName = FColorItems[node->Row];
    // Item can be null, which is why painting and CurrentColor test it before use.
    data->Item = ReadBoundValue<Bo_ns::IQuorPropertyManager>(data->PropertyName);
    Krd_ns::IKRObject* object = GetSelectedKRObject();
    Bo_ns::TQuorPropertyManager* manager = object ? object->AsPropertyManager() : nullptr;
    // The property's own caption: its description's name, in the object's XML class's words.
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(data->PropertyName, true) : nullptr;
    data->Label = property ? property->GetName() : data->PropertyName;
}

QVariant TQuorEdit_Colors::NodeData(TVSTNode* node, int column, int role)
{
    const TColorNodeData* data = TVSTNodeDataHlpr<TColorNodeData>::GetNodeData(node);
    switch (role) {
    case Qt::DisplayRole:
        return data && column < FLabelColumns ? QVariant(data->Label) : QVariant();
    // Label columns are drawn from their text by the delegate; all columns to their right are
    // reported as owner-drawn and painted in OnDrawCell.
    case TVSTItemDelegate::OwnerDrawRole:
        return column >= FLabelColumns;
    default:
        return RowRole(role);
    }
}

Qt::ItemFlags TQuorEdit_Colors::NodeFlags(TVSTNode*, int column)
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Qt opens a cell editor only on an editable cell. The tree has no edit triggers, so the
    // editor opens just through the edit call in CellPressed.
    if (column == FDropDownColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

void TQuorEdit_Colors::OnDrawCell(QPainter& painter, const QModelIndex& index)
{
    const int column = index.column();
    if (column < FLabelColumns)
        return;
    const TColorNodeData* data = TVSTNodeDataHlpr<TColorNodeData>::GetNodeData(FTree->Model()->NodeOf(index));
    const QRect cell = FTree->visualRect(index);
    const quint32 current = CurrentColor(data);
    if (IsColorColumn(column)) {
        // FColumnColors counts from the first colour column, FColumnImages from column 0. With a
        // label column, column 3 uses colour 2 but image 3.
        const quint32 id = FColumnColors[size_t(column - FLabelColumns)];
        PaintColorCell(painter, cell, FImages, FColumnImages[size_t(column)], current == id, FNoSelImage);
    } else if (column == FDropDownColumn) {
        PaintDropDownCell(painter, cell, FImages, FColorCombo, current, FNoSelImage);
    } else if (column == FFlashColumn && FEnableFlash && data && data->Item) {
        PaintFlashCell(painter, cell, FImages, FFlashImage, data->Item->GetPropBool(QStringLiteral("flash")));
    }
}

// Handles the three kinds of cell: a colour is written at once, the flash is toggled, and the
// drop-down only opens its editor, whose choice arrives later in DropDownChosen. Presses on a
// label are ignored.
void TQuorEdit_Colors::CellPressed(int row, int column)
{
    if (column < FLabelColumns)
        return;
    TColorNodeData* data = RowData(row);
    if (!data)
        return;
    if (IsColorColumn(column)) {
        WriteBoundValue(data->PropertyName + kColorIndex,
                                     int(FColumnColors[size_t(column - FLabelColumns)]), FTree);
    } else if (column == FFlashColumn && FEnableFlash) {
        Krd_ns::IKRObject* object = GetSelectedKRObject();
        Bo_ns::TQuorPropertyManager* manager = object ? object->AsPropertyManager() : nullptr;
        if (!manager)
            return;
        // The flash state is read from the object at the moment of the press, and its opposite is
        // written.
        const bool on = manager->GetPropBool(data->PropertyName + kFlash);
        WriteBoundValue(data->PropertyName + kFlash, on ? 0 : 1, FTree);
    } else if (column == FDropDownColumn && FTree) {
        // The cell must become current before the editor opens, because DropDownChosen takes its
        // row from the current index.
        FTree->setCurrentIndex(FTree->Model()->index(row, column));
        FTree->edit(FTree->Model()->index(row, column));
    }
}

QWidget* TQuorEdit_Colors::OnCreateEditor(const QModelIndex& index, QWidget* parent)
{
    if (index.column() != FDropDownColumn)
        return nullptr;
    const TColorNodeData* data = RowData(index.row());
    QComboBox* combo = CreateColorCombo(parent, FColorCombo, CurrentColor(data));
    FTree->header()->setMinimumSectionSize(0);
    // Qt sends activated only for a choice made by the user, so preselecting an entry in
    // CreateColorCombo writes nothing.
    QObject::connect(combo, &QComboBox::activated, [this, combo](int item) {
        const quint32 id = combo->itemData(item).toUInt();
        DropDownChosen(id);
    });
    return combo;
}

void TQuorEdit_Colors::DropDownChosen(quint32 colorID)
{
    if (!FTree)
        return;
    const QModelIndex current = FTree->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    TColorNodeData* data = RowData(row);
    if (!data)
        return;
    // The name is copied because the record belongs to a row that the write can cause to be
    // rebuilt.
    const QString name = data->PropertyName;
    // The combo box goes before the write rebuilds the columns it lies in.
    FTree->CancelEditNode();
    WriteBoundValue(name + kColorIndex, int(colorID), FTree);
}
