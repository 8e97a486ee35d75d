// Newer-generation broadcasts: the poll of pending messages, the time-stamp poll and the lookups
// on the server's broadcast lists.
#include "ClientFixture.h"

#include "../QuorData/HexBytes.h"

#include <stdexcept>

namespace Quorcc_test {
namespace {

using Kestralib_ns::TUDPMsgV6;

// A device record broadcast, by hand from the record's value table: outer block (ID 0, size 0x2A),
// "Values" block (ID 1, size 0x26) with MAC, DID, PID, TS, hardware and device name as 10 fixed
// characters, firmware version and device type.
QByteArray DeviceRecord(const char *mac, const char *did, const char *pid, const char *ts, const char *hardware)
{
    // The sizes must match what follows. The Values block holds 4 bytes of MAC, 1 of DID, 4 of
    // PID, 4 of TS, 10 of hardware, 10 of name, 4 of firmware and 1 of type: 38, or 0x26. The
    // outer block adds the 4-byte inner header and gets 42, or 0x2A. Callers therefore have to
    // pass fields of exactly these lengths.
    QByteArray bytes = Hex("FE062005 00 00 002A 01 00 0026");
    bytes += Hex(mac) + Hex(did) + Hex(pid) + Hex(ts) + Hex(hardware);
    bytes += Hex("4465736B000000000000 05630001 06"); // "Desk", firmware, console
    return bytes;
}

// An older-generation device-info record in host order: serial 0x01ABCDEF, device id 0x11,
// project "AE12", time stamp 0x01020304, the name "Stage" padded with blanks.
Kestralib_ns::TUDPMsg V5Record(std::uint32_t ip)
{
    Kestralib_ns::TUDPMsg record;
    record.SenderIP = ip;
    record.SenderPort = 2008;
    // Host order is little-endian here: EFCDAB01 reads as 0x01ABCDEF and 32314541 as 0x41453132,
    // the project number the lookups use. The copy below does not check the size, so the bytes
    // must fit into record.Data.
    const QByteArray host = Hex("99190606 EFCDAB01 11000000 32314541 04030201 5374616765202020 2020 0000");
    std::memcpy(record.Data, host.constData(), std::size_t(host.size()));
    record.DataLen = std::uint32_t(host.size());
    return record;
}

constexpr std::uint32_t kDeskIp = 0xC0A8010A;  // 192.168.1.10
constexpr std::uint32_t kStageIp = 0xC0A80114; // 192.168.1.20
const char *const kHwMixer = "4D69786572000000 0000"; // "Mixer"

class BroadcastV6 : public ClientFixture
{
protected:
    void SetUp() override
    {
        // The refresh times are shared by the process: every test starts later than the last.
        static std::int64_t epoch = 0;
        // The step is far larger than the few thousand by which the tests move the clock, so a
        // refresh time left behind by one test has run out when the next begins, in whatever order
        // they run.
        epoch += 1000000000;
        m_s->clock = epoch;
    }
};

TEST_F(BroadcastV6, PollRoutesMessagesAndErrorBlocksOfOtherDevices)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c, kDeskIp));
    // The pending-message poll runs for this generation; the default one leaves the messages
    // unread. The time-stamp poll is switched off so that the tick does not read the broadcast
    // list as well.
    c->DeviceGeneration = qgKX5840;
    c->PeriodicReadTimestamps = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> received; // sender, UDP id
    std::vector<std::tuple<std::uint32_t, TMessageSource, std::uint32_t>> errors;
    c->OnUDPV6Received = [&](TQuorCommunicationClient *, Kestralib_ns::IUDPMsgV6 *m) {
        received.emplace_back(m->GetFromIP(), m->GetUDPID());
    };
    c->OnErrorMsgReceivedV6 = [&](TQuorCommunicationClient *, QuorCANBlock b, TMessageSource s, std::uint32_t ip) {
        errors.emplace_back(b.Id, s, ip);
    };
    // One message per path: an ordinary one goes to OnUDPV6Received, an error id from another
    // device goes to OnErrorMsgReceivedV6, the connected device's own error is dropped, and its
    // ordinary message is still handed on. That gives two received messages and one error from
    // four pending.
    m_s->v6Pending = {{kStageIp, Hex("FE123456 0102")},
                      {kStageIp, Hex("FE000002 0A0B")},  // an error block of another device
                      {kDeskIp, Hex("FE000002 0C0D")},   // the connected device's own: arrives over TCP
                      {kDeskIp, Hex("FE100100 41424344 01 00")}};
    c->DoTimerProc();

    EXPECT_TRUE(m_s->v6Pending.empty()) << "drained in one tick";
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::make_pair(kStageIp, 0xFE123456u));
    EXPECT_EQ(received[1], std::make_pair(kDeskIp, 0xFE100100u));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(std::get<0>(errors[0]), 0xFE000002u);
    EXPECT_EQ(std::get<1>(errors[0]).ConnectionType, Kestralib_ns::qctUDP);
    EXPECT_EQ(std::get<1>(errors[0]).Source, QStringLiteral("192.168.1.20")) << "no broadcast names it";
    EXPECT_EQ(std::get<2>(errors[0]), kStageIp);

    // Disconnected, the device's own error broadcasts are reported too.
    c->CloseConnection();
    // The same message that was dropped above now raises the error count from 1 to 2, so the
    // filter depends on the open connection and not on the address alone.
    m_s->v6Pending = {{kDeskIp, Hex("FE000002 0C0D")}};
    c->DoTimerProc();
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(BroadcastV6, OlderGenerationAndSwitchedOffPollsReadNoV6Messages)
{
    auto c = Make();
    m_s->calls.clear(); // the connection drops one pending message
    c->PeriodicReadTimestamps = false;
    int received = 0;
    c->OnUDPV6Received = [&](TQuorCommunicationClient *, Kestralib_ns::IUDPMsgV6 *) { ++received; };
    m_s->v6Pending = {{kStageIp, Hex("FE123456 01")}};
    c->DoTimerProc(); // qgKX5710
    c->DeviceGeneration = qgKX5840;
    c->PeriodicReadBroadcasts = false;
    c->DoTimerProc();
    EXPECT_EQ(m_s->CallsOf(Disp::ReadUDPBlockV6), 0);
    EXPECT_EQ(received, 0);
}

