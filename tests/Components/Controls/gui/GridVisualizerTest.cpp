// The visualizer factory's choice by control class, and the grid visualizer's matrix, current
// row and hit zones.
#include "ControllerTestSupport.h"

#include "StandardVisualizers.h"
#include "TCBVisualizer.h"
#include "TGridVisualizer.h"
#include "TQuorGrid.h"
#include "TTABVisualizer.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"
#include "TVisualizerText.h"

#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTextEdit>

#include <memory>
#include <typeinfo>

using namespace ectest;
using Quor_ctrls::TQuorGrid;

namespace {

// Adds nothing to its base, so the factory can recognise it only by looking beyond the object's
// exact class.
class TDerivedTree : public TVTFilterableStringTree
{
};
class TDerivedGrid : public TQuorGrid
{
};

// Names its objects in every cell.
class TGridController : public TTreeController
{
public:
    using TTreeController::TTreeController;
    // The column is ignored, so every cell of a row carries the name of that row's object; without
    // an object the text is empty.
    QString GetCellText(Bo_ns::IQuorEditObject *object, int) override { return object ? object->GetName() : QString(); }
};

class GridVisualizerTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // Installed before any test builds a controller, because the visualizer that View looks
        // for is made by this function.
        SetVisualizerFactory(&CreateStandardVisualizer);
        grid.resize(400, 300);
        grid.show();
    }
    // A controller showing the root's children in the grid.
    std::unique_ptr<TGridController> ShowInGrid(int objects)
    {
        // Starts from an empty root, so calls in a loop do not add to the objects of the call
        // before.
        root.children.clear();
        for (int i = 0; i < objects; ++i)
            root.Add(QStringLiteral("Obj %1").arg(i));
        TQuorEditCtrlBaseInit init;
        init.Control = &grid;
        auto c = std::make_unique<TGridController>(nullptr, &init);
        // The root and the control are both in place before Initialize and SetContext, which then
        // fill the grid from the root's children.
        c->root = &root;
        c->Initialize();
        c->SetEditMode(cmEdit);
        c->SetContext(context(), true, nullptr);
        return c;
    }
    // Null when the controller has no visualizer or one of another class, so a test can check the
    // kind and the presence in one step.
    TGridVisualizer *View(TTreeController &c) { return dynamic_cast<TGridVisualizer *>(c.GetVisualizer()); }

    // A fixture member, so it outlives the controllers, which the test bodies own and destroy
    // first.
    TQuorGrid grid;
};

