// The unit painter's passes, checked through the commands and hit areas (not pixels): the
// restyle marks, state colours by precedence, pen widths, hit areas and unhandled kinds.
#include "TQuorUnitPainter.h"
#include "TUPCellAction.h"

#include "PainterTestSupport.h"
#include "TestSupport.h"

#include "IHWPaintCmd.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Krd_ns;

namespace {

// Puts single commands straight into the main storage and reads back what a pass did to them. The
// painter belongs to the fixture and has no parent.
class PainterRender : public ::testing::Test
{
protected:
    // Stores a copy of a command of 100 × 50 at the origin and returns the stored one, which tests
    // change before the pass. Item 0 stands for a command without a port. The pen and brush
    // colours are fixed so that a test can tell a command's own look from a formatter's.
    TPaintCmd* Add(quint32 kind, quint16 item, quint32 mask)
    {
        TPaintCmd command;
        command.SetType(kind);
        command.TypeMask = mask;
        command.PortIdent = TUnitItemIdent(0, item);
        command.X2 = 100;
        command.Y2 = 50;
        command.PColor = 0xFF112233;
        command.BColor = 0xFF445566;
        // The count of stored commands serves as the order, so commands are numbered in the order
        // they were added.
        command.Order = int(painter.MainStorage().Cmds.size());
        return painter.MainStorage().AddCmd(0, command, true);
    }
    void Render() { painter.Render(&renderer); }

    TQuorUnitPainter painter;
    CanvasRenderer renderer;
    // Commands are added to unit group 0, so the group has to be there first. Tests that clear the
    // storage add it again for the same reason.
    void SetUp() override { painter.MainStorage().AddUnitGroup(0, nullptr); }
};

// Where states meet, the blink phase wins over highlighting, and highlighting over a custom
// format: 0x08800000 is highlighted plus blink and takes formatter 0, and 0x08400000 is
// highlighted plus custom and takes 2. Connectors keep their own colours in both states tried
// here.
TEST_F(PainterRender, StateColoursFollowTheirPrecedence)
{
    // Formatters worked out by hand (see the paint command tests): 0 blink, 1 compatible,
    // 2 highlighted, 3 selected, 4 drag destination.
    const struct
    {
        const char* name;
        quint32 kind;
        quint32 state;
        int formatter; // −1: own colours
        short custom;
    } rows[] = {
        {"plain", TPaintCmd::pcRect, 0, -1, -2},
        {"highlighted", TPaintCmd::pcRect, 0x08000000, 2, -2},
        {"compatible", TPaintCmd::pcRect, 0x01000000, 1, -2},
        {"highlighted in blink phase", TPaintCmd::pcRect, 0x08800000, 0, -2},
        {"blink phase", TPaintCmd::pcRect, 0x00800000, 0, -2},
        {"custom format alone", TPaintCmd::pcRect, 0x00400000, 3, 3},
        {"custom format under highlight", TPaintCmd::pcRect, 0x08400000, 2, 3},
        {"compatible connector", TPaintCmd::pcConnector, 0x01000000, -1, -2},
        {"highlighted connector", TPaintCmd::pcConnector, 0x08000000, -1, -2},
    };
    // A table with its default entries supplies the expected colours, so the rows name formatters
    // by index and not by colour value.
    const TUPCmdFormatters formatters;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing removes the command of the row before; pointers to it must not be used after
        // this.
        painter.MainStorage().Clear();
        painter.MainStorage().AddUnitGroup(0, nullptr);
        TPaintCmd* command = Add(row.kind, 1, 1);
        // The state is written to the stored command directly, so the pass meets exactly these
        // bits.
        command->State = row.state;
        command->FormatterIndex = row.custom;
        Render();
        const quint32 pen =
            row.formatter < 0 ? 0xFF112233u : formatters.Entries()[size_t(row.formatter)].PenColor;
        const quint32 brush =
            row.formatter < 0 ? 0xFF445566u : formatters.Entries()[size_t(row.formatter)].BrushColor;
        EXPECT_EQ(command->PenColor, pen);
        EXPECT_EQ(command->BrushColor, brush);
    }
}

