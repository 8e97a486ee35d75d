#include "HWConfigControlAction.h"

#include "HWConfigControlActionBehavior.h"
#include "HWInfoDefs.h"

#include "BlockFilter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWConfigControlAction::THWConfigControlAction(IBlockObject* parent)
    : THWInfo(parent), m_linkName(this, 255, QString()),
      m_behaviors(&ClassID_THWConfigControlActionBehavior, this, 2, u"CCActionBehaviors")
{
}

THWConfigControlAction::~THWConfigControlAction() = default;

QString THWConfigControlAction::GetLabel()
{
    return QStringLiteral("ConfigAction with %1").arg(GetActionLinkName());
}

qint16 THWConfigControlAction::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"FActionLinkName", &m_linkName);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* behaviors = &m_behaviors;
    filter->DoIONamedBO(u"&CCABs", behaviors, 2);
    return state;
}

THWConfigControlActionBehavior* THWConfigControlAction::BehaviorAt(quint32 index)
{
    return dynamic_cast<THWConfigControlActionBehavior*>(m_behaviors.At(index));
}

quint32 THWConfigControlAction::LinkID(const QString& linkName)
{
    return HWUtf16Crc32(linkName.toUpper());
}

} // namespace Hwinfo_ns
