/*
 * Chooses a TFTMOUNTPORT variant, with the own port taking precedence over the ports named by
 * parameters 0 and 1.
 */
#include "TSIR_TFTMountPort.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_TFTMountPort::TSIR_TFTMountPort() : THWInterfaceRule(QStringLiteral("TFTMOUNTPORT")) {}

TSIR_TFTMountPort::~TSIR_TFTMountPort() = default;

QString TSIR_TFTMountPort::Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context, IUnitPortManager*)
{
    const QString own = Connected(context, ownPort);
    if (own == u"TFTMOUNT7")
        return QStringLiteral("TFTMOUNTPORT7");
    if (own == u"TFTMOUNT7A")
        return QStringLiteral("TFTMOUNTPORT7A");
    if (own == u"TFTMOUNT8")
        return QStringLiteral("TFTMOUNTPORT8");
    // Reached only when the own port holds none of the three mounts above. TFTMOUNT8 is tested
    // before TFTMOUNT7, so an 8 beside a 7 gives None().
    const QString first = Connected(context, Param(port, 0));
    const QString second = Connected(context, Param(port, 1));
    if (first == u"TFTMOUNT8" || second == u"TFTMOUNT8")
        return None();
    if (first == u"TFTMOUNT7" || second == u"TFTMOUNT7")
        return QStringLiteral("TFTMOUNTPORT7");
    return GetKeyword();
}

} // namespace Hwinfo_ns
