// DSP plug-in objects: set-up from the parameter table, the parameter fields in
// the words, their texts, the stored form in a plug-in list, and plug-in IDs.
#include "DSPPlugin.h"
#include "DSPPluginID.h"
#include "DSPPluginIDs.h"
#include "DSPPluginVec.h"

#include "HexBytes.h"

#include "BlockFilterBinary32.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <memory>
#include <thread>

using namespace Quordspinfo_ns;
using namespace Bo_ns;

namespace {

// The data core started, with the plug-in class registered as the project's class factory does.
class DSPPluginTest : public ::testing::Test
{
protected:
    // The data core must be up before the broker is asked for, so the class is registered second.
    // TearDown runs the same steps backwards and takes the registration out while the core still
    // exists.
    void SetUp() override
    {
        InitQuorData();
        GetQuorClassBroker()->RegisterClass(&TDSPPlugin::ClassID, &TDSPPlugin::Create, "Krd_ns::TDSPPlugin",
                                            nullptr);
    }
    void TearDown() override
    {
        GetQuorClassBroker()->UnregisterClass(&TDSPPlugin::ClassID);
        DeinitQuorData();
    }
};

// Gives the plain block bytes of an object: the two fixed flags leave out the stream header and
// compression, so the first word of the result is the object's ID. Callers add flags such as
// bffValuesOnly. States below iosError count as success, so a mere warning does not fail the test.
QByteArray Write(IBlockObject* object, quint16 flags = 0)
{
    // The inner scope ends the filter's life before the stream is read out. The QByteArray takes
    // its own copy of the memory, which is why it may outlive the local stream.
    TQuorMemoryStream stream(4096);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | flags), nullptr);
        EXPECT_LT(filter.Write(u"BO", object), iosError);
    }
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

// The counterpart of Write: since the bytes hold no stream header, the filter must be told so, or
// it would take the first block for one. The state is returned unchecked for the caller to judge.
qint16 Read(IBlockObject* object, const QByteArray& bytes)
{
    TQuorMemoryStream stream(4096);
    stream.write(bytes);
    // Writing leaves the position at the end, so without the seek the filter would find nothing to
    // read.
    stream.seek(0);
    TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader), nullptr);
    return filter.Read(u"BO", object);
}

// Looks a parameter up by name and word, because one name can occur once per word, as "State" does
// in function 35. The result counts through the parameters of all words together and is what
// SetParm and GetParm take. A miss is reported as a non-fatal failure, so the test runs on with
// -1.
int IndexOf(const IDSPPlugin& plugin, const char16_t* name, quint32 word = 0)
{
    const TDSPPlugInInfo* info = plugin.GetPlugInInfo();
    // A plug-in without a description has a null info; the loop is then skipped and the lookup
    // ends as a miss.
    for (size_t i = 0; info && i < info->Params.size(); ++i) {
        if (info->Params[i].Word == word &&
            QString::fromUtf16(info->Params[i].Name) == QString::fromUtf16(name))
            return int(i);
    }
    ADD_FAILURE() << "no parameter " << QString::fromUtf16(name).toStdString();
    return -1;
}

} // namespace

