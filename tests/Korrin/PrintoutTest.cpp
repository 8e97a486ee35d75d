// The printout's job, scale, page frame, title block and test page on a recording printer,
// against positions worked out by hand.
#include "TPrintout.h"
#include "RecordedPage.h"
#include "TQuorRecordingPrintTarget.h"
#include "TraceRecorder.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using printtest::FindText;
using printtest::Lines;
using TCommand = TQuorRecordingPrintTarget::TCommand;

// Physical 4200 x 5940 pixels: the shorter side gives e = 4200 / 2100 = 2. Printable 4000 x 5740
// at offsets 100.
IQuorPrintTarget::TPageValues Sheet()
{
    // In order: physical width and height, the two offsets, printable width and height, all in
    // pixels, then the printable width and height in millimetres. The offsets lie on both sides:
    // 4200 - 2 * 100 = 4000 and 5940 - 2 * 100 = 5740.
    return {4200, 5940, 100, 100, 4000, 5740, 190, 273};
}

// Holds the printout's static date hook at a fixed day while it lives. It has to exist before the
// page is printed, since the title block's date line takes its text from the hook.
struct TFixedDay
{
    TFixedDay() { TPrintout::Today = [] { return QDate(2026, 3, 9); }; }
    // Puts in the system date rather than the function found at construction, so these guards do
    // not nest.
    ~TFixedDay() { TPrintout::Today = [] { return QDate::currentDate(); }; }
};



// One expected text of the title block: its top left corner and its line height, all in device
// pixels after scaling.
struct TPlacedText
{
    QString Text;
    int X;
    int Y;
    int Pixels;
};

// Prints one framed page in the orientation with the scale offset.
TQuorRecordingPrintTarget::TPage FramedPage(int orientation, int scaleOffset, double* scale = nullptr)
{
    TQuorRecordingPrintTarget printer(Sheet());
    TPrintout printout(&printer, nullptr, std::vector<const TPrintoutDef*>{});
    // The offset is in per mille and is set before the job opens: 20 gives e = 2 * 1.02 = 2.04, 0
    // leaves e at 2.
    printout.SetScaleOffset(scaleOffset);
    printout.BeginDoc(orientation, QStringLiteral("Sheet"));
    printout.PrintPageFrame(QStringLiteral("Sheet"));
    printout.EndDoc();
    // The scale is read after EndDoc, so the printout has to keep it beyond its job.
    if (scale)
        *scale = printout.GetScale();
    // gtest's ASSERT macros return without a value, so a helper that returns a page has to use
    // EXPECT.
    EXPECT_EQ(printer.Jobs().size(), 1u);
    EXPECT_EQ(printer.Jobs()[0].Orientation, orientation);
    // Without a project and device the title has two parts.
    EXPECT_EQ(printer.Jobs()[0].Title, " - Sheet");
    // Returned by value, because the printer that recorded the page ends with this function.
    return printer.Jobs()[0].Pages.at(0);
}

} // namespace

