// The database's queries of parts and their elements, over a data set read
// from a small master file and made active.
#include "HWTestObjects.h"

#include "HWFctBlock.h"
#include "HWPartInfo.h"
#include "HWQChannels.h"
#include "HWStringList.h"
#include "IHWDisplay.h"
#include "IHWInterface.h"
#include "IHWInterfaceFilter.h"
#include "IHWKey.h"
#include "IHWPartCombi.h"
#include "IHWSignal.h"
#include "IHWValueFilter.h"
#include "XMLImport.h"

#include "ListObject.h"

#include <map>

namespace {

using namespace hwtest;

// Fixture that gives each test its own small part description: Import wraps the test's PART and
// RELATIONS text in a master file, reads it into root and activates root in db. The tests then
// query db and reduce the resulting lists to plain values or captions, so that content and order
// are compared in one step. Import has to run before Part or any other lookup in the data set,
// since those lookups find nothing while no data set is active.
class HWDatabaseQueries : public THWImportTest
{
protected:
    // Imports the parts (with a few constants and relations) and makes the data set active.
    void Import(const QString& body)
    {
        // The body takes the place of %1, after the shared constants. Part types 20 and 25 get
        // their symbolic names STRIP and SHORT here, so a relation can use those terms only
        // because of these lines; the PART elements themselves carry just the number.
        WriteFile(QStringLiteral("master.xml"),
                  QStringLiteral("<XML><INFO Version=\"1\">Test</INFO>"
                                 "<DEFINE type=\"PartType\" Name=\"STRIP\" Value=\"20\"/>"
                                 "<DEFINE type=\"PartType\" Name=\"SHORT\" Value=\"25\"/>"
                                 "<DEFINE type=\"AudioType\" Name=\"MIC\" Value=\"3\"/>"
                                 "<DEFINE type=\"AudioType\" Name=\"LINE\" Value=\"4\"/>"
                                 "<DEFINE type=\"Limits\" Name=\"Fader_ID\" Value=\"7\"/>"
                                 "<DEFINE type=\"Limits\" Name=\"Fader_MAXNUMBER\" Value=\"96\"/>"
                                 "%1</XML>")
                      .arg(body));
        TXMLImport import(root, dir.path());
        // An ASSERT leaves only the function it stands in, which must return void. On a failed
        // import the data set is therefore not activated, and the collected import messages are
        // printed with the failure.
        ASSERT_EQ(import.Import(), hisOk) << Messages().join(u'\n').toStdString();
        db->SetActiveDataSet(root->GetID());
    }
    IHWPartInfo* Part(quint32 type) { return db->GetPartInfo(type); }

