#include "IPinger.h"
#include "ITCPConnectionHost.h"
#include "QuorServerState.h"
#include "SimTcpDevice.h"
#include "TCPConnection.h"
#include "TPingRequest.h"

#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>

using DevSim::Generation;
using DevSim::SimBlock;
using DevSim::SimRule;
using DevSim::SimTcpDevice;
using Kestralib_ns::QuorCANBlock;

namespace {

std::atomic<std::uint32_t> g_ticks{1000};
std::uint32_t FakeTicks()
{
    return g_ticks.load();
}

class FakePinger : public IPinger
{
public:
    explicit FakePinger(int answer) : m_answer(answer) {}
    int DoPing(const QByteArray &, std::int32_t &result, std::uint32_t) override
    {
        result = 1;
        return m_answer == psSuccess ? 1 : 0;
    }
    int DoPingAsync(const QByteArray &, std::int32_t &time, std::uint32_t timeout) override
    {
        ++calls;
        lastTimeout = timeout;
        time = 4;
        return m_answer;
    }
    std::atomic<int> calls{0};
    std::atomic<std::uint32_t> lastTimeout{0};

private:
    int m_answer;
};

class FakeServer final : public ITCPConnectionHost
{
public:
    void LogProtocolLine(const QString &source, const QString &, const QString &link, const QString &,
                         const QString &text, bool force) override
    {
        std::lock_guard lock(mutex);
        lines.append({source + " " + link + " " + text, force});
    }
    bool EnterReconnectState(const Kestralib_ns::TDeviceAddr &address, const QuorCANBlock &block) override
    {
        ++reconnects;
        reconnectIP = address.IP;
        reconnectBlock = block;
        return true;
    }
    QList<QPair<QString, bool>> Lines()
    {
        std::lock_guard lock(mutex);
        return lines;
    }
    std::mutex mutex;
    QList<QPair<QString, bool>> lines;
    std::atomic<int> reconnects{0};
    std::uint32_t reconnectIP = 0;
    QuorCANBlock reconnectBlock{};
};

// A port of the address where nobody listens.
std::uint16_t ClosedPort(std::uint32_t address)
{
    TestSocket s(SOCK_STREAM, address);
    return s.port;
}

std::unique_ptr<TCPConnection> Connection(std::uint32_t port, const char *host, FakeServer *server, int pingAnswer,
                                          TTCPPortTable ports, FakePinger **pinger = nullptr)
{
    auto p = std::make_unique<FakePinger>(pingAnswer);
    if (pinger)
        *pinger = p.get();
    return std::make_unique<TCPConnection>(port, QString::fromLatin1(host), false, false, server, std::move(p),
                                           &FakeTicks, ports);
}

} // namespace

TEST(TCPConnection, NewerDeviceOnItsPortGetsAFramedBlockAndItsReplyArrives)
{
    // The newer generation's own port on a loopback address of its own.
    SimTcpDevice device(Generation::V6, 0x7F000002, 3008);
    ASSERT_TRUE(device.Start());
    device.AddRule(SimRule::Answer(0x12345678, {SimBlock::Make(0x12345679, Hex("AB CD"))}));
    FakeServer server;
    auto c = Connection(3008, "127.0.0.2", &server, psSuccess, {});
    std::atomic<int> notified{0};
    c->SetOnReceived([&] { ++notified; });
    ASSERT_EQ(c->State.load(), qssOK);
    EXPECT_EQ(c->ProtocolVersion.load(), 0x05630000u);
    EXPECT_EQ(c->GetPort(), 3008);
    EXPECT_EQ(c->PingTime.load(), 4);
    // The keep-alive block goes first, at once.
    ASSERT_TRUE(device.WaitReceived(1));
    EXPECT_EQ(device.Received()[0].Id, 0x9A000004u);

    QuorCANBlock b = Block(0x12345678, Hex("01 02 03"), 5);
    EXPECT_EQ(c->SendBlock(b), qssOK);
    EXPECT_EQ(b.Id, 0x78563412u); // the caller's record now holds the line order
    ASSERT_TRUE(device.WaitReceived(2));
    EXPECT_EQ(device.RawReceived().mid(10).toHex(' '), Hex("02 A3 57 EF 03 05 12 34 56 78 01 02 03").toHex(' '));
    ASSERT_TRUE(WaitFor([&] { return notified >= 1; }));
    QuorCANBlock reply{};
    ASSERT_EQ(c->ReadBlock(reply), qssOK);
    EXPECT_EQ(reply.Id, 0x12345679u);
    EXPECT_EQ(reply.Handle, 5);
    EXPECT_EQ(reply.Length, 2);
    EXPECT_EQ(reply.Data[0], 0xAB);
    EXPECT_EQ(c->ReadBlock(reply), qssNoNewMessages);
}

