// Panel displays and their lines take the defaults of the module's hardware
// definition (the seed fader module's displays have two lines: the channel's
// name over the encoder's value); a line's new mode starts its parameter
// again; fader encoders of a unit are its independent ones. A device with
// pot controls, displays and encoders reads back in every stream form.
#include "IOUnitFixture.h"
#include "MixerHelpers.h"
#include "StreamForms.h"

#include "Display.h"
#include "DisplayLine.h"
#include "FaderEncoder.h"
#include "ITFTScheme.h"
#include "ITFTView.h"
#include "Logic.h"
#include "PotControl.h"
#include "PotID.h"
#include "PotProviderID.h"

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Tests reach displays and lines through the unit's containers and read them as named properties.
// The helpers follow the pointers they are given, so a test asserts that a display exists before
// it asks for its lines.
class DisplayTest : public IOUnitTest
{
protected:
    // A fader module used without fader: it holds the displays of its strips itself.
    TIOUnit* Master(quint32 number)
    {
        TIOUnit* unit = Unit(number, "PT_SEED_FADER_MODULE", QStringLiteral("Desk"));
        EXPECT_NE(unit, nullptr);
        // This has to come before a test looks at the displays: the setter itself builds or drops
        // the unit's own list. With PFaderNone the module has one display, while as a fader module
        // of a mixer it has none.
        unit->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderNone);
        return unit;
    }
    static TDisplay* DisplayOf(TIOUnit* unit, quint32 index)
    {
        // A position that gives no TDisplay comes back as null from the cast, which is why the
        // callers assert the result.
        return dynamic_cast<TDisplay*>(unit->GetDisplays()->GetKRObject(index));
    }
    static TDisplayLine* LineOf(TDisplay* display, quint32 index)
    {
        return dynamic_cast<TDisplayLine*>(display->GetLines()->GetKRObject(index));
    }
    // The mode is an 8-bit property and the parameter below a 16-bit one; both are widened to
    // quint32 so that they compare directly with unsigned literals.
    static quint32 Mode(TDisplayLine* line) { return line->GetPropUInt8(QStringLiteral("LineMode")); }
    static quint32 Parm(TDisplayLine* line) { return line->GetPropUInt16(QStringLiteral("LineParm")); }
};

// The device's displays in one enumeration: the label displays of its units of a part class, and
// for every class (255) the TFT views of the master type after them.
TEST_F(DisplayTest, TheDeviceEnumeratesItsUnitsDisplaysThenItsTFTViews)
{
    // Two units of the same part type make the order across units visible: the display of unit 2
    // has to come before that of unit 3. The box added next contributes nothing to any of the
    // expected lists.
    TIOUnit* desk = Master(2);
    TIOUnit* other = Master(3);
    ASSERT_TRUE(desk && other);
    Unit(4, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    ITFTScheme* scheme = device->GetTFTScheme();
    ASSERT_NE(scheme, nullptr);
    ITFTView* first = scheme->AddView();
    ITFTView* second = scheme->AddView();
    ITFTView* third = scheme->AddView();
    ASSERT_TRUE(first && second && third);
    // A fader view is no display of the device; master views are.
    for (ITFTView* view : {first, third})
        ASSERT_NE(view->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("viewtype"), 1), 0);
    // The middle view keeps its initial type, which must differ from 1, so it drops out between
    // two views that stay. The enumeration closes the gap: positions 0 and 1 are the modules'
    // displays, 2 is the first view and 3 the third.
    ASSERT_NE(second->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("viewtype")), 1u);
    // The class code is taken from a unit rather than written as a number. One more than it
    // matches none of the units here, which gives the empty case: a count of 0 and null at
    // position 0.
    const quint32 moduleClass = quint32(desk->GetPartClassCode());
    ASSERT_NE(moduleClass, 0u);

    const struct
    {
        quint32 unitType;
        std::vector<IKRObject*> displays;
    } cases[] = {
        {IBaseDevice::AllUnitTypes, {DisplayOf(desk, 0), DisplayOf(other, 0), first->AsKRO(), third->AsKRO()}},
        {moduleClass, {DisplayOf(desk, 0), DisplayOf(other, 0)}},
        {moduleClass + 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitType);
        ASSERT_EQ(device->CountDisplays(c.unitType), quint32(c.displays.size()));
        for (quint32 i = 0; i < c.displays.size(); ++i)
            EXPECT_EQ(device->GetDisplay(i, c.unitType), c.displays[i]) << i;
        // The position just past the end gives null, for example position 4 for all unit types and
        // position 2 for the module class.
        EXPECT_EQ(device->GetDisplay(quint32(c.displays.size()), c.unitType), nullptr);
    }
}

