// The device audio system: its seventeen child vectors and four device-wide
// input ranges, the stored order with the retired blocks 5, 17 and 20
// skipped on reading, the selector-list upgrade of older files, fader-channel
// limits, layer counting and the clean-feed source queries.
#include "AudioSideFixture.h"

#include "Audio.h"
#include "AudioIDProvider.h"
#include "InputPool.h"
#include "IItemIDProvider.h"
#include "KRProjectFile.h"

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

#include <QUuid>

using namespace krtest;

namespace {

// Reads four bytes, highest first. The casts to quint8 matter where char is signed: 0xFF would
// otherwise widen to 0xFFFFFFFF and flood the upper bits. The caller must make sure that at + 3 is
// still inside the array.
quint32 Word(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}

// Uncompressed; with a file version, behind a stream header that carries it.
QByteArray Write(TAudio& audio, quint32 fileVersion = 0)
{
    // A copy, so a different file version affects this one write and not the shared program
    // version.
    TBlockFilterVersion version = ProjectFileVersion();
    if (fileVersion != 0)
        version.FileVersion = fileVersion;
    const quint16 header = fileVersion != 0 ? 0 : quint16(bffNoStreamHeader);
    TQuorMemoryStream stream(4096);
    {
        // The filter lives in an inner scope and is gone before the stream's memory is read, so
        // anything it writes on its way out is included.
        TBinaryFilter32 filter(&stream, quint16(header | bffNoCompression | 0x40), &version);
        EXPECT_LT(filter.Write(u"AUDIO", &audio), iosError);
    }
    // Copies the bytes, since the stream and its memory end with the function.
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

// The header flag must match the way the bytes were made: true for those written with a file
// version, false for the rest.
qint16 Read(TAudio& audio, const QByteArray& bytes, bool withHeader = false)
{
    TQuorMemoryStream stream(4096);
    stream.write(bytes);
    // Writing left the position at the end, so without the rewind the filter would find nothing to
    // read.
    stream.seek(0);
    const quint16 header = withHeader ? 0 : quint16(bffNoStreamHeader);
    TBinaryFilter32 filter(&stream, quint16(header | bffNoCompression | 0x40), &ProjectFileVersion());
    return filter.Read(u"AUDIO", &audio);
}

// The IDs of the object's child blocks in stored order, and where each starts.
std::vector<std::pair<quint32, qsizetype>> ChildBlocks(const QByteArray& bytes)
{
    std::vector<std::pair<quint32, qsizetype>> blocks;
    // Skips the object's own header of three words: ID, options and size. The bytes must therefore
    // come from a write without a stream header.
    qsizetype at = 12;
    while (at + 12 <= bytes.size()) {
        blocks.emplace_back(Word(bytes, at), at);
        // The size word does not count the 12-byte header, so a block with four bytes of data
        // spans 16 bytes.
        at += 12 + Word(bytes, at + 8);
    }
    return blocks;
}

// Works with the audio system inside the fixture's device; a test that needs a second one builds a
// TAudio on the same device.
class AudioSystemTest : public AudioSideTest
{
protected:
    // The device's own audio system.
    TAudio* NewAudio() { return device->GetAudioSystem(); }
};

} // namespace

// Each vector is looked up by its block number and must report the same number, its element name
// and its element class.
TEST_F(AudioSystemTest, VectorsAndDeviceRanges)
{
    TAudio* a = NewAudio();
    struct Case
    {
        quint32 id;
        const char* element;
        const char* classID;
    } const cases[] = {
        {2, "SelList", "{83695422-9D38-4CAD-A2F1-060E6615E9C1}"},
        {3, "MuteLogic", "{C6FAD7C7-E497-47C9-9923-D07D94E6B064}"},
        {4, "InputPool", "{04632FA0-5580-4C55-8042-54275756201E}"},
        {7, "Pot", "{3CA12E84-CE0B-4498-800B-382961751040}"},
        {22, "SoftPot", "{98CBDD48-D03A-4F21-9AEB-55544AFC77D1}"},
        {8, "Fader", "{6BB58F80-0100-4C36-A4CE-19F54BE751F3}"},
        {9, "FaderCh", "{872AEC88-12D4-4228-9A3A-F6CAABA1C708}"},
        {10, "PgmBus", "{1BA292F3-5586-41BC-A342-6BDCA50459E1}"},
        {12, "CleanFeed", "{9DDABF5D-4197-4E33-8613-2762B6E40B39}"},
        {13, "OF", "{C4E4A73E-FDBE-486A-A7CD-97D4BE1B26AB}"},
        {14, "SuperOutputFct", "{E4554BEC-7FD8-41C3-815E-13A96ECF451C}"},
        {16, "SwitchInsert", "{0B467DBC-74A5-4593-B060-95042F90AD40}"},
        {18, "OutputRouting", "{25E1711C-710F-4342-8DC5-FF9CCCF31FA3}"},
        {19, "FixedProc", "{6854FC20-E1B7-4C72-9943-70EC1E4603F1}"},
        {21, "Selector", "{5291E945-1666-4776-928B-D3B127144ADA}"},
        {23, "Downmix", "{06574271-6E4D-4CFD-A47C-178F384A7839}"},
        {24, "AES67StreamConfig", "{02F9F583-FF05-439C-994C-BED191F6E521}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        TKRObjectVec* vector = a->GetVector(c.id);
        // An assertion that ends the test, because the lines after it use the pointer.
        ASSERT_NE(vector, nullptr);
        EXPECT_EQ(vector->GetID(), c.id);
        EXPECT_EQ(QString::fromUtf16(vector->GetElemName()), QString::fromLatin1(c.element));
        EXPECT_EQ(QUuid(*vector->GetClassID()), QUuid::fromString(QLatin1String(c.classID)));
        // Every element class is known to the factory.
        EXPECT_TRUE(GetQuorClassBroker()->IsRegistered(vector->GetClassID()));
    }
    // Number 5 is one of the retired blocks and has no vector.
    EXPECT_EQ(a->GetVector(5), nullptr);

    // MIDI 16, VCA 8, Master PGM 64, Master AUX 64; all inputs of format 3.
    const quint32 kinds[] = {AT_MIDI, AT_VCA_FADER, AT_MASTER_PGM, AT_MASTER_AUX};
    const quint32 counts[] = {16, 8, 64, 64};
    ASSERT_EQ(a->GetProviderCount(), 4u);
    for (quint32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a->GetProvider(i)->GetKind(), kinds[i]);
        // The low 16 bits of the info word hold the number of inputs in the range, so the upper
        // half is masked off.
        EXPECT_EQ(a->GetProvider(i)->GetInfoWord() & 0xFFFF, counts[i]);
        ASSERT_NE(a->GetAudioID(i, 0), nullptr);
        EXPECT_FALSE(a->GetAudioID(i, 0)->IsOutput());
    }
    EXPECT_EQ(a->GetTypeName(), QStringLiteral("Audio"));
    EXPECT_EQ(a->GetDisplayName(), QStringLiteral("Audio System"));
    // Asking by kind is a different numbering from asking by block: kind 2 leads to block 19, the
    // FixedProc list, and kind 4 leads to none.
    EXPECT_EQ(a->GetVectorOfKind(2), a->GetVector(19));
    EXPECT_EQ(a->GetVectorOfKind(4), nullptr);
}

TEST_F(AudioSystemTest, StoredOrderAndRetiredBlocksAreSkipped)
{
    TAudio* a = NewAudio();
    // Empty lists are not stored: one element in each.
    for (quint32 id : {2u, 3u, 4u, 7u, 8u, 9u, 10u, 12u, 13u, 14u, 16u, 18u, 19u, 21u, 22u, 23u, 24u})
        ASSERT_NE(a->GetVector(id)->InsertNew(BO_END_POS), nullptr) << id;
    const QByteArray bytes = Write(*a);
    // Block IDs in the order in which they stand in the bytes.
    std::vector<quint32> ids;
    for (const auto& [id, at] : ChildBlocks(bytes))
        ids.push_back(id);
    // The seventeen lists appear together with blocks 1 and 128, which are not among those filled
    // above. The order is not purely numeric: 128 stands between 22 and 23.
    EXPECT_EQ(ids, (std::vector<quint32>{1, 2, 3, 4, 7, 8, 9, 10, 12, 13, 14, 16, 18, 19, 21, 22, 128, 23, 24}));

    // An older file with blocks 5, 17 and 20 in their places.
    QByteArray old = bytes;
    // One complete 16-byte block: ID 5, options 0, size 4 and four bytes of data. The loop below
    // changes just the last byte of the ID.
    const QByteArray retired = QByteArray::fromHex("00000005000000000000000412345678");
    std::vector<std::pair<quint32, qsizetype>> blocks = ChildBlocks(bytes);
    // Goes from the last block to the first, because an insertion shifts everything behind it.
    // Front to back, the offsets collected earlier would be wrong after the first insertion.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        QByteArray block = retired;
        if (it->first == 7)
            block[3] = 5;
        else if (it->first == 18)
            block[3] = 17;
        else if (it->first == 21)
            block[3] = 20;
        else
            continue;
        // Puts the retired block directly before the found one: 5 before 7, 17 before 18 and 20
        // before 21.
        old.insert(it->second, block);
    }
    // The object's own block grows by the three blocks.
    const quint32 size = Word(old, 8) + 3 * 16;
    // Writes the size back highest byte first, the order in which Word reads it. The 48 added
    // bytes are three times a 12-byte header plus 4 bytes of data.
    old[8] = char(size >> 24);
    old[9] = char(size >> 16);
    old[10] = char(size >> 8);
    old[11] = char(size);
    TAudio copy(device);
    EXPECT_LT(Read(copy, old), iosError);
    // The fader channel list, block 9, lies behind the inserted block 5. Finding its one element
    // shows that the reader continued at the right place after the skipped block.
    EXPECT_EQ(copy.GetVector(TAudio::FaderChs)->Size(), 1u);
}

