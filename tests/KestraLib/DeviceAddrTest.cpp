/*
 * Checks how a device address derives its connection type, target, port and log text from its raw
 * fields, and when two addresses count as the same address or device. Small builders fill in the
 * fields of one connection kind, and tables of named cases compare the results. The central rule
 * is that the low 24 bits of MAC hold a serial number that doubles as a COM port when it is small
 * and not 0. The last tests copy an address and pass it through a QVariant in the binary block
 * format.
 */
#include "DeviceAddr.h"

#include "QuorData.h"

#include "../QuorData/HexBytes.h"

#include <gtest/gtest.h>

#include <array>

using namespace Kestralib_ns;

namespace {

// Init and Deinit are paired around each test; the addresses are locals of the test body, so they
// are gone before TearDown runs.
class DeviceAddrTest : public ::testing::Test
{
protected:
    void SetUp() override { Bo_ns::InitQuorData(); }
    void TearDown() override { Bo_ns::DeinitQuorData(); }
};

TDeviceAddr Broadcast(uint32_t serial, uint32_t project, uint32_t device, TConnectionType preset = qctUnknown)
{
    TDeviceAddr a;
    a.ConnectionKind = qckBroadcast;
    a.MAC = serial;
    a.ProjectID = project;
    a.DeviceID = device;
    a.PresetConnectionType = preset;
    return a;
}

TDeviceAddr FixedIP(uint32_t ip)
{
    TDeviceAddr a;
    a.ConnectionKind = qckFixedIP;
    a.IP = ip;
    return a;
}

// Takes both sources of the port number, since a small serial overrides the port byte: ComPort(3,
// 255) means port 3, ComPort(300, 4) means port 4.
TDeviceAddr ComPort(uint32_t serial, uint8_t port)
{
    TDeviceAddr a;
    a.ConnectionKind = qckCOMPort;
    a.MAC = serial;
    a.COMPort = port;
    return a;
}

} // namespace

TEST_F(DeviceAddrTest, Defaults)
{
    const TDeviceAddr a;
    EXPECT_EQ(a.ConnectionKind, qckNone);
    EXPECT_EQ(a.IP | a.MAC | a.ProjectID | a.DeviceID | a.FirmwareVersion | a.COMPort, 0u);
    EXPECT_EQ(const_cast<TDeviceAddr &>(a).Client.GetText(), QStringLiteral("UKN"));
    EXPECT_EQ(a.PresetConnectionType, qctUnknown);
    EXPECT_EQ(a.GetParent(), nullptr);
}

TEST_F(DeviceAddrTest, ConnectionTypeAndTarget)
{
    struct Case { const char *name; TDeviceAddr address; TConnectionType type; const char *typeText; const char *target; };
    const Case cases[] = {
        {"broadcast, serial 7", Broadcast(7, 1, 2), qctCOM, "COM", "7"},
        {"broadcast, serial 0x100", [] { auto a = Broadcast(0x000100, 1, 2); a.IP = 0x0A000005; return a; }(), qctTCP,
         "TCP", "10.0.0.5"},
        {"broadcast, serial 0 takes the preset", Broadcast(0, 1, 2, qctUSB), qctUSB, "USB", "USB"},
        {"broadcast, serial 0, preset UDP", Broadcast(0, 1, 2, qctUDP), qctUDP, "???", ""},
        {"serial above 24 bits ignored", Broadcast(0xFF000000, 1, 2, qctUnknown), qctUnknown, "???", ""},
        {"fixed IP", FixedIP(0x7F000001), qctTCP, "TCP", "127.0.0.1"},
        {"COM port", ComPort(300, 4), qctCOM, "COM", "4"},
        {"none", TDeviceAddr(), qctUnknown, "???", ""},
        {"kind outside the table", [] { TDeviceAddr a; a.ConnectionKind = 9; return a; }(), qctUnknown, "???", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.address.GetConnectionType(), c.type);
        EXPECT_EQ(c.address.ConnectionType2String(), QString::fromLatin1(c.typeText));
        EXPECT_EQ(c.address.GetConnectionTarget(), QString::fromLatin1(c.target));
    }
}

