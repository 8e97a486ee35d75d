#include "IBlockObject.h"
#include "IdleLink.h"
#include "MainThread.h"
#include "QuorAppComponents.h"
#include "QuorData.h"
#include "QuorPool.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "Registry.h"
#include "ServerTrace.h"
#include "TKestraOptions.h"
#include "UDPRingBuffer.h"

#include "NetTestSupport.h"
#include "../diagnostics/CapturedEngineLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <future>
#include <thread>

#include <gtest/gtest.h>

using Kestralib_ns::TDeviceAddr;

namespace {

std::atomic<std::uint32_t> g_tick{200000};
std::uint32_t Tick()
{
    return g_tick.load();
}

// A started server in a folder of its own: registry, log folder, clock and shown messages are the test's.
class ServerStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv(platform::Registry::kRootVariable, m_dir.path().toUtf8());
        logDir = m_dir.path() + QStringLiteral("/logs/");
        ASSERT_TRUE(QDir().mkpath(logDir));
        now = QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5));
        dataCoreUp = Bo_ns::IsQuorDataInitialised();
    }
    void TearDown() override
    {
        server.reset();
        qunsetenv(platform::Registry::kRootVariable);
        // A test that ran the application's start and end took the data core down with it: the
        // next test finds it as this one did.
        if (dataCoreUp && !Bo_ns::IsQuorDataInitialised())
            Bo_ns::InitQuorData();
    }
    bool dataCoreUp = false;
    QuorServer::TEnvironment Env()
    {
        QuorServer::TEnvironment env;
        env.Ticks = &Tick;
        env.ReadDeviceInfo = false;
        env.Now = [this] { return now; };
        env.ShowMessage = [this](std::uint32_t id, const QString &argument) { shown.push_back({id, argument}); };
        env.SetStateFlags = [this](std::uint32_t flags) { stateFlags |= flags; };
        env.IsElevated = [this] { return elevated; };
        env.DefaultLogDir = logDir;
        env.UDP.Port = port;
        env.UDP.AnyAddress = 0x7F000151;
        env.MakeTCP = [](std::uint32_t, const QString &host) -> std::unique_ptr<QuorConnection> {
            if (host == QStringLiteral("127.0.1.99"))
                return nullptr; // nobody answers there
            return std::make_unique<IdleLink>();
        };
        return env;
    }
    // No server, no message shown, an empty log folder.
    void Fresh()
    {
        server.reset();
        shown.clear();
        QDir(logDir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(logDir));
    }
    void Start(const QStringList &arguments = {})
    {
        server = std::make_unique<QuorServer>(Env());
        ASSERT_TRUE(server->Init(arguments));
    }
    void WriteUserValue(const QString &name, const QString &value)
    {
        platform::Registry reg(platform::Registry::Hive::CurrentUser);
        ASSERT_TRUE(reg.openKey(QStringLiteral("\\Software\\Quor\\SERVER"), true));
        reg.writeString(name, value);
    }
    QString ReadUserValue(const QString &name)
    {
        platform::Registry reg(platform::Registry::Hive::CurrentUser, platform::Registry::Access::Read);
        if (!reg.openKey(QStringLiteral("\\Software\\Quor\\SERVER"), false) || !reg.valueExists(name))
            return QString();
        return reg.readString(name);
    }
    QByteArray FileText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList LogFiles() { return QDir(logDir).entryList({QStringLiteral("Quor*.log")}, QDir::Files, QDir::Name); }

    QTemporaryDir m_dir;
    QString logDir;
    QDateTime now;
    std::uint16_t port = [] {
        TestSocket probe(SOCK_DGRAM, 0x7F000151);
        return probe.port;
    }();
    std::vector<std::pair<std::uint32_t, QString>> shown;
    std::uint32_t stateFlags = 0;
    bool elevated = false;
    std::unique_ptr<QuorServer> server;
};

} // namespace