TEST_F(AudioSystemTest, FaderChannelsWithinTheLimitAndLayers)
{
    TAudio* a = NewAudio();
    // The limit comes from the resource constants, and the insertion below needs it to be above 0.
    const quint32 limit = a->GetConst(QStringLiteral("RESOURCE.MAX_FADER_CHS"), a, 0);
    ASSERT_GT(limit, 0u);
    // A number other than 0 asks for that ID; the other tests pass 0 and take the ID they are
    // given.
    TFaderCh* channel = a->InsertFaderCh(7);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetID(), 7u);
    EXPECT_TRUE(a->DeleteFaderCh(7));
    // The channel is already gone, so deleting it again reports false.
    EXPECT_FALSE(a->DeleteFaderCh(7));

    auto* faders = a->GetVector(TAudio::Faders);
    auto* f1 = dynamic_cast<TFader*>(faders->InsertNew(BO_END_POS));
    auto* f2 = dynamic_cast<TFader*>(faders->InsertNew(BO_END_POS));
    ASSERT_TRUE(f1 && f2);
    // The first fader gets layers 0 and 2 and the second gets layer 2 alone, which makes three
    // layers in all. Both have a layer 2, so the fader has to be checked as well as the number.
    for (quint32 layer : {0u, 2u})
        f1->GetLayers()->InsertNew(BO_END_POS)->SetID(layer, 0);
    f2->GetLayers()->InsertNew(BO_END_POS)->SetID(2, 0);
    EXPECT_EQ(a->CountFaderLayers(), 3u);
    // Starts at a value that no layer has, so the 2 expected below can only come from the call.
    quint32 layer = 9;
    // Positions run through the faders in order: 0 is layer 0 of the first, 1 its layer 2, 2 is
    // layer 2 of the second, and 3 is past the end.
    EXPECT_EQ(a->GetFaderOfLayer(1, layer), static_cast<IFader*>(f1));
    EXPECT_EQ(layer, 2u);
    EXPECT_EQ(a->GetFaderOfLayer(2, layer), static_cast<IFader*>(f2));
    EXPECT_EQ(layer, 2u);
    EXPECT_EQ(a->GetFaderOfLayer(3, layer), nullptr);
}

