// The TFT view designer driven offscreen: zoom limits and the wheel, clicks with Ctrl, Shift and
// the resize grip, the drag object's drop rectangle, a dragged-in type's sizes, and the focus.
#include "TFTDesignerFixture.h"

#include "PropertyDescShared.h"
#include "IQuorProperty.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "ttyp.h"

#include <QImage>
#include <QPainter>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace tfttest;
using Basecontrol::TShiftState;

namespace {

// Puts four controls on a view, sends the designer presses, wheel turns, messages and paint
// requests, and reads back its selection, drag object, scroll bars and element counts. At zoom
// 1.25 a cell is 5 pixels, so pixel (102, 2) is cell (20, 0), the corner of b. The handlers set in
// SetUp feed changes and read allowDrag, so a case counts selection reports or refuses a drag
// through a member. They are installed after the view and the zoom, which keeps changes at 0 when
// a case begins. Cases that look at elements call Draw first, since a frame builds the tree.
class TFTDesigner : public DesignerTest
{
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // Three labels and a button: 5 pixels per cell at zoom 1.25.
        a = NewControl(view, 1, {0, 0, 10, 10});
        b = NewControl(view, 1, {20, 0, 30, 10});
        button = NewControl(view, 2, {40, 0, 60, 10});
        c = NewControl(view, 1, {0, 20, 10, 30});
        // A fatal failure in SetUp makes the test framework skip the test body, so the cases use
        // these four pointers without checking them again.
        ASSERT_TRUE(a && b && button && c);
        designer->SetView(view);
        designer->SetZoom(1.25);
        designer->Events().OnSelectionChanged = [this] { ++changes; };
        designer->Events().OnStartDragQuery = [this](bool& allow) { allow = allowDrag; };
    }
    // A left click at the pixel with the keys held.
    void Click(int x, int y, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        TShiftState shift;
        shift.Keys = keys;
        shift.Buttons = Qt::LeftButton;
        Press(x, y, shift);
    }
    // Sends a press and no release, so a move or resize begun by it is still in the drag object
    // when the case reads it.
    void Press(int x, int y, TShiftState shift) { designer->DoHandleMouseDown(Qt::LeftButton, shift, x, y); }
    // The order is a, b, button, c: the three labels stand at places 0, 1 and 3, the button at 2.
    std::vector<bool> Selected()
    {
        return {designer->IsSelected(a), designer->IsSelected(b), designer->IsSelected(button), designer->IsSelected(c)};
    }

    Krd_ns::TTFTControl* a = nullptr;
    Krd_ns::TTFTControl* b = nullptr;
    Krd_ns::TTFTControl* button = nullptr;
    Krd_ns::TTFTControl* c = nullptr;
    int changes = 0;
    bool allowDrag = true;
};

} // namespace

TEST_F(TFTDesigner, ZoomStaysWithinItsLimitsAndTheWheelStepsByFivePercent)
{
    // The first two rows lie outside the range and land on its ends, 2.0 and 0.1. The next two are
    // the ends themselves, which must be accepted, and 1.5 passes through unchanged.
    const struct
    {
        double set;
        double zoom;
    } rows[] = {{3.0, 2.0}, {0.05, 0.1}, {2.0, 2.0}, {0.1, 0.1}, {1.5, 1.5}};
    for (const auto& row : rows) {
        designer->SetZoom(row.set);
        EXPECT_DOUBLE_EQ(designer->GetZoom(), row.zoom) << row.set;
    }
    const struct
    {
        int delta;
        double zoom;
    } wheel[] = {{120, 1.05}, {-120, 0.95}};
    for (const auto& row : wheel) {
        // Both directions start from 1.0 again; otherwise the second turn would begin at 1.05 and
        // end near 1.0.
        designer->SetZoom(1.0);
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, row.delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        designer->DoHandleMouseWheel(event);
        EXPECT_DOUBLE_EQ(designer->GetZoom(), row.zoom) << row.delta;
    }
    // The control's size follows: 96 × 54 cells of 4 pixels at zoom 0.95.
    int width = 0, height = 0;
    designer->GetControlSize(width, height);
    EXPECT_EQ(width, int(96 * 4.0f * 0.95));
    // The height follows the width after it was cut to whole pixels, not the zoom: 384 x 0.95 =
    // 364.8 gives 364, and 216 x 364 / 384 = 204.75 gives 204. Scaling 216 by 0.95 directly would
    // give 205.
    EXPECT_EQ(height, int(54 * 4.0f * (float(width) / (96 * 4.0f))));
}

