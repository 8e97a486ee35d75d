// The console editor on seed consoles: automatic frame switching while the console is the
// placeholder frame, the frame chosen when a module is dragged onto it, explicit type changes in
// one undo step, console groups and the parts browser's filter text, the controller-module
// connections, and its filter runs stopped before the console or the editor goes.
#include "ConsoleEditorFixture.h"

#include "TQuorConsoleEditCtrlr.h"
#include "TQuorUnitDragCtrlObj.h"

#include "IQuorAsyncExec.h"
#include "IQuorAsyncService.h"
#include "TQuorAsynchServiceBase.h"

#include "IHWInfoDB.h"
#include "IHWPartInfo.h"
#include "IUndoManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// A parts browser that only keeps what it is told.
class FakeBrowser final : public TQuorPartsBrowseViewInterf
{
public:
    void SetCompatibleParts(const TPartIDModeIDList&) override {}
    TPartIDModeIDList GetPartCandidates() override { return {}; }
    void SetCallback(TQuorPartsBrowseViewCBInterf*) override {}
    void ShowEditMessage(const QString&) override {}
    bool SetFilterText(const QString& text) override
    {
        filterText = text;
        return true;
    }
    QString GetFilterText() override { return filterText; }

    QString filterText;
};

// Executors whose run goes on after a cancel until the test lets it end: a run the editor
// cannot stop.
class StuckRuns final : public IQuorAsyncService
{
public:
    class Exec final : public IQuorAsyncExec
    {
    public:
        explicit Exec(StuckRuns& owner) : m_owner(owner) {}
        bool IsCancelled() override { return false; }
        bool IsInitialized() override { return true; }
        int GetPriority() override { return 0; }
        int64_t GetStartTime() override { return 0; }
        IQuorAsyncTask* GetTask() override { return m_task; }
        bool SetTask(IQuorAsyncTask* task) override
        {
            m_task = task;
            return true;
        }
        void Start() override {}
        bool Cancel() override { return true; }
        void Exit() override {}
        bool WaitFor(uint64_t) override { return !m_owner.stuck; }

    private:
        StuckRuns& m_owner;
        IQuorAsyncTask* m_task = nullptr;
    };
    IQuorAsyncExec* GetExecutor(int) override
    {
        executors.push_back(std::make_unique<Exec>(*this));
        return executors.back().get();
    }
    void ReleaseExecutor(IQuorAsyncExec*) override {}
    void ScheduleDueCheck(int64_t) override {}

    bool stuck = true;
    std::vector<std::unique_ptr<Exec>> executors;
};

using ConsoleEditControllerTest = ConsoleEditorFixture;

