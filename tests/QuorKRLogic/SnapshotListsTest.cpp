// The channel snapshot types and storage positions, the mixer snapshots and the mapping of the
// snapshot channels on a device made on the seed database.
#include "ControllerViewFixture.h"

#include "TEditControllerChMapping.h"
#include "TEditControllerChSnap.h"
#include "TEditControllerChSnapPos.h"
#include "TEditControllerMxSnap.h"
#include "TEditControllerVMixers.h"

#include "Administration.h"
#include "GlobalData.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "IMixerSnapshotChannel.h"
#include "KRObjectVec.h"
#include "SnapshotPosition.h"
#include "VirtualMixer.h"

#include "BOBaseVector.h"
#include "BVVector.h"
#include "IItemIDBits.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IQuorPropertyManager.h"
#include "QuorClass.h"

#include <QComboBox>
#include <QLineEdit>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Checks the controllers for channel snapshot types, their storage positions, mixer snapshots, the
// virtual mixers ticked for such a snapshot, and the mapping of snapshot channels to fader
// channels. The base fixture makes the device and offers two views of the same state, the cell
// texts the controller answers and the model's own values, so a test can compare what is shown
// with what is stored. The derived fixtures first build the model rows they need and open their
// controller last. Step counts taken before and after an action show whether it recorded one undo
// step or none. The snapshot types belong to the project's global data, not to the device.
class SnapshotLists : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
    }
    TKRObjectVec* Types() { return active->GetGlobalData()->GetSnapshotTypes(); }
    // The IDs come in list order, unsorted, so a test can also see where a new type was placed.
    std::vector<quint32> TypeIDs()
    {
        std::vector<quint32> ids;
        for (quint32 i = 0; i < Types()->Size(); ++i)
            ids.push_back(Types()->GetByIndex(i)->GetID());
        return ids;
    }
    // The way leads from the group at this list index to its ID provider, and from there to the
    // class interface that the "Provider" action parameter is set with. Null when the group offers
    // no provider.
    Bo_ns::IQuorClass* AuthGroupProvider(quint32 index)
    {
        auto* group = dynamic_cast<Bo_ns::IItemIDProviding*>(
            active->GetGlobalData()->GetAdministration()->GetAuthGroups()->GetByIndex(index));
        return group ? dynamic_cast<Bo_ns::IQuorClass*>(group->GetItemIDProvider()) : nullptr;
    }
    // A cell as the controller answers it for the row.
    QString Text(uint32_t row, int column)
    {
        return controller->GetCellText(controller->GetObject(nullptr, row), column);
    }
    // Bounded by the controller's row count as well: asking for more rows than exist gives a
    // shorter list, which then fails the comparison, and no missing row is touched.
    QStringList Texts(int column, uint32_t rows)
    {
        QStringList texts;
        for (uint32_t row = 0; row < rows && row < controller->GetFlatCount(); ++row)
            texts << Text(row, column);
        return texts;
    }
    QStringList Texts(int column) { return Texts(column, controller->GetFlatCount()); }
    // Meant for differences: a test takes the count before an action and expects the same number
    // or one more after it.
    size_t StepCount()
    {
        Bo_ns::TUndoStepLines lines;
        Undo()->ListSteps(lines, 0);
        return lines.size();
    }

    TNetDevice* device = nullptr;
};

// Channel snapshot types.