TEST_F(TFTDesigner, AFirstClickIntoAnUnfocusedDesignerOnlyFocusesIt)
{
    designer->Select(b, false, true);
    focused = false;
    Click(2, 2);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false}));
    // The counter was not reset after the Select call above, so 0 also says that selecting from
    // code raises no report here.
    EXPECT_EQ(changes, 0);
}

TEST_F(TFTDesigner, ClicksSelectWithCtrlTogglingAndShiftTakingEveryControlOfTheType)
{
    Click(2, 2); // a
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, false}));
    Click(102, 2, Qt::ControlModifier); // b added
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, false, false}));
    Click(2, 2, Qt::ControlModifier); // a removed
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false}));
    Click(202, 2); // the button alone
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true, false}));
    Click(102, 2, Qt::ShiftModifier); // every label
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, false, true}));
    // The four clicks before the Shift-click report once each, 4 in all, and the Shift-click adds
    // 2.
    EXPECT_EQ(changes, 6) << "one per changed click, two for the Shift-click";
    changes = 0;
    // At 5 pixels per cell this is cell (80, 50), inside the view of 96 x 54 cells but outside all
    // four controls.
    Click(400, 250); // an empty cell
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(changes, 1);
}

TEST_F(TFTDesigner, APlainClickOnASelectedControlKeepsAMultipleSelectionAndMovesThemAll)
{
    designer->Select(a, false, true);
    // With true as the second argument Select keeps what is already selected; with false, as for
    // a, it starts a new selection.
    designer->Select(b, true, true);
    Click(103, 7); // cell (20, 1) of b, whose top-left cell is (20, 0)
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, false, false}));
    TQuorTFTCtrlDragObject* drag = designer->GetDragObject();
    EXPECT_EQ(drag->Mode, TQuorTFTCtrlDragObject::dmMove);
    EXPECT_EQ(drag->GrabOffset, QPoint(0, 1));
    EXPECT_EQ(drag->StartControl, b);
    EXPECT_EQ(drag->Objects().Size(), 2);
    EXPECT_EQ(drag->GetDropX(), 0);
    EXPECT_EQ(drag->GetDropY(), 0);
}

TEST_F(TFTDesigner, TheBottomRightBandStartsAResizeWithTheControlsSizeAndElsewhereAMove)
{
    // Label a covers pixels 0..49; the grip band lies between x + y = 25 + 25 and 50 + 50.
    const struct
    {
        int x, y;
        int32_t mode;
    } rows[] = {
        {48, 48, TQuorTFTCtrlDragObject::dmResize},
        {40, 20, TQuorTFTCtrlDragObject::dmResize},
        {26, 24, TQuorTFTCtrlDragObject::dmMove}, // x + y = 50: not inside the band
        {2, 2, TQuorTFTCtrlDragObject::dmMove},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        // The mode of the previous row would otherwise still be there, and a press that started
        // nothing could pass for the expected one.
        designer->GetDragObject()->Reset();
        Click(row.x, row.y);
        TQuorTFTCtrlDragObject* drag = designer->GetDragObject();
        EXPECT_EQ(drag->Mode, row.mode);
        if (row.mode == TQuorTFTCtrlDragObject::dmResize) {
            EXPECT_EQ(drag->GetDropW(), 10u);
            EXPECT_EQ(drag->GetDropH(), 10u);
            EXPECT_EQ(drag->GrabOffset, QPoint(0, 0));
        }
    }
}

TEST_F(TFTDesigner, WithoutAnAllowingHandlerNoDragStarts)
{
    // An empty handler counts as a refusal, so the press must look for one before it calls it. The
    // second half of the case covers a handler that is present and answers false.
    designer->Events().OnStartDragQuery = nullptr;
    Click(2, 2);
    EXPECT_TRUE(designer->IsSelected(a)) << "the click still selects";
    EXPECT_EQ(designer->GetDragObject()->Mode, TQuorTFTCtrlDragObject::dmNone);
    allowDrag = false;
    designer->Events().OnStartDragQuery = [this](bool& allow) { allow = allowDrag; };
    Click(102, 2);
    EXPECT_EQ(designer->GetDragObject()->Mode, TQuorTFTCtrlDragObject::dmNone);
}