// e = 2: R = 4000 - 100 = 3900, B = 5740 - 100 = 5640; a pair (x, y) of the title block is the
// point (R - 2x, B - 2y).
TEST(Printout, ThePortraitFrameAndTitleBlockLandAtTheirPoints)
{
    TFixedDay day;
    double e = 0;
    const auto page = FramedPage(0, 0, &e);
    EXPECT_DOUBLE_EQ(e, 2.0);
    // The first rectangle on the page is taken as the frame; later ones are passed over.
    const TCommand* frame = nullptr;
    for (const TCommand& c : page.Commands)
        if (c.Kind == TCommand::ckRect && !frame)
            frame = &c;
    ASSERT_TRUE(frame);
    // QRectF takes a width and a height, hence the differences. The left edge is the binding
    // margin, 200 * 2 = 400, the top 50 * 2 = 100, and the right and bottom edges are R and B.
    EXPECT_EQ(frame->Rect, QRectF(400, 100, 3900 - 400, 5640 - 100));
    EXPECT_EQ(frame->BrushColor, QColor(Qt::white));
    EXPECT_EQ(frame->PenWidth, 1);
    // Listed in drawing order and with each line's direction, as both count in the comparison. The
    // pair (950, 150), for example, gives 3900 - 1900 = 2000 and 5640 - 300 = 5340.
    const std::vector<QLineF> expected = {
        {2000, 5640, 2000, 5340}, // (950, 0)-(950, 150)
        {2000, 5340, 3900, 5340}, // (950, 150)-(0, 150)
        {2960, 5340, 2960, 5640}, // (470, 150)-(470, 0)
        {2960, 5440, 3900, 5440}, // (470, 100)-(0, 100)
        {2000, 5540, 3900, 5540}, // (950, 50)-(0, 50)
        {2000, 5590, 2960, 5590}, // (950, 25)-(470, 25)
        {2480, 5590, 2480, 5540}, // (710, 25)-(710, 50)
        {100, 2870, 300, 2870},   // punch mark at half the height 5740
    };
    EXPECT_EQ(Lines(page), expected);
    // The same conversion as for the lines: (940, 149) gives 3900 - 1880 = 2020 and 5640 - 298 =
    // 5342. The heights 36 and 70 are 18 and 35 units at e = 2. Name and File have nothing after
    // their padding, as there is no project.
    const TPlacedText texts[] = {
        {TPrintout::MakerContact()[0], 2020, 5342, 36}, // (940, 149)
        {TPrintout::MakerContact()[1], 2020, 5372, 36}, // (940, 134)
        {TPrintout::MakerContact()[5], 2020, 5500, 36}, // (940, 70)
        {QStringLiteral("Name:   "), 2020, 5550, 36},   // (940, 45)
        {QStringLiteral("File:   "), 2020, 5600, 36},   // (940, 20)
        {QStringLiteral("Date:   2026-03-09"), 2500, 5550, 36}, // (700, 45)
        {QStringLiteral("Sheet"), 2980, 5560, 70},      // (460, 40)
        {TPrintout::MakerBrand(), 2500, 5360, 70},      // (700, 140)
    };
    for (const TPlacedText& t : texts) {
        SCOPED_TRACE(t.Text.toStdString());
        const TCommand* c = FindText(page, t.Text);
        // A text that is not found ends the test here, before its null pointer is used.
        ASSERT_TRUE(c);
        EXPECT_NEAR(c->TopLeft.x(), t.X, 1.5);
        EXPECT_NEAR(c->TopLeft.y(), t.Y, 1.5);
        EXPECT_NEAR(c->FontLineHeight, t.Pixels, 1);
    }
}

// Landscape: printable 5740 x 4000, R = 5640, B = 3900; the frame leaves the binding margin on top
// and the punch mark stands at half the width.
TEST(Printout, TheLandscapeFrameAndTitleBlockLandAtTheirPoints)
{
    TFixedDay day;
    // Sheet() still describes the upright page; orientation 1 turns it. The shorter side stays
    // 4200, so e stays 2.
    const auto page = FramedPage(1, 0);
    const TCommand* frame = nullptr;
    for (const TCommand& c : page.Commands)
        if (c.Kind == TCommand::ckRect && !frame)
            frame = &c;
    ASSERT_TRUE(frame);
    // The margins change places against portrait: 100 on the left and 400 on top.
    EXPECT_EQ(frame->Rect, QRectF(100, 400, 5640 - 100, 3900 - 400));
    // The same eight lines in the same order as in portrait, measured from the new corner: (950,
    // 150) gives 5640 - 1900 = 3740 and 3900 - 300 = 3600. The punch mark stands at 5740 / 2 =
    // 2870.
    const std::vector<QLineF> expected = {
        {3740, 3900, 3740, 3600}, {3740, 3600, 5640, 3600}, {4700, 3600, 4700, 3900}, {4700, 3700, 5640, 3700},
        {3740, 3800, 5640, 3800}, {3740, 3850, 4700, 3850}, {4220, 3850, 4220, 3800},
        {2870, 100, 2870, 300}, // punch mark
    };
    EXPECT_EQ(Lines(page), expected);
    const TCommand* title = FindText(page, QStringLiteral("Sheet"));
    ASSERT_TRUE(title);
    // The pair (460, 40): 5640 - 920 = 4720 and 3900 - 80 = 3820.
    EXPECT_NEAR(title->TopLeft.x(), 4720, 1.5);
    EXPECT_NEAR(title->TopLeft.y(), 3820, 1.5);
}

