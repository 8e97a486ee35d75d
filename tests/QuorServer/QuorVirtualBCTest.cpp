#include "IdleLink.h"
#include "QuorPool.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "QuorVirtualBC.h"
#include "UDPRingBuffer.h"

#include "../QuorData/HexBytes.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

using Kestralib_ns::QuorCANBlock;
using Kestralib_ns::TDeviceAddr;
using Kestralib_ns::TUDPMsg;
using Kestralib_ns::TUDPMsgV6;

namespace {

std::atomic<std::uint32_t> g_clock{700000};
std::uint32_t Clock()
{
    return g_clock.load();
}

constexpr std::uint32_t kRandom = 0x5500ABCD;

// A device link that records what the server sends and hands out answers queued by the test;
// it answers a broadcast request with the bytes it was given.
class ScriptedLink : public IdleLink
{
public:
    ScriptedLink(std::uint32_t protocol, bool servicePort) : m_servicePort(servicePort)
    {
        ProtocolVersion = protocol;
    }
    int SendBlock(QuorCANBlock &block) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_sent.push_back(block.Id);
        }
        if (block.Id == 0x9A000004 && !broadcast.isEmpty())
        {
            QuorCANBlock answer{};
            answer.Id = 0x9A000004;
            answer.Length = std::uint8_t(broadcast.size());
            std::memcpy(answer.Data, broadcast.constData(), std::size_t(broadcast.size()));
            Answer(answer);
        }
        return qssOK;
    }
    int ReadBlock(QuorCANBlock &block) override
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return qssNoNewMessages;
        block = m_queue.front();
        m_queue.pop_front();
        return qssOK;
    }
    bool IsServicePort() override { return m_servicePort; }

    void Answer(const QuorCANBlock &block)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(block);
        }
        NotifyReceived();
    }
    void Answer(std::uint32_t id, const QByteArray &data)
    {
        QuorCANBlock block{};
        block.Id = id;
        block.Length = std::uint8_t(data.size());
        std::memcpy(block.Data, data.constData(), std::size_t(data.size()));
        Answer(block);
    }
    std::vector<std::uint32_t> TakeSent()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_sent, {});
    }

    QByteArray broadcast;

private:
    const bool m_servicePort;
    std::mutex m_mutex;
    std::deque<QuorCANBlock> m_queue;
    std::vector<std::uint32_t> m_sent;
};

// A server whose TCP links are scripted links of one protocol generation.
struct Bench
{
    explicit Bench(std::uint32_t protocol, bool servicePort = false)
    {
        QuorServer::TEnvironment env;
        env.Ticks = &Clock;
        env.ReadDeviceInfo = false;
        env.Random = [] { return kRandom; };
        env.MakeTCP = [this, protocol, servicePort](std::uint32_t, const QString &) {
            auto made = std::make_unique<ScriptedLink>(protocol, servicePort);
            link = made.get();
            return made;
        };
        server = std::make_unique<QuorServer>(env);
    }
    QuorPool *Open(std::uint32_t serial)
    {
        TDeviceAddr address;
        address.ConnectionKind = Kestralib_ns::qckFixedIP;
        address.IP = 0x0A000042;
        address.MAC = serial;
        address.Client.SetText(QStringLiteral("C1"));
        if (server->OpenConnection(5, address) != qssOK)
            return nullptr;
        link->TakeSent();
        return server->GetPoolByClient(5).get();
    }
    UDPRingBuffer &Ring() { return *server->GetUDPRing(); }
    // One pass a second, as the periodic work runs them.
    void Pass()
    {
        g_clock += 1000;
        server->ManageVirtualBroadcasts();
    }

    ScriptedLink *link = nullptr;
    std::unique_ptr<QuorServer> server;
};

// A V6 device broadcast by hand (device record block: MAC, DID, PID, TS, both names, firmware, type).
QByteArray DeviceV6(std::uint32_t mac)
{
    QByteArray d = Hex("FE062005 00 00 002A 01 00 0026");
    char word[4];
    qToBigEndian(mac, word);
    d.append(word, 4);
    return d + Hex("03 41424344 00000009 4857000000000000 0000 4465736B000000000000 05630000 2A");
}

std::uint32_t Word(const TUDPMsg &record, std::size_t offset)
{
    std::uint32_t value;
    std::memcpy(&value, record.Data + offset, 4);
    return value;
}

QByteArray Eight(const char *hex)
{
    return Hex(hex);
}

} // namespace

