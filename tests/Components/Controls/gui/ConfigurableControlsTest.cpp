#include "TQuorCheckBox.h"
#include "TQuorComboBox.h"
#include "TQuorEdit.h"
#include "TQuorGrid.h"
#include "TQuorIntCtrl.h"
#include "UpdateControlTree.h"

#include "HWConfigControlAction.h"
#include "HWTestObjects.h"
#include "TraceRecorder.h"
#include "XMLImport.h"
#include "QuorTestPaths.h"

#include <QAction>
#include <QMetaProperty>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quor_ctrls;

namespace {

// An action that only records what the control asks of it.
class RecordingAction final : public Hwinfo_ns::IHWConfigControlAction
{
public:
    bool FireEvent(int event) override
    {
        calls << QStringLiteral("Fire %1").arg(event);
        return true;
    }
    Bo_ns::IQuorClass* GetContext() override
    {
        calls << QStringLiteral("GetContext");
        return nullptr;
    }
    void ApplyDataSource(IQuorConfigurableControl* control) override
    {
        calls << QStringLiteral("ApplyDataSource");
        Bo_ns::TObjectsList items;
        items.Add(Bo_ns::TListObject(3, QStringLiteral("three")));
        control->InitItems(&items);
    }
    void ReleaseControl() override { calls << QStringLiteral("ReleaseControl"); }
    int SetValue(const QString&, qint32) override { return 0; }
    QStringList calls;
};

} // namespace

TEST(ConfigurableControls, ValuesOfTheCheckBoxEditAndIntegerHolder)
{
    TQuorCheckBox check;
    check.SetValue(5);
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(check.GetValue(), 1);
    check.SetValue(0);
    EXPECT_EQ(check.GetValue(), 0);

    TQuorEdit edit;
    edit.SetValue(-12);
    EXPECT_EQ(edit.text(), "-12");
    edit.setText(QStringLiteral("17"));
    EXPECT_EQ(edit.GetValue(), 17);
    edit.setText(QStringLiteral("abc"));
    EXPECT_EQ(edit.GetValue(), 0);

    TQuorIntCtrl holder;
    EXPECT_EQ(holder.GetValue(), 0);
    holder.SetValue(9);
    EXPECT_EQ(holder.property("Value").toInt(), 9);
}

TEST(ConfigurableControls, TheBindingNamesAndTheValueArePublishedProperties)
{
    TQuorComboBox combo;
    TQuorCheckBox check;
    TQuorEdit edit;
    TQuorIntCtrl holder;
    for (QObject* control : std::initializer_list<QObject*>{&combo, &check, &edit, &holder}) {
        SCOPED_TRACE(control->metaObject()->className());
        const QMetaObject* meta = control->metaObject();
        for (const char* name : {"Value", "ActionLinkName", "ActionProperty", "ControlPtr"})
            EXPECT_GE(meta->indexOfProperty(name), meta->propertyOffset()) << name;
        control->setProperty("ActionLinkName", QStringLiteral("WizConsoleFlat_CKB"));
        control->setProperty("ActionProperty", QStringLiteral("Flat"));
        auto* configurable = dynamic_cast<IQuorConfigurableControl*>(control);
        ASSERT_NE(configurable, nullptr);
        EXPECT_EQ(configurable->GetActionLinkName(), "WizConsoleFlat_CKB");
        EXPECT_EQ(configurable->GetActionProperty(), "Flat");
        EXPECT_EQ(configurable->GetControlPtr(), control);
    }
    // Writing "Value" by name goes through SetValue.
    check.setProperty("Value", 3);
    EXPECT_TRUE(check.isChecked());
}

TEST(ConfigurableControls, EventsReachAStoredActionOnly)
{
    RecordingAction action;
    TQuorCheckBox check;
    check.click(); // unbound: nothing to tell
    check.SetConfigurator(&action);
    check.click();
    check.SetValue(0); // set by the program: no event
    TQuorEdit edit;
    edit.SetConfigurator(&action);
    QTest::keyClicks(&edit, "4");
    QTest::mouseClick(&edit, Qt::LeftButton);
    edit.SetValue(8);
    EXPECT_EQ(action.calls, (QStringList{"Fire 1", "Fire 2", "Fire 1"}));
    // Releasing unlinks the action once; a control that goes releases it too.
    check.ReleaseConfigurator();
    check.ReleaseConfigurator();
    EXPECT_EQ(action.calls.count("ReleaseControl"), 1);
    {
        TQuorIntCtrl holder;
        holder.SetConfigurator(&action);
    }
    EXPECT_EQ(action.calls.count("ReleaseControl"), 2);
}

