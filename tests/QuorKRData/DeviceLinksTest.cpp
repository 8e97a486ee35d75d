// Device links between the MADI and interlink units of two devices of the seed database: the
// check of a link and its repair, adding a link with its undo step, finding the link and partner
// of any channel, the ports the editors list, and the links' stored forms.
#include "IOUnitFixture.h"
#include "StreamForms.h"
#include "UndoRecords.h"

#include "DeviceLink.h"
#include "DeviceLinks.h"
#include "GlobalData.h"
#include "IOChannel.h"

#include "Exception.h"
#include "IUndoManager.h"
#include "ListObject.h"

namespace krtest {
namespace {

using Krd_ns::TDeviceLink;
using Krd_ns::TDeviceLinks;
using Krd_ns::TDLPort;

// Fixture for links that run between two devices of one project: studio, the base fixture's own
// device, and remote, added beside it. The tests put units on both with UnitOn, build an unlisted
// link with Template, then hand it to the project's link list, which does the checking, adding and
// searching.
class DeviceLinks : public IOUnitTest
{
protected:
    // Mode bits, not mode numbers. The same two values serve both unit types: 3 is 64 channels on
    // the MADI unit and 4 on the interlink unit, 5 is 56 and 8. Which name fits depends on the
    // part type the unit was given.
    enum : quint32 { Mode64 = 3, Mode56 = 5, Mode4 = 3, Mode8 = 5 };

    void SetUp() override
    {
        IOUnitTest::SetUp();
        // The links take the linkable part types from the database when they are made.
        RemakeProjectAfterDatabase();
        // Taken after the remake, which gives the project a new device; a pointer read before it
        // would be to the old one. The same holds for the link list below.
        studio = device;
        studio->SetLabel(QStringLiteral("Studio"));
        remote = AddDevice<TNetDevice>(10);
        remote->SetLabel(QStringLiteral("Remote"));
        links = dynamic_cast<TDeviceLinks*>(project->GetGlobalData()->GetDeviceLinks());
        // A fatal failure in SetUp keeps the test body from running, so the tests use links
        // without checking it again.
        ASSERT_NE(links, nullptr);
    }

    // Adds a unit and gives it the part type in mode 0, then moves it to the wanted mode bits. The
    // result is null when the device gives no unit for the number, which is why the tests assert
    // the pointers before they use them.
    TIOUnit* UnitOn(TNetDevice* on, quint32 number, const char* type, quint32 modeBits)
    {
        TIOUnit* unit = on->AddUnit(number);
        if (!unit)
            return nullptr;
        const quint32 mode = 0;
        unit->SetPartType(PartType(type), &mode, nullptr, nullptr);
        // A part type may start in the wanted mode already; SetMode is called just for a real
        // change, with a mask that covers all 32 bits.
        if (modeBits != unit->GetModeBits())
            unit->SetMode(modeBits, 0xFFFFFFFF);
        return unit;
    }
    // Builds the filter that picks one direction of a unit's channels. With pairsAsTwo the two
    // sides of a stereo pair take a position each, so an index from such a list doesn't match one
    // from the plain list.
    static TIOUnit::TChannelFilter Direction(bool output, bool pairsAsTwo = false)
    {
        TIOUnit::TChannelFilter filter;
        filter.set(output ? TIOUnit::cfOutputs : TIOUnit::cfInputs);
        if (pairsAsTwo)
            filter.set(TIOUnit::cfBothSides);
        return filter;
    }
    // Indexes count from 0 within one direction, with a pair as one entry: Output(unit, 6) is the
    // seventh output, whatever inputs the unit has.
    static TIOChannel* Output(TIOUnit* unit, quint32 i) { return unit->GetListedChannel(i, Direction(true)); }
    static TIOChannel* Input(TIOUnit* unit, quint32 i) { return unit->GetListedChannel(i, Direction(false)); }
    static int Count(TIOUnit* unit, bool output) { return unit->ListChannels(Direction(output)); }

