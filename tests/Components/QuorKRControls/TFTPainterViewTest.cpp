// The TFT screens of modules in the unit painter: which views a module shows (its own default
// view, its fader strips' views, nothing), the pictures made once per view by a short-lived
// designer with the program's rendering library, and where they are stretched.
#include "TQuorUnitPainter.h"

#include "TQuorServiceOpenGL.h"
#include "TTFTConfigCtrl.h"

#include "TFTDrawingService.h"
#include "TFTFixture.h"

#include "MixerHelpers.h"
#include "PainterTestSupport.h"
#include "TestSupport.h"

#include "FaderCh.h"
#include "IFaderCh.h"
#include "TQuorBitmap.h"
#include "TUPCellAction.h"
#include "VirtualMixer.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"

#include "QuorAppComponents.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include <thread>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

constexpr quint32 kModule = 20;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Adds a byte or 32-bit property the seed's class does not have.
void AddProperty(IKRObject* object, const char* name, bool wide)
{
    using namespace Bo_ns;
    TQuorPropertyManager* props = object->AsPropertyManager();
    TQuorPropertyInfoTypesEx description(QString::fromLatin1(name), wide ? ttypUInt32() : ttypUInt8(),
                                         *tstorLocalStored(), *taccDirect(), tpresDefault());
    ASSERT_NE(props->CreateProperty(description, FIXED_PROP_GROUP), nullptr) << name;
}

void SetProperty(IKRObject* object, const char* name, quint32 value, bool wide = false)
{
    const QString text = QString::fromLatin1(name);
    if (!object->AsPropertyManager()->HasProperty(text, true))
        AddProperty(object, name, wide);
    if (wide)
        ASSERT_GE(object->AsPropertyManager()->SetPropUInt32(text, value), 0) << name;
    else
        ASSERT_GE(object->AsPropertyManager()->SetPropUInt8(text, quint8(value)), 0) << name;
}

int CachingControlsLeft()
{
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
        count += dynamic_cast<TTFTConfigCtrl*>(widget) ? 1 : 0;
    return count;
}

class TFTPainterView : public krtest::TFTTest
{
protected:
    void SetUp() override
    {
        krtest::TFTTest::SetUp();
        drawing = std::make_unique<krtest::TFTDrawingService>(app);
        ASSERT_TRUE(drawing->registered);
        module = Unit(kModule, "PT_SEED_PAINTER_MODULE", QStringLiteral("TFT"));
        ASSERT_NE(module, nullptr);
        views[0] = NewView(1); // master: 96 × 54 cells
        views[1] = NewView(0); // fader
        ASSERT_TRUE(views[0] && views[1]);
        ASSERT_NE(NewControl(views[0], 1, {4, 4, 44, 14}), nullptr);
    }
    quint32 IndexOf(ITFTView* view)
    {
        for (quint32 i = 0; i < device->GetTFTViewCount(); ++i)
            if (dynamic_cast<ITFTView*>(device->GetTFTView(i)) == view)
                return i;
        ADD_FAILURE() << "the device does not hold the view";
        return 0;
    }
    // A painter of the module's unit with one TFT command at (20, 30), 200 × 100, rendered once.
    void Render(TQuorUnitPainter& painter, CanvasRenderer& canvas, quint16 unitWord = kModule)
    {
        PlainPainter(painter, module, 0x00FFFFFF);
        TTFTConfigCtrlEnvironment environment;
        environment.App = &app;
        environment.Render.SleepMs = [](int64_t) {};
        environment.Render.NowMs = [] { return int64_t(0); };
        painter.SetTFTCachingEnvironment(environment);
        painter.MainStorage().AddCmd(0, MakeCmd(TPaintCmd::pcTFT, TUnitItemIdent(unitWord, 4), 20, 30, 200, 100),
                                     true);
        painter.SetRegisterAction(true);
        canvas.image.fill(Qt::white);
        painter.Render(&canvas);
    }
    // Whether anything but the white background lies in the rectangle.
    static bool Painted(const QImage& image, const QRect& rect)
    {
        for (int y = rect.top(); y <= rect.bottom(); y += 2)
            for (int x = rect.left(); x <= rect.right(); x += 2)
                if (image.pixel(x, y) != kWhite)
                    return true;
        return false;
    }

    // The application goes first: it lets go of the service.
    std::unique_ptr<krtest::TFTDrawingService> drawing;
    Quorapp::TQuorAppBase app;
    TIOUnit* module = nullptr;
    TTFTView* views[2] = {};
};

