#pragma once
// The 16 × 16 swatch that shows a colour code in lists and editors, as plain
// pixels in the platform's BGR order, so that the data classes stay free of
// any GUI; a painter turns it into an image. Any thread.
#include <QtGlobal>

#include <array>

namespace Krd_ns {

class TColorSwatch
{
public:
    static constexpr int Size = 16;
    // Magenta in BGR order: the pixels that are not painted.
    static constexpr quint32 Transparent = 0xFF00FF;

    TColorSwatch();
    // The swatch of an ARGB colour: a darkened square with a light top-left and a dark
    // bottom-right edge on a transparent frame.
    static TColorSwatch Paint(quint32 argb);

    quint32 At(int x, int y) const { return m_pixels[size_t(y * Size + x)]; }

private:
    // Fills the rectangle from (left, top) up to, not including, (right, bottom).
    void Fill(int left, int top, int right, int bottom, quint32 colour);

    std::array<quint32, Size * Size> m_pixels;
};

} // namespace Krd_ns
