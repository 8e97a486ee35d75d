// The image kept between paints, the draw panel and the colour converter.
#include "QuorColorConverter.h"
#include "TDrawPanel.h"
#include "TQuorBitmap.h"

#include "TestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

using namespace Quorpaint_ns;

// Checks the bitmap, panel and colour code by reading back pixels, sizes and change counts.
// SetSize makes, resizes or frees the bitmap's image and counts the changes, while DrawTo and
// StretchTo copy that image through a painter that has to end before the target is read. The panel
// hands its painting to a callback when one is set. The colour test alters the application's
// palette, which the whole process shares, so it has to put it back.
TEST(QuorBitmap, SetSizeMakesResizesAndFreesTheImage)
{
    TQuorBitmap bitmap;
    EXPECT_EQ(bitmap.GetBitmap(), nullptr);
    EXPECT_TRUE(bitmap.Name().startsWith(QStringLiteral("QuorBitmap_")));
    bitmap.SetSize(0, 0);
    ASSERT_NE(bitmap.GetBitmap(), nullptr); // made, with nothing in it
    EXPECT_TRUE(bitmap.GetBitmap()->isNull());
    bitmap.SetSize(20, 10);
    ASSERT_NE(bitmap.GetBitmap(), nullptr);
    EXPECT_EQ(bitmap.GetBitmap()->size(), QSize(20, 10));
    // Still 1 after two calls: the first SetSize(0, 0) made a null image without counting as a
    // change.
    EXPECT_EQ(bitmap.ChangeCount(), 1);
    bitmap.SetSize(20, 10); // unchanged: nothing happens
    EXPECT_EQ(bitmap.ChangeCount(), 1);
    bitmap.SetSize(0, 0);
    // The same 0 x 0 call that made an image at the start frees it here, because it now differs
    // from the size held. A pointer taken from GetBitmap before this call must not be used after
    // it.
    EXPECT_EQ(bitmap.GetBitmap(), nullptr);
    EXPECT_EQ(bitmap.Width(), 0);
}

TEST(QuorBitmap, ChangesFromTheSecondOnWarnOfAStaleState)
{
    CapturedLog log;
    TQuorBitmap bitmap;
    bitmap.SetName(QStringLiteral("Caps"));
    const QString warning = QStringLiteral("TQuorBitmap::Handle_OnBitmapChanged(Caps) -> Maybe device "
                                           "context of related bitmap has needs to be reintialized!");
    bitmap.SetSize(8, 8);
    EXPECT_EQ(log.count(warning), 0) << log.dump();
    bitmap.SetSize(16, 8);
    EXPECT_EQ(log.count(warning), 1) << log.dump();
    // Changed() counts as a change even though the size stays the same, so the warning comes a
    // second time.
    bitmap.Changed();
    EXPECT_EQ(log.count(warning), 2);
}

TEST(QuorBitmap, DrawToCopiesTheWholeImageClippedToItsPlace)
{
    TQuorBitmap bitmap;
    bitmap.SetSize(4, 3);
    bitmap.GetBitmap()->fill(Qt::red);
    QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        QPainter p(&target);
        bitmap.DrawTo(p, 2, 5);
    }
    // The 4 x 3 image at (2, 5) covers x 2 to 5 and y 5 to 7. (5, 7) is its last pixel, (6, 7) and
    // (5, 8) are the first ones outside.
    EXPECT_EQ(target.pixelColor(2, 5), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(5, 7), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(6, 7), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(5, 8), QColor(Qt::white));
    // Stretched over a larger place.
    {
        QPainter p(&target);
        bitmap.StretchTo(&p, 0, 0, 8, 2);
        bitmap.StretchTo(nullptr, 0, 0, 8, 2); // no target: nothing
    }
    EXPECT_EQ(target.pixelColor(7, 1), QColor(Qt::red));
}

TEST(DrawPanel, WithoutOnDrawShowsOnlyItsColour)
{
    TDrawPanel panel;
    panel.resize(30, 20);
    panel.Color = 0x0000FF; // red in the platform's order
    QImage shot = panel.grab().toImage();
    EXPECT_EQ(shot.pixelColor(15, 10), QColor(255, 0, 0));

    QRect given;
    panel.BorderWidth = 3;
    panel.OnDraw = [&given](TDrawPanel*, QPainter& canvas, const QRect& r) {
        given = r;
        canvas.fillRect(r, Qt::green);
    };
    shot = panel.grab().toImage();
    // The border is taken off each side of the 30 x 20 panel: x runs from 3 to 26 and y from 3 to
    // 16, both ends included.
    EXPECT_EQ(given, QRect(QPoint(3, 3), QPoint(26, 16)));
    EXPECT_EQ(shot.pixelColor(15, 10), QColor(0, 255, 0));
}

TEST(ColorConverter, SystemColoursComeFromThePaletteRoles)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0x12, 0x34, 0x56));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x81, 0x82));
    // Has to be read before setPalette, or the restore at the end would bring back the test's own
    // colours.
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(palette);
    InstallSystemColors();
    EXPECT_EQ(ToQColor(clBtnFace), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ToQColor(clGrayText), QColor(0x80, 0x81, 0x82));
    // The colour helpers see the same through the installed source.
    EXPECT_EQ(ColorToARGB(clBtnFace), 0xFF123456u);
    // The lowest byte is red: 0x12, then 0x34 green and 0x56 blue. ARGB values, as in the next
    // check, hold red above blue and the alpha in the top byte.
    EXPECT_EQ(ToQColor(0x00563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ARGBToQColor(0x80FF0000), QColor(255, 0, 0, 128));
    QApplication::setPalette(saved);
    InstallSystemColors();
}
