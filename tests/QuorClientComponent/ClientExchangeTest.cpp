#include "ClientFixture.h"
#include "../diagnostics/CapturedEngineLog.h"

#include <QCoreApplication>

namespace Quorcc_test {
namespace {

using Exchange = ClientFixture;

TEST_F(Exchange, OpenConnectionTakesTheAddressAndTagsItWithTheShortClient)
{
    struct Case
    {
        std::uint32_t serial;
        std::uint8_t comPort;
        int wantCom;
    } cases[] = {{0x000007, 3, 7}, {0x0000FE, 3, 0xFE}, {0x123456, 3, 3}};
    for (const auto &k : cases) {
        auto c = Make();
        c->ShortClient = QStringLiteral("KR5");
        Kestralib_ns::TDeviceAddr a;
        a.ConnectionKind = Kestralib_ns::qckBroadcast;
        a.IP = 0x7F000001;
        a.SetCOMPort(k.comPort);
        a.MAC = (a.MAC & 0xFF000000u) | k.serial; // the serial word as the device reports it
        ASSERT_TRUE(c->OpenConnection(a));
        EXPECT_EQ(c->Status(), qcsConnected);
        EXPECT_EQ(c->Hostname(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(c->SerialNr, k.serial);
        EXPECT_EQ(c->ConnectionKind, Kestralib_ns::qckBroadcast);
        EXPECT_EQ(c->COMPort, k.wantCom);
        const auto &[method, args] = m_s->calls.back();
        ASSERT_EQ(method, Disp::OpenConnection);
        EXPECT_EQ(args[0].toInt(), c->ClientHandle());
        QVariant var = args[1].toVariant();
        Kestralib_ns::TDeviceAddr sent;
        ASSERT_TRUE(sent.FromVariant(var));
        EXPECT_EQ(sent.Client.CopyText(), QStringLiteral("KR5"));
        EXPECT_EQ(sent.IP, 0x7F000001u);
    }
}

TEST_F(Exchange, RefusedOpenLeavesTheClientDisconnected)
{
    auto c = Make();
    m_s->openResult = qssOpenTCPConnectionFailed;
    EXPECT_FALSE(Open(*c));
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_EQ(c->SerialNr, 0u);
}

TEST_F(Exchange, SendBlockRetriesAndStatusByServerResult)
{
    struct Case
    {
        const char *name;
        std::vector<std::int32_t> results;
        unsigned retries;
        bool sent;
        std::size_t calls;
        TQuorClientStatus status;
    } cases[] = {
        {"ok", {}, 5, true, 1, qcsConnected},
        {"ok after two failures", {qssTCPSendFailed, qssTCPSendFailed}, 5, true, 3, qcsConnected},
        {"always failing", {4, 4, 4, 4, 4, 4}, 5, false, 5, qcsConnected},
        {"port not open", {qssPortNotOpen}, 5, false, 1, qcsDisconnected},
        {"reconnection failed", {qssReconnectionFailed}, 5, false, 1, qcsDisconnected},
        {"try reconnection", {qssSendFailedTryReconnection}, 5, false, 1, qcsReconnect},
        {"no retries", {}, 0, false, 0, qcsConnected},
    };
    for (const auto &k : cases) {
        m_s = std::make_shared<FakeState>();
        auto c = Make();
        ASSERT_TRUE(Open(*c));
        c->SetRetries(k.retries);
        m_s->sendResults.assign(k.results.begin(), k.results.end());
        m_s->sent.clear();
        EXPECT_EQ(c->SendBlock(Block(0x10, {1, 2}), kFlagNoMessagePump), k.sent) << k.name;
        EXPECT_EQ(m_s->sent.size(), k.calls) << k.name;
        EXPECT_EQ(c->Status(), k.status) << k.name;
    }
}

// After "reconnecting" the server's device pool reconnects on its own. The client keeps asking:
// the first send the server takes, or a poll that finds the link up again ("no new messages" or a
// block rather than "port not open"), brings it back to connected.
TEST_F(Exchange, TryingReconnectRecoversOnceTheServerHasTheLinkAgain)
{
    struct Case
    {
        const char *name;
        bool poll; // recover through the poll timer's read rather than a send
        std::int32_t answer;
        bool queued; // a block waits for the poll
        TQuorClientStatus status;
        std::size_t sends; // sends that reached the server after the status became reconnect
    } cases[] = {
        {"send taken", false, qssOK, false, qcsConnected, 1},
        {"send still reconnecting", false, qssSendFailedTryReconnection, false, qcsReconnect, 1},
        {"send reconnection failed", false, qssReconnectionFailed, false, qcsDisconnected, 1},
        {"poll finds nothing new", true, qssOK, false, qcsConnected, 0},
        {"poll reads a block", true, qssOK, true, qcsConnected, 0},
        {"poll finds the port closed", true, qssPortNotOpen, false, qcsReconnect, 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        m_s = std::make_shared<FakeState>();
        auto c = Make();
        ASSERT_TRUE(Open(*c));
        m_s->sendResults = {qssSendFailedTryReconnection};
        EXPECT_FALSE(c->SendBlock(Block(0x10, {1}), kFlagNoMessagePump));
        ASSERT_EQ(c->Status(), qcsReconnect);
        m_s->sent.clear();
        if (k.poll) {
            m_s->readResult = k.answer;
            if (k.queued)
                m_s->blocks.push_back(Block(0x20, {7}));
            c->DoTimerProc();
            EXPECT_TRUE(m_s->blocks.empty());
        } else {
            m_s->sendResults = {k.answer};
            EXPECT_EQ(c->SendBlock(Block(0x11, {2}), kFlagNoMessagePump), k.answer == qssOK);
        }
        EXPECT_EQ(c->Status(), k.status);
        EXPECT_EQ(m_s->sent.size(), k.sends);
    }
}

TEST_F(Exchange, SendWhileNotConnectedSendsNothing)
{
    auto c = Make();
    EXPECT_FALSE(c->SendBlock(Block(0x10, {1}), 0));
    EXPECT_TRUE(m_s->sent.empty());
}

TEST_F(Exchange, SendsAreSpacedByTicksSend)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    c->TicksSend = 10;
    std::vector<std::int64_t> at;
    m_s->device = [&](const QuorCANBlock &) { at.push_back(m_s->clock); };
    int reads = 0;
    c->Now = [&] { // every look at the clock moves it on by 1 ms
        ++reads;
        return m_s->clock++;
    };
    ASSERT_TRUE(c->SendBlock(Block(1, {1}), 0));
    ASSERT_TRUE(c->SendBlock(Block(2, {1}), 0));
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GE(at[1] - at[0], 10);
    EXPECT_LT(reads, 40);
}

TEST_F(Exchange, UnknownRecipientClosesTheConnection)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    m_s->readResult = qssRecipientNotConnected;
    QuorCANBlock b{};
    EXPECT_FALSE(c->ReadBlock(b));
    EXPECT_EQ(m_s->calls.back().first, Disp::CloseConnection);
    EXPECT_EQ(c->Status(), qcsDisconnected);
}

TEST_F(Exchange, ErrorBlocksReachTheErrorEventsAndTheCaller)
{
    struct Case
    {
        std::uint32_t id;
        int v5, v6;
    } cases[] = {{0x0F10ABCD, 1, 0}, {0x9A000002, 0, 1}, {0x0F110000, 0, 0}, {0xFE000002, 0, 0}};
    for (const auto &k : cases) {
        auto c = Make();
        ASSERT_TRUE(Open(*c, 0x0A000005));
        int v5 = 0, v6 = 0;
        TMessageSource source;
        c->OnErrorMsgReceived = [&](TQuorCommunicationClient *, QuorCANBlock, TMessageSource s, std::uint32_t ip) {
            ++v5;
            source = s;
            EXPECT_EQ(ip, 0u);
        };
        c->OnErrorMsgReceivedV6 = [&](TQuorCommunicationClient *, QuorCANBlock, TMessageSource s, std::uint32_t) {
            ++v6;
            source = s;
        };
        m_s->blocks.push_back(Block(k.id, {1, 2, 3}));
        QuorCANBlock b{};
        ASSERT_TRUE(c->ReadBlock(b));
        EXPECT_EQ(b.Id, k.id);
        EXPECT_EQ(v5, k.v5) << std::hex << k.id;
        EXPECT_EQ(v6, k.v6) << std::hex << k.id;
        if (k.v5 + k.v6) {
            EXPECT_EQ(source.ConnectionType, Kestralib_ns::qctTCP);
            EXPECT_EQ(source.Source, QStringLiteral("10.0.0.5"));
        }
    }
}

TEST_F(Exchange, MaskMatchComparesOnlyThePatternsDataLength)
{
    // Data mask all ones; the pattern's length decides how many data bytes count.
    struct Case
    {
        std::vector<std::uint8_t> pattern, candidate;
        std::uint8_t lengthMask;
        std::uint8_t handle;
        bool match;
    } cases[] = {
        {{1, 2}, {1, 2, 9, 9}, 0, 0, true},
        {{1, 2}, {1, 3, 9, 9}, 0, 0, false},
        {{}, {7, 7, 7}, 0, 0, true},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, 0, 0, true},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 9}, 0, 0, false},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 0}, 0, 0, true},
        {{1, 2}, {1, 2, 9}, 0xFF, 0, false},
        {{1, 2}, {1, 2}, 0xFF, 0x22, true}, // the transfer handle of the client
        {{1, 2}, {1, 2}, 0xFF, 0x23, false},
    };
    for (const auto &k : cases) {
        const auto p = Block(0x12340000, k.pattern);
        const auto c = Block(0x12340001, k.candidate, k.handle);
        EXPECT_EQ(TQuorCommunicationClient::MatchesMasks(c, p, 0xFFFF0000, k.lengthMask, ~0ull, 0x22), k.match)
            << k.pattern.size() << "/" << k.candidate.size() << " handle " << int(k.handle);
    }
    // Only the masked id bits count, and the data mask's top byte lies over data byte 0.
    EXPECT_FALSE(TQuorCommunicationClient::MatchesMasks(Block(0x12350001, {}), Block(0x12340000, {}), 0xFFFF0000,
                                                        0, 0, 0));
    EXPECT_TRUE(TQuorCommunicationClient::MatchesMasks(Block(0x1, {5, 9}), Block(0x1, {5, 1}), ~0u, 0,
                                                       0xFF00000000000000ull, 0));
    EXPECT_FALSE(TQuorCommunicationClient::MatchesMasks(Block(0x1, {5, 9}), Block(0x1, {5, 1}), ~0u, 0,
                                                        0x00FF000000000000ull, 0));
}

