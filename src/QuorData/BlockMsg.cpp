/*
 * Streams, stores and formats one state message, with IsServerRevision() asked anew in each step
 * to choose between three values with shortened text and four values with details.
 */
#include "BlockMsg.h"

#include "BlockFilter.h"
#include "DataCoreRevision.h"

namespace Bo_ns {

const TQuorClassID BlockMsgClassID("{E44B3784-321E-4405-990B-C29DA2D65C20}");

TBlockMsg::TBlockMsg(IBlockObject* parent) : IQuorClass(&BlockMsgClassID), TBlockObject(parent) {}

qint16 TBlockMsg::DoIOObject(TBlockFilter* filter)
{
    // The filter works on a 32-bit variable, so the state passes through a local and back; only
    // its low 16 bits survive.
    qint32 state = m_ioState;
    filter->DoIOInt32(u"IOState", state);
    m_ioState = qint16(state);
    filter->DoIOValue(u"Text", &m_text);
    const qint16 status = filter->DoIOValue(u"Context", &m_context);
    if (!IsServerRevision()) {
        // The filter fills m_text directly, bypassing SetText, so the limit is applied here: 130
        // characters become 100.
        SetText(GetMsgText());
        return status;
    }
    return filter->DoIOValue(u"Details", &m_details);
}

void TBlockMsg::SetText(const QString& text)
{
    m_text = IsServerRevision() ? text : text.left(kSharedTextLength);
}

QString TBlockMsg::GetText() const
{
    // One multi-argument arg(): a context holding "%2" must not take the state's place.
    if (!IsServerRevision())
        return QStringLiteral("%1 %2 (%3)").arg(GetContext(), QString::number(m_ioState), GetMsgText());
    const QString details = GetDetails();
    return QStringLiteral("%1 %2 (%3)\n\nDetails:\n\n%4")
        .arg(GetContext(), QString::number(m_ioState), GetMsgText(),
             details.isEmpty() ? QStringLiteral("(no further information)") : details);
}

IQuorClass* TBlockMsg::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    // A parent that is no TBlockObject casts to null, giving a message without a parent.
    return new TBlockMsg(dynamic_cast<TBlockObject*>(parent));
}

} // namespace Bo_ns
