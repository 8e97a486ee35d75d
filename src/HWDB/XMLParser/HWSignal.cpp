#include "HWSignal.h"

#include "BlockFilter.h"
#include "IQuorPropertyManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWSignal::THWSignal(IBlockObject* parent)
    : THWInfo(parent), m_channels(&ClassID_THWChannel, this, ChannelsID, u"HWChannel")
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Range"), ttypUInt32(), tstor(&m_signal, 0, 14), taccDirect(), tpresDefault()},
        {QStringLiteral("StaticRange"), ttypUInt32(), tstor(&m_signal, 14, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("IOFlag"), ttypUInt32(), tstor(&m_signal, 15, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("Type"), ttypUInt32(), tstor(&m_signal, 16, 6), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWSignal::~THWSignal() = default;

QString THWSignal::GetLabel()
{
    return QStringLiteral("Signal Type %1 Range %2")
        .arg(qint32(GetPropUInt32(QStringLiteral("Type"))))
        .arg(qint32(GetPropUInt32(QStringLiteral("Range"))));
}

qint16 THWSignal::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOProperties(this);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* channels = &m_channels;
    return filter->DoIONamedBO(u"&Channels", channels, ChannelsID);
}

bool THWSignal::HasChannelAt(quint32 offset)
{
    if (offset >= GetPropUInt32(QStringLiteral("Range")))
        return false;
    for (quint32 i = 0; i < m_channels.Size(); ++i) {
        IQuorPropertyManager* channel = m_channels.At(i)->GetPropertyManager();
        // An odd offset counts from the even position below it.
        const quint64 start = channel->GetPropUInt32(QStringLiteral("Offset")) & ~1u;
        const quint64 range = channel->GetPropUInt32(QStringLiteral("Range"));
        if (start <= offset && offset < start + range)
            return true;
    }
    return false;
}

} // namespace Hwinfo_ns