TEST_F(SnapshotLists, NewTypesTakeTheLowestFreeIDFromTwo)
{
    // The rest of the test builds on this: the seed brings one type with ID 1, so 2 is the first
    // free ID.
    ASSERT_EQ(TypeIDs(), std::vector<quint32>{1});
    auto* types = Open<TEditControllerChSnap>(Types());
    EXPECT_EQ(types->GetLimit(), 20u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Run(1)) << i;
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Ch Snapshot Type"));
    EXPECT_EQ(TypeIDs(), (std::vector<quint32>{1, 2, 3, 4}));
    // Row 2 holds the type with ID 3, so its removal leaves a gap between 2 and 4.
    SelectRows({2});
    ASSERT_TRUE(Run(7));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Delete Ch Snapshot Type"));
    EXPECT_EQ(TypeIDs(), (std::vector<quint32>{1, 2, 4}));
    ASSERT_TRUE(Run(1));
    // The gap at 3 is filled before 5 is used, but the new type goes to the end of the list, so
    // list order and ID order differ from here on.
    EXPECT_EQ(TypeIDs(), (std::vector<quint32>{1, 2, 4, 3}));
    // The first column counts rows and does not show IDs: the type with ID 4 is in the third row
    // and reads "3", the one with ID 3 reads "4".
    EXPECT_EQ(Texts(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4")}));
    EXPECT_EQ(Text(0, 1), QStringLiteral("(default)"));
}

TEST_F(SnapshotLists, TheFirstTypeIsNeverRemoved)
{
    Open<TEditControllerChSnap>(Types());
    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(1));
    // The second selection mixes the first type with a removable one: one protected row is enough
    // to block Remove for the whole selection.
    for (auto rows : {std::initializer_list<uint32_t>{0}, std::initializer_list<uint32_t>{0, 2}}) {
        SelectRows(rows);
        EXPECT_FALSE(Enabled(7));
        EXPECT_FALSE(Enabled(50) && Enabled(7));
        EXPECT_FALSE(Run(7));
    }
    // One type from the seed and two added: the refused runs removed nothing, not even the
    // removable row 2.
    EXPECT_EQ(Types()->Size(), 3u);
    SelectRows({1, 2});
    EXPECT_TRUE(Enabled(7));
}

TEST_F(SnapshotLists, AtTheLimitAddAndPasteAreDisabledAndCutNeverRuns)
{
    // One type is there from the seed and Add makes the second, which leaves exactly one place for
    // Paste.
    SetConst(QStringLiteral("MAX_CHANNEL_SETUP_TYPES"), 3);
    Open<TEditControllerChSnap>(Types());
    ASSERT_TRUE(Run(1));
    SelectRows({1});
    // Row 1 could be removed, as the test above shows for rows after the first, yet Cut stays off
    // for it.
    EXPECT_FALSE(Enabled(5));
    ASSERT_TRUE(Run(3));
    EXPECT_TRUE(Enabled(4));
    ASSERT_TRUE(Run(4));
    EXPECT_EQ(Types()->Size(), 3u);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
}

TEST_F(SnapshotLists, AuthorisationGroupsAreSetOnEverySelectedTypeInOneStep)
{
    Open<TEditControllerChSnap>(Types());
    ASSERT_TRUE(Run(1));
    // The comma operator clears the selection first and then asks, so the action is tested with
    // nothing selected.
    EXPECT_FALSE((controller->ClearSelection(true), Enabled(201)));
    SelectRows({0, 1});
    ASSERT_TRUE(Enabled(201));
    const size_t before = StepCount();
    // The parameters come from the controller, so the test fills them and resets them after the
    // run but does not delete them.
    TQuorEditCtrlDragObject* params = controller->CreateActionParams(201, nullptr, true, false);
    ASSERT_NE(params, nullptr);
    SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("Provider"), AuthGroupProvider(3));
    // A type starts with every group: the step takes group 3 away.
    SetActionParam<int>(params, QStringLiteral("Value"), 0);
    ASSERT_TRUE(Run(201, params));
    params->Reset();
    // Two types are changed, but a single undo step is recorded.
    EXPECT_EQ(StepCount(), before + 1) << UndoSteps().toStdString();
    for (quint32 i = 0; i < 2; ++i) {
        auto* bits = dynamic_cast<Bo_ns::IItemIDBits*>(
            Types()->GetKRObject(i)->AsPropertyManager()->GetPropObject(QStringLiteral("AuthGroup"), true));
        ASSERT_NE(bits, nullptr);
        // Bit 3 belongs to the group at index 3 that was passed as provider. Bit 2 is checked as
        // well, to show that the other groups were not cleared along with it.
        EXPECT_FALSE(bits->IsBitSet(3)) << i;
        EXPECT_TRUE(bits->IsBitSet(2)) << i;
    }
}

