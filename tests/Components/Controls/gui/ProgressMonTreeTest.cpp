/*
 * Feeds scripted task reports to the progress tree through its adapter and checks what comes out:
 * the task list, the bar, the spinner, the model's rows, the host form's visibility and the
 * clipboard text. A monitor is activated first and then takes nested BeginTask and EndTask calls,
 * with positions, details and messages going to the innermost running task. Each test builds its
 * own host, whose tick count and wall clock it moves by hand, so delays and time stamps are exact.
 * A changed spinner serves as the sign that a redraw took place.
 */
#include "TProgressMonTreeFrm.h"

#include "OPMHub.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace Quor_ctrls;

namespace {

// A host form with the tree, on an injected tick count and wall clock.
struct TreeHost
{
    // The two clock functions hold this, so a TreeHost must stay where it was built; copying or
    // moving it would leave them reading the old object.
    TreeHost()
    {
        auto* layout = new QVBoxLayout(&form);
        // The form owns the tree through Qt's parent link, so the raw pointer is valid as long as
        // the form and needs no delete.
        tree = new TProgressMonTreeFrm(&form);
        layout->addWidget(tree);
        tree->TickCount = [this] { return tick; };
        tree->Now = [this] { return wall; };
    }
    Quorinfo_ns::IOPMProgressMonitor& M() { return *tree->Adapter(); }
    // Every real redraw moves the spinner on, and two neighbours of its sequence always differ.
    QString Spinner() const { return tree->PrgsMsgTurn()->text(); }

    QWidget form;
    TProgressMonTreeFrm* tree = nullptr;
    uint32_t tick = 100000;
    QDateTime wall = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
};

// One line per task: name, state, position, parent's index (-1 none), child count.
QString Summary(const TProgressMonTreeFrm& tree)
{
    QStringList lines;
    // Kept as a reference because parents are found by address below; in a copy no element would
    // match a Parent pointer.
    const auto& tasks = tree.Tasks();
    for (const TOpmTreeTask& task : tasks) {
        // Stays -1 when no element matches, which is how a top-level task shows in the line.
        int parent = -1;
        for (size_t i = 0; i < tasks.size(); ++i)
            if (&tasks[i] == task.Parent)
                parent = int(i);
        lines << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(task.Name)
                     .arg(task.State)
                     .arg(task.Position)
                     .arg(parent)
                     .arg(task.ChildCount);
    }
    return lines.join(u' ');
}

// One scripted run on a fresh, activated monitor, with the task list and the bar value it must
// leave behind.
struct TaskCase
{
    const char* name;
    std::function<void(Quorinfo_ns::IOPMProgressMonitor&)> script;
    // State 1 is a running task, 2 one that ended well and 4 one that ended as failed. Position -1
    // means that none was set. "B:2:-1:0:0" is thus B, ended well, no position, child of task 0,
    // no children.
    const char* tasks; // Summary
    int bar;
};

} // namespace

