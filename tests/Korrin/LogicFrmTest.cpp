// The "Logic View" window: the protocol kept short, the monitor set's rename asked for, the
// monitor switched on and off with the window, and the main window's "Watches".
#include "ProjectViewsFixture.h"

#include "TEditControllerLogicMonitor.h"
#include "TEditControllerLogicMonitorSet.h"
#include "TLogicFrm.h"
#include "TQuorLogicSources.h"
#include "TVTFilterableStringTree.h"

#include "IKRObject.h"
#include "KRLogicMonitor.h"
#include "KRLogicMonitorSet.h"
#include "KRObjectVec.h"
#include "LogicID.h"
#include "TQuorCommunicationClient.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>

namespace {

class LogicFrm : public ProjectViewsFixture
{
protected:
    Krd_ns::TKRLogicMonitorSet* AddSet(const QString& label)
    {
        Krd_ns::TKRObjectVec* sets = Project()->GetLogicMonitor()->GetMonitorSets();
        auto* set = dynamic_cast<Krd_ns::TKRLogicMonitorSet*>(sets->InsertNewKRObject(quint32(-1)));
        if (set)
            set->AsKRO()->GetLabelValue()->SetText(label);
        return set;
    }
    Krd_ns::TKRLogicMonitorSet* AddSetWith(const QString& label, std::initializer_list<quint32> values)
    {
        Krd_ns::TKRLogicMonitorSet* set = AddSet(label);
        auto* ids = set ? set->GetLogicIDs() : nullptr;
        if (!ids)
            return nullptr;
        ids->Resize(quint32(values.size()));
        quint32 index = 0;
        for (quint32 value : values)
            (*ids)[index++].SetValue(value);
        return set;
    }
    static QString Label(Krd_ns::TKRLogicMonitorSet* set) { return set->AsKRO()->AsEditObject()->GetName(); }
};

// The protocol grows to 200 lines; the 201st leaves the last 150.
TEST_F(LogicFrm, TheProtocolKeepsItsLastLines)
{
    TLogicFrm logic;
    struct TCase
    {
        int lines;
        int kept;
        const char* first;
    };
    for (const TCase& c : {TCase{200, 200, "state 1"}, TCase{201, 150, "state 52"}, TCase{260, 158, "state 103"}}) {
        SCOPED_TRACE(c.lines);
        logic.LogicMemo->clear();
        for (int i = 1; i <= c.lines; ++i)
            logic.SetController()->OnProtocolLine(0, QStringLiteral("state %1").arg(i));
        QTextDocument* protocol = logic.LogicMemo->document();
        EXPECT_EQ(protocol->blockCount(), c.kept);
        EXPECT_EQ(protocol->firstBlock().text(), QString::fromUtf8(c.first));
        EXPECT_EQ(protocol->lastBlock().text(), QStringLiteral("state %1").arg(c.lines));
    }
}

// The rename asks for the new label, starting with the action's; a cancel keeps the name.
TEST_F(LogicFrm, RenamingASetAsksForTheLabel)
{
    Krd_ns::TKRLogicMonitorSet* set = AddSet(QStringLiteral("Studio lights"));
    ASSERT_NE(set, nullptr);
    TLogicFrm logic;
    QStringList asked;
    QString answer;
    bool confirm = false;
    logic.InputQuery = [&](const QString& title, const QString& prompt, QString& text) {
        asked << title << prompt << text;
        text = answer;
        return confirm;
    };
    logic.show();
    ASSERT_EQ(logic.SetBox->count(), 1);
    EXPECT_EQ(logic.SetBox->itemText(0), "Studio lights");
    // The drop-down list shows the first set as chosen.
    logic.MonitorController()->SelectByIndex(0);
    ASSERT_EQ(logic.MonitorController()->GetSelectedIndex(), 0);
    logic.MonitorController()->UpdateActions();
    ASSERT_TRUE(logic.RenameSetButton->isEnabled());

    answer = QStringLiteral("Gallery");
    logic.RenameSetButton->click();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0], "Rename Monitor Set");
    EXPECT_EQ(asked[1], "New Label:");
    // The box starts with the action's label text, which holds the set's name.
    EXPECT_TRUE(asked[2].endsWith(u"Studio lights")) << asked[2].toStdString();
    EXPECT_EQ(Label(set), "Studio lights");

    confirm = true;
    logic.RenameSetButton->click();
    EXPECT_EQ(Label(set), "Gallery");
}

// The set chosen in the drop-down list gives the tree its logic sources. No device is asked for
// their states here: the monitor gets no connections.
TEST_F(LogicFrm, ChoosingASetShowsItsSources)
{
    TEditControllerLogicMonitorSet::SetClientMaker([] { return std::unique_ptr<TQuorCommunicationClient>(); });
    ASSERT_NE(AddSetWith(QStringLiteral("One source"), {0x03000005}), nullptr);
    ASSERT_NE(AddSetWith(QStringLiteral("Two sources"), {0x03000006, 0x03000007}), nullptr);
    {
        TLogicFrm logic;
        logic.show();
        ASSERT_EQ(logic.SetBox->count(), 2);
        struct TCase
        {
            int set;
            int rows;
        };
        for (const TCase& c : {TCase{1, 2}, TCase{0, 1}}) {
            SCOPED_TRACE(c.set);
            logic.SetBox->setCurrentIndex(c.set);
            emit logic.SetBox->activated(c.set);
            EXPECT_EQ(logic.MonitorController()->GetSelectedIndex(), c.set);
            EXPECT_EQ(logic.VSTMonitor->model()->rowCount(), c.rows);
        }
    }
    TEditControllerLogicMonitorSet::SetClientMaker({});
}

// "Watches" makes the window once; closing it switches the monitor off, showing it on again.
TEST_F(LogicFrm, TheWatchesCommandShowsOneWindowWhoseMonitorRunsWhileItIsOpen)
{
    new TQuorLogicSources;
    AddSet(QStringLiteral("Desk A"));
    form->Action(QStringLiteral("LogicWatches"))->trigger();
    auto* logic = form->findChild<TLogicFrm*>();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->windowTitle(), "Logic View");
    EXPECT_TRUE(logic->isVisible());
    EXPECT_EQ(logic->MonitorController()->GetEditMode(), cmEdit);
    EXPECT_EQ(logic->SetBox->count(), 1);

    logic->CloseButton->click();
    EXPECT_FALSE(logic->isVisible());
    EXPECT_EQ(logic->MonitorController()->GetEditMode(), cmOff);
    form->Action(QStringLiteral("LogicWatches"))->trigger();
    EXPECT_EQ(form->findChildren<TLogicFrm*>().size(), 1);
    EXPECT_TRUE(logic->isVisible());
    EXPECT_EQ(logic->MonitorController()->GetEditMode(), cmEdit);

    // Esc hides the window without closing it: the monitor stops all the same.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(logic, &escape);
    EXPECT_FALSE(logic->isVisible());
    EXPECT_EQ(logic->MonitorController()->GetEditMode(), cmOff);
    form->Action(QStringLiteral("LogicWatches"))->trigger();
    ASSERT_TRUE(logic->isVisible());
    EXPECT_EQ(logic->MonitorController()->GetEditMode(), cmEdit);

    // A project change closes the window.
    manager->CloseProject();
    EXPECT_FALSE(logic->isVisible());
    EXPECT_EQ(logic->MonitorController()->GetEditMode(), cmOff);
}

} // namespace
