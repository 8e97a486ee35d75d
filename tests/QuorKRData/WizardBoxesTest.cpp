// The guided set-up's hardware choices on wizard devices made from the seed: boxes added, changed,
// moved and removed within what the mode allows, the frames the boxes hang on, the core ports
// rewired, the core and mode changes with the two refusals the user is told of, and the core
// size choice of the applier. The unit table is filled by hand from the fixture's units, the way
// the global initialisation finds them.
#include "ChannelTestHelpers.h"
#include "IOUnitExchangeHelpers.h"
#include "WizardSeedFixture.h"

#include "IDSPFrame.h"
#include "TraceRecorder.h"
#include "WizardData.h"
#include "WizardsConfigHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace krtest {
namespace {

using Krd_ns::IIOUnit;
using Krd_ns::T19InchFrmInfo;
using Krd_ns::TWizardData;

// Queued in TShownMessages as the user's reply; in the case table only the two rows with ask 0
// carry one.
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;

// Each test calls Make first: until then data and helper are null and units is empty. The tests
// then change the device through data or helper and check three views of it: the unit table in
// data, the properties, and the cables of the units themselves.
class WizardBoxes : public WizardSeedTest
{
protected:
    // The order matters: helper was built on raw pointers to data and the device, so it goes
    // first, then data, and the base fixture last. Tests that loop over cases also call this by
    // hand, so it has to leave the fixture ready for another SetUp.
    void TearDown() override
    {
        helper.reset();
        data.reset();
        WizardSeedTest::TearDown();
    }

    // A wizard device of the mode, its unit table filled and its frames recorded; the core type
    // property is set before the mode, so that setting it changes nothing.
    void Make(quint32 mode, int boxCount, int faderModules = 2)
    {
        units = MakeWizardDevice(mode, boxCount, faderModules);
        ASSERT_NE(units.core, nullptr);
        data = std::make_unique<TWizardData>(units.device->AsKRO()->AsBO());
        // The table is filled by position: box n of the wizard calls is entry n - 1 of
        // m_multiIOBoxes, so GetMultiIOBox(2) answers units.boxes[1].
        data->m_core = units.core;
        data->m_tftUnit = units.tft;
        data->m_consoleUnits = {units.console};
        data->m_faderModules.assign(units.faderModules.begin(), units.faderModules.end());
        data->m_powerModules.assign(units.powerModules.begin(), units.powerModules.end());
        data->m_usbModule = units.usb;
        data->m_centralModule = units.central;
        data->m_multiIOBoxes.assign(units.boxes.begin(), units.boxes.end());
        // Frames take two members each, in the order core, box 1, box 2 and so on: frame i gets
        // members 2i and 2i + 1. With three boxes that is {core, box 1} and {box 2, box 3}. With
        // two boxes the second frame gets box 2 alone, and std::min stops the loop at the end of
        // the list.
        std::vector<IIOUnit*> members{units.core};
        members.insert(members.end(), units.boxes.begin(), units.boxes.end());
        for (size_t i = 0; i < units.frames.size(); ++i) {
            T19InchFrmInfo entry{units.frames[i], {}};
            for (size_t m = 2 * i; m < std::min(members.size(), 2 * i + 2); ++m)
                entry.units.push_back(members[m]);
            data->m_frames.push_back(entry);
        }
        data->SetPropUInt32(QStringLiteral("DSPControllerType"), units.core->GetPartType());
        data->SetPropUInt8(QStringLiteral("WizMode"), quint8(mode));
        // Setting the mode must leave the core type as it was, or the tests would start from a
        // core other than the one mounted.
        ASSERT_EQ(CoreType(), units.core->GetPartType());
        helper = std::make_unique<Krd_ns::TWizardsConfigHelper>(data.get(), db.get(), units.device);
    }

