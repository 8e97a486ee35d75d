/*
 * Reports how a device's processings fill its DSPs, as a bar graph, a tree and a CSV export of
 * that tree. ShowDeviceFitting() takes the processor, and RefreshActnExecute() runs the fit,
 * resets the tree and rebuilds the list box together with the draw list. Those two share one
 * order, so line n of the list belongs to entry n of the draw list. BuildGraph() turns the draw
 * list into drawing commands and PaintGraph() paints them. The tree model calls back into
 * InitNode() and InitChildren(), whose figures partly depend on the rows filled before.
 */
#include "TFittingTreeFrm.h"

#include "TFittingTreeFrmData.h"
#include "TKRMainForm.h"
#include "TVTFilterableStringTree.h"

#include "Colortools.h"
#include "QuorColorConverter.h"

#include "DSPFunctionsInfo.h"
#include "DSPModule.h"
#include "IBaseDevice.h"
#include "IDSP.h"
#include "IDSPProcessBlock.h"
#include "IFittingProcessor.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "KRObjectVec.h"

#include "IBlockObject.h"
#include "QuorEditObject.h"

#include "TQuorInfoFormatter.h"

#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

using Dspfunctions_ns::TDSPResource;
using Quorpaint_ns::TColor;

namespace {

constexpr uint32_t kMsgCSVNotWritten = 0xA0020065;

// Platform colours (0x00BBGGRR).
constexpr TColor kLightBlue = 0xF8B084; // RGB (132, 176, 248)
constexpr TColor kGreen = 0x40C440;     // RGB (64, 196, 64)
// Selected lines take these in turn and start over after the sixth, so a seventh selected line is
// red again.
constexpr std::array<TColor, 6> kSelectionColors = {
    0x2020C8,                  // red, RGB (200, 32, 32)
    Quorpaint_ns::clHighlight, // the system highlight
    0x00FFFF,                  // yellow
    0x008000,                  // green
    0x800080,                  // purple
    0x008080,                  // olive
};

// Percentages for LightenColor() from a bar's top row to its bottom row: -100 at both edges,
// rising to 30 in the middle. ShadePercent() spreads the 22 entries over the bar's height.
constexpr std::array<int, 22> kShadeTable = {-100, -55, -35, -15, 0,  10, 17, 22,  26,  29,  30,
                                             30,   29,  26,  23,  17, 10, 0,  -15, -35, -55, -100};

// The counters that columns 3 to 7 show, in column order.
constexpr std::array<int, 5> kCounterColumns = {TDSPResource::Count, TDSPResource::Ticks,
                                                TDSPResource::MemPlugIn, TDSPResource::MemCode,
                                                TDSPResource::MemData};

// A null list and a list of another implementation both give null, which the helpers below treat
// as an empty list.
Krd_ns::TKRObjectVec* ListOf(Krd_ns::IKRObjectVec* list)
{
    return dynamic_cast<Krd_ns::TKRObjectVec*>(list);
}

int CountOf(Krd_ns::IKRObjectVec* list)
{
    Krd_ns::TKRObjectVec* vec = ListOf(list);
    return vec ? int(vec->Size()) : 0;
}

// An index outside the list gives null instead of failing: with three items, -1 and 3 both return
// null. Callers therefore test the result, not the index.
Krd_ns::IKRObject* ItemOf(Krd_ns::IKRObjectVec* list, int index)
{
    Krd_ns::TKRObjectVec* vec = ListOf(list);
    return vec && index >= 0 && quint32(index) < vec->Size() ? vec->GetKRObject(quint32(index)) : nullptr;
}

Krd_ns::IDSPProcessBlock* BlockOf(Krd_ns::IKRObject* object)
{
    return dynamic_cast<Krd_ns::IDSPProcessBlock*>(object);
}

// The processings of a block as the report lists them: every registered sub-process.
int ProcessingCount(Krd_ns::IDSPProcessBlock* block)
{
    return block ? block->CountOfClass(Krd_ns::TDSPSubProcClass::Any) : 0;
}

Krd_ns::IDSPProcessBlock* ProcessingOf(Krd_ns::IDSPProcessBlock* block, int index)
{
    return block ? block->GetOfClass(index, Krd_ns::TDSPSubProcClass::Any) : nullptr;
}

QString EditName(Krd_ns::IKRObject* object)
{
    Bo_ns::IQuorEditObject* edit = object ? object->AsEditObject() : nullptr;
    return edit ? edit->GetName() : QString();
}

Bo_ns::IBlockObject* BlockObjectOf(Krd_ns::IKRObject* object)
{
    return object ? object->AsBO() : nullptr;
}

// Row records can outlive the project objects they point to, so this is asked before Object is
// used. An object that gave no block object counts as gone too, because its Block is null.
bool IsAlive(const TFitTreeNodeData* data)
{
    return data && data->Block && Bo_ns::IBlockObject::IsBlockObject(data->Block);
}

// Both pointers are set together because IsAlive() judges Object by Block. Setting Object alone
// would let a row pass the test on the strength of an older object.
void SetObject(TFitTreeNodeData* data, Krd_ns::IKRObject* object)
{
    data->Object = object;
    data->Block = BlockObjectOf(object);
}

// The catalogue holds a function once per DSP family: its key carries the DSP type of the
// processor first, so that the label is the one of the family the device fits with; the look-up
// goes on to the next types from there.
QString FunctionCaption(Krd_ns::IDSPProcessBlock* processing, Krd_ns::IFittingProcessor* fitting)
{
    const quint32 dspType = fitting ? fitting->GetDSPPluginMask() : 0;
    return Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionLabel(
        Dspfunctions_ns::TDSPFunctionsInfo::KeyOf(processing->GetProcessTypeID(), dspType));
}

QColor ToQ(TColor colour)
{
    return Quorpaint_ns::ToQColor(colour);
}

} // namespace

