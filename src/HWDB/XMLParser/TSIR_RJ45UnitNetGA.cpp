/*
 * Answers None() when UnitPair matches the two units with 49997 and the pair 8561 and 8642, and
 * the plain keyword otherwise.
 */
#include "TSIR_RJ45UnitNetGA.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_RJ45UnitNetGA::TSIR_RJ45UnitNetGA() : THWInterfaceRule(QStringLiteral("RJ45UNITNETGA")) {}

TSIR_RJ45UnitNetGA::~TSIR_RJ45UnitNetGA() = default;

QString TSIR_RJ45UnitNetGA::Resolve(quint32, THWInterface*, IUnitPortManager* context, IUnitPortManager* counterpart)
{
    if (UnitPair(context, counterpart, 49997, {8561, 8642}))
        return None();
    return GetKeyword();
}

} // namespace Hwinfo_ns
