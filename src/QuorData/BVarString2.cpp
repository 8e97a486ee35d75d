#include "BVarString2.h"
#include "CachedCast.h"
#include "DataCoreRevision.h"

#include "BlockFilter.h"
#include "IBlockObject.h"
#include "BlockObjectLinks.h"
#include "CharFilter.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"
#include "QuorPropertySource.h"
#include "QuorVarStringDef.h"

#include "Windows1252.h"

#include <QtEndian>

namespace Bo_ns {

const TQuorClassID TBVarString2::ClassID{0x710645F4, 0x780E, 0x40BD, 0xB0, 0xAC, 0xA8, 0x8A, 0x98, 0x21, 0x15, 0xE2};

namespace {

// The longest prefix of the encoded `bytes` that fits `maxBytes`, never
// splitting a character (nor a surrogate pair).
QByteArray cutWithin(const QByteArray &bytes, qsizetype maxBytes, bool utf8, bool &cut)
{
    cut = bytes.size() > maxBytes;
    if (!cut)
        return bytes;
    if (!utf8)
        return bytes.left(maxBytes);
    qsizetype end = maxBytes;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (quint8(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

// Characters that fit: a surrogate pair is kept whole or dropped whole.
qsizetype wideCount(const QString &text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text.size();
    qsizetype count = maxChars;
    if (count > 0 && text.at(count - 1).isHighSurrogate())
        --count;
    return count;
}

void traceCut(const QString &text, qsizetype kept)
{
    internal::Trace(bmWarning, platform::WideFormat::sprintf(
                                   u"TBVarString2: text of %d characters cut to %d to fit its length field",
                                   int(text.size()), int(kept)));
}

} // namespace

IQuorClass *TBVarString2::Create(IBlockObject *parent, TQuorClassInfo *&info)
{
    if (!info)
        return new TBVarString2(parent);
    return new TBVarString2(parent, info);
}

TBVarString2::TBVarString2(IBlockObject *owner, TQuorClassInfo *&info) : IQuorClass(info), m_owner(owner)
{
    TQuorClassInfo *own = GetClassInfo();
    own->SetClassID(&ClassID);
    const TQuorVarParam &params = own->GetParams();
    if (params.Count() > 0)
        m_text = params[0].AsText();
    if (params.Count() > 1)
        m_maxLength = quint16(quint32(params[1]));
    if (params.Count() > 2)
        m_options = quint32(params[2]);
    if (params.Count() > 3)
        m_filter = static_cast<const ICharFilter *>(params[3].GetPointer());
}

TBVarString2::TBVarString2(IBlockObject *owner) : IQuorClass(&ClassID), m_owner(owner) {}

TBVarString2::TBVarString2(IBlockObject *owner, quint16 maxLength, const QString &text, quint32 options,
                           const ICharFilter *filter)
    : IQuorClass(&ClassID), m_filter(filter), m_maxLength(maxLength), m_options(options), m_owner(owner),
      m_text(text)
{
}

TBVarString2::TBVarString2(IBlockObject *owner, quint16 maxLength, const char16_t *text, quint32 options,
                           const ICharFilter *filter)
    : TBVarString2(owner, maxLength, text ? QString::fromUtf16(text) : QString(), options, filter)
{
}

TBVarString2::TBVarString2(const QString &text, quint16 maxLength, quint32 options)
    : TBVarString2(nullptr, maxLength, text, options, nullptr)
{
}

TBVarString2::TBVarString2(const TBVarString2 &other)
    : IQuorClass(other), IBlockValue(), TBBaseStringIntf(), m_filter(other.m_filter),
      m_maxLength(other.m_maxLength), m_options(other.m_options), m_owner(other.m_owner), m_text(other.m_text)
{
}

TBVarString2::~TBVarString2() = default;

TBVarString2 &TBVarString2::EmptyString()
{
    static TBVarString2 empty(nullptr);
    return empty;
}

const ICharFilter *TBVarString2::GetCharFilter() const
{
    return m_filter ? m_filter : CharsAllValid;
}

QString TBVarString2::GetTypeName() const
{
    return QStringLiteral("TBVarString2[%1]").arg(m_maxLength);
}

int TBVarString2::GetByteLimit(bool utf16) const
{
    int perCharacter = 1;
    if (utf16)
        perCharacter = 2;
    else if ((m_options & vsoUTF8) && !(m_options & vsoUTF8ByteLimit))
        perCharacter = 4;
    return std::min(perCharacter * int(m_maxLength), (m_options & vsoBigSize) ? 0xFFFF : 255);
}

namespace {

// Length of the UTF-8 sequence a lead byte starts.
int SequenceLength(quint8 lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

int CountSequences(const QByteArray &bytes)
{
    int count = 0;
    for (qsizetype i = 0; i < bytes.size(); i += SequenceLength(quint8(bytes[i])))
        ++count;
    return count;
}

} // namespace

bool TBVarString2::FitUtf8(QString &text, int characterLimit, int byteLimit)
{
    QByteArray bytes = text.toUtf8();
    int characters = CountSequences(bytes);
    bool removed = false;
    while (!bytes.isEmpty() && ((characterLimit >= 0 && characters > characterLimit) ||
                                (byteLimit >= 0 && bytes.size() > byteLimit))) {
        qsizetype lead = bytes.size() - 1;
        while (lead > 0 && (quint8(bytes[lead]) & 0xC0) == 0x80)
            --lead;
        bytes.truncate(lead);
        --characters;
        removed = true;
    }
    if (removed)
        text = QString::fromUtf8(bytes);
    return removed;
}

bool TBVarString2::Truncate()
{
    if (IsServerRevision() && (m_options & vsoUTF8))
        return FitUtf8(m_text, int(m_maxLength), GetByteLimit(false));
    const qsizetype before = m_text.size();
    if (m_text.size() > m_maxLength) {
        m_text.truncate(m_maxLength);
    } else {
        // Cut in place: every transfer of the text passes here, and a copy per pass of a text
        // that holds no NUL cost a reference count round trip and, shared, a detach.
        const qsizetype nul = m_text.indexOf(QChar(u'\0'));
        if (nul >= 0)
            m_text.truncate(nul);
    }
    return m_text.size() != before;
}

QString TBVarString2::GetText()
{
    Truncate();
    return m_text;
}

bool TBVarString2::SetText(const QString &text)
{
    if (text == m_text)
        return false;
    if (IsServerRevision() && (m_options & vsoUTF8)) {
        // The server's revision fits an assigned text with the byte limit
        // taken as its character limit (the limits stay those of its streams).
        const QString before = m_text;
        m_text = text;
        const bool cut = FitUtf8(m_text, GetByteLimit(false), -1);
        if (!cut && m_text == before)
            return false;
        Notify();
        return true;
    }
    const QString before = m_text;
    m_text = text;
    Truncate();
    if (m_text == before)
        return false;
    Notify();
    return true;
}

void TBVarString2::Clear()
{
    m_text.clear();
    Notify();
}

void TBVarString2::ClearValue()
{
    Clear();
}

void TBVarString2::Notify()
{
    if (m_options & vsoNotifyOnChange)
        internal::SendProjectDataChanged(CachedCast<IQuorClass>(m_owner));
}

bool TBVarString2::IsEqual(const IBlockValue *other) const
{
    const auto *s = dynamic_cast<const TBVarString2 *>(other);
    return s && s->m_text == m_text;
}

bool TBVarString2::Assign(IQuorClass *source)
{
    auto *s = dynamic_cast<TBVarString2 *>(source);
    return s ? SetText(s->m_text) : false;
}

bool TBVarString2::AssignFrom(TBVarString2 *other)
{
    return other ? SetText(other->GetText()) : false;
}

bool TBVarString2::ApplyText(QString &text)
{
    return SetText(text);
}

QString TBVarString2::AssignText(const QString &text)
{
    SetText(text);
    return m_text;
}

void TBVarString2::SetChars(const char16_t *chars, int count)
{
    if (!chars || count == 0 || count < -1)
        SetText(QString());
    else
        SetText(count == -1 ? QString::fromUtf16(chars) : QString::fromUtf16(chars, count));
}

void TBVarString2::SetAnsiChars(const char *chars, int count)
{
    SetText(chars && count > 0 ? platform::Windows1252::toUnicode(QByteArrayView(chars, count)) : QString());
}

QByteArray TBVarString2::GetAnsiText() const
{
    return platform::Windows1252::fromUnicode(m_text);
}

TBVarString2 &TBVarString2::operator=(const QString &text)
{
    SetText(text);
    return *this;
}

qint32 TBVarString2::GetInt()
{
    qint32 value = 0;
    return TextToInt32(m_text, value) ? value : NoIntValue;
}

bool TBVarString2::TryGetInt(qint32 &value)
{
    return TextToInt32(GetText(), value);
}

qint32 TBVarString2::EvaluateInt()
{
    qint32 value = 0;
    return internal::EvaluateIntExpression(GetText(), value) ? value : 0;
}

IQuorClass *TBVarString2::Clone()
{
    // The server's revision passes every option on; the shared core three of them.
    const quint32 options = IsServerRevision() ? m_options : m_options & (vsoFixedSize | vsoBigSize | vsoUTF8);
    TQuorVarStringDef definition(m_maxLength, options, m_filter);
    auto *info = new TQuorClassInfo(*GetClassInfo());
    info->GetParams() = TQuorVarParam(TQuorPropertyData(m_text));
    TQuorVarStringDef::DefineClassInfo(&definition, 0, nullptr, info);
    return GetQuorClassBroker()->CreateObject(&ClassID, nullptr, info, false);
}

QByteArray TBVarString2::Encode8Bit(const QString &text) const
{
    return (m_options & vsoUTF8) ? text.toUtf8() : platform::Windows1252::fromUnicode(text);
}

QString TBVarString2::Decode8Bit(QByteArrayView bytes) const
{
    return (m_options & vsoUTF8) ? QString::fromUtf8(bytes) : platform::Windows1252::toUnicode(bytes);
}

int TBVarString2::GetFixedSize(TBlockFilter *, bool wide)
{
    if (!(m_options & vsoFixedSize))
        return -1;
    return wide ? 2 * m_maxLength : m_maxLength;
}

quint8 *TBVarString2::BeginIO(TBlockFilter *filter, bool wide, bool &allocated, quint8 *buffer, int length)
{
    Truncate();
    const bool fixed = m_options & vsoFixedSize;
    const bool big = !fixed && (m_options & vsoBigSize);
    const bool writing = filter && filter->GetMode() == bfmWrite;

    // The buffer must hold the largest form this layout can carry: a stream's
    // count, not the maximum length, bounds what a read puts behind the prefix.
    qsizetype needed;
    if (fixed)
        needed = wide ? 2 * qsizetype(m_maxLength) : m_maxLength;
    else
        needed = big ? 2 + 0xFFFF : 1 + 0xFF;
    allocated = needed > length;
    quint8 *out = buffer;
    if (allocated) {
        m_ioBuffer = std::make_unique<quint8[]>(needed);
        out = m_ioBuffer.get();
    } else if (fixed || !writing) {
        // The filter's buffer comes cleared; the first maximum-length bytes of
        // the field are cleared again, not the 64 KiB a two-byte count could reach.
        // A counted field written needs none of it: only its count and the
        // bytes it counts leave the buffer, and both are put in below.
        const qsizetype prefix = fixed ? 0 : big ? 2 : 1;
        const qsizetype field = (wide ? 2 : 1) * qsizetype(m_maxLength);
        std::fill_n(out, qMin(needed, prefix + field), quint8(0));
    }
    if (!writing)
        return out;

    if (wide) {
        const qsizetype maxChars = fixed ? m_maxLength : big ? 32767 : 127;
        const qsizetype count = wideCount(m_text, maxChars);
        if (count < m_text.size() && !fixed)
            traceCut(m_text, count);
        quint8 *data = out + (fixed ? 0 : big ? 2 : 1);
        PutWideChars(m_text, count, data);
        if (big)
            qToBigEndian(quint16(2 * count), out);
        else if (!fixed)
            out[0] = quint8(2 * count);
        return out;
    }

    QString text = m_text;
    if (!text.isEmpty() && GetCharFilter()->FixText(text, QChar(u'_')))
        internal::Trace(bmInfo, platform::WideFormat::sprintf(u"Character Filter '%s' applied to String(%s), Original(%s)",
                                                              GetCharFilter()->GetName(), text, m_text));
    const bool utf8 = m_options & vsoUTF8;
    const qsizetype field = fixed ? m_maxLength : big ? 0xFFFF : 0xFF;
    bool cut = false;
    const QByteArray bytes = cutWithin(Encode8Bit(text), field, utf8, cut);
    if (cut)
        traceCut(text, Decode8Bit(bytes).size());
    quint8 *data = out + (fixed ? 0 : big ? 2 : 1);
    std::copy_n(reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size(), data);
    if (big) {
        // UTF-8 counts bytes; Windows-1252 counts characters, which is the same number.
        qToBigEndian(quint16(bytes.size()), out);
    } else if (!fixed) {
        out[0] = quint8(bytes.size());
    }
    return out;
}

void TBVarString2::EndIO(TBlockFilter *, bool wide, bool, bool valid, quint8 *bytes)
{
    if (valid && bytes) {
        const bool fixed = m_options & vsoFixedSize;
        const bool big = !fixed && (m_options & vsoBigSize);
        if (fixed) {
            m_text = wide ? GetWideChars(bytes, m_maxLength)
                          : Decode8Bit(QByteArrayView(bytes, m_maxLength));
        } else {
            // Truncate keeps the first maximum-length characters at most: a
            // count that claims more (a hostile one, or one whose bytes failed
            // to arrive behind it) is decoded only as far as it can matter.
            // One character more keeps the cut where it was; UTF-8 takes up
            // to four bytes a character.
            const qsizetype keep = qsizetype(m_maxLength) + 1;
            const qsizetype count = big ? qFromBigEndian<quint16>(bytes) : bytes[0];
            const quint8 *data = bytes + (big ? 2 : 1);
            if (wide)
                m_text = GetWideChars(data, qMin(big ? count / 2 : qMin<qsizetype>(count / 2, 127), keep));
            else
                m_text = Decode8Bit(QByteArrayView(data, qMin(count, (m_options & vsoUTF8) ? 4 * keep + 4 : keep)));
        }
    }
    m_ioBuffer.reset();
    Truncate();
}

} // namespace Bo_ns