TEST(ProgressMonTree, TasksNestPositionsMoveAndTheBarFollowsTheLatestRoot)
{
    // The bar is position × 100 / count of the latest top-level task, cut to a whole number: 3 of
    // 8 is 37.5 and shows as 37. An unset position or a count of 0 gives 0, and 30 of 10 is held
    // at 100.
    const TaskCase cases[] = {
        {"EndTask ends the innermost running task, a second one the outer",
         [](auto& m) {
             m.BeginTask("A", 0);
             m.BeginTask("B", 0);
             m.EndTask(true);
         },
         "A:1:-1:-1:1 B:2:-1:0:0", 0},
        {"a second EndTask ends the outer one as failed",
         [](auto& m) {
             m.BeginTask("A", 0);
             m.BeginTask("B", 0);
             m.EndTask(true);
             m.EndTask(false);
         },
         "A:4:-1:-1:1 B:2:-1:0:0", 0},
        {"BeginTask under an ended task whose parent runs becomes that parent's child",
         [](auto& m) {
             m.BeginTask("A", 0);
             m.BeginTask("B", 0);
             m.EndTask(true);
             // B has ended but A still runs, so C goes under A and not under B. A's child count
             // becomes 2.
             m.BeginTask("C", 0);
         },
         "A:1:-1:-1:2 B:2:-1:0:0 C:1:-1:0:0", 0},
        {"a task begun after all ended is top-level again",
         [](auto& m) {
             m.BeginTask("A", 0);
             m.EndTask(true);
             m.BeginTask("B", 0);
         },
         "A:2:-1:-1:0 B:1:-1:-1:0", 0},
        {"StepDetail by 1 on an unset position gives 0, then 1",
         [](auto& m) { m.BeginTask("A", 10), m.StepDetail("s", 1); }, "A:1:0:-1:0", 0},
        {"... and a second step gives 1",
         [](auto& m) { m.BeginTask("A", 10), m.StepDetail("s", 1), m.StepDetail("t", 1); }, "A:1:1:-1:0", 10},
        {"count 0 leaves the bar at 0", [](auto& m) { m.BeginTask("A", 0), m.SetPosition(7); }, "A:1:7:-1:0",
         0},
        {"the bar shows the root's share", [](auto& m) { m.BeginTask("A", 8), m.SetPosition(3); },
         "A:1:3:-1:0", 37},
        {"a nested task's position never moves the bar",
         [](auto& m) {
             m.BeginTask("A", 10);
             m.SetPosition(5);
             m.BeginTask("B", 2);
             // B is complete at 2 of 2, yet the bar stays at A's 5 of 10.
             m.SetPosition(2);
         },
         "A:1:5:-1:1 B:1:2:0:0", 50},
        {"the bar follows only the latest root task",
         [](auto& m) {
             m.BeginTask("A", 10);
             m.SetPosition(9);
             m.EndTask(true);
             m.BeginTask("B", 4);
             // A left the bar at 90; B is a new top-level task and takes it over with 1 of 4, so
             // the bar may go backwards between tasks.
             m.SetPosition(1);
         },
         "A:2:9:-1:0 B:1:1:-1:0", 25},
        {"the bar is capped at 100", [](auto& m) { m.BeginTask("A", 10), m.SetPosition(30); }, "A:1:30:-1:0",
         100},
        {"operations without a task change nothing",
         [](auto& m) {
             // Each of these calls needs a current task. With none they must return without
             // creating one or touching the bar.
             m.SetPosition(3);
             m.SetTaskCount(4);
             m.StepDetail("x", 1);
             m.AddError("lost");
             m.EndTask(true);
         },
         "", 0},
        {"SetTaskCount changes the current task only",
         [](auto& m) {
             m.BeginTask("A", 1);
             m.BeginTask("B", 1);
             // B is the innermost task, so it gets the new count. A keeps its own count and unset
             // position, which is why the bar stays at 0.
             m.SetTaskCount(4);
             m.SetPosition(2);
         },
         "A:1:-1:-1:1 B:1:2:0:0", 0},
    };
    for (const TaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        TreeHost host;
        // Comes before the script because activation empties the task list.
        host.M().Activate();
        c.script(host.M());
        // Gives the two calls below the chance to redraw. They must leave the list as it is, and a
        // bar that a late redraw would set wrongly is caught too.
        host.tick += 5000; // a redraw that is not forced may come now
        host.M().SetTaskHint("ignored");
        host.M().SetTaskDetail("d");
        EXPECT_EQ(Summary(*host.tree), QString::fromLatin1(c.tasks));
        EXPECT_EQ(host.tree->Bar()->value(), c.bar);
    }
}

TEST(ProgressMonTree, MessagesRaiseTheUserStateAndNeedATask)
{
    TreeHost host;
    host.M().Activate();
    // Without a task the message has nowhere to go. It is dropped, not kept for the task begun
    // next.
    host.M().AddError("no task: dropped");
    EXPECT_TRUE(host.tree->Tasks().empty());
    host.M().BeginTask("A", 0);
    EXPECT_EQ(host.tree->Tasks().front().UserState, opm_MsgNotInit);
    host.M().AddWarning("w");
    host.M().AddInfo("i");
    // The state keeps the gravest message so far: the info that came after the warning does not
    // lower it, while the error below raises it.
    EXPECT_EQ(host.tree->Tasks().front().UserState, opm_WarnMsg);
    host.M().AddError("e");
    EXPECT_EQ(host.tree->Tasks().front().UserState, opm_ErrorMsg);
    // An ASSERT, because the next line indexes into the list. Messages keep the order in which
    // they were added.
    ASSERT_EQ(host.tree->Tasks().front().Messages.size(), 3u);
    EXPECT_EQ(host.tree->Tasks().front().Messages[1].Type, opm_InfoMsg);
}

