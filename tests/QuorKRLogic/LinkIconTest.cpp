// The built-in link icon: its file layout and what it loads into.
#include "LinkIcon.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(LinkIcon, IsOneSixteenColourImageOfSixteenBySixteenInTheIconFileLayout)
{
    const QByteArray data = LinkIconData();
    ASSERT_EQ(data.size(), 318);
    // Written out by hand from the icon file layout: reserved 0, type 1 (icon), one image; the
    // entry: 16 wide, 16 high, 16 colours, reserved 0, 1 plane, 4 bits, 296 bytes at offset 22;
    // the bitmap header: 40 bytes, 16 wide, 32 high (colours and mask), 1 plane, 4 bits.
    const unsigned char head[] = {0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x10, 0x10, 0x10, 0x00, 0x01,
                                  0x00, 0x04, 0x00, 0x28, 0x01, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00,
                                  0x28, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00,
                                  0x00, 0x01, 0x00, 0x04, 0x00};
    EXPECT_EQ(data.left(int(sizeof(head))), QByteArray(reinterpret_cast<const char*>(head), int(sizeof(head))));
}

TEST(LinkIcon, LoadsTransparentAroundTheLink)
{
    EXPECT_FALSE(LoadLinkIcon(nullptr));
    QIcon icon;
    ASSERT_TRUE(LoadLinkIcon(&icon));
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0); // a corner
    EXPECT_EQ(qAlpha(image.pixel(6, 2)), 255); // the top of the link
    EXPECT_EQ(QColor(image.pixel(6, 2)), QColor(0, 0, 128));
}

} // namespace
