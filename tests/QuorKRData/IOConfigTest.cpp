// The IO overview of a device: the units it offers for each kind of signal
// and logic, and the signal lists it gathers from one unit or from all.
#include "IOConfig.h"
#include "IOUnitFixture.h"
#include "TraceRecorder.h"

#include "QuorClassBroker.h"

namespace krtest {
namespace {

// Builds a device with four offered units, 2 to 5, and one meta unit, then has the class broker
// create the overview object that the tests query. Each query returns a count and can fill a
// TObjectsList, whose entries Numbers reduces to plain values so that content and order are
// compared together. The expected lists depend on the unit numbers and seed types chosen in SetUp,
// so a change there shifts results in several tests.
class IOConfig : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        signalUnit = Unit(2, "PT_SEED_SIGNAL_UNIT", QStringLiteral("Signals"));
        outputs = Unit(3, "PT_SEED_OUTPUT_BOX", QStringLiteral("Outputs"));
        // Serves as the counter-example: no expected list in the criteria table contains unit 4.
        Unit(4, "PT_SEED_SUB_UNIT", QStringLiteral("Nothing"));
        Unit(5, "PT_SEED_ANALOG_IO", QStringLiteral("Card"));
        // A meta unit of a type with everything is never offered.
        Unit(0xFF06, "PT_SEED_SIGNAL_UNIT");
        for (TIOUnit* unit : {signalUnit, outputs})
            unit->InitLogic(unit->GetPartInfo(), 0);
        TQuorClassInfo* info = nullptr;
        IQuorClass* made = GetQuorClassBroker()->CreateObject(&TIOConfig::ClassID, device, info, 0);
        config.reset(dynamic_cast<TIOConfig*>(made));
        // A null here means that nothing was made or that the object has another type; the fatal
        // failure in SetUp keeps the test body from using it.
        ASSERT_NE(config, nullptr);
    }
    void TearDown() override
    {
        // The overview was created for the device, so it goes before the base fixture is torn
        // down.
        config.reset();
        IOUnitTest::TearDown();
    }
    static std::vector<qint32> Numbers(const TObjectsList& list)
    {
        std::vector<qint32> numbers;
        for (const TListObject& entry : list)
            numbers.push_back(entry.GetValue());
        return numbers;
    }

    TIOUnit* signalUnit = nullptr;
    TIOUnit* outputs = nullptr;
    std::unique_ptr<TIOConfig> config;
};

TEST_F(IOConfig, IsTheDevicesOverviewWithoutStoredData)
{
    EXPECT_EQ(config->GetOwnerDevice(), static_cast<IBaseDevice*>(device));
    EXPECT_EQ(config->GetFullLabel(false), QStringLiteral("I/O Overview"));
    EXPECT_EQ(config->GetFullLabel(true), QStringLiteral("I/O Overview"));
    EXPECT_STREQ(GetQuorClassBroker()->GetClassName(&TIOConfig::ClassID), "Krd_ns::TIOConfig");
    EXPECT_EQ(config->AsKRO(), static_cast<IKRObject*>(config.get()));
}

// The top two bits choose the direction and the low bits the kind. Units 2 and 5 match both
// 0x40000001 and 0x80000001, yet 0xC0000001 lists them once: {2, 3, 5}.
TEST_F(IOConfig, CollectsEachMatchingUnitOnceInDeviceOrder)
{
    struct Case
    {
        const char* name;
        quint32 criteria;
        std::vector<qint32> units;
    } const cases[] = {
        {"input signals", 0x40000001, {2, 5}},
        {"output signals", 0x80000001, {2, 3, 5}},
        {"inputs or outputs, each unit once", 0xC0000001, {2, 3, 5}},
        {"GPIs", 0x40000002, {2}},
        {"GPOs", 0x80000002, {2, 3}},
        {"AES67 outputs", 0x00000011, {2}},
        {"directions alone", 0x40000000, {}},
        {"both directions alone", 0xC0000000, {}},
        {"types shown always", 0x00004000, {5}},
        {"GPIs or shown always", 0x40004002, {2, 5}},
        {"nothing asked", 0x00000003, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TObjectsList units;
        EXPECT_EQ(config->CollectUnits(c.criteria, &units, false), int(c.units.size()));
        EXPECT_EQ(Numbers(units), c.units);
        TObjectsList counted;
        // With the last argument true the same count comes back, but the list stays empty.
        EXPECT_EQ(config->CollectUnits(c.criteria, &counted, true), int(c.units.size()));
        EXPECT_EQ(counted.Size(), 0);
    }
    TObjectsList units;
    config->CollectUnits(0x40000002, &units, false);
    ASSERT_EQ(units.Size(), 1);
    EXPECT_EQ(units[0].GetObject<IIOUnit>(), static_cast<IIOUnit*>(signalUnit));
    EXPECT_EQ(units[0].Caption(), QStringLiteral("Signals"));
}

TEST_F(IOConfig, SignalPortsOfOneUnitOrOfAll)
{
    TObjectsList one;
    EXPECT_EQ(config->ListSignalPorts(TUnitItemIdent(2, 0), TIOUnit::sfAudio, &one, false), 3);
    EXPECT_EQ(Numbers(one), (std::vector<qint32>{5, 6, 7}));
    TObjectsList all;
    // A default ident stands for all units: 3 + 1 + 1 + 1 + 3 = 9 ports, the number the counting
    // call below returns without a list.
    EXPECT_EQ(config->ListSignalPorts(TUnitItemIdent(), TIOUnit::sfInterfaces, &all, false),
              3 + 1 + 1 + 1 + 3);
    EXPECT_EQ(config->ListSignalPorts(TUnitItemIdent(), TIOUnit::sfInterfaces, nullptr, true), 9);
    EXPECT_EQ(config->ListSignalPorts(TUnitItemIdent(99, 0), TIOUnit::sfInterfaces, &all, false), 0);
}

TEST_F(IOConfig, PortSignalsOfOneUnitOrOfAllAreTraced)
{
    // The recorder must exist before the call whose trace line it is to catch.
    TraceRecorder trace;
    TObjectsList list;
    EXPECT_EQ(config->ListPortSignals(TUnitItemIdent(2, 4), 0xC000002A, &list), 2);
    EXPECT_TRUE(trace.lines.contains(qMakePair(
        quint32(0x2005), QStringLiteral("IOCOnfig::ListPortSignals of Ident=2.4, Filter=C000002A"))));
    TObjectsList all;
    EXPECT_EQ(config->ListPortSignals(TUnitItemIdent(), 0x80000002, &all), 3);
    EXPECT_EQ(config->ListPortSignals(TUnitItemIdent(99, 0), 0x80000002, &all), 0);
    // The unknown unit 99 neither added to the three entries nor cleared them.
    EXPECT_EQ(all.Size(), 3);
}

} // namespace
} // namespace krtest
