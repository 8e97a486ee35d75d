// The console editor as a person sees it: the hardware-parts browser with its part pictures beside
// a painter showing a seed console of a created project. The picture is looked at, not compared.
#include "BayDeskFixture.h"

#include "RegisterCtrlTypes.h"
#include "TCtrlHWPartsTree.h"
#include "TCtrlHWPartsTreeInit.h"
#include "TQuorUnitPainter.h"

#include "IHWPartInfo.h"

#include "TQuorBaseControlRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace Krd_ns;

namespace {

class ConsoleEditorScreenshot : public krlogictest::BayDeskFixture
{
protected:
    void SetUp() override
    {
        BayDeskFixture::SetUp();
        RegisterCtrlTypes();
    }
    void TearDown() override
    {
        painter.reset();
        BayDeskFixture::TearDown();
    }
    TCtrlHWPartsTree* OpenBrowser()
    {
        TCtrlHWPartsTreeInit init;
        init.FilterText = QStringLiteral("HWTREE_ROOT_SEED");
        auto* tree = OpenWithInit<TCtrlHWPartsTree>(active, init);
        tree->SetCompatibleOnly(false);
        for (const char* type : {"PT_SEED_FADER_MODULE", "PT_SEED_PAINTER_MODULE", "PT_SEED_CORE", "PT_SEED_IO_BOX"})
            tree->RequestThumbnail(PartType(type));
        for (int tick = 0; tick < 20 && tree->IsRenderTimerActive(); ++tick)
            tree->RenderNextThumbnail();
        view.expandAll();
        view.resize(320, 480);
        return tree;
    }
    // The browser on the left, the painter on the right, saved under the name.
    QString Save(const QString& fileName)
    {
        view.show();
        painter->show();
        painter->update();
        // The painter draws on its render thread: wait, bounded, for its frame to reach the window.
        auto* renderer = dynamic_cast<Basecontrol::TQuorBaseControlRenderer*>(painter->GetRenderer());
        QElapsedTimer clock;
        clock.start();
        do {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        } while (renderer && renderer->FrontLayer().Bitmap.isNull() && clock.elapsed() < 5000);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QImage left = view.grab().toImage();
        const QImage right = painter->grab().toImage();
        QImage both(left.width() + right.width(), qMax(left.height(), right.height()), QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter canvas(&both);
        canvas.drawImage(0, 0, left);
        canvas.drawImage(left.width(), 0, right);
        canvas.end();
        const QString path = QDir::current().absoluteFilePath(fileName);
        if (!both.save(path))
            return {};
        std::printf("screenshot: %s\n", qPrintable(path));
        return path;
    }

    std::unique_ptr<TQuorUnitPainter> painter;
};

TEST_F(ConsoleEditorScreenshot, ThePartsBrowserBesideAConsoleWithItsModules)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    // The seed console as a project makes it, with its two fader modules.
    TIOUnit* console = Unit(10, "PT_SEED_CONSOLE", QStringLiteral("Console"));
    ASSERT_NE(console, nullptr);
    OpenBrowser();
    painter = std::make_unique<TQuorUnitPainter>();
    painter->SetDataBase(db.get());
    painter->resize(640, 480);
    ASSERT_TRUE(painter->SetPartView(console, nullptr, true, QPoint(0, 0), 1.0f, 1));
    EXPECT_FALSE(Save(QStringLiteral("consoleEditor.png")).isEmpty());
}

TEST_F(ConsoleEditorScreenshot, ADeskBeforeAndAfterAModuleIsAddedOntoItsBay)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    // The desk with its own fader module and two empty bays, shown by a painter that is a view of
    // the desk's unit edit controller.
    OpenBrowser();
    painter = std::make_unique<TQuorUnitPainter>();
    painter->SetDataBase(db.get());
    painter->resize(640, 480);
    painter->SetEditController(uec.get());
    ASSERT_TRUE(painter->SetPartView(desk, nullptr, true, QPoint(0, 0), 1.0f, 1));
    EXPECT_FALSE(Save(QStringLiteral("consoleEditorBefore.png")).isEmpty());

    // A fader module dropped onto the middle bay: added and connected by the controller, which
    // rebuilds its views.
    ASSERT_NE(AddOntoDesk("PT_SEED_FADER_MODULE", 2), nullptr);
    // The rebuilt view holds the module at the middle bay.
    bool embedded = false;
    for (const TPaintCmd& c : painter->MainStorage().Cmds)
        embedded = embedded || (c.OwnerIdent.Unit == quint16(desk->GetID()) && c.OwnerIdent.Item == 2);
    EXPECT_TRUE(embedded);
    // A frame of the old view may still be on its way from the render thread: wait, bounded, for two
    // frames drawn after the rebuild.
    auto* renderer = dynamic_cast<Basecontrol::TQuorBaseControlRenderer*>(painter->GetRenderer());
    for (int frame = 0; renderer && frame < 2; ++frame) {
        const qint64 shown = renderer->FrontLayer().Bitmap.cacheKey();
        QElapsedTimer clock;
        clock.start();
        while (renderer->FrontLayer().Bitmap.cacheKey() == shown && clock.elapsed() < 5000) {
            painter->update();
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }
    EXPECT_FALSE(Save(QStringLiteral("consoleEditorAfter.png")).isEmpty());
}

} // namespace
