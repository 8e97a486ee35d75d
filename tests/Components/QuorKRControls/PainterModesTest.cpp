// The unit painter's mode words and view positioning: the exclusive group and the selectable
// types it decides, Pan saving and restoring the exclusive modes, forced mounting, the clamp of
// the view origin, fitting an empty view, the mode traces, blinking and the design look.
#include "TQuorUnitPainter.h"

#include "PainterTestSupport.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

// Works on a painter without parent or renderer. The tests call its setters and read the mode
// words back, so no pass runs between a change and its check.
class PainterModes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        painter.SetFitToView(false);
        painter.SetCenterViewOn(false);
        painter.SetScreenScale(1.0f);
        // 0x209 holds the three exclusive modes: 0x1 for moving commands, 0x8 for net connections
        // and 0x200 for mounting. 0x30 holds the automatic fit and centre modes.
        painter.SetEnabledPainterModes(0x30 | 0x209 | upePan);
    }
    // The painter is hidden, so Qt would keep the resize event back; sending it makes the new
    // client size known at once.
    void Resize(int w, int h)
    {
        const QSize old = painter.size();
        painter.resize(w, h);
        QResizeEvent resized(QSize(w, h), old);
        QCoreApplication::sendEvent(&painter, &resized);
    }
    TQuorUnitPainter painter;
};

// Each exclusive mode has its own selectable types: 175 for 0x1, 224 for 0x8 and 33 for 0x200.
// They are set when the mode goes off as well as when it comes on.
TEST_F(PainterModes, SwitchingAnExclusiveModeOffSetsItsTypesToo)
{
    const struct
    {
        quint32 mode;
        quint32 types;
    } rows[] = {{0x1, 175}, {0x8, 224}, {0x200, 33}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        painter.SetSelectableTypes(127);
        ASSERT_TRUE(painter.SetActivePainterMode(row.mode, true, false));
        // Switching the mode on has already set its types. Putting 127 back makes sure that the
        // value checked below was written by switching off.
        painter.SetSelectableTypes(127);
        ASSERT_TRUE(painter.SetActivePainterMode(row.mode, false, false));
        EXPECT_EQ(painter.GetSelectableTypes(), row.types);
        EXPECT_EQ(painter.GetActivePainterModes() & 0x209, 0u);
    }
    // Two exclusive bits at once decide no types.
    painter.SetSelectableTypes(127);
    // 0x9 joins 0x1 and 0x8, which matches no single exclusive mode, so the 127 set before must
    // survive.
    painter.SetActivePainterMode(0x9, true, false);
    EXPECT_EQ(painter.GetSelectableTypes(), 127u);
}

TEST_F(PainterModes, OtherModesLeaveTheExclusiveOneAndAPartlyActiveSetIsNoChange)
{
    painter.SetActivePainterMode(0x8, true, false);
    // Switching 0x1 on takes 0x8 off, since at most one of the two may stay when they are set one
    // after the other.
    painter.SetActivePainterMode(0x1, true, false);
    EXPECT_EQ(painter.GetActivePainterModes() & 0x209, 0x1u);
    for (quint32 other : {0x10u, 0x1000u, 0x2000u}) {
        SCOPED_TRACE(other);
        painter.SetActivePainterMode(other, true, false);
        EXPECT_EQ(painter.GetActivePainterModes() & 0x209, 0x1u);
    }
    // 0x1 is already on: switching on 0x1 | 0x4 together does nothing.
    const quint32 before = painter.GetActivePainterModes();
    // A set counts as active as soon as one of its bits is, so the call returns false and 0x4
    // stays off too.
    EXPECT_FALSE(painter.SetActivePainterMode(0x1 | 0x4, true, false));
    EXPECT_EQ(painter.GetActivePainterModes(), before);
}

TEST_F(PainterModes, PanSwitchesTheExclusiveModesOffAndRestoresThem)
{
    painter.SetEditMode(upeMoveCmds);
    ASSERT_EQ(painter.GetSelectableTypes(), 175u);
    // 171 differs from the 175 that the move mode would set, so finding 171 after the pan shows
    // that the saved value came back and was not worked out again.
    painter.SetSelectableTypes(171);
    painter.SetPanOn(true);
    EXPECT_EQ(painter.GetActivePainterModes() & 0x209, 0u);
    EXPECT_TRUE(painter.GetPanOn());
    EXPECT_FALSE(painter.GetCenterViewOn());
    painter.SetPanOn(false);
    EXPECT_EQ(painter.GetActivePainterModes() & 0x209, 0x1u);
    EXPECT_EQ(painter.GetSelectableTypes(), 171u);
    // A gesture ends the pan mode as well.
    painter.SetPanOn(true);
    // StopPanning has to end the mode just as SetPanOn(false) does, including the return of the
    // exclusive mode.
    painter.StartPanning();
    painter.StopPanning();
    EXPECT_FALSE(painter.GetPanOn());
    EXPECT_EQ(painter.GetActivePainterModes() & 0x209, 0x1u);
}