TEST_F(DSPPluginTest, InitTakesIDAndDefaultWordsFromTheTable)
{
    TDSPPlugin eq(nullptr);
    EXPECT_TRUE(eq.Init(10, 1));
    // The ID packs both numbers, function * 256 + instance: 10 * 256 + 1 = 2561, or 0x0A01.
    EXPECT_EQ(eq.GetID(), 2561u);
    EXPECT_EQ(eq.GetFunctionID(), 10);
    EXPECT_EQ(eq.GetInstance(), 1);
    ASSERT_EQ(eq.GetParamWords().Size(), 1u);
    EXPECT_EQ(eq.GetParamLong(0), 0x100503E8u);
    // Init reports whether it changed something, so the same function and instance a second time
    // give false.
    EXPECT_FALSE(eq.Init(10, 1));
    EXPECT_EQ(eq.GetName(), QStringLiteral("EQ 1"));
    EXPECT_EQ(eq.AsEditObject()->GetName(), QStringLiteral("EQ 1"));

    TDSPPlugin steel(nullptr);
    EXPECT_TRUE(steel.Init(35, 2));
    ASSERT_EQ(steel.GetParamWords().Size(), 4u);
    // Each default word carries its own number from bit 24 up: word 3 is 0x03000000.
    for (quint32 word = 0; word < 4; ++word)
        EXPECT_EQ(steel.GetParamLong(word), word << 24) << word;

    // Set to another function, the plug-in takes that function's fields, not the ones it had.
    EXPECT_TRUE(eq.Init(14, 1));
    EXPECT_EQ(eq.GetName(), QStringLiteral("Compressor 1"));
    EXPECT_EQ(eq.GetParamLong(0), 0x00000A00u);
}

TEST_F(DSPPluginTest, SetParmWritesTheFieldClampedAndInTwosComplement)
{
    TDSPPlugin eq(nullptr);
    eq.Init(10, 1);
    const int gain = IndexOf(eq, u"Gain");
    EXPECT_TRUE(eq.SetParm(gain, 100, false));
    // Gain starts at bit 20 and is 0 by default, so OR-ing the expected field into the default
    // word is enough. 100 is cut to 60 (0x3C), which makes the word 0x13C503E8.
    EXPECT_EQ(eq.GetParamLong(0), 0x100503E8u | 60u << 20); // the Max
    EXPECT_TRUE(eq.SetParm(gain, -5, false));
    // -5 in eight bits is 0xFB, giving 0x1FB503E8. The bits above the field stay as they were, so
    // the sign must not spill over, and GetParm has to extend it again to return -5.
    EXPECT_EQ(eq.GetParamLong(0), 0x100503E8u | 0xFBu << 20);
    EXPECT_EQ(eq.GetParm(gain), -5);
    // Unchanged: no word changes.
    EXPECT_FALSE(eq.SetParm(gain, -5, false));
    EXPECT_EQ(eq.GetParamLong(0), 0x100503E8u | 0xFBu << 20);

    // A table parameter is set by index and stores (and reads back) the table's value.
    const int frequency = IndexOf(eq, u"Frequency");
    // Setting and getting are not symmetric here: SetParm takes a table index, GetParm returns the
    // entry's value. Passing the 1000 just read back to SetParm would count as an index past the
    // end and store 20000.
    EXPECT_EQ(eq.GetParm(frequency), 1000);
    EXPECT_TRUE(eq.SetParm(frequency, 46, false));
    EXPECT_EQ(eq.GetParm(frequency), 4000);
    EXPECT_EQ(eq.GetParamLong(0) & 0x7FFF, 4000u);
    // Indexes at or above Max take the last frequency below it, not the DTMF ones after it.
    EXPECT_TRUE(eq.SetParm(frequency, 61, false));
    EXPECT_EQ(eq.GetParm(frequency), 20000);
    // The comparison comes after the clamping: 200 ends at the same entry as 61 did, so nothing
    // changes and the result is false.
    EXPECT_FALSE(eq.SetParm(frequency, 200, false));
    // A negative index is raised to the first entry, 22.
    EXPECT_TRUE(eq.SetParm(frequency, -3, false));
    EXPECT_EQ(eq.GetParm(frequency), 22);

    // Choices whose Max is one past their field keep the highest value the field holds,
    // instead of wrapping to the first choice.
    const struct
    {
        quint32 function;
        const char16_t* param;
        qint32 value;
        qint32 stored;
    } fields[] = {
        {10, u"Type", 4, 3},        {10, u"Type", 2, 2},  {13, u"Attack", 8, 7},
        {21, u"Filter Type", 2, 1}, {61, u"Ratio", 9, 3}, {32, u"Balance", -12, -10},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(QString::fromUtf16(f.param).toStdString());
        TDSPPlugin plugin(nullptr);
        plugin.Init(quint16(f.function), 1);
        const int index = IndexOf(plugin, f.param);
        plugin.SetParm(index, f.value, false);
        EXPECT_EQ(plugin.GetParm(index), f.stored);
    }

    // A bit field of kind 4 takes every bit as it is.
    TDSPPlugin bus(nullptr);
    bus.Init(3, 1);
    // The default mask has all 32 bits set, so the value written next shows that bits are cleared
    // as well as set.
    EXPECT_EQ(bus.GetParamLong(0), 0xFFFFFFFFu);
    EXPECT_TRUE(bus.SetParm(0, 0x12345678, false));
    EXPECT_EQ(bus.GetParamLong(0), 0x12345678u);
    EXPECT_EQ(bus.GetParm(0), 0x12345678);
}

