#include "IQuorPool_GlobalNotify.h"
#include "IdleLink.h"
#include "QuorPool.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "ReachablePinger.h"
#include "SimTcpDevice.h"
#include "SimUdpDevice.h"
#include "StringUtils.h"
#include "TCPConnection.h"
#include "TKestraOptions.h"
#include "UDPRingBuffer.h"
#include "TShortDevInfo.h"

#include "NetTestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <tuple>

#include <net/if.h>

using Kestralib_ns::TDeviceAddr;
using Kestralib_ns::TUDPMsg;
using Kestralib_ns::TUDPMsgV6;

namespace {

std::atomic<std::uint32_t> g_now{100000};
std::uint32_t Now()
{
    return g_now.load();
}

// A V6 device broadcast by hand: id, then the device record block (MAC, DID, PID, TS, hardware
// name and device name of 10 characters each, firmware, device type).
QByteArray DeviceV6(std::uint32_t mac, std::uint8_t type = 42, std::uint8_t did = 3, std::uint32_t pid = 0x41424344)
{
    QByteArray d = Hex("FE062005 00 00 002A 01 00 0026");
    char word[4];
    qToBigEndian(mac, word);
    d.append(word, 4);
    d.append(char(did));
    qToBigEndian(pid, word);
    d.append(word, 4);
    d += Hex("00000000 4857000000000000 0000 4465736B000000000000 05630000");
    d.append(char(type));
    return d;
}

// A V5 device broadcast as it arrives (big-endian): id, serial word, device word, project, TS, name.
QByteArray DeviceV5(std::uint32_t serial)
{
    QByteArray d = Hex("06061999");
    char word[4];
    qToBigEndian(serial, word);
    d.append(word, 4);
    d += Hex("00000007 41453132 00000001 4465736B2D35000000000000");
    return d;
}

void Feed(UDPRingBuffer &ring, const QByteArray &bytes, std::uint32_t from, std::uint32_t port = 2009)
{
    ring.UDPDataReceivedV5(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()), port,
                           from);
}

QuorServer::TEnvironment FakeClock()
{
    QuorServer::TEnvironment env;
    env.Ticks = &Now;
    env.ReadDeviceInfo = false;
    return env;
}

// A free UDP port of the address.
std::uint16_t FreePort(std::uint32_t address)
{
    TestSocket probe(SOCK_DGRAM, address);
    return probe.port;
}

// The address of a device known by its broadcast: project "ABCD", device 3.
TDeviceAddr ByBroadcast(std::uint32_t serial, std::uint32_t ip)
{
    TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckBroadcast;
    address.ProjectID = 0x41424344;
    address.DeviceID = 3;
    address.MAC = serial;
    address.IP = ip;
    return address;
}

int CountLines(QuorServer &server, const QString &part)
{
    QStringList lines;
    server.GetMemoLog(&lines, false);
    int count = 0;
    for (const QString &line : lines)
        count += line.contains(part) ? 1 : 0;
    return count;
}

} // namespace

