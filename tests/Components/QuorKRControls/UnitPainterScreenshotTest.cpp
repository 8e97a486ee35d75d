// A person's look at the unit painter: the seed database's painter module (three strips
// embedded, a blank fourth place, a master section) with one key selected, its back panel and
// its view of all drawn kinds, and the seed console as an IO unit of a project with its two
// fader modules; each in a painter window, fitted and centred. Saved as PNGs in the working
// folder; never compared with a stored image.
#include "TQuorUnitPainter.h"

#include "IOUnitFixture.h"
#include "Key.h"
#include "MixerHelpers.h"
#include "SeedDatabaseFixture.h"
#include "TestSupport.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

// A painter window of the size on the database, with the look of these shots.
class TShotPainter
{
public:
    TShotPainter(const char* name, QSize size, Hwinfo_ns::IHWInfoDB* database)
    {
        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        painter.setObjectName(QString::fromLatin1(name));
        painter.SetBackgroundColor(0x00E0E0E0);
        painter.resize(size);
        painter.SetDataBase(database);
    }
    // The first key command the test accepts joins the selection.
    bool SelectKey(const std::function<bool(const TPaintCmd&)>& accept)
    {
        for (TPaintCmd& command : painter.MainStorage().Cmds)
            if (command.Type == TPaintCmd::pcKey && accept(command)) {
                painter.SelectionSet().insert(&command);
                return true;
            }
        return false;
    }
    // Shows the window, lets it draw and saves what it shows.
    QImage Save(const char* file)
    {
        painter.AfterConstruction();
        painter.show();
        pumpFor(300);
        const QImage shot = painter.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QString::fromLatin1(file)));
        return shot;
    }
    TQuorUnitPainter painter;
};

bool HasXServer()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

class UnitPainterScreenshot : public krtest::SeedProjectTest
{
};

TEST_F(UnitPainterScreenshot, ShowsTheSeedPainterModuleWithOneKeySelected)
{
    if (!HasXServer())
        GTEST_SKIP() << "needs an X server";
    TShotPainter shot("upSeedModule", QSize(760, 720), db.get());
    ASSERT_TRUE(shot.painter.SetPartView(db->GetPartInfo(125), true, QPoint(0, 0), 1.0f, 1));
    ASSERT_TRUE(shot.SelectKey([](const TPaintCmd&) { return true; }));
    const QImage image = shot.Save("unitpainter-seed-module.png");
    // Something was drawn: the frame is not one colour.
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 4)
        for (int x = 0; x < image.width() && !varied; x += 4)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

TEST_F(UnitPainterScreenshot, ShowsTheSeedPainterModulesBackPanel)
{
    if (!HasXServer())
        GTEST_SKIP() << "needs an X server";
    TShotPainter shot("upSeedModuleRear", QSize(900, 420), db.get());
    ASSERT_TRUE(shot.painter.SetPartView(db->GetPartInfo(125), true, QPoint(0, 0), 1.0f, 2));
    shot.Save("unitpainter-seed-rear.png");
}

TEST_F(UnitPainterScreenshot, ShowsTheSeedPainterModulesViewOfAllKinds)
{
    if (!HasXServer())
        GTEST_SKIP() << "needs an X server";
    TShotPainter shot("upSeedModuleKinds", QSize(900, 600), db.get());
    ASSERT_TRUE(shot.painter.SetPartView(db->GetPartInfo(125), true, QPoint(0, 0), 1.0f, 3));
    shot.Save("unitpainter-seed-kinds.png");
}

// The seed console as an IO unit of a project's device: its two fader modules are the console's
// sub-units, embedded at its ports.
class UnitPainterScreenshotIOUnit : public krtest::IOUnitTest
{
};

TEST_F(UnitPainterScreenshotIOUnit, ShowsTheSeedConsoleWithItsFaderModulesAndOneKeySelected)
{
    if (!HasXServer())
        GTEST_SKIP() << "needs an X server";
    TIOUnit* console = Built(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(console, nullptr);
    TShotPainter shot("upSeedConsole", QSize(1000, 560), db.get());
    ASSERT_TRUE(shot.painter.SetPartView(console, nullptr, true, QPoint(0, 0), 1.0f, 1));
    ASSERT_EQ(shot.painter.GetViewSource(), TQuorUnitPainter::vsIOUnit);
    // The right module's first lit key.
    ASSERT_TRUE(shot.SelectKey([](const TPaintCmd& key) { return key.X1 > 1280; }));
    shot.Save("unitpainter-seed-console.png");
}

TEST_F(UnitPainterScreenshotIOUnit, ShowsTheSeedConsolesKeysInTheirProjectColours)
{
    if (!HasXServer())
        GTEST_SKIP() << "needs an X server";
    RemakeProjectAfterDatabase();
    TIOUnit* console = Built(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(console, nullptr);
    ASSERT_NE(krtest::AddMixer(device, 1), nullptr);
    ASSERT_TRUE(console->SetMixerKey(1));
    // Eight user-defined keys of the left module in the colours that the database's "KEY_COLORS"
    // offer a module key: yellow, red and green in turn; the second and fifth restricted to
    // group 1.
    const quint8 codes[] = {1, 2, 4};
    for (quint8 number = 1; number <= 8; ++number) {
        auto* key = dynamic_cast<TKey*>(console->GetOrAddKey(number, 1));
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->SetFunction(0x8001));
        quint8 code = codes[(number - 1) % 3], flash = 0;
        key->SetColor(0, code, flash); // false when the code stays: a new key has code 1
        ASSERT_EQ(key->GetColor(0), codes[(number - 1) % 3]);
        ASSERT_TRUE(key->SetLabel(QStringLiteral("KEY\\%1").arg(number)));
        if (number == 2 || number == 5) {
            ASSERT_GE(key->SetPropUInt8(QStringLiteral("AuthGroups"), 0x01), 0);
        }
    }
    TShotPainter shot("upSeedConsoleColours", QSize(1000, 560), db.get());
    ASSERT_TRUE(shot.painter.SetPartView(console, nullptr, true, QPoint(0, 0), 1.0f, 1));
    shot.Save("unitpainter-seed-console-colours.png");
    // The same console in the AuthorizedKey mode: restricted keys red, the others white.
    shot.painter.SetEnabledPainterModes(shot.painter.GetEnabledPainterModes() | upeAuthorizedKey);
    shot.painter.SetActivePainterModes(shot.painter.GetActivePainterModes() | upeAuthorizedKey);
    const QImage image = shot.Save("unitpainter-seed-console-authorised.png");
    EXPECT_FALSE(image.isNull());
}

} // namespace
