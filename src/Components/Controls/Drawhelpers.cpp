#include "Drawhelpers.h"

#include <cmath>
#include <numbers>

namespace Quorpaint_ns {

namespace {

double Radians(float degrees)
{
    return double(degrees) * std::numbers::pi / 180.0;
}

} // namespace

bool PointOnCircle(QPoint centre, float angle, quint32 radius, QPoint& point)
{
    const double a = Radians(angle);
    point = QPoint(int(std::trunc(centre.x() + double(radius) * std::cos(a))),
                   int(std::trunc(centre.y() - double(radius) * std::sin(a))));
    return true;
}

bool PointOnCircleF(QPointF centre, float angle, float radius, QPointF& point)
{
    const double a = Radians(angle);
    point = QPointF(centre.x() + double(radius) * std::cos(a), centre.y() - double(radius) * std::sin(a));
    return true;
}

} // namespace Quorpaint_ns
