// The project's colour palettes and their colour codes.
#include "ColorCode.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "TFTImportExportControl.h"
#include "FakeHWDB.h"
#include "ProjectFixture.h"

#include "BlockFilter.h"
#include "Crc32.h"
#include "IItemIDProvider.h"

#include <memory>
#include <vector>

using namespace krtest;

namespace {

// An import control that records every result it is told.
class TRecordingImport : public TTFTImportExportControl
{
public:
    // One call of SetResult. Target is null when the result is null or no IKRObject.
    struct TReport
    {
        quint32 Kind;
        quint32 SourceID;
        int Decision;
        IKRObject* Target;
    };
    // Import mode is the start value; the test of the palettes sets the mode of each case itself.
    TRecordingImport() { SetMode(ModeImport); }
    // A negative decision declines the element (state None).
    void Decide(quint32 kind, quint32 sourceID, int decision)
    {
        // Decisions of 0 and above are passed on as state numbers. In the tests below 2 stands for
        // a new element, 3 for a match by hash and 4 for a match by ID.
        SetElem(kind, sourceID, decision < 0 ? quint32(StateNone) : quint32(decision));
    }
    // Notes the call and then lets the base class do its work, so the import runs as it would
    // without the recorder.
    bool SetResult(quint32 kind, quint32 id, quint32 state, IQuorClass* result) override
    {
        reports.push_back({kind, id, int(state), dynamic_cast<IKRObject*>(result)});
        return TTFTImportExportControl::SetResult(kind, id, state, result);
    }
    // Gives the first report for the element, or null if there was none, which is how the tests
    // see that an element was declined. The pointer leads into the vector, so it holds until the
    // next result is recorded.
    const TReport* Find(quint32 kind, quint32 sourceID) const
    {
        for (const auto& r : reports) {
            if (r.Kind == kind && r.SourceID == sourceID)
                return &r;
        }
        return nullptr;
    }

    std::vector<TReport> reports;
};

class ColorPalettes : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // A label takes two look-ups: from the value 1 to its define name, then from that name to
        // the text. Colour 1 alone is set up here, so it is the one whose label is checked.
        db.defineNames[QStringLiteral("KeyColorCode/1")] = QStringLiteral("KEYCOLORCODE.KCYELLOW");
        db.translations[QStringLiteral("KEYCOLORCODE.KCYELLOW")] = QStringLiteral("Yellow (en)");
    }

    // Takes the project as an argument because the import and file tests work with two of them.
    static TColorPalettes* Palettes(TKRProject& project)
    {
        return dynamic_cast<TColorPalettes*>(project.GetGlobalData()->GetColorPalettes());
    }
    static TColorPalette* AddPalette(TKRProject& project)
    {
        return dynamic_cast<TColorPalette*>(Palettes(project)->InsertNew(Bo_ns::BO_END_POS));
    }
    // Keeps the order of the list, so comparing the results of two palettes checks their order as
    // well as their numbers.
    static std::vector<quint32> IDsOf(TColorPalette* palette)
    {
        std::vector<quint32> ids;
        for (quint32 i = 0; i < palette->GetColors()->Size(); ++i)
            ids.push_back(palette->GetColors()->GetByIndex(i)->GetID());
        return ids;
    }

    TFakeHWDB db;
};

} // namespace