TEST_F(Exchange, MaskBlockMatch)
{
    const auto pattern = Block(0x20000000, {0xA0, 0x0B, 0x33});
    struct Case
    {
        QuorCANBlock candidate;
        QuorCANBlock mask;
        bool match;
    } cases[] = {
        {Block(0x20000001, {0xA5, 0, 0, 0, 0}), Block(0xFFFF0000, {0xF0}), false}, // length differs from the pattern's
        {Block(0x20000001, {0xA5, 0x0B, 0x00}), Block(0xFFFF0000, {0xF0, 0x00, 0x00}), true},
        {Block(0x20000001, {0x55, 0x0B, 0x00}), Block(0xFFFF0000, {0xF0, 0x00, 0x00}), false},
        {Block(0x21000001, {0xA0, 0x0B, 0x33}), Block(0xFFFF0000, {0xFF, 0xFF, 0xFF}), false},
        {Block(0x20000001, {}), Block(0xFFFF0000, {}), true}, // mask length 0: no data test
        {Block(0x20000001, {9}, 0x44), Block(0xFFFF0000, {}), false},
    };
    for (const auto &k : cases)
        EXPECT_EQ(TQuorCommunicationClient::MatchesMaskBlock(k.candidate, pattern, k.mask, 0x22), k.match)
            << std::hex << k.candidate.Id << " len " << int(k.candidate.Length);
}

