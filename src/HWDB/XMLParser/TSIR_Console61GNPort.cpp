/*
 * Runs two checks that end in None(), then lets parameter 1 choose between CONSOLE61GNPORT2 and
 * the rule's own keyword.
 */
#include "TSIR_Console61GNPort.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_Console61GNPort::TSIR_Console61GNPort() : THWInterfaceRule(QStringLiteral("CONSOLE61GNPORT")) {}

TSIR_Console61GNPort::~TSIR_Console61GNPort() = default;

QString TSIR_Console61GNPort::Resolve(quint32, THWInterface* port, IUnitPortManager* context, IUnitPortManager* counterpart)
{
    if (Connected(context, Param(port, 0)) == u"CONSOLE61GNSLOT4")
        return None();
    if (CrossMounted(context, counterpart))
        return None();
    // The order matters: CONSOLE61GNPORT2 is given only once neither CONSOLE61GNSLOT4 nor
    // CrossMounted has ruled the port out.
    if (Connected(context, Param(port, 1)) != None())
        return QStringLiteral("CONSOLE61GNPORT2");
    return GetKeyword();
}

} // namespace Hwinfo_ns
