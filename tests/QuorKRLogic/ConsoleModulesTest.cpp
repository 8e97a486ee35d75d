// The console modules list of a seed console: the console unit, its modules with their keys,
// displays and encoders, the free mount places; the module it keeps selected; copy, cut and paste
// of modules between mount places (a paste that stops early leaves the cut modules it did not
// reach in place); the key carrier it names for the keys editor; the console editor it makes once;
// the console groups and types of its drop-downs, a type change as one undo step that fits the
// painter once; the controller-assignment lists; and a screenshot of the list.
#include "ConsoleModulesFixture.h"
#include "UnitPainterViewDouble.h"

#include "KeyCarrierRequest.h"
#include "KRControllerKinds.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TQuorUnitEditController.h"
#include "VisualizerFactory.h"

#include "IKey.h"
#include "IKeyCarrier.h"
#include "IKRProject.h"

#include "HWPartInfo.h"

#include <QAction>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

constexpr quint16 U = TBUnitItemIdent::itUnitOrPort;
constexpr quint16 K = TBUnitItemIdent::itKeyInterface;
constexpr quint16 D = TBUnitItemIdent::itDisplayInterface;
constexpr quint16 E = TBUnitItemIdent::itEncoderInterface;

class ConsoleModulesTest : public ConsoleModulesFixture
{
protected:
    // A wide desk (mount places 1 to 3 for modules, 4 for a panel of another kind) with a single
    // strip (unit 10) on place 3 and a fader module (unit 12) on place 1.
    void MakeDesk()
    {
        desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
        ASSERT_NE(desk, nullptr);
        strip = Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 3);
        faders = Mount(12, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"), desk, 1);
        ASSERT_TRUE(strip && faders);
    }
    // Swapped places: the fader module (unit 12) on place 3, the strip (unit 10) on place 1.
    void MakeSwappedDesk()
    {
        desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
        ASSERT_NE(desk, nullptr);
        faders = Mount(12, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"), desk, 3);
        strip = Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 1);
        ASSERT_TRUE(strip && faders);
    }
    quint16 Number(TIOUnit* unit) const { return quint16(unit->GetID()); }
    // The module's identifier as the list has it: its number and its own mount port.
    std::pair<quint16, quint16> ModuleIdent(TIOUnit* unit) { return {Number(unit), quint16(MountPortOf(unit))}; }
    std::pair<quint16, quint16> Place(quint16 port) { return {Number(desk), port}; }
    static quint32 FunctionOf(IKey* key)
    {
        return key->AsKRO()->AsPropertyManager()->GetPropUInt16(QStringLiteral("FunctionID"));
    }
    TIOUnit* UnitOnPlace(quint32 place) { return dynamic_cast<TIOUnit*>(desk->GetConnectedUnit(place)); }

    TIOUnit* desk = nullptr;
    TIOUnit* strip = nullptr;
    TIOUnit* faders = nullptr;
};

// ---- the list and its selection ------------------------------------------------------------------------

TEST_F(ConsoleModulesTest, ListsTheConsoleUnitItsModulesWithTheirElementsThenTheFreePlaces)
{
    MakeSwappedDesk();
    OpenConsole(desk);
    const quint16 d = Number(desk);
    std::vector<TRow> expected{{U, d, 0}, {U, 10, 1}, {K, 10, 1}, {U, 12, 2}};
    for (quint16 key = 1; key <= 8; ++key)
        expected.push_back({K, 12, key});
    for (quint16 display = 1; display <= 4; ++display)
        expected.push_back({D, 12, display});
    for (quint16 encoder = 1; encoder <= 4; ++encoder)
        expected.push_back({E, 12, encoder});
    expected.insert(expected.end(), {{U, d, 2}, {U, d, 4}});
    EXPECT_EQ(ListedRows(), expected);
    // The rows name the units and the free places' interfaces.
    const QStringList texts = Column(0);
    ASSERT_EQ(texts.size(), int(expected.size()));
    EXPECT_EQ(texts.front(), QStringLiteral("Desk"));
    EXPECT_EQ(texts[1], QStringLiteral("Strip"));
    EXPECT_EQ(texts[3], QStringLiteral("Faders"));
    EXPECT_EQ(texts.back(), QStringLiteral("Panel place"));
}

