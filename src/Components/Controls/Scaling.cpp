/*
 * Scales stored edges, not the size: left 0 and right 9 times 1.5 give 0 and 13, so width 10
 * becomes 14.
 */
#include "Scaling.h"

#include <cmath>

namespace Quorpaint_ns {

QRect ScaleRect(const QRect& rect, float factor)
{
    auto scale = [factor](int v) { return int(std::trunc(double(v) * double(factor))); };
    QRect scaled;
    scaled.setCoords(scale(rect.left()), scale(rect.top()), scale(rect.right()), scale(rect.bottom()));
    return scaled;
}

} // namespace Quorpaint_ns
