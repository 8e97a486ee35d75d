/*
 * Checks how a bind manager and an adapter list turn the platform's adapter records into addresses
 * a socket can bind to. All tests but the last inject a source callback with made-up records, so
 * exact rows can be expected on any machine. Both classes put a loopback pseudo adapter with index
 * 0 ahead of what the source delivers. The first constructor argument picks the short or the long
 * MAC value.
 */
#include "TBindManager.h"

#include "NetTestSupport.h"

#include <gtest/gtest.h>

using namespace Quornetlib_ns;

namespace {

// The MAC bytes are the same for every record, so all MAC expectations below derive from
// 00:1B:2C:A3:57:EF.
TAdapterRecord Adapter(const QString &description, std::uint32_t index, std::uint32_t type,
                       std::vector<std::pair<QString, QString>> addresses)
{
    TAdapterRecord r;
    r.Name = QStringLiteral("{%1}").arg(index);
    r.Description = description;
    r.Index = index;
    r.Type = type;
    r.Address = {0x00, 0x1B, 0x2C, 0xA3, 0x57, 0xEF};
    r.Addresses = std::move(addresses);
    return r;
}

TAdapterSource Source(std::vector<TAdapterRecord> records)
{
    // The records are captured by value, so one source can serve several lists and outlive its
    // argument. Assigning replaces whatever the caller's vector held.
    return [records](std::vector<TAdapterRecord> &out) {
        out = records;
        return true;
    };
}

} // namespace

TEST(BindManager, LoopbackFirstThenEveryAddressOfEveryAdapter)
{
    NetLogRecorder log;
    TBindManager m(true, Source({Adapter("eth card", 7, kIfTypeEthernet, {{"192.168.1.10", "255.255.255.0"}}),
                                 Adapter("two", 9, kIfTypeEthernet,
                                         {{"10.1.2.3", "255.0.0.0"}, {"172.16.5.6", "255.255.0.0"}}),
                                 Adapter("unplugged", 11, kIfTypeEthernet, {{"0.0.0.0", "0.0.0.0"}})}));
    ASSERT_EQ(m.Count(), 4);
    struct Row
    {
        std::uint32_t ip, broadcast, index;
        const char *name;
    } rows[] = {
        {0x7F000001, 0x7FFFFFFF, 0, "Local host network only"},
        {0xC0A8010A, 0xC0A801FF, 7, "eth card"},
        {0x0A010203, 0x0AFFFFFF, 9, "two"},
        {0xAC100506, 0xAC10FFFF, 9, "two"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.GetAt(i).IP, rows[i].ip);
        EXPECT_EQ(m.GetAt(i).GetBroadcast(), rows[i].broadcast);
        EXPECT_EQ(m.GetAt(i).Index, rows[i].index);
        EXPECT_EQ(m.GetAt(i).Name, QString::fromLatin1(rows[i].name));
    }
    // Short MAC form: the first three bytes.
    EXPECT_EQ(m.GetAt(1).MACValue, 0x001B2Cu);
    // An index past the end answers with the last entry, here 172.16.5.6.
    EXPECT_EQ(m.GetAt(99).IP, 0xAC100506u);
    EXPECT_TRUE(log.Has("Enum BindInfo: MAC=00001b2c IP=192.168.1.10, Name=eth card", nmDebug));
    EXPECT_TRUE(log.Has("Enum BindInfo: MAC=00001b2c IP=0.0.0.0, Name=unplugged - NOT delivered", nmDebug));
}

TEST(BindManager, FindsByIPAndIndexButNeverIndexZero)
{
    TBindManager m(true, Source({Adapter("eth", 7, kIfTypeEthernet, {{"192.168.1.10", "255.255.255.0"}})}));
    TBindAddr b;
    EXPECT_TRUE(m.FindByIP(0xC0A8010A, b));
    EXPECT_EQ(b.Index, 7u);
    // The pseudo adapter can be found by its address, though not by its index.
    EXPECT_TRUE(m.FindByIP(0x7F000001, b));
    EXPECT_FALSE(m.FindByIP(0xC0A8010B, b));
    EXPECT_TRUE(m.FindByIndex(7, b));
    EXPECT_EQ(b.IP, 0xC0A8010Au);
    EXPECT_FALSE(m.FindByIndex(0, b)); // the loopback pseudo adapter has index 0
    EXPECT_FALSE(m.FindByIndex(8, b));
}

TEST(BindManager, PlatformFailureKeepsOnlyThePseudoAdapter)
{
    NetLogRecorder log;
    // Fails the way a system call does, with errno set and nothing filled in.
    TBindManager m(true, [](std::vector<TAdapterRecord> &) {
        errno = ENOMEM;
        return false;
    });
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.GetAt(0).IP, 0x7F000001u);
    EXPECT_TRUE(log.Has("GetAdaptersInfo", nmInfo));
}

TEST(AdapterList, FillsTextsAndMacForms)
{
    const auto source = Source({Adapter("eth", 7, kIfTypeEthernet, {{"192.168.1.10", "255.255.255.0"}})});
    TAdapterList shortList(true, source);
    shortList.Refresh();
    ASSERT_EQ(shortList.Count(), 2);
    const TAdapter &loop = shortList.At(0);
    EXPECT_EQ(loop.Name, "Loopback");
    EXPECT_EQ(loop.TypeText, "Loopback");
    EXPECT_EQ(loop.MACText, "00:00:00:00:00:00");
    EXPECT_EQ(loop.IPList, QStringList{"127.0.0.1"});
    EXPECT_EQ(loop.MaskList, QStringList{"255.0.0.0"});
    EXPECT_EQ(shortList.At(1).MACText, "00:1B:2C:A3:57:EF");
    EXPECT_EQ(shortList.At(1).MACValue, 0x001B2Cu);
    TAdapterList longList(false, source);
    longList.Refresh();
    // The long form packs all six bytes, the first one highest; the short form above stops after
    // 00 1B 2C.
    EXPECT_EQ(longList.At(1).MACValue, 0x001B2CA357EFull);

    // The last two rows pin the fallback: a type without a text of its own gives "Unknown".
    struct Row
    {
        std::uint32_t type;
        const char *text;
    } rows[] = {{6, "Ethernet"}, {9, "Token Ring"}, {15, "FDDI"}, {23, "PPP"},
                {24, "Loopback"}, {28, "SLIP"}, {71, "Unknown"}, {1, "Unknown"}};
    for (const Row &r : rows)
        EXPECT_EQ(TAdapter::TypeTextOf(r.type), QString::fromLatin1(r.text)) << r.type;
}

TEST(AdapterList, MachineListStartsWithThePseudoAdapter)
{
    // Without a source the machine's real adapters are read, so only facts true of any machine are
    // checked. With no other adapter the loop does not run.
    TBindManager m(true);
    ASSERT_GE(m.Count(), 1);
    EXPECT_EQ(m.GetAt(0).IP, 0x7F000001u);
    for (int i = 1; i < m.Count(); ++i)
        EXPECT_NE(m.GetAt(i).IP, 0u);
}
