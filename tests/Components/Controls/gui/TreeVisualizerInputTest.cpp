// The user's side of a controller's tree view: the selection both ways without echoes, focus,
// the Delete and Escape keys, double clicks, check boxes and in-place editing with the
// controller's GUI lock.
#include "TreeVisualizerTestSupport.h"

#include "IVSTInplaceEdit.h"
#include "TVSTTreeModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace ectest;
using namespace Bo_ns;

namespace {

// The test tree with check boxes, a record of double clicks and of selection events.
class TCheckedTree : public TNamedTree
{
public:
    using TNamedTree::TNamedTree;
    int GetCheckType(IQuorEditObject*, int) override { return 1; }
    // Only "b" is checked. The 2 shows as Qt::Checked and the 0 as Qt::Unchecked; a null object
    // counts as unchecked.
    int GetCheckState(IQuorEditObject* object, int) override
    {
        return object && object->GetName() == "b" ? 2 : 0;
    }
    void OnObjectClick(int32_t index, int32_t column) override { clicks.push_back({index, column}); }
    // A null object is recorded as well: it is what arrives when nothing is selected.
    void OnSelectionEvent(IQuorEditObject* object, int) override { selectionEvents.push_back(object); }
    std::vector<std::pair<int32_t, int32_t>> clicks;
    std::vector<IQuorEditObject*> selectionEvents;
};

// A controller that edits its cells itself and records what it is asked.
class TEditingTree : public TNamedTree, public IVSTInplaceEdit
{
public:
    using TNamedTree::TNamedTree;
    // editLink is left untouched unless ownEditor is set, and the tree then makes its own editor.
    // The new line edit has no parent here; the tests later find it below the viewport.
    void CreateInplaceEditor(TVTFilterableStringTree*, IQuorEditObject* object, int, QWidget*& editLink) override
    {
        created.push_back(object);
        if (ownEditor) {
            editLink = new QLineEdit(QStringLiteral("own"));
            // The name is how a test tells this editor from the tree's own.
            editLink->setObjectName(QStringLiteral("own editor"));
        }
    }
    void InplaceEditing(TVTFilterableStringTree*, IQuorEditObject* object, int, bool& allowed) override
    {
        // The level is read during the question, which shows whether the view locks before it asks
        // or only afterwards.
        lockDuringAsk = GetGUILockLevel();
        asked.push_back(object);
        allowed = allow;
    }
    void InplaceEditChanged(TVTFilterableStringTree*, IQuorEditObject* object, int, QWidget* editor) override
    {
        // An editor that is not a line edit is recorded with an empty text.
        auto* line = qobject_cast<QLineEdit*>(editor);
        // The entry is stored before the throw, so a refused take still counts as one.
        taken.push_back({object, line ? line->text() : QString()});
        if (throwOnTake)
            throw std::runtime_error("refused");
    }
    // By default an edit is allowed, uses the tree's editor and is taken without an exception.
    bool allow = true;
    bool ownEditor = false;
    bool throwOnTake = false;
    uint32_t lockDuringAsk = 0;
    std::vector<IQuorEditObject*> created;
    std::vector<IQuorEditObject*> asked;
    std::vector<std::pair<IQuorEditObject*, QString>> taken;
};

class TreeInputTest : public TreeVisualizerTest
{
protected:
    QModelIndex Row(TVTFilterableStringTree& tree, const QString& text) { return IndexOfText(tree, text); }
    // The point is in viewport coordinates and the row must be visible, which is why tests that
    // click give the tree a size.
    QPoint Center(TVTFilterableStringTree& tree, const QString& text)
    {
        return tree.visualRect(Row(tree, text)).center();
    }
    static QStringList SelectedNames(TQuorEditControllerBase& c) { return EntryNames(*c.GetSelectedList()); }
    // One index per row is read, from column 0. Sorting makes the result independent of the order
    // in which rows were selected.
    static QStringList ViewSelection(TVTFilterableStringTree& tree)
    {
        QStringList names;
        for (const QModelIndex& index : tree.selectionModel()->selectedRows(0))
            names << index.data().toString();
        names.sort();
        return names;
    }
    uint32_t Flat(TQuorEditControllerBase& c, IQuorEditObject* object)
    {
        return uint32_t(c.IndexOfObject(object));
    }
};

} // namespace

// Selection.

