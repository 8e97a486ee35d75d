#pragma once
// Points on a circle for the drawn controls. Angles are degrees counter-clockwise
// from the positive x axis as seen on the screen, whose y axis points down.
#include <QPoint>
#include <QPointF>

namespace Quorpaint_ns {

// Coordinates cut toward zero; always true.
bool PointOnCircle(QPoint centre, float angle, quint32 radius, QPoint& point);
bool PointOnCircleF(QPointF centre, float angle, float radius, QPointF& point);

} // namespace Quorpaint_ns