    // Reads the type recorded in the wizard data, not the part type of the core unit, so a test
    // can check that both changed or that neither did. A property that cannot be read gives 0.
    quint32 CoreType()
    {
        Bo_ns::TQuorPropertyData value;
        return data->GetPropertyValue(QStringLiteral("DSPControllerType"), value) ? data->GetIDOfValue(value) : 0;
    }
    // Counts every unit of the device, frames included, so a box that needs a new frame raises it
    // by 2.
    size_t UnitCount() { return units.device->GetIOUnits().size(); }
    // Compares addresses only and never looks into the unit, so it can be asked about a unit that
    // has already been removed.
    bool Exists(IIOUnit* unit)
    {
        const std::vector<IIOUnit*> all = units.device->GetIOUnits();
        return std::find(all.begin(), all.end(), unit) != all.end();
    }
    static QString Label(IIOUnit* unit) { return unit->AsKRO()->GetLabelValue()->GetText(); }
    // The units a row of the unit table answers.
    static std::vector<IIOUnit*> Plain(const std::vector<TIOUnitRef>& refs) { return {refs.begin(), refs.end()}; }
    // The frames as their members, and each member's cable to its frame place (the core and the
    // first unit of a frame at place 1, the second at place 2).
    std::vector<std::vector<IIOUnit*>> Frames()
    {
        // The lists come from the table in data and the cables from the frame units, so one call
        // also checks that the two agree. It expects members without gaps from place 1 on; a frame
        // whose first place is empty would fail here.
        std::vector<std::vector<IIOUnit*>> frames;
        for (const T19InchFrmInfo& entry : data->m_frames) {
            frames.push_back(Plain(entry.units));
            for (size_t place = 0; place < entry.units.size(); ++place)
                EXPECT_EQ(entry.frame->GetConnectedUnit(quint32(place + 1)), entry.units[place])
                    << "place " << place + 1 << " of " << Label(entry.frame).toStdString();
        }
        return frames;
    }

