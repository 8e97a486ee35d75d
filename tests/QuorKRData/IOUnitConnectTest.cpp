// Cables between IO units: stored on both ends, refused on an occupied or
// unfit port, moved into the sub-unit that really owns a mapped port, and
// taken down on both ends with the ports connected automatically alongside.
// Every step is followed by the check that each cable is recorded twice.
#include "IOChannelFixture.h"
#include "MixerHelpers.h"
#include "TraceRecorder.h"

#include "IHWInfoDB.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace krtest {
namespace {

class IOUnitConnect : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        a = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
        b = Unit(3, "PT_SEED_MAPPED_UNIT", QStringLiteral("B"));
        ASSERT_TRUE(a && b);
    }
    static TIOUnitPortConnect* At(TIOUnit* unit, quint32 port) { return unit->GetConnection(port); }

    TIOUnit* a = nullptr;
    TIOUnit* b = nullptr;
};

TEST_F(IOUnitConnect, StoresTheCableOnBothEndsOnce)
{
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    ASSERT_TRUE(Mirrored(device, 1));
    TIOUnitPortConnect* here = At(a, 3);
    TIOUnitPortConnect* there = At(b, 5);
    ASSERT_TRUE(here && there);
    EXPECT_EQ(here->GetRemoteUnit(), 3u);
    EXPECT_EQ(here->GetRemotePort(), 5u);
    EXPECT_EQ(there->GetRemoteUnit(), 2u);
    EXPECT_EQ(there->GetRemotePort(), 3u);
    EXPECT_EQ(here->GetMappedPort(), 3u);
    EXPECT_EQ(there->GetMappedPort(), 5u);
    EXPECT_FALSE(here->IsAutoConnected());
    EXPECT_EQ(a->GetConnectedUnit(3), static_cast<IIOUnit*>(b));

    // The same cable again is in place already.
    EXPECT_TRUE(a->ConnectPart(3, b, 5, false));
    EXPECT_TRUE(b->ConnectPart(5, a, 3, false));
    EXPECT_TRUE(Mirrored(device, 1));
    EXPECT_EQ(a->GetConnects()->Size(), 1u);
}

TEST_F(IOUnitConnect, OccupiedPortTakesNoSecondCable)
{
    TIOUnit* c = Unit(4, "PT_SEED_MAPPED_UNIT", QStringLiteral("C"));
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    EXPECT_FALSE(a->ConnectPart(3, c, 5, false));
    EXPECT_TRUE(Mirrored(device, 1));
    // Asked from the free side, the occupied end refuses and the new record goes again.
    EXPECT_FALSE(c->ConnectPart(5, a, 3, false));
    EXPECT_TRUE(Mirrored(device, 1));
    EXPECT_EQ(c->GetConnects()->Size(), 0u);
}

TEST_F(IOUnitConnect, RefusesItselfAndPortsTheRulesDoNotJoin)
{
    TIOUnit* core = Unit(1, "PT_SEED_CORE", QStringLiteral("Core"));
    struct Case
    {
        const char* name;
        TIOUnit* from;
        quint32 port;
        TIOUnit* to;
        quint32 otherPort;
    } const cases[] = {
        {"itself", a, 3, a, 5},
        {"no such port", a, 99, b, 5},
        {"no port", a, 0, b, 5},
        {"network to card slot", a, 3, core, 3},
        {"slot to network", core, 4, a, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.from->ConnectPart(c.port, c.to, c.otherPort, false));
        EXPECT_TRUE(Mirrored(device, 0));
    }
    EXPECT_FALSE(a->ConnectPart(3, nullptr, 5, false));
}

