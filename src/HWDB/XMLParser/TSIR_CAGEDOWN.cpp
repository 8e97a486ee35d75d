/*
 * Swaps the rule's own keyword for CAGEINTERNAL when CageInternal holds for this port in its
 * context; the counterpart is ignored.
 */
#include "TSIR_CAGEDOWN.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_CAGEDOWN::TSIR_CAGEDOWN() : THWInterfaceRule(QStringLiteral("CAGEDOWN")) {}

TSIR_CAGEDOWN::~TSIR_CAGEDOWN() = default;

QString TSIR_CAGEDOWN::Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context, IUnitPortManager*)
{
    if (CageInternal(ownPort, port, context))
        return QStringLiteral("CAGEINTERNAL");
    return GetKeyword();
}

} // namespace Hwinfo_ns
