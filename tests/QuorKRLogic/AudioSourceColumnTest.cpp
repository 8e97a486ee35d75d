// The audio sources of a level detect's channels on a device made on the seed database: whole
// multi-channel sources dropped on the first entry, single entries, the source frame and the
// paired link field, and the list following the level detect list through a format change.
#include "ControllerViewFixture.h"

#include "AudioIDFixture.h"
#include "AudioFrameHost.h"
#include "TQuorAudioLink.h"
#include "TEditControllerAudioSourceMC.h"
#include "TEditControllerLevelDetect.h"
#include "TQuorEditCtrlInitTypeSingleSource.h"

#include "AudioID.h"
#include "AudioIDCreationInfo.h"
#include "LevelDetect.h"
#include "Logic.h"

#include "BOBaseVector.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Checks a multi-channel source list by dropping sources on its controller or on the paired link
// field and reading the entries back from the level detect itself. SetUp makes the device, the
// level detect with its six entries, a 5.1 and a stereo source, and last the controller, because
// the init record and the entries have to exist before it. The controller, the frame and the link
// field all work on the same entries, so one change can be followed through each of them. TearDown
// goes the other way round, starting with the controller.
class AudioSourceColumn : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        Bo_ns::IBOBaseVector* detects =
            device->GetLogicObject()->GetLevelDetects()->AsBaseObjectVector()->GetBOBaseVector();
        detect = dynamic_cast<TLevelDetect*>(detects->InsertNew(Bo_ns::BO_END_POS));
        ASSERT_NE(detect, nullptr);
        // The format decides how many entries there are: format 2 has six channels, as
        // ChannelCount(2) also says. The size assertion stops the fixture here if the list did not
        // follow, since the tests index entries 0 to 5.
        detect->SetPropUInt8(QStringLiteral("Mode"), TLevelDetect::LoudnessMode);
        detect->SetPropUInt8(QStringLiteral("Format"), 2);
        ASSERT_EQ(detect->GetMCSources()->Size(), 6u);
        // The order in this vector gives the provider number that Source() takes: 0 is the 5.1
        // output with six channels, 1 the stereo output with two.
        surround = std::make_unique<krtest::TAudioSource>(
            device,
            std::vector<TAudioIDCreationInfo>{TAudioIDCreationInfo(AT_OUTPUTFCT, AF_5_1, 1, false),
                                              TAudioIDCreationInfo(AT_OUTPUTFCT, AF_STEREO, 1, false)},
            41);
        init.Control = &view;
        init.AudioFrame = &frame;
        init.AudioLink = &link;
        SetColumns({QStringLiteral("Channel"), QStringLiteral("Source")});
        column = OpenColumn();
    }
    void TearDown() override
    {
        // The controller is held by the base fixture, but the frame and link field it was built
        // with are members of this class. Resetting it here ends it while both still exist.
        controller.reset();
        surround.reset();
        // The link field outlives the project here: it lets go of its source first.
        link.SetAudioID(nullptr);
        ControllerViewFixture::TearDown();
    }
    TEditControllerAudioSourceMC* OpenColumn()
    {
        // The old controller goes before the new one is built, so two of them are not on the same
        // container and view at once.
        controller.reset();
        auto* made = new TEditControllerAudioSourceMC(&container, &init);
        // The owner takes the controller before the set-up calls run. The pointer returned is a
        // plain view of it and dangles once the controller is reset.
        controller.reset(made);
        made->Initialize();
        made->SetEditMode(cmEdit);
        made->SetContext(detect->GetMCSources()->GetBlockObject(), true, nullptr);
        made->AttachUndoManager();
        return made;
    }
    // Channel `channel` of the 5.1 source (provider 0) or the stereo one (provider 1).
    TAudioID Source(quint32 provider, quint32 channel)
    {
        return surround->GetAudioID(provider, channel)->Detached();
    }
    // A reference into the level detect's own list, not a copy: tests compare its address with
    // what the frame and the link field hold. The index must stay below the list's current size,
    // which a format change can lower.
    TAudioID& Entry(quint32 index) { return (*detect->GetMCSources())[index]; }
    // The source dropped from another list on the paired link field; the drag's copy goes after.
    void DropOnLink(const TAudioID& source)
    {
        TAudioID carried(source);
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&carried), nullptr);
        // Starts as false, so the assertion proves that the field itself accepted the drag.
        bool accept = false;
        link.OnDragOver(&drag, QPoint(), accept);
        ASSERT_TRUE(accept);
        link.OnDragDrop(&drag, QPoint());
    }
    // The source dropped from another list on the entry.
    void Drop(const TAudioID& source, int32_t index)
    {
        TAudioID carried(source);
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&carried), nullptr);
        // The hit index stands in for the row under the mouse. A failing assertion below leaves
        // this helper but not the calling test, whose value checks then fail as well.
        drag.SetHitIndex(index);
        ASSERT_TRUE(controller->OnDragOver(&drag));
        ASSERT_TRUE(drag.GetAccepted());
        controller->OnDragDrop(&drag);
    }
    // The raw values in entry order, with 0 for an unassigned entry. The length follows the list,
    // so it is six for 5.1 and two after the change to stereo.
    std::vector<quint32> Values()
    {
        std::vector<quint32> values;
        for (quint32 i = 0; i < detect->GetMCSources()->Size(); ++i)
            values.push_back(Entry(i).GetValue());
        return values;
    }

    TNetDevice* device = nullptr;
    TLevelDetect* detect = nullptr;
    std::unique_ptr<krtest::TAudioSource> surround;
    TAudioFrameHost host;
    // Bound from host during construction, so host has to stay declared above it.
    TQuorAudioFrm& frame = *host.frame;
    TQuorAudioLink link;
    TQuorEditCtrlInitTypeSingleSource init;
    // The same object as the controller, under its concrete type, for calls such as SetSources. It
    // owns nothing.
    TEditControllerAudioSourceMC* column = nullptr;
};

