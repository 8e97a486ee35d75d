// The virtual-mixer list over a seed project's device: the mixer limit read at every test, the
// free run of provider IDs a new mixer needs, the row texts, the default context, the talk-source
// actions and the loadable-to check boxes under a mixer-snapshot list.
#include "MixerCtrlFixture.h"

#include "AudioFrameHost.h"
#include "TEditControllerVMixers.h"
#include "TKRCtrlFactory.h"
#include "TQuorEditCtrlInitVM.h"

#include "AudioID.h"
#include "IAllocProvider.h"
#include "IVirtualMixer.h"
#include "VirtualMixer.h"

#include "IItemIDBits.h"
#include "IItemIDProvider.h"
#include "IQuorPropertyManager.h"

#include <QAction>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// The list controller under test is run over the mixer list of the fixture's device. The tests
// drive it by action number (1 adds, 7 removes, 100 and 101 pick a talk source) and then compare
// with the device's own list, so a change that reaches only the rows does not pass.
class VMixersTest : public MixerCtrlTest
{
protected:
    void SetUp() override
    {
        MixerCtrlTest::SetUp();
        // The second argument is the init record. It is null here, so this controller has no audio
        // frame; the talk-source test relies on that.
        mixers = std::make_unique<TEditControllerVMixers>(nullptr, nullptr);
        Run(*mixers, device->GetMixerList());
    }
    void TearDown() override
    {
        // The controller was run over the device's mixer list, so it goes before the base class
        // takes its fixture down.
        mixers.reset();
        MixerCtrlTest::TearDown();
    }
    // Counts the device's list, not the rows of the controller.
    uint32_t Size() { return device->GetMixerList()->Size(); }

    std::unique_ptr<TEditControllerVMixers> mixers;
};

TEST_F(VMixersTest, FactoryMakesTheListUnderItsKind)
{
    TKRCtrlFactory factory;
    IQuorEditController* made = factory.CreateController(nullptr, 0x01120020, nullptr);
    ASSERT_NE(made, nullptr);
    // The factory hands out an interface; GetSelf gives the object behind it, whose real class the
    // cast then proves.
    auto* controller = dynamic_cast<TEditControllerVMixers*>(made->GetSelf());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetControllerTypeID(), 0x01120020u);
    EXPECT_EQ(controller->GetElementName(), QStringLiteral("Virtual Mixer"));
    EXPECT_FALSE(controller->CanPaste(controller));
    // What the factory made goes back to the factory and is not deleted here. The controller
    // pointer is the same object, so it must not be used after this.
    factory.ReleaseController(nullptr, made);
}

TEST_F(VMixersTest, ActionsAreRegisteredWithTheirKeysAndCaptions)
{
    struct TRow
    {
        int id;
        const char* key;
        const char* caption;
    } rows[] = {{1, "ECA_ADD", "Add"}, {7, "ECA_DEL", "Remove"}, {100, "ECA_TALK1SRC", "Select..."},
                {101, "ECA_TALK2SRC", "Select..."}};
    QObject* list = mixers->GetActionList();
    QList<QAction*> actions = list->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    // An assertion, not an expectation: the loop below indexes rows by the position of the action,
    // so a surplus action would read past the table.
    ASSERT_EQ(actions.size(), int(std::size(rows)));
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(actions[i]->data().toInt(), rows[i].id);
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(rows[i].key));
        EXPECT_EQ(actions[i]->text(), QString::fromLatin1(rows[i].caption));
        EXPECT_TRUE(actions[i]->shortcut().isEmpty());
    }
    // Numbers outside the four registered ones have to be reported as disabled.
    for (int id : {3, 4, 5})
        EXPECT_FALSE(mixers->IsActionEnabled(id, nullptr)) << id;
}

