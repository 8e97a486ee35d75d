// The print dialog on the started program's project: its trees, its checks, the printer, the
// scale offset and what "&Print" hands on, printing on a recording printer.
#include "GlobalData.h"
#include "IIOUnit.h"
#include "Korrin5.h"
#include "SortIOPrint.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "NetDevice.h"
#include "PropertyText.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"
#include "TKR5App.h"
#include "TKRMainForm.h"
#include "TPrintout.h"
#include "TPrintoutDef.h"
#include "TPrintoutDlg.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"
#include "TQuorMessagePresenter.h"
#include "RecordedPage.h"
#include "TQuorRecordingPrintTarget.h"
#include "TUnitPrintViewFrm.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"
#include "TempRegistry.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct TShown
{
    uint32_t Id;
    QString Text;
};

// A printer that breaks down while a page of its job is set up.
class TJammingPrinter : public TQuorRecordingPrintTarget
{
public:
    TPageValues PageValues() const override
    {
        if (Printing())
            throw std::runtime_error("paper jam");
        return TQuorRecordingPrintTarget::PageValues();
    }
};

class PrintoutDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldPresenter = Quorinfo_ns::MessagePresenter();
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString&) {
            shown.push_back({id, text});
            return 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
        Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(), int(KorrinUserMessages().size()));
        form = std::make_unique<TKRMainForm>();
        form->StartKorrin();
        app = form->GetKR5App();
        project = app->GetProjManager()->GetActive();
        ASSERT_TRUE(project);
        device = dynamic_cast<Krd_ns::TNetDevice*>(app->GetSelectedDevice());
        ASSERT_TRUE(device);
        // What the start told (the server's installation) is not the dialog's.
        shown.clear();
    }
    void TearDown() override
    {
        dialog.reset();
        app->SetQuorMode(0);
        form->StopKorrin();
        form.reset();
        Quorinfo_ns::SetMessagePresenter(oldPresenter);
    }

    TPrintoutDlg& Dialog(int mode, IQuorPrintTarget* target = nullptr)
    {
        app->SetQuorMode(mode);
        dialog = std::make_unique<TPrintoutDlg>(form.get(), app, target ? target : &printer);
        dialog->FormShow();
        return *dialog;
    }

    // Every row of a tree, parents before their children.
    static std::vector<QModelIndex> Rows(QAbstractItemModel* model, const QModelIndex& parent = {})
    {
        std::vector<QModelIndex> rows;
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            rows.push_back(index);
            for (const QModelIndex& child : Rows(model, index))
                rows.push_back(child);
        }
        return rows;
    }
    static Qt::CheckState Check(const QModelIndex& index)
    {
        return Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    }
    static void SetCheck(const QModelIndex& index, Qt::CheckState state)
    {
        const_cast<QAbstractItemModel*>(index.model())->setData(index, int(state), Qt::CheckStateRole);
    }
    QModelIndex Printout(const QString& caption)
    {
        for (const QModelIndex& index : Rows(dialog->Printouts->model()))
            if (index.data().toString() == caption)
                return index;
        return {};
    }
    // Leaves only the named printouts checked.
    void ChoosePrintouts(const QStringList& captions)
    {
        SetCheck(dialog->Printouts->model()->index(0, 0), Qt::Unchecked);
        for (const QString& caption : captions)
            SetCheck(Printout(caption), Qt::Checked);
    }
    QString ProjectTitle() { return GetPropertyText(project->AsKRO()->AsPropertyManager(), "Title", false); }

    TempRegistry registry;
    Quorinfo_ns::TQuorMessagePresenter oldPresenter;
    std::vector<TShown> shown;
    std::unique_ptr<TKRMainForm> form;
    TKR5App* app = nullptr;
    Krd_ns::TKRProject* project = nullptr;
    Krd_ns::TNetDevice* device = nullptr;
    TQuorRecordingPrintTarget printer;
    std::unique_ptr<TPrintoutDlg> dialog;
};

} // namespace

