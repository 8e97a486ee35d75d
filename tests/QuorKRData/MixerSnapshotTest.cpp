// Mixer snapshot channels and mixer snapshots: mapping a channel into one
// mixer, removing it, which entries count as another channel's, the label a
// snapshot never keeps, and the snapshots a new mixer marks loadable.
#include "IOUnitFixture.h"
#include "StreamForms.h"

#include "MixerSnapshot.h"
#include "MixerSnapshotChannel.h"
#include "KRProject.h"
#include "SnapshotPosition.h"
#include "VirtualMixer.h"

#include "QuorMemoryStream.h"
#include "IItemIDProvider.h"

#include <vector>

using namespace krtest;

namespace {

// Copies the entries into a vector that can be compared whole. The index is the mixer, the value
// the channel mapped into it, and 0 means none.
std::vector<quint16> Entries(TMixerSnapshotChannel& channel)
{
    std::vector<quint16> list;
    for (quint32 i = 0; i < channel.GetChannelIDs()->Size(); ++i)
        list.push_back((*channel.GetChannelIDs())[i]);
    return list;
}

void Fill(TMixerSnapshotChannel& channel, const std::vector<quint16>& entries)
{
    // Going through a count of 0 drops the entries of the case before, so that each case starts
    // from its own list alone.
    channel.SetMixerCount(0);
    channel.SetMixerCount(quint32(entries.size()));
    for (quint32 i = 0; i < entries.size(); ++i)
        (*channel.GetChannelIDs())[i] = entries[i];
}

// Adds nothing to the unit fixture; it groups the snapshot tests under one name.
class MixerSnapshotTest : public IOUnitTest
{
};

TEST_F(MixerSnapshotTest, AChannelIsMappedIntoOneMixerOnly)
{
    // In the first case mixer 3 lies past the two entries, so the list grows to four. In the
    // second, setting mixer 1 clears the 7 held for mixer 3. In the third an empty list grows to
    // one entry.
    struct Case
    {
        std::vector<quint16> before;
        quint32 channel;
        quint32 mixer;
        std::vector<quint16> after;
    } const cases[] = {
        {{0, 0}, 5, 3, {0, 0, 0, 5}},
        {{0, 0, 0, 7}, 5, 1, {0, 5, 0, 0}},
        {{}, 300, 0, {300}},
    };
    TMixerSnapshotChannel channel(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Fill(channel, c.before);
        channel.SetMixerChannel(c.channel, c.mixer);
        EXPECT_EQ(Entries(channel), c.after);
    }
}

TEST_F(MixerSnapshotTest, RemovingAndTellingOtherChannels)
{
    TMixerSnapshotChannel channel(nullptr);
    Fill(channel, {5, 0, 5});
    // Clears each entry that holds the channel, here the first and the third, and keeps the list's
    // length, so the other mixers keep their index.
    channel.RemoveChannel(5);
    EXPECT_EQ(Entries(channel), (std::vector<quint16>{0, 0, 0}));
    struct Case
    {
        std::vector<quint16> entries;
        quint32 channel;
        // Entries of 0 do not count as another channel. The pair 300 and 44 guards the full width:
        // 300 is 0x12C, whose low byte is 44, so comparing single bytes would take them for the
        // same channel.
        bool other;
    } const cases[] = {
        {{0, 5, 0}, 5, false}, {{0, 7}, 5, true}, {{0, 0}, 5, false}, {{300}, 44, true}, {{300}, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Fill(channel, c.entries);
        EXPECT_EQ(channel.MapsOtherChannel(c.channel), c.other);
    }
}

TEST_F(MixerSnapshotTest, ASnapshotNeverKeepsALabelAndKeepsItsGroups)
{
    TKRObjectVec* snapshots = dynamic_cast<TKRObjectVec*>(device->GetMixerSnapshotList());
    ASSERT_NE(snapshots, nullptr);
    auto* snapshot = dynamic_cast<TMixerSnapshot*>(snapshots->InsertNew(BO_END_POS));
    ASSERT_NE(snapshot, nullptr);
    snapshot->SetID(1, sidQuiet);
    // This label is set only to be lost: it reads empty at the end of the test, and the copies
    // read back have none either.
    snapshot->GetLabelValue()->SetText(QStringLiteral("Morning"));
    ASSERT_EQ(snapshot->SetPropUInt32(QStringLiteral("AuthGroup"), 0x0081), 1);
    // One bit for each mixer ID: 0x6 is mixers 1 and 2.
    ASSERT_EQ(snapshot->SetPropUInt32(QStringLiteral("LoadableTo"), 0x6), 1);
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TQuorMemoryStream stream(1 << 16);
        {
            auto writer = c.make(&stream);
            ASSERT_LT(writer->Write(u"MXSNAP", snapshot), iosError);
        }
        // Reading starts where writing began; without this the reader would start at the end.
        stream.seek(0);
        TMixerSnapshot back(snapshots);
        // Labelled beforehand, so that an empty label afterwards shows that reading clears it and
        // not merely leaves it alone.
        back.GetLabelValue()->SetText(QStringLiteral("Evening"));
        {
            auto reader = c.make(&stream);
            ASSERT_LT(reader->Read(u"MXSNAP", &back), iosError);
        }
        EXPECT_EQ(back.GetLabelValue()->GetText(), QString());
        EXPECT_EQ(back.GetPropUInt32(QStringLiteral("AuthGroup")), 0x0081u);
        EXPECT_EQ(back.GetPropUInt32(QStringLiteral("LoadableTo")), 0x6u);
    }
    EXPECT_EQ(snapshot->GetLabelValue()->GetText(), QString());
}

TEST_F(MixerSnapshotTest, ANewMixerMarksItsSnapshotsLoadable)
{
    TKRObjectVec* snapshots = dynamic_cast<TKRObjectVec*>(device->GetMixerSnapshotList());
    ASSERT_NE(snapshots, nullptr);
    // 20 snapshots reach past the last block checked, 13 to 18, so that 19 and 20 show where the
    // marking ends.
    for (quint32 id = 1; id <= 20; ++id) {
        IBlockObject* made = snapshots->InsertNew(BO_END_POS);
        ASSERT_NE(made, nullptr);
        made->SetID(id, sidQuiet);
        // Cleared, so that only what the mixers mark shows.
        ASSERT_GE(dynamic_cast<IKRObject*>(made)->AsPropertyManager()->SetPropUInt32(QStringLiteral("LoadableTo"), 0), 0);
    }
    std::vector<TVirtualMixer*> mixers;
    for (int i = 0; i < 3; ++i)
        mixers.push_back(dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer()));
    ASSERT_TRUE(mixers[0] && mixers[1] && mixers[2]);
    for (quint32 id = 1; id <= 20; ++id) {
        SCOPED_TRACE(id);
        const quint32 bits = snapshots->GetKRObjectByID(id)->AsPropertyManager()->GetPropUInt32(QStringLiteral("LoadableTo"));
        // The bit is chosen by the mixer's own ID and not by its place in the vector.
        const auto has = [bits](TVirtualMixer* mixer) { return (bits >> mixer->GetItemIDProvider()->GetID()) & 1; };
        // The first mixer marks all 20 snapshots; the second and third mark only a block of six
        // each, 7 to 12 and 13 to 18.
        EXPECT_EQ(has(mixers[0]), 1u);
        EXPECT_EQ(has(mixers[1]), id >= 7 && id <= 12 ? 1u : 0u);
        EXPECT_EQ(has(mixers[2]), id >= 13 && id <= 18 ? 1u : 0u);
    }
}

