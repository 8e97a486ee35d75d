#pragma once
#include <QRect>

namespace Quorpaint_ns {

// Each of the four edges (left, top, right, bottom as stored) times the factor, cut.
QRect ScaleRect(const QRect& rect, float factor);

} // namespace Quorpaint_ns
