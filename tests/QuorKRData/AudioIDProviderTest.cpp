// Audio-ID providers: the free-range search, placing ranges in a device's
// roots, following references when a range changes format or device, and the
// stored form of a provider.
#include "AudioIDFixture.h"
#include "TraceLevel.h"
#include "TraceRecorder.h"

#include "AudioIDProvider.h"

#include "QuorClassBroker.h"
#include "TQuorInfoFormatter.h"

namespace krtest {
namespace {

// A network device's audio system holds four input ranges of its own (MIDI, VCA, Master PGM, Master AUX).
constexpr quint32 DeviceRanges = 4;

// Ranges for the search: first address and count.
class TRange : public TAudioIDProvider
{
public:
    // Has no parent and no device, so the range stands exactly where the test puts it, without a
    // search. For example, first 6 and count 2 cover addresses 6 and 7.
    TRange(quint32 first, quint32 count) : TAudioIDProvider(nullptr, nullptr, 0)
    {
        AssignRange(TAudioIDCreationInfo(AT_OUTPUTFCT, AF_7_1, count, false, first, 0, 0));
    }
};

// Picks out the lines written when a reference is moved, in the order of the moves. An empty list
// means that no move was traced.
QStringList Updating(const TraceRecorder& trace)
{
    QStringList lines;
    for (const auto& [id, text] : trace.lines)
        if (text.startsWith(QStringLiteral("Updating AudioID")))
            lines << text;
    return lines;
}

TEST(AudioRangeSearch, AlignsAndSkipsTakenRanges)
{
    // Taken addresses: a is 0 to 3, b is 6 to 7, c is 8 to 15, big is 0 to 0x7EFF and tail is
    // 0x7FF8 to 0x7FFD.
    TRange a(0, 4), b(6, 2), c(8, 8), big(0, 0x7F00), tail(0x7FF8, 6);
    struct Case
    {
        const char* what;
        quint32 start, n;
        std::vector<IAudioIDProvider*> ranges;
        bool found;
        quint32 expected;
    };
    // Candidates are multiples of the channel count. Six channels among a, b and c fail at 0, 6
    // and 12, since c reaches 15, and land on 18. For 0x200 channels beside big, 0x7E00 still
    // overlaps and the next multiple is 0x8000, past the end.
    const Case cases[] = {
        {"stereo asked at 5 lands on 6", 5, 2, {}, true, 6},
        {"six channels on a multiple of 6", 1, 6, {}, true, 6},
        {"after the taken ranges", 0, 2, {&a, &b, &c}, true, 4},
        {"six channels after them", 0, 6, {&a, &b, &c}, true, 18},
        {"mono fills the first gap", 0, 1, {&a, &b, &c}, true, 4},
        {"no room below the end", 0, 0x200, {&big}, false, 0x8000},
        {"the last channels fit exactly", 0x7F00, 0x100, {&big}, true, 0x7F00},
        {"never past 0x7FFF", 0x7FF0, 16, {&tail}, false, 0x8000},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        // The search takes the start as input and returns the address found through the same
        // variable, so it works on a copy of the constant table entry.
        quint32 start = t.start;
        EXPECT_EQ(TAudioIDProvider::FindFreeRange(start, t.n, t.ranges), t.found);
        if (t.found) {
            EXPECT_EQ(start, t.expected);
        }
    }
}

TEST_F(AudioIDTest, RangesArePlacedInTheDevicesRoots)
{
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSource source(device, {Mono(AT_OUTPUTFCT), TAudioIDCreationInfo(AT_PGMBUS, AF_STEREO, 2, false),
                                 TAudioIDCreationInfo(AT_FIXEDPROC, AF_5_1, 6, false), Mono(AT_OUTPUTFCT, true),
                                 TAudioIDCreationInfo(AT_MIDI, AF_7_1, 16, false),
                                 TAudioIDCreationInfo(AT_VCA_FADER, AF_7_1, 8, false),
                                 TAudioIDCreationInfo(AT_MASTER_PGM, AF_7_1, 4, false),
                                 TAudioIDCreationInfo(AT_MASTER_AUX, AF_7_1, 4, false)});
    // Address 0 is taken by the mono range, so the stereo range is rounded up from 1 to 2, and the
    // six-channel range goes to the next free multiple of 6. The fourth range starts at 0 again
    // because outputs have a root of their own. The last four kinds land at 0x7C00 and above.
    const quint32 expected[] = {0, 2, 6, 0, 0x7F00, 0x7C00, 0x7E00, 0x7D00};
    ASSERT_EQ(source.GetProviderCount(), std::size(expected));
    for (quint32 i = 0; i < source.GetProviderCount(); ++i) {
        SCOPED_TRACE(i);
        IAudioIDProvider* p = source.GetProvider(i);
        EXPECT_EQ(p->GetFirstAddress(), expected[i]);
        // Provider IDs count from 1 while the index counts from 0.
        EXPECT_EQ(p->AsBO()->GetID(), i + 1);
        EXPECT_EQ(p->GetFirstAudioIDWord() >> 24, 5u);
        EXPECT_EQ(p->GetProvidingObject(), static_cast<IBlockObject*>(&source));
    }
    // Channel k of a range is its first audio ID plus k; a channel past the format is channel 0.
    EXPECT_EQ(source.GetAudioID(1, 1)->GetValue(), 0x05400003u);
    EXPECT_EQ(source.GetAudioID(1, 5)->GetValue(), 0x05400002u);
    // The output range has address 0 like the first input range; bit 0x8000 keeps their audio IDs
    // apart.
    EXPECT_EQ(source.GetAudioID(3, 0)->GetValue(), 0x05008000u);
    // Seven of the eight records are inputs and join the device's own four ranges; the single
    // output is alone in the other root.
    EXPECT_EQ(device->GetRootAudioProvider(false)->GetSubProviderCount(), DeviceRanges + 7u);
    EXPECT_EQ(device->GetRootAudioProvider(true)->GetSubProviderCount(), 1u);
    EXPECT_EQ(device->GetAudioIDProviderList()->size(), DeviceRanges + 10u);
    EXPECT_EQ(source.GetProvider(4)->GetKindName(), QStringLiteral("MIDI"));
}

TEST_F(AudioIDTest, ARangeWithoutRoomIsRefusedAndTraced)
{
    auto* device = AddDevice<TNetDevice>(5);
    // Up to the audio system's own ranges from 0x7C00 on.
    TAudioSource big(device, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 0x7C00, false)}, 1);
    // Made after the big range is in place, so the first recorded line belongs to the refusal.
    TraceRecorder trace;
    // The big range covers 0 to 0x7BFF and the device's own ranges follow from 0x7C00, which
    // leaves no gap of 0x200 channels.
    TAudioSource late(device, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 0x200, false)}, 2);
    IAudioIDProvider* p = late.GetProvider(0);
    // The provider object still exists after a refusal, but with kind 0 and no channels, so
    // callers have to check these and not the pointer.
    EXPECT_EQ(p->GetKind(), 0u);
    EXPECT_EQ(p->GetChannelCount(), 0u);
    ASSERT_FALSE(trace.lines.isEmpty());
    EXPECT_EQ(trace.lines.front().first, 0x2003u);
    EXPECT_EQ(device->GetRootAudioProvider(false)->GetSubProviderCount(), DeviceRanges + 1u);
}

