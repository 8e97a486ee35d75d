/*
 * Chooses a TFTADAPTERPORT variant from what is connected at the two ports named by the
 * interface's parameters 0 and 1, and only then from what sits on its own port.
 */
#include "TSIR_TFTAdapterPort.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_TFTAdapterPort::TSIR_TFTAdapterPort() : THWInterfaceRule(QStringLiteral("TFTADAPTERPORT")) {}

TSIR_TFTAdapterPort::~TSIR_TFTAdapterPort() = default;

QString TSIR_TFTAdapterPort::Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context, IUnitPortManager*)
{
    const QString first = Connected(context, Param(port, 0));
    const QString second = Connected(context, Param(port, 1));
    // With gaps, a TFTTABLESTAND8 neighbour does not lead to None(), and the tests below decide
    // instead.
    if (!context->HasGaps() && (first == u"TFTTABLESTAND8" || second == u"TFTTABLESTAND8"))
        return None();
    if (first == u"TFTTABLESTAND7" || second == u"TFTTABLESTAND7")
        return QStringLiteral("TFTADAPTERPORT7");
    const QString own = Connected(context, ownPort);
    if (own == u"TFTTABLESTAND7")
        return QStringLiteral("TFTADAPTERPORT7");
    if (own == u"TFTTABLESTAND8")
        return QStringLiteral("TFTADAPTERPORT8");
    return GetKeyword();
}

} // namespace Hwinfo_ns
