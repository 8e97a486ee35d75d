#pragma once
// A point where a connector or a net connection meets its line: filled by the drawing of its
// command, read by the hit test.
#include <QPoint>
#include <QPointF>

namespace Krd_ns {

struct TUPConnectionPoint
{
    // Not used by this program; kept for the record's shape.
    QPoint Point;
    // Degrees; the negated angle of the command.
    float Angle = 0.0f;
    quint32 Reserved = 0;
    // Pixels, through the pass's transform.
    QPointF ScreenPos;
    // Diagram units.
    QPointF DiagramPos;
};

} // namespace Krd_ns
