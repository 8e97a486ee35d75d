/*
 * Runs the two CAN framings over a real loopback TCP connection to a simulated device and checks
 * the bytes in both directions. A Link ties the device, the socket and the handler of one
 * generation together; blocks go out through the handler and are compared as raw bytes, or the
 * device sends with scripted line faults and the handler delivers to the Consumer. V6 frames begin
 * with a marker and vary in length, while V5 records have no marker and are 16 bytes long.
 * Delivery runs beside the test thread, so results are awaited with a time limit.
 */
#include "ICANBlockConsumer.h"
#include "QuorCANBlock.h"
#include "SimTcpDevice.h"
#include "TQuorCommTCP.h"
#include "TQuorProtoCAN.h"
#include "TQuorProtoCANV6.h"
#include "WireBytes.h"

#include "NetTestSupport.h"

#include <gtest/gtest.h>

using namespace Quornetlib_ns;
using Kestralib_ns::QuorCANBlock;
using DevSim::Generation;
using DevSim::SimBlock;
using DevSim::SimFault;
using DevSim::SimTcpDevice;

namespace {

// Keeps what the handlers deliver.
class Consumer final : public ICANBlockConsumer
{
public:
    // Takes ownership but keeps only a copy, so the block itself is freed on return. The result is
    // the number of blocks held so far.
    int AppendReceivedBlock(std::unique_ptr<QuorCANBlock> block) override
    {
        std::lock_guard lock(mutex);
        blocks.push_back(*block);
        return int(blocks.size());
    }
    void CBReceived(const QuorCANBlock &) override { ++inspected; }
    QString GetHostText() const override { return QStringLiteral("127.0.0.3"); }

    // Returns a copy made under the lock, because a handler may still append while the test looks
    // at the result.
    std::vector<QuorCANBlock> Blocks()
    {
        std::lock_guard lock(mutex);
        return blocks;
    }
    // Returns as soon as at least n blocks are there, so a test that must rule out extra blocks
    // checks the exact size afterwards.
    bool WaitBlocks(std::size_t n, int ms = 3000)
    {
        return WaitFor([&] { return Blocks().size() >= n; }, ms);
    }

    std::mutex mutex;
    std::vector<QuorCANBlock> blocks;
    std::atomic<int> inspected{0};
};

constexpr std::uint32_t kDeviceAddress = 0x7F000003; // 127.0.0.3

// One open connection for one generation. Both handlers are built, but only the one that matches
// the device is attached.
struct Link
{
    explicit Link(Generation g) : device(g, kDeviceAddress), v6(&consumer), v5(&consumer)
    {
        // Fatal assertions cannot be used in a constructor, so a failure here is recorded and the
        // test runs on.
        EXPECT_TRUE(device.Start());
        // Attached before the open, so the first bytes already meet the right framing. The cast
        // gives both branches the common base type.
        socket.SetProtoHandler(g == Generation::V6 ? static_cast<TQuorProtocolBase *>(&v6) : &v5);
        EXPECT_TRUE(socket.Open(kDeviceAddress, device.Port(), 1000));
        // The client side can be connected before the device has accepted; waiting here lets a
        // test make the device send at once.
        EXPECT_TRUE(WaitFor([&] { return device.ClientConnected(); }));
    }
    // The destructor body runs before any member goes, so the handler is detached while it and the
    // consumer still exist.
    ~Link() { socket.SetProtoHandler(nullptr); }

    // The order matters: the handlers keep a pointer to the consumer, so it is built before them
    // and destroyed after them. The socket comes last and goes first.
    Consumer consumer;
    SimTcpDevice device;
    TQuorProtoCANV6Handler v6;
    TQuorProtoCANHandler v5;
    TQuorCommTCP socket;
};

} // namespace