TEST_F(ConsoleModulesTest, ARebuildSelectsTheLowestNumberedModuleElseTheConsoleUnit)
{
    // Unit 12 on place 3 and unit 10 on place 1, then the other way round: unit 10 either way.
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "plain");
        controller.reset();
        for (quint32 number : {12u, 10u, 2u})
            device->DeleteIOUnit(number);
        swapped ? MakeSwappedDesk() : MakeDesk();
        OpenConsole(desk);
        EXPECT_EQ(SelectedRows(), (std::vector<TRow>{{U, 10, 1}}));
        // A context change away and back is a rebuild without a saved selection.
        TIOUnit* other = Unit(3, "PT_CONSOLE_DUMMY", QStringLiteral("Other"));
        ASSERT_NE(other, nullptr);
        controller->SetContext(other->AsBO(), true, nullptr);
        EXPECT_EQ(SelectedRows(), (std::vector<TRow>{{U, 3, 0}}));
        controller->SetContext(desk->AsBO(), true, nullptr);
        EXPECT_EQ(SelectedRows(), (std::vector<TRow>{{U, 10, 1}}));
        controller.reset();
        device->DeleteIOUnit(3);
    }
}

// Asked to select nothing (a click beside every element), the list selects the lowest numbered
// module mounted on the console; a console without modules keeps nothing selected.
TEST_F(ConsoleModulesTest, ARequestToSelectNothingSelectsTheFirstMountedModule)
{
    MakeSwappedDesk();
    auto* ctrl = OpenConsole(desk);
    ctrl->ClearSelection(true);
    ASSERT_TRUE(SelectedRows().empty());
    EXPECT_TRUE(ctrl->Select(nullptr, true));
    EXPECT_EQ(SelectedRows(), (std::vector<TRow>{{U, 10, 1}}));

    // The unit edit controller's selection of an element the list does not hold is such a
    // request too.
    ctrl->ClearSelection(true);
    Krd_ns::TQuorUnitEditController* uec = ctrl->GetUnitEditController(true);
    ASSERT_NE(uec, nullptr);
    ASSERT_TRUE(bool(uec->OnSelect));
    uec->OnSelect(uec, TBUnitItemIdent(), true);
    EXPECT_EQ(SelectedRows(), (std::vector<TRow>{{U, 10, 1}}));

    controller.reset();
    for (quint32 number : {12u, 10u})
        device->DeleteIOUnit(number);
    auto* empty = OpenConsole(desk);
    empty->ClearSelection(true);
    EXPECT_FALSE(empty->Select(nullptr, true));
    EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(ConsoleModulesTest, AnEmptyConsoleListsItsPlacesAndSelectsItsUnit)
{
    desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    auto* ctrl = OpenConsole(desk);
    EXPECT_EQ(ListedRows(), (std::vector<TRow>{{U, 2, 0}, {U, 2, 1}, {U, 2, 2}, {U, 2, 3}, {U, 2, 4}}));
    EXPECT_EQ(SelectedRows(), (std::vector<TRow>{{U, 2, 0}}));
    EXPECT_EQ(ctrl->GetElementName(), QStringLiteral("Desk"));
    EXPECT_FALSE(Enabled(3));
    EXPECT_FALSE(Enabled(5));
    ctrl->ClearSelection(true);
    EXPECT_EQ(ctrl->GetElementName(), QStringLiteral("Empty Console"));
}

// ---- copy, cut and paste ------------------------------------------------------------------------

TEST_F(ConsoleModulesTest, CopyAndCutNeedAModuleMountedOnTheConsole)
{
    MakeDesk();
    OpenConsole(desk);
    const struct {
        const char* what;
        std::vector<std::pair<quint16, quint16>> selected;
        bool enabled;
    } cases[] = {
        {"free places", {Place(2), Place(4)}, false},
        {"the console unit", {Place(0)}, false},
        {"a free place and a module", {Place(2), ModuleIdent(faders)}, true},
        {"a module", {ModuleIdent(strip)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controller->ClearSelection(true);
        for (const auto& [unit, port] : c.selected)
            ASSERT_TRUE(controller->SelectByIndex(uint32_t(RowOf(unit, port))));
        EXPECT_EQ(Enabled(3), c.enabled);
        EXPECT_EQ(Enabled(5), c.enabled);
    }
    // A module's key is no module, but it names the module's unit; a free place names the console's.
    auto* ctrl = dynamic_cast<TEditControllerConsoleUnit*>(controller.get());
    controller->ClearSelection(true);
    ASSERT_TRUE(controller->SelectByIndex(uint32_t(RowOf(Number(faders), 1, K))));
    EXPECT_FALSE(Enabled(3));
    EXPECT_EQ(ctrl->GetSelectedIOUnit(), faders);
    SelectIdents({Place(2)});
    EXPECT_EQ(ctrl->GetSelectedIOUnit(), desk);
}

TEST_F(ConsoleModulesTest, PasteNeedsOneFreePlaceThatTakesTheTypeForEveryCopiedModule)
{
    MakeDesk();
    OpenConsole(desk);
    SelectIdents({ModuleIdent(strip), ModuleIdent(faders)});
    ASSERT_TRUE(Run(3));
    EXPECT_EQ(clipboard.GetCount(), 2u);
    // Copy opens no undo step.
    EXPECT_EQ(LastUndoCaption(), QString());
    const struct {
        const char* what;
        std::vector<std::pair<quint16, quint16>> selected;
        bool enabled;
    } cases[] = {
        {"two free places", {Place(2), Place(4)}, true},
        {"one free place", {Place(2)}, false},
        {"the console unit and a place", {Place(0), Place(2)}, false},
        {"a module and a place", {ModuleIdent(strip), Place(2)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controller->ClearSelection(true);
        for (const auto& [unit, port] : c.selected)
            ASSERT_TRUE(controller->SelectByIndex(uint32_t(RowOf(unit, port))));
        EXPECT_EQ(Enabled(4), c.enabled);
    }
    // Three places for two modules: no paste.
    TIOUnit* wide = Unit(5, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Second"));
    ASSERT_NE(wide, nullptr);
    controller->SetContext(wide->AsBO(), true, nullptr);
    controller->ClearSelection(true);
    for (quint16 port : {1, 2, 3})
        ASSERT_TRUE(controller->SelectByIndex(uint32_t(RowOf(5, port))));
    EXPECT_FALSE(Enabled(4));
}

TEST_F(ConsoleModulesTest, ACopiedModulePastedOnAFreePlaceMountsItsTypeWithItsKeys)
{
    MakeDesk();
    ASSERT_TRUE(JoinMixer(desk) && JoinMixer(strip));
    IKey* key = strip->GetOrAddKey(1, 1);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(FunctionOf(key), 0u);
    key->AsKRO()->AsPropertyManager()->SetPropUInt16(QStringLiteral("FunctionID"), 0x8003);
    OpenConsole(desk);
    SelectIdents({ModuleIdent(strip)});
    ASSERT_TRUE(Run(3));
    SelectIdents({Place(2)});
    ASSERT_TRUE(Enabled(4));
    ASSERT_TRUE(Run(4));

    TIOUnit* pasted = UnitOnPlace(2);
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, strip);
    EXPECT_EQ(pasted->GetPartType(), PartType("PT_SEED_SINGLE_STRIP"));
    EXPECT_EQ(pasted->GetModeBits(), strip->GetModeBits());
    ASSERT_NE(pasted->GetKey(1), nullptr);
    EXPECT_EQ(FunctionOf(pasted->GetKey(1)), 0x8003u);
    // A copy leaves the original in its place; the list shows the new module instead of the place.
    EXPECT_EQ(UnitOnPlace(3), strip);
    EXPECT_GE(RowOf(Number(pasted), quint16(MountPortOf(pasted))), 0);
    EXPECT_EQ(RowOf(Number(desk), 2), -1);
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Past Module "))) << UndoSteps().toStdString();
}

TEST_F(ConsoleModulesTest, ACutModulePastedOnAFreePlaceLeavesItsOldPlace)
{
    MakeDesk();
    ASSERT_TRUE(JoinMixer(desk) && JoinMixer(faders));
    IKey* key = faders->GetOrAddKey(2, 1);
    ASSERT_NE(key, nullptr);
    key->AsKRO()->AsPropertyManager()->SetPropUInt16(QStringLiteral("FunctionID"), 0x8002);
    ASSERT_EQ(FunctionOf(key), 0x8002u);
    const quint16 oldNumber = Number(faders);
    OpenConsole(desk);
    SelectIdents({ModuleIdent(faders)});
    ASSERT_TRUE(Run(5));
    SelectIdents({Place(2)});
    ASSERT_TRUE(Run(4));

    TIOUnit* moved = UnitOnPlace(2);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetPartType(), PartType("PT_SEED_FADER_MODULE"));
    ASSERT_NE(moved->GetKey(2), nullptr);
    EXPECT_EQ(FunctionOf(moved->GetKey(2)), 0x8002u);
    EXPECT_EQ(UnitOnPlace(1), nullptr);
    EXPECT_EQ(device->GetUnit(oldNumber), nullptr);
    // Its old place is free again and listed as such; the step names the paste.
    EXPECT_GE(RowOf(Number(desk), 1), 0);
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Past Module "))) << UndoSteps().toStdString();
}

TEST_F(ConsoleModulesTest, UndoingACutAndPastePutsTheModuleBackOnItsOldPlace)
{
    MakeDesk();
    ASSERT_TRUE(JoinMixer(desk) && JoinMixer(faders));
    IKey* key = faders->GetOrAddKey(2, 1);
    ASSERT_NE(key, nullptr);
    key->AsKRO()->AsPropertyManager()->SetPropUInt16(QStringLiteral("FunctionID"), 0x8002);
    const quint16 oldNumber = Number(faders);
    const size_t units = device->GetIOUnits().size();
    OpenConsole(desk);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TIOUnit* module = UnitOnPlace(1);
        ASSERT_NE(module, nullptr);
        SelectIdents({ModuleIdent(module)});
        ASSERT_TRUE(Run(5));
        SelectIdents({Place(2)});
        ASSERT_TRUE(Run(4));
        ASSERT_EQ(UnitOnPlace(1), nullptr);
        ASSERT_NE(UnitOnPlace(2), nullptr);

        // The undo remakes the device's units: the list goes first and comes again on the new desk.
        controller.reset();
        Undo()->Undo();
        EXPECT_EQ(Undo()->GetLastError().toStdString(), "no undo error");
        desk = dynamic_cast<TIOUnit*>(device->GetUnit(2));
        ASSERT_NE(desk, nullptr);
        OpenConsole(desk);
        // The module is back on place 1 under its number with its key; place 2 is free again.
        TIOUnit* back = UnitOnPlace(1);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Number(back), oldNumber);
        EXPECT_EQ(back->GetPartType(), PartType("PT_SEED_FADER_MODULE"));
        ASSERT_NE(back->GetKey(2), nullptr);
        EXPECT_EQ(FunctionOf(back->GetKey(2)), 0x8002u);
        EXPECT_EQ(UnitOnPlace(2), nullptr);
        ASSERT_NE(UnitOnPlace(3), nullptr);
        EXPECT_EQ(Number(UnitOnPlace(3)), 10);
        EXPECT_EQ(device->GetIOUnits().size(), units);
        EXPECT_GE(RowOf(oldNumber, quint16(MountPortOf(back))), 0);
        EXPECT_GE(RowOf(Number(desk), 2), 0);
    }
}

TEST_F(ConsoleModulesTest, TwoCutModulesPastedOnAnotherConsoleBothMove)
{
    desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
    TIOUnit* target = Unit(3, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Target"));
    ASSERT_TRUE(desk && target);
    strip = Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 1);
    TIOUnit* second = Mount(11, "PT_SEED_SINGLE_STRIP", QStringLiteral("Second"), desk, 2);
    ASSERT_TRUE(strip && second);
    OpenConsole(desk);
    SelectIdents({ModuleIdent(strip), ModuleIdent(second)});
    ASSERT_TRUE(Run(5));
    controller->SetContext(target->AsBO(), true, nullptr);
    SelectIdents({{3, 1}, {3, 2}});
    ASSERT_TRUE(Run(4));
    for (quint32 place : {1u, 2u}) {
        SCOPED_TRACE(place);
        auto* moved = dynamic_cast<TIOUnit*>(target->GetConnectedUnit(place));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->GetPartType(), PartType("PT_SEED_SINGLE_STRIP"));
        EXPECT_EQ(UnitOnPlace(place), nullptr);
    }
    EXPECT_EQ(device->GetUnit(10), nullptr);
    EXPECT_EQ(device->GetUnit(11), nullptr);
}

TEST_F(ConsoleModulesTest, APasteOfCutModulesThatStopsEarlyLeavesTheUnpastedOnesInPlace)
{
    MakeDesk();
    OpenConsole(desk);
    // The panel place takes no strip of a module: the second pair fails after the first was mounted.
    SelectIdents({ModuleIdent(strip), ModuleIdent(faders)});
    ASSERT_TRUE(Run(5));
    SelectIdents({Place(2), Place(4)});
    ASSERT_TRUE(Enabled(4));
    EXPECT_FALSE(Run(4));

    // The cut modules pair with the places in the view's order: the fader module (place 1) moved
    // to place 2; the strip (place 3) met the panel place, and, never pasted, is still on its
    // place and still a unit.
    TIOUnit* moved = UnitOnPlace(2);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetPartType(), PartType("PT_SEED_FADER_MODULE"));
    EXPECT_EQ(UnitOnPlace(1), nullptr);
    EXPECT_EQ(device->GetUnit(12), nullptr);
    EXPECT_EQ(UnitOnPlace(3), strip);
    EXPECT_EQ(device->GetUnit(10), strip);
    EXPECT_EQ(UnitOnPlace(4), nullptr);
}

