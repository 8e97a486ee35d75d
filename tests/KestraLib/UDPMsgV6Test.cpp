#include "UDPMsgV6.h"
#include "UDPMsgsV6.h"
#include "KestraLibForm.h"
#include "DeviceAddr.h"

#include "QuorData.h"
#include "QuorMemoryStream.h"

#include "../QuorData/HexBytes.h"
#include "../QuorData/TraceRecorder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Kestralib_ns;

namespace {

class UDPMsgV6Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Bo_ns::InitQuorData();
        RegisterKestraTypes();
    }
    void TearDown() override { Bo_ns::DeinitQuorData(); }
};

std::unique_ptr<TUDPMsgV6> Message(const QByteArray &bytes, uint32_t ip = 0xC0A80005, uint32_t port = 2009)
{
    auto m = std::make_unique<TUDPMsgV6>();
    m->SetFromIP(ip);
    m->SetFromPort(port);
    m->SetData(bytes);
    return m;
}

} // namespace

// A device record block, by hand from its value table: outer block (ID 0,
// options 0, size 0x2A), "Values" block (ID 1, options 0, size 0x26) with MAC,
// DID, PID, TS, HardwareName and DeviceName as 10 fixed characters,
// FirmwareVersion, DeviceType.
QByteArray DeviceBlock(const char *firmware)
{
    return Hex("00 00 002A 01 00 0026 00ABCDEF 03 41424344 01020304 4857000000000000 0000 4465736B000000000000") +
           Hex(firmware) + Hex("06");
}

TEST_F(UDPMsgV6Test, DecodesADeviceRecord)
{
    auto m = Message(Hex("FE062005") + DeviceBlock("05630001"));
    EXPECT_EQ(m->GetUDPID(), kUDPIdDevice);
    IBCDevice *d = m->GetBCDevice();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(m->GetIOStatus(), 0);
    EXPECT_EQ(d->GetMAC(), 0x00ABCDEFu);
    EXPECT_EQ(d->GetSerialNumber(), 0x00ABCDEFu);
    EXPECT_EQ(d->GetDID(), 3);
    EXPECT_EQ(d->GetPID(), 0x41424344u);
    EXPECT_EQ(d->GetPIDText(), QStringLiteral("ABCD"));
    EXPECT_EQ(d->GetTS(), 0x01020304u);
    EXPECT_EQ(d->GetHardwareName(), QStringLiteral("HW"));
    EXPECT_EQ(d->GetDeviceName(), QStringLiteral("Desk"));
    EXPECT_EQ(d->GetDisplayName(), QStringLiteral("HW"));
    EXPECT_EQ(d->GetFirmwareVersion(), 0x05630001u);
    EXPECT_EQ(d->GetDeviceType(), 6);
    EXPECT_EQ(d->ToString(), QStringLiteral("Velkor Console(HW) DID(3) PID(ABCD) MAC(00abcdef)"));
    EXPECT_EQ(d->GetKeepFlag(), 0);
    EXPECT_EQ(m->GetBCRouting(), nullptr);
    EXPECT_EQ(m->GetCANBlock(), nullptr);
    EXPECT_EQ(m->Describe(), QStringLiteral("0xFE062005  46 , IOState(0), BCDevice: Velkor Console(HW) DID(3) "
                                            "PID(ABCD) MAC(00abcdef) IP(192.168.0.5)"));

    auto old = Message(Hex("FE062005") + DeviceBlock("02041B00"));
    ASSERT_NE(old->GetBCDevice(), nullptr);
    EXPECT_EQ(old->GetBCDevice()->GetFirmwareVersion(), 0x05630000u);

    auto virtualBc = Message(Hex("FE062005") + DeviceBlock("05630001"), 0x0A000001, kVirtualBroadcastPort);
    ASSERT_NE(virtualBc->GetBCDevice(), nullptr);
    EXPECT_EQ(virtualBc->GetBCDevice()->GetKeepFlag(), 1);
    EXPECT_EQ(virtualBc->GetBCDevice()->GetReceiveTick(), 0xFFFFFFFFu);
}

TEST_F(UDPMsgV6Test, UnreadableDeviceRecordDropsTheDecoding)
{
    auto m = Message(Hex("FE062005 00 00 00FF 01"));
    EXPECT_EQ(m->GetBCDevice(), nullptr);
    EXPECT_GE(m->GetIOStatus(), 999);
    EXPECT_EQ(m->GetDecodedID(), TUDPMsgV6::kNotDecoded);
    EXPECT_TRUE(m->Describe().contains(QStringLiteral(", IOState(")));
}

