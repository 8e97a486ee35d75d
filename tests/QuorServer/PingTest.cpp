/*
 * Exercises the ICMP ping, from the bytes of a request and the decoding of answers to the queue
 * that runs pings on a worker thread. The packet and decoding tests open no socket and hand TPing
 * datagrams built in memory. For the queue, a subclass holds DoPing until the test releases it:
 * DoPingAsync queues one request, further calls poll it, and the call that sees the end also
 * removes it.
 */
#include "TPing.h"
#include "TPingRequest.h"
#include "TPingWorkerThread.h"

#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>

namespace {

// A datagram as a raw socket delivers it: a 20-byte IP header, then the ICMP message.
QByteArray WithIPHeader(const QByteArray &icmp)
{
    QByteArray ip(20, '\0');
    // Version 4 and a header length of 5 words of 4 bytes, which is the 20 bytes made above. The
    // ICMP message starts right behind them.
    ip[0] = char(0x45);
    return ip + icmp;
}

} // namespace

TEST(Ping, EchoRequestIsFortyFourBytesWithItsChecksum)
{
    TPing ping(TPing::SocketMode::None);
    ping.SetEchoIdentifier(0x1234);
    const std::uint8_t *p = ping.BuildPacket(0x01020304);
    const QByteArray packet(reinterpret_cast<const char *>(p), TPing::kPacketSize);
    // Type 8, code 0, checksum, identifier 1234 and sequence 0 in host (little-endian) order,
    // send time, 32 bytes 'C'. Checksum worked out by hand: the sum of the little-endian words
    // 0x0008, 0x1234, 0x0000, 0x0304, 0x0102 and 16 x 0x4343 is 0x44A72, folded 0x4A76,
    // complemented 0xB589, stored low byte first.
    const QByteArray expected = Hex("08 00 89 B5 34 12 00 00 04 03 02 01") + QByteArray(32, 'C');
    EXPECT_EQ(packet.toHex(' '), expected.toHex(' '));
    // Summing the finished packet adds the stored checksum to the folded sum, 0x4A76 + 0xB589 =
    // 0xFFFF, whose complement is 0. A receiver checks a packet in the same way.
    EXPECT_EQ(TPing::InternetChecksum(p, TPing::kPacketSize), 0);
}

