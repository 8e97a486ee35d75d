#include "CapturedServerLog.h"
#include "IdleLink.h"
#include "ReachablePinger.h"
#include "QuorPool.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "SimTcpDevice.h"
#include "ErrorMessages.h"
#include "TCANMsgBuffer.h"
#include "StringUtils.h"
#include "TCPConnection.h"
#include "TPingRequest.h"

#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <thread>

using DevSim::Generation;
using DevSim::SimBlock;
using DevSim::SimTcpDevice;
using Kestralib_ns::QuorCANBlock;
using Kestralib_ns::TDeviceAddr;

namespace {

std::atomic<std::uint32_t> g_ticks{5000};
std::uint32_t FakeTicks()
{
    return g_ticks.load();
}

// Links to the simulated devices on loopback, whatever port the server asks for.
QuorServer::TEnvironment LoopbackEnvironment(std::uint16_t v6Port)
{
    QuorServer::TEnvironment env;
    env.Ticks = &FakeTicks;
    env.MakeTCP = [v6Port](std::uint32_t, const QString &host) {
        return std::make_unique<TCPConnection>(v6Port, host, false, false, nullptr,
                                               std::make_unique<ReachablePinger>(), &FakeTicks,
                                               TTCPPortTable{v6Port, 1});
    };
    return env;
}

TDeviceAddr FixedIP(std::uint32_t ip, const char *client)
{
    TDeviceAddr a;
    a.ConnectionKind = Kestralib_ns::qckFixedIP;
    a.IP = ip;
    a.FirmwareVersion = 0x05630000;
    a.Client.SetText(QString::fromLatin1(client));
    return a;
}

// A link whose sends fail until told otherwise; counts reconnect attempts.
class FlakyConnection : public QuorConnection
{
public:
    int SendBlock(QuorCANBlock &) override { return sendResult; }
    int ReadBlock(QuorCANBlock &) override { return qssNoNewMessages; }
    int Reconnect(const TDeviceAddr &) override
    {
        ++reconnects;
        return reconnectResult;
    }
    int UpdateAddress(const TDeviceAddr &) override { return 0; }
    int GetPort() override { return 3008; }
    std::uint8_t GetConnectionKind() override { return kConnectionTCP; }
    QString GetConnectionInfo() override { return QStringLiteral("flaky"); }
    bool IsServicePort() override { return false; }
    std::atomic<int> sendResult{qssTCPSendFailed};
    std::atomic<int> reconnectResult{qssTCPSendFailed};
    std::atomic<int> reconnects{0};
};

// A link that hands out the blocks queued in it; `answer` may queue the device's answer to a send.
class QueueLink : public FlakyConnection
{
public:
    int SendBlock(QuorCANBlock &b) override
    {
        if (answer)
            answer(b);
        return FlakyConnection::SendBlock(b);
    }
    int ReadBlock(QuorCANBlock &b) override
    {
        if (queue.isEmpty())
            return qssNoNewMessages;
        b = queue.takeFirst();
        return qssOK;
    }
    void Push(const QuorCANBlock &b)
    {
        queue.append(b);
        NotifyReceived();
    }
    QList<QuorCANBlock> queue;
    std::function<void(const QuorCANBlock &)> answer;
};

// A pool on a queue link, the link's sends answered.
struct QueuedPool
{
    explicit QueuedPool(std::uint32_t ip) : server(LoopbackEnvironment(1))
    {
        auto owned = std::make_unique<QueueLink>();
        link = owned.get();
        link->sendResult = qssOK;
        pool = std::make_unique<QuorPool>(&server, IPToStr(ip), std::move(owned), FixedIP(ip, "c"), &FakeTicks, false);
    }
    QuorServer server;
    QueueLink *link = nullptr;
    std::unique_ptr<QuorPool> pool;
};

// Whether the device has received a block of the id.
bool DeviceGot(const SimTcpDevice &device, std::uint32_t id)
{
    for (const SimBlock &r : device.Received())
        if (r.Id == id)
            return true;
    return false;
}

} // namespace

TEST(QuorServerCore, TwoHandlesOnOneDeviceEachGetBlocksThroughTheirOwnFilter)
{
    SimTcpDevice device(Generation::V6, 0x7F000051);
    ASSERT_TRUE(device.Start());
    QuorServer server(LoopbackEnvironment(device.Port()));

    ASSERT_EQ(server.OpenConnection(101, FixedIP(0x7F000051, "C1")), qssOK);
    ASSERT_EQ(server.OpenConnection(202, FixedIP(0x7F000051, "C2")), qssOK);
    EXPECT_EQ(server.PoolCountNow(), 1); // the second handle joins the pool
    EXPECT_EQ(server.GetPoolByClient(101), server.GetPoolByClient(202));
    EXPECT_EQ(server.GetPoolByClient(101)->GetClients(), QStringLiteral("C1; C2; "));
    EXPECT_EQ(server.OpenConnection(101, FixedIP(0x7F000051, "C1")), qssRecipientAlreadyConnected);

    ASSERT_EQ(server.SetFilter(101, 0x11000000, 0xFF000000), qssOK);
    ASSERT_EQ(server.SetFilter(202, 0x22000000, 0xFF000000), qssOK);
    ASSERT_TRUE(WaitFor([&] { return device.ClientConnected(); }));
    device.Send(SimBlock::Make(0x11000001, Hex("01")));
    device.Send(SimBlock::Make(0x22000002, Hex("02")));
    device.Send(SimBlock::Make(0x0F100003, Hex("00 05"))); // an error block: passes no filter here

    QuorCANBlock b{};
    ASSERT_TRUE(WaitFor([&] { return server.GetPoolByClient(202)->GetBufferByClient(202)->Count() > 0; }));
    ASSERT_EQ(server.ReadBlockEx2(101, 300, b, 255), qssOK);
    EXPECT_EQ(b.Id, 0x11000001u);
    ASSERT_EQ(server.ReadBlockEx2(202, 300, b, 255), qssOK);
    EXPECT_EQ(b.Id, 0x22000002u);
    EXPECT_EQ(server.ReadBlockEx2(101, 20, b, 255), qssNoNewMessages);
    EXPECT_EQ(server.ReadBlockEx2(202, 20, b, 255), qssNoNewMessages);

    // A client block reaches the device.
    EXPECT_EQ(server.SendBlock(101, Block(0x33000000, Hex("AA"))), qssOK);
    ASSERT_TRUE(WaitFor([&] { return DeviceGot(device, 0x33000000); }));
}

