// Drag and drop in a controller's tree view, through the view's direct path (a platform drag loop
// cannot run offscreen): the probe before a drag, the start, the targets under the mouse, the
// controller's answer, drops on the Add placeholder and releases near the start, and the private
// drag data that the program alone understands.
#include "TreeVisualizerTestSupport.h"

#include "TQuorDragMimeData.h"
#include "TVSTTreeModel.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>

using namespace ectest;
using namespace Bo_ns;

namespace {

// Records what the drag probe carries.
class TDragTree : public TNamedTree
{
public:
    using TNamedTree::TNamedTree;
    // The names are noted before the base class answers, so a refused query is recorded too. A
    // query for 54 without a drag object leaves no entry.
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override
    {
        if (action == 54 && params) {
            probes << EntryNames(params->Objects()).join(",");
        }
        return TNamedTree::IsActionEnabled(action, params);
    }
    // This name turns up in the placeholder's text, "Drop here to Add new Node ...", which the
    // drop test compares.
    QString GetElementName() override { return QStringLiteral("Node"); }
    QStringList probes;
};

class TreeDragTest : public TreeVisualizerTest
{
protected:
    // The controller holds the caller's tree by plain pointer. The tests declare the tree first,
    // so the controller is destroyed before it.
    std::unique_ptr<TDragTree> ShowDrag(TVTFilterableStringTree& tree, std::initializer_list<int> actions,
                                        bool withPlaceholder = false)
    {
        // The tests aim at row rectangles inside this area, and the point at y = 290 needs the
        // height of 300 to lie below the rows.
        tree.resize(260, 300);
        TQuorEditCtrlBaseInit init;
        init.Control = &tree;
        auto c = std::make_unique<TDragTree>(nullptr, &init);
        c->root = &root;
        for (int a : actions)
            c->FSupportedActions.set(size_t(a));
        // A copy is changed and set back whole, so the other options keep their values.
        TQuorECOptions options = *c->GetOptions();
        options.set(15, withPlaceholder);
        c->SetOptions(options);
        c->Initialize();
        c->SetEditMode(cmEdit);
        c->SetContext(context(), true, nullptr);
        return c;
    }
    // The point is in viewport coordinates, which the mouse events and the drag calls share. dx
    // moves it sideways within the same top-level row.
    QPoint RowPoint(TVTFilterableStringTree& tree, int row, int dx = 0)
    {
        return tree.visualRect(tree.model()->index(row, 0)).center() + QPoint(dx, 0);
    }
    static QStringList Carried(TQuorEditCtrlDragObject* drag) { return EntryNames(drag->Objects()); }
};

} // namespace

TEST_F(TreeDragTest, TheProbeCarriesTheNodeOutsideTheSelectionAndAsksActionFiftyFour)
{
    // The view starts with "a" selected. For row 2, action 52 adds the node to the selection
    // ("a,c"); without 52 the node goes alone ("c"). Row 0 is already selected and must not appear
    // twice.
    const struct
    {
        const char* name;
        std::vector<int> actions;
        int row;
        const char* probe;
        bool allowed;
    } cases[] = {
        {"single selection: the node alone", {54}, 2, "c", true},
        {"several may be selected: the selection and the node", {52, 54}, 2, "a,c", true},
        {"on the selected node: the selection", {54}, 0, "a", true},
        {"without action 54 no drag", {}, 2, "c", false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        TVTFilterableStringTree tree;
        auto c = ShowDrag(tree, {});
        // These actions arrive after the tree is shown, so the probe must use what is supported at
        // that moment.
        for (int a : tc.actions)
            c->FSupportedActions.set(size_t(a));
        ASSERT_EQ(c->GetSelectedCount(), 1u); // "a", chosen by the controller
        TVSTVisualizer* view = View(*c);
        TVSTNode* node = tree.Model()->NodeOf(tree.model()->index(tc.row, 0));
        EXPECT_EQ(view->OnTreeDragAllowed(node, -1), tc.allowed);
        ASSERT_FALSE(c->probes.isEmpty());
        // In the case without action 54 the drag is refused, yet the question was still asked with
        // "c" in the drag object.
        EXPECT_EQ(c->probes.last(), tc.probe);
        // The probe leaves nothing behind.
        EXPECT_TRUE(Carried(c->GetOwnDragObject()).isEmpty());
    }
}

TEST_F(TreeDragTest, AStartRecordsThePressAndThePositionOfTheDraggedObject)
{
    TVTFilterableStringTree tree;
    auto c = ShowDrag(tree, {54});
    TVSTVisualizer* view = View(*c);
    const QPoint press = RowPoint(tree, 2);
    // The button is already up when the drag starts, so the start point must come from the stored
    // press and not from the current mouse state.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, press);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, press);
    EXPECT_EQ(view->GetMouseDownPos(), press);
    TQuorEditCtrlDragObject* drag = view->TreeStartDrag();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(Carried(drag), QStringList{"c"});
    EXPECT_EQ(drag->StartPoint(), press);
    EXPECT_EQ(drag->StartPos().Column, -1);
    // Index uses the controller's own numbering, while ListIndex is 2 for the row that was
    // pressed. Level 0 is the top level.
    EXPECT_EQ(drag->StartPos().Index, c->IndexOfObject(C()));
    EXPECT_EQ(drag->StartPos().ListIndex, 2);
    EXPECT_EQ(drag->StartPos().Level, 0);
    // The end of the drag gives the object back empty.
    view->TreeDragEnded(nullptr);
    // The same pointer is read after the end, so the drag object must outlive the drag and lose
    // only its contents.
    EXPECT_TRUE(Carried(drag).isEmpty());
}

TEST_F(TreeDragTest, TargetsFollowTheNodeUnderTheMouseAndTheControllerAnswers)
{
    TVTFilterableStringTree tree;
    auto c = ShowDrag(tree, {54});
    TVSTVisualizer* view = View(*c);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, RowPoint(tree, 0));
    TQuorEditCtrlDragObject* drag = view->TreeStartDrag();
    ASSERT_NE(drag, nullptr);
    // Moving inside the view needs action 53.
    EXPECT_FALSE(view->OnTreeDragOver(drag, {}, dsDragEnter, RowPoint(tree, 2)));
    // The answer was no, but the target and the hit index are set all the same: finding the target
    // does not depend on permission.
    ASSERT_EQ(drag->Targets().Size(), 1);
    EXPECT_EQ(drag->Targets()[0].GetEditObject(), C());
    EXPECT_EQ(drag->GetHitIndex(), c->IndexOfObject(C()));
    c->FSupportedActions.set(53);
    // Within one node the targets stay as they are (a mark added here survives).
    drag->AddTarget(B(), 1, nullptr);
    EXPECT_TRUE(view->OnTreeDragOver(drag, {}, dsDragMove, RowPoint(tree, 2, 10)));
    // C() from the first call plus the added B() make 2. A rebuild on this move would have left 1.
    EXPECT_EQ(drag->Targets().Size(), 2);
    // Another node rebuilds them, leaving the tree empties them.
    view->OnTreeDragOver(drag, {}, dsDragMove, RowPoint(tree, 0));
    ASSERT_EQ(drag->Targets().Size(), 1);
    EXPECT_EQ(drag->Targets()[0].GetEditObject(), A());
    // The point given is (0, 0), so the leave state has to clear the targets whatever the position
    // says.
    view->OnTreeDragOver(drag, {}, dsDragLeave, QPoint());
    EXPECT_EQ(drag->Targets().Size(), 0);
    EXPECT_EQ(drag->GetHitIndex(), -1);
    // Empty space below the rows: no target.
    view->OnTreeDragOver(drag, {}, dsDragMove, QPoint(20, 290));
    EXPECT_EQ(drag->Targets().Size(), 0);
    EXPECT_EQ(drag->GetHitIndex(), -1);
}