TEST_F(VMixersTest, AddStopsAtTheDeviceLimitReadAtEveryTest)
{
    const uint32_t limit = device->GetMaxMixers();
    // With a limit of 1 there would be no second mixer to select and remove further down.
    ASSERT_GT(limit, 1u);
    // The assertion also ends the loop: an add that fails below the limit would otherwise repeat
    // for ever.
    while (Size() < limit)
        ASSERT_TRUE(mixers->ExecuteAction(1, nullptr));
    EXPECT_FALSE(mixers->IsActionEnabled(1, nullptr));
    EXPECT_FALSE(mixers->ExecuteAction(1, nullptr));
    EXPECT_EQ(Size(), limit);
    // Indexes count from 0, so this is the second mixer.
    mixers->SelectByIndex(1);
    ASSERT_TRUE(mixers->ExecuteAction(7, nullptr));
    EXPECT_EQ(Size(), limit - 1);
    // Nothing was run or set anew since the refusal. One removal is enough to enable the action,
    // so the test compares the limit with the current size at each call.
    EXPECT_TRUE(mixers->IsActionEnabled(1, nullptr));
    // Reaching the limit is refused silently, unlike the lack of addresses in the next test, which
    // shows a message.
    EXPECT_TRUE(shown.empty());
    const QStringList steps = StepCaptions();
    EXPECT_TRUE(steps.contains(QStringLiteral("Add Virtual Mixer"))) << steps.join('|').toStdString();
    EXPECT_TRUE(steps.contains(QStringLiteral("Delete Virtual Mixer"))) << steps.join('|').toStdString();
}

TEST_F(VMixersTest, NoFreeRunOfProviderIDsShowsTheMessageAndLeavesNoStep)
{
    IAllocProvider* allocator = device->GetAllocProvider();
    ASSERT_NE(allocator, nullptr);
    // One more ID than the whole address range holds: no run of that length can exist, however
    // empty the range is. The assertion below confirms this before the add is tried.
    SetConst("MIXER_PROVIDERID_COUNT", allocator->GetLogicAddressLimit() + 1);
    ASSERT_FALSE(allocator->CanAllocateLogicRanges(allocator->GetLogicAddressLimit() + 1, 1));
    const QStringList before = StepCaptions();
    // The new device's own mixer stays the only one.
    EXPECT_FALSE(mixers->ExecuteAction(1, nullptr));
    EXPECT_EQ(Size(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Id, 0x21020025u);
    EXPECT_EQ(shown[0].Letters, QStringLiteral("O"));
    EXPECT_TRUE(shown[0].Text.contains(
        QStringLiteral("This object cannot be inserted. There are no more logic addresses available.")));
    // The complete list of steps is compared, so a step that was opened and left behind empty
    // would be noticed too.
    EXPECT_EQ(StepCaptions(), before);
}

TEST_F(VMixersTest, RowsAreNumberedAndShowTheLabelOrItsDefault)
{
    // Two more beside the new device's own.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(mixers->ExecuteAction(1, nullptr));
    ASSERT_EQ(Size(), 3u);
    auto* second = dynamic_cast<TVirtualMixer*>(device->GetMixerList()->GetByIndex(1));
    ASSERT_NE(second, nullptr);
    second->GetLabelValue()->SetText(QStringLiteral("Studio B"));
    // Removing the first of three leaves "Studio B" and the unnamed third mixer. The numbers must
    // then read 1 and 2, not 2 and 3: they follow the position and are not kept with the mixer.
    mixers->SelectByIndex(0);
    ASSERT_TRUE(mixers->ExecuteAction(7, nullptr));
    EXPECT_EQ(Column(*mixers, 0), QStringList({"1", "2"}));
    const QStringList labels = Column(*mixers, 1);
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0], QStringLiteral("Studio B"));
    // Checked apart from the comparison below, which two empty texts would also pass.
    EXPECT_FALSE(labels[1].isEmpty());
    EXPECT_EQ(labels[1], dynamic_cast<IKRObject*>(device->GetMixerList()->GetByIndex(1))->AsEditObject()->GetName());
}