// The device's set-up positions: made once per ID, dropped only while they allow nothing, read
// back by every stream form with what they allow.
TEST_F(MixerSnapshotTest, SetUpPositionsAreMadeOnceDroppedWhenEmptyAndStored)
{
    IKRObject* made = device->GetOrCreateSnapshotPosition(0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->AsBO()->GetID(), 0u);
    // Asking again gives the same object, so the call can be repeated without making a second
    // position.
    EXPECT_EQ(device->GetOrCreateSnapshotPosition(0), made);
    auto* position = dynamic_cast<ISnapshotPosition*>(made);
    ASSERT_NE(position, nullptr);
    ASSERT_TRUE(position->SetAllowed(3, true));
    ASSERT_TRUE(position->SetAllowed(200, true));
    // Position 0 allows 3 and 200, so this call must leave it in place.
    device->RemoveSnapshotPositionIfUnused(0);
    EXPECT_EQ(device->GetSnapshotPositionList()->GetByID(0), made->AsBO());
    // Nothing is allowed here, which makes position 4 the one that the next call drops.
    auto* unused = dynamic_cast<ISnapshotPosition*>(device->GetOrCreateSnapshotPosition(4));
    ASSERT_NE(unused, nullptr);
    device->RemoveSnapshotPositionIfUnused(4);
    EXPECT_EQ(device->GetSnapshotPositionList()->GetByID(4), nullptr);
    // Unknown IDs are no fault.
    device->RemoveSnapshotPositionIfUnused(9);

    ForEachFormReadBack(device, [](TNetDevice* read) {
        // The stored position and the position 1 that every read device has.
        ASSERT_EQ(read->GetSnapshotPositionList()->Size(), 2u);
        // Position 1 was not made by this test, so the size of 2 checked before does not mean two
        // stored positions.
        ASSERT_NE(read->GetSnapshotPositionList()->GetByID(1), nullptr);
        auto* back = dynamic_cast<ISnapshotPosition*>(read->GetSnapshotPositionList()->GetByID(0));
        ASSERT_NE(back, nullptr);
        // Takes both allowed numbers, the neighbour 4 and the two ends of the byte range, so that
        // a shifted or shortened set would show.
        for (quint32 n : {0u, 3u, 4u, 200u, 255u})
            EXPECT_EQ(back->IsAllowed(quint8(n)), n == 3 || n == 200) << n;
    });
}

} // namespace
