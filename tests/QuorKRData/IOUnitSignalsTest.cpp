// What an IO unit lists of its part's signals and of its configured ports,
// how it writes levels and keeps the headroom of its inputs, what it sets per
// channel group, where its first logic source comes from, and what it tells
// the fitter of its DSPs and its audio balance.
#include "IOChannelFixture.h"
#include "TraceRecorder.h"

#include "DSP.h"
#include "InputLogic.h"
#include "LogicProviderID.h"

namespace krtest {
namespace {

// Base for the tests on one unit with signals of several kinds. The helpers turn lists into
// strings, so that a single comparison covers content, order and number of the entries.
class IOUnitSignals : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        unit = Unit(2, "PT_SEED_SIGNAL_UNIT", QStringLiteral("Signals"));
        // A fatal failure here keeps googletest from running the test body, so the tests may use
        // the unit without checking it again.
        ASSERT_NE(unit, nullptr);
        // Sets up the logic of the part, whose GPIs and GPOs the port tests then read by position.
        unit->InitLogic(unit->GetPartInfo(), 0);
    }
    // Values and captions of the entries, in list order.
    static QStringList Entries(const TObjectsList& list)
    {
        QStringList texts;
        for (const TListObject& entry : list)
            texts << QStringLiteral("%1 %2").arg(entry.GetValue()).arg(entry.Caption());
        return texts;
    }
    // The numbers of the listed ports with their flags and type texts.
    static QStringList Ports(const TObjectsList& list)
    {
        QStringList texts;
        for (const TListObject& entry : list) {
            // An entry whose object is no logic port gives a null pointer and is printed with the
            // number ffff, so that it shows up as a difference instead of crashing.
            auto* port = entry.GetObject<IIOLogic>();
            // The number is plain hexadecimal and the flags are padded to eight digits: output
            // 0x8001 reads "8001 80000002" followed by the caption.
            texts << QStringLiteral("%1 %2 %3")
                         .arg(port ? port->AsKRO()->AsBO()->GetID() : 0xFFFFu, 0, 16)
                         .arg(quint32(entry.GetValue()), 8, 16, QLatin1Char('0'))
                         .arg(entry.Caption());
        }
        return texts;
    }
    // The index is the position in the unit's list, not the port's number: Gpo(1) is the port
    // numbered 0x8001.
    TKRObject* Gpi(quint32 index) { return dynamic_cast<TKRObject*>(unit->GetGPIs()->GetKRObject(index)); }
    TKRObject* Gpo(quint32 index) { return dynamic_cast<TKRObject*>(unit->GetGPOs()->GetKRObject(index)); }
    // The device's logic reference to the GPI's address.
    quint32 LogicIDOf(TKRObject* gpi)
    {
        // Returns 0 for a null port, for one that provides no logic ID and for one without an
        // address yet, so callers check for 0 first. Otherwise the device goes into the top byte:
        // device 9 and address 0x12 give 0x09000012.
        auto* providing = dynamic_cast<ILogicIDProviding*>(gpi);
        ILogicProviderID* provider = providing ? providing->GetLogicProvider(0, false) : nullptr;
        if (!provider || provider->GetOffset() == TLogicProviderID::NoOffset)
            return 0;
        return (device->GetID() << 24) | provider->GetAddress();
    }

    // Set anew for each test by SetUp. The unit belongs to the device, so the fixture does not
    // delete it.
    TIOUnit* unit = nullptr;
};

// The IDs a unit provides, listed with its children: the audio IDs of its signal ranges (1 input,
// 2 output) and the logic IDs of its logic ports (kind 3), with their texts.
TEST_F(IOUnitSignals, ProvidedIDsListItemLogicAndAudioIDs)
{
    TProvidedIDList list;
    unit->ListProvidedIDs(list, 0, true);
    // A null text matches every text, which leaves kind and ID to decide. An empty text that is
    // not null is compared.
    const auto has = [&](quint32 kind, quint32 id, const QString& text) {
        return std::any_of(list.begin(), list.end(), [&](const TProvidedID& e) {
            return e.Kind == kind && e.ID == id && (text.isNull() || e.Text == text);
        });
    };
    // Counted because ports without a provider are skipped: with no port left the loop would check
    // nothing and still pass.
    int logicPorts = 0;
    for (TKRObjectVec* ports : {unit->GetGPIs(), unit->GetGPOs()})
        for (quint32 i = 0; i < ports->Size(); ++i) {
            auto* providing = dynamic_cast<ILogicIDProviding*>(ports->GetKRObject(i));
            ILogicProviderID* provider = providing ? providing->GetLogicProvider(0, false) : nullptr;
            if (!provider)
                continue;
            ++logicPorts;
            const TLogicID id = provider->GetLogicID();
            EXPECT_TRUE(has(3, id.GetValue(), id.GetDescription(false, false))) << id.GetValue();
        }
    EXPECT_GT(logicPorts, 0);

    // Guards the loop below in the same way, as it would pass unnoticed on a unit without ranges.
    ASSERT_GT(unit->GetProviderCount(), 0u);
    for (quint32 i = 0; i < unit->GetProviderCount(); ++i) {
        IAudioIDProvider* range = unit->GetProvider(i);
        const quint32 word = range->GetFirstAudioIDWord();
        EXPECT_TRUE(has(range->IsOutput() ? 2 : 1, word, range->GetDisplayName(false))) << word;
    }
    // Without recursion only the unit's own signal ranges.
    TProvidedIDList own;
    unit->ListProvidedIDs(own, 0, false);
    // Compares the number as well, since the loop over the kinds alone would also accept an empty
    // list.
    EXPECT_EQ(own.size(), size_t(unit->GetProviderCount()));
    for (const TProvidedID& e : own)
        EXPECT_TRUE(e.Kind == 1 || e.Kind == 2) << e.Kind;
}

