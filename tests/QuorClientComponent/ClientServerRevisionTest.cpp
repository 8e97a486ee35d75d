// The component as the server program runs it: the version rule that ignores bit 6, installing
// only by registering the running program, the forced stop of early servers, the end of this
// user's server processes, and the operations only that build has.
#include "ClientFixture.h"
#include "FakeInstaller.h"

#include "../QuorData/HexBytes.h"
#include "KestraDataHttp.h"

#include <QDir>

#include <algorithm>
#include <QFile>
#include <QTimer>

namespace Quorcc_test {
namespace {

using platform::RpcValue;
namespace hr = platform::hresult;

constexpr std::uint32_t kOwnVersion = 0x03000010; // the running server program's file version
constexpr qint64 kOwnPid = 4711;

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ServerVersionRule, Bit6OfTheBuildByteCountsOnlyInsideTheServer)
{
    struct Case
    {
        std::uint32_t server, required;
        bool ignoreBit6, older;
    };
    const Case cases[] = {
        {0x03000041, 0x03000001, true, false}, // 3.0.0.65 against 3.0.0.1: current
        {0x03000001, 0x03000041, true, false},
        {0x03000001, 0x03000041, false, true},
        {0x03000002, 0x03000003, true, true},
        {0x03000000, 0x03000000, true, false},
        {0x00000000, 0x03001100, false, true}, // a server that answers 0 is older than any
        {0x80000000, 0x03001100, false, true}, // compared as signed numbers
    };
    for (const Case &k : cases)
        EXPECT_EQ(TQuorCommunicationClient::IsOlderVersion(k.server, k.required, k.ignoreBit6), k.older)
            << std::hex << k.server << " / " << k.required << " / " << k.ignoreBit6;
}

class ServerRevision : public ClientFixture
{
protected:
    void SetUp() override
    {
        m_app = m_lockDir.path() + QStringLiteral("/app");
        QDir().mkpath(m_app);
        QFile program(OwnProgram());
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("running-server-program");
    }

    // Inside the server program: its own version required, the standalone check as the test
    // sets it, the processes as the test lists them.
    std::unique_ptr<TQuorCommunicationClient> Intern(bool serverUp)
    {
        TKestraServerAccess access = Access(serverUp);
        access.AppDirectory = m_app;
        access.TempDirectory = QStringLiteral("/nonexistent-temp");
        access.ProgramVersion = [] { return kOwnVersion; };
        access.UpdateStandaloneRunning = [this] { return m_standalone; };
        access.Installer = [this]() -> Inst_ns::IQuorInstaller * { return &m_installer; };
        access.Register = [this](const QString &program) {
            m_registered.push_back(program);
            *m_up = true;
            m_s->version = std::int32_t(m_versionAfterRegistration);
            return true;
        };
        access.ServerProcesses = [this] { return m_processes; };
        access.WaitServerProcesses = [this](int allowed, int) {
            m_waitedFor.push_back(allowed);
            return int(m_processes.size());
        };
        access.CloseProcess = [this](qint64 pid) {
            m_closed.push_back(pid);
            m_processes.erase(std::remove_if(m_processes.begin(), m_processes.end(),
                                             [pid](const TQuorProcessEntry &e) { return e.processId == pid; }),
                              m_processes.end());
            return true;
        };
        access.OwnProcessId = kOwnPid;
        access.UserName = [] { return QStringLiteral("op"); };
        access.ComputerName = [] { return QStringLiteral("PC7"); };
        access.CCIntern = true;
        auto c = std::make_unique<TQuorCommunicationClient>(nullptr, access);
        c->UseInternalTimer = false;
        c->TicksSend = 0;
        c->ShowUserMessage = [this](std::uint32_t id, const QString &) { m_shown.push_back(id); };
        return c;
    }
    QString OwnProgram() const { return m_app + QStringLiteral("/Kestra"); }