TEST_F(DisplayTest, ATwoLineDefinitionGivesTwoLinesWithTheirDefaults)
{
    TIOUnit* unit = Master(2);
    ASSERT_EQ(unit->GetDisplays()->Size(), 1u);
    TDisplay* display = DisplayOf(unit, 0);
    ASSERT_NE(display, nullptr);
    // IDs count from 0 but names count from 1, so the display with ID 0 is "Display 1". With the
    // flag set, the long name starts with the unit's label.
    EXPECT_EQ(display->GetID(), 0u);
    EXPECT_EQ(display->GetLongName(false), QStringLiteral("Display 1"));
    EXPECT_EQ(display->GetLongName(true), QStringLiteral("Desk Display 1"));
    // Two sources have to agree here: the lines actually held, and the line count the display
    // reports.
    ASSERT_EQ(display->GetLines()->Size(), 2u);
    EXPECT_EQ(display->GetLineCount(), 2u);
    // DLMCHNAME1 over DLMENCVAL of the strip's first encoder; the definition's mode and width.
    EXPECT_EQ(Mode(LineOf(display, 0)), 1u);
    EXPECT_EQ(Mode(LineOf(display, 1)), 7u);
    EXPECT_EQ(Parm(LineOf(display, 1)), 0u);
    EXPECT_EQ(LineOf(display, 1)->GetID(), 1u);
    // The definition's mode, "$PDMDEFAULT".
    EXPECT_EQ(display->GetPropUInt8(QStringLiteral("DisplayMode")), 1u);
    EXPECT_EQ(display->GetPropUInt8(QStringLiteral("DisplayWidth")), 8u);
    // The summary gives each line as its index followed by mode and parameter, so "L1: 7,0" is the
    // second line with mode 7 and parameter 0.
    EXPECT_EQ(display->GetSummaryText(), QStringLiteral("Display: 0 Lines: 2|L0: 1,0|L1: 7,0"));
    EXPECT_EQ(LineOf(display, 0)->GetDisplay(), static_cast<IDisplay*>(display));
}

TEST_F(DisplayTest, ANewLineModeStartsTheParameterAtTheFirstEncoder)
{
    TDisplay* display = DisplayOf(Master(2), 0);
    ASSERT_NE(display, nullptr);
    TDisplayLine* line = LineOf(display, 1);
    // The line starts with mode 7, so 6, 5 and 0 are each a real change from the mode before.
    for (quint8 mode : {6, 5, 0}) {
        SCOPED_TRACE(int(mode));
        // The parameter is moved away from 0 before every mode change; otherwise the 0 expected
        // afterwards would prove nothing.
        ASSERT_EQ(line->SetPropUInt16(QStringLiteral("LineParm"), 3), 1);
        ASSERT_EQ(line->SetPropUInt8(QStringLiteral("LineMode"), mode), 1);
        EXPECT_EQ(Parm(line), 0u);
    }
}

TEST_F(DisplayTest, TheFaderAssignmentTakesTheDefaultsAgain)
{
    TIOUnit* unit = Master(2);
    TDisplay* display = DisplayOf(unit, 0);
    ASSERT_NE(display, nullptr);
    // Display mode, line mode and number of lines are all moved off their defaults (1, 1 and 2),
    // so that a display which merely survived the reassignment would be noticed below.
    ASSERT_EQ(display->SetPropUInt8(QStringLiteral("DisplayMode"), 2), 1);
    ASSERT_EQ(LineOf(display, 0)->SetPropUInt8(QStringLiteral("LineMode"), 3), 1);
    display->GetLines()->Resize(3);
    // Used as a fader module the unit shares its type's displays: its own go.
    AddMixer(device, 1);
    ASSERT_TRUE(unit->SetMixerKey(1));
    unit->SetPropUInt8(QStringLiteral("PFader"), 0);
    EXPECT_EQ(unit->GetDisplays()->Size(), 0u);
    unit->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderNone);
    // The display has to be fetched again, because the earlier pointer belongs to the list that
    // was emptied. The new one has two lines instead of three and both modes back at 1, so nothing
    // of the edits is carried over.
    display = DisplayOf(unit, 0);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->GetLines()->Size(), 2u);
    EXPECT_EQ(Mode(LineOf(display, 0)), 1u);
    EXPECT_EQ(display->GetPropUInt8(QStringLiteral("DisplayMode")), 1u);
}

