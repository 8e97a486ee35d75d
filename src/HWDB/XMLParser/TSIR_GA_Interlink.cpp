/*
 * Resolves to None() when NotInterlinked holds for context and counterpart, and to the rule's own
 * keyword otherwise, whichever port is asked about.
 */
#include "TSIR_GA_Interlink.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_GA_Interlink::TSIR_GA_Interlink() : THWInterfaceRule(QStringLiteral("GA_INTERLINK")) {}

TSIR_GA_Interlink::~TSIR_GA_Interlink() = default;

QString TSIR_GA_Interlink::Resolve(quint32, THWInterface*, IUnitPortManager* context, IUnitPortManager* counterpart)
{
    if (NotInterlinked(context, counterpart))
        return None();
    return GetKeyword();
}

} // namespace Hwinfo_ns
