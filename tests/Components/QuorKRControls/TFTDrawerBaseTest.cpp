// What every TFT drawer keeps: the palette map by colour-code number, the palette table of the
// draw settings, zoom and grid.
#include "TTFTControlDrawerBase.h"

#include "ColorCode.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "FakeHWDB.h"
#include "ProjectFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace krtest;

namespace {

// Stubs the drawing so that the colour map, grid and zoom of the base can be read with no renderer
// behind them. Two cases use a bare drawer for the starting values; two take a project with a
// second palette and pass it to SetColorPalette or FillPaletteTable. The results differ in form:
// the drawer's map returns the palette's colours as they are and keeps its defaults for absent
// numbers, while the settings table is cleared to 0 first and holds red and blue swapped.
class Drawer final : public TTFTControlDrawerBase
{
public:
    Drawer() : TTFTControlDrawerBase(nullptr, nullptr) {}
    void BeginDraw() override {}
    void EndDraw() override {}
    bool DrawView(Krd_ns::ITFTView*) override { return true; }
};

class TFTDrawerBase : public ProjectTest
{
protected:
    // The project lives inside the started data core.
    void SetUp() override
    {
        ProjectTest::SetUp();
        projectPtr = std::make_unique<TKRProject>(nullptr, 2, nullptr);
    }
    void TearDown() override
    {
        // The project is destroyed here and not with the fixture's members, which would happen
        // after the base class has already torn down its part.
        projectPtr.reset();
        ProjectTest::TearDown();
    }
    TColorPalettes* Palettes() { return dynamic_cast<TColorPalettes*>(project().GetGlobalData()->GetColorPalettes()); }
    TKRProject& project() { return *projectPtr; }
    // A second palette (number 1) with codes 1 and 16 given colours of their own.
    TColorPalette* SecondPalette()
    {
        auto* palette = dynamic_cast<TColorPalette*>(Palettes()->InsertNew(Bo_ns::BO_END_POS));
        // An ASSERT can't be used in a function that returns a value, so a failure is recorded
        // here, null is returned and the caller asserts on it.
        EXPECT_NE(palette, nullptr);
        if (palette) {
            EXPECT_TRUE(palette->SetColor(1, 0x00112233));
            EXPECT_TRUE(palette->SetColor(16, 0x00445566));
        }
        return palette;
    }

    TFakeHWDB db;
    std::unique_ptr<TKRProject> projectPtr;
};

} // namespace

TEST(TFTDrawerBaseDefaults, MapNumbersZeroAndSixteenAndAnyOtherToTheMissingColour)
{
    Drawer drawer;
    EXPECT_EQ(drawer.GetPaletteColor(0), 0xFFC0C0C0u);
    EXPECT_EQ(drawer.GetPaletteColor(16), 0xFF808080u);
    // The neighbours of the two known numbers, a high number and a negative one, which must give
    // the missing colour and not reach outside the map.
    for (int32_t number : {1, 15, 17, 127, -1})
        EXPECT_EQ(drawer.GetPaletteColor(number), 0xFFFFCCCCu) << number;
    EXPECT_EQ(drawer.GetGridWidth(), 4);
    EXPECT_EQ(drawer.GetGridHeight(), 4);
    EXPECT_EQ(drawer.GetGridThird(), 5);
    EXPECT_EQ(drawer.GetPaintToMode(), 0);
}

TEST(TFTDrawerBaseDefaults, ZoomWithAndWithoutTheScaleFactor)
{
    Drawer drawer;
    drawer.SetZoom(1.5f);
    EXPECT_EQ(drawer.GetZoom(), 1.5f);
    EXPECT_EQ(drawer.GetScaleFactor(), 1.5);
    // The scale factor stands at 1.5 from the call above, so 1.0 afterwards shows that it is put
    // back and not just left alone.
    drawer.SetZoomUnscaled(1.5f);
    EXPECT_EQ(drawer.GetZoom(), 1.5f);
    EXPECT_EQ(drawer.GetScaleFactor(), 1.0);
}

TEST_F(TFTDrawerBase, APaletteReplacesItsNumbersAndKeepsTheOthers)
{
    TColorPalette* second = SecondPalette();
    ASSERT_NE(second, nullptr);
    const uint32_t number = second->GetPaletteID();
    Drawer drawer;
    drawer.SetColorPalette(&project(), number + 7); // names no palette
    EXPECT_EQ(drawer.GetPaletteColor(16), 0xFF808080u);
    EXPECT_EQ(drawer.GetPaletteColor(1), 0xFFFFCCCCu);

    drawer.SetColorPalette(&project(), number);
    EXPECT_EQ(drawer.GetPaletteColor(1), 0x00112233u);
    EXPECT_EQ(drawer.GetPaletteColor(16), 0x00445566u);
    EXPECT_EQ(drawer.GetPaletteColor(0), 0xFFC0C0C0u) << "no code 0 in the palette";
    // Reached from any object of the project too.
    Drawer other;
    other.SetColorPalette(second, number);
    EXPECT_EQ(other.GetPaletteColor(16), 0x00445566u);
}

TEST_F(TFTDrawerBase, FillPaletteTableSwapsRedAndBlueAndDropsNumbersOutsideTheTable)
{
    TColorPalette* second = SecondPalette();
    ASSERT_NE(second, nullptr);
    // A code numbered past the table.
    TColorCode* far = second->GetColorCode(2);
    ASSERT_NE(far, nullptr);
    // The code moves from 2 to 200, so number 2 becomes free and the palette then holds a number
    // the table has no place for.
    far->SetID(200, Bo_ns::sidQuiet);
    ASSERT_EQ(second->GetColorCode(200), far);

    TTFTDrawSettings settings;
    // A value that is neither 0 nor a palette colour, so a cleared entry can be told from an
    // untouched one.
    settings.Palette.fill(0x7F7F7F);
    FillPaletteTable(settings, second);
    EXPECT_EQ(settings.Palette[1], 0x00332211);
    EXPECT_EQ(settings.Palette[16], 0x00665544);
    EXPECT_EQ(settings.Palette[0], 0) << "no code 0: cleared";
    EXPECT_EQ(settings.Palette[2], 0) << "moved to 200, which is dropped";
    EXPECT_EQ(settings.Palette[127], 0);

    FillPaletteTable(settings, nullptr);
    for (Quorpaint_ns::TColor colour : settings.Palette)
        EXPECT_EQ(colour, 0);
}
