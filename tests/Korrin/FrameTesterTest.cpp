// The frame tester on a frame with scripted controllers: which action ids it tries, the two
// rename texts, one run per combination and state, the attempt lines and their CRC-32 keys
// (pinned against values computed apart from this program), the undo of RUN attempts and, at
// its end, of what REDO attempts kept, down to the steps it found at its start.
#include "IUndoManager.h"
#include "KRControllerKinds.h"
#include "TBaseFrame.h"
#include "TFrameTester.h"
#include "TKR5App.h"
#include "TQuorEditCtrlDragObject.h"
#include "QuorPropertyManager.h"
#include "TempRegistry.h"
#include "TestControllers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// An undo list that only counts its steps.
class TCountingUndo : public Bo_ns::IUndoManager
{
public:
    void DeleteHistory() override { steps = 0; }
    void BeginEditOperation() override {}
    void SaveObject(Bo_ns::IBlockObject*, const QString&, const QString&, const QString&) override {}
    void DiscardLastSaved() override {}
    bool RollbackEditOperation(const QString&) override { return false; }
    void EndEditOperation(const QString&) override {}
    void Undo() override
    {
        ++undone;
        if (steps > 0)
            --steps;
    }
    void ListSteps(Bo_ns::TUndoStepLines& lines, time_t) override
    {
        lines.clear();
        for (int i = 0; i < steps; ++i)
            lines.append(qMakePair(QStringLiteral("step"), static_cast<Bo_ns::IUndoStep*>(nullptr)));
    }
    void DumpSteps(QString&, time_t) override {}
    Bo_ns::IUndoStep* GetLastStep() override { return nullptr; }
    QString GetSummary() override { return QString(); }
    void SetOnUndoEvent(Bo_ns::TUndoEvent) override {}
    void SetOnUndoDone(Bo_ns::TUndoEvent) override {}
    int GetSavedCount(Bo_ns::IBlockObject*) override { return 0; }
    int GetObjectCount(bool) override { return 0; }
    bool IsIdle() override { return true; }
    QString GetLastError() override { return QString(); }

    int steps = 0;
    int undone = 0;
};

struct TExecuted
{
    TQuorEditControllerAction action;
    QString label; // the rename's "LabelText"
};

// A controller whose data-changing actions, their state, their names and their effect on the
// undo list are given by the test.
class TScriptedController : public TRecordingKRController
{
public:
    TScriptedController(IQuorEC_Container* container, TCountingUndo& undo)
        : TRecordingKRController(container, nullptr, kCtrlKindKRBOBase), m_undo(undo)
    {
    }
    QString GetName() const override { return name; }
    QString GetActionName(TQuorEditControllerAction action) override
    {
        const auto found = actionNames.find(action);
        return found != actionNames.end() ? found->second : QStringLiteral("A%1").arg(action);
    }
    TQuorECActionSet* GetUndoActions() override { return &undoActions; }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject*) override
    {
        return !disabled.count(action);
    }
    bool ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override
    {
        QString label;
        if (params && params->HasParams())
            label = params->GetParams()->GetPropertyText(QStringLiteral("LabelText"), nullptr, QStringLiteral("-"));
        executed.push_back({action, label});
        if (failing.count(action))
            return false;
        m_undo.steps += stepsAdded.count(action) ? stepsAdded.at(action) : 0;
        return true;
    }

    QString name = QStringLiteral("TestEC");
    std::map<TQuorEditControllerAction, QString> actionNames;
    TQuorECActionSet undoActions;
    std::set<TQuorEditControllerAction> disabled;
    std::set<TQuorEditControllerAction> failing;
    std::map<TQuorEditControllerAction, int> stepsAdded;
    std::vector<TExecuted> executed;

private:
    TCountingUndo& m_undo;
};

class TTestedFrame : public TBaseFrame
{
public:
    using TBaseFrame::TBaseFrame;
};

class FrameTester : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.StartUp();
        frame = std::make_unique<TTestedFrame>();
        controller = std::make_unique<TScriptedController>(&frame->Container(), undo);
    }
    void TearDown() override
    {
        controller.reset();
        TBaseFrame::Destroy(frame.release());
        app.ShutDown();
    }
    // Runs a tester to its end; its lines and waits are kept.
    void RunTester()
    {
        TFrameTester tester(frame.get(), &undo);
        tester.Log = [this](const QString& line) { lines << line; };
        tester.Wait = [this](int ms) { waits.push_back(ms); };
        tester.Run();
        stepsWhileRunning = undo.steps;
    }
    std::vector<TQuorEditControllerAction> ExecutedIds() const
    {
        std::vector<TQuorEditControllerAction> ids;
        for (const TExecuted& e : controller->executed)
            ids.push_back(e.action);
        return ids;
    }

    TempRegistry registry;
    TKR5App app;
    TCountingUndo undo;
    std::unique_ptr<TTestedFrame> frame;
    std::unique_ptr<TScriptedController> controller;
    QStringList lines;
    std::vector<int> waits;
    int stepsWhileRunning = 0;
};

} // namespace

