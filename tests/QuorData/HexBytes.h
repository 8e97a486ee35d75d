#pragma once
// Hand-made byte fixtures written as hexadecimal digits; blanks between
// groups are only for the reader.
#include <QByteArray>

inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