TEST_F(UDPMsgV6Test, DecodesARoutingRecord)
{
    auto m = Message(Hex("FE100102 41424344 03 02 00000011 00000022 0A0B0C0D 01020304"));
    TBCRouting *r = m->GetBCRouting();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->PID, 0x41424344u);
    EXPECT_EQ(r->DID, 3);
    EXPECT_EQ(r->CPCount, 2);
    ASSERT_EQ(r->Crosspoints.Size(), 2u);
    EXPECT_EQ(r->Crosspoints[0]->OutputAddr, 0x11u);
    EXPECT_EQ(r->Crosspoints[0]->InputAddr, 0x22u);
    EXPECT_EQ(r->Crosspoints[1]->OutputAddr, 0x0A0B0C0Du);
    EXPECT_EQ(r->Crosspoints[1]->InputAddr, 0x01020304u);
    EXPECT_EQ(r->GetPIDText(), QStringLiteral("ABCD"));
    EXPECT_TRUE(m->Describe().endsWith(QStringLiteral(", BCRouting-PID(ABCD)")));

    // A payload that stops early: the missing bytes count as zero.
    auto shortOne = Message(Hex("FE100100 41424344 03 02 00000011"));
    TBCRouting *s = shortOne->GetBCRouting();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Crosspoints.Size(), 2u);
    EXPECT_EQ(s->Crosspoints[0]->OutputAddr, 0x11u);
    EXPECT_EQ(s->Crosspoints[0]->InputAddr, 0u);
    EXPECT_EQ(s->Crosspoints[1]->OutputAddr, 0u);
}

TEST_F(UDPMsgV6Test, RoutingRecordRoundTripsInBlockFormat)
{
    TBCRouting r;
    r.AssignRaw(reinterpret_cast<const uint8_t *>(Hex("41424344 03 02 00000011 00000022 0A0B0C0D 01020304").constData()),
                22);
    QVariant v;
    ASSERT_TRUE(r.ToVariant(v, nullptr));
    // "Values" block: PID, DID, CPCount, then the two pairs.
    EXPECT_EQ(v.toByteArray(), Hex("00 00 001A 01 00 0016 41424344 03 02 00000011 00000022 0A0B0C0D 01020304"));
    TBCRouting back;
    ASSERT_TRUE(back.FromVariant(v, nullptr));
    ASSERT_EQ(back.Crosspoints.Size(), 2u);
    EXPECT_EQ(back.Crosspoints[1]->OutputAddr, 0x0A0B0C0Du);
    EXPECT_EQ(back.Crosspoints[1]->InputAddr, 0x01020304u);
}

TEST_F(UDPMsgV6Test, LogicStates)
{
    struct Case { const char *name; QByteArray datagram; uint32_t logicId; bool covered; bool state; };
    const QByteArray from2000 = Hex("FE062024 41424344 07 01 80");
    const QByteArray from4 = Hex("FE062023 41424344 07 01 80");
    const Case cases[] = {
        {"logic 2000", from2000, 0x070007D0, true, true},
        {"logic 2001", from2000, 0x070007D1, true, false},
        {"logic 2015", from2000, 0x070007DF, true, true},
        {"logic 2016 is outside", from2000, 0x070007E0, false, false},
        {"other device", from2000, 0x080007D0, false, false},
        {"logic 4 is bit 0", from4, 0x07000004, true, true},
        {"logic 19 is bit 15", from4, 0x07000013, true, true},
        {"logic 3 wraps out of range", from4, 0x07000003, false, false},
        {"logic 0 wraps out of range", from4, 0x07000000, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Message(c.datagram);
        IBCLogic *logic = m->GetBCLogic();
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->GetPID(), 0x41424344u);
        bool state = false;
        EXPECT_EQ(logic->GetLogicState(c.logicId, state), c.covered);
        if (c.covered) {
            EXPECT_EQ(state, c.state);
        }
    }
    auto m = Message(from2000);
    EXPECT_EQ(m->GetBCLogic()->ToString(-1), QStringLiteral("LX1 01 80"));
    EXPECT_EQ(m->GetBCLogic()->ToString(1), QStringLiteral("LX1 01"));
    EXPECT_EQ(Message(from4)->GetBCLogic()->ToString(-1), QStringLiteral("LX0 01 80"));
    auto tiny = Message(Hex("FE062023 4142"));
    ASSERT_NE(tiny->GetBCLogic(), nullptr);
    EXPECT_EQ(tiny->GetBCLogic()->ToString(-1), QStringLiteral("LX0")) << "a short payload holds no states";
}

