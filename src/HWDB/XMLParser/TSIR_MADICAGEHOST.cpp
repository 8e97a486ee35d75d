/*
 * Reports CAGEINTERNAL when CageInternal holds for the port, its interface and the context, and
 * otherwise falls back to the keyword given at construction.
 */
#include "TSIR_MADICAGEHOST.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_MADICAGEHOST::TSIR_MADICAGEHOST() : THWInterfaceRule(QStringLiteral("MADICageHost")) {}

TSIR_MADICAGEHOST::~TSIR_MADICAGEHOST() = default;

QString TSIR_MADICAGEHOST::Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context, IUnitPortManager*)
{
    if (CageInternal(ownPort, port, context))
        return QStringLiteral("CAGEINTERNAL");
    return GetKeyword();
}

} // namespace Hwinfo_ns
