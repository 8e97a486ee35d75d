// The colour list on a key's colour entries and on a fader channel's colour: the label column only
// for several items, five colour columns before the drop-down column, user colours only for TFT
// controls and fader channels, clicks that write the colour or the flash, and no flash without
// "EnableFlash".
#include "KeyPagesFixture.h"

#include "TEditControllerFaderChs.h"
#include "TVTFilterableStringTree.h"

#include "ColorCode.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "FaderCh.h"
#include "GlobalData.h"
#include "IKRProject.h"
#include "KRObjectVec.h"

#include <QHeaderView>

#include <gtest/gtest.h>

using namespace edkeys;

namespace {

class ColorList : public KeyEditorsFixture
{
protected:
    // The mixer's first fader channel selected in its list.
    TEditControllerFaderChs* Channels()
    {
        if (mixer->GetFaderChannels()->GetCount() == 0) {
            EXPECT_NE(mixer->AddFaderChannel(Bo_ns::BO_END_POS), nullptr);
        }
        auto* channels = Open<TEditControllerFaderChs>(mixer->GetFaderChannels()->AsBlockObject());
        channels->ClearSelection(true);
        EXPECT_TRUE(channels->SelectByIndex(0));
        return channels;
    }
    Krd_ns::TFaderCh* Channel() { return dynamic_cast<Krd_ns::TFaderCh*>(mixer->GetFaderChannels()->GetItem(0)); }
    Krd_ns::IColorPalettes* Palettes() { return active->GetGlobalData()->GetColorPalettes(); }
    // The colour IDs of the project's palette 0.
    std::vector<quint32> PaletteIDs()
    {
        std::vector<quint32> ids;
        Krd_ns::TKRObjectVec* colors = Palettes()->GetDefaultPalette()->GetColors();
        for (quint32 i = 0; i < colors->Size(); ++i)
            ids.push_back(colors->GetKRObject(i)->AsBO()->GetID());
        return ids;
    }
    static std::vector<quint32> ComboIDs(QComboBox* combo)
    {
        std::vector<quint32> ids;
        for (int i = 0; combo && i < combo->count(); ++i)
            ids.push_back(combo->itemData(i).toUInt());
        return ids;
    }
};

TEST_F(ColorList, SeveralItemsHaveALabelColumnAndOneItemNone)
{
    GiveKey(3, 0);
    auto* several = Single<TQuorEdit_Colors>("ColorList", QStringLiteral("KeyColor0,NoSuchColor,KeyColor2"),
                                             QString(), keys.get());
    ASSERT_NE(several, nullptr);
    // The item the key lacks is left out; the text's order stays.
    EXPECT_EQ(several->GetColorItems(), (QStringList{QStringLiteral("KeyColor0"), QStringLiteral("KeyColor2")}));
    EXPECT_EQ(several->GetLabelColumnCount(), 1);
    TVTFilterableStringTree* tree = several->GetTree();
    ASSERT_EQ(tree->model()->rowCount(), 2);
    EXPECT_EQ(tree->header()->sectionSize(0), 100);
    EXPECT_EQ(Cell(tree, 1, 0), QStringLiteral("KeyColor2"));
    // Colour cells show no text.
    EXPECT_TRUE(Cell(tree, 0, 1).isEmpty());
    EXPECT_EQ(tree->header()->sectionSize(1), 20);

    auto* one = Single<TQuorEdit_Colors>("ColorList", QStringLiteral("KeyColor1"), QString(), keys.get());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetLabelColumnCount(), 0);
    ASSERT_FALSE(one->GetColumnColors().empty());
    // The colour columns start at column 0: pressing it writes the first column's colour.
    SetColor(1, 2, 0);
    one->CellPressed(0, 0);
    EXPECT_EQ(ColorOf(1), one->GetColumnColors().front());
    EXPECT_EQ(one->GetTree()->header()->sectionSize(0), 20);
    // The editor is offered for any of its items.
    Bo_ns::TObjectsList offered(nullptr, QStringLiteral("EDC_PropsReq"));
    offered.Add(Bo_ns::TListObject(0, QStringLiteral("keycolor2")));
    EXPECT_TRUE(several->IsNameInList(QString(), offered));
    EXPECT_FALSE(one->IsNameInList(QString(), offered));
}