// The printouts start as the definitions say; talkback, module layouts and key labels are not
// checked, so their groups are partly checked.
TEST_F(PrintoutDlgTest, PrintoutsStartWithTheirInitialChecks)
{
    TPrintoutDlg& dlg = Dialog(0);
    const struct
    {
        const char* caption;
        Qt::CheckState state;
    } expected[] = {
        {"All Device Printouts", Qt::PartiallyChecked},
        {"Core", Qt::PartiallyChecked},
        {"Talkback Matrix", Qt::Unchecked},
        {"DSP Core", Qt::Checked},
        {"Audio Configuration", Qt::Checked},
        {"MADI/Interlink Configuration", Qt::Checked},
        {"GPIO Configuration", Qt::Checked},
        {"I/O Module Pin Description", Qt::Checked},
        {"Console", Qt::PartiallyChecked},
        {"Consoles Layout Overview", Qt::Checked},
        {"Modules Layout", Qt::Unchecked},
        {"Key Labels", Qt::Unchecked},
    };
    const std::vector<QModelIndex> rows = Rows(dlg.Printouts->model());
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(rows[i].data().toString(), expected[i].caption);
        EXPECT_EQ(Check(rows[i]), expected[i].state);
        EXPECT_TRUE(rows[i].flags() & Qt::ItemIsUserCheckable);
        EXPECT_TRUE(rows[i].flags() & Qt::ItemIsEnabled);
    }
    // The checked leaves go to the printout in tree order.
    std::vector<QString> chosen;
    for (const TPrintoutDef* definition : dlg.CheckedPrintouts())
        chosen.push_back(QString::fromUtf16(definition->Caption));
    EXPECT_EQ(chosen, (std::vector<QString>{"DSP Core", "Audio Configuration", "MADI/Interlink Configuration",
                                            "GPIO Configuration", "I/O Module Pin Description",
                                            "Consoles Layout Overview"}));
    // A group's check reaches all its leaves.
    SetCheck(Printout("Console"), Qt::Checked);
    EXPECT_EQ(Check(Printout("Key Labels")), Qt::Checked);
    EXPECT_EQ(Check(Printout("Console")), Qt::Checked);
}

// In mode 0 the scale offset and the test page are hidden; the expert modes show them.
TEST_F(PrintoutDlgTest, TheScaleOffsetAndTestPageAreForTheExpertModes)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        TPrintoutDlg& dlg = Dialog(mode);
        EXPECT_EQ(dlg.windowTitle(), "Print");
        EXPECT_EQ(dlg.size(), QSize(407, 562));
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.SpedtPrinterScaleOfst, dlg.SaveScaleOffset,
                                                           dlg.PrintTestpage, dlg.LblScaleOfst})
            EXPECT_EQ(w->isHidden(), mode == 0) << w->objectName().toStdString();
        EXPECT_FALSE(dlg.Print->isHidden());
        EXPECT_EQ(dlg.LblScaleOfst->text(), QString::fromUtf8("Scaleoffset [‰]:"));
        EXPECT_EQ(dlg.PrintTestpage->text(), "Print &Testpage");
        EXPECT_EQ(dlg.SpedtPrinterScaleOfst->minimum(), -999);
        EXPECT_EQ(dlg.SpedtPrinterScaleOfst->maximum(), 1000);
    }
}

// The printer's labels show its name, copies (set to 1 on showing) and collation.
TEST_F(PrintoutDlgTest, ThePrinterLabelsShowThePrinter)
{
    printer.Name = QStringLiteral("Office Laser");
    printer.SetCopies(3);
    printer.SetCollate(true);
    TPrintoutDlg& dlg = Dialog(0);
    EXPECT_EQ(dlg.Printer->text(), "Office Laser");
    EXPECT_EQ(dlg.LblCopies->text(), "1");
    EXPECT_EQ(dlg.Collate->text(), "Yes");
    printer.SetCollate(false);
    dlg.LblCopies->setText(QStringLiteral("x"));
    dlg.PrinterSetupClick();
    EXPECT_EQ(printer.SetupCalls, 1);
    EXPECT_EQ(printer.Copies(), 1);
    EXPECT_EQ(dlg.Collate->text(), "No");
}

