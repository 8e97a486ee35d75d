// The project-wide lists of a seed project: the device users with their limit, the cut guard and
// the authorisation-group check boxes under a user list, and the channel categories numbered by
// their item IDs.
#include "ControllerViewFixture.h"

#include "TEditControllerAuthGroup.h"
#include "TEditControllerCategory.h"
#include "TEditControllerUser.h"
#include "TKRCtrlFactory.h"

#include "Administration.h"
#include "AuthGroup.h"
#include "Category.h"
#include "DeviceUser.h"
#include "GlobalData.h"

#include "BOBaseVector.h"
#include "IItemIDBits.h"
#include "IItemIDProviding.h"
#include "IItemIDProvider.h"
#include "IQuorPropertyManager.h"

#include <set>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Drives the list controllers for users, authorisation groups and categories on a seed project
// through numbered actions, and checks rows, limits, paste and undo. The user tests open a list on
// the administration's users, pick rows with SelectRows and act with Run. The group tests add a
// second controller with its own tree and take the user list as its context controller, so the
// users selected there decide what the check boxes show and change. The first test needs no
// project and asks the factory alone.
TEST(ProjectListsFactory, MakesEachListUnderItsKind)
{
    struct TCase
    {
        uint32_t Kind;
        const char* Element;
    };
    const TCase cases[] = {
        {0x0112003A, "User"},
        {0x01120039, "Authorisation Group"},
        {0x0112007E, "Category"},
        {0x01120079, "Clipboard KRData"},
        {0x01120078, "Wizard"},
    };
    TKRCtrlFactory factory;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Element);
        // The other two arguments are null, so a kind has to be creatable, and know its element
        // name, without them.
        IQuorEditController* made = factory.CreateController(nullptr, c.Kind, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetControllerTypeID(), c.Kind);
        auto* controller = dynamic_cast<TQuorEditControllerBase*>(made->GetSelf());
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->GetElementName(), QString::fromLatin1(c.Element));
        // The factory takes back what it made, so neither pointer may be used after this.
        factory.ReleaseController(nullptr, made);
    }
}

// Looks up the administration afresh for each test. The pointers are borrowed from the active
// project and are not deleted here. Opening the list is left to the test, so that a limit can be
// set first.
class UsersTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        global = dynamic_cast<TGlobalData*>(active->GetGlobalData());
        ASSERT_NE(global, nullptr);
        admin = global->GetAdministration();
        ASSERT_NE(admin, nullptr);
        SetColumns({QStringLiteral("No"), QStringLiteral("Name")});
    }
    TEditControllerUser* OpenUsers()
    {
        return Open<TEditControllerUser>(admin->GetDeviceUsers()->GetBlockObject());
    }
    uint32_t UserCount() { return admin->GetDeviceUsers()->Size(); }
    IDeviceUser* User(uint32_t index)
    {
        return dynamic_cast<IDeviceUser*>(admin->GetDeviceUsers()->GetByIndex(index));
    }
    // The user's "AuthGroup" property seen as a bit set. A bit is addressed by the group's item
    // ID, not by its place in the list, so pair this with GroupID.
    Bo_ns::IItemIDBits* GroupsOf(IDeviceUser* user)
    {
        return dynamic_cast<Bo_ns::IItemIDBits*>(
            user->AsKRO()->AsPropertyManager()->GetPropObject(QStringLiteral("AuthGroup"), true));
    }
    IAuthGroup* Group(uint32_t index)
    {
        return dynamic_cast<IAuthGroup*>(admin->GetAuthGroups()->GetByIndex(index));
    }
    // Turns a list index into the item ID that serves as the bit number in GroupsOf.
    uint32_t GroupID(uint32_t index) { return Group(index)->AsItemIDProviding()->GetItemIDProvider()->GetID(); }
    // Takes the user out of every group (a new user starts in all of them).
    void LeaveAllGroups(IDeviceUser* user)
    {
        for (uint32_t i = 0; i < admin->GetAuthGroups()->Size(); ++i)
            GroupsOf(user)->ClearBit(GroupID(i));
    }

    TGlobalData* global = nullptr;
    TAdministration* admin = nullptr;
};

