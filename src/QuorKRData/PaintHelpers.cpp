#include "PaintHelpers.h"

#include <algorithm>
#include <array>

namespace Krd_ns {

namespace {

constexpr quint32 Black = 0xFF000000;

// Indexed by the low 5 bits. The TFT colours 16-31 carry no alpha here.
constexpr std::array<quint32, 32> KeyColors = {
    0,          0xFFFFD900, 0xFFFF3F3F, 0xFFFF8000, 0xFF00FF00, 0xFF3080FF, 0xFFC0C8D0, 0xFF809191,
    Black,      0xFF00FFFF, 0xFFFF0080, Black,      Black,      Black,      Black,      0xFFFFFFFF,
    0x00C9D0D4, 0x005C646D, 0x00C9D0D4, 0x00AFB2B2, 0x005C646D, 0x006D757E, Black,      0x00BD0096,
    0x00B52423, 0x00FF8714, 0x00E5C239, 0x002F9A31, 0x00144684, 0x001F8ECC, 0x006D757E, 0x00EEF1F2,
};

} // namespace

quint32 GetKeyColor(quint32 index, quint32 defaultColor)
{
    index &= 0x1F;
    return index == 0 ? defaultColor : KeyColors[index];
}

quint32 LightenColor(quint32 colour, int percent)
{
    quint32 result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        qint64 c = (colour >> shift) & 0xFF;
        if (c == 0)
            c = 1;
        // Integer arithmetic keeps the cut exact: 200 darkened by 10 % is 180, never 179.
        const qint64 scaled = std::clamp<qint64>(c * (100 + percent) / 100, 0, 255);
        result |= quint32(scaled) << shift;
    }
    return result;
}

quint32 SwapRedBlue(quint32 colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace Krd_ns