// The server is made before the application's start brings up the data core and goes after its
// end: its block objects (the options) live only from its start to its stop.
TEST_F(ServerStart, TheOptionsLiveFromTheStartToTheStopOnly)
{
    const quint32 before = Bo_ns::IBlockObject::GetInstancesCount();
    server = std::make_unique<QuorServer>(Env());
    EXPECT_EQ(Bo_ns::IBlockObject::GetInstancesCount(), before);
    ASSERT_TRUE(server->Init(QStringList{QStringLiteral("-NOUDP")}));
    EXPECT_GT(Bo_ns::IBlockObject::GetInstancesCount(), before);
    ASSERT_NE(server->GetOptions(), nullptr);
    server->Deinit();
    EXPECT_EQ(Bo_ns::IBlockObject::GetInstancesCount(), before);
}

TEST_F(ServerStart, UDPIsOffOnlyWithTheSwitch)
{
    struct Case
    {
        QStringList arguments;
        bool socket;
    } cases[] = {
        {{}, true},
        {{QStringLiteral("-NOUDP")}, false},
        {{QStringLiteral("/noudp")}, false},
        {{QStringLiteral("-NoUdp")}, false},
        {{QStringLiteral("NOUDP")}, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        Start(c.arguments);
        ASSERT_NE(server->GetUDPRing(), nullptr);
        EXPECT_EQ(server->GetUDPRing()->HasSocket(), c.socket);
        EXPECT_EQ(server->IsUDPEnabled(), c.socket);
        server.reset();
    }
}

TEST_F(ServerStart, DevicesToLogFromTheCommandLine)
{
    struct Case
    {
        QStringList arguments;
        std::vector<std::pair<std::uint32_t, QString>> shown;
        bool logging;
    } cases[] = {
        {{QStringLiteral("--log-ip"), QStringLiteral("127.0.1.82")}, {}, true},
        {{QStringLiteral("-li"), QStringLiteral("127.0.1.82")}, {}, true},
        {{QStringLiteral("-li")}, {{0x80050005, QString()}}, false},
        {{QStringLiteral("-li"), QStringLiteral("300.1.1.1")}, {{0x80050005, QString()}}, false},
        {{QStringLiteral("--log-ip"), QStringLiteral("127.0.1.99")}, {{0xA0050001, QStringLiteral("127.0.1.99")}},
         false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        shown.clear();
        Start(QStringList{QStringLiteral("-NOUDP")} + c.arguments);
        EXPECT_EQ(shown, c.shown);
        TDeviceAddr address;
        address.ConnectionKind = Kestralib_ns::qckFixedIP;
        address.IP = 0x7F000152;
        {
            // Let go before the server, which ends the pools.
            const QuorServer::PoolHandle pool = server->GetPoolByDeviceAddr(address);
            EXPECT_EQ(pool != nullptr, c.logging);
            if (pool)
            {
                EXPECT_EQ(pool->GetLogMode(), lmProtocolOn);
            }
        }
        server.reset();
    }
}

// The texts the server shows by id, as the start registers them (typed from the message table);
// the usage names the program as it is started here, "Kestra".
TEST_F(ServerStart, ShownMessagesHaveTheirTexts)
{
    Start({QStringLiteral("-NOUDP")});
    const struct
    {
        std::uint32_t id;
        const char *text;
    } cases[] = {
        {0xA0050014, "Failed to start Kestra!"},
        {0x80050005, "Usage:\nKestra [-?] [--log-ip <IP address of device to log> [--log-ip ...]]\n\"-?\" shows this "
                     "help\n\"--log-ip\" or \"-li\" switch on protocol for device with following IP address\n\n"
                     "Examples:\nKestra --log-ip 192.168.1.1\nKestra -li 192.168.1.10 -li 192.168.1.20"},
        {0xA0050003, "The log file for this day could not be opened. Continue using \nthe existing one."},
        {0x2005000B, "Protocol is active. Exiting Server stops protocol. Really \nexit?"},
        {0x20050013, "No valid IP address given!"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ServerTrace::Engine().FormatMessageText(c.id),
                  QStringLiteral("%1: ").arg(c.id, 8, 16, QLatin1Char('0')).toUpper() + QString::fromUtf8(c.text));
    }
}

TEST_F(ServerStart, TodaysLogFileIsContinuedAndANewDayStartsANewOne)
{
    elevated = true; // the options (with the file's date) are saved at the end
    platform::Registry::setMachineHiveWritable(true);
    Start({QStringLiteral("-NOUDP")});
    EXPECT_EQ(stateFlags, 0u);
    const QString first = logDir + QStringLiteral("Quor2026-03-14_09-30-05.log");
    EXPECT_EQ(server->GetLogfileName(), first);
    server->Log(QStringLiteral("first line"), false);
    // Later the same day: the same file.
    now = now.addSecs(3600);
    server->Log(QStringLiteral("second line"), false);
    EXPECT_EQ(server->GetLogfileName(), first);

    // The first check after midnight moves to a file named after that moment; the old one says so.
    now = QDateTime(QDate(2026, 3, 15), QTime(0, 0, 7));
    server->Log(QStringLiteral("third line"), false);
    const QString second = logDir + QStringLiteral("Quor2026-03-15_00-00-07.log");
    EXPECT_EQ(server->GetLogfileName(), second);
    server->Log(QStringLiteral("fourth line"), false);
    const QByteArray old = FileText(first);
    EXPECT_TRUE(old.contains("first line\r\n"));
    EXPECT_TRUE(old.contains("second line\r\n"));
    EXPECT_TRUE(old.contains("third line\r\n"));
    EXPECT_TRUE(old.contains("Create a new Log file (" + second.toUtf8() + "), because a new day has started.\r\n"));
    EXPECT_TRUE(old.endsWith(" Logging stopped.\r\n"));
    EXPECT_TRUE(FileText(second).contains("fourth line\r\n"));
    EXPECT_EQ(QFileInfo(second).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A restart on the same day continues the day's file.
    server.reset();
    now = now.addSecs(60);
    Start({QStringLiteral("-NOUDP")});
    EXPECT_EQ(server->GetLogfileName(), second);
    server.reset();
    platform::Registry::setMachineHiveWritable(std::nullopt);
}

TEST_F(ServerStart, ADailyFilePastTenMebibytesIsReplacedAtTheNextLine)
{
    Start({QStringLiteral("-NOUDP")});
    const QString first = server->GetLogfileName();
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.resize(QuorServer::kDailyFileLimit + 1));
    }
    now = now.addSecs(2);
    server->Log(QStringLiteral("next"), false);
    const QString second = logDir + QStringLiteral("Quor2026-03-14_09-30-07.log");
    EXPECT_EQ(server->GetLogfileName(), second);
    EXPECT_TRUE(FileText(second).contains("next\r\n") || FileText(first).contains("next\r\n"));
    EXPECT_FALSE(FileText(second).contains("Create a new Log file"));
}

TEST_F(ServerStart, WithoutDailyFilesAManualSwitchArchivesTheFile)
{
    Start({QStringLiteral("-NOUDP")});
    server->GetOptions()->SetPropUInt32(QStringLiteral("ChangeDaily"), 0);
    ASSERT_TRUE(server->CutLogFile(0, false)); // from the dated file to the one file
    const QString current = logDir + QStringLiteral("Quor.log");
    ASSERT_EQ(server->GetLogfileName(), current);
    server->Log(QStringLiteral("before the switch"), false);

    now = now.addSecs(10);
    ASSERT_TRUE(server->CutLogFile(0, true));
    const QString archive = logDir + QStringLiteral("Quor2026-03-14_09-30-15.log");
    EXPECT_TRUE(FileText(archive).contains("before the switch\r\n"));
    const QByteArray fresh = FileText(current);
    EXPECT_FALSE(fresh.contains("before the switch"));
    EXPECT_TRUE(fresh.contains("Start new Log-file \"" + archive.toUtf8() + "\"\r\n"));
    EXPECT_EQ(server->GetLogfileName(), current);
}

// The file that cannot be opened again (deleted, or replaced by one of somebody else) leaves the
// old stream in use: the archive is made, the message said, and the lines still go somewhere.
TEST_F(ServerStart, AManualSwitchKeepsTheOldStreamWhenTheFileCannotBeOpenedAgain)
{
    struct Case
    {
        const char *name;
        bool replace; // else deleted
    } cases[] = {{"deleted", false}, {"replaced by a file open to others", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        Start({QStringLiteral("-NOUDP")});
        server->GetOptions()->SetPropUInt32(QStringLiteral("ChangeDaily"), 0);
        ASSERT_TRUE(server->CutLogFile(0, false));
        const QString current = logDir + QStringLiteral("Quor.log");
        ASSERT_EQ(server->GetLogfileName(), current);
        server->Log(QStringLiteral("before the switch"), false);
        ASSERT_TRUE(QFile::remove(current));
        if (c.replace) {
            QFile f(current);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("planted\r\n");
            f.close();
            ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
        }

        now = now.addSecs(10);
        EXPECT_TRUE(server->CutLogFile(0, true));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, 0xA0050003u);
        // The archive is the dated file that holds the old lines (the start's own dated file is there too).
        const QString archive =
            logDir + QStringLiteral("Quor") + now.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".log");
        EXPECT_TRUE(FileText(archive).contains("before the switch\r\n"));
        EXPECT_EQ(server->GetLogfileName(), current);
        // The old stream takes the next lines, and a next start opens a file again.
        server->Log(QStringLiteral("after the switch"), false);
        EXPECT_FALSE(FileText(current).contains("after the switch"));
        if (c.replace) {
            EXPECT_EQ(FileText(current), QByteArray("planted\r\n"));
        }
        now = now.addSecs(10);
        server.reset();
        QFile::remove(current);
        Start({QStringLiteral("-NOUDP")});
        server->GetOptions()->SetPropUInt32(QStringLiteral("ChangeDaily"), 0);
        ASSERT_TRUE(server->CutLogFile(0, false));
        server->Log(QStringLiteral("after the restart"), false);
        EXPECT_TRUE(FileText(current).contains("after the restart\r\n"));
    }
}