// +20 per mille: e = 2.04, every distance 2 % larger (truncated).
TEST(Printout, AScaleOffsetEnlargesEveryCoordinate)
{
    double e = 0;
    // No fixed day is needed, as no date text is compared here.
    const auto page = FramedPage(0, 20, &e);
    EXPECT_NEAR(e, 2.04, 1e-12);
    const TCommand* frame = nullptr;
    for (const TCommand& c : page.Commands)
        if (c.Kind == TCommand::ckRect && !frame)
            frame = &c;
    ASSERT_TRUE(frame);
    // 200 * 2.04 = 408, 50 * 2.04 = 102: R = 3898, B = 5638.
    EXPECT_EQ(frame->Rect, QRectF(408, 102, 3898 - 408, 5638 - 102));
    // (950, 0): 950 * 2.04 = 1938.
    EXPECT_EQ(Lines(page).at(0), QLineF(3898 - 1938, 5638, 3898 - 1938, 5638 - 306));
    const TCommand* title = FindText(page, QStringLiteral("Sheet"));
    ASSERT_TRUE(title);
    // 460 * 2.04 = 938.4, 40 * 2.04 = 81.6; font 35 * 2.04 = 71.4.
    EXPECT_NEAR(title->TopLeft.x(), 3898 - 938, 1.5);
    EXPECT_NEAR(title->TopLeft.y(), 5638 - 81, 1.5);
    EXPECT_NEAR(title->FontLineHeight, 71, 1);
}

// The test page lowers the offset by 120 per mille: e = 2 * 0.88 = 1.76; its heading, the job's
// title, is written at (40, 30) at 35 units high, with no frame.
TEST(Printout, TheTestPageIsPrintedAt88Percent)
{
    TQuorRecordingPrintTarget printer(Sheet());
    TPrintout printout(&printer, nullptr, {&TPrintoutDef::TestPage()});
    // Print opens and ends the job itself, unlike FramedPage, which makes these calls one by one.
    // The test page needs neither project nor device.
    printout.Print();
    // The offset started at 0, and the lowered value stays in the printout after Print returns.
    EXPECT_EQ(printout.GetScaleOffset(), -120);
    EXPECT_NEAR(printout.GetScale(), 1.76, 1e-12);
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const auto& job = printer.Jobs()[0];
    EXPECT_EQ(job.Title, " - TestPage");
    EXPECT_EQ(job.Orientation, 0);
    EXPECT_TRUE(job.Ended);
    ASSERT_EQ(job.Pages.size(), 1u);
    const auto& commands = job.Pages[0].Commands;
    // One command in all also rules out title block lines and a punch mark.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].Kind, TCommand::ckText);
    EXPECT_EQ(commands[0].Text, " - TestPage");
    EXPECT_EQ(commands[0].FontFamily, "Tahoma");
    EXPECT_NEAR(commands[0].FontLineHeight, 61, 1); // 35 * 1.76 = 61.6
    EXPECT_NEAR(commands[0].TopLeft.x(), 70, 1.5); // 40 * 1.76 = 70.4
    EXPECT_NEAR(commands[0].TopLeft.y(), 52, 1.5); // 30 * 1.76 = 52.8
    // Other printouts print nothing without devices.
    TQuorRecordingPrintTarget other(Sheet());
    // This leaf is "DSP Core", the second of the "Core" group. Not even an empty job may be opened
    // for it.
    TPrintout none(&other, nullptr, {&TPrintoutDef::Root().ChildList()[0].ChildList()[1]});
    none.Print();
    EXPECT_TRUE(other.Jobs().empty());
}