TEST(UDPDeviceLists, DevicesAgeOutAfterFiveSecondsUnlessTheServerMadeThem)
{
    struct Case
    {
        const char *name;
        QByteArray datagram;
        std::uint32_t serial;
        std::uint32_t port;
        std::uint32_t silentMs;
        bool listed;
    } cases[] = {
        {"V6 at 5000 ms", DeviceV6(0x00A1B2C3), 0xA1B2C3, 2009, 5000, true},
        {"V6 at 5001 ms", DeviceV6(0x00A1B2C3), 0xA1B2C3, 2009, 5001, false},
        {"V6 virtual", DeviceV6(0x00A1B2C3), 0xA1B2C3, Kestralib_ns::kVirtualBroadcastPort, 600000, true},
        {"V5 at 5000 ms", DeviceV5(0x00123456), 0x123456, 2009, 5000, true},
        {"V5 at 5001 ms", DeviceV5(0x00123456), 0x123456, 2009, 5001, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        QuorServer server(FakeClock());
        std::vector<bool> notes;
        server.SetDevicesChanged([&](bool force) { notes.push_back(force); });
        UDPRingBuffer &ring = *server.GetUDPRing();
        Feed(ring, c.datagram, 0x0A000005, c.port);
        ASSERT_TRUE(ring.IsDeviceBroadcasting(c.serial) || c.port == Kestralib_ns::kVirtualBroadcastPort);
        notes.clear();
        g_now += c.silentMs;
        TUDPMsgV6 message;
        EXPECT_EQ(ring.GetDeviceMessage(c.serial, &message), c.listed ? qssOK : qssDeviceNotBroadcasted);
        if (!c.listed)
        {
            EXPECT_EQ(notes, std::vector<bool>{true}); // the window rebuilds its list at once
            EXPECT_FALSE(ring.IsDeviceBroadcasting(c.serial));
        }
        else
            EXPECT_TRUE(notes.empty());
    }
}

TEST(UDPDeviceLists, WhatEntersTheListsAndWhatLeavesThem)
{
    QuorServer server(FakeClock());
    UDPRingBuffer &ring = *server.GetUDPRing();
    Feed(ring, DeviceV5(0), 0x0A000001);          // serial 0: never listed
    Feed(ring, DeviceV6(0), 0x0A000002);          // MAC 0: never listed
    auto fromNowhere = std::make_unique<TUDPMsgV6>(); // sender 0: refused, the caller keeps it
    fromNowhere->SetData(DeviceV6(0x77));
    EXPECT_FALSE(ring.ProcessReceivedBlockV6(fromNowhere));
    EXPECT_NE(fromNowhere, nullptr);
    std::vector<TUDPMsg> v5;
    std::vector<std::unique_ptr<TUDPMsgV6>> v6;
    ring.GetDevicesV5(v5);
    ring.GetDevicesV6(v6);
    EXPECT_TRUE(v5.empty());
    EXPECT_TRUE(v6.empty());

    // Only-virtual removal takes the V5 entry of the key but leaves a V6 entry from the network.
    Feed(ring, DeviceV5(0x00000456), 0x0A000003);
    Feed(ring, DeviceV6(0x00000456), 0x0A000004);
    EXPECT_FALSE(ring.DeleteDeviceMessage(0x456, true));
    ring.GetDevicesV5(v5);
    ring.GetDevicesV6(v6);
    EXPECT_TRUE(v5.empty());
    ASSERT_EQ(v6.size(), 1u);
    EXPECT_EQ(v6[0]->GetFromIP(), 0x0A000004u);
    EXPECT_EQ(ring.GetNameByIP(0x0A000004), QStringLiteral("HW"));
    EXPECT_EQ(ring.GetNameByIP(0x0A000009), QStringLiteral("10.0.0.9"));
    EXPECT_TRUE(ring.DeleteDeviceMessage(0x1000456, false));
    ring.GetDevicesV6(v6);
    EXPECT_TRUE(v6.empty());
}

TEST(UDPDeviceLists, LookUpsByAddress)
{
    QuorServer server(FakeClock());
    UDPRingBuffer &ring = *server.GetUDPRing();
    Feed(ring, DeviceV6(0x00000111, 42, 3, 0x41424344), 0x0A000011);
    Feed(ring, DeviceV6(0x00000222, 42, 4, 0x41424344), 0x0A000022);
    Feed(ring, DeviceV5(0x00000333), 0x0A000033);
    struct Case
    {
        const char *name;
        std::uint32_t ip, mac, pid, did;
        int result;
        std::uint32_t from;
    } cases[] = {
        {"serial first", 0x0A000022, 0x111, 0, 0, qssOK, 0x0A000011},
        {"project and device id", 0, 0, 0x41424344, 4, qssOK, 0x0A000022},
        {"IP only when serial and project are 0", 0x0A000022, 0, 0, 0, qssOK, 0x0A000022},
        {"project without device id is no match", 0, 0, 0x41424344, 0, qssDeviceNotBroadcasted, 0},
        {"an older device, converted", 0, 0x333, 0, 0, qssOK, 0x0A000033},
        {"nobody", 0x0A000099, 0x999, 0, 0, qssDeviceNotBroadcasted, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        TDeviceAddr address;
        address.ConnectionKind = Kestralib_ns::qckBroadcast;
        address.IP = c.ip;
        address.MAC = c.mac;
        address.ProjectID = c.pid;
        address.DeviceID = c.did;
        TUDPMsgV6 message;
        ASSERT_EQ(server.GetDeviceMessage(address, message), c.result);
        if (c.result == qssOK)
        {
            EXPECT_EQ(message.GetFromIP(), c.from);
            EXPECT_NE(message.GetBCDevice(), nullptr);
        }
    }
    TDeviceAddr byBroadcast;
    byBroadcast.ConnectionKind = Kestralib_ns::qckBroadcast;
    byBroadcast.MAC = 0x222;
    ASSERT_TRUE(server.UpdateAddressFromBroadcast(byBroadcast));
    EXPECT_EQ(byBroadcast.IP, 0x0A000022u);
    TDeviceAddr fixed = byBroadcast;
    fixed.ConnectionKind = Kestralib_ns::qckFixedIP;
    EXPECT_FALSE(server.UpdateAddressFromBroadcast(fixed)); // only devices known by their broadcast

    // Another device now answers at the pool's old address or under its identity: the pool
    // keeps its address, since no broadcast confirms its serial.
    for (const auto &[ip, pid, did] : {std::tuple{0x0A000011u, 0u, 0u}, std::tuple{0u, 0x41424344u, 4u}})
    {
        TDeviceAddr moved;
        moved.ConnectionKind = Kestralib_ns::qckBroadcast;
        moved.MAC = 0x777;
        moved.IP = ip;
        moved.ProjectID = pid;
        moved.DeviceID = did;
        EXPECT_FALSE(server.UpdateAddressFromBroadcast(moved));
        EXPECT_EQ(moved.IP, ip);
    }
    // Without a known serial the identity still finds the device.
    TDeviceAddr unnamed;
    unnamed.ConnectionKind = Kestralib_ns::qckBroadcast;
    unnamed.ProjectID = 0x41424344;
    unnamed.DeviceID = 4;
    ASSERT_TRUE(server.UpdateAddressFromBroadcast(unnamed));
    EXPECT_EQ(unnamed.IP, 0x0A000022u);
}

TEST(UDPDeviceLists, NewerMessagesAreRingedByLevelAndLogged)
{
    QuorServer server(FakeClock());
    UDPRingBuffer &ring = *server.GetUDPRing();
    ASSERT_EQ(server.GetOptions()->SetPropUInt32(QStringLiteral("UDPEverythingLog"), 1) > 0, true);
    ASSERT_EQ(ring.GetStatusV6(9), qssNoNewMessages);
    Feed(ring, Hex("FE000002 0000 00000001"), 0x0A000031); // message of level 0: clients see it
    Feed(ring, Hex("FE000002 0001 00000001"), 0x0A000031); // level 1: only the log
    Feed(ring, Hex("FE123456 0102"), 0x0A000031);
    Feed(ring, DeviceV6(0x00000444), 0x0A000031); // device broadcast: the list, never the ring
    TUDPMsgV6 message;
    ASSERT_EQ(ring.ReadNextMessageV6(9, message), qssOK);
    EXPECT_EQ(message.GetUDPID(), 0xFE000002u);
    ASSERT_NE(message.GetCANBlock(), nullptr);
    EXPECT_EQ(message.GetCANBlock()->Data[1], 0);
    ASSERT_EQ(ring.ReadNextMessageV6(9, message), qssOK);
    EXPECT_EQ(message.GetUDPID(), 0xFE123456u);
    EXPECT_EQ(message.GetFromIP(), 0x0A000031u);
    EXPECT_EQ(ring.ReadNextMessageV6(9, message), qssNoNewMessages);
    EXPECT_EQ(ring.TotalV6(), 2u);
    EXPECT_EQ(CountLines(server, QStringLiteral(" MSG UDP ")), 2);
    EXPECT_GE(CountLines(server, QStringLiteral("SRV RCV UDP ")), 3);

    // Routing reports: one line per crosspoint, sink first, unless routing lines are off.
    const QByteArray report = Hex("FE100103 41424344 03 02 00000011 00000022 0A0B0C0D 01020304");
    Feed(ring, report, 0x0A000031);
    EXPECT_EQ(CountLines(server, QStringLiteral("SRV RCV UDP HW              Routed Sink 00000011 = Source: 00000022")), 1);
    EXPECT_EQ(CountLines(server, QStringLiteral("Routed Sink 0a0b0c0d = Source: 01020304")), 1);
    server.GetOptions()->SetPropUInt32(QStringLiteral("NoUDPRouting"), 1);
    Feed(ring, report, 0x0A000031);
    EXPECT_EQ(CountLines(server, QStringLiteral("Routed Sink 00000011")), 1);
}

// A device broadcasting from outside the networks the server listens on is listed (the network
// configuration is there to bring it back); its broadcasts, true or forged, move no connection.
TEST(UDPDeviceLists, BroadcastsFromOutsideTheBoundNetworksAreListedButMoveNoConnection)
{
    QuorServer::TEnvironment env = FakeClock();
    env.UDP.Port = FreePort(0x7F000131);
    env.MakeTCP = [](std::uint32_t, const QString &) { return std::make_unique<IdleLink>(); };
    QuorServer server(env);
    server.GetOptions()->SetPropUInt32(QStringLiteral("IP_BC_Receive"), 0x7F000131);
    server.StartUDP(true);
    UDPRingBuffer &ring = *server.GetUDPRing();
    ASSERT_EQ(ring.BoundAddress(), 0x7F000131u);
    ASSERT_FALSE(ring.SenderInSubnets(0x0A000001));
    Feed(ring, DeviceV6(0x00000501), 0x0A000001);
    Feed(ring, DeviceV5(0x00000502), 0xC0A80001);
    Feed(ring, DeviceV6(0x00000503), 0x7F000009);
    EXPECT_TRUE(ring.IsDeviceBroadcasting(0x501));
    EXPECT_TRUE(ring.IsDeviceBroadcasting(0x502));
    EXPECT_TRUE(ring.IsDeviceBroadcasting(0x503));

    // A connection to the device of serial 0x701 on loopback.
    TDeviceAddr own = ByBroadcast(0x701, 0x7F000009);
    ASSERT_EQ(server.OpenTCPConnection(QuorServer::kServerHandle, QStringLiteral("127.0.0.9"), 3008, own), qssOK);
    struct Case
    {
        const char *name;
        std::uint32_t from;
        std::uint32_t ipAfter;
    } cases[] = {
        {"from outside", 0x0A000002, 0x7F000009},
        {"from the listening network", 0x7F00000A, 0x7F00000A},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Feed(ring, DeviceV6(0x701, 42, 3, 0x41424344), c.from);
        const QuorServer::PoolHandle pool = server.GetPoolByName(IPToStr(c.ipAfter));
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->GetDeviceAddr().IP, c.ipAfter);
        // A reconnect by the device's broadcast goes to the same address.
        TDeviceAddr lookedUp = own;
        EXPECT_EQ(server.UpdateAddressFromBroadcast(lookedUp), c.from == c.ipAfter);
    }
}

// A device known by its serial number is named by its own broadcast only: gone, it is not named
// after another device of the same project and device number.
TEST(UDPDeviceLists, AGoneDeviceIsNotNamedAfterAnotherOfTheSameNumber)
{
    QuorServer server(FakeClock());
    UDPRingBuffer &ring = *server.GetUDPRing();
    QByteArray other = DeviceV6(0x00000702, 42, 3, 0x41424344);
    other.replace(QByteArray("HW"), QByteArray("OT")); // its display name, the hardware name
    Feed(ring, DeviceV6(0x00000701, 42, 3, 0x41424344), 0x0A000001);
    TDeviceAddr gone = ByBroadcast(0x701, 0x0A000001);
    EXPECT_EQ(ring.GetDeviceDisplayName(gone), QStringLiteral("HW"));
    g_now += 4000;
    Feed(ring, other, 0x0A000002); // the other one keeps broadcasting
    g_now += 2000;                 // the first is silent for six seconds
    ASSERT_FALSE(ring.IsDeviceBroadcasting(0x701));
    EXPECT_EQ(ring.GetDeviceDisplayName(gone), QString());
    // Without a serial number the device is still found by its project and number.
    gone.MAC = 0;
    EXPECT_EQ(ring.GetDeviceDisplayName(gone), QStringLiteral("OT"));
}

TEST(UDPDeviceLists, DeviceListsAreCapped)
{
    QuorServer server(FakeClock());
    UDPRingBuffer &ring = *server.GetUDPRing();
    for (std::uint32_t serial = 1; serial <= UDPRingBuffer::kMaxDevices + 5; ++serial)
        Feed(ring, DeviceV5(serial), 0x0A000001);
    std::vector<TUDPMsg> v5;
    ring.GetDevicesV5(v5);
    EXPECT_EQ(v5.size(), UDPRingBuffer::kMaxDevices);
    Feed(ring, DeviceV5(1), 0x0A000002); // a listed device is still updated
    TUDPMsg record{};
    ASSERT_EQ(ring.GetDeviceMessageV5(1, record), qssOK);
    EXPECT_EQ(record.SenderIP, 0x0A000002u);
}

// The socket on loopback: the ring listens on 127.0.1.x and sends to a device at 127.0.1.y on the
// same (free) port, as the devices' broadcast address would be reached on a network.
class UDPSocket : public ::testing::Test
{
protected:
    static constexpr std::uint32_t kServerIP = 0x7F000121;
    static constexpr std::uint32_t kDeviceIP = 0x7F000122;

    void SetUp() override
    {
        port = FreePort(kDeviceIP);
        device = std::make_unique<DevSim::SimUdpDevice>(kDeviceIP, port);
        ASSERT_TRUE(device->Start());
        QuorServer::TEnvironment env = FakeClock();
        env.UDP.Port = port;
        env.UDP.AnyAddress = 0x7F000123; // stands for "any interface" while detecting
        env.UDP.Adapters = [](std::vector<Quornetlib_ns::TAdapterRecord> &records) {
            Quornetlib_ns::TAdapterRecord lo;
            lo.Name = QStringLiteral("lo");
            lo.Description = QStringLiteral("devices");
            lo.Index = if_nametoindex("lo");
            lo.Addresses = {{QStringLiteral("127.0.1.36"), QStringLiteral("255.0.0.0")}};
            records.push_back(lo);
            return true;
        };
        server = std::make_unique<QuorServer>(env);
        server->GetOptions()->SetPropUInt32(QStringLiteral("IP_BC_Receive"), kServerIP);
        server->GetOptions()->SetPropUInt32(QStringLiteral("IP_BC_Send"), kDeviceIP);
        server->StartUDP(true);
        ring = server->GetUDPRing();
        ASSERT_EQ(ring->BoundAddress(), kServerIP);
        ASSERT_EQ(ring->BoundPort(), port);
    }

    std::uint16_t port = 0;
    std::unique_ptr<DevSim::SimUdpDevice> device;
    std::unique_ptr<QuorServer> server;
    UDPRingBuffer *ring = nullptr;
};

TEST_F(UDPSocket, ADatagramToTheBroadcastAddressReachesBothHandles)
{
    EXPECT_EQ(server->GetUDPStatus(5), qssNoNewMessages);
    EXPECT_EQ(server->GetUDPStatus(6), qssNoNewMessages);
    TUDPMsgV6 probe;
    EXPECT_EQ(server->ReadUDPBlockV6(5, probe), qssNoNewMessages);
    EXPECT_EQ(server->ReadUDPBlockV6(6, probe), qssNoNewMessages);
    ASSERT_TRUE(device->SendTo(Hex("11000000 00012345 02 00 01F30001 AABB000000000000"), kServerIP, port));
    ASSERT_TRUE(device->SendTo(Hex("FE123456 0102"), kServerIP, port));
    ASSERT_TRUE(device->SendTo(DeviceV6(0x00ABC123), kServerIP, port));
    ASSERT_TRUE(WaitFor([&] { return ring->TotalV5() == 1 && ring->TotalV6() == 1 && ring->IsDeviceBroadcasting(0xABC123); }));
    for (std::uint32_t handle : {5u, 6u})
    {
        TUDPMsg record{};
        ASSERT_EQ(server->ReadUDPBlock(handle, record), qssOK);
        EXPECT_EQ(record.SenderIP, kDeviceIP);
        EXPECT_EQ(record.SenderPort, port);
        std::uint32_t blockId;
        std::memcpy(&blockId, record.Data + 10, 4);
        EXPECT_EQ(blockId, 0x01F30001u);
        TUDPMsgV6 message;
        ASSERT_EQ(server->ReadUDPBlockV6(handle, message), qssOK);
        EXPECT_EQ(message.GetDataBytes(), Hex("FE123456 0102"));
        EXPECT_EQ(server->GetUDPStatus(handle), qssNoNewMessages);
    }
}

TEST_F(UDPSocket, ClientDatagramsGoToTheBroadcastAddress)
{
    ASSERT_GT(server->GetOptions()->SetPropUInt32(QStringLiteral("UDPEverythingLog"), 1), 0);
    TUDPMsg record{};
    const std::uint8_t host[8] = {0x78, 0x56, 0x34, 0x12, 0xA1, 0xA2, 0xA3, 0xA4}; // id in host order
    std::memcpy(record.Data, host, 8);
    record.DataLen = 8;
    ASSERT_EQ(server->SendUDPBlock(77, 0x0A000001, record), qssOK);
    TUDPMsgV6 message;
    message.SetData(Hex("FE000007 0102"));
    ASSERT_EQ(server->SendUDPBlockV6(77, 0, message), qssOK);
    ASSERT_TRUE(device->WaitReceived(2));
    const auto received = device->Received();
    EXPECT_EQ(received[0].Bytes, Hex("12345678 A1A2A3A4")); // the id goes out big-endian
    EXPECT_EQ(received[0].From, kServerIP);
    EXPECT_EQ(received[0].FromPort, port);
    EXPECT_EQ(received[1].Bytes, Hex("FE000007 0102"));
    EXPECT_EQ(CountLines(*server, QStringLiteral("CNT SNT UDP (Broadcast)     0x12345678   4 A1 A2 A3 A4 ")), 1);
}

TEST_F(UDPSocket, AutoBindDetectsTheDevicesInterfaceAndRestartsAfterSilence)
{
    // Silence for the time-out starts the detection: the socket listens on every interface.
    server->GetOptions()->SetPropUInt32(QStringLiteral("AutoBindTimeout"), 2);
    g_now += 1999;
    server->AutoBindWatch();
    EXPECT_FALSE(ring->IsAutoDetecting());
    g_now += 1;
    server->AutoBindWatch();
    EXPECT_TRUE(ring->IsAutoDetecting());
    EXPECT_EQ(server->GetOptions()->GetBroadcastReceive(), 0u);
    ASSERT_EQ(ring->BoundAddress(), 0x7F000123u);

    // The first datagram names its interface; the socket binds to that interface's address.
    ASSERT_TRUE(device->SendTo(Hex("11000000 00012345 02 00 01F30001 AABB000000000000"), 0x7F000123, port));
    ASSERT_TRUE(WaitFor([&] { return ring->NetworkFound() && ring->BoundAddress() == 0x7F000124; }));
    EXPECT_FALSE(ring->IsAutoDetecting());
    EXPECT_EQ(server->GetOptions()->GetBroadcastReceive(), 0x7F000124u);
    // The line is logged after the new binding is in place.
    const QString detected = QStringLiteral("Detect Quor Network on interface with IP: 127.0.1.36");
    EXPECT_TRUE(WaitFor([&] { return CountLines(*server, detected) >= 1; }));
    EXPECT_EQ(CountLines(*server, detected), 1);
}

// A send the socket cannot carry out (a datagram longer than UDP allows) makes the server forget
// its send address and open the socket again, on the thread that made the ring; it goes on receiving.
TEST_F(UDPSocket, AFailedSendDropsTheSendAddressAndReopensTheSocket)
{
    ASSERT_EQ(server->GetOptions()->GetBroadcastSend(), kDeviceIP);
    TUDPMsgV6 tooLong;
    tooLong.SetData(QByteArray(70000, '\x5A'));
    ASSERT_EQ(server->SendUDPBlockV6(77, 0, tooLong), qssOK); // handed to the socket's thread
    // The socket's thread posts the restart; the waits below run it on this thread.
    ASSERT_TRUE(WaitFor([&] { return ring->DestinationAddress() == 0xFFFFFFFFu && ring->BoundAddress() == kServerIP; }));
    EXPECT_EQ(server->GetOptions()->GetBroadcastSend(), 0xFFFFFFFFu);
    ASSERT_TRUE(device->SendTo(DeviceV6(0x00ABC124), kServerIP, port));
    EXPECT_TRUE(WaitFor([&] { return ring->IsDeviceBroadcasting(0xABC124); }));
    EXPECT_TRUE(device->Received().empty());
}

// Clients send while the socket's own thread fails sends and has the socket restarted (each failed
// send does), and while arriving datagrams make auto-bind settle on their interface. Neither a
// client's send nor the socket's threads may wait for each other: every send returns, the socket
// goes on receiving. A watchdog ends the program should the two ever wait for each other.
TEST_F(UDPSocket, ClientSendsAndTheSocketsOwnRestartsNeverWaitForEachOther)
{
    struct Case
    {
        const char *name;
        bool autoBind; // the rounds re-detect the interface from arriving datagrams
    } cases[] = {{"failed sends", false}, {"interface detected", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.autoBind) {
            server->GetOptions()->SetPropUInt32(QStringLiteral("IP_BC_Send"), kDeviceIP);
            server->SetAutoBindOption(1, true);
        }
        std::atomic<int> finished{0};
        std::atomic<bool> stop{false};
        auto sender = [&](bool failing) {
            TUDPMsgV6 message;
            message.SetData(failing ? QByteArray(70000, '\x5A') : Hex("FE000007 0102"));
            for (int i = 0; i < 300 && !stop; ++i)
                server->SendUDPBlockV6(77, 0, message);
            ++finished;
        };
        std::thread a(sender, true), b(sender, !c.autoBind);
        for (int round = 0; c.autoBind && round < 20 && finished < 2; ++round) {
            ring->RestartAutoDetect();
            device->SendTo(Hex("11000000 00012345 02 00 01F30001 AABB000000000000"), 0x7F000123, port);
            WaitFor([&] { return ring->NetworkFound(); }, 200);
        }
        if (!WaitFor([&] { return finished == 2; }, 30000)) {
            ADD_FAILURE() << "client sends and the socket's threads wait for each other";
            std::fflush(nullptr);
            std::_Exit(1); // the waiting threads can be neither joined nor left behind
        }
        stop = true;
        a.join();
        b.join();
    }
    // The socket still receives. Restarts the failed sends posted may still be queued, and each one
    // drops what waits in the old socket, so the device repeats its broadcast as a real one does.
    server->SetAutoBindOption(0, true);
    server->GetOptions()->SetPropUInt32(QStringLiteral("IP_BC_Receive"), kServerIP);
    ring->RestartUDP();
    ASSERT_TRUE(WaitFor([&] { return ring->BoundAddress() == kServerIP; }));
    bool heard = false;
    for (int i = 0; i < 30 && !heard; ++i) {
        ASSERT_TRUE(device->SendTo(DeviceV6(0x00ABC125), kServerIP, port));
        heard = WaitFor([&] { return ring->IsDeviceBroadcasting(0xABC125); }, 100);
    }
    EXPECT_TRUE(heard);
}

TEST_F(UDPSocket, WithAutoBindOffDatagramsNeverChangeTheBinding)
{
    server->SetAutoBindOption(0, true);
    EXPECT_FALSE(ring->IsAutoDetecting());
    ring->SetLocalNICIndex(int(if_nametoindex("lo")));
    server->AutoBindWatch();
    EXPECT_FALSE(ring->NetworkFound());
    EXPECT_EQ(ring->BoundAddress(), kServerIP);
}

// Devices known by their broadcast: the server opens their link at the broadcast's sender.
TEST(UDPDeviceLists, OpeningADeviceKnownByItsBroadcast)
{
    DevSim::SimTcpDevice tcp(DevSim::Generation::V6, 0x7F000141);
    ASSERT_TRUE(tcp.Start());
    QuorServer::TEnvironment env = FakeClock();
    const std::uint16_t tcpPort = tcp.Port();
    env.MakeTCP = [tcpPort](std::uint32_t, const QString &host) {
        return std::make_unique<TCPConnection>(tcpPort, host, false, false, nullptr,
                                               std::make_unique<ReachablePinger>(), &Now, TTCPPortTable{tcpPort, 1});
    };
    QuorServer server(env);
    UDPRingBuffer &ring = *server.GetUDPRing();
    Feed(ring, DeviceV6(0x00000601, 42, 3, 0x41424344), 0x7F000141);
    Feed(ring, DeviceV6(0x00000602, QuorServer::kDeviceTypeNoLink, 4, 0x41424344), 0x7F000142);
    struct Case
    {
        const char *name;
        std::uint32_t mac;
        std::uint32_t did;
        int result;
    } cases[] = {
        {"not listed", 0x999, 9, qssDeviceNotBroadcasted},
        {"another serial at that identity", 0x603, 3, qssDeviceNotBroadcasted},
        {"unsupported device type", 0x602, 4, qssNotSupported},
        {"listed", 0x601, 3, qssOK},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        TDeviceAddr address;
        address.ConnectionKind = Kestralib_ns::qckBroadcast;
        address.MAC = c.mac;
        address.ProjectID = 0x41424344;
        address.DeviceID = c.did;
        address.Client.SetText(QStringLiteral("C1"));
        EXPECT_EQ(server.OpenConnection(11, address), c.result);
    }
    const QuorServer::PoolHandle pool = server.GetPoolByClient(11);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetName(), QStringLiteral("127.0.1.65"));

    // The device broadcasts: its last client's close removes the pool.
    EXPECT_TRUE(pool->IsDeviceBroadcasting());
    EXPECT_EQ(server.CloseConnection(11), qssOK);
    EXPECT_EQ(server.PoolCountNow(), 0);
}