// A message of the log file's checks waits neither for a worker (a line written on a link's thread
// that finds the new day's file impossible goes on, the message comes on the main thread) nor holds
// the log file's lock while it is shown (another thread's line gets through meanwhile).
TEST_F(ServerStart, ALogFileMessageWaitsForNeitherTheWorkerNorTheLogFilesLock)
{
    struct Case
    {
        const char *name;
        bool worker;
        std::uint32_t message;
    } cases[] = {
        {"a worker's line on a new day without its folder", true, 0xA0050004},
        {"a manual switch whose file went", false, 0xA0050003},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        bool onMainThread = false, lockFree = false;
        std::future<void> other; // waited for at the end: a line held up by the lock ends after it
        QuorServer::TEnvironment env = Env();
        env.ShowMessage = [&](std::uint32_t id, const QString &argument) {
            shown.push_back({id, argument});
            onMainThread = platform::MainThread::isCurrent();
            other = std::async(std::launch::async, [&] { server->Log(QStringLiteral("meanwhile"), true); });
            lockFree = other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        };
        server = std::make_unique<QuorServer>(env);
        ASSERT_TRUE(server->Init({QStringLiteral("-NOUDP")}));
        if (c.worker) {
            ASSERT_TRUE(server->GetOptions()->GetChangeDaily());
            // The next day's file is to go where no folder is.
            ASSERT_TRUE(server->GetOptions()->SetLogDir(m_dir.path() + QStringLiteral("/gone/")));
            now = now.addDays(1);
            std::thread worker([&] { server->Log(QStringLiteral("from a worker"), true); });
            worker.join(); // it never waits for the message
            EXPECT_TRUE(shown.empty());
            ASSERT_TRUE(WaitFor([&] {
                QCoreApplication::processEvents();
                return !shown.empty();
            }));
        } else {
            server->GetOptions()->SetPropUInt32(QStringLiteral("ChangeDaily"), 0);
            ASSERT_TRUE(server->CutLogFile(0, false));
            ASSERT_TRUE(QFile::remove(logDir + QStringLiteral("Quor.log")));
            now = now.addSecs(10);
            server->CutLogFile(0, true);
        }
        if (other.valid())
            other.wait();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, c.message);
        EXPECT_TRUE(onMainThread);
        EXPECT_TRUE(lockFree);
    }
}

