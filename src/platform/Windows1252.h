#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

namespace platform {

// The 8-bit code page of block files and passwords, never the locale's. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value,
// so every byte string survives a round trip.
class Windows1252
{
public:
    // Unicode code point of each byte.
    static const std::array<char16_t, 256> &table();

    static QString toUnicode(QByteArrayView bytes);
    // Characters without a byte in the code page become `replacement`.
    static QByteArray fromUnicode(QStringView text, char replacement = '?');
    // True when every character of `text` has a byte in the code page.
    static bool canEncode(QStringView text);
};

} // namespace platform
