#include "TQuorCommTCP.h"
#include "TQuorCommUDP.h"
#include "TQuorProtoCAN.h"
#include "TQuorProtoCANV6.h"

#include "MsgTarget.h"
#include "SimUdpDevice.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <set>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace Quornetlib_ns;

namespace {

// Takes whatever the socket holds as one frame and keeps what the process thread hands over.
class CollectingProtocol : public TQuorProtocolBase
{
public:
    QString GetName() const override { return QStringLiteral("Collect"); }
    int ReceiveData(TQuorCommBase *socket) override
    {
        char buffer[4096];
        const ssize_t n = ::recv(socket->Handle(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0)
            return nsFailure;
        m_pending->Frame = QByteArray(buffer, int(n));
        return nsFinished;
    }
    void ProcessReceived(TQuorNetBufferItem *item) override
    {
        std::lock_guard lock(mutex);
        received += item->Frame;
        if (onProcess)
            onProcess();
    }
    QByteArray Received()
    {
        std::lock_guard lock(mutex);
        return QByteArray(received.constData(), received.size()); // a deep copy
    }
    std::function<void()> onProcess;
    std::mutex mutex;
    QByteArray received;
};

class Listener : public TestSocket
{
public:
    explicit Listener(int backlog = 8) : TestSocket(SOCK_STREAM) { ::listen(fd, backlog); }
    int Accept(int timeoutMs = 2000)
    {
        const auto end = SteadyMs() + timeoutMs;
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        while (SteadyMs() < end) {
            const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0)
                return c;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
};

// A port of 127.0.0.1 where nobody listens.
std::uint16_t ClosedPort()
{
    TestSocket s(SOCK_STREAM);
    return s.port; // closed again when s goes
}

// A free UDP port of 127.0.0.1.
std::uint16_t FreeUdpPort()
{
    TestSocket probe(SOCK_DGRAM);
    return probe.port; // free again when probe goes
}

// Sends one datagram from a test socket to the bound address of a socket under test.
void SendDatagramTo(TestSocket &sender, const TQuorCommBase &target, const QByteArray &bytes)
{
    sockaddr_in to{};
    socklen_t l = sizeof to;
    ::getsockname(target.Handle(), reinterpret_cast<sockaddr *>(&to), &l);
    ::sendto(sender.fd, bytes.constData(), std::size_t(bytes.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
}

// A raw framing that keeps copies of the items the process thread hands over.
template <typename Base>
class Recording : public Base
{
public:
    void ProcessReceived(TQuorNetBufferItem *item) override
    {
        std::lock_guard lock(m_mutex);
        m_items.append(*item);
    }
    QList<TQuorNetBufferItem> Items()
    {
        std::lock_guard lock(m_mutex);
        QList<TQuorNetBufferItem> copy; // deep copies: the list grows on the process thread
        for (const TQuorNetBufferItem &i : m_items) {
            copy.append(i);
            copy.back().Frame = QByteArray(i.Frame.constData(), i.Frame.size());
        }
        return copy;
    }

private:
    std::mutex m_mutex;
    QList<TQuorNetBufferItem> m_items;
};

// A UDP socket of 127.0.0.1 with a collecting protocol, and a sender to reach it.
class OpenUdpSocket : public ::testing::Test
{
protected:
    void SetUp() override
    {
        udp.SetProtoHandler(&proto);
        ASSERT_TRUE(udp.Open(kLoopback, 0, 0));
    }
    void TearDown() override { udp.SetProtoHandler(nullptr); }

    NetLogRecorder log;
    TestSocket sender{SOCK_DGRAM};
    CollectingProtocol proto;
    TQuorCommUDP udp;
};

} // namespace

TEST(Socket, NeverOpenedSocketRunsTwoThreadsAndStopsThem)
{
    NetLogRecorder log;
    {
        TQuorCommTCP tcp;
        EXPECT_TRUE(tcp.State().Active.Get());
        EXPECT_EQ(tcp.Handle(), -1);
        EXPECT_NE(tcp.EventThreadTid(), 0);
        EXPECT_EQ(tcp.GetRemotePort(), 3008);
    }
    EXPECT_EQ(log.Count("Socket thread("), 1);
    EXPECT_EQ(log.Count("Worker thread("), 1);
}

TEST(Socket, TcpConnectsSendsAndReceives)
{
    Listener server;
    CollectingProtocol proto;
    TQuorCommTCP tcp;
    tcp.SetProtoHandler(&proto);
    ASSERT_TRUE(tcp.Open(kLoopback, server.port, 1000));
    EXPECT_TRUE(tcp.State().Connected.Get());
    EXPECT_FALSE(tcp.State().Connecting.Get());
    const int peer = server.Accept();
    ASSERT_GE(peer, 0);

    ASSERT_TRUE(tcp.Send(QByteArray("hello")));
    char buffer[16] = {};
    timeval tv{2, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ASSERT_EQ(::recv(peer, buffer, sizeof buffer, 0), 5);
    EXPECT_EQ(QByteArray(buffer, 5), "hello");

    ASSERT_EQ(::send(peer, "world", 5, 0), 5);
    EXPECT_TRUE(WaitFor([&] { return proto.Received() == "world"; }));

    // The peer closes: the close event ends the connection.
    ::close(peer);
    EXPECT_TRUE(WaitFor([&] { return !tcp.State().Connected.Get() && tcp.Handle() == -1; }));
    tcp.SetProtoHandler(nullptr);
}

// The framings ask for 32 KB buffers. A stream socket given a fixed size loses the kernel's
// auto-tuning (and before connecting its window scaling), and a fast peer's data stalls: opened
// sockets keep at least the sizes the kernel gives a fresh socket of their kind.
TEST(Socket, OpenedSocketsNeverGetSmallerBuffersThanTheKernelGives)
{
    const auto size = [](int fd, int option) {
        int value = 0;
        socklen_t length = sizeof value;
        ::getsockopt(fd, SOL_SOCKET, option, &value, &length);
        return value;
    };
    Listener server;
    CollectingProtocol base; // answers 32786 and 32768
    TQuorProtoRaw raw;       // answers 32768 for both
    TQuorCommTCP tcp;
    tcp.SetProtoHandler(&base);
    ASSERT_TRUE(tcp.Open(kLoopback, server.port, 1000));
    TQuorCommUDP udp;
    udp.SetProtoHandler(&raw);
    ASSERT_TRUE(udp.Open(kLoopback, 0, 0));
    const struct
    {
        const char *name;
        TQuorCommBase *socket;
        int type;
    } rows[] = {{"tcp", &tcp, SOCK_STREAM}, {"udp", &udp, SOCK_DGRAM}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TestSocket fresh(row.type);
        for (const int option : {SO_RCVBUF, SO_SNDBUF}) {
            SCOPED_TRACE(option == SO_RCVBUF ? "receive" : "send");
            EXPECT_GE(size(row.socket->Handle(), option), size(fresh.fd, option));
        }
    }
    tcp.SetProtoHandler(nullptr);
    udp.SetProtoHandler(nullptr);
}

// A device link is opened with the raw framing and gets the device's framing once connected. The
// running stream takes that framing's Nagle and keep-alive answers: with the raw framing's Nagle
// delay left on, the small frames of a file transfer wait for the device's delayed ack.
TEST(Socket, AnOpenStreamTakesTheNagleAndKeepAliveOfTheFramingAttachedToIt)
{
    const auto option = [](int fd, int level, int name) {
        int value = -1;
        socklen_t length = sizeof value;
        ::getsockopt(fd, level, name, &value, &length);
        return value != 0;
    };
    Listener server;
    TQuorCommTCP tcp;
    ASSERT_TRUE(tcp.Open(kLoopback, server.port, 1000));
    TQuorProtoCANV6 v6;
    TQuorProtoCAN v5;
    const struct
    {
        const char *name;
        TQuorProtocolBase *framing;
        bool noDelay, keepAlive;
    } rows[] = {
        {"raw, at the open", nullptr, false, false},
        {"V6", &v6, true, false},
        {"V5", &v5, true, true},
        {"raw again", nullptr, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        tcp.SetProtoHandler(row.framing);
        EXPECT_EQ(option(tcp.Handle(), IPPROTO_TCP, TCP_NODELAY), row.noDelay);
        EXPECT_EQ(option(tcp.Handle(), SOL_SOCKET, SO_KEEPALIVE), row.keepAlive);
    }
}

TEST(Socket, RefusedConnectFailsEarly)
{
    NetLogRecorder log;
    TQuorCommTCP tcp;
    const std::uint16_t port = ClosedPort();
    const auto start = SteadyMs();
    EXPECT_FALSE(tcp.Open(kLoopback, port, 3000));
    EXPECT_LT(SteadyMs() - start, 1500);
    EXPECT_FALSE(tcp.State().Connected.Get());
    EXPECT_TRUE(log.Has("DoOnConnectFailed"));
}

TEST(Socket, SilentAddressTimesOutAndLeavesTheSocketClosed)
{
    // A listener whose accept queue is full drops further connection requests unanswered.
    Listener server(0);
    std::vector<std::unique_ptr<TestSocket>> fillers;
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_unique<TestSocket>(SOCK_STREAM);
        ::fcntl(s->fd, F_SETFL, O_NONBLOCK);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(server.port);
        a.sin_addr.s_addr = htonl(kLoopback);
        ::connect(s->fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        fillers.push_back(std::move(s));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    NetLogRecorder log;
    TQuorCommTCP tcp;
    const auto start = SteadyMs();
    EXPECT_FALSE(tcp.Open(kLoopback, server.port, 400));
    const auto took = SteadyMs() - start;
    EXPECT_GE(took, 390);
    EXPECT_LT(took, 1400);
    EXPECT_EQ(tcp.Handle(), -1);
    EXPECT_TRUE(log.Has("Connect in progress... timout, waitrounds("));
}

TEST(Socket, UdpOpenUnboundAndBound)
{
    NetLogRecorder log;
    TQuorCommUDP udp;
    udp.SetBindFlag(false);
    ASSERT_TRUE(udp.Open(kLoopback, 0, 0));
    EXPECT_TRUE(log.Has("created but NOT bound", nmInfo));
    udp.SetBindFlag(true);
    ASSERT_TRUE(udp.Open(kLoopback, 0, 0));
    EXPECT_TRUE(log.Has(" and bound to addr = 127.0.0.1, port = 0", nmInfo));
}

TEST(Socket, UdpReceivesDatagramsWithTheirSourceAndEmptyOnes)
{
    TestSocket sender(SOCK_DGRAM);
    Recording<TQuorProtoRawEx> recording;
    TQuorCommUDP udp;
    udp.SetProtoHandler(&recording);
    ASSERT_TRUE(udp.Open(kLoopback, FreeUdpPort(), 0));
    SendDatagramTo(sender, udp, "abc");
    SendDatagramTo(sender, udp, "");
    ASSERT_TRUE(WaitFor([&] { return recording.Items().size() == 2; }));
    const QList<TQuorNetBufferItem> items = recording.Items();
    EXPECT_EQ(items[0].Frame, "abc");
    EXPECT_EQ(items[0].PeerAddress(), kLoopback);
    EXPECT_EQ(items[0].PeerPort(), sender.port);
    EXPECT_NE(items[0].InterfaceIndex, 0u); // the loopback interface
    EXPECT_TRUE(items[1].Frame.isEmpty());
    udp.SetProtoHandler(nullptr);
}

// A datagram longer than the read buffer is never handed on cut: it is dropped with a word, and
// the datagrams around it arrive whole.
template <typename Framing>
void ExpectLongDatagramsDropped()
{
    NetLogRecorder log;
    TestSocket sender(SOCK_DGRAM);
    int buffer = 1 << 20; // room for the long one on its way
    ::setsockopt(sender.fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    Recording<Framing> recording;
    TQuorCommUDP udp;
    udp.SetProtoHandler(&recording);
    ASSERT_TRUE(udp.Open(kLoopback, FreeUdpPort(), 0));
    const QByteArray full(TQuorProtoRaw::kDatagramBuffer, 'f');
    const QByteArray tooLong(TQuorProtoRaw::kDatagramBuffer + 1, 'x');
    SendDatagramTo(sender, udp, full);
    SendDatagramTo(sender, udp, tooLong);
    SendDatagramTo(sender, udp, "abc");
    ASSERT_TRUE(WaitFor([&] { return recording.Items().size() >= 2; }));
    ASSERT_TRUE(WaitFor([&] { return log.Has("Partial data read! Incomplete message deleted.", nmInfo); }));
    const QList<TQuorNetBufferItem> items = recording.Items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].Frame, full);
    EXPECT_EQ(items[1].Frame, "abc");
    udp.SetProtoHandler(nullptr);
}

TEST(Socket, UdpDatagramsLongerThanTheBufferAreDroppedWithAWord)
{
    {
        SCOPED_TRACE("recvfrom");
        ExpectLongDatagramsDropped<TQuorProtoRaw>();
    }
    {
        SCOPED_TRACE("recvmsg");
        ExpectLongDatagramsDropped<TQuorProtoRawEx>();
    }
}

TEST(Socket, BurstOfQueuedFramesGoesOutTwoHundredPerSignal)
{
    TestSocket receiver(SOCK_DGRAM);
    int big = 1 << 20;
    ::setsockopt(receiver.fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    TQuorProtoRaw proto(receiver.port, 0);
    TQuorCommUDP udp;
    udp.SetProtoHandler(&proto);
    udp.SetRemoteAddress("127.0.0.1");
    ASSERT_TRUE(udp.Open(kLoopback, 0, 0));
    // Queued straight into the protocol, so no write signal reaches the event thread.
    for (int i = 0; i < 250; ++i) {
        TQuorNetBufferItem *item = proto.AddItem(TQuorProtocolBase::kSendQueue);
        ASSERT_NE(item, nullptr);
        item->Frame = QByteArray::number(i);
        item->SetPeer(kLoopback, receiver.port);
    }
    EXPECT_EQ(proto.GetPendingSendCount(), 250u);
    EXPECT_EQ(proto.DoSend(&udp), kSendDone);
    EXPECT_EQ(proto.BufferSize(TQuorProtocolBase::kSendQueue), 50);
    EXPECT_EQ(proto.DoSend(&udp), kSendDone);
    EXPECT_EQ(proto.BufferSize(TQuorProtocolBase::kSendQueue), 0);
    EXPECT_EQ(proto.GetPendingSendCount(), 0u);
    EXPECT_EQ(proto.FreeSendHandles(), TQuorProtocolBase::kSendHandles);
    for (int i = 0; i < 250; ++i) {
        char buffer[16];
        const int n = receiver.ReceiveSome(buffer, sizeof buffer);
        ASSERT_GT(n, 0) << i;
        EXPECT_EQ(QByteArray(buffer, n), QByteArray::number(i));
    }
    udp.SetProtoHandler(nullptr);
}

TEST(Socket, AllOfALargeBurstOfSendsArrives)
{
    TestSocket receiver(SOCK_DGRAM);
    int big = 1 << 20;
    ::setsockopt(receiver.fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    TQuorCommUDP udp;
    ASSERT_TRUE(udp.Open(kLoopback, 0, 0));
    for (int i = 0; i < 250; ++i)
        ASSERT_TRUE(udp.SendTo(QByteArray::number(i), kLoopback, receiver.port));
    int got = 0;
    char buffer[16];
    while (got < 250 && receiver.ReceiveSome(buffer, sizeof buffer) > 0)
        ++got;
    EXPECT_EQ(got, 250);
}

TEST(Socket, FullSendQueueRefusesTheFrameWithStackDumps)
{
    NetLogRecorder log;
    TQuorCommUDP udp; // never opened: queued frames stay queued
    for (int i = 0; i < TQuorProtocolBase::kQueueLimit; ++i)
        ASSERT_TRUE(udp.SendTo(QByteArray("x"), kLoopback, 9)) << i;
    EXPECT_FALSE(udp.SendTo(QByteArray("x"), kLoopback, 9));
    EXPECT_TRUE(log.Has("Buffer 1: Creating entry failed (Size limit(1024))", nmError));
    EXPECT_TRUE(log.Has("QuorCommBase::SendTo - Failed to add send-item to sendbuffer!", nmError));
    EXPECT_TRUE(log.Has("Stack trace for thread"));
}

TEST_F(OpenUdpSocket, DisableOnTheProcessThreadIsDeferredToTheCreatingThread)
{
    // -1 until the process thread has looked; the posted disable runs on this thread, so no
    // events are processed here before it has.
    std::atomic<int> activeAfterDisable{-1};
    proto.onProcess = [&] {
        if (activeAfterDisable.load() != -1)
            return;
        udp.Disable(); // on the process thread: only posted
        activeAfterDisable = udp.State().Active.Get() != 0 ? 1 : 0;
    };
    SendDatagramTo(sender, udp, "x");
    for (int i = 0; i < 3000 && activeAfterDisable.load() == -1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(activeAfterDisable.load(), 1);
    ASSERT_TRUE(log.Has("start disable defered"));
    EXPECT_TRUE(WaitFor([&] { return !udp.State().Active.Get(); }));
    EXPECT_EQ(udp.EventThreadTid(), 0);
    udp.Disable();
    EXPECT_TRUE(log.Has("detected recusive call, skip Disable-processing", nmWarning));
}

// What one round of events completes is handed on by the event thread itself, in order: waking
// the process thread for it costs two thread switches per frame.
TEST_F(OpenUdpSocket, FramesAreHandedOnInOrderByTheThreadThatReadThem)
{
    std::mutex mutex;
    std::set<int> threads;
    proto.onProcess = [&] {
        std::lock_guard lock(mutex);
        threads.insert(int(::syscall(SYS_gettid)));
    };
    for (const char *d : {"a", "b", "c", "d"})
        SendDatagramTo(sender, udp, d);
    ASSERT_TRUE(WaitFor([&] { return proto.Received().size() == 4; }));
    EXPECT_EQ(proto.Received(), "abcd");
    std::lock_guard lock(mutex);
    EXPECT_EQ(threads, std::set<int>{udp.EventThreadTid()});
}

namespace {

int ThisThread()
{
    return int(::syscall(SYS_gettid));
}

// A connected stream with a collecting framing that notes the thread each frame is handed on by.
struct LentStream
{
    LentStream()
    {
        tcp.SetProtoHandler(&proto);
        open = tcp.Open(kLoopback, server.port, 1000);
        peer = server.Accept();
        proto.onProcess = [this] { handedOnBy = ThisThread(); };
    }
    ~LentStream()
    {
        tcp.SetProtoHandler(nullptr);
        if (peer >= 0)
            ::close(peer);
    }
    Listener server;
    CollectingProtocol proto;
    TQuorCommTCP tcp;
    bool open = false;
    int peer = -1;
    std::atomic<int> handedOnBy{0};
};

using W = TQuorCommBase::TWaitRead;

} // namespace

// A thread that waits for an answer reads the stream itself while it waits: what comes is read,
// framed and handed on by that thread, without waking the event thread. Given back (an answer
// handled or the time passed), the event thread reads again.
TEST(Socket, AWaitingThreadReadsTheStreamItselfAndGivesItBack)
{
    LentStream s;
    ASSERT_TRUE(s.open);
    ASSERT_GE(s.peer, 0);
    // Sent once the socket is lent, so the event thread cannot have read it first.
    EXPECT_EQ(s.tcp.ReadOnWaitingThread(std::chrono::milliseconds(2000),
                                        [&] { return ::send(s.peer, "ping", 4, 0) != 4; }),
              W::Woken);
    EXPECT_EQ(s.proto.Received(), "ping");
    EXPECT_EQ(s.handedOnBy, ThisThread());

    EXPECT_EQ(s.tcp.ReadOnWaitingThread(std::chrono::milliseconds(30), {}), W::TimedOut);
    ASSERT_EQ(::send(s.peer, "pong", 4, 0), 4);
    ASSERT_TRUE(WaitFor([&] { return s.proto.Received() == "pingpong"; }));
    EXPECT_EQ(s.handedOnBy, s.tcp.EventThreadTid());

    // Bytes that came before (or while) the socket was lent and that the event thread took
    // end the wait at once: nothing is waited for that has been handed on.
    ASSERT_EQ(::send(s.peer, "!", 1, 0), 1);
    ASSERT_TRUE(WaitFor([&] { return s.proto.Received() == "pingpong!"; }));
    EXPECT_EQ(s.tcp.ReadOnWaitingThread(std::chrono::milliseconds(2000), [] { return true; }), W::Woken);

    // Its own threads never borrow the socket, nor anybody a socket that is not connected.
    W onEventThread = W::Woken;
    s.proto.onProcess = [&] { onEventThread = s.tcp.ReadOnWaitingThread(std::chrono::milliseconds(10), {}); };
    ASSERT_EQ(::send(s.peer, "?", 1, 0), 1);
    ASSERT_TRUE(WaitFor([&] { return s.proto.Received().endsWith('?'); }));
    EXPECT_EQ(onEventThread, W::NotLent);
    TQuorCommTCP unconnected;
    EXPECT_EQ(unconnected.ReadOnWaitingThread(std::chrono::milliseconds(10), {}), W::NotLent);
}

// The peer closes while a waiting thread reads: the close ends the connection as on the event
// thread, and the wait ends with it.
TEST(Socket, APeerThatClosesWhileAWaitingThreadReadsEndsTheConnection)
{
    LentStream s;
    ASSERT_TRUE(s.open);
    ASSERT_GE(s.peer, 0);
    const auto start = SteadyMs();
    EXPECT_EQ(s.tcp.ReadOnWaitingThread(std::chrono::milliseconds(5000),
                                        [&] {
                                            ::close(std::exchange(s.peer, -1));
                                            return false;
                                        }),
              W::Woken);
    EXPECT_LT(SteadyMs() - start, 2000);
    EXPECT_TRUE(WaitFor([&] { return !s.tcp.State().Connected.Get() && s.tcp.Handle() == -1; }));
}

TEST(Socket, CloseEndsAtTheCloseEventLongBeforeItsLimit)
{
    Listener server;
    TQuorCommTCP tcp;
    ASSERT_TRUE(tcp.Open(kLoopback, server.port, 1000));
    const int peer = server.Accept();
    ASSERT_GE(peer, 0);
    const auto start = SteadyMs();
    EXPECT_TRUE(tcp.Close());
    EXPECT_LT(SteadyMs() - start, 500);
    EXPECT_EQ(tcp.Handle(), -1);
    EXPECT_FALSE(tcp.State().Connected.Get());
    ::close(peer);
}

TEST(Socket, WindowTextIsCutAndTerminated)
{
    TQuorCommUDP udp;
    const QString full = udp.GetInfoText();
    ASSERT_GT(full.size(), 20);
    EXPECT_TRUE(full.startsWith("TQuorCommUDP(0x"));
    EXPECT_TRUE(full.contains("States-ON(Active)"));
    char16_t buffer[11];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(udp.Window()->send(TQuorCommBase::kMsgGetText, 11, intptr_t(buffer)), 11);
    EXPECT_EQ(QString::fromUtf16(buffer), full.left(10));
}

TEST(Socket, BroadcastAddressCheck)
{
    TQuorCommUDP udp;
    udp.BindManager().SetSource([](std::vector<TAdapterRecord> &out) {
        TAdapterRecord r;
        r.Index = 5;
        r.Description = "eth";
        r.Addresses = {{"192.168.1.10", "255.255.255.0"}};
        out.push_back(r);
        return true;
    });
    EXPECT_TRUE(udp.IsBoundAddressValid()); // 255.255.255.255
    ASSERT_TRUE(udp.Open(0xC0A8010A, 0, 0) || true); // the address need not exist for the check
    udp.SetRemoteAddress("192.168.1.255");
    struct Row
    {
        std::uint32_t local;
        const char *remote;
        bool valid;
    } rows[] = {{0xC0A8010A, "192.168.1.255", true},
                {0xC0A8010A, "192.168.2.255", false},
                {0xC0A8010B, "192.168.1.255", false},
                {0x7F000001, "127.255.255.255", true}};
    for (const Row &r : rows) {
        udp.SetBindFlag(false);
        udp.Open(r.local, 0, 0);
        udp.SetRemoteAddress(r.remote);
        EXPECT_EQ(udp.IsBoundAddressValid(), r.valid) << r.remote;
    }
    EXPECT_EQ(udp.GetIPOfIndex(5), 0xC0A8010Au);
    EXPECT_EQ(udp.GetIPOfIndex(0), 0u);
}

TEST(Protocol, BaseAnswersAndResetWithoutSocket)
{
    NetLogRecorder log;
    CollectingProtocol p;
    struct Row
    {
        std::uint32_t code, value;
    } rows[] = {{1, 1}, {4, 0}, {8, 1}, {19, 0}, {0x20, 0}, {0x1001, 0x8000}, {0x1002, 32786}};
    for (const Row &r : rows)
        EXPECT_EQ(p.GetSocketOption(r.code), r.value) << r.code;
    EXPECT_EQ(p.GetSocketOption(77), 0u);
    EXPECT_TRUE(log.Has("TQuorProtocolBase::GetSocketOption: unidentified socket option 0000004d", nmWarning));
    TQuorProtoRaw raw;
    EXPECT_EQ(raw.GetSocketOption(kOptKeepAlive), 0u);
    EXPECT_EQ(raw.GetSocketOption(kOptReuseAddr), 1u);
    EXPECT_EQ(raw.GetSocketOption(kOptRcvBuf), 0x8000u);
    EXPECT_EQ(raw.GetSocketOption(kOptPktInfo), 0u);
    EXPECT_TRUE(log.Has("TQuorProtoRaw::GetSocketOption(QuorProto_Raw/TQuorProtoRaw): unidentified socket option 0x00000013"));
    EXPECT_TRUE(p.Reset());
    EXPECT_TRUE(log.Has("last-quorcomm-error(-1)", nmDebug));
    EXPECT_EQ(p.GetRecvStateText(), "RCV pending state(nsIdle) No receivedata");
    EXPECT_EQ(p.ReceiveInfo(), "RCV pending state(nsIdle) No receivedata, RCV-buffer-items(0)");
    EXPECT_EQ(p.GetMsgInfo(nullptr), "MsgData(NULL)");
    EXPECT_EQ(p.AddItem(2), nullptr);
    EXPECT_TRUE(log.Has("Buffer 2: Unknown buffer ID", nmWarning));
}

TEST(Protocol, MessageInfoShowsAtMostThirtyTwoBytes)
{
    CollectingProtocol p;
    TQuorNetBufferItem item;
    item.SetPeer(0xC0A80102, 3008);
    item.Frame = QByteArray(40, '\x5A');
    const QString text = p.GetMsgInfo(&item);
    EXPECT_TRUE(text.contains(" From: C0A80102:3008 Len:  40 Data: 5A 5A")) << text.toStdString();
    EXPECT_EQ(text.count("5A "), 32);
    EXPECT_TRUE(text.endsWith("5A ..."));
}

TEST_F(OpenUdpSocket, ReOpenOnItsOwnThreadIsDeferredAndRestartsTheThreads)
{
    const int before = udp.EventThreadTid();
    std::atomic<int> result{0};
    proto.onProcess = [&] { result = udp.ReOpen(); };
    SendDatagramTo(sender, udp, "x");
    ASSERT_TRUE(WaitFor([&] { return result != 0; }));
    EXPECT_EQ(result.load(), kReOpenDeferred);
    proto.onProcess = nullptr;
    ASSERT_TRUE(WaitFor([&] { return log.Has("TQuorCommBase::ReOpen - reopen done(OK)", nmWarning); }));
    EXPECT_TRUE(udp.State().Active.Get());
    EXPECT_NE(udp.EventThreadTid(), before);
    EXPECT_GE(udp.Handle(), 0);
    EXPECT_EQ(udp.ReOpen(), kReOpenDone);
}

TEST_F(OpenUdpSocket, ExceptionInAThreadRestartsBothThreadsFromTheCreatingThread)
{
    const int before = udp.EventThreadTid();
    std::atomic<bool> thrown{false};
    proto.onProcess = [&] {
        if (!thrown.exchange(true))
            throw std::runtime_error("consumer failed");
    };
    SendDatagramTo(sender, udp, "a");
    ASSERT_TRUE(WaitFor([&] { return log.Has("Access violation in SubThreads. Restarting.", nmError); }));
    ASSERT_TRUE(WaitFor([&] { return udp.EventThreadTid() != before && udp.EventThreadTid() != 0; }));
    // The new threads serve the same socket.
    SendDatagramTo(sender, udp, "b");
    EXPECT_TRUE(WaitFor([&] { return proto.Received().endsWith("b"); }));
}

TEST(Socket, DatagramsOfASimulatedDeviceArriveAndItsAnswersComeBack)
{
    DevSim::SimUdpDevice device(kLoopback2);
    device.AddRule({QByteArray("ASK"), {QByteArray("ANSWER")}, false});
    device.AddRule({QByteArray("QUIET"), {}, true});
    ASSERT_TRUE(device.Start());
    const std::uint16_t port = FreeUdpPort();
    Recording<TQuorProtoRaw> recording;
    TQuorCommUDP udp;
    udp.SetProtoHandler(&recording);
    ASSERT_TRUE(udp.Open(kLoopback, port, 0));
    EXPECT_FALSE(device.SendTo("x", 0x0A000001, port)); // never anything but loopback
    ASSERT_TRUE(device.SendTo("BROADCAST", kLoopback, port));
    ASSERT_TRUE(udp.SendTo("QUIET", kLoopback2, device.Port()));
    ASSERT_TRUE(udp.SendTo("ASK", kLoopback2, device.Port()));
    ASSERT_TRUE(WaitFor([&] { return recording.Items().size() == 2; }));
    ASSERT_TRUE(device.WaitReceived(2));
    EXPECT_EQ(device.Received()[0].Bytes, "QUIET");
    EXPECT_EQ(device.Received()[1].FromPort, port);
    EXPECT_EQ(recording.Items()[0].Frame, "BROADCAST");
    EXPECT_EQ(recording.Items()[1].Frame, "ANSWER");
    udp.SetProtoHandler(nullptr);
}
