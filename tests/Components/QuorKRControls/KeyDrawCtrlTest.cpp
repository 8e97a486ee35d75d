// The key preview control: its natural size of half a standard cap, its height following the
// width in the cap's proportions, and the standard cap with its own text while no key resolves.
#include "TQuorKeyDrawCtrl.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

TEST(KeyDrawCtrl, StartsAsHalfAStandardCapShowingNoKey)
{
    TQuorKeyDrawCtrl control;
    EXPECT_EQ(control.NaturalSize(), QSize(95, 95));
    EXPECT_EQ(control.GetDefaultText(), QStringLiteral("No Key"));
    EXPECT_EQ(control.DrawOptions().Bits, 0x2F);
    EXPECT_EQ(control.DrawOptions().TextScale, 1.0f);
    EXPECT_EQ(control.GetKey(), nullptr);
    // A control that is loading takes its natural size only when loading ends.
    TQuorKeyDrawCtrl loading(nullptr, true);
    EXPECT_FALSE(loading.NaturalSize().isValid());
    loading.Loaded();
    EXPECT_EQ(loading.NaturalSize(), QSize(95, 95));
}

TEST(KeyDrawCtrl, TheHeightFollowsTheWidthInTheCapsProportions)
{
    TQuorKeyDrawCtrl control;
    // A hidden widget hears of its new size only when it is shown.
    control.show();
    // The cap with its rim is 198 × 198 key units.
    const struct
    {
        QSize asked;
        QSize got;
    } cases[] = {{{198, 10}, {198, 198}}, {{99, 300}, {99, 99}}, {{0, 0}, {95, 95}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.width());
        control.resize(c.asked);
        EXPECT_EQ(control.size(), c.got);
        EXPECT_FLOAT_EQ(control.DrawingScale(), float(c.got.width()) / 198.0f);
    }
    // A thicker rim makes the cap larger in key units, so the same width draws it smaller.
    control.resize(198, 198);
    control.SetKeyBorderSize(22);
    control.resize(212, 1);
    EXPECT_EQ(control.size(), QSize(212, 212));
    EXPECT_FLOAT_EQ(control.DrawingScale(), 1.0f);
}

TEST(KeyDrawCtrl, WithoutAKeyDrawsTheStandardCapWithItsText)
{
    TQuorKeyDrawCtrl control;
    control.resize(198, 198);
    // Neither a carrier nor a key number resolves a key.
    control.SetKeyIndex(3);
    EXPECT_EQ(control.GetKey(), nullptr);
    EXPECT_EQ(control.DrawInfo().OuterWidth, 190.0f);
    control.SetKeyText(QStringLiteral("A\\B"));
    QImage image(198, 198, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        control.OnDraw(painter);
    }
    EXPECT_EQ(control.DrawInfo().Label.Count(), 2);
    EXPECT_EQ(control.DrawInfo().Label.Line(1), QStringLiteral("B"));
    // Face 0xFFDDDDDD near its top corner, the black rim at the edge.
    EXPECT_EQ(image.pixel(30, 30), 0xFFDDDDDDu);
    EXPECT_EQ(image.pixel(1, 99), 0xFF000000u);
    // An empty text shows the default text.
    control.SetKeyText(QString());
    {
        QPainter painter(&image);
        control.OnDraw(painter);
    }
    EXPECT_EQ(control.DrawInfo().Label.Line(0), QStringLiteral("No Key"));
}

} // namespace
