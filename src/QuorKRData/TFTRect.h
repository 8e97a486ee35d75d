#pragma once
// A rectangle on the cell grid of a TFT view.
#include <QtGlobal>

namespace Krd_ns {

// A rectangle of grid cells: left and top inclusive, right and bottom exclusive.
struct TTFTRect
{
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;

    qint32 Width() const { return Right - Left; }
    qint32 Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(qint32 x, qint32 y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    bool operator==(const TTFTRect&) const = default;
};

} // namespace Krd_ns
