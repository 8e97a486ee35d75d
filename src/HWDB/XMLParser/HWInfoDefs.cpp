#include "HWInfoDefs.h"

#include "BBaseStringIntf.h"
#include "Crc32.h"

#include <QByteArray>

namespace Hwinfo_ns {

QString HWNormaliseName(const QString& name)
{
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == QLatin1Char('$'))
        ++start;
    return name.mid(start).toUpper();
}

quint32 HWUtf16Crc32(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    Bo_ns::PutWideChars(text, text.size(), reinterpret_cast<quint8*>(bytes.data()));
    return Crc32Buffer(bytes.constData(), size_t(bytes.size()));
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