// ---- actions, names and the keys editor's request ------------------------------------------------

TEST_F(ConsoleModulesTest, RegistersItsActionsAndNamesThem)
{
    MakeDesk();
    auto* ctrl = OpenConsole(desk);
    const std::vector<TRegisteredAction> expected{
        {150, QStringLiteral("ECA_CHK_CONTRLR_ASSIGNESTATE"), QStringLiteral("Show Controller assignement"), {}},
        {3, QStringLiteral("ECA_COPY_MODULES"), QStringLiteral("Copy"), QStringLiteral("Ctrl+C")},
        {5, QStringLiteral("ECA_CUT_MODULES"), QStringLiteral("Cut"), QStringLiteral("Ctrl+X")},
        {4, QStringLiteral("ECA_PAST_MODULES"), QStringLiteral("Paste"), QStringLiteral("Ctrl+V")},
        {7, QStringLiteral("ECA_IOUNIT_DELETE"), QStringLiteral("Delete Module"), {}},
        {120, QStringLiteral("ECA_CHK_KEY_AUTH_STATE"), QStringLiteral("Show Key authorization"), {}},
    };
    EXPECT_EQ(Actions(), expected);
    const std::pair<int, const char*> names[] = {
        {3, "Copy Module"}, {4, "Past Module"}, {5, "Cut Module"}, {7, "Delete Module"},
        {106, "Add + Connect Module"}, {107, "Reconnect Module"}, {108, "Disconnect Module"},
        {113, "Change Type"}, {152, "Change Type"}, {117, "Set Controller Module"},
        {151, "Change group of console types"}, {120, "Show Key authorization"},
    };
    for (const auto& [id, name] : names)
        EXPECT_EQ(ctrl->GetActionName(id), QString::fromLatin1(name)) << id;
    EXPECT_EQ(ctrl->GetControllerTypeID(), 0x0112004Fu);
}