TEST_F(ServerStart, APlantedLogFileIsMovedAsideAndNeverWritten)
{
    Start({QStringLiteral("-NOUDP")});
    const QString current = logDir + QStringLiteral("Quor.log");
    const QString victim = logDir + QStringLiteral("victim.txt");
    struct Case
    {
        const char *name;
        bool link; // else a file others may read and write
    } cases[] = {{"a link to another file", true}, {"a file open to others", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the dated file, then plant something under the one file's name.
        server->GetOptions()->SetPropUInt32(QStringLiteral("ChangeDaily"), 1);
        ASSERT_TRUE(server->CutLogFile(0, false));
        ASSERT_NE(server->GetLogfileName(), current);
        QFile::remove(current);
        QFile::remove(current + QStringLiteral(".foreign"));
        {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("victim");
        }
        if (c.link) {
            ASSERT_TRUE(QFile::link(victim, current));
        } else {
            QFile f(current);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("planted\r\n");
            f.close();
            ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
        }

        server->GetOptions()->SetPropUInt32(QStringLiteral("ChangeDaily"), 0);
        ASSERT_TRUE(server->CutLogFile(0, false));
        ASSERT_EQ(server->GetLogfileName(), current);
        server->Log(QStringLiteral("after the switch"), false);
        EXPECT_TRUE(FileText(current).contains("after the switch\r\n"));
        EXPECT_FALSE(QFileInfo(current).isSymLink());
        EXPECT_EQ(QFileInfo(current).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
        EXPECT_EQ(FileText(victim), QByteArray("victim"));
        const QFileInfo aside(current + QStringLiteral(".foreign"));
        EXPECT_TRUE(aside.exists() || aside.isSymLink());
        if (!c.link) {
            EXPECT_EQ(FileText(aside.filePath()), QByteArray("planted\r\n"));
        }
    }
}

TEST_F(ServerStart, AnUnusableLogFolderTurnsFileLoggingOffAndTellsTheWindow)
{
    struct Case
    {
        const char *name;
        QString dir;
    } cases[] = {
        {"relative", QStringLiteral("logs/")},
        {"symbolic link", m_dir.path() + QStringLiteral("/linked/")},
        {"missing", m_dir.path() + QStringLiteral("/missing/")},
    };
    ASSERT_TRUE(QFile::link(logDir, m_dir.path() + QStringLiteral("/linked")));
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            platform::Registry::setMachineHiveWritable(true);
            platform::Registry reg(platform::Registry::Hive::LocalMachine);
            ASSERT_TRUE(reg.openKey(QString::fromUtf16(TKestraOptions::kKeyPath), true));
            reg.writeString(QStringLiteral("LogDir"), c.dir);
            platform::Registry::setMachineHiveWritable(std::nullopt);
        }
        stateFlags = 0;
        Start({QStringLiteral("-NOUDP")});
        EXPECT_EQ(stateFlags, QuorServer::kProtoFailedFileAccess);
        EXPECT_FALSE(server->GetOptions()->GetFileLog());
        server.reset();
        EXPECT_TRUE(LogFiles().isEmpty());
    }
}