TEST(TCPConnection, OlderDeviceIsReachedOnItsPortAndRefusesLongBlocks)
{
    // Only the older generation's own port listens on this address.
    SimTcpDevice v5(Generation::V5, 0x7F000004, 2008);
    ASSERT_TRUE(v5.Start());
    const TTCPPortTable ports{};
    auto c = Connection(3008, "127.0.0.4", nullptr, psSuccess, ports);
    ASSERT_EQ(c->State.load(), qssOK);
    EXPECT_EQ(c->GetPort(), 2008);
    EXPECT_EQ(c->HandlerIndex.load(), TCPConnection::kHandlerV5);
    EXPECT_EQ(c->ProtocolVersion.load(), 0x05000000u);
    ASSERT_TRUE(v5.WaitReceived(1));
    EXPECT_EQ(v5.Received()[0].Id, 0x06000000u);
    QuorCANBlock nine = Block(0x12345678, Hex("01 02 03 04 05 06 07 08 09"));
    EXPECT_EQ(c->SendBlock(nine), qssInvalidCANBlock);
    EXPECT_EQ(nine.Id, 0x12345678u);
    QuorCANBlock eight = Block(0x12345678, Hex("01 02 03 04 05 06 07 08"));
    EXPECT_EQ(c->SendBlock(eight), qssOK);
    ASSERT_TRUE(v5.WaitReceived(2));
    EXPECT_EQ(v5.RawReceived().mid(16).toHex(' '), Hex("08 00 12 34 56 78 01 02 03 04 05 06 07 08 00 00").toHex(' '));
}

TEST(TCPConnection, AskedForTheOlderPortNeverTriesTheNewer)
{
    SimTcpDevice v6(Generation::V6, 0x7F000005);
    SimTcpDevice v5(Generation::V5, 0x7F000005);
    ASSERT_TRUE(v6.Start());
    ASSERT_TRUE(v5.Start());
    const TTCPPortTable ports{v6.Port(), v5.Port()};
    auto c = Connection(v5.Port(), "127.0.0.5", nullptr, psSuccess, ports);
    ASSERT_EQ(c->State.load(), qssOK);
    EXPECT_EQ(c->GetPort(), v5.Port());
    EXPECT_TRUE(WaitFor([&] { return v5.Accepted() == 1; }));
    EXPECT_EQ(v6.Accepted(), 0);
}

TEST(TCPConnection, PingOutcomesDecideTheState)
{
    const TTCPPortTable closed{ClosedPort(0x7F000006), ClosedPort(0x7F000006)};
    {
        FakeServer server;
        auto c = Connection(3008, "127.0.0.6", &server, psTimeout, closed);
        EXPECT_EQ(c->State.load(), qssInActive);
        EXPECT_EQ(c->PingTime.load(), -2);
        ASSERT_FALSE(server.Lines().isEmpty());
        EXPECT_EQ(server.Lines()[0], qMakePair(QStringLiteral("SRV TCP connect failed: not reachable"), true));
        EXPECT_FALSE(c->IsConnected());
    }
    {
        FakePinger *pinger = nullptr;
        auto c = Connection(3008, "127.0.0.6", nullptr, psRunning, closed, &pinger);
        EXPECT_EQ(c->State.load(), qssInActive);
        EXPECT_EQ(pinger->lastTimeout.load(), 1000u);
        c->Connect(); // still due: pings again
        EXPECT_EQ(pinger->calls.load(), 2);
    }
    {
        FakeServer server;
        const auto start = SteadyMs();
        auto c = Connection(3008, "127.0.0.6", &server, psSuccess, closed);
        EXPECT_LT(SteadyMs() - start, 1500); // both ports refuse at once
        EXPECT_EQ(c->State.load(), qssInitializationFailed);
        ASSERT_FALSE(server.Lines().isEmpty());
        EXPECT_EQ(server.Lines()[0], qMakePair(QStringLiteral("SRV TCP Couldn't open port."), false));
        QuorCANBlock b = Block(1, {});
        EXPECT_EQ(c->SendBlock(b), qssPortNotOpen);
        EXPECT_EQ(c->State.load(), qssPortNotOpen);
    }
}