namespace {

// Records each event as "sender:code:value", the sender being 1 when it is the expected adapter.
struct EventLog
{
    void OnEvent(Quorinfo_ns::IOPMProgressMonitor* monitor, uint16_t code, uint32_t value)
    {
        events << QStringLiteral("%1:%2:%3").arg(monitor == expected).arg(code).arg(value);
    }
    Quorinfo_ns::IOPMProgressMonitor* expected = nullptr;
    QStringList events;
};

} // namespace

TEST(ProgressMonTree, StateEventsReachTheHandlerWithTheAdapter)
{
    TreeHost host;
    EventLog first, second;
    // Handlers must receive the adapter itself and not the tree behind it.
    first.expected = second.expected = host.tree->Adapter();
    const auto handler = Quorinfo_ns::TOPMStateHandler::Bind<&EventLog::OnEvent>(&first);
    EXPECT_TRUE(host.M().SetAbortHandler(handler));
    // The same handler again: false, and nothing is called.
    EXPECT_FALSE(host.M().SetAbortHandler(handler));
    host.M().Activate();
    host.M().Activate(); // unchanged: no event
    host.M().Deactivate();
    EXPECT_TRUE(host.M().SetAbortHandler(Quorinfo_ns::TOPMStateHandler::Bind<&EventLog::OnEvent>(&second)));
    // Code 1 arrives when a handler is set, 3 on activation, 4 on deactivation and 2 when the
    // handler is replaced. The second Activate adds nothing, as the state did not change.
    EXPECT_EQ(first.events, (QStringList{"1:1:1000", "1:3:1000", "1:4:1000", "1:2:1000"}));
    // The new handler is greeted with code 1 and hears nothing of what happened before it was set.
    EXPECT_EQ(second.events, (QStringList{"1:1:1000"}));
    // An empty handler removes the current one, which is told with code 2. It also leaves the host
    // without a link to second, which is destroyed before it.
    EXPECT_TRUE(host.M().SetAbortHandler({}));
    EXPECT_EQ(second.events.last(), "1:2:1000");
}

