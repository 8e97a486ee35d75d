// The key colour list and the conditional label list on a key's property page built from the seed
// database's frame: their columns and rows, the buttons' actions and what they select, clicks in the
// colour and flash columns, "Source..." and dropped logic sources, the pop-up menu, and the notice
// when the page goes.
#include "KeyPagesFixture.h"

#include "TLinkCtrlNotify.h"
#include "TQuorLogicFrame.h"
#include "TControlOptions.h"
#include "TVTFilterableStringTree.h"

#include "BVarString2.h"
#include "IKRProject.h"
#include "ILogicID.h"
#include "ILogicIDProviding.h"
#include "ILogicProviderID.h"
#include "LogicID.h"
#include "LogicSourceAcceptance.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace edkeys;

namespace {

// Adds nothing to the base fixture and only gives these tests their suite name. GiveKey(colours,
// labels) sets how many entries of each sort the key has, and KeyActions() returns what the lists
// asked of the key.
class KeyColorList : public KeyEditorsFixture
{
};

// Colours and labels are two lists on one page over the same key, so the test checks each layout
// and how the second list's numbering continues the first's.
TEST_F(KeyColorList, TheKeysPageShowsBothListsWithTheirColumnsAndRows)
{
    GiveKey(2, 1);
    SetColor(1, 2, 0);
    TQuorEdit_KeyColors* colors = Colors();
    TQuorEdit_KeyColors* labels = Labels();
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(labels, nullptr);
    EXPECT_NE(dynamic_cast<TQuorEdit_KeyLabels*>(labels), nullptr);

    TVTFilterableStringTree* tree = colors->GetTree();
    const QStringList captions = Captions(tree);
    EXPECT_EQ(captions.front(), QStringLiteral("Prio."));
    EXPECT_EQ(captions.back(), QStringLiteral("Lamp Source"));
    EXPECT_EQ(tree->header()->sectionSize(0), 35);
    // At most four colour columns, then a flash column before the source.
    const int colourColumns = int(colors->GetColumnColors().size());
    EXPECT_GE(colourColumns, 2);
    EXPECT_LE(colourColumns, 4);
    // Column 0 holds the priority, so the colours start at column 1 and the last one's column
    // equals their count: four colours take columns 1 to 4.
    EXPECT_EQ(colors->GetLastColorColumn(), colourColumns);
    // With a drop-down column, one more column lies between flash and source. If the source is
    // column 7, the flash is column 5 with a drop-down and column 6 without.
    EXPECT_EQ(colors->GetFlashColumn(), colors->GetSourceColumn() - 1 - (colors->GetDropDownColumn() >= 0 ? 1 : 0));
    EXPECT_EQ(colors->GetSourceColumn(), int(captions.size()) - 1);
    ASSERT_EQ(tree->model()->rowCount(), 2);
    // Priorities are shown from 1, while rows and the indexes sent to the key count from 0.
    EXPECT_EQ(Cell(tree, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(tree, 1, 0), QStringLiteral("2"));
    EXPECT_TRUE(colors->GetLabelEdit() == nullptr);
    EXPECT_FALSE(colors->GetLabel()->isVisible());

    TVTFilterableStringTree* labelTree = labels->GetTree();
    EXPECT_EQ(Captions(labelTree), (QStringList{QStringLiteral("Prio."), QStringLiteral("Label"),
                                               QStringLiteral("Condition Source")}));
    EXPECT_EQ(labelTree->header()->sectionSize(0), 35);
    EXPECT_EQ(labelTree->header()->sectionSize(1), 100);
    ASSERT_EQ(labelTree->model()->rowCount(), 1);
    // The labels' logic sources follow the two colours'.
    EXPECT_EQ(labels->GetPriorityOffset(), 2);
    EXPECT_EQ(colors->GetPriorityOffset(), 0);
    ASSERT_NE(labels->GetBottomPanel(), nullptr);
    // No row has been selected yet, so there is no label to edit; selecting a row enables the
    // panel.
    EXPECT_FALSE(labels->GetBottomPanel()->isEnabled());
}

TEST_F(KeyColorList, AddRemoveAndMovesRunTheKeyActionsAndSelectTheirRow)
{
    GiveKey(2, 0);
    TQuorEdit_KeyColors* colors = Colors();
    ASSERT_NE(colors, nullptr);
    TVTFilterableStringTree* tree = colors->GetTree();

    QTest::mouseClick(colors->GetAddButton(), Qt::LeftButton);
    ASSERT_EQ(KeyActions().size(), 1u);
    EXPECT_EQ(KeyActions().back().action, 101);
    EXPECT_EQ(key->GetColorCount(), 3u);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add new color KeyFunctions"));
    ASSERT_EQ(tree->model()->rowCount(), 3);
    // The new colour is appended and selected: with two colours before, it is row 2.
    EXPECT_EQ(colors->GetSelectedRow(), 2);

    // Up on the first row asks for -1 and keeps the first row.
    colors->SelectRow(0);
    QTest::mouseClick(colors->GetUpButton(), Qt::LeftButton);
    ASSERT_EQ(KeyActions().size(), 2u);
    EXPECT_EQ(KeyActions().back().action, 105);
    // The list does not check the bounds itself. It sends index 0 with offset -1, the key leaves
    // the order alone, and the selection stays within the rows.
    EXPECT_EQ(KeyActions().back().index, 0);
    EXPECT_EQ(KeyActions().back().offset, -1);
    EXPECT_EQ(colors->GetSelectedRow(), 0);

    // Distinct logic sources show the move.
    for (quint32 i = 0; i < 3; ++i)
        ASSERT_TRUE(key->SetKeyLogic(i, 0x100 + i));
    QTest::mouseClick(colors->GetDownButton(), Qt::LeftButton);
    EXPECT_EQ(KeyActions().back().action, 105);
    EXPECT_EQ(KeyActions().back().index, 0);
    EXPECT_EQ(KeyActions().back().offset, 1);
    EXPECT_EQ(colors->GetSelectedRow(), 1);
    quint32 logic = 0;
    // Row 0 held 0x100, so after the move down that value is found at index 1, and the selection
    // has followed it.
    ASSERT_TRUE(key->GetKeyLogic(1, logic));
    EXPECT_EQ(logic, 0x100u);
    // Down on the last row keeps it.
    colors->SelectRow(2);
    QTest::mouseClick(colors->GetDownButton(), Qt::LeftButton);
    EXPECT_EQ(KeyActions().back().index, 2);
    EXPECT_EQ(colors->GetSelectedRow(), 2);

    colors->SelectRow(1);
    QTest::mouseClick(colors->GetRemoveButton(), Qt::LeftButton);
    EXPECT_EQ(KeyActions().back().action, 102);
    // The remove action carries the selected row as its index and needs no offset.
    EXPECT_EQ(KeyActions().back().index, 1);
    EXPECT_EQ(key->GetColorCount(), 2u);
    EXPECT_EQ(tree->model()->rowCount(), 2);
}

TEST_F(KeyColorList, WithoutEnableAddRemoveTheButtonsAreHiddenAndChangeNothing)
{
    GiveKey(2, 0);
    TQuorEdit_KeyColors* colors = Colors();
    ASSERT_NE(colors, nullptr);
    // The seed frame enables them: the tree leaves room for the button panel at its right.
    EXPECT_TRUE(colors->GetButtonPanel()->isVisibleTo(window.get()));
    EXPECT_EQ(colors->GetTree()->width(), TQuorEdit_KeyColors::kTreeWidth - TQuorEdit_KeyColors::kButtonPanelWidth);
    // QRect::right() is the last pixel inside the rectangle, so adding 1 gives the first one
    // outside it; the other 2 are the gap before the panel.
    EXPECT_EQ(colors->GetButtonPanel()->x(), colors->GetTree()->geometry().right() + 1 + 2);
    colors->GetOptions()->SetPropUInt8(QStringLiteral("EnableAddRemove"), 0);
    // The changed option shows only after Update(), which hides the panel and gives its width back
    // to the tree.
    colors->Update();
    EXPECT_FALSE(colors->GetButtonPanel()->isVisibleTo(window.get()));
    EXPECT_EQ(colors->GetTree()->width(), TQuorEdit_KeyColors::kTreeWidth);
    EXPECT_FALSE(colors->DragOver());
    colors->SelectRow(0);
    // The handlers are called directly because the hidden buttons can't be clicked. Each has to
    // check the option itself, or another caller could still change the key.
    colors->OnAdd();
    colors->OnRemove();
    colors->OnDown();
    EXPECT_TRUE(KeyActions().empty());
    EXPECT_EQ(key->GetColorCount(), 2u);
    // The menu keeps only the sources.
    QStringList texts;
    for (QAction* action : colors->BuildPopupMenu()->actions())
        texts << action->text();
    EXPECT_FALSE(texts.contains(QStringLiteral("Add")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Source...")));
}

TEST_F(KeyColorList, TheLabelListRunsTheLabelActions)
{
    GiveKey(3, 2);
    TQuorEdit_KeyColors* labels = Labels();
    ASSERT_NE(labels, nullptr);
    QTest::mouseClick(labels->GetAddButton(), Qt::LeftButton);
    // The label list has action numbers of its own: 103 adds, 104 removes and 106 moves, where the
    // colour list sends 101, 102 and 105.
    EXPECT_EQ(KeyActions().back().action, 103);
    EXPECT_EQ(key->GetLabelCount(), 3u);
    EXPECT_EQ(labels->GetSelectedRow(), 2);
    labels->SelectRow(1);
    QTest::mouseClick(labels->GetDownButton(), Qt::LeftButton);
    EXPECT_EQ(KeyActions().back().action, 106);
    // Add, remove and move count labels from 0 and leave out the three colours before them. Only
    // logic sources use the index with the colours added.
    EXPECT_EQ(KeyActions().back().index, 1);
    EXPECT_EQ(KeyActions().back().offset, 1);
    QTest::mouseClick(labels->GetRemoveButton(), Qt::LeftButton);
    EXPECT_EQ(KeyActions().back().action, 104);
    // The move took the selection from row 1 to row 2, so Remove acts on the label that was just
    // moved.
    EXPECT_EQ(KeyActions().back().index, 2);
    EXPECT_EQ(key->GetLabelCount(), 2u);
}

TEST_F(KeyColorList, TheNoColourColumnTurnsTheFlashOffBeforeItWritesNoColour)
{
    GiveKey(1, 0);
    SetColor(0, 2, 1);
    ASSERT_TRUE(FlashOf(0));
    TQuorEdit_KeyColors* colors = Colors();
    ASSERT_NE(colors, nullptr);
    const std::vector<quint32>& columnColors = colors->GetColumnColors();
    ASSERT_FALSE(columnColors.empty());
    // Colour 0 stands for no colour. It has to be the first colour column, since the press below
    // goes to column 1.
    ASSERT_EQ(columnColors.front(), 0u) << "the seed key supports no colour";
    // Drops what the setup recorded, so that the two writes counted below come from the press
    // alone.
    keys->actions.clear();
    colors->CellPressed(0, 1);
    EXPECT_EQ(ColorOf(0), 0);
    EXPECT_FALSE(FlashOf(0));
    const std::vector<TKeyAction> writes = KeyActions(true);
    ASSERT_EQ(writes.size(), 2u);
    // The order is the point: the flash is cleared while the entry still has its colour, and
    // colour 0 is written afterwards.
    EXPECT_EQ(writes[0].property, QStringLiteral("KeyColor0.flash"));
    EXPECT_EQ(writes[1].property, QStringLiteral("KeyColor0.__color_idx"));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set Talk  '0x00000000'"));
}

TEST_F(KeyColorList, AColourColumnWritesItsColourAndTheFlashColumnTogglesOnlyAColouredRow)
{
    GiveKey(2, 0);
    TQuorEdit_KeyColors* colors = Colors();
    ASSERT_NE(colors, nullptr);
    // A copy, so the expected colours stay those read here whatever the presses do to the list's
    // own vector.
    const std::vector<quint32> columnColors = colors->GetColumnColors();
    ASSERT_GE(columnColors.size(), 2u);
    const int last = colors->GetLastColorColumn();
    const quint32 colour = columnColors.back();
    // Row 1 needs a real colour, because the flash is toggled on it further down and a row without
    // colour ignores that.
    ASSERT_GT(colour, 0u);
    colors->CellPressed(1, last);
    EXPECT_EQ(ColorOf(1), colour);
    EXPECT_EQ(LastUndoCaption(), QString::asprintf("Set Talk  '0x%08X'", colour));
    // The first row without colour.
    ASSERT_EQ(columnColors.front(), 0u);
    colors->CellPressed(0, 1);
    ASSERT_EQ(ColorOf(0), 0);
    ASSERT_FALSE(FlashOf(0));

    // The flash of a row without colour stays off; a coloured row's toggles.
    colors->CellPressed(0, colors->GetFlashColumn());
    // The flash column checks the row's colour before it writes, which keeps a row with colour 0
    // from ever flashing through this list.
    EXPECT_FALSE(FlashOf(0));
    colors->CellPressed(1, colors->GetFlashColumn());
    EXPECT_TRUE(FlashOf(1));
    colors->CellPressed(1, colors->GetFlashColumn());
    EXPECT_FALSE(FlashOf(1));
    // The priority column is no colour.
    const quint8 before = ColorOf(1);
    colors->CellPressed(1, 0);
    EXPECT_EQ(ColorOf(1), before);
}

TEST_F(KeyColorList, SourceSendsTheRowsLogicSourceAndInLabelModeTheIndexAfterTheColours)
{
    GiveKey(3, 2);
    // Five sources for three colours and two labels: 0x200 to 0x202 belong to the colours, 0x203
    // and 0x204 to the labels.
    for (quint32 i = 0; i < 5; ++i)
        ASSERT_TRUE(key->SetKeyLogic(i, 0x200 + i));
    TQuorEdit_KeyColors* colors = Colors();
    TQuorEdit_KeyColors* labels = Labels();
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(labels, nullptr);
    std::vector<quint32> sent;
    std::vector<QObject*> links;
    app.onReceived = [&](uint32_t msg, quintptr w, intptr_t l) {
        if (msg != TQuorEdit_KeyColors::kMsgLogicLinkSelect)
            return;
        // The message carries the tree as the control to link in its first value and a pointer to
        // the logic ID in its second. The ID's value is copied here, while the message is being
        // handled.
        links.push_back(reinterpret_cast<QObject*>(w));
        sent.push_back(reinterpret_cast<Krd_ns::ILogicID*>(l)->GetValue());
    };
    // Nothing selected: nothing sent.
    colors->SelectRowSource();
    EXPECT_TRUE(sent.empty());
    colors->SelectRow(1);
    QTest::mouseClick(colors->GetSourceButton(), Qt::LeftButton);
    labels->SelectRow(0);
    QTest::mouseClick(labels->GetSourceButton(), Qt::LeftButton);
    // Colour row 1 sends the source at index 1, which is 0x201. Label row 0 sends the one at 3 +
    // 0, which is 0x203.
    EXPECT_EQ(sent, (std::vector<quint32>{0x201, 0x203}));
    EXPECT_EQ(links, (std::vector<QObject*>{colors->GetTree(), labels->GetTree()}));
    // The handler captures locals by reference and the lists send messages when the page goes, so
    // it must be removed before this test's variables are destroyed.
    app.onReceived = {};
    EXPECT_EQ(labels->GetPriorityOffset(), 3);
    // The source column names each row's source.
    const QString described = Krd_ns::TLogicID(active, 0x203).GetDescription(true, false);
    EXPECT_EQ(Cell(labels->GetTree(), 0, labels->GetSourceColumn()), described);
}

// The main window aims the logic sources at the owner of the reference it is sent; the key keeps
// its sources as plain numbers, so the reference sent must still name the key, or the sources
// would come up for no device. A second request must not free the reference the first one left
// with the sources before they have the new one.
TEST_F(KeyColorList, SourceAimsTheLogicSourcesAtTheKeysDeviceAgainAndAgain)
{
    GiveKey(2, 1);
    ASSERT_TRUE(key->SetKeyLogic(0, 0x201));
    ASSERT_TRUE(key->SetKeyLogic(1, 0x202));
    TQuorEdit_KeyColors* colors = Colors();
    ASSERT_NE(colors, nullptr);
    // Takes the part of the program's logic sources: it keeps the reference from one request to
    // the next, which is what the second request is tested against.
    TQuorLogicFrame sources;
    struct TSent
    {
        Krd_ns::IKRObject* owner;
        quint32 value;
        int live;
    };
    std::vector<TSent> sent;
    app.onReceived = [&](uint32_t msg, quintptr w, intptr_t l) {
        if (msg != TQuorEdit_KeyColors::kMsgLogicLinkSelect)
            return;
        auto* id = reinterpret_cast<Krd_ns::ILogicID*>(l);
        // The owner is worked out from the reference alone, as a receiver that knows nothing of
        // the editor would have to do it.
        Krd_ns::IKRObject* owner = Krd_ns::TLogicSourceAcceptance::OwnerObject(*id->AsLogicID());
        // The count is taken before the reference is handed on, so at the second request the frame
        // still holds the first one.
        sent.push_back({owner, id->GetValue(), Krd_ns::TLogicID::LiveCount()});
        // As the main window does with such a request.
        sources.AssignTargetForObject(owner, reinterpret_cast<QObject*>(w), id);
    };
    colors->SelectRow(0);
    colors->SelectRowSource();
    colors->SelectRow(1);
    colors->SelectRowSource();
    app.onReceived = {};
    ASSERT_EQ(sent.size(), 2u);
    for (const TSent& one : sent)
        EXPECT_EQ(one.owner, key->AsKRO()) << std::hex << one.value;
    EXPECT_EQ(sent[0].value, 0x201u);
    EXPECT_EQ(sent[1].value, 0x202u);
    // The first reference still lives while the second is handed over.
    EXPECT_EQ(sent[1].live, sent[0].live + 1);
    // The device is reached through the owner named by the reference; the plain number 0x202 could
    // not lead to it.
    EXPECT_EQ(sources.Settings().DeviceNumber, quint32(device->AsKRO()->AsBO()->GetID()));
    EXPECT_EQ(sources.Settings().EditID->GetValue(), 0x202u);
}

TEST_F(KeyColorList, ADroppedLogicSourceGoesToTheRowsPriorityIndexOnlyWithEnableLogic)
{
    GiveKey(3, 2);
    TQuorEdit_KeyColors* labels = Labels();
    ASSERT_NE(labels, nullptr);
    Krd_ns::TLogicID source(active, 0x345);
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    drag.AddObject(source.GetEditObject(), nullptr);
    EXPECT_TRUE(labels->DragOver());
    ASSERT_TRUE(labels->DropLogic(&drag, 1));
    ASSERT_FALSE(KeyActions().empty());
    EXPECT_EQ(KeyActions().back().action, 107);
    // Label row 1 behind three colours gives index 3 + 1 = 4 in the key's common numbering of
    // logic sources.
    EXPECT_EQ(KeyActions().back().index, 4);
    EXPECT_TRUE(KeyActions().back().hasLogic);
    EXPECT_EQ(KeyActions().back().logic, 0x345u);
    quint32 logic = 0;
    ASSERT_TRUE(key->GetKeyLogic(4, logic));
    EXPECT_EQ(logic, 0x345u);

    // A row dragged onto another moves by the distance.
    ASSERT_TRUE(labels->DropRow(1, 0));
    EXPECT_EQ(KeyActions().back().action, 106);
    EXPECT_EQ(KeyActions().back().index, 1);
    // The offset is target row minus dragged row, here 0 - 1 = -1, and the index is again the
    // label's own number.
    EXPECT_EQ(KeyActions().back().offset, -1);

    // Without EnableLogic the drag still shows as allowed, but no drop is taken.
    labels->GetOptions()->SetPropUInt8(QStringLiteral("EnableLogic"), 0);
    labels->Update();
    // The log still holds the earlier drops, so a refusal shows as an unchanged length and not as
    // an empty log.
    const size_t before = KeyActions().size();
    EXPECT_TRUE(labels->DragOver());
    EXPECT_FALSE(labels->DropLogic(&drag, 0));
    // EnableLogic also decides about dragged rows, although moving a row with the buttons belongs
    // to EnableAddRemove.
    EXPECT_FALSE(labels->DropRow(1, 0));
    EXPECT_EQ(KeyActions().size(), before);
    // Nor does "Source..." send anything.
    int selects = 0;
    app.onReceived = [&](uint32_t msg, quintptr, intptr_t) { selects += msg == TQuorEdit_KeyColors::kMsgLogicLinkSelect; };
    labels->SelectRow(0);
    labels->SelectRowSource();
    app.onReceived = {};
    EXPECT_EQ(selects, 0);
}

TEST_F(KeyColorList, ThePopupMenuOffersTheSourcesAndTheListCommands)
{
    GiveKey(2, 0);
    TQuorEdit_KeyColors* colors = Colors();
    ASSERT_NE(colors, nullptr);
    colors->SelectRow(1);
    QMenu* menu = colors->BuildPopupMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    QAction* own = nullptr;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // Keeps the first matching entry only, in case the menu offers several sources to set.
        if (action->text().startsWith(QStringLiteral("Set lamp source = ")) && !own)
            own = action;
    }
    EXPECT_EQ(texts.front(), QStringLiteral("Source..."));
    EXPECT_TRUE(texts.contains(QStringLiteral("-")));
    EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{QStringLiteral("Add"), QStringLiteral("Remove")}));
    ASSERT_NE(own, nullptr) << texts.join(u'|').toStdString();
    EXPECT_EQ(own->text(), QStringLiteral("Set lamp source = %1").arg(key->GetFunctionText()));
    // The key can itself provide a logic ID; the menu entry named after the key's function must
    // assign exactly this one.
    Krd_ns::ILogicProviderID* provider = key->AsLogicIDProviding()->GetLogicProvider(0, false);
    ASSERT_NE(provider, nullptr);
    own->trigger();
    EXPECT_EQ(KeyActions().back().action, 107);
    // The action goes to the row selected before the menu was built, here row 1.
    EXPECT_EQ(KeyActions().back().index, 1);
    EXPECT_EQ(KeyActions().back().logic, provider->GetLogicID().GetValue());
}

TEST_F(KeyColorList, TheLabelFieldWritesTheSelectedRowsLabel)
{
    GiveKey(1, 2);
    TQuorEdit_KeyColors* labels = Labels();
    ASSERT_NE(labels, nullptr);
    labels->SelectRow(1);
    EXPECT_TRUE(labels->GetBottomPanel()->isEnabled());
    QLineEdit* edit = labels->GetLabelEdit();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ON AIR"));
    // Return is what commits the text to the key; the checks below all depend on it.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(key->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("KeyLabel1"), nullptr, QString()),
              QStringLiteral("ON AIR"));
    // A label is written as a property, not through a numbered action, so it is found only among
    // the writes that KeyActions(true) returns. KeyLabel1 is the label of row 1, as both count
    // from 0.
    EXPECT_EQ(KeyActions(true).back().property, QStringLiteral("KeyLabel1"));
    EXPECT_EQ(Cell(labels->GetTree(), 1, 1), QStringLiteral("ON AIR"));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set Talk  'ON AIR'"));
}

