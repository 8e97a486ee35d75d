/*
 * Gives None() when UnitPair matches context and counterpart against 49999 and the one-entry list
 * holding 8561, and the rule's own keyword otherwise.
 */
#include "TSIR_RJ45UnitNet.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_RJ45UnitNet::TSIR_RJ45UnitNet() : THWInterfaceRule(QStringLiteral("RJ45UNITNET")) {}

TSIR_RJ45UnitNet::~TSIR_RJ45UnitNet() = default;

QString TSIR_RJ45UnitNet::Resolve(quint32, THWInterface*, IUnitPortManager* context, IUnitPortManager* counterpart)
{
    if (UnitPair(context, counterpart, 49999, {8561}))
        return None();
    return GetKeyword();
}

} // namespace Hwinfo_ns