TEST_F(UDPMsgV6Test, LogicRecordRoundTripsInBlockFormat)
{
    TBCLogic logic(nullptr, 2000);
    logic.AssignRaw(reinterpret_cast<const uint8_t *>(Hex("41424344 07 01 80 FF").constData()), 8);
    QVariant v;
    ASSERT_TRUE(logic.ToVariant(v, nullptr));
    EXPECT_EQ(v.toByteArray(), Hex("00 00 000D 01 00 0009 41424344 07 03 01 80 FF"));
    TBCLogic back(nullptr, 2000);
    ASSERT_TRUE(back.FromVariant(v, nullptr));
    EXPECT_EQ(back.ToString(-1), QStringLiteral("LX1 01 80 FF"));

    // More states than one length byte counts: the block holds the first 255.
    QByteArray big = Hex("41424344 07") + QByteArray(300, char(0x5A));
    logic.AssignRaw(reinterpret_cast<const uint8_t *>(big.constData()), size_t(big.size()));
    ASSERT_TRUE(logic.ToVariant(v, nullptr));
    ASSERT_TRUE(back.FromVariant(v, nullptr));
    EXPECT_EQ(back.States.Size(), 255u);
}

TEST_F(UDPMsgV6Test, OtherIdsBecomeBlocks)
{
    struct Case { const char *name; QByteArray datagram; uint32_t id; int length; uint8_t first; };
    const Case cases[] = {
        {"V6 id, 10 payload bytes", Hex("FE123456") + Hex("0102030405060708090A"), 0xFE123456, 10, 0x01},
        {"V6 id, 300 payload bytes", Hex("FE123456") + QByteArray(300, 'x'), 0xFE123456, 0, 0},
        {"V6 id, 255 payload bytes", Hex("FE123456") + QByteArray(255, 'x'), 0xFE123456, 255, 'x'},
        {"V5 id, the whole message converted", Hex("12345678 00000005 08 00 AABBCCDD 01"), 0x12345678, 15, 0x78},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Message(c.datagram);
        QuorCANBlock *b = m->GetCANBlock();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Id, c.id);
        EXPECT_EQ(b->Length, c.length);
        EXPECT_EQ(b->Data[0], c.first);
        EXPECT_EQ(m->GetBCDevice(), nullptr);
    }
    auto v5 = Message(Hex("12345678 00000005 08 00 AABBCCDD 01"));
    v5->SetNoConversion(true);
    ASSERT_NE(v5->GetCANBlock(), nullptr);
    EXPECT_EQ(v5->GetCANBlock()->Data[0], 0x12) << "no conversion keeps the bytes";
}

TEST_F(UDPMsgV6Test, DecodesAnOlderGenerationDeviceInfo)
{
    QByteArray wire = Hex("06061999 01ABCDEF 00000011 41453132 01020304 436F6E736F6C652D3141 0000");
    auto m = Message(wire);
    IBCDevice *d = m->GetBCDevice();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetDeviceType(), kBCDeviceTypeV5);
    EXPECT_EQ(d->GetDeviceTypeName(), QStringLiteral("KX 5710D"));
    EXPECT_EQ(d->GetDeviceName(), QStringLiteral("Console-1A"));
    EXPECT_EQ(d->GetDisplayName(), QStringLiteral("Console-1A"));
    EXPECT_EQ(d->GetSerialNumber(), 0xABCDEFu);
    EXPECT_EQ(d->GetDID(), 0x11);
    EXPECT_EQ(d->GetPIDText(), QStringLiteral("AE12"));
    EXPECT_EQ(d->GetFirmwareVersion(), 0u);
    EXPECT_EQ(m->GetUDPID(), 0x99190606u) << "the bytes were converted in place";
    EXPECT_EQ(m->GetDataBytes().size(), wire.size()) << "a short datagram keeps its length";
}

