// The colour arithmetic behind key colours and colour swatches.
#include "PaintHelpers.h"

#include <gtest/gtest.h>

using namespace Krd_ns;

TEST(KeyColors, StandardTableMasksTheIndexAndFallsBackToTheDefault)
{
    const struct
    {
        quint32 index;
        quint32 expected;
    } cases[] = {
        {0, 0x12345678},  {1, 0xFFFFD900},  {2, 0xFFFF3F3F},  {3, 0xFFFF8000},  {4, 0xFF00FF00},
        {5, 0xFF3080FF},  {6, 0xFFC0C8D0},  {7, 0xFF809191},  {8, 0xFF000000},  {9, 0xFF00FFFF},
        {10, 0xFFFF0080}, {11, 0xFF000000}, {14, 0xFF000000}, {15, 0xFFFFFFFF}, {16, 0x00C9D0D4},
        {17, 0x005C646D}, {18, 0x00C9D0D4}, {19, 0x00AFB2B2}, {20, 0x005C646D}, {21, 0x006D757E},
        {22, 0xFF000000}, {23, 0x00BD0096}, {24, 0x00B52423}, {25, 0x00FF8714}, {26, 0x00E5C239},
        {27, 0x002F9A31}, {28, 0x00144684}, {29, 0x001F8ECC}, {30, 0x006D757E}, {31, 0x00EEF1F2},
        // Only the low 5 bits count: 32 is 0 (the default), 33 is yellow, 0x85 is blue.
        {32, 0x12345678}, {33, 0xFFFFD900}, {0x85, 0xFF3080FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // The default 0x12345678 equals no table colour, so where it comes back the fallback was
        // really taken. 0x85 is 4 * 32 + 5 and therefore gives entry 5.
        EXPECT_EQ(GetKeyColor(c.index, 0x12345678), c.expected);
    }
}

TEST(KeyColors, LightenScalesEachColourByteAndCutsTheFraction)
{
    // Worked by byte: 0xC8 is 200, and 90 % of it is 180 or 0xB4. At -30 %, 10, 11 and 12 give 7,
    // 7.7 and 8.4, cut to 7, 7 and 8. At +20 %, 0xD6 is 214 and gives 256.8, held at 255, while
    // the zero byte counts as 1 and gives 1.2, cut to 1.
    const struct
    {
        const char* name;
        quint32 colour;
        int percent;
        quint32 expected;
    } cases[] = {
        {"darken 10 % exactly, no float drift", 0x00C8C8C8, -10, 0x00B4B4B4},
        {"darken 30 % cuts the fraction", 0x000A0B0C, -30, 0x00070708},
        {"lighten 20 % is held at 255", 0x00FFD600, 20, 0x00FFFF01},
        {"a zero byte counts as 1", 0x00000000, 100, 0x00020202},
        {"the fourth byte is dropped", 0xFF102030, 0, 0x00102030},
        {"darkening past black stops at 0", 0x00FFFFFF, -150, 0x00000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LightenColor(c.colour, c.percent), c.expected);
    }
}

TEST(KeyColors, SwapRedBlueGivesThePlatformOrderWithoutAlpha)
{
    // Red 0xFF moves to the lowest byte, blue 0x00 to the third, and green 0xD9 stays in the
    // middle.
    EXPECT_EQ(SwapRedBlue(0xFFFFD900), 0x0000D9FFu);
    EXPECT_EQ(SwapRedBlue(0x00123456), 0x00563412u);
    // Swapping twice restores the three colour bytes but not the top byte: 0xAA is dropped by the
    // first swap and comes back as 0.
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0xAA3080FF)), 0x003080FFu);
}
