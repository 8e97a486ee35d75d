#include "AppTestSupport.h"
#include "ClassParamDefiners.h"
#include "IQuorExpressionEvaluator.h"
#include "KRXMLObject.h"
#include "TProgressMonTreeFrm.h"
#include "TSplashScreenForm.h"
#include "Korrin5.h"
#include "TKRMainForm.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorPropertySource.h"
#include "QuorXMLObjectDef.h"
#include "TKRApplication.h"
#include "TQuorInfoFormatter.h"
#include "TQuorAppBase.h"
#include "TFrameRegistry.h"
#include "TempRegistry.h"
#include "ThreadName.h"
#include "TraceRecorder.h"
#include "QuorTestPaths.h"

#include <QFile>
#include <QImage>
#include <QStandardItemModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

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
    // The entry registers the program's frames for the rest of the process: the tests after this
    // one in the same process find the registry as it was.
    const QString programFrames[] = {QStringLiteral("TTreeFrm"),           QStringLiteral("TWizardFrm"),
                                     QStringLiteral("TWizKRMonitoringFrm"), QStringLiteral("TWizKRSysSettingsFrm"),
                                     QStringLiteral("TWizKRTalkbackFrm"),   QStringLiteral("TIOConfigFrm"),
                                     QStringLiteral("TWizKRHardwareFrm"),   QStringLiteral("TWizKRIOConfigFrm")};
    std::vector<QString> added;
    for (const QString &frame : programFrames)
        if (!TFrameRegistry::IsRegistered(frame))
            added.push_back(frame);
    const int result = KorrinMain(*static_cast<TKRApplication *>(qApp));
    for (const QString &frame : added)
        TFrameRegistry::Unregister(frame);
    return result;
}

// The attributes of a property's XML definition.
class TXMLAttributes final : public Bo_ns::IQuorPropertySource
{
public:
    explicit TXMLAttributes(std::map<QString, QString> values) : m_values(std::move(values)) {}
    bool HasValue(const QString &name) const override { return m_values.count(name) > 0; }
    bool GetBool(const QString &) const override { return true; }
    qint32 GetInt(const QString &name) const override { return HasValue(name) ? m_values.at(name).toInt() : 1; }
    QString GetText(const QString &name) const override { return HasValue(name) ? m_values.at(name) : QString(); }
    bool SetSubItemText(const QString &, const QString &) const override { return false; }

private:
    std::map<QString, QString> m_values;
};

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
            // The program's own forms by their class, the empty stand-ins by their name.
            seenInLoop << w->objectName() << QString::fromLatin1(w->metaObject()->className());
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
        if ((id == 0x105 || id == 0x103) && !text.startsWith(u"BF32 - ") // the start's reads log too
            && !text.startsWith(u"TKRMainForm::AppEvents")) // whenever the window system activates it
            order << (text.startsWith(u"Screen size: ") ? QStringLiteral("Screen size") : text.section(u'(', 0, 0));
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
        "Screen size", // the main window's start-up: the screen and its one monitor
        "Monitor 0 ",
        "TKR5App::Init end",
        "Startup component QuorKRGUIApp finished, Result=1",
        "Startup component QuorSvcDialogs begin",
        "Startup component QuorSvcDialogs finished, Result=1",
        "Startup IQuorApp",
        "TKRMainForm::FormShow - Bring to front done.",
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
    // The device error texts are looked for beside the program once; the test program has none.
    EXPECT_EQ(std::count(trace.lines.begin(), trace.lines.end(),
                         QPair<quint32, QString>(0x4003, QStringLiteral("No err.err file available!"))),
              1);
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

// A value of an XML-defined class made while the program runs, as the class
// registry makes it for a property whose definition assigns to it: the seed
// database's class gives its properties and their defaults, and the
// assignment takes effect. Both need what the program's own start sets up.
TEST(ProgramEntry, XMLDefinedObjectsTakeTheirDefaultsAndAssignmentsInTheRunningProgram)
{
    TempRegistry registry;
    Bo_ns::IQuorExpressionEvaluator *before = Bo_ns::IQuorExpressionEvaluator::Installed();
    Bo_ns::IQuorExpressionEvaluator::Install(nullptr); // the start installs its own
    bool made = false;
    quint32 points = 0;
    quint32 intention = 0;
    quint32 untouched = 0;
    const int result = RunProgram([&] {
        Krd_ns::TQuorXMLObjectDef font(QStringLiteral("CLASS_KR5_FONT"), Krd_ns::TKRXMLObject::ClassID());
        TXMLAttributes attributes(std::map<QString, QString>{{QStringLiteral("Value"), QStringLiteral("$Points:12")}});
        auto *info = new Bo_ns::TQuorClassInfo(Krd_ns::TKRXMLObject::ClassID());
        Krd_ns::DefineIndexedValue(&font, 0, &attributes, info);
        std::unique_ptr<Bo_ns::IQuorClass> object(
            Bo_ns::GetQuorClassBroker()->CreateObject(Krd_ns::TKRXMLObject::ClassID(), nullptr, info));
        auto *value = dynamic_cast<Krd_ns::TKRXMLObject *>(object.get());
        made = value && value->HasProperty(QStringLiteral("Points"), false);
        if (!made)
            return;
        points = value->GetPropUInt32(QStringLiteral("Points"));
        intention = value->GetPropUInt32(QStringLiteral("Intention"));
        untouched = value->GetPropUInt32(QStringLiteral("Flags"));
    });
    Bo_ns::IQuorExpressionEvaluator::Install(before);
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(made) << "no class CLASS_KR5_FONT in the running program's database";
    EXPECT_EQ(points, 12u);
    // "Intention" is bits 1 to 3 of "Flags" with the default 1; "Fixed", bit 0, is 0.
    EXPECT_EQ(intention, 1u);
    EXPECT_EQ(untouched, 2u);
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