TEST_F(UDPMsgV6Test, ShortDatagramDecodesNothing)
{
    TraceRecorder trace;
    auto m = Message(Hex("FE0620"));
    EXPECT_EQ(m->GetUDPID(), 0u);
    EXPECT_EQ(m->GetBCDevice(), nullptr);
    EXPECT_EQ(m->GetCANBlock(), nullptr);
    EXPECT_EQ(m->ToString(true), QStringLiteral("0x00000000  -1 "));
    EXPECT_TRUE(m->Describe().endsWith(QStringLiteral(", UDPID-Unknown!")));
    bool warned = false;
    for (const auto &line : trace.lines)
        warned |= line.first == 0x8003 && line.second == QStringLiteral("TUDPMsgV6::GetUDPID: data stream not valid");
    EXPECT_TRUE(warned);
    EXPECT_EQ(Message(Hex("FEFFFFFF 00"))->GetUDPID(), 0xFFFFFFFEu) << "read unswapped";
}

TEST_F(UDPMsgV6Test, TextWithData)
{
    auto m = Message(Hex("FE123456 41 00 FF"));
    EXPECT_EQ(m->ToString(true), QStringLiteral("0xFE123456   3 41 00 FF {A.*}"));
    EXPECT_EQ(m->ToString(false), QStringLiteral("0xFE123456   3 "));
    EXPECT_EQ(m->Describe(), QStringLiteral("0xFE123456   3 , IOState(0), CANBlock: 0xFE123456   3 41 00 FF  "
                                            "              {A.*}"));
}

TEST_F(UDPMsgV6Test, CopyThroughTheBlockFormatCarriesSenderAndData)
{
    auto m = Message(Hex("FE123456 0102"), 0x7F000001, 4242);
    m->SetNoConversion(true);
    ASSERT_NE(m->GetCANBlock(), nullptr);
    QVariant v;
    ASSERT_TRUE(m->ToVariant(v, nullptr));
    TUDPMsgV6 copy;
    ASSERT_TRUE(copy.FromVariant(v, nullptr));
    EXPECT_EQ(copy.GetFromIP(), 0x7F000001u);
    EXPECT_EQ(copy.GetFromPort(), 4242u);
    EXPECT_EQ(copy.GetDataBytes(), Hex("FE123456 0102"));
    EXPECT_FALSE(copy.GetNoConversion());
    EXPECT_EQ(copy.GetDecodedID(), TUDPMsgV6::kNotDecoded);

    // Reading new data into a decoded message drops what was decoded.
    ASSERT_NE(copy.GetCANBlock(), nullptr);
    auto other = Message(Hex("FE100100 41424344 01 00"));
    ASSERT_TRUE(other->ToVariant(v, nullptr));
    ASSERT_TRUE(copy.FromVariant(v, nullptr));
    EXPECT_EQ(copy.GetCANBlock(), nullptr);
    EXPECT_NE(copy.GetBCRouting(), nullptr);
}

TEST_F(UDPMsgV6Test, ListsCreateTheirElementsByClassID)
{
    TUDPMsgsV6 list(nullptr, 0, u"Vector");
    for (uint32_t i = 1; i <= 3; ++i) {
        auto *m = static_cast<TUDPMsgV6 *>(list.InsertNew(Bo_ns::BO_END_POS));
        ASSERT_NE(m, nullptr);
        m->SetFromIP(i);
        m->SetData(Hex("FE000009") + QByteArray(int(i), char(i)));
    }
    QVariant v;
    ASSERT_TRUE(list.ToVariant(v, nullptr));
    TUDPMsgsV6 back(nullptr, 0, u"Vector");
    ASSERT_TRUE(back.FromVariant(v, nullptr));
    ASSERT_EQ(back.Size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i]->GetFromIP(), i + 1);
        ASSERT_NE(back[i]->GetCANBlock(), nullptr);
        EXPECT_EQ(back[i]->GetCANBlock()->Length, i + 1);
    }
}

TEST_F(UDPMsgV6Test, BuildsADeviceBroadcastFromAnOlderGenerationRecord)
{
    TUDPMsg record;
    record.SenderIP = 0x0A000002;
    record.SenderPort = 2008;
    const QByteArray host = Hex("99190606 EFCDAB01 11000000 32314541 04030201 436F6E736F6C652D3141 0000");
    std::memcpy(record.Data, host.constData(), size_t(host.size()));
    TUDPMsgV6 m;
    m.AssignV5DeviceInfo(record);
    EXPECT_EQ(m.GetFromIP(), 0x0A000002u);
    EXPECT_EQ(m.GetFromPort(), 2008u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(record.Data), 0x99190606u) << "message id in wire order";
    EXPECT_EQ(qFromLittleEndian<uint32_t>(record.Data + 4), 0x01ABCDEFu) << "fixed numbers as they were";
    const QByteArray data = m.GetDataBytes();
    EXPECT_EQ(data.left(4), Hex("FE062005"));
    // The device record block: MAC, DID, PID, TS, both names, firmware 0, type 255.
    EXPECT_EQ(data.mid(4), Hex("00 00 002A 01 00 0026 01ABCDEF 11 41453132 01020304 436F6E736F6C652D3141"
                               "436F6E736F6C652D3141 00000000 FF"));
    IBCDevice *d = m.GetBCDevice();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetDeviceTypeName(), QStringLiteral("(Conn. lost)"));
    EXPECT_EQ(d->GetSerialNumber(), 0xABCDEFu);
}