TFittingTreeFrm::TFittingTreeFrm(QWidget* owner) : TBaseFrame(owner)
{
    setObjectName(QStringLiteral("FittingTreeFrm"));
    resize(kClientWidth, kClientHeight);
    if (TKRMainForm* main = TKRMainForm::Instance())
        setFont(main->font());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    RefreshActn = new QAction(QStringLiteral("Refresh"), this);
    RefreshActn->setObjectName(QStringLiteral("RefreshActn"));
    ExportCSV = new QAction(QStringLiteral("Export as CSV"), this);
    ExportCSV->setObjectName(QStringLiteral("ExportCSV"));
    ToolBar1->addAction(RefreshActn);
    ToolBar1->addAction(ExportCSV);
    layout->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* graphLayout = new QHBoxLayout(TabSheet3);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(QStringLiteral("List of processings"), TabSheet3);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFixedWidth(kListWidth);
    auto* listLayout = new QVBoxLayout(GroupBox1);
    ProcListBox = new QListWidget(GroupBox1);
    ProcListBox->setObjectName(QStringLiteral("ProcListBox"));
    ProcListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    listLayout->addWidget(ProcListBox);
    graphLayout->addWidget(GroupBox1);
    ScrollBox1 = new QScrollArea(TabSheet3);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The graph is built to the viewport's width, so it has no need to scroll sideways.
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Img = new QLabel;
    Img->setObjectName(QStringLiteral("Img"));
    Img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(Img);
    graphLayout->addWidget(ScrollBox1, 1);
    PageControl1->addTab(TabSheet3, QStringLiteral("Fitting Result Graph"));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* treeLayout = new QVBoxLayout(TabSheet2);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    VSTFit = new TVTFilterableStringTree(TabSheet2);
    VSTFit->setObjectName(QStringLiteral("VSTFit"));
    VSTFit->setSelectionBehavior(QAbstractItemView::SelectRows);
    VSTFit->setRootIsDecorated(true);
    VSTFit->Model()->SetSource(this);
    VSTFit->Model()->SetColumns({QStringLiteral("Hierarchie"), QStringLiteral("Name"),
                                 QStringLiteral("OrderID"), QStringLiteral("Count"), QStringLiteral("Cycles"),
                                 QStringLiteral("PlugIn"), QStringLiteral("Code/Inst."),
                                 QStringLiteral("Data/Inst."), QStringLiteral("Channels In"),
                                 QStringLiteral("Channels Out")});
    VSTFit->header()->resizeSection(0, kFirstColumnWidth);
    treeLayout->addWidget(VSTFit);
    PageControl1->addTab(TabSheet2, QStringLiteral("Fitting Result Tree"));

    // Has to exist before the first root count is set, since InitNode() and the other tree
    // callbacks use FData without a test.
    FData = std::make_unique<TFittingTreeFrmData>(VSTFit);

    connect(RefreshActn, &QAction::triggered, this, [this] { RefreshActnExecute(); });
    connect(ExportCSV, &QAction::triggered, this, [this] { ExportCSVExecute(); });
    // Clearing and refilling the list box can change the selection while the draw list is half
    // built. The flag keeps the graph from being drawn from such a state.
    connect(ProcListBox, &QListWidget::itemSelectionChanged, this, [this] {
        if (!FRebuildingList)
            ProcListBoxClick();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { FormResize(); });

    PageControl1->setCurrentWidget(TabSheet3);
}

TFittingTreeFrm::~TFittingTreeFrm()
{
    // Every record goes through FreeNode while the frame is whole; the tree outlives this body.
    VSTFit->Model()->SetRootNodeCount(0);
    // The model lets go of the frame before FData is released; a callback after that would reach a
    // null pointer.
    VSTFit->Model()->SetSource(nullptr);
    FData.reset();
}

void TFittingTreeFrm::ShowDeviceFitting(Krd_ns::IBaseDevice* device)
{
    FFittingProcessor = device ? device->GetFittingProcessor() : nullptr;
    RefreshActnExecute();
}

QStringList TFittingTreeFrm::ColumnCaptions(int deviceKind)
{
    QStringList captions = {QStringLiteral("Hierarchy"), QStringLiteral("Name"), QStringLiteral("OrderID"),
                            QStringLiteral("Count"), QStringLiteral("Cycles")};
    // Each branch adds exactly three captions, for columns 5 to 7, so the channel columns stay at
    // 8 and 9, where VSTFitGetText() fills them.
    if (deviceKind == 3)
        captions << QStringLiteral("SDRAM") << QStringLiteral("J-Heap") << QStringLiteral("K-Heap");
    else if (deviceKind == 7)
        captions << QStringLiteral("SDRAM") << QStringLiteral("PMEM") << QStringLiteral("DMEM");
    else
        captions << QStringLiteral("Mem Plugin") << QStringLiteral("Mem Code/Inst")
                 << QStringLiteral("Mem Data/Inst");
    captions << QStringLiteral("Ch In") << QStringLiteral(" Ch Out");
    return captions;
}

int TFittingTreeFrm::DeviceKind() const
{
    // Without a processor, object or device the kind is 0, which selects the general captions and
    // graph labels.
    Krd_ns::IKRObject* object = FFittingProcessor ? FFittingProcessor->GetKRObject() : nullptr;
    Krd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
    return device ? device->GetDeviceKind() : 0;
}

void TFittingTreeFrm::RefreshActnExecute()
{
    FData->Sets.clear();
    TVSTTreeModel* model = VSTFit->Model();
    if (!FFittingProcessor) {
        model->SetRootNodeCount(0);
        return;
    }
    model->SetColumns(ColumnCaptions(DeviceKind()));
    // The tree is emptied before the fit runs, so no row is left that holds figures or object
    // pointers from before it.
    model->SetRootNodeCount(0);
    FFittingProcessor->UpdateFitting();
    // The extra row is "Over All" at row 0. With two DSPs there are three root rows, and row r
    // shows DSP r - 1.
    model->SetRootNodeCount(CountOf(FFittingProcessor->GetDSPs()) + 1);
    // Levels 0 and 1 open by themselves.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        VSTFit->expand(top);
        for (int child = 0; child < model->rowCount(top); ++child)
            VSTFit->expand(model->index(child, 0, top));
    }
    RebuildProcessList();
    // NoUpdate makes the first line current without selecting it, so the graph starts in its plain
    // colours. As this raises no selection change, the graph is drawn by the direct call below.
    if (ProcListBox->count() > 0)
        ProcListBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    ProcListBoxClick();
}