TEST(FrameTesterKeys, TheKeyIsTheCrc32OfTheTextsUtf16LittleEndianBytes)
{
    // Values computed with zlib.crc32 over text.encode("utf-16-le").
    const struct
    {
        QString text;
        uint32_t key;
    } cases[] = {
        {QStringLiteral("State(>> RUN)_EC_TestEC_Actn_Delete All_Parm((none))"), 0x1966C17Eu},
        {QString::fromUtf8("State(>> REDO)_EC_Mischpult \xC3\x84_Actn_Umbenennen_Parm((none))"), 0xF85BE314u},
        {QString(), 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFrameTester::AttemptKey(c.text), c.key) << c.text.toStdString();
}

TEST_F(FrameTester, TheAttemptTextNamesStateControllerActionAndParameters)
{
    controller->actionNames[12] = QStringLiteral("Delete All");
    EXPECT_EQ(TFrameTester::AttemptText(TFrameTester::kStateRun, controller.get(), 12, nullptr),
              "State(>> RUN)_EC_TestEC_Actn_Delete All_Parm((none))");
    controller->name = QString::fromUtf8("Mischpult \xC3\x84");
    controller->actionNames[8] = QStringLiteral("Umbenennen");
    const QString text = TFrameTester::AttemptText(TFrameTester::kStateRedo, controller.get(), 8, nullptr);
    EXPECT_EQ(text, QString::fromUtf8("State(>> REDO)_EC_Mischpult \xC3\x84_Actn_Umbenennen_Parm((none))"));
    EXPECT_EQ(TFrameTester::AttemptKey(text), 0xF85BE314u);
}

TEST_F(FrameTester, EveryAllowedIdBelow255RunsOncePerStateButTheSkippedOnes)
{
    for (int id = 0; id < 256; ++id)
        controller->undoActions.set(id);
    controller->undoActions.reset(40); // not a data-changing action
    controller->disabled = {41};       // not allowed now
    controller->failing = {42};        // tried, but fails
    RunTester();

    std::map<TQuorEditControllerAction, int> runs;
    for (TQuorEditControllerAction id : ExecutedIds())
        ++runs[id];
    for (TQuorEditControllerAction id : {7, 52, 53, 54, 59, 255, 40, 41})
        EXPECT_EQ(runs.count(id), 0u) << id;
    // Without a selected object there is no property to change.
    EXPECT_EQ(runs.count(58), 0u);
    // Two rename texts, each in both states.
    EXPECT_EQ(runs[8], 4);
    for (TQuorEditControllerAction id : {0, 1, 6, 9, 42, 51, 55, 57, 60, 200, 254})
        EXPECT_EQ(runs[id], 2) << id;
    // The RUN and the REDO of one combination follow each other, in ascending ids.
    const std::vector<TQuorEditControllerAction> ids = ExecutedIds();
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<TQuorEditControllerAction>(ids.begin(), ids.begin() + 4),
              (std::vector<TQuorEditControllerAction>{0, 0, 1, 1}));
    // Each success waits its 300 ms; a failure does not.
    EXPECT_EQ(waits.size(), ids.size() - 2);
    EXPECT_TRUE(std::all_of(waits.begin(), waits.end(), [](int ms) { return ms == 300; }));
}

TEST_F(FrameTester, ARenameIsTriedEmptyFirstThenWithTheLongText)
{
    controller->undoActions.set(8);
    RunTester();
    std::vector<QString> labels;
    for (const TExecuted& e : controller->executed)
        labels.push_back(e.label);
    EXPECT_EQ(labels, (std::vector<QString>{QString(), QString(), QStringLiteral("0123456789ABCDEFGHIJKLMN"),
                                            QStringLiteral("0123456789ABCDEFGHIJKLMN")}));
}

TEST_F(FrameTester, AttemptsAndFailuresAreLoggedWithTheirKeys)
{
    controller->undoActions.set(3);
    controller->undoActions.set(4);
    controller->failing = {4};
    controller->actionNames[3] = QStringLiteral("Delete All");
    RunTester();
    const QString run = QStringLiteral("State(>> RUN)_EC_TestEC_Actn_Delete All_Parm(");
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Running ID("))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(run)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("State(>> REDO)_EC_TestEC_Actn_Delete All_Parm(")));
    // The failing action: its run line, then the same text as failed.
    const QString text = lines[2].mid(QStringLiteral("Running ID(12345678) ").size());
    const QString key = QStringLiteral("%1").arg(TFrameTester::AttemptKey(text), 8, 16, QLatin1Char('0')).toUpper();
    EXPECT_EQ(lines[2], QStringLiteral("Running ID(%1) %2").arg(key, text));
    EXPECT_EQ(lines[3], QStringLiteral("FAILED: ID(%1) %2").arg(key, text));
    EXPECT_TRUE(text.startsWith(QStringLiteral("State(>> RUN)_EC_TestEC_Actn_A4_Parm(")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("FAILED: ID(")));
}

TEST_F(FrameTester, RunStepsAreUndoneAtOnceRedoStepsAtTheEndAndEarlierEditsStay)
{
    undo.steps = 3; // the user's own edits before the test
    controller->undoActions.set(1);
    controller->undoActions.set(2);
    controller->stepsAdded = {{1, 1}}; // action 2 changes nothing undoable
    RunTester();
    // RUN of 1: its step undone at once; REDO of 1: kept; 2 adds nothing, so nothing is undone.
    EXPECT_EQ(stepsWhileRunning, 4);
    EXPECT_EQ(undo.undone, 2);
    EXPECT_EQ(undo.steps, 3);
}
