#include "../platform/ChildProcessSupport.h"
#include "ClientFixture.h"
#include "FakeInstaller.h"
#include "RpcRegistration.h"
#include "SimTcpDevice.h"
#include "QuorTestPaths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace Quorcc_test {
namespace {

using DevSim::Generation;
using DevSim::SimBlock;
using DevSim::SimRule;
using DevSim::SimTcpDevice;

// The real server test program, activated through a private socket folder and registry, with the
// simulated device behind it on loopback.
class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_env.SetUp(QStringLiteral(KESTRA_TEST_SERVER)));
        m_device.AddRule(SimRule::Answer(0x12340001, {SimBlock::Make(0x12340002, QByteArray("\xEF", 1))}));
        ASSERT_TRUE(m_device.Start());
        m_env.Keep("QUOR_TEST_DEVICE_PORT", QString::number(m_device.Port()));
    }
    // The default proxy, remembering each server's process id.
    TKestraServerAccess Factory()
    {
        TKestraServerAccess access;
        access.Create = [this](const QUuid &classId, std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
            auto proxy = TKestraRpcServerProxy::Create(classId, hr);
            if (classId == Kestra_tlb::CLSID_KestraIntfV4)
                m_pids.push_back(proxy ? proxy->ServerPid() : -1);
            return proxy;
        };
        access.Installer = [] { return nullptr; };
        access.LockFolder = m_lock.path();
        return access;
    }
    bool Request(TQuorCommunicationClient &c)
    {
        auto request = Block(0x12340001, {0xAB, 0xCD});
        auto answer = Block(0x12340002, {});
        return c.RequestBlockFiltered(request, answer, ~0u, 0, 0, 2000, kFlagNoMessagePump) &&
               answer.Data[0] == 0xEF && answer.Length == 1;
    }

    TestSupport::TActivationEnvironment m_env;
    SimTcpDevice m_device{Generation::V6, 0x7F000001};
    std::vector<int> m_pids;
    QTemporaryDir m_lock;
};

TEST_F(EndToEnd, RequestReachesTheDeviceAndAKilledServerGetsExactlyOneReconnect)
{
    TQuorCommunicationClient c(nullptr, Factory());
    c.UseInternalTimer = false;
    c.TicksSendFailed = 10;
    std::vector<std::uint32_t> shown;
    c.ShowUserMessage = [&](std::uint32_t id, const QString &) { shown.push_back(id); };
    ASSERT_EQ(c.Status(), qcsDisconnected);
    ASSERT_EQ(m_pids.size(), 1u);
    ASSERT_GT(m_pids[0], 0);

    Kestralib_ns::TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckFixedIP;
    address.IP = 0x7F000001;
    ASSERT_TRUE(c.OpenConnection(address));
    EXPECT_EQ(c.Status(), qcsConnected);
    EXPECT_TRUE(Request(c));

    ASSERT_EQ(::kill(m_pids[0], SIGKILL), 0);
    ASSERT_EQ(::waitpid(m_pids[0], nullptr, 0), m_pids[0]);
    QuorCANBlock block{};
    EXPECT_FALSE(c.ReadBlock(block));
    ASSERT_EQ(m_pids.size(), 2u); // exactly one reconnection
    EXPECT_GT(m_pids[1], 0);
    EXPECT_NE(m_pids[1], m_pids[0]);
    EXPECT_EQ(c.Status(), qcsDisconnected);
    EXPECT_TRUE(shown.empty());

    // The new server serves the device again.
    ASSERT_TRUE(c.OpenConnection(address));
    EXPECT_TRUE(Request(c));
    EXPECT_TRUE(c.CloseConnection());
    EXPECT_EQ(m_pids.size(), 2u);
}

} // namespace
} // namespace Quorcc_test

namespace Quorcc_test {
namespace {

// Nothing registered: the client writes the server program it carries into the user's folder,
// registers it by running it and reaches the device through it.
TEST_F(EndToEnd, WithoutARegisteredServerTheCarriedOneIsInstalledAndActivated)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral(KESTRA_TEST_SERVER), {QStringLiteral("-unregserver")}), 0);
    QFile source(QStringLiteral(KESTRA_TEST_SERVER));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray program = source.readAll();
    FakeInstaller installer(program, 0x01020304);

    QTemporaryDir place;
    TKestraServerAccess access = Factory();
    access.Installer = [&]() -> Inst_ns::IQuorInstaller * { return &installer; };
    access.ExpectedDigest = [&](std::uint32_t) {
        return QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex();
    };
    access.AppDirectory = QStringLiteral("/proc/no-program-folder");
    access.UserDirectory = place.path() + QStringLiteral("/user");
    access.TempDirectory = QStringLiteral("/nonexistent-temp");
    TQuorCommunicationClient c(nullptr, access);
    c.UseInternalTimer = false;
    ASSERT_EQ(c.Status(), qcsDisconnected);
    const QString installed = place.path() + QStringLiteral("/user/Kestra");
    EXPECT_EQ(platform::RpcRegistration::lookup(Kestra_tlb::CLSID_KestraIntfV5)->path, installed);
    ASSERT_FALSE(m_pids.empty());
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(m_pids.back())).symLinkTarget(), installed)
        << "the server runs from the installed program";

    Kestralib_ns::TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckFixedIP;
    address.IP = 0x7F000001;
    ASSERT_TRUE(c.OpenConnection(address));
    EXPECT_TRUE(Request(c));
    EXPECT_TRUE(c.CloseConnection());
}

} // namespace
} // namespace Quorcc_test
