// A whole project with the console elements of a device (two mixers with
// their buses, N-1 buses and PGM routing rules, an output routing), the
// project's device users and its talkback system with members, written in
// every stream form and read back into a new project.
#include "IOUnitFixture.h"
#include "StreamForms.h"

#include "Administration.h"
#include "Audio.h"
#include "CleanFeedBus.h"
#include "DeviceUser.h"
#include "FaderCh.h"
#include "GlobalData.h"
#include "OutputRouting.h"
#include "PGMRoutingRule.h"
#include "SumBus.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"
#include "VirtualMixer.h"

#include "ItemIDProvider.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Builds one source project in memory, then for each stream form writes it out, reads it into an
// empty project and compares the copy with the values set at the start. The static helpers lead to
// the same container in source and copy, so both halves of the test take the same path. Objects
// are found again by key, position or ID, so creation order in the setup decides the indexes
// expected later. References between objects are compared as ID numbers, because pointers differ
// between the two projects.
class ConsoleProjectRoundTrip : public IOUnitTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base fixture has to be started by
        // hand. The test body relies on the project and device as they stand after both calls.
        IOUnitTest::SetUp();
        RemakeProjectAfterDatabase();
    }
    static TAudio* AudioOf(TNetDevice* of) { return of->GetAudioSystem(); }
    static TTalkbackSystem* TalkbackOf(TKRProject& of)
    {
        // The cast yields null for an object of another type, so callers assert the result before
        // using it.
        return dynamic_cast<TTalkbackSystem*>(of.GetGlobalData()->GetTalkbackSystem());
    }
    // Hands out the administration's own vector, so InsertNew on the result adds a user to that
    // project.
    static TKRObjectVec* UsersOf(TKRProject& of) { return of.GetGlobalData()->GetAdministration()->GetDeviceUsers(); }
};