    // A link not in the list, as an editor fills it in: from the source unit's first output to
    // the target unit's first input (either may be missing).
    std::unique_ptr<TDeviceLink> Template(TIOUnit* source, TIOUnit* target, qint32 type)
    {
        // The list makes the element but doesn't take it in, so the unique_ptr owns it. It stays
        // the test's own object after AddLink too; the added link has to be read from the list.
        auto link = std::unique_ptr<TDeviceLink>(dynamic_cast<TDeviceLink*>(links->NewElement()));
        if (!link)
            return nullptr;
        // Without a unit the end is left as the new element has it, which is how the tests get a
        // link with an unresolved side.
        if (source) {
            TAudioID id = Output(source, 0)->GetAudioID(0);
            link->SetPropObject(QStringLiteral("Source"), &id);
        }
        if (target) {
            TAudioID id = Input(target, 0)->GetAudioID(0);
            link->SetPropObject(QStringLiteral("Target"), &id);
        }
        link->SetLinkType(type);
        return link;
    }

    // These point into the project that SetUp made and own nothing. A test that remakes the
    // project must fetch them again.
    TNetDevice* studio = nullptr;
    TNetDevice* remote = nullptr;
    TDeviceLinks* links = nullptr;
};

// The unit's channels are listed as stereo pairs, so 64 channels give 32 entries and 56 give 28.
// The test also shows that the mode belongs to the unit as a whole: switching it through an output
// changes the count of inputs too.
TEST_F(DeviceLinks, TheSeedMADIUnitRunsThirtyTwoOrTwentyEightPairs)
{
    TIOUnit* madi = UnitOn(studio, 5, "PT_SEED_MADI_UNIT", Mode64);
    ASSERT_NE(madi, nullptr);
    EXPECT_EQ(Count(madi, true), 32);
    EXPECT_EQ(Count(madi, false), 32);
    EXPECT_TRUE(links->IsMADI64(Output(madi, 0)));
    // Any channel of the unit can be asked, in either direction, not just its first output.
    EXPECT_TRUE(links->IsMADI64(Input(madi, 5)));
    ASSERT_TRUE(madi->SetMode(Mode56, 0xFFFFFFFF));
    EXPECT_EQ(Count(madi, true), 28);
    EXPECT_FALSE(links->IsMADI64(Output(madi, 0)));
    // The mode that is already there is not set again.
    EXPECT_FALSE(links->SetMADI64(Output(madi, 0), false));
    // The return value tells whether the mode was changed: false above, where the unit was at 56
    // already, and true here, where it goes back from mode bits 5 to 3.
    EXPECT_TRUE(links->SetMADI64(Output(madi, 0), true));
    EXPECT_EQ(madi->GetModeBits(), quint32(Mode64));
    EXPECT_EQ(Count(madi, false), 32);
}

TEST_F(DeviceLinks, AChannelThatIsNoMADIChannelIsRefusedWithTheMessage)
{
    TIOUnit* box = UnitOn(studio, 5, "PT_SEED_INTERLINK_UNIT", Mode4);
    ASSERT_NE(box, nullptr);
    const QString text = QStringLiteral(
        "Failed to check number of MADI channels! Got invalid parameter, \"Channel\" is NULL or not a MADI channel!");
    // The casts give both entries the one pointer type that the braced list needs. The interlink
    // output is a real channel of the wrong kind, the null is no channel; both must end in the
    // same message.
    for (IKRChannel* channel : {static_cast<IKRChannel*>(Output(box, 0)), static_cast<IKRChannel*>(nullptr)}) {
        SCOPED_TRACE(channel ? "interlink channel" : "no channel");
        try {
            // A try block instead of EXPECT_THROW because the message is compared as well. The
            // ADD_FAILURE line is reached only if the call returns.
            links->IsMADI64(channel);
            ADD_FAILURE() << "IsMADI64 answered";
        } catch (const platform::EArgumentError& error) {
            EXPECT_EQ(error.Message(), text);
        }
        EXPECT_THROW(links->SetMADI64(channel, true), platform::EArgumentError);
    }
}

// The source decides in both directions: the target goes up from 56 to 64 as well as down from 64
// to 56, and the source's mode is left alone.
TEST_F(DeviceLinks, MADIModesThatDifferAreCheckedAndTheTargetFollowsTheSource)
{
    struct Case
    {
        const char* name;
        quint32 source, target;
        qint32 status;
    };
    const Case cases[] = {
        {"64 to 56", Mode64, Mode56, TDeviceLinks::StatusSource64Target56},
        {"56 to 64", Mode56, Mode64, TDeviceLinks::StatusSource56Target64},
    };
    quint32 number = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIOUnit* source = UnitOn(studio, number, "PT_SEED_MADI_UNIT", c.source);
        // The increment comes after the source unit has used the number, so both units of a case
        // share it: 5 in the first case, 6 in the second. Each case thus starts with new units on
        // both devices.
        TIOUnit* target = UnitOn(remote, number++, "PT_SEED_MADI_UNIT", c.target);
        ASSERT_TRUE(source && target);
        auto link = Template(source, target, TDeviceLink::MADILink);
        ASSERT_NE(link, nullptr);
        // A new link has status 1 before its first check. Validate returns its result and also
        // stores it in the link, as the two lines after this one compare.
        EXPECT_EQ(link->GetStatus(), 1);
        EXPECT_EQ(links->Validate(link.get()), c.status);
        EXPECT_EQ(link->GetStatus(), c.status);
        // PrepareLink is the repair: for "64 to 56" the target's mode bits go from 5 to 3, after
        // which a new Validate finds nothing to report.
        EXPECT_TRUE(links->PrepareLink(link.get()));
        EXPECT_EQ(target->GetModeBits(), c.source);
        EXPECT_EQ(source->GetModeBits(), c.source);
        EXPECT_EQ(links->Validate(link.get()), TDeviceLinks::StatusOK);
    }
}

TEST_F(DeviceLinks, APassedCheckIsNotMadeAgain)
{
    TIOUnit* source = UnitOn(studio, 5, "PT_SEED_MADI_UNIT", Mode64);
    TIOUnit* target = UnitOn(remote, 5, "PT_SEED_MADI_UNIT", Mode64);
    ASSERT_TRUE(source && target);
    auto link = Template(source, target, TDeviceLink::MADILink);
    ASSERT_EQ(links->Validate(link.get()), TDeviceLinks::StatusOK);
    ASSERT_TRUE(target->SetMode(Mode56, 0xFFFFFFFF));
    // The units now differ, but CheckLink answers from the status that Validate stored. The link
    // isn't in the list, so the target's switch wasn't passed on to the source either; the fresh
    // link below finds 64 against 56.
    EXPECT_EQ(links->CheckLink(link.get()), TDeviceLinks::StatusOK);
    // A link that has not passed yet looks at the units.
    auto fresh = Template(source, target, TDeviceLink::MADILink);
    EXPECT_EQ(links->CheckLink(fresh.get()), TDeviceLinks::StatusSource64Target56);
}

TEST_F(DeviceLinks, EndsWithoutProvidersNameTheUnresolvedSide)
{
    TIOUnit* source = UnitOn(studio, 5, "PT_SEED_MADI_UNIT", Mode64);
    TIOUnit* target = UnitOn(remote, 5, "PT_SEED_MADI_UNIT", Mode64);
    ASSERT_TRUE(source && target);
    struct Case
    {
        const char* name;
        TIOUnit *source, *target;
        qint32 status;
    };
    // The status names the side that is missing, not the one that is there: a link with only a
    // target is StatusSourceUnresolved.
    const Case cases[] = {
        {"neither", nullptr, nullptr, TDeviceLinks::StatusBothUnresolved},
        {"only the target", nullptr, target, TDeviceLinks::StatusSourceUnresolved},
        {"only the source", source, nullptr, TDeviceLinks::StatusTargetUnresolved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto link = Template(c.source, c.target, TDeviceLink::MADILink);
        EXPECT_EQ(links->CheckLink(link.get()), c.status);
        // An unresolved end can't be repaired, so both calls refuse the link and the list stays
        // empty from case to case.
        EXPECT_FALSE(links->PrepareLink(link.get()));
        EXPECT_FALSE(links->AddLink(link.get()));
        EXPECT_EQ(links->Size(), 0u);
    }
    // An end whose device is gone is unresolved too.
    auto link = Template(source, target, TDeviceLink::MADILink);
    // Everything in this ID is right except the device: 77 belongs to neither of the project's two
    // devices, so the ID is assigned but leads to no channel.
    TAudioID far = Input(target, 0)->GetAudioID(0);
    far.SetDeviceID(77);
    link->SetPropObject(QStringLiteral("Target"), &far);
    EXPECT_EQ(links->CheckLink(link.get()), TDeviceLinks::StatusTargetUnresolved);
}

TEST_F(DeviceLinks, AddingALinkIsOneUndoStepAndHandsTheSettingsAcross)
{
    TIOUnit* source = UnitOn(studio, 5, "PT_SEED_MADI_UNIT", Mode64);
    TIOUnit* target = UnitOn(remote, 5, "PT_SEED_MADI_UNIT", Mode56);
    ASSERT_TRUE(source && target);
    // Labelled before the link exists, so that the label can reach the target only through the
    // adding itself. The later "Mic 7" covers a change made while the link is in place.
    ASSERT_TRUE(Output(source, 2)->SetChannelLabel(QStringLiteral("Cam 3"), false));
    auto link = Template(source, target, TDeviceLink::MADILink);
    IUndoManager* undo = project->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    // The link is handed over unchecked, with 64 channels against 56: AddLink does the check and
    // the repair itself. The expected 1 says that the link list is saved once in the edit, though
    // a unit's mode and labels change along with it.
    EXPECT_EQ(SavedInEdit(undo, links, [&] { EXPECT_TRUE(links->AddLink(link.get())); }), 1);
    ASSERT_EQ(links->Size(), 1u);
    // Read from the list, because the template isn't the added link. The first link in an empty
    // list gets ID 1.
    TDeviceLink* added = links->GetLink(0);
    EXPECT_EQ(added->GetID(), 1u);
    EXPECT_EQ(added->GetLinkType(), TDeviceLink::MADILink);
    EXPECT_EQ(added->GetSource()->GetValue(), Output(source, 0)->GetAudioID(0).GetValue());
    EXPECT_EQ(added->GetTarget()->GetValue(), Input(target, 0)->GetAudioID(0).GetValue());
    // The target was switched to 64 channels, and each output's partner took its label.
    EXPECT_EQ(target->GetModeBits(), quint32(Mode64));
    EXPECT_EQ(Input(target, 2)->GetLabelValue()->GetText(), QStringLiteral("Cam 3"));
    // A later change of a linked channel reaches its partner too.
    ASSERT_TRUE(Output(source, 6)->SetChannelLabel(QStringLiteral("Mic 7"), false));
    EXPECT_EQ(Input(target, 6)->GetLabelValue()->GetText(), QStringLiteral("Mic 7"));
}

// Both units are in the same mode here, so the edit needs no mode switch and the test is about the
// list alone.
TEST_F(DeviceLinks, UndoTakesAnAddedLinkAway)
{
    TIOUnit* source = UnitOn(studio, 5, "PT_SEED_INTERLINK_UNIT", Mode4);
    TIOUnit* target = UnitOn(remote, 5, "PT_SEED_INTERLINK_UNIT", Mode4);
    ASSERT_TRUE(source && target);
    auto link = Template(source, target, TDeviceLink::InterlinkLink);
    IUndoManager* undo = project->GetUndoManager();
    ASSERT_EQ(SavedInEdit(undo, links, [&] { EXPECT_TRUE(links->AddLink(link.get())); }), 1);
    ASSERT_EQ(links->Size(), 1u);
    undo->Undo();
    EXPECT_EQ(links->Size(), 0u);
}

// A link stores one channel for each end, the first of its port, yet it stands for the whole port.
// The searches below therefore ask with later channels, such as 6 and 31, and must still arrive at
// the link or at the partner with the same index.
TEST_F(DeviceLinks, AnyChannelOfALinkedPortFindsTheLinkAndItsPartner)
{
    TIOUnit* source = UnitOn(studio, 5, "PT_SEED_MADI_UNIT", Mode64);
    TIOUnit* target = UnitOn(remote, 5, "PT_SEED_MADI_UNIT", Mode64);
    // A third unit of the same type on no link, as the counter-example for the searches; further
    // down its input also feeds the output routing.
    TIOUnit* other = UnitOn(studio, 6, "PT_SEED_MADI_UNIT", Mode64);
    ASSERT_TRUE(source && target && other);
    auto templ = Template(source, target, TDeviceLink::MADILink);
    ASSERT_TRUE(links->AddLink(templ.get()));
    TDeviceLink* link = links->GetLink(0);

    EXPECT_EQ(links->FindLinkBySource(Output(source, 6)->GetAudioID(0)), link);
    EXPECT_EQ(links->FindLinkByTarget(Input(target, 6)->GetAudioID(0)), link);
    EXPECT_EQ(links->FindLinkBySource(Output(other, 6)->GetAudioID(0)), nullptr);
    // Only one way: no reverse link from the target's outputs back to the source's inputs.
    EXPECT_FALSE(link->WantsReverseLink());
    EXPECT_EQ(links->FindLinkBySource(Output(target, 0)->GetAudioID(0)), nullptr);
    EXPECT_FALSE(links->HasLink(Input(source, 0)));

    EXPECT_TRUE(links->HasLink(Output(source, 6)));
    EXPECT_EQ(links->GetLinkedChannel(Output(source, 6)), static_cast<IKRChannel*>(Input(target, 6)));
    // The search works from the target back to the source too; 31 is the last of the 32 pairs.
    EXPECT_EQ(links->GetLinkedChannel(Input(target, 31)), static_cast<IKRChannel*>(Output(source, 31)));
    EXPECT_EQ(links->GetLinkedChannel(Output(other, 6)), nullptr);

    IDeviceLink* asSource = nullptr;
    IDeviceLink* asTarget = nullptr;
    EXPECT_TRUE(links->GetUnitLinks(source, asSource, asTarget));
    EXPECT_EQ(asSource, link);
    EXPECT_EQ(asTarget, nullptr);
    // The same two variables are passed again on purpose: asSource still holds the link from the
    // call before, so the null expected below shows that the call sets both results, not just the
    // one it finds.
    EXPECT_TRUE(links->GetUnitLinks(target, asSource, asTarget));
    EXPECT_EQ(asSource, nullptr);
    EXPECT_EQ(asTarget, link);
    EXPECT_FALSE(links->GetUnitLinks(other, asSource, asTarget));
    EXPECT_EQ(links->GetOtherUnit(link, source), target);
    EXPECT_EQ(links->GetOtherUnit(link, target), source);
    // 0 stands for the source end, 1 for the target end and -1 for a unit that is at neither.
    EXPECT_EQ(links->GetEndOfUnit(link, source), 0);
    EXPECT_EQ(links->GetEndOfUnit(link, target), 1);
    EXPECT_EQ(links->GetEndOfUnit(link, other), -1);
    // The position is that of the end unit's channel that an output routing feeds: none yet.
    EXPECT_EQ(links->GetLinkChannelPosition(link), -1);
    // Despite its name the result is no number of links: it is the same position that
    // GetLinkChannelPosition gives, and -1 when there is none.
    EXPECT_EQ(studio->GetUnitLinkCount(source), -1);
    ASSERT_TRUE(Output(source, 6)->SetSubChannelSource(Input(other, 0)->GetAudioID(0), 0));
    // Taken from the list that counts a pair as two, since that is how the position is counted;
    // the plain index 6 used to pick the output would not do.
    const qint32 routed = source->IndexOfListedChannel(Output(source, 6), Direction(true, true));
    // Rules out -1, which would mean that nothing was found and would make the comparisons below
    // pass without a routed channel.
    ASSERT_GT(routed, 0);
    EXPECT_EQ(links->GetLinkChannelPosition(link), routed);
    EXPECT_EQ(studio->GetUnitLinkCount(source), routed);
    EXPECT_EQ(studio->GetUnitLinkCount(other), -1); // on no link

    EXPECT_FALSE(links->RemoveUnitLinks(other));
    // Naming the target unit is enough to remove the link, whichever device holds the list's
    // source end. The call before returns false because that unit has no link to remove.
    EXPECT_TRUE(links->RemoveUnitLinks(target));
    EXPECT_EQ(links->Size(), 0u);
}

// Once a link is in the list neither end leads: a switch of the source reaches the target, and a
// switch of the target reaches the source. This differs from the repair before adding, where the
// target gives way.
TEST_F(DeviceLinks, SwitchingOneMADIEndSwitchesTheOther)
{
    TIOUnit* source = UnitOn(studio, 5, "PT_SEED_MADI_UNIT", Mode64);
    TIOUnit* target = UnitOn(remote, 5, "PT_SEED_MADI_UNIT", Mode64);
    ASSERT_TRUE(source && target);
    auto templ = Template(source, target, TDeviceLink::MADILink);
    ASSERT_TRUE(links->AddLink(templ.get()));
    // The state is 1 while the ends run 64 channels and 0 once they run 56.
    EXPECT_EQ(links->GetSwitchState(links->GetLink(0), 1), 1);
    ASSERT_TRUE(source->SetMode(Mode56, 0xFFFFFFFF));
    EXPECT_EQ(target->GetModeBits(), quint32(Mode56));
    EXPECT_EQ(links->GetSwitchState(links->GetLink(0), 1), 0);
    ASSERT_TRUE(target->SetMode(Mode64, 0xFFFFFFFF));
    EXPECT_EQ(source->GetModeBits(), quint32(Mode64));
}

TEST_F(DeviceLinks, InterlinkCountsAreMatchedAndTheChannelsHandedAcross)
{
    TIOUnit* source = UnitOn(studio, 5, "PT_SEED_INTERLINK_UNIT", Mode4);
    TIOUnit* target = UnitOn(remote, 5, "PT_SEED_INTERLINK_UNIT", Mode8);
    ASSERT_TRUE(source && target);
    ASSERT_EQ(Count(target, false), 8);
    for (quint32 i = 0; i < 4; ++i)
        ASSERT_TRUE(Output(source, i)->SetChannelLabel(QStringLiteral("Line %1").arg(i + 1), false));
    auto link = Template(source, target, TDeviceLink::InterlinkLink);
    // Interlink units have one status for any difference in count, here 4 against 8, where the
    // MADI check tells the two directions apart.
    EXPECT_EQ(links->CheckLink(link.get()), TDeviceLinks::StatusCountsDiffer);
    ASSERT_TRUE(links->AddLink(link.get()));
    // The target gives way again, from mode bits 5 to 3, so four of its eight inputs are left, one
    // for each labelled output.
    EXPECT_EQ(target->GetModeBits(), quint32(Mode4));
    // Fatal, because the loop below uses each of the four inputs without a null check.
    ASSERT_EQ(Count(target, false), 4);
    for (quint32 i = 0; i < 4; ++i)
        EXPECT_EQ(Input(target, i)->GetLabelValue()->GetText(), QStringLiteral("Line %1").arg(i + 1));
}

TEST_F(DeviceLinks, PortsNameTheirKindByTheFirstChannelsIOType)
{
    TIOUnit* madi = UnitOn(studio, 5, "PT_SEED_MADI_UNIT", Mode64);
    TIOUnit* interlink = UnitOn(studio, 6, "PT_SEED_INTERLINK_UNIT", Mode4);
    // A unit that is neither MADI nor interlink. It still has ports, but of the kind "other" and
    // with an empty text, and it must be left out of the linkable units below.
    TIOUnit* box = UnitOn(studio, 7, "PT_SEED_GPIO_BOX", 1);
    ASSERT_TRUE(madi && interlink && box);
    struct Case
    {
        const char* name;
        TIOUnit* unit;
        bool input;
        qint32 kind;
        const char* text;
    };
    const Case cases[] = {
        {"interlink output", interlink, false, TDLPort::KindInterlink, "Interlink out"},
        {"interlink input", interlink, true, TDLPort::KindInterlink, "Interlink in"},
        {"MADI output", madi, false, TDLPort::KindMADI, "MADIsub out"},
        {"MADI input", madi, true, TDLPort::KindMADI, "MADIsub in"},
        {"other port", box, true, TDLPort::KindOther, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDLPort port = links->GetPort(c.unit, c.input);
        EXPECT_EQ(port.Kind, c.kind);
        EXPECT_EQ(port.Text, QLatin1String(c.text));
        // A port is identified by the audio ID of the first channel in its direction, the same
        // channel that Template puts into a link.
        TIOChannel* first = c.input ? Input(c.unit, 0) : Output(c.unit, 0);
        EXPECT_EQ(port.AudioID.GetValue(), first->GetAudioID(0).GetValue());
        // One port for each direction, so 2 for every unit in the table, the GPIO box included.
        EXPECT_EQ(links->GetPortCount(c.unit), 2);
    }
    // No unit gives a port that can still be shown: kind "other" and an audio ID with a label of
    // its own. The calls below that get a channel or null instead of a unit answer 0 or false and
    // don't throw.
    const TDLPort none = links->GetPort(nullptr, false);
    EXPECT_EQ(none.Kind, TDLPort::KindOther);
    EXPECT_EQ(none.AudioID.GetLabel(), QStringLiteral("Port unknown"));
    EXPECT_EQ(links->GetPortCount(Output(madi, 0)), 0);
    EXPECT_EQ(links->GetPortCount(nullptr), 0);
    madi->SetLabel(QStringLiteral("Stage MADI"));
    QString text;
    EXPECT_TRUE(links->GetUnitText(madi, text));
    EXPECT_EQ(text, QStringLiteral("Stage MADI"));
    EXPECT_FALSE(links->GetUnitText(Output(madi, 0), text));

    // The linkable units of the device: those whose part types the database names.
    TObjectsList list;
    // Two of the device's three units; the box, unit 7, isn't counted. The list's values are the
    // unit numbers, in rising order here.
    EXPECT_EQ(links->ListLinkableUnits(studio, &list), 2);
    ASSERT_EQ(list.Size(), 2);
    EXPECT_EQ(list[0].GetValue(), 5);
    EXPECT_EQ(list[1].GetValue(), 6);
}

// The index isn't carried over: output 7 leads to input 0 and input 3 to output 0, because the
// result names the opposite port and not a partner channel.
TEST_F(DeviceLinks, APortsOppositeIsTheFirstChannelOfItsUnitTheOtherWay)
{
    TIOUnit* madi = UnitOn(studio, 5, "PT_SEED_MADI_UNIT", Mode64);
    TIOUnit* interlink = UnitOn(remote, 6, "PT_SEED_INTERLINK_UNIT", Mode4);
    ASSERT_TRUE(madi && interlink);
    struct Case
    {
        const char* name;
        TIOChannel* given;
        TIOChannel* opposite;
    };
    const Case cases[] = {
        {"MADI output", Output(madi, 0), Input(madi, 0)},
        {"MADI input", Input(madi, 0), Output(madi, 0)},
        {"a later MADI output", Output(madi, 7), Input(madi, 0)},
        {"interlink output", Output(interlink, 0), Input(interlink, 0)},
        {"interlink input", Input(interlink, 3), Output(interlink, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.given && c.opposite);
        const TAudioID opposite = Krd_ns::GetOppositePortAudioID(c.given->GetAudioID(0));
        EXPECT_EQ(opposite.GetValue(), c.opposite->GetAudioID(0).GetValue());
        // Guards the table itself: a result equal to an opposite of the wrong direction would pass
        // the comparison above.
        EXPECT_NE(opposite.IsOutput(), c.given->GetAudioID(0).IsOutput());
    }
    // Without a provider channel there is no port to turn round.
    EXPECT_TRUE(Krd_ns::GetOppositePortAudioID(TAudioID(quint32(0), quint32(1))).IsUnassigned());
    TAudioID gone = Output(madi, 0)->GetAudioID(0);
    gone.SetDeviceID(77);
    EXPECT_TRUE(Krd_ns::GetOppositePortAudioID(gone).IsUnassigned());
}

TEST_F(DeviceLinks, OnlyAnOutputAndAnInputOfTheExpectedEndCanBeLinked)
{
    TIOUnit* source = UnitOn(studio, 5, "PT_SEED_INTERLINK_UNIT", Mode4);
    TIOUnit* target = UnitOn(remote, 5, "PT_SEED_INTERLINK_UNIT", Mode4);
    ASSERT_TRUE(source && target);
    const TAudioID out = Output(source, 0)->GetAudioID(0);
    const TAudioID in = Input(target, 0)->GetAudioID(0);
    const TAudioID none(quint32(0), quint32(1));
    // Three refusals, each for a reason of its own: a proper output and input but with 1 as the
    // last argument, then an unassigned second ID, then two outputs.
    EXPECT_FALSE(links->CanLinkAudioID(out, 0, in, 1));
    EXPECT_FALSE(links->CanLinkAudioID(out, 0, none, 0));
    EXPECT_FALSE(links->CanLinkAudioID(out, 0, Output(target, 0)->GetAudioID(0), 0));
}

// One link of each type is written, so that the type is seen to survive as well as the ends, in
// each form of the table.
TEST_F(DeviceLinks, LinksReadBackEqualInEveryStreamForm)
{
    TIOUnit* source = UnitOn(studio, 5, "PT_SEED_MADI_UNIT", Mode64);
    TIOUnit* target = UnitOn(remote, 5, "PT_SEED_MADI_UNIT", Mode64);
    TIOUnit* a = UnitOn(studio, 6, "PT_SEED_INTERLINK_UNIT", Mode4);
    TIOUnit* b = UnitOn(remote, 6, "PT_SEED_INTERLINK_UNIT", Mode4);
    ASSERT_TRUE(source && target && a && b);
    auto madi = Template(source, target, TDeviceLink::MADILink);
    auto interlink = Template(a, b, TDeviceLink::InterlinkLink);
    ASSERT_TRUE(links->AddLink(madi.get()));
    ASSERT_TRUE(links->AddLink(interlink.get()));
    for (const TStreamForm& form : StreamForms) {
        SCOPED_TRACE(form.form);
        // A new project for each form, so nothing read in one round can stand in for the next. No
        // units are put on it: the ends are compared by their stored values and need not lead to a
        // channel.
        TKRProject other(nullptr, 0, nullptr);
        auto* back = dynamic_cast<TDeviceLinks*>(other.GetGlobalData()->GetDeviceLinks());
        ASSERT_NE(back, nullptr);
        WriteAndReadBack(form, static_cast<IBlockObject*>(links), static_cast<IBlockObject*>(back), u"DeviceLinks");
        ASSERT_EQ(back->Size(), 2u);
        for (quint32 i = 0; i < 2; ++i) {
            // Compared position by position, so the order of the links has to survive too.
            TDeviceLink* written = links->GetLink(i);
            TDeviceLink* read = back->GetLink(i);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetID(), written->GetID());
            EXPECT_EQ(read->GetLinkType(), written->GetLinkType());
            EXPECT_EQ(read->GetSource()->GetValue(), written->GetSource()->GetValue());
            EXPECT_EQ(read->GetTarget()->GetValue(), written->GetTarget()->GetValue());
        }
    }
}

TEST_F(DeviceLinks, ACloneCopiesTheEndsAndTheType)
{
    TIOUnit* source = UnitOn(studio, 5, "PT_SEED_MADI_UNIT", Mode64);
    TIOUnit* target = UnitOn(remote, 5, "PT_SEED_MADI_UNIT", Mode64);
    ASSERT_TRUE(source && target);
    auto link = Template(source, target, TDeviceLink::MADILink);
    // Clone hands over a new object under its general base type; the unique_ptr owns it, and the
    // cast below just gives access to the link's own methods.
    std::unique_ptr<IQuorClass> copy(link->Clone());
    auto* clone = dynamic_cast<TDeviceLink*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetLinkType(), TDeviceLink::MADILink);
    EXPECT_EQ(clone->GetSource()->GetValue(), link->GetSource()->GetValue());
    EXPECT_EQ(clone->GetTarget()->GetValue(), link->GetTarget()->GetValue());
    EXPECT_EQ(clone->GetTypeName(), QStringLiteral("DL"));
}

} // namespace
} // namespace krtest