    // The units as Make built them. Nothing updates this when a test removes or moves a box, so
    // units.boxes[1] may name a unit the device no longer has; ask data for the current state.
    krtest::TWizardDeviceUnits units;
    // Declared before helper, which points to it, so that member destruction also ends helper
    // first.
    std::unique_ptr<TWizardData> data;
    std::unique_ptr<Krd_ns::TWizardsConfigHelper> helper;
};

// ---- boxes within the mode ---------------------------------------------------------------------

TEST_F(WizardBoxes, ABoxBeyondTheModeIsRefusedOrSwitchesToTheLargeCore)
{
    // The third argument of UpdateMultiIOBox decides what happens to a box beyond the limit: 2
    // refuses and 1 switches the core, both without a dialog, and 0 asks the user. For a box that
    // fits, the value 2 refuses nothing, which is why the later tests pass it.
    const struct
    {
        const char* what;
        quint32 ask;
        std::deque<int> answers;
        bool switched;
    } cases[] = {
        {"refuse", 2, {}, false},
        {"switch", 1, {}, true},
        {"asked, no", 0, {AnswerNo}, false},
        {"asked, yes", 0, {AnswerYes}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Make(4, 2);
        // Mode 4 takes two boxes, so box 3 is the first one beyond it.
        ASSERT_EQ(data->GetMaxMultiIOBoxes(0), 2u);
        const size_t before = UnitCount();
        // Dialogs are on only around the call and off again before the checks, because a failing
        // ASSERT leaves the test at once and would otherwise leave them on.
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
        TShownMessages messages(c.answers);
        const bool result = data->UpdateMultiIOBox(3, TypeOf("PT_WIZ_MIO8"), c.ask);
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        EXPECT_EQ(messages.shown.size(), c.ask == 0 ? 1u : 0u);
        if (!messages.shown.empty()) {
            EXPECT_EQ(messages.shown[0].Id, 0x61020018u);
        }
        if (!c.switched) {
            EXPECT_FALSE(result);
            EXPECT_EQ(CoreType(), 2944u);
            EXPECT_EQ(units.core->GetPartType(), 2944u);
            EXPECT_EQ(UnitCount(), before);
            EXPECT_EQ(data->GetMultiIOBox(3), nullptr);
        } else {
            // The switch changes the recorded type, the core unit and the mode together. The mode
            // goes from 4 to 3, so the port of the new box is looked up with the mode 3 labels.
            EXPECT_EQ(CoreType(), 2935u);
            EXPECT_EQ(units.core->GetPartType(), 2935u);
            EXPECT_EQ(data->GetWizardMode(), 3u);
            IIOUnit* box = data->GetMultiIOBox(3);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetPartType(), TypeOf("PT_WIZ_MIO8"));
            EXPECT_EQ(units.core->GetConnectedUnit(PortOf(3, QStringLiteral("ModIO_3"))), box);
        }
        // Every case needs an untouched seed device. The closing SetUp also gives the framework's
        // own TearDown after the last case something to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(WizardBoxes, ABoxSetToItsOwnTypeChangesNothing)
{
    Make(3, 2);
    IIOUnit* box = units.boxes[1];
    const quint32 type = box->GetPartType();
    const size_t before = UnitCount();
    // False here means that nothing was changed, not that the box was refused; the caller cannot
    // tell the two apart by the result.
    EXPECT_FALSE(data->UpdateMultiIOBox(2, type, 2));
    EXPECT_EQ(box->GetPartType(), type);
    EXPECT_EQ(data->GetMultiIOBox(2), box);
    EXPECT_EQ(UnitCount(), before);
    // Removing a box that does not exist answers false as well.
    EXPECT_FALSE(data->UpdateMultiIOBox(3, 0, 2));
    EXPECT_FALSE(data->RemoveMultiIOBox(7));
    EXPECT_EQ(UnitCount(), before);
}

TEST_F(WizardBoxes, ANewBoxSitsAtItsPlaceWithItsLabelAndType)
{
    Make(3, 2);
    // The box number decides everything that follows: 3 gives the label "Box-3", the core port
    // "ModIO_3" and the property "MultiIOModule_3_Type".
    EXPECT_TRUE(data->UpdateMultiIOBox(3, TypeOf("PT_WIZ_MIO16"), 2));
    IIOUnit* box = data->GetMultiIOBox(3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Label(box), QStringLiteral("Box-3"));
    EXPECT_EQ(units.core->GetConnectedUnit(PortOf(3, QStringLiteral("ModIO_3"))), box);
    Bo_ns::TQuorPropertyData value;
    ASSERT_TRUE(data->GetPropertyValue(QStringLiteral("MultiIOModule_3_Type"), value));
    EXPECT_EQ(data->GetIDOfValue(value), TypeOf("PT_WIZ_MIO16"));
}

TEST_F(WizardBoxes, AChangedBoxKeepsItsUnitAndTakesTheBoxLabel)
{
    Make(3, 2);
    IIOUnit* box = units.boxes[1];
    SetLabel(box, QStringLiteral("Stage"));
    EXPECT_TRUE(data->UpdateMultiIOBox(2, TypeOf("PT_WIZ_MIO16"), 2));
    // The type is exchanged within the same unit, so pointers to the box stay valid. Only the
    // label given by hand is lost, replaced by the one made from the box number.
    EXPECT_EQ(data->GetMultiIOBox(2), box);
    EXPECT_EQ(box->GetPartType(), TypeOf("PT_WIZ_MIO16"));
    EXPECT_EQ(Label(box), QStringLiteral("Box-2"));
}

TEST_F(WizardBoxes, ARemovedBoxLeavesTheDeviceAndItsPlaceEmpty)
{
    Make(3, 3);
    IIOUnit* box = units.boxes[1];
    // Type 0 removes the box. The boxes behind it do not close up: place 2 stays empty, and the
    // count of 2 is that of the boxes present, not the highest number. The frames do close up:
    // {core, box 1}, {box 2, box 3} becomes {core, box 1}, {box 3}.
    EXPECT_TRUE(data->UpdateMultiIOBox(2, 0, 2));
    EXPECT_FALSE(Exists(box));
    EXPECT_EQ(data->GetMultiIOBox(2), nullptr);
    EXPECT_EQ(data->GetMultiIOBoxCount(), 2u);
    EXPECT_EQ(units.core->GetConnectedUnit(PortOf(3, QStringLiteral("ModIO_2"))), nullptr);
    // Box 3 moves up into the first frame's free place.
    EXPECT_EQ(Frames(), (std::vector<std::vector<IIOUnit*>>{{units.core, units.boxes[0]}, {units.boxes[2]}}));
}

TEST_F(WizardBoxes, AMovedBoxChangesItsCorePortAndItsPlaceInTheList)
{
    Make(3, 2);
    IIOUnit* box = units.boxes[1];
    // The target need not follow the last box: place 3 stays empty between box 1 and the moved
    // box.
    EXPECT_TRUE(data->MoveMultiIOBox(2, 4, 0, 0));
    EXPECT_EQ(data->GetMultiIOBox(2), nullptr);
    EXPECT_EQ(data->GetMultiIOBox(4), box);
    EXPECT_EQ(units.core->GetConnectedUnit(PortOf(3, QStringLiteral("ModIO_2"))), nullptr);
    EXPECT_EQ(units.core->GetConnectedUnit(PortOf(3, QStringLiteral("ModIO_4"))), box);
    // Nothing to move from an empty place.
    EXPECT_FALSE(data->MoveMultiIOBox(3, 1, 0, 0));
}

// ---- frames ------------------------------------------------------------------------------------

TEST_F(WizardBoxes, FourBoxesHangInThreeFramesAfterTheCore)
{
    // The core and three boxes are four members and fill two frames exactly, so the fourth box has
    // to bring a third frame with it.
    Make(3, 3);
    ASSERT_EQ(data->m_frames.size(), 2u);
    const size_t before = UnitCount();
    EXPECT_TRUE(data->UpdateMultiIOBox(4, TypeOf("PT_WIZ_MIO8"), 2));
    IIOUnit* box4 = data->GetMultiIOBox(4);
    ASSERT_NE(box4, nullptr);
    // The box and a new frame of the mode-3 frame type.
    EXPECT_EQ(UnitCount(), before + 2);
    ASSERT_EQ(data->m_frames.size(), 3u);
    EXPECT_EQ(data->m_frames[2].frame->GetPartType(), 3044u);
    EXPECT_EQ(Frames(), (std::vector<std::vector<IIOUnit*>>{
                            {units.core, units.boxes[0]}, {units.boxes[1], units.boxes[2]}, {box4}}));
}

TEST_F(WizardBoxes, ASurplusFrameGoesWithItsUnit)
{
    Make(3, 3);
    ASSERT_TRUE(data->UpdateMultiIOBox(4, TypeOf("PT_WIZ_MIO8"), 2));
    // The core and four boxes are five members and need three frames. The spare is a fourth one
    // without members, entered in the table by hand so that the reconnect finds it and removes
    // both the entry and the unit.
    IIOUnit* spare = units.device->InsertIOUnit(3044, 0);
    ASSERT_NE(spare, nullptr);
    data->m_frames.push_back(T19InchFrmInfo{spare, {}});
    EXPECT_TRUE(data->ReconnectBoxesToFrames());
    EXPECT_EQ(data->m_frames.size(), 3u);
    EXPECT_FALSE(Exists(spare));
    // Removing box 4 then empties the third frame, which goes too.
    IIOUnit* third = data->m_frames[2].frame;
    EXPECT_TRUE(data->RemoveMultiIOBox(4));
    EXPECT_EQ(data->m_frames.size(), 2u);
    EXPECT_FALSE(Exists(third));
}

TEST_F(WizardBoxes, InterlinkBoxesAreNeverFramed)
{
    Make(3, 3);
    const quint32 interlink = TypeOf("INTERLINK_ETH");
    IIOUnit* box2 = units.boxes[1];
    EXPECT_TRUE(data->UpdateMultiIOBox(2, interlink, 2));
    EXPECT_TRUE(data->IsInterlinkBox(box2));
    EXPECT_EQ(Label(box2), QStringLiteral("Box-2"));
    // Box 2 is skipped when the frames are filled, so box 3 takes the first place of the second
    // frame. Box 2 still occupies its core port, and m_interlinkPorts records that port number,
    // not the box number.
    EXPECT_EQ(Frames(), (std::vector<std::vector<IIOUnit*>>{{units.core, units.boxes[0]}, {units.boxes[2]}}));
    EXPECT_EQ(data->CollectInterlinkPorts(), 1u);
    EXPECT_TRUE(data->m_interlinkPorts.contains(PortOf(3, QStringLiteral("ModIO_2"))));
}

TEST_F(WizardBoxes, AnInterlinkBoxThatGoesResetsTheSync)
{
    Make(3, 2);
    ASSERT_TRUE(data->UpdateMultiIOBox(2, TypeOf("INTERLINK_ETH"), 2));
    Krd_ns::IKRObject* frame = units.device->GetDSPFrame()->GetKRObject();
    // Set only after the box became an interlink box, so that this change cannot touch them. 3 and
    // 5 differ from the 1 and 0 expected after the reset, which makes the reset visible.
    frame->AsPropertyManager()->SetPropUInt8(QStringLiteral("SyncSlot1"), 3);
    frame->AsPropertyManager()->SetPropInt32(QStringLiteral("SyncSource1"), 5);
    EXPECT_TRUE(data->UpdateMultiIOBox(2, TypeOf("PT_WIZ_MIO16"), 2));
    EXPECT_EQ(frame->AsPropertyManager()->GetPropUInt8(QStringLiteral("SyncSlot1")), 1);
    EXPECT_EQ(frame->AsPropertyManager()->GetPropInt32(QStringLiteral("SyncSource1")), 0);
}

// The frame list is the global initialisation's to start: without its first frame nothing is
// rewired.
TEST_F(WizardBoxes, WithoutFramesNothingIsRewired)
{
    Make(3, 2);
    // Only the table is emptied; the cables stay, and the checks at the end show that they are
    // left alone.
    data->m_frames.clear();
    const size_t before = UnitCount();
    EXPECT_FALSE(data->ReconnectBoxesToFrames());
    EXPECT_EQ(UnitCount(), before);
    EXPECT_TRUE(data->m_frames.empty());
    EXPECT_EQ(units.frames[0]->GetConnectedUnit(1), units.core);
    EXPECT_EQ(units.frames[0]->GetConnectedUnit(2), units.boxes[0]);
    EXPECT_EQ(units.frames[1]->GetConnectedUnit(1), units.boxes[1]);
}

TEST_F(WizardBoxes, FramesAreFoundAtTheMountPorts)
{
    Make(3, 3);
    // With the table emptied, the members can only be found again from the cables of the units.
    data->m_frames.clear();
    EXPECT_TRUE(helper->Connect19InchFrames());
    EXPECT_EQ(Frames(), (std::vector<std::vector<IIOUnit*>>{{units.core, units.boxes[0]},
                                                             {units.boxes[1], units.boxes[2]}}));
}

// A box on no frame is no frame's member; the others are still recorded.
TEST_F(WizardBoxes, ABoxOnNoFrameIsLeftOut)
{
    Make(3, 3);
    data->m_frames.clear();
    ASSERT_TRUE(units.boxes[1]->DisconnectPort(255));
    const size_t before = UnitCount();
    EXPECT_TRUE(helper->Connect19InchFrames());
    EXPECT_EQ(UnitCount(), before);
    ASSERT_EQ(data->m_frames.size(), 2u);
    // Compared without Frames(), which would look for box 3 at place 1: it was mounted at place 2,
    // behind the box just taken off.
    EXPECT_EQ(Plain(data->m_frames[0].units), (std::vector<IIOUnit*>{units.core, units.boxes[0]}));
    EXPECT_EQ(Plain(data->m_frames[1].units), (std::vector<IIOUnit*>{units.boxes[2]}));
}

TEST_F(WizardBoxes, ACoreOffItsFrameIsHungOnAFrameWithAFreePlace)
{
    Make(3, 1);
    data->m_frames.clear();
    ASSERT_TRUE(units.core->DisconnectPort(255));
    TraceRecorder trace;
    const size_t before = UnitCount();
    EXPECT_TRUE(helper->Connect19InchFrames());
    // The core returns to the free first place of the existing frame, ahead of box 1; an unchanged
    // count shows that no frame was added.
    EXPECT_EQ(UnitCount(), before);
    EXPECT_EQ(Frames(), (std::vector<std::vector<IIOUnit*>>{{units.core, units.boxes[0]}}));
    EXPECT_EQ(data->m_frames[0].frame, units.frames[0]);
    EXPECT_TRUE(trace.lines.contains(qMakePair(
        quint32(0x2005), QStringLiteral("Wizard Warning: PTCore not connected to a 19\" frame. Try to reconnect..."))));
}

// ---- core ports --------------------------------------------------------------------------------

TEST_F(WizardBoxes, AnOccupiedCorePortKeepsItsUnit)
{
    Make(3, 2);
    const quint32 port1 = PortOf(3, QStringLiteral("ModIO_1"));
    TraceRecorder trace;
    // A refused call must leave both boxes where they were: box 1 on the wanted port and box 2 on
    // its own.
    EXPECT_FALSE(data->ConnectUnitToCorePort(units.boxes[1], QStringLiteral("ModIO_1")));
    EXPECT_EQ(units.core->GetConnectedUnit(port1), units.boxes[0]);
    EXPECT_EQ(units.core->GetConnectedUnit(PortOf(3, QStringLiteral("ModIO_2"))), units.boxes[1]);
    EXPECT_TRUE(trace.lines.contains(qMakePair(
        quint32(0x2003),
        QStringLiteral("Wizard: NO Reconnect Unitype %1 to Core port %2. Port still connected!")
            .arg(units.boxes[1]->GetPartType())
            .arg(port1))));
    // A free port takes it.
    ASSERT_TRUE(units.core->DisconnectUnit(units.boxes[1]));
    // Box 2 was taken off "ModIO_2" just before, so the call starts with a box that has no core
    // port.
    EXPECT_TRUE(data->ConnectUnitToCorePort(units.boxes[1], QStringLiteral("ModIO_3")));
    EXPECT_EQ(units.core->GetConnectedUnit(PortOf(3, QStringLiteral("ModIO_3"))), units.boxes[1]);
}

TEST_F(WizardBoxes, CorePortsAreRewiredFromTheUnitTable)
{
    Make(3, 3);
    // Box 2 recorded as box 4: after the rewiring it sits at box place 4.
    data->m_multiIOBoxes = {units.boxes[0], nullptr, units.boxes[2], units.boxes[1]};
    // The table decides, not the present cables: its null entry leaves "ModIO_2" empty, and box 2
    // goes from there to "ModIO_4".
    EXPECT_TRUE(data->ReconnectCorePorts());
    const struct
    {
        const char* label;
        IIOUnit* unit;
    } places[] = {
        {"TFT", units.tft},       {"ModFader_1", units.console},        {"ModIO_1", units.boxes[0]},
        {"ModIO_2", nullptr},     {"ModIO_3", units.boxes[2]},          {"ModIO_4", units.boxes[1]},
        {"USB16ChsAudioModule", units.usb},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.label);
        EXPECT_EQ(units.core->GetConnectedUnit(PortOf(3, QString::fromLatin1(p.label))), p.unit);
    }
    // The power modules are checked for any port at all, with 0 standing for not connected. Port
    // 255 holds the core in its frame and must survive the rewiring.
    for (IIOUnit* power : units.powerModules)
        EXPECT_NE(units.core->GetPortOf(power), 0u);
    EXPECT_EQ(units.core->GetConnectedUnit(255), units.frames[0]);
}

// ---- mode and core -----------------------------------------------------------------------------

TEST_F(WizardBoxes, AModeTooSmallForTheFadersOrBoxesIsRefused)
{
    // Each case exceeds one limit of mode 4 and keeps the other, so exactly one message can come:
    // three fader modules with one box, then three boxes with two fader modules.
    const struct
    {
        const char* what;
        int boxes;
        int faderModules;
        quint32 id;
        const char* text;
    } cases[] = {
        {"faders", 1, 3, 0x21020020,
         "The current number of faders is not compatible with the changed Core type.\n\nPlease decrease the number of faders!"},
        {"boxes", 3, 2, 0x21020021,
         "The current number of Multi-IO units is not compatible with the Core unit.\nPlease reduce the I/O modules!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Make(3, c.boxes, c.faderModules);
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
        ShownMessages messages;
        EXPECT_FALSE(data->ChangeWizardMode(4));
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, c.id);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(messages.shown[0].letters, QStringLiteral("O"));
        // The mode is held in the wizard data and in the device's property; a refusal must leave
        // both at 3.
        EXPECT_EQ(data->GetWizardMode(), 3u);
        EXPECT_EQ(units.device->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("WizMode")), 3u);
        TearDown();
        SetUp();
    }
}

TEST_F(WizardBoxes, AModeChangeReachesTheDevice)
{
    // Two boxes and two fader modules are just what mode 4 still takes, as three of either are
    // refused.
    Make(3, 2, 2);
    EXPECT_TRUE(data->ChangeWizardMode(4));
    EXPECT_EQ(data->GetWizardMode(), 4u);
    EXPECT_EQ(units.device->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("WizMode")), 4u);
}