TEST_F(ConsoleModulesTest, TheKeysEditorGetsTheSelectedModulesKeyCarrierElseNothing)
{
    MakeDesk();
    auto* ctrl = OpenConsole(desk);
    const struct {
        const char* what;
        std::vector<std::pair<quint16, quint16>> selected;
        IKeyCarrier* carrier;
    } cases[] = {
        {"a module", {ModuleIdent(faders)}, dynamic_cast<IKeyCarrier*>(faders)},
        {"a free place, then a module", {Place(2), ModuleIdent(strip)}, dynamic_cast<IKeyCarrier*>(strip)},
        {"a free place", {Place(2)}, nullptr},
        {"the console unit", {Place(0)}, nullptr},
        {"nothing", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controller->ClearSelection(true);
        for (const auto& [unit, port] : c.selected)
            ASSERT_TRUE(controller->SelectByIndex(uint32_t(RowOf(unit, port))));
        TKeyCarrierRequest request;
        const intptr_t answer = ctrl->HandleECMsg(QUOR_WM_EC_GET_KEY_CARRIER, reinterpret_cast<quintptr>(&request), 0);
        EXPECT_EQ(answer, c.carrier ? 1 : 0);
        EXPECT_EQ(request.carrier, c.carrier);
        // The keys editor's own road: the console unit has no keys of its own, so it asks.
        EXPECT_EQ(GetKeyCarrierContextFromEC(ctrl, nullptr), c.carrier);
    }
}

TEST_F(ConsoleModulesTest, MakesOneConsoleEditorAndKeepsIt)
{
    MakeDesk();
    auto* ctrl = OpenConsole(desk);
    TQuorConsoleEditCtrlr* editor = ctrl->GetConsoleEditController();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetConsoleUnit(), desk);
    // The console editor is the controller's unit edit controller too: there is no second one.
    EXPECT_EQ(ctrl->GetUnitEditController(true), static_cast<Krd_ns::TQuorUnitEditController*>(editor));
    EXPECT_EQ(editor->GetDevice(), static_cast<Krd_ns::IBaseDevice*>(device));
    // Through sleep, a wake-up and another console it stays the same editor.
    ctrl->SetEditMode(cmSleep);
    ctrl->SetEditMode(cmEdit);
    EXPECT_EQ(ctrl->GetConsoleEditController(), editor);
    TIOUnit* other = Unit(5, "PT_SEED_CONSOLE", QStringLiteral("Second"));
    ASSERT_NE(other, nullptr);
    ctrl->SetContext(other->AsBO(), true, nullptr);
    EXPECT_EQ(ctrl->GetConsoleEditController(), editor);
    EXPECT_EQ(editor->GetConsoleUnit(), other);
    EXPECT_EQ(ctrl->GetUnitEditController(false), static_cast<Krd_ns::TQuorUnitEditController*>(editor));
    // The factory makes the same controller by its kind.
    IQuorEditController* made = factory.CreateController(&container, kCtrlKindConsoleUnit, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSelf()->GetClassName(), QStringLiteral("TEditControllerConsoleUnit"));
    factory.ReleaseController(&container, made);
}

