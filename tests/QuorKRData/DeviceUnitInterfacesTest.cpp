// The device's questions about its units' interfaces: whether a unit could take a part, which units
// could take a unit's port or a part's resource, and the cables it makes between two units through
// interfaces that fit. Placeholders, child and component units are never offered.
// The parts are those of the seed database under xml/: the core's ports 1 and 2 and the boxes'
// ports are network interfaces that fit one another, the core's slots take cards only, the mapped
// unit's port 2 belongs to its child 2 (port 7 there), and mount interfaces fit one another.
#include "IOUnitFixture.h"

#include "ListObject.h"
#include "UnitItemIdent.h"

#include <utility>
#include <vector>

namespace krtest {
namespace {

using Item = std::pair<quint32, quint32>;

class DeviceUnitInterfaces : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        core = Unit(1, "PT_SEED_CORE", QStringLiteral("Core"));
        box = Unit(2, "PT_SEED_IO_BOX", QStringLiteral("Box"));
        ASSERT_TRUE(core && box);
    }
    // A unit of the part made the child (or the component) number n of the owner.
    TIOUnit* Child(quint32 number, const char* type, TIOUnit* owner, quint16 n)
    {
        TIOUnit* unit = Unit(number, type, QStringLiteral("Child %1").arg(number));
        unit->SetPropUInt16(QStringLiteral("ChildId"), n);
        owner->GetSubUnits()->Insert(Bo_ns::BO_END_POS, number);
        return unit;
    }
    TIOUnit* Component(quint32 number, const char* type, TIOUnit* owner, quint16 n)
    {
        TIOUnit* unit = Unit(number, type, QStringLiteral("Part %1").arg(number));
        unit->SetPropUInt16(QStringLiteral("ComponentID"), n);
        owner->GetComponents()->Insert(Bo_ns::BO_END_POS, number);
        return unit;
    }
    // The entries as (unit, port) pairs in list order.
    static std::vector<Item> Items(const Bo_ns::TObjectsList& list)
    {
        std::vector<Item> items;
        for (const Bo_ns::TListObject& entry : list) {
            const TUnitItemIdent ident(quint32(entry.GetValue()));
            items.emplace_back(ident.Unit, ident.Item);
        }
        return items;
    }
    static Bo_ns::TObjectsList Ports(std::initializer_list<qint32> ports)
    {
        Bo_ns::TObjectsList list;
        for (qint32 port : ports)
            list.Add(Bo_ns::TListObject(port, QString()));
        return list;
    }

    TIOUnit* core = nullptr;
    TIOUnit* box = nullptr;
};

// ---- connectability ---------------------------------------------------------------------------

TEST_F(DeviceUnitInterfaces, AUnitCanTakeAPartWhenAFreeInterfaceOfTheNameFitsOneOfThePart)
{
    const Bo_ns::TObjectsList slot1 = Ports({3});
    const Bo_ns::TObjectsList link = Ports({5});
    const struct
    {
        const char* what;
        TIOUnit* unit;
        const char* type;
        const char* name;
        const Bo_ns::TObjectsList* interfaces;
        bool connectable;
    } cases[] = {
        {"a slot takes a card", core, "PT_SEED_ANALOG_IO", "", nullptr, true},
        {"the network takes a box", core, "PT_SEED_IO_BOX", "", nullptr, true},
        {"a network interface of the name", core, "PT_SEED_IO_BOX", "Network B", nullptr, true},
        // The name holds for both sides: the box has no slot, the card no interface "Slot 1".
        {"a slot name against a box", core, "PT_SEED_IO_BOX", "Slot 1", nullptr, false},
        {"a slot name against a card", core, "PT_SEED_ANALOG_IO", "Slot 1", nullptr, false},
        {"a box takes no card", box, "PT_SEED_ANALOG_IO", "", nullptr, false},
        {"the given slot takes a card", core, "PT_SEED_ANALOG_IO", "", &slot1, true},
        {"the given console link takes no card", core, "PT_SEED_ANALOG_IO", "", &link, false},
        {"an unknown part type", core, "PT_NO_SUCH_PART", "", nullptr, false},
        {"no unit", nullptr, "PT_SEED_ANALOG_IO", "", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            device->IsConnectableInterface(c.unit, PartType(c.type), QLatin1String(c.name), c.interfaces),
            c.connectable);
    }
    // The other unit's part type is the one asked for.
    TIOUnit* card = Unit(3, "PT_SEED_ANALOG_IO", QStringLiteral("Card"));
    EXPECT_TRUE(device->IsConnectableInterfaceOfPart(core, card, QString()));
    EXPECT_TRUE(device->IsConnectableInterfaceOfPart(core, box, QStringLiteral("Network A")));
    EXPECT_FALSE(device->IsConnectableInterfaceOfPart(box, card, QString()));
    EXPECT_FALSE(device->IsConnectableInterfaceOfPart(core, nullptr, QString()));
}

