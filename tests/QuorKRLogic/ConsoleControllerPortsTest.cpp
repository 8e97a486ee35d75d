// The controller ports of a networked seed desk that may serve a module's network slot, by the
// console position the module is mounted at.
#include "ConsoleModulesFixture.h"

#include "ConsoleControllerPorts.h"

#include <deque>
#include <utility>
#include <vector>

using namespace krlogictest;

namespace {

class ConsoleControllerPortsTest : public ConsoleModulesFixture
{
protected:
    void SetUp() override
    {
        ConsoleModulesFixture::SetUp();
        desk = Unit(2, "PT_SEED_CONSOLE_NET", QStringLiteral("Desk"));
        ASSERT_NE(desk, nullptr);
        controllerUnit = desk->FindChildUnit(5);
        ASSERT_NE(controllerUnit, nullptr);
    }
    // (unit number, port) of each valid controller port.
    std::vector<std::pair<quint16, quint16>> Valid(Krd_ns::IIOUnit* module, quint32 position, int* count = nullptr)
    {
        std::deque<Krd_ns::TUnitItemIdent> ports;
        const int appended = GetValidControllerPorts(desk, module, position, ports);
        if (count)
            *count = appended;
        std::vector<std::pair<quint16, quint16>> rows;
        for (const Krd_ns::TUnitItemIdent& ident : ports) {
            EXPECT_EQ(ident.Device, 0);
            rows.emplace_back(ident.Unit, ident.Item);
        }
        return rows;
    }
    quint16 ControllerNumber() { return quint16(controllerUnit->AsKRO()->AsBO()->GetID()); }

    Krd_ns::TIOUnit* desk = nullptr;
    Krd_ns::IIOUnit* controllerUnit = nullptr;
};

TEST_F(ConsoleControllerPortsTest, TheNetworkSlotIsTheModulesFirstNetSlotInterface)
{
    Krd_ns::TIOUnit* net = Mount(10, "PT_SEED_NET_MODULE", QStringLiteral("Net"), desk, 1);
    Krd_ns::TIOUnit* strip = Mount(11, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 2);
    ASSERT_NE(net, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(GetNetSlotPort(net), 2u);
    EXPECT_EQ(GetNetSlotPort(strip), 0u);
    EXPECT_EQ(GetNetSlotPort(nullptr), 0u);
}

TEST_F(ConsoleControllerPortsTest, ThePositionDecidesWhichControllerPortsMayServeTheSlot)
{
    Krd_ns::TIOUnit* first = Mount(10, "PT_SEED_NET_MODULE", QStringLiteral("Net 1"), desk, 1);
    Krd_ns::TIOUnit* second = Mount(11, "PT_SEED_NET_MODULE", QStringLiteral("Net 2"), desk, 2);
    Krd_ns::TIOUnit* strip = Unit(12, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(strip, nullptr);
    const quint16 c = ControllerNumber();
    using TRows = std::vector<std::pair<quint16, quint16>>;
    int count = -1;
    // Port 1 serves position 1 only, port 2 both positions.
    EXPECT_EQ(Valid(first, 1, &count), (TRows{{c, 1}, {c, 2}}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Valid(second, 2, &count), (TRows{{c, 2}}));
    EXPECT_EQ(count, 1);
    // Not mounted in the console, no network slot, no module.
    EXPECT_TRUE(Valid(first, 0, &count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Valid(strip, 1).empty());
    EXPECT_TRUE(Valid(nullptr, 1).empty());
    // A position no controller port serves.
    EXPECT_TRUE(Valid(first, 3).empty());
}

TEST_F(ConsoleControllerPortsTest, AFrameWithoutAProvidingControllerOffersNoPort)
{
    // The seed console's combinations are fader modules, which provide no controller.
    Krd_ns::TIOUnit* plain = Unit(30, "PT_SEED_CONSOLE", QStringLiteral("Plain"));
    ASSERT_NE(plain, nullptr);
    Krd_ns::TIOUnit* net = Mount(40, "PT_SEED_NET_MODULE", QStringLiteral("Net"), plain, 1);
    ASSERT_NE(net, nullptr);
    std::deque<Krd_ns::TUnitItemIdent> ports;
    EXPECT_EQ(GetValidControllerPorts(plain, net, 1, ports), 0);
    EXPECT_TRUE(ports.empty());
}

} // namespace