TEST_F(ColorPalettes, ANewProjectHasOneDefaultPaletteWithTheBuiltInColours)
{
    TKRProject project(nullptr, 2, nullptr);
    TColorPalettes* palettes = Palettes(project);
    ASSERT_NE(palettes, nullptr);
    ASSERT_EQ(palettes->Size(), 1u);
    TColorPalette* palette = palettes->GetDefaultPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetPaletteID(), 0u);
    EXPECT_EQ(palette->GetLabel(), QStringLiteral("(Default)"));
    EXPECT_EQ(palettes->GetActivePalette(), palette);
    // The number in the name is the palette's ID plus one: palette 0 has 1, and the next palette,
    // ID 1, has 2.
    EXPECT_EQ(palette->GetExportID(), QStringLiteral("Color_Scheme_1"));

    // The built-in table, by hand: ID, export name, ARGB, preferred.
    const struct
    {
        quint32 id;
        const char* name;
        quint32 argb;
        bool preferred;
    } rows[] = {
        {1, "Yellow", 0xFFFFD900, true},          {2, "Red", 0xFFFF3F3F, true},
        {3, "Orange", 0xFFFF8000, false},         {4, "Green", 0xFF00FF00, true},
        {5, "Blue", 0xFF3080FF, true},            {6, "Silver", 0xFFC0C8D0, false},
        {7, "Gray", 0xFF809191, false},           {8, "Black", 0xFF000000, false},
        {9, "Cyan", 0xFF00FFFF, false},           {10, "Magenta", 0xFFFF0080, false},
        {15, "White", 0xFFFFFFFF, true},          {16, "TFTBackground", 0xFFC9D0D4, false},
        {17, "TFTMain", 0xFF5C646D, false},       {18, "TFTOVLBack", 0xFFC9D0D4, false},
        {19, "TFTOVLBanner", 0xFFAFB2B2, false},  {20, "TFTOVLText", 0xFF5C646D, false},
        {21, "TFTDisabledElem", 0xFF6D757E, false}, {22, "TFTReserved", 0xFF000000, false},
        {23, "TFTMagenta", 0xFFBD0096, false},    {24, "TFTRed", 0xFFB52423, false},
        {25, "TFTOrange", 0xFFFF8714, false},     {26, "TFTYellow", 0xFFE5C239, false},
        {27, "TFTGreen", 0xFF2F9A31, false},      {28, "TFTDarkBlue", 0xFF144684, false},
        {29, "TFTLightBlue", 0xFF1F8ECC, false},  {30, "TFTDarkGray", 0xFF6D757E, false},
        {31, "TFTLightGray", 0xFFEEF1F2, false},
    };
    // Checked before the loop, which goes through the list by the index of the table.
    ASSERT_EQ(palette->GetColors()->Size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        // Index and ID are not the same thing. The IDs 11 to 14 are not in the table, so index 10
        // holds ID 15.
        auto* code = dynamic_cast<TColorCode*>(palette->GetColors()->GetByIndex(quint32(i)));
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->GetID(), rows[i].id);
        EXPECT_EQ(code->GetExportID(), QLatin1String(rows[i].name));
        // The value includes alpha in its top byte, which is 0xFF in all the rows.
        EXPECT_EQ(code->GetRGBValue(), rows[i].argb);
        EXPECT_EQ(code->GetPreferred(), rows[i].preferred);
        EXPECT_EQ(code->GetItemIDProvider()->GetID(), rows[i].id);
    }
    // The label is the database's translated text of the colour's KeyColorCode value.
    EXPECT_EQ(palette->GetColorCode(1)->GetLabel(), QStringLiteral("Yellow (en)"));
    EXPECT_EQ(palette->CountUserColors(), 0u);
    EXPECT_FALSE(palette->HasUserColors());
}

TEST_F(ColorPalettes, AFurtherPaletteCopiesTheColoursOfPaletteZero)
{
    TKRProject project(nullptr, 2, nullptr);
    TColorPalette* first = Palettes(project)->GetDefaultPalette();
    // Changed before the second palette is made. The copy must show this value and not the
    // built-in 0xFF5C646D, while colour 3, left alone, still has its built-in value.
    first->SetColor(20, 0xFF112233);
    TColorPalette* second = AddPalette(project);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPaletteID(), 1u);
    EXPECT_EQ(second->GetExportID(), QStringLiteral("Color_Scheme_2"));
    EXPECT_EQ(IDsOf(second), IDsOf(first));
    EXPECT_EQ(second->GetColor(20), 0xFF112233u);
    EXPECT_EQ(second->GetColor(3), 0xFFFF8000u);
}

