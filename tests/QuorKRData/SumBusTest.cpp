// Summing and N-1 buses: the buses a new mixer makes, the type that follows
// the holding list, what a change of type resets, the formats each kind
// accepts, the clean-feed source switching its channels, and buses that read
// back in every stream form.
#include "IOUnitFixture.h"
#include "MixerHelpers.h"
#include "StreamForms.h"

#include "Audio.h"
#include "CleanFeedBus.h"
#include "FaderCh.h"
#include "IAudioIDProvider.h"
#include "SumBus.h"
#include "IEncoder.h"
#include "IPotProviderID.h"
#include "LogicID.h"
#include "PotID.h"

#include "QuorMemoryStream.h"
#include "IItemIDProvider.h"

using namespace krtest;

namespace {

// Drives the bus lists of one virtual mixer on the device that the base fixture provides. Each
// test starts from a newly added mixer, reaches summing buses by list position and N-1 buses
// through the pointer their insertion returns, because the mixer keeps the two kinds in separate
// lists. Changes go in through typed setters or through properties found by name, and the effect
// is read from the bus, its providers, the fader channels or the mixer's counts.
class SumBusTest : public IOUnitTest
{
protected:
    // The base set-up has to run first because it supplies the device. A fatal failure here makes
    // the test framework skip the test body, so the tests use the mixer without checking it again.
    void SetUp() override
    {
        IOUnitTest::SetUp();
        mixer = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
        ASSERT_NE(mixer, nullptr);
    }
    // The index is a current position, not a lasting identity: after bus 0 is deleted, Bus(0)
    // returns the one that followed it. An item of another class comes back as null.
    TSumBus* Bus(quint32 index) { return dynamic_cast<TSumBus*>(mixer->GetBuses()->GetItem(index)); }
    // The new bus goes into the N-1 list, so Bus() never finds it and the count of summing buses
    // stays the same. Callers check the result for null before using it.
    TCleanFeedBus* NewN1(quint32 format)
    {
        return dynamic_cast<TCleanFeedBus*>(mixer->InsertN1Bus(format, nullptr));
    }
    // Set anew for each test by SetUp; the fixture never deletes it.
    TVirtualMixer* mixer = nullptr;
};

TEST_F(SumBusTest, ANewMixerHasAPFLAndTwoProgramBuses)
{
    // Fatal on purpose, as the loop below indexes three buses without asking for the count again.
    ASSERT_EQ(mixer->GetBuses()->GetCount(), 3u);
    const struct
    {
        quint32 type;
        quint32 number;
        // Kind of the bus's first provider. It follows the bus type: 1 for PFL, 2 for PGM, and 3
        // for AUX in the tests further down.
        quint32 kind;
    } expected[] = {{TSumBus::PFL, 0, 1}, {TSumBus::PGM, 0, 2}, {TSumBus::PGM, 1, 2}};
    for (quint32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TSumBus* bus = Bus(i);
        ASSERT_NE(bus, nullptr);
        EXPECT_EQ(bus->GetBusType(), expected[i].type);
        // Numbers count within one type, while the index in audio counts over the whole list: the
        // bus at position 2 is the second program bus, so its number is 1 and its index 2.
        EXPECT_EQ(bus->GetPropUInt32(QStringLiteral("BusNumber")), expected[i].number);
        EXPECT_EQ(bus->GetBusFormat(), 1u);
        EXPECT_EQ(bus->GetMixerKey(), 0);
        EXPECT_EQ(bus->GetIndexInAudio(), qint32(i));
        ASSERT_EQ(bus->GetProviderCount(), 1u);
        EXPECT_EQ(bus->GetProvider(0)->GetKind(), expected[i].kind);
    }
    // All three buses have format 1, which does not count as surround; a bus of format 2 does, as
    // the read-back test shows.
    EXPECT_EQ(mixer->CountSurroundBuses(), 0u);
}

TEST_F(SumBusTest, ABusOutsideBothListsIsOfNoType)
{
    // With no list holding it, there is nothing to derive a type or a position from, hence
    // Undefined and -1.
    TSumBus loose(nullptr);
    EXPECT_EQ(loose.GetBusType(), quint32(TSumBus::Undefined));
    EXPECT_EQ(loose.GetIndexInAudio(), -1);
    const quint32 limit = loose.GetConst(QStringLiteral("RESOURCE.MAX_BUSES"), nullptr, 0);
    // A constant of 0x7FFFFFFF is reported as a maximum of 0; a different value, say 64, has to
    // come through unchanged.
    EXPECT_EQ(loose.GetMaxBusCount(), limit == 0x7FFFFFFF ? 0u : limit);
}

TEST_F(SumBusTest, AProgramBusTurnedPFLLosesSignalTypeAndNumber)
{
    // The second program bus is used because its number is 1. The first already has number 0, so a
    // reset of the number would not show on it.
    TSumBus* bus = Bus(2);
    ASSERT_NE(bus, nullptr);
    ASSERT_EQ(bus->SetPropUInt32(QStringLiteral("SignalType"), 2), 1);
    // Setting the type the bus already has returns false, so true stands for a real change.
    EXPECT_FALSE(bus->SetBusType(TSumBus::PGM));
    ASSERT_TRUE(bus->SetBusType(TSumBus::PFL));
    EXPECT_EQ(bus->GetBusType(), quint32(TSumBus::PFL));
    EXPECT_EQ(bus->GetPropUInt32(QStringLiteral("SignalType")), 0u);
    EXPECT_EQ(bus->GetPropUInt32(QStringLiteral("BusNumber")), 0u);
    // The provider is not touched by the test; its kind moves from 2 to 1 with the type.
    EXPECT_EQ(bus->GetProvider(0)->GetKind(), 1u);
    // An auxiliary bus keeps its signal type.
    TSumBus* other = Bus(1);
    ASSERT_EQ(other->SetPropUInt32(QStringLiteral("SignalType"), 2), 1);
    ASSERT_TRUE(other->SetBusType(TSumBus::AUX));
    EXPECT_EQ(other->GetPropUInt32(QStringLiteral("SignalType")), 2u);
    EXPECT_EQ(other->GetProvider(0)->GetKind(), 3u);
}

TEST_F(SumBusTest, EachKindOfBusAcceptsItsFormats)
{
    TCleanFeedBus* n1 = NewN1(0);
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ(n1->GetBusType(), quint32(TSumBus::CF));
    // The type of an N-1 bus is fixed: the call returns false and the bus stays CF.
    EXPECT_FALSE(n1->SetBusType(TSumBus::PGM));
    EXPECT_EQ(n1->GetBusType(), quint32(TSumBus::CF));
    TSumBus* program = Bus(1);
    struct Case
    {
        quint32 format;
        bool n1Takes;
        // The rows run in order on the same two buses. The N-1 bus goes 0, 1, 1, 1, 0 and the
        // program bus 1, 1, 2, 2, 0, so a refused format shows as the value left by the row
        // before.
        bool programTakes;
    } const cases[] = {{1, true, true}, {2, false, true}, {3, false, false}, {0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Both formats are read before the setters run, since a refusal is recognised by the old
        // value still being there.
        const quint32 n1Before = n1->GetBusFormat(), programBefore = program->GetBusFormat();
        n1->SetBusFormat(c.format);
        program->SetBusFormat(c.format);
        EXPECT_EQ(n1->GetBusFormat(), c.n1Takes ? c.format : n1Before);
        EXPECT_EQ(program->GetBusFormat(), c.programTakes ? c.format : programBefore);
    }
    // N-1-only values stay on the N-1 bus.
    program->SetPropUInt8(QStringLiteral("CFOutGainOff"), 1);
    // The result of the setter is not looked at; what counts is that the value still reads 0 on a
    // program bus.
    EXPECT_EQ(program->GetPropUInt8(QStringLiteral("CFOutGainOff")), 0);
    ASSERT_EQ(n1->SetPropUInt8(QStringLiteral("CFOutGainOff"), 1), 1);
    EXPECT_EQ(n1->GetPropUInt8(QStringLiteral("CFOutGainOff")), 1);
    EXPECT_EQ(n1->GetLogicProviderCount(false), 4u);
    // With four logic providers, index 3 is the last valid one and index 4 gives null.
    EXPECT_NE(n1->GetLogicProvider(3, false), nullptr);
    EXPECT_EQ(n1->GetLogicProvider(4, false), nullptr);
}

TEST_F(SumBusTest, ANewCleanFeedSourceMovesTheCleanFeedFromTheOldChannelToTheNew)
{
    IFaderCh* a = mixer->AddFaderChannel(BO_END_POS);
    IFaderCh* b = mixer->AddFaderChannel(BO_END_POS);
    ASSERT_TRUE(a && b);
    auto* channelA = dynamic_cast<TFaderCh*>(a);
    auto* channelB = dynamic_cast<TFaderCh*>(b);
    ASSERT_TRUE(channelA && channelB);
    TCleanFeedBus* n1 = NewN1(1);
    ASSERT_NE(n1, nullptr);
    // The CFSource property holds the channel's item ID as a number, not a pointer, so the ID is
    // taken from the channel's ID provider.
    const quint32 idA = a->AsItemIDProviding()->GetItemIDProvider()->GetID();
    const quint32 idB = b->AsItemIDProviding()->GetItemIDProvider()->GetID();
    ASSERT_EQ(n1->SetPropUInt32(QStringLiteral("CFSource"), idA), 1);
    EXPECT_TRUE(channelA->IsCleanFeed());
    EXPECT_FALSE(channelB->IsCleanFeed());
    // One assignment has to do both halves: release channel A and switch channel B. Neither
    // channel is called directly.
    ASSERT_EQ(n1->SetPropUInt32(QStringLiteral("CFSource"), idB), 1);
    EXPECT_FALSE(channelA->IsCleanFeed());
    EXPECT_TRUE(channelB->IsCleanFeed());
    // The same channel again changes nothing.
    n1->SetPropUInt32(QStringLiteral("CFSource"), idB);
    // Guards the case where old and new source are the same channel: releasing the old one must
    // not leave it switched off.
    EXPECT_TRUE(channelB->IsCleanFeed());
    EXPECT_EQ(n1->GetPropUInt32(QStringLiteral("CFSource")), idB);
    // Choosing a source only links the existing bus; no second N-1 bus appears, although switching
    // a channel to clean feed by itself does create one.
    EXPECT_EQ(mixer->GetN1Buses()->GetCount(), 1u);
}

// A bus is named by its type, number and signal type, or an N-1 bus by its type alone, then by
// its label or, for an unnamed N-1 bus, by the channel it is the clean feed of; with two mixers
// the mixer's label comes first, and a device of the guided set-up shows the label alone.
TEST_F(SumBusTest, ABusIsNamedByItsKindAndItsLabelOrItsCleanFeedChannel)
{
    IFaderCh* made = mixer->AddFaderChannel(BO_END_POS);
    auto* channel = dynamic_cast<TFaderCh*>(made);
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->SetLabel(QStringLiteral("Guest")));
    TCleanFeedBus* n1 = NewN1(1);
    ASSERT_NE(n1, nullptr);
    TSumBus* program = Bus(1);
    ASSERT_NE(program, nullptr);
    mixer->SetLabel(QStringLiteral("Studio"));
    // The expected text is put together from the bus's own property texts, so the test holds for
    // whatever wording they have and checks only the composition.
    const QString programKind = QStringLiteral("%1 %2 (%3)").arg(program->GetPropertyText(QStringLiteral("BusType"), nullptr, 0),
                                                                 program->GetPropertyText(QStringLiteral("BusNumber"), nullptr, 0),
                                                                 program->GetPropertyText(QStringLiteral("SignalType"), nullptr, 0));
    const QString n1Kind = n1->GetPropertyText(QStringLiteral("BusType"), nullptr, 0);
    // An empty type text would leave a leading space, and the comparisons below would then prove
    // little.
    ASSERT_FALSE(programKind.startsWith(QLatin1Char(' ')));
    ASSERT_FALSE(n1Kind.isEmpty());
    const quint32 source = made->AsItemIDProviding()->GetItemIDProvider()->GetID();
    // In this order: the second mixer comes with the cases that need it and stays.
    const struct
    {
        const char* what;
        TSumBus* bus;
        const char* label;
        bool cleanFeed;
        bool twoMixers;
        quint8 wizType;
        // Example with the last row: the guided set-up drops the kind, the empty label gives way
        // to the channel's "Guest", and the second mixer puts "Studio." in front, which gives
        // "Studio.Guest".
        QString expected;
    } cases[] = {
        {"program bus", program, "", false, false, 0, programKind},
        {"named program bus", program, "Main", false, false, 0, programKind + QStringLiteral(": Main")},
        {"N-1 bus without source", n1, "", false, false, 0, n1Kind},
        {"N-1 bus of a channel", n1, "", true, false, 0, n1Kind + QStringLiteral(": Guest")},
        {"named N-1 bus of a channel", n1, "Phone", true, false, 0, n1Kind + QStringLiteral(": Phone")},
        {"guided set-up", n1, "", true, false, 1, QStringLiteral("Guest")},
        {"guided set-up, named", program, "Main", false, false, 1, QStringLiteral("Main")},
        {"N-1 bus with two mixers", n1, "", true, true, 0, QStringLiteral("Studio.") + n1Kind + QStringLiteral(": Guest")},
        {"guided set-up with two mixers", n1, "", true, true, 1, QStringLiteral("Studio.Guest")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.bus->GetLabelValue()->SetText(QString::fromLatin1(c.label));
        // A source of 0 means none, so rows without clean feed also undo the link made by an
        // earlier row.
        n1->SetPropUInt32(QStringLiteral("CFSource"), c.cleanFeed ? source : 0);
        // Adds the second mixer for the first row that needs it; the size check keeps the
        // following row from adding a third. Nothing removes it, so a one-mixer row placed after
        // these would fail the count below.
        if (c.twoMixers && device->GetVirtualMixers().size() < 2) {
            ASSERT_NE(device->AddVirtualMixer(), nullptr);
        }
        ASSERT_EQ(device->GetVirtualMixers().size(), c.twoMixers ? 2u : 1u);
        device->SetPropUInt8(QStringLiteral("WizType"), c.wizType);
        EXPECT_EQ(c.bus->GetDisplayName(), c.expected);
        c.bus->GetLabelValue()->SetText(QString());
    }
    device->SetPropUInt8(QStringLiteral("WizType"), 0);
}

TEST_F(SumBusTest, AChannelSwitchedToCleanFeedGetsAnN1BusOfItsFormatFromItsMixer)
{
    IFaderCh* made = mixer->AddFaderChannel(BO_END_POS);
    auto* channel = dynamic_cast<TFaderCh*>(made);
    ASSERT_NE(channel, nullptr);
    // Set before the switch, because the new bus takes its format from the channel: Stereo 1 leads
    // to bus format 1.
    ASSERT_EQ(channel->SetPropUInt8(QStringLiteral("Stereo"), 1), 1);
    // The first argument turns clean feed on or off. The second, when turning it off, also deletes
    // the bus, as the end of this test shows.
    EXPECT_TRUE(channel->SetCleanFeed(true, false));
    EXPECT_TRUE(channel->IsCleanFeed());
    ASSERT_EQ(mixer->GetN1Buses()->GetCount(), 1u);
    auto* bus = dynamic_cast<TCleanFeedBus*>(mixer->GetN1Buses()->GetItem(0));
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->GetBusFormat(), 1u);
    EXPECT_EQ(bus->GetBusType(), quint32(TSumBus::CF));
    EXPECT_EQ(bus->GetMixerKey(), mixer->GetMixerNumber());
    // The cast brings both pointers to the same base type before they are compared.
    EXPECT_EQ(channel->FindCleanFeedBus(), static_cast<IBlockObject*>(bus));
    // Off and deleted: the bus goes.
    EXPECT_TRUE(channel->SetCleanFeed(false, true));
    EXPECT_FALSE(channel->IsCleanFeed());
    EXPECT_EQ(mixer->GetN1Buses()->GetCount(), 0u);
}

TEST_F(SumBusTest, DeletingABusRenumbersTheList)
{
    // The first argument is the position, the second selects the list: 0 for the summing buses, 3
    // for the N-1 buses. A selector of 4 is refused.
    ASSERT_TRUE(mixer->DeleteBus(0, 0));
    ASSERT_EQ(mixer->GetBuses()->GetCount(), 2u);
    // The two remaining buses had IDs 1 and 2 and must now have 0 and 1, matching their positions.
    EXPECT_EQ(Bus(0)->GetID(), 0u);
    EXPECT_EQ(Bus(1)->GetID(), 1u);
    // Position 7 lies beyond the two buses left, so nothing is deleted and false comes back.
    EXPECT_FALSE(mixer->DeleteBus(7, 0));
    EXPECT_FALSE(mixer->DeleteBus(0, 4));
    ASSERT_NE(NewN1(1), nullptr);
    EXPECT_TRUE(mixer->DeleteBus(0, 3));
    EXPECT_EQ(mixer->GetN1Buses()->GetCount(), 0u);
}

TEST_F(SumBusTest, BusesReadBackInEveryForm)
{
    TCleanFeedBus* n1 = NewN1(0);
    ASSERT_NE(n1, nullptr);
    ASSERT_EQ(n1->SetPropUInt8(QStringLiteral("LimiterOn"), 1), 1);
    // Type, format and label all differ from what a new mixer gives this bus (PGM, format 1), so a
    // reader that merely left the defaults in place would fail.
    ASSERT_TRUE(Bus(1)->SetBusType(TSumBus::AUX));
    ASSERT_TRUE(Bus(1)->SetBusFormat(2));
    Bus(1)->GetLabelValue()->SetText(QStringLiteral("Aux Left"));
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        // A fresh project for each form keeps values read in one pass from satisfying the next.
        TKRProject other(nullptr, 0, nullptr);
        auto* read = NewReadDevice(other, 9);
        ASSERT_NE(read, nullptr);
        WriteAndReadBack(c, device, read, u"DEV");
        // A fatal assertion inside the helper only leaves the helper, so the test has to stop
        // itself before it uses a half-read device.
        if (HasFatalFailure())
            return;
        IVirtualMixer* back = read->GetVirtualMixerByKey(0);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetBuses()->GetCount(), 3u);
        auto* aux = dynamic_cast<TSumBus*>(back->GetBuses()->GetItem(1));
        ASSERT_NE(aux, nullptr);
        EXPECT_EQ(aux->GetBusType(), quint32(TSumBus::AUX));
        EXPECT_EQ(aux->GetBusFormat(), 2u);
        EXPECT_EQ(aux->GetLabelValue()->GetText(), QStringLiteral("Aux Left"));
        EXPECT_EQ(aux->GetProvider(0)->GetKind(), 3u);
        // Only the bus of format 2 counts; the other two summing buses still have format 1.
        EXPECT_EQ(back->CountSurroundBuses(), 1u);
        ASSERT_EQ(back->GetN1Buses()->GetCount(), 1u);
        auto* cf = dynamic_cast<TCleanFeedBus*>(back->GetN1Buses()->GetItem(0));
        ASSERT_NE(cf, nullptr);
        EXPECT_EQ(cf->GetBusType(), quint32(TSumBus::CF));
        EXPECT_EQ(cf->GetPropUInt8(QStringLiteral("LimiterOn")), 1);
        EXPECT_EQ(cf->GetBusFormat(), 0u);
    }
}

} // namespace