// A buffer's event may be set after another read has taken the block it was set for: a waiting
// read that finds nothing then waits on for the rest of its time-out.
TEST(QuorServerCore, AWaitingReadWokenOverAnEmptyBufferWaitsOnForTheNextBlock)
{
    SimTcpDevice device(Generation::V6, 0x7F000052);
    ASSERT_TRUE(device.Start());
    QuorServer server(LoopbackEnvironment(device.Port()));
    ASSERT_EQ(server.OpenConnection(101, FixedIP(0x7F000052, "C1")), qssOK);
    ASSERT_TRUE(WaitFor([&] { return device.ClientConnected(); }));
    TCANMsgBuffer *buffer = server.GetPoolByClient(101)->GetBufferByClient(101);
    ASSERT_NE(buffer, nullptr);

    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        buffer->GetEvent().set(); // nothing added
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        device.Send(SimBlock::Make(0x11000001, Hex("01")));
    });
    QuorCANBlock b{};
    EXPECT_EQ(server.ReadBlockEx2(101, 5000, b, 255), qssOK);
    EXPECT_EQ(b.Id, 0x11000001u);
    other.join();
    server.CloseConnection(101);
}

// A read waiting on a pool holds it: the pool erased meanwhile (the device removed on another
// thread) is freed, and its link ended, only when the read is done, and the handle finds no pool.
TEST(QuorServerCore, APoolErasedWhileAReadWaitsOnItGoesOnlyAfterTheRead)
{
    SimTcpDevice device(Generation::V6, 0x7F000053);
    ASSERT_TRUE(device.Start());
    QuorServer server(LoopbackEnvironment(device.Port()));
    const int before = QuorPool::PoolCount();
    ASSERT_EQ(server.OpenConnection(101, FixedIP(0x7F000053, "C1")), qssOK);
    ASSERT_TRUE(WaitFor([&] { return device.ClientConnected(); }));
    std::atomic<bool> reading{false};
    int result = -1;
    std::thread reader([&] {
        QuorCANBlock b{};
        reading = true;
        result = server.ReadBlockEx2(101, 300, b, 255);
    });
    ASSERT_TRUE(WaitFor([&] { return reading.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // into the wait
    EXPECT_EQ(server.RemoveDevice(FixedIP(0x7F000053, "")), qssRecipientNotConnected);
    EXPECT_EQ(server.PoolCountNow(), 0);
    EXPECT_EQ(server.GetPoolByClient(101), nullptr);
    QuorCANBlock b{};
    EXPECT_EQ(server.ReadBlockEx2(101, 10, b, 255), qssRecipientNotConnected);
    reader.join();
    EXPECT_EQ(result, qssNoNewMessages);
    EXPECT_EQ(QuorPool::PoolCount(), before);
    ASSERT_TRUE(WaitFor([&] { return !device.ClientConnected(); }));
}

TEST(QuorServerCore, HandlesAreCheckedAndUntiedByClose)
{
    SimTcpDevice device(Generation::V6, 0x7F000052);
    ASSERT_TRUE(device.Start());
    QuorServer server(LoopbackEnvironment(device.Port()));
    QuorCANBlock b{};

    // 0 and the server's reserved handles are no client's.
    for (std::uint32_t reserved : {0u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFDu, 0xFFFFFFFCu})
        EXPECT_EQ(server.OpenConnection(reserved, FixedIP(0x7F000052, "x")), qssRecipientUnknown) << reserved;
    EXPECT_EQ(server.PoolCountNow(), 0);

    // Unknown handles: no pool.
    EXPECT_EQ(server.SendBlock(7, b), qssRecipientNotConnected);
    EXPECT_EQ(server.ReadBlock2(7, b, 8), qssRecipientNotConnected);
    EXPECT_EQ(server.ReadBlockEx2(7, 0, b, 8), qssRecipientNotConnected);
    EXPECT_EQ(server.CloseConnection(7), qssRecipientNotConnected);
    EXPECT_EQ(server.SetClientName(7, QStringLiteral("n")), qssRecipientUnknown);
    EXPECT_EQ(server.SetFilter(7, 0, 0), qssRecipientNotConnected); // leaves an empty entry
    EXPECT_EQ(server.SetClientName(7, QStringLiteral("n")), qssGeneralFailure);

    ASSERT_EQ(server.OpenConnection(7, FixedIP(0x7F000052, "a")), qssOK);
    ASSERT_EQ(server.OpenConnection(8, FixedIP(0x7F000052, "b")), qssOK);
    EXPECT_EQ(server.SetClientName(7, QStringLiteral("renamed")), qssOK);
    EXPECT_EQ(server.CloseConnection(7), qssOK);
    EXPECT_EQ(server.SetClientName(7, QStringLiteral("n")), qssRecipientUnknown);
    // The device is not broadcasting, so the pool stays for its last client and after it.
    EXPECT_EQ(server.CloseConnection(8), qssOK);
    EXPECT_EQ(server.PoolCountNow(), 1);
    // The server's own handle drops the pool whole and still answers 11.
    ASSERT_EQ(server.OpenConnection(9, FixedIP(0x7F000052, "c")), qssOK);
    EXPECT_EQ(server.RemoveDevice(FixedIP(0x7F000052, "")), qssRecipientNotConnected);
    EXPECT_EQ(server.PoolCountNow(), 0);
    EXPECT_EQ(server.GetPoolByClient(9), nullptr);
}

TEST(QuorServerCore, PortAndReadWaitRules)
{
    struct Case
    {
        int kind;
        std::uint32_t firmware;
        std::uint32_t serial;
        std::uint8_t comPort;
        std::uint32_t port;
    } cases[] = {
        {Kestralib_ns::qckFixedIP, 0x05000000, 5, 0, 3008},  {Kestralib_ns::qckBroadcast, 0x05000000, 5, 0, 2008},
        {Kestralib_ns::qckBroadcast, 0x05630000, 5, 0, 3008}, {Kestralib_ns::qckFixedIP, 0x05630000, 300, 255, 2010},
        {Kestralib_ns::qckBroadcast, 0x05000000, 300, 255, 2010},
    };
    for (const Case &c : cases)
    {
        TDeviceAddr a;
        a.ConnectionKind = c.kind;
        a.FirmwareVersion = c.firmware;
        a.MAC = c.serial;
        a.COMPort = c.comPort;
        EXPECT_EQ(QuorServer::PortForAddress(a), c.port) << c.kind << " " << c.serial;
    }
    struct Wait
    {
        std::uint32_t asked, used;
    } waits[] = {{0, 10}, {9, 10}, {10, 10}, {150, 150}, {300, 300}, {301, 300}, {5000, 300}, {0xFFFFFFFF, 300}};
    for (const Wait &w : waits)
        EXPECT_EQ(QuorServer::ClampReadTimeOut(w.asked), w.used) << w.asked;

    // A USB address opens nothing and succeeds.
    QuorServer server(LoopbackEnvironment(1));
    TDeviceAddr usb;
    usb.ConnectionKind = Kestralib_ns::qckUSB;
    EXPECT_EQ(server.OpenConnection(1, usb), qssOK);
    EXPECT_EQ(server.PoolCountNow(), 0);
}

// A wake-up of the pool that finds no block says so only when the trace asks for level 5.
TEST(QuorServerCore, AWakeUpWithoutABlockIsTracedFromLevelFive)
{
    const struct
    {
        std::uint32_t mask;
        int lines;
    } cases[] = {{0x3FFFFF05, 1}, {0x3FFFFF04, 0}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.mask);
        CapturedServerLog log(c.mask);
        QuorServer server(LoopbackEnvironment(1));
        auto link = std::make_unique<FlakyConnection>();
        link->sendResult = qssOK;
        QuorPool pool(&server, QStringLiteral("127.0.0.9"), std::move(link), FixedIP(0x7F000009, "c"), &FakeTicks,
                      false);
        pool.NewMessageArrived();
        const QString line = QStringLiteral("QuorPool::NewMessageArrived(0x%1) - got NO new message")
                                 .arg(quintptr(&pool), 8, 16, QLatin1Char('0'));
        EXPECT_EQ(log.count(line), c.lines);
    }
}

// What a pool meets while it serves its clients goes into the trace: a renamed client, a read
// block (from level 5), a read for a client it does not have, a link of unknown generation.
TEST(QuorServerCore, PoolOperationsTraceWhatTheyMeet)
{
    CapturedServerLog log(0x3FFFFF05);
    QuorServer server(LoopbackEnvironment(1));
    auto link = std::make_unique<FlakyConnection>();
    FlakyConnection *flaky = link.get();
    flaky->sendResult = qssOK;
    QuorPool pool(&server, QStringLiteral("127.0.0.9"), std::move(link), FixedIP(0x7F000009, "c"), &FakeTicks, false);
    ASSERT_EQ(pool.AddRecipient(7, QStringLiteral("first")), qssOK);
    ASSERT_EQ(pool.SetClientName(7, QStringLiteral("Console A")), qssOK);
    ASSERT_NE(pool.GetBufferByClient(7), nullptr);
    ASSERT_EQ(pool.GetBufferByClient(7)->AddNewMessage(Block(0x44000123, Hex("0102030405"))), qssOK);
    QuorCANBlock read{};
    ASSERT_EQ(pool.ReadBlock2(7, read, 200), qssOK);
    EXPECT_EQ(pool.ReadBlockEx2(9, 0, read, 200), qssRecipientNotConnected);
    flaky->ProtocolVersion = 0;
    EXPECT_EQ(pool.GetGeneration(), 0);

    const char *lines[] = {
        "QuorPool::SetClientName - Name(Console A)",
        "QuorPool::ReadBlock2 - ClientHandle(0x00000007) CMD-ID(0x44000123), Data-Len/Max(5/200)",
        "QuorPool::ReadBlockEx2 - Got no CANMsgBuffer for client(0x00000009), connection-info: flaky",
        "QuorPool::GetGeneration - Got UNKNOWN version for device connection(flaky)!",
    };
    for (const char *line : lines)
        EXPECT_EQ(log.count(QString::fromLatin1(line)), 1) << line;
}

TEST(QuorServerCore, FailedSendsRetryOnceASecondAndGiveUpAfterThirtySeconds)
{
    CapturedServerLog log;
    QuorServer server(LoopbackEnvironment(1));
    auto link = std::make_unique<FlakyConnection>();
    FlakyConnection *flaky = link.get();
    g_ticks = 100000;
    flaky->sendResult = qssOK; // the new pool's request for the device's broadcast goes out
    QuorPool pool(&server, QStringLiteral("127.0.0.9"), std::move(link), FixedIP(0x7F000009, "c"), &FakeTicks, false);
    flaky->sendResult = qssTCPSendFailed;
    const QuorCANBlock b = Block(0x44000000, Hex("01"));

    // The first failure tries a reconnect at once and answers its result.
    EXPECT_EQ(pool.SendBlock(1, b, false), qssTCPSendFailed);
    EXPECT_EQ(flaky->reconnects, 1);
    EXPECT_EQ(pool.ReconnectState, qssSendFailedTryReconnection);
    EXPECT_EQ(log.count(QStringLiteral("Still 30000 ms until ReconnectFailTimeout!")), 1);
    EXPECT_EQ(log.count(QStringLiteral("QuorPool::EnterReconnectState - Device currently not available - try to "
                                       "reconnect, flaky")),
              1);
    // Within the second: no attempt, 10; the trace tells how long each time-out still runs.
    g_ticks += 999;
    EXPECT_EQ(pool.SendBlock(1, b, false), qssSendFailedTryReconnection);
    EXPECT_EQ(flaky->reconnects, 1);
    EXPECT_TRUE(log.has(QStringLiteral("Still 29001 ms until ReconnectFailTimeout!")));
    EXPECT_TRUE(log.has(QStringLiteral("Still 1 ms until ReconnectTryTimeout!")));
    EXPECT_EQ(log.count(QStringLiteral("try to reconnect, ")), 1);
    g_ticks += 1;
    EXPECT_EQ(pool.SendBlock(1, b, false), qssTCPSendFailed);
    EXPECT_EQ(flaky->reconnects, 2);
    // 30 s after the first failure the pool gives up.
    g_ticks = 100000 + 29999;
    EXPECT_NE(pool.SendBlock(1, b, false), qssReconnectionFailed);
    g_ticks = 100000 + 30000;
    server.GetMemoLog(nullptr, true);
    EXPECT_EQ(pool.SendBlock(1, b, false), qssReconnectionFailed);
    EXPECT_EQ(pool.ReconnectState, qssReconnectionFailed);
    QStringList lines;
    server.GetMemoLog(&lines, true);
    EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("[ERROR] Reconnect failed - connection closed.")));
    EXPECT_EQ(log.count(QStringLiteral("QuorPool::EnterReconnectState - Reconnect failed, flaky")), 1);

    // A good send ends the episode and sends the device log level again.
    flaky->sendResult = qssOK;
    EXPECT_EQ(pool.SendBlock(1, b, false), qssOK);
    EXPECT_EQ(pool.ReconnectState, 0);
    // A new episode starts its own 30 s.
    flaky->sendResult = qssTCPSendFailed;
    g_ticks += 5000;
    EXPECT_EQ(pool.SendBlock(1, b, false), qssTCPSendFailed);
    EXPECT_EQ(pool.ReconnectState, qssSendFailedTryReconnection);
}