void TFittingTreeFrm::RebuildProcessList()
{
    FRebuildingList = true;
    ProcListBox->setUpdatesEnabled(false);
    ProcListBox->clear();
    FData->DrawList.clear();
    Krd_ns::IKRObjectVec* dsps = FFittingProcessor->GetDSPs();
    const std::vector<Krd_ns::TDSPModule*>& modules = FFittingProcessor->GetDSPModules();
    // Counts DSPs across all modules, as the processor's DSP list does: if the first module has
    // two DSPs, the second module's first one is number 2. The loop header advances it, so a DSP
    // skipped for lack of a block still uses up its number.
    int number = 0;
    for (int m = 0; m < int(modules.size()); ++m) {
        const int count = modules[size_t(m)] ? int(modules[size_t(m)]->GetDSPCount()) : 0;
        for (int d = 0; d < count; ++d, ++number) {
            auto* dsp = dynamic_cast<Krd_ns::IDSP*>(ItemOf(dsps, number));
            Krd_ns::IDSPProcessBlock* block = dsp ? dsp->GetProcessBlock() : nullptr;
            if (!block)
                continue;
            // One set serves all processings of a DSP and is passed to ComputeResources() for each
            // in turn. The calls must therefore stay in list order, and a new DSP must begin with
            // an empty set.
            TElemIndexSet counted;
            TDSPResource start;
            const TDSPResource capacity = block->GetCapacity();
            for (int j = 0; j < ProcessingCount(block); ++j) {
                Krd_ns::IDSPProcessBlock* processing = ProcessingOf(block, j);
                if (!processing)
                    continue;
                const TDSPResource need = processing->ComputeResources(counted);
                // Start is the sum of the needs before this one, so the bars lie end to end: needs
                // of 10, 5 and 20 start at 0, 10 and 15. The entry and the list line are added as
                // a pair, because BuildGraph() looks up line n for entry n.
                FData->DrawList.push_back({m, d, number, start, need, capacity});
                ProcListBox->addItem(processing->GetProcessName());
                start += need;
            }
        }
    }
    ProcListBox->setUpdatesEnabled(true);
    FRebuildingList = false;
}

