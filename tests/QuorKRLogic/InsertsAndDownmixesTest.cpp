// The fixed inserts of a seed-database mixer (one row per layer, the source frame, audio sources
// dropped on a row), the device's switchable inserts, its 5.1 downmixes, and the automix groups
// as the automix plug-in editor's target.
#include "AudioListsFixture.h"

#include "TEditControllerAutoMixGroup.h"
#include "TEditControllerDownmix.h"
#include "TEditControllerFixedInsert.h"
#include "TEditControllerSwInserts.h"

#include "AudioID.h"
#include "AutomixGroup.h"
#include "Downmix.h"
#include "FaderCh.h"
#include "FixedProc.h"
#include "Layer.h"
#include "SwitchInsert.h"
#include "VirtualMixer.h"

#include "DSPParamInfo.h"
#include "IDSPPlugin.h"

#include "KRRedirector.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// ---- Fixed inserts ----

class FixedInserts : public AudioListsFixture
{
protected:
    // Builds a mixer with two faders of exactly three layers, so that row numbers can be worked
    // out as fader * 3 + layer.
    void SetUp() override
    {
        AudioListsFixture::SetUp();
        mixer = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
        ASSERT_NE(mixer, nullptr);
        ASSERT_NE(mixer->InsertFaders(2), nullptr);
        for (quint32 f = 0; f < 2; ++f) {
            Bo_ns::IBOBaseVector* layers = Fader(f)->GetLayers();
            // Drops whatever layers the fader came with. Without this the row count and the IDs
            // set below would depend on the mixer's defaults.
            layers->Resize(0);
            // Each layer gets its position as its ID, 0 to 2, which is what the lookup in Layer()
            // relies on.
            for (quint32 layer = 0; layer < 3; ++layer)
                layers->InsertNew(quint32(-1))->SetID(layer, 0);
        }
        SetColumns({QStringLiteral("Layer"), QStringLiteral("Channel"), QStringLiteral("Insert")});
    }
    IFader* Fader(quint32 index) { return dynamic_cast<IFader*>(mixer->GetFaders()->GetItem(index)); }
    // Finds the layer by ID and not by position. The callers use the result unchecked, so both
    // indexes must lie within what SetUp built.
    TLayer* Layer(quint32 fader, quint32 layer)
    {
        return dynamic_cast<TLayer*>(Fader(fader)->GetLayers()->GetByID(layer));
    }
    // A drag of the objects from another list, over and dropped on the row.
    bool Drop(std::initializer_list<Bo_ns::IQuorEditObject*> objects, int32_t row)
    {
        // The drag has neither a source controller nor any other origin, so the decision rests on
        // the objects and the row alone.
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        for (Bo_ns::IQuorEditObject* object : objects)
            drag.AddObject(object, nullptr);
        // The row has to be set before OnDragOver, which judges the drop by it.
        drag.SetHitIndex(row);
        // OnDragOver is expected to return true even for a drag it refuses; the verdict is in the
        // drag object's accepted flag.
        EXPECT_TRUE(controller->OnDragOver(&drag));
        const bool accepted = drag.GetAccepted();
        // The view drops only what was accepted.
        if (accepted)
            controller->OnDragDrop(&drag);
        // Tells whether the drag was accepted, not whether anything changed: a drop below the last
        // row returns true and sets nothing.
        return accepted;
    }

    TVirtualMixer* mixer = nullptr;
};

TEST_F(FixedInserts, TwoFadersOfThreeLayersGiveSixRowsTheFirstFadersFirst)
{
    IFaderCh* channel = mixer->AddFaderChannel(Bo_ns::BO_END_POS);
    ASSERT_NE(channel, nullptr);
    // Puts the channel on fader 0, layer 1, which is row 0 * 3 + 1 = 1. Row 0 has no channel and
    // shows "(none)".
    ASSERT_TRUE(Fader(0)->SetChannel(1, channel, nullptr));
    Open<TEditControllerFixedInsert>(mixer->AsKRO()->AsBO());
    ASSERT_EQ(RowCount(), 6);
    QStringList names;
    // Faders form the outer loop, so the expected names run through all layers of fader 0 before
    // those of fader 1.
    for (quint32 f = 0; f < 2; ++f)
        for (quint32 layer = 0; layer < 3; ++layer)
            names << Layer(f, layer)->GetName();
    EXPECT_EQ(Column(0), names);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("(none)"));
    EXPECT_EQ(Cell(1, 1), channel->AsKRO()->AsEditObject()->GetName());
    // Row 4 is fader 1, layer 1, since 1 * 3 + 1 = 4. The insert column shows the layer's source
    // by its full display name.
    EXPECT_EQ(Cell(4, 2), Layer(1, 1)->InsertSource().GetFullDisplayName(true, false, false));
    const std::vector<TRegisteredAction> expected{{100, "ECA_SOURCE_SEL", "Source...", ""}};
    EXPECT_EQ(Actions(), expected);
    // The rows follow the mixer's faders and layers, so adding, removing and the clipboard actions
    // are not supported here.
    for (int id : {1, 3, 4, 5, 7, 53})
        EXPECT_FALSE(controller->IsActionSupported(id)) << id;
}

