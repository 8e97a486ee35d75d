// The parts the console editor offers in the parts browser: the parts of a mountable kind whose
// item status the mask allows and which a free place of the console takes, or, while the frame
// can still be switched automatically, every such part; nothing while console types are being
// filtered; and a run still going is stopped before the console changes or the editor goes.
#include "ConsoleEditorFixture.h"

#include "TQuorConsoleEditCtrlr.h"
#include "TQuorUnitsEditViewInterf.h"

#include "TQuorAsynchServiceBase.h"

#include "CapturedEngineLog.h"
#include "EditControllerTrace.h"

#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

class RecordingBrowser final : public TQuorPartsBrowseViewInterf
{
public:
    void SetCompatibleParts(const TPartIDModeIDList& parts) override { given.push_back(parts); }
    TPartIDModeIDList GetPartCandidates() override { return candidates; }
    void SetCallback(TQuorPartsBrowseViewCBInterf*) override {}
    void ShowEditMessage(const QString&) override {}
    bool SetFilterText(const QString&) override { return true; }
    QString GetFilterText() override { return QString(); }

    TPartIDModeIDList candidates;
    std::vector<TPartIDModeIDList> given;
};

// The trace of the loop's function scope as it begins.
const QString kLoopBegins = QStringLiteral(">  TCECFilterCompat::TaskRunLoop");

// Records how many runs had begun and how many had written their last line when a deletion began.
class DeleteWatch final : public TQuorUnitsEditViewInterf
{
public:
    int SetEditController(TQuorUnitsEditViewCBInterf*) override { return 0; }
    void OnEditControllerShutdown(TQuorUnitsEditViewCBInterf*) override {}
    void OnSelectedUnitPortChanged(const TUnitItemIdent&) override {}
    TUnitItemIdent GetSelectedIdent() override { return {}; }
    int GetSelectedType() override { return 0; }
    TUnitItemIdent GetDestDraggedID() override { return {}; }
    int GetDestDraggedType() override { return 0; }
    int UpdateView() override { return 0; }
    void BeginDeleteUnit() override { Record(); }
    void EndDeleteUnit() override {}
    void Record()
    {
        begun = log->count(kLoopBegins);
        ended = log->count(QStringLiteral("CECFltrCmpt::Loop device("));
    }

    CapturedEngineLog* log = nullptr;
    int begun = -1;
    int ended = -1;
};

class ConsoleCompatPartsTest : public ConsoleEditorFixture
{
protected:
    TPartIDModeID Candidate(const char* type, quint32 mode = 0)
    {
        const quint32 id = PartType(type);
        return TPartIDModeID{id, mode, db->GetPartInfo(id)};
    }
    // A candidate of every kind that matters, a duplicate and one the database does not describe.
    TPartIDModeIDList Candidates()
    {
        return {Candidate("PT_SEED_SINGLE_STRIP"),
                Candidate("PT_SEED_TRIAL_STRIP"),
                Candidate("PT_SEED_FADER_MODULE"),
                Candidate("PT_SEED_TWIN_MOUNT"),
                // A module without a mount, and a display whose mount no seed desk takes.
                Candidate("PT_SEED_CONS_CTRLR"),
                Candidate("PT_WIZ_TFT"),
                // Kinds that are never mounted into a console: a sub-part and a console.
                Candidate("PT_SEED_MOUNT_PART"),
                Candidate("PT_SEED_CONSOLE"),
                Candidate("PT_SEED_SINGLE_STRIP"),
                TPartIDModeID{PartType("PT_SEED_SINGLE_STRIP"), 5, nullptr}};
    }
    std::vector<quint32> Types(const std::vector<const char*>& names)
    {
        std::vector<quint32> types;
        for (const char* name : names)
            types.push_back(PartType(name));
        return types;
    }
    static std::vector<quint32> TypesOf(const TPartIDModeIDList& parts)
    {
        std::vector<quint32> types;
        for (const TPartIDModeID& part : parts)
            types.push_back(part.TypeID);
        return types;
    }

};