TEST_F(WizardBoxes, ACoreChangeWithTheDefaultModeClearsTheRequest)
{
    Make(4, 2);
    // The request makes the core change bring its own mode, here from 4 to 3. It counts for one
    // change only and must read 0 afterwards; bit 0 of the state flags must be clear too, as after
    // a refused change.
    data->SetPropUInt8(QStringLiteral("SetDSPType_UseDefaultMode"), 1);
    EXPECT_TRUE(data->ChangeCoreType(2935));
    EXPECT_EQ(units.core->GetPartType(), 2935u);
    EXPECT_EQ(data->GetPropUInt8(QStringLiteral("SetDSPType_UseDefaultMode")), 0);
    EXPECT_EQ(data->GetWizardMode(), 3u);
    EXPECT_EQ(data->GetStateFlags() & 1u, 0u);
    // The boxes stay at their places of the new mode.
    EXPECT_EQ(units.core->GetConnectedUnit(PortOf(3, QStringLiteral("ModIO_1"))), units.boxes[0]);
    EXPECT_EQ(units.core->GetConnectedUnit(PortOf(3, QStringLiteral("ModIO_2"))), units.boxes[1]);
}

TEST_F(WizardBoxes, ACoreChangeThatTheModeRefusesChangesNothing)
{
    Make(3, 3);
    // 2944 is the core of mode 4, which takes two boxes, and this device has three. The refusal
    // has to come before the core unit is exchanged.
    EXPECT_FALSE(data->ChangeCoreType(2944));
    EXPECT_EQ(units.core->GetPartType(), 2962u);
    EXPECT_EQ(data->GetWizardMode(), 3u);
    EXPECT_EQ(data->GetStateFlags() & 1u, 0u);
}