TEST_F(ServerStart, OldLogFilesGoDayByDayUntilADayWithout)
{
    Start({QStringLiteral("-NOUDP")});
    server->GetOptions()->SetPropUInt32(QStringLiteral("KeepLast"), 1);
    server->GetOptions()->SetPropUInt32(QStringLiteral("KeepLastDays"), 5);
    const QStringList old = {QStringLiteral("Quor2026-03-09_10-00-00.log"), QStringLiteral("Quor2026-03-08_10-00-00.log"),
                             QStringLiteral("Quor2026-03-08_11-00-00.log"), QStringLiteral("Quor2026-03-07_10-00-00.log"),
                             QStringLiteral("Quor2026-03-05_10-00-00.log")};
    for (const QString &name : old)
    {
        QFile f(logDir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    server->GetMemoLog(nullptr, true);
    server->DeleteOldLogFiles();
    // Each removal is written into the log, after the time, with the text of the periodic work.
    QStringList lines;
    server->GetMemoLog(&lines, true);
    QStringList removed;
    for (const QString &line : lines)
        if (line.contains(QStringLiteral("due to the logging options"), Qt::CaseInsensitive))
            removed << line.section(QLatin1Char(' '), 2); // after the date and the time
    removed.sort();
    QStringList expected;
    for (const char *name : {"Quor2026-03-07_10-00-00.log", "Quor2026-03-08_10-00-00.log", "Quor2026-03-08_11-00-00.log"})
        expected << QStringLiteral("KESTRA: due to the logging options, the log file ") + logDir +
                        QString::fromLatin1(name) + QStringLiteral(" has been removed");
    EXPECT_EQ(removed, expected);
    const QStringList left = LogFiles();
    EXPECT_TRUE(left.contains(QStringLiteral("Quor2026-03-09_10-00-00.log"))); // five days: kept
    EXPECT_FALSE(left.contains(QStringLiteral("Quor2026-03-08_10-00-00.log")));
    EXPECT_FALSE(left.contains(QStringLiteral("Quor2026-03-08_11-00-00.log")));
    EXPECT_FALSE(left.contains(QStringLiteral("Quor2026-03-07_10-00-00.log")));
    EXPECT_TRUE(left.contains(QStringLiteral("Quor2026-03-05_10-00-00.log"))); // after a day without files

    // Once an hour only.
    QFile again(logDir + QStringLiteral("Quor2026-03-08_12-00-00.log"));
    ASSERT_TRUE(again.open(QIODevice::WriteOnly));
    again.close();
    g_tick += 3599999;
    server->DeleteOldLogFiles();
    EXPECT_TRUE(QFile::exists(again.fileName()));
    g_tick += 2;
    server->DeleteOldLogFiles();
    EXPECT_FALSE(QFile::exists(again.fileName()));
}

TEST(LogFileNames, NamesByTheStoredDate)
{
    TKestraOptions options;
    const QDateTime morning(QDate(2026, 3, 14), QTime(9, 30, 5));
    EXPECT_EQ(QuorServer::MakeLogFileName(nullptr, morning, false, false), QStringLiteral("Quor.log"));
    EXPECT_EQ(QuorServer::MakeLogFileName(&options, QDateTime(), false, false), QStringLiteral("Quor.log"));
    EXPECT_EQ(QuorServer::MakeLogFileName(&options, morning, false, true), QStringLiteral("Quor2026-03-14*.log"));
    EXPECT_EQ(QuorServer::MakeLogFileName(&options, morning, false, false),
              QStringLiteral("Quor2026-03-14_09-30-05.log"));
    EXPECT_EQ(QuorServer::MakeLogFileName(&options, morning.addSecs(7200), false, false),
              QStringLiteral("Quor2026-03-14_09-30-05.log")); // the same day keeps its name
    EXPECT_EQ(QuorServer::MakeLogFileName(&options, morning.addSecs(7200), true, false),
              QStringLiteral("Quor2026-03-14_11-30-05.log"));
    EXPECT_EQ(QuorServer::MakeLogFileName(&options, morning.addDays(1), false, false),
              QStringLiteral("Quor2026-03-15_09-30-05.log"));
}

TEST_F(ServerStart, TheDeviceListIsSavedAndRestored)
{
    // By hand, as the list stands in the store: serial, log mode, level, IP, known flag, kind, COM number.
    WriteUserValue(QStringLiteral("LogDevice3"), QStringLiteral("0x00012345; 2; 0; 192.168.1.5; 0; 2; 255"));
    WriteUserValue(QStringLiteral("LogDevice4"), QStringLiteral("garbage"));
    {
        platform::Registry::setMachineHiveWritable(true);
        platform::Registry reg(platform::Registry::Hive::LocalMachine);
        ASSERT_TRUE(reg.openKey(QString::fromUtf16(TKestraOptions::kKeyPath), true));
        reg.writeString(QStringLiteral("RestoreLogging"), QStringLiteral("1"));
        platform::Registry::setMachineHiveWritable(std::nullopt);
    }
    Start({QStringLiteral("-NOUDP")});
    std::vector<QuorServer::PoolHandle> pools;
    server->GetPoolsBySN(0x12345, pools);
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0]->GetName(), QStringLiteral("192.168.1.5"));
    EXPECT_EQ(pools[0]->GetLogMode(), lmProtocolOn);
    EXPECT_TRUE(server->GetIsLoggingActive());

    server->Deinit();
    EXPECT_EQ(ReadUserValue(QStringLiteral("LogDevice0")), QStringLiteral("0x00012345; 2; 0; 192.168.1.5; 0; 2; 0"));
    EXPECT_TRUE(ReadUserValue(QStringLiteral("LogDevice3")).isEmpty());
    EXPECT_TRUE(ReadUserValue(QStringLiteral("LogDevice4")).isEmpty());
}

