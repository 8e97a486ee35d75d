#include "HWDefine.h"

#include "BlockFilter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWDefine::THWDefine(IBlockObject* parent) : THWInfo(parent), m_name(this, 255, QString()) {}

THWDefine::~THWDefine() = default;

QString THWDefine::GetLabel()
{
    return QStringLiteral("%1: %2").arg(GetName()).arg(m_value);
}

qint16 THWDefine::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"ValName", &m_name);
    quint32 value = quint32(m_value);
    values->DoIOUInt32(u"Value", value);
    m_value = qint32(value);
    EndIOBlock(values);
    return state;
}

bool THWDefine::IsInNamespace(const QString& nameSpace)
{
    const QString name = GetName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return nameSpace.isEmpty();
    return QStringView(name).left(dot) == nameSpace.toUpper();
}

} // namespace Hwinfo_ns
