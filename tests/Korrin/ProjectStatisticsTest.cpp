// The project statistics: one column per virtual mixer of every device with DSP fitting, device
// values in a device's first column only, and the clipboard text.
#include "SeedDatabaseFixture.h"

#include "IVirtualMixer.h"
#include "KRProjectManager.h"
#include "NetDevice.h"
#include "TKRMainForm.h"
#include "TKR5App.h"
#include "TQuorInfoFormatter.h"
#include "TTickStatsFrm.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"
#include "TempRegistry.h"
#include "WindowScreenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>

#include <gtest/gtest.h>

#include <memory>

using namespace krtest;

namespace {

class ProjectStatistics : public SeedProjectTest
{
protected:
    void SetUp() override
    {
        SeedProjectTest::SetUp();
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(TKRProjectFile::ProgramVersion);
        manager->SetMessageObserver([](quint32, const QString&) {});
        ASSERT_TRUE(manager->NewProject(0));
        project = manager->GetActive();
        form = std::make_unique<TTickStatsFrm>();
    }
    void TearDown() override
    {
        form.reset();
        manager.reset();
        SeedProjectTest::TearDown();
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
    }
    // A network device with mixers of the given names; the mixers take the IDs 0, 1, 2 ... The new
    // device's own mixer takes the first name, or goes when no name is given.
    TNetDevice* Device(const char* name, quint32 number, std::initializer_list<const char*> mixers)
    {
        auto* device = dynamic_cast<TNetDevice*>(manager->AddDevice(7, nullptr));
        EXPECT_NE(device, nullptr);
        if (!device)
            return nullptr;
        device->GetLabelValue()->SetText(QString::fromUtf8(name));
        device->SetID(number, sidNormal);
        while (device->GetMixerList()->Size() > mixers.size())
            device->GetMixerList()->Delete(device->GetMixerList()->GetByIndex(device->GetMixerList()->Size() - 1));
        quint32 index = 0;
        for (const char* mixer : mixers) {
            IVirtualMixer* made = index < device->GetMixerList()->Size()
                                      ? dynamic_cast<IVirtualMixer*>(device->GetMixerList()->GetByIndex(index))
                                      : device->AddVirtualMixer();
            ++index;
            EXPECT_NE(made, nullptr);
            if (made)
                made->AsKRO()->GetLabelValue()->SetText(QString::fromUtf8(mixer));
        }
        return device;
    }
    TVSTTreeModel* Model() { return form->List->Model(); }
    QStringList Captions()
    {
        QStringList captions;
        for (int column = 1; column < Model()->columnCount(); ++column)
            captions << Model()->headerData(column, Qt::Horizontal).toString();
        return captions;
    }
    // The cells of a row from column 1 on.
    QStringList Row(int row)
    {
        QStringList cells;
        for (int column = 1; column < Model()->columnCount(); ++column)
            cells << Model()->index(row, column).data().toString();
        return cells;
    }

    std::unique_ptr<TKRProjectManager> manager;
    TKRProject* project = nullptr;
    std::unique_ptr<TTickStatsFrm> form;
};

} // namespace