TEST(UDPDeviceLists, ABroadcastMovesAPoolOnlyForTheSerialItKnows)
{
    struct Case
    {
        const char *name;
        std::uint32_t poolSerial;
        QString nameAfter;
        std::uint32_t ipAfter;
    } cases[] = {
        {"same serial", 0x701, QStringLiteral("10.0.0.2"), 0x0A000002},
        {"pool without serial", 0, QStringLiteral("10.0.0.1"), 0x0A000001},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        QuorServer::TEnvironment env = FakeClock();
        env.MakeTCP = [](std::uint32_t, const QString &) { return std::make_unique<IdleLink>(); };
        QuorServer server(env);
        const TDeviceAddr own = ByBroadcast(c.poolSerial, 0x0A000001);
        ASSERT_EQ(server.OpenTCPConnection(QuorServer::kServerHandle, QStringLiteral("10.0.0.1"), 3008, own), qssOK);
        Feed(*server.GetUDPRing(), DeviceV6(0x701, 42, 3, 0x41424344), 0x0A000002);
        const QuorServer::PoolHandle pool = server.GetPoolByName(c.nameAfter);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->GetDeviceAddr().IP, c.ipAfter);
    }
}

TEST(DeviceList, TheRateRuleCountsDatagramsPerSecondSinceTheLastList)
{
    struct Case
    {
        std::uint32_t datagrams;
        bool high;
    } cases[] = {{160, true}, {153, true}, {152, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.datagrams);
        QuorServer server(FakeClock());
        UDPRingBuffer &ring = *server.GetUDPRing();
        Feed(ring, DeviceV6(0x0000A1), 0x0A000007);
        for (std::uint32_t i = 1; i < c.datagrams; ++i)
            Feed(ring, Hex("FE123456 01"), 0x0A000007);
        std::deque<TShortDevInfo> rows;
        std::bitset<100> flags;
        server.GetDeviceList(rows, flags, Now() - 2500); // divisor 2500 / 1000 + 1 = 3
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].HighRate, c.high);
        EXPECT_EQ(rows[0].RateText, c.high ? QStringLiteral("High") : QString());
        EXPECT_EQ(flags.test(1), c.high);
        EXPECT_EQ(flags.count(), c.high ? 1u : 0u);

        // The counters were read: at once again, nobody is fast, and the flags stay as they were.
        std::bitset<100> before;
        before.set(7);
        std::bitset<100> again = before;
        server.GetDeviceList(rows, again, Now());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_FALSE(rows[0].HighRate);
        EXPECT_EQ(again, before);
    }
}