TEST_F(DSPPluginTest, AllWordsWritesTheFieldInEveryWord)
{
    TDSPPlugin steel(nullptr);
    steel.Init(35, 1);
    // This is the State of word 0; the flag in the next call carries the write to the other three
    // words.
    const int state = IndexOf(steel, u"State");
    EXPECT_TRUE(steel.SetParm(state, 1, true));
    for (quint32 word = 0; word < 4; ++word)
        EXPECT_EQ(steel.GetParamLong(word), 1u << 28 | word << 24) << word;
    // Without the flag only the parameter's own word.
    EXPECT_TRUE(steel.SetParm(IndexOf(steel, u"State", 2), 0, false));
    EXPECT_EQ(steel.GetParamLong(1), 1u << 28 | 1u << 24);
    // Only word 2 loses its State bit and is back at 0x02000000, while word 1 keeps 0x11000000.
    EXPECT_EQ(steel.GetParamLong(2), 2u << 24);
}

TEST_F(DSPPluginTest, TextsOfTheParameters)
{
    TDSPPlugin eq(nullptr);
    eq.Init(10, 1);
    EXPECT_EQ(eq.GetParamText(IndexOf(eq, u"Frequency"), true), QStringLiteral("Frequency: 1000 Hz"));
    EXPECT_EQ(eq.GetParamsText(),
              QStringLiteral("State: ON, Type: Bell, Frequency: 1000 Hz, Quality: 1.0 oct, Gain: 0.0 dB"));

    // Unformatted parameters are the plain number, without their name.
    TDSPPlugin automix(nullptr);
    automix.Init(61, 0);
    // Group has no format of its own, so its value ends the expected text as a bare "2".
    automix.SetParm(IndexOf(automix, u"Group"), 2, false);
    EXPECT_EQ(automix.GetParamsText(), QStringLiteral("Release: 8.5 dB/s, Hold:  260 ms, Ratio: 1.5, "
                                                      "Max. Attenuation: 12 dB, Att. (Passive): 15 dB, 2"));

    // The lowest bit is the first bus and is printed leftmost, so mask 3 gives 11000000. Instance
    // 1 covers buses 1 to 32, and bit 31 of its mask is bus 32, the last digit. Instance 2 goes on
    // at bus 33 and shows just two groups of eight. Instance 0 has no text at all.
    const struct
    {
        quint8 instance;
        quint32 mask;
        const char* expected;
    } buses[] = {
        {2, 3, "Bus 33 - 40: 11000000 Bus 41 - 48: 00000000 "},
        {1, 0x80000001,
         "Bus 1 - 8: 10000000 Bus 9 - 16: 00000000 Bus 17 - 24: 00000000 Bus 25 - 32: 00000001 "},
        {0, 0xFFFFFFFF, ""},
    };
    for (const auto& b : buses) {
        SCOPED_TRACE(int(b.instance));
        TDSPPlugin bus(nullptr);
        bus.Init(3, b.instance);
        // The cast carries the bits over unchanged; 0x80000001 merely passes as a negative number.
        bus.SetParm(0, qint32(b.mask), false);
        EXPECT_EQ(bus.GetBusMaskText(0), QLatin1String(b.expected));
        EXPECT_EQ(bus.GetParamsText(), QLatin1String(b.expected));
    }
}