TEST_F(AudioIDTest, ReferencesFollowAFormatChange)
{
    TraceLevel level;
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSource bus(device, {TAudioIDCreationInfo(AT_PGMBUS, AF_STEREO, 2, false)});
    TAudioSink left(device, 2), right(device, 3);
    left.source.SetFromAudioID(*bus.GetAudioID(0, 0));
    right.source.SetFromAudioID(*bus.GetAudioID(0, 1));
    // The phase is bit 0x00010000 of the reference's value, so the right reference now reads
    // 0x05410001.
    right.source.SetPhase(true);
    IAudioIDProvider* p = bus.GetProvider(0);

    TraceRecorder trace;
    // Stereo to mono: the right channel moves onto channel 0; the phase stays.
    ASSERT_TRUE(p->SetFormat(AF_MONO));
    EXPECT_EQ(p->GetFirstAddress(), 0u);
    EXPECT_EQ(left.source.GetValue(), 0x05000000u);
    EXPECT_EQ(right.source.GetValue(), 0x05010000u);
    // The old value in both lines is the range's first audio ID, not the right reference's own
    // 0x05410001. The new value does include its phase bit.
    EXPECT_EQ(Updating(trace), (QStringList{QStringLiteral("Updating AudioID 05400000 -> 05000000"),
                                            QStringLiteral("Updating AudioID 05400000 -> 05010000")}));

    // Mono to stereo: to the preferred sub-channel, or left where it is with 255.
    right.source.SetPreferredSubChannel(1);
    // Both preferences have to be set before the format changes, since they decide where each
    // reference goes during that change.
    left.source.SetPreferredSubChannel(255);
    ASSERT_TRUE(p->SetFormat(AF_STEREO));
    EXPECT_EQ(left.source.GetValue(), 0x05400000u);
    // Read from the top: device 5, stereo with the phase bit, and address 1 for sub-channel 1.
    EXPECT_EQ(right.source.GetValue(), 0x05410001u);
}

TEST_F(AudioIDTest, InitialisingAndSevenOneRangesMoveNoReferences)
{
    TraceLevel level;
    auto* device = AddDevice<TNetDevice>(5);
    TraceRecorder trace;
    TAudioSource midi(device, {TAudioIDCreationInfo(AT_MIDI, AF_7_1, 16, false),
                               TAudioIDCreationInfo(AT_OUTPUTFCT, AF_MONO, 1, false)});
    TAudioSink sink(device);
    sink.source.SetFromAudioID(*midi.GetAudioID(0, 3));
    // The same records as in the constructor, so the ranges have no reason to change place or
    // format when they are set up again.
    const std::vector<TAudioIDCreationInfo> records{TAudioIDCreationInfo(AT_MIDI, AF_7_1, 16, false),
                                                    TAudioIDCreationInfo(AT_OUTPUTFCT, AF_MONO, 1, false)};
    midi.GetProviders()->InitProviders(records.data(), 2, device);
    EXPECT_TRUE(Updating(trace).isEmpty());
    // A 7.1 range is never the same provider as its references: rebuilding does not retarget them.
    midi.GetProviders()->RebuildProviders(records.data(), 2, device);
    EXPECT_TRUE(Updating(trace).isEmpty());
    // The MIDI range starts at 0x7F00 and channel 3 adds 3. The value is the same after both the
    // second initialising and the rebuild.
    EXPECT_EQ(sink.source.GetValue(), 0x05C07F03u);
}