TEST_F(FixedInserts, AnAudioSourceDroppedOnRowFourSetsThatLayerInOneStep)
{
    // Each layer's insert starts at its own insert point; the first layer's is the source dropped.
    TAudioID source = Layer(0, 0)->GetAudioID(0, 0)->Detached();
    // Makes sure the target layer takes this source at all; otherwise a refused drop would say
    // nothing about the list.
    ASSERT_TRUE(Layer(1, 1)->InsertSource().IsAccepted(source));
    std::vector<quint32> before;
    for (quint32 f = 0; f < 2; ++f)
        for (quint32 layer = 0; layer < 3; ++layer)
            before.push_back(Layer(f, layer)->InsertSource().GetValue());
    const auto inserts = [this] {
        std::vector<quint32> values;
        for (quint32 f = 0; f < 2; ++f)
            for (quint32 layer = 0; layer < 3; ++layer)
                values.push_back(Layer(f, layer)->InsertSource().GetValue());
        return values;
    };
    // The old value must differ from the dropped one, or the comparison after the drop would hold
    // without any change. Index 4 of the snapshot is again fader 1, layer 1.
    ASSERT_NE(before[4], source.GetValue());
    Open<TEditControllerFixedInsert>(mixer->AsKRO()->AsBO());
    // Two other rows are selected first, to show that the drop replaces the selection with the row
    // it hit.
    SelectRows({0, 1});
    EXPECT_TRUE(Drop({&source}, 4));
    EXPECT_EQ(controller->GetSelectedCount(), 1u);
    EXPECT_EQ(controller->GetSelectedIndex(), 4);
    std::vector<quint32> expected = before;
    expected[4] = source.GetValue();
    EXPECT_EQ(inserts(), expected);
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Set "))) << UndoSteps().toStdString();
    // A single Undo has to bring back all six values, which proves that the drop was recorded as
    // one step.
    Undo()->Undo();
    EXPECT_EQ(inserts(), before) << "one step";

    // The valid rows are 0 to 5, so -1 and 6 lie just outside. Both drags are accepted, but
    // neither may add to the undo history or alter an insert.
    const QString history = UndoSteps();
    EXPECT_TRUE(Drop({&source}, -1)) << "accepted over the list";
    EXPECT_TRUE(Drop({&source}, 6)) << "accepted over the list";
    EXPECT_EQ(UndoSteps(), history) << "below the last row nothing changes";
    EXPECT_EQ(inserts(), before);
    // A detached copy makes a second, separate reference, so the drag carries two objects and is
    // refused although each of them is an audio source.
    TAudioID second = source.Detached();
    EXPECT_FALSE(Drop({&source, &second}, 2)) << "two sources at once";
    EXPECT_FALSE(Drop({Layer(0, 1)->AsKRO()->AsEditObject()}, 2)) << "no audio reference";
    EXPECT_EQ(inserts(), before);
}

TEST_F(FixedInserts, SourceAimsTheFrameAtTheSelectedLayersInsertSource)
{
    OpenWithFrame<TEditControllerFixedInsert>(mixer->AsKRO()->AsBO());
    // Without a selected row there is no layer to edit, so the click must leave the frame hidden
    // and its mode flags at 0.
    controller->ClearSelection(true);
    controller->OnObjectClick(0, 0);
    EXPECT_FALSE(host.IsShown()) << "nothing selected";
    EXPECT_EQ(frame.GetModeFlags(), 0u) << "nothing selected";
    // Row 3 is the first layer of the second fader, 1 * 3 + 0, hence Layer(1, 0) below.
    SelectRows({3});
    controller->OnObjectClick(0, 2);
    // Compares addresses: the frame must edit the layer's own insert source and not a copy of it.
    EXPECT_EQ(frame.GetEditID(), &Layer(1, 0)->InsertSource());
    EXPECT_EQ(frame.GetTarget(), &link);
    EXPECT_EQ(frame.GetDeviceNumber(), 9);
    EXPECT_TRUE(host.IsShown());
}