TEST_F(AudioSourceColumn, OneEntryPerChannelWithItsLabelAndSource)
{
    ASSERT_EQ(RowCount(), 6);
    QStringList labels;
    // The expected labels come from the entries. Comparing them with the column would also pass if
    // both were empty, which is why the empty label is ruled out separately.
    for (quint32 i = 0; i < 6; ++i)
        labels << Entry(i).GetLabel();
    EXPECT_EQ(Column(0), labels);
    EXPECT_FALSE(labels.contains(QString()));
    EXPECT_EQ(Column(1)[0], Entry(0).GetDisplayName(false, true, true, false));
    EXPECT_EQ(Actions(), (std::vector<TRegisteredAction>{
                             {101, QStringLiteral("ECA_SOURCE_SELECT"), QStringLiteral("Select..."), {}}}));
    EXPECT_EQ(column->GetControllerTypeID(), 0x01120051u);
    // ChannelCount takes a format number: 0 gives one channel, 1 two and 2 six, while 3 gives 0.
    EXPECT_EQ(TEditControllerAudioSourceMC::ChannelCount(0), 1u);
    EXPECT_EQ(TEditControllerAudioSourceMC::ChannelCount(1), 2u);
    EXPECT_EQ(TEditControllerAudioSourceMC::ChannelCount(2), 6u);
    EXPECT_EQ(TEditControllerAudioSourceMC::ChannelCount(3), 0u);
}

