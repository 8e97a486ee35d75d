// Cables between IO units: stored on both ends, refused on an occupied or
// unfit port, moved into the sub-unit that really owns a mapped port, and
// taken down on both ends with the ports connected automatically alongside.
// Every step is followed by the check that each cable is recorded twice.
#include "IOUnitFixture.h"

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

} // namespace
} // namespace krtest