TEST_F(ColorList, AFaderChannelIsOfferedEveryColourFiveInColumnsTheRestInTheDropDown)
{
    Krd_ns::TColorCode* user = Palettes()->AddColor(0xFF336699);
    ASSERT_NE(user, nullptr);
    const quint32 userID = user->AsBO()->GetID();
    ASSERT_GE(userID, Krd_ns::TColorCode::FirstUserColor);
    TEditControllerFaderChs* channels = Channels();
    auto* colors = Single<TQuorEdit_Colors>("ColorList", QStringLiteral("Color"), QString(), channels);
    ASSERT_NE(colors, nullptr);
    EXPECT_TRUE(colors->IsTFTOrFader());
    EXPECT_EQ(colors->GetLabelColumnCount(), 0);

    // Every colour of the palette is offered to a fader channel, the user colour too.
    const std::vector<quint32> palette = PaletteIDs();
    std::vector<quint32> offered = colors->GetColumnColors();
    const std::vector<quint32> dropped = ComboIDs(colors->GetColorCombo());
    offered.insert(offered.end(), dropped.begin(), dropped.end());
    for (quint32 id : palette)
        EXPECT_NE(std::find(offered.begin(), offered.end(), id), offered.end()) << id;
    ASSERT_GT(offered.size(), 7u);
    EXPECT_EQ(colors->GetColumnColors().size(), 5u);
    EXPECT_EQ(dropped.size(), offered.size() - 5);
    EXPECT_NE(std::find(dropped.begin(), dropped.end(), userID), dropped.end());

    // Seven shown colours, the no-colour column counted: five columns and two to drop down.
    const size_t keep = 7 - (colors->GetColumnColors().front() == 0 ? 1 : 0);
    for (quint32 id : palette)
        if (PaletteIDs().size() > keep && id != userID)
            Palettes()->DeleteColor(id);
    ASSERT_EQ(PaletteIDs().size(), keep);
    colors->Update();
    EXPECT_EQ(colors->GetColumnColors().size(), 5u);
    EXPECT_EQ(colors->GetLastColorColumn(), 4);
    EXPECT_EQ(colors->GetDropDownColumn(), 5);
    EXPECT_EQ(colors->GetTree()->header()->sectionSize(5), 60);
    EXPECT_EQ(colors->GetTree()->model()->columnCount(), 6);
    EXPECT_EQ(ComboIDs(colors->GetColorCombo()).size(), 2u);

    // Choosing in the drop-down column writes that colour.
    colors->DropDownChosen(userID);
    auto* color = dynamic_cast<Bo_ns::IQuorPropertyManager*>(
        Channel()->AsPropertyManager()->GetPropObject(QStringLiteral("Color")));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetPropUInt8(QStringLiteral("__color_idx")), userID);
    // One step that names the channel and the colour written.
    EXPECT_EQ(LastUndoCaption(), QString::asprintf("Set (CH 1)  '0x%08X'", userID));

    // A key is not offered the user colour, although the palette has it.
    GiveKey(1, 0);
    auto* onKey = Single<TQuorEdit_Colors>("ColorList", QStringLiteral("KeyColor0"), QString(), keys.get());
    ASSERT_NE(onKey, nullptr);
    EXPECT_FALSE(onKey->IsTFTOrFader());
    std::vector<quint32> keyOffered = onKey->GetColumnColors();
    const std::vector<quint32> keyDropped = ComboIDs(onKey->GetColorCombo());
    keyOffered.insert(keyOffered.end(), keyDropped.begin(), keyDropped.end());
    EXPECT_EQ(std::find(keyOffered.begin(), keyOffered.end(), userID), keyOffered.end());
    EXPECT_LT(keyOffered.size(), offered.size());
}

TEST_F(ColorList, TheNoColourColumnWritesColourZero)
{
    GiveKey(1, 0);
    SetColor(0, 2, 0);
    auto* colors = Single<TQuorEdit_Colors>("ColorList", QStringLiteral("KeyColor0"), QString(), keys.get());
    ASSERT_NE(colors, nullptr);
    ASSERT_FALSE(colors->GetColumnColors().empty());
    ASSERT_EQ(colors->GetColumnColors().front(), 0u);
    ASSERT_EQ(ColorOf(0), 2);
    colors->CellPressed(0, 0);
    EXPECT_EQ(ColorOf(0), 0);
    EXPECT_EQ(KeyActions(true).back().property, QStringLiteral("KeyColor0.__color_idx"));
}

TEST_F(ColorList, FlashIsAColumnOnlyWithEnableFlash)
{
    GiveKey(1, 0);
    SetColor(0, 2, 0);
    auto* plain = Single<TQuorEdit_Colors>("ColorList", QStringLiteral("KeyColor0"), QString(), keys.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_LT(plain->GetFlashColumn(), 0);
    const int columns = plain->GetTree()->model()->columnCount();
    // No column past the colours changes the flash.
    for (int column = 0; column <= columns; ++column)
        if (column > plain->GetLastColorColumn() && column != plain->GetDropDownColumn())
            plain->CellPressed(0, column);
    EXPECT_FALSE(FlashOf(0));
    EXPECT_EQ(ColorOf(0), 2);

    auto* flashing =
        Single<TQuorEdit_Colors>("ColorList", QStringLiteral("KeyColor0"), QStringLiteral("$EnableFlash:1"), keys.get());
    ASSERT_NE(flashing, nullptr);
    const int flash = flashing->GetFlashColumn();
    EXPECT_EQ(flash, flashing->GetTree()->model()->columnCount() - 1);
    EXPECT_EQ(flashing->GetTree()->header()->sectionSize(flash), 20);
    flashing->CellPressed(0, flash);
    EXPECT_TRUE(FlashOf(0));
    EXPECT_EQ(KeyActions(true).back().property, QStringLiteral("KeyColor0.flash"));
    flashing->CellPressed(0, flash);
    EXPECT_FALSE(FlashOf(0));
    EXPECT_EQ(ColorOf(0), 2);
}

} // namespace
