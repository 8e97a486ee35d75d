#include "UDPMsg.h"
#include "WireBytes.h"

#include "../QuorData/HexBytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Kestralib_ns;

namespace {

TUDPMsg Msg(uint32_t ip, uint32_t port, QByteArray data, uint32_t tick, uint8_t flags)
{
    TUDPMsg m;
    m.SenderIP = ip;
    m.SenderPort = port;
    std::memcpy(m.Data, data.constData(), size_t(data.size()));
    m.DataLen = uint32_t(data.size());
    m.RecvTick = tick;
    m.Flags = flags;
    return m;
}

QByteArray Payload(const QByteArray &bytes)
{
    return bytes + QByteArray(int(kUDPMsgDataSize) - bytes.size(), '\0');
}

// A wire-order device-info payload: serial 0x00ABCDEF, device word 0x00000011,
// project "AE12", TS word 0x01020304, name "Console-1A", two entries.
const QByteArray kWireDeviceInfo = Payload(Hex("06061999 01ABCDEF 00000011 41453132 01020304"
                                               "436F6E736F6C652D3141 0002 1234 AA BB 5678 CC DD 9ABC EE FF"));

} // namespace

// The record's bytes compared as its byte form.
QByteArray Bytes(const TUDPMsg &m)
{
    uint8_t image[kUDPMsgSize];
    UDPMsgToBytes(m, image);
    return QByteArray(reinterpret_cast<const char *>(image), int(kUDPMsgSize));
}

TEST(UDPMsg, RecordLayout)
{
    EXPECT_EQ(kUDPMsgSize, 177u);
    EXPECT_EQ(Bytes(TUDPMsg()), QByteArray(177, '\0'));
    EXPECT_EQ(Bytes(Msg(0x01020304, 0x05060708, Hex("AA"), 0x0A0B0C0D, 0x80)),
              Hex("04030201 08070605 AA") + QByteArray(159, '\0') + Hex("0D0C0B0A 01000000 80"));
}

TEST(UDPMsg, VariantIsTheFirst176Bytes)
{
    const TUDPMsg m = Msg(0xC0A80102, 2009, Hex("0A0B0C"), 0x01020304, 1);
    QVariant v;
    ASSERT_TRUE(UDPMsg2Variant(m, v));
    const QByteArray expected =
        Hex("0201A8C0 D9070000 0A0B0C") + QByteArray(157, '\0') + Hex("04030201 03000000");
    EXPECT_EQ(v.toByteArray(), expected);

    // Back: the flags byte did not travel; a 177th byte would be taken.
    TUDPMsg back = Msg(1, 1, Hex("FF"), 1, 1);
    ASSERT_TRUE(Variant2UDPMsg(v, back));
    EXPECT_FALSE(v.isValid());
    EXPECT_EQ(back.SenderIP, 0xC0A80102u);
    EXPECT_EQ(back.SenderPort, 2009u);
    EXPECT_EQ(back.RecvTick, 0x01020304u);
    EXPECT_EQ(back.DataLen, 3u);
    EXPECT_EQ(back.Flags, 0);
    v = expected + Hex("01 EE EE");
    ASSERT_TRUE(Variant2UDPMsg(v, back));
    EXPECT_EQ(back.Flags, 1);
}

TEST(UDPMsg, ShortOrForeignVariantLeavesZeros)
{
    TUDPMsg m = Msg(5, 5, Hex("55"), 5, 1);
    QVariant v = Hex("04030201 99");
    ASSERT_TRUE(Variant2UDPMsg(v, m));
    EXPECT_EQ(m.SenderIP, 0x01020304u);
    EXPECT_EQ(m.SenderPort, 0x99u);
    EXPECT_EQ(m.Data[0], 0);
    EXPECT_EQ(m.Flags, 0);

    m = Msg(5, 5, Hex("55"), 5, 1);
    v = QStringLiteral("not bytes");
    EXPECT_FALSE(Variant2UDPMsg(v, m));
    EXPECT_FALSE(v.isValid());
    TUDPMsg zero;
    EXPECT_EQ(Bytes(m), Bytes(zero));
}

TEST(UDPMsg, VectorHeaderAndRoundTrip)
{
    QVariant v;
    ASSERT_TRUE(UDPMsgVector2Variant({}, v));
    EXPECT_EQ(v.toByteArray(), Hex("00B00000"));

    const std::vector<TUDPMsg> sent = {Msg(0x0A000001, 1, Hex("0102"), 7, 1), Msg(0x7F000001, 2, Hex("FF"), 8, 0)};
    ASSERT_TRUE(UDPMsgVector2Variant(sent, v));
    ASSERT_EQ(v.toByteArray().size(), 4 + 2 * 176);
    EXPECT_EQ(v.toByteArray().left(12), Hex("00B00000 0100000A 01000000"));
    std::vector<TUDPMsg> received;
    ASSERT_TRUE(Variant2UDPMsgVector(v, received));
    EXPECT_FALSE(v.isValid());
    ASSERT_EQ(received.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        TUDPMsg expected = sent[i];
        expected.Flags = 0;
        EXPECT_EQ(Bytes(received[i]), Bytes(expected)) << i;
    }
}