TEST_F(BroadcastV6, TimeStampPollFiresOncePerChangeAtMostEverySecond)
{
    auto c = Make();
    std::vector<unsigned> changed;
    c->OnTimeStampChanged = [&](TQuorCommunicationClient *, unsigned serial) { changed.push_back(serial); };
    m_s->v6List = {{kDeskIp, DeviceRecord("01ABCDEF", "03", "41424344", "00000001", kHwMixer)}};
    c->DoTimerProc();
    EXPECT_TRUE(changed.empty()) << "a device seen for the first time has no older stamp";

    m_s->v6List = {{kDeskIp, DeviceRecord("01ABCDEF", "03", "41424344", "00000002", kHwMixer)}};
    // Exactly 1000 is still too early; the extra 1 below makes 1001 and lets the list be read
    // again.
    m_s->clock += 1000;
    c->DoTimerProc();
    EXPECT_TRUE(changed.empty()) << "not polled again within the second";
    EXPECT_EQ(m_s->CallsOf(Disp::ReadUDPBroadCastsV6), 1);

    m_s->clock += 1;
    c->DoTimerProc();
    EXPECT_EQ(changed, std::vector<unsigned>{0xABCDEF}) << "the serial number, without the top byte";
    m_s->clock += 1001;
    c->DoTimerProc();
    EXPECT_EQ(changed.size(), 1u) << "the same stamp again is no change";

    c->PeriodicReadTimestamps = false;
    m_s->clock += 5000;
    c->DoTimerProc();
    // Three reads: the first tick, the one at 1001 and the one 1001 later. The tick after another
    // 5000 would have been the fourth without the switch.
    EXPECT_EQ(m_s->CallsOf(Disp::ReadUDPBroadCastsV6), 3);
}

