#include "CapturedServerLog.h"
#include "DataCoreRevision.h"
#include "Exception.h"
#include "FormTestSupport.h"
#include "KestraMain.h"
#include "TKestraCommandLine.h"
#include "TKestraSingleInstance.h"
#include "TQuorAppBase.h"
#include "TQuorMessagePresenter.h"
#include "QuorTestPaths.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

TEST(KestraCommandLine, HelpIsAnyPieceOfTheHelpText)
{
    struct Case
    {
        const char *argument;
        bool help;
    } cases[] = {
        {"-?", true},    {"/?", true},     {"/help", true},  {"--help", true}, {"help", true},
        {"-h", true},    {"-help", true},  {"?", true},      {"", false},      {"-x", false},
        {"HELP", false}, {"--helpme", false}, {"-li", false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(TKestraCommandLine::IsHelpArgument(QString::fromLatin1(c.argument)), c.help);
        EXPECT_EQ(TKestraCommandLine::HelpRequestCount({QStringLiteral("-li"), QString::fromLatin1(c.argument)}),
                  c.help ? 1 : 0);
    }
}

TEST(KestraCommandLine, NoHideIsAWholeArgumentInAnyCase)
{
    struct Case
    {
        QStringList arguments;
        bool noHide;
    } cases[] = {
        {{QStringLiteral("NOHIDE")}, true},
        {{QStringLiteral("-Embedding"), QStringLiteral("nohide")}, true},
        {{QStringLiteral("-NOHIDE")}, false},
        {{QStringLiteral("NOHIDEX")}, false},
        {{}, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(TKestraCommandLine::HasNoHide(c.arguments), c.noHide);
    }
}

TEST(KestraSingleInstance, OneHolderAtATimeAndFreeAfterRelease)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TKestraSingleInstance first(dir.path());
    TKestraSingleInstance second(dir.path());
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Acquire()); // holding it already
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.AlreadyRunning());
    first.Release();
    first.Release(); // a second release only finds nothing
    EXPECT_TRUE(second.Acquire());
    EXPECT_FALSE(second.AlreadyRunning());
    EXPECT_TRUE(second.LockPath().endsWith(QStringLiteral(
        "/QuorCommunicationServerSingleInstanceMutex_KestraIntfV3.lock")));
}

// The release says how it went: only the thread that took the lock gives it up, and a second
// release finds nothing to give.
TEST(KestraSingleInstance, AReleaseIsLoggedAndOnlyTheTakingThreadMayRelease)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CapturedServerLog log;
    TKestraSingleInstance lock(dir.path());
    EXPECT_FALSE(lock.Release()); // nothing taken yet
    ASSERT_TRUE(lock.Acquire());
    bool fromWorker = true;
    std::thread([&] { fromWorker = lock.Release(); }).join();
    EXPECT_FALSE(fromWorker);
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_TRUE(lock.Release());
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_FALSE(lock.Release());
    const QStringList lines = log.matching(QStringLiteral("QuorServer::ReleaseSingleInstanceMutex - "));
    const QStringList expected = {
        QStringLiteral("Got NO handle for SingleInstanceMutex !!!"),
        QStringLiteral("Failed to release SingleInstanceMutex, Not called from mutex owner thread!!!"),
        QStringLiteral("SingleInstanceMutex released successfully"),
        QStringLiteral("Got NO handle for SingleInstanceMutex !!!"),
    };
    ASSERT_EQ(lines.size(), expected.size()) << lines.join('\n').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral("QuorServer::ReleaseSingleInstanceMutex - ") + expected[i]))
            << lines[i].toStdString();
}

TEST(KestraSingleInstance, AnUnusableFolderIsNotTakenForARunningServer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TKestraSingleInstance lock(dir.path() + QStringLiteral("/missing"));
    EXPECT_FALSE(lock.Acquire());
    EXPECT_FALSE(lock.AlreadyRunning());
}