TEST_F(ColorPalettes, FixedNamesAndColours)
{
    TKRProject project(nullptr, 2, nullptr);
    TColorPalette* first = Palettes(project)->GetDefaultPalette();
    TColorPalette* second = AddPalette(project);
    // A colour code with a number outside the built-in table, as an older project may hold.
    for (TColorPalette* palette : {first, second}) {
        // Number 12 lies in the gap of the built-in table. Both palettes get it, so that each has
        // a code with this number to look up.
        auto* odd = new TColorCode(palette->GetColors());
        palette->GetColors()->InsertElem(Bo_ns::BO_END_POS, odd, false);
        odd->SetID(12, Bo_ns::sidNormal);
    }
    const struct
    {
        const char* name;
        TColorPalette* palette;
        quint32 id;
        bool fixName;
        // The value of a TFT colour is free outside palette 0, while key colours are fixed in both
        // palettes. Colour 12 has a fixed value but a free name, so the two answers do not follow
        // from each other.
        bool fixColor;
    } cases[] = {
        {"TFT colour in palette 0", first, 20, true, true},
        {"TFT colour in palette 1", second, 20, true, false},
        {"key colour in palette 0", first, 3, true, true},
        {"key colour in palette 1", second, 3, true, true},
        {"colour 12 in palette 0", first, 12, false, true},
        {"colour 12 in palette 1", second, 12, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TColorCode* code = c.palette->GetColorCode(c.id);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->GetPropBool(QStringLiteral("IsFixName")), c.fixName);
        EXPECT_EQ(code->GetPropBool(QStringLiteral("IsFixColor")), c.fixColor);
    }
    // A colour code in no palette has no fixed name.
    TColorCode loose(nullptr);
    EXPECT_FALSE(loose.IsFixName());
}

// Label, preferred flag and export name are kept once, in the code of palette 0 with the same ID,
// and the codes of other palettes read and write them there. The colour value is the exception:
// each palette has its own.
TEST_F(ColorPalettes, PaletteZeroHoldsTheMasterOfEveryColour)
{
    TKRProject project(nullptr, 2, nullptr);
    TColorPalette* first = Palettes(project)->GetDefaultPalette();
    TColorPalette* second = AddPalette(project);
    TColorCode* master = first->GetColorCode(5);
    TColorCode* copy = second->GetColorCode(5);
    EXPECT_EQ(copy->GetMasterColorCode(), master);
    // The code in palette 0 is its own master, so callers need no special case for it.
    EXPECT_EQ(master->GetMasterColorCode(), master);
    EXPECT_EQ(copy->GetFunctionTag(), QStringLiteral("Blue"));
    EXPECT_EQ(copy->GetPreferred(), true);

    copy->SetLabel(QStringLiteral("Sky"));
    EXPECT_EQ(master->GetLabel(), QStringLiteral("Sky"));
    copy->SetPropBool(QStringLiteral("Preferred"), false);
    EXPECT_EQ(master->GetPreferred(), false);
    copy->SetFunctionTag(QStringLiteral("SkyBlue"));
    // Function tag and export name are two ways to the same text, so setting the one through the
    // copy shows in the other on the master.
    EXPECT_EQ(master->GetExportID(), QStringLiteral("SkyBlue"));
    // The value stays per palette.
    copy->SetRGBValue(0xFF000001);
    EXPECT_EQ(master->GetRGBValue(), 0xFF3080FFu);

    // Without its ID in palette 0 a colour code has no master: reads fail, writes do nothing.
    first->GetColors()->Delete(master);
    // The master is found by its ID in palette 0, so after the deletion the answer is null and not
    // an old pointer. The variable master must not be used from here on.
    EXPECT_EQ(copy->GetMasterColorCode(), nullptr);
    // The answer has no value at all, which tells a missing master from a flag that is false.
    EXPECT_FALSE(copy->GetPreferred().has_value());
    EXPECT_FALSE(copy->GetFunctionTag().has_value());
    EXPECT_FALSE(copy->SetFunctionTag(QStringLiteral("x")));
}

