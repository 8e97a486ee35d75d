#include "TextEncoding.h"

#include <QSysInfo>

namespace platform {

QByteArray EncodingPreamble(QStringConverter::Encoding encoding)
{
    const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    switch (encoding) {
    case QStringConverter::Utf8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case QStringConverter::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case QStringConverter::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case QStringConverter::Utf16:
        return little ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    case QStringConverter::Utf32LE:
        return QByteArray("\xFF\xFE\0\0", 4);
    case QStringConverter::Utf32BE:
        return QByteArray("\0\0\xFE\xFF", 4);
    case QStringConverter::Utf32:
        return little ? QByteArray("\xFF\xFE\0\0", 4) : QByteArray("\0\0\xFE\xFF", 4);
    default:
        return {};
    }
}

} // namespace platform