TEST_F(PainterRender, TheSelectionIsMarkedForThePassAndWidensThePen)
{
    TPaintCmd* rect = Add(TPaintCmd::pcRect, 1, 1);
    TPaintCmd* other = Add(TPaintCmd::pcRect, 2, 1);
    // The command is only put into the set; setting its selected state is the work of the pass,
    // which is why the state is checked after rendering.
    painter.SelectionSet().insert(rect);
    Render();
    EXPECT_TRUE(rect->State & TPaintCmd::stSelected);
    EXPECT_FALSE(other->State & TPaintCmd::stSelected);
    EXPECT_EQ(rect->PenColor, 0xFF0067FFu);
    ASSERT_TRUE(rect->Pen);
    EXPECT_EQ(rect->Pen->widthF(), 10.0);
    EXPECT_EQ(other->Pen->widthF(), 1.0);
    // A type the painter does not select is never marked.
    painter.SetSelectableTypes(2);
    // The command has type mask 1 and the painter now selects only type 2. The command is still in
    // the selection set, but the pass takes its mark away.
    Render();
    EXPECT_FALSE(rect->State & TPaintCmd::stSelected);
}

// A pass without changes must reuse the pens it finds, a resize must mark just the next pass, and
// a changed command must be taken up by the following one.
TEST_F(PainterRender, AnUnchangedPassKeepsPensAndAResizeMarksOnce)
{
    TPaintCmd* rect = Add(TPaintCmd::pcRect, 1, 1);
    Render();
    Render();
    // Keeps the address and not the look: an equal pen built anew would have another address and
    // fail the check.
    const QPen* pen = rect->Pen.get();
    Render();
    EXPECT_EQ(painter.ActiveContext().Restyle, 0u);
    EXPECT_EQ(rect->Pen.get(), pen);

    // Resized while hidden, so no frame of the control's own render thread takes the mark.
    painter.resize(321, 123);
    // The event is sent by hand because Qt holds it back while the widget is hidden.
    QResizeEvent resized(QSize(321, 123), QSize(640, 480));
    QCoreApplication::sendEvent(&painter, &resized);
    Render();
    // The mark can still be read after the pass that used it; the pass after that starts without
    // it and leaves 0.
    EXPECT_EQ(painter.ActiveContext().Restyle & 0x20000000u, 0x20000000u);
    Render();
    EXPECT_EQ(painter.ActiveContext().Restyle, 0u);
    // A changed command rebuilds its own look only.
    pen = rect->Pen.get();
    rect->SetHighlighted(true);
    Render();
    // The pass has taken the change in, so the command's change flags are back to 0 and a later
    // pass has no reason to rebuild it.
    EXPECT_EQ(rect->Changes, 0u);
    EXPECT_EQ(rect->PenColor, 0xFFCECECEu);
}

// The limit itself counts as high quality: 0.39 is below it and 0.4 is not. 0.01 is the smallest
// zoom the painter accepts.
TEST_F(PainterRender, HighQualityFromZoom04)
{
    const struct
    {
        float zoom;
        bool high;
    } rows[] = {{0.39f, false}, {0.4f, true}, {1.0f, true}, {0.01f, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zoom);
        painter.SetZoom(row.zoom);
        Render();
        EXPECT_EQ(painter.ActiveContext().HighQuality, row.high);
    }
}