TEST_F(AudioSystemTest, SelectorListsAreRenumberedForOlderFiles)
{
    TAudio* a = NewAudio();
    TKRObjectVec* lists = a->GetVector(TAudio::SelSourceLists);
    for (quint32 id : {0u, 1u, 2u})
        lists->InsertNew(BO_END_POS)->SetID(id, 0);
    // One version on either side of the change: the same lists with IDs 0, 1 and 2 are written
    // under both.
    for (quint32 version : {0x07620000u, 0x07630000u}) {
        SCOPED_TRACE(version);
        const QByteArray bytes = Write(*a, version);
        TAudio copy(device);
        // The bytes carry a stream header here, and the reader learns the older version from it.
        ASSERT_LT(Read(copy, bytes, true), iosError);
        // The procedures put off until after loading are run before the IDs are checked.
        project->RunAfterLoadProcs();
        TKRObjectVec* read = copy.GetVector(TAudio::SelSourceLists);
        ASSERT_EQ(read->Size(), 3u);
        // Under 0x07620000 the lists come back as 1, 2 and 3, under 0x07630000 unchanged as 0, 1
        // and 2.
        const quint32 shift = version < 0x07630000u ? 1 : 0;
        for (quint32 i = 0; i < 3; ++i)
            EXPECT_EQ(read->GetByIndex(i)->GetID(), i + shift);
    }
}