TEST_F(TreeInputTest, AClickSelectsInTheControllerAndTheControllersSelectionShowsWithoutAnEcho)
{
    TVTFilterableStringTree tree;
    tree.resize(240, 200);
    auto c = ShowTree(tree);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, Center(tree, "c"));
    EXPECT_EQ(SelectedNames(*c), QStringList{"c"});
    // Counted after the click, so a later difference can only come from the controller's own
    // selection or from the refreshes.
    const int changes = c->selectChanges;

    // The controller selects on its own; the refresh writes the view and sends nothing back.
    c->ClearSelection(false);
    // Neither this call nor the clearing before it may raise selectChanges; the comparison below
    // covers them together with the refresh.
    c->Select(A(), false);
    c->GetVisualizer()->UpdateView(c.get());
    EXPECT_EQ(ViewSelection(tree), QStringList{"a"});
    EXPECT_EQ(SelectedNames(*c), QStringList{"a"});
    EXPECT_EQ(c->selectChanges, changes);

    // A node first made after the refresh, below collapsed ones, shows selected too.
    c->Select(A()->children[0]->children[0].get(), false);
    c->GetVisualizer()->UpdateView(c.get());
    // The outer node is opened first, since "a1" is looked up below it and "a1x" shows only once
    // both are open.
    tree.expand(tree.model()->index(0, 0));
    tree.expand(Row(tree, "a1"));
    EXPECT_EQ(ViewSelection(tree), QStringList{"a1x"});
    EXPECT_EQ(SelectedNames(*c), QStringList{"a1x"});
    EXPECT_EQ(c->selectChanges, changes);
}

TEST_F(TreeInputTest, ASelectedRootNodeThatWasNeverShownIsSelectedInTheView)
{
    TVTFilterableStringTree tree;
    auto c = ShowTree(tree);
    // The controller starts with its first element selected, so row 2 has to take the selection
    // over through the refresh alone.
    c->Select(C(), false);
    c->GetVisualizer()->UpdateView(c.get());
    EXPECT_TRUE(tree.selectionModel()->isSelected(tree.model()->index(2, 0)));
}

TEST_F(TreeInputTest, MultipleSelectionFollowsActionFiftyTwo)
{
    TVTFilterableStringTree tree;
    tree.resize(240, 200);
    auto single = ShowTree(tree);
    EXPECT_EQ(tree.selectionMode(), QAbstractItemView::SingleSelection);
    // The first controller is gone before the second one is built on another tree.
    single.reset();
    TVTFilterableStringTree other;
    other.resize(240, 200);
    TQuorEditCtrlBaseInit init;
    init.Control = &other;
    // Built by hand, because action 52 must be supported before Initialize and SetContext;
    // ShowTree returns only after the tree is set up.
    auto c = std::make_unique<TNamedTree>(nullptr, &init);
    c->root = &root;
    c->FSupportedActions.set(52);
    c->Initialize();
    c->SetEditMode(cmEdit);
    c->SetContext(context(), true, nullptr);
    EXPECT_EQ(other.selectionMode(), QAbstractItemView::ExtendedSelection);
    QTest::mouseClick(other.viewport(), Qt::LeftButton, {}, Center(other, "a"));
    // With Ctrl the click adds "c" and keeps "a". In single selection the result would be "c"
    // alone.
    QTest::mouseClick(other.viewport(), Qt::LeftButton, Qt::ControlModifier, Center(other, "c"));
    EXPECT_EQ(SelectedNames(*c), (QStringList{"a", "c"}));
    // Taking one out of the view takes it out of the controller.
    QTest::mouseClick(other.viewport(), Qt::LeftButton, Qt::ControlModifier, Center(other, "a"));
    EXPECT_EQ(SelectedNames(*c), QStringList{"c"});
}

// Focus and keys.

TEST_F(TreeInputTest, GettingTheFocusRaisesTheSelectionEventOfTheFirstSelectedObject)
{
    TVTFilterableStringTree tree;
    tree.resize(240, 200);
    auto c = ShowTree<TCheckedTree>(tree);
    // The controller selected its first element by itself.
    QFocusEvent first(QEvent::FocusIn, Qt::TabFocusReason);
    // The event is sent directly, so the test needs neither a shown window nor real keyboard
    // focus.
    QApplication::sendEvent(&tree, &first);
    // Exactly one event: showing the tree and the controller's own first selection raise none.
    ASSERT_EQ(c->selectionEvents.size(), 1u);
    EXPECT_EQ(c->selectionEvents[0], A());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, Center(tree, "c"));
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&tree, &focus);
    // Only the last entry is compared, so events raised by the click itself would not matter.
    EXPECT_EQ(c->selectionEvents.back(), C());
    c->ClearSelection(false);
    c->GetVisualizer()->UpdateView(c.get());
    QFocusEvent none(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&tree, &none);
    EXPECT_EQ(c->selectionEvents.back(), nullptr);
}

