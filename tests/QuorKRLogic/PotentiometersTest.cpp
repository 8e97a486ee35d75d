// The pot list of a device and the global-pot table of a project made on the seed database: the
// listed pot kinds and what Remove may remove, the pot limit, the rows of the global pots, their
// making on selection and their deletion when left unused or switched off, the source-pot drop
// and the messages to the pot picker.
#include "ControllerViewFixture.h"

#include "TEditControllerGlobalPot.h"
#include "TEditControllerPotentiometer.h"
#include "TLinkCtrlNotify.h"

#include "Audio.h"
#include "FaderCh.h"
#include "GlobalData.h"
#include "GlobalPot.h"
#include "IPotProviderID.h"
#include "KRObjectVec.h"
#include "PotID.h"
#include "SoftPot.h"

#include "BOBaseVector.h"
#include "QuorPropertyData.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Fixture for the global-pot table with a limit of eight pots and three columns. Row indexes start
// at 0 and pot numbers at 1, so row 4 stands for pot 5; column 1 is the name, column 2 the source.
class GlobalPots : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        SetConst(QStringLiteral("GLOBAL_POT_COUNT"), 8);
        SetColumns({QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Source")});
    }
    TEditControllerGlobalPot* OpenTable()
    {
        return Open<TEditControllerGlobalPot>(active->GetGlobalData()->AsKRO()->AsBO());
    }
    // Holds only pots that really exist, so its size can be smaller than the row count: with pot 3
    // alone it is 1 while the table shows 8 rows.
    TKRObjectVec* Pots() { return active->GetGlobalData()->GetGlobalPots(); }
    // Searches by pot number, not by position in the list. Null means the number has no pot yet
    // and its row is a placeholder.
    TGlobalPot* PotWithID(quint32 id) { return dynamic_cast<TGlobalPot*>(Pots()->GetKRObjectByID(id)); }
    // The pot of a fader channel of a device that sends its logic controls: a source a global pot
    // may take.
    TPotID ChannelPot()
    {
        auto* device = AddNetDevice(QStringLiteral("Studio"));
        // The ASSERT macros need a function that returns void, so a failed step here gives pot ID
        // 0 instead, and the caller checks it with IsAssigned().
        if (!device)
            return TPotID(0u);
        device->AsKRO()->AsPropertyManager()->SetPropBool(QStringLiteral("SendLogicControl"), true);
        auto* mixer = AddVirtualMixer(device);
        if (!mixer || !mixer->AddFaderChannel(Bo_ns::BO_END_POS))
            return TPotID(0u);
        auto* channel = dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(0));
        return channel ? channel->GetPotProvider(false)->GetPotID() : TPotID(0u);
    }
    // Drops the pot on the table's row as the pot picker does.
    void DropOnRow(TEditControllerGlobalPot* table, TPotID& pot, uint32_t row)
    {
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddObject(pot.GetEditObject(), false, nullptr);
        drag.AddTarget(table->GetObject(nullptr, row), 0, nullptr);
        // Has to come before the drop: hovering decides the accepted flag that the next line
        // reads.
        table->OnDragOver(&drag);
        // A failure here leaves only this helper, not the calling test, so callers still check the
        // pot's source afterwards.
        ASSERT_TRUE(drag.GetAccepted());
        table->OnDragDrop(&drag);
    }
};

TEST_F(GlobalPots, TheTableHasOneRowPerGlobalPotNumber)
{
    // Made before the table opens, so the rows have to combine an existing pot with seven
    // placeholders.
    ASSERT_NE(active->GetGlobalData()->AddGlobalPot(3), nullptr);
    TEditControllerGlobalPot* table = OpenTable();
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(table->GetCaption(), QStringLiteral("Global Potentiometer"));
    // Row 3 is the real pot, the others are placeholders; opening made no pot.
    EXPECT_EQ(table->AsKRObject(table->GetObject(nullptr, 2)), PotWithID(3));
    EXPECT_EQ(Pots()->Size(), 1u);
    // Selecting a row would make its pot, so an initial selection would also spoil the count of
    // one above.
    EXPECT_EQ(table->GetSelectedCount(), 0u);
}

