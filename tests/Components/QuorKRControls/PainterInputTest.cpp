// The unit painter's zoom, keys, wheel, mouse and scroll bars, driven by events sent to the
// widget: clamped zoom, one wheel step per message, the key table, Delete and Insert by the
// selected type, a pan gesture and its click, the zoom rectangle, and scroll bars that change on
// the main thread only.
#include "TQuorUnitPainter.h"
#include "TUPCellAction.h"

#include "PainterTestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <future>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

// A painter of 400 × 300 pixels at one pixel per diagram unit, its view the design look
// (extent 150 × 100 with three commands), origin (0, 0), neither fitted nor centred.
class PainterInput : public ::testing::Test
{
protected:
    // The widget is never shown, so the test drives its size and its passes itself. The client
    // size is set before the view position because the origin is clamped against the client, and
    // one pass runs at the end so that the tests start from a drawn view.
    void SetUp() override
    {
        // The painter becomes a child of the parent widget, which deletes it when the fixture is
        // destroyed; the raw pointer must not be deleted here.
        painter = new TQuorUnitPainter(&parent);
        painter->SetFitToView(false);
        painter->SetCenterViewOn(false);
        painter->SetScreenScale(1.0f);
        painter->InitDesignmodeBackground();
        Resize(400, 300);
        painter->SetViewPosition(QPoint(0, 0));
        Render();
    }
    // Qt holds back the resize event of a hidden widget until it is shown, so the event is sent by
    // hand with the size read before the change. sendEvent delivers it before returning.
    void Resize(int w, int h)
    {
        const QSize old = painter->size();
        painter->resize(w, h);
        QResizeEvent resized(QSize(w, h), old);
        QCoreApplication::sendEvent(painter, &resized);
    }
    void Render() { painter->Render(&renderer); }
    // Sends a press without a release, text or modifiers, so whatever a test sees afterwards comes
    // from the key code alone.
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(painter, &press);
    }
    // The delta is the vertical angle delta, where 120 stands for one notch of an ordinary wheel;
    // the pixel delta stays null.
    void Wheel(int delta)
    {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(painter, &wheel);
    }
    // Qt tells the button that caused the event from the buttons held after it. A press names the
    // left button in both, a move names none as its cause but keeps the left one held, and a
    // release no longer lists it as held.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), painter->mapToGlobal(QPointF(at)), button, held, keys);
        QCoreApplication::sendEvent(painter, &event);
    }
    void Press(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, keys);
    }
    void Move(QPoint at) { Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint at) { Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

    QWidget parent;
    TQuorUnitPainter* painter = nullptr;
    CanvasRenderer renderer;
};