TEST_F(ConsoleModulesTest, TheSelectedModulesNetworkSlotIsConnectedMovedAndFreedByItsParameters)
{
    desk = Unit(2, "PT_SEED_CONSOLE_NET", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    IIOUnit* ctrlUnit = desk->FindChildUnit(5);
    ASSERT_NE(ctrlUnit, nullptr);
    TIOUnit* net = Mount(10, "PT_SEED_NET_MODULE", QStringLiteral("Net"), desk, 1);
    ASSERT_NE(net, nullptr);
    const quint16 c = quint16(ctrlUnit->AsKRO()->AsBO()->GetID());
    const quint16 slot = 2;
    auto* ctrl = OpenConsole(desk);
    SelectIdents({ModuleIdent(net)});
    const auto run = [this](quint16 controllerID, quint16 portNew, quint16 portCurrent) {
        TQuorEditCtrlDragObject* params = controller->CreateActionParams(117, nullptr, true, false);
        if (controllerID)
            SetActionParam<quint16>(params, QStringLiteral("ControllerID"), controllerID);
        if (portNew)
            SetActionParam<quint16>(params, QStringLiteral("PortNew"), portNew);
        if (portCurrent)
            SetActionParam<quint16>(params, QStringLiteral("PortCurrent"), portCurrent);
        const bool result = Run(117, params);
        params->Reset();
        return result;
    };
    const struct {
        const char* what;
        quint16 controllerID, portNew, portCurrent;
        bool result;
        quint16 servedBy; // the controller port the slot is connected to afterwards (0 none)
        int editKind;
    } cases[] = {
        {"connected to port 1", c, 1, 0, true, 1, 23},
        {"moved to port 2", c, 2, slot, true, 2, 21},
        {"freed", 0, 0, slot, true, 0, 22},
        {"freeing a free slot fails", 0, 0, slot, false, 0, 22},
    };
    TQuorConsoleEditCtrlr* editor = ctrl->GetConsoleEditController();
    ASSERT_NE(editor, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.controllerID, c.portNew, c.portCurrent);
        EXPECT_EQ(editor->GetLastEditResult() == uer_Success, c.result);
        EXPECT_EQ(int(editor->GetLastEditType()), c.editKind);
        EXPECT_EQ(net->GetConnectedUnit(slot) == ctrlUnit, c.servedBy != 0);
        for (quint16 port : {quint16(1), quint16(2)})
            EXPECT_EQ(ctrlUnit->GetConnectedUnit(port) == net, port == c.servedBy) << port;
        // The module stays on its place.
        EXPECT_EQ(UnitOnPlace(1), net);
    }
}

