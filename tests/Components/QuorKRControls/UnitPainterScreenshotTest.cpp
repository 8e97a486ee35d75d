// A person's look at the unit painter: the seed database's painter module (three strips
// embedded, a blank fourth place, a master section) in a painter window, fitted and centred,
// with one key selected. Saved as a PNG in the working folder; never
// compared with a stored image.
#include "TQuorUnitPainter.h"

#include "IOUnitFixture.h"
#include "SeedDatabaseFixture.h"
#include "TestSupport.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

class UnitPainterScreenshot : public krtest::SeedProjectTest
{
};

TEST_F(UnitPainterScreenshot, ShowsTheSeedPainterModuleWithOneKeySelected)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    Hwinfo_ns::IHWPartInfo* module = db->GetPartInfo(125);
    ASSERT_TRUE(module);
    TQuorUnitPainter painter;
    painter.setObjectName(QStringLiteral("upSeedModule"));
    painter.SetBackgroundColor(0x00E0E0E0);
    painter.resize(760, 720);
    painter.SetDataBase(db.get());
    ASSERT_TRUE(painter.SetPartView(module, true, QPoint(0, 0), 1.0f, 1));
    TPaintCmd* key = nullptr;
    for (TPaintCmd& command : painter.MainStorage().Cmds)
        if (command.Type == TPaintCmd::pcKey && !key)
            key = &command;
    ASSERT_TRUE(key);
    painter.SelectionSet().insert(key);
    painter.AfterConstruction();
    painter.show();
    pumpFor(300);
    const QImage shot = painter.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral("unitpainter-seed-module.png")));
    // Something was drawn: the frame is not one colour.
    const QRgb first = shot.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < shot.height() && !varied; y += 4)
        for (int x = 0; x < shot.width() && !varied; x += 4)
            varied = shot.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

TEST_F(UnitPainterScreenshot, ShowsTheSeedPainterModulesBackPanel)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    TQuorUnitPainter painter;
    painter.setObjectName(QStringLiteral("upSeedModuleRear"));
    painter.SetBackgroundColor(0x00E0E0E0);
    painter.resize(900, 420);
    painter.SetDataBase(db.get());
    ASSERT_TRUE(painter.SetPartView(db->GetPartInfo(125), true, QPoint(0, 0), 1.0f, 2));
    painter.AfterConstruction();
    painter.show();
    pumpFor(300);
    const QImage shot = painter.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral("unitpainter-seed-rear.png")));
}

TEST_F(UnitPainterScreenshot, ShowsTheSeedPainterModulesViewOfAllKinds)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    TQuorUnitPainter painter;
    painter.setObjectName(QStringLiteral("upSeedModuleKinds"));
    painter.SetBackgroundColor(0x00E0E0E0);
    painter.resize(900, 600);
    painter.SetDataBase(db.get());
    ASSERT_TRUE(painter.SetPartView(db->GetPartInfo(125), true, QPoint(0, 0), 1.0f, 3));
    painter.AfterConstruction();
    painter.show();
    pumpFor(300);
    const QImage shot = painter.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral("unitpainter-seed-kinds.png")));
}

} // namespace

namespace {

// The seed console as an IO unit of a project's device: its two fader modules are the console's
// sub-units, embedded at its ports.
class UnitPainterScreenshotIOUnit : public krtest::IOUnitTest
{
};

TEST_F(UnitPainterScreenshotIOUnit, ShowsTheSeedConsoleWithItsFaderModulesAndOneKeySelected)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    TIOUnit* console = Built(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(console, nullptr);
    TQuorUnitPainter painter;
    painter.setObjectName(QStringLiteral("upSeedConsole"));
    painter.SetBackgroundColor(0x00E0E0E0);
    painter.resize(1000, 560);
    painter.SetDataBase(db.get());
    ASSERT_TRUE(painter.SetPartView(console, nullptr, true, QPoint(0, 0), 1.0f, 1));
    ASSERT_EQ(painter.GetViewSource(), TQuorUnitPainter::vsIOUnit);
    // The right module's first lit key.
    TPaintCmd* key = nullptr;
    for (TPaintCmd& command : painter.MainStorage().Cmds)
        if (command.Type == TPaintCmd::pcKey && command.X1 > 1280 && !key)
            key = &command;
    ASSERT_TRUE(key);
    painter.SelectionSet().insert(key);
    painter.AfterConstruction();
    painter.show();
    pumpFor(300);
    const QImage shot = painter.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral("unitpainter-seed-console.png")));
}

} // namespace
