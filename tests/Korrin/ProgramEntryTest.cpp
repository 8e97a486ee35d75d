#include "AppTestSupport.h"
#include "TProgressMonTreeFrm.h"
#include "TSplashScreenForm.h"
#include "Korrin5.h"
#include "MainWindowStandin.h"
#include "TKRApplication.h"
#include "TQuorInfoFormatter.h"
#include "TQuorAppBase.h"
#include "TempRegistry.h"
#include "ThreadName.h"
#include "TraceRecorder.h"

#include <QFile>
#include <QImage>
#include <QStandardItemModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the program's entry in this process; once its loop runs the main window, `inLoop` sees the
// running program and the window is closed (bounded: a stuck start fails, not hangs).
int RunProgram(const std::function<void()> &inLoop)
{
    QTimer closer;
    int ticks = 0;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        TKRMainForm *mainForm = TKRMainForm::Instance();
        if ((!mainForm || !mainForm->isVisible()) && ++ticks < 500)
            return;
        closer.stop();
        inLoop();
        if (mainForm)
            mainForm->close();
        else
            QCoreApplication::quit();
    });
    closer.start(10);
    return KorrinMain(*static_cast<TKRApplication *>(qApp));
}

} // namespace

TEST(ProgramEntry, StartsRunsItsLoopAndStopsInOrder)
{
    TempRegistry registry;
    TraceRecorder trace;
    QStringList seenInLoop;
    bool appRunning = false;
    bool splashHidden = false;
    QStringList splashTasks;
    const int result = RunProgram([&] {
        auto *app = Quorapp::GetProcessQuorApp();
        appRunning = app && !app->IsInactive() && app->GetHandle();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            seenInLoop << w->objectName();
            if (auto *splash = qobject_cast<Quor_ctrls::TSplashScreenForm *>(w)) {
                splashHidden = !splash->isVisible();
                for (const Quor_ctrls::TOpmTreeTask &task : splash->ProgMon->Tasks())
                    splashTasks << task.Name;
            }
        }
    });
    EXPECT_EQ(result, 0);

    EXPECT_EQ(platform::ThreadName::current(), "MAIN_KR5");
    EXPECT_EQ(Quorinfo_ns::QuorInfo().FormatMessageText(0xA0020025u), "A0020025: No device selected!");
    EXPECT_TRUE(appRunning);
    EXPECT_TRUE(splashHidden);
    EXPECT_EQ(splashTasks.value(0), "Initialize " + QCoreApplication::applicationName() + " application");
    for (const char *form : KorrinToolForms())
        EXPECT_TRUE(seenInLoop.contains(QString::fromLatin1(form))) << form;
    // Every form is gone and the application object with it.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), nullptr);

    QStringList order;
    for (const auto &[id, text] : trace.lines)
        if ((id == 0x105 || id == 0x103) && !text.startsWith(u"BF32 - ")) // the start's reads log too
            order << text.section(u'(', 0, 0);
    // The components start in registration order ("QuorSvcOpenGL" waits for its first user) and
    // stop in reverse.
    const QStringList expected = {
        "Registered component QuorApp",
        "Registered component QuorKRData",
        "Registered component QuorHWDB",
        "Registered component QuorKRApp",
        "Registered component QuorInstaller",
        "Registered component QuorKRGUIApp",
        "Registered component QuorSvcOpenGL",
        "Registered component QuorSvcDialogs",
        "Startup IQuorApp",
        "Startup component QuorApp begin",
        "Startup component QuorApp finished, Result=1",
        "Startup component QuorKRData begin",
        "Startup component QuorKRData finished, Result=1",
        "Startup component QuorHWDB begin",
        "Startup component QuorHWDB finished, Result=1",
        "Startup component QuorKRApp begin",
        "Startup component QuorKRApp finished, Result=1",
        "Startup component QuorInstaller begin",
        "Startup component QuorInstaller finished, Result=1",
        "Startup component QuorKRGUIApp begin",
        "TKR5App::Init begin",
        "TKR5App::Init end",
        "Startup component QuorKRGUIApp finished, Result=1",
        "Startup component QuorSvcDialogs begin",
        "Startup component QuorSvcDialogs finished, Result=1",
        "Startup IQuorApp",
        "APP -> Enter Main Loop ...",
        "Shutdown component QuorSvcDialogs begin",
        "Shutdown component QuorSvcDialogs finished",
        "Shutdown component QuorKRGUIApp begin",
        "Shutdown component QuorKRGUIApp finished",
        "Shutdown component QuorInstaller begin",
        "Shutdown component QuorInstaller finished",
        "Shutdown component QuorKRApp begin",
        "Shutdown component QuorKRApp finished",
        "Shutdown component QuorHWDB begin",
        "Shutdown component QuorHWDB finished",
        "Shutdown component QuorKRData begin",
        "Shutdown component QuorKRData finished",
        "Shutdown component QuorApp begin",
        "Shutdown component QuorApp finished",
    };
    order.removeAll("\nQuorKR5: Failed to set THREAD_PRIORITY_HIGHEST!"); // only without the right to raise
    EXPECT_EQ(order, expected);
    // Every data object went before the data core stopped.
    for (const auto &[id, text] : trace.lines)
        EXPECT_FALSE(text.contains(u"Found registered TBlockObject instances")) << text.toStdString();
}

// The user messages against the table written by hand from the program's message list.
TEST(ProgramEntry, UserMessagesAreTheProgramsTexts)
{
    QFile fixture(QStringLiteral(QUOR_FIXTURES_DIR "/messages/plemora-user-messages.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(fixture.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const auto table = KorrinUserMessages();
    ASSERT_EQ(size_t(lines.size()), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const QString id = lines[int(i)].section(u'\t', 0, 0);
        const QString text = lines[int(i)].section(u'\t', 1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(table[i].Id, id.toUInt(nullptr, 16));
        EXPECT_EQ(QString::fromUtf16(table[i].Text), text);
    }
}

// For people to look at: the splash screen once the program has started in this process, its
// tree holding the start-up's own task line.
TEST(ProgramEntry, ScreenshotShowsTheSplashWithItsStartUpTask)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TempRegistry registry;
    QImage shot;
    QString line;
    const int result = RunProgram([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *splash = qobject_cast<Quor_ctrls::TSplashScreenForm *>(w)) {
                line = splash->ProgMon->Model()->index(0, 0).data().toString();
                shot = splash->grab().toImage();
            }
    });
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(552, 398));
    EXPECT_TRUE(line.startsWith("Initialize " + QCoreApplication::applicationName() + " application : "))
        << line.toStdString();
    shot.save(QStringLiteral("plemora-splash.png"));
}