TEST(UDPMsg, VectorTakesTheElementSizeFromItsHeader)
{
    struct Case { const char *name; QByteArray bytes; size_t count; uint32_t firstIP; uint32_t secondIP; };
    const Case cases[] = {
        {"eight-byte elements, a partial third ignored", Hex("00080000 01000000 02000000 03000000 04000000 0500"),
         2, 1, 3},
        {"element size 0", Hex("00000000 01020304"), 0, 0, 0},
        {"shorter than the header", Hex("00B0"), 0, 0, 0},
        {"header alone", Hex("00B00000"), 0, 0, 0},
        {"elements larger than the record", Hex("00B40000") + Hex("11000000") + QByteArray(176, '\0'), 1, 0x11, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVariant v = c.bytes;
        std::vector<TUDPMsg> msgs;
        ASSERT_TRUE(Variant2UDPMsgVector(v, msgs));
        ASSERT_EQ(msgs.size(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(msgs[0].SenderIP, c.firstIP);
        }
        if (c.count > 1) {
            EXPECT_EQ(msgs[1].SenderIP, c.secondIP);
            EXPECT_EQ(msgs[1].SenderPort, 4u);
            EXPECT_EQ(msgs[1].Data[0], 0) << "bytes beyond the element stay zero";
        }
    }
    QVariant none;
    std::vector<TUDPMsg> msgs;
    EXPECT_FALSE(Variant2UDPMsgVector(none, msgs));
}

TEST(UDPMsg, SwapConvertsDeviceInfoToHostOrderAndBack)
{
    TUDPMsg m;
    std::memcpy(m.Data, kWireDeviceInfo.constData(), kUDPMsgDataSize);
    SwapUDPDataV5(m.Data);
    const QByteArray host(reinterpret_cast<const char *>(m.Data), int(kUDPMsgDataSize));
    EXPECT_EQ(host, Payload(Hex("99190606 EFCDAB01 11000000 32314541 04030201"
                                "436F6E736F6C652D3141 0200 3412 AA BB 7856 CC DD 9ABC EE FF")));
    // Back: the bound now comes from the count in wire order (0x0200 read in
    // host order), so all 32 entry slots are swapped, the third one too.
    SwapUDPDataV5(m.Data);
    const QByteArray back(reinterpret_cast<const char *>(m.Data), int(kUDPMsgDataSize));
    EXPECT_EQ(back.left(40), kWireDeviceInfo.left(40));
    EXPECT_EQ(back.mid(40, 4), Hex("BC9A EE FF"));
}

TEST(UDPMsg, SwapConvertsAtMost32Entries)
{
    QByteArray wire = Hex("06061999 00000001 00000002 00000003 00000004 41414141414141414141 0028");
    for (int i = 0; i < 32; ++i)
        wire += Hex("0102 0304");
    wire = Payload(wire);
    TUDPMsg m;
    std::memcpy(m.Data, wire.constData(), kUDPMsgDataSize);
    SwapUDPDataV5(m.Data);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(m.Data + kV5EntryCountOffset), 40);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.Data[32 + 4 * i], 0x02);
        EXPECT_EQ(m.Data[33 + 4 * i], 0x01);
        EXPECT_EQ(m.Data[34 + 4 * i], 0x03) << "single bytes stay";
    }
}

TEST(UDPMsg, SwapConvertsTheWordsOfABlockMessage)
{
    const QByteArray wire = Payload(Hex("FE000001 00000005 08 00 12345678 0102030405060708"));
    TUDPMsg m;
    std::memcpy(m.Data, wire.constData(), kUDPMsgDataSize);
    SwapUDPDataV5(m.Data);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(m.Data), 22),
              Hex("010000FE 05000000 08 00 78563412 0102030405060708"));
    SwapUDPDataV5(m.Data);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(m.Data), int(kUDPMsgDataSize)), wire);
}

TEST(UDPMsg, DeviceInfoText)
{
    TUDPMsg m = Msg(0xC0A8000A, 2008, kWireDeviceInfo, 0, 0);
    SwapUDPDataV5(m.Data);
    EXPECT_EQ(ShortDevInfo2String(m),
              QStringLiteral("Device(Console-1A) sn(0x00abcdef) DID(17) PID(AE12) IP(192.168.0.10) tcp(2008)"));
    m.Data[kV5NameOffset + 3] = 0;
    EXPECT_EQ(ShortDevInfo2String(m).left(11), QStringLiteral("Device(Con)"));
}

TEST(UDPMsg, FourCCAndSwaps)
{
    EXPECT_EQ(FourCC2String(0x41453637), QStringLiteral("AE67"));
    EXPECT_EQ(FourCC2String(0x00410042), QStringLiteral("A B"));
    EXPECT_EQ(FourCC2String(0), QString());
    EXPECT_EQ(Swap16(0x1234), 0x3412);
    EXPECT_EQ(Swap32(0x12345678), 0x78563412u);
    EXPECT_EQ(Swap64(0x0102030405060708ULL), 0x0807060504030201ULL);
}
