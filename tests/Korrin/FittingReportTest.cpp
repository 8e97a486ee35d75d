// The fitting report of a network device of the seed database: the tree of DSPs with their
// capacity, what is left and what is placed, the processings that found no place, the column
// captions per device kind, the CSV file, and the graph's bars and rows.
#include "Korrin5.h"
#include "SeedDeviceFixture.h"
#include "TKR5App.h"
#include "TKRMainForm.h"
#include "TempRegistry.h"

#include "TFitTreeNodeData.h"
#include "TFittingForm.h"
#include "TFittingTreeFrm.h"
#include "TFittingTreeFrmData.h"
#include "TVTFilterableStringTree.h"

#include "Audio.h"
#include "Consts.h"
#include "DSPFunctionsInfo.h"
#include "FittingProcessor.h"
#include "IHWInfoDB.h"
#include "LevelDetect.h"
#include "Logic.h"

#include "TQuorMessagePresenter.h"
#include "QuorTestPaths.h"
#include "StringIniFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using namespace krtest;

// The hardware type that Module gives its units; the tree then shows two DSP rows for one such
// unit.
constexpr const char* kModuleType = "PT_SEED_DSP_MODULE";

// Common ground of the report tests. SetUp leaves an open report form and a device without DSP
// modules. A test first adds modules and processings to the device, calls ShowDeviceFitting
// afterwards, and then reads the result through the model helpers or the frame's graph items. What
// SetUp puts into process-wide places is taken out again in TearDown.
class FittingReport : public SeedDeviceTest
{
protected:
    void SetUp() override
    {
        SeedDeviceTest::SetUp();
        Hwinfo_ns::SetHWInfoDB(db.get());
        Dspfunctions_ns::GetDSPFunctionsInfo().ReadIniFile();
        fitting = device->GetFittingProcessorObject();
        ASSERT_NE(fitting, nullptr);
        form = std::make_unique<TFittingForm>();
        frame = form->Frame();
        oldPresenter = Quorinfo_ns::MessagePresenter();
        Quorinfo_ns::TQuorMessagePresenter presenter = oldPresenter;
        // Stores id and text instead of opening a dialog, and answers 1 at once. The lambda holds
        // the fixture's this, so the presenter must be taken out before the fixture ends.
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString&) {
            shown.push_back({id, text});
            return 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
    }
    void TearDown() override
    {
        // The order matters: the recording presenter goes first, then the form, then the project
        // whose fitting the form's frame shows, and the global database pointer is cleared before
        // the base class tears down.
        Quorinfo_ns::SetMessagePresenter(oldPresenter);
        form.reset();
        project.reset();
        Hwinfo_ns::SetHWInfoDB(nullptr);
        TConstants::Reload();
        Dspfunctions_ns::GetDSPFunctionsInfo().Clear();
        SeedDeviceTest::TearDown();
    }

    // A DSP module with two DSPs on a network port of the core.
    TIOUnit* Module(quint32 id, qint32 corePort)
    {
        TIOUnit* module = device->AddUnit(id);
        module->SetLabel(QStringLiteral("DSP %1").arg(id));
        SetType(module, kModuleType);
        // A link is entered at both ends, each from its own side as own port, other unit, other
        // port. Module(10, 1) gives the module (1, 1, 1) and the core (1, 10, 1); with one end
        // left out the two units would disagree.
        module->AddPortLink(1, 1, corePort);
        core->AddPortLink(corePort, id, 1);
        return module;
    }
    TLevelDetect* Detector(quint8 mode, quint8 format)
    {
        auto* list = dynamic_cast<TKRObjectVec*>(device->GetLogicObject()->GetLevelDetects());
        auto* detector = dynamic_cast<TLevelDetect*>(list->InsertNewKRObject(quint32(-1)));
        if (detector) {
            detector->SetPropUInt8(QStringLiteral("Mode"), mode);
            detector->SetPropUInt8(QStringLiteral("Format"), format);
        }
        return detector;
    }
    // Adds count output functions with nothing set. They do not become a processing each: the
    // three of FittedReport appear as one block in the report.
    void OutputFcts(quint32 count)
    {
        for (quint32 i = 0; i < count; ++i)
            device->GetAudioSystem()->GetVector(TAudio::OutputFcts)->InsertNewKRObject(quint32(-1));
    }