TEST_F(Exchange, FilteredReadBuffersOtherBlocksAndDispatchesThemOnce)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    std::vector<std::uint32_t> dispatched;
    c->OnCANBlockReceived = [&](TQuorCommunicationClient *, QuorCANBlock b, bool &) { dispatched.push_back(b.Id); };
    m_s->blocks = {Block(0x500, {1}), Block(0x600, {1}), Block(0x100, {7})};
    auto want = Block(0x100, {});
    ASSERT_TRUE(c->ReadBlockFiltered(want, ~0u, 0, 0, 100, kFlagNoMessagePump));
    EXPECT_EQ(want.Data[0], 7);
    EXPECT_EQ(dispatched, (std::vector<std::uint32_t>{0x500, 0x600}));
    EXPECT_EQ(c->ReadBufferSize(), 2u);

    // 0x600 waits in the buffer: it is the answer without waiting out the time, and a block that is
    // there first is still read and dispatched once.
    m_s->blocks = {Block(0x700, {1})};
    auto late = Block(0x600, {});
    auto before = m_s->clock;
    EXPECT_TRUE(c->ReadBlockFiltered(late, ~0u, 0, 0, 100, kFlagNoMessagePump));
    EXPECT_LT(m_s->clock - before, 100);
    EXPECT_EQ(dispatched, (std::vector<std::uint32_t>{0x500, 0x600, 0x700}));
    // With nothing new at all.
    auto quiet = Block(0x700, {});
    before = m_s->clock;
    EXPECT_TRUE(c->ReadBlockFiltered(quiet, ~0u, 0, 0, 100, kFlagNoMessagePump));
    EXPECT_LT(m_s->clock - before, 100);
    EXPECT_EQ(dispatched.size(), 3u);
    EXPECT_EQ(c->ReadBufferSize(), 1u); // 0x500 {1}

    // A new matching block is taken before a buffered one.
    m_s->blocks = {Block(0x500, {2})};
    auto again = Block(0x500, {});
    ASSERT_TRUE(c->ReadBlockFiltered(again, ~0u, 0, 0, 100, kFlagNoMessagePump));
    EXPECT_EQ(again.Data[0], 2);
    EXPECT_EQ(c->ReadBufferSize(), 1u); // 0x500 {1}
    // The clear flag empties the buffer at the start and end of the outermost read.
    m_s->blocks = {Block(0x500, {3})};
    again = Block(0x500, {});
    ASSERT_TRUE(c->ReadBlockFiltered(again, ~0u, 0, 0, 100, kFlagNoMessagePump | kFlagClearReadBuffer));
    EXPECT_EQ(again.Data[0], 3);
    EXPECT_EQ(c->ReadBufferSize(), 0u);
}