TEST(ProgressMonTree, RowsTextsImagesAndExpansionComeFromTheModel)
{
    TreeHost host;
    host.M().Activate();
    host.M().BeginTask("Load", 0);
    host.M().SetTaskDetail("file.xml");
    QStandardItemModel* model = host.tree->Model();
    // One line while not expanded: the first task and its own detail...
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Load : file.xml");
    host.M().BeginTask("Parse", 0);
    // ... or the current task's name.
    EXPECT_EQ(model->index(0, 0).data().toString(), "Load : Parse");
    // The collapsed line has no child rows, although the task list already holds Parse as a child
    // of Load.
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);

    // Goes to Parse, the innermost running task, as does the error after it.
    host.M().AddWarning("careful");
    host.M().AddError("broken");
    host.M().EndTask(false);
    host.M().BeginTask("Check", 0);
    host.M().EndTask(true);
    // Parse and Check have both ended, so the current task is Load again and the message becomes
    // its own.
    host.M().AddInfo("fine");
    host.tree->SetExpanded(true);
    host.tree->SetViewMode(opmViewTaskTree);

    const auto cell = [&](const QModelIndex& parent, int row, int column) {
        return model->index(row, column, parent);
    };
    // Gives "kind/text/image/open" for a row. The image sits in column 1, but the view keeps the
    // open state on column 0, so the index is moved to the right sibling for each.
    const auto describe = [&](const QModelIndex& index) {
        return QStringLiteral("%1/%2/%3/%4")
            .arg(index.data(TProgressMonTreeFrm::KindRole).toInt())
            .arg(index.data().toString())
            .arg(index.siblingAtColumn(1).data(TProgressMonTreeFrm::ImageRole).toInt())
            .arg(host.tree->FVST()->isExpanded(index.siblingAtColumn(0)));
    };
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex load = cell({}, 0, 0);
    // Kind 1 is a top-level task, 2 a message and 4 a nested task. Load is still running and has
    // no image yet, although a step inside it has failed.
    EXPECT_EQ(describe(load), "1/Load/-1/1");
    // Messages first, then child tasks.
    ASSERT_EQ(model->rowCount(load), 3);
    EXPECT_EQ(describe(cell(load, 0, 0)), "2/fine/-1/0");
    EXPECT_EQ(describe(cell(load, 1, 0)), "4/Parse/0/0");
    EXPECT_EQ(describe(cell(load, 2, 0)), "4/Check/1/0");
    const QModelIndex parse = cell(load, 1, 0);
    ASSERT_EQ(model->rowCount(parse), 2);
    // Image 2 marks the warning, while the error has image 0, the same as a failed task.
    EXPECT_EQ(describe(cell(parse, 0, 0)), "2/careful/2/0");
    EXPECT_EQ(describe(cell(parse, 1, 0)), "2/broken/0/0");
    EXPECT_FALSE(model->index(0, 1).data(Qt::DecorationRole).isNull() &&
                 cell(parse, 1, 1).data(Qt::DecorationRole).isNull());

    // The list view: every task at the top, open, with its messages only.
    host.tree->SetViewMode(opmViewTaskList);
    // Changing the view fills the model anew, so load and parse from above must not be used any
    // more; rows are looked up again from the root.
    ASSERT_EQ(model->rowCount(), 3);
    // The same task that had kind 4 in the tree view has kind 1 here, as it now stands at the top.
    EXPECT_EQ(describe(cell({}, 1, 0)), "1/Parse/0/1");
    EXPECT_EQ(model->rowCount(cell({}, 0, 0)), 1);
    EXPECT_EQ(model->rowCount(cell({}, 1, 0)), 2);
}

// A task that reports success while a step inside it failed shows as failed, never green: "Prepare
// device config" above its failed fitting. Image 0 is failure, 1 success, -1 none.
TEST(ProgressMonTree, ATaskWithAFailedStepInsideShowsAsFailed)
{
    using Monitor = Quorinfo_ns::IOPMProgressMonitor;
    // Each case differs in what happens inside an outer task that itself ends with success; outer
    // is the image that task must then show.
    struct Case
    {
        const char* what;
        std::function<void(Monitor&)> inside; // run between BeginTask and EndTask(true) of the outer task
        int outer;
    };
    const Case cases[] = {
        {"nothing inside", [](Monitor&) {}, 1},
        {"a warning", [](Monitor& m) { m.AddWarning("careful"); }, 1},
        {"an error of its own", [](Monitor& m) { m.AddError("DSP Fitting failed"); }, 0},
        {"a failed step",
         [](Monitor& m) {
             m.BeginTask("DSP Fitting", 1);
             m.EndTask(false);
         },
         0},
        {"a step with an error",
         [](Monitor& m) {
             m.BeginTask("DSP Fitting", 1);
             m.AddError("DSP Fitting failed");
             // Ended as a success, but its error message is enough to mark the outer task.
             m.EndTask(true);
         },
         0},
        {"a failure two steps down",
         [](Monitor& m) {
             m.BeginTask("Fit", 1);
             m.BeginTask("DSP Fitting", 1);
             m.EndTask(false);
             // Fit reports success over a failed DSP Fitting. The failure must pass through it to
             // the outer task, so looking at direct children alone would not do.
             m.EndTask(true);
         },
         0},
        {"a step that went well", [](Monitor& m) {
             m.BeginTask("DSP Fitting", 1);
             m.EndTask(true);
         },
         1},
    };
    for (const Case& c : cases) {
        TreeHost host;
        host.M().Activate();
        host.M().BeginTask("Prepare device config", 1);
        c.inside(host.M());
        host.M().EndTask(true);
        QStandardItemModel* model = host.tree->Model();
        // Collapsed, the one line is the outer task.
        ASSERT_EQ(model->rowCount(), 1) << c.what;
        // The image is looked at twice, on the collapsed line and in the tree view, as both must
        // give the same verdict.
        EXPECT_EQ(model->index(0, 1).data(TProgressMonTreeFrm::ImageRole).toInt(), c.outer) << c.what;
        host.tree->SetExpanded(true);
        host.tree->SetViewMode(opmViewTaskTree);
        EXPECT_EQ(model->index(0, 1).data(TProgressMonTreeFrm::ImageRole).toInt(), c.outer) << c.what;
        // The report keeps the state each task was ended with.
        EXPECT_EQ(host.tree->Tasks().front().State, opmTaskDoneOK) << c.what;
    }
}

