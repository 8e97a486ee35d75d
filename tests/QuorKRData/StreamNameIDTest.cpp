// AES67 subscriptions: the stream configuration of the device's audio system with its stream
// name ("Source"), the stream name as a text value that answers as an audio source, and the IO
// channel's "DefaultSubscr" that keeps a subscription per input sub-channel.
#include "AudioIDFixture.h"
#include "ChannelTestHelpers.h"
#include "IOUnitFixture.h"
#include "TraceLevel.h"

#include "AES67StreamConfig.h"
#include "Audio.h"
#include "QuorStreamNameIDDef.h"
#include "StreamNameID.h"

#include "QuorClassBroker.h"
#include "QuorClassInfo.h"

namespace krtest {
namespace {

// Adds helpers for stream configurations to the unit fixture. The configurations live in a list of
// the fixture's device, which makes them and deletes them, so the pointers handed out here are
// borrowed and end with their list element.
class StreamNameIDTest : public IOUnitTest
{
protected:
    TKRObjectVec* StreamConfigs() { return device->GetAudioSystem()->GetVector(TAudio::AES67StreamConfigs); }
    // A stream configuration of the device's list and its stream name.
    TAES67StreamConfig* AddConfig(quint32 id)
    {
        // The list makes the element itself; the result is null when that is not a stream
        // configuration, and then no ID is set.
        auto* config = dynamic_cast<TAES67StreamConfig*>(StreamConfigs()->InsertNewKRObject(BO_END_POS));
        if (config)
            config->SetID(id, sidNormal);
        return config;
    }
    static TStreamNameID* NameOf(TAES67StreamConfig* config)
    {
        // Needs a non-null configuration. The result is null when the property's object is not a
        // stream name.
        return dynamic_cast<TStreamNameID*>(config->GetPropObject(QStringLiteral("Source")));
    }
};

TEST_F(StreamNameIDTest, ConfigurationsHoldAStreamNameRegisteredWithTheProject)
{
    TAES67StreamConfig* config = AddConfig(3);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(*config->GetClassInfo()->GetClassID(), TAES67StreamConfig::ClassID);
    TStreamNameID* name = NameOf(config);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name->GetClassInfo()->GetClassID(), TStreamNameID::ClassID);
    EXPECT_EQ(name->GetMaxLength(), 127);
    // Masked so that only the UTF-8 option is compared and other options may be set as well.
    EXPECT_EQ(name->GetOptions() & vsoUTF8, quint32(vsoUTF8));
    EXPECT_EQ(name->GetProject(), static_cast<IKRProject*>(project.get()));
    TRegisteredValues* names = project->GetRegisteredValues(4);
    // The list is keyed by pointers to the registered-value base, so the name is cast to that base
    // before it is looked up.
    EXPECT_EQ(names->count(static_cast<IRegisteredValue*>(name)), 1u);
    // The data type the definition names: the stream name with its limits.
    auto* definition = dynamic_cast<TQuorStreamNameIDDef*>(
        GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR_STREAM_SUBSCRIPTION")));
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(*definition->GetClassID(), TStreamNameID::ClassID);
    EXPECT_EQ(definition->MaxLength, 127u);
    EXPECT_EQ(definition->Options, 64u);
    // Gone with its configuration.
    StreamConfigs()->Delete(config->AsBO());
    // The list outlives its entries and may still be read here, whereas the configuration and its
    // name are gone after the delete.
    EXPECT_EQ(names->size(), 0u);
}

TEST_F(StreamNameIDTest, AConfigurationAcceptsASourceOfAnyDevice)
{
    TAES67StreamConfig* config = AddConfig(3);
    auto* other = AddDevice<TNetDevice>(7);
    TAudioSource elsewhere(other, {Mono(AT_OUTPUTFCT)});
    const TAudioID candidate = elsewhere.GetAudioID(0, 0)->Detached();
    // Makes sure that the candidate really belongs to device 7; with a source of the fixture's own
    // device the acceptance below would prove nothing.
    ASSERT_EQ(candidate.GetDeviceID(), 7u);
    const TAudioID reference(0u, TAudioID::OptionSilent);
    EXPECT_TRUE(config->AcceptsAudioSource(reference, candidate));
    // A plain object of this device does not.
    TAudioSink sink(device);
    EXPECT_FALSE(sink.AcceptsAudioSource(reference, candidate));
}

TEST_F(StreamNameIDTest, OnlyStreamChannelsAndNothingAreAccepted)
{
    TStreamNameID* name = NameOf(AddConfig(3));
    ASSERT_NE(name, nullptr);
    TAudioSource source(device, {Mono(AT_OUTPUTFCT)});
    const TAudioID function = source.GetAudioID(0, 0)->Detached();
    const TAudioID none(0u, TAudioID::OptionSilent);
    // The answers must not depend on the text: with and without a name, the zero ID is accepted
    // and the plain signal refused.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "empty");
        name->SetText(named ? QStringLiteral("Cam@Stage.Dev.ABCD") : QString());
        EXPECT_EQ(name->IsUnassigned(), !named);
        EXPECT_TRUE(name->IsAccepted(none));
        // A signal of this device that the configuration accepts, but no stream.
        EXPECT_FALSE(name->IsAccepted(function));
    }
    // Without an owner every candidate is.
    const TQuorStreamNameIDDef definition(127, 64, nullptr);
    // This is the same signal that was just refused, so here the missing owner alone decides.
    TStreamNameID loose(nullptr, definition, QString());
    EXPECT_TRUE(loose.IsAccepted(function));
}

TEST_F(StreamNameIDTest, TheSameTextAgainRecordsNothing)
{
    TAES67StreamConfig* config = AddConfig(3);
    const TQuorStreamNameIDDef definition(127, 64, nullptr);
    // A value no property holds: its change is recorded on its owner.
    TStreamNameID name(config, definition, QStringLiteral("A@B.C.D"));
    {
        TUndoWatch undo(project->GetUndoManager());
        // False means that the text was not changed. The watch has a scope of its own, so its list
        // holds nothing from the change that follows.
        EXPECT_FALSE(name.SetText(QStringLiteral("A@B.C.D")));
        EXPECT_TRUE(undo.Saved().isEmpty());
    }
    {
        // In place before the change, as the trace line is looked for after it.
        TraceLevel level;
        TUndoWatch undo(project->GetUndoManager());
        EXPECT_TRUE(name.SetText(QStringLiteral("E@B.C.D")));
        ASSERT_EQ(undo.Saved().size(), 1);
        EXPECT_TRUE(undo.Saved().front().startsWith(QStringLiteral("TStreamNameID BeforeUpdate '")));
        // The undo record carries the old text, taken before the update, while the trace line
        // below names the new one.
        EXPECT_TRUE(undo.Saved().front().endsWith(QStringLiteral(".'StreamAbo'='A@B.C.D'")));
        EXPECT_TRUE(undo.Trace().lines.contains(
            qMakePair(quint32(TStreamNameID::TraceChanged),
                      QStringLiteral("StreamID %1 changed to E@B.C.D").arg(config->GetName()))));
    }
    EXPECT_EQ(name.GetText(), QStringLiteral("E@B.C.D"));

    // Through the configuration's property: the same text is no change either.
    ASSERT_EQ(config->SetPropText(QStringLiteral("Source"), QStringLiteral("F@B.C.D")), 1);
    // Unlike the free-standing value above, the configuration's name is attached to the property
    // that holds it.
    EXPECT_EQ(NameOf(config)->GetAttachedProperty(), config->FindProperty(QStringLiteral("Source"), false));
    TUndoWatch undo(project->GetUndoManager());
    EXPECT_EQ(config->SetPropText(QStringLiteral("Source"), QStringLiteral("F@B.C.D")), 0);
    EXPECT_TRUE(undo.Saved().isEmpty());
}

TEST_F(StreamNameIDTest, AnswersAsASourceWithANameAndNoNumber)
{
    TStreamNameID* name = NameOf(AddConfig(3));
    ASSERT_TRUE(name->SetText(QStringLiteral("Cam@Stage.Dev.ABCD")));
    EXPECT_EQ(name->GetDisplayName(true, true, true, true), QStringLiteral("Cam@Stage.Dev.ABCD"));
    EXPECT_EQ(name->GetFullDisplayName(false, true, false), QStringLiteral("Cam@Stage.Dev.ABCD"));
    EXPECT_EQ(name->GetName(), QStringLiteral("Cam@Stage.Dev.ABCD"));
    // The name is the stream text itself and cannot be replaced this way; SetName refuses by
    // returning false.
    EXPECT_FALSE(name->SetName(QStringLiteral("Other")));
    // Assigned although value and address are both 0, so a zero number must not be taken for an
    // empty source here.
    EXPECT_TRUE(name->IsAssigned());
    EXPECT_EQ(name->GetProviderKind(), 63u);
    EXPECT_TRUE(name->IsIOTypeCD());
    EXPECT_EQ(name->GetValue(), 0u);
    EXPECT_EQ(name->GetAddress(), 0u);
    EXPECT_EQ(name->GetSourceOptions(), 20u);
    // The options are 20 = 4 + 16, and each of these two bits answers true alone. The combined
    // mask 20 must answer false although both bits are set, so HasOption is not a plain test for
    // any common bit.
    for (quint32 mask : {1u, 2u, 4u, 8u, 16u, 20u, 32u})
        EXPECT_EQ(name->HasOption(mask), mask == 4 || mask == 16) << mask;
    // The device is found through the owner, since the name has no number to derive it from.
    EXPECT_EQ(name->FindDevice(), static_cast<IBaseDevice*>(device));
}

TEST_F(StreamNameIDTest, ACloneKeepsOwnerLimitsAndText)
{
    TAES67StreamConfig* config = AddConfig(3);
    TStreamNameID* name = NameOf(config);
    ASSERT_TRUE(name->SetText(QStringLiteral("Cam@Stage.Dev.ABCD")));
    // The caller owns the clone, so the smart pointer deletes it at the end of the test.
    std::unique_ptr<IQuorClass> copy(name->Clone());
    auto* clone = dynamic_cast<TStreamNameID*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(*clone->GetClassInfo()->GetClassID(), TStreamNameID::ClassID);
    EXPECT_EQ(clone->GetText(), name->GetText());
    EXPECT_EQ(clone->GetMaxLength(), name->GetMaxLength());
    // Only these three options are compared against the original; any other option it has must be
    // missing from the clone.
    EXPECT_EQ(clone->GetOptions(), name->GetOptions() & (vsoFixedSize | vsoBigSize | vsoUTF8));
    // The qualified call picks the registered-value base's own GetParent, which must give the same
    // configuration as owner.
    EXPECT_EQ(clone->TRegisteredValue::GetParent(), static_cast<IBlockObject*>(config));
    // The clone registers itself too: the original and the copy make 2, so each clone alive adds
    // an entry to the project's list.
    EXPECT_EQ(project->GetRegisteredValues(4)->size(), 2u);
}

TEST_F(StreamNameIDTest, StreamNamesFollowTheProjectID)
{
    // Set before the name is given, so that the name's last part, ABCD, is the project's current
    // ID when that ID changes.
    project->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("ABCD"));
    TStreamNameID* name = NameOf(AddConfig(3));
    ASSERT_TRUE(name->SetText(QStringLiteral("Cam@Stage.Dev.ABCD")));
    project->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("WXYZ"));
    // Only the last part follows the new ID; Cam, Stage and Dev stay as they were.
    EXPECT_EQ(name->GetText(), QStringLiteral("Cam@Stage.Dev.WXYZ"));
}

} // namespace
} // namespace krtest