TEST_F(TreeDragTest, ADropOnTheAddPlaceholderRunsTheAddAndAReleaseNearTheStartNothing)
{
    // The distance is an application setting, so the test reads it instead of assuming a number.
    const int threshold = QApplication::startDragDistance();
    const struct
    {
        const char* name;
        // -2 takes the drag's start point plus the offset; 0 and above name a row directly.
        int dropRow; // -1: the placeholder row
        QPoint offsetFromStart;
        std::vector<TQuorEditControllerAction> executed;
    } cases[] = {
        {"on the placeholder", -1, QPoint(), {1}},
        {"on an element: no placeholder action", 1, QPoint(), {}},
        {"within the drag distance: no drop", -2, QPoint(threshold, threshold), {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        TVTFilterableStringTree tree;
        auto c = ShowDrag(tree, {1, 54}, true);
        TVSTVisualizer* view = View(*c);
        const int rows = tree.model()->rowCount();
        // The placeholder counts as the last top-level row. Checking its text first makes sure
        // that the drop hits it and not an element.
        ASSERT_EQ(tree.model()->index(rows - 1, 0).data().toString(), "Drop here to Add new Node ...");
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, RowPoint(tree, 0));
        TQuorEditCtrlDragObject* drag = view->TreeStartDrag();
        ASSERT_NE(drag, nullptr);
        const QPoint at = tc.dropRow == -2 ? drag->StartPoint() + tc.offsetFromStart
                                           : RowPoint(tree, tc.dropRow == -1 ? rows - 1 : tc.dropRow);
        // The drop follows an enter at the same point, as in a real drag, so the targets are set
        // before it.
        view->OnTreeDragOver(drag, {}, dsDragEnter, at);
        view->OnTreeDragDrop(drag, {}, at);
        EXPECT_EQ(c->executed, tc.executed);
        view->TreeDragEnded(&tree);
    }
}

TEST_F(TreeDragTest, OnlyTheProgramsOwnDragDataIsTakenAndItIsNeverSerialised)
{
    TVTFilterableStringTree tree;
    auto c = ShowDrag(tree, {53, 54});
    TVSTVisualizer* view = View(*c);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, RowPoint(tree, 0));
    TQuorEditCtrlDragObject* drag = view->TreeStartDrag();
    ASSERT_NE(drag, nullptr);

    // The object travels as a pointer inside the process. The format name only announces it, and
    // asking for its bytes gives an empty array.
    TQuorDragMimeData own(drag);
    EXPECT_EQ(own.formats(), QStringList{"application/x-quor-drag-object"});
    EXPECT_TRUE(own.data("application/x-quor-drag-object").isEmpty());
    EXPECT_EQ(TQuorDragMimeData::DragObject(&own), drag);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.txt")});
    files.setText("text");
    EXPECT_EQ(TQuorDragMimeData::DragObject(&files), nullptr);
    // Action 53 is supported and the point is on a row, so the missing drag object is the reason
    // for this refusal.
    EXPECT_FALSE(view->OnTreeDragOver(nullptr, {}, dsDragEnter, RowPoint(tree, 1)));

    // Through the view's events: files from outside are refused, the program's drag is taken.
    const QPoint at(RowPoint(tree, 2));
    QDragEnterEvent foreign(at, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &foreign);
    EXPECT_FALSE(foreign.isAccepted());
    QDragEnterEvent ours(at, Qt::MoveAction, &own, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &ours);
    EXPECT_TRUE(ours.isAccepted());
    // Accepting alone would not show that the event reached the drag object; the hit index on C()
    // does.
    EXPECT_EQ(drag->GetHitIndex(), c->IndexOfObject(C()));
}