// A block the link refuses (too long for the older generation) fails that client's call only: the
// link is not renewed under the device's other clients.
TEST(QuorServerCore, InvalidBlockOfOneClientFailsItsCallAndLeavesTheLink)
{
    QuorServer server(LoopbackEnvironment(1));
    auto link = std::make_unique<FlakyConnection>();
    FlakyConnection *flaky = link.get();
    g_ticks = 200000;
    flaky->sendResult = qssOK;
    QuorPool pool(&server, QStringLiteral("127.0.0.10"), std::move(link), FixedIP(0x7F00000A, "c"), &FakeTicks, false);
    flaky->sendResult = qssInvalidCANBlock;
    server.GetMemoLog(nullptr, true);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pool.SendBlock(1, Block(0x44000000, Hex("01")), false), qssInvalidCANBlock);
        EXPECT_EQ(flaky->reconnects, 0);
        EXPECT_EQ(pool.ReconnectState, 0);
    }
    QStringList lines;
    server.GetMemoLog(&lines, true);
    EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("A client want to send data thats incompatible")));
    flaky->sendResult = qssOK;
    EXPECT_EQ(pool.SendBlock(2, Block(0x44000000, Hex("01")), false), qssOK);
}

// The third column of a pool's lines names the link of the device's address, whatever the link
// object is.
TEST(QuorServerCore, APoolsLinesNameTheLinkOfTheDevicesAddress)
{
    QuorServer server(LoopbackEnvironment(1));
    TDeviceAddr com;
    com.ConnectionKind = Kestralib_ns::qckCOMPort;
    com.SetCOMPort(3);
    TDeviceAddr broadcast;
    broadcast.ConnectionKind = Kestralib_ns::qckBroadcast;
    broadcast.MAC = 0x123456;
    TDeviceAddr usb;
    usb.ConnectionKind = Kestralib_ns::qckUSB;
    const struct
    {
        const char *name;
        TDeviceAddr address;
        const char *link;
    } cases[] = {
        {"fixed IP", FixedIP(0x7F00000B, "c"), "TCP"},
        {"COM port", com, "COM"},
        {"broadcast with a serial number", broadcast, "TCP"},
        {"USB", usb, "???"},
        {"none", TDeviceAddr(), "???"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.GetMemoLog(nullptr, true);
        QuorPool pool(&server, QStringLiteral("pool"), std::make_unique<FlakyConnection>(), c.address, &FakeTicks,
                      false);
        QStringList lines;
        server.GetMemoLog(&lines, true);
        const QString created = lines.filter(QStringLiteral("PoolNumber")).value(0);
        EXPECT_TRUE(created.contains(QStringLiteral("SRV     %1 ").arg(QLatin1StringView(c.link)))) << qPrintable(created);
    }
}

// A link whose reconnect raises.
class RaisingReconnect : public FlakyConnection
{
public:
    int Reconnect(const TDeviceAddr &) override { throw std::runtime_error("link torn down"); }
};

// What a reconnect raises is reported with the call and reaches the sender as the report.
TEST(QuorServerCore, AFailingReconnectIsReportedWithItsCall)
{
    QuorServer server(LoopbackEnvironment(1));
    auto link = std::make_unique<RaisingReconnect>();
    RaisingReconnect *raising = link.get();
    raising->sendResult = qssOK;
    g_ticks = 300000;
    QuorPool pool(&server, QStringLiteral("127.0.0.12"), std::move(link), FixedIP(0x7F00000C, "c"), &FakeTicks, false);
    raising->sendResult = qssTCPSendFailed;
    try {
        pool.SendBlock(1, Block(0x44000000, Hex("01")), false);
        ADD_FAILURE() << "the reconnect's exception did not reach the sender";
    } catch (const std::runtime_error &e) {
        const QString report = QString::fromUtf8(e.what());
        EXPECT_TRUE(report.contains(QStringLiteral("Condition:DoReconnect()"))) << qPrintable(report);
        EXPECT_TRUE(report.contains(QStringLiteral("QuorPool::DoReconnect"))) << qPrintable(report);
        EXPECT_TRUE(report.contains(QStringLiteral("link torn down"))) << qPrintable(report);
    }
}

TEST(QuorServerCore, InvalidBlockOfOneClientKeepsTheOtherClientsDeviceLink)
{
    SimTcpDevice device(Generation::V5, 0x7F000053);
    ASSERT_TRUE(device.Start());
    QuorServer::TEnvironment env;
    env.Ticks = &FakeTicks;
    const std::uint16_t port = device.Port();
    env.MakeTCP = [port](std::uint32_t, const QString &host) {
        return std::make_unique<TCPConnection>(port, host, false, false, nullptr, std::make_unique<ReachablePinger>(),
                                               &FakeTicks, TTCPPortTable{1, port});
    };
    QuorServer server(std::move(env));
    ASSERT_EQ(server.OpenConnection(101, FixedIP(0x7F000053, "C1")), qssOK);
    ASSERT_EQ(server.OpenConnection(202, FixedIP(0x7F000053, "C2")), qssOK);
    ASSERT_TRUE(WaitFor([&] { return device.ClientConnected(); }));
    ASSERT_EQ(server.SetFilter(202, 0x22000000, 0xFF000000), qssOK);

    EXPECT_EQ(server.SendBlock(101, Block(0x12345678, Hex("01 02 03 04 05 06 07 08 09"))), qssInvalidCANBlock);
    EXPECT_EQ(server.GetPoolByClient(101)->ReconnectState, 0);
    // The other client still talks to the device over the same link, both ways.
    EXPECT_EQ(server.SendBlock(202, Block(0x33000000, Hex("AA"))), qssOK);
    ASSERT_TRUE(WaitFor([&] { return DeviceGot(device, 0x33000000); }));
    device.Send(SimBlock::Make(0x22000002, Hex("02")));
    QuorCANBlock b{};
    ASSERT_EQ(server.ReadBlockEx2(202, 2000, b, 255), qssOK);
    EXPECT_EQ(b.Id, 0x22000002u);
    EXPECT_EQ(device.Accepted(), 1);
    EXPECT_TRUE(device.ClientConnected());
}

TEST(QuorServerCore, DeviceMessagesAboveLevelZeroReachNoClient)
{
    QuorServer server(LoopbackEnvironment(1));
    auto link = std::make_unique<QueueLink>();
    QueueLink *q = link.get();
    QuorPool pool(&server, QStringLiteral("127.0.0.10"), std::move(link), FixedIP(0x7F00000A, "c"), &FakeTicks, false);
    ASSERT_EQ(pool.AddRecipient(5, QStringLiteral("five")), qssOK);
    EXPECT_EQ(pool.AddRecipient(5, QStringLiteral("again")), qssRecipientAlreadyConnected);
    server.GetMemoLog(nullptr, true);
    q->Push(Block(0x9A000002, Hex("00 03 41"))); // level 3: the server's
    q->Push(Block(0x9A000002, Hex("00 00 42"))); // level 0: the clients'
    q->Push(Block(0x0F100001, Hex("00 07")));     // error block: logged and queued
    QuorCANBlock b{};
    ASSERT_EQ(pool.ReadBlock2(5, b, 255), qssOK);
    EXPECT_EQ(b.Data[2], 0x42);
    ASSERT_EQ(pool.ReadBlock2(5, b, 255), qssOK);
    EXPECT_EQ(b.Id, 0x0F100001u);
    EXPECT_EQ(pool.ReadBlock2(5, b, 255), qssNoNewMessages);
    QStringList lines;
    server.GetMemoLog(&lines, true);
    EXPECT_EQ(lines.filter(QStringLiteral(" MSG ")).size(), 2);
    EXPECT_EQ(lines.filter(QStringLiteral(" ERR ")).size(), 1);
    EXPECT_EQ(pool.DelRecipient(6), qssRecipientNotConnected);
}

TEST(QuorServerCore, HandlesBelongToTheConnectionThatUsedThemFirst)
{
    QuorServer server(LoopbackEnvironment(1));
    EXPECT_TRUE(server.ClaimClientHandle(77, 1));
    EXPECT_TRUE(server.ClaimClientHandle(77, 1));
    EXPECT_FALSE(server.ClaimClientHandle(77, 2)); // another client cannot act under that handle
    EXPECT_TRUE(server.ClaimClientHandle(78, 2));
    for (std::uint32_t reserved : {0u, 0xFFFFFFFCu, 0xFFFFFFFEu, 0xFFFFFFFFu})
        EXPECT_FALSE(server.ClaimClientHandle(reserved, 1)) << reserved;
    server.ReleaseConnection(1);
    EXPECT_TRUE(server.ClaimClientHandle(77, 2));
    EXPECT_FALSE(server.ClaimClientHandle(78, 3));
}

TEST(QuorServerCore, AutomationObjectTiesAreLogged)
{
    CapturedServerLog log;
    QuorServer server(LoopbackEnvironment(1));
    int a = 0, b = 0;
    server.AddClientCOMObject(9, &a);
    server.AddClientCOMObject(9, &b);
    server.AddClientCOMObject(9, &b);
    server.AddClientCOMObject(0, &a);
    server.RemoveClientCOMObject(8, &a);
    server.RemoveClientCOMObject(9, &a);
    server.RemoveClientCOMObject(9, &a);
    server.RemoveClientCOMObject(9, &b);
    struct Line
    {
        const char *text;
        int count;
    } lines[] = {
        {"First COM-object(0x", 1},
        {"2. COM-object(0x", 1},
        {") still related to client-handle(0x00000009)", 1},
        {"QuorServer::AddClientCOMObject- Invalid parameter", 1},
        {"NO related client-handle(0x00000008)", 1},
        {"), left COO-objects(1)", 1},
        {") not related to client-handle(0x00000009)!", 1},
        {"Removed last COM-object(0x", 1},
    };
    for (const Line &l : lines)
        EXPECT_EQ(log.count(QString::fromLatin1(l.text)), l.count) << l.text;
    EXPECT_EQ(server.ClientCOMObjectCount(9), 0u);
}

TEST(QuorServerCore, LostUdpMessagesAreLoggedWithTheirClient)
{
    QuorServer::TEnvironment env;
    env.ReadDeviceInfo = false;
    env.MakeTCP = [](std::uint32_t, const QString &) { return std::make_unique<IdleLink>(); };
    QuorServer server(env);
    ASSERT_EQ(server.OpenTCPConnection(5, QStringLiteral("10.1.2.3"), 3008, FixedIP(0x0A010203, "c")), qssOK);
    CapturedServerLog log;
    Kestralib_ns::TUDPMsg record{};
    record.SenderIP = 0x12345678; // read as a block: length 0x78, handle 0x56
    server.HandleClientUdpMessageLostV5(5, &record);
    server.HandleClientUdpMessageLostV5(6, nullptr);
    server.HandleClientUdpMessageLostV6(6, nullptr);
    const QStringList lines = log.matching(QStringLiteral("gets lost"));
    ASSERT_EQ(lines.size(), 3);
    const QString pool = Kestralib_ns::DeviceAddr2String(server.GetPoolByClient(5)->GetDeviceAddr());
    EXPECT_TRUE(lines[0].contains(QStringLiteral("QuorServer::HandleClientUdpMessageLostV5 - UdpMsgV5 gets lost for "
                                                 "client(%1), all-udp5-msgcount(0) msg: ")
                                      .arg(pool)))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("QuorServer::HandleClientUdpMessageLostV5 - UdpMsgV5 gets lost for "
                                                 "unknown client(0x00000006), all-udp5-msgcount(0) msg: NULL")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("QuorServer::HandleClientUdpMessageLostV6 - UdpMsgV6 gets lost for "
                                                 "unknown client(0x00000006), all-udp6-msgcount(0), msg: NULL")))
        << lines[2].toStdString();
}