TEST_F(FixedInserts, OnlyAVirtualMixerIsAContext)
{
    // A vector of fixed processings is a valid object but no virtual mixer, so the controller
    // finds no mixer and the list stays empty.
    auto* inserts = Open<TEditControllerFixedInsert>(VectorOf(device, TAudio::FixedProcs));
    EXPECT_EQ(inserts->GetMixer(), nullptr);
    EXPECT_EQ(RowCount(), 0);
    SelectRows({});
    EXPECT_FALSE(Enabled(100));
}

// ---- Switchable inserts ----

class SwitchableInserts : public AudioListsFixture
{
protected:
    void SetUp() override
    {
        AudioListsFixture::SetUp();
        SetDeviceConst(QStringLiteral("MAX_SWITCHABLE_INSERTS"), 8);
    }
    TKRObjectVec* Inserts() { return VectorOf(device, TAudio::SwitchInserts); }
    // Runs Add until the count is reached, so an opened controller is needed and the count must
    // not exceed the limit of 8. A failed ASSERT ends this helper, not the calling test.
    void Fill(quint32 count)
    {
        while (Inserts()->Size() < count)
            ASSERT_TRUE(Run(1)) << Inserts()->Size();
    }
    // Collects the IDs in list order, so a comparison shows both their values and their sequence.
    std::vector<quint32> IDs()
    {
        std::vector<quint32> ids;
        for (quint32 i = 0; i < Inserts()->Size(); ++i)
            ids.push_back(Inserts()->GetByIndex(i)->GetID());
        return ids;
    }
};

TEST_F(SwitchableInserts, AtTheLimitAddPasteAndDraggingOutAreOff)
{
    auto* inserts = Open<TEditControllerSwInserts>(Inserts());
    EXPECT_EQ(inserts->GetLimit(), 8u);
    Fill(8);
    SelectRows({0});
    // Copying fills the clipboard, so that Paste being off below comes from the full list and not
    // from an empty clipboard.
    ASSERT_TRUE(Run(3));
    for (int id : {1, 4, 54})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {3, 5, 7, 53})
        EXPECT_TRUE(Enabled(id)) << id;
    // Going from 8 to 7 inserts is enough to bring the three actions back; the copied insert is
    // still there to paste.
    SelectRows({5});
    ASSERT_TRUE(Run(7));
    for (int id : {1, 4, 54})
        EXPECT_TRUE(Enabled(id)) << id;
    // The entry with ID 0 and the text "-" stands between Remove and Cut and counts as an action
    // in this comparison.
    const std::vector<TRegisteredAction> expected{
        {1, "ECA_SRCADD", "Add...", ""},       {7, "ECA_SRCDEL", "Remove", ""},
        {0, "ECA_SRCDUMMMY", "-", ""},         {5, "ECA_SRCCUT", "Cut", "Ctrl+X"},
        {3, "ECA_SRCCOPY", "Copy", "Ctrl+C"},  {4, "ECA_SRCPASTE", "Paste", "Ctrl+V"},
        {101, "ECA_SOURCE_SEL", "Source ...", ""}};
    EXPECT_EQ(Actions(), expected);
}