TEST_F(IOUnitConnect, MappedPortLandsInTheSubUnit)
{
    TIOUnit* sub = Unit(20, "PT_SEED_SUB_UNIT", QStringLiteral("Sub"));
    sub->SetPropUInt16(QStringLiteral("ChildId"), 2);
    a->GetSubUnits()->Insert(BO_END_POS, 20u);

    ASSERT_TRUE(a->ConnectPart(2, b, 5, false));
    ASSERT_TRUE(Mirrored(device, 1));
    EXPECT_EQ(a->GetConnects()->Size(), 0u);
    TIOUnitPortConnect* inSub = At(sub, 7);
    ASSERT_NE(inSub, nullptr);
    EXPECT_EQ(inSub->GetRemoteUnit(), 3u);
    EXPECT_EQ(inSub->GetMappedPort(), 2u);
    ASSERT_NE(At(b, 5), nullptr);
    EXPECT_EQ(At(b, 5)->GetRemoteUnit(), 20u);
    EXPECT_EQ(At(b, 5)->GetRemotePort(), 7u);
    EXPECT_EQ(a->GetConnectedUnit(2), static_cast<IIOUnit*>(b));
    EXPECT_EQ(a->GetPortOf(b), 2u);
    EXPECT_EQ(sub->GetOwnerUnit(), static_cast<IIOUnit*>(a));
    // Held as a's sub-unit, it is linked to a.
    EXPECT_EQ(sub->GetLinkMarker(), a->GetID());

    EXPECT_TRUE(a->DisconnectPort(2));
    EXPECT_TRUE(Mirrored(device, 0));
}

TEST_F(IOUnitConnect, MappedPortWithoutItsSubUnitIsRefused)
{
    EXPECT_FALSE(a->ConnectPart(2, b, 5, false));
    EXPECT_FALSE(b->ConnectPart(5, a, 2, false));
    EXPECT_TRUE(Mirrored(device, 0));
    EXPECT_EQ(a->GetConnectedUnit(2), nullptr);
}

// A console makes its missing sub-units when a mapped port needs one; another unit does not.
TEST_F(IOUnitConnect, AConsoleMakesTheSubUnitAMappedPortNeeds)
{
    TIOUnit* console = Unit(6, "PT_SEED_CONSOLE_WIRED", QStringLiteral("Desk"));
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->GetStripKind(), TIOUnit::ConsoleStripKind);
    console->RemoveSubUnits();
    ASSERT_EQ(console->FindChildUnit(5), nullptr);
    quint32 port = 12;
    TIOUnit* controller = TIOUnit::ResolveMappedPort(console, port);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(static_cast<IIOUnit*>(controller), console->FindChildUnit(5));
    EXPECT_EQ(port, 2u);

    // The mapped unit of another kind stays missing.
    quint32 other = 2;
    EXPECT_EQ(TIOUnit::ResolveMappedPort(a, other), nullptr);
    EXPECT_EQ(other, 2u);
}

// The units at the far ends of a unit's cables, in the order of its connections.
TEST_F(IOUnitConnect, ConnectedUnitsAreListedByLocalPort)
{
    TIOUnit* c = Unit(4, "PT_SEED_MAPPED_UNIT", QStringLiteral("C"));
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    ASSERT_TRUE(a->ConnectPart(5, c, 3, false));
    TObjectsList list;
    TIOUnit::ListConnectedUnits(a, &list);
    ASSERT_EQ(list.Size(), 2);
    const struct
    {
        TIOUnit* unit;
        qint32 port;
    } expected[] = {{b, 3}, {c, 5}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].GetEditObject(), expected[i].unit->AsEditObject());
        EXPECT_EQ(list[i].GetValue(), expected[i].port);
        EXPECT_EQ(list[i].Caption(), expected[i].unit->AsEditObject()->GetName());
        EXPECT_EQ(list[i].GetData(), expected[i].unit->GetTypeIDValue());
    }
    TObjectsList none;
    TIOUnit::ListConnectedUnits(Unit(8, "PT_SEED_MAPPED_UNIT", QStringLiteral("D")), &none);
    EXPECT_EQ(none.Size(), 0);
}

