// The modules of a desk whose network slot must be wired to a controller port: those left
// unwired, and those wired to a controller port other than the one their position is wired to
// through the desk's mapped ports.
#include "ConsoleEditorFixture.h"

#include "TQuorConsoleEditCtrlr.h"

#include "IKRObject.h"

#include <memory>
#include <utility>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

class ConsoleInvalidModulesTest : public ConsoleEditorFixture
{
protected:
    // (unit number, port) of each entry; the entry's object must be that unit.
    static std::vector<std::pair<quint16, quint32>> Rows(const Bo_ns::TObjectsList& list, IBaseDevice* device)
    {
        std::vector<std::pair<quint16, quint32>> rows;
        for (const Bo_ns::TListObject& entry : list) {
            IIOUnit* unit = device->GetUnit(quint16(entry.GetValue()));
            EXPECT_TRUE(unit && entry.GetObject<IKRObject>() == unit->AsKRO());
            EXPECT_TRUE(entry.Caption().isEmpty());
            rows.emplace_back(quint16(entry.GetValue()), entry.GetData());
        }
        return rows;
    }

};

TEST_F(ConsoleInvalidModulesTest, ModulesAreListedByTheControllerPortTheirPositionIsWiredTo)
{
    using TRows = std::vector<std::pair<quint16, quint32>>;
    // Where the slot of the module mounted at each place is wired: 0 left unwired, else the
    // controller port.
    struct TCase
    {
        const char* what;
        quint16 atPlace1;
        quint16 atPlace2; // 0xFFFF: no module there
        TRows unconnected;
        TRows wrong;
    };
    // Mounting wires a module to its position's port; the cases rewire from there. Each module
    // is shown at its mount port (1).
    const TCase cases[] = {
        {"wired to its position's port", 1, 0xFFFF, {}, {}},
        {"wired to another position's port", 2, 0xFFFF, {}, {{10, 1}}},
        {"left unwired", 0, 0xFFFF, {{10, 1}}, {}},
        {"two modules swapped", 2, 1, {}, {{10, 1}, {11, 1}}},
        {"one right, one unwired", 1, 0, {{11, 1}}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        device = AddNetDevice(QString::fromLatin1(c.what));
        TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE_WIRED", QStringLiteral("Desk"));
        ASSERT_NE(desk, nullptr);
        IIOUnit* controllerUnit = desk->FindChildUnit(5);
        ASSERT_NE(controllerUnit, nullptr);
        std::vector<std::pair<TIOUnit*, quint16>> modules;
        modules.emplace_back(Mount(10, "PT_SEED_WIRED_MODULE", QStringLiteral("First"), desk, 1), c.atPlace1);
        if (c.atPlace2 != 0xFFFF)
            modules.emplace_back(Mount(11, "PT_SEED_WIRED_MODULE", QStringLiteral("Second"), desk, 2), c.atPlace2);
        else // a module that needs no controller, never listed
            ASSERT_NE(Mount(12, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 2), nullptr);
        for (size_t i = 0; i < modules.size(); ++i) {
            ASSERT_NE(modules[i].first, nullptr);
            ASSERT_EQ(controllerUnit->GetConnectedUnit(quint32(i + 1)), modules[i].first);
            ASSERT_TRUE(modules[i].first->DisconnectPort(2));
        }
        for (const auto& [module, port] : modules)
            if (port) {
                ASSERT_TRUE(module->ConnectPart(2, controllerUnit, port, false));
            }

        editor = std::make_unique<TQuorConsoleEditCtrlr>();
        editor->SetConsoleUnit(desk);
        Bo_ns::TObjectsList unconnected;
        Bo_ns::TObjectsList wrong;
        EXPECT_EQ(editor->GetInvalidCtrlrConnectedModules(&unconnected, &wrong),
                  int(c.unconnected.size() + c.wrong.size()));
        EXPECT_EQ(Rows(unconnected, device), c.unconnected);
        EXPECT_EQ(Rows(wrong, device), c.wrong);
        // Without a list for the wrong ones only the unwired are counted.
        unconnected.Clear();
        EXPECT_EQ(editor->GetInvalidCtrlrConnectedModules(&unconnected, nullptr), int(c.unconnected.size()));
        EXPECT_EQ(Rows(unconnected, device), c.unconnected);
        editor->Shutdown();
        editor.reset();
    }
}

TEST_F(ConsoleInvalidModulesTest, NothingIsListedWithoutAConsoleOrForModulesThatNeedNoController)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE_NET", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    // The plain net module's slot need not be wired, even when it is not.
    ASSERT_NE(Mount(10, "PT_SEED_NET_MODULE", QStringLiteral("Net"), desk, 1), nullptr);
    editor = std::make_unique<TQuorConsoleEditCtrlr>();
    Bo_ns::TObjectsList unconnected;
    Bo_ns::TObjectsList wrong;
    EXPECT_EQ(editor->GetInvalidCtrlrConnectedModules(&unconnected, &wrong), 0);
    editor->SetConsoleUnit(desk);
    EXPECT_EQ(editor->GetInvalidCtrlrConnectedModules(&unconnected, &wrong), 0);
    EXPECT_EQ(unconnected.Size(), 0);
    EXPECT_EQ(wrong.Size(), 0);
}

} // namespace