TEST_F(AudioSourceColumn, AWholeSourceOnTheFirstEntryFillsEveryChannelItHas)
{
    const struct
    {
        const char* name;
        quint32 provider;
        int32_t index;
        std::vector<int> filled; // entry -> sub-channel of the source, -1 unassigned
    } cases[] = {
        {"5.1 on the first entry", 0, 0, {0, 1, 2, 3, 4, 5}},
        {"5.1 on the second entry", 0, 1, {-1, 0, -1, -1, -1, -1}},
        {"stereo on the first entry", 1, 0, {0, 1, -1, -1, -1, -1}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        // A source is spread over the channels when the list is empty, so leftovers of the case
        // before would turn this one into a single assignment. The entries are cleared behind the
        // controller's back, hence the explicit update.
        for (quint32 i = 0; i < 6; ++i)
            Entry(i).Clear();
        controller->UpdateObjectsList();
        // Each case drops channel 0. On entry 0 the 5.1 source gives entry i its channel i, and
        // stereo fills entries 0 and 1 and leaves 2 to 5 alone. On entry 1 that same channel 0
        // lands there by itself.
        Drop(Source(one.provider, 0), one.index);
        for (quint32 i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            if (one.filled[i] < 0)
                EXPECT_FALSE(Entry(i).IsAssigned());
            else
                EXPECT_EQ(Entry(i).GetValue(), Source(one.provider, quint32(one.filled[i])).GetValue());
        }
        // The selection goes to the entry that was hit, even where six were filled.
        EXPECT_EQ(controller->GetSelectedIndex(), one.index);
    }
}

TEST_F(AudioSourceColumn, APartlyAssignedListOrALaterChannelTakesOneEntry)
{
    Drop(Source(1, 1), 3);
    EXPECT_EQ(Values(), (std::vector<quint32>{0, 0, 0, Source(1, 1).GetValue(), 0, 0}));
    // The first entry of a list that already holds a source gets that entry only.
    Drop(Source(0, 0), 0);
    EXPECT_EQ(Values(), (std::vector<quint32>{Source(0, 0).GetValue(), 0, 0, Source(1, 1).GetValue(), 0, 0}));
    // A channel other than the first, on the first entry of an empty list.
    for (quint32 i = 0; i < 6; ++i)
        Entry(i).Clear();
    // Channel 2 lands on entry 0, where it was dropped, and not on entry 2: a whole source is
    // spread when its first channel is dropped.
    Drop(Source(0, 2), 0);
    EXPECT_EQ(Values(), (std::vector<quint32>{Source(0, 2).GetValue(), 0, 0, 0, 0, 0}));
    EXPECT_EQ(Cell(0, 1), Source(0, 2).GetDisplayName(false, true, true, false));
}

TEST_F(AudioSourceColumn, DropsThatAreRefused)
{
    TAudioID carried(Source(0, 0));
    TAudioID second(Source(1, 0));
    TQuorEditCtrlDragObject two(nullptr, nullptr);
    two.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&carried), nullptr);
    two.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&second), nullptr);
    // Entry 0 would take either source alone, so the refusal comes from the drag holding two
    // objects.
    two.SetHitIndex(0);
    controller->OnDragOver(&two);
    EXPECT_FALSE(two.GetAccepted());
    TQuorEditCtrlDragObject outside(nullptr, nullptr);
    outside.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&carried), nullptr);
    // One past the last entry, which is 5. The drop is sent in spite of the refusal, and the
    // values at the end show that it changed nothing.
    outside.SetHitIndex(6);
    controller->OnDragOver(&outside);
    EXPECT_FALSE(outside.GetAccepted());
    controller->OnDragDrop(&outside);
    // From the own list.
    SelectRows({1});
    TQuorEditCtrlDragObject* own = controller->GetDragObject(&view, 54, true, true);
    ASSERT_NE(own, nullptr);
    own->SetHitIndex(0);
    controller->OnDragOver(own);
    EXPECT_FALSE(own->GetAccepted());
    EXPECT_EQ(Values(), std::vector<quint32>(6, 0));
}

TEST_F(AudioSourceColumn, WithNothingSelectedSetSourcesAssignsNothing)
{
    controller->ClearSelection(true);
    // The undo list is compared as well, because an assignment without targets must not leave an
    // empty step behind.
    const QString before = UndoSteps();
    column->SetSources(Source(0, 0));
    EXPECT_EQ(Values(), std::vector<quint32>(6, 0));
    EXPECT_EQ(UndoSteps(), before);
}

TEST_F(AudioSourceColumn, AnAssignmentIsOneUndoStep)
{
    // This one drop fills six entries, and the single Undo below has to empty them all.
    Drop(Source(0, 0), 0);
    EXPECT_FALSE(LastUndoCaption().isEmpty());
    Undo()->Undo();
    EXPECT_EQ(Values(), std::vector<quint32>(6, 0));
}