TEST_F(GlobalPots, ARowMakesItsPotWhenSelectedAndDeletesItWhenLeftUnused)
{
    TEditControllerGlobalPot* table = OpenTable();
    // Index 4 is the fifth row, hence pot 5 below.
    ASSERT_TRUE(table->SelectByIndex(4));
    ASSERT_NE(PotWithID(5), nullptr);
    EXPECT_EQ(Pots()->Size(), 1u);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Global Potentiometer")) << UndoSteps().toStdString();
    EXPECT_EQ(table->AsKRObject(table->GetSelectedObject()), PotWithID(5));

    // Left without label, source or tag: gone again, as one step.
    ASSERT_TRUE(table->SelectByIndex(1));
    EXPECT_EQ(PotWithID(5), nullptr);
    // Searched in the whole step list, not just the last caption, because the same move of the
    // selection also made pot 2.
    EXPECT_TRUE(UndoSteps().contains(QStringLiteral("Delete Global Pot"))) << UndoSteps().toStdString();
    ASSERT_NE(PotWithID(2), nullptr);

    // A labelled pot stays when its row is left.
    PotWithID(2)->GetLabelValue()->SetText(QStringLiteral("Gain"));
    // Leaves row 1 and at the same time makes pot 7, which the switch-off check further down
    // needs.
    ASSERT_TRUE(table->SelectByIndex(6));
    EXPECT_NE(PotWithID(2), nullptr);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Gain"));

    // Switching off deletes the selected pot that is not in use.
    ASSERT_NE(PotWithID(7), nullptr);
    table->SetEditMode(cmOff);
    EXPECT_EQ(PotWithID(7), nullptr);
    // Its label counts as use, so switching off spares it as leaving the row did.
    EXPECT_NE(PotWithID(2), nullptr);
}

TEST_F(GlobalPots, ADropSetsTheSourcePotOfExactlyOneTarget)
{
    // The same set-up as in ChannelPot(), but with each step asserted, so a failure shows at the
    // step that caused it.
    auto* device = AddNetDevice(QStringLiteral("Studio"));
    ASSERT_NE(device, nullptr);
    // Project-wide objects take the sources of devices that send their logic controls.
    device->AsKRO()->AsPropertyManager()->SetPropBool(QStringLiteral("SendLogicControl"), true);
    auto* mixer = AddVirtualMixer(device);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->AddFaderChannel(Bo_ns::BO_END_POS), nullptr);
    auto* channel = dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(0));
    ASSERT_NE(channel, nullptr);
    TPotID pot = channel->GetPotProvider(false)->GetPotID();
    ASSERT_TRUE(pot.IsAssigned());

    TEditControllerGlobalPot* table = OpenTable();
    // One drag object serves all three attempts. Its pots and targets add up until they are
    // cleared, so the order of the Clear and Add calls decides what each attempt contains.
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    drag.AddObject(pot.GetEditObject(), false, nullptr);
    drag.AddTarget(table->GetObject(nullptr, 0), 0, nullptr);
    drag.AddTarget(table->GetObject(nullptr, 1), 1, nullptr);
    // The return value is true even though the drop is refused; whether a drop is allowed is told
    // only by GetAccepted().
    EXPECT_TRUE(table->OnDragOver(&drag));
    EXPECT_FALSE(drag.GetAccepted()) << "two targets";
    // Clears the targets but keeps the pot added above, so the next AddObject makes it two pots on
    // one target.
    drag.ClearTargets();
    drag.AddTarget(table->GetObject(nullptr, 0), 0, nullptr);
    drag.AddObject(pot.GetEditObject(), false, nullptr);
    table->OnDragOver(&drag);
    EXPECT_FALSE(drag.GetAccepted()) << "two pots";
    // The single target stays in place. With one pot added again the drag is one to one, and the
    // flag has to change from refused to accepted.
    drag.ClearObjects();
    drag.AddObject(pot.GetEditObject(), false, nullptr);
    table->OnDragOver(&drag);
    ASSERT_TRUE(drag.GetAccepted());

    // The drop on the placeholder row makes the pot and sets its source as one step.
    table->OnDragDrop(&drag);
    ASSERT_NE(PotWithID(1), nullptr);
    EXPECT_EQ(PotWithID(1)->GetSourcePot(), pot.GetValue());
    EXPECT_FALSE(table->GetCellText(table->GetObject(nullptr, 0), 2).isEmpty());
    // A pot with a source is in use: leaving its row keeps it.
    table->ClearSelection(true);
    EXPECT_NE(PotWithID(1), nullptr);
}

TEST_F(GlobalPots, ASourcePotChangeIsOneUndoStepThatPutsTheOldSourceBack)
{
    TPotID pot = ChannelPot();
    ASSERT_TRUE(pot.IsAssigned());
    TEditControllerGlobalPot* table = OpenTable();
    // Makes pot 1 before the drop, so that making the pot and setting its source are separate undo
    // steps here. A drop on a placeholder would join them.
    ASSERT_TRUE(table->SelectByIndex(0));
    ASSERT_NE(PotWithID(1), nullptr);
    ASSERT_EQ(PotWithID(1)->GetSourcePot(), 0u);
    // Marks the state before the drop. Steps are compared by address, so after the undo this very
    // step has to be the last one again.
    Bo_ns::IUndoStep* made = Undo()->GetLastStep();

    DropOnRow(table, pot, 0);
    ASSERT_EQ(PotWithID(1)->GetSourcePot(), pot.GetValue());
    EXPECT_NE(Undo()->GetLastStep(), made) << UndoSteps().toStdString();
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set (GP 1)  'Mixer 1.Ch Pot. 1'")) << UndoSteps().toStdString();

    // The same source again changes nothing and leaves no step behind.
    Bo_ns::IUndoStep* set = Undo()->GetLastStep();
    // The helper asserts acceptance, so a repeated source is still accepted while hovering; it is
    // the drop that must add no step.
    DropOnRow(table, pot, 0);
    EXPECT_EQ(Undo()->GetLastStep(), set) << UndoSteps().toStdString();

    // Undo takes the source back, and only the source: the pot made by the selection stays.
    Undo()->Undo();
    ASSERT_NE(PotWithID(1), nullptr);
    EXPECT_EQ(PotWithID(1)->GetSourcePot(), 0u);
    EXPECT_EQ(Undo()->GetLastStep(), made) << UndoSteps().toStdString();
}