// While the drag mode is on, mounting takes the place of the edit mode in both the getter and the
// active word, with its types 33. When the drag mode ends, net connection returns with its 224.
TEST_F(PainterModes, ForcedMountingKeepsTheEditModeUntilItEnds)
{
    painter.SetEditMode(upeNetConnect);
    painter.SetActivePainterMode(TQuorUnitPainter::kDragMode, true, false);
    EXPECT_EQ(painter.GetEditMode(), quint32(upeMounting));
    EXPECT_EQ(painter.GetActivePainterModes() & 0x209, quint32(upeMounting));
    EXPECT_EQ(painter.GetSelectableTypes(), 33u);
    painter.SetActivePainterMode(TQuorUnitPainter::kDragMode, false, false);
    EXPECT_EQ(painter.GetEditMode(), quint32(upeNetConnect));
    EXPECT_EQ(painter.GetActivePainterModes() & 0x209, quint32(upeNetConnect));
    EXPECT_EQ(painter.GetSelectableTypes(), 224u);
}

// 0x9 is two modes at once and so has no single name; the trace falls back to the number in eight
// hex digits. The enabled modes are still listed by name.
TEST_F(PainterModes, AnEditModeOfSeveralBitsIsTracedByItsNumber)
{
    CapturedLog log;
    painter.SetEditMode(0x9);
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral(
        "current-enabled-modes(upeMoveCmds, upePan, upeNetConnect, upeAutoFit, upeAutoCenter, upeMounting), "
        "current-exlsv-mode(UP_EDITMODE_UNKNOWN(0x00000009))")));
}

