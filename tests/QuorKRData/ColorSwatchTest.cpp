// The 16 × 16 swatch of a colour code.
#include "ColorCode.h"
#include "ColorSwatch.h"
#include "ProjectFixture.h"

using namespace krtest;

TEST(ColorSwatch, FramesADarkenedSquareWithLightAndDarkEdges)
{
    // Grey 128 in every channel: light edge 153, dark edge 89 (89.6 cut), face 115 (115.2 cut).
    const TColorSwatch swatch = TColorSwatch::Paint(0xFF808080);
    const struct
    {
        const char* name;
        int x, y;
        quint32 expected;
    } cases[] = {
        {"frame top-left", 0, 0, TColorSwatch::Transparent},
        {"frame left", 0, 8, TColorSwatch::Transparent},
        {"frame top", 8, 0, TColorSwatch::Transparent},
        {"light corner", 1, 1, 0x999999},
        {"light top edge reaches x 15", 15, 1, 0x999999},
        {"light left edge reaches y 15", 1, 15, 0x999999},
        {"dark right edge", 15, 2, 0x595959},
        {"dark bottom edge", 2, 15, 0x595959},
        {"dark corner", 15, 15, 0x595959},
        {"face", 7, 7, 0x737373},
        {"face next to the dark edge", 14, 14, 0x737373},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(swatch.At(c.x, c.y), c.expected);
    }
    // Red and blue change places: the face of 0x102030 is 0x2B1C0E in BGR order.
    EXPECT_EQ(TColorSwatch::Paint(0xFF102030).At(7, 7), 0x2B1C0Eu);
}

class ColorCodeSwatch : public ProjectTest
{
};

TEST_F(ColorCodeSwatch, FollowsTheColourValue)
{
    TColorCode code(nullptr);
    code.SetRGBValue(0xFF808080);
    EXPECT_EQ(code.GetColorBitmap().At(7, 7), 0x737373u);
    code.SetRGBValue(0xFF102030);
    EXPECT_EQ(code.GetColorBitmap().At(7, 7), 0x2B1C0Eu);
}