TEST(DeviceList, RowsPerDeviceAndPool)
{
    QuorServer::TEnvironment env = FakeClock();
    env.MakeTCP = [](std::uint32_t, const QString &) { return std::make_unique<IdleLink>(); };
    env.Random = [] { return 0x00777777u; };
    QuorServer server(env);
    UDPRingBuffer &ring = *server.GetUDPRing();
    Feed(ring, DeviceV6(0x00000A1), 0x0A000007);            // served by two pools
    Feed(ring, DeviceV6(0x00000B2), 0x0A000008);            // no pool
    Feed(ring, DeviceV5(0x00010000), 0x0A000009);           // serial unknown
    Feed(ring, DeviceV5(0x000000C8), 0x0A00000A);           // a serial of 200
    Feed(ring, DeviceV6(0x0000D4, 0), 0x0A00000B, Kestralib_ns::kVirtualBroadcastPort); // made by the server
    Feed(ring, Hex("FE062023 41424344 00"), 0x0A00000C);    // logic states: no device
    for (const char *host : {"10.0.0.7", "10.0.0.17"})
    {
        TDeviceAddr address;
        address.ConnectionKind = Kestralib_ns::qckFixedIP;
        StrToIP(QString::fromLatin1(host), address.IP);
        address.MAC = 0xA1;
        ASSERT_EQ(server.OpenTCPConnection(QuorServer::kServerHandle, QString::fromLatin1(host), 3008, address), qssOK);
    }
    std::deque<TShortDevInfo> rows;
    std::bitset<100> flags;
    server.GetDeviceList(rows, flags, Now());
    ASSERT_EQ(rows.size(), 6u);
    // In serial order: 0x0000A1 (twice), 0x0000B2, 0x0000C8, 0x0000D4, 0x010000.
    QStringList pools = {rows[0].PoolName, rows[1].PoolName};
    pools.sort();
    EXPECT_EQ(pools, (QStringList{QStringLiteral("10.0.0.17"), QStringLiteral("10.0.0.7")}));
    for (int i : {0, 1})
    {
        EXPECT_EQ(rows[i].MACText, QStringLiteral("Quor:00:00:a1"));
        EXPECT_EQ(rows[i].HardwareName, QStringLiteral("HW"));
        EXPECT_EQ(rows[i].TypeName, QStringLiteral("KX 5710D"));
        EXPECT_EQ(rows[i].FirmwareText, QStringLiteral("5.99.0.0"));
        EXPECT_EQ(rows[i].ConnTypeText, QStringLiteral("TCP"));
        EXPECT_EQ(rows[i].LogStateText, QStringLiteral("OFF"));
        EXPECT_EQ(rows[i].Addr.IP, rows[i].PoolName == QStringLiteral("10.0.0.7") ? 0x0A000007u : 0x0A000011u);
    }
    EXPECT_EQ(rows[2].PoolName, QStringLiteral("10.0.0.8"));
    EXPECT_EQ(rows[2].LogStateText, QStringLiteral("OFF"));
    EXPECT_EQ(rows[2].ConnTypeText, QString());
    EXPECT_EQ(rows[2].ConnState, -1);
    EXPECT_EQ(rows[2].LogLevel, 0);
    EXPECT_EQ(rows[2].Addr.IP, 0x0A000008u);
    EXPECT_EQ(rows[2].Addr.ProjectID, 0x41424344u);
    EXPECT_EQ(rows[3].MACText, QString());
    EXPECT_EQ(rows[3].TypeName, QStringLiteral("KX5710D"));
    EXPECT_EQ(rows[3].DeviceName, QStringLiteral("Desk-5"));
    EXPECT_EQ(rows[3].PoolName, QStringLiteral("10.0.0.10"));
    EXPECT_EQ(rows[3].SerialNumber, 0u);
    EXPECT_TRUE(rows[4].Kept);
    EXPECT_EQ(rows[4].DeviceType, 255u);
    EXPECT_EQ(rows[5].MACText, QStringLiteral("(unknown)"));
}

