#include "ProgramRun.h"
#include "QuorTestPaths.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

using namespace ProgramRun;

namespace {

const QString kMainLoop = QStringLiteral("APP -> Enter Main Loop ...");

// Starts the program in `home` with a log and waits until it runs its main loop.
void StartUntilRunning(QProcess& plemora, const UserHome& home, bool showDebuggerOutput)
{
    plemora.setProcessEnvironment(home.Environment());
    // The program's course (0x100), the data core's and database's errors (0x2000) and the
    // threads' watchdog (0x10000), up to level 5.
    QStringList arguments = {QStringLiteral("-debug:0x12105"), QStringLiteral("-file:plemora")};
    if (showDebuggerOutput)
        arguments << kShowDebuggerOutput;
    plemora.start(QStringLiteral(PLEMORA_PROGRAM), arguments);
    ASSERT_TRUE(plemora.waitForStarted(10000));
    const bool running = WaitWhileRunning(
        plemora, [&] { return home.Logs(QStringLiteral("plemora")).contains(kMainLoop); }, kStartLimitMs);
    ASSERT_TRUE(running) << "exit " << plemora.exitCode() << "\n"
                         << plemora.readAllStandardError().toStdString() << "\n"
                         << home.Logs(QStringLiteral("plemora")).right(3000).toStdString();
}

// After the signal: exit code 0, quiet, and the start and the orderly stop in the log.
void ExpectOrderlyEnd(QProcess& plemora, const UserHome& home, bool debuggerOutputShown)
{
    EXPECT_EQ(EndWith(plemora, SIGTERM), 0);
    const QString err = QString::fromLocal8Bit(plemora.readAllStandardError());
    const QString logs = home.Logs(QStringLiteral("plemora"));
    ExpectNoReports(err, logs, home, debuggerOutputShown);
    EXPECT_FALSE(logs.contains(QStringLiteral("HWDB Init failed!")));
    EXPECT_FALSE(logs.contains(QStringLiteral("BlockObject not valid!")));
    // The start (which installs the server it carries in the new home) never held the main thread
    // past the watchdog's time-out.
    const qsizetype blocked = logs.indexOf(QStringLiteral("WDVCL::Send message - FAILED"));
    EXPECT_LT(blocked, 0) << "the main thread was held here:\n"
                          << logs.mid(qMax<qsizetype>(0, blocked - 1500), 4000).toStdString();
    // The database (the compiled-in copy of the seed) is made before the start's project; the
    // components stop in reverse order of their start, the application's own last.
    ExpectLinesInOrder(logs, {QStringLiteral("Created HWInfoDB Object"), QStringLiteral("TKR5App::Init end"),
                              kMainLoop, QStringLiteral("Shutdown component QuorSvcDialogs begin"),
                              QStringLiteral("Shutdown component QuorKRGUIApp finished"),
                              QStringLiteral("Destroyed HWInfoDB Object"),
                              QStringLiteral("Shutdown component QuorHWDB finished"),
                              QStringLiteral("Shutdown component QuorApp finished"),
                              QStringLiteral("RUNTIME PROTOCOL STOPPED")});
}

} // namespace

// Started as a new user starts it, the program reaches its main loop with a new project and a
// SIGTERM ends it as closing the main window does.
TEST(PlemoraRun, ReachesItsMainLoopAndEndsOnSigterm)
{
    UserHome home;
    ASSERT_TRUE(home.IsValid());
    QProcess plemora;
    StartUntilRunning(plemora, home, true);
    if (HasFatalFailure())
        return;
    ExpectOrderlyEnd(plemora, home, true);
}

// The same on a real display, with a screenshot of the main window (not compared: looked at).
TEST(PlemoraRun, ScreenshotOfTheMainWindow)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server (xvfb-run, QT_QPA_PLATFORM=xcb)";
    UserHome home;
    ASSERT_TRUE(home.IsValid());
    // Without the debugger output shown: the terminal stays quiet.
    QProcess plemora;
    StartUntilRunning(plemora, home, false);
    if (HasFatalFailure())
        return;
    // The window is painted a moment after the loop starts.
    plemora.waitForFinished(3000);
    ASSERT_EQ(plemora.state(), QProcess::Running);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPixmap shot = screen->grabWindow(0);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(SCREENSHOT_DIR "/PlemoraMainWindow.png")));
    ExpectOrderlyEnd(plemora, home, false);
}

// A new user whose home was made in the system's temporary folder, the temporary folder of the
// session too: the home is the user's alone, so the server is installed there and the start asks
// nothing.
TEST(PlemoraRun, AHomeInTheTemporaryFolderStartsWithoutAQuestion)
{
    UserHome home;
    ASSERT_TRUE(home.IsValid());
    QProcess plemora;
    QProcessEnvironment env = home.Environment();
    env.remove(QStringLiteral("TMPDIR"));
    plemora.setProcessEnvironment(env);
    // The client's course with its installation (0x8000) too.
    plemora.start(QStringLiteral(PLEMORA_PROGRAM), {QStringLiteral("-debug:0xFFFFFFF6"), QStringLiteral("-file:plemora")});
    ASSERT_TRUE(plemora.waitForStarted(10000));
    ASSERT_TRUE(WaitWhileRunning(
        plemora, [&] { return home.Logs(QStringLiteral("plemora")).contains(kMainLoop); }, kStartLimitMs))
        << home.Logs(QStringLiteral("plemora")).right(3000).toStdString();
    const QString logs = home.Logs(QStringLiteral("plemora"));
    EXPECT_FALSE(logs.contains(QStringLiteral("Failed to unpack Kestra"))) << logs.right(3000).toStdString();
    EXPECT_TRUE(logs.contains(QStringLiteral("Install Kestra succeeded to ") + home.Path()))
        << logs.right(3000).toStdString();
    EXPECT_EQ(EndWith(plemora, SIGTERM), 0);
}