// ---- the tree -----------------------------------------------------------------------------

void TFittingTreeFrm::InitNode(TVSTNode* node, bool reinit)
{
    TFitTreeNodeData* data = FData->NodeData.GetData(node, reinit);
    // Set to false first, so that every early return below leaves a row without children.
    node->HasChildren = false;
    if (!data || !FFittingProcessor)
        return;
    Krd_ns::IKRObjectVec* dsps = FFittingProcessor->GetDSPs();
    Krd_ns::IKRObjectVec* unassigned = FFittingProcessor->GetUnassignedProcs();
    if (node->Level == 0) {
        if (node->Row == 0) {
            data->Kind = TFitTreeNodeData::kOverAll;
            data->Caption = QStringLiteral("Over All");
            SetObject(data, FFittingProcessor->GetKRObject());
            // Adds up what the processings on all DSPs use. The unfitted ones are not in this sum;
            // they have their own row below this one.
            for (int i = 0; i < CountOf(dsps); ++i)
                if (Krd_ns::IDSPProcessBlock* dsp = BlockOf(ItemOf(dsps, i)))
                    data->Resources += dsp->GetTotalResources();
            node->HasChildren = CountOf(unassigned) > 0;
        } else if (Krd_ns::IKRObject* object = ItemOf(dsps, node->Row - 1)) {
            data->Kind = TFitTreeNodeData::kDSP;
            SetObject(data, object);
            if (Krd_ns::IDSPProcessBlock* dsp = BlockOf(object))
                data->Resources = dsp->GetCapacity();
            Krd_ns::IBaseDevice* device = object->GetDevice();
            // The unit is looked up by the DSP's ID without its low eight bits: an ID of 0x0302
            // asks for unit 3. The row bears the unit's name, or the DSP's own name when there is
            // no such unit.
            Krd_ns::IIOUnit* unit = device ? device->GetUnit(data->Block->GetID() >> 8) : nullptr;
            Krd_ns::IKRObject* unitObject = unit ? unit->AsKRO() : nullptr;
            data->Caption = unitObject ? EditName(unitObject) : EditName(object);
            node->HasChildren = true;
        }
        return;
    }
    TFitTreeNodeData* parent = FData->NodeData.GetNodeData(node->Parent);
    // A row below an object that has gone stays empty.
    if (!IsAlive(parent))
        return;
    Krd_ns::IDSPProcessBlock* parentBlock = BlockOf(parent->Object);
    // The parent's kind decides what this row is, and the kind stored here in turn decides the
    // number of children in InitChildren(). An "Available" row never has children, so it needs no
    // case.
    switch (parent->Kind) {
    case TFitTreeNodeData::kOverAll:
        data->Kind = TFitTreeNodeData::kUnfitted;
        data->Caption = QStringLiteral("Unfitted processings");
        SetObject(data, FFittingProcessor->GetKRObject());
        for (int i = 0; i < CountOf(unassigned); ++i)
            if (Krd_ns::IDSPProcessBlock* processing = BlockOf(ItemOf(unassigned, i)))
                data->Resources += processing->GetTotalResources();
        node->HasChildren = CountOf(unassigned) > 0;
        break;
    case TFitTreeNodeData::kDSP:
        SetObject(data, parent->Object);
        // The leaves further down count their resources against this set, kept under the DSP's ID.
        // Emptying it when a row directly below the DSP is filled makes them start afresh, also
        // when the rows are filled a second time.
        FData->Sets[parent->Block->GetID()].clear();
        if (node->Row == 0) {
            data->Kind = TFitTreeNodeData::kAvailable;
            data->Caption = QStringLiteral("Available");
            if (parentBlock)
                data->Resources = parentBlock->GetFreeResources();
        } else {
            data->Kind = TFitTreeNodeData::kProcessings;
            data->Caption = QStringLiteral("Processings");
            if (parentBlock)
                data->Resources = parentBlock->GetTotalResources();
            node->HasChildren = ProcessingCount(parentBlock) > 0;
        }
        break;
    case TFitTreeNodeData::kProcessings: {
        // The parent is either the "Processings" row, whose object is the DSP, or a processing
        // that has processings of its own. Both are process blocks, so the same look-up by row
        // serves every depth.
        Krd_ns::IDSPProcessBlock* processing = ProcessingOf(parentBlock, node->Row);
        if (!processing)
            break;
        data->Kind = TFitTreeNodeData::kProcessings;
        SetObject(data, processing->GetKRObject());
        data->Caption = FunctionCaption(processing, FFittingProcessor);
        // A processing with parts shows its total and leaves the DSP's set alone; only the leaves
        // below it go through the set.
        if (ProcessingCount(processing) > 0) {
            data->Resources = processing->GetTotalResources();
            node->HasChildren = true;
            break;
        }
        const TFitTreeNodeData* dspRow = nullptr;
        // Climbs until a living DSP row is found or the levels run out. A leaf below "Unfitted
        // processings" finds none.
        for (TVSTNode* up = node->Parent; up && up->Level >= 0 && !dspRow; up = up->Parent)
            if (const TFitTreeNodeData* above = FData->NodeData.GetNodeData(up);
                above && above->Kind == TFitTreeNodeData::kDSP && IsAlive(above))
                dspRow = above;
        // With a DSP above, the figure is worked out against the set shared by that DSP's leaves,
        // so it can depend on which of them were filled earlier. Without one the full total is
        // shown.
        data->Resources = dspRow ? processing->ComputeResources(FData->Sets[dspRow->Block->GetID()])
                                 : processing->GetTotalResources();
        break;
    }
    case TFitTreeNodeData::kUnfitted: {
        Krd_ns::IDSPProcessBlock* processing = BlockOf(ItemOf(unassigned, node->Row));
        if (!processing)
            break;
        // The row takes the kind of an ordinary processing, so its own children are filled by the
        // case above and not by this one.
        data->Kind = TFitTreeNodeData::kProcessings;
        SetObject(data, processing->GetKRObject());
        data->Caption = FunctionCaption(processing, FFittingProcessor);
        data->Resources = processing->GetTotalResources();
        node->HasChildren = ProcessingCount(processing) > 0;
        break;
    }
    default:
        break;
    }
}