TEST_F(ConsoleProjectRoundTrip, MixersBusesRulesUsersRoutingsAndTalkbackReadBackInEveryForm)
{
    // Creation order fixes the keys: this mixer is read back under key 0, the next one under key
    // 1.
    auto* first = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
    auto* second = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(second->SetLabel(QStringLiteral("Studio")));
    // An auxiliary bus of the second mixer, a stereo N-1 bus fed by a channel of the first and a
    // mono one of the second without a source.
    auto* aux = dynamic_cast<TSumBus*>(second->InsertBus());
    ASSERT_NE(aux, nullptr);
    // The new bus lands behind the three buses the mixer already has, so the copy is expected to
    // hold it at index 3.
    ASSERT_TRUE(aux->SetBusType(TSumBus::AUX));
    aux->SetLabel(QStringLiteral("Monitor"));
    IFaderCh* channel = first->AddFaderChannel(BO_END_POS);
    ASSERT_NE(channel, nullptr);
    // Kept as a number because the copy has its own channel object; the N-1 bus read back must
    // name this ID as its CFSource.
    const quint32 channelID = channel->AsItemIDProviding()->GetItemIDProvider()->GetID();
    // The bus takes the format of the channel it is the clean feed of.
    ASSERT_EQ(dynamic_cast<TFaderCh*>(channel)->SetPropUInt8(QStringLiteral("Stereo"), 1), 1);
    // Format 1 with a source channel here, format 0 without one below: the copy must show CFSource
    // as channelID in one case and as 0 in the other.
    ASSERT_NE(first->InsertN1Bus(1, channel), nullptr);
    ASSERT_NE(second->InsertN1Bus(0, nullptr), nullptr);
    // PGM rules of the second mixer.
    auto* rule = dynamic_cast<TPGMRoutingRule*>(second->GetPGMRules()->InsertNew(BO_END_POS));
    // Appended after the first rule, so the copy is expected to hold them at indexes 0 and 1 in
    // this order.
    auto* otherRule = dynamic_cast<TPGMRoutingRule*>(second->GetPGMRules()->InsertNew(BO_END_POS));
    ASSERT_TRUE(rule && otherRule);
    // Bit 32 is the first one beyond 32 bits, so a form that kept just the low half would read
    // back 0. The cast comes before the shift because shifting a 32-bit 1 by 32 is undefined.
    ASSERT_TRUE(rule->SetPGMDeny(quint64(1) << 32));
    rule->SetLabel(QStringLiteral("No PGM 2"));
    ASSERT_TRUE(otherRule->SetPGMDeny(0x81));
    // An output routing with a mute logic.
    auto* routing = dynamic_cast<TOutputRouting*>(AudioOf(device)->GetVector(TAudio::OutputRoutings)->InsertNew(BO_END_POS));
    ASSERT_NE(routing, nullptr);
    // The routing is looked up by this ID in the copy, not by position.
    routing->SetID(0x20, sidQuiet);
    ASSERT_TRUE(routing->SetMuteLogics(0x05));
    // Two users.
    auto* anna = dynamic_cast<TDeviceUser*>(UsersOf(*project)->InsertNew(BO_END_POS));
    auto* ben = dynamic_cast<TDeviceUser*>(UsersOf(*project)->InsertNew(BO_END_POS));
    ASSERT_TRUE(anna && ben);
    anna->SetLabel(QStringLiteral("Anna"));
    // 4711 is 0x1267 and needs both bytes; cut to one byte it would come back as 0x67, or 103.
    ASSERT_EQ(anna->SetPropUInt16(QStringLiteral("PIN"), 4711), 1);
    ASSERT_EQ(ben->SetPropUInt32(QStringLiteral("AuthGroup"), 0x05), 1);
    // A talkback system of three members on the device, one connection with priority, the second
    // mixer talking as member 2.
    TTalkbackSystem* system = TalkbackOf(*project);
    ASSERT_NE(system, nullptr);
    // The system refers to its device by number, and the copy is expected to hold 9, the ID under
    // which the device itself is found there.
    ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID()), 1);
    TTalkbackMatrix* matrix = system->GetTalkbackMatrix();
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(matrix->AddMember(), nullptr);
    matrix->GetMember(1)->SetPropText(QStringLiteral("Label"), QStringLiteral("Studio 2"));
    (*(*matrix->GetEntries())[0])[1] = 0x81;
    ASSERT_EQ(second->SetPropUInt32(QStringLiteral("TalkbackMemberID"), 2), 1);

    // Every pass starts from the same source project. A failing ASSERT leaves the whole test, so
    // the remaining forms are then not tried, while a failing EXPECT lets the pass go on.
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        // Created anew in each pass, so nothing read from an earlier form can satisfy the checks
        // of a later one.
        TKRProject other(nullptr, 0, nullptr);
        // A fatal failure inside the helper ends just the helper; this macro makes it end the test
        // too, before a half-read project is inspected.
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, project.get(), &other));
        auto* read = dynamic_cast<TNetDevice*>(other.GetNetDevices()->GetByID(9));
        ASSERT_NE(read, nullptr);

        // Mixers and their buses.
        ASSERT_EQ(read->GetVirtualMixers().size(), 2u);
        auto* backFirst = dynamic_cast<TVirtualMixer*>(read->GetVirtualMixerByKey(0));
        auto* backSecond = dynamic_cast<TVirtualMixer*>(read->GetVirtualMixerByKey(1));
        ASSERT_TRUE(backFirst && backSecond);
        // The setup gives this mixer no label, so the expected text is the one it got on creation.
        EXPECT_EQ(backFirst->GetLabel(), QStringLiteral("Mixer 1"));
        EXPECT_EQ(backSecond->GetLabel(), QStringLiteral("Studio"));
        EXPECT_EQ(backSecond->GetPropUInt32(QStringLiteral("TalkbackMemberID")), 2u);
        // Three buses exist without any InsertBus call; the second mixer has four because of the
        // auxiliary bus.
        EXPECT_EQ(backFirst->GetBuses()->GetCount(), 3u);
        ASSERT_EQ(backSecond->GetBuses()->GetCount(), 4u);
        auto* backAux = dynamic_cast<TSumBus*>(backSecond->GetBuses()->GetItem(3));
        ASSERT_NE(backAux, nullptr);
        EXPECT_EQ(backAux->GetBusType(), quint32(TSumBus::AUX));
        EXPECT_EQ(backAux->GetLabel(), QStringLiteral("Monitor"));
        // Expected types by index for a mixer whose buses were left as created: PFL at 0, PGM at 1
        // and 2.
        const quint32 pfl[] = {TSumBus::PFL, TSumBus::PGM, TSumBus::PGM};
        for (quint32 i = 0; i < 3; ++i)
            EXPECT_EQ(dynamic_cast<TSumBus*>(backFirst->GetBuses()->GetItem(i))->GetBusType(), pfl[i]) << i;

        // N-1 buses: the first mixer's fed by its channel.
        ASSERT_EQ(backFirst->GetN1Buses()->GetCount(), 1u);
        ASSERT_EQ(backSecond->GetN1Buses()->GetCount(), 1u);
        auto* n1 = dynamic_cast<TCleanFeedBus*>(backFirst->GetN1Buses()->GetItem(0));
        auto* otherN1 = dynamic_cast<TCleanFeedBus*>(backSecond->GetN1Buses()->GetItem(0));
        ASSERT_TRUE(n1 && otherN1);
        EXPECT_EQ(n1->GetBusType(), quint32(TSumBus::CF));
        EXPECT_EQ(n1->GetBusFormat(), 1u);
        EXPECT_EQ(n1->GetPropUInt32(QStringLiteral("CFSource")), channelID);
        EXPECT_EQ(otherN1->GetBusFormat(), 0u);
        EXPECT_EQ(otherN1->GetPropUInt32(QStringLiteral("CFSource")), 0u);
        ASSERT_EQ(backFirst->GetFaderChannels()->GetCount(), 1u);
        auto* backChannel = dynamic_cast<TFaderCh*>(backFirst->GetFaderChannels()->GetItem(0));
        ASSERT_NE(backChannel, nullptr);
        // The other end of the same link: the setup never sets this on the channel directly, it
        // just passes the channel to InsertN1Bus.
        EXPECT_TRUE(backChannel->IsCleanFeed());

        // PGM rules.
        ASSERT_EQ(backSecond->GetPGMRules()->Size(), 2u);
        // Both rules were added to the second mixer, so any rule here would have been attached to
        // the wrong one.
        EXPECT_EQ(backFirst->GetPGMRules()->Size(), 0u);
        auto* backRule = dynamic_cast<TPGMRoutingRule*>(backSecond->GetPGMRules()->GetByIndex(0));
        auto* backOtherRule = dynamic_cast<TPGMRoutingRule*>(backSecond->GetPGMRules()->GetByIndex(1));
        ASSERT_TRUE(backRule && backOtherRule);
        EXPECT_EQ(backRule->GetPGMDeny(), quint64(1) << 32);
        EXPECT_EQ(backRule->GetLabel(), QStringLiteral("No PGM 2"));
        EXPECT_EQ(backRule->GetMixerKey(), 1);
        EXPECT_EQ(backOtherRule->GetPGMDeny(), 0x81u);
        // This rule was given no label, so besides its mask the ID shows that it is the same rule.
        EXPECT_EQ(backOtherRule->GetItemIDProvider()->GetID(), otherRule->GetItemIDProvider()->GetID());

        // The output routing.
        auto* backRouting =
            dynamic_cast<TOutputRouting*>(AudioOf(read)->GetVector(TAudio::OutputRoutings)->GetByID(0x20));
        ASSERT_NE(backRouting, nullptr);
        EXPECT_EQ(backRouting->GetMuteLogics(), 0x05);

        // Users.
        ASSERT_EQ(UsersOf(other)->Size(), 2u);
        auto* backAnna = dynamic_cast<TDeviceUser*>(UsersOf(other)->GetByIndex(0));
        auto* backBen = dynamic_cast<TDeviceUser*>(UsersOf(other)->GetByIndex(1));
        ASSERT_TRUE(backAnna && backBen);
        EXPECT_EQ(backAnna->GetLabel(), QStringLiteral("Anna"));
        EXPECT_EQ(backAnna->GetPropUInt16(QStringLiteral("PIN")), 4711);
        EXPECT_EQ(backBen->GetPropUInt32(QStringLiteral("AuthGroup")), 0x05u);
        // Ben has no label set, so the ID and the group identify him.
        EXPECT_EQ(backBen->GetItemIDProvider()->GetID(), ben->GetItemIDProvider()->GetID());

        // The talkback system.
        TTalkbackSystem* backSystem = TalkbackOf(other);
        ASSERT_NE(backSystem, nullptr);
        EXPECT_EQ(backSystem->GetPropUInt32(QStringLiteral("MatrixDeviceID")), 9u);
        TTalkbackMatrix* backMatrix = backSystem->GetTalkbackMatrix();
        // Fatal on a mismatch, because the next lines use member 1 and entries 0 and 1.
        ASSERT_EQ(backMatrix->GetMemberCount(), 3u);
        EXPECT_EQ(backMatrix->GetMember(1)->GetLabelValue()->GetText(), QStringLiteral("Studio 2"));
        // The setup wrote row 0, column 1 alone. Checking the mirrored entry as well shows a
        // matrix read back with rows and columns swapped.
        EXPECT_EQ(backMatrix->GetEntry(0, 1), 0x81);
        EXPECT_EQ(backMatrix->GetEntry(1, 0), 0x00);
    }
}

} // namespace