TEST(ConfigurableControls, TheComboBoxIsFilledByItsActionAndReadsNothingWithoutAList)
{
    RecordingAction action;
    TQuorComboBox combo;
    combo.SetActionProperty(QStringLiteral("Mode"));
    combo.RequestInit(); // unbound: nothing
    EXPECT_EQ(combo.count(), 0);
    combo.SetConfigurator(&action);
    combo.RequestInit();
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "three");
    combo.SetValue(3);
    EXPECT_EQ(combo.GetValue(), 3);
    combo.SetValue(4); // no item has it
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.GetValue(), 0);
    action.calls.clear();
    combo.InitItems(nullptr);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(action.calls.isEmpty());
}

namespace {

// The seed database under xml/ as the active data set, and an edited object.
class SeedControls : public hwtest::THWDBTest
{
protected:
    void SetUp() override
    {
        THWDBTest::SetUp();
        root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
        ASSERT_NE(root, nullptr);
        Hwinfo_ns::TXMLImport import(root, QStringLiteral(QUOR_SEED_WORKING_FOLDER));
        ASSERT_EQ(import.Import(), Hwinfo_ns::hisOk);
        db->SetActiveDataSet(root->GetID());
        target = std::make_unique<hwtest::TTestUnit>(nullptr, 3, u"Ctx");
        target->SetPropInt32(QStringLiteral("Mode"), 2);
    }
    void TearDown() override
    {
        target.reset();
        THWDBTest::TearDown();
    }
    Hwinfo_ns::THWInfoRoot* root = nullptr;
    std::unique_ptr<hwtest::TTestUnit> target;
};

} // namespace

TEST_F(SeedControls, TheSeedsDisplayModeActionFillsTheComboAndAChoiceWritesTheProperty)
{
    TraceRecorder trace;
    {
        TQuorComboBox combo;
        combo.setObjectName(QStringLiteral("cbDisplayMode"));
        combo.SetActionLinkName(QStringLiteral("SeedDisplayMode"));
        combo.SetActionProperty(QStringLiteral("Mode"));
        ASSERT_TRUE(db->LinkConfigControl(&combo, target.get()));
        combo.RequestInit();
        // The KEY_COLORS terms with their values (xml/relations.xml, xml/defines.xml).
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << QStringLiteral("%1=%2").arg(combo.itemText(i)).arg(combo.itemData(i).toInt());
        ASSERT_EQ(items.size(), 4);
        EXPECT_TRUE(items[0].endsWith(u"=0") && items[1].endsWith(u"=2") && items[2].endsWith(u"=4") &&
                    items[3].endsWith(u"=1"))
            << items.join(u' ').toStdString();
        // The target's Mode 2 selected its item.
        EXPECT_EQ(combo.currentIndex(), 1);

        // The user picks the third item: the property is written, then the change event runs.
        combo.setCurrentIndex(2);
        emit combo.activated(2);
        EXPECT_EQ(target->GetPropInt32(QStringLiteral("Mode")), 4);
        QStringList fired;
        for (const auto& [id, text] : trace.lines)
            if (text.contains(u" fired event= "))
                fired << text;
        EXPECT_EQ(fired,
                  (QStringList{"Control cbDisplayMode fired event= 4", "Control cbDisplayMode fired event= 1",
                               "Control cbDisplayMode fired event= 2"}));
    }
    // The combo box went and took its link with it.
    EXPECT_EQ(root->ConfigControlActions().GetAction(QStringLiteral("SeedDisplayMode"))->GetControl(),
              nullptr);
}

TEST_F(SeedControls, ABoundComboWhosePropertyIsMissingSelectsNothing)
{
    TQuorComboBox combo;
    combo.SetActionLinkName(QStringLiteral("SeedDisplayMode"));
    combo.SetActionProperty(QStringLiteral("NoSuchProperty"));
    ASSERT_TRUE(db->LinkConfigControl(&combo, target.get()));
    combo.RequestInit();
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.GetValue(), 0);
}