TEST(TCPConnection, KeepAliveAndSilenceFollowTheReceiveTimeOut)
{
    SimTcpDevice v5(Generation::V5, 0x7F000007);
    ASSERT_TRUE(v5.Start());
    FakeServer server;
    g_ticks = 50000;
    const TTCPPortTable ports{ClosedPort(0x7F000007), v5.Port()};
    auto c = Connection(ports.V5Port, "127.0.0.7", &server, psSuccess, ports);
    ASSERT_EQ(c->State.load(), qssOK);
    ASSERT_TRUE(v5.WaitReceived(1)); // the keep-alive sent on connecting
    EXPECT_EQ(v5.Received()[0].Id, 0x06000000u);

    g_ticks += 5499;
    c->Connect();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(v5.Received().size(), 1);

    // Past 5500 ms of silence every link check sends one, alternating the two older kinds.
    const std::uint32_t expected[] = {0x06000000, 0x110E0000, 0x06000000};
    for (int i = 0; i < 3; ++i) {
        g_ticks += 2;
        c->Connect();
        ASSERT_TRUE(v5.WaitReceived(2 + i)) << i;
        const SimBlock sent = v5.Received()[1 + i];
        EXPECT_EQ(sent.Id, expected[i]) << i;
        EXPECT_EQ(sent.Length, expected[i] == 0x110E0000 ? 2 : 0) << i;
    }
    EXPECT_EQ(server.reconnects.load(), 0);
    g_ticks += 9000 - 5505;
    c->Connect();
    EXPECT_EQ(server.reconnects.load(), 1);
    EXPECT_EQ(server.reconnectIP, 0x7F000007u);

    // A received block restarts the time-out.
    v5.Send(SimBlock::Make(0x06000001, {}));
    ASSERT_TRUE(WaitFor([&] { return c->ReceivedCount() == 1; }));
    WaitFor([&] { return c->ReceiveTimeoutRemaining() == 9000; }); // applied after it is listed
    EXPECT_EQ(c->ReceiveTimeoutRemaining(), 9000);
}

TEST(TCPConnection, FileTransferStretchesTheReceiveTimeOut)
{
    SimTcpDevice v6(Generation::V6, 0x7F000008);
    ASSERT_TRUE(v6.Start());
    const TTCPPortTable ports{v6.Port(), ClosedPort(0x7F000008)};
    auto c = Connection(ports.V6Port, "127.0.0.8", nullptr, psSuccess, ports);
    ASSERT_EQ(c->State.load(), qssOK);
    struct Step
    {
        SimBlock block;
        std::int32_t timeoutAfter;
    } steps[] = {
        // Start: handle 5, size 200000 (00 03 0D 40).
        {SimBlock::Make(0x99000000, Hex("00 00 00 00 05 00 00 03 0D 40")), 9000},
        // End of another transfer: nothing changes.
        {SimBlock::Make(0x99000001, Hex("82 01 00 01 06")), 9000},
        // End with the stored state: (200000 / 65536 + 1) * 3000.
        {SimBlock::Make(0x99000001, Hex("82 01 00 01 05")), 12000},
        // A short end block is not read.
        {SimBlock::Make(0x99000001, Hex("00 00 00")), 12000},
        // Any other state restores the normal time-out.
        {SimBlock::Make(0x99000001, Hex("00 00 00 00 05")), 9000},
    };
    int n = 0;
    for (const Step &s : steps) {
        v6.Send(s.block);
        ++n;
        ASSERT_TRUE(WaitFor([&] { return c->ReceivedCount() == n; }));
        // The block is listed before the link applies it: wait for the time-out it sets.
        WaitFor([&] { return c->ReceiveTimeoutMs() == s.timeoutAfter; });
        EXPECT_EQ(c->ReceiveTimeoutMs(), s.timeoutAfter) << n;
    }
    WaitFor([&] { return c->TransferHandle.load() == -1; });
    EXPECT_EQ(c->TransferHandle.load(), -1);
}

