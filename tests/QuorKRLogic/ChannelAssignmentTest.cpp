// The channel assignment of a mixer on a device made on the seed database: free channels dropped
// on faders, a fader's channel dropped on another fader, unassigning, and the registered actions.
#include "ControllerViewFixture.h"

#include "TEditControllerChAssFCh.h"
#include "TEditControllerChAssFader.h"

#include "FaderCh.h"
#include "IFaderCh.h"
#include "KRRedirector.h"

#include "IItemIDProvider.h"
#include "IItemIDProviding.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Each test starts with one device, one mixer with faders and labelled channels, and a controller
// opened on the mixer's fader list. Tests change assignments through that controller with Drop or
// OnUnassign, then check the model through Fader and Channel, the shown text through Cell and the
// undo history through its captions.
class ChannelAssignment : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
        ASSERT_NE(mixer->InsertFaders(8), nullptr);
        // The label is the loop index plus one: i = 0 gives "Mic 1" and i = 5 gives "Mic 6".
        for (int i = 0; i < 6; ++i) {
            IFaderCh* channel = mixer->AddFaderChannel(Bo_ns::BO_END_POS);
            ASSERT_NE(channel, nullptr);
            dynamic_cast<TFaderCh*>(channel)->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic %1").arg(i + 1));
        }
        // The order matters to the tests: Cell(row, 0) reads the fader text and Cell(row, 1) the
        // assigned channel.
        SetColumns({QStringLiteral("Fader"), QStringLiteral("Channel"), QStringLiteral("Pool")});
        faders = Open<TEditControllerChAssFader>(mixer->GetFaders()->AsBlockObject());
    }
    // Both lookups take zero-based indices and ask the mixer anew on every call; an item of
    // another type comes back as null.
    IFader* Fader(quint32 index) { return dynamic_cast<IFader*>(mixer->GetFaders()->GetItem(index)); }
    IFaderCh* Channel(quint32 index) { return dynamic_cast<IFaderCh*>(mixer->GetFaderChannels()->GetItem(index)); }
    // Drops what the provider stands for on the fader row, as a drag from a list does.
    void Drop(Bo_ns::IItemIDProvider* provider, int row)
    {
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        // The provider has to be on the drag before OnDragOver, which does not accept a drag that
        // carries none.
        TEditControllerChAssFader::CarryProvider(&drag, provider);
        drag.SetHitIndex(row);
        // The return value alone doesn't show that the drop is allowed: it is also true for a
        // refused drag, so GetAccepted is checked as well.
        ASSERT_TRUE(faders->OnDragOver(&drag));
        ASSERT_TRUE(drag.GetAccepted());
        faders->OnDragDrop(&drag);
    }
    static Bo_ns::IItemIDProvider* ProviderOf(IFaderCh* channel)
    {
        return channel->AsItemIDProviding()->GetItemIDProvider();
    }
    // The overload decides what a drop does: a channel's provider assigns that channel, while a
    // fader's provider switches the channels of the two faders.
    static Bo_ns::IItemIDProvider* ProviderOf(IFader* fader) { return fader->AsItemIDProviding()->GetItemIDProvider(); }

    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
    TEditControllerChAssFader* faders = nullptr;
};

// Follows one channel out of the free list and back, asking the free list's filter directly at
// each stage.
TEST_F(ChannelAssignment, AChannelDroppedOnTheFirstFaderLeavesTheFreeListUntilUnassigned)
{
    TEditControllerChAssFCh free(&container, nullptr);
    free.SetEditMode(cmEdit);
    free.SetContext(mixer->GetFaderChannels()->AsBlockObject(), true, nullptr);
    IFaderCh* channel = Channel(1);
    EXPECT_TRUE(free.IsObjectVisible(channel->AsKRO()->AsEditObject()));

    Drop(ProviderOf(channel), 0);
    EXPECT_EQ(Fader(0)->GetChannel(0), channel);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Assign Fader Channel Ch Assignment Dest"));
    // The number after #F is the fader's ID plus one, so an ID of 7 would show as "1 (#F8)".
    EXPECT_EQ(Cell(0, 0), QStringLiteral("1 (#F%1)").arg(Fader(0)->AsKRO()->AsBO()->GetID() + 1));
    EXPECT_EQ(Cell(0, 1), channel->AsKRO()->AsEditObject()->GetName());
    EXPECT_FALSE(free.IsObjectVisible(channel->AsKRO()->AsEditObject()));
    // The same row stays selected.
    EXPECT_EQ(faders->GetSelectedObject(), Fader(0)->AsKRO()->AsEditObject());

    // No row is selected here because the drop left row 0 selected, and unassigning works on that
    // selection.
    ASSERT_TRUE(Enabled(TEditControllerChAssFader::kActionUnassign));
    faders->OnUnassign(nullptr);
    EXPECT_EQ(Fader(0)->GetChannel(0), nullptr);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Unassign Fader Channel Ch Assignment Dest"));
    EXPECT_TRUE(Cell(0, 1).isEmpty());
    EXPECT_TRUE(free.IsObjectVisible(channel->AsKRO()->AsEditObject()));
    EXPECT_FALSE(Enabled(TEditControllerChAssFader::kActionUnassign));
    // The free list is local to this test while the container belongs to the fixture, so it is
    // detached before it goes out of scope.
    free.SetContainer(nullptr);
}

