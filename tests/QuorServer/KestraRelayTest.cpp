// A client's blocks and their answers relayed through the automation objects over the local RPC
// endpoint to a simulated device on loopback, as the configuration program sends and reads them.
#include "KestraTlb.h"
#include "QuorCANBlock.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "ReachablePinger.h"
#include "RpcEndpoint.h"
#include "SimTcpDevice.h"
#include "TCPConnection.h"
#include "TKestraAutoServer.h"
#include "TKestraAutomation.h"
#include "TKestraComRT.h"
#include "TKestraServerProxy.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using Kestralib_ns::QuorCANBlock;
using platform::RpcValue;
using D = Kestra_tlb::DispV4;

namespace {

constexpr std::uint32_t kDeviceIp = 0x7F000064;

class KestraRelay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_oldRoot = qgetenv(platform::RpcEndpoint::kRootVariable);
        qputenv(platform::RpcEndpoint::kRootVariable, QFile::encodeName(m_root.path()));
        ASSERT_TRUE(m_device.Start());
        QuorServer::TEnvironment env;
        const std::uint16_t port = m_device.Port();
        env.MakeTCP = [port](std::uint32_t, const QString &host) {
            return std::make_unique<TCPConnection>(port, host, false, false, nullptr,
                                                   std::make_unique<ReachablePinger>(), TTimeout::SystemTicks,
                                                   TTCPPortTable{port, 1});
        };
        m_core = std::make_unique<QuorServer>(std::move(env));
        TKestraAutomation::TEnvironment autoEnv;
        autoEnv.ServerVersion = 0x01020304;
        m_automation = std::make_shared<TKestraAutomation>(autoEnv);
        m_automation->SetServer(m_core.get());
        m_server = TKestraAutoServer::Create(m_automation, TKestraAutoServer::StartMode::Automation,
                                             QString::fromLatin1(Kestra_tlb::kEndpoint));
        m_server->CreateFactories();
        ASSERT_TRUE(TKestraComRT::Instance()->RunInitProcs());
    }
    void TearDown() override
    {
        m_clients.clear();
        if (m_server)
            m_server->Stop();
        if (m_automation)
            m_automation->SetServer(nullptr);
        TKestraAutoServer::Destroy();
        TKestraComRT::Destroy();
        m_core.reset();
        m_device.Stop();
        qputenv(platform::RpcEndpoint::kRootVariable, m_oldRoot);
    }

    // A client with its own connection, its handle opened on the device and filtered to `answers`
    // (the ids under the mask).
    TKestraRpcServerProxy *Client(std::int32_t handle, std::uint32_t answers, std::uint32_t mask)
    {
        std::int32_t hr = 0;
        auto proxy = TKestraRpcServerProxy::Create(Kestra_tlb::CLSID_KestraIntfV5, hr, false);
        EXPECT_TRUE(proxy) << hr;
        if (!proxy)
            return nullptr;
        EXPECT_EQ(Result(proxy->Call(D::OpenTCPConnection, {RpcValue::i4(handle), RpcValue::str(QStringLiteral("127.0.0.100")),
                                                            RpcValue::i4(m_device.Port())})),
                  qssOK);
        EXPECT_EQ(Result(proxy->Call(D::SetFilter, {RpcValue::i4(handle), RpcValue::i4(std::int32_t(answers)),
                                                    RpcValue::i4(std::int32_t(mask))})),
                  qssOK);
        m_clients.push_back(std::move(proxy));
        return m_clients.back().get();
    }
    static int Result(const platform::RpcClient::Result &r)
    {
        return r.hr >= 0 && !r.outputs.empty() ? r.outputs.back().toInt() : -1;
    }
    static int Send(TKestraRpcServerProxy &client, std::int32_t handle, std::uint32_t id)
    {
        QuorCANBlock block{};
        block.Id = id;
        block.Length = 2;
        QVariant var;
        Kestralib_ns::CANBlock2Variant(block, var);
        return Result(client.Call(D::SendBlock, {RpcValue::i4(handle), RpcValue::fromVariant(var)}));
    }
    // The read's result and the id of the block it read (0 when none).
    static std::pair<int, std::uint32_t> Read(TKestraRpcServerProxy &client, std::int32_t handle, int waitMs)
    {
        const auto r = client.Call(D::ReadBlockEx2, {RpcValue::i4(handle), RpcValue::i4(waitMs)});
        const int result = Result(r);
        QuorCANBlock block{};
        if (result == qssOK && r.outputs.size() == 2) {
            QVariant var = r.outputs[0].toVariant();
            if (!Kestralib_ns::Variant2CANBlock(var, block))
                return {-2, 0};
        }
        return {result, block.Id};
    }

    QTemporaryDir m_root;
    QByteArray m_oldRoot;
    DevSim::SimTcpDevice m_device{DevSim::Generation::V6, kDeviceIp};
    std::unique_ptr<QuorServer> m_core;
    std::shared_ptr<TKestraAutomation> m_automation;
    TKestraAutoServer *m_server = nullptr;
    std::vector<std::unique_ptr<TKestraRpcServerProxy>> m_clients;
};

