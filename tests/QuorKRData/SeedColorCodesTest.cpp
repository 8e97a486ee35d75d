// The seed database's "KeyColorCode" enumeration against the built-in colour
// table: every built-in colour code is named by its own value, so that the
// palette labels and conditions such as "$KeyColorCode.kcYellow" mean the
// colour the table holds under that ID.
#include "ColorCode.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"

#include "SeedDatabaseFixture.h"

#include <set>

using namespace krtest;

namespace {

using SeedColorCodes = SeedProjectTest;

// The enumeration as the colour table numbers it, by hand: value, member, English label.
const struct
{
    qint32 value;
    const char* member;
    const char* label;
} KeyColorCodes[] = {
    {0, "KEYCOLORCODE.KCOFF", "Off"},
    {1, "KEYCOLORCODE.KCYELLOW", "Yellow"},
    {2, "KEYCOLORCODE.KCRED", "Red"},
    {3, "KEYCOLORCODE.KCORANGE", "Orange"},
    {4, "KEYCOLORCODE.KCGREEN", "Green"},
    {5, "KEYCOLORCODE.KCBLUE", "Blue"},
    {6, "KEYCOLORCODE.KCSILVER", "Silver"},
    {7, "KEYCOLORCODE.KCGRAY", "Gray"},
    {8, "KEYCOLORCODE.KCBLACK", "Black"},
    {9, "KEYCOLORCODE.KCCYAN", "Cyan"},
    {10, "KEYCOLORCODE.KCMAGENTA", "Magenta"},
    {15, "KEYCOLORCODE.KCWHITE", "White"},
    {16, "KEYCOLORCODE.KCTFT1", "TFT Background"},
    {17, "KEYCOLORCODE.KCTFT2", "TFT Main"},
    {18, "KEYCOLORCODE.KCTFT3", "TFT OVL Back"},
    {19, "KEYCOLORCODE.KCTFT4", "TFT OVL Banner"},
    {20, "KEYCOLORCODE.KCTFT5", "TFT OVL Text"},
    {21, "KEYCOLORCODE.KCTFT6", "TFT Disabled"},
    {22, "KEYCOLORCODE.KCTFT7", "TFT Reserved"},
    {23, "KEYCOLORCODE.KCTFT8", "TFT Magenta"},
    {24, "KEYCOLORCODE.KCTFT9", "TFT Red"},
    {25, "KEYCOLORCODE.KCTFT10", "TFT Orange"},
    {26, "KEYCOLORCODE.KCTFT11", "TFT Yellow"},
    {27, "KEYCOLORCODE.KCTFT12", "TFT Green"},
    {28, "KEYCOLORCODE.KCTFT13", "TFT Dark Blue"},
    {29, "KEYCOLORCODE.KCTFT14", "TFT Light Blue"},
    {30, "KEYCOLORCODE.KCTFT15", "TFT Dark Gray"},
    {31, "KEYCOLORCODE.KCTFT16", "TFT Light Gray"},
};

} // namespace

TEST_F(SeedColorCodes, EveryBuiltInColourIsNamedByItsOwnValue)
{
    std::set<quint32> named;
    for (const auto& row : KeyColorCodes) {
        SCOPED_TRACE(row.member);
        EXPECT_EQ(db->GetDefineName(QStringLiteral("KeyColorCode"), row.value).toUpper(), QLatin1String(row.member));
        if (row.value != 0)
            named.insert(quint32(row.value));
    }
    // The enumeration covers exactly the built-in table, and the key colours keep their table names.
    std::set<quint32> builtIn;
    for (const TColorCode::TBuiltIn& row : TColorCode::BuiltInColors()) {
        builtIn.insert(row.ID);
        if (row.ID <= 15) {
            EXPECT_EQ(db->GetDefineName(QStringLiteral("KeyColorCode"), qint32(row.ID)).toUpper(),
                      QStringLiteral("KEYCOLORCODE.KC") + QString::fromLatin1(row.ExportName).toUpper());
        }
    }
    EXPECT_EQ(named, builtIn);
    // No member names the IDs the table leaves free.
    for (qint32 free : {11, 12, 13, 14, 32})
        EXPECT_FALSE(db->GetDefineName(QStringLiteral("KeyColorCode"), free)
                         .startsWith(QLatin1String("KEYCOLORCODE."), Qt::CaseInsensitive))
            << free;
}

TEST_F(SeedColorCodes, ConditionsAndLabelsMeanTheTablesColour)
{
    // Conditions name the colours as "$KeyColorCode.kcYellow".
    EXPECT_EQ(db->GetConstByName(QStringLiteral("KeyColorCode.kcYellow")).Value, 1);
    EXPECT_EQ(db->GetConstByName(QStringLiteral("KeyColorCode.kcRed")).Value, 2);
    EXPECT_EQ(db->GetConstByName(QStringLiteral("KeyColorCode.kcWhite")).Value, 15);

    // A new project's default palette labels each built-in colour with the seed's text for its value.
    TKRProject project(nullptr, 2, nullptr);
    auto* palettes = dynamic_cast<TColorPalettes*>(project.GetGlobalData()->GetColorPalettes());
    ASSERT_NE(palettes, nullptr);
    TColorPalette* palette = palettes->GetDefaultPalette();
    ASSERT_NE(palette, nullptr);
    for (const auto& row : KeyColorCodes) {
        if (row.value == 0)
            continue;
        SCOPED_TRACE(row.member);
        TColorCode* code = palette->GetColorCode(quint32(row.value));
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->GetLabel(), QLatin1String(row.label));
    }
}