// Without devices or printouts "&Print" tells so and the dialog stays open.
TEST_F(PrintoutDlgTest, MissingChoicesAreToldAndKeepTheDialogOpen)
{
    const struct
    {
        const char* name;
        bool devices;
        bool printouts;
        uint32_t message;
        const char* text;
    } cases[] = {
        {"no devices", false, true, 0xA002001C, "No devices selected."},
        {"no printouts", true, false, 0xA002001D, "No printouts selected."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        TPrintoutDlg& dlg = Dialog(0);
        if (!c.devices)
            SetCheck(dlg.Devices->model()->index(0, 0), Qt::Unchecked);
        if (!c.printouts)
            SetCheck(dlg.Printouts->model()->index(0, 0), Qt::Unchecked);
        dlg.setResult(-1);
        dlg.PrintClick();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Id, c.message);
        EXPECT_EQ(shown[0].Text, c.text);
        EXPECT_EQ(dlg.result(), -1);
        EXPECT_TRUE(printer.Jobs().empty());
    }
}

// The devices tree shows the project with its devices, checked; a partly checked group gives
// only its checked devices, and the global data is not shown.
TEST_F(PrintoutDlgTest, APartlyCheckedGroupGivesOnlyItsCheckedDevices)
{
    auto* second = dynamic_cast<Krd_ns::TNetDevice*>(project->GetNetDevices()->InsertNew(Bo_ns::BO_END_POS));
    ASSERT_TRUE(second);
    TPrintoutDlg& dlg = Dialog(0);
    QAbstractItemModel* model = dlg.Devices->model();
    const QModelIndex root = model->index(0, 0);
    EXPECT_EQ(Check(root), Qt::Checked);
    const std::vector<Bo_ns::IBlockObject*> all = dlg.CheckedDevices();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], device->AsBO());
    EXPECT_EQ(all[1], second->AsBO());
    // Only the project and its two devices show: the global data, and the general data with what
    // it holds (no device; it would read as a nameless " 0 "), are hidden.
    QStringList shownRows;
    for (const QModelIndex& index : Rows(model))
        if (!dlg.Devices->isRowHidden(index.row(), index.parent()))
            shownRows << index.data().toString();
    EXPECT_EQ(shownRows.size(), 3) << shownRows.join(u'|').toStdString();
    for (const QString& text : shownRows)
        EXPECT_NE(text.trimmed(), QStringLiteral("0"));
    // Unchecking the first device's row leaves the second.
    bool found = false;
    for (const QModelIndex& index : Rows(model)) {
        if (model->hasChildren(index) || Check(index) != Qt::Checked)
            continue;
        SetCheck(index, Qt::Unchecked);
        if (dlg.CheckedDevices() == std::vector<Bo_ns::IBlockObject*>{second->AsBO()}) {
            found = true;
            EXPECT_EQ(Check(index.parent()), Qt::PartiallyChecked);
            break;
        }
        SetCheck(index, Qt::Checked);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(Check(root), Qt::PartiallyChecked);
}

// A device that goes while the dialog shows it is neither printed nor read: its row's slot is
// cleared, and the row shows no text.
TEST_F(PrintoutDlgTest, ADeviceDeletedWhileShownIsDroppedNotRead)
{
    auto* second = dynamic_cast<Krd_ns::TNetDevice*>(project->GetNetDevices()->InsertNew(Bo_ns::BO_END_POS));
    ASSERT_TRUE(second);
    TPrintoutDlg& dlg = Dialog(0);
    ASSERT_EQ(dlg.CheckedDevices().size(), 2u);
    QModelIndex secondRow;
    for (const QModelIndex& index : Rows(dlg.Devices->model()))
        if (index.data().toString() == TPrintout::ObjectName(second))
            secondRow = index;
    ASSERT_TRUE(secondRow.isValid());
    project->GetNetDevices()->Delete(second->AsBO());
    EXPECT_EQ(dlg.CheckedDevices(), std::vector<Bo_ns::IBlockObject*>{device->AsBO()});
    EXPECT_EQ(secondRow.data().toString(), QString());
}

