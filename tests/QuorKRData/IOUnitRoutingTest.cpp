// What an IO unit computes for the device's audio routing and its encoders:
// routing entries numbered in order with the next free address per port and
// side, ports refused where they would not fit the stored byte, and one pot
// per hardware encoder while the strip has no fader placed.
#include "IOUnitFixture.h"
#include "TraceRecorder.h"
#include "PotFixture.h"
#include "PotID.h"

#include <set>

namespace krtest {
namespace {

TEST_F(IOUnitTest, RoutingEntriesTakeTheNextFreeAddressOfTheirPortSide)
{
    TIOUnit* unit = Unit(7, "PT_SEED_MAPPED_UNIT");
    struct Case
    {
        quint32 count;
        bool inputSide;
        quint32 address;
        quint32 portIn;
        quint32 portOut;
        quint32 base;
    } const cases[] = {
        {4, false, 100, 1, 2, 0}, // output side of port 2 is empty
        {2, false, 200, 1, 2, 4}, // after the four addresses above
        {3, true, 300, 1, 3, 6},  // input side of port 1 holds 4 + 2
        {1, false, 400, 5, 3, 3}, // output side of port 3 holds the three of the entry before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(unit->AddRouting(c.count, c.inputSide, c.address, c.portIn, c.portOut), c.base);
    }
    TKRObjectVec* routings = unit->GetRoutings();
    ASSERT_EQ(routings->Size(), 4u);
    auto* third = dynamic_cast<TKRObject*>(routings->GetKRObject(2));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetID(), 3u);
    EXPECT_EQ(third->GetPropUInt32(QStringLiteral("AddrIn")), 6u);
    EXPECT_EQ(third->GetPropUInt32(QStringLiteral("AddrOut")), 300u);
    EXPECT_EQ(third->GetPropUInt32(QStringLiteral("PortIn")), 1u);
    EXPECT_EQ(third->GetPropUInt32(QStringLiteral("PortOut")), 3u);
    EXPECT_EQ(unit->GetRoutingAddress(2, true), 6u);
    EXPECT_EQ(unit->GetRoutingAddress(3, true), 4u);
    EXPECT_EQ(unit->GetRoutingAddress(9, false), 0u);

    EXPECT_EQ(unit->AddRoutingAddr(2, 0x80001234u, 50, 7), 50u);
    EXPECT_EQ(unit->AddRoutingAddr(1, 0x00001236u, 60, 7), 60u);
    auto* address = dynamic_cast<TKRObject*>(unit->GetRoutingAddrs()->GetKRObject(1));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetID(), 2u);
    EXPECT_EQ(address->GetPropUInt32(QStringLiteral("AudioID")), 0x00001236u);
    EXPECT_EQ(address->GetPropUInt32(QStringLiteral("Port")), 7u);

    unit->ClearRouting();
    EXPECT_EQ(unit->GetRoutings()->Size() + unit->GetRoutingAddrs()->Size(), 0u);
}

TEST_F(IOUnitTest, TheMasterUnitCountsItsAddressesPerPortAndSideOfTheAudioID)
{
    // The seed's "$MASTERUNITID" is 1. Audio ID words: device in the top byte, 0x8000 for outputs.
    TIOUnit* master = Unit(1, "PT_SEED_MAPPED_UNIT");
    master->AddRoutingAddr(2, 0x82008010u, 0, 7); // output of device 130: its top bit is set
    master->AddRoutingAddr(3, 0x02008020u, 2, 7); // output of device 2
    master->AddRoutingAddr(4, 0x82000012u, 0, 7); // input of device 130
    master->AddRoutingAddr(5, 0x02008030u, 0, 8); // output on another port
    struct Case
    {
        quint32 port;
        bool output;
        quint32 next;
    } const cases[] = {{7, true, 5}, {7, false, 4}, {8, true, 5}, {8, false, 0}, {9, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.port << (c.output ? " out" : " in"));
        EXPECT_EQ(master->GetRoutingAddress(c.port, c.output), c.next);
    }
    // A routing entry of the master unit starts at the next free address of its side.
    EXPECT_EQ(master->AddRouting(1, false, 40, 1, 7), 5u);
}