TEST_F(ColorPalettes, UserColoursAreAddedToEveryPalette)
{
    TKRProject project(nullptr, 2, nullptr);
    TColorPalettes* palettes = Palettes(project);
    TColorPalette* first = palettes->GetDefaultPalette();
    TColorPalette* second = AddPalette(project);
    TColorCode* added = palettes->AddColor(0xFF445566);
    ASSERT_NE(added, nullptr);
    // User colours start at 32, right after the last built-in ID, 31.
    EXPECT_EQ(added->GetID(), 32u);
    EXPECT_EQ(first->GetColor(32), 0xFF445566u);
    // The new colour reaches the second palette under the same ID and with the same value, so an
    // ID means the same colour in each palette.
    EXPECT_EQ(second->GetColor(32), 0xFF445566u);
    EXPECT_EQ(first->CountUserColors(), 1u);
    EXPECT_EQ(second->CountUserColors(), 1u);
    EXPECT_TRUE(first->HasUserColors());
    // There are 31 places, 32 to 62, and one of them is taken.
    EXPECT_EQ(first->FreeUserColors(), 30u);
    // User colours are not fixed anywhere.
    EXPECT_FALSE(added->IsFixName());
    EXPECT_FALSE(added->IsFixColor());

    // Fills the other 30 places, 33 to 62. The value carries the counter, so each place can be
    // recognised by its colour.
    for (int i = 0; i < 30; ++i)
        ASSERT_NE(palettes->AddColor(0xFF000000 + quint32(i)), nullptr);
    EXPECT_EQ(first->CountUserColors(), 31u);
    EXPECT_EQ(first->FreeUserColors(), 0u);
    EXPECT_EQ(IDsOf(first), IDsOf(second));
    // 31 user colours fill 32 to 62.
    ASSERT_NE(first->GetColorCode(62), nullptr);
    // ID 62 got the last counter value, 29, which is 0x1D.
    EXPECT_EQ(first->GetColorCode(62)->GetRGBValue(), 0xFF00001Du);
    // The range is full: nothing is added, in no palette.
    EXPECT_EQ(palettes->AddColor(0xFFABCDEF), nullptr);
    // The 27 built-in colours and 31 user colours. The refused colour must not have been added to
    // one palette before the other was found full.
    EXPECT_EQ(first->GetColors()->Size(), 27u + 31u);
    EXPECT_EQ(second->GetColors()->Size(), 27u + 31u);

    // Deleting goes through the list of palettes for the same reason as adding: the palettes have
    // to keep the same IDs.
    palettes->DeleteColor(40);
    EXPECT_EQ(first->GetColorCode(40), nullptr);
    EXPECT_EQ(second->GetColorCode(40), nullptr);
    EXPECT_EQ(first->FreeUserColors(), 1u);
}

TEST_F(ColorPalettes, SetAndGetColorAnswerForMissingIDs)
{
    TKRProject project(nullptr, 2, nullptr);
    TColorPalette* palette = Palettes(project)->GetDefaultPalette();
    // Setting a colour does not create it: ID 12 is not in a new palette, so the call answers
    // false.
    EXPECT_FALSE(palette->SetColor(12, 0xFF000000));
    // A missing colour reads as 0. The built-in black is 0xFF000000, so the two can be told apart.
    EXPECT_EQ(palette->GetColor(12), 0u);
    EXPECT_TRUE(palette->SetColor(16, 0xFF010203));
    EXPECT_EQ(palette->GetColor(16), 0xFF010203u);
}

TEST_F(ColorPalettes, CompletionRestoresFixedColoursOnly)
{
    TKRProject project(nullptr, 2, nullptr);
    TColorPalette* first = Palettes(project)->GetDefaultPalette();
    TColorPalette* second = AddPalette(project);
    // Three changes to compare: the value and the name of a fixed colour in palette 0, and a TFT
    // colour in palette 1, whose value is free there.
    first->SetColor(3, 0xFF010101);
    second->SetColor(20, 0xFF020202);
    first->GetColorCode(3)->SetExportID(QStringLiteral("Mine"));
    first->CompleteColors();
    second->CompleteColors();
    EXPECT_EQ(first->GetColor(3), 0xFFFF8000u);
    // The built-in export name comes back together with the value.
    EXPECT_EQ(first->GetColorCode(3)->GetExportID(), QStringLiteral("Orange"));
    EXPECT_EQ(second->GetColor(20), 0xFF020202u);

    // A palette that lost a colour gets it back from palette 0.
    second->GetColors()->Delete(second->GetColorCode(7));
    // The deleted colour 7 is built in, so the palette may not stay without it.
    second->CompleteColors();
    EXPECT_EQ(second->GetColor(7), 0xFF809191u);
}