TEST_F(SwitchableInserts, CutAndPasteInTheSameListIsAllowedAndRowsKeepTheirIDs)
{
    Open<TEditControllerSwInserts>(Inserts());
    Fill(4);
    EXPECT_EQ(IDs(), (std::vector<quint32>{0, 1, 2, 3}));
    SelectRows({1, 2});
    ASSERT_TRUE(Run(5));
    // Unlike the input pools and the downmixes, inserts cut from a list may be pasted into that
    // same list.
    EXPECT_TRUE(Enabled(4)) << "cut from this list";
    ASSERT_TRUE(Run(4));
    EXPECT_EQ(Inserts()->Size(), 4u);
    // The cut rows had the IDs 1 and 2. After the paste the four inserts are again numbered 0 to 3
    // without a gap or a duplicate.
    EXPECT_EQ(IDs(), (std::vector<quint32>{0, 1, 2, 3}));
    // Removing the first of four makes the rest close up from 1, 2, 3 to 0, 1, 2.
    SelectRows({0});
    ASSERT_TRUE(Run(7));
    EXPECT_EQ(IDs(), (std::vector<quint32>{0, 1, 2}));
    auto* third = dynamic_cast<TSwitchInsert*>(Inserts()->GetByIndex(2));
    // The number shown is one above the ID: the insert at index 2 has ID 2 and shows "3".
    EXPECT_EQ(Row(2, 3), (QStringList{QStringLiteral("3"), third->GetName(), QString()}));
}

TEST_F(SwitchableInserts, SourceNeedsExactlyOneInsert)
{
    OpenWithFrame<TEditControllerSwInserts>(Inserts());
    Fill(3);
    // With two rows selected there is no single source to edit, so the action is off and
    // triggering it anyway must fail as well.
    SelectRows({0, 2});
    EXPECT_FALSE(Enabled(101));
    EXPECT_FALSE(Trigger(101));
    SelectRows({2});
    ASSERT_TRUE(Trigger(101));
    auto* insert = dynamic_cast<TSwitchInsert*>(Inserts()->GetByIndex(2));
    EXPECT_EQ(frame.GetEditID(), &insert->Source());
    EXPECT_EQ(frame.GetDeviceNumber(), 9);
    EXPECT_TRUE(host.IsShown());
}

// ---- Downmixes ----

class Downmixes : public AudioListsFixture
{
protected:
    void SetUp() override
    {
        AudioListsFixture::SetUp();
        SetDeviceConst(QStringLiteral("MAX_DOWNMIXES_ENH"), 3);
    }
    TKRObjectVec* List(TNetDevice* of) { return VectorOf(of, TAudio::Downmixes); }
};