TEST_F(IOUnitConnect, DisconnectingRemovesBothEndsAndTheAutomaticCables)
{
    TIOUnit* box = Unit(5, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    ASSERT_TRUE(a->ConnectPart(4, box, 1, false));
    // Port 4's rule brings port 6 along, to the box's next free network port.
    ASSERT_TRUE(Mirrored(device, 2));
    ASSERT_NE(At(a, 6), nullptr);
    EXPECT_TRUE(At(a, 6)->IsAutoConnected());
    EXPECT_EQ(At(a, 6)->GetRemotePort(), 2u);
    EXPECT_FALSE(At(a, 4)->IsAutoConnected());

    // Taken down from the other end, the rule of port 4 still applies on this one.
    EXPECT_TRUE(box->DisconnectPort(1));
    EXPECT_TRUE(Mirrored(device, 0));
    EXPECT_FALSE(a->DisconnectPort(6));

    ASSERT_TRUE(a->ConnectPart(4, box, 1, false));
    EXPECT_TRUE(Mirrored(device, 2));
    EXPECT_TRUE(a->DisconnectPort(4));
    EXPECT_TRUE(Mirrored(device, 0));
    EXPECT_FALSE(a->DisconnectPort(4));
}

TEST_F(IOUnitConnect, AutoConnectRules)
{
    EXPECT_EQ(a->GetAutoConnectPort(4), 6u);
    EXPECT_EQ(a->GetAutoConnectPort(3), 0u);
    EXPECT_FALSE(a->DoAutoConnect(3, b));
    EXPECT_TRUE(Mirrored(device, 0));
}

TEST_F(IOUnitConnect, DisconnectUnitFindsThePortOfThePeer)
{
    TIOUnit* c = Unit(4, "PT_SEED_MAPPED_UNIT", QStringLiteral("C"));
    ASSERT_TRUE(a->ConnectPart(5, c, 1, false));
    EXPECT_EQ(a->GetPortOf(c), 5u);
    EXPECT_EQ(a->GetPortOf(b), 0u);
    EXPECT_FALSE(a->DisconnectUnit(b));
    EXPECT_TRUE(Mirrored(device, 1));
    EXPECT_TRUE(c->DisconnectUnit(a));
    EXPECT_TRUE(Mirrored(device, 0));
}

TEST_F(IOUnitConnect, FitterSeesTheCables)
{
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    const std::vector<IIOUnit::TPortLink> links = a->GetPortLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].Port, 3);
    EXPECT_EQ(links[0].RemoteUnit, 3u);
    EXPECT_EQ(links[0].RemotePort, 5);
    EXPECT_EQ(a->GetConnectedPortManager(3), static_cast<Hwinfo_ns::IUnitPortManager*>(b));
    EXPECT_EQ(a->GetPortText(3), QStringLiteral("Net 3"));
}

TEST_F(IOUnitConnect, DeletingAUnitTakesItsCablesAlong)
{
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    TIOUnit* c = Unit(4, "PT_SEED_MAPPED_UNIT", QStringLiteral("C"));
    ASSERT_TRUE(b->ConnectPart(1, c, 1, false));
    ASSERT_TRUE(Mirrored(device, 2));
    EXPECT_TRUE(device->DeleteIOUnit(3));
    EXPECT_EQ(device->GetUnit(3), nullptr);
    EXPECT_TRUE(Mirrored(device, 0));
}

// ---- interface queries ---------------------------------------------------------------------------