TEST(VirtualBroadcasts, ATCPOnlyDeviceAppearsAsAVirtualBroadcast)
{
    Bench bench(kProtocolV6);
    QuorPool *pool = bench.Open(0);
    ASSERT_NE(pool, nullptr);
    bench.link->broadcast = DeviceV6(0x00C0FFEE);

    bench.Pass(); // asks the device for its broadcast
    EXPECT_EQ(bench.link->TakeSent(), std::vector<std::uint32_t>{0x9A000004});
    bench.Pass(); // lists what it answered

    g_clock += 600000; // never aged out
    std::vector<std::unique_ptr<TUDPMsgV6>> listed;
    bench.server->GetDevicesV6(listed);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->GetFromPort(), Kestralib_ns::kVirtualBroadcastPort);
    EXPECT_EQ(listed[0]->GetFromIP(), 0x0A000042u);
    ASSERT_NE(listed[0]->GetBCDevice(), nullptr);
    EXPECT_EQ(listed[0]->GetBCDevice()->GetSerialNumber(), 0xC0FFEEu);
    EXPECT_EQ(listed[0]->GetBCDevice()->GetKeepFlag(), 1);
    EXPECT_EQ(pool->GetDeviceAddr().GetSerialNumber(), 0xC0FFEEu); // the pool learnt the serial
    EXPECT_FALSE(pool->IsDeviceBroadcasting()); // a virtual entry is no broadcast of the device

    std::vector<QuorServer::PoolHandle> pools;
    bench.server->GetPoolsBySN(0xC0FFEE, pools);
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0].get(), pool);
}

TEST(VirtualBroadcasts, AnUnknownGenerationIsListedUnderTheRandomMACUntilItsPoolGoes)
{
    Bench bench(0);
    ASSERT_NE(bench.Open(0), nullptr);
    bench.Pass();
    TUDPMsgV6 message;
    ASSERT_EQ(bench.Ring().GetDeviceMessage(kRandom & 0xFFFFFF, &message), qssOK);
    EXPECT_EQ(message.GetFromIP(), 0x0A000042u);
    EXPECT_EQ(message.GetFromPort(), Kestralib_ns::kVirtualBroadcastPort);
    EXPECT_EQ(bench.link->TakeSent(), std::vector<std::uint32_t>{0x9A000004});

    // A second pass replaces its own entry instead of adding one.
    bench.Pass();
    std::vector<std::unique_ptr<TUDPMsgV6>> listed;
    bench.server->GetDevicesV6(listed);
    EXPECT_EQ(listed.size(), 1u);

    TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckFixedIP;
    address.IP = 0x0A000042;
    EXPECT_EQ(bench.server->RemoveDevice(address), qssRecipientNotConnected);
    EXPECT_EQ(bench.server->PoolCountNow(), 0);
    EXPECT_EQ(bench.Ring().GetDeviceMessage(kRandom & 0xFFFFFF, &message), qssDeviceNotBroadcasted);
}

TEST(VirtualBroadcasts, APoolOnTheServicePortNeverGetsAnEntry)
{
    Bench bench(kProtocolV5, true);
    ASSERT_NE(bench.Open(0x123), nullptr);
    bench.Pass();
    std::vector<TUDPMsg> v5;
    std::vector<std::unique_ptr<TUDPMsgV6>> v6;
    bench.server->GetDevicesV5(v5);
    bench.server->GetDevicesV6(v6);
    EXPECT_TRUE(v5.empty());
    EXPECT_TRUE(v6.empty());
    EXPECT_TRUE(bench.link->TakeSent().empty());
}

