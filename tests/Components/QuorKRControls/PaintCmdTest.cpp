// Paint commands: the kind table, the set-up of each kind, the constructors from the hardware
// database's commands, keys, displays and encoders, copies, state bits and change marks, pen
// widths, and the preset state looks.
#include "TPaintCmd.h"
#include "TUPCmdFormatters.h"

#include "HWDisplay.h"
#include "HWEncoder.h"
#include "HWKeyInfo.h"
#include "HWPaintCmd.h"
#include "HWTestObjects.h"
#include "TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Krd_ns;
using namespace hwtest;

namespace {

// The table has a filler name for the gaps, so 29 and 99 answer _NO_ while 100 is the last real
// entry. From 101 upwards, and below 0, the answer is UNKNOWN.
TEST(PaintCmdKinds, NamesComeFromOneTableOf101Entries)
{
    const struct
    {
        // The kind is held in 64 bits so that the last row means something: 0x100000000 cut down
        // to 32 bits would be 0 and answer NoCmd, so the range has to be checked on the full
        // value.
        qint64 kind;
        const char* name;
    } rows[] = {
        {0, "NoCmd"},
        {1, "Sens"},
        {4, "Elipse"},
        {11, "Key"},
        {18, "Connector"},
        {22, "NetConnection"},
        {28, "FaderLevel"},
        {29, "_NO_"},
        {99, "_NO_"},
        {100, "Metafile"},
        {101, "UNKNOWN"},
        {-1, "UNKNOWN"},
        {0x100000000LL, "UNKNOWN"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(TPaintCmd::KindName(row.kind), QString::fromLatin1(row.name));
    }
}

// SetType changes just those fields its kind has a rule for. Kind 1 replaces the mask by 1 and
// leaves the order at 55, kind 3 does the reverse with order 0, and kinds 0, 29 and 101 touch
// neither. A connector (18) gets its one point here, while a net connection (22) still has none
// and receives its two in InitPaintData.
TEST(PaintCmdKinds, InitKindGivesTypeMaskOrderAndPointsByTable)
{
    // Starting from mask 77 and order 55, so "unchanged" shows.
    const struct
    {
        quint32 kind;
        quint32 mask;
        qint32 order;
        size_t points;
    } rows[] = {
        {0, 77, 55, 0},    {1, 1, 55, 0},     {2, 1, 55, 0},     {3, 77, 0, 0},   {4, 1, 55, 0},
        {5, 1, 55, 0},     {6, 77, 0, 0},     {7, 77, 0, 0},     {8, 1, 55, 0},   {9, 1, 55, 0},
        {10, 1, 55, 0},    {11, 77, 1000, 0}, {12, 77, 1000, 0}, {13, 1, 55, 0},  {14, 77, 0, 0},
        {15, 77, 1000, 0}, {16, 1, 55, 0},    {17, 1, 55, 0},    {18, 64, 55, 1}, {19, 1, 55, 0},
        {20, 77, 0, 0},    {21, 77, 0, 0},    {22, 128, 55, 0},  {23, 1, 55, 0},  {24, 77, 0, 0},
        {25, 77, 0, 0},    {26, 77, 0, 0},    {27, 77, 0, 0},    {28, 77, 0, 0},  {29, 77, 55, 0},
        {100, 1, 55, 0},   {101, 77, 55, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        TPaintCmd command(77);
        // The order has to be preset by hand, since the constructor takes just the mask and leaves
        // the order at -1.
        command.Order = 55;
        command.SetType(row.kind);
        EXPECT_EQ(command.TypeMask, row.mask);
        EXPECT_EQ(command.Order, row.order);
        EXPECT_EQ(command.ConnectionPoints.size(), row.points);
        // A net connection also starts with a state bit, 0x02000000. Code that assigns State after
        // SetType therefore wipes that bit.
        EXPECT_EQ(command.State, row.kind == 22 ? 0x02000000u : 0u);
    }
}

TEST(PaintCmdKinds, KindsOutsideTheTableAreTracedAndLeftAlone)
{
    // The log is declared before the calls whose lines it has to hold.
    CapturedLog log;
    TPaintCmd command;
    // Kind 50 lies in the _NO_ gap of the name table, which is why both messages carry that name.
    // SetType and InitPaintData each trace in their own words, so the two expectations tell which
    // step met the unknown kind.
    command.SetType(50);
    command.InitPaintData();
    const QString all = log.lines().join(u'\n');
    EXPECT_TRUE(
        all.contains(QStringLiteral("TPaintCmd - cmd-type(_NO_) not handled with this constructor!")));
    EXPECT_TRUE(all.contains(QStringLiteral("TPaintCmd - cmd-type(_NO_) not handled for paintdata init!")));
}

// InitPaintData is the second step after SetType. It brings a net connection from no points to
// two, and a connector keeps the single point SetType gave it. Kinds 2, 23 and 100 need no points
// and pass silently, whereas 0, 24 and 28 are traced.
TEST(PaintCmdKinds, InsertionGivesANetConnectionTwoPointsAndTracesUnhandledKinds)
{
    const struct
    {
        quint32 kind;
        size_t points;
        bool traced;
    } rows[] = {{22, 2, false},  {18, 1, false}, {2, 0, false}, {23, 0, false},
                {100, 0, false}, {0, 0, true},   {24, 0, true}, {28, 0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        // A fresh log per row keeps a trace from an earlier row from satisfying a later one.
        CapturedLog log;
        TPaintCmd command;
        command.SetType(row.kind);
        command.InitPaintData();
        EXPECT_EQ(command.ConnectionPoints.size(), row.points);
        // The search is for the InitPaintData wording alone, so a message from SetType does not
        // count as traced.
        EXPECT_EQ(log.lines().join(u'\n').contains(QStringLiteral("not handled for paintdata init!")),
                  row.traced);
    }
}

// These start values are what other tests build on: order -1, formatter index -2 and node index -1
// stand for "not set", and both colours start as opaque black.
TEST(PaintCmdReset, BareCommandIsResetWithItsMaskAndTheNullCommandIsOne)
{
    TPaintCmd bare(8);
    EXPECT_EQ(bare.TypeMask, 8u);
    EXPECT_EQ(bare.Order, -1);
    EXPECT_EQ(bare.Weight, 1.0f);
    EXPECT_EQ(bare.FormatterIndex, -2);
    EXPECT_EQ(bare.LinkedNodeIndex, -1);
    EXPECT_EQ(bare.BrushColor, 0xFF000000u);
    EXPECT_EQ(bare.PenColor, 0xFF000000u);
    EXPECT_FALSE(bare.KeyDrawInfo);
    // The null command is one shared object, so code can compare pointers with it to ask for "no
    // command". The painter answers with it instead of nullptr when nothing is selected.
    EXPECT_EQ(TPaintCmd::NullCmd(), TPaintCmd::NullCmd());
    EXPECT_EQ(TPaintCmd::NullCmd()->TypeMask, 32u);
}

// Reset is not a full clear. Content that is costly or held elsewhere in the command stays, while
// type, state and coordinates return to zero.
TEST(PaintCmdReset, ResetKeepsTextPointsKeyDataAndTheDeviceBytes)
{
    TPaintCmd command;
    // The connector kind supplies one connection point, giving Reset a point to keep.
    command.SetType(TPaintCmd::pcConnector);
    command.Text = QStringLiteral("kept");
    command.KeyDrawInfo = std::make_unique<TKeyDrawInfo>();
    command.PortIdent = TUnitItemIdent(3, 4, 5);
    command.ParentIdent = TUnitItemIdent(3, 1, 0);
    // State and X2 are set away from zero so that their clearing shows.
    command.State = 0x10000000;
    command.X2 = 9;
    command.Reset();
    EXPECT_EQ(command.Text, QStringLiteral("kept"));
    EXPECT_EQ(command.ConnectionPoints.size(), 1u);
    EXPECT_TRUE(command.KeyDrawInfo);
    // Unit 4 and item 5 are gone, but the leading 3 stays in the port ident.
    EXPECT_EQ(command.PortIdent, TUnitItemIdent(3, 0, 0));
    EXPECT_EQ(command.ParentIdent, TUnitItemIdent());
    EXPECT_EQ(command.State, 0u);
    EXPECT_EQ(command.X2, 0.0f);
    EXPECT_EQ(command.Type, 0u);
}

// Adds nothing to its base and just gives the tests below a suite of their own.
class PaintCmdSources : public THWDBTest
{
};

// The constructor reads the properties by name from the database command, then applies the rules
// of the kind. Integer coordinates become floats, negative ones included.
TEST_F(PaintCmdSources, CommandFromTheDatabaseTakesItsProperties)
{
    THWPaintCmd source(nullptr);
    source.SetPropUInt32(QStringLiteral("Command"), 3);
    source.SetPropUInt32(QStringLiteral("PortInfo"), 0x00070002);
    source.SetPropUInt32(QStringLiteral("PColor"), 0xFF112233);
    source.SetPropUInt32(QStringLiteral("BColor"), 0x80445566);
    source.SetPropInt32(QStringLiteral("X1"), -10);
    source.SetPropInt32(QStringLiteral("Y1"), 20);
    source.SetPropInt32(QStringLiteral("X2"), 30);
    source.SetPropInt32(QStringLiteral("Y2"), 40);
    source.SetPropUInt32(QStringLiteral("OptionsAll"), 0x40000105); // facing 2, LED 1, style 5
    source.SetPropText(QStringLiteral("Text"), QStringLiteral("Gain"));
    source.SetPropUInt32(QStringLiteral("Hash"), 0xCAFE);
    TPaintCmd command(&source);
    EXPECT_EQ(command.Type, 3u);
    // The port word as it stands: unit in the high half, item in the low half.
    EXPECT_EQ(command.PortIdent, TUnitItemIdent(0, 7, 2));
    EXPECT_EQ(command.PColor, 0xFF112233u);
    EXPECT_EQ(command.BColor, 0x80445566u);
    EXPECT_EQ(command.X1, -10.0f);
    EXPECT_EQ(command.Y2, 40.0f);
    EXPECT_EQ(command.Options, 0x40000105u);
    EXPECT_EQ(command.Text, QStringLiteral("Gain"));
    EXPECT_EQ(command.Hash, 0xCAFEu);
    // Facing is taken out of the top of the options word: 0x40000105 shifted right by 29 bits is
    // 2. The options themselves keep the full word.
    EXPECT_EQ(command.Facing, 2u);
    // The command remembers the address of its source, so the source is declared first and
    // outlives it.
    EXPECT_EQ(command.Source, static_cast<Hwinfo_ns::IHWPaintCmd*>(&source));
    // Unlike a bare command, which starts with weight 1, one built from the database has weight 0
    // here.
    EXPECT_EQ(command.Weight, 0.0f);
    // A line is drawn first and never selectable.
    EXPECT_EQ(command.Order, 0);
    // Kind 3 has no mask of its own in the kind table, so the mask stays at the 0 it had before
    // the kind was applied.
    EXPECT_EQ(command.TypeMask, 0u);
}

// Three constructor overloads, each taking an offset that is added to the hardware ID to give the
// port item: 4 + 10 = 14, 2 + 0 = 2 and 1 + 20 = 21. Texts and colours that the source does not
// supply come from defaults per sort of element.
TEST_F(PaintCmdSources, KeysDisplaysAndEncodersTakeTheirDefaults)
{
    Hwinfo_ns::THWKeyInfo key(nullptr);
    key.SetID(4, sidNormal);
    key.SetPropInt32(QStringLiteral("X"), 100);
    key.SetPropInt32(QStringLiteral("Y"), 200);
    key.SetPropUInt32(QStringLiteral("Type"), 0x1203);
    key.SetPropText(QStringLiteral("DefaultText"), QStringLiteral("PFL"));
    // The cast to the interface picks the overload for keys; displays and encoders below do the
    // same with theirs.
    TPaintCmd keyCmd(static_cast<Hwinfo_ns::IHWKey*>(&key), 10);
    EXPECT_EQ(keyCmd.Type, 11u);
    EXPECT_EQ(keyCmd.PortIdent.Item, 14);
    EXPECT_EQ(keyCmd.X1, 100.0f);
    EXPECT_EQ(keyCmd.Y1, 200.0f);
    // Of the type 0x1203 the command keeps 0x03 and drops the upper part 0x12.
    EXPECT_EQ(keyCmd.Options, 0x03u);
    EXPECT_EQ(keyCmd.Text, QStringLiteral("PFL"));
    EXPECT_EQ(keyCmd.PColor, 0u);
    EXPECT_EQ(keyCmd.BColor, 0xFF656565u);
    // In the kind table 11, 12 and 15 leave the mask alone, so the masks 2, 4 and 8 are given by
    // these constructors.
    EXPECT_EQ(keyCmd.TypeMask, 2u);
    EXPECT_EQ(keyCmd.Order, 1000);
    // Key drawing data is allocated for a key; the display further down has none.
    EXPECT_TRUE(keyCmd.KeyDrawInfo);

    Hwinfo_ns::THWDisplay display(nullptr);
    display.SetID(2, sidNormal);
    display.SetPropUInt32(QStringLiteral("Type"), 3);
    TPaintCmd displayCmd(static_cast<Hwinfo_ns::IHWDisplay*>(&display), 0);
    EXPECT_EQ(displayCmd.Type, 12u);
    EXPECT_EQ(displayCmd.PortIdent.Item, 2);
    EXPECT_EQ(displayCmd.Options, 3u);
    EXPECT_EQ(displayCmd.Text, QStringLiteral("Display"));
    EXPECT_EQ(displayCmd.PColor, 0xFF00FF00u);
    EXPECT_EQ(displayCmd.BColor, 0xFF000000u);
    EXPECT_EQ(displayCmd.TypeMask, 4u);
    EXPECT_FALSE(displayCmd.KeyDrawInfo);

    Hwinfo_ns::THWEncoder encoder(nullptr);
    encoder.SetID(1, sidNormal);
    encoder.SetPropUInt32(QStringLiteral("Style"), 100);
    encoder.SetPropUInt32(QStringLiteral("IDOfType"), 7);
    TPaintCmd encoderCmd(static_cast<Hwinfo_ns::IHWEncoder*>(&encoder), 20);
    EXPECT_EQ(encoderCmd.Type, 15u);
    EXPECT_EQ(encoderCmd.PortIdent.Item, 21);
    // Two properties share the options word: the style 100 is 0x64 in the low byte, and the type
    // ID 7 sits in the byte above it, giving 0x0764.
    EXPECT_EQ(encoderCmd.Options, 0x0764u);
    EXPECT_EQ(encoderCmd.Text, QString());
    EXPECT_EQ(encoderCmd.PColor, 0xFFFFFFFFu);
    EXPECT_EQ(encoderCmd.BColor, 0xFF101010u);
    EXPECT_EQ(encoderCmd.TypeMask, 8u);
}

// Key data is cloned because the copy must be able to change it alone. The bitmap and the pen are
// left out, so a copy starts with null for both.
TEST(PaintCmdCopy, ACopyOwnsNoBitmapAndCopiesKeyDataDeep)
{
    TPaintCmd first;
    first.SetType(TPaintCmd::pcImage);
    // SetOwnedImage hands the raw pointer over to the command, which then has to release it. A
    // copy holding the same pointer and flag would release the bitmap a second time.
    first.SetOwnedImage(new QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
    first.KeyDrawInfo = std::make_unique<TKeyDrawInfo>();
    // The literal is A\B: a backslash separates the lines of a label, and lines count from 0, so
    // Line(1) is B.
    first.KeyDrawInfo->Label.SetText(QStringLiteral("A\\B"));
    first.Pen = std::make_unique<QPen>();
    QImage* image = first.Image;
    {
        TPaintCmd copy(first);
        EXPECT_EQ(copy.OwnsImage, 0);
        EXPECT_EQ(copy.Image, nullptr);
        EXPECT_FALSE(copy.Pen);
        ASSERT_TRUE(copy.KeyDrawInfo);
        EXPECT_NE(copy.KeyDrawInfo.get(), first.KeyDrawInfo.get());
        EXPECT_EQ(copy.KeyDrawInfo->Label.Line(1), QStringLiteral("B"));
        TPaintCmd assigned;
        // Assignment has to follow the same rule as the copy constructor, so it is checked
        // separately.
        assigned = first;
        EXPECT_EQ(assigned.Image, nullptr);
        EXPECT_EQ(assigned.TypeMask, first.TypeMask);
    }
    // Destroying the copies left the first command's bitmap alone.
    EXPECT_EQ(first.Image, image);
    EXPECT_EQ(first.OwnsImage, 1);
    // Reading the width needs a living bitmap, which the pointer comparison alone would not show.
    EXPECT_EQ(first.Image->width(), 4);
}

// The trace is written when the inner scope ends, so the log is declared outside it. The command
// was not built from a database command, hence NO CMDSOURCE in the text.
TEST(PaintCmdCopy, DestroyingAnOwnedBitmapIsTraced)
{
    CapturedLog log;
    {
        TPaintCmd command;
        command.SetOwnedImage(new QImage(2, 2, QImage::Format_ARGB32_Premultiplied));
    }
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("(not cached) from WMF NO CMDSOURCE:")));
}

// X2 and Y2 of a line are its second end and have to travel along: 30 + 10 = 40 and 40 + 20 = 60.
// A rectangle moves by X1 and Y1 and keeps X2 and Y2 at 30 and 40.
TEST(PaintCmdGeometry, MoveByMovesBothEndsOfALineOnly)
{
    const struct
    {
        quint32 kind;
        float x2, y2;
    } rows[] = {{TPaintCmd::pcLine, 40, 60}, {TPaintCmd::pcRect, 30, 40}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        TPaintCmd command;
        command.SetType(row.kind);
        command.X1 = 1;
        command.Y1 = 2;
        command.X2 = 30;
        command.Y2 = 40;
        command.MoveBy(10, 20);
        EXPECT_EQ(command.X1, 11.0f);
        EXPECT_EQ(command.Y1, 22.0f);
        EXPECT_EQ(command.X2, row.x2);
        EXPECT_EQ(command.Y2, row.y2);
    }
}

// State bits widen the pen by different amounts per kind. For a connector 0x10000000 gives 3, and
// adding the highlight bit 0x08000000 gives 5. A net connection goes from 1 to 2, a key reaches
// 10, and a rectangle stays at 1 with the compatible bit 0x01000000.
TEST(PaintCmdGeometry, PenWidthsByKindAndState)
{
    const struct
    {
        quint32 kind;
        quint32 state;
        float width;
    } rows[] = {
        {TPaintCmd::pcConnector, 0, 1},
        {TPaintCmd::pcConnector, 0x10000000, 3},
        {TPaintCmd::pcConnector, 0x20000000, 3},
        {TPaintCmd::pcConnector, 0x18000000, 5},
        {TPaintCmd::pcNetConnection, 0, 1},
        {TPaintCmd::pcNetConnection, 0x08000000, 2},
        {TPaintCmd::pcNetConnection, 0x20000000, 2},
        {TPaintCmd::pcRect, 0, 1},
        {TPaintCmd::pcRect, 0x01000000, 1},
        {TPaintCmd::pcKey, 0x10000000, 10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.kind << " " << std::hex << row.state);
        TPaintCmd command;
        command.SetType(row.kind);
        // State is assigned after SetType, so the row's value replaces the bit a net connection
        // starts with.
        command.State = row.state;
        EXPECT_EQ(command.PenWidth(), row.width);
    }
}

// State holds what is true now, Changes what has happened since it was last zeroed. The setters
// add marks and do not remove any, so the test zeroes Changes between steps.
TEST(PaintCmdState, BitsAndTheirChangeMarks)
{
    TPaintCmd command;
    command.SetHighlighted(true);
    EXPECT_EQ(command.State, 0x08000000u);
    EXPECT_EQ(command.Changes, 0x40000000u);
    command.SetHighlighted(false);
    EXPECT_EQ(command.State, 0u);
    // Switching on left 0x40000000 and switching off adds 0x80000000, so both marks stand together
    // although State is back at 0.
    EXPECT_EQ(command.Changes, 0xC0000000u);
    command.Changes = 0;
    command.SetCompatible(true);
    EXPECT_EQ(command.State, 0x01000000u);
    // Highlight and compatible share this mark; State tells them apart.
    EXPECT_EQ(command.Changes, 0x40000000u);

    command.Changes = 0;
    command.SetBlink(true);
    EXPECT_EQ(command.Changes, 0x20000000u);
    command.Changes = 0;
    command.SetBlink(true); // already in blink phase: nothing
    EXPECT_EQ(command.Changes, 0u);
    EXPECT_TRUE(command.State & 0x00800000u);
    command.ToggleBlink(); // always marks
    EXPECT_EQ(command.Changes, 0x20000000u);
    EXPECT_FALSE(command.State & 0x00800000u);

    command.Changes = 0;
    command.SetFormatter(7);
    EXPECT_EQ(command.FormatterIndex, 7);
    EXPECT_TRUE(command.State & 0x00400000u);
    EXPECT_EQ(command.Changes, 0x10000000u);
    command.Changes = 0;
    // The same index again is no change and leaves no mark, which spares needless redrawing.
    command.SetFormatter(7);
    EXPECT_EQ(command.Changes, 0u);
    command.ClearFormatter();
    // Clearing goes back to -2, the value of a new command, and a second clear finds nothing to
    // do.
    EXPECT_EQ(command.FormatterIndex, -2);
    EXPECT_FALSE(command.State & 0x00400000u);
    EXPECT_EQ(command.Changes, 0x10000000u);
    command.Changes = 0;
    command.ClearFormatter();
    EXPECT_EQ(command.Changes, 0u);
}

// Each step starts again from an exact copy of a and changes one identifier, so a failure points
// at that one.
TEST(PaintCmdState, SameElementNeedsAllFourIdentifiers)
{
    TPaintCmd a(2);
    a.PortIdent = TUnitItemIdent(1, 5);
    TPaintCmd b(a);
    EXPECT_TRUE(a.IsSameElement(b));
    b.OwnerIdent = TUnitItemIdent(2, 1);
    EXPECT_FALSE(a.IsSameElement(b));
    // Restores equality before the next change; without it the owner ident would still differ and
    // hide the effect of the mask.
    b = a;
    b.TypeMask = 4;
    EXPECT_FALSE(a.IsSameElement(b));
    b = a;
    b.ElemIdent = TUnitItemIdent(3, 0);
    EXPECT_FALSE(a.IsSameElement(b));
}

TEST(PaintCmdFormatters, PresetsAgainstValuesWorkedOutByHand)
{
    // Worked by hand per channel: c1 − (c1 − c2) × a / 256, truncated; alpha of c2. For example
    // formatter 3's pen green: 0 − (0 − 128) × 207 / 256 = 26496 / 256 = 103.5 → 103 = 0x67.
    const struct
    {
        int index;
        quint32 pen, brush;
    } rows[] = {
        {0, 0xFF000000, 0xFFFFFFFF}, {1, 0xFFCECECE, 0xFF009FFF}, {2, 0xFFCECECE, 0xFF0081FF},
        {3, 0xFF0067FF, 0xFF003FFF}, {4, 0xFFFFCECE, 0xFF819FFF},
    };
    TUPCmdFormatters formatters;
    // The table has a fixed 16 slots: five presets, then eleven undefined ones with both colours
    // 0.
    ASSERT_EQ(formatters.Entries().size(), 16u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        const TUPCmdFormatInfo& entry = formatters.Entries()[size_t(row.index)];
        EXPECT_EQ(entry.PenColor, row.pen);
        EXPECT_EQ(entry.BrushColor, row.brush);
        EXPECT_TRUE(entry.Defined);
    }
    for (int i = 5; i < 16; ++i) {
        SCOPED_TRACE(i);
        const TUPCmdFormatInfo& entry = formatters.Entries()[size_t(i)];
        EXPECT_EQ(entry.PenColor, 0u);
        EXPECT_EQ(entry.BrushColor, 0u);
        EXPECT_FALSE(entry.Defined);
    }
    // The alpha comes from the second colour.
    EXPECT_EQ(TUPCmdFormatters::Mix(0x10FF0000, 0x80000000, 128), 0x80800000u); // 255 − 255 × 128 / 256 = 128

    TPaintCmd command;
    // A new command has both colours at 0xFF000000, so these values can only come from entry 3.
    command.ApplyFormatter(&formatters, 3);
    EXPECT_EQ(command.PenColor, 0xFF0067FFu);
    EXPECT_EQ(command.BrushColor, 0xFF003FFFu);
    // Without a formatter table the call leaves the colours of the previous call in place.
    command.ApplyFormatter(nullptr, 1);
    EXPECT_EQ(command.PenColor, 0xFF0067FFu);
}

} // namespace
