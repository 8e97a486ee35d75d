// Audio references: the bit layout and stored bytes, the fixed tables, setting
// values, finding the provider of an address, display names, validation and
// correction.
#include "AudioIDFixture.h"
#include "OutputRouting.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "Selector.h"
#include "Key.h"
#include "ChannelTestHelpers.h"
#include "FaderCh.h"
#include "FixedProc.h"
#include "IOChannel.h"
#include "KRObjectVec.h"
#include "FakeProjectObjects.h"
#include "TraceRecorder.h"
#include "ValuePresentation.h"
#include "DeviceLink.h"
#include "WizardData.h"
#include "Clipboard.h"
#include "ExtraData.h"

#include <optional>

#include "QuorClassBroker.h"
#include "QuorResultInfo.h"

namespace krtest {
namespace {

// One literal carries each field. The top byte 0x05 is the device, 0x00400000 is format 1
// (stereo), 0x00010000 the phase, 0x00008000 the output flag, and the low 15 bits hold address
// 0x12. The other literals in these tests are built the same way.
TEST(AudioIDValue, BitFieldsTextAndStoredBytes)
{
    // Device 5, format stereo, phase, output, address 0x12.
    TAudioID id(0x05418012u, 1);
    EXPECT_EQ(id.GetAddress(), 0x12u);
    EXPECT_TRUE(id.IsOutput());
    EXPECT_TRUE(id.GetPhase());
    EXPECT_EQ(id.GetFormat(), quint32(AF_STEREO));
    EXPECT_EQ(id.GetDeviceID(), 5u);
    EXPECT_EQ(id.GetTypeName(), QStringLiteral("uint"));
    EXPECT_EQ(id.GetText(), QStringLiteral("0x05418012"));

    // A value is stored most significant byte first, so 0x05418012 leaves as 05 41 80 12. The
    // comparison goes through the pointer BeginIO returns, not through the buffer handed in.
    quint8 buffer[4] = {};
    bool big = false;
    const quint8* bytes = id.BeginIO(nullptr, false, big, buffer, 4);
    const quint8 expected[4] = {0x05, 0x41, 0x80, 0x12};
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), 4), QByteArray(reinterpret_cast<const char*>(expected), 4));

    // Reading takes the same byte order: 07 C0 00 2A becomes 0x07C0002A. The two top bits of the
    // second byte are both set, which gives format 3, the 7.1 one. SetText then takes back the
    // hexadecimal form that GetText writes.
    TAudioID read(0u, 1);
    const quint8 stored[4] = {0x07, 0xC0, 0x00, 0x2A};
    read.EndIO(nullptr, false, false, true, const_cast<quint8*>(stored));
    EXPECT_EQ(read.GetValue(), 0x07C0002Au);
    EXPECT_EQ(read.GetFormat(), quint32(AF_7_1));
    EXPECT_TRUE(read.SetText(QStringLiteral("0x0100ABCD")));
    EXPECT_EQ(read.GetValue(), 0x0100ABCDu);

    // The type code and class ID are written out literally instead of being taken from the class,
    // so a change to either shows up here.
    TQuorAudioIDDef def;
    EXPECT_EQ(def.GetTypeCode(), 29);
    EXPECT_EQ(*def.GetClassID(), TQuorClassID(0x79344FFD, 0x4B82, 0x4E16, 0xBF, 0x72, 0xFF, 0x0F, 0xA0, 0x0C, 0xC3, 0xFA));
}

TEST(AudioIDValue, ChannelAndKindNameTables)
{
    // Both name tables are compared by position, because the position is the channel's number
    // within its range. Index 3 must stay LFE, for instance, as the display names further down
    // rely on it.
    const char16_t* shortNames[] = {u"L", u"R", u"C", u"LFE", u"Ls", u"Rs", u"Lc", u"Rc"};
    const char16_t* longNames[] = {u"Left", u"Right", u"Center", u"LFE", u"Left Surround", u"Right Surround",
                                   u"Left center", u"Right center"};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(QString::fromUtf16(AudioChannelNames[i].Short), QString::fromUtf16(shortNames[i]));
        EXPECT_EQ(QString::fromUtf16(AudioChannelNames[i].Long), QString::fromUtf16(longNames[i]));
    }
    // The order matters as much as the spelling: a name inserted in the middle would shift the
    // ones behind it. Index 0 is the name for no assignment.
    const char* kinds[] = {"Unassigned", "PFL", "PgmBus", "AuxBus", "MonitorBus", "RotMonSel",
                           "SingleRotMonSel", "OutputFct", "CleanFeed", "SuperOutputFct", "MIDI", "Master Pgm",
                           "Master Aux", "FixedProc", "GlobalPool", "PreFader", "Selector", "Talkback Output",
                           "SwitchInsert", "VCAFader", "Downmix"};
    // The index is streamed into the failure message, because a mismatch alone would not say which
    // entry moved.
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(QString::fromUtf16(AudioProviderKindNames[i]), QString::fromLatin1(kinds[i])) << i;
    // Indexed by format: mono 1, stereo 2, 5.1 6. The entry for 7.1 is 0, so the table gives no
    // count for it; the 7.1 ranges in these tests state their own, 8 or 16.
    EXPECT_EQ(AudioFormatChannels, (std::array<quint32, 4>{1, 2, 6, 0}));
}