// A bus's talk conditions and master pot carry their labels; a new N-1 bus gets its pot, named as
// the bus is named.
TEST_F(SumBusTest, TheReferencesAreLabelledAndANewN1BusNamesItsPot)
{
    TCleanFeedBus* bus = NewN1(0);
    ASSERT_NE(bus, nullptr);
    const struct
    {
        const char* property;
        const char* label;
    } rows[] = {{"Talk1", "Talk 1 Condition"}, {"Talk2", "Talk 2 Condition"}};
    for (const auto& row : rows) {
        auto* talk = dynamic_cast<TLogicID*>(bus->GetPropObject(QString::fromLatin1(row.property)));
        // Null here means either that the property has no object or that the object is of another
        // class; the row's property name tells which reference failed.
        ASSERT_NE(talk, nullptr) << row.property;
        EXPECT_EQ(talk->GetLabel(), QString::fromLatin1(row.label));
    }
    auto* master = dynamic_cast<TPotID*>(bus->GetPropObject(QStringLiteral("Master_Pot")));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetLabel(), QStringLiteral("MasterPot"));

    // The test never creates a pot: inserting the bus must already have done so.
    IEncoder* pot = bus->GetPotProvider(false)->GetEncoder();
    ASSERT_NE(pot, nullptr);
    // Compared with the display name rather than a fixed text, so the pot's name is tied to the
    // naming rules tested above.
    EXPECT_EQ(pot->AsKRO()->AsEditObject()->GetName(), bus->GetDisplayName());
}