// ---- console groups and types --------------------------------------------------------------------

TEST_F(ConsoleModulesTest, TheDropDownsOfferTheGroupAndTheInterchangeableTypesOfTheConsole)
{
    // The database's description of a part follows its name (the seed import leaves it empty).
    auto* wide = dynamic_cast<Hwinfo_ns::THWPartInfo*>(db->GetPartInfo(PartType("PT_SEED_CONSOLE_WIDE")));
    ASSERT_NE(wide, nullptr);
    wide->SetPropText(QStringLiteral("Description"), QStringLiteral("Desk with four places"));
    struct TRestore
    {
        Hwinfo_ns::THWPartInfo* part;
        ~TRestore() { part->SetPropText(QStringLiteral("Description"), QString()); }
    } restore{wide};
    desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    auto* ctrl = OpenConsole(desk);
    // The groups the database defines, under their define names.
    ASSERT_EQ(ctrl->GetGroupDefines().Size(), 2);
    EXPECT_EQ(ctrl->GetGroupDefines()[0].GetValue(), 1);
    EXPECT_EQ(ctrl->GetGroupDefines()[1].Caption(), QStringLiteral("CONSOLEGROUP.CG_SEED_DESKS"));

    // Group 1 is always offered; the desk's own group is chosen.
    ASSERT_EQ(groupCombo.count(), 2);
    EXPECT_EQ(groupCombo.itemData(0).toUInt(), 1u);
    EXPECT_EQ(groupCombo.itemText(1), QStringLiteral("Seed desks"));
    EXPECT_EQ(groupCombo.currentIndex(), 1);
    EXPECT_TRUE(groupCombo.isEnabled());
    QStringList types;
    for (int i = 0; i < typeCombo.count(); ++i)
        types << typeCombo.itemText(i);
    // The group's members in the modes it lists them with.
    EXPECT_EQ(types.join(u'|').toStdString(), QStringList({QStringLiteral("Seed Console, "),
                                  QStringLiteral("Seed Console Wide, Desk with four places")}).join(u'|').toStdString());
    EXPECT_EQ(typeCombo.currentIndex(), 1);
    EXPECT_TRUE(typeCombo.isEnabled());
}