TEST_F(IOUnitConnect, CompatibleInterfacesAreCountedAndTypesMatchedByName)
{
    TIOUnit* box = Unit(5, "PT_SEED_IO_BOX");
    TIOUnit* gpio = Unit(6, "PT_SEED_GPIO_BOX");
    TIOUnit* core = Unit(1, "PT_SEED_CORE");
    // The mapped unit has six network ports; a network slot fits them too, a card edge none.
    EXPECT_EQ(a->CountCompatibleInterfaces(box->GetHWInterface(1)), 6);
    EXPECT_EQ(a->CountCompatibleInterfaces(gpio->GetHWInterface(2)), 6);
    EXPECT_EQ(a->CountCompatibleInterfaces(core->GetHWInterface(3)), 0);
    EXPECT_EQ(a->CountCompatibleInterfaces(nullptr), 0);

    struct Case
    {
        const char* name;
        quint32 port;
        const char* type;
        const char* pattern;
        bool fits;
    } const cases[] = {
        {"any interface", 3, "PT_SEED_GPIO_BOX", "", true},
        {"by full name", 3, "PT_SEED_GPIO_BOX", "Net slot", true},
        {"by name start, any case", 3, "PT_SEED_GPIO_BOX", "network*", true},
        {"no such name", 3, "PT_SEED_GPIO_BOX", "Lamp*", false},
        {"only card edges", 3, "PT_SEED_ANALOG_IO", "", false},
        {"no interface at the port", 99, "PT_SEED_GPIO_BOX", "", false},
        {"no such part", 3, "PT_SEED_NONE", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(a->CanConnectType(c.port, PartType(c.type), QLatin1String(c.pattern)), c.fits);
    }
}

TEST_F(IOUnitConnect, NetSlotConnectionTellsThePeerAsItsOwnerSeesIt)
{
    TIOUnit* gpio = Unit(6, "PT_SEED_GPIO_BOX", QStringLiteral("Gpio"));
    IIOUnit* peer = b;
    quint32 port = 9;
    EXPECT_FALSE(gpio->GetNetSlotConnection(peer, port));
    EXPECT_EQ(peer, nullptr);
    // A unit without a network slot has none to tell.
    EXPECT_FALSE(a->GetNetSlotConnection(peer, port));

    TIOUnit* sub = Unit(20, "PT_SEED_SUB_UNIT", QStringLiteral("Sub"));
    sub->SetPropUInt16(QStringLiteral("ChildId"), 2);
    a->GetSubUnits()->Insert(BO_END_POS, 20u);
    ASSERT_TRUE(gpio->ConnectPart(2, a, 2, false));
    ASSERT_TRUE(Mirrored(device, 1));
    ASSERT_TRUE(gpio->GetNetSlotConnection(peer, port));
    EXPECT_EQ(peer, static_cast<IIOUnit*>(a));
    EXPECT_EQ(port, 2u);
}

TEST_F(IOUnitConnect, RenewingAutoConnectsRestoresTheRulesCables)
{
    TIOUnit* box = Unit(5, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    ASSERT_TRUE(a->ConnectPart(4, box, 1, false));
    ASSERT_TRUE(Mirrored(device, 2));
    // The automatic cable alone goes; port 6 has no rule that would take port 4 along.
    ASSERT_TRUE(a->DisconnectPort(6));
    ASSERT_TRUE(Mirrored(device, 1));
    a->RenewAutoConnects();
    EXPECT_TRUE(Mirrored(device, 2));
    ASSERT_NE(At(a, 6), nullptr);
    EXPECT_TRUE(At(a, 6)->IsAutoConnected());
    // Nothing more to renew.
    a->RenewAutoConnects();
    EXPECT_TRUE(Mirrored(device, 2));
}

TEST_F(IOUnitConnect, MountedUnitsJoinTheMixerOfTheUnitTheyAreMountedOn)
{
    TVirtualMixer* mixer = AddMixer(device, 1);
    ASSERT_NE(mixer, nullptr);
    TIOUnit* frame = Unit(10, "PT_SEED_FADER_STRIP", QStringLiteral("Frame"));
    TIOUnit* module = Unit(11, "PT_SEED_KEY_STRIP", QStringLiteral("Module"));
    TIOUnit* linked = Unit(12, "PT_SEED_FADER_STRIP", QStringLiteral("Linked"));
    TIOUnit* further = Unit(13, "PT_SEED_FADER_STRIP", QStringLiteral("Further"));
    ASSERT_TRUE(frame->SetMixerKey(1));
    ASSERT_EQ(module->GetMixerKey(), 255);

    // Mount to mount: the module takes the frame's mixer.
    ASSERT_TRUE(frame->ConnectPart(1, module, 1, false));
    EXPECT_TRUE(Mirrored(device, 1));
    EXPECT_EQ(module->GetMixerKey(), 1);
    EXPECT_EQ(module->GetVirtualMixer(), static_cast<IVirtualMixer*>(mixer));
    // A plain link carries no mixer along.
    ASSERT_TRUE(frame->ConnectPart(2, linked, 2, false));
    EXPECT_EQ(linked->GetMixerKey(), 255);
    // Mounted on the linked unit after it joined: the take-over runs from the mixer's side.
    ASSERT_TRUE(linked->SetMixerKey(1));
    ASSERT_TRUE(further->ConnectPart(1, linked, 1, false));
    EXPECT_EQ(further->GetMixerKey(), 1);
    EXPECT_TRUE(Mirrored(device, 3));
}

// ---- the cascade of the AES67 interface unit ------------------------------------------------------

class IOUnitCascade : public IOUnitTest
{
protected:
    // A subscription channel of the unit whose sample-rate converter is on or off; its hardware
    // definition gives its channel group: offsets 0 and 1 are in group 0, offset 2 in group 1.
    void AddChannel(TIOUnit* unit, quint32 offset, bool src)
    {
        if (unit->GetProviderCount() == 0)
            AddBlockRanges(unit, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 3, false)});
        TIOChannel* channel = krtest::AddChannel(unit, 0, offset, AF_MONO);
        ASSERT_NE(channel, nullptr);
        ASSERT_EQ(channel->SetPropBool(QStringLiteral("SRC"), src), src ? 1 : 0);
    }
    TIOUnit* Aes67(quint32 number, quint32 type = TIOUnit::Aes67InterfaceType)
    {
        TIOUnit* unit = device->AddUnit(number);
        const quint32 mode = 0;
        unit->SetPartType(type, &mode, nullptr, nullptr);
        unit->GetLabelValue()->SetText(QStringLiteral("Stream %1").arg(number));
        // The tests place the channels whose groups they need.
        unit->GetChannels()->Clear();
        return unit;
    }
    static int Forced(const TraceRecorder& trace)
    {
        int count = 0;
        for (const auto& line : trace.lines)
            count += line.first == TIOUnit::TraceInfo && line.second.contains(QStringLiteral("forced all SRCs"));
        return count;
    }
};

