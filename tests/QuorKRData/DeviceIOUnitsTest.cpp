// The device's own operations on its IO units: inserting a unit of a part type, deleting one by
// number, and counting the units of a part type and a unit's place among them.
#include "SeedDeviceFixture.h"

#include "IOUnit.h"
#include "KRObjectVec.h"
#include "NetDevice.h"

#include <gtest/gtest.h>

using namespace Krd_ns;
using namespace Bo_ns;

namespace krtest {
namespace {

class DeviceIOUnitsTest : public SeedDeviceTest
{
protected:
    quint32 Type(const char* name) { return quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + name).Value); }
    std::vector<quint32> Numbers()
    {
        std::vector<quint32> numbers;
        for (IIOUnit* unit : device->GetIOUnits())
            numbers.push_back(unit->AsKRO()->AsBO()->GetID());
        return numbers;
    }
};

TEST_F(DeviceIOUnitsTest, AUnitIsInsertedUnderTheNumberAskedForOrTheLowestFreeOne)
{
    // Units 1 (the core) and 3 are there: 2 is the lowest free number.
    ASSERT_NE(device->AddUnit(3), nullptr);
    const quint32 box = Type("PT_SEED_IO_BOX");
    const struct
    {
        quint32 asked;
        quint32 got;
    } cases[] = {{0, 2}, {0, 4}, {20, 20}, {0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        IIOUnit* unit = device->InsertIOUnit(box, c.asked);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->AsKRO()->AsBO()->GetID(), c.got);
        EXPECT_EQ(unit->GetPartType(), box);
        EXPECT_EQ(device->GetUnit(c.got), unit);
    }
    // A number in use makes no second unit under it.
    EXPECT_EQ(device->InsertIOUnit(box, 20), nullptr);
    EXPECT_EQ(Numbers(), (std::vector<quint32>{1, 3, 2, 4, 20, 5}));
}

TEST_F(DeviceIOUnitsTest, AUnitThatDoesNotTakeThePartTypeIsNotKept)
{
    const size_t before = device->GetIOUnits().size();
    // Type 0 is no part at all; the unit made for it is taken away again.
    EXPECT_EQ(device->InsertIOUnit(0, 0), nullptr);
    EXPECT_EQ(device->InsertIOUnit(0, 30), nullptr);
    EXPECT_EQ(device->GetIOUnits().size(), before);
    EXPECT_EQ(device->GetUnit(30), nullptr);
    // The lowest free number is still free for the next unit.
    IIOUnit* unit = device->InsertIOUnit(Type("PT_SEED_IO_BOX"), 0);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->AsKRO()->AsBO()->GetID(), 2u);
}

TEST_F(DeviceIOUnitsTest, DeletingTakesTheUnitOfTheNumberAndNothingForAFreeNumber)
{
    const quint32 box = Type("PT_SEED_IO_BOX");
    ASSERT_NE(device->InsertIOUnit(box, 7), nullptr);
    ASSERT_NE(device->InsertIOUnit(box, 8), nullptr);
    EXPECT_FALSE(device->DeleteIOUnit(9));
    EXPECT_FALSE(device->DeleteIOUnit(0));
    EXPECT_TRUE(device->DeleteIOUnit(7));
    EXPECT_FALSE(device->DeleteIOUnit(7));
    EXPECT_EQ(Numbers(), (std::vector<quint32>{1, 8}));
    // The freed number is the one chosen next.
    IIOUnit* again = device->InsertIOUnit(box, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->AsKRO()->AsBO()->GetID(), 2u);
}

TEST_F(DeviceIOUnitsTest, UnitsAreCountedByPartTypeAndMixerAndAUnitKnowsItsPlaceAmongThem)
{
    const quint32 box = Type("PT_SEED_IO_BOX");
    const quint32 gpio = Type("PT_SEED_GPIO_BOX");
    ASSERT_NE(box, gpio);
    // Boxes 9, 4 and 6 (in list order), a GPIO box 5 and a meta box, which has no place.
    const struct
    {
        quint32 number;
        quint32 type;
        quint8 mixer;
    } units[] = {{9, box, 1}, {4, box, 0}, {5, gpio, 0}, {6, box, 1}, {0xFF10, box, 1}};
    for (const auto& u : units) {
        auto* unit = dynamic_cast<TIOUnit*>(device->InsertIOUnit(u.type, u.number));
        ASSERT_NE(unit, nullptr);
        unit->SetPropUInt8(QStringLiteral("MixerID"), u.mixer);
    }
    EXPECT_EQ(device->CountUnitsOfPartType(box), 4u);
    EXPECT_EQ(device->CountUnitsOfPartType(box, 1), 3u);
    EXPECT_EQ(device->CountUnitsOfPartType(box, 0), 1u);
    EXPECT_EQ(device->CountUnitsOfPartType(gpio, 1), 0u);
    EXPECT_EQ(device->CountUnitsOfPartType(Type("PT_SEED_CORE")), 1u);

    const struct
    {
        quint32 reference;
        qint32 mixer;
        quint32 place;
        quint32 total;
    } cases[] = {
        {4, -1, 1, 3}, {6, -1, 2, 3}, {9, -1, 3, 3}, {9, 1, 2, 2}, {6, 1, 1, 2},
        // A filter that leaves the reference out still counts the others up to its number.
        {9, 0, 1, 1}, {5, -1, 1, 1}, {0xFF10, -1, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reference << " mixer " << c.mixer);
        quint32 total = 99;
        EXPECT_EQ(device->CountUnitsFitting(device->GetUnit(c.reference), c.mixer, total), c.place);
        EXPECT_EQ(total, c.total);
    }
    quint32 total = 99;
    EXPECT_EQ(device->CountUnitsFitting(nullptr, -1, total), 0u);
    EXPECT_EQ(total, 0u);
}

} // namespace
} // namespace krtest