TEST(DeviceList, PoolLinesNameTheDeviceByItsBroadcastAndTellTheWindow)
{
    class CountingLink : public IdleLink
    {
    public:
        int ReadBlock(Kestralib_ns::QuorCANBlock &block) override
        {
            block = Kestralib_ns::QuorCANBlock{};
            block.Id = 0x12340000;
            return qssOK;
        }
        void Deliver() { NotifyReceived(); }
    };
    struct Lights final : IQuorPool_GlobalNotify
    {
        void TriggerRecvBlockStatus() override { ++received; }
        void TriggerSendBlockStatus() override { ++sent; }
        int received = 0, sent = 0;
    } lights;
    CountingLink *link = nullptr;
    QuorServer::TEnvironment env = FakeClock();
    env.MakeTCP = [&link](std::uint32_t, const QString &) {
        auto made = std::make_unique<CountingLink>();
        link = made.get();
        return made;
    };
    QuorServer server(env);
    TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckFixedIP;
    address.IP = 0x0A000066;
    address.Client.SetText(QStringLiteral("C1"));
    ASSERT_EQ(server.OpenConnection(5, address), qssOK);
    const QuorServer::PoolHandle pool = server.GetPoolByClient(5);
    ASSERT_NE(pool, nullptr);
    pool->SetPoolNotify(&lights);

    auto lastLine = [&] {
        QStringList lines;
        server.GetMemoLog(&lines, true);
        return lines.isEmpty() ? QString() : lines.last();
    };
    pool->SetClientName(5, QStringLiteral("C1"));
    pool->WriteLog(QStringLiteral("SRV"), QStringLiteral("LOG"), QStringLiteral("before"), true);
    EXPECT_TRUE(lastLine().endsWith(QStringLiteral("SRV LOG TCP 10.0.0.102      before")));
    Feed(*server.GetUDPRing(), DeviceV6(0x000321), 0x0A000066);
    pool->WriteLog(QStringLiteral("SRV"), QStringLiteral("LOG"), QStringLiteral("after"), true);
    EXPECT_TRUE(lastLine().endsWith(QStringLiteral("SRV LOG TCP HW              after")));

    Kestralib_ns::QuorCANBlock block{};
    block.Id = 0x12340001;
    EXPECT_EQ(server.SendBlock(5, block), qssOK);
    link->Deliver();
    EXPECT_EQ(lights.sent, 1);
    EXPECT_EQ(lights.received, 1);
}