// Lists the action kinds a single command yields, in the order they are registered. An empty list
// means no hit area, which happens for kinds that take none, for item 0, for type mask 256, which
// is not selectable here, and for some options, such as display size 5 or the encoder styles 0 and
// 7.
TEST_F(PainterRender, HitAreasByKind)
{
    const struct
    {
        const char* name;
        quint32 kind;
        quint16 item;
        quint32 mask;
        quint32 options;
        std::vector<quint32> actions;
    } rows[] = {
        {"rect", TPaintCmd::pcRect, 1, 1, 0, {1, 2, 4, 3}},
        {"rect without port", TPaintCmd::pcRect, 0, 1, 0, {}},
        {"sens", TPaintCmd::pcSens, 3, 1, 0, {1, 2, 4, 3}},
        {"elipse", TPaintCmd::pcElipse, 1, 1, 0, {1, 2, 4, 3}},
        {"line", TPaintCmd::pcLine, 1, 0, 0, {}},
        {"key", TPaintCmd::pcKey, 1, 2, 0, {1, 3}},
        {"display", TPaintCmd::pcDisplay, 1, 4, 1, {1, 3}},
        {"display of size 5", TPaintCmd::pcDisplay, 1, 4, 5, {}},
        {"xlr4", TPaintCmd::pcXLR4, 1, 1, 0, {}},
        {"encoder style 0", TPaintCmd::pcEncoder, 1, 8, 0, {}},
        {"encoder style 1", TPaintCmd::pcEncoder, 1, 8, 1, {1, 3}},
        {"encoder style 6", TPaintCmd::pcEncoder, 1, 8, 6, {1, 3}},
        {"encoder style 7", TPaintCmd::pcEncoder, 1, 8, 7, {}},
        {"rect not selectable", TPaintCmd::pcRect, 1, 256, 0, {}},
        {"slot", TPaintCmd::pcSlot, 1, 1, 0, {1, 2, 4, 3}},
        {"hole", TPaintCmd::pcHole, 1, 1, 0, {}},
        {"screw", TPaintCmd::pcScrew, 1, 1, 0, {}},
        {"bnc", TPaintCmd::pcBnc, 1, 16, 0, {1, 2, 4, 3}},
        {"rj45", TPaintCmd::pcRJ45, 1, 16, 0, {1, 2, 4, 3}},
        {"madi", TPaintCmd::pcMadi, 1, 16, 0x20000000, {1, 2, 4, 3}},
        {"speaker", TPaintCmd::pcSpeaker, 1, 1, 0, {}},
        {"xlr3", TPaintCmd::pcXLR3, 1, 16, 0, {1, 2, 4, 3}},
        {"xlr3 without port", TPaintCmd::pcXLR3, 0, 16, 0, {}},
        {"connector", TPaintCmd::pcConnector, 1, 64, 0, {1, 2, 4, 3}},
        {"connector without port", TPaintCmd::pcConnector, 0, 64, 0, {}},
        {"tool line", TPaintCmd::pcToolLine, 1, 1, 0, {}},
        {"tool text", TPaintCmd::pcToolText, 1, 1, 0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        painter.MainStorage().Clear();
        painter.MainStorage().AddUnitGroup(0, nullptr);
        TPaintCmd* command = Add(row.kind, row.item, row.mask);
        command->Options = row.options;
        // A pass builds the list only on request, so each row has to ask for it before rendering.
        painter.SetRegisterAction(true);
        Render();
        std::vector<quint32> kinds;
        for (const TUPCellAction& action : painter.CellActions()) {
            kinds.push_back(action.ActionType);
            // Each hit area has to lead back to the stored command itself, as the comparison is by
            // pointer.
            EXPECT_EQ(action.Cmd, command);
            EXPECT_EQ(action.CellID, 0xFFEB);
        }
        EXPECT_EQ(kinds, row.actions);
    }
}

// X2 and Y2 are width and height, not a second corner: at scale 0.5 the command at (40, 20) of 100
// × 50 becomes (20, 10) of 50 × 25 client pixels.
TEST_F(PainterRender, HitAreasAreScaledAndOffsetToClientPixels)
{
    painter.SetCenterViewOn(false);
    painter.SetScreenScale(0.5f);
    TPaintCmd* rect = Add(TPaintCmd::pcRect, 1, 1);
    rect->X1 = 40;
    rect->Y1 = 20;
    painter.SetRegisterAction(true);
    Render();
    ASSERT_FALSE(painter.CellActions().empty());
    // (40, 20, 100, 50) at scale 0.5 and origin (0, 0).
    EXPECT_EQ(painter.CellActions()[0].Rect, QRect(20, 10, 50, 25));
    // No new list without a request: the last one stays.
    Render();
    EXPECT_EQ(painter.CellActions().size(), 4u);
}

// An encoder is placed by its centre, and its width and height play no part in the hit area. Style
// 1 at (500, 700) with T 110 gives (390, 590) and a side of 220; style 2 with T 65 gives (435,
// 635) and a side of 130.
TEST(PainterEncoder, HitSizesAndRingColoursByTable)
{
    // Hit squares of side 2T around the centre, T by style: 110, 65, 90, 65, 65, 200.
    const struct
    {
        quint32 style;
        int half;
    } rows[] = {{1, 110}, {2, 65}, {3, 90}, {4, 65}, {5, 65}, {6, 200}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.style);
        TQuorUnitPainter painter;
        painter.SetCenterViewOn(false);
        painter.SetScreenScale(1.0f);
        painter.MainStorage().AddUnitGroup(0, nullptr);
        TPaintCmd encoder;
        encoder.SetType(TPaintCmd::pcEncoder);
        encoder.TypeMask = 8;
        encoder.PortIdent = TUnitItemIdent(0, 1);
        encoder.X1 = 500;
        encoder.Y1 = 700;
        encoder.Options = row.style;
        painter.MainStorage().AddCmd(0, encoder, true);
        painter.SetRegisterAction(true);
        CanvasRenderer renderer;
        painter.Render(&renderer);
        // Encoders register two actions where most shapes register four, so the size is asserted
        // before the first entry is read.
        ASSERT_EQ(painter.CellActions().size(), 2u);
        EXPECT_EQ(painter.CellActions()[0].Rect,
                  QRectF(500 - row.half, 700 - row.half, 2 * row.half, 2 * row.half).toRect());
    }
    // Platform colours 0x00BBGGRR made opaque ARGB; from index 10 on grey.
    const struct
    {
        quint32 index;
        quint32 colour;
    } colours[] = {{0, 0xFF0000FF}, {1, 0xFFFF0000}, {2, 0xFFFFFF00},  {5, 0xFFFF80FF},
                   {6, 0xFF808080}, {9, 0xFFFFFFFF}, {10, 0xFF808080}, {255, 0xFF808080}};
    // Index 6 is grey by its own entry. 10 and 255 lie past the end of the table and get the same
    // grey, so a large index from a command never reads outside it.
    for (const auto& row : colours) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(TQuorUnitPainter::EncoderRingColour(row.index), row.colour);
    }
}