TEST_F(TreeInputTest, DeleteAndEscapeAskTheirActions)
{
    // Action 50 opens the Delete key and 7 is what then runs: with 7 alone nothing is executed.
    // Escape runs no action; with 51 it empties the selection, without 51 "c" stays. Delete leaves
    // "c" selected, as the test tree only records the action.
    const struct
    {
        const char* name;
        Qt::Key key;
        std::vector<TQuorEditControllerAction> supported;
        std::vector<TQuorEditControllerAction> executed;
        QStringList selectedAfter;
    } cases[] = {
        {"Delete with 50 and 7", Qt::Key_Delete, {50, 7}, {7}, {"c"}},
        {"Delete without 50", Qt::Key_Delete, {7}, {}, {"c"}},
        {"Escape with 51", Qt::Key_Escape, {51}, {}, {}},
        {"Escape without 51", Qt::Key_Escape, {}, {}, {"c"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        TVTFilterableStringTree tree;
        tree.resize(240, 200);
        auto c = ShowTree(tree);
        // Action 51 is taken out first, so that each case has it only when its own list names it.
        c->FSupportedActions.reset(51);
        for (TQuorEditControllerAction id : tc.supported)
            c->FSupportedActions.set(id);
        // The click gives each fresh tree the same start: "c" selected instead of the controller's
        // first element.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, Center(tree, "c"));
        QTest::keyClick(&tree, tc.key);
        EXPECT_EQ(c->executed, tc.executed);
        EXPECT_EQ(SelectedNames(*c), tc.selectedAfter);
    }
}

// Double clicks.

TEST_F(TreeInputTest, ADoubleClickSelectsTheRowAloneThenReportsTheClick)
{
    TVTFilterableStringTree tree;
    tree.resize(240, 300);
    auto c = ShowTree<TCheckedTree>(tree);
    // The selection starts on "a", so finding "c" afterwards proves that the double click moved
    // it.
    c->Select(A(), true);
    // The view's own press would select the row first; the double click alone must do it.
    c->GetVisualizer()->UpdateView(c.get());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(Center(tree, "c")), tree.viewport()->mapToGlobal(QPointF(Center(tree, "c"))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &dbl);
    EXPECT_EQ(SelectedNames(*c), QStringList{"c"});
    EXPECT_EQ(ViewSelection(tree), QStringList{"c"});
    // Whatever lock the double click takes must be given back by the time the event returns.
    EXPECT_EQ(c->GetGUILockLevel(), 0u);
    ASSERT_EQ(c->clicks.size(), 1u);
    // Without column definitions the cells are column -1.
    EXPECT_EQ(c->clicks[0], std::make_pair(int32_t(Flat(*c, C())), -1));

    // Empty space below the rows.
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, QPoint(20, 280));
    ASSERT_EQ(c->clicks.size(), 2u);
    // A click on no node is still reported, with -1 for both index and column, and the selection
    // on "c" stays.
    EXPECT_EQ(c->clicks[1], std::make_pair(-1, -1));
    EXPECT_EQ(SelectedNames(*c), QStringList{"c"});
}

TEST_F(TreeInputTest, ADoubleClickWithColumnsReportsTheColumnHit)
{
    TVTFilterableStringTree tree;
    tree.resize(300, 200);
    const TVSTHeaderInfo columns[] = {{"Name", 120, 1}, {"Upper", 80, 0}};
    // The columns are set up before the controller is attached, so its cells are numbered from 0
    // instead of -1.
    TVSTVisualizer::SetupColumns(&tree, columns, 2);
    auto c = ShowTree<TCheckedTree>(tree);
    const QModelIndex upper = tree.model()->index(1, 1);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(upper).center());
    ASSERT_FALSE(c->clicks.empty());
    // The second column reports 1, together with the index of B() in the controller's numbering.
    EXPECT_EQ(c->clicks.back(), std::make_pair(int32_t(Flat(*c, B())), 1));
}

// Check boxes.