TEST(QuorServerCore, OperationsRunInTheirTraceScopes)
{
    QuorServer server(LoopbackEnvironment(1));
    CapturedServerLog log;
    EXPECT_EQ(server.OpenConnection(0, FixedIP(0x7F000052, "x")), qssRecipientUnknown);
    EXPECT_EQ(server.SetFilter(7, 0, 0), qssRecipientNotConnected);
    EXPECT_EQ(server.CloseConnection(7), qssRecipientNotConnected);
    server.ResetAddrBCSend();
    const QStringList scopes = log.matching(QStringLiteral("STACK"));
    for (const char *name : {"QuorServer::OpenConnection", "QuorServer::SetFilter", "QuorServer::CloseConnection",
                             "QuorServer::ResetAddrBCSend"})
        EXPECT_EQ(scopes.filter(QString::fromLatin1(name)).size(), 2) << name; // entry and exit
}

// One client of a device timing out while another of the same device sets its filter, logging and
// name: the periodic clean-up and the client's calls run at once and both go on.
TEST(QuorServerCore, ATimedOutClientIsClosedWhileAnotherOfItsDeviceChangesItsSettings)
{
    QuorServer::TEnvironment env;
    env.Ticks = &FakeTicks;
    env.MakeTCP = [](std::uint32_t, const QString &) { return std::make_unique<IdleLink>(); };
    QuorServer server(env);
    const TDeviceAddr device = FixedIP(0x7F000061, "c");
    constexpr std::uint32_t kIdle = 404, kBusy = 909; // the idle one is found first
    ASSERT_EQ(server.OpenConnection(kBusy, device), qssOK);

    std::atomic<bool> stop{false};
    std::atomic<int> busyRounds{0};
    auto busy = std::async(std::launch::async, [&] {
        while (!stop) {
            if (server.SetFilter(kBusy, 0x11000000, 0xFF000000) == qssRecipientNotConnected)
                server.OpenConnection(kBusy, device); // timed out itself: tied again
            server.SetClientLogging(kBusy, 0);
            server.LogClientText(kBusy, QStringLiteral("---"), QStringLiteral("text"), 0);
            server.SetClientName(kBusy, QStringLiteral("busy"));
            ++busyRounds;
        }
    });
    auto closer = std::async(std::launch::async, [&] {
        for (int i = 0; i < 2000; ++i) {
            server.OpenConnection(kIdle, device);
            g_ticks += TCANMsgBuffer::kReadTimeOutMs + 1;
            server.DeleteInactiveClients();
        }
    });
    const bool closed = closer.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    stop = true;
    const bool busyEnded = busy.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!closed || !busyEnded) {
        // Threads stuck on each other's locks cannot be joined: end the run with the reason.
        std::fprintf(stderr, "The clean-up and a client's settings hang on each other's locks\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    EXPECT_GT(busyRounds.load(), 0);
    EXPECT_EQ(server.GetPoolByClient(kIdle), nullptr);
}

// The logging options' suppressions and the special ping apply to the protocol; error blocks are
// told with the error table's text; every line begins with the date and time stamp.
TEST(QuorServerCore, TheProtocolLeavesOutWhatTheLoggingOptionsSuppress)
{
    QueuedPool queued(0x7F00000B);
    QuorServer &server = queued.server;
    QueueLink *q = queued.link;
    QuorPool &pool = *queued.pool;
    pool.SetLogMode(lmProtocolOn);
    struct Case
    {
        const char *name;
        std::atomic<bool> *option; // null: none
        bool on;
        QuorCANBlock block;
        bool logged;
        int pingAnswer; // of the link afterwards
    } cases[] = {
        {"remote control, suppressed", &server.NoLogRemoteControl, true, Block(0x40700002, Hex("01")), false, 0},
        {"remote control, shown", &server.NoLogRemoteControl, false, Block(0x40700004, Hex("01")), true, 0},
        {"DSP control, suppressed", &server.NoLogDSPControl, true, Block(0x40300003, Hex("01")), false, 0},
        {"DSP control, shown", &server.NoLogDSPControl, false, Block(0x40300003, Hex("01")), true, 0},
        {"file transfer, suppressed", &server.NoLogFileTransfer, true, Block(0x98000000, Hex("01")), false, 0},
        {"file transfer, shown", &server.NoLogFileTransfer, false, Block(0x98000000, Hex("01")), true, 0},
        {"another block", nullptr, false, Block(0x44000001, Hex("01")), true, 0},
        {"special ping, noted", &server.LogSpecialPing, false, Block(0x110E0000, Hex("00 00 05")), false, 2},
        {"special ping, shown", &server.LogSpecialPing, true, Block(0x110E0000, Hex("00 00 05")), true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.option)
            *c.option = c.on;
        q->PingAnswer = 0;
        server.GetMemoLog(nullptr, true);
        q->Push(c.block);
        QStringList lines;
        server.GetMemoLog(&lines, true);
        EXPECT_EQ(lines.filter(QStringLiteral(" RCV ")).size(), c.logged ? 1 : 0) << lines.join('\n').toStdString();
        EXPECT_EQ(q->PingAnswer.load(), c.pingAnswer);
    }
    const QuorCANBlock error = Block(0x0F100001, Hex("00 07"));
    server.GetMemoLog(nullptr, true);
    q->Push(error);
    QStringList lines;
    server.GetMemoLog(&lines, true);
    const QStringList errors = lines.filter(QStringLiteral(" ERR "));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith(Kestralib_ns::ErrorMessages::Instance().CB2ErrorString(error))) << errors[0].toStdString();
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
    for (const QString &line : lines)
        EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
}