TEST_F(AudioSystemTest, CleanFeedSources)
{
    TAudio* a = NewAudio();
    TFaderCh* one = a->InsertFaderCh(0);
    TFaderCh* two = a->InsertFaderCh(0);
    ASSERT_TRUE(one && two);
    TKRObjectVec* buses = a->GetVector(TAudio::CleanFeeds);
    // Four buses: one fed by each channel, one with source 0 and one with source 200, an ID that
    // no channel has.
    for (quint32 source : {one->GetID(), two->GetID(), 0u, 200u}) {
        auto* bus = new TTestCleanFeedBus(buses, buses->Size() + 1);
        buses->InsertElem(BO_END_POS, bus, false);
        bus->SetPropUInt32(QStringLiteral("CFSource"), source);
    }
    EXPECT_TRUE(a->IsCleanFeedSource(one));
    // Channel two and no other existing channel: 200 is none.
    EXPECT_EQ(a->CountCleanFeedsWithOtherSource(one), 1u);
    // The first bus is the one fed by channel one, so that channel stops being a source.
    buses->Delete(buses->GetByIndex(0));
    EXPECT_FALSE(a->IsCleanFeedSource(one));
    // Still the bus of channel two; deleting the bus of channel one does not change this count.
    EXPECT_EQ(a->CountCleanFeedsWithOtherSource(one), 1u);
    // The buses left have channel two itself, 0 and 200 as sources, and none of these is another
    // existing channel.
    EXPECT_EQ(a->CountCleanFeedsWithOtherSource(two), 0u);
}

TEST_F(AudioSystemTest, DeviceKeepsItsAudioSideInTheProjectFile)
{
    // A plain TNetDevice and not the fixture's device, whose getters return vectors of its own.
    // Here the getters must hand out the vectors of the audio system.
    auto* net = dynamic_cast<TNetDevice*>(project->GetNetDevices()->InsertNew(BO_END_POS));
    ASSERT_NE(net, nullptr);
    TAudio* a = net->GetAudioSystem();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(net->GetAudio(), static_cast<IAudio*>(a));
    EXPECT_EQ(net->GetFaderChList(), a->GetVector(TAudio::FaderChs));
    EXPECT_EQ(net->GetCleanFeedBusList(), a->GetVector(TAudio::CleanFeeds));
    EXPECT_EQ(net->GetFaderList(), a->GetVector(TAudio::Faders));
    for (int i = 0; i < 3; ++i) {
        TFaderCh* channel = a->InsertFaderCh(0);
        ASSERT_NE(channel, nullptr);
        channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic %1").arg(i));
    }
    a->GetVector(TAudio::Faders)->InsertNew(BO_END_POS);

    QByteArray bytes;
    ASSERT_LT(TKRProjectFile::Write(*project, TKRProjectFile::KindDVB, bytes), iosError);
    // A second, empty project receives the file, so what is found in it must come from the bytes.
    TKRProject copy(nullptr, 2, nullptr);
    ASSERT_LT(TKRProjectFile::Read(bytes, copy), iosError);
    ASSERT_EQ(copy.GetNetDevices()->Size(), project->GetNetDevices()->Size());
    auto* read = dynamic_cast<TNetDevice*>(copy.GetNetDevices()->GetByID(net->GetID()));
    ASSERT_NE(read, nullptr);
    TKRObjectVec* channels = read->GetAudioSystem()->GetVector(TAudio::FaderChs);
    ASSERT_EQ(channels->Size(), 3u);
    for (quint32 i = 0; i < 3; ++i) {
        auto* channel = dynamic_cast<TFaderCh*>(channels->GetByIndex(i));
        ASSERT_NE(channel, nullptr);
        // The labels are compared by position, which checks the stored order of the channels along
        // with their text.
        EXPECT_EQ(channel->GetLabel(), QStringLiteral("Mic %1").arg(i));
    }
    EXPECT_EQ(read->GetAudioSystem()->GetVector(TAudio::Faders)->Size(), 1u);
}