TEST_F(DeviceAddrTest, COMPortKeepsTheSerialWord)
{
    TDeviceAddr a;
    a.MAC = 0x00ABCDEF;
    // 255 goes to the port byte and MAC keeps its value; GetCOMPort then sees a serial too large
    // to be a port and returns the byte.
    a.SetCOMPort(255);
    EXPECT_EQ(a.MAC, 0x00ABCDEFu);
    EXPECT_EQ(a.COMPort, 255);
    EXPECT_EQ(a.GetCOMPort(), 255u);
    // A small port such as 3 is written into MAC, replacing the serial number 0x00ABCDEF, and
    // GetCOMPort reads it from there.
    a.SetCOMPort(3);
    EXPECT_EQ(a.MAC, 3u);
    EXPECT_EQ(a.GetCOMPort(), 3u);
    a.COMPort = 9;
    EXPECT_EQ(a.GetCOMPort(), 3u) << "a serial number below 255 is the port";
}

TEST_F(DeviceAddrTest, SameAddress)
{
    struct Case { const char *name; TDeviceAddr a; TDeviceAddr b; bool same; };
    // Equal serials match whatever the ids; otherwise two addresses of the same type can match
    // through equal project and device ids, which is why the TCP serials 0x1000 and 0x2000 count
    // as the same. Device id 32 and kSharedProjectID are excluded from the match by ids, so even
    // identical addresses with serial 0 fail. COM addresses compare the effective port: serial 3
    // with byte 255 is port 3, and so is serial 300 with byte 3.
    const Case cases[] = {
        {"same serial, other ids", Broadcast(0x000123, 1, 2), Broadcast(0x000123, 3, 4), true},
        {"serial 0, same preset, same ids", Broadcast(0, 0x41424344, 5, qctTCP), Broadcast(0, 0x41424344, 5, qctTCP),
         true},
        {"serial 0, same preset, other device", Broadcast(0, 0x41424344, 5, qctTCP),
         Broadcast(0, 0x41424344, 6, qctTCP), false},
        {"serial 0 unknown preset against TCP serial", Broadcast(0, 1, 2), Broadcast(0x1000, 1, 2), false},
        {"device id 32 never matches", Broadcast(0, 0x41424344, 32, qctTCP), Broadcast(0, 0x41424344, 32, qctTCP),
         false},
        {"project AE67 never matches", Broadcast(0, kSharedProjectID, 5, qctTCP), Broadcast(0, kSharedProjectID, 5, qctTCP),
         false},
        {"TCP serials differ, same ids", Broadcast(0x1000, 1, 2), Broadcast(0x2000, 1, 2), true},
        {"fixed IP equal", FixedIP(0x0A000001), FixedIP(0x0A000001), true},
        {"fixed IP differ", FixedIP(0x0A000001), FixedIP(0x0A000002), false},
        {"broadcast TCP against fixed IP of the same IP",
         [] { auto a = Broadcast(0x1000, 1, 2); a.IP = 0x0A000001; return a; }(), FixedIP(0x0A000001), true},
        {"fixed IP against broadcast", FixedIP(0x0A000001), Broadcast(0x1000, 1, 2), false},
        {"COM serial 3 port 255 against port 3", ComPort(3, 255), ComPort(300, 3), true},
        {"COM port bytes equal", ComPort(400, 5), ComPort(500, 5), true},
        {"COM ports differ", ComPort(400, 5), ComPort(500, 6), false},
        {"kind none", TDeviceAddr(), TDeviceAddr(), false},
        {"kind outside the table", [] { TDeviceAddr a; a.ConnectionKind = 7; return a; }(),
         [] { TDeviceAddr a; a.ConnectionKind = 7; return a; }(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TDeviceAddr::IsSameAddress(c.a, c.b), c.same);
    }
}

TEST_F(DeviceAddrTest, SameDevice)
{
    // Just the low 24 bits count: 0x01000123 becomes 0x123, equal to the other serial, and the
    // differing ids don't matter.
    EXPECT_TRUE(TDeviceAddr::IsSameDevice(Broadcast(0x01000123, 1, 2), Broadcast(0x123, 7, 8)));
    EXPECT_FALSE(TDeviceAddr::IsSameDevice(Broadcast(0x123, 1, 2), Broadcast(0x124, 1, 2)));
    // With a serial of 0 on one side, project and device decide, and both must be non-zero: the
    // next two checks compare equal ids yet fail because one of them is 0.
    EXPECT_TRUE(TDeviceAddr::IsSameDevice(Broadcast(0, 1, 2), Broadcast(0x124, 1, 2)));
    EXPECT_FALSE(TDeviceAddr::IsSameDevice(Broadcast(0, 0, 2), Broadcast(0, 0, 2)));
    EXPECT_FALSE(TDeviceAddr::IsSameDevice(Broadcast(0, 1, 0), Broadcast(0, 1, 0)));
}

TEST_F(DeviceAddrTest, LogText)
{
    struct Case { const char *name; TDeviceAddr address; const char *text; };
    TDeviceAddr none;
    none.MAC = 0x01ABCDEF;
    none.IP = 0xC0A80001;
    none.COMPort = 4;
    TDeviceAddr bc = Broadcast(0x00012345, 0x41450000, 0x1F);
    bc.IP = 0x0A000007;
    TDeviceAddr fixed = FixedIP(0x7F000001);
    fixed.MAC = 0x42;
    TDeviceAddr usb;
    usb.ConnectionKind = qckUSB;
    TDeviceAddr other;
    other.ConnectionKind = -1;
    // Serials are cut to 24 bits, so 0x01ABCDEF prints as 00abcdef. The project id prints as
    // characters, 0x4145 as AE, and its zero bytes add nothing. The COM text uses the raw port
    // byte: serial 3 with byte 12 logs 12, though GetCOMPort prefers the serial.
    const Case cases[] = {
        {"none", none, "None SN: 0x00abcdef IP: 192.168.0.1 Port 4"},
        {"broadcast", bc, "BC - Project: AE Device: 0000001F IP: 10.0.0.7 SN: 0x00012345"},
        {"fixed IP", fixed, "Fixed IP Address: 127.0.0.1 SN: 0x00000042"},
        {"COM port", ComPort(3, 12), "COM port 12"},
        {"USB", usb, "USB"},
        {"kind outside the table", other, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceAddr2String(c.address), QString::fromLatin1(c.text));
    }
}

TEST_F(DeviceAddrTest, CopyKeepsEveryField)
{
    TDeviceAddr a = Broadcast(0x1234, 0x41424344, 9, qctTCP);
    a.Name.SetText(QStringLiteral("Desk"));
    a.Server.SetText(QStringLiteral("host"));
    a.Client.SetText(QStringLiteral("SRV"));
    a.FirmwareVersion = 0x05630000;
    a.COMPort = 2;
    const TDeviceAddr b(a);
    TDeviceAddr c;
    c = a;
    // The copy constructor and the assignment go through the same checks; the cast gives the
    // non-const access through which the text fields are read.
    for (const TDeviceAddr *x : std::array<const TDeviceAddr *, 2>{&b, &c}) {
        auto &y = const_cast<TDeviceAddr &>(*x);
        EXPECT_EQ(y.MAC, 0x1234u);
        EXPECT_EQ(y.ProjectID, 0x41424344u);
        EXPECT_EQ(y.PresetConnectionType, qctTCP);
        EXPECT_EQ(y.Name.GetText(), QStringLiteral("Desk"));
        EXPECT_EQ(y.Server.GetText(), QStringLiteral("host"));
        EXPECT_EQ(y.Client.GetText(), QStringLiteral("SRV"));
        EXPECT_EQ(y.FirmwareVersion, 0x05630000u);
        EXPECT_EQ(y.COMPort, 2);
    }
    // Changing the source afterwards shows that the copy holds its own text and doesn't share it.
    a.Name.SetText(QStringLiteral("Other"));
    EXPECT_EQ(const_cast<TDeviceAddr &>(b).Name.GetText(), QStringLiteral("Desk"));
}

// The address in the binary block format, by hand from its value order: block
// ID 0, options 0, size 0x34; IP, MAC, PID, DID; Name as 10 fixed characters;
// CK; COMPort; Server with its length byte; Client as 3 fixed characters;
// FirmwareVersion.
const char *const kAddressBlock = "00 00 0034 C0A80002 00ABCDEF 41453132 00000011 436F6E736F6C65000000 00000001 07"
                                  "0D 73747564696F2D736572766572 55524B 05630000";

TEST_F(DeviceAddrTest, ReadsAndWritesTheHandMadeBlock)
{
    // The size field 0x34 is 52 and leaves out the four bytes before the values: 16 for the first
    // four numbers, 10 for Name, 4 for CK, 1 for COMPort, 1 + 13 for Server, 3 for Client and 4
    // for FirmwareVersion.
    QVariant v = Hex(kAddressBlock);
    TDeviceAddr a;
    ASSERT_TRUE(a.FromVariant(v));
    EXPECT_EQ(a.ConnectionKind, qckBroadcast);
    EXPECT_EQ(a.IP, 0xC0A80002u);
    EXPECT_EQ(a.MAC, 0x00ABCDEFu);
    EXPECT_EQ(a.ProjectID, 0x41453132u);
    EXPECT_EQ(a.DeviceID, 0x11u);
    EXPECT_EQ(a.Name.GetText(), QStringLiteral("Console"));
    EXPECT_EQ(a.COMPort, 7);
    EXPECT_EQ(a.Server.GetText(), QStringLiteral("studio-server"));
    EXPECT_EQ(a.Client.GetText(), QStringLiteral("URK"));
    EXPECT_EQ(a.FirmwareVersion, 0x05630000u);
    ASSERT_TRUE(a.ToVariant(v));
    EXPECT_EQ(v.toByteArray(), Hex(kAddressBlock));
}

TEST_F(DeviceAddrTest, VariantRoundTripDropsThePreset)
{
    TDeviceAddr a = Broadcast(0x00ABCDEF, 0x41453132, 0x11, qctUSB);
    a.IP = 0xC0A80002;
    a.Name.SetText(QStringLiteral("Console"));
    a.Server.SetText(QStringLiteral("studio-server"));
    a.FirmwareVersion = 0x05630000;
    a.COMPort = 7;
    QVariant v;
    ASSERT_TRUE(a.ToVariant(v));
    TDeviceAddr b;
    ASSERT_TRUE(b.FromVariant(v));
    // Reading takes the variant's content and leaves it invalid, so a caller who needs the bytes
    // again has to keep a copy.
    EXPECT_FALSE(v.isValid());
    EXPECT_EQ(b.ConnectionKind, qckBroadcast);
    EXPECT_EQ(b.IP, 0xC0A80002u);
    EXPECT_EQ(b.MAC, 0x00ABCDEFu);
    EXPECT_EQ(b.ProjectID, 0x41453132u);
    EXPECT_EQ(b.DeviceID, 0x11u);
    EXPECT_EQ(b.Name.GetText(), QStringLiteral("Console"));
    EXPECT_EQ(b.Server.GetText(), QStringLiteral("studio-server"));
    EXPECT_EQ(b.Client.GetText(), QStringLiteral("UKN"));
    EXPECT_EQ(b.FirmwareVersion, 0x05630000u);
    EXPECT_EQ(b.COMPort, 7);
    // The preset has no place in the block, so the reader is left with the default; a caller who
    // relies on it for serial 0 has to set it again.
    EXPECT_EQ(b.PresetConnectionType, qctUnknown);

    QVariant text = QStringLiteral("no bytes");
    // A variant of the wrong type fails and is emptied all the same.
    EXPECT_FALSE(b.FromVariant(text));
    EXPECT_FALSE(text.isValid());
    QVariant garbage = Hex("FFFF");
    EXPECT_FALSE(b.FromVariant(garbage));
}
