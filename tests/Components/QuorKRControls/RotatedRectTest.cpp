// A rectangle with an angle is drawn turned about its rotation centre; its hit area stays the
// rectangle as written.
#include "TQuorUnitPainter.h"

#include "PainterTestSupport.h"
#include "TUPCellAction.h"

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

TEST(PainterRotatedRect, TurnsAboutItsCentreAndKeepsItsHitArea)
{
    // A 100 × 20 bar at (20, 30); turned by 90° about its middle (70, 40) it stands from
    // (60, -10) to (80, 90). One diagram unit per pixel.
    const struct
    {
        float angle;
        QPoint inside;
        QPoint outside;
    } cases[] = {{0, {110, 40}, {70, 80}},
                 {90, {70, 80}, {110, 40}},
                 {-90, {70, 80}, {110, 40}},
                 {180, {110, 40}, {70, 80}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        TQuorUnitPainter painter;
        PlainPainter(painter, nullptr, 0x00FFFFFF);
        TPaintCmd bar = MakeCmd(TPaintCmd::pcRect, TUnitItemIdent(0, 3), 20, 30, 100, 20);
        bar.BColor = 0xFF0000FF;
        bar.Angle = c.angle;
        bar.RotationCentre = QPointF(70, 40);
        painter.MainStorage().AddCmd(0, bar, true);
        painter.SetRegisterAction(true);
        CanvasRenderer renderer;
        painter.Render(&renderer);
        EXPECT_EQ(renderer.image.pixel(c.inside), 0xFF0000FFu);
        EXPECT_EQ(renderer.image.pixel(c.outside), 0xFFFFFFFFu);
        ASSERT_FALSE(painter.CellActions().empty());
        EXPECT_EQ(painter.CellActions().front().Rect, QRect(20, 30, 100, 20));
    }
}

} // namespace