TEST_F(AudioSystemTest, PoolDefaultViewReachesTheChannelsOfThatPool)
{
    TAudio* a = NewAudio();
    TKRObjectVec* pools = a->GetVector(TAudio::InputPools);
    auto* first = dynamic_cast<TInputPool*>(pools->InsertNew(BO_END_POS));
    auto* second = dynamic_cast<TInputPool*>(pools->InsertNew(BO_END_POS));
    ASSERT_TRUE(first && second);
    const quint32 firstID = first->GetID();
    // The pools need different IDs, otherwise the channels of one could not be told from those of
    // the other.
    ASSERT_NE(firstID, second->GetID());
    TFaderCh* inFirst = a->InsertFaderCh(0);
    TFaderCh* inSecond = a->InsertFaderCh(0);
    TFaderCh* inNone = a->InsertFaderCh(0);
    ASSERT_TRUE(inFirst && inSecond && inNone);
    inFirst->SetPropUInt32(QStringLiteral("Pool"), firstID);
    inSecond->SetPropUInt32(QStringLiteral("Pool"), second->GetID());
    ASSERT_EQ(inFirst->GetPropUInt32(QStringLiteral("Pool")), firstID);

    // The pool is passed as an ID provider. The view 7 must reach the one channel whose Pool
    // property names it, and neither the other pool's channel nor the one without a pool.
    a->SetPoolDefaultView(first->GetItemIDProvider(), 7);
    EXPECT_EQ(inFirst->GetPropUInt32(QStringLiteral("DefaultView")), 7u);
    EXPECT_EQ(inSecond->GetPropUInt32(QStringLiteral("DefaultView")), 0u);
    EXPECT_EQ(inNone->GetPropUInt32(QStringLiteral("DefaultView")), 0u);
    // Without a pool the call changes nothing: the channel keeps 7 and does not become 9.
    a->SetPoolDefaultView(nullptr, 9);
    EXPECT_EQ(inFirst->GetPropUInt32(QStringLiteral("DefaultView")), 7u);
}

TEST_F(AudioSystemTest, BusesAreCountedMixerByMixerProgramBusesFirst)
{
    TAudio* a = NewAudio();
    // Added as 2 and then 1 on purpose: the device lists its mixers by ascending key, so the
    // positions below start with mixer 1.
    device->AddMixer(2);
    device->AddMixer(1);
    struct Bus
    {
        quint32 vector;
        quint32 mixer;
    } const buses[] = {{TAudio::CleanFeeds, 1}, {TAudio::PgmBuses, 2}, {TAudio::PgmBuses, 1},
                       {TAudio::CleanFeeds, 2}, {TAudio::PgmBuses, 9}, {TAudio::PgmBuses, 1}};
    std::vector<IBlockObject*> made;
    for (const Bus& b : buses) {
        TKRObjectVec* vector = a->GetVector(b.vector);
        // A plain property object is enough here, as the test gives the bus nothing but an ID, a
        // label and a MixerID.
        auto* bus = new TPropObject(vector, vector->Size() + 1);
        vector->InsertElem(BO_END_POS, bus, false);
        bus->AddInt(QStringLiteral("MixerID"), b.mixer);
        made.push_back(bus);
    }
    // Mixer 1: its program buses (2, 5), then its clean feed (0); mixer 2 likewise (1, 3).
    // The bus of mixer 9, which the device does not have, has no position.
    const int expected[] = {2, 3, 0, 4, -1, 1};
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a->GetBusIndex(made[i]), expected[i]);
        // A bus without a position is left out of the reverse lookup; -1 turned into an unsigned
        // number would be a huge index.
        if (expected[i] >= 0) {
            EXPECT_EQ(a->GetBusByIndex(quint32(expected[i])), made[i]);
        }
    }
    // Five of the six buses have positions, 0 to 4, so 5 is the first one past the end.
    EXPECT_EQ(a->GetBusByIndex(5), nullptr);
    EXPECT_EQ(a->GetBusIndex(nullptr), -1);
}
