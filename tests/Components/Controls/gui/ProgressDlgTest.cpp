/*
 * Drives the progress dialog through whole runs on a hand-set tick count and reads back the form,
 * the task tree and the reported values. A run goes from Start through Progress or NewStep to
 * Finish. While it lasts, the dialog's tree is the monitor behind the Quorinfo_ns::OPM functions,
 * so tasks begun there land under the run's own task. ShowResult comes after Finish and goes
 * through ModalRunner, which the test replaces so that nothing blocks.
 */
#include "TProgressDlg.h"

#include "OPMHub.h"
#include "TProgressFrm.h"
#include "TProgressMonTreeFrm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace Quor_ctrls;

namespace {

class ProgressDlg : public ::testing::Test
{
protected:
    // The dialog and its tree each have a tick source of their own. Both must read the same
    // counter, or the delay and the forecast would mix test time with real time.
    ProgressDlg()
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Plemora Test"));
        dlg.TickCount = [this] { return tick; };
        dlg.Tree()->TickCount = [this] { return tick; };
    }
    // The display name is global to the application, so it is cleared for the tests that follow.
    ~ProgressDlg() override { QGuiApplication::setApplicationDisplayName(QString()); }

    // A run as the main window starts one, with the time left shown.
    void StartTimed(uint32_t delay = 0)
    {
        // The flags after the caption are, in order: marquee, show the bar, show the cancel panel,
        // show the time left. The last argument is the delay in milliseconds before the form
        // appears.
        dlg.Start(QStringLiteral("Transfer"), false, true, false, true, delay);
    }
    bool Shown() const { return dlg.Form()->isVisible(); }
    QString TimeLeft() const { return dlg.Form()->TimeLeft->text(); }

    // Declared before dlg and so destroyed after it: the tick functions read this member for as
    // long as the dialog lives.
    uint32_t tick = 200000;
    TProgressDlg dlg;
};

} // namespace

TEST_F(ProgressDlg, TheCaptionIsTheApplicationsTitleOnceStarted)
{
    EXPECT_EQ(dlg.Form()->windowTitle(), "Executing Action ...");
    StartTimed(1000);
    EXPECT_EQ(dlg.Form()->windowTitle(), "Plemora Test");
    // From here on, reports made through the OPM functions reach this dialog's tree.
    EXPECT_EQ(Quorinfo_ns::OPMGetMonitor(), dlg.Tree()->Adapter());
    dlg.Finish();
}

TEST_F(ProgressDlg, ADelayHidesShortRunsAndZeroShowsInsideStart)
{
    StartTimed(1000);
    tick += 600;
    dlg.Progress(100, 10);
    tick += 390;
    // 600 + 390 is 990 ms, still short of the delay of 1000, so this call must not show the form.
    dlg.Progress(100, 20);
    EXPECT_FALSE(Shown());
    dlg.Finish();
    EXPECT_FALSE(Shown());

    StartTimed(1000);
    tick += 1001;
    // The delay has passed, but the form is still hidden: it appears with the next Progress call,
    // which compares the ticks.
    EXPECT_FALSE(Shown());
    dlg.Progress(100, 30);
    EXPECT_TRUE(Shown());
    dlg.Finish();
    EXPECT_FALSE(Shown());

    StartTimed(0);
    EXPECT_TRUE(Shown());
    dlg.Finish();
}