TEST_F(IOUnitSignals, HardwareChannelsListEachAssociationOnce)
{
    TObjectsList list;
    // The result is the number of associations added, not of channels: the two inputs that carry 5
    // count once.
    EXPECT_EQ(unit->ListSignalPorts(TIOUnit::sfAudio, &list, false), 3);
    // Two input channels carry 5; channels without an association are left out.
    EXPECT_EQ(Entries(list), (QStringList{"5 HWChannel", "6 HWChannel", "7 HWChannel"}));
    // An association already in the list is not listed again.
    TObjectsList more;
    // The comparison goes by value alone. The entry 6 keeps its place and caption, and the result
    // drops to the 2 that were added.
    more.Add(TListObject(6, QStringLiteral("earlier")));
    EXPECT_EQ(unit->ListSignalPorts(TIOUnit::sfAudio, &more, false), 2);
    EXPECT_EQ(Entries(more), (QStringList{"6 earlier", "5 HWChannel", "7 HWChannel"}));
    // Counting adds nothing and counts as listing would.
    TObjectsList untouched;
    // The last argument asks for the count only. The list is then left alone and may be null.
    EXPECT_EQ(unit->ListSignalPorts(TIOUnit::sfAudio, &untouched, true), 3);
    EXPECT_EQ(untouched.Size(), 0);
    EXPECT_EQ(unit->ListSignalPorts(TIOUnit::sfAudio, nullptr, true), 3);
}

TEST_F(IOUnitSignals, HardwareLogicsByDirection)
{
    struct Case
    {
        const char* name;
        // 0x40000000 asks for inputs, 0x80000000 for outputs, 0x2 for logic and 0x1 for audio.
        // Logic without a direction finds nothing, an association found in both directions is
        // listed once, and with both kinds asked for the answer is the audio alone.
        quint32 filter;
        QStringList entries;
    } const cases[] = {
        {"inputs", 0x40000002, {"3 HWLogic", "4 HWLogic"}},
        {"outputs", 0x80000002, {"4 HWLogic"}},
        {"both", 0xC0000002, {"3 HWLogic", "4 HWLogic"}},
        {"no direction", 0x00000002, {}},
        {"audio before logic", 0xC0000003, {"5 HWChannel", "6 HWChannel", "7 HWChannel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TObjectsList list;
        EXPECT_EQ(unit->ListSignalPorts(c.filter, &list, false), int(c.entries.size()));
        EXPECT_EQ(Entries(list), c.entries);
    }
}

TEST_F(IOUnitSignals, InterfacesAndTheConfigurableOnes)
{
    TObjectsList all;
    // Interfaces go before audio: with both asked for, none of the hardware channels 5 to 7
    // appears.
    EXPECT_EQ(unit->ListSignalPorts(TIOUnit::sfInterfaces | TIOUnit::sfAudio, &all, false), 3);
    EXPECT_EQ(Entries(all), (QStringList{"1 Network A", "2 Slot", "3 Network B"}));
    // Only the types of "ConfigurableIntfTypes" stay; the count is that of all of them, and an
    // entry that was in the list before stays too.
    TObjectsList configurable;
    configurable.Add(TListObject(9, QStringLiteral("earlier")));
    // The result is 3 although two entries were added, because "2 Slot" is counted and then left
    // out. The count must not be taken for the number of new entries.
    EXPECT_EQ(unit->ListSignalPorts(TIOUnit::sfInterfaces | TIOUnit::sfConfigurable, &configurable, false),
              3);
    EXPECT_EQ(Entries(configurable), (QStringList{"9 earlier", "1 Network A", "3 Network B"}));
    EXPECT_EQ(unit->ListSignalPorts(TIOUnit::sfInterfaces, nullptr, true), 3);
    // A unit without a part lists nothing.
    TIOUnit* empty = device->AddUnit(3);
    EXPECT_EQ(empty->ListSignalPorts(TIOUnit::sfInterfaces, &all, false), 0);
}

TEST_F(IOUnitSignals, ConfiguredLogicPortsByKindAndAssociation)
{
    // GPIs 0-3 stand for the logics of types 2, 29, 30 and 2; GPOs 0x8000 (association 4) and 0x8001.
    ASSERT_EQ(unit->GetGPIs()->Size(), 4u);
    ASSERT_EQ(unit->GetGPOs()->Size(), 2u);
    struct Case
    {
        const char* name;
        // 0 stands for no restriction. Another value keeps the ports whose hardware element has
        // that association.
        quint16 assoc;
        // 0xC000002A is made of both directions (0xC0000000), plain logic (0x2), errors (0x8) and
        // logic ports (0x20). Plain logic needs a direction bit, while errors and logic ports are
        // also found without one, as 0x8 and 0x20 alone show.
        quint32 filter;
        // The expected order is by kind, not by port number: outputs, plain inputs, errors, logic
        // ports. That is why 8000 comes before 2 and port 3 before port 1.
        QStringList ports;
    } const cases[] = {
        {"plain inputs", 0, 0x40000002, {"0 40000002 psfGPIO/IIOLogic", "3 40000002 psfGPIO/IIOLogic"}},
        {"outputs", 0, 0x80000002, {"8000 80000002 psfOutput/IIOLogic", "8001 80000002 psfOutput/IIOLogic"}},
        {"error inputs", 0, 0x00000008, {"1 40000002 psfError/IIOLogic"}},
        {"logic-port inputs", 0, 0x00000020, {"2 40000002 psfLogicPort/IIOLogic"}},
        {"association 4",
         4,
         0xC000002A,
         {"8000 80000002 psfOutput/IIOLogic", "2 40000002 psfLogicPort/IIOLogic"}},
        {"association 3",
         3,
         0xC000002A,
         {"0 40000002 psfGPIO/IIOLogic", "3 40000002 psfGPIO/IIOLogic", "1 40000002 psfError/IIOLogic"}},
        {"logic without direction", 0, 0x00000002, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TObjectsList list;
        EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(2, c.assoc), c.filter, &list), int(c.ports.size()));
        EXPECT_EQ(Ports(list), c.ports);
        // Without a list the call still counts, and must come to the same number.
        EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(2, c.assoc), c.filter, nullptr), int(c.ports.size()));
    }
    // A port whose hardware element is gone is never listed.
    auto* extra = dynamic_cast<TKRObject*>(unit->GetGPIs()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(extra, nullptr);
    TObjectsList list;
    // The four are GPIs 0 to 3, plain, error and logic-port inputs together. The inserted fifth is
    // not counted, and the outputs are kept out by the missing direction bit.
    EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(), 0x4000002A, &list), 4);
}