    // Keeps the order of the list, so a comparison with the result checks the sorting and the
    // duplicates as well as the members.
    static std::vector<qint32> Values(const TObjectsList& list)
    {
        std::vector<qint32> values;
        for (const TListObject& entry : list)
            values.push_back(entry.GetValue());
        return values;
    }
    // A null element becomes 0xDEAD, which no element in these tests has as its ID. A failed
    // lookup then shows up as a plain mismatch instead of a null access.
    static quint32 IDOf(IHWInfo* element) { return element ? element->AsBlockObject()->GetID() : 0xDEAD; }
};

using TValues = std::vector<qint32>;

// A filter that rejects the values it holds texts for.
class TTextFilter final : public IHWValueFilter, public IHWInterfaceFilter
{
public:
    explicit TTextFilter(std::map<quint32, QString> texts) : m_texts(std::move(texts)) {}
    // How the text is used depends on the query: ListInterfaces drops a port that has a text,
    // while ListViewPorts takes the text as the port type to draw.
    QString GetFilterText(quint32 value) override
    {
        const auto it = m_texts.find(value);
        // A value without an entry yields a null QString, which means no objection to that value.
        return it == m_texts.end() ? QString() : it->second;
    }
    quint32 GetContextType() override { return 3; }
    quint32 GetContextMode() override { return 4; }

private:
    std::map<quint32, QString> m_texts;
};

// The attributes overlap on purpose for the queries below. The input signal 1 has channels with
// Assoc 1, 1, 2 and types 4, 5, 4; the output signal 2 has Assoc 2, 3 and types 4, 6. Only
// interface 1 carries a resource. Changing one value here shifts the expected lists of several
// tests.
const char* const kIOPart =
    "<PART typeid=\"30\" name=\"IO\">"
    "<INTERFACE PortID=\"1\" Name=\"A\" Type=\"NETLINK\"><RESOURCE Name=\"Power\" Value=\"1\"/></INTERFACE>"
    "<INTERFACE PortID=\"2\" Name=\"B\" Type=\"NETSYNC\"/>"
    "<INTERFACE PortID=\"3\" Name=\"C\" Type=\"MADI\"/>"
    "<SIGNAL SignalID=\"1\" Type=\"3\">"
    "<CHANNEL Name=\"In1\" Offset=\"0\" Assoc=\"1\" Type=\"4\"/><CHANNEL Name=\"In2\" Offset=\"2\" Assoc=\"1\" Type=\"5\"/>"
    "<CHANNEL Name=\"In3\" Offset=\"4\" Assoc=\"2\" Type=\"4\"/></SIGNAL>"
    "<SIGNAL SignalID=\"2\" Type=\"4\" Output=\"1\">"
    "<CHANNEL Name=\"Out1\" Offset=\"0\" Assoc=\"2\" Type=\"4\"/><CHANNEL Name=\"Out2\" Offset=\"2\" Assoc=\"3\" Type=\"6\"/>"
    "</SIGNAL></PART>";

TEST_F(HWDatabaseQueries, NothingIsAnsweredWithoutAnActiveDataSet)
{
    Import(QString::fromLatin1(kIOPart));
    IHWPartInfo* part = Part(30);
    // Shows that the part was there while the data set was active, so the empty answers below come
    // from the deactivation and not from a failed import.
    ASSERT_NE(part, nullptr);
    // ID 0 leaves no data set active. Each query then gives its own "nothing" value: a null
    // pointer, a count of 0, a HWNotSet resource or HWUndefined.
    db->SetActiveDataSet(0);
    TObjectsList list;
    EXPECT_EQ(db->GetPartInfo(30), nullptr);
    EXPECT_EQ(db->ListParts(&list), 0);
    EXPECT_EQ(db->GetPartResource(30, 1, QStringLiteral("X")), TResourceValue(HWNotSet, 0));
    EXPECT_EQ(db->GetMaxNumberConst(QStringLiteral("Fader"), QStringLiteral("Limits")), HWUndefined);
    EXPECT_EQ(db->ListKeyTerms(QStringLiteral("ANY"), &list, nullptr), 0);
    EXPECT_EQ(db->GetKey(nullptr, 1, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(db->GetDisplayLine(nullptr, 0, 1), nullptr);
}

TEST_F(HWDatabaseQueries, SignalsByDirectionMask)
{
    Import(QString::fromLatin1(kIOPart));
    // Only the two top bits choose a direction: bit 31 lists outputs and bit 30 lists the other
    // signals. 0x3FFFFFFF has all lower bits set and still lists nothing, while 0x80000000 gives
    // just signal 2, the one with Output="1".
    const struct
    {
        quint32 mask;
        TValues signalIDs;
    } cases[] = {
        {0, {}},
        {0x3FFFFFFF, {}},
        {0xC0000000, {1, 2}},
        {0x80000000, {2}},
        {0x40000000, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        TObjectsList list;
        db->ListSignals(Part(30), 0xFFFFFFFF, &list, c.mask);
        EXPECT_EQ(Values(list), c.signalIDs);
    }
    // The lookup by ID takes no direction: signal 2 is an output and is found without a mask.
    EXPECT_NE(db->FindSignal(Part(30), 2, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(db->FindSignal(Part(30), 3, 0xFFFFFFFF), nullptr);
}

TEST_F(HWDatabaseQueries, ChannelsOfASignalByQuery)
{
    Import(QString::fromLatin1(kIOPart));
    IHWSignal* input = db->FindSignal(Part(30), 1, 0xFFFFFFFF);
    ASSERT_NE(input, nullptr);

    TObjectsList all;
    // A null query sets no criteria, so all three channels of the signal are listed.
    EXPECT_EQ(db->ListChannels(input, &all, nullptr), 3);
    EXPECT_EQ(all[0].Caption(), QStringLiteral("In1"));

    const auto run = [&](THWQChannels& query) {
        TObjectsList list;
        db->ListChannels(input, &list, &query);
        return Values(list);
    };
    THWQChannels uniqueAssoc;
    uniqueAssoc.Flags = THWQChannels::qfUniqueAssoc;
    // The first channel of each Assoc wins: In1 brings Assoc 1, In2 repeats it and is dropped, In3
    // brings Assoc 2.
    EXPECT_EQ(run(uniqueAssoc), (TValues{1, 3}));
    THWQChannels uniqueType;
    uniqueType.Flags = THWQChannels::qfUniqueIOType;
    // The types are 4, 5, 4, so this time In3 is the repeat and is dropped.
    EXPECT_EQ(run(uniqueType), (TValues{1, 2}));
    THWQChannels excluded;
    // The criterion is an owned, optional vector. Excluding Assoc 1 removes In1 and In2 and leaves
    // channel 3.
    excluded.ExcludedAssoc = std::make_unique<std::vector<quint32>>(std::vector<quint32>{1});
    EXPECT_EQ(run(excluded), (TValues{3}));
    THWQChannels included;
    included.SetIncludedIOTypes({TIOType(5)});
    EXPECT_EQ(run(included), (TValues{2}));
    // An empty list asks nothing.
    included.SetIncludedIOTypes({});
    // The setter turns an empty list into a null pointer, which stands for no restriction. An
    // empty vector taken literally would match no channel at all.
    EXPECT_EQ(included.IncludedIOTypes, nullptr);
    EXPECT_EQ(run(included), (TValues{1, 2, 3}));

    IBaseObjectVector* channels = nullptr;
    // The result is 0 although the signal has three channels, so it must not be read as their
    // count; the channels come back through the pointer.
    EXPECT_EQ(db->GetSignalChannels(input, &channels), 0);
    EXPECT_NE(channels, nullptr);
    EXPECT_NE(db->GetChannel(input, 3), nullptr);
    EXPECT_EQ(db->GetChannel(input, 4), nullptr);
}

TEST_F(HWDatabaseQueries, ChannelsOfAPartBySignalAndChannelCriteria)
{
    Import(QString::fromLatin1(kIOPart));
    // {signal ID, channel ID} of every channel listed.
    const auto run = [&](THWQChannels* query) {
        TObjectsList list;
        db->ListChannelsOfPart(Part(30), 0xFFFFFFFF, &list, query);
        // Captions tell the channels of the two signals apart in one flat list.
        std::vector<QString> captions;
        for (const TListObject& entry : list)
            captions.push_back(entry.Caption());
        return captions;
    };
    using TCaptions = std::vector<QString>;
    // Signals come in the order of the part, each followed by its own channels.
    EXPECT_EQ(run(nullptr), (TCaptions{"In1", "In2", "In3", "Out1", "Out2"}));
    THWQChannels outputs;
    // The same DirectionSet value selects the outputs when included and leaves the inputs when
    // excluded.
    outputs.IncludedDirections = THWQChannels::DirectionSet;
    EXPECT_EQ(run(&outputs), (TCaptions{"Out1", "Out2"}));
    THWQChannels noOutputs;
    noOutputs.ExcludedDirections = THWQChannels::DirectionSet;
    EXPECT_EQ(run(&noOutputs), (TCaptions{"In1", "In2", "In3"}));
    THWQChannels lineSignals;
    // This compares the type of the signal, not of the channel. Out2 is listed although its own
    // type is 6, and In1 is not, although its channel type is 4.
    lineSignals.SetIncludedSignalTypes({TAudioType(4)});
    EXPECT_EQ(run(&lineSignals), (TCaptions{"Out1", "Out2"}));
    // One seen-set over the whole part: Assoc 2 of the output is dropped after the input's.
    THWQChannels uniqueAssoc;
    uniqueAssoc.Flags = THWQChannels::qfUniqueAssoc;
    // The Assoc values run 1, 1, 2, 2, 3 across both signals. Starting afresh for each signal
    // would bring Out1 back into the list.
    EXPECT_EQ(run(&uniqueAssoc), (TCaptions{"In1", "In3", "Out2"}));
}

TEST_F(HWDatabaseQueries, InterfacesByFilterResourceAndType)
{
    Import(QString::fromLatin1(kIOPart));
    IHWPartInfo* part = Part(30);
    TObjectsList plain;
    EXPECT_EQ(db->ListInterfaces(part, 0xFFFFFFFF, &plain, nullptr), 3);
    EXPECT_EQ(plain[1].Caption(), QStringLiteral("B"));

    TTextFilter rejectTwo({{2, QStringLiteral("busy")}});
    TObjectsList filtered;
    db->ListInterfaces(part, 0xFFFFFFFF, &filtered, &rejectTwo);
    // Port 2 is the only value with a text, so it alone is missing; the order of the others is
    // unchanged.
    EXPECT_EQ(Values(filtered), (TValues{1, 3}));

    // Resource name and filter narrow the list together, and the name matches in any case. With an
    // empty name the filter alone decides, giving ports 1 and 3; with both, only port 1 is left,
    // as it is the one interface with the Power resource.
    const struct
    {
        const char* resource;
        bool withFilter;
        TValues ports;
    } cases[] = {
        {"", false, {}}, // nothing asked, nothing listed
        {"resource.power", false, {1}},
        {"", true, {1, 3}},
        {"RESOURCE.POWER", true, {1}},
        {"power", false, {}}, // the full resource name is asked for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        TObjectsList list;
        db->ListInterfaces(part, 0xFFFFFFFF, QString::fromLatin1(c.resource), &list,
                           c.withFilter ? &rejectTwo : nullptr);
        EXPECT_EQ(Values(list), c.ports);
    }

    const struct
    {
        const char* pattern;
        // The star is a wildcard and case does not matter, so "net*" finds NETLINK and NETSYNC but
        // not MADI. Without a star the whole type must match, which is why "NET" finds nothing.
        TValues ports;
    } types[] = {{"net*", {1, 2}}, {"NETLINK", {1}}, {"NET", {}}, {"*", {1, 2, 3}}};
    for (const auto& c : types) {
        SCOPED_TRACE(c.pattern);
        TObjectsList list;
        db->ListInterfacesOfType(part, 0xFFFFFFFF, QString::fromLatin1(c.pattern), &list);
        EXPECT_EQ(Values(list), c.ports);
    }
    IHWInterface* third = db->FindInterface(part, 3, 0xFFFFFFFF);
    EXPECT_EQ(IDOf(third ? third->AsHWInfo() : nullptr), 3u);
    EXPECT_EQ(db->FindInterface(part, 4, 0xFFFFFFFF), nullptr);
}

TEST_F(HWDatabaseQueries, KeysDisplaysAndEncodersWalkThePartCombinations)
{
    // The desk has no keys of its own but refers to both other parts. Strip uses key IDs 1 to 8
    // and Short uses 11 and 12, and their display IDs differ too, so an ID tells which part an
    // element was taken from.
    Import(QStringLiteral(
        "<PART typeid=\"20\" name=\"Strip\"><KEY ID=\"1\"/><KEY ID=\"2\"/><KEY ID=\"3\"/><KEY ID=\"4\"/>"
        "<KEY ID=\"5\"/><KEY ID=\"6\"/><KEY ID=\"7\"/><KEY ID=\"8\"/><DISPLAY DisplayID=\"1\"/>"
        "<ENCODER EncoderID=\"1\"/></PART>"
        "<PART typeid=\"25\" name=\"Short\"><KEY ID=\"11\"/><KEY ID=\"12\"/><DISPLAY DisplayID=\"5\"/></PART>"
        "<PART typeid=\"21\" name=\"Desk\"><SUBPART ID=\"1\" type=\"20\"/>"
        "<SUBPART ID=\"2\" type=\"25\" PortID=\"4\" OtherID=\"1\" OtherPortID=\"9\"/></PART>"
        "<PART typeid=\"26\" name=\"Plain\"/>"));
    IHWPartInfo* strip = Part(20);
    IHWPartInfo* desk = Part(21);
    ASSERT_NE(desk, nullptr);

    // A part of 8 keys per unit counts numbers from 1 and wraps after 8.
    const struct
    {
        quint32 number;
        quint32 keyID;
    } own[] = {{1, 1}, {8, 8}, {9, 1}, {10, 2}};
    for (const auto& c : own) {
        SCOPED_TRACE(c.number);
        // The number counts from 1, so the key's position is (number - 1) modulo 8: number 10
        // gives 9 modulo 8 = 1, the second key.
        IHWKey* key = db->GetKey(strip, c.number, 0xFFFFFFFF);
        EXPECT_EQ(IDOf(key ? key->GetHWInfo() : nullptr), c.keyID);
    }

    // The desk's keys are those of its combinations, in order.
    const quint32 perUnit = desk->GetKeyCount() / desk->GetStripCount();
    // Numbers 9 and 10 must lie within one unit of the desk. With a smaller unit they would wrap
    // back to the strip's keys, and the next checks would mean nothing.
    ASSERT_GE(perUnit, 10u);
    IHWKey* ninth = db->GetKey(desk, 9, 0xFFFFFFFF);
    // The strip takes up numbers 1 to 8, so 9 is left as number 1 of the second combination, the
    // key with ID 11.
    EXPECT_EQ(IDOf(ninth ? ninth->GetHWInfo() : nullptr), 11u);
    IHWKey* tenth = db->GetKey(desk, 10, 0xFFFFFFFF);
    EXPECT_EQ(IDOf(tenth ? tenth->GetHWInfo() : nullptr), 12u);
    // With exactly 10 keys per unit, number 11 would wrap to the first key again. Only a larger
    // unit leaves a gap after the last real key, and a number in the gap has no key.
    if (perUnit > 10) {
        EXPECT_EQ(db->GetKey(desk, 11, 0xFFFFFFFF), nullptr);
    }

    // Displays and encoders count from 0, unlike keys: 0 is the strip's display and 1 is that of
    // the second part, ID 5. They do not wrap either, so an index past the end gives null.
    IHWDisplay* display = db->GetDisplay(desk, 1, 0xFFFFFFFF);
    EXPECT_EQ(IDOf(display ? display->AsHWInfo() : nullptr), 5u);
    EXPECT_EQ(db->GetDisplay(desk, 2, 0xFFFFFFFF), nullptr);
    EXPECT_NE(db->GetEncoder(desk, 0, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(db->GetEncoder(desk, 1, 0xFFFFFFFF), nullptr);

    // Two keys per unit: number 3 is the first key of the next unit; a part without keys has none.
    IHWKey* wrapped = db->GetKey(Part(25), 3, 0xFFFFFFFF);
    // Position (3 - 1) modulo 2 is 0, hence the first key, ID 11.
    EXPECT_EQ(IDOf(wrapped ? wrapped->GetHWInfo() : nullptr), 11u);
    EXPECT_EQ(db->GetKey(Part(26), 1, 0xFFFFFFFF), nullptr);

    // The search looks at OtherPortID, which is 9 for the second combination. Its PortID 4 is not
    // found this way.
    IHWPartCombi* byPort = db->FindPartCombiByPort2(desk, 9, 0xFFFFFFFF);
    EXPECT_EQ(IDOf(byPort ? byPort->GetHWInfo() : nullptr), 2u);
    EXPECT_EQ(db->FindPartCombiByPort2(desk, 4, 0xFFFFFFFF), nullptr);
    TObjectsList combis;
    EXPECT_EQ(db->ListPartCombis(desk, 0xFFFFFFFF, &combis), 2);
}

TEST_F(HWDatabaseQueries, WizardPartsAudioTypesAndKeyTermConstants)
{
    Import(QStringLiteral("<PART typeid=\"20\" name=\"Strip\"/><PART typeid=\"25\" name=\"Short\"/>"
                          "<RELATIONS><RELATION key=\"WizMode2_ModFader\" terms=\"SHORT,NOPART,STRIP\"/>"
                          "<RELATION key=\"WizMode2_Frame\" terms=\"STRIP\"/>"
                          "<RELATION key=\"WizMode2_BL_AudioTypes\" terms=\"LINE,NONE,MIC\"/>"
                          "<RELATION key=\"DefaultStrip\" terms=\"PARTTYPE.STRIP\"/></RELATIONS>"));
    TObjectsList parts;
    // Groups in their fixed order: Frame before ModFader.
    EXPECT_EQ(db->ListWizardParts(2, &parts), 3);
    // Frame gives STRIP = 20, then ModFader gives SHORT = 25 and STRIP = 20. NOPART names no
    // defined part type and is skipped, and a part that occurs in two groups is listed twice.
    EXPECT_EQ(Values(parts), (TValues{20, 25, 20}));
    EXPECT_EQ(parts[1].Caption(), QStringLiteral("Short"));
    // The relations are for mode 2 only, so mode 3 adds nothing. The 3 is the size of the list,
    // which still holds the entries of the call before.
    EXPECT_EQ(db->ListWizardParts(3, &parts), 3);

    std::vector<TAudioType> types;
    EXPECT_EQ(db->ListWizardAudioTypes(2, &types), 2);
    // The types follow the order of the terms, LINE = 4 before MIC = 3, not the order of their
    // values. NONE has no definition and is left out.
    EXPECT_EQ(types, (std::vector<TAudioType>{TAudioType(4), TAudioType(3)}));

    EXPECT_EQ(db->GetKeyTermText(QStringLiteral("defaultstrip")), QStringLiteral("PARTTYPE.STRIP"));
    // Goes one step further than GetKeyTermText: the term PARTTYPE.STRIP is resolved to its
    // defined value. A missing key gives 0.
    EXPECT_EQ(db->GetKeyTermConst(QStringLiteral("DefaultStrip")), 20);
    EXPECT_EQ(db->GetKeyTermConst(QStringLiteral("Missing")), 0);
    EXPECT_EQ(db->GetIDConst(QStringLiteral("Fader"), QStringLiteral("Limits")), 7);
    // Missing constants differ by kind: an undefined port constant gives 0, an undefined maximum
    // gives HWUndefined. Callers cannot test both the same way.
    EXPECT_EQ(db->GetPortConst(QStringLiteral("Fader"), QStringLiteral("Limits")), 0);
    EXPECT_EQ(db->GetMaxNumberConst(QStringLiteral("Fader"), QStringLiteral("Limits")), 96);
    EXPECT_EQ(db->GetMaxNumberConst(QStringLiteral("Pot"), QStringLiteral("Limits")), HWUndefined);
    // Gives 1 when the term belongs to the relation and 0 when it does not, whatever the case of
    // the term.
    EXPECT_EQ(db->GetRelation(QStringLiteral("WizMode2_Frame"), QStringLiteral("strip")), 1u);
    EXPECT_EQ(db->GetRelation(QStringLiteral("WizMode2_Frame"), QStringLiteral("short")), 0u);
}

TEST_F(HWDatabaseQueries, NamedIDListsKeepTheTermsThatNameValues)
{
    Import(QStringLiteral("<DEFINE type=\"BusKind\" Name=\"MAIN\" Value=\"4\"/>"
                          "<DEFINE type=\"BusKind\" Name=\"AUX\" Value=\"1\"/>"
                          "<RELATIONS><RELATION key=\"Bus_Kinds\" namespace=\"BusKind\" terms=\"MAIN, GONE, AUX\"/>"
                          "<RELATION key=\"NoValues\" terms=\"NOTHING\"/></RELATIONS>"));
    TObjectsList list;
    quint32 number = 0;
    // The list's number is the CRC-32 of the UTF-16 bytes of "BUS_KINDS"; the name matches in any case.
    ASSERT_TRUE(db->ListNamedIDs(QStringLiteral("bus_kinds"), &list, &number));
    EXPECT_EQ(number, 0x9FFD6597u);
    // MAIN = 4 and AUX = 1 stay in the order of the terms. GONE has no definition in the namespace
    // BusKind and leaves no entry, and the blanks after the commas do not matter.
    EXPECT_EQ(Values(list), (TValues{4, 1}));
    // The caption is the full name with its namespace, in upper case.
    EXPECT_EQ(list[0].Caption(), QStringLiteral("BUSKIND.MAIN"));
    EXPECT_EQ(list[1].GetObjectPointer(), nullptr);

    // A list whose terms name nothing is there but empty; a missing one is not there.
    list.Clear();
    EXPECT_TRUE(db->ListNamedIDs(QStringLiteral("NoValues"), &list, &number));
    EXPECT_EQ(list.Size(), 0);
    // A marker value: the two failing calls must leave the caller's number untouched.
    number = 7;
    EXPECT_FALSE(db->ListNamedIDs(QStringLiteral("Missing"), &list, &number));
    EXPECT_FALSE(db->ListNamedIDs(QString(), &list, &number));
    EXPECT_EQ(number, 7u);

    db->SetActiveDataSet(0);
    EXPECT_FALSE(db->ListNamedIDs(QStringLiteral("Bus_Kinds"), &list, &number));
}

TEST_F(HWDatabaseQueries, PartsFilteredByItemStatus)
{
    // The status sits in different places: directly on parts 20 and 21, nowhere on part 22, and in
    // function block 1 of part 23, which only mode 1 activates.
    Import(QStringLiteral(
        "<PART typeid=\"20\" name=\"Standard\"><DEFINES><RESOURCE Name=\"ItemStatus\" Value=\"0\"/></DEFINES></PART>"
        "<PART typeid=\"21\" name=\"OnRequest\"><DEFINES><RESOURCE Name=\"ItemStatus\" Value=\"2\"/></DEFINES></PART>"
        "<PART typeid=\"22\" name=\"Unknown\"/>"
        "<PART typeid=\"23\" name=\"Modal\"><FUNCTIONBLOCK ID=\"1\"><DEFINES><RESOURCE "
        "Name=\"ItemStatus\" Value=\"2\"/></DEFINES></FUNCTIONBLOCK><PARTMODE ID=\"0\" ACTIVEFCTBLOCKS=\"0\"/>"
        "<PARTMODE ID=\"1\" ACTIVEFCTBLOCKS=\"0,1\"/></PART>"));
    EXPECT_EQ(db->GetPartResource(21, 1, QStringLiteral("RESOURCE.ITEMSTATUS")).Value, 2);
    EXPECT_EQ(db->GetPartResource(99, 1, QStringLiteral("RESOURCE.ITEMSTATUS")), TResourceValue(HWNotSet, 0));

    // Bit n of the mask keeps status n, so 1 << 2 keeps part 21 with status 2. Entries without a
    // status stay under any mask: part 22, the undefined part 99, and part 23 in mode 0. Part 23
    // therefore appears twice only when bit 2 also lets its mode 1 through.
    const struct
    {
        quint32 mask;
        TValues kept;
    } cases[] = {
        {0, {22, 23, 99}},
        {1u << 0, {20, 22, 23, 99}},
        {1u << 2, {21, 22, 23, 23, 99}},
        {0xFFFFFFFF, {20, 21, 22, 23, 23, 99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        TObjectsList list;
        for (const auto& [type, mode] : {std::pair{20, 0u}, {21, 0u}, {22, 0u}, {23, 0u}, {23, 1u}, {99, 0u}})
            list.Add(TListObject(type, QString(), mode));
        // Works on the list in place and reads the mode of each entry from its third constructor
        // argument; the same part type can be kept in one mode and dropped in another.
        db->FilterPartsByItemStatus(&list, c.mask);
        EXPECT_EQ(Values(list), c.kept);
    }
}

TEST_F(HWDatabaseQueries, PartListsCarryIDAndLabel)
{
    Import(QStringLiteral("<PART typeid=\"20\" name=\"Strip\"><PARTMODE ID=\"0\" NAME=\"Std\" "
                          "ACTIVEFCTBLOCKS=\"0\"/><KEY ID=\"1\"/><KEY ID=\"2\"/><DISPLAY DisplayID=\"1\"/>"
                          "<ENCODER EncoderID=\"1\"/><RELATION key=\"Opt\" terms=\"a,b\"/></PART>"
                          "<PART typeid=\"21\" name=\"Other\"/>"));
    TObjectsList parts;
    EXPECT_EQ(db->ListParts(&parts), 2);
    EXPECT_EQ(Values(parts), (TValues{20, 21}));
    EXPECT_EQ(parts[0].Caption(), QStringLiteral("Strip"));

    TObjectsList modes;
    EXPECT_EQ(db->ListPartModes(Part(20), &modes), 1);
    EXPECT_EQ(modes[0].Caption(), QStringLiteral("Std"));
    EXPECT_NE(db->GetPartMode(Part(20), 0), nullptr);
    // Block 0 is there although the part declares no FUNCTIONBLOCK.
    EXPECT_NE(db->GetFctBlock(Part(20), 0), nullptr);
    EXPECT_EQ(db->GetFctBlock(Part(20), 4), nullptr);

    // Appended to what the caller's list holds already.
    TObjectsList keys;
    keys.Add(TListObject(77, QStringLiteral("mine")));
    // The result is the size of the whole list, the caller's entry included, and not the two keys
    // added.
    EXPECT_EQ(db->ListKeys(Part(20), 0xFFFFFFFF, &keys), 3);
    EXPECT_EQ(Values(keys), (TValues{77, 1, 2}));

    TObjectsList options;
    EXPECT_EQ(db->ListPartOptions(Part(20), 0xFFFFFFFF, QStringLiteral("OPT"), &options), 2);
    // The two keys, the display and the encoder make 4; the part mode and the relation do not
    // count.
    EXPECT_EQ(db->GetPartElementTotal(Part(20)), 4u);
}

TEST_F(HWDatabaseQueries, ViewPortsByPortTypeAndFilter)
{
    Import(QStringLiteral(
        "<PART typeid=\"40\" name=\"Viewed\"><VIEW ID=\"1\">"
        "<DRAW Type=\"2\" text=\"frame\"/>"
        "<DRAW Type=\"2\" text=\"plain5\" PortID=\"5\"/>"
        "<DRAW Type=\"2\" text=\"madi5\" PortID=\"5\" porttype=\"madi\"/>"
        "<DRAW Type=\"2\" text=\"plain6\" PortID=\"6\"/>"
        "<DRAW Type=\"2\" text=\"aes7\" PortID=\"7\" porttype=\"AES\"/>"
        "</VIEW></PART>"));
    IHWPartView* view = db->GetPartView(Part(40), 1);
    ASSERT_NE(view, nullptr);
    const auto run = [&](IHWValueFilter* filter) {
        TObjectsList list;
        // The list entries point to the draw commands themselves, so their Text property shows
        // which of several commands for one port was chosen.
        db->ListViewPorts(view, &list, filter);
        std::vector<QString> texts;
        for (const TListObject& entry : list)
            texts.push_back(entry.GetObject<IHWInfo>()->GetPropertyManager()->GetPropertyText(
                QStringLiteral("Text"), nullptr, QString()));
        return texts;
    };
    using TTexts = std::vector<QString>;
    // Without a filter only the commands drawn for no particular port type.
    EXPECT_EQ(run(nullptr), (TTexts{"frame", "plain5", "plain6"}));
    // The command of the chosen type replaces the plain one of its port; "$NONE" hides a port.
    TTextFilter filter({{5, QStringLiteral("MADI")}, {6, QStringLiteral("$NONE")}, {7, QStringLiteral("MADI")}});
    // Port 5 asks for MADI and gets madi5 in place of plain5, although the file writes the type in
    // lower case. Port 6 is hidden. Port 7 also asks for MADI but has only an AES command, so
    // nothing is drawn for it. The frame has no port and stays.
    EXPECT_EQ(run(&filter), (TTexts{"frame", "madi5"}));
    TObjectsList views;
    EXPECT_EQ(db->ListPartViews(Part(40), &views), 1);
}

TEST_F(HWDatabaseQueries, TextSettingsComeFromTheTextTableOnly)
{
    THWStringList* english = db->AddStringList(QStringLiteral("Plemora_EN"));
    ASSERT_NE(english, nullptr);
    english->SetText(QStringLiteral("ExcludeSearchProps"), QStringLiteral("Label,Color"));
    // The query names only the key and finds the entry in the table added above.
    EXPECT_EQ(db->GetTextSetting(QStringLiteral("ExcludeSearchProps")), QStringLiteral("Label,Color"));
    // Without an entry the setting is empty, not the key itself (which a search would then exclude).
    EXPECT_EQ(db->GetTextSetting(QStringLiteral("NoSuchSetting")), QString());
}

} // namespace