TEST_F(GlobalPots, ThePotPickerIsAskedForTheSelectedPotAndReleasedAtTheEnd)
{
    TEditControllerGlobalPot* table = OpenTable();
    ASSERT_TRUE(table->SelectByIndex(0));
    TGlobalPot* pot = PotWithID(1);
    ASSERT_NE(pot, nullptr);
    // Empties the log after the selection, so that the single message counted below comes from the
    // click.
    app.received.clear();
    TQuorEditCtrlDragObject* sent = nullptr;
    QString property;
    // Copies the property name while the message is being delivered, so nothing after the click
    // has to read the drag object through its pointer.
    app.onReceived = [&](uint32_t msg, quintptr w, intptr_t) {
        if (msg == TEditControllerGlobalPot::kMsgShowPotSource) {
            sent = reinterpret_cast<TQuorEditCtrlDragObject*>(w);
            property = GetActionParamStr(sent, QStringLiteral("DropProperty"));
        }
    };
    table->OnObjectClick(0, 1);
    // The callback refers to local variables of this test, so it is removed before further
    // messages arrive and before those variables end.
    app.onReceived = {};
    const auto got = app.Got(TEditControllerGlobalPot::kMsgShowPotSource);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(property, QStringLiteral("SourcePot"));
    // The message carries the pointer as an integer, and casting back adjusts nothing. Both sides
    // therefore have to be IPotID pointers, as a base class may lie at another address than the
    // TPotID itself. Equality means the picker gets the pot's own property object.
    EXPECT_EQ(reinterpret_cast<IPotID*>(got[0].l),
              static_cast<IPotID*>(dynamic_cast<TPotID*>(pot->GetPropObject(QStringLiteral("SourcePot")))));

    // Without a real pot selected there is nothing to pick for.
    table->ClearSelection(false);
    // Emptied after deselecting, so the check below sees only what the action sends.
    app.received.clear();
    EXPECT_FALSE(Run(TEditControllerGlobalPot::kActionAssignSource));
    EXPECT_TRUE(app.Got(TEditControllerGlobalPot::kMsgShowPotSource).empty());

    // Taken before the release and used afterwards only as an address to compare, never to reach
    // the controller.
    IQuorEditController* face = controller.get();
    const TLinkGone gone = ReleaseNoticingLinkGone();
    EXPECT_EQ(gone.Controller, face);
    EXPECT_EQ(gone.Side, 3);
}

// Fixture for the pot list of one device. It has a virtual mixer but adds no fader channel or soft
// pot; tests add those they need.
class PotList : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        // A fatal failure in SetUp keeps the test body from running, so the tests use device and
        // mixer without checking them again.
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
        SetColumns({QStringLiteral("No."), QStringLiteral("Type"), QStringLiteral("Location"), QStringLiteral("Pot"),
                    QStringLiteral("Name")});
    }
    TAudio* Audio() { return dynamic_cast<TAudio*>(device->GetAudio()); }
    TEditControllerPotentiometer* OpenPots() { return Open<TEditControllerPotentiometer>(Audio()->AsBO()); }
    // Gives the first row whose Type column equals the text, or -1 if there is none. Check for -1
    // before casting to uint32_t, where it would become a huge row number.
    int RowOfType(const QString& type)
    {
        return int(Column(1).indexOf(type));
    }

    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
};