// Channel snapshot storage positions.

class StoragePositions : public SnapshotLists
{
protected:
    void SetUp() override
    {
        SnapshotLists::SetUp();
        // This controller opens on the device itself, not on one of its lists; the limit test
        // shows that another context leaves it without rows.
        positions = Open<TEditControllerChSnapPos>(device);
    }
    // The entry with ID 0 in the device's position list. It exists only while some position is
    // ticked, so null here means that no tick is stored.
    Bo_ns::IBlockObject* PermissionSet() { return device->GetSnapshotPositionList()->GetByID(0); }
    // The states of the first six rows, enough for the rows these tests tick: 0 is unticked, 2 is
    // ticked.
    QList<int> Ticks()
    {
        QList<int> ticks;
        for (uint32_t i = 0; i < 6; ++i)
            ticks << positions->GetCheckState(controller->GetObject(nullptr, i), 0);
        return ticks;
    }

    TEditControllerChSnapPos* positions = nullptr;
};

TEST_F(StoragePositions, OneRowPerPositionOfTheDevicesLimit)
{
    // The seed device's "RESOURCE.MAX_CHANNEL_SETUPS".
    EXPECT_EQ(positions->GetLimit(), 250u);
    EXPECT_EQ(controller->GetFlatCount(), 250u);
    EXPECT_EQ(Texts(0, 3), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Rows count from 0 and the numbers shown from 1, so the last of 250 rows is 249.
    EXPECT_EQ(Text(249, 0), QStringLiteral("250"));
    EXPECT_EQ(Ticks(), (QList<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(positions->GetCheckType(controller->GetObject(nullptr, 0), 0), 2);
    EXPECT_TRUE(Enabled(52));
    // Anything but a device has no positions.
    controller->SetContext(device->GetMixerList(), true, nullptr);
    EXPECT_EQ(positions->GetLimit(), 0u);
    EXPECT_EQ(controller->GetFlatCount(), 0u);
}

TEST_F(StoragePositions, TickingMakesTheSetAndUntickingTheLastPositionDropsIt)
{
    ASSERT_EQ(PermissionSet(), nullptr);
    SelectRows({1, 3});
    const size_t steps = StepCount();
    // The state goes to all selected rows, here 1 and 3, and both changes share one undo step.
    positions->SetCheckState(2);
    EXPECT_EQ(StepCount(), steps + 1);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Modify Ch Snapshot Storage Position"));
    ASSERT_NE(PermissionSet(), nullptr);
    EXPECT_EQ(Ticks(), (QList<int>{0, 2, 0, 2, 0, 0}));
    EXPECT_EQ(controller->GetSelectedCount(), 2u);

    SelectRows({1});
    positions->SetCheckState(0);
    // Row 3 is still ticked, so the set has to stay; it goes when that last tick is removed below.
    EXPECT_NE(PermissionSet(), nullptr);
    SelectRows({3});
    positions->SetCheckState(0);
    EXPECT_EQ(PermissionSet(), nullptr);
    EXPECT_EQ(Ticks(), (QList<int>{0, 0, 0, 0, 0, 0}));

    // Undo brings the set back with its last position.
    Undo()->Undo();
    // Just the last step is undone, the unticking of row 3: that tick returns with the set, while
    // row 1 stays unticked.
    ASSERT_NE(PermissionSet(), nullptr);
    // The undo changed the model and not the controller, so its rows are brought up to date before
    // the ticks are read.
    controller->UpdateObjectsList();
    EXPECT_EQ(Ticks(), (QList<int>{0, 0, 0, 2, 0, 0}));
}

TEST_F(StoragePositions, TheTypesRegisteredAtAPositionAreNamed)
{
    Open<TEditControllerChSnap>(Types());
    ASSERT_TRUE(Run(1));
    Types()->GetKRObject(1)->AsEditObject()->SetName(QStringLiteral("Music"));
    // The number given is the ID of a snapshot type: 1 is the seed's type, 2 the one just added
    // and named "Music".
    auto* first = dynamic_cast<ISnapshotPosition*>(device->GetOrCreateSnapshotPosition(1));
    auto* second = dynamic_cast<ISnapshotPosition*>(device->GetOrCreateSnapshotPosition(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Positions count from 0 here, like rows: 2 and 4 turn up as the third and fifth entries of
    // the expected list.
    second->SetAllowed(2, true);
    second->SetAllowed(4, true);
    // The default type is listed at position 4 anyway, so allowing it again must not name it
    // twice.
    first->SetAllowed(4, true);
    // Opened anew because the types controller took the fixture's place in between; the pointer
    // from SetUp is replaced with it.
    positions = Open<TEditControllerChSnapPos>(device);
    // The first position of the device's default type holds every set-up from the start.
    const QString both = QStringLiteral("(default), Music");
    const QString lone = QStringLiteral("(default)");
    EXPECT_EQ(Texts(2, 6), (QStringList{lone, lone, both, lone, both, lone}));
}

// Mixer snapshots.

class MixerSnapshots : public SnapshotLists
{
protected:
    void SetUp() override
    {
        SnapshotLists::SetUp();
        for (int i = 0; i < 2; ++i)
            ASSERT_NE(AddVirtualMixer(device), nullptr);
        // The snapshots are made directly in the list, as the controller registers no action that
        // could add them. They get their IDs before the controller opens.
        device->GetMixerSnapshotList()->Resize(2);
        device->GetMixerSnapshotList()->RecalcIDs(1);
        snapshots = Open<TEditControllerMxSnap>(device->GetMixerSnapshotList()->GetBlockObject());
    }
    TEditControllerMxSnap* snapshots = nullptr;
};

TEST_F(MixerSnapshots, ListedWithGroupsAndMixersButNeverAddedOrRemoved)
{
    EXPECT_EQ(controller->GetFlatCount(), 2u);
    EXPECT_EQ(Actions(), std::vector<TRegisteredAction>{});
    SelectRows({0});
    for (int id : {1, 2, 3, 4, 5, 7})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(52));
    Bo_ns::IQuorEditObject* first = controller->GetObject(nullptr, 0);
    auto* manager = dynamic_cast<Bo_ns::IQuorPropertyManager*>(first);
    ASSERT_NE(manager, nullptr);
    // The expected texts come from the object's own properties, so the test fixes which property
    // each column shows and not its wording. Column 4 has nothing to show and stays empty.
    EXPECT_EQ((QStringList{Text(0, 0), Text(0, 1), Text(0, 2), Text(0, 3), Text(0, 4)}), (QStringList{QStringLiteral("1"), first->GetName(),
                                      manager->GetPropertyText(QStringLiteral("AuthGroup"), nullptr, QString()),
                                      manager->GetPropertyText(QStringLiteral("LoadableTo"), nullptr, QString()),
                                      QString()}));
}

TEST_F(MixerSnapshots, TickingAMixerIsOneLoadableStepShownInColumnThree)
{
    TQuorEditCtrlBaseInit init;
    // A second controller next to the fixture's one, so the test does by hand what is needed to
    // make it work: initialise, edit mode, context and undo manager.
    TEditControllerVMixers mixers(nullptr, &init);
    mixers.Initialize();
    mixers.SetEditMode(cmEdit);
    // Answers the controller's question for its context with the device's mixer list, the same
    // list that is set directly below.
    mixers.SetOnQueryContext([this](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*& context) {
        context = device->GetMixerList();
        return true;
    });
    mixers.SetContext(device->GetMixerList(), true, nullptr);
    mixers.AttachUndoManager();
    // The ticks describe the snapshot selected in this other controller, so the two have to be
    // linked before states are read or set.
    mixers.SetContextController(snapshots);
    // A copy is extended and set back, so the options already present are kept.
    TQuorECOptions options = *mixers.GetOptions();
    options.insert(TEditControllerVMixers::kOptionLoadableChecks);
    mixers.SetOptions(options);

    SelectRows({1});
    mixers.ClearSelection(false);
    ASSERT_TRUE(mixers.SelectByIndex(1));
    Bo_ns::IQuorEditObject* second = mixers.GetObject(nullptr, 1);
    // The starting state is read and not assumed; the test then sets the opposite, 0 when it was 2
    // and otherwise 2.
    const int before = mixers.GetCheckState(second, 0);
    const QString textBefore = Text(1, 3);
    const size_t steps = StepCount();
    mixers.SetCheckState(before == 2 ? 0 : 2);
    EXPECT_EQ(StepCount(), steps + 1) << UndoSteps().toStdString();
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Set Loadable to"))) << LastUndoCaption().toStdString();
    SelectRows({1});
    EXPECT_EQ(mixers.GetCheckState(second, 0), before == 2 ? 0 : 2);
    controller->UpdateObjectsList();
    EXPECT_NE(Text(1, 3), textBefore);

    // The same state again changes nothing and records nothing.
    mixers.ClearSelection(false);
    ASSERT_TRUE(mixers.SelectByIndex(1));
    const QString textAfter = Text(1, 3);
    mixers.SetCheckState(before == 2 ? 0 : 2);
    // Still the one step from the first change: setting the state that is already there must not
    // add an undo step that does nothing.
    EXPECT_EQ(StepCount(), steps + 1) << UndoSteps().toStdString();
    EXPECT_EQ(Text(1, 3), textAfter);
    // The local mixers controller ends with this test while snapshots is kept by the fixture, so
    // the link is cut first.
    mixers.SetContextController(nullptr);
}

// Snapshot channel mapping.

class ChannelMapping : public SnapshotLists
{
protected:
    void SetUp() override
    {
        SnapshotLists::SetUp();
        for (int i = 0; i < 2; ++i) {
            TVirtualMixer* mixer = AddVirtualMixer(device);
            ASSERT_NE(mixer, nullptr);
            mixersOf.push_back(mixer);
        }
        // All three fader channels go to the first mixer. The second stays without one on purpose,
        // for the drop-down that offers nothing but "(none)".
        for (int i = 0; i < 3; ++i) {
            IFaderCh* channel = mixersOf[0]->AddFaderChannel(Bo_ns::BO_END_POS);
            ASSERT_NE(channel, nullptr);
            // Narrowed to 16 bits because the mapping stores its channel IDs in that width.
            faderChannels.push_back(quint16(channel->AsKRO()->AsBO()->GetID()));
        }
        device->GetMixerSnapshotChannelList()->Resize(3);
        // Runs after the mixers and the three rows exist: each row's mapping then has one entry
        // per mixer, 2 here.
        device->UpdateMixerSnapshotChannels();
        // Overwrites whatever the update filled in, so the tests start with nothing mapped.
        for (quint32 row = 0; row < 3; ++row)
            for (quint32 mixer = 0; mixer < MappingOf(row)->Size(); ++mixer)
                (*MappingOf(row))[mixer] = 0;
        mapping = Open<TEditControllerChMapping>(device->GetMixerSnapshotChannelList()->GetBlockObject());
    }
    // One entry per mixer, holding the ID of a fader channel or 0 for none. The pointer leads into
    // the model itself: what a test writes through it leaves no undo step. Null when the row is no
    // snapshot channel.
    Bo_ns::TBVVector<quint16>* MappingOf(quint32 row)
    {
        auto* channel = dynamic_cast<IMixerSnapshotChannel*>(device->GetMixerSnapshotChannelList()->GetByIndex(row));
        return channel ? channel->GetChannelIDs() : nullptr;
    }
    // The ID must belong to an existing fader channel, as the result of the lookup is used
    // unchecked.
    QString FaderChannelName(quint16 id)
    {
        return dynamic_cast<Bo_ns::IQuorEditObject*>(device->GetFaderChList()->GetByID(id))->GetName();
    }
    // The drop-down list's items as (text, value).
    static std::vector<std::pair<QString, int>> Items(QComboBox* list)
    {
        std::vector<std::pair<QString, int>> items;
        for (int i = 0; i < list->count(); ++i)
            items.emplace_back(list->itemText(i), list->itemData(i).toInt());
        return items;
    }

    std::vector<TVirtualMixer*> mixersOf;
    std::vector<quint16> faderChannels;
    TEditControllerChMapping* mapping = nullptr;
};

TEST_F(ChannelMapping, TheDropDownLeavesOutWhatOtherChannelsMapAndPreselectsTheOwn)
{
    ASSERT_EQ(MappingOf(0)->Size(), 2u);
    (*MappingOf(0))[0] = faderChannels[2];
    (*MappingOf(1))[0] = faderChannels[0];
    // Another mixer's entry does not count for mixer 0.
    (*MappingOf(2))[1] = faderChannels[1];
    QWidget* editor = nullptr;
    // Mixer columns start at 2, so column 2 stands for mixer 0 and column 3 for mixer 1; column 4
    // would be a third mixer, which this device does not have.
    mapping->CreateInplaceEditor(&view, controller->GetObject(nullptr, 0), 2, editor);
    auto* list = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
    // Channel 0 is missing because row 1 maps it for the same mixer. Channel 1 stays, being used
    // under mixer 1 only, and channel 2 stays because it is this row's own.
    EXPECT_EQ(Items(list), (std::vector<std::pair<QString, int>>{{QStringLiteral("(none)"), 0},
                                                                 {FaderChannelName(faderChannels[1]), faderChannels[1]},
                                                                 {FaderChannelName(faderChannels[2]), faderChannels[2]}}));
    EXPECT_EQ(list->currentIndex(), 2);
    delete editor;

    // An unmapped channel starts on "(none)"; a mixer without fader channels offers only it.
    mapping->CreateInplaceEditor(&view, controller->GetObject(nullptr, 2), 3, editor);
    list = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Items(list), (std::vector<std::pair<QString, int>>{{QStringLiteral("(none)"), 0}}));
    delete editor;
    // No mixer behind the column, no editor.
    mapping->CreateInplaceEditor(&view, controller->GetObject(nullptr, 2), 4, editor);
    // The variable still held the address of the deleted widget before this call, so null shows
    // that the controller wrote it.
    EXPECT_EQ(editor, nullptr);
}

TEST_F(ChannelMapping, AChoiceIsStoredForTheSelectedChannelInOneStep)
{
    // The choice is stored for the selected row, so the selection has to match the row being
    // edited.
    SelectRows({0});
    QWidget* editor = nullptr;
    mapping->CreateInplaceEditor(&view, controller->GetObject(nullptr, 0), 2, editor);
    auto* list = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(list, nullptr);
    // Looked up by value, since the position in the list depends on which channels the other rows
    // leave free.
    list->setCurrentIndex(list->findData(int(faderChannels[1])));
    // Setting the index alone stores nothing here; this call stands in for the view reporting the
    // end of the edit.
    mapping->InplaceEditChanged(&view, controller->GetObject(nullptr, 0), 2, editor);
    delete editor;
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set MX Snapshot Channel Mapping"));
    EXPECT_EQ((*MappingOf(0))[0], faderChannels[1]);
    EXPECT_EQ((*MappingOf(1))[0], 0);
    EXPECT_EQ((*MappingOf(2))[0], 0);
    EXPECT_EQ(Texts(2), (QStringList{FaderChannelName(faderChannels[1]), QStringLiteral("(none)"),
                                     QStringLiteral("(none)")}));
    EXPECT_EQ(Text(1, 3), QStringLiteral("(none)"));

    // "(none)" stores 0; a fader channel that is gone shows as unknown.
    SelectRows({0});
    // The first argument is the mixer's index and the second the fader channel's ID. True means
    // that the mapping was changed.
    EXPECT_TRUE(mapping->SetMapping(0, 0));
    EXPECT_EQ(Text(0, 2), QStringLiteral("(none)"));
    (*MappingOf(1))[1] = 999;
    EXPECT_EQ(Text(1, 3), QStringLiteral("(unknown)"));
    // The 999 was written directly to the model and left no step, so the undo takes back
    // SetMapping(0, 0) and the earlier choice returns.
    Undo()->Undo();
    EXPECT_EQ((*MappingOf(0))[0], faderChannels[1]);
}

TEST_F(ChannelMapping, AMixerBeyondTheMappingChangesNothing)
{
    SelectRows({0});
    const size_t steps = StepCount();
    // With two mixers the valid indexes are 0 and 1: 2 is the first one outside and 40 is far
    // outside. Neither may enlarge the mapping or record a step.
    EXPECT_FALSE(mapping->SetMapping(2, faderChannels[0]));
    EXPECT_FALSE(mapping->SetMapping(40, faderChannels[0]));
    EXPECT_EQ(MappingOf(0)->Size(), 2u);
    EXPECT_EQ(StepCount(), steps);
    EXPECT_EQ(Text(0, 4), QString());
    // The same value again is no change either.
    EXPECT_FALSE(mapping->SetMapping(0, 0));
    EXPECT_EQ(StepCount(), steps);
}

TEST_F(ChannelMapping, NamesAreEditedInALineOfSixteenCharactersButNotTheNumber)
{
    // The flag starts with the opposite of the expected answer here and in the loop, so a
    // controller that leaves it untouched fails the test.
    bool allowed = true;
    mapping->InplaceEditing(&view, controller->GetObject(nullptr, 1), 0, allowed);
    EXPECT_FALSE(allowed);
    for (int column : {1, 2, 3}) {
        allowed = false;
        mapping->InplaceEditing(&view, controller->GetObject(nullptr, 1), column, allowed);
        EXPECT_TRUE(allowed) << column;
    }
    QWidget* editor = nullptr;
    mapping->CreateInplaceEditor(&view, controller->GetObject(nullptr, 1), 1, editor);
    auto* edit = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 16);
    // The editor must open with the current name in it, otherwise a small correction would mean
    // typing the whole name again.
    EXPECT_EQ(edit->text(), Text(1, 1));
    edit->setText(QStringLiteral("Presenter"));
    mapping->InplaceEditChanged(&view, controller->GetObject(nullptr, 1), 1, editor);
    delete editor;
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Rename MX Snapshot Channel Mapping"));
    EXPECT_EQ(Text(1, 1), QStringLiteral("Presenter"));
    // Column -1 answers with the name as well, so both have to show the new text.
    EXPECT_EQ(controller->GetCellText(controller->GetObject(nullptr, 1), -1), QStringLiteral("Presenter"));
    // An edit must not leave the controller's GUI lock set once it is finished.
    EXPECT_FALSE(controller->IsGUILocked());
}

TEST_F(ChannelMapping, WithoutUndoManagerTheMappingIsStillSet)
{
    controller->SetUndoManager(nullptr);
    SelectRows({1});
    // Counts the steps of the fixture's own undo manager, which is still there although the
    // controller no longer has one.
    const size_t steps = StepCount();
    // The value still reaches the model and the call still reports a change; all that is missing
    // is the undo step.
    EXPECT_TRUE(mapping->SetMapping(0, faderChannels[2]));
    EXPECT_EQ((*MappingOf(1))[0], faderChannels[2]);
    EXPECT_EQ(StepCount(), steps);
}

} // namespace