TEST_F(IOUnitSignals, InUseListsReferencedInputsAndOutputsWithAnExistingSource)
{
    const quint32 filter = TIOUnit::sfInUse | TIOUnit::sfInputs | TIOUnit::sfOutputs | TIOUnit::sfLogic;
    TObjectsList none;
    // Nothing refers to an input and no output has a source yet, so the in-use flag leaves
    // nothing.
    EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(), filter, &none), 0);

    const quint32 contact = LogicIDOf(Gpi(3));
    ASSERT_NE(contact, 0u);
    // Constructed on the project's registered values, this reference stays in scope until the list
    // has been made.
    TLogicID reference(unit, project->GetRegisteredValues(1), QString(), 0);
    reference.SetValue(contact);
    // The source is the contact that exists on GPI 3, so the second output counts as in use.
    ASSERT_TRUE(unit->SetOutputLogicSource(1, TLogicID(contact, 0)));
    // A source naming no logic of the device does not count.
    ASSERT_TRUE(unit->SetOutputLogicSource(0, TLogicID((device->GetID() << 24) | 0x7777u, 0)));
    TObjectsList list;
    EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(), filter, &list), 2);
    // Output 8000 has a source set, but 0x7777 leads to no logic, so it is missing here. Inputs
    // come before outputs in this list.
    EXPECT_EQ(Ports(list), (QStringList{"3 40000002 psfGPIO/IIOLogic", "8001 80000002 psfOutput/IIOLogic"}));
}

TEST_F(IOUnitSignals, PortSignalListIsTraced)
{
    // Created before the call, since it has to be in place when the line is traced.
    TraceRecorder trace;
    TObjectsList list;
    // The traced count is the size of the list after the call: this entry and the two ports of
    // association 4 make 3.
    list.Add(TListObject(1, QStringLiteral("earlier")));
    unit->ListPortSignals(TUnitItemIdent(2, 4), 0xC000002A, &list);
    EXPECT_TRUE(trace.lines.contains(
        qMakePair(quint32(0x2005),
                  QStringLiteral("IOUnit::ListPortSignals of Ident=2.4, Filter=C000002A Res-Count: 3"))));
}

TEST_F(IOUnitSignals, LevelTextsByIOType)
{
    // Read for type 17: with the unit given, the level of -9 dBu is written as 9dBFS, and without
    // a unit as -1dBFS.
    unit->SetPropInt8(QStringLiteral("MaxLevelIn"), -9);
    struct Case
    {
        qint32 ioType;
        // Turns the order round for the types that have both forms. Types 17, 24, 25, 27 and 28
        // are written in one fixed order.
        bool internalFirst;
        bool withUnit;
        const char* text;
    } const cases[] = {
        {4, true, true, "0dBint=-9dBFS=15dBu"},
        {4, false, true, "15dBu=-9dBFS=0dBint"},
        {3, true, false, "0dBint=-9dBFS=15dBu"},
        {7, false, false, "15dBu=-9dBFS=0dBint"},
        {9, true, true, "(TODO type=9, see IOUnit, 4046 )"},
        {0, true, true, "(TODO type=0, see IOUnit, 4046 )"},
        {8, false, true, "(TODO type=8, see IOUnit, 4046 )"},
        {11, true, true, "(TODO type=11, see IOUnit, 4046 )"},
        {40, true, true, "(TODO type=40, see IOUnit, 4046 )"},
        {17, true, true, "-9dBu=9dBFS=0dBint"},
        {17, false, false, "-9dBu=-1dBFS=0dBint"},
        {24, true, true, "-9dBFS = 0dBint"},
        {25, false, true, "-9dBFS = 0dBint"},
        {27, true, true, "-9dBFS = 0dBint"},
        {28, false, true, "-9dBFS = 0dBint"},
        {1, true, true, "0dBint=-9dBFS"},
        {12, false, true, "-9dBFS=0dBint"},
        {26, true, true, "0dBint=-9dBFS"},
        {39, false, true, "-9dBFS=0dBint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The arguments are a maximum level of 24 dBu and a level of -9. The dBu figure is their
        // sum, 24 - 9 = 15, while the dBFS figure of the line types is the level itself.
        EXPECT_EQ(TIOUnit::LevelText(c.withUnit ? unit : nullptr, c.ioType, 24, c.internalFirst, -9),
                  QLatin1String(c.text));
    }
}

// Channels of the AES67 interface in an order of their own: Rx 1, Tx 1 (an AES67 stream), Rx 2,
// Line 3-4 (a stereo line output) and Rx 3, with the associations 1, 1, 2, 2 and 1.
class IOUnitAudioSignals : public IOChannelTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as it makes the unit the channels are added to.
        IOChannelTest::SetUp();
        rx1 = AddChannel(unit, Inputs, 0, AF_MONO);
        tx1 = AddChannel(unit, Outputs, 0, AF_MONO);
        rx2 = AddChannel(unit, Inputs, 1, AF_MONO);
        line = AddChannel(unit, Outputs, 2, AF_STEREO);
        rx3 = AddChannel(unit, Inputs, 2, AF_MONO);
        // Checked before the label is read from the line below, as a failed AddChannel would leave
        // a null pointer.
        for (TIOChannel* channel : {rx1, tx1, rx2, line, rx3})
            ASSERT_NE(channel, nullptr);
        ASSERT_EQ(line->GetHWLabel(), QStringLiteral("Line 3-4"));
    }
    // The channels by their hardware label, with flags and type text.
    static QStringList Listed(const TObjectsList& list)
    {
        QStringList texts;
        for (const TListObject& entry : list) {
            // The entry holds the channel interface. If it is not a TIOChannel the label is "?",
            // so the comparison fails without a crash.
            auto* channel = dynamic_cast<TIOChannel*>(entry.GetObject<IKRChannel>());
            texts << QStringLiteral("%1 %2 %3")
                         .arg(channel ? channel->GetHWLabel() : QStringLiteral("?"))
                         .arg(quint32(entry.GetValue()), 8, 16, QLatin1Char('0'))
                         .arg(entry.Caption());
        }
        return texts;
    }

    TIOChannel* rx1 = nullptr;
    TIOChannel* tx1 = nullptr;
    TIOChannel* rx2 = nullptr;
    TIOChannel* line = nullptr;
    TIOChannel* rx3 = nullptr;
};

