#include "QuorPool.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "Registry.h"
#include "SerialConnection.h"
#include "SimSerialDevice.h"

#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using DevSim::SimBlock;
using DevSim::SimSerialDevice;
using Kestralib_ns::QuorCANBlock;
using Kestralib_ns::TDeviceAddr;

namespace {

struct Line
{
    Line()
    {
        EXPECT_TRUE(device.Start());
        connection = std::make_unique<SerialConnection>(3, device.SlavePath());
        connection->SetOnReceived([this] { ++notified; });
    }
    SimSerialDevice device;
    std::unique_ptr<SerialConnection> connection;
    std::atomic<int> notified{0};
};

} // namespace

TEST(SerialConnection, FramesBlocksByteForByte)
{
    struct Case
    {
        QuorCANBlock block;
        const char *wire;
    } cases[] = {
        // Length 00 and id byte 12 escaped; checksum 0x44 worked out by hand from the rule.
        {Block(0x12345678, {}), "02 0A 20 0A 32 34 56 78 44 08"},
        // A data byte 0A goes as 0A 2A, a data byte 20 as it is; checksum 0x3C by hand.
        {Block(0x40414243, Hex("0A 20")), "02 0A 22 40 41 42 43 0A 2A 20 3C 08"},
    };
    for (Case &c : cases) {
        Line line;
        ASSERT_EQ(line.connection->OpenState(), 0);
        EXPECT_EQ(line.connection->SendBlock(c.block), qssOK);
        ASSERT_TRUE(line.device.WaitFrames(1));
        const QByteArray raw = line.device.RawReceived();
        EXPECT_EQ(raw.toHex(' '), Hex(c.wire).toHex(' '));
        EXPECT_TRUE(line.device.Frames()[0].ChecksumOk);
    }
}

TEST(SerialConnection, ReceiptDecidesTheSendResult)
{
    struct Case
    {
        SimSerialDevice::Receipt receipt;
        int result;
        int minMs;
    } cases[] = {{SimSerialDevice::Receipt::Ack, qssOK, 0},
                 {SimSerialDevice::Receipt::Nak, qssGeneralFailure, 0},
                 {SimSerialDevice::Receipt::Silent, qssGeneralFailure, 195}};
    for (const Case &c : cases) {
        Line line;
        line.device.SetReceipt(c.receipt);
        QuorCANBlock b = Block(0x06000000, Hex("01"));
        const auto start = SteadyMs();
        EXPECT_EQ(line.connection->SendBlock(b), c.result);
        const auto took = SteadyMs() - start;
        EXPECT_GE(took, c.minMs);
        EXPECT_LT(took, 2000);
    }
}

// A caller that gave up on its block leaves no outcome behind for the next: the next caller gets
// the receipt of its own block.
TEST(SerialConnection, ACallerThatGaveUpLeavesTheNextItsOwnBlocksResult)
{
    Line line;
    line.device.SetReceipt(SimSerialDevice::Receipt::Silent); // the first block's receipt wait runs out
    line.connection->SetSendTimeLimit(std::chrono::milliseconds(50));
    QuorCANBlock first = Block(0x06000000, Hex("01"));
    EXPECT_EQ(line.connection->SendBlock(first), qssGeneralFailure);
    ASSERT_TRUE(line.device.WaitFrames(1));
    line.device.SetReceipt(SimSerialDevice::Receipt::Ack);
    line.connection->SetSendTimeLimit(std::chrono::milliseconds(5000));
    QuorCANBlock second = Block(0x06000000, Hex("02"));
    EXPECT_EQ(line.connection->SendBlock(second), qssOK);
    ASSERT_TRUE(line.device.WaitFrames(2));
}

TEST(SerialConnection, QueuesGoodFramesInOrderAndRefusesBadOnes)
{
    Line line;
    line.device.Send(SimBlock::Make(0x11223344, Hex("01 02")));
    line.device.Send(SimBlock::Make(0x0F100000, Hex("00 07 05")), true); // wrong checksum
    line.device.Send(SimBlock::Make(0x55667788, Hex("0A")));
    ASSERT_TRUE(line.device.WaitReceipts(3));
    EXPECT_EQ(line.device.Acks(), 2);
    EXPECT_EQ(line.device.Naks(), 1);
    ASSERT_TRUE(WaitFor([&] { return line.notified == 2; }));
    QuorCANBlock b{};
    ASSERT_EQ(line.connection->ReadBlock(b), qssOK);
    EXPECT_EQ(b.Id, 0x11223344u);
    EXPECT_EQ(b.Length, 2);
    EXPECT_EQ(b.Data[1], 2);
    EXPECT_EQ(b.Handle, 0);
    ASSERT_EQ(line.connection->ReadBlock(b), qssOK);
    EXPECT_EQ(b.Id, 0x55667788u);
    EXPECT_EQ(b.Data[0], 0x0A);
    EXPECT_EQ(line.connection->ReadBlock(b), qssNoNewMessages);
}

TEST(SerialConnection, FrameShorterThanItsLengthIsRefused)
{
    Line line;
    // Length 5 announced, two data bytes and a checksum that fits what was sent.
    QByteArray plain = Hex("05 11 22 33 44 01 02");
    unsigned c = 0;
    for (char ch : plain)
        c = (((c + (std::uint8_t(ch) ^ 0xAAu)) & 0xFFu) * 2u) & 0xFFu;
    QByteArray frame = Hex("02 0A 25 11 22 33 44 0A 21 0A 22");
    frame.append(char(c < 0x20 ? 0x0A : c));
    if (c < 0x20)
        frame.append(char(c + 0x20));
    frame.append('\x08');
    line.device.SendRaw(frame);
    ASSERT_TRUE(line.device.WaitReceipts(1));
    EXPECT_EQ(line.device.Naks(), 1);
    QuorCANBlock b{};
    EXPECT_EQ(line.connection->ReadBlock(b), qssNoNewMessages);
}