// Clients on connections of their own, each with its own answers: whether a client waits for
// each answer or sends a burst first, it reads every answer once, in the order of its requests.
TEST_F(KestraRelay, EveryClientReadsItsAnswersOnceInTheOrderOfItsRequests)
{
    constexpr int kClients = 3;
    constexpr int kRequests = 12;
    // Client k's request 0x12k000i is answered with 0x13k000i.
    for (int k = 0; k < kClients; ++k)
        for (int i = 0; i < kRequests; ++i) {
            const std::uint32_t id = 0x12000000u | std::uint32_t(k) << 16 | std::uint32_t(i);
            m_device.AddRule(DevSim::SimRule::Answer(id, {DevSim::SimBlock::Make(id | 0x01000000u, QByteArray(4, 'k'))}));
        }
    std::vector<TKestraRpcServerProxy *> clients;
    for (int k = 0; k < kClients; ++k)
        clients.push_back(Client(100 + k, 0x13000000u | std::uint32_t(k) << 16, 0xFFFF0000u));
    for (auto *c : clients)
        ASSERT_NE(c, nullptr);

    std::vector<std::vector<std::uint32_t>> got(kClients);
    std::atomic<int> failedSends{0};
    std::vector<std::thread> threads;
    for (int k = 0; k < kClients; ++k) {
        threads.emplace_back([&, k] {
            auto &client = *clients[std::size_t(k)];
            const std::int32_t handle = 100 + k;
            const auto request = [k](int i) { return 0x12000000u | std::uint32_t(k) << 16 | std::uint32_t(i); };
            // In turns first, then the rest as one burst.
            for (int i = 0; i < kRequests / 2; ++i) {
                failedSends += Send(client, handle, request(i)) != qssOK;
                const auto [result, id] = Read(client, handle, 2000);
                got[std::size_t(k)].push_back(result == qssOK ? id : 0);
            }
            for (int i = kRequests / 2; i < kRequests; ++i)
                failedSends += Send(client, handle, request(i)) != qssOK;
            for (int i = kRequests / 2; i < kRequests; ++i) {
                const auto [result, id] = Read(client, handle, 2000);
                got[std::size_t(k)].push_back(result == qssOK ? id : 0);
            }
        });
    }
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failedSends, 0);
    for (int k = 0; k < kClients; ++k) {
        SCOPED_TRACE(k);
        std::vector<std::uint32_t> want;
        for (int i = 0; i < kRequests; ++i)
            want.push_back(0x13000000u | std::uint32_t(k) << 16 | std::uint32_t(i));
        EXPECT_EQ(got[std::size_t(k)], want);
        // Nothing more came for this client.
        EXPECT_EQ(Read(*clients[std::size_t(k)], 100 + k, 30).first, qssNoNewMessages);
    }
}

// A read waits for a slow device's answer as long as it asked to; one that gives up first answers
// that nothing came, and the answer that comes later is read by the next read, not lost.
TEST_F(KestraRelay, ASlowAnswerIsWaitedForOrLeftForTheNextRead)
{
    m_device.AddRule(DevSim::SimRule::Answer(0x12000001, {DevSim::SimBlock::Make(0x13000001, QByteArray(2, 'a'))}, 150));
    m_device.AddRule(DevSim::SimRule::Answer(0x12000002, {DevSim::SimBlock::Make(0x13000002, QByteArray(2, 'b'))}, 150));
    TKestraRpcServerProxy *client = Client(7, 0x13000000u, 0xFFFF0000u);
    ASSERT_NE(client, nullptr);

    ASSERT_EQ(Send(*client, 7, 0x12000001), qssOK);
    const auto waited = Read(*client, 7, 3000);
    EXPECT_EQ(waited.first, qssOK);
    EXPECT_EQ(waited.second, 0x13000001u);

    ASSERT_EQ(Send(*client, 7, 0x12000002), qssOK);
    const auto early = Read(*client, 7, 10);
    EXPECT_EQ(early.first, qssNoNewMessages);
    EXPECT_EQ(early.second, 0u);
    const auto later = Read(*client, 7, 3000);
    EXPECT_EQ(later.first, qssOK);
    EXPECT_EQ(later.second, 0x13000002u);
}

} // namespace