TEST_F(AudioIDTest, MovingAnOwnerToAnotherDeviceClearsItsReferences)
{
    auto* first = AddDevice<TNetDevice>(5);
    auto* second = AddDevice<TNetDevice>(6);
    TAudioSource source(first, {Mono(AT_OUTPUTFCT), Mono(AT_OUTPUTFCT)});
    TAudioSink a(first, 2), b(first, 3);
    a.source.SetFromAudioID(*source.GetAudioID(0, 0));
    b.source.SetFromAudioID(*source.GetAudioID(1, 0));
    // The first range holds address 0, so the second range, and the reference to it, is at address
    // 1.
    ASSERT_EQ(b.source.GetValue(), 0x05000001u);
    std::vector<TAudioID*> refs;
    source.GetProvider(0)->CollectReferences(refs, true);
    // Compares pointers: the list has to hold the sink's own reference object, and nothing that
    // belongs to the second range.
    EXPECT_EQ(refs, std::vector<TAudioID*>{&a.source});
    EXPECT_TRUE(source.GetProvider(1)->IsReferenced(true));

    ASSERT_TRUE(source.GetProvider(0)->SetDevice(second, true));
    EXPECT_EQ(a.source.GetValue(), 0u);
    EXPECT_EQ(b.source.GetValue(), 0x05000001u); // another range's reference stays
    EXPECT_EQ(source.GetProvider(0)->GetFirstAudioIDWord() >> 24, 6u);
    // The moved range leaves one root and joins the other: the second device has its own 4 plus 1,
    // and the first has 4 plus 2 less 1.
    EXPECT_EQ(second->GetRootAudioProvider(false)->GetSubProviderCount(), DeviceRanges + 1u);
    EXPECT_EQ(first->GetRootAudioProvider(false)->GetSubProviderCount(), DeviceRanges + 1u);
}

TEST_F(AudioIDTest, StoredFormIsTheTwoWordsAndTheParentIsFoundAfterLoading)
{
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSource source(device, {Mono(AT_OUTPUTFCT), TAudioIDCreationInfo(AT_PGMBUS, AF_STEREO, 2, false)});
    // Starts without ranges. Two unassigned providers are then inserted, to be filled from stored
    // values and not from creation records.
    TAudioSource copy(device, {}, 7);
    copy.GetProviders()->InsertNew(quint32(-1));
    copy.GetProviders()->InsertNew(quint32(-1));
    // Through the providers' stored values: DataAddr and DataInfo only.
    for (quint32 i = 0; i < 2; ++i) {
        TAudioIDProvider* from = source.GetProviders()->GetProviderAt(i);
        TAudioIDProvider* to = copy.GetProviders()->GetProviderAt(i);
        to->CopyFrom(from, nullptr);
    }
    TAudioIDProvider* loaded = copy.GetProviders()->GetProviderAt(1);
    // The copy keeps device 5 and first address 2 although the source still holds that range, so
    // stored addresses are taken as they are and not searched anew.
    EXPECT_EQ(loaded->GetFirstAudioIDWord(), 0x05400002u);
    EXPECT_EQ(loaded->GetInfoWord(), 0x00020002u);
    // After the read each joined the device's root again.
    EXPECT_EQ(device->GetRootAudioProvider(false)->GetSubProviderCount(), DeviceRanges + 4u);
}

} // namespace
} // namespace krtest

namespace krtest {
namespace {

TEST_F(AudioIDTest, TheFactoryMakesUnassignedProviders)
{
    auto* device = AddDevice<TNetDevice>(5);
    // No records are given: the source only supplies the provider list that serves as parent.
    TAudioSource source(device, {});
    TQuorClassInfo* info = nullptr;
    const TQuorClassID& id = TAudioIDProvider::ClassID;
    // The unique pointer owns the new object; the cast pointer below only borrows it.
    std::unique_ptr<IQuorClass> made(GetQuorClassBroker()->CreateObject(&id, source.GetProviders(), info, 0));
    auto* provider = dynamic_cast<TAudioIDProvider*>(made.get());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetKind(), 0u);
    EXPECT_EQ(provider->GetChannelCount(), 0u);
    // The device is known although no range was assigned, since it follows from the parent passed
    // to the broker.
    EXPECT_EQ(provider->GetDevice(), device);
}

} // namespace
} // namespace krtest