TEST(SerialConnection, PortThatCannotBeOpenedHasNoThreads)
{
    SerialConnection c(42, QStringLiteral("/nonexistent/tty-for-test"));
    EXPECT_EQ(c.OpenState(), qssInitializationFailed);
    EXPECT_FALSE(c.HasThreads());
    QuorCANBlock b{};
    EXPECT_EQ(c.SendBlock(b), qssGeneralFailure);
    EXPECT_EQ(c.GetConnectionInfo(), "COM-42, state(qssInitializationFailed)");
    EXPECT_EQ(SerialConnection::DefaultDevicePath(1), "/dev/ttyS0");
}

TEST(SerialConnection, DescribesItself)
{
    Line line;
    EXPECT_EQ(line.connection->GetConnectionInfo(), "COM-3, state(qssOK)");
    EXPECT_EQ(line.connection->GetPort(), 3);
    EXPECT_EQ(line.connection->GetConnectionKind(), 1);
    EXPECT_EQ(line.connection->ProtocolVersion.load(), 0x05000000u);
    EXPECT_FALSE(line.connection->IsServicePort());
    EXPECT_TRUE(line.connection->IsConnected());
    EXPECT_EQ(line.connection->GetState(), -1);
}

namespace {

// The user's settings live in a folder of the test's own; the port table names the line.
class SerialSettings
{
public:
    SerialSettings() : m_old(qgetenv(platform::Registry::kRootVariable))
    {
        qputenv(platform::Registry::kRootVariable, QFile::encodeName(m_root.path()));
    }
    ~SerialSettings() { qputenv(platform::Registry::kRootVariable, m_old); }
    void Name(int port, const QString &path)
    {
        platform::Registry reg(platform::Registry::Hive::CurrentUser);
        ASSERT_TRUE(reg.openKey(SerialConnection::kPortsKey, true));
        reg.writeString(QStringLiteral("COM%1").arg(port), path);
    }

private:
    QTemporaryDir m_root;
    QByteArray m_old;
};

std::uint32_t NoTicks()
{
    return 1000;
}

TDeviceAddr OnCOM(std::uint8_t port)
{
    TDeviceAddr a;
    a.ConnectionKind = Kestralib_ns::qckCOMPort;
    a.SetCOMPort(port);
    return a;
}

} // namespace

TEST(SerialConnection, ThePortTableOfTheSettingsNamesTheLine)
{
    SerialSettings settings;
    EXPECT_EQ(SerialConnection::DevicePath(4), "/dev/ttyS3");
    settings.Name(4, QStringLiteral("  /dev/pts/77 "));
    EXPECT_EQ(SerialConnection::DevicePath(4), "/dev/pts/77");
    EXPECT_EQ(SerialConnection::DevicePath(5), "/dev/ttyS4");
    settings.Name(5, QString());
    EXPECT_EQ(SerialConnection::DevicePath(5), "/dev/ttyS4");
}

// The server's own serial connection, on the line that the settings name: the pool stays, a
// client's block goes out framed and the device's blocks reach the client.
TEST(SerialConnection, TheServerReachesADeviceOnASerialLine)
{
    SimSerialDevice device;
    ASSERT_TRUE(device.Start());
    SerialSettings settings;
    settings.Name(3, device.SlavePath());
    const auto environment = [] {
        QuorServer::TEnvironment env;
        env.Ticks = &NoTicks;
        env.ReadDeviceInfo = false;
        return env;
    };
    {
        QuorServer server(environment());
        ASSERT_EQ(server.OpenConnection(77, OnCOM(3)), qssOK);
        QuorServer::PoolHandle pool = server.GetPoolByClient(77);
        ASSERT_TRUE(pool);
        EXPECT_EQ(pool->GetName(), "COM 3");
        EXPECT_EQ(server.SendBlock(77, Block(0x33000000, Hex("AA"))), qssOK);
        // The pool's own blocks (its keep-alive) may come first.
        ASSERT_TRUE(WaitFor([&] {
            for (const SimSerialDevice::Frame &frame : device.Frames())
                if (frame.Block.Id == 0x33000000u && frame.ChecksumOk)
                    return true;
            return false;
        }));

        device.Send(SimBlock::Make(0x11000001, Hex("01 02")));
        QuorCANBlock b{};
        ASSERT_TRUE(WaitFor([&] { return server.ReadBlockEx2(77, 50, b, 255) == qssOK; }));
        EXPECT_EQ(b.Id, 0x11000001u);
    }
    // A device added by hand on that line is reached the same way (the line is free again).
    QuorServer server(environment());
    EXPECT_TRUE(server.AddDevice(OnCOM(3), true, false));
    QuorServer::PoolHandle pool = server.GetPoolByDeviceAddr(OnCOM(3));
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->GetName(), "COM 3");
}

TEST(SerialConnection, ALineThatCannotBeOpenedFailsTheOpenAndLeavesNoPool)
{
    SerialSettings settings;
    settings.Name(9, QStringLiteral("/nonexistent/tty-for-test"));
    QuorServer::TEnvironment env;
    env.Ticks = &NoTicks;
    env.ReadDeviceInfo = false;
    QuorServer server(std::move(env));
    EXPECT_EQ(server.OpenConnection(5, OnCOM(9)), qssOpenSerialConnectionFailed);
    EXPECT_FALSE(server.GetPoolByClient(5));
    EXPECT_EQ(server.PoolCountNow(), 0);
}
