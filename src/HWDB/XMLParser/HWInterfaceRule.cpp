#include "HWInterfaceRule.h"

#include "HWInterface.h"
#include "IUnitPortManager.h"

namespace Hwinfo_ns {

THWInterfaceRule::THWInterfaceRule(const QString& keyword) : m_keyword(keyword.toUpper()) {}

THWInterfaceRule::~THWInterfaceRule() = default;

QString THWInterfaceRule::GetKeyword()
{
    return m_keyword;
}

quint32 THWInterfaceRule::GetDefaultParamCount()
{
    return 2;
}

quint32 THWInterfaceRule::GetDefaultParam(quint32 port, quint32 index)
{
    switch (index) {
    case 0:
        return port - 1;
    case 1:
        return port + 1;
    default:
        return 0;
    }
}

QString THWInterfaceRule::Connected(IUnitPortManager* unit, quint32 port)
{
    // A unit that reports no text for the port (a bare part definition) has
    // nothing connected there.
    const QString type = unit ? unit->GetInterfacePeerText(port) : QString();
    return type.isEmpty() ? None() : type;
}

quint32 THWInterfaceRule::Param(THWInterface* port, quint32 index)
{
    return port ? port->GetParam(index) : 0;
}

bool THWInterfaceRule::CrossMounted(IUnitPortManager* context, IUnitPortManager* counterpart)
{
    if (!counterpart)
        return false;
    const QString gn = QStringLiteral("RESOURCE.GNMounted");
    const QString kv = QStringLiteral("RESOURCE.KVMounted");
    return (counterpart->GetConstant(gn) == 1 && context->GetConstant(kv) == 1) ||
           (counterpart->GetConstant(kv) == 1 && context->GetConstant(gn) == 1);
}

bool THWInterfaceRule::CageInternal(quint32 ownPort, THWInterface* port, IUnitPortManager* context)
{
    return port && port->GetParamCount() == 2 && ownPort == port->GetParam(0) &&
           (context->GetModeBits() >> (port->GetParam(1) % 32)) & 1u;
}

bool THWInterfaceRule::NotInterlinked(IUnitPortManager* context, IUnitPortManager* counterpart)
{
    if (!counterpart)
        return false;
    const quint32 own = context->GetDeviceValue();
    const quint32 other = counterpart->GetDeviceValue();
    return own == 0 || other == 0 || own == other;
}

bool THWInterfaceRule::UnitPair(IUnitPortManager* context, IUnitPortManager* counterpart, quint32 a,
                                std::initializer_list<quint32> b)
{
    if (!counterpart)
        return false;
    const quint32 own = quint32(context->GetTypeID());
    const quint32 other = quint32(counterpart->GetTypeID());
    auto inB = [&](quint32 type) { return std::find(b.begin(), b.end(), type) != b.end(); };
    return (own == a && inB(other)) || (other == a && inB(own));
}

} // namespace Hwinfo_ns
