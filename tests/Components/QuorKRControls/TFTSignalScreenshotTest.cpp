// A person's look at the drawings of a meter, a clock and a button list beside a button: a master
// view of the seed database's network device drawn by the program's own rendering library. The
// designer draws the view; the meter, clock and list elements then take their settings from the
// signal drawings. Saved as a PNG in the working folder; never compared with a stored image.
#include "TQuorServiceOpenGL.h"
#include "TTFTConfigCtrl.h"
#include "TTFTControlGLDrawer.h"
#include "TTFTControlSignalDrawer.h"

#include "TFTDrawingService.h"
#include "TFTFixture.h"
#include "TestSupport.h"

#include "QuorAppComponents.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"
#include "TQuorBaseControlRenderGL.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using TFTSignalScreenshot = krtest::TFTTest;

TEST_F(TFTSignalScreenshot, ShowsAMeterAClockAndAButtonListBesideAButton)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    Quorapp::TQuorAppBase app;
    krtest::TFTDrawingService drawing(app);
    ASSERT_TRUE(drawing.registered);

    Krd_ns::TTFTView* view = NewView(1); // master: 96 × 54 cells
    ASSERT_NE(view, nullptr);
    Krd_ns::TTFTControl* button = NewControl(view, 2, {2, 2, 26, 14});
    Krd_ns::TTFTControl* meter = NewControl(view, 4, {2, 18, 16, 52});
    Krd_ns::TTFTControl* clock = NewControl(view, 3, {20, 12, 60, 52});
    Krd_ns::TTFTControl* list = NewControl(view, 24, {62, 2, 94, 52});
    ASSERT_TRUE(button && meter && clock && list);
    meter->SetPropText(QStringLiteral("label"), QStringLiteral("PGM"));
    list->SetPropUInt8(QStringLiteral("buttonwidth"), 14);
    list->SetPropUInt8(QStringLiteral("buttonheight"), 8);
    list->SetPropUInt8(QStringLiteral("SpaceX"), 1);
    list->SetPropUInt8(QStringLiteral("SpaceY"), 1);
    list->SetPropUInt8(QStringLiteral("buttoncount_x"), 2);
    list->SetPropUInt8(QStringLiteral("buttoncount_Y"), 4);

    TTFTConfigCtrlEnvironment environment;
    environment.App = &app;
    environment.Threaded = false; // each frame drawn here, so the signal drawings join it
    environment.Render.SleepMs = [](int64_t) {};
    environment.Render.NowMs = [] { return int64_t(0); };
    {
        TTFTConfigCtrl designer(nullptr, environment);
        designer.setObjectName(QStringLiteral("tftSignalDrawers"));
        designer.SetView(view);
        designer.SetZoom(2.0);
        designer.resize(96 * 8, 54 * 8);
        designer.show();
        pumpFor(200);
        ASSERT_NE(designer.GetRenderer(), nullptr);
        designer.GetRenderer()->DoRender();
        TTFTControlGLDrawer* drawer = designer.GetDrawer();
        ASSERT_NE(drawer, nullptr);
        // Ten past ten: the clock's hands stand apart.
        TTFTControlSignalDrawer signalDrawer(
            *drawer, [] { return QDateTime(QDate(2026, 12, 20), QTime(10, 10, 30)); });
        for (Krd_ns::TTFTControl* control : {meter, clock, list}) {
            uint32_t mode = 0;
            Quorkrgl::TGLElemInfo* record = nullptr;
            ASSERT_TRUE(
                signalDrawer.Draw(control->GetElemType(), control, control->GetRect(2), mode, record));
            ASSERT_NE(record, nullptr);
        }
        designer.GetRenderer()->DoRender();
        designer.Repaint();
        pumpFor(300);
        const QImage shot = designer.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral("tft-signal-drawers.png")));
        const QRgb first = shot.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < shot.height() && !varied; y += 4)
            for (int x = 0; x < shot.width() && !varied; x += 4)
                varied = shot.pixel(x, y) != first;
        EXPECT_TRUE(varied) << "something was drawn";
    }
}

} // namespace