TEST_F(DeviceUnitInterfaces, AConnectedInterfaceOrOneWhoseMappedPortIsConnectedTakesNothing)
{
    const quint32 card = PartType("PT_SEED_ANALOG_IO");
    const Bo_ns::TObjectsList slot1 = Ports({3});
    EXPECT_TRUE(device->IsConnectableInterface(core, card, QString(), &slot1));
    TIOUnit* inSlot = Unit(3, "PT_SEED_ANALOG_IO", QStringLiteral("Card"));
    ASSERT_TRUE(core->ConnectPart(3, inSlot, 1, false));
    EXPECT_FALSE(device->IsConnectableInterface(core, card, QString(), &slot1));
    EXPECT_TRUE(device->IsConnectableInterface(core, card, QString()));

    // Port 2 of the mapped unit is port 7 of its child 2: it counts only while the child has it free.
    TIOUnit* mapped = Unit(10, "PT_SEED_MAPPED_UNIT", QStringLiteral("Mapped"));
    const quint32 ioBox = PartType("PT_SEED_IO_BOX");
    const Bo_ns::TObjectsList port2 = Ports({2});
    EXPECT_FALSE(device->IsConnectableInterface(mapped, ioBox, QString(), &port2));
    TIOUnit* child = Child(11, "PT_SEED_SUB_UNIT", mapped, 2);
    EXPECT_TRUE(device->IsConnectableInterface(mapped, ioBox, QString(), &port2));
    ASSERT_TRUE(child->ConnectPart(7, box, 1, false));
    EXPECT_FALSE(device->IsConnectableInterface(mapped, ioBox, QString(), &port2));
}

TEST_F(DeviceUnitInterfaces, PlaceholderChildAndComponentUnitsAreNeverConnectable)
{
    TIOUnit* placeholder = Unit(0xFF10, "PT_SEED_IO_BOX", QStringLiteral("Meta"));
    TIOUnit* mapped = Unit(10, "PT_SEED_MAPPED_UNIT", QStringLiteral("Mapped"));
    TIOUnit* child = Child(11, "PT_SEED_SUB_UNIT", mapped, 2);
    TIOUnit* package = Unit(12, "PT_SEED_PACKAGE_OLD", QStringLiteral("Pack"));
    TIOUnit* component = Component(13, "PT_SEED_COMP_PSU", package, 3);
    const quint32 ioBox = PartType("PT_SEED_IO_BOX");
    for (TIOUnit* unit : {placeholder, child, component}) {
        SCOPED_TRACE(unit->GetID());
        EXPECT_FALSE(device->IsConnectableInterface(unit, ioBox, QString()));
        EXPECT_FALSE(device->IsConnectableInterfaceOfPart(unit, box, QString()));
    }
    // Their owners are asked as any unit.
    EXPECT_TRUE(device->IsConnectableInterface(mapped, ioBox, QString()));
    EXPECT_TRUE(device->IsConnectableInterface(package, ioBox, QString()));
}

// ---- compatible-unit lists ----------------------------------------------------------------------