// The data mask's most significant byte lies over data byte 0, and bytes beyond the expected
// length are not compared.
TEST(QuorServerCore, ARequestsAnswerIsMatchedByTheDataMaskInByteOrder)
{
    QueuedPool queued(0x7F00000C);
    QueueLink *q = queued.link;
    QuorPool &pool = *queued.pool;
    ASSERT_EQ(pool.AddRecipient(5, QStringLiteral("five")), qssOK);
    struct Case
    {
        const char *name;
        QByteArray answer;
        std::uint64_t mask;
        bool matched;
    } cases[] = {
        {"byte 0 compared, equal", Hex("11 99"), 0xFF00000000000000ull, true},
        {"byte 0 compared, other", Hex("99 22"), 0xFF00000000000000ull, false},
        {"byte 1 compared, equal", Hex("99 22"), 0x00FF000000000000ull, true},
        {"beyond the length not compared", Hex("11 22 33"), 0x0000FF0000000000ull, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        q->answer = [q, &c](const QuorCANBlock &sent) {
            if (sent.Id == 0x51000000)
                q->Push(Block(0x51000001, c.answer));
        };
        QuorCANBlock expected = Block(0x51000001, Hex("11 22"));
        EXPECT_EQ(pool.RequestBlockFiltered(5, Block(0x51000000, {}), expected, 0xFFFFFFFF, 0, std::uint32_t(c.mask),
                                            std::uint32_t(c.mask >> 32)),
                  c.matched);
        q->answer = nullptr;
        QuorCANBlock rest{};
        while (pool.ReadBlock2(5, rest, 255) == qssOK) {
        }
    }
}

// A device that talks at once: its blocks arrive while the pool is still being made, and the
// pool's start drops what came before it listened. The link's thread must not read a block
// after handing it to the list (the sanitizer run catches a read of one already dropped).
TEST(QuorServerCore, ADeviceTalkingAtOnceWhileThePoolIsMadeLeavesTheLinkSound)
{
    for (int round = 0; round < 4; ++round) {
        SimTcpDevice device(Generation::V6, 0x7F000052);
        for (int i = 0; i < 400; ++i)
            device.Send(SimBlock::Make(0x11000000u + std::uint32_t(i), Hex("01 02 03 04")));
        ASSERT_TRUE(device.Start());
        QuorServer server(LoopbackEnvironment(device.Port()));
        ASSERT_EQ(server.OpenConnection(101, FixedIP(0x7F000052, "C1")), qssOK);
        ASSERT_TRUE(WaitFor([&] { return device.ClientConnected(); }));
        // Blocks after the pool listens reach the client; the device's first blocks that came in
        // after the pool listened and before the filter was set are the client's too.
        ASSERT_EQ(server.SetFilter(101, 0x22000000, 0xFF000000), qssOK);
        device.Send(SimBlock::Make(0x22000001, Hex("05")));
        QuorCANBlock b{};
        ASSERT_TRUE(WaitFor([&] {
            while (server.ReadBlockEx2(101, 20, b, 255) == qssOK) {
                if (b.Id == 0x22000001u)
                    return true;
                EXPECT_EQ(b.Id & 0xFF000000u, 0x11000000u);
            }
            return false;
        }));
    }
}

// A send that renews the link sends its block again, except a file's data or end block: the blocks
// before it were lost with the old link, so the client is told and starts the transfer again.
TEST(QuorServerCore, ALinkRenewedInAFileTransferIsToldAndOtherBlocksAreSentAgain)
{
    class OnceFailingLink : public FlakyConnection
    {
    public:
        int SendBlock(QuorCANBlock &b) override
        {
            sent.push_back(b.Id);
            return failNext.exchange(false) ? qssTCPSendFailed : qssOK;
        }
        std::atomic<bool> failNext{false};
        std::vector<std::uint32_t> sent;
    };
    struct Case
    {
        const char *name;
        std::uint32_t id;
        int result;
        std::size_t sends;
    } cases[] = {
        {"a device block", 0x44000000, qssOK, 2},
        {"a transfer's start", 0x99000000, qssOK, 2},
        {"a transfer's data", 0x98000000, qssSendFailedTryReconnection, 1},
        {"a transfer's end", 0x99000001, qssSendFailedTryReconnection, 1},
    };
    QuorServer server(LoopbackEnvironment(1));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto link = std::make_unique<OnceFailingLink>();
        OnceFailingLink *l = link.get();
        l->reconnectResult = qssOK;
        g_ticks += 100000; // a new failure episode
        QuorPool pool(&server, QStringLiteral("127.0.0.13"), std::move(link), FixedIP(0x7F00000D, "c"), &FakeTicks,
                      false);
        l->sent.clear();
        l->failNext = true;
        EXPECT_EQ(pool.SendBlock(1, Block(c.id, Hex("00 00 00 00 09 01")), false), c.result);
        EXPECT_EQ(l->reconnects.load(), 1);
        EXPECT_EQ(l->sent.size(), c.sends);
    }
}