TEST_F(ProgressDlg, TimeLeftIsForecastFromThePositionAsAPercentage)
{
    struct Case
    {
        uint32_t atMs;
        uint32_t position;
        const char* text;
    };
    // One run: the first forecast comes after 5 s, later ones at most once a second.
    const Case run[] = {
        {5000, 5, ""},
        {6000, 10, "Time left: 54 seconds"},
        {6500, 20, "Time left: 54 seconds"},
        {9000, 50, "Time left: 9 seconds"},
        {12000, 100, "Time left: 0 seconds"},
        // Past 100 %: nothing is left, never a wrapped time.
        {14000, 150, "Time left: 0 seconds"},
    };
    StartTimed();
    const uint32_t start = tick;
    for (const Case& c : run) {
        SCOPED_TRACE(c.atMs);
        tick = start + c.atMs;
        // The time left is elapsed × (100 - position) / position: after 6 s at 10 % it is 6 × 90 /
        // 10 = 54 s. At 6.5 s and 20 % it would be 26 s, but less than a second has passed since
        // the last forecast, so the old text stays. At exactly 5 s there is none yet.
        dlg.Progress(100, c.position);
        EXPECT_EQ(TimeLeft(), QString::fromLatin1(c.text));
    }
    dlg.Finish();

    // At 50 % the time left equals the time elapsed.
    const Case bounds[] = {
        {60000, 50, "Time left: 60 seconds"},  {60001, 50, "Time left: 1 minute"},
        {120000, 50, "Time left: 1 minute"},   {120001, 50, "Time left: 2 minutes"},
        {600000, 50, "Time left: 10 minutes"},
    };
    // Each bound needs a run of its own, as the elapsed time counts from Start. Up to and
    // including 60 s the text is in seconds, up to and including 120 s it is "1 minute", and above
    // that it counts minutes: 600000 ms gives 10.
    for (const Case& c : bounds) {
        SCOPED_TRACE(c.atMs);
        StartTimed();
        tick += c.atMs;
        dlg.Progress(100, c.position);
        EXPECT_EQ(TimeLeft(), QString::fromLatin1(c.text));
        dlg.Finish();
    }
}

TEST_F(ProgressDlg, LastProgressValueIsTheRunningTasksPosition)
{
    EXPECT_EQ(dlg.GetLastProgressValue(), -1);
    StartTimed();
    EXPECT_EQ(dlg.GetLastProgressValue(), 0);
    dlg.Progress(100, 40);
    dlg.Progress(100, 30); // positions never go back
    EXPECT_EQ(dlg.GetLastProgressValue(), 40);
    EXPECT_EQ(dlg.property("LastProgressValue").toInt(), 40);
    // A next step under its own caption, as the maintenance tool begins a new pass.
    dlg.NewStep(700, 0, true, QStringLiteral("Writing"));
    // The new step counts from 0 again. The step before it is ended as done, and both remain in
    // the tree as separate tasks.
    EXPECT_EQ(dlg.GetLastProgressValue(), 0);
    ASSERT_EQ(dlg.Tree()->Tasks().size(), 2u);
    EXPECT_EQ(dlg.Tree()->Tasks().back().Name, "Writing");
    EXPECT_EQ(dlg.Tree()->Tasks().front().State, opmTaskDoneOK);
    dlg.Finish();
    // -1 means that no run is active, while 0 is a run that has not moved yet; callers must keep
    // the two apart.
    EXPECT_EQ(dlg.GetLastProgressValue(), -1);
    // The tree stays installed, deactivated: later reports go nowhere.
    EXPECT_EQ(Quorinfo_ns::OPMGetMonitor(), dlg.Tree()->Adapter());
    EXPECT_FALSE(Quorinfo_ns::OPMBeginTask(QStringLiteral("late"), 1));
}

TEST_F(ProgressDlg, TheFormCannotBeClosedWhileARunShowsIt)
{
    StartTimed();
    EXPECT_FALSE(dlg.Form()->FormCloseQuery());
    // Goes through the same query as the user's close button, is refused, and leaves the form on
    // screen. Finish is what hides it.
    dlg.Form()->close();
    EXPECT_TRUE(Shown());
    dlg.Finish();
    EXPECT_TRUE(dlg.Form()->FormCloseQuery());
}

TEST_F(ProgressDlg, TheBarOrTheClockAndTheTimePanel)
{
    struct Case
    {
        bool showBar, showTimeLeft;
        bool bar, clock, time, panel;
    };
    // The clock takes the bar's place. In that case the panel is shown for the clock, and the time
    // left stays hidden although it was asked for.
    const Case cases[] = {
        {true, false, true, false, false, false},
        {true, true, true, false, true, true},
        {false, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showBar << c.showTimeLeft);
        dlg.Start(QStringLiteral("x"), false, c.showBar, false, c.showTimeLeft, 0);
        TProgressFrm* form = dlg.Form();
        EXPECT_EQ(form->MonBar->isVisible(), c.bar);
        EXPECT_EQ(form->ImageClock->isVisible(), c.clock);
        EXPECT_EQ(form->TimeLeft->isVisible(), c.time);
        EXPECT_EQ(form->PnlTime->isVisible(), c.panel);
        EXPECT_FALSE(form->PnlCancel->isVisible());
        dlg.Finish();
    }
    // A marquee run spins the bar and gives it its range back at the end.
    dlg.Start(QStringLiteral("x"), true, true, false, false, 0);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator instead of a
    // share.
    EXPECT_EQ(dlg.Tree()->Bar()->maximum(), 0);
    dlg.Finish();
    EXPECT_EQ(dlg.Tree()->Bar()->maximum(), 100);
}