TEST_F(IOUnitAudioSignals, ConfiguredChannelsByDirectionAssociationAndIOType)
{
    // The suffix begins with the blank that follows the label. The flags of an entry tell its own
    // direction, whatever the filter asked for.
    const QString in = QStringLiteral(" 40000001 psfAudio/IKRChannel");
    const QString out = QStringLiteral(" 80000001 psfAudio/IKRChannel");
    struct Case
    {
        const char* name;
        quint16 assoc;
        // 0x10 added to the audio bit narrows the list to AES67 streams. Tx 1 is the one such
        // channel and has association 1, so the same filter with association 2 finds nothing.
        quint32 filter;
        QStringList entries;
    } const cases[] = {
        {"every channel once",
         0,
         0xC0000001,
         {"Rx 1" + in, "Tx 1" + out, "Rx 2" + in, "Line 3-4" + out, "Rx 3" + in}},
        {"association 2", 2, 0xC0000001, {"Rx 2" + in, "Line 3-4" + out}},
        {"inputs of association 1", 1, 0x40000001, {"Rx 1" + in, "Rx 3" + in}},
        {"outputs", 0, 0x80000001, {"Tx 1" + out, "Line 3-4" + out}},
        {"AES67 streams", 0, 0xC0000011, {"Tx 1" + out}},
        {"AES67 streams of association 2", 2, 0xC0000011, {}},
        {"an association no channel has", 5, 0xC0000001, {}},
        {"no direction", 0, 0x00000001, {}},
        {"logic only", 0, 0xC0000002, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TObjectsList list;
        EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(5, c.assoc), c.filter, &list), int(c.entries.size()));
        // The entries follow the order in which SetUp added the channels. Inputs and outputs are
        // not grouped, unlike the logic ports of a unit.
        EXPECT_EQ(Listed(list), c.entries);
        EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(5, c.assoc), c.filter, nullptr),
                  int(c.entries.size()));
    }
    // A channel without its range has no direction and is not listed.
    ASSERT_NE(unit->GetChannels()->InsertNewKRObject(BO_END_POS), nullptr);
    // Still the five channels of SetUp: the new object has no audio range and falls out even with
    // both directions asked for.
    EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(), 0xC0000001, nullptr), 5);
}

TEST_F(IOUnitAudioSignals, InUseAreRoutedOutputsAndReferencedInputs)
{
    const quint32 filter = TIOUnit::sfInUse | TIOUnit::sfInputs | TIOUnit::sfOutputs | TIOUnit::sfAudio;
    EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(), filter, nullptr), 0);

    // Stands for a user of the audio elsewhere in the device: while its source holds the ID of Rx
    // 2, that input is referenced.
    TAudioSink sink(device);
    sink.source.SetFromAudioID(rx2->GetAudioID(0));
    // The routing of the line's right side takes Rx 3 as its source.
    ASSERT_TRUE(line->SetSubChannelSource(rx3->GetAudioID(0), 1));
    TObjectsList list;
    EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(), filter, &list), 3);
    EXPECT_EQ(Listed(list),
              (QStringList{"Rx 2 40000001 psfAudio/IKRChannel", "Line 3-4 80000001 psfAudio/IKRChannel",
                           "Rx 3 40000001 psfAudio/IKRChannel"}));

    // Setting silence takes the reference away. A silent source is no routing either, so the line
    // is no longer in use and Rx 3 is free again.
    sink.source.SetFromAudioID(TAudioID(0u, TAudioID::OptionSilent));
    ASSERT_TRUE(line->SetSubChannelSource(TAudioID(0u, TAudioID::OptionSilent), 1));
    EXPECT_EQ(unit->ListPortSignals(TUnitItemIdent(), filter, nullptr), 0);
}

TEST_F(IOUnitAudioSignals, AnInputIsInUseWhenAnyOfItsSidesIsReferenced)
{
    TIOUnit* other = device->AddUnit(6);
    const quint32 mode = 0;
    other->SetPartType(AES67Type, &mode, nullptr, nullptr);
    // Drops the audio that came with the part type, so that the ranges added next are the unit's
    // first and can be addressed by position.
    other->DeinitAudio();
    AddBlockRanges(other, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 3, false),
                           TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 12, true)});
    TIOChannel* stereo = AddChannel(other, Inputs, 0, AF_STEREO);
    ASSERT_NE(stereo, nullptr);
    TAudioSink sink(device);
    // The reference is to the second side alone. A check of the first side only would miss the
    // channel, and it must still be listed once.
    sink.source.SetFromAudioID(stereo->GetAudioID(1));
    TObjectsList list;
    EXPECT_EQ(other->ListPortSignals(TUnitItemIdent(),
                                     TIOUnit::sfInUse | TIOUnit::sfInputs | TIOUnit::sfAudio, &list),
              1);
    EXPECT_EQ(Listed(list), (QStringList{"Rx 1 40000001 psfAudio/IKRChannel"}));
}

