#pragma once
// One network adapter of the machine with its IPv4 addresses.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace Quornetlib_ns {

// Interface type numbers as the adapter list reports them.
enum : std::uint32_t {
    kIfTypeOther = 1,
    kIfTypeEthernet = 6,
    kIfTypeTokenRing = 9,
    kIfTypeFddi = 15,
    kIfTypePpp = 23,
    kIfTypeLoopback = 24,
    kIfTypeSlip = 28,
};

struct TAdapter
{
    std::uint64_t MACValue = 0; // first 3 (short form) or 6 address bytes, most significant first
    std::uint32_t Type = 0;
    QString Name;
    QString Description;
    QString TypeText;
    QString MACText;     // "00:11:22:33:44:55"
    QStringList IPList;  // dotted IPv4 addresses
    QStringList MaskList; // matching subnet masks
    std::uint32_t Index = 0;

    // "Ethernet", "Token Ring", "FDDI", "PPP", "Loopback", "SLIP" or "Unknown".
    static QString TypeTextOf(std::uint32_t type);
};

} // namespace Quornetlib_ns