// A read nested in the wait of another (a handler run while the queue is served) sets the outer
// read's answer aside: the outer read takes it though the device then stays quiet.
TEST_F(Exchange, AnAnswerANestedReadSetAsideIsTheOuterReadsOnceTheDeviceIsQuiet)
{
    for (const bool maskBlock : {false, true}) {
        SCOPED_TRACE(maskBlock ? "mask block" : "masks");
        m_s = std::make_shared<FakeState>();
        auto c = Make();
        ASSERT_TRUE(Open(*c));
        std::vector<std::uint32_t> dispatched;
        c->OnCANBlockReceived = [&](TQuorCommunicationClient *, QuorCANBlock b, bool &) { dispatched.push_back(b.Id); };
        m_s->blocks = {Block(0x300, {1})}; // read first by the outer wait, not its answer
        bool nested = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                m_s->blocks = {Block(0x100, {7}), Block(0x200, {8})};
                auto inner = Block(0x200, {});
                nested = c->ReadBlockFiltered(inner, ~0u, 0, 0, 100, kFlagNoMessagePump);
            },
            Qt::QueuedConnection);
        auto outer = Block(0x100, {});
        const auto mask = Block(~0u, {});
        const bool found = maskBlock ? c->ReadBlockFiltered2(outer, mask, 100, 0)
                                     : c->ReadBlockFiltered(outer, ~0u, 0, 0, 100, 0);
        EXPECT_TRUE(nested);
        EXPECT_TRUE(found);
        EXPECT_EQ(outer.Id, 0x100u);
        EXPECT_EQ(outer.Data[0], 7);
        EXPECT_EQ(dispatched, (std::vector<std::uint32_t>{0x300, 0x100})); // each once
        EXPECT_EQ(c->ReadBufferSize(), 1u); // 0x300
        QCoreApplication::processEvents();
    }
}

// A filtered read that ends more than 50 ms after its deadline says by how much, with its masks
// (or mask block), its reads, depth and state; one that ends in time says nothing.
TEST_F(Exchange, LateFilteredReadsAreTraced)
{
    CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0x3FFFFF0F);
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    const QString self = QStringLiteral("QuorCC(0x%1)::").arg(quintptr(c.get()), 8, 16, QLatin1Char('0'));
    auto want = Block(0x100, {});
    EXPECT_FALSE(c->ReadBlockFiltered(want, 0xFFFF0000u, 0x0F, 0xFF, 100, kFlagNoMessagePump));
    EXPECT_EQ(log.count(QStringLiteral("exceeded for CAN-block")), 0);

    m_s->idle = [this] { m_s->clock += 80; }; // the server answers 80 ms late
    want = Block(0x100, {});
    EXPECT_FALSE(c->ReadBlockFiltered(want, 0xFFFF0000u, 0x0F, 0xFF, 100, kFlagNoMessagePump));
    EXPECT_EQ(log.count(self + QStringLiteral("TQuorCommunicationClient::ReadBlockFiltered - timeout(100) 80 ms "
                                              "exceeded for CAN-block FFFF0000 15 00000000000000FF, readrounds(1), "
                                              "RBF-deep(1), state(qcsConnected)")),
              1);
    c->TicksRead = 250;
    want = Block(0x100, {});
    EXPECT_FALSE(c->ReadBlockFiltered2(want, Block(0xFF00, {1, 2}), -1, kFlagNoMessagePump));
    EXPECT_EQ(log.count(self + QStringLiteral("ReadBlockFiltered2 - timeout(250) 80 ms exceeded for CAN-block "
                                              "0000FF00   2 0102000000000000, readrounds(1), RBF-deep(1), "
                                              "state(qcsConnected)")),
              1);
}

