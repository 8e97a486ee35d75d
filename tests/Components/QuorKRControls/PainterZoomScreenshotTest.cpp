// A person's look at the unit painter while zooming: the seed database's painter module zoomed
// past the window (both scroll bars shown) and a zoom rectangle being dragged over the strips
// (nothing is selectable meanwhile, so no selection shows). Saved as a PNG in the working
// folder; never compared with a stored image.
#include "TQuorUnitPainter.h"

#include "SeedDatabaseFixture.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

class UnitPainterZoomScreenshot : public krtest::SeedProjectTest
{
};

TEST_F(UnitPainterZoomScreenshot, ShowsAZoomRectangleAndTheScrollBars)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    Hwinfo_ns::IHWPartInfo* module = db->GetPartInfo(125);
    ASSERT_TRUE(module);
    // The scroll bars live in a parent window.
    QWidget window;
    window.resize(640, 480);
    auto* painter = new TQuorUnitPainter(&window);
    painter->setObjectName(QStringLiteral("upSeedModuleZoom"));
    painter->SetBackgroundColor(0x00E0E0E0);
    painter->setGeometry(0, 0, 640, 480);
    painter->SetDataBase(db.get());
    ASSERT_TRUE(painter->SetPartView(module, true, QPoint(0, 0), 1.0f, 1));
    painter->AfterConstruction();
    window.show();
    pumpFor(200);

    // Zoomed in past the window: the view scrolls.
    painter->SetCenterViewOn(false);
    painter->SetZoom(painter->GetZoom() * 1.8f);
    painter->SetViewPosition(QPoint(0, 0));
    pumpFor(300);
    EXPECT_TRUE(painter->HorzScrollBar()->isVisible());

    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held,
                           Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(at), painter->mapToGlobal(QPointF(at)), Qt::LeftButton, held, keys);
        QCoreApplication::sendEvent(painter, &event);
    };
    // A zoom rectangle being dragged.
    painter->SetEnabledPainterMode(upeZoomClipRect, true);
    painter->SetZoomClipOn(true);
    mouse(QEvent::MouseButtonPress, QPoint(200, 330), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(560, 440), Qt::LeftButton);
    ASSERT_TRUE(painter->ZoomBand());
    pumpFor(300);
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral("unitpainter-zoom-rectangle.png")));
    mouse(QEvent::MouseButtonRelease, QPoint(560, 440), Qt::NoButton);
    EXPECT_EQ(painter->ZoomBand(), nullptr);
}

} // namespace
