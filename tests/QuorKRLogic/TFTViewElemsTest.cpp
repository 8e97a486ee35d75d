// The elements of a TFT view made on the seed database, edited through the designer's events:
// mouse moves and resizes with and without Shift, palette drops, arrow keys, reordering, paste
// between view types and the zoom.
#include "ControllerViewFixture.h"
#include "FakeTFTDesigner.h"

#include "TEditControllerTFTViewElems.h"
#include "TQuorTFTCtrlDragObject.h"

#include "ITFTControl.h"
#include "ITFTScheme.h"
#include "TFTView.h"

#include "BOBaseVector.h"
#include "BUnitItemIdent.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IItemRegister.h"
#include "IDSchemes.h"
#include "ObjectIDSchema.h"
#include "QuorEditObject.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// The original zoom follows the screen's 180 pixels per inch.
class TElemsAt180 : public TEditControllerTFTViewElems
{
public:
    // Passes 180 as the third argument and changes nothing else, so the zoom test can expect a
    // fixed result of 2.0 from "Original size" whatever screen the tests run on.
    TElemsAt180(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
        : TEditControllerTFTViewElems(container, init, 180)
    {
    }
};

// An entry of a key-function list as a drag carries it: it names the function's item ID.
class TKeyFunctionEntry : public Bo_ns::TQuorEditObject, public Bo_ns::IItemIDProviding
{
public:
    // Keeps the bare pointer without owning it. The provider must outlive the entry, and it may be
    // null, so the test checks it before the drag.
    explicit TKeyFunctionEntry(Bo_ns::IItemIDProvider* provider) : provider(provider) {}
    QString GetName() const override { return QStringLiteral("Key function"); }
    bool SetName(const QString&) override { return false; }
    // Nothing to free: the entry lives on the test's stack and the drag only points to it.
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}
    Bo_ns::IItemIDProvider* GetItemIDProvider() override { return provider; }

    Bo_ns::IItemIDProvider* provider;
};

class TFTViewElems : public ControllerViewFixture<TFakeDesigner>
{
protected:
    // The base fixture goes first, since the device and the view are added to what it sets up. A
    // failed ASSERT here keeps the test body from running, so the tests use tft without a null
    // check. The size is checked because the expected places are worked out for 96 x 54 cells.
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        tft = NewView(TVT_MASTER);
        ASSERT_NE(tft, nullptr);
        // The seed's master views are 96 x 54 cells.
        ASSERT_EQ(tft->GetWidth(), 96);
        ASSERT_EQ(tft->GetHeight(), 54);
    }
    // Gives null when the scheme adds no view or one of another class. The type is set after the
    // view is made, so callers have to check the result before using it.
    TTFTView* NewView(quint32 type)
    {
        auto* made = dynamic_cast<TTFTView*>(device->GetTFTScheme()->AddView());
        if (made)
            made->SetPropUInt32(QStringLiteral("viewtype"), type);
        return made;
    }
    // Adds to the given view, or to tft when none is given. A rectangle is left, top, right,
    // bottom with the last two exclusive: {4, 2, 24, 12} is 20 cells wide and 10 high. The map is
    // rebuilt afterwards so that lookups by cell find the new element.
    ITFTControl* Add(quint16 type, TTFTRect rect, TTFTView* on = nullptr)
    {
        ITFTControl* made = (on ? on : tft)->AddControl(type, rect, nullptr);
        (on ? on : tft)->RebuildGridMap();
        return made;
    }
    // Works on tft and leaves the new controller in the fixture's controller, which SelectOnly and
    // the action helpers then use. Tests that loop call it again for each case, after the elements
    // are in place.
    TEditControllerTFTViewElems* OpenElems()
    {
        auto* opened = Open<TEditControllerTFTViewElems>(tft);
        return opened;
    }
    static Bo_ns::IQuorEditObject* EditOf(ITFTControl* control) { return control->AsKRO()->AsEditObject(); }
    // Empties the selection first and then adds one element at a time; the true passed to Select
    // keeps those already chosen.
    void SelectOnly(std::initializer_list<ITFTControl*> controls)
    {
        controller->ClearSelection(false);
        for (ITFTControl* control : controls)
            controller->Select(EditOf(control), true);
    }
    // The designer's drag of the elements, grabbed on the first.
    void Grab(TQuorTFTCtrlDragObject& drag, int32_t mode, std::initializer_list<ITFTControl*> controls,
              QPoint offset = {})
    {
        // The list must hold at least one element, because its first entry is dereferenced as the
        // grabbed one. EnsureDropRect comes last, when the mode, the offset and the dragged
        // objects are all known.
        drag.Mode = mode;
        drag.StartControl = *controls.begin();
        drag.GrabOffset = offset;
        for (ITFTControl* control : controls)
            drag.AddObject(EditOf(control), nullptr);
        drag.EnsureDropRect();
    }
    // Takes grid cells, not pixels. The answer starts as false, so a handler that leaves it
    // untouched counts as a refusal.
    bool Over(TQuorEditCtrlDragObject& drag, int x, int y)
    {
        bool accept = false;
        view.events.OnDragOver(&drag, x, y, accept);
        return accept;
    }
    // Sends the drop without asking Over first, which lets tests drop something that was refused
    // or never dragged over.
    void Drop(TQuorEditCtrlDragObject& drag, int x, int y) { view.events.OnDragDrop(&drag, x, y); }
    // The key as the designer reports it; true when it was consumed.
    bool Key(int key, Qt::KeyboardModifiers modifiers)
    {
        // The handler takes the key by reference and sets it to 0 to consume it, so it gets a copy
        // and the caller's key stays as it was.
        int pressed = key;
        view.events.OnKeyDown(pressed, modifiers);
        return pressed == 0;
    }

    TNetDevice* device = nullptr;
    TTFTView* tft = nullptr;
};