TEST_F(UsersTest, ListsTheAdministrationsUsersWithTheirActions)
{
    TEditControllerUser* users = OpenUsers();
    bool found = false;
    Bo_ns::IBlockObject* context = nullptr;
    // The context comes back through the reference parameter; the return value tells whether there
    // was one.
    found = users->GetDefaultContext(context, nullptr);
    EXPECT_TRUE(found);
    EXPECT_EQ(context, admin->GetDeviceUsers()->GetBlockObject());
    // The first number of an entry is what Run and Enabled take in the tests below: 1 adds, 7
    // removes, 5 cuts, 3 copies, 4 pastes. The order is compared too.
    const std::vector<TRegisteredAction> expected{
        {1, "ECA_ADD", "Add", ""},         {7, "ECA_DEL", "Remove", ""},     {5, "ECA_CUT", "Cut", "Ctrl+X"},
        {3, "ECA_COPY", "Copy", "Ctrl+C"}, {4, "ECA_PASTE", "Paste", "Ctrl+V"},
    };
    EXPECT_EQ(Actions(), expected);

    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(1));
    User(1)->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Operator"));
    // The label was set on the object, past the controller, so the list is refreshed before its
    // cells are read.
    users->UpdateObjectsList();
    EXPECT_EQ(Column(0), QStringList({"1", "2"}));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Operator"));
}

TEST_F(UsersTest, AddAndPasteStopAtTheUserLimitAndComeBackAfterARemoval)
{
    SetConst(QStringLiteral("MAX_USERS"), 8);
    TEditControllerUser* users = OpenUsers();
    EXPECT_EQ(users->GetLimit(), 8u);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(Run(1)) << i;
    SelectRows({0});
    // Something is on the clipboard now, so paste being disabled below comes from the full list
    // and not from a lack of content.
    ASSERT_TRUE(Run(3));
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(UserCount(), 8u);

    SelectRows({7});
    ASSERT_TRUE(Run(7));
    ASSERT_EQ(UserCount(), 7u);
    EXPECT_TRUE(Enabled(1));
    EXPECT_TRUE(Enabled(4));
    // The copy made before the removal is still good: pasting it takes the freed place, 7 + 1 = 8.
    ASSERT_TRUE(Run(4));
    EXPECT_EQ(UserCount(), 8u);
}

// A limit above what the "User" ID schema can number stops at the schema: 256 users, each with
// an item ID of its own.
TEST_F(UsersTest, AddStopsWhereTheUserSchemaHasNoFreeItemID)
{
    SetConst(QStringLiteral("MAX_USERS"), 300);
    TEditControllerUser* users = OpenUsers();
    // The smaller bound wins: 300 is asked for, 256 can be numbered.
    EXPECT_EQ(users->GetLimit(), 256u);
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(Run(1)) << i;
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(UserCount(), 256u);
    std::set<uint32_t> ids;
    for (uint32_t i = 0; i < UserCount(); ++i)
        ids.insert(dynamic_cast<Bo_ns::IItemIDProviding*>(User(i))->GetItemIDProvider()->GetID());
    // A set drops duplicates, so 256 entries mean that no two users share an ID.
    EXPECT_EQ(ids.size(), 256u);
    // The set is sorted, so its ends are the lowest and highest ID. 0x8001 to 0x8100 spans 256
    // values, which 256 distinct IDs fill without a gap.
    EXPECT_EQ(*ids.begin(), 0x8001u);
    EXPECT_EQ(*ids.rbegin(), 0x8100u);
}

TEST_F(UsersTest, ACutUserIsNotPastedBackACopiedOneIs)
{
    OpenUsers();
    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(1));
    SelectRows({0});
    ASSERT_TRUE(Run(5));
    // The guard is read from the enabled state of paste; the test does not run the paste itself.
    EXPECT_FALSE(Enabled(4));
    SelectRows({1});
    ASSERT_TRUE(Run(3));
    EXPECT_TRUE(Enabled(4));
}

TEST_F(UsersTest, APropertyChangeOfTheSelectedUsersIsOneUndoStepThatPutsEachOldValueBack)
{
    TEditControllerUser* users = OpenUsers();
    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(1));
    const auto pin = [this](uint32_t index) {
        return User(index)->AsKRO()->AsPropertyManager()->GetPropUInt16(QStringLiteral("PIN"));
    };
    // Two different start values, so that an undo which put one shared old value into both users
    // would show.
    User(0)->AsKRO()->AsPropertyManager()->SetPropUInt16(QStringLiteral("PIN"), 11);
    User(1)->AsKRO()->AsPropertyManager()->SetPropUInt16(QStringLiteral("PIN"), 22);
    users->UpdateObjectsList();
    SelectRows({0, 1});
    // Marks the state before the change: the undo below must lead back to exactly this step.
    Bo_ns::IUndoStep* added = Undo()->GetLastStep();

    // True means that a value changed. The last argument is the text that appears between the
    // quotes of the undo caption.
    ASSERT_TRUE(users->SetProperty<quint16>(1234, QStringLiteral("PIN"), nullptr, QStringLiteral("1234")));
    ASSERT_EQ(pin(0), 1234);
    ASSERT_EQ(pin(1), 1234);
    ASSERT_NE(Undo()->GetLastStep(), added) << UndoSteps().toStdString();
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set  '1234'")) << UndoSteps().toStdString();

    // Both users had the value already: no step.
    Bo_ns::IUndoStep* set = Undo()->GetLastStep();
    EXPECT_FALSE(users->SetProperty<quint16>(1234, QStringLiteral("PIN"), nullptr, QStringLiteral("1234")));
    EXPECT_EQ(Undo()->GetLastStep(), set) << UndoSteps().toStdString();

    Undo()->Undo();
    // A single undo restores 11 and 22 separately, and the count of 2 shows that the adding of the
    // users was not undone with it.
    EXPECT_EQ(pin(0), 11);
    EXPECT_EQ(pin(1), 22);
    EXPECT_EQ(UserCount(), 2u);
    EXPECT_EQ(Undo()->GetLastStep(), added) << UndoSteps().toStdString();
}

