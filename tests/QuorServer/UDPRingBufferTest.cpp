/*
 * Feeds hand-built datagrams into a UDP ring and checks what each client number gets back, how an
 * overrun shows and which datagrams are kept out. The helpers build the wire bytes and pick the
 * block id out of a record, so a test can follow single messages by number. A client's first
 * status call fixes its place in the ring, so it has to come before the feeding of whatever that
 * client should see. One test takes the same path through QuorServer, where a handle keeps its
 * place as long as it has an object.
 */
#include "QuorServer.h"
#include "QuorServerState.h"
#include "UDPRingBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Kestralib_ns::TUDPMsg;

namespace {

// A V5 datagram as it arrives: UDP id, serial word, then a 16-byte CAN record, all big-endian.
std::vector<std::uint8_t> Datagram(std::uint32_t udpId, std::uint32_t blockId)
{
    // The record begins at byte 8, with the block id at bytes 10-13 and two data bytes after it. 4
    // + 4 + 16 gives the 24 bytes the first test expects as DataLen.
    std::vector<std::uint8_t> d = {std::uint8_t(udpId >> 24), std::uint8_t(udpId >> 16), std::uint8_t(udpId >> 8),
                                   std::uint8_t(udpId), 0, 0x01, 0x23, 0x45, 2, 0,
                                   std::uint8_t(blockId >> 24), std::uint8_t(blockId >> 16),
                                   std::uint8_t(blockId >> 8), std::uint8_t(blockId), 0xAA, 0xBB, 0, 0, 0, 0, 0, 0, 0, 0};
    return d;
}

void Feed(UDPRingBuffer &ring, std::uint32_t blockId)
{
    const auto d = Datagram(0x11000000, blockId);
    ring.UDPDataReceivedV5(d.data(), d.size(), 2009, 0x7F000001);
}

std::uint32_t BlockIdOf(const TUDPMsg &m)
{
    // After the swap the record holds the block id in host order at bytes 10-13.
    std::uint32_t id;
    // memcpy, because offset 10 need not be aligned for a 32-bit read.
    std::memcpy(&id, m.Data + 10, 4);
    return id;
}

} // namespace

TEST(UDPRingBuffer, NewClientsStartAtThePresentAndReadInOrder)
{
    UDPRingBuffer ring;
    Feed(ring, 1);
    TUDPMsg m{};
    EXPECT_EQ(ring.GetStatusV5(7), qssNoNewMessages); // its first call: nothing older is shown
    EXPECT_EQ(ring.GetStatusV5(8), qssNoNewMessages);
    Feed(ring, 2);
    Feed(ring, 3);
    for (std::uint32_t client : {7u, 8u}) // both clients see every record, each at its own pace
    {
        ASSERT_EQ(ring.ReadNextMessageV5(client, m), qssOK);
        EXPECT_EQ(BlockIdOf(m), 2u);
        EXPECT_EQ(m.SenderIP, 0x7F000001u);
        EXPECT_EQ(m.DataLen, 24u);
    }
    ASSERT_EQ(ring.ReadNextMessageV5(7, m), qssOK);
    EXPECT_EQ(BlockIdOf(m), 3u);
    EXPECT_EQ(ring.ReadNextMessageV5(7, m), qssNoNewMessages);
    EXPECT_EQ(ring.GetStatusV5(8), qssOK);
    // Client 8 still has record 3 unread. Cleaning up drops its place, so the next status call
    // counts as a first one and starts after that record.
    ring.CleanupClient(8);
    EXPECT_EQ(ring.GetStatusV5(8), qssNoNewMessages);
    // Record 1 counts too, though no client saw it. Asking also resets the count, hence 0 the
    // second time.
    EXPECT_EQ(ring.GetBCCount(0x7F000001), 3u);
    EXPECT_EQ(ring.GetBCCount(0x7F000001), 0u);
    EXPECT_TRUE(ring.GetLastReceiveTime().isValid());
}

TEST(UDPRingBuffer, OverrunAfterMoreThanTheRingHolds)
{
    struct Case
    {
        std::uint32_t unread;
        int status;
        // The ring holds 2000 records. With 2001 unread the oldest is gone and reading resumes at
        // 2; with 4500 it resumes at 4500 - 2000 + 1 = 2501.
        std::uint32_t firstRead;
    } cases[] = {{1999, qssOK, 1}, {2000, qssOK, 1}, {2001, qssBufferOverrun, 2}, {4500, qssBufferOverrun, 2501}};
    for (const Case &c : cases)
    {
        UDPRingBuffer ring;
        ASSERT_EQ(ring.GetStatusV5(1), qssNoNewMessages);
        for (std::uint32_t i = 1; i <= c.unread; ++i)
            Feed(ring, i);
        EXPECT_EQ(ring.GetStatusV5(1), c.status) << c.unread;
        TUDPMsg m{};
        // The overrun is told once: after it the client stands at the oldest record still held, so
        // this read succeeds.
        ASSERT_EQ(ring.ReadNextMessageV5(1, m), qssOK);
        EXPECT_EQ(BlockIdOf(m), c.firstRead) << c.unread;
        ASSERT_EQ(ring.ReadNextMessageV5(1, m), qssOK); // then on in order
        EXPECT_EQ(BlockIdOf(m), c.firstRead + 1) << c.unread;
        EXPECT_EQ(ring.GetStatusV5(1), qssOK);
        EXPECT_EQ(ring.TotalV5(), c.unread);
    }
}