TEST_F(VMixersTest, DefaultContextIsTheMixerListOfTheNavigatedObjectsDevice)
{
    ASSERT_TRUE(mixers->ExecuteAction(1, nullptr));
    IVirtualMixer* mixer = device->GetVirtualMixers().at(0);
    // The bus lies inside a mixer of the device, so the device has to be found from more than one
    // level below it.
    Bo_ns::IBlockObject* bus = mixer->InsertBus();
    struct TCase
    {
        const char* what;
        Bo_ns::IBlockObject* object;
        bool found;
    } cases[] = {{"device", device, true},
                 {"mixer", mixer->AsKRO()->AsBO(), true},
                 {"summing bus", bus, true},
                 {"project", active, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        app.navigator.nodeObject = c.object;
        Bo_ns::IBlockObject* context = nullptr;
        EXPECT_EQ(mixers->GetDefaultContext(context, nullptr), c.found);
        // The project stands above the devices and gives no context, so there is nothing to
        // compare for it.
        if (c.found) {
            EXPECT_EQ(context, device->GetMixerList()->GetBlockObject());
        }
    }
}

TEST_F(VMixersTest, TalkSourcesAimTheAudioFrameAtTheMixersProperty)
{
    TAudioFrameHost host;
    TQuorAudioFrm& frame = *host.frame;
    QObject link1, link2;
    TQuorEditCtrlInitVM init;
    init.AudioFrame = &frame;
    // The two link objects only serve as marks: the frame's target tells by identity which talk
    // source it was aimed at.
    init.Talk1Link = &link1;
    init.Talk2Link = &link2;
    TEditControllerVMixers withFrame(nullptr, &init);
    Run(withFrame, device->GetMixerList());
    ASSERT_TRUE(withFrame.ExecuteAction(1, nullptr));
    withFrame.SelectByIndex(0);
    withFrame.GetActionList();
    mixers->GetActionList();
    auto* mixer = dynamic_cast<TVirtualMixer*>(device->GetMixerList()->GetByIndex(0));
    for (int id : {100, 101}) {
        SCOPED_TRACE(id);
        // Hidden before each trigger, so that IsShown can only be true through this action and not
        // through the one before.
        host.window.hide();
        withFrame.GetAction(id)->trigger();
        // The frame must edit the mixer's own property object, so the pointers are compared and
        // not the values.
        auto* expected = dynamic_cast<TAudioID*>(mixer->GetPropObject(
            id == 100 ? QStringLiteral("TalkSource1") : QStringLiteral("TalkSource2"), true));
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(frame.GetEditID(), expected);
        EXPECT_EQ(frame.GetTarget(), id == 100 ? &link1 : &link2);
        EXPECT_EQ(frame.GetDeviceNumber(), int(device->GetID()));
        EXPECT_TRUE(host.IsShown());
    }
    host.window.hide();

    // Without the frame of the mixer init record the actions do nothing.
    ASSERT_TRUE(mixers->ExecuteAction(1, nullptr));
    mixers->SelectByIndex(0);
    mixers->GetAction(100)->trigger();
    EXPECT_FALSE(host.IsShown());
    // The last round of the loop was action 101, so the second link is what an untouched frame
    // still holds.
    EXPECT_EQ(frame.GetTarget(), &link2) << "the frame is not aimed again";
}

// The snapshot list as context controller: its selection decides what the check boxes show.
class TSnapshotList : public TEditControllerKRBOBase
{
public:
    using TEditControllerKRBOBase::TEditControllerKRBOBase;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& update) override
    {
        if (action == kActionSetLoadable) {
            // Set before the assignment, so the action counts as handled even when AssignProperty
            // returns false.
            handled = true;
            return AssignProperty(params, action, QStringLiteral("LoadableTo"));
        }
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, update);
    }
};