TEST_F(ChannelAssignment, AFadersChannelDroppedOnAnotherFaderSwitchesThemInOneStep)
{
    Drop(ProviderOf(Channel(0)), 1);
    Drop(ProviderOf(Channel(3)), 4);
    ASSERT_EQ(Fader(1)->GetChannel(0), Channel(0));
    ASSERT_EQ(Fader(4)->GetChannel(0), Channel(3));
    QString before;
    // The dump taken here is the baseline for counting steps, after the two preparing drops have
    // added theirs.
    Undo()->DumpSteps(before, 0);

    // Fader 2's channel onto fader 5.
    Drop(ProviderOf(Fader(1)), 4);
    EXPECT_EQ(Fader(4)->GetChannel(0), Channel(0));
    EXPECT_EQ(Fader(1)->GetChannel(0), Channel(3));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Switch Fader Channel Assignment Ch Assignment Dest")) << UndoSteps().toStdString();
    QString after;
    Undo()->DumpSteps(after, 0);
    // Steps are counted by line breaks: with n before the switch there must be n + 1 after it. Two
    // separate assignments would give n + 2.
    EXPECT_EQ(after.count(QStringLiteral("\r\n")), before.count(QStringLiteral("\r\n")) + 1) << after.toStdString();

    // The one step puts both faders back.
    Undo()->Undo();
    EXPECT_EQ(Fader(1)->GetChannel(0), Channel(0));
    EXPECT_EQ(Fader(4)->GetChannel(0), Channel(3));
}

// Undoing a replacement must bring back the channel that was there before, not leave the fader
// empty.
TEST_F(ChannelAssignment, AChannelDroppedOnAnAssignedFaderIsUndoneToTheOldChannel)
{
    Drop(ProviderOf(Channel(1)), 0);
    ASSERT_EQ(Fader(0)->GetChannel(0), Channel(1));
    Drop(ProviderOf(Channel(2)), 0);
    ASSERT_EQ(Fader(0)->GetChannel(0), Channel(2));
    Undo()->Undo();
    EXPECT_EQ(Fader(0)->GetChannel(0), Channel(1));
}

TEST_F(ChannelAssignment, OnlyChannelsAndFadersAreTakenAndAssignNeedsASourceChannel)
{
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    drag.SetHitIndex(0);
    EXPECT_TRUE(faders->OnDragOver(&drag));
    EXPECT_FALSE(drag.GetAccepted());
    // No channel offered: Assign is off even with a fader selected.
    controller->ClearSelection(true);
    ASSERT_TRUE(controller->SelectByIndex(0)) << RowCount() << " rows";
    EXPECT_FALSE(Enabled(TEditControllerChAssFader::kActionAssign));
    faders->SetSourceChannel(Channel(0));
    // The expected state follows the fader limit: above zero, offering a source channel turns
    // Assign on; at zero it stays off.
    EXPECT_EQ(Enabled(TEditControllerChAssFader::kActionAssign), faders->GetFaderLimit() > 0);
}

TEST_F(ChannelAssignment, RegistersAssignAndUnassign)
{
    // The vectors are compared whole, so an additional action, a missing one or a different order
    // fails the test.
    const std::vector<TRegisteredAction> expected = {
        {100, QStringLiteral("ECA_ASSIGN"), QStringLiteral("Assign"), QString()},
        {102, QStringLiteral("ECA_UNASSIGN"), QStringLiteral("Unassign"), QString()},
    };
    EXPECT_EQ(Actions(), expected);
    // Action 101 is absent from the list above yet still has a name, which begins the undo caption
    // expected after a switch.
    EXPECT_EQ(controller->GetActionName(101), QStringLiteral("Switch Fader Channel Assignment"));
    EXPECT_EQ(faders->GetAllowedProcessings()->GetName(), QStringLiteral("AlwdPrcs"));
}

} // namespace