TEST(VirtualBroadcasts, OlderDevicesAreAskedForTheirIdentityAndModules)
{
    struct Case
    {
        const char *name;
        std::vector<std::uint32_t> answers; // identity answers 0x1A0000xx that come in
        bool complete;
    } cases[] = {
        {"all five answers", {2, 3, 4, 10, 11}, true},
        {"answer 10 missing", {2, 3, 4, 11}, false},
        {"out of order", {3, 2, 4, 10, 11}, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        Bench bench(kProtocolV5);
        QuorPool *pool = bench.Open(0);
        ASSERT_NE(pool, nullptr);
        bench.Pass();
        // No modules known: the first pass asks for them (and nothing the device cannot answer yet).
        EXPECT_EQ(bench.link->TakeSent(), std::vector<std::uint32_t>{0x0600FFFF});
        TUDPMsg record{};
        ASSERT_EQ(bench.Ring().GetDeviceMessageV5(kRandom & 0xFFFFFF, record), qssOK);
        EXPECT_EQ(record.Flags & Kestralib_ns::kUDPMsgFlagKeep, 1);
        EXPECT_EQ(record.SenderIP, 0x0A000042u);
        EXPECT_EQ(record.SenderPort, 2008u);

        bench.link->Answer(0x1A000007, Eight("0000 12345678 0000")); // time stamp
        for (std::uint32_t r : c.answers)
        {
            const QByteArray data = r == 2    ? Eight("00000000 41453132")   // project id 'AE12'
                                    : r == 3  ? Eight("436F6E736F6C652D")    // "Console-"
                                    : r == 4  ? Eight("31410000 00000000")   // "1A"
                                    : r == 10 ? Eight("00000000 0000 0000")
                                              : Eight("0011 000000000000"); // device id 0x11
            bench.link->Answer(0x1A000000 | r, data);
        }
        bench.link->Answer(0x0600000C, Eight("01 02"));
        bench.Pass();
        ASSERT_EQ(bench.Ring().GetDeviceMessageV5(kRandom & 0xFFFFFF, record), qssOK);
        const QString name = QString::fromLatin1(reinterpret_cast<const char *>(record.Data + 20), 10);
        if (c.complete)
        {
            EXPECT_EQ(Word(record, 12), 0x41453132u);
            EXPECT_EQ(Word(record, 8), 0x11u);
            EXPECT_EQ(Word(record, 16), 0x12345678u);
            EXPECT_TRUE(name.startsWith(QStringLiteral("Console-1A")));
        }
        else
        {
            EXPECT_EQ(Word(record, 12), 0u);
            EXPECT_EQ(record.Data[20], 0);
        }
        std::uint16_t count;
        std::memcpy(&count, record.Data + 30, 2);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(record.Data[32], 0x0C);
        EXPECT_EQ(record.Data[34], 0x01);
        EXPECT_EQ(record.Data[35], 0x02);
    }
}

TEST(VirtualBroadcasts, ModuleListsStopAtThirtyTwo)
{
    Bench bench(kProtocolV5);
    ASSERT_NE(bench.Open(0), nullptr);
    bench.Pass();
    for (std::uint32_t module = 1; module <= 40; ++module)
        bench.link->Answer(0x06000000 | module, Eight("00 00"));
    bench.link->Answer(0x06000001, Eight("00 00")); // a module already listed is not listed twice
    bench.Pass();
    TUDPMsg record{};
    ASSERT_EQ(bench.Ring().GetDeviceMessageV5(kRandom & 0xFFFFFF, record), qssOK);
    std::uint16_t count;
    std::memcpy(&count, record.Data + 30, 2);
    EXPECT_EQ(count, 32);
    EXPECT_EQ(record.DataLen, 160u);
}

TEST(VirtualBroadcasts, ARealBroadcastMakesTheVirtualOneStandDown)
{
    Bench bench(kProtocolV5);
    QuorPool *pool = bench.Open(0x000456);
    ASSERT_NE(pool, nullptr);
    bench.Pass();
    EXPECT_EQ(pool->GetRecipientCount(), 2); // the client and the server's own recipient

    const QByteArray real = Hex("06061999 00000456 00000007 41453132 00000001 4465736B2D35000000000000");
    bench.Ring().UDPDataReceivedV5(reinterpret_cast<const std::uint8_t *>(real.constData()),
                                   std::size_t(real.size()), 2009, 0x0A000042);
    bench.Pass();
    EXPECT_EQ(pool->GetRecipientCount(), 1);
    TUDPMsg record{};
    EXPECT_EQ(bench.Ring().GetDeviceMessageV5(kRandom & 0xFFFFFF, record), qssDeviceNotBroadcasted);
    EXPECT_TRUE(pool->IsDeviceBroadcasting());
}

TEST(VirtualBroadcasts, APoolThatGaveUpIsClosedWhenNothingIsLogged)
{
    Bench bench(kProtocolV6);
    QuorPool *pool = bench.Open(0x789);
    ASSERT_NE(pool, nullptr);
    pool->ReconnectState = qssReconnectionFailed;
    pool->SetLogMode(lmProtocolOn);
    bench.Pass();
    EXPECT_EQ(bench.server->PoolCountNow(), 1); // kept while its protocol is on
    pool->ReconnectState = qssReconnectionFailed; // the pass's requests went out: the scripted link is up
    pool->SetLogMode(lmProtocolOff);
    bench.Pass();
    EXPECT_EQ(bench.server->PoolCountNow(), 0);
    EXPECT_EQ(bench.server->GetPoolByClient(5), nullptr);
}