TEST_F(UsersTest, WithoutAnAdministrationNothingCanBeAdded)
{
    // The cast gives the null pointer the block object type that the other calls pass.
    TEditControllerUser* users = Open<TEditControllerUser>(static_cast<Bo_ns::IBlockObject*>(nullptr));
    EXPECT_EQ(users->GetLimit(), 0u);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
}

// Puts a group list beside the user list. Three users exist and belong to no group at the start,
// so a bit found set later was set by the test itself.
class AuthGroupsTest : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // A group without a label is hidden, so the labels have to exist before the list is looked
        // at.
        admin->InitAuthGroupLabels();
        groupsView.setFont(view.font());
        groupsView.resize(300, 360);
        users = OpenUsers();
        for (uint32_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(Run(1));
            LeaveAllGroups(User(i));
        }
        TQuorEditCtrlBaseInit init;
        // Ties the controller to its own tree and leaves the fixture's view to the user list.
        init.Control = &groupsView;
        groups = std::make_unique<TEditControllerAuthGroup>(&container, &init);
        groups->Initialize();
        groups->SetEditMode(cmEdit);
        // Set before the default context is asked for, so the controller already knows the user
        // list by then.
        groups->SetContextController(users);
        Bo_ns::IBlockObject* context = nullptr;
        groups->GetDefaultContext(context, nullptr);
        groups->SetContext(context, true, nullptr);
        groups->AttachUndoManager();
    }
    void TearDown() override
    {
        // This controller was built on the fixture's container and refers to the user list, so it
        // goes before the base class tears down.
        groups.reset();
        UsersTest::TearDown();
    }
    void WithCheckBoxes()
    {
        // Works on a copy of the current options and hands it back whole, so options already set
        // are kept.
        TQuorECOptions options = *groups->GetOptions();
        options.insert(TEditControllerAuthGroup::kOptionCheckBoxes);
        groups->SetOptions(options);
    }
    Bo_ns::IQuorEditObject* GroupObject(uint32_t index) { return Group(index)->AsKRO()->AsEditObject(); }

    TVTFilterableStringTree groupsView;
    TEditControllerUser* users = nullptr;
    std::unique_ptr<TEditControllerAuthGroup> groups;
};

TEST_F(AuthGroupsTest, CheckBoxesOnlyWithTheFramesOption)
{
    ASSERT_GT(admin->GetAuthGroups()->Size(), 2u);
    // The same group and column are asked before and after, so the option alone makes the
    // difference between 0 and 2.
    EXPECT_EQ(groups->GetCheckType(GroupObject(1), 0), 0);
    WithCheckBoxes();
    EXPECT_EQ(groups->GetCheckType(GroupObject(1), 0), 2);
}

TEST_F(AuthGroupsTest, AGroupWithoutLabelIsNotListed)
{
    ASSERT_EQ(admin->GetAuthGroups()->Size(), 8u);
    EXPECT_EQ(groups->GetCellText(GroupObject(1), 1), QStringLiteral("Access group 1"));
    // Column -1 gives the label just as column 1 does, while column 0 gives the index plus one:
    // index 1 reads "2" although its label ends in 1.
    EXPECT_EQ(groups->GetCellText(GroupObject(1), -1), QStringLiteral("Access group 1"));
    EXPECT_EQ(groups->GetCellText(GroupObject(1), 0), QStringLiteral("2"));
    Group(3)->AsKRO()->GetLabelValue()->SetText(QString());
    groups->UpdateObjectsList();
    EXPECT_FALSE(groups->IsObjectVisible(GroupObject(3)));
    EXPECT_TRUE(groups->IsObjectVisible(GroupObject(2)));
    // The row is hidden, not taken out of the tree, so a row number still equals the group's
    // index.
    EXPECT_TRUE(groupsView.isRowHidden(3, QModelIndex()));
    EXPECT_FALSE(groupsView.isRowHidden(2, QModelIndex()));
}