    TVSTTreeModel* Model() const { return frame->VSTFit->Model(); }
    // Walks down from the root by row numbers: {1, 0} is the first child of the second top-level
    // row. An invalid index stands for the root, so a step that finds nothing would let the next
    // one start from the top again; check the row count before going deeper.
    QModelIndex At(std::initializer_list<int> path) const
    {
        QModelIndex index;
        for (int row : path)
            index = Model()->index(row, 0, index);
        return index;
    }
    // At gives indexes of column 0, so another column is reached as a sibling. An invalid row
    // gives an empty text too, which a comparison with "" cannot tell from a blank cell.
    QString Cell(const QModelIndex& row, int column) const
    {
        return row.siblingAtColumn(column).data().toString();
    }
    // Fails the test when the cell holds no whole number, a blank one included, but lets it run
    // on. The channel check below wants just this and drops the value.
    qint64 Number(const QModelIndex& row, int column) const
    {
        bool ok = false;
        const qint64 value = Cell(row, column).toLongLong(&ok);
        EXPECT_TRUE(ok) << "column " << column << ": \"" << Cell(row, column).toStdString() << "\"";
        return value;
    }
    QStringList Captions() const
    {
        QStringList captions;
        for (int column = 0; column < Model()->columnCount(); ++column)
            captions << Model()->headerData(column, Qt::Horizontal).toString();
        return captions;
    }
    // Keeps the order of GraphItems, since the graph tests find a bar or an outline by its
    // position among the items of its kind.
    std::vector<TFitGraphItem> Items(TFitGraphItem::TKind kind) const
    {
        std::vector<TFitGraphItem> items;
        for (const TFitGraphItem& item : frame->GraphItems())
            if (item.Kind == kind)
                items.push_back(item);
        return items;
    }

    TempRegistry registry;
    TFittingProcessor* fitting = nullptr;
    std::unique_ptr<TFittingForm> form;
    // Part of the form: the pointer is stale once TearDown has reset the form.
    TFittingTreeFrm* frame = nullptr;
    Quorinfo_ns::TQuorMessagePresenter oldPresenter;
    std::vector<std::pair<uint32_t, QString>> shown;
};

// The columns 3 to 7 show counters of the row's figures.
constexpr int kFirstCounterColumn = 3;
// Both ends count, so there are five counters and a column's place in an array is column - 3. The
// channel columns 8 and 9 stay outside, as DSP rows leave them blank.
constexpr int kLastCounterColumn = 7;

// A device with two DSP modules where every processing finds a place: an output-function block,
// a loudness meter and a level detector.
class FittedReport : public FittingReport
{
protected:
    void SetUp() override
    {
        FittingReport::SetUp();
        Module(10, 1);
        Module(11, 2);
        Detector(0, 1);
        Detector(2, 2);
        OutputFcts(3);
        // Sized and shown before the fitting, because the graph's widths are taken from the
        // viewport of the scroll box.
        form->resize(900, 600);
        form->show();
        frame->ShowDeviceFitting(device);
        ASSERT_EQ(fitting->GetUnassignedList()->Size(), 0u);
    }
};