TEST_F(PotList, ListsThePotKindsAndRemovesOnlySoftPots)
{
    ASSERT_NE(mixer->AddFaderChannel(Bo_ns::BO_END_POS), nullptr);
    ASSERT_NE(Audio()->InsertSoftPot(), nullptr);
    TEditControllerPotentiometer* pots = OpenPots();
    const QStringList types = Column(1);
    ASSERT_TRUE(types.contains(QStringLiteral("Software"))) << types.join(",").toStdString();
    ASSERT_TRUE(types.contains(QStringLiteral("Channel"))) << types.join(",").toStdString();
    EXPECT_EQ(Column(0).first(), QStringLiteral("1"));

    SelectRows({uint32_t(RowOfType(QStringLiteral("Channel")))});
    EXPECT_FALSE(Enabled(7));
    SelectRows({uint32_t(RowOfType(QStringLiteral("Software")))});
    ASSERT_TRUE(Enabled(7));
    const quint32 softPots = Audio()->GetVector(TAudio::SoftPots)->Size();
    ASSERT_TRUE(Run(7));
    EXPECT_EQ(Audio()->GetVector(TAudio::SoftPots)->Size(), softPots - 1);
    // Only one soft pot was inserted, so after its removal no row of this type is left.
    EXPECT_EQ(RowOfType(QStringLiteral("Software")), -1);
    EXPECT_EQ(pots->GetActionName(7), QStringLiteral("Remove SoftPot"));
}

TEST_F(PotList, RemovingReportsWhetherASoftPotWent)
{
    ASSERT_NE(mixer->AddFaderChannel(Bo_ns::BO_END_POS), nullptr);
    TEditControllerPotentiometer* pots = OpenPots();
    const int row = RowOfType(QStringLiteral("Channel"));
    ASSERT_GE(row, 0);
    Bo_ns::TListObject entry(pots->GetObject(nullptr, uint32_t(row)));
    // Called directly, past the enabled state that blocks action 7 for this row, so the method
    // itself has to refuse a channel pot.
    EXPECT_FALSE(pots->DoRemoveElement(&entry)) << "a channel pot is no soft pot";
    EXPECT_NE(RowOfType(QStringLiteral("Channel")), -1);
}

TEST_F(PotList, TheLabelPropertyRenamesThePotWhateverItsCase)
{
    ASSERT_NE(mixer->AddFaderChannel(Bo_ns::BO_END_POS), nullptr);
    TEditControllerPotentiometer* pots = OpenPots();
    const int row = RowOfType(QStringLiteral("Channel"));
    ASSERT_GE(row, 0);
    Bo_ns::IQuorEditObject* object = pots->GetObject(nullptr, uint32_t(row));
    // Written as "LABEL" and read back below as "label", so both the setter and the getter have to
    // ignore case.
    EXPECT_EQ(pots->SetObjectProperty(object, nullptr, QStringLiteral("LABEL"), Bo_ns::TQuorPropertyData(QStringLiteral("Gain"))),
              1);
    EXPECT_EQ(pots->GetPropertyText(uint32_t(row), QStringLiteral("label")), QStringLiteral("Gain"));
    // A row number 100 further on is past the end of this short list and has to give an empty
    // text.
    EXPECT_EQ(pots->GetPropertyText(uint32_t(row + 100), QStringLiteral("Label")), QString());
}

TEST_F(PotList, AddMakesASoftPotBelowThePotLimit)
{
    TEditControllerPotentiometer* pots = OpenPots();
    ASSERT_TRUE(Enabled(1));
    const quint32 before = Audio()->GetVector(TAudio::SoftPots)->Size();
    ASSERT_TRUE(Trigger(1));
    EXPECT_EQ(Audio()->GetVector(TAudio::SoftPots)->Size(), before + 1);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add SoftPot Potentiometer")) << UndoSteps().toStdString();

    // The limit counts the device's "Pot" list, whatever the soft pots.
    TKRObjectVec* list = Audio()->GetPots();
    // Compares the current size on each pass, so it does not matter how many pots the list starts
    // with. The assertion also ends the loop if an insertion fails.
    while (list->Size() < TEditControllerPotentiometer::kPotLimit - 1)
        ASSERT_NE(list->InsertNew(Bo_ns::BO_END_POS), nullptr);
    // Tests both sides of the limit: one pot below it Add is still enabled, and the next insertion
    // reaches it and disables Add.
    EXPECT_TRUE(pots->IsActionEnabled(1, nullptr));
    ASSERT_NE(list->InsertNew(Bo_ns::BO_END_POS), nullptr);
    EXPECT_FALSE(pots->IsActionEnabled(1, nullptr));
}

TEST_F(PotList, ACaptionNamesTheDeviceAndNoAudioObjectListsNothing)
{
    TEditControllerPotentiometer* pots = OpenPots();
    EXPECT_TRUE(pots->GetCaption().contains(QStringLiteral("Studio\", Potentiometers"))) << pots->GetCaption().toStdString();
    pots->SetContext(nullptr, true, nullptr);
    EXPECT_EQ(pots->GetFlatCount(), 0u);
    EXPECT_FALSE(Enabled(1));
    // The registered actions do not depend on the context: both remain listed without an audio
    // object, though Add is disabled.
    EXPECT_EQ(Actions(), (std::vector<TRegisteredAction>{{1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), QString()},
                                                         {7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), QString()}}));
}

} // namespace