TEST_F(IOUnitCascade, ChannelGroupStateIsNoneAllOrSome)
{
    TIOUnit* unit = Aes67(30);
    EXPECT_EQ(unit->GetChannelGroupSRC(0), 0);
    AddChannel(unit, 0, false);
    AddChannel(unit, 2, true);
    EXPECT_EQ(unit->GetChannelGroupSRC(0), 0);
    EXPECT_EQ(unit->GetChannelGroupSRC(1), 1);
    AddChannel(unit, 1, true);
    EXPECT_EQ(unit->GetChannelGroupSRC(0), 2);
    EXPECT_TRUE(unit->SetChannelGroupSRC(0, true));
    EXPECT_EQ(unit->GetChannelGroupSRC(0), 1);
    EXPECT_FALSE(unit->SetChannelGroupSRC(0, true));
}

TEST_F(IOUnitCascade, NoticeFourSwitchesTheFirstGroupOnce)
{
    TIOUnit* unit = Aes67(30);
    AddChannel(unit, 0, true);
    AddChannel(unit, 1, false);
    AddChannel(unit, 2, false);
    {
        TraceRecorder trace;
        unit->OnDeviceNotice(3, 0);
        EXPECT_EQ(unit->GetChannelGroupSRC(0), 2);
        unit->OnDeviceNotice(TIOUnit::CascadeNotice, 0);
        EXPECT_EQ(unit->GetChannelGroupSRC(0), 1);
        EXPECT_EQ(unit->GetChannelGroupSRC(1), 0);
        EXPECT_EQ(Forced(trace), 1);
        EXPECT_TRUE(trace.lines.contains(qMakePair(
            quint32(TIOUnit::TraceInfo), QStringLiteral("Module Stream 30 forced all SRCs due to connection with concentrator"))));
        // All on already: nothing more to say.
        unit->OnDeviceNotice(TIOUnit::CascadeNotice, 0);
        EXPECT_EQ(Forced(trace), 1);
    }
    // Another type, or the type without the cascade constant, is left alone.
    TIOUnit* other = Aes67(31, PartType("PT_SEED_GPIO_BOX"));
    AddChannel(other, 0, false);
    TIOUnit* unknown = Aes67(32);
    unknown->SetPartType(0, nullptr, nullptr, nullptr);
    TraceRecorder trace;
    other->OnDeviceNotice(TIOUnit::CascadeNotice, 0);
    EXPECT_EQ(other->GetChannelGroupSRC(0), 0);
    unknown->OnDeviceNotice(TIOUnit::CascadeNotice, 0);
    EXPECT_EQ(Forced(trace), 0);
}

} // namespace
} // namespace krtest