TEST_F(ConsoleModulesTest, WithoutAGroupHoldingTheConsoleBothDropDownsAreOff)
{
    desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    auto* ctrl = OpenConsole(desk);
    // A delivery whose only group holds another type, then one without any group.
    TConsoleGroup other;
    other.GroupID = 3;
    other.Consoles.Add(Bo_ns::TListObject(qint32(PartType("PT_SEED_CONSOLE")), QString(), 0));
    for (const TConsoleGroups& groups : {TConsoleGroups{other}, TConsoleGroups{}}) {
        ctrl->FillConsoleCombos(nullptr, groups);
        EXPECT_EQ(groupCombo.currentIndex(), -1);
        EXPECT_FALSE(groupCombo.isEnabled());
        EXPECT_FALSE(typeCombo.isEnabled());
        EXPECT_EQ(typeCombo.count(), 0);
        EXPECT_EQ(typeCombo.placeholderText(), QStringLiteral("filter consoles ..."));
    }
}

TEST_F(ConsoleModulesTest, AChosenGroupLimitsTheCandidateFramesToItsMembers)
{
    desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    // A module keeps the desk on its frame: the group's members are candidates, not a choice.
    ASSERT_NE(Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 3), nullptr);
    auto* ctrl = OpenConsole(desk);
    TQuorConsoleEditCtrlr* editor = ctrl->GetConsoleEditController();
    ASSERT_NE(editor, nullptr);
    const auto choose = [this](quint32 group) {
        TQuorEditCtrlDragObject* params = controller->CreateActionParams(151, nullptr, true, false);
        SetActionParam<quint32>(params, QStringLiteral("GroupID"), group);
        const bool result = Run(151, params);
        params->Reset();
        return result;
    };
    const auto prefilter = [editor] {
        std::vector<quint32> types;
        for (const Bo_ns::TListObject& entry : editor->GetPrefilter())
            types.push_back(quint32(entry.GetValue()));
        return types;
    };
    // Group 1, no group, lets the editor switch the console type by itself; any other group not.
    ASSERT_TRUE(choose(1));
    EXPECT_EQ(editor->GetConsoleGroup(), QStringLiteral("CONSOLEGROUP.CG_NONE"));
    EXPECT_TRUE(editor->GetACTSEnabled());
    ASSERT_TRUE(choose(3));
    EXPECT_EQ(editor->GetConsoleGroup(), QStringLiteral("CONSOLEGROUP.CG_SEED_DESKS"));
    EXPECT_EQ(prefilter(), (std::vector<quint32>{PartType("PT_SEED_CONSOLE"), PartType("PT_SEED_CONSOLE_WIDE")}));
    EXPECT_EQ(desk->GetPartType(), PartType("PT_SEED_CONSOLE_WIDE"));
    EXPECT_FALSE(editor->GetACTSEnabled());
    // A group the database does not define changes nothing.
    EXPECT_FALSE(choose(7));
    EXPECT_EQ(editor->GetConsoleGroup(), QStringLiteral("CONSOLEGROUP.CG_SEED_DESKS"));
    // The user's choice in the drop-down runs the same action.
    ASSERT_TRUE(choose(1));
    groupCombo.setCurrentIndex(-1);
    groupCombo.setCurrentIndex(groupCombo.findText(QStringLiteral("Seed desks")));
    EXPECT_EQ(editor->GetConsoleGroup(), QStringLiteral("CONSOLEGROUP.CG_SEED_DESKS"));
}

