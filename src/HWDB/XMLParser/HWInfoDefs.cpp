/*
 * Derives the database's 32-bit name IDs: the name is normalised first, then hashed, so spellings
 * differing in case or leading "$" share an ID.
 */
#include "HWInfoDefs.h"

#include "StreamCRC.h"

namespace Hwinfo_ns {

// "$$Ab$c" becomes "AB$C".
QString HWNormaliseName(const QString& name)
{
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == QLatin1Char('$'))
        ++start;
    return name.mid(start).toUpper();
}

quint32 HWUtf16Crc32(const QString& text)
{
    return Bo_ns::Utf16CRC32(text);
}

quint32 HWStrToID(const QString& name)
{
    return HWUtf16Crc32(HWNormaliseName(name));
}

QString HWUnknownHashText(quint32 id)
{
    return QStringLiteral("Unknown String Hash: ") +
           QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace Hwinfo_ns