// SetValue and SetPhase return whether the stored word changed, so a false here means the call had
// no effect, not that it was refused.
TEST_F(AudioIDTest, SettingAValueKeepsThePhaseAndIgnoresRepeats)
{
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSink sink(device);
    TAudioID& s = sink.source;
    EXPECT_EQ(s.GetProject(), project.get());
    // Constructing the sink is enough to enter its value, by address, in the project's registered
    // set 2. Other tests count this entry.
    EXPECT_EQ(project->GetRegisteredValues(2)->count(&s), 1u);

    // The word goes from 0x05000010 to 0x05010010 with the phase set, and the next SetValue yields
    // 0x05010020: the phase bit survives although the new number does not contain it. Zero is the
    // exception and takes the phase with it.
    EXPECT_TRUE(s.SetValue(0x05000010u));
    EXPECT_TRUE(s.SetPhase(true));
    EXPECT_FALSE(s.SetPhase(true));
    // A new source keeps the reference's phase.
    EXPECT_TRUE(s.SetValue(0x05000020u));
    EXPECT_EQ(s.GetValue(), 0x05010020u);
    // The same value again is no change.
    EXPECT_FALSE(s.SetValue(0x05010020u));
    // Clearing clears the whole word.
    EXPECT_TRUE(s.SetValue(0));
    EXPECT_EQ(s.GetValue(), 0u);
}

TEST_F(AudioIDTest, ProviderOfAnAddressIsTheSmallestCoveringRange)
{
    auto* device = AddDevice<TNetDevice>(5);
    // Two 7.1 ranges of equal size over the same addresses, then a mono range inside them.
    TAudioSource wide(device, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 8, false)}, 1);
    // The extra arguments make this range keep its relative address, so it starts at 0 on top of
    // the first one instead of following it at 8. That overlap is what creates the tie to be
    // decided.
    TAudioSource wide2(device, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 8, false, 0, 0, 1)}, 2);
    // The mono range gets address 8, the first one past the two eight-channel ranges, which cover
    // 0 to 7.
    TAudioSource mono(device, {Mono(AT_OUTPUTFCT)}, 3);
    const IAudioIDProvider* w = wide.GetProvider(0);
    const IAudioIDProvider* w2 = wide2.GetProvider(0);
    const IAudioIDProvider* m = mono.GetProvider(0);
    // The expected providers below depend on this layout, so the test stops here if the addresses
    // came out differently.
    ASSERT_EQ(w->GetFirstAddress(), 0u);
    ASSERT_EQ(w2->GetFirstAddress(), 0u); // kept its relative address
    ASSERT_EQ(m->GetFirstAddress(), 8u);

    TAudioSink sink(device);
    struct Case
    {
        quint32 value;
        const IAudioIDProvider* expected;
    };
    // The root covers the whole device, so it is found only where no smaller range fits: address 8
    // belongs to the mono range, 9 falls back to the root. With 0x7FFF channels the root's last
    // address is 0x7FFE, which leaves 0x7FFF without a provider.
    const Case cases[] = {
        {0x05000003u, w2},                                 // equal 7.1 ranges: the later in the list
        {0x05000008u, m},                                  // the mono range, not the device's root
        {0x05000009u, device->GetRootAudioProvider(false)}, // only the root covers it
        {0x05008009u, device->GetRootAudioProvider(true)},  // outputs search the output ranges
        {0x05007FFFu, nullptr},                             // past the root's 0x7FFF channels
        {0x09000001u, nullptr},                             // no such device
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Start from zero, since SetValue carries over the phase of the previous case.
        sink.source.Clear();
        sink.source.SetValue(c.value);
        EXPECT_EQ(sink.source.FindProvider(), c.expected);
    }
}

// Validate returns 1 for a value that may stay and a negative code for the reason it may not. Fix
// returns 0 when it leaves the value, 1 when it clears it and files a message, and 2 when it
// clears it and just traces.
TEST_F(AudioIDTest, ValidationCodesAndCorrections)
{
    // The sink sits under device 5. Device 6 exists but is foreign to it, and device 11 is of a
    // class that gives a result of its own, so known, foreign, unsupported and absent devices can
    // be told apart.
    auto* device = AddDevice<TNetDevice>(5);
    AddDevice<TNetDevice>(6);
    AddDevice<TUnsupportedDevice>(11);
    TAudioSink sink(device);
    TAudioID& s = sink.source;
    struct Case
    {
        quint32 value;
        int code;
        int fixed;
        const char* message;
    };
    // The codes separate the stages of the lookup. Device byte 0x21 is 33, which is not in the
    // project (-4); 0x05007FFF names a present device but an address no range covers (-2);
    // 0x06000004 resolves, yet belongs to another device (-3).
    const Case cases[] = {
        {0, 1, 0, nullptr},
        {0x00000004u, 1, 0, nullptr}, // device byte 0: no device meant
        {0x05000004u, 1, 0, nullptr},
        {0x21000004u, -4, 1, "AudioID (unknown) (21000004) refers to an unknown device with ID 33 (Cleared)"},
        {0x05007FFFu, -2, 1, "AudioID (unknown) (05007fff) does not exist (Cleared)"},
        {0x06000004u, -3, 1, "AudioID (unknown) (06000004) is not accepted here (Cleared)"},
        {0x05008004u, -3, 1, "AudioID (unknown) (05008004) is not accepted here (Cleared)"}, // an output
        {0x0B000004u, -1, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // SetValue stores the number without judging it, which is how an unacceptable reference
        // gets into the sink for Validate to report.
        s.Clear();
        s.SetValue(c.value);
        EXPECT_EQ(s.Validate(), c.code);
        TQuorResultInfo record(nullptr);
        // The recorder has to exist before Fix runs. Being new in each round, its last line comes
        // from this case.
        TraceRecorder trace;
        EXPECT_EQ(s.Fix(&record, 0), c.fixed);
        // A correction does not look for a substitute: both kinds empty the reference completely.
        if (c.fixed != 0) {
            EXPECT_EQ(s.GetValue(), 0u);
        }
        if (c.message) {
            EXPECT_EQ(record.GetMessage(nullptr), QString::fromLatin1(c.message));
            EXPECT_EQ(record.GetSeverity(), 3);
        }
        // Result 2 is the case of device 11. The result record stays out of it, so the trace is
        // the one place where the message can be checked.
        if (c.fixed == 2) {
            // Traced as an error, nothing filed.
            ASSERT_FALSE(trace.lines.isEmpty());
            EXPECT_EQ(trace.lines.back().first, 0x2002u);
            EXPECT_TRUE(trace.lines.back().second.endsWith(QStringLiteral("is not longer valid (Cleared)")));
        }
    }
}

TEST_F(AudioIDTest, DisplayNamesOfChannelsAndFixedKinds)
{
    auto* device = AddDevice<TNetDevice>(5);
    device->SetLabel(QStringLiteral("Core"));
    // The three ranges are addressed below as GetAudioID(range, channel), both counted from 0.
    TAudioSource bus(device, {TAudioIDCreationInfo(AT_PGMBUS, AF_STEREO, 2, false),
                              TAudioIDCreationInfo(AT_FIXEDPROC, AF_5_1, 6, false),
                              TAudioIDCreationInfo(AT_MIDI, AF_7_1, 16, false)});
    bus.SetLabel(QStringLiteral("Pgm")); // outside a vector its number is 0
    TAudioSink sink(device);
    TAudioID& s = sink.source;

    // Channel 1 of the stereo range is the right one. The second argument of GetDisplayName adds
    // the channel suffix and the third the device label. The full name describes the range as a
    // whole, so it ends in the format and not in R.
    s.SetFromAudioID(*bus.GetAudioID(0, 1));
    EXPECT_EQ(s.GetDisplayName(false, true, false, false), QStringLiteral("SRC 0 Pgm R"));
    EXPECT_EQ(s.GetDisplayName(false, false, true, false), QStringLiteral("Core.SRC 0 Pgm"));
    EXPECT_EQ(s.GetFullDisplayName(false, true, false), QStringLiteral("Core.SRC 0 Pgm (Stereo)"));

    // The suffix follows the channel's offset within its own range, not its address on the device.
    // It therefore starts again at L, although the stereo range comes before.
    const char* surround[] = {"L", "R", "C", "LFE", "Ls", "Rs"};
    for (quint32 k = 0; k < 6; ++k) {
        s.SetFromAudioID(*bus.GetAudioID(1, k));
        EXPECT_EQ(s.GetDisplayName(false, true, false, false),
                  QStringLiteral("SRC 0 Pgm %1").arg(QString::fromLatin1(surround[k])));
    }
    // Channel 2 is the third of the sixteen, hence the name MIDI 3. This kind is named by number
    // alone, and the label of the providing object does not appear.
    s.SetFromAudioID(*bus.GetAudioID(2, 2));
    EXPECT_EQ(s.GetAddress(), 0x7F02u);
    EXPECT_EQ(s.GetDisplayName(false, true, false, false), QStringLiteral("MIDI 3")); // no suffix on 7.1

    // An empty reference and one that cannot be resolved have different names. Device byte 0x2A is
    // 42, which this project does not have.
    TAudioSink other(device, 3);
    EXPECT_EQ(other.source.GetDisplayName(false, false, false, false), QStringLiteral("STR_UNASSIGNED"));
    other.source.SetValue(0x2A000001u);
    EXPECT_EQ(other.source.GetDisplayName(false, false, false, false), QStringLiteral("(unknown)"));
}

// Partners are found by their neighbourhood in the container, so the order of insertion decides
// which mono object counts as the right half.
TEST_F(AudioIDTest, FullNamesOfPairedMonoObjectsNameTheirPartner)
{
    auto* device = AddDevice<TNetDevice>(5);
    device->SetLabel(QStringLiteral("Core"));
    // Two mono output functions side by side in one container, and a fixed processing.
    TKRObjectVec functions(&TKRObjectVec::ClassID, device, 9, u"Vector", 0);
    auto* left = new TAudioSource(&functions, {Mono(AT_OUTPUTFCT)}, 1);
    auto* right = new TAudioSource(&functions, {Mono(AT_OUTPUTFCT)}, 2);
    // The index quint32(-1) is the largest possible and appends the element, which puts left
    // before right.
    functions.InsertElem(quint32(-1), left, false);
    functions.InsertElem(quint32(-1), right, false);
    left->SetLabel(QStringLiteral("Left"));
    right->SetLabel(QStringLiteral("Right"));
    TAudioSource fixed(device, {TAudioIDCreationInfo(AT_FIXEDPROC, AF_5_1, 6, false)}, 3);
    fixed.SetLabel(QStringLiteral("Proc"));
    TAudioSink sink(device);
    TAudioID& s = sink.source;

    // The name of a single mono channel has no partner in it; the full name joins both halves with
    // a plus sign.
    s.SetFromAudioID(*left->GetAudioID(0, 0));
    const QString l = s.GetDisplayName(false, false, false, false);
    EXPECT_EQ(s.GetFullDisplayName(false, false, false),
              l + " + " + right->GetAudioID(0, 0)->GetDisplayName(false, false, false, false));
    // Guards the comparison above: if both objects had the same name, a wrong partner would go
    // unnoticed.
    EXPECT_NE(l, right->GetAudioID(0, 0)->GetDisplayName(false, false, false, false));
    // The device label is put before the pair once, not before both halves.
    EXPECT_EQ(s.GetFullDisplayName(false, true, false).count(QStringLiteral("Core.")), 1);
    // The partner is written into a copy that the caller supplies. Detached provides one without
    // touching the sink's own reference.
    TAudioID partner = s.Detached();
    EXPECT_TRUE(s.GetNextChannelAudioID(partner));
    EXPECT_EQ(partner.GetValue(), right->GetAudioID(0, 0)->GetValue());

    // The last of the row has no partner: its right half shows as unassigned.
    s.SetFromAudioID(*right->GetAudioID(0, 0));
    // The result is true here as well, although nothing follows. A caller has to look at the
    // value, where 0 means no partner.
    EXPECT_TRUE(s.GetNextChannelAudioID(partner));
    EXPECT_EQ(partner.GetValue(), 0u);
    EXPECT_TRUE(s.GetFullDisplayName(false, false, false).endsWith(QStringLiteral(" + STR_UNASSIGNED")));

    // A fixed-processing range is named after its first channel, but only by a fixed processing.
    s.SetFromAudioID(*fixed.GetAudioID(0, 2));
    EXPECT_EQ(s.GetFullDisplayName(false, false, false), QStringLiteral("(unknown)"));
    // The name depends on the class ID of the providing object, not on the range kind alone. With
    // the ID replaced, the same range gets its name, and channel 3 adds LFE in the short form
    // only.
    fixed.GetClassInfo()->SetClassID(&TFixedProc::ClassID);
    s.SetFromAudioID(*fixed.GetAudioID(0, 3));
    EXPECT_EQ(s.GetFullDisplayName(false, false, false), fixed.GetDisplayName());
    EXPECT_EQ(s.GetDisplayName(false, true, false, false), fixed.GetDisplayName() + " LFE");
}

TEST_F(AudioIDTest, AcceptanceFollowsTheOwnersDevice)
{
    auto* device = AddDevice<TNetDevice>(5);
    auto* other = AddDevice<TNetDevice>(6);
    TAudioSink sink(device);
    // The candidates differ from the accepted one in a single respect: the device byte, the output
    // bit 0x8000, or being empty. An empty reference is acceptable, since otherwise a sink could
    // not be cleared by assignment.
    const TAudioID sameDevice(project.get(), 0x05000001u), otherDevice(project.get(), 0x06000001u),
        output(project.get(), 0x05008001u), none(project.get(), 0u);
    EXPECT_TRUE(sink.source.IsAccepted(sameDevice));
    EXPECT_TRUE(sink.source.IsAccepted(none));
    EXPECT_FALSE(sink.source.IsAccepted(otherDevice));
    EXPECT_FALSE(sink.source.IsAccepted(output));
    // Assigning runs the same test.
    TAudioID copy(project.get(), 0u);
    // The refused assignment comes first, so the value checked at the end can only stem from the
    // accepted one. The const_cast is needed because Assign takes a pointer to a non-const object.
    EXPECT_FALSE(sink.source.Assign(&const_cast<TAudioID&>(otherDevice)));
    EXPECT_TRUE(sink.source.Assign(&const_cast<TAudioID&>(sameDevice)));
    EXPECT_EQ(sink.source.GetValue(), 0x05000001u);
    static_cast<void>(other);
    static_cast<void>(copy);
}

TEST_F(AudioIDTest, BrokerMakesRegisteredValuesFromClassParameters)
{
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSink holder(device);
    // The parameters are positional: the set to register in, the label, the preferred sub-channel
    // and the options. Swapping the last two would still compile, which is why they have the
    // different values 1 and 9.
    TQuorClassInfo* info = new TQuorClassInfo(&TAudioID::ClassID,
                                              TQuorVarParam(TQuorPropertyData(static_cast<void*>(project->GetRegisteredValues(2))),
                                                            TQuorPropertyData(QStringLiteral("Left")),
                                                            TQuorPropertyData(quint32(1)), TQuorPropertyData(quint32(9))));
    std::unique_ptr<IQuorClass> made(GetQuorClassBroker()->CreateObject(&TAudioID::ClassID, &holder, info, 0));
    auto* id = dynamic_cast<TAudioID*>(made.get());
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->GetLabel(), QStringLiteral("Left"));
    EXPECT_EQ(id->GetPreferredSubChannel(), 1u);
    EXPECT_EQ(id->GetOptions(), 9u);
    EXPECT_EQ(id->GetProject(), project.get());
    EXPECT_EQ(project->GetRegisteredValues(2)->count(id), 1u);
    // Destroying the value must take it out of the set again, or the set would keep a pointer to a
    // dead object. The count drops from 2 to 1.
    made.reset();
    EXPECT_EQ(project->GetRegisteredValues(2)->size(), 1u); // the holder's own value remains
}

// Without class info the value has no registry and its defaults, and names its own class.
TEST_F(AudioIDTest, BrokerMakesAValueWithoutClassInfo)
{
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSink holder(device);
    // A named null pointer rather than a literal, so that it can be checked after the call that
    // the broker put nothing into it.
    TQuorClassInfo* info = nullptr;
    std::unique_ptr<IQuorClass> made(GetQuorClassBroker()->CreateObject(&TAudioID::ClassID, &holder, info, 0));
    EXPECT_EQ(info, nullptr);
    auto* id = dynamic_cast<TAudioID*>(made.get());
    ASSERT_NE(id, nullptr);
    // The value must have class info of its own even though none was passed in, and so must a copy
    // made from it.
    EXPECT_EQ(id->GetClassInfo()->GetClassID(), &TAudioID::ClassID);
    EXPECT_EQ(id->GetOptions(), 1u);
    EXPECT_EQ(id->GetLabel(), QString());
    EXPECT_EQ(id->GetProject(), project.get());
    const TAudioID copy(*id);
    EXPECT_EQ(copy.GetClassInfo()->GetClassID(), &TAudioID::ClassID);
}

} // namespace
} // namespace krtest

namespace krtest {
namespace {

TEST_F(AudioIDTest, PresentationShowsTheReferenceInTheOwnersProject)
{
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSource bus(device, {TAudioIDCreationInfo(AT_PGMBUS, AF_STEREO, 2, false)});
    bus.SetLabel(QStringLiteral("Pgm"));
    TAudioSink sink(device);
    // The value 0x05400001 is device 5, stereo, address 1, the second channel of the bus, hence
    // the R. The owner serves just to reach the project.
    EXPECT_EQ(PresentValue(TPresentation::PresAudioID, 0x05400001u, &sink), QStringLiteral("SRC 0 Pgm R"));
    EXPECT_EQ(PresentValue(TPresentation::PresAudioID, 0u, &sink), QStringLiteral("STR_UNASSIGNED"));
    // Without an owner there is no project to resolve in.
    EXPECT_EQ(PresentValue(TPresentation::PresAudioID, 0x05400001u, nullptr), QStringLiteral("(unknown)"));
    // Showing a value registers nothing.
    EXPECT_EQ(project->GetRegisteredValues(2)->size(), 1u);
}

TEST_F(AudioIDTest, DefaultAudioReferenceLivesWhileTheClassesAreRegistered)
{
    TAudioID* value = GetDefaultAudioReference();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetValue(), 0u);
    EXPECT_EQ(value->GetOptions(), TAudioID::OptionEmpty);
    EXPECT_EQ(value->GetParent(), nullptr);
    // The reference belongs to the class registration. The pointer taken above must not be used
    // beyond this point; a caller asks for it anew.
    UnregisterKRClasses();
    EXPECT_EQ(GetDefaultAudioReference(), nullptr);
    // Registration is shared by the whole process, so it is restored for the tests that follow.
    RegisterKRClasses();
    EXPECT_NE(GetDefaultAudioReference(), nullptr);
}

} // namespace
} // namespace krtest

namespace krtest {
namespace {

// SetRaw writes the number alone, so kind, offset and providing object stay empty until the
// project resolves its registered values. Code that reads a project needs this pass before it asks
// for any of them.
TEST_F(AudioIDTest, ReadValuesFindTheirProvidersWhenTheProjectReinitialisesThem)
{
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSource bus(device, {TAudioIDCreationInfo(AT_PGMBUS, AF_STEREO, 2, false)});
    TAudioSink sink(device);
    // As a read leaves it: the number without a provider cache.
    sink.source.SetRaw(0x05400001u);
    EXPECT_EQ(sink.source.GetProviderKind(), 0u);
    project->ReInitAllAudioIDs();
    EXPECT_EQ(sink.source.GetProviderKind(), quint32(AT_PGMBUS));
    EXPECT_EQ(sink.source.GetChannelOffset(), 1u);
    EXPECT_EQ(sink.source.GetProvidingObject(), static_cast<IBlockObject*>(&bus));
}

} // namespace
} // namespace krtest

namespace krtest {
namespace {

// A guided set-up that rules out one audio reference.
class TRefusingSetUp : public TWizardData
{
public:
    TRefusingSetUp() : TWizardData(nullptr) {}
    // The whole word is compared, including device, format and output bits, so the same address in
    // another format would not be ruled out.
    bool IsHiddenAudio(quint32 value) override { return value == refused; }
    quint32 refused = 0;
};

// A device that is in guided mode from construction but has no set-up data until a test supplies
// it. The two conditions can thus be checked apart. The pointer is not owned.
class TGuidedDevice : public TNetDevice
{
public:
    explicit TGuidedDevice(Bo_ns::IBlockObject* parent) : TNetDevice(parent) { SetWizMode(1); }
    IWizardData* GetWizardData() override { return wizard; }
    IWizardData* wizard = nullptr;
};

TEST_F(AudioIDTest, AGuidedSetUpRulesOutWhatItRefuses)
{
    auto* device = AddDevice<TGuidedDevice>(5);
    // Two mono ranges of the same kind, so that a difference in the result can come only from the
    // set-up.
    TAudioSource source(device, {Mono(AT_OUTPUTFCT), Mono(AT_OUTPUTFCT)});
    const TAudioID first = source.GetAudioID(0, 0)->Detached();
    const TAudioID second = source.GetAudioID(1, 0)->Detached();
    TAudioSink sink(device);
    // Without set-up data nothing is ruled out.
    EXPECT_TRUE(sink.source.IsAccepted(first));

    TRefusingSetUp wizard;
    wizard.refused = first.GetValue();
    device->wizard = &wizard;
    // The device is in a guided set-up.
    EXPECT_FALSE(sink.source.IsAccepted(first));
    EXPECT_TRUE(sink.source.IsAccepted(second));
    // The sink is still empty and therefore valid. Once the refused value is stored, Validate
    // gives -3, the same code as for a foreign device.
    EXPECT_EQ(sink.source.Validate(), 1);
    sink.source.SetValue(first.GetValue());
    EXPECT_EQ(sink.source.Validate(), -3);
}

// The project's ID clipboard keeps a copy of any signal that is not a destination, also of kinds
// that only some owners take.
TEST_F(AudioIDTest, TheClipboardKeepsSignalsOfEveryKind)
{
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSource source(device, {TAudioIDCreationInfo(AT_MIDI, AF_7_1, 16, false),
                                 TAudioIDCreationInfo(AT_SELECTOR, AF_STEREO, 2, false),
                                 TAudioIDCreationInfo(AT_OUTPUTFCT, AF_MONO, 1, true)});
    IExtraData* extra = project->GetExtraData();
    // The null check on the extra data lets the assertion report a missing clipboard instead of
    // crashing on the way to it.
    IClipboard* clipboard = extra ? extra->GetClipboard() : nullptr;
    ASSERT_NE(clipboard, nullptr);
    IClipboard::TAudioIDs* held = clipboard->GetAudioIDs();
    held->Resize(1);
    // This is a reference to the list's own element, so the list must not be resized while it is
    // in use.
    TAudioID& copy = (*held)[0];
    const struct
    {
        const char* kind;
        TAudioID candidate;
        bool accepted;
    } cases[] = {
        {"MIDI", source.GetAudioID(0, 0)->Detached(), true},
        {"selector", source.GetAudioID(1, 0)->Detached(), true},
        {"output", source.GetAudioID(2, 0)->Detached(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(copy.IsAccepted(c.candidate), c.accepted);
        // The value is stored even when it was refused, and Validate must then agree with
        // IsAccepted.
        copy.SetValue(c.candidate.GetValue());
        EXPECT_EQ(copy.Validate() == 1, c.accepted);
    }
    // The project's data check leaves a copied selector signal in the clipboard.
    const quint32 selector = cases[1].candidate.GetValue();
    // The loop ended with the output signal in the clipboard, so the selector is put back before
    // the project-wide check, which clears references it finds unacceptable.
    copy.SetValue(selector);
    project->FixData(nullptr);
    EXPECT_EQ(copy.GetValue(), selector);
}

TEST_F(AudioIDTest, SomeKindsAreAcceptedOnlyByTheirOwnerClasses)
{
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSource source(device, {TAudioIDCreationInfo(AT_MIDI, AF_7_1, 16, false),
                                 TAudioIDCreationInfo(AT_SELECTOR, AF_STEREO, 2, false),
                                 TAudioIDCreationInfo(AT_OUTPUTFCT, AF_MONO, 1, true)});
    const TAudioID midi = source.GetAudioID(0, 0)->Detached();
    const TAudioID selector = source.GetAudioID(1, 0)->Detached();
    const TAudioID output = source.GetAudioID(2, 0)->Detached();
    struct Case
    {
        const char* owner;
        const TQuorClassID* cls;
        bool midi, selector, output;
    };
    // Each special kind has its own takers: MIDI goes to fader channels, selector signals to
    // selectors and output routings, outputs to device links. A plain object takes none of the
    // three.
    const Case cases[] = {
        {"plain object", nullptr, false, false, false},
        {"fader channel", &TFaderCh::ClassID, true, false, false},
        {"selector", &TSelector::ClassID, false, true, false},
        {"output routing", &TOutputRouting::ClassID, false, true, false},
        {"key (function not known)", KeyClassID(), false, false, false},
        {"device link", &TDeviceLink::ClassID, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        TAudioSink sink(device);
        // Replacing the class ID is enough to play the owner, as the decision goes by that ID. For
        // a key it is not enough: the sink has no key function to ask, so the selector is refused.
        if (c.cls)
            sink.GetClassInfo()->SetClassID(c.cls);
        EXPECT_EQ(sink.source.IsAccepted(midi), c.midi);
        EXPECT_EQ(sink.source.IsAccepted(selector), c.selector);
        EXPECT_EQ(sink.source.IsAccepted(output), c.output);
    }
}

// A key takes a selector's signal only with a key function that routes it.
TEST_F(AudioIDTest, KeysTakeSelectorSignalsOnlyForRoutingFunctions)
{
    auto* device = AddDevice<TNetDevice>(5);
    TAudioSource source(device, {TAudioIDCreationInfo(AT_SELECTOR, AF_STEREO, 2, false)});
    const TAudioID selector = source.GetAudioID(0, 0)->Detached();
    const struct
    {
        const char* function;
        bool accepted;
    } cases[] = {
        {"KEYFUNCTION.MB", true},
        {"KEYFUNCTION.ROUTING.INPUT", true},
        {"KEYFUNCTION.ROUTING.DIRECT", true},
        {"KEYFUNCTION.USERDEFINED", false},
        {"KEYFUNCTION.NOFCT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        // A real key is needed here because the function is read from it. It is declared before
        // the reference that has it as owner and so outlives it.
        TKey key(device);
        key.SetXMLClassName(QString::fromLatin1(c.function));
        // Stops if the key did not take the function name, as a refusal would then prove nothing.
        ASSERT_EQ(key.GetXMLClassName(), QString::fromLatin1(c.function));
        // The cast goes by way of TKRObject to pick one particular IBlockObject base of the key.
        TAudioID reference(static_cast<IBlockObject*>(static_cast<TKRObject*>(&key)), nullptr, QStringLiteral("Audio"));
        EXPECT_EQ(reference.IsAccepted(selector), c.accepted);
    }
}

} // namespace
} // namespace krtest

namespace krtest {
namespace {

// An IO channel of a unit: one unit-I/O range and its hardware "IOType".
class TChannelSource : public TWithProps<TKRObject>, public TSignalProvidingObject
{
public:
    // The order of the bases matters: TWithProps is constructed first, so the second base can
    // already be given this object as its IBlockObject.
    TChannelSource(IBlockObject* unit, qint32 ioType, bool output)
        : TWithProps<TKRObject>(unit, 1, false, 0),
          TSignalProvidingObject(static_cast<IBlockObject*>(static_cast<TKRObject*>(this)), nullptr, 0)
    {
        GetClassInfo()->SetClassID(&TIOChannel::ClassID);
        AddInt(QStringLiteral("IOType"), ioType);
        const TAudioIDCreationInfo record(AT_CARDIO, AF_MONO, 1, output);
        // The range is created on the device reached through the unit, so the channel must have
        // its parent by then.
        GetProviders()->InitProviders(&record, 1, GetDevice());
    }
};

TEST_F(AudioIDTest, ChannelTestsReadTheChannelsIOType)
{
    auto* device = AddDevice<TNetDevice>(5);
    TIOUnit unit(device, 3);
    unit.GetLabelValue()->SetText(QStringLiteral("Stagebox"));
    struct Case
    {
        qint32 ioType;
        bool output;
        bool ab, cd, stream, plain;
    };
    // Type 5 occurs twice to show that direction counts too: as an input it is plain, as an output
    // it matches none of the four tests.
    const Case cases[] = {
        {5, false, false, false, false, true}, {17, false, false, false, false, true},
        {13, false, true, false, false, false}, {16, false, false, true, false, false},
        {37, false, false, false, true, false}, {5, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ioType);
        TChannelSource channel(&unit, c.ioType, c.output);
        TAudioSink sink(device);
        sink.source.SetFromAudioID(*channel.GetAudioID(0, 0));
        EXPECT_EQ(sink.source.IsIOTypeAB(), c.ab);
        EXPECT_EQ(sink.source.IsIOTypeCD(), c.cd);
        EXPECT_EQ(sink.source.IsStreamChannel(), c.stream);
        EXPECT_EQ(sink.source.IsPlainInput(), c.plain);
        // The name comes from the unit above the channel and does not depend on type or direction.
        EXPECT_EQ(sink.source.GetProviderUnitName(), QStringLiteral("Stagebox"));
    }
    // A reference to nothing passes as a plain input, so a caller that needs a real channel has to
    // check for an assignment as well.
    TAudioSink none(device);
    EXPECT_TRUE(none.source.IsPlainInput());
    EXPECT_EQ(none.source.GetProviderUnitName(), QStringLiteral("(none)"));
}

} // namespace
} // namespace krtest

namespace krtest {
namespace {

// The first n channels of a range leave: references to them go, later ones move down by n;
// references to other ranges and other devices stay.
TEST_F(AudioIDTest, RenumberingARangeClearsItsFirstChannelsAndMovesTheRest)
{
    auto* device = AddDevice<TNetDevice>(5);
    auto* other = AddDevice<TNetDevice>(6);
    const std::vector<TAudioIDCreationInfo> records{Mono(AT_OUTPUTFCT),
                                                    TAudioIDCreationInfo(AT_MIDI, AF_7_1, 16, false)};
    TAudioSource source(device, records);
    TAudioSource elsewhere(other, records);
    IAudioIDProvider* range = source.GetProvider(1);
    // Taken before the renumbering, like the expected addresses, so they describe the layout the
    // references started from.
    const quint32 base = range->GetFirstAddress();
    struct Case
    {
        const char* what;
        TAudioSource* owner;
        quint32 provider, channel;
        // Signed and wider than an address, so that -1 can stand for cleared without colliding
        // with a real one.
        qint64 expected; // the address afterwards, -1 for cleared
    } const cases[] = {
        {"first channel", &source, 1, 0, -1},
        {"last channel taken out", &source, 1, 3, -1},
        {"first channel kept", &source, 1, 4, base},
        {"a later channel", &source, 1, 10, base + 6},
        {"another range", &source, 0, 0, source.GetProvider(0)->GetFirstAddress()},
        {"another device", &elsewhere, 1, 10, elsewhere.GetProvider(1)->GetFirstAddress() + 10},
    };
    // The sinks are held by pointer because the project registers their values by address, and a
    // growing vector would move them.
    std::vector<std::unique_ptr<TAudioSink>> sinks;
    for (const Case& c : cases) {
        IBlockObject* holder = c.owner == &source ? static_cast<IBlockObject*>(device) : other;
        sinks.push_back(std::make_unique<TAudioSink>(holder, quint32(10 + sinks.size())));
        sinks.back()->source.SetValue(c.owner->GetAudioID(c.provider, c.channel)->GetValue());
    }
    // Started after the references were set, so that it sees just the steps of the renumbering.
    TUndoWatch undo(project->GetUndoManager());
    device->RenumberAudioIDs(range, 4);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const TAudioID& reference = sinks[i]->source;
        if (c.expected < 0) {
            EXPECT_TRUE(reference.IsUnassigned());
        } else {
            EXPECT_TRUE(reference.IsAssigned());
            EXPECT_EQ(reference.GetAddress(), quint32(c.expected));
        }
    }
    // One step for each of the four references changed, none for those left alone.
    EXPECT_EQ(undo.Saved().filter(QStringLiteral("Renumber AudioID")).size(), 4);
}

} // namespace
} // namespace krtest

namespace krtest {
namespace {

TEST_F(AudioIDTest, UpdatingASignalMovesItsReferencesChannelForChannel)
{
    auto* device = AddDevice<TNetDevice>(5);
    // Both buses have the same format and channel count, so every channel of the first has a
    // counterpart in the second.
    const TAudioIDCreationInfo pair(AT_PGMBUS, AF_STEREO, 2, false);
    TAudioSource first(device, {pair}, 1);
    TAudioSource second(device, {pair}, 2);
    TAudioSink toLeft(device, 10), toRight(device, 11), toOther(device, 12);
    toLeft.source.SetValue(first.GetAudioID(0, 0)->GetValue());
    toRight.source.SetValue(first.GetAudioID(0, 1)->GetValue());
    toOther.source.SetValue(second.GetAudioID(0, 1)->GetValue());
    const quint32 other = toOther.source.GetValue();
    const TAudioID from = first.GetAudioID(0, 0)->Detached();
    const TAudioID to = second.GetAudioID(0, 0)->Detached();
    {
        // The same signal on both sides changes nothing and records nothing.
        TUndoWatch undo(project->GetUndoManager());
        // Run before the real move and in a scope of its own, so this watch has ended when the
        // next one begins.
        device->UpdateAudioIDReferences(from, from);
        EXPECT_TRUE(undo.Saved().isEmpty());
    }
    TUndoWatch undo(project->GetUndoManager());
    // Both arguments name a first channel, yet the whole range moves: a reference keeps its offset
    // and changes the range under it.
    device->UpdateAudioIDReferences(from, to);
    EXPECT_EQ(toLeft.source.GetValue(), second.GetAudioID(0, 0)->GetValue());
    // The reference to the second channel stays on the second channel.
    EXPECT_EQ(toRight.source.GetValue(), second.GetAudioID(0, 1)->GetValue());
    EXPECT_EQ(toRight.source.GetChannelOffset(), 1u);
    EXPECT_EQ(toOther.source.GetValue(), other);
    // Two references moved, so there are two steps. The third already pointed to the second bus
    // and must not leave one.
    EXPECT_EQ(undo.Saved().filter(QStringLiteral("Update AudioID")).size(), 2);
}

} // namespace
} // namespace krtest
