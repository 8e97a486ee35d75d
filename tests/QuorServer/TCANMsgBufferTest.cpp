#include "TCANMsgBuffer.h"

#include "CapturedServerLog.h"

#include "QuorServerState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Kestralib_ns::QuorCANBlock;

namespace {

uint32_t g_now = 0;
uint32_t FakeTicks() { return g_now; }

QuorCANBlock Block(uint32_t id, uint8_t first = 0)
{
    QuorCANBlock b;
    b.Id = id;
    b.Length = 1;
    b.Data[0] = first;
    return b;
}

} // namespace

TEST(TCANMsgBuffer, FilterDecidesWhatIsQueued)
{
    struct Case { const char *name; uint32_t filter; uint32_t mask; uint32_t id; bool queued; };
    const Case cases[] = {
        {"new buffer takes everything", 0xFFFFFFFF, 0, 0x12345678, true},
        {"mask 0 switches filtering off", 0x12000000, 0, 0x99000000, true},
        {"top byte match", 0x12000000, 0xFF000000, 0x12ABCDEF, true},
        {"top byte mismatch", 0x12000000, 0xFF000000, 0x13000000, false},
        {"error blocks only, error block", 0x0F100000, 0xFFFF0000, 0x0F100007, true},
        {"error blocks only, message block", 0x0F100000, 0xFFFF0000, 0xFE000002, false},
        {"exact id", 0x0000ABCD, 0xFFFFFFFF, 0x0000ABCD, true},
        {"exact id, other", 0x0000ABCD, 0xFFFFFFFF, 0x0000ABCE, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CapturedServerLog log;
        TCANMsgBuffer buffer(QStringLiteral("Client"), 7);
        if (c.mask != 0 || c.filter != 0xFFFFFFFF)
            buffer.SetFilter(c.filter, c.mask);
        EXPECT_EQ(buffer.AddNewMessage(Block(c.id)), 0);
        EXPECT_EQ(buffer.Count(), c.queued ? 1u : 0u);
        EXPECT_EQ(buffer.GetEvent().isSet(), c.queued);
        EXPECT_EQ(log.count(QStringLiteral("Message filtered")), c.queued ? 0 : 1);
    }
    TCANMsgBuffer fresh(QStringLiteral("Client"), 7);
    EXPECT_EQ(fresh.GetFilter(), 0xFFFFFFFFu);
    EXPECT_EQ(fresh.GetMask(), 0u);
}

TEST(TCANMsgBuffer, ReadsInOrderAndDrivesTheEvent)
{
    g_now = 5000;
    TCANMsgBuffer buffer(QStringLiteral("Client"), 1, FakeTicks);
    QuorCANBlock out;
    EXPECT_EQ(buffer.ReadNextMessage(out), qssNoNewMessages);
    EXPECT_FALSE(buffer.GetEvent().isSet());

    buffer.AddNewMessage(Block(1, 0xA1));
    buffer.AddNewMessage(Block(2, 0xA2));
    EXPECT_TRUE(buffer.GetEvent().isSet());
    EXPECT_EQ(buffer.ReadNextMessage(out), qssOK);
    EXPECT_EQ(out.Id, 1u);
    EXPECT_EQ(out.Data[0], 0xA1);
    EXPECT_TRUE(buffer.GetEvent().isSet()) << "one block still waits";
    EXPECT_EQ(buffer.ReadNextMessage(out), qssOK);
    EXPECT_EQ(out.Id, 2u);
    EXPECT_FALSE(buffer.GetEvent().isSet()) << "reading the last block resets the event";
    buffer.AddNewMessage(Block(3));
    EXPECT_TRUE(buffer.GetEvent().isSet());
}

TEST(TCANMsgBuffer, EveryReadAttemptRestartsTheReadTimeOut)
{
    g_now = 0;
    TCANMsgBuffer buffer(QStringLiteral("Client"), 1, FakeTicks);
    EXPECT_EQ(buffer.GetReadTimeOut().GetTimeout(), 600000);
    g_now = 600000;
    EXPECT_TRUE(buffer.GetReadTimeOut().IsExpired());
    QuorCANBlock out;
    EXPECT_EQ(buffer.ReadNextMessage(out), qssNoNewMessages);
    EXPECT_EQ(buffer.GetReadTimeOut().Remaining(), 600000) << "an empty read counts as activity";
}

TEST(TCANMsgBuffer, WaiterWakesOnANewBlock)
{
    TCANMsgBuffer buffer(QStringLiteral("Client"), 1);
    std::thread sender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        buffer.AddNewMessage(Block(0x42));
    });
    EXPECT_TRUE(buffer.GetEvent().wait(std::chrono::milliseconds(5000)));
    sender.join();
    QuorCANBlock out;
    EXPECT_EQ(buffer.ReadNextMessage(out), qssOK);
    EXPECT_EQ(out.Id, 0x42u);
}