// Checks the sums in two directions. Within a DSP, its own row must equal Available plus
// Processings for the five counters. Across the DSPs, the Processings rows must add up to "Over
// All", which thus tells what is used and not the total capacity.
TEST_F(FittedReport, EachDSPShowsItsCapacityAsWhatIsLeftPlusWhatIsPlaced)
{
    ASSERT_EQ(Model()->rowCount(), 5);
    const QModelIndex overAll = At({0});
    EXPECT_EQ(Cell(overAll, 0), "Over All");
    // Nothing is left unplaced: no "Unfitted processings" row.
    EXPECT_FALSE(Model()->hasChildren(overAll));
    EXPECT_EQ(Model()->rowCount(overAll), 0);
    EXPECT_EQ(Cell(overAll, 1), "");

    const QStringList units = {"DSP 10", "DSP 10", "DSP 11", "DSP 11"};
    std::array<qint64, 5> placed{};
    for (int dsp = 1; dsp <= 4; ++dsp) {
        SCOPED_TRACE(dsp);
        const QModelIndex row = At({dsp});
        EXPECT_EQ(Cell(row, 0), units[dsp - 1]);
        EXPECT_TRUE(Cell(row, 1).endsWith(" (none)")) << Cell(row, 1).toStdString();
        ASSERT_EQ(Model()->rowCount(row), 2);
        const QModelIndex available = At({dsp, 0});
        const QModelIndex processings = At({dsp, 1});
        EXPECT_EQ(Cell(available, 0), "Available");
        EXPECT_EQ(Cell(processings, 0), "Processings");
        for (int column = kFirstCounterColumn; column <= kLastCounterColumn; ++column) {
            EXPECT_EQ(Number(row, column), Number(available, column) + Number(processings, column)) << column;
            placed[size_t(column - kFirstCounterColumn)] += Number(processings, column);
        }
        // Without this, a tree full of zeros would pass the sums, as 0 = 0 + 0.
        EXPECT_GT(Number(row, 4), 0) << "a DSP has cycles";
        // Channels are shown for what is used, not for a DSP or what it has left.
        for (int column : {8, 9}) {
            EXPECT_EQ(Cell(row, column), "");
            EXPECT_EQ(Cell(available, column), "");
            Number(processings, column);
        }
    }
    for (int column = kFirstCounterColumn; column <= kLastCounterColumn; ++column)
        EXPECT_EQ(Number(overAll, column), placed[size_t(column - kFirstCounterColumn)]) << column;
}

TEST_F(FittedReport, TheProcessingListFollowsTheDSPsAndEveryPlacedProcessingIsInTheTree)
{
    QStringList inTree;
    for (int dsp = 1; dsp <= 4; ++dsp) {
        const QModelIndex processings = At({dsp, 1});
        for (int j = 0; j < Model()->rowCount(processings); ++j) {
            const QString name = Cell(Model()->index(j, 0, processings), 1);
            ASSERT_TRUE(name.endsWith(" (Standard)")) << name.toStdString();
            // The tree appends the process block to the name and the list does not, so the 11
            // characters of " (Standard)" are cut off.
            inTree << name.chopped(int(QStringLiteral(" (Standard)").size()));
        }
    }
    QStringList listed;
    for (int i = 0; i < frame->ProcListBox->count(); ++i)
        listed << frame->ProcListBox->item(i)->text();
    EXPECT_EQ(listed, inTree);
    EXPECT_EQ(listed.size(), 3);
    // After the rebuild the first line has the focus and no line is selected.
    EXPECT_EQ(frame->ProcListBox->currentRow(), 0);
    // In Qt the current row and the selection are separate. A selected line would give its bars a
    // selection colour.
    EXPECT_TRUE(frame->ProcListBox->selectedItems().isEmpty());
    EXPECT_EQ(Captions(), TFittingTreeFrm::ColumnCaptions(7));
}

TEST_F(FittedReport, AProcessingWithProcessingsOfItsOwnOpensToThem)
{
    // The loudness meter is built from reads and meters, one level below it; they have none.
    QStringList parts;
    // The DSP that takes the meter is the fitting's choice, so the search goes over the four DSPs
    // and picks it by its caption in column 0.
    for (int dsp = 1; dsp <= 4; ++dsp) {
        const QModelIndex processings = At({dsp, 1});
        for (int j = 0; j < Model()->rowCount(processings); ++j) {
            const QModelIndex processing = Model()->index(j, 0, processings);
            if (Cell(processing, 0) != "EBUMeter")
                continue;
            for (int k = 0; k < Model()->rowCount(processing); ++k) {
                const QModelIndex part = Model()->index(k, 0, processing);
                EXPECT_FALSE(Model()->hasChildren(part));
                parts << Cell(part, 0);
            }
        }
    }
    EXPECT_EQ(parts.count("Read"), 3) << parts.join(", ").toStdString();
    EXPECT_EQ(parts.count("EBU Meter (R128)"), 1) << parts.join(", ").toStdString();
}

