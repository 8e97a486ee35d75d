// Copy, cut and paste through the edit clipboard, moves of the selection and sorts, over the fonts
// of a project made with the seed database; the undo operation of each ends on every path.
#include "SeedFontsControllerTest.h"

#include "IQuorEditControllerFactory.h"
#include "TQuorEditClipboard.h"
#include "TQuorEditControllerBlockObject.h"
#include "TQuorEditCtrlDragObject.h"

#include "BVVector.h"
#include "BlockObject.h"
#include "IUndoManager.h"
#include "KRObjectVec.h"

#include <stdexcept>

using namespace ectest;
using namespace Bo_ns;

namespace {

// Kind id the list reports as its controller type. The factory compares the requested kind with
// it, so both must use this one constant or no controller would be made for removing cut fonts.
constexpr uint32_t kFontsKind = 0x01120098;

// Takes its behaviour from the block-object controller and adds switches that make a step count,
// throw or refuse. Each override does its own check first and then calls the base, so with the
// switches at their defaults adding and moving run the base code unchanged.
class TFontsList : public TQuorEditControllerBlockObject
{
public:
    using TQuorEditControllerBlockObject::TQuorEditControllerBlockObject;
    uint32_t GetControllerTypeID() override { return kFontsKind; }
    QString GetCellText(IQuorEditObject *object, int) override { return object ? object->GetName() : QString(); }
    QString GetElementName() override { return QStringLiteral("Font"); }
    bool CanPasteTo(IBlockObject *target) override
    {
        // Counted before the base is asked, so a test can tell an answer that was worked out anew
        // from one the controller had kept.
        ++pasteChecks;
        return TQuorEditControllerBlockObject::CanPasteTo(target);
    }
    bool DoAddElement(IQuorEditObject *&object, TQuorEditCtrlDragObject *params, void *source) override
    {
        if (addThrows)
            throw std::runtime_error("no room");
        // Refusal goes by the name of the source, and only when there is one: an element added
        // without a source gets past this test. Returning false, unlike throwing, lets the paste
        // go on with the remaining sources.
        if (source && refuseSource == static_cast<IQuorEditObject *>(source)->GetName())
            return false;
        return TQuorEditControllerBlockObject::DoAddElement(object, params, source);
    }
    void DoMoveObject(uint32_t from, uint32_t to, int16_t level) override
    {
        if (moveThrows)
            throw std::runtime_error("stuck");
        TQuorEditControllerBlockObject::DoMoveObject(from, to, level);
    }
    ISortableContainer *GetSortableContainerOf(int16_t level) override
    {
        // Only level 0 can have an order; for other levels the null answer means there is nothing
        // to sort by.
        return level == 0 ? sortable : nullptr;
    }
    // As the project-data controllers do: a paste saves the vector it adds to.
    IBlockObject *GetActionUndoObject(TQuorEditControllerAction action) override
    {
        return action == 4 ? GetElementContainer() : TQuorEditControllerBlockObject::GetActionUndoObject(action);
    }
    // Stores a bare pointer. The fixture owns the clipboard and must keep it alive longer than the
    // controller.
    void SetClipboard(IQuorEditClipboard *clipboard) { FClipboard = clipboard; }
    using TQuorEditControllerBase::FOptions;
    using TQuorEditControllerBase::FSupportedActions;
    int pasteChecks = 0;
    bool addThrows = false;
    bool moveThrows = false;
    QString refuseSource;
    // Not owned. A test that points this at a local vector has to set it back to null before that
    // vector goes.
    ISortableContainer *sortable = nullptr;
};

// Makes the fonts controller the clipboard asks for to remove cut fonts.
class TFontsFactory : public IQuorEditControllerFactory
{
public:
    // Answers null for a kind it does not know. The new controller has no parent, so it lives
    // until it is handed to ReleaseController, and its actions are set before Initialize, the same
    // order the fixture keeps for the controller under test.
    IQuorEditController *CreateController(IQuorEC_Container *, uint32_t kind, TQuorEditCtrlBaseInit *init) override
    {
        if (kind != kFontsKind)
            return nullptr;
        auto *c = new TFontsList(nullptr, init);
        c->FSupportedActions.set(7);
        c->FSupportedActions.set(52);
        c->Initialize();
        return c;
    }
    bool ReleaseController(IQuorEC_Container *, IQuorEditController *controller) override
    {
        // Counterpart of the new in CreateController: the object is deleted through GetSelf, not
        // through the interface pointer.
        delete controller->GetSelf();
        return true;
    }
    IQuorEC_Container *CreateContainer(QObject *) override { return nullptr; }
    void DeleteContainer(IQuorEC_Container *) override {}
};

class PasteMoveSortTest : public SeedFontsControllerTest<TFontsList>
{
protected:
    void Prepare(TFontsList &c) override
    {
        // The clipboard is given the address of the factory, which is why the factory is declared
        // before it: members are destroyed in reverse order, so the factory goes last.
        clipboard = std::make_unique<TQuorEditClipboard>(&factory, nullptr);
        for (int action : {1, 3, 4, 5, 7, 52, 53})
            c.FSupportedActions.set(action);
        c.SetClipboard(clipboard.get());
    }
    void TearDown() override
    {
        // The controller goes first because it holds a bare pointer to the clipboard. The base
        // class resets it once more, which does nothing on an empty pointer.
        controller.reset();
        clipboard.reset();
        SeedFontsControllerTest<TFontsList>::TearDown();
    }
    // Names the first objects by position and leaves later ones as they are. There must be at
    // least as many objects as names.
    void NameFonts(const QStringList &names)
    {
        for (int i = 0; i < names.size(); ++i)
            controller->GetObject(nullptr, uint32_t(i))->SetName(names[i]);
    }
    // Gives an empty string when the history has no steps, so a comparison fails with a message
    // where indexing an empty list would be invalid.
    QString LastStep() { return Steps().value(0); }