TEST_F(TreeInputTest, ACheckBoxPostsItsOrdinalForTheSelection)
{
    // A click on an unselected row moves the selection when at most one row is selected: with "a"
    // selected, row 2 gives "c". With "a" and "b" selected, the same click leaves both and posts 2
    // for them. A click on a selected row changes no selection.
    const struct
    {
        const char* name;
        std::vector<int> selectedRows; // a, b, c by row
        int clickedRow;
        Qt::CheckState state;
        QStringList selectedAfter;
        uint32_t posted;
    } cases[] = {
        {"an unselected row alone becomes the selection", {}, 2, Qt::Checked, {"c"}, 2},
        {"one other selected row: the selection moves", {0}, 2, Qt::Unchecked, {"c"}, 0},
        {"two selected rows keep the selection", {0, 1}, 2, Qt::Checked, {"a", "b"}, 2},
        {"a selected row keeps it", {2}, 2, Qt::Unchecked, {"c"}, 0},
        {"the mixed state is ordinal 4", {1}, 1, Qt::PartiallyChecked, {"b"}, 4},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        TVTFilterableStringTree tree;
        auto c = ShowTree<TCheckedTree>(tree);
        // Several rows can be selected only with action 52, which the case with "a" and "b" needs.
        c->FSupportedActions.set(52);
        // The controller has selected its first element by itself; without clearing, "a" would be
        // part of each case.
        c->ClearSelection(false);
        for (int row : tc.selectedRows)
            c->Select(root.children[size_t(row)].get(), false);
        c->GetVisualizer()->UpdateView(c.get());
        const QModelIndex index = tree.model()->index(tc.clickedRow, 0);
        EXPECT_TRUE(tree.model()->flags(index) & Qt::ItemIsUserCheckable);
        // Writing the check role to the model takes the place of the mouse click on the box.
        tree.model()->setData(index, tc.state, Qt::CheckStateRole);
        EXPECT_EQ(SelectedNames(*c), tc.selectedAfter);
        // Posted, not sent: it arrives after the click's processing.
        EXPECT_TRUE(c->checkStates.empty());
        QCoreApplication::sendPostedEvents();
        // One message is expected for the whole selection, not one for each selected row.
        EXPECT_EQ(c->checkStates, std::vector<uint32_t>{tc.posted});
    }
}