// A printer that breaks down while its job is open.
class TFailingPrinter : public TQuorRecordingPrintTarget
{
public:
    using TQuorRecordingPrintTarget::TQuorRecordingPrintTarget;
    // The test page's heading is the job's title, so printing it asks the printer for Title()
    // while the job is open. Throwing only then lets the job start first, which leaves something
    // to abort.
    QString Title() const override
    {
        if (Printing())
            throw std::runtime_error("paper jam");
        return TQuorRecordingPrintTarget::Title();
    }
};

// An exception aborts the open job and goes on to the caller.
TEST(Printout, AnExceptionAbortsTheOpenJobAndReachesTheCaller)
{
    TFailingPrinter printer(Sheet());
    TPrintout printout(&printer, nullptr, {&TPrintoutDef::TestPage()});
    // EXPECT_THROW checks only the type. The inner handler compares the message and throws again,
    // so that the macro still sees the exception.
    EXPECT_THROW(
        {
            try {
                printout.Print();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "paper jam");
                throw;
            }
        },
        std::runtime_error);
    // The aborted job stays in the recorder's list, marked Aborted and not Ended, and the printer
    // is free again.
    EXPECT_FALSE(printer.Printing());
    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_TRUE(printer.Jobs()[0].Aborted);
    EXPECT_FALSE(printer.Jobs()[0].Ended);
}

// A printer that cannot set the orientation prints in its own.
TEST(Printout, APrinterWithoutTheOrientationCapabilityKeepsItsOrientation)
{
    TQuorRecordingPrintTarget printer(Sheet());
    // Orientation 1 is asked for below, but the recorded job has to show 0.
    printer.OrientationCapable = false;
    TPrintout printout(&printer, nullptr, std::vector<const TPrintoutDef*>{});
    printout.BeginDoc(1, QStringLiteral("Wide"));
    printout.EndDoc();
    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_EQ(printer.Jobs()[0].Orientation, 0);
}