    TFontsFactory factory;
    std::unique_ptr<TQuorEditClipboard> clipboard;
};

} // namespace

TEST_F(PasteMoveSortTest, CopyAndPasteAddsOneFontPerCopiedFontInOneStep)
{
    SelectOnly({0, 1});
    ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
    EXPECT_EQ(clipboard->GetDescription(), "(2 Elements)");
    EXPECT_EQ(clipboard->GetMode(), 3);
    ASSERT_TRUE(controller->ExecuteAction(4, nullptr));
    // The seed project has 11 fonts; two copies make 13.
    EXPECT_EQ(fonts->Size(), 13u);
    EXPECT_EQ(clipboard->GetCount(), 2u); // a copy stays for the next paste
    EXPECT_EQ(LastStep(), "Copy/Paste Font");
    EXPECT_TRUE(undo->IsIdle());

    // An empty selection copies nothing and empties the clipboard.
    controller->ClearSelection(true);
    controller->CopyToClipboard();
    EXPECT_EQ(clipboard->GetCount(), 0u);
    EXPECT_EQ(clipboard->GetDescription(), "");
}

TEST_F(PasteMoveSortTest, CutFontsGoOnlyWhenPastedAndOneThatCouldNotBeAddedStays)
{
    SelectOnly({2, 3});
    ASSERT_TRUE(controller->ExecuteAction(5, nullptr));
    EXPECT_EQ(fonts->Size(), 11u); // a cut removes nothing yet
    EXPECT_EQ(clipboard->GetDescription(), "(2 Elements)");
    controller->refuseSource = "TFT 4";
    ASSERT_TRUE(controller->ExecuteAction(4, nullptr));
    // One new font for TFT 3, which went from its place; TFT 4 could not be added and stays.
    EXPECT_EQ(fonts->Size(), 11u);
    // Eleven fonts, plus one added, minus one removed, makes eleven again. The search stops before
    // the last place, because the font added there may bear the same name as its source.
    EXPECT_FALSE(Names().mid(0, 10).contains("TFT 3"));
    EXPECT_TRUE(Names().contains("TFT 4"));
    // Unlike a copy, a cut is used up by its paste, even though one of its two sources was
    // refused.
    EXPECT_EQ(clipboard->GetCount(), 0u);
    EXPECT_EQ(LastStep(), "Cut/Paste Font");
    EXPECT_TRUE(undo->IsIdle());
}