TEST_F(ConsoleEditControllerTest, ThePlaceholderSwitchesAutomaticSwitchingOnARealFrameOff)
{
    TIOUnit* placeholder = Unit(2, "PT_CONSOLE_DUMMY", QStringLiteral("Placeholder"));
    TIOUnit* wide = Unit(3, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Wide"));
    TIOUnit* narrow = Unit(4, "PT_SEED_CONSOLE", QStringLiteral("Narrow"));
    ASSERT_TRUE(placeholder && wide && narrow);
    TQuorConsoleEditCtrlr& cec = Editor();
    int changes = 0;
    cec.OnACTSEnabledChanged = [&changes](void*) { ++changes; };
    const struct {
        const char* what;
        IIOUnit* unit;
        bool acts;
        int changes;
    } cases[] = {
        {"a real frame", wide, false, 1},
        {"another real frame: no event", narrow, false, 1},
        {"the placeholder", placeholder, true, 2},
        {"no console", nullptr, true, 2},
        {"a real frame again", wide, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cec.SetConsoleUnit(c.unit);
        EXPECT_EQ(cec.GetConsoleUnit(), c.unit);
        EXPECT_EQ(cec.GetACTSEnabled(), c.acts);
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(cec.GetConsoleIdent().Unit, c.unit ? NumberOf(c.unit) : 0);
        EXPECT_EQ(cec.GetConsoleIdent().Item, 0);
    }
    // The console itself is no top-level unit of the editor; a free unit is.
    cec.SetConsoleUnit(wide);
    EXPECT_FALSE(cec.IsTopLevelUnit(NumberOf(wide)));
    EXPECT_TRUE(cec.IsTopLevelUnit(NumberOf(narrow)));
}

TEST_F(ConsoleEditControllerTest, AModuleDraggedOntoThePlaceholderPicksTheFirstFittingFrame)
{
    struct TCase
    {
        const char* what;
        const char* group; // chosen before the drag
        const char* frame;
        int stops; // the type change and the drag each report the switch
    };
    const TCase cases[] = {
        // The placeholder is in no group of its own: without a chosen group there is nothing to
        // switch to.
        {"no group", nullptr, "PT_CONSOLE_DUMMY", 0},
        // The group of no group lists the edge desk, which has no free place for a second strip,
        // and the retired one, whose status is not allowed: the console stays and no switch is
        // reported.
        {"only the placeholder fits", "CONSOLEGROUP.CG_NONE", "PT_CONSOLE_DUMMY", 0},
        // Any other group offers the frames of every group but the first: the narrow desk has no
        // place 3, the wide one has.
        {"the seed desks", "CONSOLEGROUP.CG_SEED_DESKS", "PT_SEED_CONSOLE_WIDE", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        device = AddNetDevice(QString::fromLatin1(c.what));
        TIOUnit* desk = Unit(2, "PT_CONSOLE_DUMMY", QStringLiteral("Desk"));
        ASSERT_NE(desk, nullptr);
        TIOUnit* strip = Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 3);
        ASSERT_NE(strip, nullptr);
        const quint32 stripPort = MountPortOf(strip);
        editor.reset();
        TQuorConsoleEditCtrlr& cec = Editor();
        int stops = 0;
        cec.OnEditStop = [&stops](void*) { ++stops; };
        cec.SetConsoleUnit(desk);
        ASSERT_TRUE(cec.GetACTSEnabled());
        if (c.group)
            cec.SetConsoleGroup(QString::fromLatin1(c.group), true);

        cec.OnPartDragBegin(reinterpret_cast<intptr_t>(db->GetPartInfo(PartType("PT_SEED_SINGLE_STRIP"))));
        EXPECT_EQ(desk->GetPartType(), PartType(c.frame));
        // The mounted module keeps its place.
        EXPECT_EQ(desk->GetConnectedUnit(3), strip);
        EXPECT_EQ(strip->GetConnectedUnit(stripPort), desk);
        EXPECT_EQ(stops, c.stops);
        if (c.stops) {
            EXPECT_EQ(int(cec.GetLastEditType()), 16);
            EXPECT_EQ(cec.GetLastEditResult(), uer_Success);
        }
    }
}

TEST_F(ConsoleEditControllerTest, AnExplicitTypeChangeIsOneUndoStepAndRefusalsChangeNothing)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    Bo_ns::IUndoManager* undo = desk->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    TQuorConsoleEditCtrlr& cec = Editor();
    int groups = 0;
    cec.OnGetUndoManager = [&groups, undo]() -> void* {
        ++groups;
        return undo;
    };
    int stops = 0;
    cec.OnEditStop = [&stops](void*) { ++stops; };
    cec.SetConsoleUnit(desk);
    const auto steps = [undo] {
        Bo_ns::TUndoStepLines lines;
        undo->ListSteps(lines, 0);
        return int(lines.size());
    };
    const int before = steps();

    Bo_ns::TListObject narrow(qint32(PartType("PT_SEED_CONSOLE")), QString(), 0);
    ASSERT_TRUE(cec.SetConsoleType(narrow, true));
    EXPECT_EQ(desk->GetPartType(), PartType("PT_SEED_CONSOLE"));
    EXPECT_EQ(steps(), before + 1);
    Bo_ns::TUndoStepLines lines;
    undo->ListSteps(lines, 0);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        return line.first.contains(QStringLiteral("Change console type."));
    }));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(int(cec.GetLastEditType()), 16);

    // The present type and mode, a type the database lacks, and a change from inside the change
    // handler: nothing changes, no edit is reported, and every group is closed.
    Bo_ns::TListObject same(qint32(PartType("PT_SEED_CONSOLE")), QString(), 0);
    Bo_ns::TListObject unknown(59999, QString(), 0);
    EXPECT_FALSE(cec.SetConsoleType(same, true));
    EXPECT_FALSE(cec.SetConsoleType(unknown, true));
    bool inner = true;
    cec.OnChangeConsoleType = [&](void*, IIOUnit* unit, quint32 type, quint32& mode) {
        Bo_ns::TListObject wide(qint32(PartType("PT_SEED_CONSOLE_WIDE")), QString(), 0);
        inner = cec.SetConsoleType(wide, true);
        return unit->SetPartType(type, &mode, nullptr, nullptr);
    };
    Bo_ns::TListObject wide(qint32(PartType("PT_SEED_CONSOLE_WIDE")), QString(), 0);
    EXPECT_TRUE(cec.SetConsoleType(wide, false));
    EXPECT_FALSE(inner);
    EXPECT_EQ(desk->GetPartType(), PartType("PT_SEED_CONSOLE_WIDE"));
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(groups, 5);
    // Every opened group was closed: the refusals left no step, the outer change one of its own.
    EXPECT_EQ(steps(), before + 2);
}

