#include "../platform/ChildProcessSupport.h"
#include "ClientFixture.h"
#include "RpcRegistration.h"
#include "SimTcpDevice.h"

#include <QFile>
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
    TQuorCommunicationClient::TServerFactory Factory()
    {
        return [this](std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
            auto proxy = TKestraRpcServerProxy::Create(hr);
            m_pids.push_back(proxy ? proxy->ServerPid() : -1);
            return proxy;
        };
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
};

TEST_F(EndToEnd, RequestReachesTheDeviceAndAKilledServerGetsExactlyOneReconnect)
{
    TQuorCommunicationClient c(nullptr, Factory());
    c.UseInternalTimer = false;
    c.TicksSendFailed = 10;
    std::vector<std::uint32_t> shown;
    c.ShowUserMessage = [&](std::uint32_t id) { shown.push_back(id); };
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