TEST_F(DSPPluginTest, WithoutDescriptionOnlyTheIDIsKept)
{
    TDSPPlugin unknown(nullptr);
    EXPECT_EQ(unknown.GetName(), QStringLiteral("(Unknown)"));
    // Init succeeds for a function the table does not describe: the ID becomes 200 * 256 + 3 =
    // 51203, but there are no words, so the calls below have to cope with an empty plug-in.
    EXPECT_TRUE(unknown.Init(200, 3));
    EXPECT_EQ(unknown.GetID(), 200u * 256 + 3);
    EXPECT_EQ(unknown.GetPlugInInfo(), nullptr);
    EXPECT_EQ(unknown.GetParamWords().Size(), 0u);
    TDSPParamInfo info;
    EXPECT_FALSE(unknown.GetParamInfo(0, info));
    EXPECT_FALSE(unknown.SetParm(0, 1, false));
    EXPECT_EQ(unknown.GetParm(0), 0);
    EXPECT_EQ(unknown.GetParamsText(), QString());

    // Words beyond the stored ones read as 0 and are not written.
    TDSPPlugin eq(nullptr);
    eq.Init(10, 1);
    EXPECT_EQ(eq.GetParamLong(1), 0u);
    EXPECT_FALSE(eq.SetParamLong(1, 7));
    // Writing the value already stored is reported as no change, just like a write outside the
    // words.
    EXPECT_FALSE(eq.SetParamLong(0, 0x100503E8));
    EXPECT_TRUE(eq.SetParamLong(0, 5));
    EXPECT_FALSE(eq.GetParamInfo(5, info));
    EXPECT_FALSE(eq.GetParamInfo(-1, info));
    // The EQ has five parameters, so index 4 is the last valid one and 5 the first refused above.
    EXPECT_TRUE(eq.GetParamInfo(4, info));
    EXPECT_EQ(QString::fromUtf16(info.Name), QStringLiteral("Gain"));
}

// Fields of one word written from two threads at once: a write of one field
// never undoes the other thread's latest write of its own field.
TEST_F(DSPPluginTest, ConcurrentWritesOfOneWordKeepBothFields)
{
    TDSPPlugin automix(nullptr);
    automix.Init(61, 0);
    const int release = IndexOf(automix, u"Release");
    const int hold = IndexOf(automix, u"Hold");
    // Each thread writes its own field and reads it straight back. If SetParm read the word,
    // changed it and stored it without guarding against the other thread, a stale copy could
    // overwrite the neighbour's newer field, and that thread would count a loss.
    auto writer = [&](int index, qint32 low, qint32 high, int& lost) {
        for (int i = 0; i < 20000; ++i) {
            const qint32 value = i % 2 ? low : high;
            automix.SetParm(index, value, false);
            if (automix.GetParm(index) != value)
                ++lost;
        }
    };
    int lostRelease = 0;
    int lostHold = 0;
    // std::thread copies its arguments, so the counters go in through std::ref. Each is touched by
    // one thread only and read after the joins, and so needs no lock.
    std::thread a(writer, release, 1, 100, std::ref(lostRelease));
    std::thread b(writer, hold, 2, 90, std::ref(lostHold));
    a.join();
    b.join();
    EXPECT_EQ(lostRelease, 0);
    EXPECT_EQ(lostHold, 0);
    // The last round, i = 19999, is odd and writes the low value, hence 1 and 2.
    EXPECT_EQ(automix.GetParm(release), 1);
    EXPECT_EQ(automix.GetParm(hold), 2);
}