// Units of the mic/line module (limit 24 dBu) with the channels its audio set-up makes: Mic 1,
// Mic 2, Line 3, Line 4 (inputs, headroom 12, 6, 0, 9) and Out 1, Out 2 (outputs, headroom 12, 9),
// each with the headroom and maximum level (24) of its definition.
class IOUnitMicLine : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        unit = MicLineUnit(4, channels);
        ASSERT_NE(unit, nullptr);
        // The later expectations are worked out from these starting values, so a changed
        // definition in the seed is reported here first.
        ASSERT_EQ(Headrooms(channels), (std::vector<int>{12, 6, 0, 9, 12, 9}));
    }
    // The mode picks a variant of the module: mode 0 has the limit of 24 dBu, mode 1 one of -120
    // dBu.
    TIOUnit* MicLineUnit(quint32 number, std::vector<TIOChannel*>& made, quint32 mode = 0)
    {
        return UnitWithChannels(number, TIOUnit::MicLineModuleType, 4, 2, made, mode);
    }
    // Makes mono channels, inputs first and outputs after them, so positions in the result are
    // fixed: with 4 inputs, made[4] is Out 1. If a channel fails the result is null, while the
    // unit stays in the device and the vector holds the channels made so far.
    TIOUnit* UnitWithChannels(quint32 number, quint32 type, quint32 inputs, quint32 outputs,
                              std::vector<TIOChannel*>& made, quint32 mode = 0)
    {
        TIOUnit* built = device->AddUnit(number);
        built->SetPartType(type, &mode, nullptr, nullptr);
        built->DeinitAudio();
        AddBlockRanges(built, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, inputs, false),
                               TAudioIDCreationInfo(AT_CARDIO, AF_7_1, outputs, true)});
        made.clear();
        for (quint32 i = 0; i < inputs + outputs; ++i) {
            // Range 0 holds the inputs and range 1 the outputs, each counted from 0. With 4
            // inputs, i = 5 becomes index 1 of the outputs, Out 2.
            TIOChannel* channel = AddChannel(built, i < inputs ? 0 : 1, i < inputs ? i : i - inputs, AF_MONO);
            // Takes headroom and maximum level over from the channel's definition. The null check
            // has to stand first, as the second operand uses the channel.
            if (!channel || !channel->InitPropsByHWChannel(channel->GetChannelInfo(false)))
                return nullptr;
            made.push_back(channel);
        }
        return built;
    }
    // Returned as int, so that negative headrooms keep their sign and a failed comparison prints
    // numbers instead of characters.
    static std::vector<int> Headrooms(const std::vector<TIOChannel*>& of)
    {
        std::vector<int> values;
        for (TIOChannel* channel : of)
            values.push_back(channel->GetPropInt8(QStringLiteral("Headroom")));
        return values;
    }
    static std::vector<int> AudioGroups(const std::vector<TIOChannel*>& of)
    {
        std::vector<int> values;
        for (TIOChannel* channel : of)
            values.push_back(channel->GetPropUInt8(QStringLiteral("AudioGroup")));
        return values;
    }

    TIOUnit* unit = nullptr;
    // In the order of creation: 0 and 1 mics, 2 and 3 lines, 4 and 5 outputs. The channels belong
    // to the unit, so these pointers hold just as long as its channels do.
    std::vector<TIOChannel*> channels;
};

TEST_F(IOUnitMicLine, LevelTextOfAChannelIsInTheFormOfItsDirection)
{
    TIOChannel* line = channels[2];
    TIOChannel* out = channels[4];
    // Both channels have the same type, so the difference between the texts comes from the
    // direction alone: an input starts with the outside level, an output with the internal one.
    ASSERT_EQ(line->GetIOType(), 4u);
    ASSERT_EQ(out->GetIOType(), 4u);
    ASSERT_EQ(line->GetPropInt8(QStringLiteral("MaxLevel")), 24);
    EXPECT_EQ(unit->GetLevelText(line, -9), QStringLiteral("15dBu=-9dBFS=0dBint"));
    EXPECT_EQ(unit->GetLevelText(out, -9), QStringLiteral("0dBint=-9dBFS=15dBu"));
    // The channel's own maximum level, not its definition's.
    out->SetPropInt8(QStringLiteral("MaxLevel"), -3);
    // With a level of 0 the dBu figure is the maximum level itself, -3. The definition's 24 would
    // show up as 24dBu.
    EXPECT_EQ(unit->GetLevelText(out, 0), QStringLiteral("0dBint=0dBFS=-3dBu"));
    EXPECT_EQ(unit->GetLevelText(nullptr, -9), QStringLiteral("(unknown)"));
}

TEST_F(IOUnitMicLine, MaxLevelInLowersTheInputsAboveTheModulesLimit)
{
    struct Step
    {
        qint8 maxLevelIn;
        // The headrooms are 24 minus the level at most. At 18 that is 6, so 12 and 9 come down to
        // 6 while 6 and 0 stay. At 10 it would be 14, which no input exceeds. At 30 it is -6,
        // below even the input that had 0.
        std::vector<int> headrooms;
    } const steps[] = {
        // 24 dBu - 18 leaves 6 for the inputs; the outputs keep theirs.
        {18, {6, 6, 0, 6, 12, 9}},
        // A lower level gives no headroom back.
        {10, {6, 6, 0, 6, 12, 9}},
        {24, {0, 0, 0, 0, 12, 9}},
        {30, {-6, -6, -6, -6, 12, 9}},
    };
    // The steps work on the same channels, each starting from what the one before left. Their
    // order is therefore part of the expectation.
    for (const Step& step : steps) {
        SCOPED_TRACE(int(step.maxLevelIn));
        unit->SetPropInt8(QStringLiteral("MaxLevelIn"), step.maxLevelIn);
        EXPECT_EQ(Headrooms(channels), step.headrooms);
    }
}