namespace {

// Fails the n-th notice of a changed device list that the test's own thread gives (0: none).
std::atomic<int> g_failNotice{0};
std::atomic<int> g_notices{0};
std::thread::id g_noticeThread;

void NoticeThatFails(bool)
{
    if (std::this_thread::get_id() != g_noticeThread)
        return;
    if (++g_notices == g_failNotice.load())
        throw std::runtime_error("the device list could not be told");
}

} // namespace

// Adding a device runs the virtual broadcasts' upkeep in the exception reporter's guard: a failure
// there is reported with the call it came from, and passes on to the caller. The pool's making
// tells the device list first; the upkeep's broadcast refresh tells it second.
TEST(QuorServerCore, AFailureOfTheBroadcastUpkeepWhenADeviceIsAddedIsReportedAndPassedOn)
{
    SimTcpDevice device(Generation::V6, 0x7F000056);
    ASSERT_TRUE(device.Start());
    QuorServer::TEnvironment env = LoopbackEnvironment(device.Port());
    env.ReadDeviceInfo = false;
    QuorServer server(std::move(env));
    g_noticeThread = std::this_thread::get_id();
    g_notices = 0;
    g_failNotice = 2;
    server.SetDevicesChanged(&NoticeThatFails);
    {
        CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0x3FFFFF0F);
        EXPECT_THROW(server.AddDevice(FixedIP(0x7F000056, ""), true, false), std::runtime_error);
        g_failNotice = 0;
        const QStringList reports = log.matching(QStringLiteral("An exception occured: "));
        ASSERT_EQ(reports.size(), 1) << log.dump();
        EXPECT_TRUE(reports[0].contains(QStringLiteral("\nFunction: QuorServer::AddDevice\n"))) << reports[0].toStdString();
        EXPECT_TRUE(reports[0].contains(QStringLiteral("\nCondition:ManageVirtualBroadcasts()\n"))) << reports[0].toStdString();
        EXPECT_TRUE(reports[0].contains(QStringLiteral("the device list could not be told"))) << reports[0].toStdString();
    }
    // The device was added before the upkeep failed.
    EXPECT_TRUE(server.GetPoolByDeviceAddr(FixedIP(0x7F000056, "")));
}