// A text longer than the key's label holds is stopped in the field, not cut silently after Enter.
TEST_F(KeyColorList, TheLabelFieldTakesNoMoreCharactersThanTheKeysLabelHolds)
{
    GiveKey(1, 2);
    auto* stored = dynamic_cast<Bo_ns::TBVarString2*>(
        key->AsKRO()->AsPropertyManager()->GetPropObject(QStringLiteral("KeyLabel1")));
    ASSERT_NE(stored, nullptr);
    // The limit is read from the stored label, so the test follows the key's data if its length
    // changes.
    const int most = stored->GetMaxLength();
    ASSERT_GT(most, 0);
    // Sixty characters are typed below, so the limit must be smaller for the cut to show. With a
    // limit of 12 the field would keep 012345678901.
    ASSERT_LT(most, 60);
    TQuorEdit_KeyColors* labels = Labels();
    ASSERT_NE(labels, nullptr);
    labels->SelectRow(1);
    QLineEdit* edit = labels->GetLabelEdit();
    ASSERT_NE(edit, nullptr);
    // Selecting the row gives the field the limit of that row's label.
    EXPECT_EQ(edit->maxLength(), most);
    const QString typed = QStringLiteral("0123456789").repeated(6);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    EXPECT_EQ(edit->text(), typed.left(most));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(key->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("KeyLabel1"), nullptr, QString()),
              typed.left(most));
}