TEST(ConfigurableControls, UpdateControlTreeSparesControlsTheirActionsKeep)
{
    QWidget panel;
    auto* inner = new QWidget(&panel);
    auto* edit = new TQuorEdit(inner);
    auto* managed = new QPushButton(&panel);
    managed->setProperty(kActionManagedProperty, true);
    auto* tool = new QToolButton(inner);
    QAction action;
    tool->setDefaultAction(&action);
    UpdateControlTree(&panel, false);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_FALSE(inner->isEnabledTo(&panel));
    EXPECT_FALSE(edit->isEnabledTo(&panel));
    // Their own state stays; they are only greyed while their parents are.
    EXPECT_TRUE(managed->isEnabledTo(&panel));
    EXPECT_FALSE(tool->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_TRUE(edit->testAttribute(Qt::WA_ForceDisabled));
    UpdateControlTree(&panel, true);
    EXPECT_TRUE(edit->isEnabled());
    UpdateControlTree(&action, false); // not a control: nothing
    EXPECT_TRUE(action.isEnabled());
}

TEST(QuorGrid, AGridWhoseRowsAllFitKeepsItsScrollBar)
{
    TQuorGrid grid;
    grid.resize(400, 300);
    grid.SetColCount(3);
    grid.SetRowCount(4); // 4 x 25 pixels fit
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setRange(0, 10);
    bar->setPageStep(5);
    grid.UpdateScrollBars();
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->pageStep(), 5);

    // 41 rows of 25 pixels: the thumb shows the visible share over the 0..127 range.
    grid.SetRowCount(41);
    grid.UpdateScrollBars();
    grid.UpdateScrollBars(); // once the bars have settled the viewport
    const int viewHeight = grid.viewport()->height();
    const float r = float(viewHeight - 26) / float(1 + 40 * 25);
    const int m = int((127.0f + r) / (1.0f - r));
    EXPECT_EQ(bar->maximum(), 127);
    EXPECT_EQ(bar->pageStep(), m - 126);
    EXPECT_EQ(bar->value(), 0);
    grid.SetTopRow(10);
    ASSERT_EQ(grid.viewport()->height(), viewHeight);
    EXPECT_EQ(bar->value(), int(float(1 + 9 * 25) / float(1 + 40 * 25 - viewHeight) * 128.0f));

    // Without proportional thumbs the bar has the plain range.
    grid.Options2 = {};
    grid.UpdateScrollBars();
    EXPECT_EQ(bar->maximum(), 127);
    EXPECT_EQ(bar->pageStep(), 0);
}

TEST(QuorGrid, PressesMoveTheCurrentCellAndTheHeadersFollowIt)
{
    TQuorGrid grid;
    grid.resize(400, 300);
    grid.SetColCount(4);
    grid.SetRowCount(6);
    grid.Options2 |= TQuorGrid::dgoHighlightFixedRow | TQuorGrid::dgoHighlightFixedCol;
    grid.OnGetCellText = [](TQuorGrid*, int column, int row, QString& text) {
        text = QStringLiteral("%1,%2").arg(column).arg(row);
    };
    QString text;
    grid.GetCellText(2, 3, text);
    EXPECT_EQ(text, "2,3");

    const auto press = [&](int column, int row) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(column, row).center());
    };
    press(2, 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 3);
    press(0, 5); // a row header: the row only
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 5);
    press(3, 0); // a column header: the column only
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 5);

    QColor brush, pen, textColour;
    const QColor highlight = grid.palette().color(QPalette::Highlight);
    grid.CellColours(0, 5, brush, pen, textColour); // the current row's header
    EXPECT_EQ(brush, highlight);
    grid.CellColours(0, 4, brush, pen, textColour);
    EXPECT_EQ(brush, grid.FixedColor);
    grid.CellColours(3, 5, brush, pen, textColour); // the selected cell
    EXPECT_EQ(brush, highlight);
    grid.CellColours(1, 1, brush, pen, textColour);
    EXPECT_EQ(brush, grid.Color);
    EXPECT_EQ(pen, grid.FixedColor);

    // While locked nothing is painted, not even the cells' own hook.
    int drawn = 0;
    grid.OnDrawCell = [&](TQuorGrid*, int, int, const QRect&, TQuorGrid::TGridDrawState) { ++drawn; };
    grid.BeginUpdate();
    grid.grab();
    EXPECT_EQ(drawn, 0);
    grid.EndUpdate();
    grid.grab();
    EXPECT_EQ(drawn, 24);
}