TEST_F(DeviceUnitInterfaces, TheCompatibleUnitsOfAPortAreTheFreeFittingInterfacesOfTheOfferedUnits)
{
    TIOUnit* gpio = Unit(3, "PT_SEED_GPIO_BOX", QStringLiteral("GPIO"));
    Unit(4, "PT_SEED_ANALOG_IO", QStringLiteral("Card"));
    Unit(0xFF10, "PT_SEED_IO_BOX", QStringLiteral("Meta"));
    TIOUnit* mapped = Unit(10, "PT_SEED_MAPPED_UNIT", QStringLiteral("Mapped"));
    TIOUnit* child = Child(11, "PT_SEED_SUB_UNIT", mapped, 2);
    TIOUnit* package = Unit(12, "PT_SEED_PACKAGE_OLD", QStringLiteral("Pack"));
    Component(13, "PT_SEED_COMP_PSU", package, 3);
    ASSERT_TRUE(gpio && child);

    Bo_ns::TObjectsList list;
    device->ListCompatibleUnits(1, box, &list, true);
    // The box itself, the card, the placeholder, the child and the component stay out, but their
    // owners offer the ports they map onto them: the mapped unit's port 2 (the child's port 7) and
    // the package's port 8 (component 3's port 2); the package's port 7 maps onto a component it
    // lacks.
    const std::vector<Item> all = {{1, 1},  {1, 2},  {3, 1},  {3, 2},  {10, 1}, {10, 2}, {10, 3},
                                   {10, 4}, {10, 5}, {10, 6}, {12, 1}, {12, 5}, {12, 8}};
    EXPECT_EQ(Items(list), all);
    ASSERT_GT(list.Size(), 0);
    EXPECT_EQ(list[0].Caption(), QStringLiteral("Core.Network A"));
    EXPECT_EQ(list[0].GetObject<IKRObject>(), static_cast<IKRObject*>(core));
    EXPECT_EQ(list[5].Caption(), QStringLiteral("Mapped.Sub net"));

    // A connected port is offered no more, nor one whose mapped port is connected.
    ASSERT_TRUE(core->ConnectPart(1, gpio, 1, false));
    ASSERT_TRUE(child->ConnectPart(7, core, 2, false));
    list.Clear();
    device->ListCompatibleUnits(1, box, &list, false);
    EXPECT_EQ(
        Items(list),
        (std::vector<Item>{{3, 2}, {10, 1}, {10, 3}, {10, 4}, {10, 5}, {10, 6}, {12, 1}, {12, 5}, {12, 8}}));

    // A port without an interface, or no source unit, lists nothing.
    list.Clear();
    device->ListCompatibleUnits(9, box, &list, true);
    device->ListCompatibleUnits(1, nullptr, &list, true);
    EXPECT_EQ(list.Size(), 0);
}

