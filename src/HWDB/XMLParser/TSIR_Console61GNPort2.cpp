/*
 * Keeps the rule's keyword only if parameter 0 does not report CONSOLE61GNSLOT4 and CrossMounted
 * does not hold for context and counterpart; either one alone gives None().
 */
#include "TSIR_Console61GNPort2.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_Console61GNPort2::TSIR_Console61GNPort2() : THWInterfaceRule(QStringLiteral("CONSOLE61GNPORT2")) {}

TSIR_Console61GNPort2::~TSIR_Console61GNPort2() = default;

QString TSIR_Console61GNPort2::Resolve(quint32, THWInterface* port, IUnitPortManager* context, IUnitPortManager* counterpart)
{
    if (Connected(context, Param(port, 0)) == u"CONSOLE61GNSLOT4")
        return None();
    if (CrossMounted(context, counterpart))
        return None();
    return GetKeyword();
}

} // namespace Hwinfo_ns