TEST(ProjectStatisticsLabels, TheRowsAndTheirLabels)
{
    const char* const expected[] = {
        "Anzahl Mixer/Device",
        "Anzahl Fader (L-FADER)/Mixer",
        "Anzahl (PFL+AUX+PGM)/Mixer",
        "Anzahl N-1/Mixer",
        "Anzahl LogicFunktion",
        "Genutzte LogicFunktion anderer Ger\xC3\xA4te + GL",
        "Anzahl (OF+SOF)",
        "Anzahl Fixed Processing",
        "Anzahl Level-Detects",
        "Anzahl Logic Delays",
        "Anzahl Scripts",
        "Anzahl Virtual Keys",
        "Anzahl Resourcenteilnehmer, wenn Master",
        "Talkbackmatrix (gr\xC3\xB6\xC3\x9F" "e)",
        "Anzahl Inputs in allen LogicFcts",
        "Used DSP Cycles",
        "Used DSP Memory (Code+Data)",
        "Anzahl TFT Views Master",
        "Anzahl TFT Views Fader",
        "Anzahl TFT Elementanzahl Master",
        "Anzahl TFT Elementanzahl Fader",
        "Anzahl 5.1 Busse/Device",
        "Anzahl Bus signal types (Voice+Music)/Device",
        "Anzahl Fader Channels/Device",
        "Anzahl benutzter Logikadr/Device (4000 max)",
        "Anzahl Selectoren/Device",
        "Anzahl Selector logics/Device",
    };
    static_assert(std::size(expected) == TTickStatsFrm::kRowCount);
    for (int row = 0; row < TTickStatsFrm::kRowCount; ++row)
        EXPECT_EQ(QString::fromUtf8(TTickStatsFrm::kRowLabels[row]), QString::fromUtf8(expected[row])) << row;
    TTickStatsFrm form;
    EXPECT_EQ(form.windowTitle(), "Ticket Stats");
    EXPECT_EQ(form.size(), QSize(643, 341));
    EXPECT_EQ(form.CheckBox1->text(), "Reihen mit Beschriftung kopieren");
    EXPECT_FALSE(form.CheckBox1->isChecked());
}

// Three mixers give three columns: device rows only in the first, mixer rows in all.
TEST_F(ProjectStatistics, AColumnPerMixerWithDeviceValuesInTheFirst)
{
    Device("Studio", 1, {"Main", "Aux", "Third"});
    form->SetProject(project);
    ASSERT_EQ(Model()->rowCount(), TTickStatsFrm::kRowCount);
    EXPECT_EQ(Model()->headerData(0, Qt::Horizontal).toString(), "");
    EXPECT_EQ(Model()->index(3, 0).data().toString(), "Anzahl N-1/Mixer");
    EXPECT_EQ(Captions(), QStringList({"Main", "Aux", "Third"}));
    EXPECT_EQ(Row(0), QStringList({"3", "", ""}));
    for (int row : {1, 2, 3}) {
        SCOPED_TRACE(row);
        for (const QString& cell : Row(row)) {
            bool number = false;
            cell.toInt(&number);
            EXPECT_TRUE(number) << cell.toStdString();
        }
    }
    for (int row = 4; row < TTickStatsFrm::kRowCount; ++row) {
        SCOPED_TRACE(row);
        const QStringList cells = Row(row);
        EXPECT_EQ(cells.mid(1), QStringList({"", ""}));
        if (row != 13) {
            EXPECT_FALSE(cells[0].isEmpty());
        }
    }
}

// The labels' column holds every row label whole, in the window's own font.
TEST_F(ProjectStatistics, TheLabelsColumnHoldsEveryLabel)
{
    Device("Studio", 1, {"Main", "Aux"});
    form->SetProject(project);
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(Model()->rowCount(), TTickStatsFrm::kRowCount);
    const int margin = form->List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, form->List) + 1;
    for (int row = 0; row < TTickStatsFrm::kRowCount; ++row) {
        const QModelIndex index = Model()->index(row, 0);
        const QString label = index.data().toString();
        SCOPED_TRACE(label.toStdString());
        EXPECT_LE(form->List->fontMetrics().horizontalAdvance(label) + 2 * margin, form->List->visualRect(index).width());
    }
    // The values keep their own width (the last column takes what is left).
    EXPECT_EQ(form->List->header()->sectionSize(1), TTickStatsFrm::kColumnWidth);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        SaveWindowScreenshot(form.get(), "project-statistics.png");
}