TEST(ProgressMonTree, TheSpinnerTurnsThroughItsFourCharacters)
{
    TreeHost host;
    host.M().Activate();
    QStringList seen{host.Spinner()};
    for (int i = 0; i < 5; ++i) {
        // Each BeginTask redraws once without waiting for the clock, which never moves in this
        // test. The tasks nest, as none is ended.
        host.M().BeginTask("t", 0);
        seen << host.Spinner();
    }
    // The activation's own redraw moved it to "-" before the first task.
    EXPECT_EQ(seen, (QStringList{"-", "\\", "-", "/", "-", "\\"}));
}

TEST(ProgressMonTree, RedrawsThatAreNotForcedComeAtMostOnceASecond)
{
    TreeHost host;
    host.M().Activate();
    // With a count of 10000 one per cent is 100 positions, so the single steps below stay far
    // under the limit that forces a redraw.
    host.M().BeginTask("A", 10000);
    host.M().SetPosition(100); // first position: forced
    // "-" fills two of the spinner's four places, so two redraws in a row could bring back the
    // same text. It has to be compared after each call, not at the end.
    QString last = host.Spinner();
    int redraws = 0;
    // Steps of 0.1 % never force; over 3.5 s they redraw about once a second.
    for (int p = 101; p <= 135; ++p) {
        host.tick += 100;
        host.M().SetPosition(uint32_t(p));
        if (host.Spinner() != last)
            ++redraws, last = host.Spinner();
    }
    // 35 steps of 100 ms make 3.5 s, room for three intervals of a second.
    EXPECT_EQ(redraws, 3);
    // A step past 1 % of the count forces at once, as does one back.
    host.M().SetPosition(400);
    EXPECT_NE(host.Spinner(), last);
    // Taken again before the step back: it is by 1 only, and the clock has not moved, so a new
    // spinner text must come from the change of direction.
    last = host.Spinner();
    host.M().SetPosition(399);
    EXPECT_NE(host.Spinner(), last);
}

TEST(ProgressMonTree, ShowDelayKeepsTheHostHiddenDuringAShortTask)
{
    TreeHost host;
    host.tree->ShowDelay = 3000;
    host.M().Activate();
    host.M().BeginTask("short", 100);
    // 20 steps of 100 ms are 2000 ms, under the delay of 3000, and 20 × 5 completes the count of
    // 100. The task thus ends before the form is due.
    for (int i = 0; i < 20; ++i) {
        host.tick += 100;
        host.M().StepDetail("step", 5);
    }
    host.M().EndTask(true);
    EXPECT_FALSE(host.form.isVisible());
    // A longer one shows it once the delay has passed.
    host.M().BeginTask("long", 100);
    // The delay does not start again with the second task: 2000 + 1500 ms have passed since
    // activation, so the form is due although "long" has run for just 1500.
    host.tick += 1500;
    // The form appears as part of a redraw, so it takes a call after the delay to bring it up.
    host.M().SetTaskDetail("still going");
    EXPECT_TRUE(host.form.isVisible());
    // Suspending hides the form; resuming shows it again.
    host.M().Suspend();
    EXPECT_FALSE(host.form.isVisible());
    host.M().Resume();
    EXPECT_TRUE(host.form.isVisible());
    // Deactivated: the tasks stay, and redraws show nothing.
    host.M().Deactivate();
    // Hidden by the test itself, so that a redraw which shows the form after deactivation would be
    // noticed.
    host.form.hide();
    host.M().SetTaskDetail("after");
    EXPECT_FALSE(host.form.isVisible());
    EXPECT_EQ(host.tree->Tasks().size(), 2u);
    // Activation empties the list.
    host.M().Activate();
    EXPECT_TRUE(host.tree->Tasks().empty());
}