TEST(Framing, SendsBothGenerationsByteForByte)
{
    // A V6 frame is the marker 02 A3 57 EF, length, handle, id with its high byte first, then the
    // data: 10 bytes plus the length. A V5 record starts at the length and is filled with zeros: 1
    // + 1 + 4 + 3 bytes in the third case, then seven zeros to reach 16.
    struct Case
    {
        Generation generation;
        QuorCANBlock block;
        const char *wire;
    } cases[] = {
        {Generation::V6, Block(0x12345678, Hex("AA BB CC"), 7), "02 A3 57 EF 03 07 12 34 56 78 AA BB CC"},
        {Generation::V6, Block(0x9A000004, {}), "02 A3 57 EF 00 00 9A 00 00 04"},
        {Generation::V5, Block(0x12345678, Hex("AA BB CC"), 7), "03 07 12 34 56 78 AA BB CC 00 00 00 00 00 00 00"},
        {Generation::V5, Block(0x110E0000, Hex("00 00")), "02 00 11 0E 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.wire);
        Link link(c.generation);
        QuorCANBlock b = c.block;
        // On a little-endian host 0x12345678 becomes 0x78563412, which lies in memory as 12 34 56
        // 78, the order expected on the wire.
        b.Id = Kestralib_ns::Swap32(b.Id); // the connection hands over the id in line order
        const bool queued = c.generation == Generation::V6 ? link.v6.SendBlock(b) : link.v5.SendBlock(b);
        ASSERT_TRUE(queued);
        const QByteArray expected = Hex(c.wire);
        // Waiting for "at least" lets surplus bytes through, so that the full comparison below can
        // show them.
        EXPECT_TRUE(WaitFor([&] { return link.device.RawReceived().size() >= expected.size(); }));
        EXPECT_EQ(link.device.RawReceived().toHex(' '), expected.toHex(' '));
    }
}

TEST(Framing, ReadsNewerFramesThroughLineFaults)
{
    // One fault for each of the two sends, in order. Four garbage bytes are survivable because the
    // reader looks for the marker in steps of four.
    struct Case
    {
        const char *name;
        QList<SimFault> faults;
    } cases[] = {
        {"clean", {SimFault::None, SimFault::None}},
        {"four garbage bytes first", {SimFault::GarbageBeforeMarker, SimFault::None}},
        {"one byte at a time", {SimFault::OneByteAtATime, SimFault::OneByteAtATime}},
        {"two frames in one segment", {SimFault::TwoFramesInOneSegment, SimFault::None}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Link link(Generation::V6);
        link.device.ScriptFaults(c.faults);
        link.device.Send(SimBlock::Make(0xFE000002, Hex("01 02 03 04 05 06 07 08 09"), 3));
        link.device.Send(SimBlock::Make(0x9A000004, {})); // L = 0: exactly 10 bytes
        ASSERT_TRUE(link.consumer.WaitBlocks(2));
        const auto blocks = link.consumer.Blocks();
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].Id, 0xFE000002u);
        EXPECT_EQ(blocks[0].Length, 9);
        EXPECT_EQ(blocks[0].Handle, 3);
        // Ten bytes are compared though nine were sent: the tenth must still be zero, so nothing
        // of the next frame has spilled into the block.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(blocks[0].Data), 10), Hex("01 02 03 04 05 06 07 08 09 00"));
        EXPECT_EQ(blocks[1].Id, 0x9A000004u);
        EXPECT_EQ(blocks[1].Length, 0);
        // The block is handed over before it is shown to the inspector.
        EXPECT_TRUE(WaitFor([&] { return link.consumer.inspected.load() >= 2; }, 3000));
        EXPECT_EQ(link.consumer.inspected.load(), 2);
    }
}

// Frames of the longest data that come together fill more than one look at the socket: each is
// read whole and none is left waiting for more bytes.
TEST(Framing, ReadsLongestNewerFramesThatComeTogether)
{
    Link link(Generation::V6);
    link.device.ScriptFaults({SimFault::TwoFramesInOneSegment, SimFault::None, SimFault::TwoFramesInOneSegment});
    // 255 is the most a one-byte length can state, which makes each frame 265 bytes. The values 0
    // to 254 appear once each, so a lost, doubled or shifted byte shows.
    QByteArray data(255, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i);
    // The handle also goes into the id, so frames delivered in the wrong order are noticed.
    for (std::uint8_t handle = 1; handle <= 4; ++handle)
        link.device.Send(SimBlock::Make(0x12000000u + handle, data, handle));
    link.device.Send(SimBlock::Make(0x9A000004, {})); // sends the last held frame along
    ASSERT_TRUE(link.consumer.WaitBlocks(5));
    const auto blocks = link.consumer.Blocks();
    ASSERT_EQ(blocks.size(), 5u);
    for (std::uint8_t handle = 1; handle <= 4; ++handle) {
        SCOPED_TRACE(handle);
        const QuorCANBlock &b = blocks[handle - 1u];
        EXPECT_EQ(b.Id, 0x12000000u + handle);
        EXPECT_EQ(b.Handle, handle);
        EXPECT_EQ(b.Length, 255);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(b.Data), 255), data);
    }
    EXPECT_EQ(blocks[4].Id, 0x9A000004u);
}

TEST(Framing, MisalignedGarbageLosesTheFrame)
{
    Link link(Generation::V6);
    // With two bytes in front, the steps see 11 22 02 A3, then 57 EF 01 00, then 12 34 56 78; the
    // marker is split across the first two.
    link.device.SetGarbage(Hex("11 22"));
    link.device.ScriptFaults({SimFault::GarbageBeforeMarker});
    link.device.Send(SimBlock::Make(0x12345678, Hex("AA")));
    // The reader steps through four bytes at a time: the marker never falls on a step.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // A frame that never comes gives no signal to wait for, hence one look after a fixed pause.
    EXPECT_TRUE(link.consumer.Blocks().empty());
}