TEST_F(IOUnitTest, PortsBeyondTheStoredByteAreRefusedAndTraced)
{
    TIOUnit* unit = Unit(7, "PT_SEED_MAPPED_UNIT");
    TraceRecorder trace;
    EXPECT_EQ(unit->AddRouting(4, false, 100, 256, 2), 0u);
    EXPECT_EQ(unit->AddRouting(4, true, 100, 1, 300), 0u);
    EXPECT_EQ(unit->AddRoutingAddr(2, 0x80001234u, 50, 256), 0u);
    EXPECT_EQ(unit->GetRoutings()->Size() + unit->GetRoutingAddrs()->Size(), 0u);
    EXPECT_TRUE(trace.lines.contains(qMakePair(quint32(TIOUnit::TraceDebug),
                                               QStringLiteral("IOUnit::AddRouting  - unit-id(7) port(256) above 255 refused"))));
    EXPECT_TRUE(trace.lines.contains(qMakePair(quint32(TIOUnit::TraceDebug),
                                               QStringLiteral("IOUnit::AddRoutingAddr  - unit-id(7) port(256) above 255 refused"))));
    // 255 still fits.
    EXPECT_EQ(unit->AddRoutingAddr(2, 0x80001234u, 50, 255), 50u);
}

// A reopened project's strip has its encoder pots again, numbered as they were: they are not
// stored, the read makes them from the part and the strip's fader association.
TEST_F(IOUnitTest, EncoderPotsAreMadeAgainWhenAProjectIsRead)
{
    TIOUnit* strip = Unit(2, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
    ASSERT_NE(strip, nullptr);
    strip->SetPropUInt8(QStringLiteral("PFader"), 255);
    strip->UpdateFaderEncoders(strip->GetPartInfo(), false);
    ASSERT_EQ(strip->GetAciPotIDs().size(), 4u);

    TKRProject read(nullptr, 0, nullptr);
    ASSERT_LT(TKRProjectFile::Read(Save(*project), read), iosError);
    auto* device9 = dynamic_cast<TNetDevice*>(read.GetNetDevices()->GetByID(9));
    ASSERT_NE(device9, nullptr);
    auto* again = dynamic_cast<TIOUnit*>(device9->GetUnit(2));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->GetAciPotIDs().size(), 4u);
    for (quint32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(again->GetEncoderPot(i), nullptr);
        EXPECT_EQ(again->GetEncoderPot(i)->Label, QStringLiteral("Pan"));
        EXPECT_EQ(again->GetEncoderPosition(i, TIOUnit::AciPotKind), i + 1);
    }
    // A strip whose fader is placed has none, read or not.
    TIOUnit* placed = Unit(3, "PT_SEED_FADER_STRIP", QStringLiteral("Placed"));
    ASSERT_NE(placed, nullptr);
    placed->SetPropUInt8(QStringLiteral("PFader"), 8);
    TKRProject second(nullptr, 0, nullptr);
    ASSERT_LT(TKRProjectFile::Read(Save(*project), second), iosError);
    auto* otherDevice = dynamic_cast<TNetDevice*>(second.GetNetDevices()->GetByID(9));
    ASSERT_NE(otherDevice, nullptr);
    auto* readPlaced = dynamic_cast<TIOUnit*>(otherDevice->GetUnit(3));
    ASSERT_NE(readPlaced, nullptr);
    EXPECT_TRUE(readPlaced->GetAciPotIDs().empty());
}

