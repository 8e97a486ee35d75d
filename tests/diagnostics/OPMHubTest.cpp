/*
 * Exercises the process-wide progress hub and the task object that reports through it. The free
 * OPM functions pass calls to one installed monitor, and only once OPMActivate() has succeeded;
 * their result tells whether the call was accepted. RecordingMonitor turns arriving calls into
 * texts, so a test can compare the exact sequence. The monitors are locals of the tests while the
 * hub outlives them, so the fixture resets the hub before and after each test.
 */
#include "OPMHub.h"
#include "TOPMRunable.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <thread>

using namespace Quorinfo_ns;

namespace {

// Records every call as one text.
class RecordingMonitor : public IOPMProgressMonitor
{
public:
    QStringList calls;
    void BeginTask(const QString &t, uint32_t c) override { calls << QStringLiteral("Begin %1 %2").arg(t).arg(c); }
    void SetTaskCount(uint32_t c) override { calls << QStringLiteral("Count %1").arg(c); }
    void SetPosition(uint32_t p) override { calls << QStringLiteral("Pos %1").arg(p); }
    void SetTaskDetail(const QString &t) override { calls << "Detail " + t; }
    void SetTaskHint(const QString &t) override { calls << "Hint " + t; }
    void EndTask(bool s) override { calls << QStringLiteral("End %1").arg(s); }
    void Deactivate() override { calls << "Deactivate"; }
    void Activate() override { calls << "Activate"; }
    // Leaves no entry in calls, so the expected lists say nothing about the abort handler.
    bool SetAbortHandler(Quorinfo_ns::TOPMStateHandler) override { return true; }
    void StepDetail(const QString &t, uint32_t n) override { calls << QStringLiteral("Step %1 %2").arg(t).arg(n); }
    void AddInfo(const QString &t) override { calls << "Info " + t; }
    void AddWarning(const QString &t) override { calls << "Warning " + t; }
    void AddError(const QString &t) override { calls << "Error " + t; }
    void Suspend() override { calls << "Suspend"; }
    void Resume() override { calls << "Resume"; }
};

// Global because the handler is a plain function and gets no context of the test.
QStringList g_changes;
void recordChange(IOPMProgressMonitor *current, IOPMProgressMonitor *previous)
{
    // Notes only whether each pointer is set: "1<-0" is a first installation, "1<-1" a replacement
    // and "0<-1" a removal.
    g_changes << QStringLiteral("%1<-%2").arg(current != nullptr).arg(previous != nullptr);
}

class OPMHub : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OPMSetMonitorChangedHandler(nullptr);
        OPMSetMonitor(nullptr);
        g_changes.clear();
    }
    void TearDown() override
    {
        // The handler goes first, so removing the monitor is not recorded as a change.
        OPMSetMonitorChangedHandler(nullptr);
        OPMSetMonitor(nullptr);
    }
};

} // namespace

TEST_F(OPMHub, NothingReachesAMonitorUntilInstalledAndActivated)
{
    EXPECT_FALSE(OPMActivate());
    EXPECT_FALSE(OPMDeactivate());
    EXPECT_FALSE(OPMBeginTask("x", 1));
    EXPECT_FALSE(OPMAddError("x"));
    EXPECT_FALSE(OPMIsAvailable());
    EXPECT_FALSE(OPMSuspend());

    RecordingMonitor m;
    EXPECT_TRUE(OPMSetMonitor(&m));
    // Installing alone is not enough: until OPMActivate() the call is refused and the monitor sees
    // nothing.
    EXPECT_FALSE(OPMBeginTask("x", 1));
    EXPECT_TRUE(m.calls.isEmpty());

    EXPECT_TRUE(OPMActivate());
    EXPECT_TRUE(OPMBeginTask("Load", 3));
    EXPECT_TRUE(OPMSetTaskCount(4));
    EXPECT_TRUE(OPMSetPosition(2));
    EXPECT_TRUE(OPMSetTaskDetail("d"));
    EXPECT_TRUE(OPMSetTaskHint("h"));
    EXPECT_TRUE(OPMStepDetail("s", 2));
    EXPECT_TRUE(OPMAddInfo("i"));
    EXPECT_TRUE(OPMAddError("e"));
    EXPECT_TRUE(OPMEndTask(true));
    EXPECT_TRUE(OPMDeactivate());
    EXPECT_FALSE(OPMAddInfo("lost"));
    EXPECT_EQ(m.calls, (QStringList{"Activate", "Begin Load 3", "Count 4", "Pos 2", "Detail d", "Hint h",
                                    "Step s 2", "Info i", "Error e", "End 1", "Deactivate"}));
}