// A function that the catalogue holds for two DSP families is named as the family of the device's
// DSPs names it, not as the first family that has it.
TEST_F(FittedReport, AProcessingIsNamedAsTheDevicesDSPFamilyNamesItsFunction)
{
    // The section added below has mask 0x01, which shares no bit with 0x04, so its label must not
    // be taken for this device.
    ASSERT_EQ(fitting->GetDSPPluginMask(), 0x04u);
    const QByteArray text = Dspfunctions_ns::TDSPFunctionsInfo::DefaultText() +
                            "\r\n[EBUMeterOtherFamily]\r\nLabel = Meter of another family\r\nFunctionID = 52\r\n"
                            "DSPMask = 0x01\r\n";
    Dspfunctions_ns::GetDSPFunctionsInfo().Read(TStringIniFile(text.constData(), int(text.size()), false));
    // Shows that the trap is set: a lookup by id alone now finds the foreign label. Otherwise the
    // counts below would prove nothing.
    ASSERT_EQ(Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionLabel(52), "Meter of another family");
    frame->RefreshActnExecute();
    QStringList parts;
    for (int dsp = 1; dsp <= 4; ++dsp) {
        const QModelIndex processings = At({dsp, 1});
        for (int j = 0; j < Model()->rowCount(processings); ++j) {
            const QModelIndex processing = Model()->index(j, 0, processings);
            for (int k = 0; k < Model()->rowCount(processing); ++k)
                parts << Cell(Model()->index(k, 0, processing), 0);
        }
    }
    EXPECT_EQ(parts.count("EBU Meter (R128)"), 1) << parts.join(", ").toStdString();
    EXPECT_EQ(parts.count("Meter of another family"), 0);
}

TEST_F(FittingReport, ProcessingsThatFoundNoPlaceAreListedBelowOverAll)
{
    Module(10, 1);
    OutputFcts(400);
    frame->ShowDeviceFitting(device);
    const quint32 unplaced = fitting->GetUnassignedList()->Size();
    ASSERT_GT(unplaced, 0u);
    const QModelIndex overAll = At({0});
    ASSERT_EQ(Model()->rowCount(overAll), 1);
    const QModelIndex unfitted = At({0, 0});
    EXPECT_EQ(Cell(unfitted, 0), "Unfitted processings");
    ASSERT_EQ(Model()->rowCount(unfitted), int(unplaced));
    // Runs on to column 9: unplaced processings show channels as well, and their heading adds
    // those up too, unlike the row of a DSP.
    for (int column = kFirstCounterColumn; column <= 9; ++column) {
        qint64 sum = 0;
        for (int j = 0; j < int(unplaced); ++j)
            sum += Number(Model()->index(j, 0, unfitted), column);
        EXPECT_EQ(Number(unfitted, column), sum) << column;
    }
    // An unplaced processing sits in no process block.
    EXPECT_TRUE(Cell(At({0, 0, 0}), 1).endsWith(" (none)"));
}