// "Save Offset" stores the offset in the program settings, and the next showing reads it.
TEST_F(PrintoutDlgTest, SaveOffsetStoresTheScaleOffset)
{
    TPrintoutDlg& dlg = Dialog(1);
    EXPECT_EQ(dlg.SpedtPrinterScaleOfst->value(), 0);
    dlg.SpedtPrinterScaleOfst->setValue(-35);
    dlg.SaveScaleOffsetClick();
    Bo_ns::TQuorPropertyData value;
    ASSERT_TRUE(app->GetConfig()->GetPropertyManager()->GetPropertyValue(QStringLiteral("PrintScaleOffset"), value));
    EXPECT_EQ(int(value), -35);
    dlg.SpedtPrinterScaleOfst->setValue(7);
    dlg.FormShow();
    EXPECT_EQ(dlg.SpedtPrinterScaleOfst->value(), -35);
}

// "&Print" prints the chosen printouts of the chosen devices, one job each, and closes.
TEST_F(PrintoutDlgTest, PrintPrintsTheChosenTablesOfTheDevice)
{
    TPrintoutDlg& dlg = Dialog(0);
    ChoosePrintouts({QStringLiteral("DSP Core")});
    dlg.PrintClick();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const auto& job = printer.Jobs()[0];
    EXPECT_EQ(job.Title, ProjectTitle() + " - " + TPrintout::ObjectName(device) + " - DSP Core");
    EXPECT_EQ(job.Orientation, 0);
    EXPECT_TRUE(job.Ended);
    ASSERT_FALSE(job.Pages.empty());
    bool columns = false;
    for (const auto& c : job.Pages[0].Commands)
        columns = columns || (c.Kind == TQuorRecordingPrintTarget::TCommand::ckText && c.Text == "Connected Unit" && c.Bold);
    EXPECT_TRUE(columns);
}

// A printing error aborts the job, is shown with its text, and the dialog closes.
TEST_F(PrintoutDlgTest, APrintErrorIsShownAndTheJobAborted)
{
    TJammingPrinter jamming;
    TPrintoutDlg& dlg = Dialog(0, &jamming);
    ChoosePrintouts({QStringLiteral("DSP Core")});
    dlg.PrintClick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Id, 0xA0020038u);
    EXPECT_EQ(shown[0].Text,
              "An error occured while trying to print:\n\npaper jam\n\n The print job has been aborted.");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(jamming.Jobs().size(), 1u);
    EXPECT_TRUE(jamming.Jobs()[0].Aborted);
}

// Printouts that have nothing to print for the chosen device (a device without labelled keys)
// leave no page: the dialog says so instead of closing as if something were printed.
TEST_F(PrintoutDlgTest, ARunThatPrintsNothingSaysSo)
{
    TPrintoutDlg& dlg = Dialog(0);
    ChoosePrintouts({QStringLiteral("Key Labels")});
    dlg.PrintClick();
    EXPECT_TRUE(printer.Jobs().empty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Id, 0x8002002Au);
    EXPECT_EQ(shown[0].Text,
              "Nothing was printed: the chosen devices have nothing to show in the chosen printouts.");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Something printed: no such word.
    shown.clear();
    ChoosePrintouts({QStringLiteral("DSP Core")});
    dlg.PrintClick();
    EXPECT_TRUE(shown.empty());
}