TEST(Framing, FrameCutByACloseIsDroppedAndTheNextLinkStartsAtAMarker)
{
    Link link(Generation::V6);
    link.device.ScriptFaults({SimFault::CloseMidTransfer});
    link.device.Send(SimBlock::Make(0x12345678, Hex("01 02 03 04 05 06 07 08")));
    // The close must have been handled before the handler is attached again, or the old connection
    // could still disturb the fresh reader state.
    ASSERT_TRUE(WaitFor([&] { return !link.socket.State().Connected.Get(); }));
    EXPECT_TRUE(link.consumer.Blocks().empty());
    // Reattached for the next connection, as the device connection does: the reader starts over.
    link.socket.SetProtoHandler(&link.v6);
    // A reader still inside the cut frame would take the first bytes of the new connection as the
    // rest of it.
    EXPECT_EQ(link.v6.ReaderSubState(), 0);
    ASSERT_TRUE(link.socket.Open(kDeviceAddress, link.device.Port(), 1000));
    ASSERT_TRUE(WaitFor([&] { return link.device.ClientConnected(); }));
    link.device.Send(SimBlock::Make(0x0A0B0C0D, Hex("55")));
    ASSERT_TRUE(link.consumer.WaitBlocks(1));
    EXPECT_EQ(link.consumer.Blocks()[0].Id, 0x0A0B0C0Du);
}

TEST(Framing, ReadsOlderRecordsWholeEvenWhenSplit)
{
    Link link(Generation::V5);
    // The first record arrives in 16 pieces, the other two together. Without a marker only the
    // byte count separates records, so one miscounted byte would shift all that follow.
    link.device.ScriptFaults({SimFault::OneByteAtATime, SimFault::TwoFramesInOneSegment, SimFault::None});
    link.device.Send(SimBlock::Make(0x06000000, Hex("01 02 03"), 9));
    link.device.Send(SimBlock::Make(0x110E0000, Hex("00 00 00")));
    link.device.Send(SimBlock::Make(0x12345678, Hex("01 02 03 04 05 06 07 08")));
    ASSERT_TRUE(link.consumer.WaitBlocks(3));
    const auto blocks = link.consumer.Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].Id, 0x06000000u);
    EXPECT_EQ(blocks[0].Length, 3);
    EXPECT_EQ(blocks[0].Handle, 9);
    EXPECT_EQ(blocks[1].Id, 0x110E0000u);
    EXPECT_EQ(blocks[2].Id, 0x12345678u);
    EXPECT_EQ(blocks[2].Data[7], 8);
}

TEST(Framing, SocketOptionsAndNames)
{
    NetLogRecorder log;
    Consumer consumer;
    TQuorProtoCANHandler v5(&consumer);
    TQuorProtoCANV6Handler v6(&consumer);
    EXPECT_EQ(v5.GetName(), "QuorProto_CAN");
    EXPECT_EQ(v6.GetName(), "QuorProto_CANV6");
    // V5 has no marker and answers 0. The V6 value is the wire bytes 02 A3 57 EF read as a
    // little-endian number.
    EXPECT_EQ(v5.GetMarker(), 0u);
    EXPECT_EQ(v6.GetMarker(), 0xEF57A302u);
    EXPECT_EQ(v5.DefaultLocalPort(), 2008);
    EXPECT_EQ(v5.DefaultRemotePort(), -1);
    EXPECT_EQ(v6.DefaultLocalPort(), 2008);
    struct Row
    {
        std::uint32_t code, v5, v6;
    } rows[] = {{kOptTcpNoDelay, 1, 1}, {kOptReuseAddr, 0, 1},      {kOptKeepAlive, 1, 0},
                {kOptSndBuf, 0x8000, 0x8000}, {kOptRcvBuf, 0x8012, 0x8000}};
    for (const Row &r : rows) {
        EXPECT_EQ(v5.GetSocketOption(r.code), r.v5) << r.code;
        EXPECT_EQ(v6.GetSocketOption(r.code), r.v6) << r.code;
    }
    // An unknown option answers 0 and leaves a log line with its code in hex.
    EXPECT_EQ(v6.GetSocketOption(kOptPktInfo), 0u);
    EXPECT_TRUE(log.Has("TQuorProtoCANV6::GetSocketOption(QuorProto_CANV6/TQuorProtoCANV6Handler): unidentified socket option 0x00000013"));
    TQuorNetBufferItem item;
    // A queued frame carries no marker, and its id is in little-endian order, unlike on the wire:
    // 78 56 34 12 reads as 0x12345678.
    item.Frame = Hex("02 05 78 56 34 12 AA BB");
    EXPECT_TRUE(v6.GetMsgInfo(&item).startsWith("MsgInfo-CANV6: "));
    EXPECT_TRUE(v6.GetMsgInfo(&item).contains("; 0x12345678"));
    // Called directly, without a socket: the host in the log line comes from the consumer's
    // GetHostText.
    v6.DoOnClose();
    EXPECT_TRUE(log.Has("closed, Host(127.0.0.3)"));
}