TEST_F(ConsoleEditControllerTest, AGroupWithoutATreeRootListLeavesTheBrowsersFilterText)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 3), nullptr);
    FakeBrowser browser;
    TQuorConsoleEditCtrlr& cec = Editor();
    cec.SetConsoleUnit(desk);
    cec.SetPartsBrowser(&browser);
    browser.filterText = QStringLiteral("typed by the user");
    const struct {
        const char* group;
        bool changed;
        const char* filterText;
    } cases[] = {
        {"CONSOLEGROUP.CG_NONE", true, "typed by the user"},
        // The caption of the root list's first entry, as the database names its term.
        {"CONSOLEGROUP.CG_SEED_DESKS", true, "PARTTYPE.PT_SEED_CONSOLE"},
        {"CONSOLEGROUP.CG_SEED_DESKS", false, "PARTTYPE.PT_SEED_CONSOLE"},
        {"CONSOLEGROUP.CG_NONE", true, "PARTTYPE.PT_SEED_CONSOLE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(cec.SetConsoleGroup(QString::fromLatin1(c.group), true), c.changed);
        EXPECT_EQ(browser.filterText, QString::fromLatin1(c.filterText));
        EXPECT_EQ(cec.GetConsoleGroup(), QString::fromLatin1(c.group));
    }
    cec.SetPartsBrowser(nullptr);
}