TEST_F(DisplayTest, WithoutADefinitionNoDefaultsAndTheHeldLinesCount)
{
    // A part without displays, and a display outside any unit.
    TIOUnit* unit = Unit(3, "PT_SEED_SINGLE_STRIP");
    ASSERT_NE(unit, nullptr);
    // The display is inserted by hand. With no definition to draw on it still gets mode 1, but its
    // width is 0, where the seed fader module gives 8.
    auto* display = dynamic_cast<TDisplay*>(unit->GetDisplays()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetPropUInt8(QStringLiteral("DisplayMode")), 1u);
    EXPECT_EQ(display->GetPropUInt8(QStringLiteral("DisplayWidth")), 0u);
    EXPECT_EQ(display->GetLineCount(), 0u);
    // With no definition to set the number, the reported count follows the held lines, from 0 to
    // 3.
    display->GetLines()->Resize(3);
    EXPECT_EQ(display->GetLineCount(), 3u);
    display->ResetDisplayMode();
    EXPECT_EQ(display->GetPropUInt8(QStringLiteral("DisplayMode")), 1u);

    TDisplay loose(nullptr);
    loose.GetLines()->Resize(2);
    // A rebuild with no definition at hand must leave the two lines alone rather than clear them.
    loose.RebuildLines();
    EXPECT_EQ(loose.GetLineCount(), 2u);
}

TEST_F(DisplayTest, ACopyTakesTheValuesAndTheLines)
{
    TDisplay* source = DisplayOf(Master(2), 0);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->SetPropUInt8(QStringLiteral("FollowsMenu"), 1), 1);
    // Mode before parameter: setting the mode puts the parameter back to 0, so in the other order
    // the 2 would be lost.
    ASSERT_EQ(LineOf(source, 1)->SetPropUInt8(QStringLiteral("LineMode"), 6), 1);
    ASSERT_EQ(LineOf(source, 1)->SetPropUInt16(QStringLiteral("LineParm"), 2), 1);
    ASSERT_EQ(LineOf(source, 1)->SetPropUInt32(QStringLiteral("LineLayer"), 1), 1);
    // The copy belongs to no unit and so has no definition to take defaults from. Its width of 8
    // and its two lines can therefore only come from the source.
    TDisplay copy(nullptr);
    copy.AssignFrom(source);
    // The FollowsMenu property set on the source shows up in the option byte as 1.
    EXPECT_EQ(copy.GetOptionByte(), 1u);
    EXPECT_EQ(copy.GetPropUInt8(QStringLiteral("DisplayWidth")), 8u);
    ASSERT_EQ(copy.GetLines()->Size(), 2u);
    EXPECT_EQ(Mode(LineOf(&copy, 1)), 6u);
    EXPECT_EQ(Parm(LineOf(&copy, 1)), 2u);
    EXPECT_EQ(LineOf(&copy, 1)->GetPropUInt32(QStringLiteral("LineLayer")), 1u);
}

TEST_F(DisplayTest, OnlyValuesLeaveTheLinesAsBuilt)
{
    TDisplay* source = DisplayOf(Master(2), 0);
    ASSERT_NE(source, nullptr);
    // One change is made on the display itself and one on its first line; only the first of them
    // may reach the target.
    ASSERT_EQ(source->SetPropUInt8(QStringLiteral("DisplayMode"), 2), 1);
    ASSERT_EQ(LineOf(source, 0)->SetPropUInt8(QStringLiteral("LineMode"), 4), 1);
    TQuorMemoryStream stream(4096);
    // Writer and reader are given the same flags. The bffValuesOnly flag is the one under test: it
    // limits the transfer to the display's own values.
    const quint16 flags = quint16(bffNoStreamHeader | bffNoCompression | bffValuesOnly);
    {
        TBinaryFilter32 writer(&stream, flags, &ProjectFileVersion());
        ASSERT_LT(writer.Write(u"DISPLAY", source), iosError);
    }
    TDisplay* target = DisplayOf(Master(3), 0);
    ASSERT_NE(target, nullptr);
    // Writing leaves the position behind the data, so the stream is rewound before the reader
    // starts.
    stream.seek(0);
    TBinaryFilter32 reader(&stream, flags, &ProjectFileVersion());
    ASSERT_LT(reader.Read(u"DISPLAY", target), iosError);
    EXPECT_EQ(target->GetPropUInt8(QStringLiteral("DisplayMode")), 2u);
    ASSERT_EQ(target->GetLines()->Size(), 2u);
    // The target keeps the mode 1 it was built with instead of the source's 4, although its
    // display mode did change to 2.
    EXPECT_EQ(Mode(LineOf(target, 0)), 1u);
}