TEST_F(Downmixes, AddedDownmixesAreNumberedFromOneAndStopAtTheLimit)
{
    auto* downmixes = Open<TEditControllerDownmix>(List(device));
    EXPECT_EQ(downmixes->GetLimit(), 3u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Run(1)) << i;
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add 5.1 Downmix"));
    // Downmix IDs start at 1, unlike those of the switchable inserts, so index 0 has ID 1 and the
    // IDs are what the first column shows.
    for (quint32 i = 0; i < 3; ++i)
        EXPECT_EQ(List(device)->GetByIndex(i)->GetID(), i + 1);
    EXPECT_FALSE(Enabled(1));
    EXPECT_EQ(Column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(downmixes->GetContextCaption(), CaptionOf(device, QStringLiteral(", 5.1 Downmix")));
    SelectRows({0});
    ASSERT_TRUE(Run(7));
    // The downmix now in front had ID 2 before the removal.
    EXPECT_EQ(List(device)->GetByIndex(0)->GetID(), 1u) << "renumbered from 1";
}

TEST_F(Downmixes, AtLimitTwoAddAndPasteAreOff)
{
    // Replaces the limit of 3 from SetUp before the list is opened and filled.
    SetDeviceConst(QStringLiteral("MAX_DOWNMIXES_ENH"), 2);
    Open<TEditControllerDownmix>(List(device));
    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(1));
    SelectRows({0});
    // Fills the clipboard, so that it is the limit that keeps Paste off. Copy, Cut and Remove do
    // not add to the list and stay on.
    ASSERT_TRUE(Run(3));
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
    for (int id : {3, 5, 7})
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(Downmixes, PasteTakesDownmixesToAnotherDeviceButNoFixedProcessings)
{
    TFixedProcDevice* other = AddNumberedDevice<TFixedProcDevice>(10, QStringLiteral("Other"));
    Open<TEditControllerDownmix>(List(device));
    ASSERT_TRUE(Run(1));
    SelectRows({0});
    ASSERT_TRUE(Run(5));
    EXPECT_FALSE(Enabled(4)) << "cut from this very list";
    // Opening the other device's list leaves the clipboard alone, so the same cut downmix can now
    // be pasted.
    Open<TEditControllerDownmix>(List(other));
    ASSERT_TRUE(Enabled(4));
    ASSERT_TRUE(Run(4));
    EXPECT_EQ(List(other)->Size(), 1u);

    VectorOf(device, TAudio::FixedProcs)->InsertNew(quint32(-1));
    // The downmix controller is opened on the fixed processings merely to copy one of them; the
    // paste is tested on a proper downmix list afterwards.
    Open<TEditControllerDownmix>(VectorOf(device, TAudio::FixedProcs));
    SelectRows({0});
    ASSERT_TRUE(Run(3));
    // Confirms that the clipboard really holds a fixed processing, so the refusal below is due to
    // its class.
    ASSERT_EQ(clipboard.GetContentClassID(), TFixedProc::ClassID);
    Open<TEditControllerDownmix>(List(other));
    EXPECT_FALSE(Enabled(4));
}

TEST_F(Downmixes, ADownmixAsDefaultContextListsItsVector)
{
    Open<TEditControllerDownmix>(List(device));
    ASSERT_TRUE(Run(1));
    // The pointer is kept in a variable and compared after the call, because IsOwnElement must
    // recognise the downmix without changing what it points to.
    Bo_ns::IBlockObject* context = List(device)->GetByIndex(0);
    auto* downmixes = dynamic_cast<TEditControllerDownmix*>(controller.get());
    EXPECT_TRUE(downmixes->IsOwnElement(context));
    EXPECT_EQ(context, List(device)->GetByIndex(0)) << "the object is not replaced";
    Bo_ns::IBlockObject* vector = List(device);
    // The vector itself is no element of the list, so it has to be told apart from a downmix.
    EXPECT_FALSE(downmixes->IsOwnElement(vector));
}

// ---- Automix groups ----

class AutomixGroups : public AudioListsFixture
{
protected:
    void SetUp() override
    {
        AudioListsFixture::SetUp();
        mixer = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
        ASSERT_NE(mixer, nullptr);
        TKRObjectVec* groups = mixer->GetAutomixGroups();
        ASSERT_NE(groups, nullptr);
        // Tops the list up to three groups, whatever number the mixer brings. The tests address
        // the groups by the indexes 0 to 2.
        while (groups->Size() < 3)
            groups->InsertNew(quint32(-1));
        // Keeps the typed pointer to the controller that the fixture also holds as controller;
        // both names mean the same object.
        editor = Open<TEditControllerAutoMixGroup>(groups);
    }
    // The index must be that of an existing group, as the cast result is used unchecked.
    Quordspinfo_ns::IDSPPlugin* Plugin(quint32 index)
    {
        return dynamic_cast<IAutomixGroup*>(mixer->GetAutomixGroups()->GetByIndex(index))->GetPlugin();
    }
    // The first parameter whose default can be moved, with a value other than its default.
    void PickParameter(int& tag, qint32& value)
    {
        Quordspinfo_ns::TDSPParamInfo info;
        // Reads the current values from plug-in 0 and tries the changes on plug-in 1. If a
        // parameter stands at 1, candidate 1 is skipped and 2 is tried; the first value accepted
        // ends the search.
        for (tag = 0; Plugin(0)->GetParamInfo(tag, info); ++tag) {
            if (tag == TAutomixGroup::GroupSetting)
                continue;
            const qint32 before = Plugin(0)->GetParm(tag);
            for (qint32 candidate : {1, 2, 3, 10, -1}) {
                if (candidate == before || !Plugin(1)->SetParm(tag, candidate, false))
                    continue;
                // Puts the trial change back with plug-in 0's value, which fits as long as both
                // plug-ins still hold the same settings. The tests therefore pick the parameter
                // before they change anything.
                Plugin(1)->SetParm(tag, before, false);
                value = candidate;
                return;
            }
        }
        FAIL() << "no parameter of the automix plug-in can be changed";
    }

    TVirtualMixer* mixer = nullptr;
    TEditControllerAutoMixGroup* editor = nullptr;
};

TEST_F(AutomixGroups, SetParamChangesEveryPluginOfTheSelectionInOneActionWithoutUndo)
{
    int tag = 0;
    qint32 value = 0;
    PickParameter(tag, value);
    // Taken after PickParameter, which leaves plug-in 0 untouched, to show that the call without a
    // selection writes nothing.
    const quint32 before = Plugin(0)->GetParamLong(0);
    controller->ClearSelection(true);
    EXPECT_FALSE(editor->SetParam(qint32(tag), value)) << "nothing selected";
    EXPECT_EQ(Plugin(0)->GetParamLong(0), before);

    const QString history = UndoSteps();
    std::vector<int32_t> states;
    // Records the states reported for action 100 alone, so notifications of other actions do not
    // disturb the count below.
    controller->SetOnNotifyActionState(
        [&](TQuorEditControllerBase*, TQuorEditControllerBase*, TQuorEditCtrlDragObject*, int32_t state,
            TQuorEditControllerAction action) {
            if (action == 100)
                states.push_back(state);
        });
    // The group setting is saved for each plug-in because it may differ between them and must
    // survive the change of the other parameter.
    std::vector<qint32> groups;
    for (quint32 i = 0; i < 3; ++i)
        groups.push_back(Plugin(i)->GetParm(TAutomixGroup::GroupSetting));
    SelectRows({0, 1, 2});
    // The editor's tag reference carries other bits above the tag's byte.
    EXPECT_TRUE(editor->SetParam(qint32(tag) | 0xAB00, value));
    for (quint32 i = 0; i < 3; ++i)
        EXPECT_EQ(Plugin(i)->GetParm(tag), value) << i;
    for (quint32 i = 0; i < 3; ++i)
        EXPECT_EQ(Plugin(i)->GetParm(TAutomixGroup::GroupSetting), groups[i]) << "only the parameter's own bits";
    EXPECT_EQ(UndoSteps(), history) << "no undo step";
    // Three plug-ins change, yet state 3 may be reported just once: the selection is handled as
    // one action and not as one per row.
    EXPECT_EQ(std::count(states.begin(), states.end(), 3), 1) << "one action";
    // Any lock taken during the change must be released again by the time SetParam returns.
    EXPECT_FALSE(controller->IsGUILocked());
}

TEST_F(AutomixGroups, ResetToDefaultRestoresTheAutomixDefaults)
{
    // A plug-in that belongs to no group serves as the reference for the default values.
    Quordspinfo_ns::TDSPPlugin fresh(nullptr);
    ASSERT_TRUE(fresh.Init(TEditControllerAutoMixGroup::kPluginType, 0) || fresh.GetFunctionID() == 61);
    int tag = 0;
    qint32 value = 0;
    PickParameter(tag, value);
    // Rows 0 and 2 leave a gap, so the reset has to follow the selection and not a continuous
    // range.
    SelectRows({0, 2});
    ASSERT_TRUE(editor->SetParam(qint32(tag), value));
    // Proves that the value really moved away from the default; otherwise the reset would have
    // nothing to restore.
    ASSERT_NE(Plugin(0)->GetParm(tag), fresh.GetParm(tag));
    EXPECT_TRUE(editor->ResetToDefault());
    for (quint32 i : {0u, 2u}) {
        EXPECT_EQ(Plugin(i)->GetFunctionID(), 61u);
        Quordspinfo_ns::TDSPParamInfo info;
        // Walks the parameters until GetParamInfo reports no more, so the group setting is
        // compared with its default too.
        for (int p = 0; Plugin(i)->GetParamInfo(p, info); ++p)
            EXPECT_EQ(Plugin(i)->GetParm(p), fresh.GetParm(p)) << i << " parameter " << p;
    }
    controller->ClearSelection(true);
    EXPECT_FALSE(editor->ResetToDefault());
}

TEST_F(AutomixGroups, NoBusesNoOwnActionsAndTheMixerAsDefaultContext)
{
    EXPECT_EQ(editor->GetBusCount(), 0);
    EXPECT_TRUE(Actions().empty());
    for (int id : {1, 3, 4, 5, 7})
        EXPECT_FALSE(controller->IsActionSupported(id)) << id;
    EXPECT_EQ(Column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // The navigator's object stands for where the user is. A mixer there yields its automix group
    // vector as the context, while a device has no such vector and the call must return false.
    app.navigator.navigating = true;
    app.navigator.navigated = mixer->AsKRO()->AsBO();
    Bo_ns::IBlockObject* context = nullptr;
    ASSERT_TRUE(editor->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, mixer->GetAutomixGroups()->GetBlockObject());
    app.navigator.navigated = device->AsKRO()->AsBO();
    EXPECT_FALSE(editor->GetDefaultContext(context, nullptr));
}

} // namespace
