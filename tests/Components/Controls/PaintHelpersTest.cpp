// The colour, circle and rectangle arithmetic of the drawn controls.
#include "Colortools.h"
#include "Drawhelpers.h"
#include "Scaling.h"

#include <gtest/gtest.h>

using namespace Quorpaint_ns;

namespace {

// Red is the lowest byte and blue the third, so 0x00400000 is a blue of 0x40.
quint32 FakeSystemColor(int index)
{
    // Button face a light grey, window text a dark blue; the rest white.
    return index == 15 ? 0x00F0F0F0 : index == 8 ? 0x00400000 : 0x00FFFFFF;
}

// The colour source is shared by the whole process, so it is removed after each test and cannot
// leak into the next.
class SystemColors : public ::testing::Test
{
protected:
    void SetUp() override { SetSystemColorSource(&FakeSystemColor); }
    void TearDown() override { SetSystemColorSource(nullptr); }
};

} // namespace

TEST(PaintHelpers, ColourArithmetic)
{
    // Colours passed to LightenColor have red lowest, ARGB values blue lowest. A channel of 200 at
    // +50 % would be 300 and is held at 255. Blending 0 towards 255 with 207 gives 255 × 207 / 256
    // = 206, or 0xCE, while the lowest byte is taken from the second colour outright. Going down
    // with 1, the step of -0.99 is cut to 0, so those bytes stay 0xFF.
    const struct
    {
        const char* name;
        quint32 actual;
        quint32 expected;
    } cases[] = {
        {"LightenColor of black lifts the zero bytes to 1", quint32(LightenColor(clBlack, 50)), 0x00010101},
        {"LightenARGB keeps alpha and lifts black", LightenARGB(0xFF000000, 50), 0xFF010101},
        {"a channel of 200 at +50 % is held at 255", quint32(LightenColor(0x0000C8, 50)), 0x000101FF},
        {"a channel of 200 at -10 % is 180 exactly", quint32(LightenColor(0x00C8C8C8, -10)), 0x00B4B4B4},
        {"darkening past black stops at 0", quint32(LightenColor(0x00FFFFFF, -150)), 0},
        {"LightenARGB with one colour byte set does not lift the others", LightenARGB(0x80000010, 100),
         0x80020220},
        {"BlendARGB moves bytes 1 to 3 only", BlendARGB(0xFF000000, 0xFFFFFFFF, 207), 0xFFCECEFF},
        {"BlendARGB rounds toward zero going down", BlendARGB(0x00FFFFFF, 0x00000000, 1), 0x00FFFF00},
        {"ColorToARGB", ColorToARGB(0x00332211), 0xFF112233},
        {"SwapRedBlue clears alpha", SwapRedBlue(0xAA112233), 0x00332211},
        {"SetAlpha", SetAlpha(0x12345678, 0x9A), 0x9A345678},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(PaintHelpers, ColourCodesMaskTheCodeAndFallBackToTheDefault)
{
    const quint32 expected[32] = {
        0x12345678, 0xFFFFD900, 0xFFFF3F3F, 0xFFFF8000, 0xFF00FF00, 0xFF3080FF, 0xFFC0C8D0, 0xFF809191,
        0xFF000000, 0xFF00FFFF, 0xFFFF0080, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
        0x00C9D0D4, 0x005C646D, 0x00C9D0D4, 0x00AFB2B2, 0x005C646D, 0x006D757E, 0xFF000000, 0x00BD0096,
        0x00B52423, 0x00FF8714, 0x00E5C239, 0x002F9A31, 0x00144684, 0x001F8ECC, 0x006D757E, 0x00EEF1F2,
    };
    // Codes 32 to 63 run through the table a second time: 33 & 31 is 1 and gives 0xFFFFD900. Codes
    // 0 and 32 give the default that was passed in.
    for (quint32 code = 0; code < 64; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ColorCodeToARGB(code, 0x12345678), expected[code & 31]);
    }
}

TEST(PaintHelpers, BrightnessWeighsRedGreenBlue)
{
    EXPECT_EQ(ColorBrightness(0x0000FF), 79);  // 0.31 × 255 = 79.05
    EXPECT_EQ(ColorBrightness(0x00FF00), 150); // 0.59 × 255 = 150.45
    EXPECT_EQ(ColorBrightness(0xFF0000), 25);  // 0.1 × 255 = 25.5
    EXPECT_TRUE(IsBrightColor(clWhite, 128));
    // The brightness must exceed the limit: green has 150, which is not bright at 150 but is at
    // 149.
    EXPECT_FALSE(IsBrightColor(0x00FF00, 150));
    EXPECT_TRUE(IsBrightColor(0x00FF00, 149));
}

TEST_F(SystemColors, AreResolvedThroughTheInstalledSource)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), 0x00F0F0F0u);
    // The blue 0x40 moves from the third byte to the lowest, and the alpha is set to opaque.
    EXPECT_EQ(ColorToARGB(clWindowText), 0xFF000040u);
    EXPECT_EQ(ColorBrightness(clBtnFace), 240);
    // 240 × 1.1 = 264, held at 255 in each channel.
    EXPECT_EQ(quint32(LightenColor(clBtnFace, 10)), 0x00FFFFFFu);
    SetSystemColorSource(nullptr);
    // Without a source a system colour resolves to 0.
    EXPECT_EQ(ColorToRGB(clBtnFace), 0u);
}

TEST(PaintHelpers, PointsOnACircleRunCounterClockwiseOnTheScreen)
{
    QPoint p;
    EXPECT_TRUE(PointOnCircle(QPoint(100, 100), 90, 10, p));
    // Screen y grows downwards, so 90° subtracts the radius from y: 100 - 10 = 90.
    EXPECT_EQ(p, QPoint(100, 90));
    PointOnCircle(QPoint(100, 100), 0, 10, p);
    EXPECT_EQ(p, QPoint(110, 100));
    PointOnCircle(QPoint(100, 100), 180, 10, p);
    EXPECT_EQ(p, QPoint(90, 100));
    // 10 × cos 60° = 5.000…01 and 10 × sin 60° = 8.66: both cut.
    PointOnCircle(QPoint(0, 0), 60, 10, p);
    // The cut goes toward zero, so -8.66 becomes -8 and not -9.
    EXPECT_EQ(p, QPoint(5, -8));
    QPointF f;
    EXPECT_TRUE(PointOnCircleF(QPointF(0.5, 0.5), 270, 2.5f, f));
    EXPECT_NEAR(f.x(), 0.5, 1e-6);
    // 270° points down the screen: 0.5 + 2.5 = 3.
    EXPECT_NEAR(f.y(), 3.0, 1e-6);
}

TEST(PaintHelpers, ScaleRectCutsEachEdge)
{
    QRect r;
    // Sets the edges themselves, which are scaled one by one: 3 × 1.5 = 4.5 gives 4, 5 gives 7, 10
    // gives 15, and 21 × 1.5 = 31.5 gives 31.
    r.setCoords(3, 5, 10, 21);
    const QRect s = ScaleRect(r, 1.5f);
    EXPECT_EQ(s.left(), 4);
    EXPECT_EQ(s.top(), 7);
    EXPECT_EQ(s.right(), 15);
    EXPECT_EQ(s.bottom(), 31);
}