TEST_F(ProgressDlg, TheTreeCollectsTheOperationsTasksUnderTheRun)
{
    StartTimed();
    Quorinfo_ns::OPMBeginTask(QStringLiteral("Read device"), 2);
    Quorinfo_ns::OPMAddError(QStringLiteral("Timeout"));
    Quorinfo_ns::OPMEndTask(false);
    dlg.Finish();
    // A reference, not a copy: the parent link is compared with the address of the first element,
    // which a copied list would not share.
    const auto& tasks = dlg.Tree()->Tasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[1].Parent, &tasks[0]);
    EXPECT_EQ(tasks[1].Messages.size(), 1u);
    // The failed inner task does not change the state the run itself was ended with.
    EXPECT_EQ(tasks[0].State, opmTaskDoneOK);
}

TEST_F(ProgressDlg, ShowResultShowsTheMessagesModallyAndRestoresTheView)
{
    StartTimed();
    Quorinfo_ns::OPMBeginTask(QStringLiteral("Send"), 1);
    Quorinfo_ns::OPMAddError(QStringLiteral("Refused"));
    Quorinfo_ns::OPMEndTask(false);
    dlg.Finish();
    QString seen;
    // Runs while the result is on display, so it records the view that ShowResult has set up and
    // undoes again before it returns.
    dlg.ModalRunner = [&](QDialog& form) {
        seen = QStringLiteral("%1 %2 %3 %4")
                   .arg(dlg.Tree()->Expanded())
                   .arg(dlg.Tree()->ViewMode())
                   .arg(!dlg.Form()->PnlCancel->isHidden())
                   .arg(dlg.Tree()->Model()->rowCount());
        // The copy button is the form's cancel button.
        dlg.Form()->BitBtn1->click();
        return form.result();
    };
    dlg.ShowResult(opmViewTaskList);
    // Expanded, list view, visible button panel and two top-level rows: in the list view the run's
    // task and "Send" stand side by side.
    EXPECT_EQ(seen, "1 1 1 2");
    EXPECT_FALSE(dlg.Tree()->Expanded());
    EXPECT_EQ(dlg.Tree()->ViewMode(), opmViewTaskTree);
    EXPECT_TRUE(dlg.Form()->PnlCancel->isHidden());
    // The text was put there by the button clicked inside the runner; ShowResult itself has
    // already closed the view.
    EXPECT_TRUE(
        QGuiApplication::clipboard()->text().contains(u"Task\tSend\topmTaskDoneFailed\topm_ErrorMsg\t"));
}

TEST_F(ProgressDlg, CancelIsRecordedAndSignalledWhenTheFormHides)
{
    int cancelled = 0;
    // Counts a call only when the sender is this dialog, so the expected 1 checks the argument as
    // well.
    dlg.OnCancel = [&](TProgressDlg* sender) { cancelled += sender == &dlg; };
    dlg.Start(QStringLiteral("x"), false, true, true, false, 0);
    EXPECT_TRUE(dlg.Form()->PnlCancel->isVisible());
    EXPECT_FALSE(dlg.GetAbort());
    // Cancelling hides the form at once but does not end the run: the caller sees GetAbort and
    // still has to call Finish.
    dlg.Form()->CancelBtn->click();
    EXPECT_TRUE(dlg.GetAbort());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(cancelled, 1);
    dlg.Finish();
}

TEST_F(ProgressDlg, PropertiesReachTheFormAndTheTree)
{
    EXPECT_TRUE(dlg.GetProgressClipboardVisible());
    // Set by name through Qt's property system, so a renamed property fails here at run time and
    // not when compiling.
    dlg.setProperty("ProgressClipboardVisible", false);
    EXPECT_TRUE(dlg.Form()->BitBtn1->isHidden());
    dlg.setProperty("ProgressMessageViewActive", true);
    EXPECT_TRUE(dlg.Tree()->Expanded());
    EXPECT_EQ(dlg.Tree()->height(), TProgressMonTreeFrm::ExpandedHeight);
    dlg.setProperty("StayOnTop", true);
    EXPECT_TRUE(dlg.Form()->windowFlags() & Qt::WindowStaysOnTopHint);
}