TEST_F(UDPMsgV6Test, DeviceTypeNames)
{
    struct Case { int type; const char *server; const char *configurationProgram; };
    const Case cases[] = {
        {0, "(Service)", "(Service)"},      {6, "Velkor Console", "Velkor Console"},
        {11, "(unknown)", "(unknown)"},     {17, "OSTREL Plemora", "OSTREL Plemora"},
        {19, "(Service Controller 38)", "(Service Controller 38)"},
        {20, "Series61/NH3", "(unknown)"},  {21, "Series61/RB3", "(unknown)"},
        {22, "(unknown)", "(unknown)"},     {42, "KX 5710D", "KX 5710D"},
        {255, "(Conn. lost)", "(Conn. lost)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(BCDeviceTypeName(TBCDeviceType(c.type)), QString::fromLatin1(c.server));
        SetKestraLibForm(TKestraLibForm::ConfigurationProgram);
        EXPECT_EQ(BCDeviceTypeName(TBCDeviceType(c.type)), QString::fromLatin1(c.configurationProgram));
        SetKestraLibForm(TKestraLibForm::Server);
    }
    TBCDevice serverDevice;
    EXPECT_EQ(QStringView(serverDevice.Modules.GetElemName()), u"BCMods_of_BCDev");
    SetKestraLibForm(TKestraLibForm::ConfigurationProgram);
    TBCDevice clientDevice;
    SetKestraLibForm(TKestraLibForm::Server);
    EXPECT_EQ(QStringView(clientDevice.Modules.GetElemName()), u"Vector");
}

TEST_F(UDPMsgV6Test, AddressesFromBroadcasts)
{
    struct Case { const char *name; QByteArray datagram; uint32_t ip; int kind; uint32_t mac; uint8_t port; uint32_t firmware; };
    // Device blocks: MAC, DID, PID as in DeviceBlock but with chosen identity.
    auto block = [](const char *mac, const char *did, const char *pid) {
        return Hex("FE062005 00 00 002A 01 00 0026") + Hex(mac) + Hex(did) + Hex(pid) +
               Hex("00000000 4857000000000000 0000 4465736B000000000000 05630000 06");
    };
    const Case cases[] = {
        {"project and device id", block("00ABCDEF", "03", "41424344"), 0x0A000001, qckBroadcast, 0x00ABCDEF, 0, 0x05630000},
        {"no device id, sender IP", block("00ABCDEF", "00", "41424344"), 0x0A000001, qckFixedIP, 0x00ABCDEF, 0, 0x05630000},
        {"no project, no IP, small serial", block("00000004", "03", "00000000"), 0, qckCOMPort, 4, 4, 0x05630000},
        {"no project, no IP, large serial", block("00000400", "03", "00000000"), 0, qckNone, 0, 0, 0x05630000},
        {"no device record", Hex("FE123456 01"), 0x0A000001, qckNone, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Message(c.datagram, c.ip);
        TDeviceAddr a(*m, QStringLiteral("SRV"));
        EXPECT_EQ(a.ConnectionKind, c.kind);
        EXPECT_EQ(a.MAC, c.mac);
        EXPECT_EQ(a.COMPort, c.port);
        EXPECT_EQ(a.Client.GetText(), QStringLiteral("SRV"));
        EXPECT_EQ(a.FirmwareVersion, c.firmware);
        if (c.kind == qckBroadcast || c.kind == qckFixedIP) {
            EXPECT_EQ(a.IP, c.ip);
        }
    }
    auto m = Message(block("00ABCDEF", "03", "41424344"), 0x0A000001);
    TDeviceAddr a(*m, QStringLiteral("SRV"));
    EXPECT_EQ(a.ProjectID, 0x41424344u);
    EXPECT_EQ(a.DeviceID, 3u);
    EXPECT_EQ(a.GetConnectionType(), qctTCP);
}