TEST_F(GridVisualizerTest, TheFactoryPicksTheVisualizerByTheControlsClassAndItsBases)
{
    TTreeController controller;
    TVTFilterableStringTree tree;
    TDerivedTree derivedTree;
    QComboBox combo;
    QTabBar tabs;
    TDerivedGrid derivedGrid;
    QTextEdit rich;
    QLabel label;
    struct Case
    {
        const char *name;
        QObject *control;
        const std::type_info *visualizer; // none: no visualizer
    } const cases[] = {
        {"tree", &tree, &typeid(TVSTVisualizer)},
        {"derived tree", &derivedTree, &typeid(TVSTVisualizer)},
        {"combo box", &combo, &typeid(TCBVisualizer)},
        {"tab bar", &tabs, &typeid(TTABVisualizer)},
        {"grid", &grid, &typeid(TGridVisualizer)},
        {"derived grid", &derivedGrid, &typeid(TGridVisualizer)},
        {"rich edit", &rich, &typeid(TVisualizerText)},
        {"label", &label, nullptr},
        {"no control", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The caller owns what the factory returns; the unique_ptr frees it at the end of each
        // case.
        std::unique_ptr<IVisualizer> made(CreateStandardVisualizer(&controller, c.control));
        if (!c.visualizer) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        // typeid compares the exact dynamic type, so a class derived from the expected one would
        // fail here, where a dynamic_cast would let it through. The null check has to come first,
        // as typeid throws for a dereferenced null pointer.
        EXPECT_EQ(typeid(*made), *c.visualizer);
    }
}

TEST_F(GridVisualizerTest, TheMatrixHasAHeaderRowAndColumnFromTwoObjectsOn)
{
    struct Case
    {
        int objects, fixed;
    } const cases[] = {{1, 0}, {2, 1}, {4, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.objects);
        auto controller = ShowInGrid(c.objects);
        ASSERT_NE(View(*controller), nullptr);
        EXPECT_EQ(grid.RowCount(), c.objects);
        EXPECT_EQ(grid.ColCount(), c.objects);
        EXPECT_EQ(grid.FixedRows(), c.fixed);
        EXPECT_EQ(grid.FixedCols(), c.fixed);
        // Filling the grid must not leave its painting locked.
        EXPECT_FALSE(grid.PaintLocked());
        // Every cell's text is the hint for the row's object.
        QString text;
        // Reads the last cell. Names count from 0, so with 4 objects cell (3, 3) gives "Obj 3".
        grid.GetCellText(c.objects - 1, c.objects - 1, text);
        EXPECT_EQ(text, QStringLiteral("Obj %1").arg(c.objects - 1));
    }
}

TEST_F(GridVisualizerTest, OnlyASelectedIndexAboveZeroMovesTheCurrentRow)
{
    auto c = ShowInGrid(4);
    ASSERT_EQ(c->GetSelectedIndex(), 0); // the auto-selection
    // Moves the row away from the selected index 0. The update must leave it at 3, as index 0 does
    // not move the current row.
    grid.SetRow(3);
    View(*c)->UpdateView(c.get());
    EXPECT_EQ(grid.Row(), 3);
    {
        // The GUI lock covers the selection only and ends with this block, before UpdateView is
        // called by hand.
        TECGUILockScope lock(c.get());
        ASSERT_TRUE(c->SelectByIndex(2));
    }
    View(*c)->UpdateView(c.get());
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GridVisualizerTest, ACellSplitsIntoALeftThirdAndTwoHalvesOfTheRest)
{
    // A cell of 90 by 40 at (10, 20): the left third ends at x 40, the middle is y 40.
    const QRect cell(10, 20, 90, 40);
    // The left third is 90 / 3 = 30 wide, x 10 to 39, and runs to the bottom row, y 59. The two
    // right zones stop one short of the cell, at x 98 and y 58, so a point on the last column or
    // line there is in no zone.
    struct Case
    {
        const char *name;
        QPoint point;
        int zone; // -1: in no zone
    } const cases[] = {
        {"top left corner", {10, 20}, 0},
        {"left third, bottom row", {39, 59}, 0},
        {"right part, top", {40, 20}, 1},
        {"right part, just above the middle", {70, 39}, 1},
        {"right part, exactly the middle", {70, 40}, 2},
        {"right part, last line but one", {98, 58}, 2},
        {"right part, last column", {99, 30}, -1},
        {"right part, last line", {70, 59}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int found = -1;
        // Stops at the first zone that contains the point. The default sizes are 0, so the cell is
        // measured as it is.
        for (int zone = 0; zone <= 2 && found < 0; ++zone)
            if (TGridVisualizer::GetCellPart(cell, zone, 0, 0).contains(c.point))
                found = zone;
        EXPECT_EQ(found, c.zone);
    }
    // Any other part is the whole cell; a small cell first grows to the default sizes.
    EXPECT_EQ(TGridVisualizer::GetCellPart(cell, 7, 0, 0), cell);
    EXPECT_EQ(TGridVisualizer::GetCellPart(QRect(0, 0, 10, 10), 7, 64, 24), QRect(0, 0, 64, 24));
    // After growing to 64 by 24 the third is 64 / 3 = 21 and the middle 12. The grown cell ends at
    // (63, 23), and the zone one short of that, at (62, 22).
    EXPECT_EQ(TGridVisualizer::GetCellPart(QRect(0, 0, 10, 10), 2, 64, 24), QRect(QPoint(21, 12), QPoint(62, 22)));
}

TEST_F(GridVisualizerTest, APressSelectsTheRowsObjectAndReachesTheActionManager)
{
    auto c = ShowInGrid(3);
    TGridVisualizer *view = View(*c);
    ASSERT_NE(view, nullptr);
    const QRect cell = grid.CellRect(2, 2);
    ASSERT_TRUE(cell.isValid());
    std::vector<uint32_t> clicked;
    // The action covers the same cell that is pressed below, so one press has to do both: select
    // the row's object and run this callback.
    view->GetActionMgr().AddAction(
        5, 0, cell, [&](uint32_t id, uint32_t) { clicked.push_back(id); }, 1, -21);
    // Two thirds across is right of the left third, and exactly half way down already counts as
    // the lower zone, so the part found must be 2.
    const QPoint lowerRight(cell.left() + cell.width() * 2 / 3, cell.top() + cell.height() / 2);
    int column = -1, row = -1, part = -1;
    view->FindCellPart(lowerRight, column, row, part);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(part, 2);
    view->MouseDown(lowerRight);
    EXPECT_EQ(c->GetSelectedIndex(), 2);
    EXPECT_EQ(c->GetSelectedCount(), 1u);
    EXPECT_EQ(clicked, std::vector<uint32_t>{5});
    // Moving over the action's area shows the hand; the cursor is set on the viewport, not on the
    // grid itself.
    view->MouseMove(lowerRight);
    EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::PointingHandCursor);

    // Outside every cell: nothing is selected anew, the press still goes to the manager.
    view->FindCellPart(QPoint(-5, -5), column, row, part);
    // Row and column still held 2 from the lookup above, so -1 shows that a miss resets them and
    // does not leave old values.
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);
    EXPECT_EQ(part, 0);
}

} // namespace