TEST_F(ServerStart, PeriodicWorkTellsTheWindowWithoutForcing)
{
    Start({QStringLiteral("-NOUDP")});
    std::vector<bool> notes;
    server->SetDevicesChanged([&](bool force) { notes.push_back(force); });
    server->PeriodicWork();
    EXPECT_EQ(notes, std::vector<bool>{false});
    EXPECT_FALSE(server->GetIsLoggingActive());
}

// The core is the server program's application object: its own component "KestraApp" follows
// "QuorApp", the application's start starts the core with the environment's command line, and the
// shut-down stops it (its pools and links end) before the application's own part.
TEST_F(ServerStart, TheCoreIsTheApplicationAndItsStartAndStopRunTheCore)
{
    QuorServer::TEnvironment env = Env();
    env.Arguments = QStringList{QStringLiteral("/noudp"), QStringLiteral("-li"), QStringLiteral("127.0.1.82")};
    server = std::make_unique<QuorServer>(env);
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), server.get());
    EXPECT_EQ(server->GetService(QuorServer::kComponentID, false), server.get());
    EXPECT_EQ(server->kComponentID, QUuid(QStringLiteral("{42822A87-D8DC-47E4-A3C7-FB512DD71A46}")));
    EXPECT_EQ(QString::fromUtf16(QuorServer::kComponentName), QStringLiteral("KestraApp"));
    server->ReleaseService(server.get(), QuorServer::kComponentID);

    // Only the start of its own id starts the core.
    EXPECT_TRUE(server->Init(server.get(), Quorapp::CID_QuorApp));
    EXPECT_TRUE(server->GetLogfileName().isEmpty());
    EXPECT_TRUE(server->Exit(server.get(), Quorapp::CID_QuorApp));

    ASSERT_TRUE(server->StartUp());
    EXPECT_FALSE(server->IsUDPEnabled());
    EXPECT_EQ(server->GetLogfileName(), logDir + QStringLiteral("Quor2026-03-14_09-30-05.log"));
    TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckFixedIP;
    address.IP = 0x7F000152;
    {
        // Let go before the shut-down, which ends the pools.
        const QuorServer::PoolHandle pool = server->GetPoolByDeviceAddr(address);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->GetLogMode(), lmProtocolOn);
    }
    // A start by name finds the core started and leaves it as it is.
    EXPECT_TRUE(server->StartComponent(QStringLiteral("kestraapp")));
    EXPECT_EQ(server->PoolCountNow(), 1);

    server->ShutDown();
    EXPECT_EQ(server->PoolCountNow(), 0);
    EXPECT_EQ(server->GetUDPRing(), nullptr);
    EXPECT_EQ(server->GetHandle(), nullptr); // the application's own part stopped too
    server.reset();
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), nullptr);
    Bo_ns::InitQuorData(); // the application's stop ended the data core the tests run on
}