TEST_F(PasteMoveSortTest, WithReplaceEachSourceGoesIntoTheNextSelectedObjectThenNewOnes)
{
    // Prepare leaves action 6 out, so the other tests paste without replacing; here it is switched
    // on for the selected target.
    controller->FSupportedActions.set(6);
    SelectOnly({0, 1, 2});
    controller->CopyToClipboard();
    SelectOnly({5});
    ASSERT_TRUE(controller->Paste(nullptr));
    // One target took the first source; the other two sources became new fonts.
    EXPECT_EQ(fonts->Size(), 13u);
}

TEST_F(PasteMoveSortTest, APasteThatThrowsStillFinishesItsUndoOperation)
{
    SelectOnly({0});
    controller->CopyToClipboard();
    controller->addThrows = true;
    // The exception does not reach the caller: ExecuteAction turns it into false. The undo
    // operation and the GUI lock that were opened for the paste have to be closed on this path as
    // well.
    EXPECT_FALSE(controller->ExecuteAction(4, nullptr));
    EXPECT_TRUE(undo->IsIdle());
    EXPECT_FALSE(controller->IsGUILocked());
    EXPECT_EQ(fonts->Size(), 11u);
}

TEST_F(PasteMoveSortTest, ThePasteAnswerIsAskedOncePerClipboardChange)
{
    EXPECT_FALSE(controller->CanPasteHere());
    SelectOnly({0});
    controller->CopyToClipboard();
    // Read after the copy, since the calls made up to here do not matter; only the differences
    // from this count are checked.
    const int before = controller->pasteChecks;
    EXPECT_TRUE(controller->CanPasteHere());
    EXPECT_TRUE(controller->CanPasteHere());
    EXPECT_EQ(controller->pasteChecks, before + 1);
    // Clearing is a change of the clipboard too, so the kept answer no longer counts and exactly
    // one more check follows.
    clipboard->Clear();
    EXPECT_FALSE(controller->CanPasteHere());
    EXPECT_EQ(controller->pasteChecks, before + 2);
}

// The distance is target minus anchor, cut so that no selected entry leaves the list. With b and d
// selected, target 3 and anchor 1 give +2: b goes from 1 to 3 and d from 3 to 5. Target 0 and
// anchor 3 give -3, but b at index 1 can go up by one only, so both move by -1.
TEST_F(PasteMoveSortTest, MovesByADistanceAreClampedAtTheEnds)
{
    const QStringList seven{"a", "b", "c", "d", "e", "f", "g"};
    const struct
    {
        std::initializer_list<uint32_t> selected;
        int32_t target, anchor;
        QStringList after;
    } cases[] = {
        {{5, 6}, 8, 5, seven}, // the last entry clamps the distance to 0
        {{1, 3}, 3, 1, {"a", "c", "e", "b", "f", "d", "g"}},
        {{1, 3}, 0, 3, {"b", "a", "d", "c", "e", "f", "g"}}, // clamped to -1 by the first
        {{0}, -1, 0, {"b", "c", "d", "e", "f", "g", "a"}},    // a negative target: to the end
    };
    // Leaves as many fonts as there are names, which makes 6 the last index, the bound for moves
    // towards the end.
    while (fonts->Size() > 7)
        fonts->Delete(fonts->GetByIndex(7));
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.after.join(',').toStdString());
        // The fonts were deleted from the vector directly, so the controller has to read its list
        // again before indices are used. Naming by position then gives every case the order a to
        // g, whatever the case before left behind.
        controller->UpdateObjectsList();
        NameFonts(seven);
        SelectOnly(tc.selected);
        controller->MoveSelectionTo(tc.target, tc.anchor);
        EXPECT_EQ(Names(), tc.after);
        EXPECT_TRUE(undo->IsIdle());
    }
    EXPECT_EQ(LastStep(), "Move Font");
}