TEST_F(TreeInputTest, CheckStatesShowFromTheControllerAndARefreshPostsNone)
{
    TVTFilterableStringTree tree;
    auto c = ShowTree<TCheckedTree>(tree);
    c->ClearSelection(false);
    EXPECT_EQ(tree.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(tree.model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Between Begin and End a change of a check box counts as the controller's own refresh, not as
    // the user's input.
    c->GetVisualizer()->BeginUpdateView(c.get());
    tree.model()->setData(tree.model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    c->GetVisualizer()->EndUpdateView(c.get());
    // Messages are posted, so an unwanted one would show up only after the queue is emptied.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(c->checkStates.empty());
    // Outside the bracket, ticking the unselected row "a" would have made it the selection.
    EXPECT_TRUE(SelectedNames(*c).isEmpty());
}

// In-place editing.

TEST_F(TreeInputTest, AnAllowedEditHoldsTheGUILockUntilItEnds)
{
    // Enter hands the text over once, Escape hands over nothing, and the controller's own editor
    // goes through the same path as the tree's.
    const struct
    {
        const char* name;
        Qt::Key end;
        bool ownEditor;
        std::vector<QString> taken;
    } cases[] = {
        {"Enter takes the text", Qt::Key_Return, false, {"renamed"}},
        {"Escape drops it", Qt::Key_Escape, false, {}},
        {"the controller's own editor", Qt::Key_Return, true, {"renamed"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        TVTFilterableStringTree tree;
        tree.resize(240, 200);
        auto c = ShowTree<TEditingTree>(tree);
        c->ownEditor = tc.ownEditor;
        tree.edit(tree.model()->index(2, 0));
        ASSERT_TRUE(tree.IsEditing());
        EXPECT_EQ(c->asked, std::vector<IQuorEditObject*>{C()});
        EXPECT_EQ(c->created, std::vector<IQuorEditObject*>{C()});
        // The lock is already held while the controller is asked. It is still 1 with the editor
        // open, so one edit takes exactly one lock.
        EXPECT_EQ(c->lockDuringAsk, 1u);
        EXPECT_EQ(c->GetGUILockLevel(), 1u);
        auto* editor = tree.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->objectName() == "own editor", tc.ownEditor);
        // The tree's own editor starts with the cell's text; the controller fills its own.
        EXPECT_EQ(editor->text(), tc.ownEditor ? "own" : "c");
        // Typing replaces the start text, so the editor must open with it selected: otherwise "c"
        // would become "crenamed".
        QTest::keyClicks(editor, "renamed");
        QTest::keyClick(editor, tc.end);
        // The line edit commits after its own key handling.
        QCoreApplication::processEvents();
        EXPECT_FALSE(tree.IsEditing());
        EXPECT_EQ(c->GetGUILockLevel(), 0u);
        std::vector<QString> taken;
        for (const auto& [object, text] : c->taken) {
            // Each handover must name the edited node; the texts are collected apart so that one
            // comparison covers both their number and their content.
            EXPECT_EQ(object, C());
            taken.push_back(text);
        }
        EXPECT_EQ(taken, tc.taken);
        // The tree's own text never reaches the node: the controller refreshes it.
        EXPECT_EQ(tree.model()->index(2, 0).data().toString(), "c");
    }
}

TEST_F(TreeInputTest, ARefusedEditDoesNotStartAndGivesTheLockBack)
{
    TVTFilterableStringTree tree;
    auto c = ShowTree<TEditingTree>(tree);
    c->allow = false;
    tree.edit(tree.model()->index(1, 0));
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(c->asked.size(), 1u);
    // The controller is asked before an editor is made, so a refusal leaves no editor to remove.
    // The lock taken for the question must still be released.
    EXPECT_TRUE(c->created.empty());
    EXPECT_EQ(c->GetGUILockLevel(), 0u);
}

TEST_F(TreeInputTest, AnExceptionWhileTakingTheEditIsLoggedAndTheEditEnds)
{
    // The capture starts before the edit so that the message is caught.
    CapturedControllerLog log;
    TVTFilterableStringTree tree;
    auto c = ShowTree<TEditingTree>(tree);
    c->throwOnTake = true;
    tree.edit(tree.model()->index(0, 0));
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The take was reached and then threw. The exception must stop in the view: the edit still
    // closes and the lock still goes back to 0.
    EXPECT_EQ(c->taken.size(), 1u);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(c->GetGUILockLevel(), 0u);
    EXPECT_TRUE(log.has("TVSTVisualizer::OnEditChanged - Unknown Exception!"));
}

TEST_F(TreeInputTest, WithoutTheInterfaceTheTreesOwnEditServesAndLeavesOtherLocksAlone)
{
    TVTFilterableStringTree tree;
    auto c = ShowTree(tree);
    // Somebody else holds a lock; the edit's end must not take it away.
    c->LockGUI();
    // Both ways of ending are tried on one tree, and the foreign lock must survive each of them.
    for (Qt::Key end : {Qt::Key_Return, Qt::Key_Escape}) {
        tree.edit(tree.model()->index(0, 0));
        ASSERT_TRUE(tree.IsEditing());
        auto* editor = tree.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, end);
        QCoreApplication::processEvents();
        // processEvents does not reliably carry out deferred deletes, so they are sent by hand.
        // Otherwise the second round's findChild could return the first round's editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(tree.IsEditing());
        EXPECT_EQ(c->GetGUILockLevel(), 1u);
    }
    c->UnlockGUI();
}

TEST_F(TreeInputTest, LeavingTheTreeCancelsTheEditUnlessAutoAcceptIsOn)
{
    for (bool autoAccept : {false, true}) {
        SCOPED_TRACE(autoAccept ? "auto accept" : "default");
        // Moving the focus needs an active window with a second widget to go to, so the tree is
        // placed in a real one here.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tree = new TVTFilterableStringTree(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(tree);
        layout->addWidget(other);
        window.resize(260, 300);
        auto c = ShowTree<TEditingTree>(*tree);
        if (autoAccept)
            tree->SetAutoAcceptEditChange(true);
        window.show();
        window.activateWindow();
        // Without an active window, setFocus would not deliver the focus change that ends the
        // edit.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        tree->edit(tree->model()->index(1, 0));
        auto* editor = tree->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // The editor must hold the focus first, or giving it to the other field would not count as
        // leaving the tree.
        editor->setFocus();
        editor->setText("left");
        other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_FALSE(tree->IsEditing());
        EXPECT_EQ(c->GetGUILockLevel(), 0u);
        // The edit ends both times; the setting decides only whether the text "left" is handed to
        // the controller.
        EXPECT_EQ(c->taken.size(), autoAccept ? 1u : 0u);
        // The controller goes first, since the window owns the tree and destroys it at the end of
        // the round.
        c.reset();
    }
}

TEST_F(TreeInputTest, ReleasingTheTreeDuringAnEditGivesTheLockBack)
{
    TVTFilterableStringTree tree;
    auto c = ShowTree<TEditingTree>(tree);
    tree.edit(tree.model()->index(0, 0));
    ASSERT_EQ(c->GetGUILockLevel(), 1u);
    // Detaching the tree ends the open edit as a cancel: nothing is taken, and the lock must not
    // stay behind on a controller that has lost its view.
    c->SetVisualControl(nullptr, 0);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(c->GetGUILockLevel(), 0u);
    EXPECT_TRUE(c->taken.empty());
}