TEST_F(ServerStart, TheModeGoesToTheApplicationUnchanged)
{
    server = std::make_unique<QuorServer>(Env());
    EXPECT_TRUE(server->SetQuorMode(3));
    EXPECT_EQ(server->GetQuorMode(), 3);
    EXPECT_FALSE(server->SetQuorMode(3)); // no change
    EXPECT_TRUE(server->SetQuorMode(-7));
    EXPECT_EQ(server->GetQuorMode(), -7);
}

// The process's one core: made by the first of several threads that ask at once, only when the
// process has no application object yet, and deleted again by DestroyServerApp.
TEST_F(ServerStart, TheProcessHasOneCoreMadeOnlyWithoutAnotherApplication)
{
    ASSERT_EQ(Quorapp::GetProcessQuorApp(), nullptr);
    {
        Quorapp::TQuorAppBase other;
        EXPECT_TRUE(QuorServer::EnsureServerApp(Env()));
        EXPECT_EQ(Quorapp::GetProcessQuorApp(), &other);
        EXPECT_FALSE(QuorServer::DestroyServerApp());
        EXPECT_EQ(Quorapp::GetProcessQuorApp(), &other);
    }

    QuorServer::TEnvironment env = Env();
    env.DefaultLogDir = logDir + QStringLiteral("instance/");
    ASSERT_TRUE(QDir().mkpath(env.DefaultLogDir));
    ASSERT_TRUE(QuorServer::EnsureServerApp(env));
    auto *core = dynamic_cast<QuorServer *>(Quorapp::GetProcessQuorApp());
    ASSERT_NE(core, nullptr);
    std::vector<QuorServer *> seen(8);
    {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&seen, i] { seen[i] = QuorServer::Instance(); });
        for (std::thread &t : threads)
            t.join();
    }
    for (QuorServer *s : seen)
        EXPECT_EQ(s, core);
    // A second ensure keeps the core and its environment.
    EXPECT_TRUE(QuorServer::EnsureServerApp(Env()));
    EXPECT_EQ(QuorServer::Instance(), core);
    ASSERT_TRUE(core->Init(QStringList{QStringLiteral("-NOUDP")}));
    EXPECT_TRUE(core->GetLogfileName().startsWith(logDir + QStringLiteral("instance/")));

    EXPECT_TRUE(QuorServer::DestroyServerApp());
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), nullptr);
    EXPECT_TRUE(QuorServer::DestroyServerApp()); // nothing left to delete
}