TEST_F(BroadcastV6, DeviceTimeStampFromEitherListReadAtMostEveryFiveSeconds)
{
    auto c = Make();
    m_s->v6List = {{kDeskIp, DeviceRecord("00ABCDEF", "03", "41424344", "01020304", kHwMixer)}};
    m_s->v5List = {V5Record(kStageIp)};
    EXPECT_EQ(c->GetDeviceTimeStamp(0x41424344, 3), 0x01020304u);
    EXPECT_EQ(c->GetDeviceTimeStamp(0x41453132, 0x11), 0x01020304u) << "from the older generation's list";
    EXPECT_EQ(c->GetDeviceTimeStamp(0x41424344, 4), 0u);
    // One read of each list serves all three lookups, including the one that finds nothing, so a
    // miss does not force a refresh.
    EXPECT_EQ(m_s->CallsOf(Disp::ReadUDPBroadCastsV6), 1);
    EXPECT_EQ(m_s->CallsOf(Disp::ReadUDPBroadCasts), 1);

    m_s->v6List = {{kDeskIp, DeviceRecord("00ABCDEF", "03", "41424344", "0A0B0C0D", kHwMixer)}};
    m_s->clock += 5000;
    EXPECT_EQ(c->GetDeviceTimeStamp(0x41424344, 3), 0x01020304u) << "still the lists of five seconds ago";
    m_s->clock += 1;
    EXPECT_EQ(c->GetDeviceTimeStamp(0x41424344, 3), 0x0A0B0C0Du);
}

TEST_F(BroadcastV6, NameFromIPTakesAnnouncedNamesElseTheDottedAddress)
{
    auto c = Make();
    m_s->v6List = {{kDeskIp, DeviceRecord("00ABCDEF", "03", "41424344", "01020304", kHwMixer)}};
    m_s->v5List = {V5Record(kStageIp)};
    EXPECT_EQ(c->GetNameFromIP(kDeskIp), QStringLiteral("Mixer")) << "the V6 record's display name";
    EXPECT_EQ(c->GetNameFromIP(kStageIp), QStringLiteral("Stage")) << "trailing blanks removed";
    EXPECT_EQ(c->GetNameFromIP(0xC0A8011E), QStringLiteral("192.168.1.30"));
    EXPECT_EQ(m_s->CallsOf(Disp::ReadUDPBroadCastsV6), 1) << "one refresh a second";

    m_s->v6List = {{kDeskIp, DeviceRecord("00ABCDEF", "03", "41424344", "01020304", "0000000000000000 0000")}};
    m_s->clock += 1001;
    EXPECT_EQ(c->GetNameFromIP(kDeskIp), QStringLiteral("Desk")) << "no hardware name: the device name";
    // The clock now stands before the last refresh. A plain test for more than a second passed
    // would see a negative difference and keep the old names, so the step back itself has to count
    // as expired.
    m_s->clock -= 5000;
    m_s->v6List.clear();
    m_s->v5List = {V5Record(kDeskIp)};
    EXPECT_EQ(c->GetNameFromIP(kDeskIp), QStringLiteral("Stage")) << "a clock that went back refreshes";
}

TEST_F(BroadcastV6, DeviceInfoFillsTheAddressOfTheFirstMatchingRecord)
{
    auto c = Make();
    // The first entry is no device record and is passed over. The second and third both match
    // project and device, so the address and MAC tell which one was taken.
    m_s->v6List = {{kStageIp, Hex("FE123456 01")},
                   {kDeskIp, DeviceRecord("7FABCDEF", "03", "41424344", "01020304", kHwMixer)},
                   {kStageIp, DeviceRecord("00000001", "03", "41424344", "01020304", kHwMixer)}};
    Kestralib_ns::TDeviceAddr a;
    ASSERT_TRUE(c->GetDeviceInfo(0x41424344, 3, a));
    EXPECT_EQ(a.ConnectionKind, Kestralib_ns::qckBroadcast);
    EXPECT_EQ(a.IP, kDeskIp);
    EXPECT_EQ(a.MAC, 0xABCDEFu);
    EXPECT_EQ(a.ProjectID, 0x41424344u);
    EXPECT_EQ(a.DeviceID, 3u);
    EXPECT_EQ(a.FirmwareVersion, 0x05630001u);
    // The device name, not the hardware name Mixer that GetNameFromIP prefers.
    EXPECT_EQ(a.Name.CopyText(), QStringLiteral("Desk"));

    Kestralib_ns::TDeviceAddr none;
    EXPECT_FALSE(c->GetDeviceInfo(0x41424344, 4, none));
    // The clock has not moved and the record was found a moment ago, so a kept list would still
    // answer true.
    m_s->listResult = qssGeneralFailure;
    EXPECT_FALSE(c->GetDeviceInfo(0x41424344, 3, none)) << "the list is read afresh";
    EXPECT_EQ(c->Status(), qcsDisconnected) << "a refused list is no broken server";
}

