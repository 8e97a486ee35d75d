/*
 * Maps interface type numbers to display names.
 */
#include "TAdapter.h"

namespace Quornetlib_ns {

QString TAdapter::TypeTextOf(std::uint32_t type)
{
    switch (type) {
    case kIfTypeEthernet:
        return QStringLiteral("Ethernet");
    case kIfTypeTokenRing:
        return QStringLiteral("Token Ring");
    case kIfTypeFddi:
        return QStringLiteral("FDDI");
    case kIfTypePpp:
        return QStringLiteral("PPP");
    case kIfTypeLoopback:
        return QStringLiteral("Loopback");
    case kIfTypeSlip:
        return QStringLiteral("SLIP");
    default:
        // Also reached by kIfTypeOther, the number given to interfaces whose hardware type could
        // not be read or has no mapping.
        return QStringLiteral("Unknown");
    }
}

} // namespace Quornetlib_ns