// The lists are compared whole, so the order counts as well as the ids, names, captions and
// shortcuts. The order is not that of the ids: 7 comes before 5, 3 and 4.
TEST_F(TFTViewElems, RegistersItsActionsInOrder)
{
    OpenElems();
    EXPECT_EQ(Actions(), (std::vector<TRegisteredAction>{{7, "ECA_DEL", "Remove", ""},
                                                         {5, "ECA_CUT", "Cut", "Ctrl+X"},
                                                         {3, "ECA_COPY", "Copy", "Ctrl+C"},
                                                         {4, "ECA_PASTE", "Paste", "Ctrl+V"},
                                                         {100, "ECA_ZOOMIN", "Zoom in", ""},
                                                         {101, "ECA_ZOOMOUT", "Zoom out", ""},
                                                         {102, "ECA_ZOOMORG", "Original size", ""}}));
    // The designer shows the view that is the context.
    EXPECT_EQ(view.view, static_cast<ITFTView*>(tft));
}

// Runs the same cases twice, first with nothing selected and then with the element selected.
// Action 54 depends on its drag alone: without one, or with an empty one, it stays off even when
// an element is selected, and with a carried element it is on in both passes.
TEST_F(TFTViewElems, SelectionAndDragsDecideWhatIsOffered)
{
    ITFTControl* element = Add(TET_TRANSPARENT, {0, 0, 10, 10});
    OpenElems();
    controller->ClearSelection(true);
    TQuorEditCtrlDragObject empty(&view, nullptr);
    TQuorEditCtrlDragObject carrying(&view, nullptr);
    carrying.AddObject(EditOf(element), nullptr);
    struct Case
    {
        TQuorEditControllerAction id;
        TQuorEditCtrlDragObject* params;
        bool withoutSelection;
        bool withSelection;
    } const cases[] = {
        {1, nullptr, true, true},     {3, nullptr, false, true},   {5, nullptr, false, true},
        {7, nullptr, false, true},    {103, nullptr, false, true}, {50, nullptr, true, true},
        {100, nullptr, true, true},   {101, nullptr, true, true},  {102, nullptr, true, true},
        {54, nullptr, false, false},  {54, &empty, false, false},  {54, &carrying, true, true},
    };
    // The unselected pass has to come first, because the selection made in the second pass is
    // still there after the loop and the check below it relies on that.
    for (bool selected : {false, true}) {
        if (selected)
            SelectOnly({element});
        for (const Case& c : cases)
            EXPECT_EQ(Enabled(c.id, c.params), selected ? c.withSelection : c.withoutSelection)
                << c.id << (selected ? " selected" : " unselected");
    }
    // Starts as false so that the handler itself has to allow it; the element is still selected
    // from the last pass.
    bool allowed = false;
    dynamic_cast<TEditControllerTFTViewElems*>(controller.get())->HasSelection(nullptr, allowed);
    EXPECT_TRUE(allowed);
}