TEST_F(VMixersTest, TickingAMixerMakesTheSelectedSnapshotLoadableToItInOneStep)
{
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(mixers->ExecuteAction(1, nullptr));
    Bo_ns::IBOBaseVector* snaps = device->GetMixerSnapshotList();
    ASSERT_NE(snaps, nullptr);
    snaps->Resize(2);
    TSnapshotList snapshots(nullptr, nullptr);
    snapshots.SupportedActions() |= TQuorECActionSet{226};
    // The undo set is copied, extended and written back, so the actions already in it stay.
    TQuorECActionSet undo = *snapshots.GetUndoActions();
    undo |= TQuorECActionSet{226};
    snapshots.SetUndoActions(undo);
    Run(snapshots, snaps->GetBlockObject());

    // Without a context controller, or without option 8, no check boxes.
    Bo_ns::IQuorEditObject* row = mixers->GetObject(nullptr, 1);
    EXPECT_EQ(mixers->GetCheckType(row, 0), 0);
    // The snapshot list's selection is no mixer list: the host gives the list its context.
    mixers->SetOnQueryContext([this](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*& context) {
        context = device->GetMixerList();
        return true;
    });
    mixers->SetContextController(&snapshots);
    // The context controller alone is not enough: the type turns from 0 to 2 only once the option
    // is set as well.
    EXPECT_EQ(mixers->GetCheckType(row, 0), 0);
    TQuorECOptions options = *mixers->GetOptions();
    options.insert(TEditControllerVMixers::kOptionLoadableChecks);
    mixers->SetOptions(options);
    EXPECT_EQ(mixers->GetCheckType(row, 0), 2);

    // No snapshot selected: ticking changes nothing.
    snapshots.ClearSelection(false);
    mixers->SelectByIndex(1);
    // The steps are taken after the selection, so only the tick itself could add one.
    const QStringList before = StepCaptions();
    mixers->SetCheckState(2);
    EXPECT_EQ(StepCaptions(), before);

    IVirtualMixer* first = device->GetVirtualMixers().at(0);
    IVirtualMixer* second = device->GetVirtualMixers().at(1);
    auto* snapshot = dynamic_cast<IKRObject*>(snaps->GetByIndex(1));
    auto* bits = dynamic_cast<Bo_ns::IItemIDBits*>(
        snapshot->AsPropertyManager()->GetPropObject(QStringLiteral("LoadableTo"), true));
    ASSERT_NE(bits, nullptr);
    // Each mixer is one bit, chosen by its provider ID. With equal IDs both would share a bit, and
    // the check that the first mixer stays as it was would prove nothing.
    ASSERT_NE(first->AsItemIDProviding()->GetItemIDProvider()->GetID(),
              second->AsItemIDProviding()->GetItemIDProvider()->GetID());
    const auto state = [this](IVirtualMixer* mixer) {
        return mixers->GetCheckState(mixer->AsKRO()->AsEditObject(), 0);
    };
    // A new mixer marks the snapshots of its own range (the first every one, the second those from
    // 7 to 12): snapshot 2 is loadable to the first mixer alone. Ticking gives it the second,
    // unticking takes that away again.
    snapshots.SelectByIndex(1);
    const int firstBefore = state(first);
    EXPECT_EQ(firstBefore, 2);
    EXPECT_EQ(state(second), 0);
    // 2 is ticked and 0 is unticked. The first round sets the second mixer's bit, the second
    // clears it, and the first mixer's state is compared with firstBefore after both.
    for (int tick : {2, 0}) {
        SCOPED_TRACE(tick);
        snapshots.ClearSelection(false);
        snapshots.SelectByIndex(1);
        mixers->ClearSelection(false);
        mixers->SelectByIndex(1);
        mixers->SetCheckState(uint32_t(tick));
        // Read from the snapshot's property itself; the states below come from the controller, so
        // model and row have to agree.
        EXPECT_EQ(bits->IsBitSet(second->AsItemIDProviding()->GetItemIDProvider()->GetID()), tick == 2);
        snapshots.SelectByIndex(1);
        EXPECT_EQ(state(second), tick);
        EXPECT_EQ(state(first), firstBefore);
    }
}

} // namespace