TEST_F(ConsoleCompatPartsTest, TheConsoleOffersThePartsItCanStillMount)
{
    struct TCase
    {
        const char* what;
        const char* frame;
        std::vector<quint32> occupied; // places taken by single strips
        quint32 mask;
        bool filtering; // console types are being filtered
        std::vector<const char*> offered;
    };
    const TCase cases[] = {
        {"a free desk", "PT_SEED_CONSOLE_WIDE", {}, 0, false,
         {"PT_SEED_SINGLE_STRIP", "PT_SEED_FADER_MODULE", "PT_SEED_TWIN_MOUNT"}},
        // Status 37 is tested as bit 5 of the mask.
        {"status 37 allowed by bit 5", "PT_SEED_CONSOLE_WIDE", {}, 1u << 5, false,
         {"PT_SEED_SINGLE_STRIP", "PT_SEED_TRIAL_STRIP", "PT_SEED_FADER_MODULE", "PT_SEED_TWIN_MOUNT"}},
        {"every bit but 5", "PT_SEED_CONSOLE_WIDE", {}, ~(1u << 5), false,
         {"PT_SEED_SINGLE_STRIP", "PT_SEED_FADER_MODULE", "PT_SEED_TWIN_MOUNT"}},
        {"one module place left", "PT_SEED_CONSOLE_WIDE", {1, 3}, 0, false,
         {"PT_SEED_SINGLE_STRIP", "PT_SEED_FADER_MODULE", "PT_SEED_TWIN_MOUNT"}},
        // The panel place takes no module.
        {"every module place taken", "PT_SEED_CONSOLE_WIDE", {1, 2, 3}, 0, false, {}},
        // The placeholder will be exchanged for a frame that takes the part: every part of a
        // mountable kind and allowed status is offered, whether a place takes it or not.
        {"the placeholder switches frames", "PT_CONSOLE_DUMMY", {1, 2}, 0, false,
         {"PT_SEED_SINGLE_STRIP", "PT_SEED_FADER_MODULE", "PT_SEED_TWIN_MOUNT", "PT_SEED_CONS_CTRLR", "PT_WIZ_TFT"}},
        {"console types being filtered", "PT_SEED_CONSOLE_WIDE", {}, 0, true, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        device = AddNetDevice(QString::fromLatin1(c.what));
        TIOUnit* desk = Unit(2, c.frame, QStringLiteral("Desk"));
        ASSERT_NE(desk, nullptr);
        quint32 number = 10;
        for (quint32 place : c.occupied)
            ASSERT_NE(Mount(number++, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, place), nullptr);
        if (editor)
            editor->Shutdown();
        editor = std::make_unique<TQuorConsoleEditCtrlr>();
        TQuorConsoleEditCtrlr& cec = *editor;
        cec.SetConsoleUnit(desk);
        cec.SetItemStatusFilter(c.mask);
        ASSERT_EQ(cec.IsAutoSwitchPossible(), QByteArray(c.frame) == "PT_CONSOLE_DUMMY");
        RecordingBrowser browser;
        browser.candidates = Candidates();
        cec.SetPartsBrowser(&browser);
        cec.SetInterchangeFilterBusy(c.filtering);
        browser.given.clear();

        TPartIDModeIDList parts;
        // The candidates given are replaced by the browser's.
        cec.DoListCompatibleParts({Candidate("PT_SEED_CONSOLE")}, parts);
        EXPECT_EQ(TypesOf(parts), Types(c.offered));
        // The browser keeps its list until the result is there: it is told once.
        ASSERT_EQ(browser.given.size(), 1u);
        EXPECT_EQ(browser.given[0], parts);
        cec.SetInterchangeFilterBusy(false);
        cec.SetPartsBrowser(nullptr);
    }
}

TEST_F(ConsoleCompatPartsTest, TheRunReportsItsCountsAndListsNothingWithoutABrowser)
{
    CapturedEngineLog log(&EditControllerTrace::SetEngine, 0x3FFFFF0F);
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    editor = std::make_unique<TQuorConsoleEditCtrlr>();
    editor->SetConsoleUnit(desk);
    TPartIDModeIDList parts{Candidate("PT_SEED_CONSOLE")};
    editor->DoListCompatibleParts(Candidates(), parts);
    EXPECT_TRUE(parts.empty());

    RecordingBrowser browser;
    browser.candidates = Candidates();
    editor->SetPartsBrowser(&browser);
    editor->DoListCompatibleParts({}, parts);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(log.has(QStringLiteral("CECFltrCmpt::Loop device(%1) unit(2) part/mode-filter count(10) PMs-count(3)")
                            .arg(device->GetID())))
        << log.dump();
    editor->SetPartsBrowser(nullptr);
}

// A console of no group: the end of the console type filtering names no group. A run of the
// browser that began while the types were filtered listed nothing; the end starts it again.
TEST_F(ConsoleCompatPartsTest, ARunThatFoundTheTypesBeingFilteredIsRepeatedWhenTheFilteringEnds)
{
    TIOUnit* desk = Unit(2, "PT_WIZ_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    TQuorAsynchServiceBase service;
    editor = std::make_unique<TQuorConsoleEditCtrlr>();
    TQuorConsoleEditCtrlr& cec = *editor;
    cec.SetAsyncManager(&service);
    RecordingBrowser browser;
    browser.candidates = {Candidate("PT_WIZ_FADER4"), Candidate("PT_SEED_FADER_MODULE")};
    cec.SetPartsBrowser(&browser);
    cec.SetConsoleUnit(desk);
    ASSERT_TRUE(cec.IsInterchangeFilterBusy());
    ASSERT_TRUE(cec.GetCompatFilter()->Start(false));
    // The restart may stop the first run before its empty list arrives: the last list counts.
    const auto offered = [&browser] { return browser.given.empty() ? TPartIDModeIDList() : browser.given.back(); };
    QElapsedTimer waited;
    waited.start();
    while ((cec.IsInterchangeFilterBusy() || offered().empty()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(cec.IsInterchangeFilterBusy());
    EXPECT_EQ(TypesOf(offered()), Types({"PT_WIZ_FADER4"}));
    cec.SetPartsBrowser(nullptr);
}

TEST_F(ConsoleCompatPartsTest, ARunStillGoingIsStoppedBeforeTheConsoleChangesOrTheEditorGoes)
{
    enum TOperation { opDeleteModule, opAnotherConsole, opAnotherDevice, opShutdown };
    const struct {
        const char* what;
        TOperation operation;
    } cases[] = {
        {"a module is deleted", opDeleteModule},
        {"another console is bound", opAnotherConsole},
        {"the device changes", opAnotherDevice},
        {"the editor shuts down", opShutdown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedEngineLog log(&EditControllerTrace::SetEngine, 0x3FFFFF0F);
        device = AddNetDevice(QString::fromLatin1(c.what));
        TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
        TIOUnit* other = Unit(3, "PT_SEED_CONSOLE", QStringLiteral("Other"));
        ASSERT_TRUE(desk && other);
        TIOUnit* strip = Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 1);
        ASSERT_NE(strip, nullptr);
        TQuorAsynchServiceBase service;
        if (editor)
            editor->Shutdown();
        editor = std::make_unique<TQuorConsoleEditCtrlr>();
        TQuorConsoleEditCtrlr& cec = *editor;
        cec.SetAsyncManager(&service);
        cec.SetConsoleUnit(desk);
        // While the console types are being filtered the run would list nothing.
        QElapsedTimer filtering;
        filtering.start();
        while (cec.IsInterchangeFilterBusy() && filtering.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(cec.IsInterchangeFilterBusy());
        RecordingBrowser browser;
        // Long enough a run that it is still going when the edit comes.
        for (quint32 mode = 1; mode <= 50000; ++mode)
            browser.candidates.push_back(Candidate("PT_SEED_SINGLE_STRIP", mode));
        cec.SetPartsBrowser(&browser);
        DeleteWatch watch;
        watch.log = &log;
        cec.RegisterView(&watch);
        ASSERT_TRUE(cec.GetCompatFilter()->Start(false));
        QElapsedTimer started;
        started.start();
        while (!log.has(kLoopBegins) && started.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(log.has(kLoopBegins));

        // Every run that began has ended when the edit goes on.
        switch (c.operation) {
        case opDeleteModule:
            EXPECT_EQ(cec.DeleteUnit(strip), uer_Success);
            break;
        case opAnotherConsole:
            cec.SetConsoleUnit(other);
            watch.Record();
            break;
        case opAnotherDevice:
            cec.SetConsoleUnit(AddSeedUnit(AddNetDevice(QStringLiteral("Other device")), 2, "PT_SEED_CONSOLE",
                                           QStringLiteral("Far"), 0));
            watch.Record();
            break;
        case opShutdown:
            cec.Shutdown();
            watch.Record();
            break;
        }
        ASSERT_GE(watch.begun, 1) << log.dump();
        EXPECT_EQ(watch.ended, watch.begun) << log.dump();
        // Runs started by the edit itself list one candidate; the first run's list never arrives.
        browser.candidates = {Candidate("PT_SEED_SINGLE_STRIP")};
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (const TPartIDModeIDList& given : browser.given)
            EXPECT_LE(given.size(), 1u);
        if (c.operation != opShutdown) {
            cec.UnregisterView(&watch);
            cec.SetPartsBrowser(nullptr);
        }
    }
}

} // namespace