TEST(TCPConnection, DescribesItselfAndReadsNothingWhenEmpty)
{
    const TTCPPortTable closed{ClosedPort(0x7F000009), ClosedPort(0x7F000009)};
    auto c = Connection(2010, "127.0.0.9", nullptr, psTimeout, closed);
    QuorCANBlock b{};
    EXPECT_EQ(c->ReadBlock(b), qssNoNewMessages);
    EXPECT_EQ(c->GetConnectionKind(), 2);
    EXPECT_EQ(c->Port.load(), 2010u);
    EXPECT_FALSE(c->IsServicePort());
    EXPECT_TRUE(c->GetConnectionInfo().startsWith("TQuorCommTCP(0x"));
    EXPECT_EQ(c->DeviceAddress().IP, 0x7F000009u);
    EXPECT_EQ(c->DeviceAddress().ConnectionKind, Kestralib_ns::qckFixedIP);
    Kestralib_ns::TDeviceAddr moved;
    moved.IP = 0x7F00000A;
    EXPECT_EQ(c->UpdateAddress(moved), 0);
    EXPECT_EQ(c->GetHostText(), "127.0.0.10");
    EXPECT_EQ(c->State.load(), qssInActive);
    EXPECT_FALSE(c->SetRemoteHost("127.0.0.10"));
}

TEST(TCPConnection, KeepAliveCountsAcrossTheTickWrap)
{
    SimTcpDevice v6(Generation::V6, 0x7F00000B);
    ASSERT_TRUE(v6.Start());
    g_ticks = 0xFFFFF000u; // 4096 ms before the 32-bit tick count wraps
    const TTCPPortTable ports{v6.Port(), ClosedPort(0x7F00000B)};
    FakeServer server;
    auto c = Connection(ports.V6Port, "127.0.0.11", &server, psSuccess, ports);
    ASSERT_EQ(c->State.load(), qssOK);
    ASSERT_TRUE(v6.WaitReceived(1));
    g_ticks += 5000; // wrapped
    c->Connect();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(v6.Received().size(), 1);
    g_ticks += 501;
    c->Connect();
    ASSERT_TRUE(v6.WaitReceived(2));
    EXPECT_EQ(v6.Received()[1].Id, 0x9A000004u);
    EXPECT_EQ(server.reconnects.load(), 0);
    g_ticks += 3500;
    c->Connect();
    EXPECT_EQ(server.reconnects.load(), 1);
}