// Slots and connectors start at (500, 700), while the round and plug symbols take that point as
// their centre. An rj45 of 160 × 130 therefore starts at (500 − 80, 700 − 65) = (420, 635). The
// option bit 0x20000000 swaps width and height, and adding 0x40000000 turns the symbol round
// without changing the rectangle.
TEST_F(PainterRender, SymbolHitRectanglesByKind)
{
    // Each command at (500, 700) with W 100 and H 50 (for a connector: length 100 at 50°),
    // at scale 1 from the origin; rectangles worked out by hand from the symbols' sizes.
    const struct
    {
        const char* name;
        quint32 kind;
        quint32 options;
        QRectF rect;
    } rows[] = {
        {"slot: its own rectangle", TPaintCmd::pcSlot, 0, {500, 700, 100, 50}},
        {"bnc: the circle of diameter W", TPaintCmd::pcBnc, 0, {450, 650, 100, 100}},
        {"xlr3: the circle of diameter W", TPaintCmd::pcXLR3, 0, {450, 650, 100, 100}},
        {"rj45 lying", TPaintCmd::pcRJ45, 0, {420, 635, 160, 130}},
        {"rj45 upright", TPaintCmd::pcRJ45, 0x20000000, {435, 620, 130, 160}},
        {"rj45 upright, facing the other way", TPaintCmd::pcRJ45, 0x60000000, {435, 620, 130, 160}},
        // Edges truncated: 639.5 and 760.5 give 639 and 760, 439.5 and 560.5 give 439 and 560.
        {"madi lying", TPaintCmd::pcMadi, 0, {368, 639, 264, 121}},
        {"madi upright", TPaintCmd::pcMadi, 0x20000000, {439, 568, 121, 264}},
        // Circle width 200: half 100 beyond the length and a margin of 100 about the line.
        {"connector: its band, unrotated", TPaintCmd::pcConnector, 0, {500, 600, 300, 200}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TQuorUnitPainter painter;
        painter.SetCenterViewOn(false);
        painter.SetScreenScale(1.0f);
        painter.MainStorage().AddUnitGroup(0, nullptr);
        TPaintCmd command;
        command.SetType(row.kind);
        command.TypeMask = 1;
        command.PortIdent = TUnitItemIdent(0, 1);
        command.X1 = 500;
        command.Y1 = 700;
        command.X2 = 100;
        command.Y2 = 50;
        command.PColor = 0xFF112233;
        command.BColor = 0xFF445566;
        command.Options = row.options;
        TPaintCmd* stored = painter.MainStorage().AddCmd(0, command, true);
        painter.SetRegisterAction(true);
        CanvasRenderer renderer;
        painter.Render(&renderer);
        ASSERT_EQ(painter.CellActions().size(), 4u);
        // All four actions of a symbol share one rectangle.
        for (const TUPCellAction& action : painter.CellActions())
            EXPECT_EQ(action.Rect, row.rect.toRect());
        if (row.kind == TPaintCmd::pcConnector) {
            // The connection point at the start, with the negated angle.
            ASSERT_EQ(stored->ConnectionPoints.size(), 1u);
            // For a connector Y2 holds the angle and not a height, so the 50 set above comes back
            // as −50. At scale 1 and origin (0, 0) the screen position equals the diagram
            // position.
            EXPECT_EQ(stored->ConnectionPoints[0].DiagramPos, QPointF(500, 700));
            EXPECT_EQ(stored->ConnectionPoints[0].ScreenPos, QPointF(500, 700));
            EXPECT_EQ(stored->ConnectionPoints[0].Angle, -50.0f);
        }
    }
}

// A picture source that records how it was asked and answers with a picture or none.
class PictureSource : public Hwinfo_ns::IHWPaintCmd
{
public:
    explicit PictureSource(bool answers) : m_answers(answers) {}
    virtual ~PictureSource() = default;
    Hwinfo_ns::IHWInfo* AsHWInfo() override { return nullptr; }
    // With the cache the answer is the source's own picture, which the receiver must not delete.
    // Without it the answer is a new picture that passes to the receiver. The call is recorded
    // before the source can throw or refuse, so failed requests are counted too.
    QImage* GetImage(QPainter*, bool cache, const QRect* target) override
    {
        ++Calls;
        Cached = cache;
        // The target may be null, as in a cached request; that is kept as an empty rectangle,
        // which the test can compare.
        Target = target ? *target : QRect();
        if (Throws)
            throw std::runtime_error("no picture today");
        if (!m_answers)
            return nullptr;
        if (cache)
            return &Kept;
        return new QImage(4, 4, QImage::Format_ARGB32);
    }
    Quorutil_ns::TQuorSyncObject* GetImageLock() override { return nullptr; }
    void ReleaseImage() override {}
    void AddImageRef() override {}
    bool FreeImage() override { return true; }
    quint32 ComputeHash() override { return 0; }

    int Calls = 0;
    bool Throws = false;
    bool Cached = false;
    QRect Target;
    QImage Kept{4, 4, QImage::Format_ARGB32};

private:
    bool m_answers;
};

TEST_F(PainterRender, PicturesComeFromTheirSourceCachedOrMadeAtThePassSize)
{
    const struct
    {
        const char* name;
        quint32 kind;
        bool cache;
        bool answers;
        bool owned;
        bool failed;
    } rows[] = {
        {"image, cached", TPaintCmd::pcImage, true, true, false, false},
        {"metafile, made for the pass", TPaintCmd::pcMetafile, false, true, true, false},
        {"image the source cannot give", TPaintCmd::pcImage, true, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TQuorUnitPainter painter;
        painter.SetCenterViewOn(false);
        painter.SetScreenScale(0.5f);
        painter.MainStorage().AddUnitGroup(0, nullptr);
        // The command holds a plain pointer to this source. The source is declared after the
        // painter and so is destroyed before it, which is why the row ends by clearing the storage
        // while the source is still alive.
        PictureSource source(row.answers);
        TPaintCmd command;
        command.SetType(row.kind);
        command.TypeMask = 1;
        command.PortIdent = TUnitItemIdent(0, 1);
        command.X1 = 40;
        command.Y1 = 20;
        command.X2 = 100;
        command.Y2 = 50;
        command.Source = &source;
        TPaintCmd* stored = painter.MainStorage().AddCmd(0, command, true);
        painter.SetCacheWMFBitmaps(row.cache);
        painter.SetRegisterAction(true);
        // Set up just before the pass, so the check for the failure message sees only what the
        // pass itself logs.
        CapturedLog log;
        CanvasRenderer renderer;
        painter.Render(&renderer);
        EXPECT_EQ(source.Calls, 1);
        EXPECT_EQ(source.Cached, row.cache);
        // Without the cache the picture is asked for at W and H times the pass's scale.
        EXPECT_EQ(source.Target, row.cache ? QRect() : QRect(0, 0, 50, 25));
        // A picture made for the pass belongs to the command; one from the cache stays with its
        // source, and the flag keeps the two apart.
        EXPECT_EQ(stored->OwnsImage, row.owned ? 1 : 0);
        if (row.answers && row.cache) {
            EXPECT_EQ(stored->Image, &source.Kept);
        }
        // The hit area is the picture's rectangle at scale 0.5, whether or not it could be drawn.
        ASSERT_EQ(painter.CellActions().size(), 4u);
        EXPECT_EQ(painter.CellActions()[0].Rect, QRect(20, 10, 50, 25));
        EXPECT_EQ(
            log.lines().join(u'\n').contains(QStringLiteral("DrawWMF/Image - failed to draw image! ret(18)")),
            row.failed);
        // The next pass asks again only where there is still no picture.
        painter.Render(&renderer);
        // A picture once received is kept, so the count stays at 1 over two passes. A refused
        // request is repeated and makes it 2.
        EXPECT_EQ(source.Calls, row.answers ? 1 : 2);
        painter.MainStorage().Clear();
    }
}

// A screen pass announces itself with the painter. What a unit group's drawing raises is
// reported with the step it was in and ends the pass as a plain exception carrying the report;
// the painter's lock is free again.
TEST_F(PainterRender, APassIsTracedAndAGroupThatRaisesIsReportedWithItsStep)
{
    {
        // The inner block ends this capture before the pass that raises.
        CapturedLog log;
        Render();
        const QString all = log.lines().join(u'\n');
        EXPECT_TRUE(all.contains(QStringLiteral("TQuorUnitPainter::DoRender ("))) << all.toStdString();
    }
    PictureSource source(true);
    // The source now throws from inside the drawing of its group, in the middle of a pass.
    source.Throws = true;
    TPaintCmd command;
    command.SetType(TPaintCmd::pcImage);
    command.TypeMask = 1;
    command.X2 = 100;
    command.Y2 = 50;
    command.Source = &source;
    painter.MainStorage().AddCmd(0, command, true);
    std::string report;
    try {
        Render();
    } catch (const std::runtime_error& raised) {
        // If nothing is raised, the report stays empty and both searches below fail, so a
        // swallowed exception does not go unnoticed.
        report = raised.what();
    }
    EXPECT_NE(report.find("TQuorUnitPainter::PaintCmdList(FPC, 0, 0, SI->second.ElemID.Ident, &OutputPlus)"),
              std::string::npos)
        << report;
    // The text of the original exception has to survive inside the report, next to the step it
    // came from.
    EXPECT_NE(report.find("no picture today"), std::string::npos) << report;
    // Nothing keeps the lock: the painter answers and a pass without the command runs.
    EXPECT_EQ(painter.GetZoom(), 1.0f);
    // The command would raise again in the next pass, so it goes first, and the empty group is put
    // back.
    painter.MainStorage().Clear();
    painter.MainStorage().AddUnitGroup(0, nullptr);
    EXPECT_NO_THROW(Render());
}

// The trace gives the number and a name for it. 150 comes out as UNKNOWN, while 29 and 99 come out
// as _NO_. The kinds 25 and 28 have a null message because they must pass without a trace.
TEST_F(PainterRender, KindsWithoutADrawingAreTraced)
{
    const struct
    {
        quint32 kind;
        const char* message;
    } rows[] = {
        {0, "PaintCommand - commandtype(0/NoCmd) not handled"},
        {22, "PaintCommand - commandtype(22/NetConnection) not handled"},
        {24, "PaintCommand - commandtype(24/view) not handled"},
        {150, "PaintCommand - commandtype(150/UNKNOWN) not handled"},
        {29, "PaintCommand - commandtype(29/_NO_) not handled"},
        {99, "PaintCommand - commandtype(99/_NO_) not handled"},
        {25, nullptr},
        {28, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        painter.MainStorage().Clear();
        painter.MainStorage().AddUnitGroup(0, nullptr);
        TPaintCmd command;
        // The kind is written to the field directly, without SetType, so that numbers with no
        // known kind reach the pass unchanged.
        command.Type = row.kind;
        command.Order = 0;
        painter.MainStorage().AddCmd(0, command, true);
        CapturedLog log;
        Render();
        const QString all = log.lines().join(u'\n');
        if (row.message)
            EXPECT_TRUE(all.contains(QString::fromLatin1(row.message))) << all.toStdString();
        else
            EXPECT_FALSE(all.contains(QStringLiteral("PaintCommand -")));
        // Every pass meets the command again; its kind is traced the first time only.
        CapturedLog again;
        // The painter remembers which kinds it has traced. That memory outlives the clearing of
        // the storage, and the rows do not disturb each other because each uses a kind of its own.
        Render();
        EXPECT_FALSE(again.lines().join(u'\n').contains(QStringLiteral("PaintCommand -")));
    }
}

// A format names a port, a type mask and a formatter index, and both port and type must match. The
// key has the right port but mask 2, the other rectangle has the right mask but item 2, so only
// the first command gets formatter 3.
TEST_F(PainterRender, CustomFormatsApplyToTheirPortAndTypeAfterAViewBuild)
{
    TPaintCmd* rect = Add(TPaintCmd::pcRect, 1, 1);
    TPaintCmd* key = Add(TPaintCmd::pcKey, 1, 2);
    TPaintCmd* other = Add(TPaintCmd::pcRect, 2, 1);
    painter.SetCustomFormats({{0x00000001, 1, 3}});
    Render();
    EXPECT_TRUE(rect->State & TPaintCmd::stFormatter);
    EXPECT_EQ(rect->FormatterIndex, 3);
    EXPECT_FALSE(key->State & TPaintCmd::stFormatter);
    EXPECT_FALSE(other->State & TPaintCmd::stFormatter);
    // The group remembers which commands carry a format, so that a later list can take the formats
    // off again.
    EXPECT_EQ(painter.MainStorage().FormatGroup.Cmds, std::vector<TPaintCmd*>{rect});
    // The pass has used up the mark that asked for the formats to be applied.
    EXPECT_FALSE(painter.ActiveContext().Restyle & 0x08000000u);
    // An empty list takes the formats off again.
    painter.SetCustomFormats({});
    // An empty list has to count as a change too; without a new mark the pass would leave the old
    // formats in place.
    Render();
    EXPECT_FALSE(rect->State & TPaintCmd::stFormatter);
    EXPECT_TRUE(painter.MainStorage().FormatGroup.Cmds.empty());
}

// Compatible targets go by port alone, so the sens and the rectangle of item 1 are both marked
// although their kinds differ.
TEST_F(PainterRender, CompatibleTargetsAreMarkedUntilTheyChange)
{
    TPaintCmd* sens = Add(TPaintCmd::pcSens, 1, 1);
    TPaintCmd* rect = Add(TPaintCmd::pcRect, 1, 1);
    TPaintCmd* other = Add(TPaintCmd::pcRect, 2, 1);
    painter.SetCompatibleIdents({TUnitItemIdent(0, 1)});
    Render();
    EXPECT_TRUE(sens->State & TPaintCmd::stCompatible);
    EXPECT_TRUE(rect->State & TPaintCmd::stCompatible);
    EXPECT_FALSE(other->State & TPaintCmd::stCompatible);
    EXPECT_FALSE(painter.ActiveContext().Restyle & 0x04000000u);
    // A new list replaces the old one: the pass takes the marks off item 1 and sets them on item
    // 2.
    painter.SetCompatibleIdents({TUnitItemIdent(0, 2)});
    Render();
    EXPECT_FALSE(sens->State & TPaintCmd::stCompatible);
    EXPECT_FALSE(rect->State & TPaintCmd::stCompatible);
    EXPECT_TRUE(other->State & TPaintCmd::stCompatible);
    // The end of a part drag forgets them.
    painter.EndPartDrag();
    // Ending the drag only changes the painter's list; the states of the commands follow in this
    // pass.
    Render();
    EXPECT_FALSE(other->State & TPaintCmd::stCompatible);
    EXPECT_TRUE(painter.MainStorage().CompatibleGroup.Cmds.empty());
}

// A tool command is handed over for a single use, so whoever wants to see it again has to add it
// again before each pass that draws it.
TEST_F(PainterRender, ToolCommandsLiveForOnePass)
{
    TPaintCmd tool;
    tool.SetType(TPaintCmd::pcToolText);
    tool.Text = QStringLiteral("hint");
    Render();
    painter.MainStorage().AddToolCmd(tool);
    // The screen pass drops them at its start; a pass that draws them sees them once.
    Render();
    // The list and the group that refers to it have to be emptied together.
    EXPECT_TRUE(painter.MainStorage().ToolCmds.empty());
    EXPECT_TRUE(painter.MainStorage().ToolGroup.Cmds.empty());
}

TEST_F(PainterRender, PrintingDropsTheHitAreasAndItsPensAndLeavesTheScreensMarksPending)
{
    TPaintCmd* rect = Add(TPaintCmd::pcRect, 1, 1);
    painter.SetRegisterAction(true);
    Render();
    ASSERT_FALSE(painter.CellActions().empty());
    // Set between the screen pass and the print, so its mark is still waiting when printing
    // starts. Printing must not use it up, or the next screen pass would miss the new targets.
    painter.SetCompatibleIdents({TUnitItemIdent(0, 1)});
    QImage page(200, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&page);
    painter.PaintTo(canvas, 0, 0);
    // The hit areas of the earlier screen pass are gone after printing, so a new list has to be
    // requested before the mouse can meet commands again.
    EXPECT_TRUE(painter.CellActions().empty());
    // Pens and brushes made for the page are not left on the command; the next screen pass builds
    // its own, as the last check shows.
    EXPECT_FALSE(rect->Pen);
    EXPECT_FALSE(rect->Brush);
    // The next screen pass still marks the compatible targets.
    Render();
    EXPECT_TRUE(rect->State & TPaintCmd::stCompatible);
    EXPECT_TRUE(rect->Pen);
}

} // namespace