TEST(TCANMsgBuffer, ClientName)
{
    TCANMsgBuffer buffer(QStringLiteral("Plemora"), 1);
    EXPECT_FALSE(buffer.SetClientName(QStringLiteral("Plemora")));
    EXPECT_TRUE(buffer.SetClientName(QStringLiteral("Maint")));
    EXPECT_EQ(buffer.GetClientName(), QStringLiteral("Maint"));
}

TEST(TCANMsgBuffer, BufferRaisingEveryFiftyBlocksAtDebugLevel)
{
    {
        CapturedServerLog log(0x3FFFFF05);
        TCANMsgBuffer buffer(QStringLiteral("Client"), 1);
        for (int i = 1; i <= 49; ++i)
            buffer.AddNewMessage(Block(uint32_t(i)));
        EXPECT_EQ(log.count(QStringLiteral("Buffer raising")), 0);
        EXPECT_EQ(log.count(QStringLiteral("Message added CMD-ID(0x00000031) Buffer-Siez(49)")), 1);
        for (int i = 50; i <= 150; ++i)
            buffer.AddNewMessage(Block(uint32_t(i)));
        EXPECT_EQ(log.count(QStringLiteral("TCANMsgBuffer::AddNewMessage  - Buffer raising")), 3);
        QuorCANBlock out;
        while (buffer.ReadNextMessage(out) == qssOK) {
        }
    }
    CapturedServerLog quiet(0x3FFFFF04);
    TCANMsgBuffer buffer(QStringLiteral("Client"), 1);
    for (int i = 1; i <= 50; ++i)
        buffer.AddNewMessage(Block(uint32_t(i)));
    EXPECT_EQ(quiet.count(QStringLiteral("Message added")), 0);
    EXPECT_EQ(quiet.count(QStringLiteral("Buffer raising")), 0);
}

TEST(TCANMsgBuffer, DestructionLogsDroppedBlocksOldestFirst)
{
    CapturedServerLog log;
    {
        TCANMsgBuffer buffer(QStringLiteral("Desk"), 1);
        for (uint32_t id : {0xFE000002u, 0x11u, 0x22u}) {
            QuorCANBlock b = Block(id);
            buffer.AddNewMessage(b);
        }
    }
    EXPECT_EQ(log.count(QStringLiteral("~TCANMsgBuffer::TCANMsgBuffer -> Some(Count: 3) Messages are dropped! "
                                       "Connection(Desk)")),
              1);
    const QStringList dropped = log.matching(QStringLiteral("Dropped Msg-ID"));
    ASSERT_EQ(dropped.size(), 3);
    EXPECT_TRUE(dropped[0].contains(QStringLiteral("Msg-ID(0xfe000002) Msg-TXT(Level: 0, Code: 0x00000000, Text:")));
    EXPECT_TRUE(dropped[1].contains(QStringLiteral("Msg-ID(0x00000011)")));
    EXPECT_TRUE(dropped[2].contains(QStringLiteral("Msg-ID(0x00000022)")));
}