TEST(DeviceList, ADeviceThatBroadcastsAndIsServedOverTcpIsOneRow)
{
    // A console broadcasts on UDP and answers the broadcast request over its TCP link with the same
    // record: opened as the configuration program opens it (by its broadcast identity), the server
    // keeps one entry and one pool for it, so the list shows it once.
    const QByteArray record = DeviceV6(0x00000651, 17, 3, 0x41424344);
    DevSim::SimTcpDevice tcp(DevSim::Generation::V6, 0x7F000151);
    tcp.AddRule(DevSim::SimRule::Answer(0x9A000004, {DevSim::SimBlock::Make(0x9A000004, record)}));
    ASSERT_TRUE(tcp.Start());
    QuorServer::TEnvironment env = FakeClock();
    const std::uint16_t tcpPort = tcp.Port();
    env.MakeTCP = [tcpPort](std::uint32_t, const QString &host) {
        return std::make_unique<TCPConnection>(tcpPort, host, false, false, nullptr,
                                               std::make_unique<ReachablePinger>(), &Now, TTCPPortTable{tcpPort, 1});
    };
    QuorServer server(env);
    UDPRingBuffer &ring = *server.GetUDPRing();
    Feed(ring, record, 0x7F000151);
    TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckBroadcast;
    address.MAC = 0x651;
    address.ProjectID = 0x41424344;
    address.DeviceID = 3;
    address.Client.SetText(QStringLiteral("KR5"));
    ASSERT_EQ(server.OpenConnection(12, address), qssOK);
    // The pool's broadcast request is answered over TCP; the virtual broadcasts take their turns
    // while the device goes on broadcasting.
    ASSERT_TRUE(tcp.WaitReceived(2));
    for (int pass = 0; pass < 5; ++pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.ManageVirtualBroadcasts();
        Feed(ring, record, 0x7F000151);
    }
    std::deque<TShortDevInfo> rows;
    std::bitset<100> flags;
    server.GetDeviceList(rows, flags, Now());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MACText, QStringLiteral("Quor:00:06:51"));
    EXPECT_EQ(rows[0].ConnTypeText, QStringLiteral("TCP"));
    EXPECT_EQ(server.CloseConnection(12), qssOK);
}