TEST_F(WizardBoxes, TheConsoleTypeChangesTheConsoleUnit)
{
    Make(3, 1);
    EXPECT_EQ(data->ChangeMZType(2229), 1);
    EXPECT_EQ(units.console->GetPartType(), 2229u);
    // Without a console unit there is nothing to change.
    data->m_consoleUnits.clear();
    // The result is 1 with or without a console, so only the part type tells whether something
    // changed. The unit itself is still in the device and can be read; it is just no longer in the
    // table.
    EXPECT_EQ(data->ChangeMZType(3925), 1);
    EXPECT_EQ(units.console->GetPartType(), 2229u);
}

// ---- the applier's core size -------------------------------------------------------------------

TEST_F(WizardBoxes, TheSmallCoreKeepsOnlyTheFirstBox)
{
    Make(3, 3);
    IIOUnit* first = units.boxes[0];
    // The argument is a size, not a part type: boxes 2 and 3 go, while the recorded core type
    // stays 2962.
    helper->SetDSPType(4);
    EXPECT_EQ(data->GetMultiIOBox(1), first);
    EXPECT_TRUE(Exists(first));
    EXPECT_EQ(data->GetMultiIOBoxCount(), 1u);
    EXPECT_FALSE(Exists(units.boxes[1]));
    EXPECT_FALSE(Exists(units.boxes[2]));
    EXPECT_EQ(CoreType(), 2962u);
}

TEST_F(WizardBoxes, TheLargeCoreDoublesTheFirstBox)
{
    Make(3, 1);
    // The second box takes its type from box 1, so the two must match.
    helper->SetDSPType(16);
    IIOUnit* second = data->GetMultiIOBox(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPartType(), units.boxes[0]->GetPartType());
}

// Without a first box there is no type for the second: nothing is added.
TEST_F(WizardBoxes, TheLargeCoreWithoutABoxAddsNone)
{
    Make(3, 0);
    const size_t before = UnitCount();
    helper->SetDSPType(16);
    EXPECT_EQ(UnitCount(), before);
    EXPECT_EQ(data->GetMultiIOBoxCount(), 0u);
    EXPECT_EQ(CoreType(), 2962u);
}

} // namespace
} // namespace krtest
