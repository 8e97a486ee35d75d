/*
 * Paints a bevelled square into a fixed pixel array: Paint starts from an all-transparent swatch
 * and lays clipped rectangles over each other with Fill.
 */
#include "ColorSwatch.h"

#include "PaintHelpers.h"

#include <algorithm>

namespace Krd_ns {

TColorSwatch::TColorSwatch()
{
    m_pixels.fill(Transparent);
}

void TColorSwatch::Fill(int left, int top, int right, int bottom, quint32 colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, Size);
    bottom = std::min(bottom, Size);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            m_pixels[size_t(y * Size + x)] = colour;
}

TColorSwatch TColorSwatch::Paint(quint32 argb)
{
    const quint32 c = SwapRedBlue(argb);
    TColorSwatch swatch;
    swatch.Fill(1, 1, 15, 15, LightenColor(c, -10));
    // Lines stop short of their end point: (15,1)-(15,16) paints x 15, y 1..15.
    const quint32 dark = LightenColor(c, -30);
    swatch.Fill(15, 1, 16, 16, dark);
    swatch.Fill(1, 15, 16, 16, dark);
    // The light edges come last and win the shared corners: (15,1) and (1,15) end up light, while
    // row 0 and column 0 stay transparent.
    const quint32 light = LightenColor(c, 20);
    swatch.Fill(1, 1, 2, 16, light);
    swatch.Fill(1, 1, 16, 2, light);
    return swatch;
}

} // namespace Krd_ns