// The cursor cell less the grab offset gives the new top left corner: (10, 5) less (2, 1) is (8,
// 4). The size of 20 x 10 is kept, which makes {8, 4, 28, 14}.
TEST_F(TFTViewElems, AMoveDropsTheElementWhereTheGrabOffsetPutsIt)
{
    ITFTControl* element = Add(TET_TRANSPARENT, {4, 2, 24, 12});
    OpenElems();
    TQuorTFTCtrlDragObject drag(&view, nullptr);
    Grab(drag, TQuorTFTCtrlDragObject::dmMove, {element}, {2, 1});
    ASSERT_TRUE(Over(drag, 10, 5));
    // The designer draws the pending place; the stored one stays until the drop.
    EXPECT_EQ(element->GetRect(1), (TTFTRect{8, 4, 28, 14}));
    // GetRect(1) reads the pending place and GetRect(2) the stored one. GetRect(0) is compared
    // after the drop, when it has to agree with the stored one.
    EXPECT_EQ(element->GetRect(2), (TTFTRect{4, 2, 24, 12}));
    Drop(drag, 10, 5);
    EXPECT_EQ(element->GetRect(2), (TTFTRect{8, 4, 28, 14}));
    EXPECT_EQ(element->GetRect(0), element->GetRect(2)); // no pending place left
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Move TFT View Element"));
    // The drop also empties the drag object, so nothing of this move is left in it for a later
    // one.
    EXPECT_EQ(drag.Mode, TQuorTFTCtrlDragObject::dmNone);
    EXPECT_EQ(drag.Objects().Size(), 0u);
}

// The cell under the cursor still belongs to the element, and as right and bottom are exclusive
// they end one further: cursor (20, 9) gives right 21 and bottom 10. The top left corner stays, so
// the element shrinks from 20 x 10 to 17 x 8.
TEST_F(TFTViewElems, AResizePutsTheBottomRightCornerOnTheCursorCell)
{
    ITFTControl* element = Add(TET_TRANSPARENT, {4, 2, 24, 12});
    OpenElems();
    TQuorTFTCtrlDragObject drag(&view, nullptr);
    Grab(drag, TQuorTFTCtrlDragObject::dmResize, {element});
    ASSERT_TRUE(Over(drag, 20, 9));
    Drop(drag, 20, 9);
    EXPECT_EQ(element->GetRect(2), (TTFTRect{4, 2, 21, 10}));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Resize TFT View Element"));
}