TEST_F(PainterInput, ZoomIsClampedAndAnEqualZoomChangesNothing)
{
    int modified = 0;
    painter->OnModified = [&](TQuorUnitPainter*) { ++modified; };
    const struct
    {
        float set;
        float zoom;
        int modified;
    } rows[] = {{5.0f, 3.0f, 1}, {0.001f, 0.01f, 2}, {0.01f, 0.01f, 2}, {1.5f, 1.5f, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        painter->SetZoom(row.set);
        EXPECT_FLOAT_EQ(painter->GetZoom(), row.zoom);
        EXPECT_EQ(modified, row.modified);
    }
    // A step of 0 leaves the zoom at 1.5, so the count must stay at 3.
    painter->SetDeltaZoom(0);
    EXPECT_EQ(modified, 3);
}

TEST_F(PainterInput, AUserZoomSwitchesFitToViewOff)
{
    painter->SetFitToView(true);
    int fitChanges = 0;
    // The handler is set after fit to view was switched on, so it counts only the change that the
    // zoom brings about.
    painter->OnAutoFitChanged = [&](TQuorUnitPainter*) { ++fitChanges; };
    painter->SetZoom(2.0f);
    EXPECT_FALSE(painter->GetFitToView());
    EXPECT_EQ(fitChanges, 1);
}

// Only the sign of a full notch counts: 240 gives the same 1.05 as 120, and −360 the same 0.95 as
// −120. Anything short of 120 either way, such as 60 or −119, does nothing, and neither does a
// full notch while the zoom mode is off.
TEST_F(PainterInput, OneWheelMessageZoomsByOneStepWhatEverItsDelta)
{
    const struct
    {
        bool enabled;
        int delta;
        float zoom;
    } rows[] = {{true, 120, 1.05f}, {true, -120, 0.95f}, {true, 240, 1.05f}, {true, -360, 0.95f},
                {true, 60, 1.0f},   {true, -119, 1.0f},  {false, 120, 1.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.delta);
        painter->SetEnabledPainterMode(upeZoom, row.enabled);
        // Starting again from 1 keeps the steps of earlier rows from adding up.
        painter->SetZoom(1.0f);
        Wheel(row.delta);
        EXPECT_FLOAT_EQ(painter->GetZoom(), row.zoom);
    }
}

// In the enabled column 0x4 lets the zoom keys act and 0x40 the moving keys. A zoom key changes
// the zoom by 0.1 and a moving key shifts the origin by 50 diagram units. At zoom 1 the origin may
// lie between (0, 0) and (400 − 150, 300 − 100) = (250, 200), so A from 230 ends at 250 and not at
// 280.
TEST_F(PainterInput, KeysZoomAndMoveTheViewOnlyWhenTheirModeIsEnabled)
{
    // Origins are clamped: the 150 × 100 diagram stays inside the 400 × 300 client.
    const struct
    {
        const char* name;
        quint32 enabled;
        float zoomBefore;
        QPoint originBefore;
        int key;
        float zoom;
        QPoint origin;
    } rows[] = {
        {"* zooms in", 0x4, 1.0f, {0, 0}, 0x2A, 1.1f, {0, 0}},
        // The client centre keeps its diagram point: (200 / 0.9 − 200, 150 / 0.9 − 150).
        {"_ zooms out", 0x4, 1.0f, {0, 0}, 0x5F, 0.9f, {22, 16}},
        {"* without zoom", 0, 1.0f, {0, 0}, 0x2A, 1.0f, {0, 0}},
        {"keypad plus is not a zoom key", 0x4, 1.0f, {0, 0}, Qt::Key_Plus, 1.0f, {0, 0}},
        {"Z resets the zoom and centres", 0x4, 2.0f, {0, 0}, 'Z', 1.0f, {125, 100}},
        {"Z without zoom", 0, 2.0f, {0, 0}, 'Z', 2.0f, {0, 0}},
        {"A moves right", 0x40, 1.0f, {0, 0}, 'A', 1.0f, {50, 0}},
        {"D moves left", 0x40, 1.0f, {100, 0}, 'D', 1.0f, {50, 0}},
        {"D is clamped at the edge", 0x40, 1.0f, {0, 0}, 'D', 1.0f, {0, 0}},
        {"W moves down", 0x40, 1.0f, {0, 0}, 'W', 1.0f, {0, 50}},
        {"S moves up", 0x40, 1.0f, {0, 100}, 'S', 1.0f, {0, 50}},
        {"A is clamped at the far edge", 0x40, 1.0f, {230, 0}, 'A', 1.0f, {250, 0}},
        {"A without SetViewPos", 0, 1.0f, {0, 0}, 'A', 1.0f, {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        painter->SetEnabledPainterModes(row.enabled | 0x30);
        // The zoom comes before the origin, since the range the origin is clamped to depends on
        // the zoom. Setting it by call does not need the zoom mode: the row "Z without zoom"
        // starts at 2 with that mode off.
        painter->SetZoom(row.zoomBefore);
        painter->SetViewPosition(row.originBefore);
        // Proves that the starting origin lies inside the clamp; otherwise a row could pass or
        // fail because of its setup and not its key.
        ASSERT_EQ(painter->GetOrigin(), row.originBefore);
        Key(row.key);
        EXPECT_NEAR(painter->GetZoom(), row.zoom, 1e-5);
        EXPECT_EQ(painter->GetOrigin(), row.origin);
    }
}

// Delete answers to the type bits 1, 2, 4, 8, 16 and 64, Insert to bit 1 alone, and the bits 32,
// 128 and 256 get neither.
TEST_F(PainterInput, DeleteAndInsertFireByTheSelectedType)
{
    const struct
    {
        quint32 mask;
        bool deletes;
        bool inserts;
    } rows[] = {{1, true, true},    {2, true, false},    {4, true, false},
                {8, true, false},   {16, true, false},   {64, true, false},
                {32, false, false}, {128, false, false}, {256, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mask);
        // Commands of earlier rows stay in the storage; the selection moves on to the new one, and
        // its type mask decides the row.
        TPaintCmd* command = painter->MainStorage().AddCmd(0, TPaintCmd(row.mask), true);
        painter->SetSelectedCmd(command);
        int deletes = 0, inserts = 0;
        // The handlers hold references to counters that live for one row, so they are set anew
        // before the next key is sent.
        painter->OnDelete = [&](TQuorUnitPainter*) { ++deletes; };
        painter->OnInsert = [&](TQuorUnitPainter*) { ++inserts; };
        Key(Qt::Key_Delete);
        // Insert goes to the same selection as Delete. The first row expects both to fire, so the
        // Delete key must report without taking the command out of the selection itself.
        Key(Qt::Key_Insert);
        EXPECT_EQ(deletes, row.deletes ? 1 : 0);
        EXPECT_EQ(inserts, row.inserts ? 1 : 0);
    }
}

TEST_F(PainterInput, APanWithinThreePixelsIsAClickAndAFurtherOneIsNot)
{
    const struct
    {
        QPoint to;
        bool panned;
        bool clicked;
    } rows[] = {{{103, 102}, false, true},
                {{97, 100}, false, true},
                {{104, 100}, true, false},
                {{120, 130}, true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.to.x());
        // Each row undoes the last one: the origin goes back to zero, and the pan mode is switched
        // on again because the finished gesture ended it.
        painter->SetViewPosition(QPoint(0, 0));
        painter->SetPanOn(true);
        ASSERT_TRUE(painter->GetPanOn());
        int clicks = 0;
        painter->OnClick = [&](TQuorUnitPainter*) { ++clicks; };
        Press(QPoint(100, 100));
        // The gesture bit is set by the press alone. IsPanning turns true later, once the mouse is
        // more than three pixels away: 103 is still within the limit, 104 is beyond it.
        EXPECT_TRUE(painter->GetActivePainterModes() & TQuorUnitPainter::kPanGesture);
        Move(row.to);
        EXPECT_EQ(painter->IsPanning(), row.panned);
        Release(row.to);
        EXPECT_EQ(clicks, row.clicked ? 1 : 0);
        // The origin follows the whole way, clamped to the client; the gesture ends the pan mode.
        const QPoint moved = row.to - QPoint(100, 100);
        EXPECT_EQ(painter->GetOrigin(), QPoint(std::max(0, moved.x()), std::max(0, moved.y())));
        EXPECT_FALSE(painter->GetPanOn());
        EXPECT_FALSE(painter->IsPanning());
        EXPECT_FALSE(painter->GetActivePainterModes() & TQuorUnitPainter::kPanGesture);
    }
}

// The design look covers (0, 0) to (150, 100) at this origin and zoom, so a click at (350, 250)
// meets no command. The selection empties and the click is still reported.
TEST_F(PainterInput, AClickOnEmptySpaceEmptiesTheSelection)
{
    TPaintCmd* command = painter->MainStorage().AddCmd(0, TPaintCmd(TPaintCmd::tmPort), true);
    painter->SetSelectedCmd(command);
    ASSERT_EQ(painter->SelectionSet().size(), 1u);
    int clicks = 0;
    painter->OnClick = [&](TQuorUnitPainter*) { ++clicks; };
    Press(QPoint(350, 250));
    Release(QPoint(350, 250));
    EXPECT_TRUE(painter->SelectionSet().empty());
    // An empty selection is told by the shared null command, not by a null pointer.
    EXPECT_EQ(painter->SelectedCmd(), TPaintCmd::NullCmd());
    EXPECT_EQ(clicks, 1);
}

// A diagram position is the client position divided by the scale, less the origin. At zoom 1 the
// point (100, 50) with origin (40, 20) gives (60, 30); at zoom 2 the same point gives (50, 25)
// less the origin.
TEST_F(PainterInput, MouseMovesReportTheDiagramPosition)
{
    painter->SetViewPosition(QPoint(40, 20));
    Render();
    std::vector<QPointF> reported;
    painter->OnDiagramPosChanged = [&](float x, float y) { reported.emplace_back(x, y); };
    Mouse(QEvent::MouseMove, QPoint(100, 50), Qt::NoButton, Qt::NoButton);
    painter->SetZoom(2.0f);
    Render();
    // The zoom may have moved the origin, so the expected value uses the origin as it is now and
    // not the (40, 20) set above.
    const QPoint origin = painter->GetOrigin();
    Mouse(QEvent::MouseMove, QPoint(100, 50), Qt::NoButton, Qt::NoButton);
    // Two moves give exactly two reports, so neither the zoom nor the passes in between may send
    // one.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], QPointF(60, 30));
    EXPECT_EQ(reported[1], QPointF(50 - origin.x(), 25 - origin.y()));
}

// Follows the rectangle through its life: the press creates the band, the move sizes it, and the
// release zooms, removes the band and ends the mode.
TEST_F(PainterInput, AZoomRectangleZoomsToItsBandAndRemovesOnlyTheBand)
{
    painter->SetEnabledPainterMode(upeZoomClipRect, true);
    painter->SetZoomClipOn(true);
    // With no selectable types, the press can only start the band and cannot pick a command.
    EXPECT_EQ(painter->GetSelectableTypes(), 0u);
    // Taken before the band exists and compared again at the end, so a band left in the storage or
    // a view command removed with it would show.
    const QStringList view = StoredCommands(*painter);
    ASSERT_EQ(view.size(), 3);
    Press(QPoint(20, 10));
    // Asserted and not merely expected, because the lines below read through the pointer.
    ASSERT_TRUE(painter->ZoomBand());
    Move(QPoint(120, 60));
    // The band in diagram units: corner and size, drawn last with its own pen.
    EXPECT_EQ(painter->ZoomBand()->X1, 20.0f);
    EXPECT_EQ(painter->ZoomBand()->Y1, 10.0f);
    EXPECT_EQ(painter->ZoomBand()->X2, 100.0f);
    EXPECT_EQ(painter->ZoomBand()->Y2, 50.0f);
    EXPECT_EQ(painter->ZoomBand()->BColor, 0x40FFFFFFu);
    Render();
    Release(QPoint(120, 60));
    // min(400 / 100, 300 / 50) = 4, clamped to 3.
    EXPECT_FLOAT_EQ(painter->GetZoom(), 3.0f);
    EXPECT_EQ(painter->ZoomBand(), nullptr);
    EXPECT_FALSE(painter->GetZoomClipOn());
    EXPECT_EQ(StoredCommands(*painter), view);
    EXPECT_EQ(&painter->ActiveContext().Storage->Cmds, &painter->MainStorage().Cmds);
}

// A press and release on one point make a band of 0 × 0, from which no zoom factor can be worked
// out. The zoom stays at 1.5, and the band is removed all the same.
TEST_F(PainterInput, AZoomRectangleOfNoSizeKeepsTheZoom)
{
    painter->SetEnabledPainterMode(upeZoomClipRect, true);
    painter->SetZoom(1.5f);
    painter->SetZoomClipOn(true);
    Press(QPoint(30, 30));
    Release(QPoint(30, 30));
    EXPECT_FLOAT_EQ(painter->GetZoom(), 1.5f);
    EXPECT_EQ(painter->ZoomBand(), nullptr);
}

// While the rectangle mode is on, the exclusive modes are off and the enabled word is cut down to
// that one mode. Switching it off has to bring back both words and the types of the move mode,
// 175.
TEST_F(PainterInput, AZoomRectangleSavesAndRestoresTheExclusiveModes)
{
    painter->SetEnabledPainterModes(0x30 | 0x1 | upeZoomClipRect);
    painter->SetEditMode(upeMoveCmds);
    painter->SetZoomClipOn(true);
    EXPECT_EQ(painter->GetActivePainterModes() & 0x209, 0u);
    EXPECT_EQ(painter->GetEnabledPainterModes(), quint32(upeZoomClipRect));
    painter->SetZoomClipOn(false);
    EXPECT_EQ(painter->GetActivePainterModes() & 0x209, 0x1u);
    EXPECT_EQ(painter->GetEnabledPainterModes(), 0x30u | 0x1 | upeZoomClipRect);
    EXPECT_EQ(painter->GetSelectableTypes(), 175u);
}

TEST_F(PainterInput, ScrollBarsFollowTheViewOnTheMainThreadOnly)
{
    // 150 × 3 = 450 pixels of diagram in a 400 pixel client: the horizontal bar is needed.
    painter->SetZoom(3.0f);
    // Runs the pass on a thread of its own; waiting for it at once keeps the two threads from
    // using the painter together.
    auto other = std::async(std::launch::async, [&] { Render(); });
    other.get();
    // The render thread only posted; nothing has changed the bars yet.
    EXPECT_FALSE(painter->HorzScrollBar()->isVisibleTo(&parent));
    // Runs the queued change on this thread. The bars are asked with isVisibleTo because the
    // parent is never shown, and isVisible would be false either way.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(painter->HorzScrollBar()->isVisibleTo(&parent));
    EXPECT_FALSE(painter->VertScrollBar()->isVisibleTo(&parent));
    // The bar begins where the visible area ends, so its top equals the visible height.
    EXPECT_EQ(painter->HorzScrollBar()->geometry().top(), painter->GetVisibleHeight());
    EXPECT_EQ(painter->HorzScrollBar()->pageStep(), 400);
    EXPECT_EQ(painter->HorzScrollBar()->maximum(), 450 - 400);
    // Moving the bar scrolls the view.
    painter->HorzScrollBar()->setValue(30);
    // The bar counts client pixels and the origin diagram units: 30 pixels at zoom 3 move the
    // origin to −10.
    EXPECT_EQ(painter->GetOrigin().x(), -10);

    painter->SetScrollbarsEnabled(false);
    Render();
    // No posted events are run here: after a pass on the main thread the bars are already hidden.
    EXPECT_FALSE(painter->HorzScrollBar()->isVisibleTo(&parent));
    EXPECT_FALSE(painter->VertScrollBar()->isVisibleTo(&parent));
}

// At zoom 1 the 150 × 100 diagram fits the 400 × 300 client both ways, so neither bar is needed.
TEST_F(PainterInput, ANarrowDiagramHidesTheHorizontalBar)
{
    Render();
    EXPECT_FALSE(painter->HorzScrollBar()->isVisibleTo(&parent));
    EXPECT_FALSE(painter->VertScrollBar()->isVisibleTo(&parent));
}

// The fixture switched fitting and centring off, and the double click still does both. The width
// decides the factor, which leaves no room at the sides and 12.5 units in height; half of that,
// 6.25, is cut to 6.
TEST_F(PainterInput, AMiddleDoubleClickFitsAndCentres)
{
    painter->SetZoom(0.5f);
    Mouse(QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::MiddleButton, Qt::MiddleButton);
    // min(400 / 150, 300 / 100) = 2.67; centred: ((400 / 2.67 − 150) / 2, (300 / 2.67 − 100) / 2).
    EXPECT_NEAR(painter->GetZoom(), 400.0f / 150.0f, 1e-5);
    EXPECT_EQ(painter->GetOrigin(), QPoint(0, 6));
}

TEST_F(PainterInput, ADoubleClickFiresOnDblClickAndEndsWithAButtonUp)
{
    int doubles = 0, clicks = 0;
    painter->OnDblClick = [&](TQuorUnitPainter*) { ++doubles; };
    painter->OnClick = [&](TQuorUnitPainter*) { ++clicks; };
    Press(QPoint(40, 30));
    // The double click follows the press without a release between them, so no click may have been
    // counted up to here.
    Mouse(QEvent::MouseButtonDblClick, QPoint(40, 30), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 0);
    // The posted button-up at the mouse-down point arrives with the next events.
    QCoreApplication::sendPostedEvents(painter, QEvent::MouseButtonRelease);
    // Only the painter's queued button-up was run, and it completes the one click.
    EXPECT_EQ(clicks, 1);
}

} // namespace