TEST_F(ColorPalettes, UserColoursOfPaletteZeroGetAnExportName)
{
    TKRProject project(nullptr, 2, nullptr);
    // Set before the colour is added, because the export name is made from the project's ID and
    // the colour's ID: "ABCD" and 32 give "ABCD_Color_32".
    ASSERT_GT(project.SetPropText(QStringLiteral("ProjectID"), QStringLiteral("ABCD")), 0);
    TColorPalettes* palettes = Palettes(project);
    TColorPalette* first = palettes->GetDefaultPalette();
    TColorCode* added = palettes->AddColor(0xFF445566);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetExportID(), QStringLiteral("ABCD_Color_32"));
    // Both names are emptied, one of a built-in colour and one of a user colour, to see which of
    // them saving fills again.
    first->GetColorCode(31)->SetExportID(QString());
    added->SetExportID(QString());

    const QByteArray bytes = Save(project);
    ASSERT_FALSE(bytes.isEmpty());
    // Saving changes the project in memory as well, so the name is back without the file being
    // read.
    EXPECT_EQ(added->GetExportID(), QStringLiteral("ABCD_Color_32"));
    // A built-in colour is left without a name; the filling concerns user colours.
    EXPECT_TRUE(first->GetColorCode(31)->GetExportID().isEmpty());
}

TEST_F(ColorPalettes, EqualValuesWithoutExportNameHashAlike)
{
    TKRProject project(nullptr, 2, nullptr);
    TColorPalettes* palettes = Palettes(project);
    // The two colours have the IDs 32 and 33 and so get different export names. The names must be
    // emptied before the hashes can rest on the value.
    TColorCode* a = palettes->AddColor(0xFF445566);
    TColorCode* b = palettes->AddColor(0xFF445566);
    a->SetExportID(QString());
    b->SetExportID(QString());
    EXPECT_EQ(a->GetColorHash(), b->GetColorHash());
    const QByteArray decimal = QByteArray::number(0xFF445566u);
    // The hash is the CRC of the value written in decimal as UTF-16 text: 0xFF445566 is
    // "4282668390", so 20 bytes. Digits fit in one byte, which is why a zero after each one gives
    // the little-endian form.
    QByteArray utf16;
    for (char c : decimal)
        utf16.append(c).append('\0');
    EXPECT_EQ(a->GetColorHash(), Crc32Buffer(utf16.constData(), size_t(utf16.size())));
    b->SetExportID(QStringLiteral("Named"));
    // The values are still equal, so the name alone makes the difference.
    EXPECT_NE(a->GetColorHash(), b->GetColorHash());
}

TEST_F(ColorPalettes, PaletteHashCoversEveryColourItHolds)
{
    TKRProject project(nullptr, 2, nullptr);
    TColorPalettes* palettes = Palettes(project);
    TColorPalette* palette = palettes->GetDefaultPalette();
    // A palette with an export name is hashed by that name, so the name has to go before a colour
    // can change the hash.
    palette->SetExportID(QString());
    const quint32 before = palette->GetPaletteHash();
    // Colour 31 and the user colours lie above the colour count of 27.
    palette->SetColor(31, 0xFF000031);
    // A loop that took the number of colours for the highest ID would stop at 27 and miss this
    // change.
    const quint32 changed31 = palette->GetPaletteHash();
    EXPECT_NE(changed31, before);
    palettes->AddColor(0xFF000040);
    EXPECT_NE(palette->GetPaletteHash(), changed31);
    // With an export name, the name alone counts.
    palette->SetExportID(QStringLiteral("Scheme"));
    const quint32 named = palette->GetPaletteHash();
    palette->SetColor(31, 0xFF000032);
    // Colour 31 has just changed again, yet the hash stays the same.
    EXPECT_EQ(palette->GetPaletteHash(), named);
}

