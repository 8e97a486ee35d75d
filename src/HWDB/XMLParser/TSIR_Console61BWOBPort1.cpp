/*
 * Withholds the rule's keyword, giving None(), when Connected reports exactly CONSOLE61BWOBSLOT2
 * for parameter 0; any other result, None() included, keeps the keyword.
 */
#include "TSIR_Console61BWOBPort1.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_Console61BWOBPort1::TSIR_Console61BWOBPort1() : THWInterfaceRule(QStringLiteral("CONSOLE61BWOBPORT1")) {}

TSIR_Console61BWOBPort1::~TSIR_Console61BWOBPort1() = default;

QString TSIR_Console61BWOBPort1::Resolve(quint32, THWInterface* port, IUnitPortManager* context, IUnitPortManager*)
{
    if (Connected(context, Param(port, 0)) == u"CONSOLE61BWOBSLOT2")
        return None();
    return GetKeyword();
}

} // namespace Hwinfo_ns
