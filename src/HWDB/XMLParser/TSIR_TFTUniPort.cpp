/*
 * Chooses the TFTUNIPORT variant from the own port alone: TFTMOUNT7, 8 and 10 give TFTUNIPORT7, 8
 * and 10, and anything else keeps the plain keyword.
 */
#include "TSIR_TFTUniPort.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_TFTUniPort::TSIR_TFTUniPort() : THWInterfaceRule(QStringLiteral("TFTUNIPORT")) {}

TSIR_TFTUniPort::~TSIR_TFTUniPort() = default;

QString TSIR_TFTUniPort::Resolve(quint32 ownPort, THWInterface*, IUnitPortManager* context, IUnitPortManager*)
{
    const QString own = Connected(context, ownPort);
    if (own == u"TFTMOUNT7")
        return QStringLiteral("TFTUNIPORT7");
    if (own == u"TFTMOUNT8")
        return QStringLiteral("TFTUNIPORT8");
    if (own == u"TFTMOUNT10")
        return QStringLiteral("TFTUNIPORT10");
    return GetKeyword();
}

} // namespace Hwinfo_ns