TEST(UDPRingBuffer, DeviceBroadcastsAndNewerMessagesStayOutOfTheRing)
{
    UDPRingBuffer ring;
    ASSERT_EQ(ring.GetStatusV5(1), qssNoNewMessages);
    // Two whole datagrams that their ids keep out, then one of 2 bytes, too short even for the
    // 4-byte id.
    const auto announce = Datagram(0x06061999, 0);
    ring.UDPDataReceivedV5(announce.data(), announce.size(), 2009, 0x7F000002);
    const auto v6 = Datagram(0xFE000002, 0);
    ring.UDPDataReceivedV5(v6.data(), v6.size(), 2009, 0x7F000002);
    const std::uint8_t tiny[2] = {1, 2};
    ring.UDPDataReceivedV5(tiny, sizeof tiny, 2009, 0x7F000002);
    EXPECT_EQ(ring.GetStatusV5(1), qssNoNewMessages);
    EXPECT_EQ(ring.GetBCCount(0x7F000002), 3u); // every datagram is counted
}

TEST(UDPRingBuffer, HandlesReadThroughTheServerAndLoseTheirPlaceWithTheirLastObject)
{
    QuorServer server;
    // The ints only lend their addresses as objects. objectA sits under both handles, so taking it
    // from 5 must leave 6 alone.
    int objectA = 0, objectB = 0;
    server.AddClientCOMObject(5, &objectA);
    server.AddClientCOMObject(5, &objectB);
    server.AddClientCOMObject(6, &objectA);
    EXPECT_EQ(server.ClientCOMObjectCount(5), 2u);
    EXPECT_EQ(server.GetUDPStatus(5), qssNoNewMessages);
    EXPECT_EQ(server.GetUDPStatus(6), qssNoNewMessages);
    Feed(*server.GetUDPRing(), 42);
    TUDPMsg m{};
    ASSERT_EQ(server.ReadUDPBlock(5, m), qssOK);
    EXPECT_EQ(BlockIdOf(m), 42u);
    ASSERT_EQ(server.ReadUDPBlock(6, m), qssOK);
    Feed(*server.GetUDPRing(), 43);
    server.RemoveClientCOMObject(5, &objectA);
    EXPECT_EQ(server.GetUDPStatus(5), qssOK); // one object is left: the place is kept
    server.RemoveClientCOMObject(5, &objectB);
    EXPECT_EQ(server.ClientCOMObjectCount(5), 0u);
    EXPECT_EQ(server.GetUDPStatus(5), qssNoNewMessages); // starts anew
    EXPECT_EQ(server.GetUDPStatus(6), qssOK);
}

TEST(UDPRingBuffer, SendersWithoutAListedDeviceAreNotCountedForever)
{
    UDPRingBuffer ring;
    TUDPMsg listed{};
    listed.SenderIP = 0x7F000002;
    listed.Flags = Kestralib_ns::kUDPMsgFlagKeep; // no ageing in the test
    const std::uint32_t serial = 0x012345;
    std::memcpy(listed.Data + Kestralib_ns::kV5SerialOffset, &serial, 4);
    ring.SetDeviceMessageV5(listed);
    std::vector<TUDPMsg> devices;
    ring.GetDevicesV5(devices);
    ASSERT_EQ(devices.size(), 1u);
    ASSERT_EQ(devices[0].SenderIP, 0x7F000002u);

    // A flood from ever new addresses, the listed device among them.
    const auto other = Datagram(0x11000000, 1);
    constexpr std::uint32_t kSenders = 3 * UDPRingBuffer::kMaxSenders;
    for (std::uint32_t i = 0; i < kSenders; ++i) {
        ring.UDPDataReceivedV5(other.data(), other.size(), 2009, 0x0A000000 + i);
        // The listed device sends at i = 0, 100, 200 and so on. For 250 senders that makes 3, or 1
        // + 250 / 100; the sum at the end holds only while kSenders is no multiple of 100.
        if (i % 100 == 0)
            ring.UDPDataReceivedV5(other.data(), other.size(), 2009, 0x7F000002);
        ASSERT_LE(ring.SenderCount(), UDPRingBuffer::kMaxSenders + 1) << i;
    }
    // The device's count survived every pruning.
    EXPECT_EQ(ring.GetBCCount(0x7F000002), 1u + kSenders / 100);
}