TEST(ProgressMonTree, CallsFromAnotherThreadAreDropped)
{
    TreeHost host;
    host.M().Activate();
    // The tree is a widget and belongs to the thread that made it, so the adapter must not touch
    // it from the worker.
    std::thread worker([&] {
        host.M().BeginTask("from a worker", 1);
        host.M().AddError("from a worker");
    });
    // Joined before the list is read, so that both threads never use it at once; a std::thread
    // destroyed without a join would also end the program.
    worker.join();
    EXPECT_TRUE(host.tree->Tasks().empty());
}

TEST(ProgressMonTree, TheClipboardReportMatchesItsRecordFormat)
{
    // Dates in the report follow the default locale, so it is fixed here and set back below. The
    // checks in between are EXPECTs, which do not leave the test early and skip that.
    QLocale::setDefault(QLocale::c());
    TreeHost host;
    host.tree->AppInfo = [] {
        TOpmAppInfo info;
        info.Title = QStringLiteral("Plemora");
        // The upper three bytes make the "5.2.3" of the version line; the last one is left out
        // there.
        info.PackedVersion = 0x05020309;
        info.VersionStrings = {
            {QStringLiteral("CompanyName(L: 0x0409 CP: 0x04b0)"), QStringLiteral("Quor")},
            {QStringLiteral("FileVersion(L: 0x0409 CP: 0x04b0)"), QStringLiteral("5.2.3.9")}};
        return info;
    };
    host.M().Activate();
    host.M().BeginTask("Open", 0);
    // Moves the wall clock between the calls so that each has its own stamp: Open starts at 7.089
    // s, the warning and Read come at 8.089, and Open stops at 8.094 after the 5 ms below.
    host.wall = host.wall.addMSecs(1000);
    host.M().AddWarning("Old file");
    host.M().BeginTask("Read", 0);
    // Ends Read as failed. Its record closes with a tab and no stop time, unlike the successful
    // Open.
    host.M().EndTask(false);
    host.wall = host.wall.addMSecs(5);
    host.M().EndTask(true);
    // True puts the application info in front of the records. The same report with false starts at
    // the "TASKRECORD FORMAT" line, as the comparison of ClipboardText(false) shows.
    host.tree->CopyToClipboard(true);

    // Written by hand from the record layouts; the C locale writes short dates as "d MMM yyyy", milliseconds
    // carry no leading zeros, and the failed task has no stop time.
    const QString expected = QStringLiteral(
        "Application info\r\nTitle\tPlemora, \r\n"
        "Version\t5.2.3\r\n"
        "CompanyName(L: 0x0409 CP: 0x04b0)\tQuor\r\n"
        "FileVersion(L: 0x0409 CP: 0x04b0)\t5.2.3.9\r\n"
        "TASKRECORD FORMAT\tTaskname\tTaskInternalState\tTaskUserState\tTaskStartTime\tTaskStopTime\r\n"
        "MESSAGERECORD FORMAT\t\t\tMessageType\tMessageText\tMessageLogTime\r\n"
        "Task\tOpen\topmTaskDoneOK\topm_WarnMsg\t4 Mar 2026 05:06:07.89\t4 Mar 2026 05:06:08.94\r\n"
        "TaskMessage\t\t\topm_WarnMsg\tOld file\t4 Mar 2026 05:06:08.89\r\n"
        "Task\tRead\topmTaskDoneFailed\topm_MsgNotInit\t4 Mar 2026 05:06:08.89\t\r\n");
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected.toStdString());
    EXPECT_EQ(host.tree->ClipboardText(false).toStdString(),
              expected.mid(expected.indexOf(u"TASKRECORD")).toStdString());
    QLocale::setDefault(QLocale::system());
    // Values outside the tables.
    EXPECT_EQ(TProgressMonTreeFrm::TaskStateName(3), "taskstate UNKONWN");
    EXPECT_EQ(TProgressMonTreeFrm::MessageTypeName(7), "task/message type UNKONWN");
    // The states are not consecutive: 1, 2, 4 and 8 have names while 3 in between has none, so the
    // name cannot be looked up by plain index.
    EXPECT_EQ(TProgressMonTreeFrm::TaskStateName(8), "opmTaskNoEndErr");
}