TEST_F(DSPPluginTest, PluginListStoresEachPluginWithItsWords)
{
    TDSPPluginVec plugins(&TDSPPlugin::ClassID, nullptr, 2, u"Vector", 0);
    auto* eq = dynamic_cast<IDSPPlugin*>(plugins.InsertNew(BO_END_POS));
    ASSERT_NE(eq, nullptr);
    eq->Init(10, 1);
    auto* bus = dynamic_cast<IDSPPlugin*>(plugins.InsertNew(BO_END_POS));
    ASSERT_NE(bus, nullptr);
    bus->Init(3, 2);
    bus->SetParm(0, 0x00010203, false);

    // By hand from the 32-bit block layout (ID, options, size, content): each plug-in under its
    // ID with its empty values block (1) and its words (2).
    const QByteArray bytes = Write(&plugins);
    // The sizes add up from the inside: 12 bytes for the empty values block plus 12 + 4 for the
    // words block make 0x1c, and two plug-ins of 12 + 28 bytes make 0x50.
    EXPECT_EQ(bytes.toHex().toStdString(), Hex("00000002 00000000 00000050"
                                               "00000a01 00000000 0000001c"
                                               "00000001 00000000 00000000"
                                               "00000002 00000000 00000004 100503e8"
                                               "00000302 00000000 0000001c"
                                               "00000001 00000000 00000000"
                                               "00000002 00000000 00000004 00010203")
                                               .toHex()
                                               .toStdString());

    TDSPPluginVec copy(&TDSPPlugin::ClassID, nullptr, 2, u"Vector", 0);
    ASSERT_LT(Read(&copy, bytes), iosError);
    ASSERT_EQ(copy.Size(), 2u);
    // Init was not called on the plug-ins of the copy; function, instance and words all come from
    // the stream.
    EXPECT_EQ(copy[0]->GetFunctionID(), 10);
    EXPECT_EQ(copy[0]->GetParamLong(0), 0x100503E8u);
    EXPECT_EQ(copy[1]->AsBlockObject()->GetID(), 0x0302u);
    EXPECT_EQ(copy[1]->GetParm(0), 0x00010203);
    EXPECT_EQ(copy[1]->AsClass()->GetClassInfo()->GetClassID()->data1, 0x05C1BE61u);

    // Values only: the plug-ins' blocks without their words.
    EXPECT_EQ(Write(&plugins, bffValuesOnly).toHex().toStdString(), Hex("00000002 00000000 00000030"
                                                                        "00000a01 00000000 0000000c"
                                                                        "00000001 00000000 00000000"
                                                                        "00000302 00000000 0000000c"
                                                                        "00000001 00000000 00000000")
                                                                        .toHex()
                                                                        .toStdString());
}