// The test page prints with the offset of the spin edit, saved or not.
TEST_F(PrintoutDlgTest, TheTestPageUsesTheShownOffset)
{
    TPrintoutDlg& dlg = Dialog(1);
    dlg.SpedtPrinterScaleOfst->setValue(120);
    dlg.PrintTestpageClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_EQ(printer.Jobs()[0].Title, ProjectTitle() + " - TestPage");
    // 120 - 120 per mille: the heading at its plain size, 35 units.
    const IQuorPrintTarget::TPageValues v = printer.PageValues();
    const int pixels = int(35 * (std::min(v.PhysicalWidth, v.PhysicalHeight) / 2100.0));
    ASSERT_EQ(printer.Jobs()[0].Pages.at(0).Commands.size(), 1u);
    EXPECT_NEAR(printer.Jobs()[0].Pages[0].Commands[0].FontLineHeight, pixels, 1);
}

// The main window's print action shows the dialog, made once, for the project.
TEST_F(PrintoutDlgTest, ThePrintActionShowsTheDialog)
{
    form->SetPrintTarget(&printer);
    int runs = 0;
    QDialog* ran = nullptr;
    form->ModalRunner = [&](QDialog& d) {
        ++runs;
        ran = &d;
        return int(QDialog::Rejected);
    };
    form->Action("FilePrint")->trigger();
    form->Action("FilePrint")->trigger();
    EXPECT_EQ(runs, 2);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran, form->PrintoutDlg());
    EXPECT_EQ(ran->windowTitle(), "Print");
    EXPECT_EQ(form->PrintoutDlg()->Devices->model()->rowCount(), 1);
    EXPECT_TRUE(printer.Jobs().empty());
}

// The unit print view: an empty form of its own class, found by its class name.
TEST(UnitPrintViewFrm, IsAnEmptyToolForm)
{
    TUnitPrintViewFrm view;
    EXPECT_EQ(view.objectName(), "TUnitPrintViewFrm");
    EXPECT_EQ(view.windowTitle(), "UnitPrintViewFrm");
    EXPECT_EQ(view.size(), QSize(635, 337));
    EXPECT_EQ(view.font().family(), "Tahoma");
    EXPECT_TRUE(view.findChildren<QWidget*>().isEmpty());
}

namespace {

// A unit that only has a type and a name.
class TTypedUnit final : public Krd_ns::IIOUnit
{
public:
    TTypedUnit(quint32 type, const QString& name) : m_type(type), m_name(name) {}
    bool IsVirtual() override { return false; }
    quint32 GetHWPartID() override { return 0; }
    quint32 GetPartType() override { return m_type; }
    quint32 GetPartMode() override { return 0; }
    QString GetUnitName() override { return m_name; }
    bool SetPartType(quint32, const quint32*, void*, void*) override { return false; }

private:
    quint32 m_type;
    QString m_name;
};

using PrintedUnits = PrintoutDlgTest;

} // namespace

// Units print in the order of their types in the database's "SortIOPrint" list; types the list
// lacks come last, in the order they had.
TEST_F(PrintedUnits, UnitsPrintInTheOrderOfTheSortList)
{
    // 3696 PT_WIZ_DSP is first in the list, 100 PT_SEED_CORE second, 150 PT_SEED_GPIO_BOX last.
    TTypedUnit gpio(150, "gpio"), lost(9999, "lost"), dsp(3696, "dsp"), other(8888, "other"), core(100, "core"),
        gpio2(150, "gpio2");
    std::vector<Krd_ns::IIOUnit*> units = {&gpio, &lost, &dsp, &other, &core, &gpio2};
    const SortIOPrint order;
    EXPECT_EQ(order.Position(&dsp), 0);
    EXPECT_EQ(order.Position(&core), 1);
    EXPECT_EQ(order.Position(&lost), -1);
    std::stable_sort(units.begin(), units.end(), order);
    QStringList names;
    for (Krd_ns::IIOUnit* unit : units)
        names << unit->GetUnitName();
    EXPECT_EQ(names, (QStringList{"dsp", "core", "gpio", "gpio2", "lost", "other"}));
}