TEST_F(IOUnitMicLine, LoweredHeadroomStopsAtTheLowestAChannelHolds)
{
    // The mode whose limit (-120 dBu) leaves -138 at the level 18: it does not wrap round to a
    // high headroom.
    std::vector<TIOChannel*> low;
    TIOUnit* limited = MicLineUnit(5, low, 1);
    ASSERT_NE(limited, nullptr);
    // GetConst returns an unsigned value, so the negative limit needs the cast back to a signed
    // one.
    ASSERT_EQ(qint32(limited->GetConst(QStringLiteral("RESOURCE.MAX_DBU"), nullptr, 0)), -120);
    limited->SetPropInt8(QStringLiteral("MaxLevelIn"), 18);
    // -120 - 18 = -138 does not fit a signed byte, whose lowest value is -128. Cut down to the
    // byte it would turn into 118, which no input exceeds, and the headrooms would stay unchanged.
    EXPECT_EQ(Headrooms(low), (std::vector<int>{-128, -128, -128, -128, 12, 9}));
}

TEST_F(IOUnitMicLine, HeadroomFollowsMaxLevelInOnlyOnTheMicLineModule)
{
    // The same limit on another part.
    std::vector<TIOChannel*> limited;
    TIOUnit* other = UnitWithChannels(5, PartType("PT_SEED_LIMITED_INPUT"), 1, 0, limited);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(Headrooms(limited), (std::vector<int>{12}));
    // The limit is there and equals that of the mic/line module. With the rule applied the input
    // would fall to 24 - 18 = 6, so the 12 below shows that the part type decides.
    ASSERT_EQ(other->GetConst(QStringLiteral("RESOURCE.MAX_DBU"), nullptr, 0), 24u);
    other->SetPropInt8(QStringLiteral("MaxLevelIn"), 18);
    EXPECT_EQ(Headrooms(limited), (std::vector<int>{12}));
}

TEST_F(IOUnitMicLine, EditCopyBringsMaxLevelInWithItsHeadroomRule)
{
    std::vector<TIOChannel*> copied;
    TIOUnit* copy = MicLineUnit(6, copied);
    ASSERT_NE(copy, nullptr);
    // The copy's inputs above the limit the level will leave them.
    copy->SetPropInt8(QStringLiteral("MaxLevelIn"), 18);
    copied[0]->SetPropInt8(QStringLiteral("Headroom"), 12);
    copied[1]->SetPropInt8(QStringLiteral("Headroom"), 10);

    unit->AssignFrom(copy);
    EXPECT_EQ(int(unit->GetPropInt8(QStringLiteral("MaxLevelIn"))), 18);
    // Read anew from the unit, because the pointers gathered in SetUp need not be its channels
    // after the assignment.
    TKRObjectVec* taken = unit->GetChannels();
    ASSERT_EQ(taken->Size(), 6u);
    std::vector<TIOChannel*> now;
    for (quint32 i = 0; i < taken->Size(); ++i)
        now.push_back(dynamic_cast<TIOChannel*>(taken->GetKRObject(i)));
    // The 12 and 10 of the copy have come down to 6, so the rule was applied after the channels
    // were taken over. The outputs keep 12 and 9.
    EXPECT_EQ(Headrooms(now), (std::vector<int>{6, 6, 0, 6, 12, 9}));
}

