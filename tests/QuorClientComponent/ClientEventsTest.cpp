#include "ClientFixture.h"

#include <cstring>

namespace Quorcc_test {
namespace {

using Events = ClientFixture;

QuorCANBlock Name(std::uint32_t id, std::vector<std::uint8_t> head, const char *text)
{
    auto b = Block(id, head);
    std::memcpy(b.Data + head.size(), text, std::strlen(text));
    b.Length = std::uint8_t(head.size() + std::strlen(text));
    return b;
}

TEST_F(Events, OneTickDispatchesAtMost64Blocks)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    std::vector<std::uint32_t> seen;
    c->OnCANBlockReceived = [&](TQuorCommunicationClient *, QuorCANBlock b, bool &handled) {
        seen.push_back(b.Id);
        handled = b.Id % 2 == 0;
    };
    for (std::uint32_t i = 0; i < 100; ++i)
        m_s->blocks.push_back(Block(0x1000 + i, {1}));
    c->DoTimerProc();
    EXPECT_EQ(seen.size(), 64u);
    c->DoTimerProc();
    ASSERT_EQ(seen.size(), 100u);
    for (std::uint32_t i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], 0x1000 + i);
    EXPECT_EQ(c->BlocksProcessed(), 100u);
    EXPECT_EQ(c->BlocksHandled(), 50u);
    EXPECT_EQ(c->BlocksUnhandled(), 50u);
}

TEST_F(Events, SetupNamesArriveInTwoPieces)
{
    for (bool mixer : {false, true}) {
        auto c = Make();
        std::vector<std::pair<int, QString>> names;
        auto record = [&](TQuorCommunicationClient *, int id, QString text) { names.emplace_back(id, text); };
        (mixer ? c->OnMxSetupNameReceived : c->OnChSetupNameReceived) = record;
        const std::uint32_t id = mixer ? kMxSetupNameId : kChSetupNameId;
        c->ProcessBlock(Name(id, {5, 0}, "Studio"));
        c->ProcessBlock(Name(id, {6, 1}, "XXXXXX")); // another name's last piece: ignored
        c->ProcessBlock(Name(id, {5, 1}, " A1\0  ")); // NUL and blanks trimmed
        ASSERT_EQ(names.size(), 1u) << mixer;
        EXPECT_EQ(names[0], std::make_pair(5, QStringLiteral("Studio A1")));
    }
    auto c = Make();
    std::vector<QString> names;
    c->OnChSetupNameReceived = [&](TQuorCommunicationClient *, int, QString text) { names.push_back(text); };
    c->ProcessBlock(Name(kChSetupNameId, {9, 0}, "Mix A "));
    c->ProcessBlock(Name(kChSetupNameId, {9, 1}, "Bus   "));
    EXPECT_EQ(names, std::vector<QString>{QStringLiteral("Mix A Bus")});
    EXPECT_EQ(c->BlocksHandled(), 2u);
}

