/*
 * Lets NotInterlinked decide alone, from context and counterpart: None() if it holds, the rule's
 * own keyword if not; the interface is never read.
 */
#include "TSIR_MADI_Interlink.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_MADI_Interlink::TSIR_MADI_Interlink() : THWInterfaceRule(QStringLiteral("MADI_INTERLINK")) {}

TSIR_MADI_Interlink::~TSIR_MADI_Interlink() = default;

QString TSIR_MADI_Interlink::Resolve(quint32, THWInterface*, IUnitPortManager* context, IUnitPortManager* counterpart)
{
    if (NotInterlinked(context, counterpart))
        return None();
    return GetKeyword();
}

} // namespace Hwinfo_ns