namespace {

// The program's entry run in this process with the arguments given, its lock folder inside the
// test's folder and its message forms recorded instead of shown; what the entry changes of the
// process is put back afterwards.
class KestraEntry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        app = &ServerTestApp();
        savedRoot = qgetenv("QUOR_RPC_ROOT");
        qputenv("QUOR_RPC_ROOT", dir.path().toLocal8Bit());
        savedName = QCoreApplication::applicationName();
        savedQuit = QApplication::quitOnLastWindowClosed();
        savedRevision = Bo_ns::DataCoreRevision();
        savedPresenter = Quorinfo_ns::MessagePresenter();
        Quorinfo_ns::TQuorMessagePresenter recorder;
        recorder.ShowForm = [this](int, const QString &text, std::uint32_t id, const QString &) {
            shown.push_back({id, text});
            return 1;
        };
        recorder.ShowSimpleBox = [this](const QString &, const QString &text) { boxes.push_back(text); };
        Quorinfo_ns::SetMessagePresenter(recorder);
    }
    void TearDown() override
    {
        Quorinfo_ns::SetMessagePresenter(savedPresenter);
        Bo_ns::SetDataCoreRevision(savedRevision);
        QApplication::setQuitOnLastWindowClosed(savedQuit);
        QCoreApplication::setApplicationName(savedName);
        if (savedRoot.isNull())
            qunsetenv("QUOR_RPC_ROOT");
        else
            qputenv("QUOR_RPC_ROOT", savedRoot);
    }
    int Run(const QStringList &arguments,
            const std::function<void(TQuorCommunicationServer::TEnvironment &)> &adjust = {})
    {
        return KestraMain(*app, arguments, adjust);
    }
    std::vector<std::uint32_t> ShownIDs() const
    {
        std::vector<std::uint32_t> ids;
        for (const auto &message : shown)
            ids.push_back(message.first);
        return ids;
    }

    QTemporaryDir dir;
    QApplication *app = nullptr;
    std::vector<std::pair<std::uint32_t, QString>> shown;
    QStringList boxes;

private:
    QByteArray savedRoot;
    QString savedName;
    bool savedQuit = true;
    Bo_ns::TDataCoreRevision savedRevision = Bo_ns::TDataCoreRevision::Server;
    Quorinfo_ns::TQuorMessagePresenter savedPresenter;
};

constexpr std::uint32_t kUsage = 0x80050005;

} // namespace

// A second instance shows the usage for each help argument before it finds the lock taken, and
// then ends with 0 (the automation start keeps the update check, which looks at running servers,
// out of this process).
TEST_F(KestraEntry, ASecondInstanceShowsTheUsageForEachHelpArgumentAndEnds)
{
    TKestraSingleInstance first; // where the entry looks for it
    ASSERT_TRUE(first.Acquire());
    ASSERT_TRUE(first.LockPath().startsWith(dir.path()));
    EXPECT_EQ(Run({QStringLiteral("-Embedding"), QStringLiteral("-?"), QStringLiteral("NOUDP"),
                   QStringLiteral("--help")}),
              0);
    EXPECT_EQ(ShownIDs(), (std::vector<std::uint32_t>{kUsage, kUsage}));
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown[0].second.startsWith(QStringLiteral("Usage:\nKestra [-?] [--log-ip <IP address of device to log>")))
        << shown[0].second.toStdString();
    // No help argument, no usage.
    shown.clear();
    EXPECT_EQ(Run({QStringLiteral("-Embedding"), QStringLiteral("NOUDP")}), 0);
    EXPECT_TRUE(shown.empty());
}

// An exception out of the making of the window or out of the message loop is shown; the window
// goes, the instance is released and the entry returns the exit code.
TEST_F(KestraEntry, AnExceptionOfTheWindowOrItsLoopIsShownAndTheInstanceGoes)
{
    struct Case
    {
        const char *name;
        std::function<bool()> makeCore;
        bool throwFromAnEvent;
        const char *shown;
    } cases[] = {
        {"making the window", []() -> bool { throw platform::Exception(QStringLiteral("no core here")); }, false,
         "no core here"},
        {"an event of the loop", [] { return false; }, true, "an event failed"},
    };
    // Without a server core there is no exception event: the loop ends with the exception.
    const auto savedEvent = std::exchange(Quorapp::TQuorAppBase::AppExceptionEvent(), nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const int rc = Run({QStringLiteral("-Embedding"), QStringLiteral("NOUDP")},
                           [&c](TQuorCommunicationServer::TEnvironment &env) {
                               env.MakeCore = c.makeCore;
                               env.StartAutomation = false;
                               env.StartOptionsChannel = false;
                               env.UseTray = false;
                               if (c.throwFromAnEvent)
                                   QTimer::singleShot(0, [] { throw std::runtime_error("an event failed"); });
                           });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(boxes, QStringList{QString::fromLatin1(c.shown)});
        TKestraSingleInstance probe; // where the entry took it
        EXPECT_TRUE(probe.Acquire()) << "the instance was released";
    }
    Quorapp::TQuorAppBase::AppExceptionEvent() = savedEvent;
}