TEST_F(BroadcastV6, OlderGenerationReadsOfAServerThatStoppedAnsweringReportNothingAndReconnectOnce)
{
    using Read = std::function<bool(TQuorCommunicationClient &)>;
    const std::vector<std::pair<const char *, Read>> reads = {
        {"pending broadcast",
         [](TQuorCommunicationClient &c) {
             Kestralib_ns::TUDPMsg record;
             return c.ReadUDPBlock(record);
         }},
        {"broadcast list",
         [](TQuorCommunicationClient &c) {
             std::vector<Kestralib_ns::TUDPMsg> records;
             return c.ReadUDPBroadCasts(records);
         }},
    };
    for (const auto &[what, read] : reads) {
        // Each read gets a new client, so that it is the first broken call its client makes and
        // its reconnect attempt can be counted alone.
        auto c = Make();
        ASSERT_TRUE(Open(*c, kDeskIp)) << what;
        // Both sources hold a record, so the false result comes from the dead server and not from
        // an empty list.
        m_s->broadcasts = {V5Record(kStageIp)};
        m_s->v5List = {V5Record(kStageIp)};
        m_s->alive = false;
        const int created = m_s->created;
        EXPECT_FALSE(read(*c)) << what;
        // The first broken call is answered by one attempt to connect the server again.
        EXPECT_EQ(m_s->created, created + 1) << what;
        m_s->alive = true;
    }
}

TEST_F(BroadcastV6, ServerLocationComesFromTheServersCommand)
{
    auto c = Make();
    QString where;
    ASSERT_TRUE(c->GetServerLocation(where));
    EXPECT_EQ(where, QStringLiteral("/opt/quor/Kestra"));
    const auto &call = m_s->calls.back();
    EXPECT_EQ(call.first, Disp::KestraCommand);
    EXPECT_EQ(call.second[0].toUInt(), 0x80000001u);
    EXPECT_EQ(call.second[1].toInt(), c->ClientHandle());

    m_s->commandResult = qssGeneralFailure;
    where.clear();
    // where was cleared first, so its being empty afterwards shows that the failing call wrote
    // nothing into it.
    EXPECT_FALSE(c->GetServerLocation(where));
    EXPECT_TRUE(where.isEmpty());
}

TEST_F(BroadcastV6, DeviceRecordRequestPutsTheAnswerIntoTheMessage)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    // Plays the device: it answers a request with this id by queueing a block that carries the
    // request's handle.
    m_s->device = [&](const QuorCANBlock &b) {
        if (b.Id == 0x9A000004)
            m_s->blocks.push_back(Block(0x9A000004, {0xFE, 0x06, 0x20, 0x05, 0x42}, b.Handle));
    };
    TUDPMsgV6 message;
    ASSERT_TRUE(c->RequestDeviceRecordV6(message));
    EXPECT_EQ(m_s->sent.back().Id, 0x9A000004u);
    EXPECT_EQ(m_s->sent.back().Length, 0);
    EXPECT_EQ(message.GetDataBytes(), Hex("FE062005 42"));

    m_s->device = nullptr;
    c->SetRetries(2);
    EXPECT_FALSE(c->RequestDeviceRecordV6(message));
    // Counts the whole test: one send for the answered request and two for the unanswered one, so
    // SetRetries(2) means two sends in all and not two after the first.
    EXPECT_EQ(m_s->CallsOf(Disp::SendBlock), 3) << "one try, then two without an answer";
}

TEST_F(BroadcastV6, HandlerExceptionsLeaveTheTickUnchanged)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    c->UseInternalTimer = true;
    c->PeriodicReadTimestamps = false;
    c->OnCANBlockReceived = [](TQuorCommunicationClient *, QuorCANBlock, bool &) {
        throw std::runtime_error("handler failed");
    };
    // The first block leaves the queue before its handler runs and is not put back; the second
    // stays queued when the exception ends the tick.
    m_s->blocks = {Block(0x12345678, {1}), Block(0x12345679, {2})};
    EXPECT_THROW(c->OnTimer(), std::runtime_error);
    EXPECT_EQ(m_s->blocks.size(), 1u) << "the tick ended at the failing handler";
}

} // namespace
} // namespace Quorcc_test