TEST_F(DisplayTest, AUnitsOwnEncoderIsIndependentAndAllAreNamedByNumber)
{
    AddMixer(device, 1);
    TIOUnit* strip = Unit(2, "PT_SEED_FADER_STRIP");
    strip->SetPropUInt8(QStringLiteral("PFader"), 0);
    ASSERT_TRUE(strip->SetMixerKey(1));
    // With this value the strip's request for encoder 3 is answered by a shared encoder that is
    // labelled with number 10, as the labels below show.
    ASSERT_EQ(strip->SetPropUInt8(QStringLiteral("FaderEncoderBus"), 10), 1);
    auto* shared = dynamic_cast<TFaderEncoder*>(strip->GetFaderEncoder(3));
    ASSERT_NE(shared, nullptr);
    // From here on the same request for number 3 finds the unit's own encoder. The shared one is
    // only hidden by it, not removed: its pointer is still used below.
    ASSERT_TRUE(strip->InsertIndependentFaderEncoder(3));
    auto* own = dynamic_cast<TFaderEncoder*>(strip->GetFaderEncoder(3));
    ASSERT_TRUE(own && own != shared);
    EXPECT_TRUE(own->GetPropBool(QStringLiteral("IsIndep")));
    EXPECT_FALSE(shared->GetPropBool(QStringLiteral("IsIndep")));
    EXPECT_EQ(own->GetLabel(), QStringLiteral("FaderEncoder3"));
    EXPECT_EQ(shared->GetLabel(), QStringLiteral("FaderEncoder10"));
    EXPECT_EQ(own->GetTypeName(), QStringLiteral("FaderEncoder"));
}

// ---- the whole device in every form -------------------------------------------------------------

class DisplayRoundTrip : public DisplayTest
{
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        RemakeProjectAfterDatabase();
    }
    void TearDown() override
    {
        // The range was made for a unit of the project, so it is released before the base class
        // takes the project down.
        encoderRange.reset();
        DisplayTest::TearDown();
    }
    // Held by the fixture rather than the test body, so that the address it took stays taken
    // through every write and TearDown decides when it goes.
    std::unique_ptr<TPotProviderID> encoderRange;
};