TEST_F(IOUnitMicLine, HeadroomDifferenceAmongTheChannelsOfIOTypes)
{
    struct Case
    {
        const char* name;
        // The mics are of type 3, the lines and outputs of type 4. Channels of other types do not
        // take part, so {3} compares just the first two values.
        std::set<quint32> ioTypes;
        // The first channel of the types gives the value to compare with, unless it holds -127. So
        // {-127, 6} leaves 6 as the reference with nothing after it, while {6, -127} is a
        // difference.
        std::vector<int> headrooms;
        bool differs;
    } const cases[] = {
        {"all alike", {3, 4}, {6, 6, 6, 6, 6, 6}, false},
        {"a mic differs", {3}, {6, 0, 6, 6, 6, 6}, true},
        {"difference outside the types", {3}, {6, 6, 0, 1, 2, 3}, false},
        {"an output differs", {4}, {0, 0, 6, 6, 6, 0}, true},
        {"-127 takes no reference", {3}, {-127, 6, 0, 0, 0, 0}, false},
        {"-127 after the reference differs", {3}, {6, -127, 0, 0, 0, 0}, true},
        {"no channel of the types", {17}, {1, 2, 3, 4, 5, 6}, false},
        {"no types", {}, {1, 2, 3, 4, 5, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every channel is written in each case, so nothing remains from the case before.
        for (size_t i = 0; i < channels.size(); ++i)
            channels[i]->SetPropInt8(QStringLiteral("Headroom"), char(c.headrooms[i]));
        EXPECT_EQ(unit->HasHeadroomDifference(c.ioTypes), c.differs);
    }
}

TEST_F(IOUnitMicLine, AudioGroupIsSetPerChannelGroup)
{
    // Channel groups 1, 1, 2, 2, 2, 0.
    EXPECT_TRUE(unit->SetChannelGroupAudioGroup(1, 5));
    EXPECT_EQ(AudioGroups(channels), (std::vector<int>{5, 5, 0, 0, 0, 0}));
    // The result tells whether a channel changed: repeating the value changes nothing and gives
    // false.
    EXPECT_FALSE(unit->SetChannelGroupAudioGroup(1, 5));
    // One member already has the value: the others still change.
    channels[3]->SetPropUInt8(QStringLiteral("AudioGroup"), 3);
    // Channel 3 already holds the value and the other two of the group change. One change is
    // enough for true, and the search must not end at the first equal channel.
    EXPECT_TRUE(unit->SetChannelGroupAudioGroup(2, 3));
    EXPECT_EQ(AudioGroups(channels), (std::vector<int>{5, 5, 3, 3, 3, 0}));
    // No channel is in group 7, so nothing changes and the result is false.
    EXPECT_FALSE(unit->SetChannelGroupAudioGroup(7, 1));
    // Group 0 is set like the others, not taken for "no group", and 255, the highest value of the
    // stored byte, is accepted.
    EXPECT_TRUE(unit->SetChannelGroupAudioGroup(0, 255));
    EXPECT_EQ(AudioGroups(channels), (std::vector<int>{5, 5, 3, 3, 3, 255}));
}

TEST_F(IOUnitMicLine, ChannelNameTellsTheInterfaceByItsName)
{
    TAudioSink sink(device);
    sink.source.SetFromAudioID(channels[0]->GetAudioID(0));
    EXPECT_EQ(sink.source.GetDisplayName(false, false, false, false), QStringLiteral("IN Inputs : Mic 1"));
    // The source keeps its ID and is not set again. The new label must still appear, so the name
    // has to be put together when it is asked for.
    ASSERT_TRUE(unit->SetInterfaceLabel(3, QStringLiteral("Stage box")));
    EXPECT_EQ(sink.source.GetDisplayName(false, false, false, false), QStringLiteral("IN Stage box : Mic 1"));
    // Out 2's association 6 is no interface of the part.
    sink.source.SetFromAudioID(channels[5]->GetAudioID(0));
    EXPECT_EQ(sink.source.GetDisplayName(false, false, false, false),
              QStringLiteral("OUT (unknown ifc) : Out 2"));
}

TEST_F(IOUnitSignals, OutputLogicSourcesOfAPackageAndACentralUnitAreThoseOfTheirParts)
{
    // The top byte names device 9, the rest the address 0x1234 within it.
    const TLogicID source(0x09001234u, 0);
    // Its own GPOs: in range, and beyond.
    EXPECT_TRUE(unit->SetOutputLogicSource(1, source));
    EXPECT_EQ(unit->GetOutputLogicSource(1).GetValue(), 0x09001234u);
    // The same source again changes nothing, which gives false just as an index beyond the two
    // GPOs does. False alone does not tell the two apart.
    EXPECT_FALSE(unit->SetOutputLogicSource(1, source));
    EXPECT_FALSE(unit->SetOutputLogicSource(2, source));
    // Reading beyond the last GPO gives an empty logic ID with the value 0.
    EXPECT_EQ(unit->GetOutputLogicSource(2).GetValue(), 0u);

    TIOUnit* package = device->AddUnit(4);
    const quint32 mode = 0;
    package->SetPartType(2273, &mode, nullptr, nullptr);
    package->InitLogic(package->GetPartInfo(), 0);
    TIOUnit* central = device->AddUnit(8);
    central->SetPartType(2164, &mode, nullptr, nullptr);
    central->InitLogic(central->GetPartInfo(), 0);
    // Without the component or sub-unit there is no source to take.
    EXPECT_FALSE(package->SetOutputLogicSource(0, source));
    EXPECT_EQ(package->GetOutputLogicSource(0).GetValue(), 0u);
    // The central unit has logic of its own but no sub-unit yet, so it refuses the source instead
    // of storing it in its own ports.
    EXPECT_FALSE(central->SetOutputLogicSource(0, source));

    TIOUnit* component = Unit(6, "PT_SEED_GPIO_BOX");
    component->InitLogic(component->GetPartInfo(), 0);
    // These two properties tie the component to the package: 4 is the package's unit number, 12
    // the component's place in it.
    component->SetPropUInt16(QStringLiteral("PackageID"), 4);
    component->SetPropUInt16(QStringLiteral("ComponentID"), 12);
    TIOUnit* sub = Unit(9, "PT_SEED_GPIO_BOX");
    sub->InitLogic(sub->GetPartInfo(), 0);
    sub->SetPropUInt16(QStringLiteral("ChildId"), 1);
    // A sub-unit is tied from both sides: its ChildId is set, and the central unit lists it by its
    // unit number 9.
    central->GetSubUnits()->Insert(BO_END_POS, 9u);

    EXPECT_TRUE(package->SetOutputLogicSource(0, source));
    EXPECT_EQ(component->GetOutputLogicSource(0).GetValue(), 0x09001234u);
    // Reading goes the same way as writing, so the package answers with the source held by its
    // component.
    EXPECT_EQ(package->GetOutputLogicSource(0).GetValue(), 0x09001234u);
    // The package's own GPO stays as it was.
    auto* own = dynamic_cast<TKRObject*>(package->GetGPOs()->GetKRObject(0));
    ASSERT_NE(own, nullptr);
    // Read from the property directly, because GetOutputLogicSource on the package would answer
    // for the component.
    EXPECT_EQ(own->GetPropUInt32(QStringLiteral("Source")), 0u);

    const TLogicID other(0x09004321u, 0);
    EXPECT_TRUE(central->SetOutputLogicSource(0, other));
    EXPECT_EQ(sub->GetOutputLogicSource(0).GetValue(), 0x09004321u);
    EXPECT_EQ(central->GetOutputLogicSource(0).GetValue(), 0x09004321u);
}

TEST_F(IOUnitSignals, DSPLimitsComeFromTheNumberedConstantsInTheirOrder)
{
    EXPECT_EQ(unit->GetDSPModuleID(), 2u);
    EXPECT_EQ(unit->GetModuleID(), 2u);
    EXPECT_EQ(unit->GetDSPCount(), 2u);
    for (quint32 index : {0u, 1u}) {
        SCOPED_TRACE(index);
        // The DSP's number is the low byte of its ID: module 2, DSP index on the module.
        TDSP dsp(nullptr);
        // The ID has to be set before the limits are asked for, as it selects the DSP: 512 is the
        // first of module 2 and 513 the second.
        dsp.SetID(2 * 256 + index, Bo_ns::sidNormal);
        unit->FillDSPResource(&dsp);
        ASSERT_TRUE(dsp.HasCapacity());
        // Index 0..7: PMEM (code), DMEM (data), SDRAM, TICKS, COUNT, IGNORE, CH_IN, CH_OUT of DSP
        // index + 1, whose values in the seed are 100 (index + 1) + 2, + 1, + 3 and so on.
        const int offsets[] = {2, 1, 3, 4, 5, 6, 7, 8};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(dsp.GetCapacity().At(i), qint32(100 * (index + 1) + offsets[i])) << i;
    }
    // One record for the module: the channels of both DSPs summed.
    const Dspfunctions_ns::TDSPModuleChannels channels = unit->GetDSPChannels();
    // Entry 0 is the sum of the channel inputs, 314, and entry 1 that of the outputs, 316. They
    // match the offsets 7 and 8 above.
    EXPECT_EQ(channels.Get(0), 107 + 207);
    EXPECT_EQ(channels.Get(1), 108 + 208);

    // A part without DSPs.
    TIOUnit* box = Unit(3, "PT_SEED_GPIO_BOX");
    EXPECT_EQ(box->GetDSPCount(), 0u);
    // Equal to a default record, so a caller can add up units with and without DSPs alike.
    EXPECT_EQ(box->GetDSPChannels(), Dspfunctions_ns::TDSPModuleChannels());
}

// The seed's DSP module: two DSPs with their limits and the fitting's constants of the 0x12xx family.
TEST_F(IOUnitSignals, TheSeedDSPModuleCarriesTheFittingsConstants)
{
    TIOUnit* dsps = Unit(4, "PT_SEED_DSP_MODULE");
    EXPECT_EQ(dsps->GetDSPCount(), 2u);
    EXPECT_EQ(dsps->GetDSPChannels(), Dspfunctions_ns::TDSPModuleChannels(128 + 96, 128 + 64));
    TDSP second(nullptr);
    // 4 * 256 + 1 is 1025, the second DSP of unit 4. Its channel limits 96 and 64 are the second
    // terms of the sums above.
    second.SetID(4 * 256 + 1, Bo_ns::sidNormal);
    dsps->FillDSPResource(&second);
    const qint32 limits[] = {16384, 8192, 4000000, 2500, 256, 0, 96, 64};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(second.GetCapacity().At(i), limits[i]) << i;
    const struct
    {
        const char* key;
        quint32 value;
    } constants[] = {
        {"DSP_PLUGIN_MASK", 4},
        {"FIT_MACRO_PROC_SUMBLOCK", 0x1214},
        {"FIT_MACRO_PROC_SUMLINE", 0x1215},
        {"FIT_MACRO_PROC_OFBLOCK", 0x1205},
        {"FIT_MACRO_PROC_SOFLINE", 0x1208},
        {"FIT_MACRO_PROC_TALKBACKLINE", 0x1217},
        {"FIT_MACRO_PROC_MC_FADER_PROC", 0x1219},
        {"FIT_MACRO_PROC_DOWNMIX", 0x1220},
        {"MAX_SUM_LINES", 64},
        {"SUM_INPUTS_DIVIDER", 4},
        {"SOF_INPUTS_DIVIDER", 2},
        {"MIN_OF_COUNT", 4},
        {"MIN_SOF_COUNT", 2},
        {"MAX_OUTPUT_FCT_BLOCKSIZE", 60},
        {"MAX_FADERS", 64},
    };
    for (const auto& c : constants) {
        SCOPED_TRACE(c.key);
        // The constants are looked up under the "RESOURCE." prefix. The default passed is 0, which
        // no expected value equals, so a missing constant fails.
        EXPECT_EQ(dsps->GetConst(QStringLiteral("RESOURCE.") + QLatin1String(c.key), nullptr, 0), c.value);
    }
    // The module's values override the default constants, which another unit reads.
    EXPECT_EQ(unit->GetConst(QStringLiteral("RESOURCE.FIT_MACRO_PROC_SUMBLOCK"), nullptr, 0), 0x1014u);
}

TEST_F(IOUnitSignals, DeEmbeddersOfferFixedInputsOtherUnitsOweTheirChannels)
{
    const quint32 mode = 0;
    // The part type also serves as the unit number, which keeps the two units apart in the device.
    for (quint32 type : {8463u, 8464u}) {
        SCOPED_TRACE(type);
        TIOUnit* sdi = device->AddUnit(type);
        sdi->SetPartType(type, &mode, nullptr, nullptr);
        // The records lie in a temporary that ends with this statement, so InitProviders must not
        // keep the pointer. The one mono range does not enter the results below: 32 inputs are
        // offered whatever ranges exist.
        sdi->GetProviders()->InitProviders(std::vector<TAudioIDCreationInfo>{Mono(AT_CARDIO)}.data(), 1,
                                           device);
        EXPECT_EQ(sdi->GetAudioIDBalance(0), 32);
        EXPECT_EQ(sdi->GetAudioIDBalance(1), 0);
        EXPECT_EQ(sdi->GetDemand(false), 32);
    }
    const std::vector<TAudioIDCreationInfo> records{TAudioIDCreationInfo(AT_CARDIO, AF_STEREO, 2, false),
                                                    Mono(AT_CARDIO, true)};
    // In place of the ranges of the part's blocks and their channels.
    unit->DeinitAudio();
    unit->GetProviders()->InitProviders(records.data(), 2, device);
    // For other units the ranges count as a debt, so the balance is negative: -2 for the input
    // record and -1 for the mono output.
    EXPECT_EQ(unit->GetAudioIDBalance(0), -2);
    EXPECT_EQ(unit->GetAudioIDBalance(1), -1);

    // The value is just kept for the fitter and handed back unchanged.
    unit->SetFitterValue(77);
    EXPECT_EQ(unit->GetFitterValue(), 77u);
}

} // namespace
} // namespace krtest