TEST_F(TFTDesigner, TheDropRectangleIsSignedInItsPlaceAndUnsignedInItsSize)
{
    TQuorTFTCtrlDragObject* drag = designer->GetDragObject();
    drag->EnsureDropRect();
    Bo_ns::TQuorPropertyManager* params = drag->GetParams();
    const struct
    {
        const char* name;
        uint16_t type;
    } rows[] = {{"DROPRECT_X", 3}, {"DROPRECT_Y", 3}, {"DROPRECT_W", 19}, {"DROPRECT_H", 19}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(params->HasProperty(QString::fromLatin1(row.name), false));
        Bo_ns::IQuorProperty* property = params->FindProperty(QString::fromLatin1(row.name), false);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetDescription().Type->Type, row.type);
    }
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign would have a wider type. It is the smallest 32-bit signed value, as 4294967295 below is
    // the largest unsigned one; storing either in the other's type would change it.
    drag->SetDropX(-2147483647 - 1);
    drag->SetDropW(4294967295u);
    EXPECT_EQ(drag->GetDropX(), -2147483647 - 1);
    EXPECT_EQ(drag->GetDropW(), 4294967295u);
    // A second call must leave existing properties and their values alone, so that it can be
    // repeated during a drag without losing the rectangle.
    drag->EnsureDropRect();
    EXPECT_EQ(drag->GetDropX(), -2147483647 - 1) << "made once";
}

TEST_F(TFTDesigner, AControlTypeWithoutSizesIsDraggedInAsFourByTwo)
{
    TQuorTFTCtrlDragObject* drag = designer->GetDragObject();
    drag->ReadControlTypeSizes(view); // an object without any of the size properties
    EXPECT_EQ(drag->ControlType, view);
    // Default, smallest and largest size are all the same here, so the fallback leaves no room for
    // another size.
    EXPECT_EQ(drag->DefaultSize, QPoint(4, 2));
    EXPECT_EQ(drag->MinSize, QPoint(4, 2));
    EXPECT_EQ(drag->MaxSize, QPoint(4, 2));
}

TEST_F(TFTDesigner, TheBackgroundColourChangesOnlyWithANewValue)
{
    EXPECT_EQ(designer->GetBackgroundARGB(), 0xFF000000u) << "set by the setter only";
    designer->SetColorBG(designer->GetColorBG());
    EXPECT_EQ(designer->GetBackgroundARGB(), 0xFF000000u);
    // Platform colours keep red in the lowest byte, ARGB keeps it above green and blue: 0x0000FF
    // becomes 0xFFFF0000, with full alpha added.
    designer->SetColorBG(0x0000FF);
    EXPECT_EQ(designer->GetBackgroundARGB(), 0xFFFF0000u);
}

TEST_F(TFTDesigner, ANewViewEmptiesTheSelectionAndRebuildsTheElementTree)
{
    designer->Select(a, false, true);
    Draw();
    Quorkrgl::TGLElemInfo* before = Manager().FindElem(Quorkrgl::GLElemID(Major(a), 0));
    ASSERT_NE(before, nullptr);
    // The same view is passed again on purpose: SetView may not return early for an unchanged
    // pointer, as the selection and the old elements have to go in this case too.
    designer->SetView(view);
    EXPECT_FALSE(designer->IsSelected(a));
    EXPECT_TRUE(designer->GetRenderer()->HasOption(Basecontrol::kRenderOptionRebuild));
    // Made is a running total, so the elements of the new tree are counted as the difference
    // across the next frame.
    const int madeBefore = renderer->Made;
    Draw();
    EXPECT_FALSE(designer->GetRenderer()->HasOption(Basecontrol::kRenderOptionRebuild));
    // Four controls of seven elements each (main, four guides, highlight, position text), the
    // restriction mark of the button (the seed's keys come with every group), the root and the
    // area: all made anew, and nothing of the old tree left.
    EXPECT_EQ(Manager().Count(), 31);
    EXPECT_EQ(renderer->Made - madeBefore, 31);
    EXPECT_EQ(renderer->Live, 31 + 1) << "the renderer's own root besides";
    EXPECT_EQ(Manager().FindElem(Quorkrgl::GLElemID(Major(a), 6)), nullptr) << "no frame: nothing is selected";
}

