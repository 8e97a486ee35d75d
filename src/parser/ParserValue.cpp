/*
 * Reads 32-bit numbers out of typed property values, stores them back and translates property
 * write results into WriteStatus codes. A qint32 carries unsigned values as the same bits, so the
 * type tag that StoreNumber checks decides how those bits are read later.
 */
#include "ParserValue.h"

#include "IQuorPropertyManager.h"
#include "QuorMProperty.h"
#include "QuorPropertyData.h"

namespace Quorparser::value {

using Bo_ns::TQuorPropertyData;

bool IsInteger(quint16 type)
{
    // Integers of 8, 16 and 32 bits; a truth value is no number here.
    return TQuorPropertyData::IsIntegralType(type) && type != TQuorPropertyData::VT_BOOL;
}

bool IsText(const TQuorPropertyData& value)
{
    return value.IsText();
}

bool NumberOf(const TQuorPropertyData& value, qint32& number)
{
    // Truth values are not filtered out here, unlike in IsInteger.
    if (TQuorPropertyData::IsIntegralType(value.GetType())) {
        number = int(value);
        return true;
    }
    if (!IsText(value))
        return false;
    QString text = value.AsText().trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text = text.mid(1);
    }
    bool ok = false;
    qint64 parsed = 0;
    // The sign is already cut off, so "-0x10" gives -16. An empty text, or a second sign as in
    // "--5", matches neither branch and leaves ok false.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        parsed = qint64(text.mid(2).toUInt(&ok, 16));
    else if (!text.isEmpty() && text[0].isDigit())
        parsed = text.toLongLong(&ok, 10);
    if (!ok || parsed > 0xFFFFFFFFLL)
        return false;
    // Keeps the low 32 bits: "4294967295" and "-1" both give -1.
    number = qint32(quint32(quint64(negative ? -parsed : parsed)));
    return true;
}

qint32 NumberOr(const TQuorPropertyData& value, qint32 fallback)
{
    qint32 number = 0;
    return NumberOf(value, number) ? number : fallback;
}

void StoreNumber(TQuorPropertyData& value, qint32 number)
{
    if (value.GetType() == TQuorPropertyData::VT_UI4)
        value = quint32(number);
    else
        value = int(number);
}

int WriteProperty(Bo_ns::IQuorPropertyManager* manager, const QString& name, const TQuorPropertyData& value)
{
    const int result = manager->SetPropertyValue(name, value);
    // Results not listed here pass through unchanged, so 0 or more still means success.
    switch (result) {
    case -1:
        return wsNoField;
    case Bo_ns::TQuorMProperty::pwReadOnly:
        return wsReadOnly;
    case Bo_ns::TQuorMProperty::pwDoesNotFit:
        return wsOutOfRange;
    default:
        return result;
    }
}

} // namespace Quorparser::value