TEST_F(ConsoleEditControllerTest, TheControllerConnectionOfAModuleIsMadeKeptAndRecorded)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE_NET", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    IIOUnit* ctrlUnit = desk->FindChildUnit(5);
    ASSERT_NE(ctrlUnit, nullptr);
    TIOUnit* net = Mount(10, "PT_SEED_NET_MODULE", QStringLiteral("Net"), desk, 1);
    TIOUnit* strip = Mount(11, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 2);
    ASSERT_TRUE(net && strip);
    const quint16 c = NumberOf(ctrlUnit);
    TQuorConsoleEditCtrlr& cec = Editor();
    std::vector<int> recorded;
    cec.OnEditStop = [&](void*) { recorded.push_back(int(cec.GetLastEditType())); };
    cec.SetConsoleUnit(desk);
    const auto select = [&cec](IIOUnit* unit) {
        cec.SetSelectedIdent(TBUnitItemIdent(NumberOf(unit), 0, TBUnitItemIdent::itUnitOrPort));
    };

    // A module without a network slot: every operation refuses.
    select(strip);
    EXPECT_EQ(cec.GetConsoleIdent().Item, 2);
    EXPECT_EQ(cec.GetNetSlotPort(), 0u);
    EXPECT_FALSE(cec.ConnectControllerPort(c, 1));
    EXPECT_FALSE(cec.UpdateControllerConnection());
    EXPECT_TRUE(recorded.empty());

    select(net);
    EXPECT_EQ(cec.GetConsoleIdent().Item, 1);
    const quint16 slot = quint16(cec.GetNetSlotPort());
    ASSERT_NE(slot, 0);
    std::deque<TUnitItemIdent> valid;
    EXPECT_EQ(cec.GetValidControllerPorts(valid), 2);
    ASSERT_TRUE(cec.ConnectControllerPort(c, 1));
    EXPECT_EQ(ctrlUnit->GetConnectedUnit(1), net);
    ASSERT_TRUE(cec.ReconnectControllerPort(slot, c, 2));
    EXPECT_EQ(ctrlUnit->GetConnectedUnit(2), net);
    EXPECT_EQ(ctrlUnit->GetConnectedUnit(1), nullptr);
    // A valid connection stays as it is.
    EXPECT_TRUE(cec.UpdateControllerConnection());
    EXPECT_EQ(ctrlUnit->GetConnectedUnit(2), net);
    // A reconnection to a port that does not exist keeps the old connection.
    EXPECT_FALSE(cec.ReconnectControllerPort(slot, c, 77));
    EXPECT_EQ(cec.GetLastEditResult(), uer_Failed);
    EXPECT_EQ(ctrlUnit->GetConnectedUnit(2), net);
    ASSERT_TRUE(cec.DisconnectControllerPort(slot));
    EXPECT_EQ(net->GetConnectedUnit(slot), nullptr);
    EXPECT_EQ(recorded, (std::vector<int>{23, 21, 22}));
}

// On a desk that wires each position to its own controller port (position 1 to port 1, position
// 2 to port 2), the repair after an edit connects an unwired module to its position's port and
// moves a module wired to another position's port onto its own.
TEST_F(ConsoleEditControllerTest, TheRepairUsesTheControllerPortThePositionIsWiredTo)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE_WIRED", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    IIOUnit* ctrlUnit = desk->FindChildUnit(5);
    ASSERT_NE(ctrlUnit, nullptr);
    TIOUnit* first = Mount(10, "PT_SEED_WIRED_MODULE", QStringLiteral("First"), desk, 1);
    TIOUnit* second = Mount(11, "PT_SEED_WIRED_MODULE", QStringLiteral("Second"), desk, 2);
    ASSERT_TRUE(first && second);
    const quint16 c = NumberOf(ctrlUnit);
    TQuorConsoleEditCtrlr& cec = Editor();
    cec.SetConsoleUnit(desk);
    const auto select = [&cec](IIOUnit* unit) {
        cec.SetSelectedIdent(TBUnitItemIdent(NumberOf(unit), 0, TBUnitItemIdent::itUnitOrPort));
    };
    const auto unwire = [&](TIOUnit* module) {
        select(module);
        const quint16 slot = quint16(cec.GetNetSlotPort());
        if (module->GetConnectedUnit(slot)) {
            ASSERT_TRUE(cec.DisconnectControllerPort(slot));
        }
        ASSERT_EQ(module->GetConnectedUnit(slot), nullptr);
    };
    unwire(first);
    unwire(second);
    ASSERT_EQ(ctrlUnit->GetConnectedUnit(1), nullptr);
    ASSERT_EQ(ctrlUnit->GetConnectedUnit(2), nullptr);

    // Unwired: connected to its position's port.
    select(first);
    EXPECT_TRUE(cec.UpdateControllerConnection());
    EXPECT_EQ(ctrlUnit->GetConnectedUnit(1), first);

    // Wired to the other position's port: moved to its own.
    unwire(first);
    select(second);
    ASSERT_TRUE(cec.ConnectControllerPort(c, 1));
    ASSERT_EQ(ctrlUnit->GetConnectedUnit(1), second);
    EXPECT_TRUE(cec.UpdateControllerConnection());
    EXPECT_EQ(ctrlUnit->GetConnectedUnit(2), second);
    EXPECT_EQ(ctrlUnit->GetConnectedUnit(1), nullptr);
}