int TFittingTreeFrm::InitChildren(TVSTNode* node)
{
    const TFitTreeNodeData* data = FData->NodeData.GetNodeData(node);
    if (!IsAlive(data) || !FFittingProcessor)
        return 0;
    // These counts must agree with InitNode(): one child is "Unfitted processings", two are
    // "Available" and "Processings". A higher number would add rows that InitNode() has no content
    // for.
    switch (data->Kind) {
    case TFitTreeNodeData::kOverAll:
        return 1;
    case TFitTreeNodeData::kDSP:
        return 2;
    case TFitTreeNodeData::kProcessings:
        return ProcessingCount(BlockOf(data->Object));
    case TFitTreeNodeData::kUnfitted:
        return CountOf(FFittingProcessor->GetUnassignedProcs());
    default:
        return 0;
    }
}

QString TFittingTreeFrm::VSTFitGetText(TVSTNode* node, int column)
{
    const TFitTreeNodeData* data = FData->NodeData.GetNodeData(node);
    // A row whose object has gone shows nothing at all, not even its stored caption.
    if (!IsAlive(data))
        return QString();
    // Relies on the numeric order of the kinds: DSP, "Available" and processing rows lie between
    // the two bounds and refer to a process block. "Over All" and "Unfitted processings" refer to
    // the fitting processor and leave columns 1 and 2 empty.
    const bool hasBlock =
        data->Kind >= TFitTreeNodeData::kDSP && data->Kind <= TFitTreeNodeData::kProcessings;
    Krd_ns::IDSPProcessBlock* block = hasBlock ? BlockOf(data->Object) : nullptr;
    switch (column) {
    case 0:
        return data->Caption;
    case 1:
        return block ? block->GetProcessName() + QStringLiteral(" (%1)").arg(block->GetClassNames())
                     : QString();
    case 2:
        return block ? QString::number(block->GetOrder()) : QString();
    case 8:
    case 9:
        // Channel figures are left out for the rows that show a DSP's capacity or its free
        // resources.
        if (data->Kind == TFitTreeNodeData::kDSP || data->Kind == TFitTreeNodeData::kAvailable)
            return QString();
        return QString::number(data->Resources.At(column == 8 ? TDSPResource::ChIn : TDSPResource::ChOut));
    default:
        // Column 3 reads entry 0, the count, and column 7 reads entry 4, the data memory.
        if (column >= 3 && column <= 7)
            return QString::number(data->Resources.At(kCounterColumns[size_t(column - 3)]));
        return QString();
    }
}

QVariant TFittingTreeFrm::NodeData(TVSTNode* node, int column, int role)
{
    if (role == Qt::DisplayRole)
        return VSTFitGetText(node, column);
    return QVariant();
}

