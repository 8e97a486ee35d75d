#include "HWConfigControlActionBehavior.h"

#include "BlockFilter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWConfigControlActionBehavior::THWConfigControlActionBehavior(IBlockObject* parent)
    : THWInfo(parent), Condition(this, 255, QString()), Statement(this, 255, QString()),
      DataSource(this, 255, QString())
{
}

THWConfigControlActionBehavior::~THWConfigControlActionBehavior() = default;

QString THWConfigControlActionBehavior::GetLabel()
{
    return QStringLiteral("ConfigControlActionBehavior%1").arg(GetID());
}

qint16 THWConfigControlActionBehavior::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOInt32(u"FEventType", EventType);
    values->DoIOValue(u"FConditionStr", &Condition);
    values->DoIOValue(u"FActionStatement", &Statement);
    values->DoIOValue(u"FDataSourceStr", &DataSource);
    EndIOBlock(values);
    return state;
}

} // namespace Hwinfo_ns