TEST_F(KeyColorList, GoingTellsTheLogicSourcesThatTheTreeIsGone)
{
    GiveKey(1, 1);
    TQuorEdit_KeyColors* colors = Colors();
    ASSERT_NE(colors, nullptr);
    // Fetched before the page goes and afterwards only compared as an address, never dereferenced.
    QObject* tree = colors->GetTree();
    std::vector<std::pair<QObject*, intptr_t>> gone;
    app.onReceived = [&](uint32_t msg, quintptr w, intptr_t l) {
        // The notice is passed by pointer, so its control is read during the call and not kept for
        // later.
        if (msg == TLinkCtrlNotify::kMsgLinkControlGone)
            gone.emplace_back(reinterpret_cast<TLinkCtrlNotify*>(w)->Control, l);
    };
    // Destroys the page with its editors, which is when the notices are sent; the handler has to
    // be in place by then.
    page.reset();
    app.onReceived = {};
    ASSERT_FALSE(gone.empty());
    // The page holds two lists that may both report, so the colour list's tree is searched for
    // among the notices without relying on their order.
    EXPECT_NE(std::find(gone.begin(), gone.end(), std::make_pair(tree, TLinkCtrlNotify::kLinkLogic)), gone.end());
    for (const auto& [control, kind] : gone)
        EXPECT_EQ(kind, TLinkCtrlNotify::kLinkLogic);
}

} // namespace