TEST_F(TFTPainterView, AModuleWithoutFadersShowsItsDefaultViewFromAPictureMadeOnceAtTwiceItsSize)
{
    // The module's own fader number: none.
    SetProperty(module, "PFader", 0xFF);
    SetProperty(module, "DefaultView", IndexOf(views[0]), true);
    ASSERT_FALSE(views[0]->IsPictureValid());
    TQuorUnitPainter painter;
    CanvasRenderer canvas;
    Render(painter, canvas);
    ASSERT_TRUE(views[0]->IsPictureValid());
    EXPECT_FALSE(views[1]->IsPictureValid()) << "only the shown view gets a picture";
    const Quorpaint_ns::TQuorBitmap* picture = views[0]->GetPicture();
    EXPECT_EQ(QSize(picture->Width(), picture->Height()), QSize(2 * 96, 2 * 54));
    EXPECT_EQ(CachingControlsLeft(), 0) << "the caching designer is gone";
    EXPECT_TRUE(Painted(canvas.image, QRect(22, 32, 196, 96)));
    EXPECT_FALSE(Painted(canvas.image, QRect(0, 0, 400, 29)));
    EXPECT_FALSE(Painted(canvas.image, QRect(221, 0, 179, 300)));

    // A kept picture is only stretched again; a change of the view makes it anew.
    const int changes = picture->ChangeCount();
    Render(painter, canvas);
    EXPECT_EQ(views[0]->GetPicture()->ChangeCount(), changes);
    ASSERT_NE(NewControl(views[0], 2, {50, 20, 70, 40}), nullptr);
    EXPECT_FALSE(views[0]->IsPictureValid());
    Render(painter, canvas);
    EXPECT_TRUE(views[0]->IsPictureValid());
    EXPECT_GT(views[0]->GetPicture()->ChangeCount(), changes);
}

// The designer is a widget of the main thread: a pass on another thread leaves the place empty
// and asks once; the main thread makes the picture and the next pass shows it.
TEST_F(TFTPainterView, APassOffTheMainThreadAsksTheMainThreadForThePicture)
{
    SetProperty(module, "PFader", 0xFF);
    SetProperty(module, "DefaultView", IndexOf(views[0]), true);
    TQuorUnitPainter painter;
    CanvasRenderer canvas;
    std::thread pass([&] { Render(painter, canvas); });
    pass.join();
    EXPECT_FALSE(views[0]->IsPictureValid());
    EXPECT_FALSE(Painted(canvas.image, QRect(0, 0, 400, 300)));
    EXPECT_EQ(CachingControlsLeft(), 0);
    for (int i = 0; i < 20 && !views[0]->IsPictureValid(); ++i)
        pumpFor(20);
    ASSERT_TRUE(views[0]->IsPictureValid());
    const int made = views[0]->GetPicture()->ChangeCount();
    pumpFor(50);
    EXPECT_EQ(views[0]->GetPicture()->ChangeCount(), made) << "made once";
    EXPECT_EQ(CachingControlsLeft(), 0);
    CanvasRenderer again;
    std::thread next([&] {
        again.image.fill(Qt::white);
        painter.Render(&again);
    });
    next.join();
    EXPECT_TRUE(Painted(again.image, QRect(22, 32, 196, 96)));
}

// "PFader" 0xFE, no strips, a default view the device does not hold: nothing is drawn, no picture
// made, and the place is still a hit area.
TEST_F(TFTPainterView, PlacesThatShowNoViewStayEmptyButKeepTheirHitArea)
{
    const struct
    {
        const char* name;
        quint32 pFader;        // 0x100: the property left out
        quint32 strips;        // 0x100: the property left out
        quint32 defaultView;   // 0x100: the first view's index
    } cases[] = {
        {"shows nothing", 0xFE, 0x100, 0x100},
        {"no strips", 0, 0, 0x100},
        {"strips without faders", 0, 0x100, 0x100},
        {"a default view the device does not hold", 0xFF, 0x100, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pFader != 0x100)
            SetProperty(module, "PFader", c.pFader);
        if (c.strips != 0x100)
            SetProperty(module, "TFTFaderStrips", c.strips);
        SetProperty(module, "DefaultView", c.defaultView == 0x100 ? IndexOf(views[0]) : c.defaultView, true);
        TQuorUnitPainter painter;
        CanvasRenderer canvas;
        CapturedLog log;
        Render(painter, canvas);
        EXPECT_FALSE(Painted(canvas.image, QRect(0, 0, 400, 300)));
        EXPECT_FALSE(views[0]->IsPictureValid());
        bool hit = false;
        for (const TUPCellAction& action : painter.CellActions())
            hit = hit || action.Rect == QRect(20, 30, 200, 100);
        EXPECT_TRUE(hit);
        EXPECT_FALSE(log.lines().join(u'\n').contains(QStringLiteral("DrawTFT")));
    }
}