Qt::ItemFlags TFittingTreeFrm::NodeFlags(TVSTNode*, int)
{
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TFittingTreeFrm::FreeNode(TVSTNode* node)
{
    FData->NodeData.FreeData(node);
}

// ---- CSV ----------------------------------------------------------------------------------

QString TFittingTreeFrm::CSVText()
{
    TVSTTreeModel* model = VSTFit->Model();
    QString text;
    // The headings come from the model, so they match the device kind of the last refresh. Each
    // cell, the last one included, is followed by a semicolon, here and in the rows.
    for (int column = 0; column < kColumnCount; ++column)
        text += model->headerData(column, Qt::Horizontal).toString() + QLatin1Char(';');
    text += QLatin1Char('\n');
    // Fills the rows that were never opened on screen, so that the export holds the whole tree and
    // not just the part the user has looked at.
    model->InitAllNodes();
    int lastLevel = 0;
    model->ForEachNode(
        [&](TVSTNode* node) {
            // An empty line before each return to an outer level.
            if (node->Level < lastLevel)
                text += QLatin1Char('\n');
            lastLevel = node->Level;
            // The depth is written as plus signs before the first cell: a row at level 2 starts
            // with "++ ", one at level 0 with just the space.
            text += QString(node->Level, QLatin1Char('+')) + QLatin1Char(' ');
            for (int column = 0; column < kColumnCount; ++column)
                text += VSTFitGetText(node, column) + QLatin1Char(';');
            text += QLatin1Char('\n');
            return true;
        },
        true);
    return text;
}

bool TFittingTreeFrm::SaveCSV(const QString& fileName, QString& error)
{
    const QString text = CSVText();
    // The file holds the text as UTF-16 with the low byte first and no byte order mark: "A"
    // becomes the bytes 41 00. size() counts 16-bit units, so ten of them make 20 bytes. Only a
    // big-endian machine needs the swap below.
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    // Written aside and renamed over the old file: a failed export leaves the old one whole.
    QSaveFile file(fileName);
    // The steps run in order and stop at the first failure, a short write included. The old file
    // is replaced only by commit(), so nothing before it touches that file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void TFittingTreeFrm::ExportCSVExecute()
{
    QString fileName = QStringLiteral("*.csv");
    bool chosen = false;
    // When a runner is set it stands in for the dialog: it is given fileName, which starts as
    // "*.csv", and its result tells whether to go on.
    if (SaveDialogRunner) {
        chosen = SaveDialogRunner(fileName);
    } else {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("SaveDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("Comma seperated values (*.csv)"));
        // A name typed without an ending gets this one: "report" is saved as "report.csv".
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        if (chosen)
            fileName = dialog.selectedFiles().constFirst();
    }
    if (!chosen)
        return;
    QString error;
    if (!SaveCSV(fileName, error))
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgCSVNotWritten, QStringLiteral("O"),
                                                QStringLiteral("%1: %2").arg(fileName, error));
}

// ---- the graph ----------------------------------------------------------------------------

int TFittingTreeFrm::ShadePercent(int row, int height)
{
    // Maps a pixel row to an entry of the shade table. In a bar 11 pixels high, row 0 takes entry
    // 0 (-100), row 5 entry 10 (30) and row 10 entry 20 (-55). A height of 0 would divide by zero,
    // hence the early return.
    if (height <= 0)
        return 0;
    // Bars taller than the table reaches take its last entry.
    const long index = std::lround(double(kShadeTable.size()) / height * row);
    return kShadeTable[size_t(std::clamp<long>(index, 0, long(kShadeTable.size()) - 1))];
}

bool TFittingTreeFrm::BarSpan(double start, double need, double capacity, int left, int width, int& x1,
                              int& x2)
{
    // The scale of a counter whose capacity is 0 is undefined: such a counter draws no bar.
    if (capacity == 0)
        return false;
    // With start 25, need 50, capacity 100, left 10 and width 200, the bar runs from 60 to 160.
    // The right end is worked out from the unrounded left end, so rounding errors do not add up
    // and neighbouring bars meet. A sum above the capacity runs past left + width; it is not cut
    // off here.
    const double from = left + start * width / capacity;
    x1 = int(std::lround(from));
    x2 = int(std::lround(from + need * width / capacity));
    return true;
}

int TFittingTreeFrm::GraphRow(int module, int dsp, bool header)
{
    // Packs the three arguments into one number: module 1, DSP 2 with the header flag gives
    // 0x00010201. The fields stay apart as long as a module has fewer than 256 DSPs.
    const quint32 key = (quint32(module) << 16) | (quint32(dsp) << 8) | (header ? 1u : 0u);
    if (const auto found = FData->RowCache.find(key); found != FData->RowCache.end())
        return found->second;
    const std::vector<Krd_ns::TDSPModule*>& modules = FFittingProcessor->GetDSPModules();
    int row = 0;
    for (int m = 0; m < int(modules.size()) && m <= module; ++m) {
        const int count = modules[size_t(m)] ? int(modules[size_t(m)]->GetDSPCount()) : 0;
        if (m < module) {
            // A module takes three rows for its head and six for each DSP. If module 0 has two
            // DSPs, its head is at row 0, its DSPs start at rows 3 and 9, and module 1 begins at
            // row 15.
            row += 3 + 6 * count;
            continue;
        }
        // A DSP index equal to the count is allowed and gives the first row after the module,
        // which BuildGraph() uses for the graph's height.
        if (!header)
            row += 3 + 6 * std::min(dsp, count);
    }
    FData->RowCache[key] = row;
    return row;
}

void TFittingTreeFrm::ProcListBoxClick()
{
    const int width = ScrollBox1->viewport()->width();
    BuildGraph(width);
    PaintGraph(width, FGraphHeight);
}

void TFittingTreeFrm::FormResize()
{
    // The graph is redrawn only while its tab is in front. A resize on the other tab is made up
    // for when the user switches back, as the tab change calls this too.
    if (FFittingProcessor && PageControl1->currentWidget() == TabSheet3)
        ProcListBoxClick();
}

void TFittingTreeFrm::resizeEvent(QResizeEvent* event)
{
    TBaseFrame::resizeEvent(event);
    FormResize();
}

void TFittingTreeFrm::BuildGraph(int width)
{
    Quorpaint_ns::InstallSystemColors();
    FGraphItems.clear();
    // The cached rows depend on the DSP counts of the modules, which may have changed since the
    // last build.
    FData->RowCache.clear();
    // h is the height of a bar and p the distance from row to row, one pixel more, which keeps the
    // bars apart. A font height of 11 would give 13 and 14.
    const int h = std::abs(int(std::lround(kFontHeight * 1.2)));
    const int p = h + 1;
    const int left = kBarLeft;
    const int barWidth = width - kBarRightMargin;
    static const std::vector<Krd_ns::TDSPModule*> kNoModules;
    const std::vector<Krd_ns::TDSPModule*>& modules =
        FFittingProcessor ? FFittingProcessor->GetDSPModules() : kNoModules;
    auto countOf = [&](int m) { return modules[size_t(m)] ? int(modules[size_t(m)]->GetDSPCount()) : 0; };
    const int last = int(modules.size()) - 1;
    // Asks for the row after the last module's last DSP: a single module with two DSPs takes 15
    // rows, so the graph is 15 * p pixels high.
    FGraphHeight = modules.empty() ? kEmptyGraphHeight : p * GraphRow(last, countOf(last), false);

    auto shadedBar = [&](int x1, int x2, int y, TColor colour) {
        FGraphItems.push_back({TFitGraphItem::ShadedBar, QRect(x1, y, x2 - x1, h), ToQ(colour), QString()});
    };
    auto text = [&](const QRect& clip, const QString& caption) {
        FGraphItems.push_back({TFitGraphItem::Text, clip, ToQ(Quorpaint_ns::clBlack), caption});
    };
    auto outline = [&](int y) {
        FGraphItems.push_back(
            {TFitGraphItem::Outline, QRect(left, y, barWidth, h), ToQ(Quorpaint_ns::clSilver), QString()});
    };

    // The processings' bars; selected lines take the selection colours in list order.
    int selected = 0;
    for (int n = 0; n < int(FData->DrawList.size()); ++n) {
        const TProcDrawInfo& info = FData->DrawList[size_t(n)];
        // The draw list dates from the last refresh while the modules are read now, so an entry
        // may name a module that is no longer there.
        if (info.ModuleIndex >= int(modules.size()))
            continue;
        TColor colour = n % 2 == 0 ? kLightBlue : kGreen;
        if (const QListWidgetItem* item = ProcListBox->item(n); item && item->isSelected())
            colour = kSelectionColors[size_t(selected++) % kSelectionColors.size()];
        const int t = GraphRow(info.ModuleIndex, info.DSPIndex, false);
        // k is both the index of the counter and the row below the DSP's first row, so the labels
        // further down have to stand in the same order as the counters.
        for (int k = 0; k < kCountersDrawn; ++k) {
            int x1 = 0;
            int x2 = 0;
            if (BarSpan(info.Start.At(k), info.Need.At(k), info.Capacity.At(k), left, barWidth, x1, x2))
                shadedBar(x1, x2, (t + k) * p, colour);
        }
    }

    Krd_ns::IKRObjectVec* dsps = FFittingProcessor ? FFittingProcessor->GetDSPs() : nullptr;
    const bool kind3 = DeviceKind() == 3;
    const std::array<const char*, 5> labels =
        kind3 ? std::array<const char*, 5>{"Heap-J", "Heap-K", "SD-RAM", "Ticks", "Count"}
              : std::array<const char*, 5>{"Code/inst", "Data/inst", "PlugIn", "Ticks", "Count"};
    int number = 0;
    for (int m = 0; m < int(modules.size()); ++m) {
        Krd_ns::TDSPModule* module = modules[size_t(m)];
        const int count = countOf(m);
        const int headerRow = GraphRow(m, 0, true);
        const int top = p * headerRow;
        // The box covers all rows of the module but the last, which stays free as a gap to the
        // next one: with two DSPs it spans 14 of 15 rows. It comes before the name because the
        // commands are painted in list order.
        FGraphItems.push_back({TFitGraphItem::FilledBox, QRect(10, top, 130, (6 * count + 2) * p),
                               ToQ(Quorpaint_ns::clSilver), QString()});
        auto* unit = dynamic_cast<Krd_ns::IIOUnit*>(module);
        Krd_ns::IKRObject* unitObject = unit ? unit->AsKRO() : nullptr;
        // A module that is no IO unit is named after its slot: the module's own ID.
        const QString name = unitObject
                                 ? EditName(unitObject)
                                 : QStringLiteral("Slot %1").arg(module ? module->GetDSPModuleID() : 0);
        text(QRect(15, top + 5, 125, p), name);

        // The channels in use are read from the module's first DSP, the channels on offer from the
        // module itself. Without such a DSP or module a default record is used.
        auto* firstDSP = dynamic_cast<Krd_ns::IDSP*>(ItemOf(dsps, number));
        const Dspfunctions_ns::TDSPModuleChannels use =
            firstDSP ? firstDSP->GetModuleChannelsUsed() : Dspfunctions_ns::TDSPModuleChannels();
        const Dspfunctions_ns::TDSPModuleChannels capacity =
            module ? module->GetDSPChannels() : Dspfunctions_ns::TDSPModuleChannels();
        for (int i = 0; i < 2; ++i) {
            int x1 = 0;
            int x2 = 0;
            if (BarSpan(0, use.Get(i), capacity.Get(i), left, barWidth, x1, x2))
                shadedBar(x1, x2, (headerRow + i) * p, kLightBlue);
        }
        // A second loop, so that the captions and outlines come after the channel bars and are
        // painted over them.
        for (int i = 0; i < 2; ++i) {
            const int y = (headerRow + i) * p;
            text(QRect(left + 5, y, barWidth - 5, h),
                 i == 0 ? QStringLiteral("Channels In") : QStringLiteral("Channels Out"));
            outline(y);
        }
        for (int d = 0; d < count; ++d)
            for (int k = 0; k < kCountersDrawn; ++k) {
                const int y = (GraphRow(m, d, false) + k) * p;
                text(QRect(left + 5, y, barWidth - 5, h), QString::fromLatin1(labels[size_t(k)]));
                outline(y);
            }
        // Has to advance by the same DSP count as in RebuildProcessList(), or the next module
        // would read its channels from another module's DSP.
        number += count;
    }
}

void TFittingTreeFrm::PaintGraph(int width, int height)
{
    // An image without area cannot be painted on, so the label is cleared and shrunk instead. A
    // negative width, possible in a very narrow window, is taken as 0.
    if (width <= 0 || height <= 0) {
        Img->clear();
        Img->resize(std::max(width, 0), std::max(height, 0));
        return;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(ToQ(Quorpaint_ns::clBtnFace));
    QPainter painter(&image);
    QFont font = this->font();
    font.setPixelSize(kFontHeight);
    painter.setFont(font);
    for (const TFitGraphItem& item : FGraphItems) {
        switch (item.Kind) {
        case TFitGraphItem::ShadedBar: {
            // LightenColor() takes a platform colour, so red goes back into the low byte and blue
            // into the third: RGB (132, 176, 248) becomes 0xF8B084.
            const TColor base =
                TColor(item.Color.red() | (item.Color.green() << 8) | (item.Color.blue() << 16));
            // Draws the bar one pixel line at a time, each with its own shade. A bar without
            // width, such as that of a counter with no need, is in the list but draws nothing.
            for (int r = 0; r < item.Rect.height() && item.Rect.width() > 0; ++r)
                painter.fillRect(QRect(item.Rect.left(), item.Rect.top() + r, item.Rect.width(), 1),
                                 ToQ(Quorpaint_ns::LightenColor(base, ShadePercent(r, item.Rect.height()))));
            break;
        }
        case TFitGraphItem::FilledBox:
            painter.setPen(item.Color);
            painter.setBrush(item.Color);
            // With a one-pixel pen, drawRect() covers one pixel more than the rectangle's width
            // and height; taking one off keeps the outline inside the item's area.
            painter.drawRect(item.Rect.adjusted(0, 0, -1, -1));
            break;
        case TFitGraphItem::Text:
            painter.setPen(item.Color);
            painter.setBrush(Qt::NoBrush);
            painter.setClipRect(item.Rect);
            painter.drawText(item.Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.Caption);
            // Switched off again at once, or the commands after this one would be cut to this
            // text's rectangle.
            painter.setClipping(false);
            break;
        case TFitGraphItem::Outline:
            painter.setPen(item.Color);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.Rect.adjusted(0, 0, -1, -1));
            break;
        }
    }
    painter.end();
    Img->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by itself, so the label is given the image's size
    // here; the vertical scroll range follows from it.
    Img->resize(width, height);
}