    QString m_app;
    bool m_standalone = false;
    std::uint32_t m_versionAfterRegistration = kOwnVersion;
    FakeInstaller m_installer{QByteArray("carried-program"), 0x03001100};
    std::vector<QString> m_registered;
    QList<TQuorProcessEntry> m_processes;
    std::vector<int> m_waitedFor;
    std::vector<qint64> m_closed;
};

TEST_F(ServerRevision, RequiresTheRunningProgramsVersionAndTakesNoInstallerCopy)
{
    m_s->version = std::int32_t(kOwnVersion | 0x40);
    auto c = Intern(true);
    EXPECT_EQ(c->PackedServerVersion(), kOwnVersion);
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_TRUE(m_registered.empty());
}

TEST_F(ServerRevision, WithoutAServerObjectConnectionCallsFailAndStopThePoll)
{
    auto c = Intern(true);
    ASSERT_TRUE(Open(*c));
    c->PollTimer()->start(10);
    c->DisconnectServer();
    const int calls = int(m_s->calls.size());
    EXPECT_FALSE(c->CloseConnection());
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_FALSE(c->PollTimer()->isActive());
    c->PollTimer()->start(10);
    Kestralib_ns::TDeviceAddr address;
    EXPECT_FALSE(c->OpenConnection(address));
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_FALSE(c->PollTimer()->isActive());
    EXPECT_EQ(int(m_s->calls.size()), calls) << "no server to call";
}

TEST_F(ServerRevision, WithoutAStandaloneStartNothingIsInstalled)
{
    auto c = Intern(false);
    EXPECT_EQ(c->Status(), qcsCOMInitializationFailed);
    EXPECT_TRUE(m_registered.empty());
    EXPECT_TRUE(m_shown.empty()) << "the failure is logged, not shown";
}

TEST_F(ServerRevision, AStandaloneStartRegistersTheRunningProgramUnchanged)
{
    m_standalone = true;
    auto c = Intern(false);
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_EQ(m_registered, std::vector<QString>{OwnProgram()});
    EXPECT_EQ(Read(OwnProgram()), QByteArray("running-server-program")) << "nothing is written";
}

TEST_F(ServerRevision, AnOlderServerIsReplacedByTheRunningProgram)
{
    m_standalone = true;
    m_s->version = 0x03000005;
    m_processes = {{QStringLiteral("/srv/old/Kestra"), 100}, {OwnProgram(), kOwnPid}};
    auto c = Intern(true);
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_EQ(m_waitedFor, std::vector<int>{1}) << "the standalone start is a server process itself";
    EXPECT_EQ(m_registered, std::vector<QString>{OwnProgram()});
    EXPECT_TRUE(m_closed.empty()) << "3.0.0.5 ends by itself";
    EXPECT_EQ(Read(OwnProgram()), QByteArray("running-server-program"));

    // The constructor connects before the test records messages: once more, to see them.
    m_s->version = 0x03000005;
    m_shown.clear();
    c->ConnectServer();
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_EQ(m_shown, std::vector<std::uint32_t>{0x81010004});
}

TEST_F(ServerRevision, EarlyServersAreStoppedBeforeTheUpdate)
{
    m_standalone = true;
    m_s->version = 0x03000042; // 3.0.0.2 with bit 6
    m_processes = {{QStringLiteral("/srv/old/Kestra"), 100}, {QStringLiteral("/srv/other/Kestra"), 101},
                   {OwnProgram(), kOwnPid}};
    auto c = Intern(true);
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_EQ(m_closed, (std::vector<qint64>{100, 101})) << "every server but the calling process";
    EXPECT_EQ(m_registered, std::vector<QString>{OwnProgram()});
}

TEST_F(ServerRevision, AnUpdateThatLeavesTheOldServerEndsInTheVersionMessage)
{
    m_standalone = true;
    m_s->version = 0x03000005;
    auto c = Intern(true);
    ASSERT_EQ(c->Status(), qcsDisconnected);
    m_shown.clear();
    m_registered.clear();
    m_s->version = 0x03000005;
    m_versionAfterRegistration = 0x03000005; // registered, but the old server still answers
    c->ConnectServer();
    EXPECT_EQ(c->Status(), qcsCOMInitializationFailed);
    EXPECT_EQ(m_shown, std::vector<std::uint32_t>{0xA1010007});
}

TEST_F(ServerRevision, StopKestraClosesOnlyMatchingServersAndNeverItself)
{
    auto c = Intern(true);
    m_processes = {{QStringLiteral("/srv/a/Kestra"), 200}, {OwnProgram(), kOwnPid}};
    EXPECT_FALSE(c->StopKestra(QStringLiteral("/srv/none/Kestra")));
    EXPECT_TRUE(m_closed.empty());

    EXPECT_TRUE(c->StopKestra(QStringLiteral("/SRV/A/KESTRA"))) << "paths compare in upper case";
    EXPECT_EQ(m_closed, std::vector<qint64>{200});

    m_processes.push_back({QStringLiteral("/srv/b/Kestra"), 201});
    m_processes.push_back({QStringLiteral("/srv/c/Kestra"), 202});
    m_closed.clear();
    EXPECT_TRUE(c->StopKestra(QString()));
    EXPECT_EQ(m_closed, (std::vector<qint64>{201, 202}));
    ASSERT_EQ(m_processes.size(), 1);
    EXPECT_EQ(m_processes.front().processId, kOwnPid);

    m_processes.clear();
    EXPECT_TRUE(c->StopKestra(QString())) << "nothing runs: nothing to stop";
}

TEST_F(ServerRevision, UdpCommandSevenBySelect)
{
    auto c = Intern(true);
    const std::pair<std::uint8_t, const char *> cases[] = {{1, "FE000014"}, {0, "FE000007"}, {2, "FE000007"}};
    for (const auto &[select, word] : cases) {
        m_s->udpSent.clear();
        EXPECT_TRUE(c->SendUDPCommand7(0x11223344, 5, 0x0102, select));
        ASSERT_EQ(m_s->udpSent.size(), 1u);
        EXPECT_EQ(m_s->udpSent[0].second.left(4).toHex().toUpper(), QByteArray(word)) << int(select);
    }
    // The configuration program's component knows only the one command word.
    auto plain = Make();
    m_s->udpSent.clear();
    plain->SendUDPCommand7(0x11223344, 5, 0x0102, 1);
    ASSERT_EQ(m_s->udpSent.size(), 1u);
    EXPECT_EQ(m_s->udpSent[0].second.left(4).toHex().toUpper(), QByteArray("FE000007"));
}

TEST_F(ServerRevision, RequestHttpPassesTheRequestAndTakesOnlyTheAnswersData)
{
    auto c = Intern(true);
    QString result = QStringLiteral("before");
    // The server does not know the command: false, the text stays.
    EXPECT_FALSE(c->RequestHttp(result, QStringLiteral("/status"), QString(), QStringLiteral("GET")));
    EXPECT_EQ(result, QStringLiteral("before"));

    QString uri, cmd;
    bool readable = true;
    m_s->command = [&](const platform::RpcArgs &args) {
        QVariant in = args[2].toVariant();
        Kestralib_ns::TKestraDataHttpReq request;
        if (request.FromVariant(in)) {
            uri = request.GetText(QStringLiteral("HttpUri"));
            cmd = request.GetText(QStringLiteral("HttpCmd"));
        }
        QVariant out;
        if (readable) {
            Kestralib_ns::TKestraDataHttpRes response;
            response.SetText(QStringLiteral("HttpResData"), QStringLiteral("{\"ok\":1}"));
            response.SetNumber(QStringLiteral("HttpResCode"), 200);
            response.ToVariant(out);
        } else {
            out = QVariant(QByteArray("junk"));
        }
        return platform::RpcClient::Result{hr::S_OK, {RpcValue::fromVariant(out), RpcValue::i4(qssOK)}};
    };
    EXPECT_TRUE(c->RequestHttp(result, QStringLiteral("/status"), QString(), QStringLiteral("GET")));
    EXPECT_EQ(uri, QStringLiteral("/status"));
    EXPECT_EQ(cmd, QStringLiteral("GET"));
    EXPECT_EQ(result, QStringLiteral("{\"ok\":1}"));

    readable = false;
    result = QStringLiteral("kept");
    EXPECT_TRUE(c->RequestHttp(result, QStringLiteral("/status"), QString(), QStringLiteral("GET")))
        << "answered, though the answer cannot be read";
    EXPECT_EQ(result, QStringLiteral("kept"));
}

TEST_F(ServerRevision, TextCommandsAnswerOnlyStrings)
{
    auto c = Intern(true);
    RpcValue answer = RpcValue::str(QStringLiteral("/var/log/quor/Quor.log"));
    m_s->command = [&](const platform::RpcArgs &args) {
        EXPECT_EQ(args[0].toUInt(), Kestra_tlb::kCmdLogfileName);
        return platform::RpcClient::Result{hr::S_OK, {answer, RpcValue::i4(qssOK)}};
    };
    QString text = QStringLiteral("old");
    EXPECT_TRUE(c->KestraCMD_TextResult(Kestra_tlb::kCmdLogfileName, text));
    EXPECT_EQ(text, QStringLiteral("/var/log/quor/Quor.log"));

    answer = RpcValue::i4(5);
    text = QStringLiteral("old");
    EXPECT_FALSE(c->KestraCMD_TextResult(Kestra_tlb::kCmdLogfileName, text));
    EXPECT_EQ(text, QStringLiteral("old"));

    answer = RpcValue::str(QString());
    EXPECT_TRUE(c->KestraCMD_TextResult(Kestra_tlb::kCmdLogfileName, text));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(ServerRevision, IdentityTextListsTheDevicesSerials)
{
    auto c = Intern(true);
    QString text = QStringLiteral("pre:");
    EXPECT_FALSE(c->GetClientIdentText(text));
    EXPECT_EQ(text, QStringLiteral("pre:op|PC7|"));

    // Two device records (MAC words 0x00A1B2C3 and 0x001F0002) around a message without one.
    const auto record = [](const char *mac) {
        return Hex("FE062005 00 00 002A 01 00 0026") + Hex(mac) + Hex("03 41424344 00000001") +
               Hex("4D69786572000000 0000 4465736B000000000000 05630001 06");
    };
    m_s->v6List = {{0xC0A80101, record("00A1B2C3")}, {0xC0A80102, Hex("FE123456 0102")},
                   {0xC0A80103, record("001F0002")}};
    text.clear();
    EXPECT_FALSE(c->GetClientIdentText(text));
    EXPECT_EQ(text, QStringLiteral("op|PC7|a1b2c3;1f0002"));
}

TEST_F(ServerRevision, TheCarriedVersionNeedsAnInstaller)
{
    EXPECT_EQ(TQuorCommunicationClient::GetContainedServerVersion(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(TQuorCommunicationClient::GetContainedServerVersion(&m_installer), 0x03001100u);
}

} // namespace
} // namespace Quorcc_test