TEST_F(AuthGroupsTest, TheFirstSelectedUserShowsAndAClickChangesAllSelectedInOneStep)
{
    WithCheckBoxes();
    // User 0 is in the group and user 1 is not, so the state shown tells which of the two was
    // consulted.
    GroupsOf(User(0))->SetBit(GroupID(2));
    SelectRows({0, 1});
    EXPECT_EQ(groups->GetCheckState(GroupObject(2), 0), 2);
    EXPECT_EQ(groups->GetCheckState(GroupObject(1), 0), 0);
    SelectRows({1, 0});
    EXPECT_EQ(groups->GetCheckState(GroupObject(2), 0), 2) << "the first in list order";

    // Ticking group 2 takes in the second user; the first stays in.
    groups->ClearSelection(false);
    ASSERT_TRUE(groups->SelectByIndex(2));
    // SetCheckState names no group: it works on the one selected in the group list. State 2 is
    // ticked, 0 is unticked.
    groups->SetCheckState(2);
    EXPECT_TRUE(GroupsOf(User(0))->IsBitSet(GroupID(2)));
    EXPECT_TRUE(GroupsOf(User(1))->IsBitSet(GroupID(2)));
    // User 2 was not selected and must stay out.
    EXPECT_FALSE(GroupsOf(User(2))->IsBitSet(GroupID(2)));
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Set Auth group"))) << LastUndoCaption().toStdString();

    // Unticking takes both out, and one undo step brings both back.
    const QString stepsBefore = UndoSteps();
    groups->SetCheckState(0);
    EXPECT_FALSE(GroupsOf(User(0))->IsBitSet(GroupID(2)));
    EXPECT_FALSE(GroupsOf(User(1))->IsBitSet(GroupID(2)));
    Undo()->Undo();
    EXPECT_TRUE(GroupsOf(User(0))->IsBitSet(GroupID(2)));
    EXPECT_TRUE(GroupsOf(User(1))->IsBitSet(GroupID(2)));
}

TEST_F(AuthGroupsTest, AClickWithoutAUserListChangesNothing)
{
    WithCheckBoxes();
    SelectRows({0});
    // User 0 is still selected in the other list, but the group list has lost its link to that
    // selection.
    groups->SetContextController(nullptr);
    // This GroupsOf belongs to the controller and supplies the project's group list; the fixture's
    // helper of the same name gives one user's bits.
    groups->SetContext(TEditControllerAuthGroup::GroupsOf(active), true, nullptr);
    ASSERT_TRUE(groups->SelectByIndex(2));
    groups->SetCheckState(2);
    EXPECT_FALSE(GroupsOf(User(0))->IsBitSet(GroupID(2)));
    EXPECT_EQ(groups->GetCheckState(GroupObject(2), 0), 0);
}

// Opens the category list in SetUp, so a test starts with a ready, focused controller in `list`.
class CategoriesTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        categories = active->GetGlobalData()->GetCategories();
        ASSERT_NE(categories, nullptr);
        SetColumns({QStringLiteral("ID"), QStringLiteral("Name")});
        list = Open<TEditControllerCategory>(categories->GetBlockObject());
    }
    TKRObjectVec* categories = nullptr;
    TEditControllerCategory* list = nullptr;
};

TEST_F(CategoriesTest, TheFirstColumnIsTheItemIDAndStaysAfterARemoval)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Run(1));
    EXPECT_EQ(Column(0), QStringList({"1", "2", "3"}));
    SelectRows({1});
    ASSERT_TRUE(Run(7));
    // Removing the middle row leaves 1 and 3: the remaining categories are not renumbered.
    EXPECT_EQ(Column(0), QStringList({"1", "3"}));
}

TEST_F(CategoriesTest, TheLimitHasNoResourcePrefixAndStopsAddAndPaste)
{
    EXPECT_EQ(list->GetLimit(), 16u);
    // Adds until the action switches itself off. A failed add leaves the test through the
    // assertion, so the loop cannot spin.
    while (Enabled(1))
        ASSERT_TRUE(Run(1));
    EXPECT_EQ(categories->Size(), 16u);
    SelectRows({0});
    ASSERT_TRUE(Run(3));
    EXPECT_FALSE(Enabled(4));
    // Row 15 is the last of the 16; removing it leaves one free place, which add and paste both
    // see.
    SelectRows({15});
    ASSERT_TRUE(Run(7));
    EXPECT_TRUE(Enabled(1));
    EXPECT_TRUE(Enabled(4));
}

TEST_F(CategoriesTest, ACutCategoryIsNotPastedBackACopiedOneIs)
{
    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(1));
    SelectRows({0});
    ASSERT_TRUE(Run(5));
    EXPECT_FALSE(Enabled(4));
    SelectRows({1});
    // Copying after the cut makes paste available again, so the cut does not block it for good.
    ASSERT_TRUE(Run(3));
    EXPECT_TRUE(Enabled(4));
}

} // namespace