TEST(TCPConnection, SilentDeviceFailsAfterTheOpenTimeOutOfEachPort)
{
    // Listeners whose accept queue is full leave further connection requests unanswered.
    std::vector<std::unique_ptr<TestSocket>> keep;
    auto silentPort = [&keep]() {
        auto listener = std::make_unique<TestSocket>(SOCK_STREAM, 0x7F00000C);
        ::listen(listener->fd, 0);
        const std::uint16_t port = listener->port;
        for (int i = 0; i < 3; ++i) {
            auto s = std::make_unique<TestSocket>(SOCK_STREAM, 0x7F00000C);
            ::fcntl(s->fd, F_SETFL, O_NONBLOCK);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            a.sin_addr.s_addr = htonl(0x7F00000C);
            ::connect(s->fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
            keep.push_back(std::move(s));
        }
        keep.push_back(std::move(listener));
        return port;
    };
    const TTCPPortTable ports{silentPort(), silentPort()};
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = SteadyMs();
    auto c = Connection(ports.V6Port, "127.0.0.12", nullptr, psSuccess, ports);
    const auto took = SteadyMs() - start;
    EXPECT_EQ(c->State.load(), qssInitializationFailed);
    EXPECT_GE(took, 1990); // 1000 ms for each of the two ports
    EXPECT_LT(took, 3500);
}

TEST(TCPConnection, ServicePortConnectionRefusesBlocksAndKeepsNoPings)
{
    SimTcpDevice service(Generation::V6, 0x7F00000D, TCPConnection::kServicePort);
    ASSERT_TRUE(service.Start());
    const TTCPPortTable ports{TCPConnection::kServicePort, ClosedPort(0x7F00000D)};
    g_ticks = 70000;
    auto c = Connection(TCPConnection::kServicePort, "127.0.0.13", nullptr, psSuccess, ports);
    ASSERT_EQ(c->State.load(), qssOK);
    EXPECT_TRUE(c->IsServicePort());
    QuorCANBlock b = Block(0x12345678, Hex("01"));
    EXPECT_EQ(c->SendBlock(b), qssGeneralFailure);
    g_ticks += 20000;
    c->Connect();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(service.Received().isEmpty());
}

TEST(TCPConnection, DeviceRulesDelayDropAndClose)
{
    SimTcpDevice device(Generation::V6, 0x7F00000E);
    device.AddRule(SimRule::Answer(0x01000001, {SimBlock::Make(0x01000011, Hex("01"))}, 150));
    SimRule drop;
    drop.Id = 0x01000002;
    drop.Do = SimRule::Drop;
    device.AddRule(drop);
    SimRule close;
    close.Id = 0x01000003;
    close.Do = SimRule::Close;
    device.AddRule(close);
    ASSERT_TRUE(device.Start());
    const TTCPPortTable ports{device.Port(), ClosedPort(0x7F00000E)};
    auto c = Connection(ports.V6Port, "127.0.0.14", nullptr, psSuccess, ports);
    ASSERT_EQ(c->State.load(), qssOK);

    QuorCANBlock delayed = Block(0x01000001, {});
    const auto start = SteadyMs();
    ASSERT_EQ(c->SendBlock(delayed), qssOK);
    ASSERT_TRUE(WaitFor([&] { return c->ReceivedCount() == 1; }));
    EXPECT_GE(SteadyMs() - start, 140);

    QuorCANBlock dropped = Block(0x01000002, {});
    ASSERT_EQ(c->SendBlock(dropped), qssOK);
    ASSERT_TRUE(device.WaitReceived(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(c->ReceivedCount(), 1);

    QuorCANBlock closing = Block(0x01000003, {});
    ASSERT_EQ(c->SendBlock(closing), qssOK);
    ASSERT_TRUE(WaitFor([&] { return !c->IsConnected(); }));
    QuorCANBlock after = Block(0x01000004, {});
    EXPECT_EQ(c->SendBlock(after), qssPortNotOpen);
}

TEST(TCPConnection, TheConnectPingsAnswerBeforeAnyoneListensLeavesNoReadBehind)
{
    // The device answers the ping that goes out on connecting with the same id as its own
    // broadcast request; that answer comes before the pool registers itself as the listener.
    SimTcpDevice device(Generation::V6, 0x7F00000F);
    device.AddRule(SimRule::Answer(0x9A000004, {SimBlock::Make(0x9A000004, Hex("FE 06 20 05"))}));
    device.AddRule(SimRule::Answer(0x99000000, {SimBlock::Make(0x99000000, Hex("00 00 00 00 07 77"))}));
    ASSERT_TRUE(device.Start());
    const TTCPPortTable ports{device.Port(), ClosedPort(0x7F00000F)};
    auto c = Connection(ports.V6Port, "127.0.0.15", nullptr, psSuccess, ports);
    ASSERT_EQ(c->State.load(), qssOK);
    ASSERT_TRUE(WaitFor([&] { return c->ReceivedCount() == 1; }));

    std::mutex mutex;
    std::vector<std::uint32_t> taken;
    c->SetOnReceived([&] {
        QuorCANBlock b{};
        if (c->ReadBlock(b) == qssOK) {
            std::lock_guard lock(mutex);
            taken.push_back(b.Id);
        }
    });
    EXPECT_EQ(c->ReceivedCount(), 0);
    // Each answer is read as it arrives: the start answer by its own notice, not one later.
    QuorCANBlock start = Block(0x99000000, Hex("00 00 00 00 00 77"));
    ASSERT_EQ(c->SendBlock(start), qssOK);
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard lock(mutex);
        return !taken.empty();
    }));
    QuorCANBlock ping = c->BuildPingBlock();
    ASSERT_EQ(c->SendBlock(ping), qssOK);
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard lock(mutex);
        return taken.size() == 2;
    }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(taken, (std::vector<std::uint32_t>{0x99000000, 0x9A000004}));
    EXPECT_EQ(c->ReceivedCount(), 0);
}
