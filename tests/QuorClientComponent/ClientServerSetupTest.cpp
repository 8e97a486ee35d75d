// Connecting to the server: the version check, installation and update from the installer's copy,
// the install places and the update lock.
#include "ClientFixture.h"
#include "FakeInstaller.h"
#include "TKestraUpdateLock.h"
#include "../diagnostics/CapturedEngineLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

#include <sys/stat.h>

namespace Quorcc_test {
namespace {

const QByteArray kProgram("#!server-program-bytes");
constexpr std::uint32_t kRequired = 0x03001100;

QByteArray Digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ServerSetup : public ClientFixture
{
protected:
    // The scripted server, an installer carrying kProgram, places under a folder of the test
    // (not counted as temporary) and a registration that the test scripts.
    std::unique_ptr<TQuorCommunicationClient> Connect(bool serverUp)
    {
        TKestraServerAccess access = Access(serverUp);
        access.Installer = [this]() -> Inst_ns::IQuorInstaller * { return &m_installer; };
        access.ExpectedDigest = [this](std::uint32_t id) { return id == 1 ? m_digest : QByteArray(); };
        access.Register = [this](const QString &program) {
            m_registered.push_back(program);
            if (m_onRegister)
                m_onRegister();
            if (!m_registers)
                return false;
            *m_up = true;
            m_s->version = m_versionAfterRegistration;
            m_registeredPath = program;
            return true;
        };
        access.RegisteredPath = [this] { return m_registeredPath; };
        access.TempDirectory = m_tempDirectory;
        access.AppDirectory = m_lockDir.path() + QStringLiteral("/app");
        QDir().mkpath(access.AppDirectory);
        auto c = std::make_unique<TQuorCommunicationClient>(nullptr, access);
        c->UseInternalTimer = false;
        c->ShowUserMessage = [this](std::uint32_t id, const QString &) { m_shown.push_back(id); };
        return c;
    }
    QString AppProgram() const { return m_lockDir.path() + QStringLiteral("/app/Kestra"); }
    QString UserProgram() const { return m_lockDir.path() + QStringLiteral("/user/Kestra"); }

    FakeInstaller m_installer{kProgram, kRequired};
    QByteArray m_digest = Digest(kProgram);
    bool m_registers = true;
    std::uint32_t m_versionAfterRegistration = kRequired;
    QString m_registeredPath;
    std::vector<QString> m_registered;
    std::function<void()> m_onRegister;
    QString m_tempDirectory = QStringLiteral("/nonexistent-temp");
};

// The constructor connects before a test can record messages: the client reports through its
// status; tests that need the messages connect again.
TEST_F(ServerSetup, ACurrentServerIsUsedAsItIs)
{
    m_s->version = 0x03001141; // newer
    auto c = Connect(true);
    EXPECT_EQ(c->PackedServerVersion(), kRequired);
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_TRUE(c->HasServer());
    EXPECT_TRUE(m_registered.empty());
    EXPECT_FALSE(QFile::exists(AppProgram()));
    EXPECT_TRUE(c->ServerMachine.isEmpty()) << "no computer name is taken";
    EXPECT_EQ(m_s->CallsOf(Disp::KestraCommand), 1) << "the server's location";
    EXPECT_EQ(m_s->CallsOf(Disp::GetVersion), 1);
}

TEST_F(ServerSetup, NoServerInstallsTheCarriedProgramAndRegistersIt)
{
    auto c = Connect(false);
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_TRUE(c->HasServer());
    ASSERT_EQ(m_registered, std::vector<QString>{UserProgram()}) << "no registration yet: the user's folder";
    EXPECT_EQ(Read(UserProgram()), kProgram);
    EXPECT_FALSE(QFile::exists(AppProgram())) << "nothing beside the program";
    EXPECT_EQ(QFile::permissions(UserProgram()) & (QFileDevice::ExeOwner | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::ExeOwner) << "runnable by its user only";
    EXPECT_EQ(m_s->created, 2) << "tried, installed, created again";
}

TEST_F(ServerSetup, InstallationRefusesAProgramThatTheManifestDoesNotName)
{
    m_digest = Digest("another program");
    auto c = Connect(false);
    EXPECT_EQ(c->Status(), qcsCOMInitializationFailed);
    EXPECT_TRUE(m_registered.empty()) << "nothing is run";
    EXPECT_FALSE(QFile::exists(AppProgram()));
    EXPECT_FALSE(QFile::exists(UserProgram()));

    m_digest.clear(); // a build without manifest
    m_shown.clear();
    c->ConnectServer();
    EXPECT_EQ(c->Status(), qcsCOMInitializationFailed);
    EXPECT_EQ(m_shown, std::vector<std::uint32_t>{0xA101000A});
    EXPECT_TRUE(m_registered.empty());
}

// The carried server is checked and written on a thread of its own while the program answers its
// messages: one posted before the start is answered before the registration runs.
TEST_F(ServerSetup, MessagesAreAnsweredWhileTheCarriedServerIsWritten)
{
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = true; });
    bool answeredBeforeRegistration = false;
    m_onRegister = [&] { answeredBeforeRegistration = answered; };
    auto c = Connect(false);
    EXPECT_EQ(c->Status(), qcsDisconnected);
    ASSERT_EQ(m_registered, std::vector<QString>{UserProgram()});
    EXPECT_TRUE(answeredBeforeRegistration);
}

// A new user's home may lie in the temporary folder: a folder there that is the user's alone takes
// the server as any other does; one that others may write, or could make first, does not.
TEST_F(ServerSetup, InTheTemporaryFolderOnlyAFolderOfTheUsersAloneTakesTheServer)
{
    m_tempDirectory = m_lockDir.path();
    const QByteArray base = QFile::encodeName(m_lockDir.path());
    const QString user = m_lockDir.path() + QStringLiteral("/user");
    struct Case
    {
        const char *name;
        mode_t baseMode;   // the folder that holds the user's folder
        bool userMade;     // the user's folder is there already, owner only
        bool installed;
    } cases[] = {
        {"the user's own home", 0700, false, true},
        {"a home others may write", 0777, true, false},
        {"a sticky folder all may write, the user's folder made", 01777, true, true},
        {"a sticky folder all may write, the user's folder still to make", 01777, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(user).removeRecursively();
        if (c.userMade) {
            ASSERT_TRUE(QDir().mkpath(user));
            ASSERT_TRUE(QFile::setPermissions(user, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner));
        }
        ASSERT_EQ(::chmod(base.constData(), c.baseMode), 0);
        m_registered.clear();
        m_registeredPath.clear();
        auto client = Connect(false);
        if (c.installed) {
            EXPECT_EQ(client->Status(), qcsDisconnected);
            EXPECT_EQ(m_registered, std::vector<QString>{UserProgram()});
            EXPECT_EQ(Read(UserProgram()), kProgram);
        } else {
            EXPECT_EQ(client->Status(), qcsCOMInitializationFailed);
            m_shown.clear();
            client->ConnectServer();
            EXPECT_EQ(m_shown, std::vector<std::uint32_t>{0xA101000A});
            EXPECT_TRUE(m_registered.empty()) << "nothing is run";
            EXPECT_FALSE(QFile::exists(UserProgram()));
        }
        ::chmod(base.constData(), 0700);
    }
}

// A registered place where the user cannot write, or the program's own folder (writable or not),
// is not written: the user's own folder takes the server.
TEST_F(ServerSetup, ARegisteredPlaceThatIsNotTheUsersToWriteMovesTheInstallationToTheUsersFolder)
{
    for (const QString &registered : {QStringLiteral("/proc/no-such-folder/Kestra"), AppProgram()}) {
        SCOPED_TRACE(registered.toStdString());
        QDir(m_lockDir.path() + QStringLiteral("/user")).removeRecursively();
        m_registered.clear();
        m_registeredPath = registered;
        auto c = Connect(false);
        EXPECT_EQ(c->Status(), qcsDisconnected);
        ASSERT_EQ(m_registered, std::vector<QString>{UserProgram()});
        EXPECT_EQ(Read(UserProgram()), kProgram);
        EXPECT_FALSE(QFile::exists(AppProgram()));
    }
}

TEST_F(ServerSetup, AnOlderServerIsReplacedWhereItIsRegistered)
{
    const QString folder = m_lockDir.path() + QStringLiteral("/installed");
    QDir().mkpath(folder);
    m_registeredPath = folder + QStringLiteral("/Kestra");
    m_s->version = 0x03001000;
    auto c = Connect(true);
    EXPECT_EQ(c->Status(), qcsDisconnected);
    ASSERT_EQ(m_registered, std::vector<QString>{folder + QStringLiteral("/Kestra")});
    EXPECT_EQ(Read(m_registeredPath), kProgram);

    // Shown after a later update: "updated".
    m_s->version = 0x03001000;
    m_shown.clear();
    c->DisconnectServer();
    c->ConnectServer();
    EXPECT_EQ(m_shown, std::vector<std::uint32_t>{0x81010004});
}

TEST_F(ServerSetup, UpdateFailuresLeaveTheClientWithoutServer)
{
    struct Case
    {
        const char *name;
        bool registers;
        std::uint32_t versionAfter;
        std::vector<std::uint32_t> shown;
        std::size_t places;
    };
    const Case cases[] = {
        {"still older after the update", true, 0x03001000, {0xA1010007}, 1},
        // Not registered: the user's own folder is the one place (the program's own is never one).
        {"no place could be registered", false, 0, {0xA1010009, 0xA1010007}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_s->version = 0x03001000;
        m_registers = c.registers;
        m_versionAfterRegistration = c.versionAfter;
        m_registered.clear();
        auto client = Connect(true);
        EXPECT_EQ(client->Status(), qcsCOMInitializationFailed);
        EXPECT_FALSE(client->HasServer());
        EXPECT_EQ(m_registered.size(), c.places);
        m_shown.clear();
        m_registered.clear();
        client->ConnectServer();
        EXPECT_EQ(m_shown, c.shown);
    }
}

TEST_F(ServerSetup, ARefusedOrUnreachableEndpointInstallsNothing)
{
    struct Case
    {
        const char *name;
        std::int32_t hr;
        std::uint32_t shown;
    } cases[] = {
        // A server object that the system refuses to this user.
        {"access denied", platform::hresult::E_ACCESSDENIED, 0xA1010001},
        // No socket path for the server: not a matter of rights.
        {"no endpoint", platform::hresult::EPT_S_NOT_REGISTERED, 0xA1010005},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        m_shown.clear();
        auto refused = std::make_unique<TQuorCommunicationClient>(nullptr, [&] {
            TKestraServerAccess a = Access(true);
            a.Create = [&k](const QUuid &, std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
                hr = k.hr;
                return nullptr;
            };
            a.Installer = [this]() -> Inst_ns::IQuorInstaller * { return &m_installer; };
            return a;
        }());
        refused->ShowUserMessage = [this](std::uint32_t id, const QString &) { m_shown.push_back(id); };
        refused->ConnectServer();
        EXPECT_EQ(refused->Status(), qcsCOMInitializationFailed);
        EXPECT_EQ(m_shown, std::vector<std::uint32_t>{k.shown});
        EXPECT_TRUE(m_registered.empty());
    }
}

TEST_F(ServerSetup, InstallPathsByMethod)
{
    auto c = Connect(true);
    const QString app = AppProgram();
    struct Case
    {
        const char *name;
        QString registered;
        std::uint8_t method, fallback;
        QString expected;
    };
    const QString installed = m_lockDir.path() + QStringLiteral("/installed");
    QDir().mkpath(installed);
    const Case cases[] = {
        {"registered in a writable folder, under the program's own name", installed + QStringLiteral("/kestra-3"),
         TQuorCommunicationClient::ksi_RegLocalSeverV4, TQuorCommunicationClient::ksi_AppDirectory,
         installed + QStringLiteral("/Kestra")},
        {"registered where nobody writes: the fallback", QStringLiteral("/proc/none/Kestra"),
         TQuorCommunicationClient::ksi_RegLocalSeverV4, TQuorCommunicationClient::ksi_AppDirectory, app},
        {"registered beside the client's own program: the fallback", app,
         TQuorCommunicationClient::ksi_RegLocalSeverV4, TQuorCommunicationClient::ksi_UserDirectory, UserProgram()},
        {"not registered, no fallback", QString(), TQuorCommunicationClient::ksi_RegLocalSeverV4,
         TQuorCommunicationClient::ksi_None, QString()},
        {"the user's folder", QString(), TQuorCommunicationClient::ksi_UserDirectory,
         TQuorCommunicationClient::ksi_None, UserProgram()},
        {"unknown method", QString(), 7, TQuorCommunicationClient::ksi_AppDirectory, QString()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        m_registeredPath = k.registered;
        EXPECT_EQ(c->GetKestraPathToInstall(k.method, k.fallback), k.expected);
    }
    // Nothing registered and a registration without a path are told apart.
    CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0x3FFFFF0F);
    m_registeredPath = QString();
    c->GetKestraPathToInstall(TQuorCommunicationClient::ksi_RegLocalSeverV4, TQuorCommunicationClient::ksi_None);
    EXPECT_TRUE(log.has(QStringLiteral("-> failed to access LocalServer-key(")));
    m_registeredPath = QStringLiteral("");
    c->GetKestraPathToInstall(TQuorCommunicationClient::ksi_RegLocalSeverV4, TQuorCommunicationClient::ksi_None);
    EXPECT_TRUE(log.has(QStringLiteral("-> got no valid current install path from LocalServer-key(")));
    EXPECT_EQ(TQuorCommunicationClient::PathMethodName(9), QStringLiteral("UNKOWN KestraPathToInstallType"));
}

TEST_F(ServerSetup, OnlyTheServerOnThisComputerIsReached)
{
    auto c = Connect(true);
    const int before = m_s->created;
    c->SetServerMachine(QString());
    EXPECT_EQ(m_s->created, before) << "the same name changes nothing";
    c->SetOptions(qcoRemoteServerAllowed);
    c->SetServerMachine(QStringLiteral("studio-pc"));
    EXPECT_TRUE(c->ServerMachine.isEmpty());
    EXPECT_EQ(c->Status(), qcsCOMInitializationFailed);
    EXPECT_TRUE(c->HasServer()) << "the local server object is made again";
}

TEST(UpdateLock, SecondHolderWaitsForTheFirst)
{
    QTemporaryDir dir;
    std::atomic<bool> second{false};
    std::thread other;
    {
        TKestraUpdateLock first(dir.path());
        ASSERT_TRUE(first.Held());
        other = std::thread([&] {
            TKestraUpdateLock lock(dir.path());
            second = lock.Held();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(second.load()) << "waits while the first holds it";
    }
    other.join();
    EXPECT_TRUE(second.load());
}

TEST(UpdateLock, TheEarlyStartTakesOnlyAFreeLockOfAnExistingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("GlobalKestraUpdateinProgress.lock"));
    {
        TKestraUpdateLock tried(dir.path(), TKestraUpdateLock::TTry::Existing);
        EXPECT_FALSE(tried.Held()) << "before the first install there is no lock file";
        EXPECT_FALSE(QFile::exists(file)) << "and the try makes none: the first install's log says it made it";
    }
    {
        TKestraUpdateLock update(dir.path());
        ASSERT_TRUE(update.Held());
        EXPECT_TRUE(update.Created());
        TKestraUpdateLock tried(dir.path(), TKestraUpdateLock::TTry::Existing);
        EXPECT_FALSE(tried.Held()) << "an update runs: no waiting for it";
    }
    TKestraUpdateLock tried(dir.path(), TKestraUpdateLock::TTry::Existing);
    EXPECT_TRUE(tried.Held());
    EXPECT_FALSE(tried.Created());
    EXPECT_FALSE(TQuorCommunicationClient::StartServerEarly(dir.path())) << "taken here: the early start does not wait";
}

} // namespace
} // namespace Quorcc_test