TEST_F(Exchange, NegativeTimeOutMeansTicksRead)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    c->TicksRead = 250;
    auto want = Block(0x100, {});
    const auto before = m_s->clock;
    EXPECT_FALSE(c->ReadBlockFiltered2(want, Block(~0u, {}), -1, kFlagNoMessagePump));
    EXPECT_EQ(m_s->clock - before, 250);
}

TEST_F(Exchange, ClearingTheBufferInsideAFilteredReadIsRefused)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    std::vector<bool> cleared;
    c->OnCANBlockReceived = [&](TQuorCommunicationClient *cc, QuorCANBlock, bool &) {
        cleared.push_back(cc->ClearReadBuffer());
    };
    m_s->blocks = {Block(0x500, {1}), Block(0x100, {1})};
    auto want = Block(0x100, {});
    ASSERT_TRUE(c->ReadBlockFiltered2(want, Block(~0u, {}), 100, kFlagNoMessagePump));
    EXPECT_EQ(cleared, std::vector<bool>{false});
    EXPECT_EQ(c->ReadBufferSize(), 1u);
    EXPECT_TRUE(c->ClearReadBuffer());
    EXPECT_EQ(c->ReadBufferSize(), 0u);
}

TEST_F(Exchange, RequestSendsWithTheTransferHandleAndRetriesUnanswered)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    c->SetTransferActive(true);
    const auto transfer = c->FileTransferID;
    int requests = 0;
    m_s->device = [&](const QuorCANBlock &req) {
        if (++requests == 3) // the device answers the third try only
            m_s->blocks.push_back(Block(req.Id + 1, {req.Data[0]}, req.Handle));
    };
    auto request = Block(0x300, {0x42});
    auto answer = Block(0x301, {});
    ASSERT_TRUE(c->RequestBlockFiltered(request, answer, ~0u, 0, 0, 50, kFlagNoMessagePump));
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(answer.Data[0], 0x42);
    for (const auto &sent : m_s->sent)
        EXPECT_EQ(sent.Handle, transfer);

    // No retries: nothing is sent.
    m_s->sent.clear();
    c->SetRetries(0);
    EXPECT_FALSE(c->RequestBlockFiltered(request, answer, ~0u, 0, 0, 50, kFlagNoMessagePump));
    EXPECT_FALSE(c->RequestBlockFiltered2(request, answer, Block(~0u, {}), 50, kFlagNoMessagePump));
    EXPECT_TRUE(m_s->sent.empty());

    // Every try unanswered: Retries sends, false.
    c->SetRetries(3);
    m_s->device = nullptr;
    auto mask = Block(~0u, {});
    EXPECT_FALSE(c->RequestBlockFiltered2(request, answer, mask, 50, kFlagNoMessagePump));
    EXPECT_EQ(m_s->sent.size(), 3u);
}

TEST_F(Exchange, UDPCommandsGoToEveryDeviceWithTheirBytes)
{
    struct Case
    {
        std::uint32_t command;
        std::int32_t serverResult;
        const char *bytes;
    } cases[] = {
        {8, qssOK, "fe 00 00 08 00 00 00 01 02 00 03"},
        {7, qssOK, "fe 00 00 07 00 00 00 01 02 00 03"},
        {8, qssUDPSendFailed, "fe 00 00 08 00 00 00 01 02 00 03"}, // refused: still true
    };
    auto c = Make();
    for (const auto &k : cases) {
        m_s->udpResult = k.serverResult;
        EXPECT_TRUE(k.command == 8 ? c->SendUDPCommand8(1, 2, 3) : c->SendUDPCommand7(1, 2, 3));
        ASSERT_FALSE(m_s->udpSent.empty());
        EXPECT_EQ(m_s->udpSent.back().first, 0xFFFFFFFFu);
        EXPECT_EQ(m_s->udpSent.back().second.toHex(' '), QByteArray(k.bytes));
    }
    EXPECT_EQ(m_s->udpSent.size(), 3u);
}

} // namespace
} // namespace Quorcc_test
