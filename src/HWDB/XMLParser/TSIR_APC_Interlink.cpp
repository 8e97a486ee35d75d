/*
 * Answers with the rule's own keyword unless NotInterlinked holds for context and counterpart,
 * which gives None(); the port arguments have no influence.
 */
#include "TSIR_APC_Interlink.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_APC_Interlink::TSIR_APC_Interlink() : THWInterfaceRule(QStringLiteral("APC_INTERLINK")) {}

TSIR_APC_Interlink::~TSIR_APC_Interlink() = default;

QString TSIR_APC_Interlink::Resolve(quint32, THWInterface*, IUnitPortManager* context, IUnitPortManager* counterpart)
{
    if (NotInterlinked(context, counterpart))
        return None();
    return GetKeyword();
}

} // namespace Hwinfo_ns
