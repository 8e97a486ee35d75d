/*
 * Decides from the interface's first two parameters whether the port resolves to None(), to
 * CONSOLE61BWPORT1 or to the rule's own keyword.
 */
#include "TSIR_Console61BWPort.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_Console61BWPort::TSIR_Console61BWPort() : THWInterfaceRule(QStringLiteral("CONSOLE61BWPORT")) {}

TSIR_Console61BWPort::~TSIR_Console61BWPort() = default;

QString TSIR_Console61BWPort::Resolve(quint32, THWInterface* port, IUnitPortManager* context, IUnitPortManager*)
{
    if (Connected(context, Param(port, 0)) == u"CONSOLE61BWSLOT2")
        return None();
    // Any result but None() counts here, whereas the check on parameter 0 needs one exact name.
    if (Connected(context, Param(port, 1)) != None())
        return QStringLiteral("CONSOLE61BWPORT1");
    return GetKeyword();
}

} // namespace Hwinfo_ns
