/*
 * Builds the adapter list from a replaceable source, by default the Linux interfaces found through
 * getifaddrs. Refresh starts with a fixed loopback entry and converts each TAdapterRecord from the
 * source into a TAdapter. SystemAdapters merges the per-address entries of getifaddrs into one
 * record per interface name. The list stays empty until the first Refresh.
 */
#include "TAdapterList.h"

#include "NetLog.h"

#include <QFile>

#include <arpa/inet.h>
#include <cerrno>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <map>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>

namespace Quornetlib_ns {

// An empty source selects SystemAdapters.
TAdapterList::TAdapterList(bool shortMac, TAdapterSource source)
    : m_shortMac(shortMac), m_source(source ? std::move(source) : TAdapterSource(&TAdapterList::SystemAdapters))
{
}

void TAdapterList::Refresh()
{
    // References obtained from At dangle from here on.
    m_adapters.clear();

    TAdapter loop;
    loop.Name = QStringLiteral("Loopback");
    loop.Description = QStringLiteral("Local host network only");
    loop.Type = kIfTypeLoopback;
    loop.MACValue = 0;
    loop.MACText = QStringLiteral("00:00:00:00:00:00");
    loop.TypeText = TAdapter::TypeTextOf(kIfTypeLoopback);
    loop.IPList << QStringLiteral("127.0.0.1");
    loop.MaskList << QStringLiteral("255.0.0.0");
    loop.Index = 0;
    // Added before the source is asked, so the loopback entry remains even when the source fails.
    m_adapters.push_back(loop);

    std::vector<TAdapterRecord> records;
    // Cleared so that a source failing without setting errno does not log a stale error.
    errno = 0;
    if (!m_source(records)) {
        netlog::LogSystemError(nmInfo, QStringLiteral("GetAdaptersInfo"), errno);
        return;
    }
    for (const TAdapterRecord &r : records) {
        TAdapter a;
        a.Name = r.Name;
        a.Description = r.Description;
        a.Index = r.Index;
        a.Type = r.Type;
        a.TypeText = TAdapter::TypeTextOf(r.Type);
        // Only MACValue is shortened; MACText below shows six bytes either way. For
        // 00:11:22:33:44:55 the short value is 0x001122 and the full one 0x001122334455.
        const int macBytes = m_shortMac ? 3 : 6;
        for (int i = 0; i < macBytes; ++i)
            a.MACValue = (a.MACValue << 8) | r.Address[std::size_t(i)];
        QStringList hex;
        // Two digits, zero-padded: byte 10 becomes "0A".
        for (std::uint8_t b : r.Address)
            hex << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        a.MACText = hex.join(QLatin1Char(':'));
        // IP and mask are appended together, which keeps both lists the same length and
        // index-matched.
        for (const auto &[ip, mask] : r.Addresses) {
            a.IPList << ip;
            a.MaskList << mask;
        }
        m_adapters.push_back(a);
    }
}

namespace {

// The adapter type number for a Linux hardware type.
std::uint32_t TypeOfInterface(const QString &name)
{
    // The kernel publishes the ARPHRD number here as decimal text; 1, for example, is Ethernet. An
    // unreadable or non-numeric file yields kIfTypeOther.
    QFile f(QStringLiteral("/sys/class/net/%1/type").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        return kIfTypeOther;
    bool ok = false;
    const int arp = QString::fromLatin1(f.readAll()).trimmed().toInt(&ok);
    if (!ok)
        return kIfTypeOther;
    switch (arp) {
    case ARPHRD_ETHER:
        return kIfTypeEthernet;
    case ARPHRD_IEEE802_TR:
        return kIfTypeTokenRing;
    case ARPHRD_FDDI:
        return kIfTypeFddi;
    case ARPHRD_PPP:
        return kIfTypePpp;
    case ARPHRD_LOOPBACK:
        return kIfTypeLoopback;
    case ARPHRD_SLIP:
        return kIfTypeSlip;
    default:
        return kIfTypeOther;
    }
}

QString DottedOf(const sockaddr *sa)
{
    // Covers a missing netmask as well as a non-IPv4 address.
    if (!sa || sa->sa_family != AF_INET)
        return QStringLiteral("0.0.0.0");
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(sa)->sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

bool TAdapterList::SystemAdapters(std::vector<TAdapterRecord> &records)
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    // getifaddrs gives one entry per address, so an interface can appear several times. The map
    // merges these entries, while order keeps the sequence of first appearance that the sorted map
    // would lose.
    std::map<QString, TAdapterRecord> byName;
    std::vector<QString> order;
    for (ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_name || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const QString name = QString::fromLocal8Bit(i->ifa_name);
        auto it = byName.find(name);
        if (it == byName.end()) {
            TAdapterRecord r;
            r.Name = name;
            r.Description = name;
            r.Index = if_nametoindex(i->ifa_name);
            r.Type = TypeOfInterface(name);
            it = byName.emplace(name, r).first;
            order.push_back(name);
        }
        // An interface may come without an address; its record already exists by now and is kept.
        if (!i->ifa_addr)
            continue;
        if (i->ifa_addr->sa_family == AF_PACKET) {
            const auto *ll = reinterpret_cast<const sockaddr_ll *>(i->ifa_addr);
            // Hardware addresses shorter than six bytes leave the rest zero, and longer ones are
            // cut.
            for (int b = 0; b < 6 && b < ll->sll_halen; ++b)
                it->second.Address[std::size_t(b)] = ll->sll_addr[b];
        } else if (i->ifa_addr->sa_family == AF_INET) {
            it->second.Addresses.emplace_back(DottedOf(i->ifa_addr), DottedOf(i->ifa_netmask));
        }
    }
    // Everything needed has been copied into the records, so the list can go.
    freeifaddrs(list);
    for (const QString &name : order) {
        TAdapterRecord &r = byName[name];
        // Guarantees at least one address pair per adapter. TBindManager::Enum drops this
        // placeholder because its IP is 0.
        if (r.Addresses.empty())
            r.Addresses.emplace_back(QStringLiteral("0.0.0.0"), QStringLiteral("0.0.0.0"));
        records.push_back(r);
    }
    return true;
}

} // namespace Quornetlib_ns
