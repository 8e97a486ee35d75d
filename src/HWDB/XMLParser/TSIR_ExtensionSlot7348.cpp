/*
 * Turns the slot into ZPANELSLOT7348 when Connected reports ZPANELPORT for the port itself, not
 * for a parameter of the interface; otherwise the keyword stands.
 */
#include "TSIR_ExtensionSlot7348.h"

#include "IUnitPortManager.h"

namespace Hwinfo_ns {

TSIR_ExtensionSlot7348::TSIR_ExtensionSlot7348() : THWInterfaceRule(QStringLiteral("EXTENSIONSLOT7348")) {}

TSIR_ExtensionSlot7348::~TSIR_ExtensionSlot7348() = default;

QString TSIR_ExtensionSlot7348::Resolve(quint32 ownPort, THWInterface*, IUnitPortManager* context, IUnitPortManager*)
{
    if (Connected(context, ownPort) == u"ZPANELPORT")
        return QStringLiteral("ZPANELSLOT7348");
    return GetKeyword();
}

} // namespace Hwinfo_ns
