// The device's own operations on its IO units: inserting a unit of a part type or by the names of
// the hardware database's defines, deleting one by number, counting the units of a part type and a
// unit's place among them, and listing them.
#include "SeedDeviceFixture.h"

#include "IOUnit.h"
#include "IOUnitPortConnect.h"
#include "KRObjectVec.h"
#include "NetDevice.h"

#include "BVarString2.h"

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

// The names are those of the seed's defines (xml/defines.xml): "SEEDBOX_IO" is the IO box (140),
// "SEEDBOX_GPIO" the GPIO box (150); group SEEDSTUDIO numbers SEEDBOX_IO 21, SEEDBOX_IO_2 22 and
// SEEDBOX_GPIO_1 31, and cables SEEDBOX_IO_2 to port 2, SEEDBOX_GPIO_1 to port 1.
TEST_F(DeviceIOUnitsTest, AUnitInsertedByNameTakesThePartOfTheNameWithoutItsLastSegmentAndTheGroupsNumber)
{
    const struct
    {
        const char* name;
        const char* group;
        const char* label;
        quint32 type;
        quint32 number;
    } cases[] = {
        {"SEEDBOX_IO", "SEEDSTUDIO", "Stage", 140, 21},
        {"SEEDBOX_IO_2", "SEEDSTUDIO", "", 140, 22},
        // No number define: the lowest free number (1 is the core).
        {"SEEDBOX_IO_7", "SEEDSTUDIO", "", 140, 2},
        {"SEEDBOX_GPIO_1", "SEEDSTUDIO", "Lamps", 150, 31},
        // The number belongs to the group.
        {"SEEDBOX_GPIO_1", "OTHERSTUDIO", "", 150, 3},
        {"SEEDBOX_IO_2", "", "", 140, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* unit = dynamic_cast<TIOUnit*>(device->InsertIOUnitByName(QLatin1String(c.name), QLatin1String(c.group),
                                                                       QLatin1String(c.label)));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetPartType(), c.type);
        EXPECT_EQ(unit->GetID(), c.number);
        if (*c.label) {
            EXPECT_EQ(unit->GetLabelValue()->GetText(), QLatin1String(c.label));
        }
    }
    EXPECT_EQ(Numbers(), (std::vector<quint32>{1, 21, 22, 2, 31, 3, 4}));
}

TEST_F(DeviceIOUnitsTest, ANameWithoutAPartDefineOrWithATakenNumberInsertsNothing)
{
    const std::vector<quint32> before = Numbers();
    ASSERT_NE(device->InsertIOUnitByName(QStringLiteral("SEEDBOX_IO_2"), QStringLiteral("SEEDSTUDIO"), QString()),
              nullptr);
    const struct
    {
        const char* what;
        const char* name;
    } cases[] = {
        {"the number is taken", "SEEDBOX_IO_2"},
        {"no part define", "SEEDBOX_NONE_1"},
        // "SEEDBOX_IO_2_A" names the part "SEEDBOX_IO_2", which is no define.
        {"only the last segment is dropped", "SEEDBOX_IO_2_A"},
        {"no name", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(device->InsertIOUnitByName(QLatin1String(c.name), QStringLiteral("SEEDSTUDIO"), QStringLiteral("X")),
                  nullptr);
    }
    std::vector<quint32> expected = before;
    expected.push_back(22);
    EXPECT_EQ(Numbers(), expected);
}

TEST_F(DeviceIOUnitsTest, AUnitInsertedConnectedIsCabledToThePortItsGroupNames)
{
    auto* box = dynamic_cast<TIOUnit*>(
        device->InsertConnectedIOUnitByName(core, QStringLiteral("SEEDBOX_IO_2"), QStringLiteral("SEEDSTUDIO")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetID(), 22u);
    // The box's first interface that fits core port 2 takes the cable.
    EXPECT_EQ(core->GetConnectedUnit(2), static_cast<IIOUnit*>(box));
    ASSERT_NE(box->GetConnection(1), nullptr);
    EXPECT_EQ(box->GetConnection(1)->GetRemotePort(), 2u);

    auto* gpio = dynamic_cast<TIOUnit*>(
        device->InsertConnectedIOUnitByName(core, QStringLiteral("SEEDBOX_GPIO_1"), QStringLiteral("SEEDSTUDIO")));
    ASSERT_NE(gpio, nullptr);
    EXPECT_EQ(core->GetConnectedUnit(1), static_cast<IIOUnit*>(gpio));

    // Without a port define, or without a target, the unit is inserted and left without a cable.
    for (IIOUnit* target : {static_cast<IIOUnit*>(core), static_cast<IIOUnit*>(nullptr)}) {
        auto* loose = dynamic_cast<TIOUnit*>(
            device->InsertConnectedIOUnitByName(target, QStringLiteral("SEEDBOX_IO_5"), QStringLiteral("SEEDSTUDIO")));
        ASSERT_NE(loose, nullptr);
        EXPECT_EQ(loose->GetConnects()->Size(), 0u);
    }
    EXPECT_EQ(device->InsertConnectedIOUnitByName(core, QStringLiteral("SEEDBOX_NONE_1"), QStringLiteral("SEEDSTUDIO")),
              nullptr);
}

TEST_F(DeviceIOUnitsTest, TheUnitListingGivesLabelNumberAndPartTypeOfEveryUnitInListOrder)
{
    ASSERT_NE(device->InsertIOUnitByName(QStringLiteral("SEEDBOX_IO_2"), QStringLiteral("SEEDSTUDIO"),
                                         QStringLiteral("Stage")),
              nullptr);
    ASSERT_NE(device->InsertIOUnitByName(QStringLiteral("SEEDBOX_GPIO_1"), QStringLiteral("SEEDSTUDIO"),
                                         QStringLiteral("Lamps")),
              nullptr);
    TObjectsList list;
    list.Add(TListObject(7, QStringLiteral("kept")));
    ListIOUnitsOfDevice(device, &list);
    ASSERT_EQ(list.Size(), 4);
    EXPECT_EQ(list[0].Caption(), QStringLiteral("kept"));
    const struct
    {
        const char* label;
        qint32 number;
        quint32 type;
    } expected[] = {{"Core", 1, 100}, {"Stage", 22, 140}, {"Lamps", 31, 150}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].label);
        const TListObject& entry = list[i + 1];
        EXPECT_EQ(entry.Caption(), QLatin1String(expected[i].label));
        EXPECT_EQ(entry.GetValue(), expected[i].number);
        EXPECT_EQ(entry.GetData(), expected[i].type);
        IIOUnit* unit = device->GetUnit(quint32(expected[i].number));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(entry.GetObject<TBVarString2>(), unit->AsKRO()->GetLabelValue());
    }
    ListIOUnitsOfDevice(nullptr, &list);
    ListIOUnitsOfDevice(device, nullptr);
    EXPECT_EQ(list.Size(), 4);
}

} // namespace
} // namespace krtest