TEST_F(OPMHub, ReinstallingTheSameMonitorOnlyDeactivates)
{
    OPMSetMonitorChangedHandler(recordChange);
    RecordingMonitor a;
    RecordingMonitor b;
    OPMSetMonitor(&a);
    OPMActivate();
    // Takes the activation away, as the refused OPMBeginTask shows, but does not call the handler.
    // Four OPMSetMonitor calls therefore leave three changes.
    OPMSetMonitor(&a);
    EXPECT_FALSE(OPMBeginTask("x", 1));
    OPMSetMonitor(&b);
    OPMSetMonitor(nullptr);
    EXPECT_EQ(g_changes, (QStringList{"1<-0", "1<-1", "0<-1"}));
}

TEST_F(OPMHub, OnlyTheMainThreadMaySuspend)
{
    RecordingMonitor m;
    OPMSetMonitor(&m);
    OPMActivate();
    // Both start as true, so a false afterwards can only come from the worker. The immediate join
    // makes reading them safe from a race.
    bool workerAvailable = true;
    bool workerSuspended = true;
    std::thread([&] {
        workerAvailable = OPMIsAvailable();
        workerSuspended = OPMSuspend();
    }).join();
    EXPECT_FALSE(workerAvailable);
    EXPECT_FALSE(workerSuspended);
    EXPECT_TRUE(OPMIsAvailable());
    EXPECT_TRUE(OPMSuspend());
    EXPECT_TRUE(OPMResume());
    // A single "Suspend" shows that the worker's attempt never reached the monitor.
    EXPECT_EQ(m.calls, (QStringList{"Activate", "Suspend", "Resume"}));
}

TEST_F(OPMHub, RunableMovesOnlyForward)
{
    RecordingMonitor m;
    OPMSetMonitor(&m);

    // The monitor is installed but not active, so this task's calls are dropped without an error
    // and SetPosition returns false.
    TOPMRunable refused;
    refused.Begin("no", 5);
    refused.Step(1);
    refused.Step("no", 1);
    EXPECT_FALSE(refused.SetPosition(3));
    refused.End(true);
    EXPECT_TRUE(m.calls.isEmpty());

    OPMActivate();
    TOPMRunable task;
    task.Begin("t", 10);
    EXPECT_TRUE(task.SetPosition(7));
    // The position is 7, and a new one has to be greater: 5 and 7 are both refused and not passed
    // on.
    EXPECT_FALSE(task.SetPosition(5));
    EXPECT_FALSE(task.SetPosition(7));
    // Moves from 7 to 9 and arrives as "Pos 9". The step with text then moves to 10 but arrives as
    // a "Step" call, without a "Pos" entry.
    task.Step(2);
    // A step with its detail text moves the position on, so a later position must lie past it.
    task.Step("Update project step 1", 1);
    EXPECT_FALSE(task.SetPosition(10));
    EXPECT_EQ(task.Position(), 10u);
    // Only a changed count is passed on.
    task.SetCount(10);
    task.SetCount(12);
    task.End(false);
    // The first End closes the task. The second End and the later SetCount find it closed and send
    // nothing, so the list finishes with one "End 0".
    task.End(false);
    task.SetCount(20);
    EXPECT_EQ(m.calls, (QStringList{"Activate", "Begin t 10", "Pos 7", "Pos 9", "Step Update project step 1 1", "Count 12", "End 0"}));
}