TEST_F(Events, FaderNamesNeedAllFourPiecesInOrder)
{
    auto c = Make();
    std::vector<std::pair<int, QString>> names;
    int raw = 0;
    c->OnFaderChNameReceived = [&](TQuorCommunicationClient *, int id, QString t) { names.emplace_back(id, t); };
    c->OnCANBlockReceived = [&](TQuorCommunicationClient *, QuorCANBlock, bool &) { ++raw; };
    c->ProcessBlock(Name(kFaderChNameId, {0x01, 0x02, 0, 0}, "Voca"));
    c->ProcessBlock(Name(kFaderChNameId, {0x01, 0x02, 2, 0}, "XXXX")); // 1 missing: ignored
    c->ProcessBlock(Name(kFaderChNameId, {0x01, 0x02, 1, 0}, "l Le"));
    c->ProcessBlock(Name(kFaderChNameId, {0x01, 0x03, 2, 0}, "XXXX")); // another id: ignored
    c->ProcessBlock(Name(kFaderChNameId, {0x01, 0x02, 2, 0}, "ad  "));
    auto shortPiece = Name(kFaderChNameId, {0x01, 0x02, 3, 0}, "abc"); // 7 data bytes
    c->ProcessBlock(shortPiece);
    EXPECT_TRUE(names.empty());
    c->ProcessBlock(Name(kFaderChNameId, {0x01, 0x02, 3, 0}, "    "));
    EXPECT_EQ(names, (std::vector<std::pair<int, QString>>{{0x0102, QStringLiteral("Vocal Lead")}}));
    EXPECT_EQ(raw, 0);

    // Without name handlers every name block and a route message go on as raw blocks.
    auto d = Make();
    int rawD = 0;
    d->OnCANBlockReceived = [&](TQuorCommunicationClient *, QuorCANBlock, bool &) { ++rawD; };
    for (std::uint32_t id : {kFaderChNameId, kChSetupNameId, kMxSetupNameId, kRouteMsgId})
        d->ProcessBlock(Block(id, {0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rawD, 4);
    int routes = 0;
    d->OnRouteMsgReceived = [&](TQuorCommunicationClient *, QuorCANBlock) { ++routes; };
    d->ProcessBlock(Block(kRouteMsgId, {1}));
    EXPECT_EQ(routes, 1);
    EXPECT_EQ(rawD, 4);
}

Kestralib_ns::TUDPMsg Broadcast(std::uint32_t from, std::uint32_t word)
{
    Kestralib_ns::TUDPMsg m;
    m.SenderIP = from;
    m.DataLen = 22;
    m.Data[8] = 4;
    std::memcpy(m.Data + 10, &word, 4);
    m.Data[14] = 0xEE;
    return m;
}

TEST_F(Events, V5BroadcastsAndTheirErrorMessages)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c, 0x0A000001));
    std::vector<std::uint32_t> errorsFrom;
    std::vector<QuorCANBlock> errorBlocks;
    int broadcasts = 0;
    c->OnErrorMsgReceived = [&](TQuorCommunicationClient *, QuorCANBlock b, TMessageSource s, std::uint32_t ip) {
        errorsFrom.push_back(ip);
        errorBlocks.push_back(b);
        EXPECT_EQ(s.ConnectionType, Kestralib_ns::qctUDP);
    };
    c->OnBroadcastReceived = [&](TQuorCommunicationClient *, Kestralib_ns::TUDPMsg) { ++broadcasts; };
    m_s->broadcasts = {Broadcast(0x0A000001, 0x0F100001), Broadcast(0x0A000002, 0x0F100002),
                       Broadcast(0x0A000003, 0x12340000)};
    c->DoTimerProc();
    EXPECT_EQ(errorsFrom, std::vector<std::uint32_t>{0x0A000002}); // the connected device's own: over TCP
    ASSERT_EQ(errorBlocks.size(), 1u);
    EXPECT_EQ(errorBlocks[0].Id, 0x0F100002u);
    EXPECT_EQ(errorBlocks[0].Length, 4);
    EXPECT_EQ(errorBlocks[0].Data[0], 0xEE);
    EXPECT_EQ(broadcasts, 1);

    ASSERT_TRUE(c->CloseConnection());
    m_s->broadcasts = {Broadcast(0x0A000001, 0x0F100001)};
    c->DoTimerProc();
    EXPECT_EQ(errorsFrom.back(), 0x0A000001u);

    c->DeviceGeneration = qgKX5840; // V5 broadcasts are not polled for the newer generation
    m_s->broadcasts = {Broadcast(0x0A000009, 0x12340000)};
    c->DoTimerProc();
    EXPECT_EQ(m_s->broadcasts.size(), 1u);
}

TEST_F(Events, SilenceFiresOnceUntilABlockArrives)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    int silent = 0;
    c->OnNoCANBlockReceived = [&](TQuorCommunicationClient *) { ++silent; };
    c->DoTimerProc();
    EXPECT_EQ(silent, 0); // nothing ever received
    m_s->blocks.push_back(Block(1, {1}));
    c->DoTimerProc();
    m_s->clock += 299;
    c->DoTimerProc();
    EXPECT_EQ(silent, 0);
    m_s->clock += 1;
    c->DoTimerProc();
    m_s->clock += 1000;
    c->DoTimerProc();
    EXPECT_EQ(silent, 1);
    m_s->blocks.push_back(Block(1, {1}));
    c->DoTimerProc();
    m_s->clock += 300;
    c->DoTimerProc();
    EXPECT_EQ(silent, 2);
}

TEST_F(Events, TimerTickPollsOnlyWhenAllowed)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    int seen = 0;
    c->OnCANBlockReceived = [&](TQuorCommunicationClient *, QuorCANBlock, bool &) { ++seen; };
    bool minimized = true;
    c->MainFormMinimized = [&] { return minimized; };
    m_s->blocks.push_back(Block(1, {1}));
    c->UseInternalTimer = true;
    c->OnTimer();
    EXPECT_EQ(seen, 0); // blocks wait at the server
    minimized = false;
    c->UseInternalTimer = false;
    c->OnTimer();
    EXPECT_EQ(seen, 0);
    c->UseInternalTimer = true;
    c->OnTimer();
    EXPECT_EQ(seen, 1);
}

TEST_F(Events, ProgressReportsChangedPercentagesAndSumsPositions)
{
    auto c = Make();
    std::vector<std::tuple<int, int, int>> reports;
    c->OnProgress = [&](TQuorCommunicationClient *, int pos, int sum, int total) {
        reports.emplace_back(pos, sum, total);
    };
    c->CountProgress(0, 100);
    c->CountProgress(50, 100);
    c->CountProgress(100, 100);
    EXPECT_EQ(reports, (std::vector<std::tuple<int, int, int>>{{50, 50, 100}, {100, 100, 100}}));
    c->CountProgress(10, 100); // a new transfer
    EXPECT_EQ(c->BytesSum, 110u);
    c->CountProgress(0, 0); // a total of 0 counts as 1
    EXPECT_EQ(std::get<0>(reports.back()), 0);
}

} // namespace
} // namespace Quorcc_test