TEST_F(TFTViewElems, ShiftRefusesOverlapsAndClampsIntoTheViewAndTheTypesSizes)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        quint16 type;
        TTFTRect start;
        // For a move this is the new top left corner, as these drags are grabbed without an
        // offset. For a resize it is the last cell inside the element: (9, 21) on an element at
        // (0, 20) asks for 10 x 2 cells, which Shift raises to the encoder's smallest size of 20 x
        // 5.
        QPoint cursor;
        bool shift;
        // Tells what the drag-over answers. Without Shift a place that leaves the view or is too
        // small is refused; with Shift a resize is fitted to the limits and accepted, while a move
        // onto another element is refused.
        bool accepted;
        TTFTRect dropped; // the stored place after the drop (the start when refused)
    } const cases[] = {
        // A second element lies at (30, 0) .. (50, 10).
        {"move onto another", TQuorTFTCtrlDragObject::dmMove, TET_TRANSPARENT, {0, 20, 20, 30}, {32, 0}, false,
         true, {32, 0, 52, 10}},
        {"shift move onto another", TQuorTFTCtrlDragObject::dmMove, TET_TRANSPARENT, {0, 20, 20, 30}, {32, 0},
         true, false, {0, 20, 20, 30}},
        {"shift move to a free place", TQuorTFTCtrlDragObject::dmMove, TET_TRANSPARENT, {0, 20, 20, 30},
         {60, 30}, true, true, {60, 30, 80, 40}},
        {"move past the view", TQuorTFTCtrlDragObject::dmMove, TET_TRANSPARENT, {0, 20, 20, 30}, {90, 30},
         false, false, {0, 20, 20, 30}},
        {"resize past the view", TQuorTFTCtrlDragObject::dmResize, TET_TRANSPARENT, {0, 20, 20, 30}, {120, 25},
         false, false, {0, 20, 20, 30}},
        {"shift resize past the view", TQuorTFTCtrlDragObject::dmResize, TET_TRANSPARENT, {0, 20, 20, 30},
         {120, 25}, true, true, {0, 20, 96, 26}},
        // An encoder is 20 .. 80 cells wide and 5 .. 15 high.
        // Without Shift the maximum is not tested; the element itself keeps within it.
        {"resize past the maximum", TQuorTFTCtrlDragObject::dmResize, TET_ENCODER, {0, 20, 40, 30}, {89, 29},
         false, true, {0, 20, 80, 30}},
        {"shift resize past the maximum", TQuorTFTCtrlDragObject::dmResize, TET_ENCODER, {0, 20, 40, 30},
         {89, 29}, true, true, {0, 20, 80, 30}},
        {"resize below the minimum", TQuorTFTCtrlDragObject::dmResize, TET_ENCODER, {0, 20, 40, 30}, {9, 29},
         false, false, {0, 20, 40, 30}},
        {"shift resize below the minimum", TQuorTFTCtrlDragObject::dmResize, TET_ENCODER, {0, 20, 40, 30},
         {9, 21}, true, true, {0, 20, 20, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty view, so a place stored by an earlier case cannot count
        // as an overlap in the next one.
        tft->GetControls()->Clear();
        Add(TET_TRANSPARENT, {30, 0, 50, 10});
        ITFTControl* element = Add(c.type, c.start);
        OpenElems();
        TQuorTFTCtrlDragObject drag(&view, nullptr);
        Grab(drag, c.mode, {element});
        // The drag-over event has no argument for modifier keys. The drag object carries the Shift
        // state, so it has to be told before Over is called.
        drag.MouseMoved(c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(Over(drag, c.cursor.x(), c.cursor.y()), c.accepted);
        // A refused case is not dropped; its stored place is still compared, which shows that
        // dragging over alone changes nothing.
        if (c.accepted)
            Drop(drag, c.cursor.x(), c.cursor.y());
        EXPECT_EQ(element->GetRect(2), c.dropped);
    }
}

// One drag holds a single size change for all its elements, so the tightest limit holds for them
// all. Cursor column 80 asks the first for right 81, which is 61 more than 20, but the second can
// only go from 40 to 96. Row 9 is already the first one's last row, so the height change is 0.
TEST_F(TFTViewElems, ASecondResizedElementTakesTheFirstOnesClampedDelta)
{
    ITFTControl* first = Add(TET_TRANSPARENT, {0, 0, 20, 10});
    ITFTControl* second = Add(TET_TRANSPARENT, {0, 20, 40, 30});
    OpenElems();
    TQuorTFTCtrlDragObject drag(&view, nullptr);
    Grab(drag, TQuorTFTCtrlDragObject::dmResize, {first, second});
    drag.MouseMoved(Qt::ShiftModifier);
    // The first may grow by 61; the second only by 56 to the view's edge, which both then take.
    ASSERT_TRUE(Over(drag, 80, 9));
    // The drag keeps the change as an unsigned number, so it is read back as signed, which would
    // also show a shrinking element properly.
    EXPECT_EQ(qint32(drag.GetDropW()), 56);
    Drop(drag, 80, 9);
    EXPECT_EQ(first->GetRect(2), (TTFTRect{0, 0, 76, 10}));
    EXPECT_EQ(second->GetRect(2), (TTFTRect{0, 20, 96, 30}));
}

// The drop has to guard the size by itself, as no drag-over has checked the change. The element is
// 20 wide, so -30 would leave -10, and in unsigned arithmetic that turns into a huge width. The
// whole change is dropped and the place stays the same.
TEST_F(TFTViewElems, AResizeDropWithoutAnAcceptedDeltaNeverWrapsTheSize)
{
    ITFTControl* element = Add(TET_TRANSPARENT, {10, 10, 30, 20});
    OpenElems();
    TQuorTFTCtrlDragObject drag(&view, nullptr);
    Grab(drag, TQuorTFTCtrlDragObject::dmResize, {element});
    // A delta that would take the width below zero, dropped without a drag-over.
    drag.SetDropW(uint32_t(-30));
    drag.SetDropH(0);
    Drop(drag, 0, 0);
    EXPECT_EQ(element->GetRect(2), (TTFTRect{10, 10, 30, 20}));
}

// A palette drag carries an element type instead of objects, and the cursor cell becomes the top
// left corner. An encoder starts at 40 x 10, so (10, 20) gives {10, 20, 50, 30}. At column 70 it
// would reach 110, beyond the view's 96 columns.
TEST_F(TFTViewElems, APaletteDropAddsTheTypeAtItsDefaultSizeFirstInTheList)
{
    ITFTControl* existing = Add(TET_TRANSPARENT, {0, 0, 20, 10});
    TEditControllerTFTViewElems* elems = OpenElems();
    TQuorTFTCtrlDragObject drag(&view, nullptr);
    drag.Mode = TQuorTFTCtrlDragObject::dmNewControl;
    drag.ControlType = elems->FindElemType(TET_ENCODER);
    ASSERT_NE(drag.ControlType, nullptr);
    ASSERT_TRUE(Over(drag, 10, 20));
    // For a new element these hold its full size, whereas in a resize they hold the change of
    // size.
    EXPECT_EQ(qint32(drag.GetDropW()), 40);
    EXPECT_EQ(qint32(drag.GetDropH()), 10);
    Drop(drag, 10, 20);
    ASSERT_EQ(tft->GetControls()->Size(), 2u);
    ITFTControl* made = tft->GetControl(0);
    EXPECT_EQ(made->GetElemType(), TET_ENCODER);
    EXPECT_EQ(made->GetRect(2), (TTFTRect{10, 20, 50, 30}));
    // The new element took index 0 and pushed the existing one to index 1.
    EXPECT_EQ(tft->GetControl(1), existing);
    // Past the view's edge it is refused.
    EXPECT_FALSE(Over(drag, 70, 20));
}

// The elements are 4 cells wide with a gap of one cell and end at column 59 and row 4. The cell
// (40, 20) used for the palette drag is therefore free, and no element lies in its way.
TEST_F(TFTViewElems, AtTheElementLimitNothingIsAdded)
{
    // The seed's views hold 12 elements.
    for (qint32 i = 0; i < 12; ++i)
        Add(TET_TRANSPARENT, {i * 5, 0, i * 5 + 4, 4});
    TEditControllerTFTViewElems* elems = OpenElems();
    EXPECT_EQ(elems->GetLimit(), 12u);
    // Action 1 is on for a view with a single element, as the selection test shows, so it is the
    // limit that turns it off here.
    EXPECT_FALSE(Enabled(1));
    TQuorTFTCtrlDragObject drag(&view, nullptr);
    drag.Mode = TQuorTFTCtrlDragObject::dmNewControl;
    drag.ControlType = elems->FindElemType(TET_TRANSPARENT);
    EXPECT_FALSE(Over(drag, 40, 20));
    // Dropped in spite of the refusal: the drop has to keep to the limit by itself, since the
    // count must stay at 12.
    Drop(drag, 40, 20);
    EXPECT_EQ(tft->GetControls()->Size(), 12u);
}

// A key changes the place by one cell: Ctrl moves the element and Shift moves its right or bottom
// edge. A step that would leave the view or empty the element is refused as a whole, which means
// no change, no undo step and the key left for others.
TEST_F(TFTViewElems, ArrowKeysMoveAndResizeWithinTheView)
{
    struct Case
    {
        const char* name;
        TTFTRect start;
        int key;
        Qt::KeyboardModifiers modifiers;
        TTFTRect after; // the start when refused
        // Doubles as the flag for the expected outcome: its first character is zero exactly when
        // the key should be refused.
        const char* caption; // empty: refused, no step
    } const cases[] = {
        {"ctrl right", {10, 10, 30, 20}, Qt::Key_Right, Qt::ControlModifier, {11, 10, 31, 20},
         "Move TFT View Element"},
        {"ctrl left at left 0", {0, 10, 20, 20}, Qt::Key_Left, Qt::ControlModifier, {0, 10, 20, 20}, ""},
        {"ctrl right at the right edge", {76, 10, 96, 20}, Qt::Key_Right, Qt::ControlModifier,
         {76, 10, 96, 20}, ""},
        {"ctrl up at top 0", {10, 0, 30, 10}, Qt::Key_Up, Qt::ControlModifier, {10, 0, 30, 10}, ""},
        {"shift down", {10, 10, 30, 20}, Qt::Key_Down, Qt::ShiftModifier, {10, 10, 30, 21},
         "Resize TFT View Element"},
        {"shift down at the bottom edge", {10, 44, 30, 54}, Qt::Key_Down, Qt::ShiftModifier, {10, 44, 30, 54},
         ""},
        // Sizes are 8-bit values: a key never makes one narrower than a cell.
        {"shift left at one cell", {10, 10, 11, 20}, Qt::Key_Left, Qt::ShiftModifier, {10, 10, 11, 20}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tft->GetControls()->Clear();
        ITFTControl* element = Add(TET_TRANSPARENT, c.start);
        OpenElems();
        SelectOnly({element});
        // Read after the element is added and selected, so that a different caption later can come
        // only from the key.
        const QString before = LastUndoCaption();
        const bool consumed = Key(c.key, c.modifiers);
        EXPECT_EQ(element->GetRect(2), c.after);
        EXPECT_EQ(consumed, *c.caption != 0);
        if (*c.caption)
            EXPECT_EQ(LastUndoCaption(), QString::fromLatin1(c.caption));
        else
            EXPECT_EQ(LastUndoCaption(), before);
    }
}

// The middle element's centre is (40, 25) and the right one starts at row 26, so a straight line
// to the right misses it and the sideways sweep is needed. From the right one's centre (80, 31),
// going up finds the middle one in rows 20 to 29, far to the left. Above (40, 25) there is
// nothing, as both outer elements start at row 26.
TEST_F(TFTViewElems, AnArrowAloneSelectsTheNearestElementThatWay)
{
    // The search runs from the element's centre along the arrow, sweeping ever wider sideways.
    ITFTControl* left = Add(TET_TRANSPARENT, {0, 26, 20, 36});
    ITFTControl* middle = Add(TET_TRANSPARENT, {30, 20, 50, 30});
    ITFTControl* right = Add(TET_TRANSPARENT, {70, 26, 90, 36});
    OpenElems();
    SelectOnly({middle});
    EXPECT_TRUE(Key(Qt::Key_Right, Qt::NoModifier));
    EXPECT_TRUE(controller->IsObjectSelected(EditOf(right)));
    EXPECT_EQ(controller->GetSelectedCount(), 1u);
    EXPECT_TRUE(Key(Qt::Key_Up, Qt::NoModifier));
    EXPECT_TRUE(controller->IsObjectSelected(EditOf(middle)));
    // Nothing above the middle one's centre: the selection stays.
    Key(Qt::Key_Up, Qt::NoModifier);
    EXPECT_TRUE(controller->IsObjectSelected(EditOf(middle)));
    EXPECT_EQ(controller->GetSelectedCount(), 1u);
    EXPECT_FALSE(controller->IsObjectSelected(EditOf(left)));
}

// The last argument picks the end: 1 sends the selection to the end of the list and 0 to its
// start. From a, b, c, sending a to the end gives b, c, a, and sending c to the start then gives
// c, b, a.
TEST_F(TFTViewElems, TheReorderMessageMovesTheSelectionToAnEndOfTheDrawingOrder)
{
    ITFTControl* a = Add(TET_TRANSPARENT, {0, 0, 10, 10});
    ITFTControl* b = Add(TET_TRANSPARENT, {20, 0, 30, 10});
    ITFTControl* c = Add(TET_TRANSPARENT, {40, 0, 50, 10});
    OpenElems();
    SelectOnly({a});
    // Only mode 0 reorders.
    controller->HandleECMsg(TEditControllerTFTViewElems::kMsgReorder, 1, 1);
    EXPECT_EQ(tft->GetControl(0), a);
    controller->HandleECMsg(TEditControllerTFTViewElems::kMsgReorder, 0, 1);
    EXPECT_EQ(tft->GetControl(0), b);
    EXPECT_EQ(tft->GetControl(2), a);
    SelectOnly({c});
    controller->HandleECMsg(TEditControllerTFTViewElems::kMsgReorder, 0, 0);
    EXPECT_EQ(tft->GetControl(0), c);
    // The occupancy map follows the elements, whatever their order.
    EXPECT_EQ(tft->GetControlAt(45, 5), c);
}

// Copies in a controller opened on the source view and pastes in another opened on tft, so the
// copied data has to outlast the change of controller.
TEST_F(TFTViewElems, PasteTakesOnlyElementsOfAViewOfTheSameType)
{
    TTFTView* fader = NewView(TVT_FADER);
    TTFTView* master = NewView(TVT_MASTER);
    ASSERT_TRUE(fader && master);
    Add(TET_TRANSPARENT, {0, 0, 10, 10}, fader);
    Add(TET_TRANSPARENT, {0, 0, 10, 10}, master);
    struct Case
    {
        const char* name;
        TTFTView* source;
        bool enabled;
    } const cases[] = {{"from a fader view", fader, false}, {"from a master view", master, true}};
    // The master view has to be the last case: the paste after the loop uses what that case copied
    // and the controller it opened.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open<TEditControllerTFTViewElems>(c.source);
        SelectRows({0});
        ASSERT_TRUE(Run(3));
        OpenElems();
        EXPECT_EQ(Enabled(4), c.enabled);
    }
    ASSERT_TRUE(Run(4));
    ASSERT_EQ(tft->GetControls()->Size(), 1u);
    EXPECT_EQ(tft->GetControl(0)->GetRect(2), (TTFTRect{0, 0, 10, 10}));
    // The test does not rebuild the map here, so the paste itself has to have entered the new
    // element in it.
    EXPECT_EQ(tft->GetControlAt(5, 5), tft->GetControl(0));
}

// The cases share one view and build on each other. The button and the meter make 2 elements, the
// drop on the button adds none and the one on the free cell makes 3. A new button is 20 x 10, so
// at (90, 48) it would reach column 110 and row 58, outside 96 x 54.
TEST_F(TFTViewElems, AKeyFunctionDroppedOnAFreeCellGetsANewButtonAndOnAButtonThatButton)
{
    Bo_ns::TObjectsList functions;
    active->AsIR()->GetProviderEntries(
        Krd_ns::FindIDSchema(TEditControllerTFTViewElems::kKeyFunctionSchema, QStringLiteral("Key Function")),
        functions);
    ASSERT_GT(functions.Size(), 0) << "the seed database gives key functions";
    ITFTControl* button = Add(TET_BUTTON, {50, 0, 70, 10});
    ITFTControl* meter = Add(TET_PPM, {80, 0, 90, 40});
    OpenElems();
    // The first function stands for any of them. The cast gives null for an entry that is no ID
    // provider, hence the check before it is dragged.
    TKeyFunctionEntry function(functions[0].GetObject<Bo_ns::IItemIDProvider>());
    ASSERT_NE(function.provider, nullptr);
    // Gives the target only if the drag has exactly one and it is of this class; no target,
    // several or another kind all give null and fail the check.
    const auto targetOf = [](TQuorEditCtrlDragObject& drag) {
        return drag.Targets().Size() == 1 ? dynamic_cast<TBUnitItemIdent*>(drag.Targets()[0].GetEditObject())
                                          : nullptr;
    };
    struct Case
    {
        const char* name;
        QPoint cell;
        bool accepted;
        quint32 elementsAfter;
    } const cases[] = {
        {"on the button", {55, 5}, true, 2},
        {"on another kind", {85, 5}, false, 2},
        {"on a free cell", {10, 20}, true, 3},
        {"where a button leaves the view", {90, 48}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorEditCtrlDragObject drag(&view, nullptr);
        drag.AddObject(&function, nullptr);
        EXPECT_EQ(Over(drag, c.cell.x(), c.cell.y()), c.accepted);
        if (!c.accepted)
            continue;
        Drop(drag, c.cell.x(), c.cell.y());
        EXPECT_EQ(tft->GetControls()->Size(), c.elementsAfter);
        // Looks the element up by cell, so it also shows that the map already knows a button made
        // by the drop.
        ITFTControl* there = tft->GetControlAt(c.cell.x(), c.cell.y());
        ASSERT_NE(there, nullptr);
        EXPECT_EQ(there->GetElemType(), TET_BUTTON);
        // The key editor linked to the designer gets the button's key as the target.
        TBUnitItemIdent* target = targetOf(drag);
        ASSERT_NE(target, nullptr);
        // The port carries the button's object ID cut to 16 bits, so the expected ID is cut the
        // same way.
        EXPECT_EQ(target->GetPort(), quint16(there->AsKRO()->AsBO()->GetID()));
        EXPECT_EQ(target->GetType(), 2);
        EXPECT_TRUE(controller->IsObjectSelected(EditOf(there)));
        // The hand-over runs the id of "Zoom in" without zooming.
        EXPECT_DOUBLE_EQ(view.zoom, 1.0);
    }
    // The new button has the button type's default size at the cell.
    EXPECT_EQ(tft->GetControlAt(10, 20)->GetRect(2), (TTFTRect{10, 20, 30, 30}));
    EXPECT_EQ(tft->GetControlAt(55, 5), button);
    EXPECT_EQ(tft->GetControlAt(85, 5), meter);
}

// The steps multiply, so one in and one out do not cancel: 1.0 becomes 1.1 and then 0.99. The
// reset ignores the current zoom and goes straight to the value for 180 pixels per inch.
TEST_F(TFTViewElems, ZoomStepsByATenthAndResetsToTheScreensPixelsPerInch)
{
    Open<TElemsAt180>(tft);
    view.zoom = 1.0;
    ASSERT_TRUE(Trigger(100));
    EXPECT_DOUBLE_EQ(view.zoom, 1.1);
    ASSERT_TRUE(Trigger(101));
    EXPECT_DOUBLE_EQ(view.zoom, 1.1 * 0.9);
    ASSERT_TRUE(Trigger(102));
    EXPECT_DOUBLE_EQ(view.zoom, 2.0);
}

} // namespace