TEST_F(DeviceUnitInterfaces, TheCompatibleUnitsOfAnItemStartFromAnEmptyListAndCanSkipAConnectedPort)
{
    ASSERT_NE(Unit(3, "PT_SEED_GPIO_BOX", QStringLiteral("GPIO")), nullptr);
    ASSERT_TRUE(box->ConnectPart(2, core, 2, false));
    const struct
    {
        const char* what;
        quint16 unit;
        quint16 port;
        bool skipIfConnected;
        std::vector<Item> items;
    } cases[] = {
        {"a free port", 2, 1, true, {{1, 1}, {3, 1}, {3, 2}}},
        {"a connected port, skipped", 2, 2, true, {}},
        {"a connected port, not skipped", 2, 2, false, {{1, 1}, {3, 1}, {3, 2}}},
        {"a unit the device lacks", 7, 1, false, {}},
        {"no unit", 0, 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bo_ns::TObjectsList list;
        list.Add(Bo_ns::TListObject(0x7777, QStringLiteral("stale")));
        device->ListCompatibleUnitsOfItem(TUnitItemIdent(c.unit, c.port), &list, c.skipIfConnected, true);
        EXPECT_EQ(Items(list), c.items);
    }
}

TEST_F(DeviceUnitInterfaces, TheUnitsThatTakeAPartsResourceAreListedPerBaseInterface)
{
    // The fader module's mount (its port 2) carries "RESOURCE.MOUNT" and fits every mount.
    TIOUnit* desk = Unit(3, "PT_CONSOLE_DUMMY", QStringLiteral("Desk"));
    TIOUnit* twin = Unit(4, "PT_SEED_TWIN_MOUNT", QStringLiteral("Twin"));
    TIOUnit* module = Unit(5, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
    Child(6, "PT_SEED_SINGLE_STRIP", desk, 1);
    Unit(0xFF20, "PT_SEED_SINGLE_STRIP", QStringLiteral("Meta"));
    ASSERT_TRUE(desk && twin && module);
    ASSERT_TRUE(twin->ConnectPart(1, desk, 1, false));
    const quint32 faderModule = PartType("PT_SEED_FADER_MODULE");

    const struct
    {
        const char* what;
        const char* resource;
        TIOUnit* excluded;
        std::vector<Item> items;
    } cases[] = {
        {"every free mount", "MOUNT", nullptr, {{3, 2}, {3, 3}, {4, 2}, {4, 3}, {5, 2}}},
        {"the name is trimmed", "  MOUNT ", nullptr, {{3, 2}, {3, 3}, {4, 2}, {4, 3}, {5, 2}}},
        {"but the excluded unit", "MOUNT", twin, {{3, 2}, {3, 3}, {5, 2}}},
        {"a resource the part's interfaces lack", "NETLINK", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bo_ns::TObjectsList list;
        device->ListCompatibleUnitsByResource(faderModule, QLatin1String(c.resource), c.excluded, &list);
        EXPECT_EQ(Items(list), c.items);
    }
    // A blank name leaves the list as it was.
    for (const char* blank : {"", "   "}) {
        Bo_ns::TObjectsList list;
        list.Add(Bo_ns::TListObject(0x7777, QStringLiteral("kept")));
        device->ListCompatibleUnitsByResource(faderModule, QLatin1String(blank), nullptr, &list);
        EXPECT_EQ(Items(list), (std::vector<Item>{{0, 0x7777}}));
    }
}

// ---- connecting ----------------------------------------------------------------------------------

TEST_F(DeviceUnitInterfaces, PartsAreConnectedThroughTheFirstFreeInterfaceAndAFreePortThatTakesIt)
{
    // Each step: the cable made as (port of the box, port of the core), or none.
    const struct
    {
        const char* what;
        const char* name;
        bool connected;
        quint32 ownPort;
        quint32 corePort;
    } steps[] = {
        {"an interface of the name", "Network B", true, 2, 1},
        {"the name's interface is taken", "Network B", false, 0, 0},
        {"any free interface", "", true, 1, 2},
        {"no free interface left", "", false, 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_EQ(device->ConnectPartsInterfaces(box, core, QLatin1String(s.name), false), s.connected);
        if (s.connected) {
            ASSERT_NE(box->GetConnection(s.ownPort), nullptr);
            EXPECT_EQ(box->GetConnection(s.ownPort)->GetRemoteUnit(), 1u);
            EXPECT_EQ(box->GetConnection(s.ownPort)->GetRemotePort(), s.corePort);
        }
        EXPECT_TRUE(Mirrored(device));
    }
    EXPECT_TRUE(Mirrored(device, 2));
    TIOUnit* card = Unit(3, "PT_SEED_ANALOG_IO", QStringLiteral("Card"));
    EXPECT_FALSE(device->ConnectPartsInterfaces(box, card, QString(), false));
    EXPECT_TRUE(device->ConnectPartsInterfaces(card, core, QString(), true));
    EXPECT_EQ(card->GetConnection(1)->GetRemotePort(), 3u);
    EXPECT_TRUE(card->GetConnection(1)->IsAutoConnected());
    EXPECT_FALSE(device->ConnectPartsInterfaces(box, nullptr, QString(), false));
}

TEST_F(DeviceUnitInterfaces, ASubUnitIsConnectedWithinItsParentOnly)
{
    TIOUnit* five = Unit(5, "PT_SEED_MAPPED_UNIT", QStringLiteral("Five"));
    TIOUnit* six = Unit(6, "PT_SEED_MAPPED_UNIT", QStringLiteral("Six"));
    // Sub-units 11, 12 and 13 of unit 5 and 21 of unit 6, each with the one network port 7.
    Child(11, "PT_SEED_SUB_UNIT", five, 1);
    Child(12, "PT_SEED_SUB_UNIT", five, 3);
    Child(13, "PT_SEED_SUB_UNIT", five, 4);
    Child(21, "PT_SEED_SUB_UNIT", six, 1);
    const struct
    {
        const char* what;
        quint32 sub;
        quint32 other;
        bool connected;
    } cases[] = {
        {"to a unit without parent", 11, 2, false},
        {"to a sub-unit of another parent", 11, 21, false},
        {"to a parent that is not its own", 13, 6, false},
        {"to a sub-unit of the same parent", 11, 12, true},
        {"to its parent", 21, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* sub = dynamic_cast<TIOUnit*>(device->GetUnit(c.sub));
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(device->ConnectPartsInterfaces(sub, device->GetUnit(c.other), QString(), false),
                  c.connected);
        TIOUnitPortConnect* cable = sub->GetConnection(7);
        ASSERT_EQ(cable != nullptr, c.connected);
        if (cable) {
            EXPECT_EQ(cable->GetRemoteUnit(), c.other);
        }
        EXPECT_TRUE(Mirrored(device));
    }
}

TEST_F(DeviceUnitInterfaces, TwoPartsAreConnectedAtTheGivenPortThroughTheFirstFreeInterfaceThatFits)
{
    TIOUnit* gpio = Unit(3, "PT_SEED_GPIO_BOX", QStringLiteral("GPIO"));
    // The box's network A holds a cable already: network B takes core port 2.
    ASSERT_TRUE(box->ConnectPart(1, gpio, 1, false));
    EXPECT_TRUE(device->ConnectTwoPartsInterfaces(box, core, 2, false));
    ASSERT_NE(box->GetConnection(2), nullptr);
    EXPECT_EQ(box->GetConnection(2)->GetRemotePort(), 2u);
    EXPECT_TRUE(Mirrored(device, 2));

    const struct
    {
        const char* what;
        TIOUnit* from;
        TIOUnit* to;
        quint32 port;
    } refused[] = {
        {"the box has no free interface", box, core, 1},
        {"a slot takes no network", gpio, core, 3},
        {"the core's port holds a cable", gpio, core, 2},
        {"no port of that number", gpio, core, 99},
        {"itself", gpio, gpio, 2},
        {"no other unit", gpio, nullptr, 1},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(device->ConnectTwoPartsInterfaces(c.from, c.to, c.port, false));
        EXPECT_TRUE(Mirrored(device, 2));
    }
    // The package's ports 1 and 5 hold cables and its port 7 maps onto a component it lacks: the
    // cable goes through port 8 into component 3.
    TIOUnit* package = Unit(12, "PT_SEED_PACKAGE_OLD", QStringLiteral("Pack"));
    TIOUnit* supply = Component(13, "PT_SEED_COMP_PSU", package, 3);
    TIOUnit* other = Unit(4, "PT_SEED_MAPPED_UNIT", QStringLiteral("Other"));
    ASSERT_TRUE(package->ConnectPart(1, other, 1, false));
    ASSERT_TRUE(package->ConnectPart(5, other, 3, false));
    EXPECT_TRUE(device->ConnectTwoPartsInterfaces(package, core, 1, false));
    ASSERT_NE(supply->GetConnection(2), nullptr);
    EXPECT_EQ(core->GetConnectedUnit(1), static_cast<IIOUnit*>(supply));
    EXPECT_TRUE(Mirrored(device, 5));

    // Sub-units of two parents are not cabled together.
    TIOUnit* five = Unit(5, "PT_SEED_MAPPED_UNIT", QStringLiteral("Five"));
    TIOUnit* six = Unit(6, "PT_SEED_MAPPED_UNIT", QStringLiteral("Six"));
    TIOUnit* subOfFive = Child(11, "PT_SEED_SUB_UNIT", five, 1);
    TIOUnit* subOfSix = Child(21, "PT_SEED_SUB_UNIT", six, 1);
    EXPECT_FALSE(device->ConnectTwoPartsInterfaces(subOfFive, subOfSix, 7, false));
    EXPECT_TRUE(device->ConnectTwoPartsInterfaces(subOfFive, six, 1, false));
}

} // namespace
} // namespace krtest