TEST_F(PasteMoveSortTest, MoveSelectionToTheEndKeepsTheOrderAndAThrowClosesTheStep)
{
    while (fonts->Size() > 5)
        fonts->Delete(fonts->GetByIndex(5));
    controller->UpdateObjectsList();
    NameFonts({"a", "b", "c", "d", "e"});
    SelectOnly({0, 2});
    // A target of -1 means the end. The chosen a and c arrive there in their old order, behind b,
    // d and e.
    EXPECT_TRUE(controller->MoveSelection(-1));
    EXPECT_EQ(Names(), (QStringList{"b", "d", "e", "a", "c"}));
    EXPECT_EQ(LastStep(), "Move Font");

    controller->moveThrows = true;
    SelectOnly({0});
    // In contrast to a paste run through ExecuteAction, a failing move passes its exception on to
    // the caller, but only after the undo operation has ended. Both ways of moving are tried.
    EXPECT_THROW(controller->MoveSelection(3), std::runtime_error);
    EXPECT_TRUE(undo->IsIdle());
    EXPECT_THROW(controller->MoveSelectionTo(2, 0), std::runtime_error);
    EXPECT_TRUE(undo->IsIdle());
}

TEST_F(PasteMoveSortTest, MovingOntoTheAddRowStopsAtTheLastFont)
{
    TQuorECOptions options = *controller->GetOptions();
    options.set(15);
    controller->SetOptions(options);
    controller->UpdateObjectsList();
    // With option 15 set, the index just past the eleven fonts, 11, is the placeholder row.
    ASSERT_TRUE(controller->IsPlaceholderIndex(11));
    SelectOnly({0});
    EXPECT_TRUE(controller->MoveSelection(-1));
    // The end of the move is index 10, the last real font, and not the placeholder behind it.
    EXPECT_EQ(Names().value(10), "TFT 1");
    EXPECT_TRUE(undo->IsIdle());
}

TEST_F(PasteMoveSortTest, SortsByNameInBothDirectionsWithTheirCaptions)
{
    while (fonts->Size() > 4)
        fonts->Delete(fonts->GetByIndex(4));
    controller->UpdateObjectsList();
    NameFonts({"Mid", "alpha", "Zed", "Beta"});
    controller->SortAscending();
    EXPECT_EQ(Names(), (QStringList{"Beta", "Mid", "Zed", "alpha"})); // code units: capitals first
    EXPECT_EQ(LastStep(), "Sort Font's by name in ascending order");
    controller->SortDescending();
    EXPECT_EQ(Names(), (QStringList{"alpha", "Zed", "Mid", "Beta"}));
    EXPECT_EQ(LastStep(), "Sort Font's by name in descending order");
}

TEST_F(PasteMoveSortTest, SortModesAddTheMoveActionOnlyWhenItWasMissing)
{
    for (bool hadMove : {false, true}) {
        SCOPED_TRACE(hadMove);
        // Overrides what Prepare set, as otherwise the case without the move action would not
        // occur.
        controller->FSupportedActions.set(53, hadMove);
        controller->SetSortMode(2, 0);
        EXPECT_TRUE(controller->IsActionSupported(53));
        // The state flag records that the sort mode itself added the action. Clearing the mode can
        // therefore take away just what it added and leave an action that was there before.
        EXPECT_EQ((controller->GetState() & TQuorEditControllerBase::esSortAddedMove) != 0, !hadMove);
        EXPECT_EQ(controller->GetSortMode(0), 2u);
        controller->ClearSortMode(-1);
        EXPECT_EQ(controller->GetSortMode(0), 0u);
        EXPECT_EQ(controller->IsActionSupported(53), hadMove);
    }
}

TEST_F(PasteMoveSortTest, AListFollowsTheOrderOfItsValueVectorUnknownKeysLast)
{
    TBVVector<quint32> order(fonts->GetBlockObject(), 200, u"Order", 0);
    // Appending keeps the order 7, 3, 5. The list below holds 5, 9 and 7: key 3 has no entry and
    // is passed over, and 9 is not in the vector, so it goes behind the known ones and the result
    // is 7, 5, 9.
    for (quint32 v : {7u, 3u, 5u})
        order.Insert(BO_END_POS, v);
    controller->sortable = &order;
    TObjectsList list;
    for (qint32 key : {5, 9, 7})
        list.Add(TListObject(key, QString::number(key)));
    controller->SortObjectList(&list, 0);
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list[0].GetValue(), 7);
    EXPECT_EQ(list[1].GetValue(), 5);
    EXPECT_EQ(list[2].GetValue(), 9);
    // Without a value vector for the level the list stays as it is.
    controller->SortObjectList(&list, 1);
    EXPECT_EQ(list[0].GetValue(), 7);
    // The vector is a local of this test, while the controller lives on until TearDown.
    controller->sortable = nullptr;
}