TEST_F(ColorPalettes, ImportDecidesPerPalette)
{
    struct Case
    {
        const char* name;
        // Palette 0 is included, and a list of 5 is full.
        int ownPalettes;  // in the target project
        int asked;        // the importer's decision for source palette 1
        bool sameHash;    // source palette 1 has the export name of own palette 1
        int mode;
        // The decision the importer is told in the end; -1 stands for no report.
        int expected;
        int palettesAfter;
    } const cases[] = {
        {"3 without match, room left: 2, nothing made", 2, 3, false, 1, 2, 2},
        {"3 without match, list full: 0", 5, 3, false, 1, 0, 5},
        {"3 with a match takes it", 2, 3, true, 1, 3, 2},
        {"4 with the ID present takes it", 2, 4, false, 1, 4, 2},
        {"4 without the ID: 2, nothing made", 1, 4, false, 1, 2, 1},
        {"2 in import mode makes a palette", 2, 2, false, 1, 2, 3},
        {"2 in analyse mode makes none", 2, 2, false, 0, 2, 2},
        {"2 with the list full: 0", 5, 2, false, 1, 0, 5},
        {"declined: no report", 2, -1, false, 1, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRProject source(nullptr, 2, nullptr);
        TColorPalette* sourcePalette = AddPalette(source);
        // "Color_Scheme_2" is the name the target's own palette 1 gets when it is made. A palette
        // with a name is hashed by it, so the same name is a match although the labels differ.
        sourcePalette->SetExportID(c.sameHash ? QStringLiteral("Color_Scheme_2") : QStringLiteral("Foreign"));
        sourcePalette->SetLabel(QStringLiteral("Imported"));
        TKRProject target(nullptr, 2, nullptr);
        // Starts at 1 because a new project already has palette 0.
        for (int i = 1; i < c.ownPalettes; ++i)
            AddPalette(target);
        TRecordingImport importer;
        // Overrides the import mode set by the constructor; mode 0 is the analyse mode of the
        // table.
        importer.SetMode(c.mode);
        // Source palette 0 is declined in each case, so that just palette 1 can add to the target.
        // The check for a missing report further down relies on it.
        importer.Decide(ITFTImportExportControl::KindPalette, 0, -1);
        importer.Decide(ITFTImportExportControl::KindPalette, 1, c.asked);
        // The call answers true even if a palette finds no room; such an outcome is told through
        // the report alone.
        EXPECT_TRUE(Palettes(target)->ImportPalettes(Palettes(source), &importer));
        const TRecordingImport::TReport* report = importer.Find(ITFTImportExportControl::KindPalette, 1);
        if (c.expected < 0) {
            EXPECT_EQ(report, nullptr);
        } else {
            ASSERT_NE(report, nullptr);
            EXPECT_EQ(report->Decision, c.expected);
            // A target is reported where a palette was matched (3 or 4) or really made. Where 3 or
            // 4 falls back to 2, and in analyse mode, the report says 2 without a target: nothing
            // exists yet.
            EXPECT_EQ(report->Target != nullptr, c.expected == 3 || c.expected == 4 || c.palettesAfter > c.ownPalettes);
        }
        EXPECT_EQ(int(Palettes(target)->Size()), c.palettesAfter);
        EXPECT_EQ(importer.Find(ITFTImportExportControl::KindPalette, 0), nullptr);
        if (c.palettesAfter > c.ownPalettes) {
            auto* made = dynamic_cast<TColorPalette*>(report->Target);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetLabel(), QStringLiteral("Imported"));
            EXPECT_EQ(made->GetExportID(), QStringLiteral("Foreign"));
        }
        // The import does not change which palette is active, even when it adds one.
        EXPECT_EQ(Palettes(target)->GetActivePalette(), Palettes(target)->GetDefaultPalette());
    }
}

