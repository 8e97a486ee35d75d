/*
 * Chooses between None(), CONSOLE61BWOBPORT1 and the rule's own keyword from what Connected
 * reports for the interface's first two parameters.
 */
#include "TSIR_Console61BWOBPort.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_Console61BWOBPort::TSIR_Console61BWOBPort() : THWInterfaceRule(QStringLiteral("CONSOLE61BWOBPORT")) {}

TSIR_Console61BWOBPort::~TSIR_Console61BWOBPort() = default;

QString TSIR_Console61BWOBPort::Resolve(quint32, THWInterface* port, IUnitPortManager* context, IUnitPortManager*)
{
    if (Connected(context, Param(port, 0)) == u"CONSOLE61BWOBSLOT2")
        return None();
    // Tested second, so CONSOLE61BWOBSLOT2 at parameter 0 gives None() whatever parameter 1
    // reports.
    if (Connected(context, Param(port, 1)) != None())
        return QStringLiteral("CONSOLE61BWOBPORT1");
    return GetKeyword();
}

} // namespace Hwinfo_ns
