// A person's look at the TFT view designer: a master view of the seed database's network device
// with a background picture, a label, a button, a meter and a picture, the button selected, drawn
// by the program's own rendering library through the rendering service. Saved as a PNG in the working folder; never compared
// with a stored image.
#include "TQuorServiceOpenGL.h"
#include "TTFTConfigCtrl.h"

#include "ControlTypes.h"
#include "KRVisualizerFactory.h"
#include "TEditControllerTFTViewElems.h"
#include "TQuorTFTCtrlDragObject.h"
#include "VisualizerFactory.h"

#include "ExtraData.h"
#include "KRFileManager.h"
#include "KRFileRessourceInfo.h"
#include "TFTDrawingService.h"
#include "TFTFixture.h"
#include "TestSupport.h"

#include "QuorAppComponents.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using TFTDesignerScreenshot = krtest::TFTTest;

// A PNG of the given size: a dark blue to teal gradient under a white diagonal band.
QByteArray GradientPng(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(10, 20, 80));
    gradient.setColorAt(1, QColor(0, 140, 140));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 160), height / 8.0));
    painter.drawLine(0, height, width, 0);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Krd_ns::TKRFileRessourceInfo* AddPicture(Krd_ns::TKRProject& project, const QString& name, const QByteArray& png)
{
    auto* files = dynamic_cast<Krd_ns::TKRFileManager*>(project.GetExtraData()->GetFileManager());
    QBuffer stream;
    stream.setData(png);
    stream.open(QIODevice::ReadOnly);
    Krd_ns::TKRFileRessourceInfo* item = nullptr;
    return files && files->AddFileFromStream(&stream, name, &item) ? item : nullptr;
}

TEST_F(TFTDesignerScreenshot, ShowsAMasterViewWithItsBackgroundALabelAButtonAMeterAndAPictureTheButtonSelected)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    Quorapp::TQuorAppBase app;
    krtest::TFTDrawingService drawing(app);
    ASSERT_TRUE(drawing.registered);

    Krd_ns::TTFTView* view = NewView(1); // master: 96 × 54 cells
    ASSERT_NE(view, nullptr);
    Krd_ns::TTFTControl* label = NewControl(view, 1, {4, 4, 44, 14});
    Krd_ns::TTFTControl* button = NewControl(view, 2, {4, 20, 34, 34});
    Krd_ns::TTFTControl* meter = NewControl(view, 4, {60, 4, 76, 50});
    Krd_ns::TTFTControl* logo = NewControl(view, 27, {38, 38, 58, 50});
    ASSERT_TRUE(label && button && meter && logo);
    Krd_ns::TKRFileRessourceInfo* background = AddPicture(*project, QStringLiteral("studio.png"), GradientPng(192, 108));
    Krd_ns::TKRFileRessourceInfo* picture = AddPicture(*project, QStringLiteral("logo.png"), GradientPng(40, 24));
    ASSERT_TRUE(background && picture);
    ASSERT_GE(view->SetPropUInt32(QStringLiteral("BGImage"), background->GetID()), 0);
    ASSERT_GE(logo->SetPropUInt32(QStringLiteral("Image"), picture->GetID()), 0);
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

// The element controller behind the designer: the meter dragged by the mouse to another place
// through the designer's events, as a person moves it.
TEST_F(TFTDesignerScreenshot, ShowsAMasterViewAfterItsMeterWasMovedThroughTheElementController)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    Quorapp::TQuorAppBase app;
    krtest::TFTDrawingService drawing(app);
    ASSERT_TRUE(drawing.registered);
    RegisterControlTypes();
    SetVisualizerFactory(&CreateKRVisualizer);

    Krd_ns::TTFTView* view = NewView(1); // master: 96 × 54 cells
    ASSERT_NE(view, nullptr);
    Krd_ns::TTFTControl* label = NewControl(view, 1, {4, 4, 44, 14});
    Krd_ns::TTFTControl* button = NewControl(view, 2, {4, 20, 34, 34});
    Krd_ns::TTFTControl* meter = NewControl(view, 4, {60, 4, 76, 50});
    ASSERT_TRUE(label && button && meter);
    label->SetPropText(QStringLiteral("label"), QStringLiteral("Moved\\PGM meter"));
    button->SetPropText(QStringLiteral("label"), QStringLiteral("Talk"));
    meter->SetPropText(QStringLiteral("label"), QStringLiteral("PGM"));

    TTFTConfigCtrlEnvironment environment;
    environment.App = &app;
    {
        TTFTConfigCtrl designer(nullptr, environment);
        designer.SetColorSelect(0xD77800);
        TQuorEditCtrlBaseInit init;
        init.Control = &designer;
        TEditControllerTFTViewElems elements(nullptr, &init);
        elements.Initialize();
        elements.SetEditMode(cmEdit);
        elements.SetContext(view, true, nullptr);
        elements.AttachUndoManager();
        ASSERT_EQ(designer.GetView(), static_cast<Krd_ns::ITFTView*>(view));
        // Grabbed 2 cells right of and 1 below its corner, dropped with the cursor on (40, 3).
        TQuorTFTCtrlDragObject drag(&designer, nullptr);
        drag.Mode = TQuorTFTCtrlDragObject::dmMove;
        drag.StartControl = meter;
        drag.GrabOffset = QPoint(2, 1);
        drag.AddObject(meter->AsKRO()->AsEditObject(), nullptr);
        bool accept = false;
        ASSERT_TRUE(designer.Events().OnDragOver);
        designer.Events().OnDragOver(&drag, 40, 3, accept);
        ASSERT_TRUE(accept);
        designer.Events().OnDragDrop(&drag, 40, 3);
        EXPECT_EQ(meter->GetRect(2), (Krd_ns::TTFTRect{38, 2, 54, 48}));
        designer.SetZoom(2.0);
        designer.show();
        pumpFor(300);
        designer.Repaint();
        pumpFor(400);
        const QImage shot = designer.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral("tft-designer-after-move.png")));
    }
    SetVisualizerFactory({});
    UnregisterControlTypes();
}

} // namespace