// The scale is screen scale times zoom, so the value 2 in a row gives 4. At scale 1 the origin
// stays within (0, 0) to (250, 200). At scale 4 the diagram is larger than the client and the
// range turns negative: 0 is the upper limit, and the lower one brings the far corner into view.
TEST_F(PainterModes, TheOriginIsClampedSoTheDiagramFillsOrStaysInTheClient)
{
    // The design look's extent is 150 × 100; the client 400 × 300 at scales 1 and 4 (600 × 400,
    // scrolled both ways, the bars taking their thickness off the visible size).
    painter.InitDesignmodeBackground();
    Resize(400, 300);
    const struct
    {
        float screenScale;
        QPoint asked;
        QPoint origin; // (−1, −1): the far corner, worked out from the visible size below
    } rows[] = {
        {1.0f, {-20, -5}, {0, 0}}, {1.0f, {300, 250}, {250, 200}}, {1.0f, {100, 50}, {100, 50}},
        {2.0f, {10, 10}, {0, 0}},  {2.0f, {-20, -10}, {-20, -10}}, {2.0f, {-500, -500}, {-1, -1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.asked.x());
        painter.SetScreenScale(row.screenScale);
        painter.SetZoom(row.screenScale);
        painter.SetViewPosition(row.asked);
        QPoint expected = row.origin;
        // The thickness of the bars depends on the widget style, so the far corner cannot be a
        // fixed number. With a visible width of 385, for example, it is (385 − 600) / 4 = −53.75,
        // cut to −53.
        if (expected == QPoint(-1, -1)) {
            ASSERT_TRUE(painter.GetScrollHNeeded() && painter.GetScrollVNeeded());
            expected = QPoint(int(float(painter.GetVisibleWidth() - 600) / 4.0f),
                              int(float(painter.GetVisibleHeight() - 400) / 4.0f));
        }
        EXPECT_EQ(painter.GetOrigin(), expected);
    }
}

// Without commands there is no extent to fit, and the call says so by returning false. The same
// call succeeds once the design look gives it 150 × 100.
TEST_F(PainterModes, FitAndCentreOfAnEmptyViewDoesNothing)
{
    Resize(400, 300);
    EXPECT_FALSE(painter.FitAndCenterView());
    painter.InitDesignmodeBackground();
    EXPECT_TRUE(painter.FitAndCenterView());
    EXPECT_NEAR(painter.GetZoom(), 400.0f / 150.0f, 1e-5);
}

TEST_F(PainterModes, SelectableTypesRebuildTheHitAreasAndTellTheirChange)
{
    int changes = 0;
    painter.OnSelectableTypesChanged = [&](TQuorUnitPainter*) { ++changes; };
    // Clearing the request first shows who sets it: a real change of the types asks for new hit
    // areas, while setting the same 3 again neither asks nor reports.
    painter.SetRegisterAction(false);
    painter.SetSelectableTypes(3);
    EXPECT_TRUE(painter.GetRegisterAction());
    painter.SetRegisterAction(false);
    painter.SetSelectableTypes(3);
    EXPECT_FALSE(painter.GetRegisterAction());
    EXPECT_EQ(changes, 1);
}

// The timer is made on demand, so a view without blinking ports has none at all. With blinking
// ports, a new view starts the timer and leaves a restyle mark for finding the commands.
TEST_F(PainterModes, ANewPartViewStartsBlinkingOnlyWhenPortsBlink)
{
    painter.SetPartView(nullptr, false, QPoint(), 1.0f, 0);
    EXPECT_EQ(painter.BlinkTimer(), nullptr);
    painter.SetBlinkIdents({0x00000001});
    painter.SetPartView(nullptr, false, QPoint(), 1.0f, 0);
    ASSERT_NE(painter.BlinkTimer(), nullptr);
    EXPECT_TRUE(painter.BlinkTimer()->isActive());
    EXPECT_TRUE(painter.ActiveContext().Restyle & 0x02000000u);
}

// Blinking goes by port: both commands of item 1 toggle together, and the one of item 2 stays out
// of it.
TEST_F(PainterModes, BlinkingPortsRestartInPhaseAndThenToggle)
{
    TPaintCmd port(TPaintCmd::tmPort);
    port.PortIdent = TUnitItemIdent(0, 1);
    TPaintCmd* a = painter.MainStorage().AddCmd(0, port, true);
    TPaintCmd* b = painter.MainStorage().AddCmd(0, port, true);
    // The template is changed after two adds, which relies on the stored commands being copies;
    // otherwise all three would end up with item 2.
    port.PortIdent = TUnitItemIdent(0, 2);
    TPaintCmd* other = painter.MainStorage().AddCmd(0, port, true);
    painter.StartBlink();
    EXPECT_EQ(painter.BlinkTimer(), nullptr); // nothing blinks
    painter.SetBlinkIdents({0x00000001});
    painter.StartBlink();
    ASSERT_NE(painter.BlinkTimer(), nullptr);
    EXPECT_EQ(painter.BlinkTimer()->interval(), 500);
    EXPECT_TRUE(painter.BlinkTimer()->isActive());
    EXPECT_TRUE(painter.ActiveContext().Restyle & 0x02000000u);
    const struct
    {
        bool on;
    } ticks[] = {{true}, {false}, {true}};
    for (const auto& tick : ticks) {
        // Calling the tick directly avoids waiting 500 ms for each phase. No event loop runs here,
        // so the real timer adds no ticks of its own.
        painter.OnTimerBlink();
        EXPECT_EQ((a->State & TPaintCmd::stBlink) != 0, tick.on);
        EXPECT_EQ((b->State & TPaintCmd::stBlink) != 0, tick.on);
        EXPECT_FALSE(other->State & TPaintCmd::stBlink);
    }
    // The mark set by StartBlink is used up by the ticks, and the blink group then holds the two
    // commands of item 1.
    EXPECT_FALSE(painter.ActiveContext().Restyle & 0x02000000u);
    EXPECT_EQ(painter.MainStorage().BlinkGroup.Cmds.size(), 2u);
    // A restart leaves the old phase: the new set alone blinks, switched on.
    painter.SetBlinkIdents({0x00000002});
    // The last tick left the phase on, so simply carrying on would switch off next. The restart
    // resets the phase, and the first tick of the new set switches on again.
    painter.StartBlink();
    painter.OnTimerBlink();
    EXPECT_FALSE(a->State & TPaintCmd::stBlink);
    EXPECT_TRUE(other->State & TPaintCmd::stBlink);
}

// The third command shows the object name in quotes and has to follow a later change of name,
// while the second keeps its fixed title.
TEST_F(PainterModes, TheDesignLookNamesTheControl)
{
    TQuorUnitPainter designed(nullptr, true);
    designed.setObjectName(QStringLiteral("upFront"));
    designed.AfterConstruction();
    EXPECT_EQ(designed.GetExtent(), QRectF(0, 0, 150, 100));
    EXPECT_EQ(StoredCommands(designed),
              (QStringList{QStringLiteral("Rect@-1(0,0) 0.0"), QStringLiteral("Text@0(10,10) 0.0"),
                           QStringLiteral("Text@0(10,32) 0.0")}));
    EXPECT_EQ(designed.MainStorage().Cmds[2].Text, QStringLiteral("\"upFront\""));
    designed.setObjectName(QStringLiteral("upBack"));
    EXPECT_EQ(designed.MainStorage().Cmds[2].Text, QStringLiteral("\"upBack\""));
    EXPECT_EQ(designed.MainStorage().Cmds[1].Text, QStringLiteral("Quor Unitpainter"));
}

} // namespace
