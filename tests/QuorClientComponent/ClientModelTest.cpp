/*
 * Checks the client's state outside file transfers: defaults, status texts, addresses, device
 * categories, transfer handles, filters, the recovery from a broken server, tracing and the
 * message table. Most tests set a property on a client from Make and read back the result, or the
 * server calls that the FakeState recorded. The recovery test depends on its order, since each
 * step builds on the clock, the counters and the status left by the one before.
 */
#include "ClientFixture.h"
#include "../diagnostics/CapturedEngineLog.h"

#include <QTimer>

namespace Quorcc_test {
namespace {

using Model = ClientFixture;

TEST_F(Model, StartsWithTheDocumentedDefaultsAndAHandleOfItsOwn)
{
    auto a = Make();
    auto b = Make();
    EXPECT_EQ(a->Status(), qcsDisconnected);
    EXPECT_TRUE(a->HasServer());
    EXPECT_EQ(a->COMPort, 1);
    EXPECT_EQ(a->UDPPort, 2009);
    EXPECT_EQ(a->TCPPort, 2008);
    EXPECT_EQ(a->Hostname(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(a->HostIP(), 0u);
    EXPECT_EQ(a->Retries(), 5u);
    EXPECT_EQ(a->TicksRead, 300u);
    EXPECT_EQ(a->TicksNoCANReceived, 300u);
    EXPECT_EQ(a->TicksPopupMessage, 60000u);
    EXPECT_EQ(a->GetTimerInterval(), 20u);
    EXPECT_EQ(a->PollTimer()->objectName(), QStringLiteral("QUOR_CCPoll_TIMER"));
    EXPECT_EQ(a->PollTimer()->interval(), 20);
    // A handle stays within 1 to 0x7FFFFFFF, so it is positive as a signed 32-bit number and 0 is
    // not used.
    for (auto *c : {a.get(), b.get()}) {
        EXPECT_GE(c->ClientHandle(), 1);
        EXPECT_LE(std::uint32_t(c->ClientHandle()), 0x7FFFFFFFu);
    }
    EXPECT_NE(a->ClientHandle(), b->ClientHandle());
}

TEST_F(Model, StatusTextsAndNames)
{
    struct Case
    {
        TQuorClientStatus status;
        const char *text;
        const char *name;
    } cases[] = {
        {qcsCOMInitializationFailed, "Kestra program init failed", "qcsCOMInitializationFailed"},
        {qcsDisconnected, "Not connected", "qcsDisconnected"},
        {qcsConnected, "Connected", "qcsConnected"},
        {qcsReconnect, "Trying Reconnect", "qcsReconnect"},
        {qcsInvalidCANBlock, "", "qcsInvalidCANBlock"},
    };
    auto c = Make();
    for (const auto &k : cases) {
        c->SetStatus(k.status);
        EXPECT_EQ(c->GetStatusText(), QString::fromUtf8(k.text)) << k.name;
        EXPECT_EQ(TQuorCommunicationClient::GetStatusName(k.status), QString::fromUtf8(k.name));
    }
    // A value without a name gives a text with its number in brackets, so an unexpected status can
    // still be told from a log.
    EXPECT_EQ(TQuorCommunicationClient::GetStatusName(5), QStringLiteral("UNKONWN QuorClientStatus(5)"));
}

TEST_F(Model, HostAddressAndNameFollowEachOther)
{
    auto c = Make();
    c->SetHostIP(0xC0A80101);
    EXPECT_EQ(c->Hostname(), QStringLiteral("192.168.1.1"));
    c->SetHostname(QStringLiteral("10.1.2.3"));
    EXPECT_EQ(c->HostIP(), 0x0A010203u);
    c->SetHostname(QStringLiteral("not an address"));
    EXPECT_EQ(c->HostIP(), 0x0A010203u); // the previous address stays
}

// For a broadcast the serial number decides, with the cut between 255 (COM) and 256 (TCP). The
// other kinds are tried with serial 0: a fixed IP still gives TCP, a COM port COM, and USB or none
// Unknown.
TEST_F(Model, ConnectionTypeByKindAndSerial)
{
    struct Case
    {
        Kestralib_ns::TQuorConnectionKind kind;
        std::uint32_t serial;
        TConnectionType want;
    } cases[] = {
        {Kestralib_ns::qckBroadcast, 256, Kestralib_ns::qctTCP},
        {Kestralib_ns::qckBroadcast, 255, Kestralib_ns::qctCOM},
        {Kestralib_ns::qckFixedIP, 0, Kestralib_ns::qctTCP},
        {Kestralib_ns::qckCOMPort, 0, Kestralib_ns::qctCOM},
        {Kestralib_ns::qckUSB, 0, Kestralib_ns::qctUnknown},
        {Kestralib_ns::qckNone, 0, Kestralib_ns::qctUnknown},
    };
    auto c = Make();
    for (const auto &k : cases) {
        c->ConnectionKind = k.kind;
        c->SerialNr = k.serial;
        EXPECT_EQ(c->GetConnectionType(), k.want) << int(k.kind) << " " << k.serial;
    }
}

// Pairs a type that a category accepts with one that it excludes: ccConfig57 takes 1 but neither 0
// nor 2. ccMaintainance is tried with 3 and 99 and excludes neither.
TEST_F(Model, CategoriesExcludeDeviceTypes)
{
    struct Case
    {
        TQuorConnectionCategory category;
        int type;
        bool excluded;
    } cases[] = {
        {ccMaintainance, 3, false}, {ccMaintainance, 99, false}, {ccConfig57, 1, false}, {ccConfig57, 2, true},
        {ccConfig57, 0, true},      {ccConfigLW, 2, false},      {ccConfig61, 13, false}, {ccConfig61, 1, true},
        {ccConfig, 17, false},      {ccConfig, 3, true},         {ccQuorOSDevice, 5, false}, {ccQuorOSDevice, 8, true},
    };
    auto c = Make();
    for (const auto &k : cases) {
        c->SetConnectionCategory(k.category);
        EXPECT_EQ(c->IsDeviceTypeExcluded(k.type), k.excluded) << int(k.category) << " " << k.type;
    }
}

// 0.5 * 255 is 127.5 and gives 127; 0.999999 * 255 is just under 255 and gives 254. A draw below 1
// therefore cannot produce 255.
TEST_F(Model, TheTransferHandleIsTheDrawTimes255RoundedDown)
{
    struct Case { double draw; int handle; };
    const Case cases[] = {{0.0, 0}, {0.5, 127}, {0.999999, 254}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.draw);
        auto c = Make();
        c->Random = [&] { return k.draw; };
        c->SetTransferActive(true);
        EXPECT_EQ(c->FileTransferID, k.handle);
    }
}

TEST_F(Model, TransferActiveDrawsAHandleOnceAndClearsIt)
{
    auto c = Make();
    int changed = 0;
    c->OnStatusChanged = [&](TQuorCommunicationClient *) { ++changed; };
    for (int round = 0; round < 20; ++round) {
        c->SetTransferActive(true);
        const auto id = c->FileTransferID;
        EXPECT_LT(id, 255);
        // A second activation must keep the handle, since the blocks of a running transfer carry
        // it; a new draw would separate them from the earlier ones.
        c->SetTransferActive(true);
        EXPECT_EQ(c->FileTransferID, id);
        c->SetTransferActive(false);
        EXPECT_EQ(c->FileTransferID, 0);
    }
    // 20 rounds with one event for switching on and one for switching off. The repeated activation
    // in each round fires none.
    EXPECT_EQ(changed, 40);
}

TEST_F(Model, FilterGoesToTheServerWithHandleAndBothValues)
{
    auto c = Make();
    m_s->calls.clear(); // those of the connection
    c->SetFilter(0x11110000);
    c->SetFilterMask(0xFFFF0000);
    // Each setter makes its own server call. The second has to carry the filter set before it as
    // well, which is why the last entry is checked for both values.
    ASSERT_EQ(m_s->calls.size(), 2u);
    const auto &[method, args] = m_s->calls.back();
    EXPECT_EQ(method, Disp::SetFilter);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0].toInt(), c->ClientHandle());
    EXPECT_EQ(args[1].toUInt(), 0x11110000u);
    EXPECT_EQ(args[2].toUInt(), 0xFFFF0000u);
}

// Tries the calls one after another on a client that found no server. The empty call list at the
// end shows that they are refused in the client and that SetFilter does not reach a server either.
TEST_F(Model, NoServerMeansInitFailedAndEveryCallRefusesAtOnce)
{
    auto c = Make(false);
    EXPECT_EQ(c->Status(), qcsCOMInitializationFailed);
    EXPECT_FALSE(c->HasServer());
    QuorCANBlock b = Block(0x1, {1});
    EXPECT_FALSE(Open(*c));
    EXPECT_FALSE(c->SendBlock(b, 0));
    EXPECT_FALSE(c->ReadBlock(b));
    EXPECT_FALSE(c->CloseConnection());
    QuorCANBlock mask{};
    EXPECT_FALSE(c->RequestBlockFiltered2(b, b, mask, 10, 0));
    c->SetFilter(1);
    EXPECT_TRUE(m_s->calls.empty());
}

// A broken server gets exactly one reconnection. While that one failed, further breakdowns keep the
// broken status, fire the event every time and pop up at most once per TicksPopupMessage; a later
// connection that reaches a server gives the next breakdown its reconnection again.
TEST_F(Model, BrokenServerReconnectsOnceThenReportsWithBoundedPopups)
{
    auto c = Make();
    m_s->clock = 20'000'000; // far from every other test's clock: the pop-up time is process-wide
    ASSERT_TRUE(Open(*c));
    int changed = 0;
    c->OnStatusChanged = [&](TQuorCommunicationClient *) { ++changed; };
    QuorCANBlock b{};

    // Marks the running server as dead and, with the next line, makes new ones fail, so the
    // ReadBlock below finds the break and its one reconnection cannot succeed.
    m_s->alive = false;
    *m_up = false;
    EXPECT_FALSE(c->ReadBlock(b));
    EXPECT_EQ(m_s->created, 2); // one reconnection attempt, which fails
    EXPECT_EQ(c->Status(), qcsCOMInitializationFailed);
    const auto callsBefore = m_s->calls.size();
    EXPECT_FALSE(c->ReadBlock(b)); // refused at once
    EXPECT_EQ(m_s->calls.size(), callsBefore);

    changed = 0;
    // More than the 60000 of TicksPopupMessage, so the first broken status pops up. The second
    // comes only 1000 later and fires the event without a pop-up.
    m_s->clock += 70'000;
    c->SetStatus(qcsCOMInterfaceBroken);
    m_s->clock += 1'000;
    c->SetStatus(qcsCOMInterfaceBroken);
    EXPECT_EQ(c->Status(), qcsCOMInterfaceBroken);
    EXPECT_EQ(changed, 2);
    // The failed reconnection found no server and no installer to install one from.
    EXPECT_EQ(m_shown, (std::vector<std::uint32_t>{0xA1010012, 0xA1010003}));
    // Together with the 1000 before, 62000 have passed since the last pop-up, so a third message
    // is due.
    m_s->clock += 61'000;
    c->SetStatus(qcsCOMInterfaceBroken);
    EXPECT_EQ(m_shown.size(), 3u);
    // 0 turns the pop-ups off altogether: even 100000 later none appears, while the event still
    // fires for the fourth time.
    c->TicksPopupMessage = 0;
    m_s->clock += 100'000;
    c->SetStatus(qcsCOMInterfaceBroken);
    EXPECT_EQ(m_shown.size(), 3u);
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(m_s->created, 2);

    *m_up = true;
    // Connecting by hand makes the third creation and restores the right to one reconnection,
    // which the next breakdown uses as the fourth.
    c->DisconnectServer();
    c->ConnectServer();
    EXPECT_EQ(c->Status(), qcsDisconnected);
    ASSERT_TRUE(Open(*c));
    m_s->alive = false;
    EXPECT_FALSE(c->ReadBlock(b));
    EXPECT_EQ(m_s->created, 4); // the manual connection, then one reconnection
    // The reconnection reaches the server but does not open the device again: ReadBlock has
    // returned false, and the caller has to call OpenConnection itself.
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_TRUE(c->HasServer());
}

// The client's setters and its destruction run in trace scopes of their own names, so a log
// with call tracing shows them.
TEST_F(Model, SettersAndTheDestructionAreTracedUnderTheirNames)
{
    // Declared outside the inner block, so it still captures when the client is destroyed at the
    // end of that block. The destructor's scope could not be found otherwise.
    CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0xFFFFFF0F);
    {
        auto c = Make();
        c->SetStatus(qcsConnected);
        c->SetTransferActive(true);
        c->SetFilter(0x11);
        c->SetFilterMask(0x22);
        c->SetOptions(qcoRemoteServerAllowed);
    }
    for (const char* scope :
         {"TQuorCommunicationClient::SetStatus", "TQuorCommunicationClient::SetTransferActive",
          "TQuorCommunicationClient::SetFilter", "TQuorCommunicationClient::SetFilterMask",
          "TQuorCommunicationClient::SetOptions", "~TQuorCommunicationClient::TQuorCommunicationClient"})
        EXPECT_TRUE(log.has(QStringLiteral(">  %1").arg(QLatin1StringView(scope)))) << scope << "\n" << log.dump();
}

TEST_F(Model, UserMessageTableIsComplete)
{
    int count = 0;
    const TClientMessage *table = ClientMessages(count);
    // 18 entries and 18 different ids wanted below, so a duplicate or foreign id would leave one
    // of them missing.
    ASSERT_EQ(count, 18);
    std::set<std::uint32_t> ids;
    for (int i = 0; i < count; ++i)
        ids.insert(table[i].Id);
    for (std::uint32_t id = 0xA1010001; id <= 0xA1010012; ++id) {
        // Two entries differ from the others in their top byte: number 4 is 0x81010004 and number
        // 0x10 is 0x21010010. The other sixteen start with 0xA1.
        const std::uint32_t want = id == 0xA1010004 ? 0x81010004 : id == 0xA1010010 ? 0x21010010 : id;
        EXPECT_TRUE(ids.count(want)) << std::hex << want;
    }
    EXPECT_TRUE(QString::fromUtf16(table[1].Text).startsWith(QStringLiteral("The Kestra program is not responding!")));
}

} // namespace
} // namespace Quorcc_test
