// The input-pool list of a device made on the seed database: its limit, its cells, its actions
// with their undo steps, and what its Paste accepts.
#include "ControllerViewFixture.h"

#include "TEditControllerInputPool.h"

#include "Audio.h"
#include "InputPool.h"

#include "BOBaseVector.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Exercises the input-pool list controller through its numbered actions, using the action IDs 1
// Add, 3 Copy, 4 Paste, 5 Cut and 7 Remove. SetUp fixes the limit at 15 and makes one device. The
// tests open a controller on that device's pool vector, fill it through Add, select rows, run
// actions, and then check the vector, the clipboard and the undo caption. Controller and clipboard
// are shared fixture state, so opening another list redirects later Run and Enabled calls while
// the clipboard content stays.
class InputPoolList : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        SetConst(QStringLiteral("MAX_INPUTPOOLS"), 15);
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
    }
    static TKRObjectVec* PoolsOf(TNetDevice* of) { return of->GetAudioSystem()->GetVector(TAudio::InputPools); }
    TEditControllerInputPool* OpenPools(TNetDevice* of) { return Open<TEditControllerInputPool>(PoolsOf(of)); }
    // Adds pools until the list holds the count (a new device brings one of its own).
    void FillPools(quint32 count)
    {
        // Needs a controller already opened on this device's pools, because it grows the list by
        // running Add. With one pool present, FillPools(3) adds two; a list that is long enough is
        // left alone. A failed ASSERT here leaves just this helper, and the test body goes on.
        while (PoolsOf(device)->Size() < count)
            ASSERT_TRUE(Run(1)) << "pool " << PoolsOf(device)->Size() + 1;
    }

    TNetDevice* device = nullptr;
};

TEST_F(InputPoolList, WithoutContextNothingCanBeAddedOrPasted)
{
    TEditControllerInputPool* pools = Open<TEditControllerInputPool>(nullptr);
    EXPECT_EQ(pools->GetPoolVector(), nullptr);
    EXPECT_EQ(pools->GetLimit(), 0u);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
    EXPECT_FALSE(Enabled(7));
    // The Delete key and multiple selection are offered even so; Remove itself follows the selection.
    EXPECT_TRUE(Enabled(50));
    EXPECT_TRUE(Enabled(52));
}

TEST_F(InputPoolList, AContextThatIsNoPoolVectorOfAnAudioSystemGivesNoLimit)
{
    // The device's mixer list is a vector, but its parent is the device, not an audio system.
    TEditControllerInputPool* pools = Open<TEditControllerInputPool>(device->GetMixerList());
    // The vector is taken as it is, but no audio system is found for it. The limit therefore stays
    // 0, which keeps Add off.
    EXPECT_NE(pools->GetPoolVector(), nullptr);
    EXPECT_EQ(pools->GetAudio(), nullptr);
    EXPECT_EQ(pools->GetLimit(), 0u);
    EXPECT_FALSE(Enabled(1));
}

TEST_F(InputPoolList, AddStopsAtTheLimitAndComesBackAfterARemove)
{
    TEditControllerInputPool* pools = OpenPools(device);
    EXPECT_EQ(pools->GetLimit(), 15u);
    FillPools(15);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Input Pool"));
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(PoolsOf(device)->Size(), 15u);

    // Removing one of 15 pools leaves 14, below the limit again, so Add has to return.
    SelectRows({3});
    ASSERT_TRUE(Run(7));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Delete Input Pool"));
    EXPECT_EQ(PoolsOf(device)->Size(), 14u);
    EXPECT_TRUE(Enabled(1));
}