TEST_F(ColorPalettes, ImportDecidesPerColour)
{
    TKRProject source(nullptr, 2, nullptr);
    TColorPalettes* sourcePalettes = Palettes(source);
    TColorCode* fresh = sourcePalettes->AddColor(0xFF0000AA);
    fresh->SetExportID(QStringLiteral("Fresh"));
    fresh->SetLabel(QStringLiteral("Fresh one"));
    TColorCode* known = sourcePalettes->AddColor(0xFF0000BB);
    known->SetExportID(QStringLiteral("Known"));

    TKRProject target(nullptr, 2, nullptr);
    TColorPalettes* palettes = Palettes(target);
    // Gets ID 32, the number "Fresh" has in the source, while the source's "Known" is 33. Matching
    // by number would therefore pair the wrong colours, so the expectations below hold just for a
    // match by name.
    TColorCode* own = palettes->AddColor(0xFF000001);
    own->SetExportID(QStringLiteral("Known"));
    TColorPalette* palette = palettes->GetDefaultPalette();

    TRecordingImport importer;
    // Colour 1 by ID, the rest by hash (the proposal).
    importer.Decide(ITFTImportExportControl::KindColor, 1, 4);
    EXPECT_TRUE(palette->ImportColors(sourcePalettes->GetDefaultPalette(), &importer));

    const TRecordingImport::TReport* byID = importer.Find(ITFTImportExportControl::KindColor, 1);
    ASSERT_NE(byID, nullptr);
    EXPECT_EQ(byID->Decision, 4);
    EXPECT_EQ(byID->Target, palette->GetColorCode(1));
    // "Known" matches the own colour by its export name and takes the source value.
    const TRecordingImport::TReport* matched = importer.Find(ITFTImportExportControl::KindColor, known->GetID());
    ASSERT_NE(matched, nullptr);
    EXPECT_EQ(matched->Decision, 3);
    EXPECT_EQ(matched->Target, own);
    // The value 0xFF000001 gives way to the source's, while the object and its ID stay.
    EXPECT_EQ(own->GetRGBValue(), 0xFF0000BBu);
    // "Fresh" is new: added to every palette with its value, label and export name.
    const TRecordingImport::TReport* added = importer.Find(ITFTImportExportControl::KindColor, fresh->GetID());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Decision, 2);
    // The target of the report is the colour made in this project, not the one in the source.
    auto* made = dynamic_cast<TColorCode*>(added->Target);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRGBValue(), 0xFF0000AAu);
    EXPECT_EQ(made->GetLabel(), QStringLiteral("Fresh one"));
    EXPECT_EQ(made->GetExportID(), QStringLiteral("Fresh"));
    // The own colour and "Fresh". "Known" was merged into the own colour and adds none.
    EXPECT_EQ(palette->CountUserColors(), 2u);
}

TEST_F(ColorPalettes, SurviveTheProjectFile)
{
    TKRProject project(nullptr, 2, nullptr);
    TColorPalettes* palettes = Palettes(project);
    TColorPalette* second = AddPalette(project);
    second->SetLabel(QStringLiteral("Night"));
    TColorCode* added = palettes->AddColor(0xFF445566);
    added->SetLabel(QStringLiteral("Teal"));
    // The second palette gets other values than the first for a user colour and a TFT colour, so a
    // file that kept the values of one palette would show up below.
    second->SetColor(added->GetID(), 0xFF000040);
    second->SetColor(20, 0xFF000020);
    const QByteArray bytes = Save(project);
    ASSERT_FALSE(bytes.isEmpty());

    TKRProject loaded(nullptr, 2, nullptr);
    // 0 means success. The palettes are looked at after that, since a failed read would leave the
    // new project's single palette.
    ASSERT_EQ(TKRProjectFile::Read(bytes, loaded), 0);
    TColorPalettes* read = Palettes(loaded);
    ASSERT_EQ(read->Size(), 2u);
    TColorPalette* first = read->GetDefaultPalette();
    TColorPalette* night = read->GetPalette(1);
    EXPECT_EQ(night->GetLabel(), QStringLiteral("Night"));
    EXPECT_EQ(IDsOf(first), IDsOf(night));
    EXPECT_EQ(first->GetColorCode(32)->GetLabel(), QStringLiteral("Teal"));
    // The label was set once and is read through both palettes, so the link from the copy to its
    // master works after loading too.
    EXPECT_EQ(night->GetColorCode(32)->GetLabel(), QStringLiteral("Teal"));
    EXPECT_EQ(first->GetColor(32), 0xFF445566u);
    EXPECT_EQ(night->GetColor(32), 0xFF000040u);
    // Loading must not put the built-in value back here, because a TFT colour is free outside
    // palette 0.
    EXPECT_EQ(night->GetColor(20), 0xFF000020u);
    EXPECT_EQ(first->GetColorCode(5)->GetPreferred(), true);
}