TEST_F(IOUnitTest, EncoderPotsExistWhileNoFaderIsPlaced)
{
    TIOUnit* strip = Unit(2, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
    Hwinfo_ns::IHWPartInfo* part = strip->GetPartInfo();
    // A placed fader takes the encoders.
    strip->UpdateFaderEncoders(part, false);
    EXPECT_TRUE(strip->GetAciPotIDs().empty());

    strip->SetPropUInt8(QStringLiteral("PFader"), 255);
    strip->UpdateFaderEncoders(part, false);
    const std::vector<quint32> first = strip->GetAciPotIDs();
    ASSERT_EQ(first.size(), 4u);
    for (quint32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TIOUnit::TEncoderPot* pot = strip->GetEncoderPot(i);
        ASSERT_NE(pot, nullptr);
        EXPECT_EQ(pot->Label, QStringLiteral("Pan"));
        EXPECT_EQ(pot->Kind, TIOUnit::AciPotKind);
        EXPECT_EQ(strip->GetEncoderPosition(i, TIOUnit::AciPotKind), i + 1);
        EXPECT_EQ(strip->GetEncoderIndex(strip->GetEncoderPotId(i)), i);
    }
    EXPECT_EQ(strip->GetEncoderPosition(9, TIOUnit::AciPotKind), 0u);
    EXPECT_EQ(strip->GetEncoderPosition(0, 16), 0u);

    // Asked again, or with a fader requested, the pots stay as they are.
    strip->UpdateFaderEncoders(part, false);
    strip->SetPropUInt8(QStringLiteral("PFader"), 254);
    strip->UpdateFaderEncoders(part, false);
    EXPECT_EQ(strip->GetAciPotIDs(), first);
    strip->SetPropUInt8(QStringLiteral("PFader"), 8);
    strip->UpdateFaderEncoders(part, false);
    EXPECT_TRUE(strip->GetAciPotIDs().empty());
    strip->SetPropUInt8(QStringLiteral("PFader"), 255);
    strip->FixEncoderPots();
    ASSERT_EQ(strip->GetAciPotIDs().size(), 4u);
    strip->ClearEncoderPots();
    EXPECT_TRUE(strip->GetAciPotIDs().empty());

    // A sub-unit's pots belong to the unit above it: it keeps them.
    TIOUnit* sub = Unit(20, "PT_SEED_FADER_STRIP");
    sub->SetPropUInt16(QStringLiteral("ChildId"), 1);
    sub->SetPropUInt8(QStringLiteral("PFader"), 255);
    sub->UpdateFaderEncoders(sub->GetPartInfo(), false);
    sub->SetPropUInt8(QStringLiteral("PFader"), 8);
    sub->UpdateFaderEncoders(sub->GetPartInfo(), false);
    EXPECT_EQ(sub->GetAciPotIDs().size(), 4u);
}

// The encoder pots are the device's pot providers: a reference by a pot's value finds the pot of
// its strip and reads the encoder's text, two strips' pots lie in ranges of their own, and a pot
// that goes, alone or with its deleted strip, is found no more and what referred to it is cleared.
TEST_F(IOUnitTest, EncoderPotsAreTheDevicesPotProviders)
{
    TIOUnit* first = Unit(2, "PT_SEED_FADER_STRIP", QStringLiteral("First"));
    TIOUnit* second = Unit(3, "PT_SEED_FADER_STRIP", QStringLiteral("Second"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const quint32 deviceRef = device->AsKRO()->AsBO()->GetID() << 24;
    std::set<quint32> addresses;
    for (TIOUnit* strip : {first, second}) {
        strip->SetPropUInt8(QStringLiteral("PFader"), 255);
        strip->UpdateFaderEncoders(strip->GetPartInfo(), false);
        ASSERT_EQ(strip->GetAciPotIDs().size(), 4u);
        for (quint32 i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const quint32 value = strip->GetEncoderPotId(i);
            EXPECT_EQ(value & 0xFF000000u, deviceRef);
            EXPECT_NE(value & 0xFFFFu, 0u);
            EXPECT_TRUE(addresses.insert(value).second) << value;
            TPotID reference(project.get(), value);
            IPotProviderID* found = reference.GetProvider();
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetOwner(), static_cast<IKRObject*>(strip));
            EXPECT_EQ(found->GetKind(), TIOUnit::AciPotKind);
            EXPECT_EQ(reference.GetSourceText(false), QStringLiteral("Pan"));
            EXPECT_EQ(reference.GetOriginText(), strip->GetUnitName());
            EXPECT_EQ(strip->GetEncoderIndex(value), i);
        }
    }
    // A placed fader takes the pots; a deleted strip takes its own along.
    auto toFirst = std::make_unique<TPotHolder>(device, 100);
    auto toSecond = std::make_unique<TPotHolder>(device, 101);
    toFirst->pot.SetValue(first->GetEncoderPotId(0));
    toSecond->pot.SetValue(second->GetEncoderPotId(3));
    const quint32 firstPot = toFirst->pot.GetValue();
    const quint32 secondPot = toSecond->pot.GetValue();
    first->SetPropUInt8(QStringLiteral("PFader"), 8);
    first->UpdateFaderEncoders(first->GetPartInfo(), false);
    EXPECT_EQ(TPotID(project.get(), firstPot).GetProvider(), nullptr);
    EXPECT_EQ(toFirst->pot.GetValue(), 0u);
    ASSERT_NE(TPotID(project.get(), secondPot).GetProvider(), nullptr);
    EXPECT_EQ(toSecond->pot.GetValue(), secondPot);
    ASSERT_TRUE(device->DeleteIOUnit(3));
    EXPECT_EQ(TPotID(project.get(), secondPot).GetProvider(), nullptr);
    EXPECT_EQ(toSecond->pot.GetValue(), 0u);
}

// The encoders' range is stored: a reopened strip's pots have the values they had, so that what
// referred to them still finds them.
TEST_F(IOUnitTest, EncoderPotsKeepTheirValuesThroughAReopen)
{
    // Another range first, so that the strip's does not start where a new one would.
    TIOUnit* other = Unit(3, "PT_SEED_FADER_STRIP", QStringLiteral("Other"));
    TIOUnit* strip = Unit(2, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(strip, nullptr);
    for (TIOUnit* unit : {other, strip}) {
        unit->SetPropUInt8(QStringLiteral("PFader"), 255);
        unit->UpdateFaderEncoders(unit->GetPartInfo(), false);
    }
    other->SetPropUInt8(QStringLiteral("PFader"), 8);
    other->UpdateFaderEncoders(other->GetPartInfo(), false);
    const std::vector<quint32> values = strip->GetAciPotIDs();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NE(values.front() & 0xFFFFu, 1u);

    TKRProject read(nullptr, 0, nullptr);
    ASSERT_LT(TKRProjectFile::Read(Save(*project), read), iosError);
    auto* device9 = dynamic_cast<TNetDevice*>(read.GetNetDevices()->GetByID(9));
    ASSERT_NE(device9, nullptr);
    auto* again = dynamic_cast<TIOUnit*>(device9->GetUnit(2));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetAciPotIDs(), values);
    EXPECT_EQ(TPotID(&read, values[2]).GetSourceText(false), QStringLiteral("Pan"));
}

// A sub-unit keeps its pots when its fader is placed, and with them the addresses they stand on,
// until it is deleted: then nothing refers to them any more, and the device's pots of them go.
TEST_F(IOUnitTest, ASubUnitsKeptPotsStayInItsRangeUntilItGoes)
{
    TIOUnit* sub = Unit(20, "PT_SEED_FADER_STRIP");
    ASSERT_NE(sub, nullptr);
    sub->SetPropUInt16(QStringLiteral("ChildId"), 1);
    sub->SetPropUInt8(QStringLiteral("PFader"), 255);
    sub->UpdateFaderEncoders(sub->GetPartInfo(), false);
    const std::vector<quint32> values = sub->GetAciPotIDs();
    ASSERT_EQ(values.size(), 4u);
    auto holder = std::make_unique<TPotHolder>(device, 100);
    holder->pot.SetValue(values[1]);
    sub->SetPropUInt8(QStringLiteral("PFader"), 8);
    sub->UpdateFaderEncoders(sub->GetPartInfo(), false);
    sub->ClearEncoderPots();
    EXPECT_EQ(sub->GetAciPotIDs(), values);
    // A new range does not take the kept pots' addresses.
    TIOUnit* strip = Unit(2, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
    ASSERT_NE(strip, nullptr);
    strip->SetPropUInt8(QStringLiteral("PFader"), 255);
    strip->UpdateFaderEncoders(strip->GetPartInfo(), false);
    for (quint32 value : strip->GetAciPotIDs())
        EXPECT_EQ(std::count(values.begin(), values.end(), value), 0) << value;
    EXPECT_EQ(holder->pot.GetValue(), values[1]);

    IAudio* audio = device->GetAudio();
    ASSERT_NE(audio->GetPot(values[1] & 0xFFFFu), nullptr);
    ASSERT_TRUE(device->DeleteIOUnit(20));
    EXPECT_EQ(holder->pot.GetValue(), 0u);
    for (quint32 value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(TPotID(project.get(), value).GetProvider(), nullptr);
        EXPECT_EQ(audio->GetPot(value & 0xFFFFu), nullptr);
    }
}


} // namespace
} // namespace krtest