// A question of the start holds no signal: run from the temporary folder, with a home there that
// others may write, the program may install its server nowhere and says so in a message box during
// the start. A SIGTERM then cancels the box and ends the program in order.
TEST(PlemoraRun, ASigtermDuringAStartQuestionEndsTheProgram)
{
    // The build folder holds both the program and the home, and stands as the temporary folder.
    const QString buildFolder =
        QFileInfo(QStringLiteral(PLEMORA_PROGRAM)).absoluteDir().absoluteFilePath(QStringLiteral("../../.."));
    UserHome home(QDir(buildFolder).canonicalPath());
    ASSERT_TRUE(home.IsValid());
    ASSERT_TRUE(QFile::setPermissions(home.Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                       QFileDevice::WriteOther | QFileDevice::ExeOther));
    QProcess plemora;
    QProcessEnvironment env = home.Environment();
    env.insert(QStringLiteral("TMPDIR"), QDir(buildFolder).canonicalPath());
    plemora.setProcessEnvironment(env);
    plemora.start(QStringLiteral(PLEMORA_PROGRAM), {QStringLiteral("-debug:0xFFFFFFF6"), QStringLiteral("-file:plemora")});
    ASSERT_TRUE(plemora.waitForStarted(10000));
    const QString refused = QStringLiteral("Failed to unpack Kestra to %1").arg(home.Path());
    ASSERT_TRUE(WaitWhileRunning(
        plemora, [&] { return home.Logs(QStringLiteral("plemora")).contains(refused); }, kStartLimitMs))
        << home.Logs(QStringLiteral("plemora")).right(3000).toStdString();
    // The message box comes up a moment after the line.
    plemora.waitForFinished(1000);
    ASSERT_EQ(plemora.state(), QProcess::Running);
    EXPECT_EQ(EndWith(plemora, SIGTERM), 0);
    const QString logs = home.Logs(QStringLiteral("plemora"));
    EXPECT_FALSE(logs.contains(kMainLoop));
    ExpectLinesInOrder(logs, {QStringLiteral("Shutdown component QuorSvcDialogs begin"),
                              QStringLiteral("Shutdown component QuorApp finished"),
                              QStringLiteral("RUNTIME PROTOCOL STOPPED")});
}

#ifdef PLEMORA_SESSION_DRIVER
// Driven from outside as a user drives it (the X test extension clicks the tool bar and types into
// the file dialogs): New, save under a typed name, New again, open the saved file again. The file
// is there, the caption names it, and the program and the server it started end on a SIGTERM.
TEST(PlemoraRun, NewSaveAndReopenDrivenFromOutside)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server (xvfb-run, QT_QPA_PLATFORM=xcb)";
    UserHome home;
    ASSERT_TRUE(home.IsValid());
    QProcess plemora;
    StartUntilRunning(plemora, home, false);
    if (HasFatalFailure())
        return;

    const QString saved = home.Path() + QStringLiteral("/session-device.pmx");
    QProcess driver;
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(QStringLiteral(PYTHON3_PROGRAM),
                 {QStringLiteral(PLEMORA_SESSION_DRIVER), saved, QStringLiteral(SCREENSHOT_DIR "/PlemoraSession.png")});
    ASSERT_TRUE(driver.waitForStarted(10000));
    const bool driven = driver.waitForFinished(kStopLimitMs);
    if (!driven) {
        driver.kill();
        driver.waitForFinished(10000);
    }
    const QString told = QString::fromLocal8Bit(driver.readAll());
    EXPECT_TRUE(driven && driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("caption: OSTREL Plemora Wizard - ") + saved)) << told.toStdString();
    EXPECT_TRUE(QFileInfo(saved).isFile() && QFileInfo(saved).size() > 0);
    // Neither the new project nor the file saved from it needed a correction on the way.
    QStringList corrected;
    for (const QString& line : home.Logs(QStringLiteral("plemora")).split(u'\n'))
        if (line.contains(QStringLiteral("(Cleared)")))
            corrected << line;
    EXPECT_TRUE(corrected.isEmpty()) << corrected.mid(0, 5).join(u'\n').toStdString();

    ExpectOrderlyEnd(plemora, home, false);
    // The server the program started runs with the same home: it ends with the program.
    QElapsedTimer clock;
    clock.start();
    while (!home.Processes().isEmpty() && clock.elapsed() < kStopLimitMs)
        QThread::msleep(100);
    EXPECT_TRUE(home.Processes().isEmpty()) << home.Processes().join(u'\n').toStdString();
}
#endif