TEST_F(ConsoleEditControllerTest, FilterRunsAreStoppedBeforeTheConsoleOrTheEditorGoes)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    TQuorAsynchServiceBase service;
    for (const char* how : {"another console", "shut down"}) {
        SCOPED_TRACE(how);
        editor.reset();
        TQuorConsoleEditCtrlr& cec = Editor();
        cec.SetAsyncManager(&service);
        int delivered = 0;
        cec.OnAvailableConsolesChanged = [&delivered](void*, const TConsoleGroups& groups) {
            if (!groups.empty())
                ++delivered;
        };
        cec.SetConsoleUnit(desk);
        const bool shutDown = QByteArray(how) == "shut down";
        if (shutDown)
            cec.Shutdown();
        else
            cec.SetConsoleUnit(nullptr);
        // No result of the old console arrives later, however long the main thread waits.
        if (shutDown) {
            EXPECT_FALSE(cec.IsInterchangeFilterBusy());
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(delivered, 0);
    }
}

// The editor outlives the project it showed: a console deleted behind its back (a closed project,
// an undo) reads as none, so a filter run started later does not read the freed unit.
TEST_F(ConsoleEditControllerTest, AConsoleThatWentBehindTheEditorsBackReadsAsNone)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    TQuorConsoleEditCtrlr& cec = Editor();
    cec.SetConsoleUnit(desk);
    ASSERT_EQ(cec.GetConsoleUnit(), desk);
    ASSERT_TRUE(device->DeleteIOUnit(2));
    EXPECT_EQ(cec.GetConsoleUnit(), nullptr);
    // A new console is taken even where it stands at the old one's address.
    TIOUnit* next = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk again"));
    ASSERT_NE(next, nullptr);
    cec.SetConsoleUnit(next);
    EXPECT_EQ(cec.GetConsoleUnit(), next);
    EXPECT_EQ(cec.GetConsoleIdent().Unit, NumberOf(next));
}

// A filter run reads the console while it goes on: an edit that would change or delete what it
// reads is refused until the run has stopped.
TEST_F(ConsoleEditControllerTest, AnEditWaitsForTheFilterRunsAndIsRefusedWhileOneGoesOn)
{
    TIOUnit* desk = Unit(2, "PT_CONSOLE_DUMMY", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    TIOUnit* strip = Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 3);
    ASSERT_NE(strip, nullptr);
    StuckRuns runs;
    TQuorConsoleEditCtrlr& cec = Editor();
    cec.SetAsyncManager(&runs);
    cec.SetConsoleUnit(desk);
    const quint32 type = strip->GetPartType();

    EXPECT_EQ(cec.DeleteUnit(strip), uer_Failed);
    EXPECT_EQ(device->GetUnit(10), strip);
    EXPECT_FALSE(cec.SetUnitMode(strip, 1, 0));
    EXPECT_EQ(strip->GetPartType(), type);

    runs.stuck = false;
    EXPECT_EQ(cec.DeleteUnit(strip), uer_Success);
    EXPECT_EQ(device->GetUnit(10), nullptr);
    cec.SetAsyncManager(nullptr);
}