TEST_F(AudioSourceColumn, SelectAimsTheFrameAtTheSelectedEntry)
{
    controller->ClearSelection(true);
    EXPECT_FALSE(Enabled(101));
    SelectRows({2});
    // Selecting a row does not bring up the frame; the action does.
    EXPECT_FALSE(host.IsShown());
    ASSERT_TRUE(Trigger(101));
    // Addresses are compared: the frame is given the entry itself to edit.
    EXPECT_EQ(frame.GetEditID(), &Entry(2));
    EXPECT_EQ(frame.GetTarget(), &link);
    EXPECT_TRUE(host.IsShown());
    // A click does the same for the entry selected then.
    host.window.hide();
    SelectRows({4});
    controller->OnObjectClick(4, 1);
    EXPECT_EQ(frame.GetEditID(), &Entry(4));
    EXPECT_TRUE(host.IsShown());
}

TEST_F(AudioSourceColumn, TheLinkFieldFollowsTheSelectionAndAssignsWhatIsDroppedOnIt)
{
    Entry(1).SetFromAudioID(Source(1, 0));
    SelectRows({1});
    // Called by hand after the selection, so that the link field is bound to the selected entry
    // before it is read.
    controller->OnUpdateGUI();
    EXPECT_EQ(link.GetAudioID(), &Entry(1));
    EXPECT_EQ(link.GetAudioID()->GetValue(), Source(1, 0).GetValue());
    SelectRows({4});
    controller->OnUpdateGUI();
    EXPECT_EQ(link.GetAudioID(), &Entry(4));
    EXPECT_FALSE(link.GetAudioID()->IsAssigned());
    // Dropped on the field, not on the list: the source has to reach entry 4 through the
    // controller, because that entry is selected.
    DropOnLink(Source(0, 3));
    EXPECT_EQ(Entry(4).GetValue(), Source(0, 3).GetValue());
    // Applied, the field is bound to the entry again and shows what it now holds.
    EXPECT_EQ(link.GetAudioID(), &Entry(4));
    EXPECT_EQ(link.GetPendingID(), nullptr);
    EXPECT_EQ(link.text(), Entry(4).GetDisplayName(false, true, false, false));
    // Switched off, the list takes nothing from the field.
    controller->SetEditMode(cmOff);
    // The helper asserts that the field still accepts the drag. The entry keeps channel 3, so it
    // is the list that ignores the change.
    DropOnLink(Source(0, 5));
    EXPECT_EQ(Entry(4).GetValue(), Source(0, 3).GetValue());
}

TEST_F(AudioSourceColumn, AFormatChangeOfTheSelectedLevelDetectRebuildsTheList)
{
    TQuorEditCtrlBaseInit plain;
    TEditControllerLevelDetect detects(&container, &plain);
    detects.Initialize();
    detects.SetEditMode(cmEdit);
    detects.SetContext(device->GetLogicObject()->GetLevelDetects()->AsBaseObjectVector()->GetBlockObject(),
                       true, nullptr);
    ASSERT_EQ(detects.GetFlatCount(), 1u);
    detects.ClearSelection(true);
    ASSERT_TRUE(detects.SelectByIndex(0));
    // Naming the context controller and then updating from it moves the list to the level detect
    // selected there. The assertion below makes sure that it is the fixture's own, whose entries
    // are filled next.
    column->SetContextController(&detects);
    column->UpdateContext(&detects);
    ASSERT_EQ(column->GetSources(), detect->GetMCSources());
    Entry(0).SetFromAudioID(Source(1, 0));
    Entry(1).SetFromAudioID(Source(1, 1));
    controller->UpdateObjectsList();
    SelectRows({1});
    ASSERT_EQ(RowCount(), 6);

    // Stereo: two entries, and they keep what they were given.
    ASSERT_TRUE(detects.SetProperty<quint8>(1, QStringLiteral("Format"), nullptr, QStringLiteral("Stereo")));
    // The first count is the controller's and the second the view's. Both must drop from six to
    // two, or the view would show rows without an entry.
    EXPECT_EQ(controller->GetFlatCount(), 2u);
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(Values(), (std::vector<quint32>{Source(1, 0).GetValue(), Source(1, 1).GetValue()}));
    EXPECT_EQ(Cell(1, 1), Source(1, 1).GetDisplayName(false, true, true, false));
    EXPECT_EQ(controller->GetSelectedIndex(), 1);
    EXPECT_FALSE(controller->IsGUILocked());
    // The other controller is a local and dies at the end of this test, while the column lives on
    // until TearDown, so the tie is cut first.
    column->SetContextController(nullptr);
}

} // namespace