// Columns follow the mixers' IDs from 0: a missing ID gives a "(no mixer)" column, a mixer past
// the count none; a device without mixers one "(no mixer)" column with empty mixer rows.
TEST_F(ProjectStatistics, ColumnsFollowTheMixerIDs)
{
    TNetDevice* none = Device("Empty", 1, {});
    TNetDevice* gap = Device("Gap", 2, {"Main", "Second"});
    ASSERT_TRUE(none && gap);
    gap->GetVirtualMixers()[1]->AsKRO()->AsBO()->SetID(2, sidNormal);
    // A device without DSP fitting is not listed.
    ASSERT_NE(manager->AddDevice(6, nullptr), nullptr);
    form->SetProject(project);
    EXPECT_EQ(Captions(), QStringList({"(no mixer)", "Main", "(no mixer)"}));
    EXPECT_EQ(Row(0), QStringList({"0", "2", ""}));
    for (int row : {1, 2, 3}) {
        SCOPED_TRACE(row);
        const QStringList cells = Row(row);
        EXPECT_EQ(cells[0], "");
        EXPECT_NE(cells[1], "");
        EXPECT_EQ(cells[2], "");
    }
    EXPECT_NE(Row(4)[0], "");
    EXPECT_NE(Row(4)[1], "");
}

// Devices stand side by side in the project's order; the talkback size is given for its master only.
TEST_F(ProjectStatistics, DevicesSideBySideAndOneTalkbackMaster)
{
    Device("Studio", 1, {"Main", "Aux"});
    TNetDevice* second = Device("Booth", 2, {"Booth Mix"});
    ASSERT_TRUE(second);
    form->SetProject(project);
    EXPECT_EQ(Captions(), QStringList({"Main", "Aux", "Booth Mix"}));
    EXPECT_EQ(Row(0), QStringList({"2", "", "1"}));
    const auto filled = [this](int row) {
        int count = 0;
        for (const QString& cell : Row(row))
            count += cell.isEmpty() ? 0 : 1;
        return count;
    };
    EXPECT_LE(filled(13), 1);
    EXPECT_EQ(filled(4), 2);

    IKRObject* talkback = project->GetGlobalData()->GetTalkbackSystem();
    ASSERT_TRUE(talkback);
    talkback->AsPropertyManager()->SetPropertyValue(QStringLiteral("MatrixDeviceID"),
                                                     TQuorPropertyData(int(second->GetID())));
    form->SetProject(project);
    EXPECT_EQ(filled(13), 1);
    EXPECT_EQ(Row(13)[0], "");
    EXPECT_NE(Row(13)[2], "");
}

// Without a project nothing changes; a project without listed devices empties the table.
TEST_F(ProjectStatistics, SetProjectWithNoneKeepsTheTable)
{
    Device("Studio", 1, {"Main"});
    form->SetProject(project);
    form->SetProject(nullptr);
    EXPECT_EQ(form->GetProject(), nullptr);
    EXPECT_EQ(Captions(), QStringList({"Main"}));
    EXPECT_EQ(Model()->rowCount(), TTickStatsFrm::kRowCount);

    TKRProjectManager other;
    other.SetProgramVersion(TKRProjectFile::ProgramVersion);
    other.SetMessageObserver([](quint32, const QString&) {});
    ASSERT_TRUE(other.NewProject(0));
    form->SetProject(other.GetActive());
    EXPECT_EQ(Model()->rowCount(), 0);
    EXPECT_EQ(form->ClipboardText(), "\n");
    form->SetProject(nullptr);
}

