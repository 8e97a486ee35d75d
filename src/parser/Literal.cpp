/*
 * Holds a number fixed at construction, so evaluation succeeds whatever the object, context or
 * flags. Printing repeats the source text instead of the value: "0x10" stays "0x10". ConvertNumber
 * is static and turns a digit run into a number without needing a node.
 */
#include "Literal.h"

#include "ListObject.h"
#include "ParserBuffer.h"
#include "ParserChars.h"
#include "QuorPropertyData.h"

namespace Quorparser {

TLiteral::TLiteral(IQuorParserBase* parent, const char16_t* text, int length, qint32 value)
    : TExpressionBase(parent, text, length, nkLiteral), m_value(value)
{
}

quint8 TLiteral::Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass*, const QString&, quint32)
{
    value = int(m_value);
    return psSuccess;
}

int TLiteral::CollectReferences(Bo_ns::TObjectsList* list, quint32 mask)
{
    if (!list || !(mask & kmNumber))
        return 0;
    list->Add(Bo_ns::TListObject(m_value, GetText(), nkLiteral));
    return 1;
}

int TLiteral::Format(TParserBuffer& out, Bo_ns::IQuorClass*, const QString&, quint32)
{
    return FormatOwnText(out);
}

qint32 TLiteral::ConvertNumber(QStringView run)
{
    // A bare "0x" is too short for this and fails in the decimal branch at its "x".
    const bool hex = run.size() > 2 && run[0] == u'0' && (run[1] == u'x' || run[1] == u'X');
    quint64 value = 0;
    if (hex) {
        int significant = 0;
        for (qsizetype i = 2; i < run.size(); ++i) {
            const char16_t c = run[i].unicode();
            if (!chars::IsHexDigit(c))
                return qint32(kBadNumber);
            const int digit = chars::IsDigit(c) ? c - u'0' : (c | 0x20) - u'a' + 10;
            // Leading zeros do not count, so 16 significant digits fill the 64 bits exactly and
            // the shift never drops a set bit.
            if (significant || digit)
                ++significant;
            if (significant > 16)
                return qint32(kBadNumber);
            value = (value << 4) | quint64(digit);
        }
    } else {
        // Without this test the loop would turn an empty run into 0.
        if (run.isEmpty())
            return qint32(kBadNumber);
        for (QChar ch : run) {
            const char16_t c = ch.unicode();
            if (!chars::IsDigit(c))
                return qint32(kBadNumber);
            value = value * 10 + quint64(c - u'0');
            if (value > quint64(INT64_MAX))
                return qint32(kBadNumber);
        }
    }
    // Bit 31 becomes the sign and higher bits drop out: "0xFFFFFFFF" gives -1, "4294967296" gives
    // 0.
    return qint32(quint32(value));
}

} // namespace Quorparser
