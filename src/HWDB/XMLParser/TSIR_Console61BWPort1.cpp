/*
 * Gives None() when Connected reports CONSOLE61BWSLOT2 for parameter 0 and the rule's keyword
 * otherwise; only that one parameter and the context matter.
 */
#include "TSIR_Console61BWPort1.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_Console61BWPort1::TSIR_Console61BWPort1() : THWInterfaceRule(QStringLiteral("CONSOLE61BWPORT1")) {}

TSIR_Console61BWPort1::~TSIR_Console61BWPort1() = default;

QString TSIR_Console61BWPort1::Resolve(quint32, THWInterface* port, IUnitPortManager* context, IUnitPortManager*)
{
    if (Connected(context, Param(port, 0)) == u"CONSOLE61BWSLOT2")
        return None();
    return GetKeyword();
}

} // namespace Hwinfo_ns