TEST_F(InputPoolList, CellsShowTheNumberTheNameAndNothingElse)
{
    SetColumns({QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Other")});
    OpenPools(device);
    FillPools(2);
    auto* second = dynamic_cast<TInputPool*>(PoolsOf(device)->GetByIndex(1));
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->SetLabel(QStringLiteral("Guests")));
    // The label was set on the pool itself and not through the controller, so the rows are
    // refreshed before the cells are read.
    controller->UpdateObjectsList();
    EXPECT_EQ(Row(0, 3)[0], QStringLiteral("1"));
    // Index 1 shows the number 2. "Other" is a column the list has no content for, and it gives an
    // empty cell.
    EXPECT_EQ(Row(1, 3), (QStringList{QStringLiteral("2"), second->GetName(), QString()}));
    EXPECT_TRUE(second->GetName().contains(QStringLiteral("Guests"))) << second->GetName().toStdString();
}

TEST_F(InputPoolList, ActionsFollowTheSelection)
{
    OpenPools(device);
    FillPools(3);
    // Starts from an empty selection, whatever the Add actions left selected.
    controller->ClearSelection(true);
    for (int id : {3, 5, 7})
        EXPECT_FALSE(Enabled(id)) << id;
    SelectRows({0, 2});
    EXPECT_EQ(controller->GetSelectedCount(), 2u);
    for (int id : {3, 5, 7})
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(InputPoolList, PoolsCutFromThisListCannotComeBackButGoToAnotherDevice)
{
    TNetDevice* other = AddNetDevice(QStringLiteral("Other"));
    ASSERT_NE(other, nullptr);
    OpenPools(device);
    FillPools(3);
    SelectRows({0, 1});
    ASSERT_TRUE(Run(5));
    ASSERT_EQ(clipboard.GetCount(), 2u);
    // The clipboard holds two pools, so Paste is off because of where they came from, not for lack
    // of content.
    EXPECT_FALSE(Enabled(4));

    OpenPools(other);
    // A new device brings a pool of its own, so the result is compared with this count and not
    // with zero.
    const quint32 before = PoolsOf(other)->Size();
    EXPECT_TRUE(Enabled(4));
    ASSERT_TRUE(Run(4));
    EXPECT_EQ(PoolsOf(other)->Size(), before + 2);
    // The cut pools left their own list when they arrived.
    EXPECT_EQ(PoolsOf(device)->Size(), 1u);
}

TEST_F(InputPoolList, CopiedPoolsPasteIntoTheSameListUntilItIsFull)
{
    OpenPools(device);
    // 14 of 15 leaves room for exactly one pool. Pasting the single copy fills the list, and Paste
    // goes off although nothing cleared the clipboard.
    FillPools(14);
    SelectRows({0});
    ASSERT_TRUE(Run(3));
    EXPECT_TRUE(Enabled(4));
    ASSERT_TRUE(Run(4));
    EXPECT_EQ(PoolsOf(device)->Size(), 15u);
    EXPECT_FALSE(Enabled(4));
}

TEST_F(InputPoolList, ObjectsOfAnotherClassAreNotPasted)
{
    OpenPools(device);
    // Something else than input pools in the clipboard: here the device's mixer list's owner.
    TEditControllerInputPool source(&container, nullptr);
    // This second controller is set up by hand because it serves just as the clipboard's source;
    // the fixture's controller stays the one under test.
    source.SetEditMode(cmEdit);
    source.SetContext(PoolsOf(device), true, nullptr);
    clipboard.Add(&source, 3, device->AsKRO()->AsEditObject());
    ASSERT_EQ(clipboard.GetCount(), 1u);
    EXPECT_FALSE(controller->CanPaste(controller.get()));
    EXPECT_FALSE(Enabled(4));
    // The clipboard was given a pointer to the local source controller, so it is emptied while
    // that controller still exists.
    clipboard.Clear();
}

TEST_F(InputPoolList, RegistersItsFiveActionsInMenuOrder)
{
    OpenPools(device);
    // Vectors compare element by element, so the order 1, 7, 5, 3, 4 is checked along with the
    // texts and shortcuts.
    const std::vector<TRegisteredAction> expected = {
        {1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), QString()},
        {7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), QString()},
        {5, QStringLiteral("ECA_CUT"), QStringLiteral("Cut"), QStringLiteral("Ctrl+X")},
        {3, QStringLiteral("ECA_COPY"), QStringLiteral("Copy"), QStringLiteral("Ctrl+C")},
        {4, QStringLiteral("ECA_PASTE"), QStringLiteral("Paste"), QStringLiteral("Ctrl+V")},
    };
    EXPECT_EQ(Actions(), expected);
    // The supported set is wider than the menu: it also holds IDs such as 8, 50 and 52 that are
    // not registered as entries.
    TQuorECActionSet supported{1, 3, 4, 5, 7, 8, 50, 51, 52, 58, 59};
    EXPECT_EQ(controller->SupportedActions(), supported);
}

} // namespace