TEST_F(ConsoleEditControllerTest, DropsOnTheConsoleAreAcceptedAtPlacesThatTakeThePartOfARealFrame)
{
    TIOUnit* placeholder = Unit(2, "PT_CONSOLE_DUMMY", QStringLiteral("Placeholder"));
    TIOUnit* wide = Unit(3, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Wide"));
    TIOUnit* other = Unit(4, "PT_SEED_CONSOLE", QStringLiteral("Other"));
    ASSERT_TRUE(placeholder && wide && other);
    // Place 3 is already taken: the editor makes no occupancy test of its own.
    ASSERT_NE(Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), wide, 3), nullptr);
    Hwinfo_ns::IHWPartInfo* strip = db->GetPartInfo(PartType("PT_SEED_SINGLE_STRIP"));
    ASSERT_NE(strip, nullptr);
    struct TCase
    {
        const char* what;
        TIOUnit* console;
        TUnitEditType type;
        TIOUnit* peer;
        quint16 port;
        TUnitEditResult result;
    };
    const TCase cases[] = {
        {"a module place of the frame", wide, uet_AddConnectPartAccept, wide, 1, uer_Accepted},
        {"an occupied module place", wide, uet_AddConnectPartAccept, wide, 3, uer_Accepted},
        {"the panel place", wide, uet_AddConnectPartAccept, wide, 4, uer_NotAccepted},
        {"no place", wide, uet_AddConnectPartAccept, wide, 0, uer_NotAccepted},
        {"another unit", wide, uet_AddConnectPartAccept, other, 1, uer_NotAccepted},
        {"the placeholder frame", placeholder, uet_AddConnectPartAccept, placeholder, 3, uer_NotAccepted},
        {"a free unit", wide, uet_AddPartAccept, wide, 1, uer_NotAccepted},
        {"a disconnection", wide, uet_DisconnectUnitAccept, wide, 3, uer_NotAccepted},
    };
    TQuorConsoleEditCtrlr& cec = Editor();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        cec.SetConsoleUnit(c.console);
        TQuorUnitDragCtrlObj drag(nullptr, nullptr);
        drag.FEditType = c.type;
        drag.FEditResult = uer_UnknownResult;
        drag.FPartInfo = strip;
        drag.SetPeerIdent(TUnitItemIdent(quint8(0), NumberOf(c.peer), c.port));
        bool handled = false;
        cec.OnEditCB(&drag, &handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(drag.FEditResult, c.result);
    }
}

TEST_F(ConsoleEditControllerTest, DeletingAModuleWithSwitchingOnRefitsTheFrameToTheRemainingModules)
{
    TIOUnit* desk = Unit(2, "PT_CONSOLE_DUMMY", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    TIOUnit* strip = Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 3);
    ASSERT_NE(strip, nullptr);
    TQuorConsoleEditCtrlr& cec = Editor();
    int stops = 0;
    cec.OnEditStop = [&stops](void*) { ++stops; };
    cec.SetConsoleUnit(desk);
    cec.SetConsoleGroup(QStringLiteral("CONSOLEGROUP.CG_SEED_DESKS"), true);
    cec.OnPartDragBegin(reinterpret_cast<intptr_t>(db->GetPartInfo(PartType("PT_SEED_SINGLE_STRIP"))));
    ASSERT_EQ(desk->GetPartType(), PartType("PT_SEED_CONSOLE_WIDE"));
    ASSERT_TRUE(cec.GetACTSEnabled());
    const int before = stops;

    // The strip goes; the first candidate that fits what remains is the present frame, which stays.
    EXPECT_EQ(cec.DeleteUnit(strip), uer_Success);
    EXPECT_EQ(cec.GetLastEditType(), uet_DeleteUnit);
    EXPECT_EQ(device->GetUnit(10), nullptr);
    EXPECT_EQ(desk->GetPartType(), PartType("PT_SEED_CONSOLE_WIDE"));
    EXPECT_GT(stops, before);
    // A unit that is not the device's fails and is still reported.
    const int afterDelete = stops;
    EXPECT_EQ(cec.DeleteUnit(nullptr), uer_Failed);
    EXPECT_EQ(stops, afterDelete + 1);
}

} // namespace