// The server traces the mode it reads at the start of "QuorApp" and every change of it, and an
// expert mode leaves a lock file under the application's lock-file name while the server lives.
TEST_F(ServerStart, AnExpertModeIsTracedAndLeavesALockFileUntilTheEnd)
{
    {
        platform::Registry reg(platform::Registry::Hive::CurrentUser);
        ASSERT_TRUE(reg.openKey(QString::fromUtf16(Quorapp::TQuorAppBase::kModeKeyPath), true));
        reg.writeString(QString::fromUtf16(Quorapp::TQuorAppBase::kModeValueName), QStringLiteral("ZORBEX"));
    }
    CapturedEngineLog log(&ServerTrace::SetEngine, 0x3FFFFF0F);
    server = std::make_unique<QuorServer>(Env());
    const QString lockFile = server->GetLockFileName();
    ASSERT_TRUE(lockFile.endsWith(QStringLiteral(".lock")));
    EXPECT_FALSE(QFile::exists(lockFile));
    ASSERT_TRUE(server->Init(server.get(), Quorapp::CID_QuorApp));
    EXPECT_EQ(server->GetQuorMode(), 2);
    EXPECT_TRUE(log.has(QStringLiteral("TQuorAppBase::SetQuorMode - Changed from Old: 0 to New: 2"))) << log.dump();
    EXPECT_TRUE(log.has(QStringLiteral("TQuorAppBase::InitQuorMode - QuorMode: 2"))) << log.dump();
    EXPECT_TRUE(QFile::exists(lockFile));

    // No change, no line; back to 0 the file stays until the end.
    EXPECT_FALSE(server->SetQuorMode(2));
    EXPECT_EQ(log.count(QStringLiteral("Changed from Old")), 1);
    EXPECT_TRUE(server->SetQuorMode(0));
    EXPECT_TRUE(log.has(QStringLiteral("TQuorAppBase::SetQuorMode - Changed from Old: 2 to New: 0")));
    EXPECT_TRUE(QFile::exists(lockFile));
    server->Exit(server.get(), Quorapp::CID_QuorApp);
    server.reset();
    EXPECT_FALSE(QFile::exists(lockFile));
}

// In the normal mode no lock file is made.
TEST_F(ServerStart, TheNormalModeMakesNoLockFile)
{
    server = std::make_unique<QuorServer>(Env());
    const QString lockFile = server->GetLockFileName();
    ASSERT_TRUE(server->Init(server.get(), Quorapp::CID_QuorApp));
    EXPECT_EQ(server->GetQuorMode(), 0);
    EXPECT_FALSE(QFile::exists(lockFile));
    server->Exit(server.get(), Quorapp::CID_QuorApp);
}