// The definitions: the dialog's tree as the printout vocabulary gives it.
TEST(PrintoutDef, TheTreeHoldsTheProgramsPrintouts)
{
    // One row for each leaf, in the order of the flattened tree, group by group. Moving a leaf in
    // the tree means moving its row here, and the indices into found at the end of the test.
    const struct
    {
        const char16_t* caption;
        int kind;
        int checked;
        int landscape;
        int columns;
        const char16_t* keyTerms;
    } leaves[] = {
        {u"Talkback Matrix", 12, 0, 1, 0, u""},
        {u"DSP Core", 1, 1, 0, 3, u"PRINT_UNITS_NETWORK"},
        {u"Audio Configuration", 2, 1, 0, 10, u"PRINT_UNITS_AUDIO"},
        {u"MADI/Interlink Configuration", 3, 1, 0, 7, u"PRINT_UNITS_MADI"},
        {u"GPIO Configuration", 4, 1, 0, 4, u"PRINT_UNITS_GPIO"},
        {u"I/O Module Pin Description", 9, 1, 1, 0, u"PRINT_UNITS_PINS"},
        {u"Consoles Layout Overview", 6, 1, 1, 0, u""},
        {u"Modules Layout", 7, 0, 0, 0, u""},
        {u"Key Labels", 8, 0, 0, 0, u""},
    };
    const TPrintoutDef& root = TPrintoutDef::Root();
    EXPECT_EQ(QString::fromUtf16(root.Caption), "All Device Printouts");
    ASSERT_EQ(root.ChildList().size(), 2u);
    EXPECT_EQ(QString::fromUtf16(root.ChildList()[0].Caption), "Core");
    EXPECT_EQ(QString::fromUtf16(root.ChildList()[1].Caption), "Console");
    std::vector<const TPrintoutDef*> found;
    // Both loops go by reference: the stored addresses have to point into the tree itself, not at
    // loop copies.
    for (const TPrintoutDef& group : root.ChildList())
        for (const TPrintoutDef& leaf : group.ChildList())
            found.push_back(&leaf);
    // The loop below indexes both lists with i, so a different count has to end the test here.
    ASSERT_EQ(found.size(), std::size(leaves));
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        // Captions are char16_t pointers; without the conversion the comparison would be of
        // addresses, not of text.
        EXPECT_EQ(QString::fromUtf16(found[i]->Caption), QString::fromUtf16(leaves[i].caption));
        EXPECT_EQ(found[i]->Kind, leaves[i].kind);
        EXPECT_EQ(found[i]->Checked, leaves[i].checked);
        EXPECT_EQ(found[i]->Landscape, leaves[i].landscape);
        EXPECT_EQ(found[i]->ColumnCount, leaves[i].columns);
        EXPECT_EQ(QString::fromUtf16(found[i]->UnitKeyTerms), QString::fromUtf16(leaves[i].keyTerms));
    }
    // The column tables of the unit tables.
    const struct
    {
        // Each row pairs a column table with its expected widths and captions, from left to right.
        std::span<const TTableDrawer::TColumnDef> table;
        std::vector<std::pair<int, QString>> columns;
    } tables[] = {
        {TPrintoutDef::NetworkColumns(), {{300, "Port"}, {300, "Connected Unit"}, {300, "Location"}}},
        {TPrintoutDef::AudioColumns(),
         {{60, "#"}, {200, "Original Label"}, {300, "Label"}, {100, "Format"}, {280, "Level Adjust"}, {80, "SRC"},
          {90, "Dither"}, {130, "Mode"}, {90, "Mute"}, {320, "Source"}}},
        {TPrintoutDef::MADIColumns(),
         {{60, "#"}, {200, "Original Label"}, {300, "Label"}, {100, "Format"}, {280, "Level Adjust"}, {90, "Mute"},
          {320, "Source"}}},
        {TPrintoutDef::GPIOColumns(), {{60, "#"}, {200, "Original Label"}, {500, "Label"}, {520, "Source"}}},
    };
    for (const auto& t : tables) {
        // Keeps the index c within the span, which does not check it.
        ASSERT_EQ(t.table.size(), t.columns.size());
        for (size_t c = 0; c < t.columns.size(); ++c) {
            EXPECT_EQ(t.table[c].Width, t.columns[c].first);
            EXPECT_EQ(QString::fromUtf16(t.table[c].Caption), t.columns[c].second);
        }
    }
    // Compares addresses: the leaf has to use the very table checked above, not an equal copy.
    // Indices 1 to 4 are "DSP Core" to "GPIO Configuration" in the rows of leaves.
    EXPECT_EQ(found[1]->Columns, TPrintoutDef::NetworkColumns().data());
    EXPECT_EQ(found[2]->Columns, TPrintoutDef::AudioColumns().data());
    EXPECT_EQ(found[3]->Columns, TPrintoutDef::MADIColumns().data());
    EXPECT_EQ(found[4]->Columns, TPrintoutDef::GPIOColumns().data());
}

// Opening a job logs the printer's values at debug level.
TEST(Printout, OpeningAJobLogsThePrintersValues)
{
    // Has to exist before BeginDoc, which writes the line looked for.
    TraceRecorder trace;
    TQuorRecordingPrintTarget printer(Sheet());
    TPrintout printout(&printer, nullptr, std::vector<const TPrintoutDef*>{});
    printout.BeginDoc(0, QStringLiteral("Sheet"));
    printout.EndDoc();
    // The line names height before width and Y before X, the reverse of Sheet(): 4200 by 5940
    // reads 5940/4200.
    const QPair<quint32, QString> expected{
        0x405u, QStringLiteral("TPrintout::BeginDoc printer values from devicecontext: pyh-total-H/W = 5940/4200, "
                               "phy-res-H/W = 5740/4000, phy-ofst-Y/X = 100/100, phy-H/W-calc = 5940/4200; "
                               "Printer-page-H/W = 5740/4000; size in mm H/W(273,190)")};
    // Other lines may be recorded too, so the expected one is searched for. On failure the first
    // recorded line is shown, or an empty text if there is none.
    EXPECT_TRUE(trace.lines.contains(expected)) << trace.lines.value(0).second.toStdString();
    // The dots per inch follow from the physical height less its offset over the printable millimetres.
    EXPECT_NEAR(printout.GetDpi(), (5940 - 100) * 25.4 / 273, 1e-9);
}
