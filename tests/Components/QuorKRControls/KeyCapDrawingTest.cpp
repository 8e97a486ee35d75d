// Key caps: which parts of a cap its options draw (face colours of the authorised state, the
// flat body, the lamp only on a square face, the label block), probed at points worked out by
// hand; and the cap geometry of the seed database's hardware key types.
#include "KeyCapDrawing.h"

#include "SeedDatabaseFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

// A cap of the default geometry (rim 198, body 190, face 161) drawn at the centre of a
// 240 × 240 image, one key unit per pixel, without antialiasing.
QImage Draw(const TKeyDrawInfo& info, quint8 bits)
{
    QImage image(240, 240, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TKeyDrawOptions options;
    options.Bits = bits;
    DrawKey(120, 120, painter, info, options);
    return image;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

TEST(KeyCapDrawing, OptionsChooseWhatOfTheCapIsDrawn)
{
    TKeyDrawInfo info;
    info.FaceColor = 0xFF3366CC;
    // Points: (120, 120) the centre (lamp), (50, 120) the face beside the lamp (radius 64.4),
    // (28, 120) the body between face (from 39.5) and body edge (25), (22, 120) the rim.
    const struct
    {
        const char* name;
        quint8 bits;
        QRgb centre;
        QRgb face;
        QRgb body;
    } cases[] = {
        {"cap alone: own face, flat grey body", 0x02, 0xFF3366CC, 0xFF3366CC, 0xFFA0A0A0},
        {"authorised state shown, not authorised: white", 0x42, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFA0A0A0},
        {"authorised state shown, authorised: red", 0xC2, 0xFFFF0000, 0xFFFF0000, 0xFFA0A0A0},
        {"authorised without the state shown: own face", 0x82, 0xFF3366CC, 0xFF3366CC, 0xFFA0A0A0},
        {"no cap: nothing", 0x28, 0x00000000, 0x00000000, 0x00000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Draw(info, c.bits);
        EXPECT_EQ(At(image, 120, 120), c.centre);
        EXPECT_EQ(At(image, 50, 120), c.face);
        EXPECT_EQ(At(image, 28, 120), c.body);
        EXPECT_EQ(At(image, 22, 120), c.bits & 0x02 ? 0xFF000000 : 0x00000000);
        EXPECT_EQ(At(image, 10, 120), 0x00000000u);
    }
}

TEST(KeyCapDrawing, TheBevelShadesFromDarkOutsideToTheFaceInside)
{
    TKeyDrawInfo info;
    info.FaceColor = 0xFFC8C8C8;
    const QImage image = Draw(info, 0x22);
    // Left bevel: at its outer edge the face darkened by half, at its inner edge the face.
    // (Gradient steps may round a unit either way.)
    EXPECT_NEAR(qRed(At(image, 25, 120)), 0x64, 1);
    EXPECT_NEAR(qRed(At(image, 38, 120)), 0xC8, 1);
    // The right and bottom bevels are darker (the face times 0.2 at the outer edge).
    EXPECT_NEAR(qRed(At(image, 214, 120)), 0x28, 1);
    EXPECT_NEAR(qGreen(At(image, 120, 214)), 0x28, 1);
    EXPECT_EQ(At(image, 120, 120), 0xFFC8C8C8u);
}

TEST(KeyCapDrawing, OnlyASquareFaceGetsTheLamp)
{
    TKeyDrawInfo square;
    square.FaceColor = 0xFF808080;
    TKeyDrawInfo oblong = square;
    oblong.InnerWidth = 170;
    // With the lamp the centre takes the lamp's gradient (the face darkened 15 % to brightened
    // 25 %, half way at the centre), without it the face colour.
    EXPECT_NE(At(Draw(square, 0x06), 120, 120), 0xFF808080u);
    EXPECT_EQ(At(Draw(square, 0x02), 120, 120), 0xFF808080u);
    EXPECT_EQ(At(Draw(oblong, 0x06), 120, 120), 0xFF808080u);
}

TEST(KeyCapDrawing, TheLabelIsCentredAsABlockOfItsLines)
{
    TKeyDrawInfo info;
    info.FaceColor = 0xFFFFFFFF;
    info.FontSize = 20;
    const auto inked = [](const QImage& image) {
        int top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 40; x < 200; ++x)
                if (qRed(image.pixel(x, y)) < 0x80) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::make_pair(top, bottom);
    };
    // The face's own rim rows are black too: look inside the face only.
    const auto face = [](QImage image) { return image.copy(0, 45, 240, 150); };
    info.Label.SetText(QString());
    EXPECT_EQ(inked(face(Draw(info, 0x0A))).second, -1);
    info.Label.SetText(QStringLiteral("ONE"));
    const auto one = inked(face(Draw(info, 0x0A)));
    info.Label.SetText(QStringLiteral("ONE\\TWO\\SIX"));
    const auto three = inked(face(Draw(info, 0x0A)));
    ASSERT_GE(one.second, 0);
    ASSERT_GE(three.second, 0);
    // Three lines reach further up and down, about the same middle.
    EXPECT_LT(three.first, one.first);
    EXPECT_GT(three.second, one.second);
    EXPECT_NEAR((three.first + three.second) / 2.0, (one.first + one.second) / 2.0, 4.0);
    // Without the label bit no text at all.
    EXPECT_EQ(inked(face(Draw(info, 0x02))).second, -1);
}

class KeyTypeGeometry : public krtest::SeedProjectTest
{
};

TEST_F(KeyTypeGeometry, ComesFromTheHardwareKeyTypeOfTheNumber)
{
    // From xml/classes.xml and xml/defines.xml (QUOR_HW_KEYTYPE): 5 pktLCD, 7 pkt61Fader;
    // 1 names no hardware key type.
    const struct
    {
        quint32 type;
        bool found;
        float outerW, outerH, innerW, innerH;
        qint32 flags;
    } cases[] = {
        {5, true, 190, 190, 150, 120, 1},
        {7, true, 170, 170, 140, 140, 0},
        {1, false, 111, 112, 113, 114, 9},
        {8, true, 111, 112, 113, 114, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TKeyDrawInfo info;
        info.OuterWidth = 111;
        info.OuterHeight = 112;
        info.InnerWidth = 113;
        info.InnerHeight = 114;
        info.Flags = 9;
        info.Border = 3;
        EXPECT_EQ(ReadKeyTypeGeometry(db.get(), c.type, info), c.found);
        EXPECT_EQ(info.OuterWidth, c.outerW);
        EXPECT_EQ(info.OuterHeight, c.outerH);
        EXPECT_EQ(info.InnerWidth, c.innerW);
        EXPECT_EQ(info.InnerHeight, c.innerH);
        EXPECT_EQ(info.Flags, c.flags);
        EXPECT_EQ(info.Border, c.found ? 8.0f : 3.0f);
    }
    TKeyDrawInfo info;
    EXPECT_FALSE(ReadKeyTypeGeometry(nullptr, 5, info));
}

} // namespace