// The expert action opens the one statistics window on the active project; before a project
// change it lets go of the project, and after it shows the new one.
TEST(ProjectStatisticsWindow, TheActionOpensItOnTheActiveProject)
{
    TempRegistry registry;
    TKRMainForm form;
    form.StartKorrin();
    QAction* action = form.Action("ActnStats");
    action->setVisible(true);
    ASSERT_TRUE(action->isEnabled());
    EXPECT_EQ(form.GetTickStats(), nullptr);
    action->trigger();
    TTickStatsFrm* stats = form.GetTickStats();
    ASSERT_TRUE(stats);
    EXPECT_TRUE(stats->isVisible());
    EXPECT_EQ(stats->parentWidget(), &form);
    // It opens over the main window and wholly on the screen.
    const QRect screen = stats->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(stats->frameGeometry())) << stats->frameGeometry().x() << "," << stats->frameGeometry().y();
    if (form.isVisible()) {
        EXPECT_LE((stats->frameGeometry().center() - form.frameGeometry().center()).manhattanLength(), 2);
    }
    EXPECT_EQ(stats->GetProject(), form.ActiveProject());
    EXPECT_EQ(stats->List->Model()->rowCount(), TTickStatsFrm::kRowCount); // the start's network device
    stats->Button1->click();
    EXPECT_FALSE(stats->isVisible());
    action->trigger();
    EXPECT_EQ(form.GetTickStats(), stats);
    EXPECT_TRUE(stats->isVisible());

    Krd_ns::IKRProject* before = form.ActiveProject();
    form.DeinitNoneControllerGUIControls();
    EXPECT_EQ(stats->GetProject(), nullptr);
    EXPECT_FALSE(stats->isVisible());
    form.InitNoneControllerGUIControls();
    EXPECT_EQ(stats->GetProject(), before);
    form.StopKorrin();
    EXPECT_EQ(form.GetTickStats(), nullptr); // the stop freed it with the other forms
}

// The clipboard text: the captions each with ";", then per row its cells joined with ";", a row
// whose only cell is empty as two quotes; with the box checked the labels' column comes first. A
// new mixer brings its three default buses (PFL and two PGM); a new device registers 29 logic
// addresses and each new mixer 18 more.
TEST_F(ProjectStatistics, TheClipboardTextWithoutAndWithLabels)
{
    Device("Studio", 1, {"Main Mix", "Aux"});
    Device("Empty", 2, {});
    form->SetProject(project);
    const char* const twoDevices =
        "Main Mix;Aux;(no mixer);\n"
        "2;;0\n"
        "0;0;\n"
        "3;3;\n"
        "0;0;\n"
        "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n"
        ";;\n"
        "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n" "0;;0\n"
        "65;;29\n"
        "0;;0\n"
        "0;;0\n";
    EXPECT_EQ(form->ClipboardText(), QString::fromUtf8(twoDevices));

    TKRProjectManager other;
    other.SetProgramVersion(TKRProjectFile::ProgramVersion);
    other.SetMessageObserver([](quint32, const QString&) {});
    ASSERT_TRUE(other.NewProject(0));
    auto* alone = dynamic_cast<TNetDevice*>(other.AddDevice(7, nullptr));
    ASSERT_TRUE(alone);
    // Without the new device's mixer.
    ASSERT_EQ(alone->GetMixerList()->Size(), 1u);
    alone->GetMixerList()->Delete(alone->GetMixerList()->GetByIndex(0));
    form->SetProject(other.GetActive());
    const char* const oneColumn =
        "(no mixer);\n"
        "0\n" "\"\"\n" "\"\"\n" "\"\"\n"
        "0\n" "0\n" "0\n" "0\n" "0\n" "0\n" "0\n" "0\n" "0\n"
        "\"\"\n"
        "0\n" "0\n" "0\n" "0\n" "0\n" "0\n" "0\n" "0\n" "0\n" "0\n"
        "29\n"
        "0\n" "0\n";
    EXPECT_EQ(form->ClipboardText(), QString::fromUtf8(oneColumn));

    form->CheckBox1->setChecked(true);
    const QStringList lines = form->ClipboardText().split(u'\n');
    ASSERT_EQ(lines.size(), 29); // captions, 27 rows, the empty rest after the last line feed
    EXPECT_EQ(lines[0], ";(no mixer);");
    EXPECT_EQ(lines[1], "Anzahl Mixer/Device;0");
    EXPECT_EQ(lines[2], "Anzahl Fader (L-FADER)/Mixer;\"\"");
    EXPECT_EQ(lines[14], QString::fromUtf8("Talkbackmatrix (gr\xC3\xB6\xC3\x9F" "e);\"\""));
    EXPECT_EQ(lines[25], "Anzahl benutzter Logikadr/Device (4000 max);29");
    EXPECT_EQ(lines[28], "");

    form->Button2->click();
    EXPECT_EQ(QApplication::clipboard()->text(), form->ClipboardText());
    form->SetProject(nullptr);
}
