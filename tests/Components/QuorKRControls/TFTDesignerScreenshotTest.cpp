// A person's look at the TFT view designer: a master view of the seed database's network device
// with a label, a button and a meter, the button selected, drawn by the program's own rendering
// library through the rendering service. Saved as a PNG in the working folder; never compared
// with a stored image.
#include "TQuorServiceOpenGL.h"
#include "TTFTConfigCtrl.h"

#include "TFTFixture.h"
#include "TestSupport.h"

#include "QuorAppComponents.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using TFTDesignerScreenshot = krtest::TFTTest;

TEST_F(TFTDesignerScreenshot, ShowsAMasterViewWithALabelAButtonAndAMeterTheButtonSelected)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    Quorapp::TQuorAppBase app;
    TServiceOpenGLEnvironment glEnvironment;
    glEnvironment.ProgramFolder = QStringLiteral(QUOR_TFT_PROGRAM_FOLDER);
    TQuorServiceOpenGL service(glEnvironment);
    Quorapp::TQuorAppServiceInfo info;
    info.Name = QString::fromUtf16(Quorapp::kCompQuorSvcOpenGL);
    info.Service = &service;
    info.ComponentID = Quorapp::CID_QuorSvcOpenGL;
    ASSERT_TRUE(app.RegisterComponent(info));

    Krd_ns::TTFTView* view = NewView(1); // master: 96 × 54 cells
    ASSERT_NE(view, nullptr);
    Krd_ns::TTFTControl* label = NewControl(view, 1, {4, 4, 44, 14});
    Krd_ns::TTFTControl* button = NewControl(view, 2, {4, 20, 34, 34});
    Krd_ns::TTFTControl* meter = NewControl(view, 4, {60, 4, 76, 50});
    ASSERT_TRUE(label && button && meter);
    label->SetPropText(QStringLiteral("label"), QStringLiteral("Studio 1\\On Air"));
    button->SetPropText(QStringLiteral("label"), QStringLiteral("Talk"));
    meter->SetPropText(QStringLiteral("label"), QStringLiteral("PGM"));

    TTFTConfigCtrlEnvironment environment;
    environment.App = &app; // with its render thread, as in the program
    {
        TTFTConfigCtrl designer(nullptr, environment);
        designer.setObjectName(QStringLiteral("tftDesigner"));
        designer.SetColorSelect(0xD77800); // a highlight blue as a platform colour
        designer.SetView(view);
        designer.SetZoom(2.0);
        designer.SelectControl(button, false);
        designer.show();
        pumpFor(300);
        designer.Repaint();
        // The selection's marks fade in within 150 ms.
        pumpFor(400);
        const QImage shot = designer.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), QSize(96 * 8, 54 * 8));
        EXPECT_TRUE(shot.save(QStringLiteral("tft-designer-seed-view.png")));
        const QRgb first = shot.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < shot.height() && !varied; y += 4)
            for (int x = 0; x < shot.width() && !varied; x += 4)
                varied = shot.pixel(x, y) != first;
        EXPECT_TRUE(varied) << "something was drawn";
    }
}

} // namespace