// Each strip shows the view of the channel on its fader's first layer, a quarter of the place
// wide by default; a fader without such a channel leaves its strip empty.
TEST_F(TFTPainterView, FaderStripsShowTheirChannelsViewsSideBySide)
{
    TVirtualMixer* mixer = krtest::AddMixer(device, 4);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->InsertFaders(3), nullptr);
    Bo_ns::IBOBaseVector* faders = device->GetFaderList();
    ASSERT_TRUE(faders && faders->Size() >= 3);
    IFader* fader[3];
    for (quint32 i = 0; i < 3; ++i) {
        fader[i] = dynamic_cast<IFader*>(faders->GetByIndex(i));
        ASSERT_NE(fader[i], nullptr);
    }
    const auto idOf = [](IFader* f) { return dynamic_cast<Bo_ns::IBlockObject*>(f->AsKRO())->GetID(); };
    const quint32 first = idOf(fader[0]);
    ASSERT_EQ(idOf(fader[1]), first + 1);
    ASSERT_EQ(idOf(fader[2]), first + 2);
    // Strip 0 the master view, strip 1 no channel, strip 2 the fader view, strip 3 no fader.
    const quint32 shown[] = {IndexOf(views[0]), 0, IndexOf(views[1])};
    for (quint32 i : {0u, 2u}) {
        IFaderCh* channel = mixer->AddFaderChannel(Bo_ns::BO_END_POS);
        ASSERT_NE(channel, nullptr);
        ASSERT_TRUE(fader[i]->SetChannel(0, channel, nullptr));
        SetProperty(channel->AsKRO(), "DefaultView", shown[i]);
    }
    SetProperty(module, "PFader", first);
    TQuorUnitPainter painter;
    CanvasRenderer canvas;
    Render(painter, canvas);
    EXPECT_TRUE(views[0]->IsPictureValid());
    EXPECT_TRUE(views[1]->IsPictureValid());
    // Strips of 50 from x 20.
    EXPECT_TRUE(Painted(canvas.image, QRect(22, 32, 46, 96)));
    EXPECT_FALSE(Painted(canvas.image, QRect(71, 32, 48, 96)));
    EXPECT_TRUE(Painted(canvas.image, QRect(122, 32, 46, 96)));
    EXPECT_FALSE(Painted(canvas.image, QRect(171, 32, 48, 96)));

    // Two strips: each half the place.
    SetProperty(module, "TFTFaderStrips", 2);
    TQuorUnitPainter two;
    CanvasRenderer twoCanvas;
    Render(two, twoCanvas);
    EXPECT_TRUE(Painted(twoCanvas.image, QRect(22, 32, 96, 96)));
    EXPECT_FALSE(Painted(twoCanvas.image, QRect(121, 32, 98, 96)));
}

// A person's look: the seed painter module as a module with a TFT screen in a shown painter
// window, drawn by its render thread, which asks the main thread for the master view's picture
// (a label, a button and a meter). Saved as a PNG in the working folder; never compared with a
// stored image.
using TFTPainterScreenshot = TFTPainterView;

TEST_F(TFTPainterScreenshot, ShowsAModulesDefaultViewInItsTFTPlace)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    TTFTControl* label = views[0]->GetControls() ? dynamic_cast<TTFTControl*>(views[0]->GetControl(0)) : nullptr;
    ASSERT_NE(label, nullptr);
    label->SetPropText(QStringLiteral("label"), QStringLiteral("Studio 1\\On Air"));
    TTFTControl* button = NewControl(views[0], 2, {4, 20, 34, 34});
    TTFTControl* meter = NewControl(views[0], 4, {60, 4, 76, 50});
    ASSERT_TRUE(button && meter);
    button->SetPropText(QStringLiteral("label"), QStringLiteral("Talk"));
    meter->SetPropText(QStringLiteral("label"), QStringLiteral("PGM"));
    SetProperty(module, "PFader", 0xFF);
    SetProperty(module, "DefaultView", IndexOf(views[0]), true);

    TQuorUnitPainter painter;
    painter.setObjectName(QStringLiteral("upTFTModule"));
    painter.resize(480, 300);
    painter.SetDataBase(db.get());
    PlainPainter(painter, module, 0x00E0E0E0);
    TTFTConfigCtrlEnvironment environment;
    environment.App = &app;
    painter.SetTFTCachingEnvironment(environment);
    painter.MainStorage().AddCmd(0, MakeCmd(TPaintCmd::pcTFT, TUnitItemIdent(kModule, 4), 48, 60, 384, 216),
                                 true);
    painter.AfterConstruction();
    painter.show();
    for (int i = 0; i < 20 && !views[0]->IsPictureValid(); ++i)
        pumpFor(50);
    pumpFor(300);
    EXPECT_TRUE(views[0]->IsPictureValid()) << "the main thread made the picture";
    EXPECT_EQ(CachingControlsLeft(), 0);
    const QImage shot = painter.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral("unitpainter-tft-module.png")));
}

} // namespace