// The result has three meanings: 0 or more is the echo time in milliseconds, -1 an ICMP error that
// ends the ping, and -2 a datagram to pass over while waiting on.
TEST(Ping, DecodesAnswersAndErrors)
{
    NetLogRecorder log;
    TPing ping(TPing::SocketMode::None);
    ping.SetEchoIdentifier(0x4321);
    sockaddr_in from{};
    // The identifier 0x4321 appears in the bytes as 21 43. The foreign reply carries another
    // identifier, whereas the request seen on the way carries the right one but type 8, so both
    // fields have to match. A null text means that no log line is checked.
    struct Case
    {
        const char *name;
        QByteArray icmp;
        int result;
        const char *text;
    } cases[] = {
        {"net", Hex("03 00 00 00 00 00 00 00"), -1, "Ping: dest. net not reachable"},
        {"host", Hex("03 01 00 00 00 00 00 00"), -1, "Ping: dest. host not reachable"},
        {"protocol", Hex("03 02 00 00 00 00 00 00"), -1, "Ping: protocol not available"},
        {"port", Hex("03 03 00 00 00 00 00 00"), -1, "Ping: dest. port not reachable"},
        {"fragment", Hex("03 04 00 00 00 00 00 00"), -1, "Ping: fragmentation required but packet must not be fragment"},
        {"route", Hex("03 05 00 00 00 00 00 00"), -1, "Ping: no route to host"},
        {"other code", Hex("03 0D 00 00 00 00 00 00"), -1, "Ping: failed. (Code: 0x0d)"},
        {"time exceeded", Hex("0B 00 00 00 00 00 00 00"), -1, "ICMP result: message type 0xb (not unreachable and not reply)"},
        {"foreign reply", Hex("00 00 00 00 34 12 00 00 00 00 00 00"), -2, "Ping: not my reply. still waiting..."},
        {"request seen on the way", Hex("08 00 00 00 21 43 00 00 00 00 00 00"), -2, "Ping: not my reply. still waiting..."},
        {"too short", Hex("00 00 00"), -2, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray d = WithIPHeader(c.icmp);
        EXPECT_EQ(ping.DecodeResponse(reinterpret_cast<const std::uint8_t *>(d.constData()), int(d.size()), from),
                  c.result);
        if (c.text) {
            EXPECT_TRUE(log.Has(QString::fromLatin1(c.text), Quornetlib_ns::nmInfo));
        }
    }
    // My own reply: the echo time from the send time it carries.
    const std::uint32_t now = std::uint32_t(Quornetlib_ns::netlog::TimeMs());
    QByteArray reply = Hex("00 00 00 00 21 43 00 00");
    const std::uint32_t sent = now - 7;
    // The send time is appended in the machine's own byte order, the way BuildPacket writes it.
    reply.append(reinterpret_cast<const char *>(&sent), 4);
    const QByteArray d = WithIPHeader(reply);
    const int r = ping.DecodeResponse(reinterpret_cast<const std::uint8_t *>(d.constData()), int(d.size()), from);
    // At least the 7 ms set back above. The upper bound leaves room for a slow machine and still
    // catches a send time read wrongly.
    EXPECT_GE(r, 7);
    EXPECT_LT(r, 1000);
}

// The answer is 1, as for a host that replied, and comes at once instead of after the time-out.
// The result keeps its 99, so a caller must not take it for a measured time.
TEST(Ping, WithoutRightsEveryHostIsReachable)
{
    NetLogRecorder log;
    TPing ping(TPing::SocketMode::None);
    std::int32_t result = 99;
    const auto start = SteadyMs();
    EXPECT_EQ(ping.DoPing("127.0.0.1", result, 1000), 1);
    EXPECT_LT(SteadyMs() - start, 100);
    EXPECT_EQ(result, 99);
    EXPECT_TRUE(log.Has("Ping: socket is not valid. Assuming target is recheable. Aborting with (1)"));
}

TEST(Ping, LoopbackAnswers)
{
    TPing ping;
    std::int32_t result = -99;
    EXPECT_EQ(ping.DoPing("127.0.0.1", result, 2000), 1);
    // Opening the socket may need rights the test run lacks. DoPing then still answers 1 but
    // measures nothing, so the time is checked just when there is a socket.
    if (ping.HasSocket()) {
        EXPECT_GE(result, 0);
        EXPECT_LT(result, 2000);
    }
}

namespace {

// Pings that end only when the test lets them.
class HeldPing : public TPing
{
public:
    HeldPing() : TPing(SocketMode::None) {}
    // Releases a waiting DoPing first, then stops the worker. Both must happen here, while the
    // mutex, the condition variable and this class's DoPing still exist; the base destructor runs
    // after they are gone.
    ~HeldPing() override
    {
        Release(0);
        if (Worker())
            Worker()->Stop();
    }
    // Waits for the release, but five seconds at most, so a failing test cannot hang. Without a
    // release it answers 0. The time of 12 is fixed, which lets the test recognise it.
    int DoPing(const QByteArray &, std::int32_t &result, std::uint32_t) override
    {
        std::unique_lock lock(m_mutex);
        ++started;
        m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return m_released; });
        result = 12;
        return m_answer;
    }
    // The release stays in force, so later pings on this object return at once. A test that needs
    // a held ping again has to make a new object.
    void Release(int answer)
    {
        std::lock_guard lock(m_mutex);
        m_answer = answer;
        m_released = true;
        m_cv.notify_all();
    }
    // Atomic because the test polls it without the lock.
    std::atomic<int> started{0};

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
    int m_answer = 0;
};

} // namespace

TEST(Ping, QueuedPingIsPolledUntilItEnds)
{
    struct Case
    {
        int answer;
        int state;
        std::int32_t time;
    } cases[] = {{1, psSuccess, 12}, {0, psTimeout, 12}};
    for (const Case &c : cases) {
        HeldPing ping;
        std::int32_t time = 0;
        EXPECT_EQ(ping.DoPingAsync("10.9.8.7", time, 300), psRunning);
        // Asking again for the same host joins the request already queued, as the count of 1 below
        // shows.
        EXPECT_EQ(ping.DoPingAsync("10.9.8.7", time, 300), psRunning);
        EXPECT_EQ(ping.Worker()->QueuedCount(), 1);
        EXPECT_EQ(time, 300); // the time-out until the host answers
        // Makes sure the worker is inside DoPing before it is released.
        ASSERT_TRUE(WaitFor([&] { return ping.started == 1; }));
        ping.Release(c.answer);
        int state = psRunning;
        ASSERT_TRUE(WaitFor([&] {
            // The state is kept in a variable because the call that reports the end also removes
            // the request; asking once more would start a new ping.
            state = ping.DoPingAsync("10.9.8.7", time, 300);
            return state != psRunning;
        }));
        EXPECT_EQ(state, c.state);
        // The time is taken over for a time-out as well, so the state and not the time tells
        // whether the host answered.
        EXPECT_EQ(time, c.time);
        EXPECT_EQ(ping.Worker()->QueuedCount(), 0); // a finished request is removed when read
    }
    EXPECT_EQ(TPingRequest::StateName(psInvalid), "Invalid");
    EXPECT_EQ(TPingRequest::StateName(psRunning), "Running");
    EXPECT_EQ(TPingRequest::StateName(psTimeout), "Timeout");
    EXPECT_EQ(TPingRequest::StateName(psSuccess), "Success");
}
