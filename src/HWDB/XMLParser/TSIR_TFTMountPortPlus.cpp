/*
 * Chooses between two TFTMOUNTPORT names, asking the port named by parameter 0 before the own
 * port, and falls back to its own keyword.
 */
#include "TSIR_TFTMountPortPlus.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_TFTMountPortPlus::TSIR_TFTMountPortPlus() : THWInterfaceRule(QStringLiteral("TFTMOUNTPORTPLUS")) {}

TSIR_TFTMountPortPlus::~TSIR_TFTMountPortPlus() = default;

QString TSIR_TFTMountPortPlus::Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context, IUnitPortManager*)
{
    // This neighbour's answer wins: with TFTMOUNT7 there the result is TFTMOUNTPORT8, whatever the
    // own port holds.
    const QString first = Connected(context, Param(port, 0));
    if (first == u"TFTMOUNT8")
        return QStringLiteral("TFTMOUNTPORT7");
    if (first == u"TFTMOUNT7")
        return QStringLiteral("TFTMOUNTPORT8");
    const QString own = Connected(context, ownPort);
    if (own == u"TFTMOUNT7")
        return QStringLiteral("TFTMOUNTPORT7");
    if (own == u"TFTMOUNT8")
        return QStringLiteral("TFTMOUNTPORT8");
    return GetKeyword();
}

} // namespace Hwinfo_ns
