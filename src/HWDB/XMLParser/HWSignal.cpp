/*
 * Keeps a signal's four fields packed in one 32-bit word and owns the list of its channels.
 * ReadChannel fills a channel from XML and, unless StaticRange is set, moves the signal's Range to
 * fit it. HasChannelAt later uses that Range as an upper bound before it searches the channels.
 * The signal's own fields therefore have to be set before its channels are read.
 */
#include "HWSignal.h"

#include "HWInfoDefs.h"
#include "StringParser.h"
#include "XMLImport.h"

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
    // All four properties share m_signal, each with its start bit and width. Range 48, StaticRange
    // 1, IOFlag 0 and Type 2 give 48 + 16384 + 131072 = 147504. Range has 14 bits, so 16383 is the
    // largest value it can hold.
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
    // The block calls work on a separate pointer, so filter is still the caller's own when its
    // flags are tested and the channels are streamed.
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
        // The sum is formed in 64 bits, so a large Offset cannot wrap round. A channel with Offset
        // 5 and Range 2 starts at 4 and covers 4 and 5, but not 6.
        const quint64 range = channel->GetPropUInt32(QStringLiteral("Range"));
        if (start <= offset && offset < start + range)
            return true;
    }
    return false;
}

IHWInfo* THWSignal::ReadChannel(const QDomElement& element)
{
    IBlockObject* created = m_channels.InsertNew(BO_END_POS);
    auto* channel = dynamic_cast<THWInfo*>(created);
    if (!channel) {
        // An object of another type is taken out again, so a failed read leaves no half-made entry
        // in the list.
        if (created)
            m_channels.Delete(created);
        return nullptr;
    }
    channel->SetID(m_channels.GetHighestUniqueID(1, MaxChannelID), sidNormal);
    const auto number = [&](const char* name, qint32 fallback, const char* nameSpace = "") {
        return TXMLImport::GetAttrInt(element, QString::fromLatin1(name), fallback, this,
                                      QString::fromLatin1(nameSpace));
    };
    channel->SetPropText(QStringLiteral("Label"),
                         TXMLImport::GetAttrString(element, QStringLiteral("Name"), this));
    // The direction flag is copied from the signal, not read from the element; changing it on the
    // signal later does not reach channels already read.
    channel->SetPropUInt32(QStringLiteral("IOFlag"), GetPropUInt32(QStringLiteral("IOFlag")));
    channel->SetPropInt32(QStringLiteral("Offset"), number("Offset", HWNotSet));
    channel->SetPropInt32(QStringLiteral("Format"), number("Format", HWNotSet, "AudioFormat"));
    channel->SetPropInt32(QStringLiteral("IOType"), number("Type", 0, "IOType"));
    channel->SetPropInt32(QStringLiteral("Assoc"), number("Assoc", 0));
    channel->SetPropInt32(QStringLiteral("Range"), number("Range", 2));
    channel->SetPropInt32(QStringLiteral("Headroom"), number("Headroom", -9));
    channel->SetPropInt32(QStringLiteral("MaxLevel"), number("MaxLevel", 18));
    channel->SetPropInt32(QStringLiteral("ChGroup"), number("chgroup", 0));
    // Options run after the attributes are stored and before the range is worked out, so an Offset
    // or Range they write is the one used below.
    const QString options = TXMLImport::GetAttrString(element, QStringLiteral("Options"), this);
    if (!options.isEmpty())
        TStringParser::Evaluate(channel, options, QString(), 0, TAssignPolicy::Write);

    // Unless given explicitly, the signal's range ends with the aligned block
    // that holds the channel read last; a channel without range sets none.
    if (!GetPropUInt32(QStringLiteral("StaticRange"))) {
        const quint16 offset = quint16(channel->GetPropUInt32(QStringLiteral("Offset")));
        // A zero range must skip the next step, which divides by it. With offset 6 and range 4 the
        // result is 6 + 4 - 2 = 8, the end of the block 4 to 7.
        const quint16 range = quint16(channel->GetPropUInt32(QStringLiteral("Range")));
        if (range)
            SetPropUInt32(QStringLiteral("Range"), quint16(offset + range - offset % range));
    }
    return channel;
}

} // namespace Hwinfo_ns