TEST_F(ConsoleModulesTest, ATypeChangeIsOneUndoStepAndFitsThePainterOnce)
{
    int fits = 0;
    SetVisualizerFactory([&fits](TQuorEditControllerBase* controller, QObject* control) -> IVisualizer* {
        UnitPainterViewDouble::TPainterHooks painter;
        painter.FitAndCenterView = [&fits] { return ++fits > 0; };
        return new UnitPainterViewDouble(controller, control, painter);
    });
    desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    OpenConsole(desk);
    Bo_ns::IUndoManager* undo = Undo();
    ASSERT_NE(undo, nullptr);
    const auto steps = [undo] {
        Bo_ns::TUndoStepLines lines;
        undo->ListSteps(lines, 0);
        return int(lines.size());
    };
    const int before = steps();

    // The user picks the narrow desk.
    ASSERT_EQ(typeCombo.currentIndex(), 1);
    typeCombo.setCurrentIndex(0);
    EXPECT_EQ(desk->GetPartType(), PartType("PT_SEED_CONSOLE"));
    EXPECT_EQ(steps(), before + 1) << UndoSteps().toStdString();
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Change console type."));
    EXPECT_EQ(fits, 1);
    // The drop-downs follow the new type.
    EXPECT_EQ(typeCombo.currentIndex(), 0);

    // The same type and mode again is refused: no step, no fitting.
    TQuorEditCtrlDragObject* params = controller->CreateActionParams(152, nullptr, true, false);
    SetActionParam<quint32>(params, QStringLiteral("TypeID"), PartType("PT_SEED_CONSOLE"));
    SetActionParam<quint32>(params, QStringLiteral("ModeID"), 0u);
    EXPECT_FALSE(Run(152, params));
    params->Reset();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(fits, 1);

    // An explicit change by the command is one more step, and the chosen frame is kept.
    params = controller->CreateActionParams(152, nullptr, true, false);
    SetActionParam<quint32>(params, QStringLiteral("TypeID"), PartType("PT_SEED_CONSOLE_WIDE"));
    SetActionParam<quint32>(params, QStringLiteral("ModeID"), 0u);
    EXPECT_TRUE(Run(152, params));
    params->Reset();
    EXPECT_EQ(desk->GetPartType(), PartType("PT_SEED_CONSOLE_WIDE"));
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Change console type."));
    EXPECT_FALSE(dynamic_cast<TEditControllerConsoleUnit*>(controller.get())->GetConsoleEditController()->GetACTSEnabled());

    // Undoing both steps brings the wide desk back; the undo rebuilds the unit object.
    undo->Undo();
    ASSERT_NE(device->GetUnit(2), nullptr);
    EXPECT_EQ(device->GetUnit(2)->GetPartType(), PartType("PT_SEED_CONSOLE"));
    undo->Undo();
    EXPECT_EQ(undo->GetLastError().toStdString(), "no undo error");
    ASSERT_NE(device->GetUnit(2), nullptr);
    EXPECT_EQ(device->GetUnit(2)->GetPartType(), PartType("PT_SEED_CONSOLE_WIDE"));
}

TEST_F(ConsoleModulesTest, TheControllerAssignmentListsFollowTheDisplaySwitch)
{
    MakeDesk();
    auto* ctrl = OpenConsole(desk);
    int fired = 0;
    ctrl->OnInvalidModulesChanged = [&fired](TEditControllerConsoleUnit*) { ++fired; };
    ctrl->GetActionList();
    QAction* check = ctrl->GetAction(TEditControllerConsoleUnit::kActShowControllerAssignment);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isCheckable());
    check->trigger();
    EXPECT_TRUE(ctrl->GetShowControllerAssignment());
    EXPECT_EQ(fired, 1);
    // The seed modules need no controller: nothing is missing or foreign.
    EXPECT_EQ(ctrl->GetModulesWithoutController().Size(), 0);
    EXPECT_EQ(ctrl->GetModulesOfForeignController().Size(), 0);
    check->trigger();
    EXPECT_FALSE(ctrl->GetShowControllerAssignment());
    EXPECT_EQ(fired, 2);
    // Without the check action as its sender nothing changes.
    EXPECT_FALSE(ctrl->ExecuteAction(TEditControllerConsoleUnit::kActShowControllerAssignment, nullptr));
    EXPECT_EQ(fired, 2);
}

// ---- picture --------------------------------------------------------------------------------------

TEST_F(ConsoleModulesTest, ScreenshotOfASeedConsolesModules)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    SetColumns({QStringLiteral("Console")});
    // Tall enough for every row down to the free places.
    view.resize(480, 440);
    MakeDesk();
    OpenConsole(desk);
    ASSERT_GT(RowCount(), 20);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Desk"));
    EXPECT_FALSE(SavePicture(QStringLiteral("consoleModules.png")).isEmpty());
}

} // namespace