// ColumnCaptions is static, so no device is needed. The kinds differ in columns 5 to 7: 3 and 7
// share SDRAM but name the next two differently, while 2 and 12 have the same full set. The blank
// before "Ch Out" belongs to the expected text.
TEST(FittingReportColumns, CaptionsFollowTheDeviceKind)
{
    const struct
    {
        int kind;
        QStringList captions;
    } cases[] = {
        {3,
         {"Hierarchy", "Name", "OrderID", "Count", "Cycles", "SDRAM", "J-Heap", "K-Heap", "Ch In",
          " Ch Out"}},
        {7, {"Hierarchy", "Name", "OrderID", "Count", "Cycles", "SDRAM", "PMEM", "DMEM", "Ch In", " Ch Out"}},
        {2,
         {"Hierarchy", "Name", "OrderID", "Count", "Cycles", "Mem Plugin", "Mem Code/Inst", "Mem Data/Inst",
          "Ch In", " Ch Out"}},
        {12,
         {"Hierarchy", "Name", "OrderID", "Count", "Cycles", "Mem Plugin", "Mem Code/Inst", "Mem Data/Inst",
          "Ch In", " Ch Out"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(TFittingTreeFrm::ColumnCaptions(c.kind), c.captions);
    }
}

// ---- CSV --------------------------------------------------------------------------------------

// One DSP module and one level detector: a level-2 processing with two processings of its own.
class CSVReport : public FittingReport
{
protected:
    void SetUp() override
    {
        FittingReport::SetUp();
        Module(10, 1);
        Detector(0, 1);
        frame->ShowDeviceFitting(device);
        ASSERT_TRUE(dir.isValid());
        Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(),
                                                 int(KorrinUserMessages().size()));
    }
    QByteArray Fixture() const
    {
        QFile file(QStringLiteral(QUOR_FIXTURES_DIR "/reports/fitting-report-kind7.csv"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Runs the export with a save dialog that answers at once with fileName, then reads the file
    // back from disk. Empty also means that no file could be opened, which the test of a failed
    // write relies on.
    QByteArray Export(const QString& fileName)
    {
        frame->SaveDialogRunner = [fileName](QString& chosen) {
            chosen = fileName;
            return true;
        };
        frame->ExportCSVExecute();
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(CSVReport, TheFileIsUTF16WithoutByteOrderMarkAsTheFixtureShows)
{
    const QByteArray fixture = Fixture();
    // A missing fixture and a failed export both give an empty array and would compare equal, so
    // this has to stop the test first.
    ASSERT_FALSE(fixture.isEmpty());
    const QByteArray written = Export(dir.filePath(QStringLiteral("fit.csv")));
    EXPECT_EQ(written, fixture);
    // The length is given because a plain literal would end at its first zero byte. H comes as 48
    // 00, low byte first, and nothing stands before it.
    EXPECT_TRUE(written.startsWith(QByteArray("H\0i\0", 4)));
    EXPECT_TRUE(shown.empty());
}

TEST_F(CSVReport, AnExistingFileIsReplacedWhole)
{
    const QString fileName = dir.filePath(QStringLiteral("old.csv"));
    {
        // The block closes the old file before the export opens it. Any x left behind the new text
        // would break the comparison.
        QFile old(fileName);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(20000, 'x'));
    }
    EXPECT_EQ(Export(fileName), Fixture());
}

TEST_F(CSVReport, AFileThatCannotBeWrittenIsToldAndACancelWritesNothing)
{
    const QString missing = dir.filePath(QStringLiteral("no such folder/fit.csv"));
    EXPECT_TRUE(Export(missing).isEmpty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 0xA0020065u);
    EXPECT_TRUE(shown[0].second.contains(missing)) << shown[0].second.toStdString();

    shown.clear();
    frame->SaveDialogRunner = [this](QString& chosen) {
        // The runner fills in a name and still returns false: the result decides, not the name.
        chosen = dir.filePath(QStringLiteral("cancelled.csv"));
        return false;
    };
    frame->ExportCSVExecute();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("cancelled.csv"))));
    EXPECT_TRUE(shown.empty());
}

// ---- the graph --------------------------------------------------------------------------------

TEST_F(FittingReport, WithoutModulesTheGraphIsATwentyPixelStrip)
{
    form->resize(900, 600);
    form->show();
    frame->ShowDeviceFitting(device);
    EXPECT_EQ(Model()->rowCount(), 1);
    EXPECT_TRUE(frame->GraphItems().empty());
    const QPixmap picture = frame->Img->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.height(), TFittingTreeFrm::kEmptyGraphHeight);
    EXPECT_EQ(picture.width(), frame->ScrollBox1->viewport()->width());
}

TEST_F(FittedReport, ModulesStackTheirChannelRowsAndFiveRowsPerDSP)
{
    const int p = 15;
    const int width = frame->ScrollBox1->viewport()->width();
    // Two modules of two DSPs: 3 + 6 x 2 rows each.
    EXPECT_EQ(frame->Img->pixmap().height(), 30 * p);
    const auto boxes = Items(TFitGraphItem::FilledBox);
    ASSERT_EQ(boxes.size(), 2u);
    // A module takes 3 + 6 x 2 = 15 rows, but its box covers 14 of them; the last row is the gap
    // before the next module, which starts at 15 x 15 = 225.
    EXPECT_EQ(boxes[0].Rect, QRect(10, 0, 130, 14 * p));
    EXPECT_EQ(boxes[1].Rect, QRect(10, 15 * p, 130, 14 * p));
    const auto outlines = Items(TFitGraphItem::Outline);
    // Two channel rows and five rows for each of the two DSPs make 12 outlines a module, 24
    // together. Those of module 2 follow from index 12 on.
    ASSERT_EQ(outlines.size(), 2u * (2 + 5 * 2));
    // Module 1: channels in rows 0 and 1, DSP 0 in rows 3 to 7, DSP 1 in rows 9 to 13.
    const std::vector<int> rows = {0, 1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(outlines[i].Rect, QRect(150, rows[i] * p, width - 70, 14)) << i;
        EXPECT_EQ(outlines[i + rows.size()].Rect.top(), (15 + rows[i]) * p) << i;
    }
    QStringList texts;
    for (const TFitGraphItem& item : Items(TFitGraphItem::Text))
        texts << item.Caption;
    EXPECT_EQ(texts.mid(0, 8), QStringList({"DSP 10", "Channels In", "Channels Out", "Code/inst", "Data/inst",
                                            "PlugIn", "Ticks", "Count"}));
}

// Recomputes the expected bars from the draw list with BarSpan. Five bars belong to an entry, so
// entry n has the bars n * 5 to n * 5 + 4. The last loop compares neighbours in the list: on the
// same DSP an entry starts at the previous start plus need, on another DSP it starts from a
// default TDSPResource.
TEST_F(FittedReport, BarsOfOneDSPFollowEachOtherOnItsScale)
{
    const auto& list = frame->Data().DrawList;
    ASSERT_EQ(list.size(), 3u);
    const auto bars = Items(TFitGraphItem::ShadedBar);
    ASSERT_GE(bars.size(), 15u);
    const int width = frame->ScrollBox1->viewport()->width() - 70;
    for (size_t n = 0; n < list.size(); ++n) {
        SCOPED_TRACE(n);
        for (int k = 0; k < 5; ++k) {
            int x1 = 0;
            int x2 = 0;
            ASSERT_TRUE(TFittingTreeFrm::BarSpan(list[n].Start.At(k), list[n].Need.At(k),
                                                 list[n].Capacity.At(k), 150, width, x1, x2));
            const QRect bar = bars[n * 5 + size_t(k)].Rect;
            EXPECT_EQ(bar.left(), x1);
            // Left plus width, because QRect::right() lies one pixel short of that sum.
            EXPECT_EQ(bar.left() + bar.width(), x2);
            EXPECT_EQ(bar.height(), 14);
        }
    }
    // Each processing starts where the ones before it on its DSP ended.
    for (size_t n = 1; n < list.size(); ++n)
        if (list[n].DSPNumber == list[n - 1].DSPNumber)
            EXPECT_EQ(list[n].Start, list[n - 1].Start + list[n - 1].Need) << n;
        else
            EXPECT_EQ(list[n].Start, Dspfunctions_ns::TDSPResource()) << n;
}

TEST_F(FittedReport, SelectedLinesTakeTheSelectionColoursInListOrder)
{
    // Selected in another order than the list's: the colours go by list order.
    frame->ProcListBox->item(2)->setSelected(true);
    frame->ProcListBox->item(0)->setSelected(true);
    frame->ProcListBox->item(1)->setSelected(true);
    // Fetches the items anew for each call, so it sees the bars as they are after the latest
    // selection change.
    auto colourOf = [&](size_t entry) { return Items(TFitGraphItem::ShadedBar)[entry * 5].Color; };
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // By order of selection, entry 2 would have the first colour, red; by list order entry 0 gets
    // it.
    EXPECT_EQ(colourOf(0), QColor(200, 32, 32));
    EXPECT_EQ(colourOf(1).rgb(), highlight.rgb());
    EXPECT_EQ(colourOf(2), QColor(255, 255, 0));

    frame->ProcListBox->clearSelection();
    EXPECT_EQ(colourOf(0), QColor(132, 176, 248));
    EXPECT_EQ(colourOf(1), QColor(64, 196, 64));
    EXPECT_EQ(colourOf(2), QColor(132, 176, 248));
}

// Both ends are rounded by themselves, as left + width x value / capacity. In the last case the
// start is 150 + 33.3, so 183, and the end 150 + 66.7, so 217. Adding a rounded width of 33 to the
// start would give 216 and could leave gaps between bars that should touch.
TEST(FittingReportGraph, ACounterWithoutCapacityDrawsNoBar)
{
    const struct
    {
        const char* name;
        double start, need, capacity;
        bool drawn;
        int x1, x2;
    } cases[] = {
        {"no capacity", 0, 10, 0, false, 0, 0},
        {"from the left edge", 0, 25, 100, true, 150, 175},
        {"after what came before", 50, 25, 100, true, 200, 225},
        {"rounded to pixels", 1, 1, 3, true, 183, 217},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int x1 = -1;
        int x2 = -1;
        EXPECT_EQ(TFittingTreeFrm::BarSpan(c.start, c.need, c.capacity, 150, 100, x1, x2), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(x1, c.x1);
            EXPECT_EQ(x2, c.x2);
        }
    }
}

TEST(FittingReportGraph, TheShadeRunsThroughTheTableAndStaysInItForTallBars)
{
    // A bar of 14 rows takes the entries round(22 / 14 x r).
    const std::vector<int> fourteen = {-100, -35, -15, 10, 17, 26, 29, 30, 26, 23, 10, 0, -35, -55};
    for (int r = 0; r < 14; ++r)
        EXPECT_EQ(TFittingTreeFrm::ShadePercent(r, 14), fourteen[size_t(r)]) << r;
    // Past 43 rows the index would leave the table: the last entry.
    EXPECT_EQ(TFittingTreeFrm::ShadePercent(43, 44), -100);
    // 22 / 100 x 99 = 21.78 rounds to 22, one past the last index 21 of a table of 22 entries; for
    // row 43 of 44 it is 21.5.
    EXPECT_EQ(TFittingTreeFrm::ShadePercent(99, 100), -100);
    EXPECT_EQ(TFittingTreeFrm::ShadePercent(50, 100), 30);
}

// ---- with the main window ----------------------------------------------------------------------

TEST(FittingReportMainWindow, TheActionShowsTheProgramsFormWithTheSelectedDeviceAndAProjectChangeEmptiesIt)
{
    TempRegistry registry;
    const Quorinfo_ns::TQuorMessagePresenter old = Quorinfo_ns::MessagePresenter();
    Quorinfo_ns::TQuorMessagePresenter presenter = old;
    presenter.ShowForm = [](int, const QString&, uint32_t, const QString&) { return 1; };
    Quorinfo_ns::SetMessagePresenter(presenter);
    auto form = std::make_unique<TKRMainForm>();
    form->StartKorrin();
    Krd_ns::IBaseDevice* device = form->GetKR5App()->GetSelectedDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->GetDeviceKind(), 7);
    // The program's entry makes the form; the stop frees it.
    QPointer<TFittingForm> fitting = new TFittingForm;
    form->FittingReportActnExecute();
    EXPECT_TRUE(fitting->isVisible());
    EXPECT_EQ(fitting->Frame()->GetFittingProcessor(), device->GetFittingProcessor());
    TVSTTreeModel* model = fitting->Frame()->VSTFit->Model();
    // "Over All", then the two DSPs of the new project's DSP module, named after the module.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Over All");
    EXPECT_EQ(model->index(1, 0).data().toString(), "DSP");
    EXPECT_EQ(model->index(2, 0).data().toString(), "DSP");
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), "PMEM");

    // Hides the form and lets go of the fitting processor, but the form itself lives on until
    // StopKorrin.
    form->DeinitNoneControllerGUIControls();
    EXPECT_FALSE(fitting->isVisible());
    EXPECT_EQ(fitting->Frame()->GetFittingProcessor(), nullptr);
    EXPECT_EQ(model->rowCount(), 0);
    form->StopKorrin();
    // The QPointer turns null when the form is deleted; the test therefore does not delete it.
    EXPECT_TRUE(fitting.isNull());
    Quorinfo_ns::SetMessagePresenter(old);
}

// For people to look at: the graph of a fitted device of the seed database, its second line selected.
TEST_F(FittedReport, ScreenshotOfTheGraph)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    form->setFont(font);
    form->resize(900, 640);
    frame->RefreshActnExecute();
    frame->ProcListBox->item(1)->setSelected(true);
    // Layout and painting wait in the event queue; several rounds let events that post further
    // events finish before the grab.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const QImage shot = form->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("fitting-report-graph.png"));
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace
