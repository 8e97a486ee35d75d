// The fader channel: its property set, defaults, the exclusive multi-channel
// and alternative-source states, the source events, clean-feed buses, the
// snapshot-channel entry of a mixer move, its stored values and the
// read-time fix-ups of older files.
#include "AudioSideFixture.h"
#include "GlobalData.h"
#include "LogicSourceAcceptance.h"

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"
#include "ListObject.h"
#include "PropertyObject.h"
#include "tacc.h"
#include "tpres.h"

#include <set>

using namespace krtest;

namespace {

// Writes the channel alone, uncompressed; with a file version, behind a stream header that carries it.
QByteArray WriteChannel(TFaderCh& channel, quint16 flags = 0, quint32 fileVersion = 0)
{
    // The version is copied before its number is changed, so the shared value that
    // ProjectFileVersion() refers to, and that ReadChannel passes on, stays as it is. The copy is
    // declared ahead of the filter because the filter is given its address.
    TBlockFilterVersion version = ProjectFileVersion();
    if (fileVersion != 0)
        version.FileVersion = fileVersion;
    // With a file version the header bits are 0 and a stream header is written. Without one,
    // bffNoStreamHeader leaves the header out. The bytes must be read back the same way:
    // ReadChannel needs withHeader set to true exactly when a version was given here.
    const quint16 header = fileVersion != 0 ? 0 : quint16(bffNoStreamHeader);
    TQuorMemoryStream stream(4096);
    {
        // The inner block ends the filter's life before the stream memory is read below, so
        // nothing the filter still does on destruction can be missed in the result.
        TBinaryFilter32 filter(&stream, quint16(header | bffNoCompression | 0x40 | flags), &version);
        EXPECT_LT(filter.Write(u"FADERCH", &channel), iosError);
    }
    // QByteArray copies the bytes, which is needed because the stream and its memory go away on
    // return.
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

// The counterpart of WriteChannel: it fills an existing channel from the bytes. The channel keeps
// its object and takes over the stored values, including its logic provider address, as the
// round-trip test shows.
void ReadChannel(TFaderCh& channel, const QByteArray& bytes, bool withHeader = false)
{
    TQuorMemoryStream stream(4096);
    stream.write(bytes);
    // Writing leaves the position at the end of the data. Without the seek the filter would start
    // reading behind the last byte.
    stream.seek(0);
    const quint16 header = withHeader ? 0 : quint16(bffNoStreamHeader);
    // The filter is created with the current project version. An older number reaches it only
    // through the stream header, so withHeader decides whether a read-time fix-up can be seen at
    // all.
    TBinaryFilter32 filter(&stream, quint16(header | bffNoCompression | 0x40), &ProjectFileVersion());
    EXPECT_LT(filter.Read(u"FADERCH", &channel), iosError);
}

// The logic reference a property of the channel holds; its number is set on it (the property
// itself takes references, not numbers).
TLogicID& LogicOf(TFaderCh* channel, const char* name)
{
    // The cast gives null both for a name the channel does not have and for a property whose
    // object is not a logic reference. The name is added to the failure message for either case.
    auto* reference = dynamic_cast<TLogicID*>(channel->GetPropObject(QString::fromLatin1(name), false));
    EXPECT_NE(reference, nullptr) << name;
    // A function that returns a reference needs an object even after the check above has failed,
    // and EXPECT_NE does not stop the test. The fallback is static, so it outlives the call. It is
    // shared by all calls, and a value set on it stays there, but by then the test already counts
    // as failed.
    static TLogicID none(0u, 0u);
    return reference ? *reference : none;
}

// Adds to the base fixture a short way to make channels and one lazily built set of audio sources.
// The device and the project come from the base class and are new to each test only as far as its
// set-up makes them so.
class FaderChTest : public AudioSideTest
{
protected:
    // Returns the channel that the device has added. Channels are removed through
    // device->channels.Delete, not by deleting the pointer. The check is an EXPECT because the
    // fatal ASSERT macros cannot be used in a function that returns a value, so a test that could
    // go wrong on null must assert it again.
    TFaderCh* NewChannel()
    {
        TFaderCh* channel = device->AddChannel();
        EXPECT_NE(channel, nullptr);
        return channel;
    }
    // An input range of the device: a stereo pair, a mono source and the master kinds.
    TAudioSource* Sources()
    {
        // Built on the first call and reused afterwards, so tests that need no signals do not
        // create it. The order of the entries is what the tests rely on as the first argument of
        // GetAudioID: 0 is the stereo pair, 1 the mono source, 2 AT_MASTER_PGM and 3 AT_SELECTOR.
        // New entries belong at the end.
        if (!sources)
            sources = std::make_unique<TAudioSource>(
                device, std::vector<TAudioIDCreationInfo>{TAudioIDCreationInfo(0, AF_STEREO, 2, false), Mono(0),
                                                          TAudioIDCreationInfo(AT_MASTER_PGM, AF_STEREO, 2, false),
                                                          TAudioIDCreationInfo(AT_SELECTOR, AF_STEREO, 2, false)});
        return sources.get();
    }
    void TearDown() override
    {
        // The sources were built with a pointer to the device, so they go before the base class
        // takes its part down. Left to the member's destructor, they would be destroyed only after
        // TearDown has finished.
        sources.reset();
        AudioSideTest::TearDown();
    }
    // Null until Sources() is called; resetting a null pointer in TearDown does nothing.
    std::unique_ptr<TAudioSource> sources;
};

} // namespace

// Checks each flag against the packed member that stores it, then the full list of names, then the
// properties that share storage or refuse writes. Names, masks and the total are fixed
// expectations: moving a flag to another bit fails here.
TEST_F(FaderChTest, PropertySetFollowsTheTable)
{
    TFaderCh* channel = NewChannel();
    ASSERT_NE(channel, nullptr);
    // Name, storage: 'b' a bit of a member (with its mask over the byte or word), 'r' read-only.
    struct Case
    {
        const char* name;
        const char* member; // "Options", "Options2", "LogicFcts", "AMX" or empty
        quint32 mask;
    } const bits[] = {
        {"Pagebreak", "Options", 0x02},     {"MultiChannel", "Options", 0x04},
        {"Stereo", "Options", 0x10},        {"OnStart", "Options", 0x20},      {"AutoOff", "Options", 0x40},
        {"HasAltSource", "Options", 0x80},  {"TimerReset", "LogicFcts", 0x01}, {"Voice", "LogicFcts", 0x02},
        {"PGM1", "LogicFcts", 0x04},        {"AutoOffAir", "LogicFcts", 0x08}, {"AutoPFL", "LogicFcts", 0x10},
        {"SoloEffectReturn", "LogicFcts", 0x20}, {"LF1", "Options2", 0x01}, {"LF2", "Options2", 0x02},
        {"FF1OnReset", "Options2", 0x04},   {"FF2OnReset", "Options2", 0x08}, {"PhantomPower", "Options2", 0x10},
        {"FreezeAGC", "Options2", 0x20},    {"AMXOn", "AMX", 0x10000000},   {"AMXPassive", "AMX", 0x00100000},
    };
    // Names are compared one after the other and whatever is left reads the AMX word. A misspelt
    // member in the table would therefore be tested against AMX without a message of its own.
    auto memberOf = [channel](const std::string& member) -> quint32 {
        if (member == "Options")
            return channel->GetChannelOptions();
        if (member == "Options2")
            return channel->GetChannelOptions2();
        if (member == "LogicFcts")
            return channel->GetLogicFcts();
        return channel->GetAMXOptions();
    };
    // Each row switches its flag on and off again, so no flag is left set for the next row. This
    // matters for HasAltSource, which the channel refuses while MultiChannel, four rows earlier,
    // is on.
    for (const Case& c : bits) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        ASSERT_TRUE(channel->HasProperty(name, false));
        // CleanFeed needs a mixer; it and the exclusive pairs are tested on their own.
        channel->SetPropUInt8(name, 1);
        // Only the masked bit is compared. For "Stereo" that is GetChannelOptions() & 0x10, which
        // must give 0x10 after setting 1 and 0 after setting 0; changes to other bits of the same
        // member would not show here.
        EXPECT_EQ(memberOf(c.member) & c.mask, c.mask);
        channel->SetPropUInt8(name, 0);
        EXPECT_EQ(memberOf(c.member) & c.mask, 0u);
    }
    // The remaining names of the 60.
    for (const char* name :
         {"CleanFeed", "MixerID", "Label", "AltLabel", "DefaultView", "Pool", "SnapshotType", "FaderStart", "RoutingRule",
          "DefaultAnalogGain", "CombinedLogic", "MuteLogic", "MicSource", "MicControl", "Source",
          "BaseLogicProviderID", "FaderStartProviderID", "PFLProviderID", "FaderFctProviderID", "FaderFct2ProviderID",
          "ChannelPotProviderID", "AltSource", "AMXGroup", "AMXWeight", "QuorMode", "LampSource", "ReadySignal",
          "MuteCondition", "LampSource2", "ChannelOn", "ChannelOff", "VoiceOn", "VoiceOff", "PreAmpControl",
          "SpecialInfo", "Color", "MuteLogic_1", "MuteLogic_2", "Icon", "Category"})
        EXPECT_TRUE(channel->HasProperty(QString::fromLatin1(name), false)) << name;
    // The 20 flags of the table and the 40 names of the list add up to this number. A property
    // added to the fixed group has to be entered in one of the two as well as counted here.
    EXPECT_EQ(channel->CountProperties(QStringLiteral("__FIXED_PROP__")), 60);
    // Names compare without regard to case.
    EXPECT_TRUE(channel->HasProperty(QStringLiteral("multichannel"), false));

    // The AMX fields share one word.
    channel->SetPropInt8(QStringLiteral("AMXWeight"), -30);
    channel->SetPropUInt8(QStringLiteral("AMXOn"), 1);
    // The weight is the low byte as a signed number: -30 is 0xE2. AMXOn adds 0x10000000, which
    // gives 0x100000E2. Reading the weight back as -30 shows that the sign survives the packing.
    EXPECT_EQ(channel->GetAMXOptions(), 0x100000E2u);
    EXPECT_EQ(channel->GetPropInt8(QStringLiteral("AMXWeight")), -30);
    channel->SetPropInt8(QStringLiteral("AMXWeight"), 7);
    // The weight counts in half decibels, so 7 is shown as 3.5 dB.
    EXPECT_EQ(channel->GetPropertyText(QStringLiteral("AMXWeight"), nullptr, QString()), QStringLiteral("3.5 dB"));
    // Only the low byte has changed, from 0xE2 to 0x07. The on bit set before must still be there,
    // so a write to one field has to mask out just its own bits.
    EXPECT_EQ(channel->GetAMXOptions(), 0x10000007u);
    // FaderStart holds the number of a step, not a level: 3 stands for -40 dB here, and 6 for -10
    // dB in the column test below.
    channel->SetPropUInt8(QStringLiteral("FaderStart"), 3);
    EXPECT_EQ(channel->GetPropertyText(QStringLiteral("FaderStart"), nullptr, QString()), QStringLiteral("-40 dB"));
    // Read-only: the provider addresses.
    channel->SetPropUInt32(QStringLiteral("PFLProviderID"), 77);
    // The write is ignored rather than stored. The address is derived from the base address
    // instead, with PFL one above it.
    EXPECT_NE(channel->GetPropUInt32(QStringLiteral("PFLProviderID")), 77u);
    EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("PFLProviderID")),
              channel->GetPropUInt32(QStringLiteral("BaseLogicProviderID")) + 1u);
    // Two names of one logic reference.
    LogicOf(channel, "MicControl").SetValue(0x30012u);
    EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("PreAmpControl")), 0x30012u);
}

// The ten logic properties are the channel's logic references ("MicControl" and "PreAmpControl"
// are one): shown by the name of the logic they name, following it when its address moves and
// cleared when it goes.
TEST_F(FaderChTest, LogicPropertiesAreReferencesShownByTheirLogicsName)
{
    TFaderCh* channel = NewChannel();
    TFaderCh* other = NewChannel();
    ASSERT_TRUE(channel && other);
    auto referenceOf = [channel](const char* name) {
        return dynamic_cast<TLogicID*>(channel->GetPropObject(QString::fromLatin1(name), false));
    };
    // A set drops duplicates, so its size after the loop tells how many different objects the
    // names lead to. Two names sharing a reference by mistake would make it smaller than 9.
    std::set<TLogicID*> references;
    for (const char* name : {"LampSource", "ReadySignal", "MuteCondition", "LampSource2", "ChannelOn", "ChannelOff",
                             "VoiceOn", "VoiceOff", "PreAmpControl"}) {
        SCOPED_TRACE(name);
        TLogicID* reference = referenceOf(name);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->GetParent(), channel->AsBO());
        // The lookup by member name must lead to the very same object as the property, not to an
        // equal copy; otherwise a change made through one would be missing in the other.
        EXPECT_EQ(TLogicSourceAcceptance::FindLogicIDMember(channel, QString::fromLatin1(name)), reference);
        references.insert(reference);
    }
    EXPECT_EQ(references.size(), 9u);
    EXPECT_EQ(referenceOf("MicControl"), referenceOf("PreAmpControl"));

    // Index 1 is the PFL provider of the second channel, which is why the text expected for
    // ChannelOn ends in "Ch 2" while the lamps, which refer to the first channel itself, end in
    // "Ch 1".
    TLogicProviderID* pfl = other->GetLogicProvider(1, false);
    ASSERT_NE(pfl, nullptr);
    TLogicID source(pfl->GetLogicID());
    ASSERT_EQ(channel->SetPropObject(QStringLiteral("ChannelOn"), &source), 1);
    // The device's name, the source kind's short name, the channel's label.
    const struct
    {
        const char* name;
        const char* text;
    } texts[] = {{"ChannelOn", "Device.PFL (Ch) Ch 2"},
                 {"LampSource", "Device.FF (Ch) Ch 1"}, // a new channel's lamp: its own fader function
                 {"LampSource2", "Device.FF2 (Ch) Ch 1"},
                 {"MuteCondition", "(not assigned)"}};
    for (const auto& t : texts)
        EXPECT_EQ(channel->GetPropertyText(QString::fromLatin1(t.name), nullptr, QString()),
                  QString::fromLatin1(t.text))
            << t.name;

    TLogicProviderID* base = other->GetLogicProviderID();
    // The other channel's address range moves by 0x20. The reference was not touched, yet it must
    // now give the new address and still name the same provider: it is tied to the provider, not
    // to the number it was assigned from.
    ASSERT_TRUE(base->SetBase(quint16(base->GetBase() + 0x20), false, true));
    EXPECT_EQ(referenceOf("ChannelOn")->GetValue(), pfl->GetLogicID().GetValue());
    EXPECT_EQ(referenceOf("ChannelOn")->GetProvider(), static_cast<ILogicProviderID*>(pfl));
    // After this line other, base and pfl must not be used any more. The reference in the
    // remaining channel is set to 0 instead of keeping the address of a source that has gone.
    device->channels.Delete(other->AsBO());
    EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("ChannelOn")), 0u);
}

TEST_F(FaderChTest, NewChannelDefaults)
{
    TFaderCh* channel = NewChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetChannelOptions(), 0u);
    // 3 is 0x01 | 0x02, the bits of LF1 and LF2: these two flags are on in a new channel, whereas
    // the other option bytes start at 0.
    EXPECT_EQ(channel->GetChannelOptions2(), 3u);
    EXPECT_EQ(channel->GetLogicFcts(), 0u);
    EXPECT_EQ(channel->GetAMXOptions(), 0u);
    // 255 is the key of a channel that has not yet been given a mixer with SetMixerKey.
    EXPECT_EQ(channel->GetMixerKey(), 255u);
    EXPECT_EQ(channel->GetID(), 1u);
    EXPECT_EQ(channel->GetDefaultLabel(), QStringLiteral("(CH 1)"));
    EXPECT_EQ(channel->GetTypeName(), QStringLiteral("CH"));
    // The lamps follow the channel's own fader functions outside the guided set-up: references
    // to sources of the channel's device (its number in bits 24 to 31).
    const quint32 base = channel->GetPropUInt32(QStringLiteral("BaseLogicProviderID"));
    // This local number hides the fixture's device pointer for the rest of the test. NewChannel()
    // below still uses the pointer, since it is a member function of the fixture.
    const quint32 device = channel->GetDevice()->AsKRO()->AsBO()->GetID() << 24;
    // The reference is the device number in the top byte with the source's address below it. With
    // device 3 and base 0x10, for example, LampSource would be 0x03000012 and LampSource2
    // 0x03000013.
    EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("LampSource")), device | (base + 2));
    EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("LampSource2")), device | (base + 3));
    TLogicID lamp(channel->GetProject(), channel->GetPropUInt32(QStringLiteral("LampSource")));
    // The number alone is enough to find the source again: a reference built from it resolves to
    // the kind of the fader function and to the channel that offers it.
    EXPECT_EQ(lamp.GetSourceKind(), 4u);
    EXPECT_EQ(lamp.GetSourceObject(), static_cast<IKRObject*>(channel));
    // With true the channel counts as a single provider, and even index 7 returns it. With false
    // it has four, at index 0 to 3, and index 4 gives null.
    EXPECT_EQ(channel->GetLogicProviderCount(true), 1u);
    EXPECT_EQ(channel->GetLogicProviderCount(false), 4u);
    EXPECT_EQ(channel->GetLogicProvider(7, true), channel->GetLogicProviderID());
    // The kind is not the same as the position: the provider at index 1 has kind 5, while the
    // fader function at address base + 2 has kind 4.
    EXPECT_EQ(channel->GetLogicProvider(1, false)->GetKind(), 5u);
    EXPECT_EQ(channel->GetLogicProvider(4, false), nullptr);
    // A second channel takes the next ID and its own logic range.
    TFaderCh* second = NewChannel();
    EXPECT_EQ(second->GetID(), 2u);
    EXPECT_NE(second->GetPropUInt32(QStringLiteral("BaseLogicProviderID")), base);
}

TEST_F(FaderChTest, NewChannelTakesTheFirstSnapshotTypeWhenThereIsOne)
{
    IGlobalData* global = project->GetGlobalData();
    TKRObjectVec* types = global->GetSnapshotTypes();
    // Removes the first type until none is left. The size is read again on each pass because every
    // deletion shortens the list.
    while (types->Size() > 0)
        types->Delete(types->GetByIndex(0));
    // Without any type the property stays 0. The type is chosen when a channel is made, so a
    // further new channel is needed below to see the effect of InitSnapshotTypes().
    EXPECT_EQ(NewChannel()->GetPropUInt32(QStringLiteral("SnapshotType")), 0u);
    global->InitSnapshotTypes();
    ASSERT_EQ(types->Size(), 1u);
    EXPECT_EQ(NewChannel()->GetPropUInt32(QStringLiteral("SnapshotType")), 1u);
}

TEST_F(FaderChTest, MultiChannelAndAlternativeSourceExcludeEachOther)
{
    TFaderCh* channel = NewChannel();
    EXPECT_EQ(channel->SetPropUInt8(QStringLiteral("MultiChannel"), 1), 1);
    // Switching the flag on also creates the six sources. This is asserted because the loop below
    // accesses them by index.
    ASSERT_EQ(channel->GetMCSources()->Size(), 6u);
    const char* const names[] = {"Left", "Right", "Center", "LFE", "Left Surround", "Right Surround"};
    for (quint32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*channel->GetMCSources())[i].GetLabel(), QString::fromLatin1(names[i]));
        // Each source starts with its own position as preferred sub-channel, for example 3 for
        // "LFE", and appears as a property of the channel, MCSOURCE_0 to MCSOURCE_5.
        EXPECT_EQ((*channel->GetMCSources())[i].GetPreferredSubChannel(), i);
        EXPECT_TRUE(channel->HasProperty(QStringLiteral("MCSOURCE_%1").arg(i), false));
    }
    EXPECT_FALSE(channel->HasProperty(QStringLiteral("MCSOURCE_6"), false));
    EXPECT_EQ(channel->CountProperties(QStringLiteral("MC_SOURCES")), 6);

    // Refused silently while multi-channel is on.
    channel->SetPropUInt8(QStringLiteral("HasAltSource"), 1);
    // The refusal shows only in the value read back, so code that sets this flag has to read it
    // again if it needs to know.
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("HasAltSource")), 0u);
    EXPECT_EQ(channel->GetMCSources()->Size(), 6u);

    // Switching off removes the sources together with their properties. Only then can the
    // alternative source be switched on, and from there the same refusal is checked in the other
    // direction.
    channel->SetPropUInt8(QStringLiteral("MultiChannel"), 0);
    EXPECT_EQ(channel->GetMCSources()->Size(), 0u);
    EXPECT_FALSE(channel->HasProperty(QStringLiteral("MCSOURCE_0"), false));

    channel->SetPropUInt8(QStringLiteral("HasAltSource"), 1);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("HasAltSource")), 1u);
    channel->SetPropUInt8(QStringLiteral("MultiChannel"), 1);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("MultiChannel")), 0u);
    // A refused switch must not leave sources behind: the check that refuses it has to come before
    // they are created.
    EXPECT_EQ(channel->GetMCSources()->Size(), 0u);
}

TEST_F(FaderChTest, FirstSourceNamesTheChannelAndSetsStereo)
{
    TFaderCh* channel = NewChannel();
    TAudioSource* s = Sources();
    TAudioID pair = s->GetAudioID(0, 0)->Detached();
    ASSERT_TRUE(channel->SetPropObject(QStringLiteral("Source"), &pair) > 0);
    // The channel had no label, so it takes the display name of its first source. Stereo is set
    // because the source is a pair.
    EXPECT_EQ(channel->GetLabel(), pair.GetDisplayName(true, false, false, false));
    EXPECT_TRUE(channel->IsStereo());
    EXPECT_EQ(channel->Source().GetValue(), pair.GetValue());

    // A second source changes neither label nor stereo.
    const QString label = channel->GetLabel();
    TAudioID mono = s->GetAudioID(1, 0)->Detached();
    channel->SetPropObject(QStringLiteral("Source"), &mono);
    EXPECT_EQ(channel->Source().GetValue(), mono.GetValue());
    EXPECT_EQ(channel->GetLabel(), label);
    EXPECT_TRUE(channel->IsStereo());

    // A Master Pgm signal switches stereo off, even though it is a pair.
    TAudioID master = s->GetAudioID(2, 0)->Detached();
    channel->SetPropObject(QStringLiteral("Source"), &master);
    EXPECT_FALSE(channel->IsStereo());
    // Bit 0x01 of the special info is set while the Master Pgm signal is the source.
    EXPECT_EQ(channel->GetSpecialInfo() & 0x01, 0x01);
}

TEST_F(FaderChTest, SourceAcceptance)
{
    TFaderCh* channel = NewChannel();
    TAudioSource* s = Sources();
    // All three signals belong to the channel's own device, so only their kind decides: the
    // selector is refused although the Master Pgm and the plain mono source are accepted.
    const TAudioID master = s->GetAudioID(2, 0)->Detached();
    const TAudioID selector = s->GetAudioID(3, 0)->Detached();
    const TAudioID plain = s->GetAudioID(1, 0)->Detached();
    EXPECT_TRUE(channel->Source().IsAccepted(master));
    EXPECT_FALSE(channel->Source().IsAccepted(selector));
    EXPECT_TRUE(channel->Source().IsAccepted(plain));
    // Another device's signal is no source of this channel.
    EXPECT_FALSE(channel->Source().IsAccepted(TAudioID(project.get(), 0x06000001u)));
    // The order matters: the mixer must exist and be assigned before the clean feed can be
    // switched on. With the clean feed on, the Master Pgm signal accepted above is refused, so
    // acceptance depends on the state of the channel and not just on the signal.
    device->AddMixer(1);
    channel->SetMixerKey(1);
    ASSERT_TRUE(channel->SetCleanFeed(true, false));
    EXPECT_FALSE(channel->Source().IsAccepted(master));
}

TEST_F(FaderChTest, CleanFeedBusIsCreatedConnectedAndRemoved)
{
    TFaderCh* channel = NewChannel();
    // Without a mixer the clean feed is refused.
    channel->SetPropUInt8(QStringLiteral("CleanFeed"), 1);
    EXPECT_FALSE(channel->IsCleanFeed());

    TTestMixer* mixer = device->AddMixer(1);
    channel->SetMixerKey(1);
    // With no room in the mixer and no bus in the device, the request is refused and bit 0x10 of
    // the special info reports it.
    mixer->capacity = 0;
    channel->SetPropUInt8(QStringLiteral("CleanFeed"), 1);
    EXPECT_FALSE(channel->IsCleanFeed());
    EXPECT_EQ(channel->GetSpecialInfo() & 0x10, 0x10);

    mixer->capacity = 2;
    // Nothing was set on the channel since the last check, only the mixer's capacity. The bit is
    // thus worked out from the mixer on each call and not stored in the channel.
    EXPECT_EQ(channel->GetSpecialInfo() & 0x10, 0);
    // A free bus is taken before a new one is made.
    TTestCleanFeedBus* taken = device->AddBus(9);
    TTestCleanFeedBus* free = device->AddBus(0);
    channel->SetPropUInt8(QStringLiteral("CleanFeed"), 1);
    EXPECT_TRUE(channel->IsCleanFeed());
    // The counter stays at 0 because the free bus was used; the bus now holds the channel's ID as
    // its source, and that number is how the two are connected.
    EXPECT_EQ(mixer->created, 0);
    EXPECT_EQ(free->GetPropUInt32(QStringLiteral("CFSource")), channel->GetID());
    EXPECT_EQ(free->GetPropUInt32(QStringLiteral("BusType")), 3u);
    EXPECT_EQ(taken->GetPropUInt32(QStringLiteral("CFSource")), 9u);
    EXPECT_EQ(channel->FindCleanFeedBus(), static_cast<IBlockObject*>(free));

    // The bus follows the channel's label.
    channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Anchor"));
    EXPECT_EQ(free->GetLabel(), QStringLiteral("Anchor"));

    // Off without deleting only disconnects.
    EXPECT_TRUE(channel->SetCleanFeed(false, false));
    EXPECT_FALSE(channel->SetCleanFeed(false, false));
    EXPECT_EQ(free->GetPropUInt32(QStringLiteral("CFSource")), 0u);
    EXPECT_EQ(device->buses.Size(), 2u);

    // With no free bus the mixer makes one, stereo as the channel.
    free->SetPropUInt32(QStringLiteral("CFSource"), 8);
    // Stereo is set before the clean feed is switched on, because the new bus takes it from the
    // channel when it is made.
    channel->SetPropUInt8(QStringLiteral("Stereo"), 1);
    EXPECT_TRUE(channel->SetCleanFeed(true, false));
    EXPECT_EQ(mixer->created, 1);
    ASSERT_EQ(device->buses.Size(), 3u);
    auto* made = dynamic_cast<TTestCleanFeedBus*>(device->buses.GetByIndex(2));
    EXPECT_TRUE(made->stereo);
    EXPECT_EQ(made->GetPropUInt32(QStringLiteral("CFSource")), channel->GetID());

    // Switching the property off deletes the bus.
    channel->SetPropUInt8(QStringLiteral("CleanFeed"), 0);
    EXPECT_EQ(device->buses.Size(), 2u);
    EXPECT_EQ(channel->FindCleanFeedBus(), nullptr);
}

TEST_F(FaderChTest, DeletingAChannelRemovesItsBusUnlessTheDeviceIsAGuidedOne)
{
    device->AddMixer(1);
    // The unguided case has to run first: WizType is added to the device in the second round and
    // nothing removes it again.
    for (bool guided : {false, true}) {
        SCOPED_TRACE(guided);
        if (guided) {
            device->AddInt(QStringLiteral("WizType"), 1);
            ASSERT_TRUE(device->HasProperty(QStringLiteral("WizType"), true));
            ASSERT_EQ(device->GetPropUInt8(QStringLiteral("WizType")), 1u);
        }
        TFaderCh* channel = NewChannel();
        channel->SetMixerKey(1);
        ASSERT_TRUE(channel->SetCleanFeed(true, false));
        auto* bus = channel->FindCleanFeedBus();
        ASSERT_NE(bus, nullptr);
        // Counted after the bus was made and before the channel goes, so the difference comes from
        // the deletion alone.
        const quint32 before = device->buses.Size();
        device->channels.Delete(channel);
        if (guided) {
            EXPECT_EQ(device->buses.Size(), before);
            // The bus may be used only in this branch, where it stays in the device. It no longer
            // refers to the deleted channel, so a later channel could take it as a free one. In
            // the other branch the pointer is already invalid.
            EXPECT_EQ(dynamic_cast<TKRObject*>(bus)->GetPropUInt32(QStringLiteral("CFSource")), 0u);
        } else {
            EXPECT_EQ(device->buses.Size(), before - 1);
        }
    }
}

TEST_F(FaderChTest, MixerMovesKeepOneSnapshotEntry)
{
    device->AddMixer(1);
    device->AddMixer(2);
    TFaderCh* channel = NewChannel();
    TFaderCh* other = NewChannel();
    // The sequence covers a first assignment, the same key again, a move and a move back. Each
    // call must succeed, even the one that changes nothing, and none may add a second entry.
    for (quint8 key : {1, 1, 2, 1}) {
        EXPECT_TRUE(channel->SetMixerKey(key));
        EXPECT_EQ(channel->GetMixerKey(), key);
    }
    ASSERT_EQ(device->snapshots.Size(), 1u);
    auto* entry = dynamic_cast<TTestSnapshotChannel*>(device->snapshots.GetByIndex(0));
    // The one entry has followed the channel: it holds the channel's ID and the last key, 1, and
    // kept the entry ID it was given at first.
    EXPECT_EQ(entry->faderCh, channel->GetID());
    EXPECT_EQ(entry->mixerKey, 1u);
    EXPECT_EQ(entry->GetID(), 1u);
    other->SetMixerKey(2);
    ASSERT_EQ(device->snapshots.Size(), 2u);
    EXPECT_EQ(device->snapshots.GetByIndex(1)->GetID(), 2u);
    // Deleting a channel drops it from the entries.
    device->channels.Delete(other);
    // The entry itself stays at index 1 with its channel number set to 0, so entries behind a
    // deleted channel do not move up.
    EXPECT_EQ(dynamic_cast<TTestSnapshotChannel*>(device->snapshots.GetByIndex(1))->faderCh, 0u);
}

TEST_F(FaderChTest, MuteLogicBitsReachBothBitSets)
{
    TFaderCh* channel = NewChannel();
    channel->SetPropUInt8(QStringLiteral("MuteLogic_2"), 1);
    // A bit that is on reads as its mask, not as 1: writing 1 to MuteLogic_2 gives 2 on reading.
    // Compare such values with 0 to find out whether the bit is set.
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("MuteLogic_2")), 2u);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("MuteLogic_1")), 0u);
    channel->SetPropUInt8(QStringLiteral("MuteLogic_1"), 1);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("MuteLogic_1")), 1u);
    channel->SetPropUInt8(QStringLiteral("MuteLogic_2"), 0);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("MuteLogic_2")), 0u);
    // Clearing the second bit must leave the first alone, so the write may not replace the whole
    // set.
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("MuteLogic_1")), 1u);
}

TEST_F(FaderChTest, StoredValuesRoundTripInTheirOrder)
{
    TFaderCh* channel = NewChannel();
    // The values differ from those of a new channel and include a negative one, so a value that
    // was not stored, or was read at the wrong place, shows up in the copy.
    channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Host"));
    channel->SetPropUInt8(QStringLiteral("Pagebreak"), 1);
    channel->SetPropUInt8(QStringLiteral("TimerReset"), 1);
    channel->SetPropUInt8(QStringLiteral("FaderStart"), 5);
    channel->SetPropInt8(QStringLiteral("DefaultAnalogGain"), -12);
    channel->SetPropInt8(QStringLiteral("AMXWeight"), 7);
    LogicOf(channel, "VoiceOff").SetValue(0x00030044u);
    channel->SetPropUInt8(QStringLiteral("MultiChannel"), 1);
    const QByteArray bytes = WriteChannel(*channel);

    // The values block: the label first after the mixer, the 8-bit option bytes in their place.
    const QByteArray values = WriteChannel(*channel, 0x800);
    // The text is searched as 16-bit characters with the low byte first, hence the zeros between
    // the letters. The literal keeps them because its length comes from the array, not from the
    // first zero.
    const qsizetype label = values.indexOf(QByteArrayLiteral("H\0o\0s\0t"));
    // These are the bytes of the VoiceOff reference 0x00030044, high byte first. The length 4 is
    // given because the data begins with a zero. Despite its name, the variable is the position of
    // this reference and not of the label text.
    const qsizetype host = values.indexOf(QByteArray("\x00\x03\x00\x44", 4));
    ASSERT_GE(label, 0);
    // A missing reference gives -1 and fails here as well, since the label's position is known to
    // be 0 or more.
    ASSERT_GT(host, label);
    EXPECT_LT(values.size(), bytes.size()); // the multi-channel sources are children

    TFaderCh* copy = NewChannel();
    ReadChannel(*copy, bytes);
    EXPECT_EQ(copy->GetLabel(), QStringLiteral("Host"));
    EXPECT_EQ(copy->GetChannelOptions(), channel->GetChannelOptions());
    EXPECT_EQ(copy->GetChannelOptions2(), channel->GetChannelOptions2());
    EXPECT_EQ(copy->GetLogicFcts(), channel->GetLogicFcts());
    EXPECT_EQ(copy->GetAMXOptions(), channel->GetAMXOptions());
    EXPECT_EQ(copy->GetPropUInt8(QStringLiteral("FaderStart")), 5u);
    EXPECT_EQ(copy->GetPropInt8(QStringLiteral("DefaultAnalogGain")), -12);
    EXPECT_EQ(copy->GetPropUInt32(QStringLiteral("VoiceOff")), 0x00030044u);
    // The copy was made with an address range of its own; reading replaces it with the stored one.
    // Logic references that point at the channel therefore keep their meaning after loading.
    EXPECT_EQ(copy->GetPropUInt32(QStringLiteral("BaseLogicProviderID")),
              channel->GetPropUInt32(QStringLiteral("BaseLogicProviderID")));
    // The six sources come from the child blocks, which the first write contains and the
    // values-only write does not.
    EXPECT_EQ(copy->GetMCSources()->Size(), 6u);
}

TEST_F(FaderChTest, OlderFilesAreFixedOnReading)
{
    TFaderCh* channel = NewChannel();
    channel->SetPropUInt8(QStringLiteral("Pagebreak"), 1);
    struct Case
    {
        quint32 version;
        bool pagebreak;
        // The two fix-ups end at different versions. In 0x07620000 the page break is dropped, from
        // 0x07630000 on it is kept. The clean feed is derived from the buses for the first two
        // versions but not for 0x08011E00.
        bool cleanFeed;
    } const cases[] = {{0x07620000, false, true}, {0x07630000, true, true}, {0x08011E00, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QByteArray bytes = WriteChannel(*channel, 0, c.version);
        TFaderCh* copy = NewChannel();
        ReadChannel(*copy, bytes, true);
        // A bus that refers to the channel read.
        TTestCleanFeedBus* bus = device->AddBus(copy->GetID());
        // Checked before the after-load procedures: the page break is already corrected while the
        // channel is being read.
        EXPECT_EQ(copy->GetPropUInt8(QStringLiteral("Pagebreak")), c.pagebreak ? 1u : 0u);
        project->RunAfterLoadProcs();
        // No mixer exists in this test, and setting the CleanFeed property would be refused
        // without one. The fix-up switches the state on all the same, because a bus refers to the
        // channel.
        EXPECT_EQ(copy->IsCleanFeed(), c.cleanFeed);
        // Removed so that the bus of one round cannot switch on the clean feed of the next copy.
        device->buses.Delete(bus);
    }
}

TEST_F(FaderChTest, CopyTakesSettingsAndSameDeviceReferences)
{
    TFaderCh* from = NewChannel();
    from->SetPropText(QStringLiteral("Label"), QStringLiteral("Guest"));
    from->SetPropUInt8(QStringLiteral("AutoOff"), 1);
    from->SetPropUInt8(QStringLiteral("FF1OnReset"), 1);
    LogicOf(from, "ChannelOn").SetValue(0x30005u);
    // The source channel gets a lamp that no new channel has. If the lamp were copied, the last
    // check would find 0x30099 instead of the target's own value.
    LogicOf(from, "LampSource").SetValue(0x30099u);
    TAudioID mono = Sources()->GetAudioID(1, 0)->Detached();
    from->SetPropObject(QStringLiteral("Source"), &mono);
    TFaderCh* to = NewChannel();
    // Read before the assignment, to be compared with the value after it.
    const quint32 lamp = to->GetPropUInt32(QStringLiteral("LampSource"));
    to->AssignFrom(from);
    EXPECT_EQ(to->GetLabel(), QStringLiteral("Guest"));
    EXPECT_EQ(to->GetChannelOptions(), from->GetChannelOptions());
    EXPECT_EQ(to->GetChannelOptions2(), from->GetChannelOptions2());
    EXPECT_EQ(to->GetPropUInt32(QStringLiteral("ChannelOn")), 0x30005u);
    EXPECT_EQ(to->Source().GetValue(), mono.GetValue());
    // The lamps stay the channel's own.
    EXPECT_EQ(to->GetPropUInt32(QStringLiteral("LampSource")), lamp);
}

// The member-object properties of all channels share their type; each still reads and writes the
// object of its own channel, and a property added to one channel is that channel's alone.
TEST_F(FaderChTest, ChannelsKeepTheirOwnValuesAndProperties)
{
    TFaderCh* first = NewChannel();
    TFaderCh* second = NewChannel();
    // Returns the object behind a property as this channel sees it. Since the property types are
    // shared, this pointer is what shows whether two channels have been mixed up.
    auto objectOf = [](TFaderCh* channel, const QString& name) {
        return GetPropertyObject(channel->FindProperty(name, false));
    };
    // The text is read from the object itself, past the channel's own accessors. An object without
    // a block value gives "(none)", which matches none of the expected texts.
    auto textOf = [&](TFaderCh* channel, const QString& name) {
        auto* value = dynamic_cast<IBlockValue*>(objectOf(channel, name));
        return value ? value->GetText(false) : QStringLiteral("(none)");
    };
    for (const QString& name : {QStringLiteral("Label"), QStringLiteral("AltLabel")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(first->SetPropText(name, QStringLiteral("One")), 1);
        EXPECT_EQ(second->SetPropText(name, QStringLiteral("Two")), 1);
        EXPECT_NE(objectOf(first, name), objectOf(second, name));
        // Both texts are read after both writes. If the channels shared an object, the first would
        // now show "Two".
        EXPECT_EQ(textOf(first, name), QStringLiteral("One"));
        EXPECT_EQ(textOf(second, name), QStringLiteral("Two"));
    }
    EXPECT_EQ(first->GetLabel(), QStringLiteral("One"));
    EXPECT_EQ(second->GetLabel(), QStringLiteral("Two"));
    TAudioID mono = Sources()->GetAudioID(1, 0)->Detached();
    for (const QString& name : {QStringLiteral("MicSource"), QStringLiteral("AltSource"), QStringLiteral("Source")}) {
        SCOPED_TRACE(name.toStdString());
        // The second channel's value is noted before the first is changed; it need not be 0 for
        // the check to hold.
        const quint32 before = dynamic_cast<TAudioID*>(objectOf(second, name))->GetValue();
        first->SetPropObject(name, &mono);
        EXPECT_NE(objectOf(first, name), objectOf(second, name));
        EXPECT_EQ(dynamic_cast<TAudioID*>(objectOf(first, name))->GetValue(), mono.GetValue());
        EXPECT_EQ(dynamic_cast<TAudioID*>(objectOf(second, name))->GetValue(), before);
    }
    EXPECT_EQ(first->Source().GetValue(), mono.GetValue());

    // Taken before the property is added, and valid for both channels, since they have the same
    // set up to here.
    const int count = second->GetPropertyCount();
    TQuorPropertyInfoTypesEx extra(QStringLiteral("Extra"), ttypUInt8(), tstorLocalStored(), taccDirect(),
                                   tpresDefault());
    ASSERT_NE(first->CreateProperty(extra, FIXED_PROP_GROUP), nullptr);
    EXPECT_EQ(first->SetPropUInt8(QStringLiteral("Extra"), 7), 1);
    // Only the first channel grows by one. A property list shared between the channels would raise
    // the second count as well and make FindProperty succeed there.
    EXPECT_EQ(first->GetPropertyCount(), count + 1);
    EXPECT_EQ(second->GetPropertyCount(), count);
    EXPECT_EQ(second->FindProperty(QStringLiteral("Extra"), false), nullptr);
    EXPECT_EQ(first->GetPropUInt8(QStringLiteral("Extra")), 7);
    // An existing member-object property must still find its object after the list of this channel
    // has been changed.
    EXPECT_EQ(textOf(first, QStringLiteral("AltLabel")), QStringLiteral("One"));
}

// The on/off flags of a channel share one object type, and the mute logic bits one parameter list
// for all channels: each flag and bit still holds its own value in its own channel.
TEST_F(FaderChTest, OnOffFlagsAndMuteLogicBitsStayWithTheirChannelAndName)
{
    TFaderCh* first = NewChannel();
    TFaderCh* second = NewChannel();
    // The selection covers all four packed members: options, logic functions, second options and
    // the AMX word. LF2 is on in a new channel, so flipping it tests clearing a bit while the
    // others test setting one.
    const QString flags[] = {QStringLiteral("Pagebreak"), QStringLiteral("OnStart"), QStringLiteral("AutoOff"),
                             QStringLiteral("TimerReset"), QStringLiteral("Voice"), QStringLiteral("PGM1"),
                             QStringLiteral("LF2"), QStringLiteral("FreezeAGC"), QStringLiteral("AMXOn")};
    auto values = [&](TFaderCh* channel) {
        QList<quint8> read;
        for (const QString& name : flags)
            read << channel->GetPropUInt8(name);
        return read;
    };
    const QList<quint8> firstBefore = values(first);
    const QList<quint8> secondBefore = values(second);
    EXPECT_EQ(firstBefore, secondBefore);
    for (int i = 0; i < int(std::size(flags)); ++i) {
        SCOPED_TRACE(flags[i].toStdString());
        // Flags stay flipped from round to round, so each write is also checked against those made
        // before it.
        const quint8 flipped = firstBefore[i] ? 0 : 1;
        EXPECT_EQ(first->SetPropUInt8(flags[i], flipped), 1);
        QList<quint8> expected = firstBefore;
        // Entries 0 to i are expected flipped, the rest as at the start. With i = 2, Pagebreak,
        // OnStart and AutoOff differ from firstBefore and the other six do not.
        for (int j = 0; j <= i; ++j)
            expected[j] = firstBefore[j] ? 0 : 1;
        EXPECT_EQ(values(first), expected);
        EXPECT_EQ(values(second), secondBefore);
        IQuorProperty* own = first->FindProperty(flags[i], false);
        IQuorProperty* others = second->FindProperty(flags[i], false);
        ASSERT_TRUE(own && others);
        // The flags share an object type, not an object: the same name in two channels must lead
        // to two instances.
        EXPECT_NE(GetPropertyObject(own), GetPropertyObject(others));
    }
    // Each channel gets the bit the other does not. A value kept in the shared parameter list
    // would show up as a set bit in the wrong channel.
    second->SetPropUInt8(QStringLiteral("MuteLogic_1"), 1);
    first->SetPropUInt8(QStringLiteral("MuteLogic_2"), 1);
    EXPECT_EQ(first->GetPropUInt8(QStringLiteral("MuteLogic_1")), 0u);
    EXPECT_EQ(first->GetPropUInt8(QStringLiteral("MuteLogic_2")), 2u);
    EXPECT_EQ(second->GetPropUInt8(QStringLiteral("MuteLogic_1")), 1u);
    EXPECT_EQ(second->GetPropUInt8(QStringLiteral("MuteLogic_2")), 0u);
}

TEST_F(FaderChTest, OverviewColumns)
{
    TFaderCh* channel = NewChannel();
    channel->SetPropUInt8(QStringLiteral("Stereo"), 1);
    // Columns are addressed by fixed numbers, so inserting or moving one changes what these checks
    // read.
    EXPECT_EQ(TFaderCh::GetColumnText(channel, 0), QStringLiteral("Stereo"));
    EXPECT_EQ(TFaderCh::GetColumnText(channel, 1), QStringLiteral("Stereo"));
    EXPECT_EQ(TFaderCh::GetColumnText(channel, 3), QString());
    channel->SetPropUInt8(QStringLiteral("FaderStart"), 6);
    EXPECT_EQ(TFaderCh::GetColumnText(channel, 9), QStringLiteral("-10 dB"));
    // The expected text is put together from the two property texts, joined by a comma, so the
    // check depends on how the column combines them and not on their wording.
    EXPECT_EQ(TFaderCh::GetColumnText(channel, 30),
              channel->GetPropertyText(QStringLiteral("AMXOn"), nullptr, QString()) + QStringLiteral(", ") +
                  channel->GetPropertyText(QStringLiteral("AMXGroup"), nullptr, QString()));
    EXPECT_EQ(TFaderCh::GetColumnText(channel, 37), QString());
    // A null channel gives an empty text, so a caller need not test the pointer first. Null and
    // empty strings compare equal in Qt; the check is only that there is no text.
    EXPECT_EQ(TFaderCh::GetColumnText(nullptr, 2), QString());

    TObjectsList list;
    EXPECT_TRUE(channel->GetSearchProperties(list));
    // The number is a fixed expectation for a channel that is not multi-channel; a change to the
    // searchable properties has to be followed here.
    EXPECT_EQ(list.Size(), 47);
}