TEST_F(DSPPluginTest, PluginIDsAreNamedByTheirDescription)
{
    EXPECT_EQ(TDSPPluginID(10).GetText(), QStringLiteral("EQ"));
    EXPECT_EQ(TDSPPluginID(22).GetName(), QStringLiteral("Delay 1s"));
    EXPECT_EQ(TDSPPluginID(200).GetText(), QStringLiteral("(Unknown DSP Plugin: ID=200"));
    TDSPPluginID id(61);
    // Text cannot be turned back into an ID: the call is refused and the value stays 61.
    EXPECT_FALSE(id.SetText(QStringLiteral("EQ")));
    EXPECT_EQ(id.GetValue(), 61);
    EXPECT_EQ(TDSPPluginID(THexNum<unsigned char>(14)).GetValue(), 14);
    EXPECT_EQ(TDSPPluginID().GetValue(), 0);
    EXPECT_EQ(id.GetClassInfo()->GetClassID()->data1, 0x391E3859u);
    TDSPPluginID other(12);
    EXPECT_TRUE(id.Assign(&other));
    EXPECT_EQ(id.GetValue(), 12);

    // A layer's list of plug-in IDs: one byte per entry, one list entry per element.
    struct TOwner : TBlockObject
    {
        TOwner() : TBlockObject(nullptr, 1) {}
        TDSPPluginIDs ids{this, 2, u"DSPFct", 0};
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* p = &ids;
            return f->DoIONamedBO(u"DSPFcts", p, 2);
        }
    } owner;
    owner.ids.Insert(BO_END_POS, TDSPPluginID(10));
    owner.ids.Insert(BO_END_POS, TDSPPluginID(32));
    EXPECT_EQ(owner.ids.GetClassName(), QStringLiteral("TBVVector<Quordspinfo_ns::TDSPPluginID/DSPFct>"));
    EXPECT_EQ(owner.ids.GetClassInfo()->GetClassID()->data1, 0x8FCBFB3Au);
    // InsertValue takes the entry from another ID object, here the 12 assigned above, and makes it
    // the third element.
    EXPECT_NE(owner.ids.InsertValue(BO_END_POS, &other), nullptr);
    TObjectsList list;
    owner.ids.FillList(&list);
    ASSERT_EQ(list.Size(), 3);
    const QByteArray bytes = Write(&owner);
    EXPECT_EQ(bytes.toHex().toStdString(),
              Hex("00000001 00000000 0000000f 00000002 00000000 00000003 0a200c").toHex().toStdString());
    TOwner read;
    ASSERT_LT(Read(&read, bytes), iosError);
    ASSERT_EQ(read.ids.Size(), 3u);
    EXPECT_EQ(read.ids[1].GetValue(), 32);
    EXPECT_EQ(read.ids[1].GetText(), QStringLiteral("Pan/Bal"));
}

// The list of plug-in IDs as the class registry makes it: its ID, options and element name from
// the class info, its own class ID; without parameters (or without a class info) a layer's form.
TEST_F(DSPPluginTest, PluginIDListsAreMadeFromTheirClassInfo)
{
    const QUuid own(QStringLiteral("{8FCBFB3A-36E9-49C2-B3D7-B493876C2C24}"));
    EXPECT_EQ(QUuid(TDSPPluginIDs::ClassID), own);

    // The parameters are read by position: ID 7, options 0, then the element name.
    TQuorClassInfo given(&TDSPPluginIDs::ClassID,
                         TQuorVarParam(TQuorPropertyData(quint32(7)), TQuorPropertyData(quint32(0)),
                                       TQuorPropertyData(QStringLiteral("TmpPlugin"))));
    TQuorClassInfo* info = &given;
    // The unique_ptr owns the new list; the pointer from the cast below only looks into it and
    // must not be deleted.
    std::unique_ptr<IQuorClass> made(TDSPPluginIDs::Create(nullptr, info));
    auto* list = dynamic_cast<TDSPPluginIDs*>(made.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetID(), 7u);
    EXPECT_EQ(QString::fromUtf16(list->GetElemName()), QStringLiteral("TmpPlugin"));
    EXPECT_EQ(QUuid(*list->GetClassInfo()->GetClassID()), own);

    TQuorClassInfo* none = nullptr;
    std::unique_ptr<IQuorClass> plain(TDSPPluginIDs::Create(nullptr, none));
    auto* layerList = dynamic_cast<TDSPPluginIDs*>(plain.get());
    ASSERT_NE(layerList, nullptr);
    EXPECT_EQ(QString::fromUtf16(layerList->GetElemName()), QStringLiteral("DSPFct"));
    EXPECT_EQ(QUuid(*layerList->GetClassInfo()->GetClassID()), own);
    // The same ID is inserted twice on purpose: the list keeps duplicates, and the copy must have
    // both.
    layerList->Insert(BO_END_POS, TDSPPluginID(10));
    layerList->Insert(BO_END_POS, TDSPPluginID(10));
    TDSPPluginIDs copy(*layerList);
    EXPECT_EQ(copy.Size(), 2u);
    EXPECT_EQ(QUuid(*copy.GetClassInfo()->GetClassID()), own);
}