TEST_F(TFTDesigner, AViewWithoutRowsOrColumnsHasNoSize)
{
    designer->SetView(NewView(255)); // the view type of no extent
    // Starting at -1 shows that both sizes are written even when there is nothing to measure.
    int width = -1, height = -1;
    designer->GetControlSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(TFTDesigner, TheFocusSwitchesTheSelectionColourBetweenHighlightAndGreyText)
{
    intptr_t result = -1;
    // The second argument carries the new state: 0 for focus lost, 1 for focus gained. A return of
    // true marks the message as handled.
    EXPECT_TRUE(designer->DoHandleMessage(TTFTConfigCtrl::kMsgFocusChanged, 0, 0, result));
    EXPECT_EQ(designer->GetColorSelect(), Quorpaint_ns::clGrayText);
    EXPECT_TRUE(designer->DoHandleMessage(TTFTConfigCtrl::kMsgFocusChanged, 1, 0, result));
    EXPECT_EQ(designer->GetColorSelect(), Quorpaint_ns::clHighlight);
    EXPECT_FALSE(designer->DoHandleMessage(0x0100, 0, 0, result)) << "other messages go on";
}

TEST_F(TFTDesigner, PaintToDrawsWithTheZoomAsScaleAndDoesNothingWithoutACanvas)
{
    designer->PaintTo(0, 0, 1.0, nullptr);
    EXPECT_EQ(designer->GetDrawer()->GetPaintToMode(), 0);
    EXPECT_EQ(renderer->Renders, 0);
    QImage image(designer->width(), designer->height(), QImage::Format_ARGB32_Premultiplied);
    // Declared after the image, so the painter is destroyed first; Qt requires a painter to be
    // finished before its paint device goes away.
    QPainter canvas(&image);
    designer->PaintTo(0, 0, 1.0, &canvas);
    EXPECT_EQ(designer->GetDrawer()->GetPaintToMode(), 1);
    EXPECT_DOUBLE_EQ(designer->GetDrawer()->GetScaleFactor(), 1.25) << "the zoom scales the picture";
    EXPECT_GT(renderer->Renders, 0) << "the library rendered it";
}

TEST_F(TFTDesigner, AZoomChangeInAScrollAreaKeepsTheSavedPositionsForTheNextFrame)
{
    QScrollArea area;
    area.resize(200, 100);
    designer->setParent(area.viewport());
    // A scroll bar's range ends at 99 by default, which would cut the 100 set below and the 320
    // expected after the frame.
    area.horizontalScrollBar()->setRange(0, 2000);
    area.verticalScrollBar()->setRange(0, 2000);
    area.horizontalScrollBar()->setValue(100);
    area.verticalScrollBar()->setValue(0);
    // The zoom change takes this last mouse position as the point to keep in view, so the move has
    // to come before SetZoom.
    designer->DoHandleMouseMove(TShiftState(), 300, 50);
    designer->SetZoom(2.0); // from 1.25: scroll 100 -> 80, mouse (300, 50) -> (240, 40) at zoom 1
    EXPECT_EQ(area.horizontalScrollBar()->value(), 100) << "nothing before the next frame";
    Draw();
    // Delivers what the frame may have queued, so that the bars are read after the new positions
    // have arrived.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(area.horizontalScrollBar()->value(), 320); // (240 - 80) x 2
    EXPECT_EQ(area.verticalScrollBar()->value(), 80);    // (40 - 0) x 2
    // A value unlike 320, so a saved position applied a second time would show.
    area.horizontalScrollBar()->setValue(7);
    Draw();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(area.horizontalScrollBar()->value(), 7) << "used once";
    // The designer has to leave the viewport before the scroll area goes out of scope, because a
    // Qt parent deletes its children and the fixture still holds the designer.
    designer->setParent(nullptr);
}
