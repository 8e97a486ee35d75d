#include "Colortools.h"

#include <array>
#include <atomic>
#include <cmath>

namespace Quorpaint_ns {

namespace {

std::atomic<TSystemColorSource> g_systemColors{nullptr};

constexpr quint32 Black = 0xFF000000;

constexpr std::array<quint32, 32> ColorCodes = {
    0,          0xFFFFD900, 0xFFFF3F3F, 0xFFFF8000, 0xFF00FF00, 0xFF3080FF, 0xFFC0C8D0, 0xFF809191,
    Black,      0xFF00FFFF, 0xFFFF0080, Black,      Black,      Black,      Black,      0xFFFFFFFF,
    0x00C9D0D4, 0x005C646D, 0x00C9D0D4, 0x00AFB2B2, 0x005C646D, 0x006D757E, Black,      0x00BD0096,
    0x00B52423, 0x00FF8714, 0x00E5C239, 0x002F9A31, 0x00144684, 0x001F8ECC, 0x006D757E, 0x00EEF1F2,
};

quint32 ScaleByte(quint32 c, double percent)
{
    if (c == 0)
        c = 1;
    const double v = double(c) * (percent * 0.01 + 1.0);
    if (v > 255.0)
        return 255;
    // Darkening past black stops at 0 rather than wrapping.
    return v <= 0.0 ? 0 : quint32(std::trunc(v));
}

quint32 ScaleLowBytes(quint32 value, double percent)
{
    quint32 result = 0;
    for (int shift = 0; shift < 24; shift += 8)
        result |= ScaleByte((value >> shift) & 0xFF, percent) << shift;
    return result;
}

} // namespace

void SetSystemColorSource(TSystemColorSource source)
{
    g_systemColors.store(source);
}

quint32 ColorToRGB(TColor colour)
{
    if (!IsSystemColor(colour))
        return quint32(colour) & 0xFFFFFF;
    const TSystemColorSource source = g_systemColors.load();
    return source ? source(int(quint32(colour) & 0xFF)) & 0xFFFFFF : 0;
}

TColor LightenColor(TColor colour, double percent)
{
    return TColor(ScaleLowBytes(ColorToRGB(colour), percent));
}

quint32 LightenARGB(quint32 value, double percent)
{
    if ((value & 0xFFFFFF) == 0)
        value |= 0x010101;
    return (value & 0xFF000000) | ScaleLowBytes(value, percent);
}

int ColorBrightness(TColor colour)
{
    const quint32 rgb = ColorToRGB(colour);
    return int(std::trunc(0.31 * (rgb & 0xFF) + 0.59 * ((rgb >> 8) & 0xFF) + 0.1 * ((rgb >> 16) & 0xFF)));
}

bool IsBrightColor(TColor colour, int threshold)
{
    return threshold < ColorBrightness(colour);
}

quint32 ColorToARGB(TColor colour)
{
    return 0xFF000000 | SwapRedBlue(ColorToRGB(colour));
}

quint32 SwapRedBlue(quint32 value)
{
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

quint32 SetAlpha(quint32 value, quint8 alpha)
{
    return (quint32(alpha) << 24) | (value & 0xFFFFFF);
}

quint32 BlendARGB(quint32 first, quint32 second, int weight)
{
    quint32 result = second & 0xFF;
    for (int shift = 8; shift < 32; shift += 8) {
        const int a = int((first >> shift) & 0xFF);
        const int b = int((second >> shift) & 0xFF);
        // C++ division rounds toward zero, as the blend wants.
        const int v = a - ((a - b) * weight) / 256;
        result |= (quint32(v) & 0xFF) << shift;
    }
    return result;
}

quint32 ColorCodeToARGB(quint32 code, quint32 defaultColor)
{
    code &= 0x1F;
    return code == 0 ? defaultColor : ColorCodes[code];
}

} // namespace Quorpaint_ns