TEST_F(DisplayRoundTrip, PotControlsDisplaysAndEncodersReadBackInEveryForm)
{
    TIOUnit* unit = Master(2);
    // A module of a mixer, mounted on a desk of it: a read keeps only such modules.
    ASSERT_NE(device->AddVirtualMixer(), nullptr);
    TIOUnit* desk = device->AddUnit(3);
    ASSERT_NE(desk, nullptr);
    desk->SetTypeAndMode(PartType("PT_CONSOLE_DUMMY"), 0);
    ASSERT_TRUE(unit->ConnectPart(2, desk, 1, false));
    unit->SetPropUInt8(QStringLiteral("MixerID"), 0);
    desk->SetPropUInt8(QStringLiteral("MixerID"), 0);
    TDisplay* display = DisplayOf(unit, 0);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->SetPropUInt8(QStringLiteral("FollowsMenu"), 1), 1);
    // The mode has to be set before the parameter, since a new mode resets it to 0. Both values
    // differ from the defaults 7 and 0, so a display that was only rebuilt from its definition
    // cannot pass for one that was read.
    ASSERT_EQ(LineOf(display, 1)->SetPropUInt8(QStringLiteral("LineMode"), 6), 1);
    ASSERT_EQ(LineOf(display, 1)->SetPropUInt16(QStringLiteral("LineParm"), 2), 1);
    ASSERT_EQ(LineOf(display, 1)->SetPropUInt32(QStringLiteral("LineLayer"), 1), 1);
    // An encoder of the device and one of the unit.
    auto* encoder = dynamic_cast<TFaderEncoder*>(device->GetFaderEncoder(4));
    ASSERT_NE(encoder, nullptr);
    ASSERT_EQ(encoder->SetPropUInt32(QStringLiteral("Function"), 12), 1);
    ASSERT_EQ(encoder->SetPropUInt16(QStringLiteral("HiddenLayer"), 3), 1);
    auto* own = dynamic_cast<TFaderEncoder*>(unit->GetFaderEncoders()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(own, nullptr);
    // This encoder goes straight into the unit's own list, and its number differs from the device
    // encoder's 4, so the two cannot be mistaken for each other after the read.
    ASSERT_EQ(own->SetPropUInt32(QStringLiteral("Number"), 2), 1);
    // A pot control on a main encoder of the unit.
    encoderRange = std::make_unique<TPotProviderID>(unit, 20, 1, true, nullptr);
    auto* controls = dynamic_cast<TKRObjectVec*>(device->GetLogicObject()->GetPotControls());
    auto* control = dynamic_cast<TPotControl*>(controls->InsertNew(BO_END_POS));
    ASSERT_NE(control, nullptr);
    control->SetLabel(QStringLiteral("Fade in"));
    // The low part is the address the range was given, which is not known in advance. The combined
    // value is therefore kept in a variable and compared again after each read.
    const quint32 pot = 0x09000000u | encoderRange->GetAddress();
    ASSERT_TRUE(dynamic_cast<TPotID*>(control->GetPropObject(QStringLiteral("PotID")))->SetValue(pot));
    // 300 does not fit into one byte and the level below is negative, so a stream form that
    // narrows the time or loses the sign is caught.
    ASSERT_EQ(control->SetPropUInt16(QStringLiteral("BlendTime"), 300), 1);
    ASSERT_EQ(control->SetPropInt8(QStringLiteral("TargetLevel"), -12), 1);
    ASSERT_EQ(control->SetPropUInt8(QStringLiteral("BlendMode"), 1), 1);

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TKRProject other(nullptr, 0, nullptr);
        // A fatal assertion inside the helper only leaves the helper. The macro ends the test as
        // well, so that the checks below do not run on a half-read project.
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, project.get(), &other));
        auto* read = dynamic_cast<TNetDevice*>(other.GetNetDevices()->GetByID(9));
        ASSERT_NE(read, nullptr);
        auto* readUnit = dynamic_cast<TIOUnit*>(read->GetUnit(2));
        ASSERT_NE(readUnit, nullptr);
        TDisplay* readDisplay = DisplayOf(readUnit, 0);
        ASSERT_NE(readDisplay, nullptr);
        EXPECT_EQ(readDisplay->GetOptionByte(), 1u);
        EXPECT_EQ(readDisplay->GetPropUInt8(QStringLiteral("DisplayWidth")), 8u);
        ASSERT_EQ(readDisplay->GetLines()->Size(), 2u);
        EXPECT_EQ(Mode(LineOf(readDisplay, 0)), 1u);
        EXPECT_EQ(Mode(LineOf(readDisplay, 1)), 6u);
        EXPECT_EQ(Parm(LineOf(readDisplay, 1)), 2u);
        EXPECT_EQ(LineOf(readDisplay, 1)->GetPropUInt32(QStringLiteral("LineLayer")), 1u);

        // (Asked for a number it lacks, the device would make a new encoder without these values.)
        auto* readEncoder = dynamic_cast<TFaderEncoder*>(read->GetFaderEncoder(4));
        ASSERT_NE(readEncoder, nullptr);
        // The values were set as named properties and are read here through getters, which also
        // ties each property to its member.
        EXPECT_EQ(readEncoder->GetFunction(), 12u);
        EXPECT_EQ(readEncoder->GetHiddenLayer(), 3u);
        // Exactly one encoder: the unit's own came back once, and the device's encoder 4 did not
        // slip into the unit's list.
        ASSERT_EQ(readUnit->GetFaderEncoders()->Size(), 1u);
        auto* readOwn = dynamic_cast<TFaderEncoder*>(readUnit->GetFaderEncoders()->GetKRObject(0));
        ASSERT_NE(readOwn, nullptr);
        EXPECT_EQ(readOwn->GetNumber(), 2u);
        // The test never sets this flag; as an encoder in a unit's own list it has to report
        // itself independent after a read too.
        EXPECT_TRUE(readOwn->GetPropBool(QStringLiteral("IsIndep")));

        auto* readControls = dynamic_cast<TKRObjectVec*>(read->GetLogicObject()->GetPotControls());
        ASSERT_EQ(readControls->Size(), 1u);
        auto* readControl = dynamic_cast<TPotControl*>(readControls->GetKRObject(0));
        ASSERT_NE(readControl, nullptr);
        EXPECT_EQ(readControl->GetLabelValue()->GetText(), QStringLiteral("Fade in"));
        EXPECT_EQ(readControl->GetPotValue(), pot);
        EXPECT_EQ(readControl->GetPropUInt16(QStringLiteral("BlendTime")), 300u);
        EXPECT_EQ(readControl->GetPropInt8(QStringLiteral("TargetLevel")), -12);
        EXPECT_EQ(readControl->GetPropUInt8(QStringLiteral("BlendMode")), 1u);
    }
}

} // namespace