// For people to look at: the dialog on the seed project, and the pages of its "DSP Core".
TEST_F(PrintoutDlgTest, ScreenshotOfTheDialogAndTheDSPCorePages)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    form->setFont(font);
    form->SetPrintTarget(&printer);
    app->SetQuorMode(1);
    QImage shot;
    form->ModalRunner = [&](QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        shot = d.grab().toImage();
        d.hide();
        return int(QDialog::Rejected);
    };
    form->Action("FilePrint")->trigger();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QDir::current().filePath(QStringLiteral("print-dialog.png"))));

    TPrintoutDlg* dlg = form->PrintoutDlg();
    ASSERT_TRUE(dlg);
    SetCheck(dlg->Printouts->model()->index(0, 0), Qt::Unchecked);
    for (const QModelIndex& index : Rows(dlg->Printouts->model()))
        if (index.data().toString() == "DSP Core")
            SetCheck(index, Qt::Checked);
    dlg->PrintClick();
    ASSERT_EQ(printer.Jobs().size(), 1u);
    int n = 0;
    for (const auto& page : printer.Jobs()[0].Pages)
        EXPECT_TRUE(page.Image.save(QDir::current().filePath(QStringLiteral("printout-dsp-core-%1.png").arg(++n))));
    EXPECT_GT(n, 0);
}

// For people to look at: the talkback matrix of the seed project's device with a few members.
TEST_F(PrintoutDlgTest, TalkbackMatrixPagesScreenshot)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    auto* system = dynamic_cast<Krd_ns::TTalkbackSystem*>(project->GetGlobalData()->GetTalkbackSystem());
    ASSERT_TRUE(system);
    ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID()), 1);
    Krd_ns::TTalkbackMatrix* matrix = system->GetTalkbackMatrix();
    for (const char* label : {"Studio 1", "Studio 2", "Booth", "Announcer", "Producer", "Desk"}) {
        Krd_ns::TTalkbackMember* member = matrix->AddMember();
        ASSERT_TRUE(member);
        member->GetLabelValue()->SetText(QLatin1String(label));
    }
    const struct
    {
        quint32 row, column;
        quint8 entry;
    } entries[] = {{0, 1, 0x01}, {0, 2, 0x42}, {1, 0, 0xC1}, {2, 3, 0x83}, {3, 5, 0x41}, {5, 0, 0x02}, {4, 4, 0x80}};
    for (const auto& e : entries)
        (*(*matrix->GetEntries())[e.row])[e.column] = e.entry;
    const TPrintoutDef* talkback = nullptr;
    for (const TPrintoutDef& group : TPrintoutDef::Root().ChildList())
        for (const TPrintoutDef& leaf : group.ChildList())
            if (leaf.Kind == TPrintoutDef::pkTalkbackMatrix)
                talkback = &leaf;
    ASSERT_TRUE(talkback);
    TPrintout printout(&printer, project, {device->AsBO()}, {talkback});
    printout.Print();
    ASSERT_EQ(printer.Jobs().size(), 1u);
    int n = 0;
    for (const auto& page : printer.Jobs()[0].Pages)
        EXPECT_TRUE(
            page.Image.save(QDir::current().filePath(QStringLiteral("printout-talkback-matrix-%1.png").arg(++n))));
    EXPECT_GT(n, 0);
}