// The options process answers a help argument too, before it looks for its form.
TEST_F(KestraEntry, AnOptionsProcessShowsTheUsageBeforeItLooksForItsForm)
{
    EXPECT_EQ(Run({QStringLiteral("-showoptions"), QStringLiteral("-optionsform:Network"), QStringLiteral("/?")}), 0);
    EXPECT_EQ(ShownIDs(), std::vector<std::uint32_t>{kUsage});
}

namespace {

// The program with its registry, runtime folder and home inside the test's folder.
QProcessEnvironment ProgramEnvironment(const QTemporaryDir &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUOR_REGISTRY_ROOT"), dir.path() + QStringLiteral("/registry"));
    env.insert(QStringLiteral("QUOR_RPC_ROOT"), dir.path() + QStringLiteral("/run"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path() + QStringLiteral("/run"));
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.path() + QStringLiteral("/state"));
    return env;
}

// How long a start of the program may take on a loaded machine.
constexpr int kStartLimitMs = 60000;

} // namespace

TEST(KestraProgram, ASecondInstanceEndsWithZeroAndTheFirstKeepsRunning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // NOUDP: the test's servers stay off the broadcast port.
    QProcess first;
    first.setProcessEnvironment(ProgramEnvironment(dir));
    first.start(QStringLiteral(KESTRA_PROGRAM), {QStringLiteral("NOUDP")});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first serves its automation endpoint after it took the lock, and then the options
    // process's channel: wait for both, bounded generously (a loaded machine starts slowly, and a
    // server started by hand first gives other server programs up to five seconds to end).
    const QString endpoint = dir.path() + QStringLiteral("/run/quor-rpc/kestra");
    const QString optionsChannel = dir.path() + QStringLiteral("/run/quor-rpc/kestra-remote");
    QElapsedTimer clock;
    clock.start();
    while ((!QFileInfo::exists(endpoint) || !QFileInfo::exists(optionsChannel)) &&
           first.state() == QProcess::Running && clock.elapsed() < kStartLimitMs)
        first.waitForFinished(50);
    ASSERT_TRUE(QFileInfo::exists(endpoint)) << first.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(optionsChannel));
    TKestraSingleInstance probe(dir.path() + QStringLiteral("/run/quor-rpc"));
    EXPECT_FALSE(probe.Acquire());
    EXPECT_TRUE(probe.AlreadyRunning());
    QProcess second;
    second.setProcessEnvironment(ProgramEnvironment(dir));
    second.start(QStringLiteral(KESTRA_PROGRAM), {QStringLiteral("NOUDP")});
    ASSERT_TRUE(second.waitForFinished(kStartLimitMs));
    const int secondCode = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
    EXPECT_EQ(secondCode, 0);
    // Started by hand, it says why it ends.
    EXPECT_TRUE(second.readAllStandardError().contains("a Kestra of this user is running already"));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(10000);
}

TEST(KestraProgram, WithoutAPrivateFolderForItsLockItEndsWithAVisibleError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The socket folder exists but others may enter it: neither lock nor endpoint may go there.
    const QString folder = dir.path() + QStringLiteral("/run/quor-rpc");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
    QProcess kestra;
    kestra.setProcessEnvironment(ProgramEnvironment(dir));
    kestra.start(QStringLiteral(KESTRA_PROGRAM), {QStringLiteral("NOUDP")});
    ASSERT_TRUE(kestra.waitForStarted(10000));
    // It shows its error (and waits for it to be read) or has ended: it never runs on.
    QByteArray errors;
    QElapsedTimer clock;
    clock.start();
    while (!errors.contains("Kestra cannot start") && kestra.state() == QProcess::Running &&
           clock.elapsed() < kStartLimitMs) {
        kestra.waitForReadyRead(50);
        errors += kestra.readAllStandardError();
    }
    errors += kestra.readAllStandardError();
    EXPECT_TRUE(errors.contains("Kestra cannot start")) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/kestra")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/") + QString::fromLatin1(TKestraSingleInstance::kName) +
                                   QStringLiteral(".lock")));
    if (kestra.state() != QProcess::Running) {
        EXPECT_EQ(kestra.exitCode(), 1);
    }
    kestra.kill();
    kestra.waitForFinished(10000);
}

TEST(KestraProgram, AnOptionsProcessForNoKnownFormEndsAtOnceWithZero)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess options;
    QProcessEnvironment env = ProgramEnvironment(dir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    options.setProcessEnvironment(env);
    options.start(QStringLiteral(KESTRA_PROGRAM), {QStringLiteral("-showoptions"), QStringLiteral("-optionsform:Network")});
    ASSERT_TRUE(options.waitForFinished(20000));
    EXPECT_EQ(options.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(options.exitCode(), 0);
}