// The unit tables print device after device, each chosen table a job of its own, and only for a
// device with units of the table's list: the start's device has network and audio units, no MADI
// or GPIO ones, and a new device none at all.
TEST_F(PrintedUnits, TheTablesPrintDeviceAfterDeviceWhereTheyHaveUnits)
{
    auto* second = dynamic_cast<Krd_ns::TNetDevice*>(project->GetNetDevices()->InsertNew(Bo_ns::BO_END_POS));
    ASSERT_TRUE(second);
    const auto& core = TPrintoutDef::Root().ChildList()[0].ChildList();
    TPrintout printout(&printer, project, {device->AsBO(), second->AsBO()}, {&core[1], &core[2], &core[3], &core[4]});
    printout.Print();
    const QString prefix = ProjectTitle() + " - " + TPrintout::ObjectName(device) + " - ";
    const auto& jobs = printer.Jobs();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].Title, prefix + "DSP Core");
    EXPECT_EQ(jobs[1].Title, prefix + "Audio Configuration");
    EXPECT_EQ(jobs[2].Title, prefix + "GPIO Configuration");
    for (const auto& job : jobs) {
        EXPECT_TRUE(job.Ended);
        EXPECT_EQ(job.Orientation, 0);
    }

    // e = 1240 / 2100: the units start at (230e, 80e) = (135, 47), one below the other.
    const auto& network = jobs[0].Pages.at(0);
    const QStringList modules = {"DSP", "Box-1", "Box-2", "USB", "Power 1", "Power 2"};
    double lastY = 0;
    for (const QString& module : modules) {
        SCOPED_TRACE(module.toStdString());
        const auto* header = printtest::FindText(network, QStringLiteral("Module \"%1\"").arg(module));
        ASSERT_TRUE(header);
        EXPECT_NEAR(header->TopLeft.x(), 135, 1.5);
        EXPECT_GT(header->TopLeft.y(), lastY);
        lastY = header->TopLeft.y();
    }
    EXPECT_NEAR(printtest::FindText(network, "Module \"DSP\"")->TopLeft.y(), 47, 1.5);
    // Box-1's two connections: port, connected unit and its location side by side.
    const auto* frame = printtest::FindText(network, "Frame 1");
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->TopLeft.x(), 135 + 177, 1.5);
    const auto* port = printtest::FindText(network, "Frame mount");
    ASSERT_TRUE(port);
    EXPECT_EQ(port->TopLeft.y(), frame->TopLeft.y());

    // Audio: the inputs on white rows, then the outputs on light grey ones, numbered on.
    const auto& audio = jobs[1].Pages.at(0);
    const auto fill = [&](double y) {
        QRgb color = 0;
        for (const auto& c : audio.Commands)
            if (c.Kind == TQuorRecordingPrintTarget::TCommand::ckRect && std::abs(c.Rect.y() - y) < 1 &&
                c.BrushColor.isValid())
                color = c.BrushColor.rgb() & 0xFFFFFF;
        return color;
    };
    const auto number = [&](double y) {
        for (const auto& c : audio.Commands)
            if (c.Kind == TQuorRecordingPrintTarget::TCommand::ckText && std::abs(c.TopLeft.x() - 135) < 1.5 &&
                std::abs(c.TopLeft.y() - y) < 1)
                return c.Text.toInt();
        return 0;
    };
    const auto* in1 = printtest::FindText(audio, "In 1");
    const auto* out1 = printtest::FindText(audio, "Out 1");
    ASSERT_TRUE(in1);
    ASSERT_TRUE(out1);
    EXPECT_NEAR(in1->TopLeft.x(), 135 + 35, 1.5); // after the "#" column, 60 units
    EXPECT_EQ(fill(in1->TopLeft.y()), 0xFFFFFFu);
    EXPECT_EQ(fill(out1->TopLeft.y()), 0xEEEEEEu);
    EXPECT_EQ(number(in1->TopLeft.y()), 1);
    EXPECT_GT(out1->TopLeft.y(), in1->TopLeft.y());
    int inputs = 0;
    while (printtest::FindText(audio, QStringLiteral("In %1").arg(inputs + 1)))
        ++inputs;
    EXPECT_EQ(number(out1->TopLeft.y()), inputs + 1);

    // The boxes have no GPIO ports configured: each prints its header and column header alone.
    const auto& gpio = jobs[2].Pages.at(0);
    EXPECT_TRUE(printtest::FindText(gpio, "Module \"Box-1\""));
    EXPECT_TRUE(printtest::FindText(gpio, "Module \"Box-2\""));
    EXPECT_TRUE(printtest::FindText(gpio, "Source"));
    EXPECT_FALSE(printtest::FindText(gpio, "1"));
}
