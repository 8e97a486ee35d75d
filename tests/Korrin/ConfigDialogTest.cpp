// The options dialog: the settings it shows and writes back, and the data sets of the hardware
// database on its last page.
#include "BlockObject.h"
#include "GlobalData.h"
#include "HWInfoDB.h"
#include "HWInfoRootInfo.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWInfoRoot.h"
#include "IKRConfig.h"
#include "KRDataHWInfo.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "MsgTarget.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"
#include "RegistryIniFile.h"
#include "TBrowseFoldersDialog.h"
#include "TConfigDlg.h"
#include "TKR5App.h"
#include "TKRConfig.h"
#include "TKRMainForm.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"
#include "TempRegistry.h"
#include "QuorTestPaths.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Runs each test against a started main form and an options dialog that is not run modally.
// Message boxes are replaced by a recorder: a test puts its replies into answers beforehand and
// reads what was asked from shown afterwards. Tests call FormShow() to load the settings into the
// controls and OkClick() to write them back, so a setting must be changed before FormShow() to be
// seen.
class ConfigDialog : public ::testing::Test
{
protected:
    // One message as it reached the presenter; letters names the buttons offered, such as "YN".
    struct TShown
    {
        uint32_t id;
        QString text;
        QString letters;
    };

    void SetUp() override
    {
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString& letters) {
            shown.push_back({id, text, letters});
            // The reply is looked up by message ID. An ID without an entry gets 1, so plain
            // notices need no preparation.
            const auto answer = answers.find(id);
            return answer != answers.end() ? answer->second : 1;
        };
        // Installed before the start, so that messages shown while the program comes up are
        // recorded too instead of opening a window.
        Quorinfo_ns::SetMessagePresenter(presenter);
        form = std::make_unique<TKRMainForm>();
        form->StartKorrin();
        app = form->GetKR5App();
        db = app->GetHWInfoDB();
        ASSERT_TRUE(db);
        dialog = std::make_unique<TConfigDlg>();
        dialog->SetApp(app);
        shown.clear(); // what the start told
    }
    void TearDown() override
    {
        // The dialog must go before StopKorrin(), which frees the program's forms; otherwise the
        // unique_ptr would delete it a second time. The presenter is replaced last because its
        // lambda holds this fixture's pointer and the stop may still show messages.
        dialog.reset();
        form->StopKorrin();
        form.reset();
        Quorinfo_ns::SetMessagePresenter({});
    }
    void SetSetting(const char* name, int value)
    {
        app->GetConfig()->GetPropertyManager()->SetPropertyValue(QLatin1StringView(name),
                                                                  Bo_ns::TQuorPropertyData(value));
    }
    int Setting(const char* name)
    {
        Bo_ns::TQuorPropertyData value;
        // A misspelt setting name is reported here with the name, rather than passing as a default
        // value.
        EXPECT_TRUE(app->GetConfig()->GetPropertyManager()->GetPropertyValue(QLatin1StringView(name), value)) << name;
        return int(value);
    }
    TVSTTreeModel* Model() { return dialog->VSTDB->Model(); }
    QString Cell(int row, int column) { return Model()->index(row, column).data().toString(); }
    // Finds the row through DataSets(), whose entries are taken to be in the same order as the
    // rows. Gives -1 for an unknown ID, which Select() turns into "nothing selected". Rows can
    // move when the list is filled again, so ask anew after each change.
    int RowOf(quint32 id)
    {
        for (int row = 0; row < Model()->rowCount(); ++row)
            if (quint32(dialog->DataSets()[row].GetValue()) == id)
                return row;
        return -1;
    }
    void Select(int row)
    {
        QItemSelectionModel* selection = dialog->VSTDB->selectionModel();
        if (row < 0)
            selection->clearSelection();
        else
            selection->select(Model()->index(row, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // A further, empty data set of the given origin under the ID.
    void AddDataSet(quint32 id, quint32 sourceKind)
    {
        // The ID must be unused. A failing ASSERT leaves only this helper, not the test that
        // called it. The list in the dialog shows the new set after the next FormShow().
        ASSERT_EQ(db->GetDataSet(id), nullptr);
        Hwinfo_ns::IHWInfoRoot* dataSet = db->AddDataSet();
        ASSERT_TRUE(dataSet);
        dataSet->AsHWInfo()->AsBlockObject()->SetID(id, Bo_ns::sidNormal);
        dataSet->GetRootInfo()->SourceKind = sourceKind;
    }
    std::vector<quint32> DataSetIDs()
    {
        Bo_ns::TObjectsList list;
        db->ListDataSets(&list);
        // Sorted, so that the result can be compared with a list written in ascending order.
        list.Sort();
        std::vector<quint32> ids;
        for (const Bo_ns::TListObject& entry : list)
            ids.push_back(quint32(entry.GetValue()));
        return ids;
    }
    // The texts shown, for the failure messages.
    std::string Texts() const
    {
        QStringList texts;
        for (const TShown& message : shown)
            texts << QString::number(message.id, 16) + u' ' + message.text;
        return texts.join(u" | ").toStdString();
    }

    // Declared first, so that it exists before the form and the dialog and is destroyed after
    // them.
    TempRegistry registry;
    std::vector<TShown> shown;
    std::map<uint32_t, int> answers;
    std::unique_ptr<TKRMainForm> form;
    // app and db are borrowed from the running form and must not be used once it has stopped.
    TKR5App* app = nullptr;
    Hwinfo_ns::IHWInfoDB* db = nullptr;
    std::unique_ptr<TConfigDlg> dialog;
};

} // namespace

// The stored auto-save mode sets the box and the type; checking the box picks the project file.
TEST_F(ConfigDialog, AutoSaveShowsAndStoresItsMode)
{
    // type is the index in the combo box, with -1 for no selection; written is the setting
    // expected after OK.
    struct TCase
    {
        int stored;
        bool checked;
        int type;
        bool clickBox; // the user checks or unchecks "Auto Save to:"
        int written;
    };
    // The stored mode is 0 when the box is unchecked and otherwise the combo index plus 1. In the
    // first case 0 shows an unchecked box, the click checks it and picks index 0, and OK writes 1.
    // In the fourth case 2 shows index 1, the click unchecks the box, and OK writes 0.
    for (const TCase& c : {TCase{0, false, -1, true, 1}, TCase{1, true, 0, false, 1}, TCase{2, true, 1, false, 2},
                           TCase{2, true, 1, true, 0}, TCase{0, false, -1, false, 0}}) {
        SCOPED_TRACE(c.stored);
        SetSetting("AutoSave", c.stored);
        dialog->FormShow();
        EXPECT_EQ(dialog->AutoSave->isChecked(), c.checked);
        EXPECT_EQ(dialog->CbxAutoSaveType->isEnabled(), c.checked);
        EXPECT_EQ(dialog->CbxAutoSaveType->currentIndex(), c.type);
        // With index -1 the combo box has no current text to compare.
        if (c.type >= 0) {
            EXPECT_EQ(dialog->CbxAutoSaveType->currentText(), c.type == 0 ? "Project File" : "Recovery File");
        }
        if (c.clickBox) {
            dialog->AutoSave->click();
            EXPECT_EQ(dialog->CbxAutoSaveType->isEnabled(), !c.checked);
        }
        dialog->OkClick();
        EXPECT_EQ(Setting("AutoSave"), c.written);
    }
    // A first check picks "Project File".
    SetSetting("AutoSave", 0);
    dialog->FormShow();
    dialog->AutoSave->click();
    EXPECT_EQ(dialog->CbxAutoSaveType->currentText(), "Project File");
}

// Cancel writes nothing; OK writes every control, the numbers with their fallbacks.
TEST_F(ConfigDialog, OkWritesTheControlsAndCancelNothing)
{
    // The three numbers differ from each other, so a value shown in the wrong control would be
    // noticed.
    SetSetting("BackupLevels", 3);
    SetSetting("AutoSaveInterval", 12);
    SetSetting("LRUFileCount", 6);
    SetSetting("HideUnlabeled", 1);
    SetSetting("FollowNavigator", 0);
    dialog->FormShow();
    EXPECT_EQ(dialog->BackupLevels->text(), "3");
    EXPECT_EQ(dialog->AutoSaveInterval->text(), "12");
    EXPECT_EQ(dialog->RecentlyUsedEntries->text(), "6");
    EXPECT_TRUE(dialog->HideUnlabeled->isChecked());
    EXPECT_TRUE(dialog->BackupLevels->isReadOnly());
    // The spins alone change the numbers.
    dialog->BackupLevelsSpin->stepUp();
    EXPECT_EQ(dialog->BackupLevels->text(), "4");
    EXPECT_EQ(dialog->UpDown1->maximum(), 20);

    dialog->FollowNavBox->setChecked(true);
    // Closes the dialog as Cancel does. The stepped backup level and the checked box exist only in
    // the controls at this point, so both settings must keep their old values.
    dialog->done(QDialog::Rejected);
    EXPECT_EQ(Setting("BackupLevels"), 3);
    EXPECT_EQ(Setting("FollowNavigator"), 0);

    dialog->FormShow();
    EXPECT_FALSE(dialog->FollowNavBox->isChecked()); // a change before Cancel is forgotten
    dialog->FollowNavBox->setChecked(true);
    dialog->HideUnlabeled->setChecked(false);
    dialog->RenderSoftBox->setChecked(true);
    dialog->EditBackupPath->setText(QStringLiteral("/srv/backups"));
    dialog->OkClick();
    EXPECT_EQ(Setting("FollowNavigator"), 1);
    EXPECT_EQ(Setting("HideUnlabeled"), 0);
    EXPECT_EQ(Setting("RenderSoftware"), 1);
    // The render choice is stored twice: as a property of the configuration and as
    // View/RenderOption under the program's registry key. Both must follow the box.
    EXPECT_EQ(platform::RegistryIniFile(QString::fromUtf16(TKRConfig::kKeyPath)).readInteger("View", "RenderOption", 0), 1);
    Bo_ns::TQuorPropertyData folder;
    ASSERT_TRUE(app->GetConfig()->GetPropertyManager()->GetPropertyValue(QStringLiteral("BackupDir"), folder));
    EXPECT_EQ(folder.AsText(), "/srv/backups");

    struct TCase
    {
        QLineEdit* edit;
        const char* setting;
        int fallback;
    };
    // Text that is no number gives the control's own fallback: "x9" in AutoSaveInterval writes 5.
    // It neither keeps the stored 9 nor picks the digit out of the text.
    for (const TCase& c : {TCase{dialog->BackupLevels, "BackupLevels", 0}, TCase{dialog->AutoSaveInterval, "AutoSaveInterval", 5},
                           TCase{dialog->RecentlyUsedEntries, "LRUFileCount", 4}}) {
        SCOPED_TRACE(c.setting);
        SetSetting(c.setting, 9);
        dialog->FormShow();
        // setText() works on a read-only edit as well; only typing is blocked, which is how such
        // text can get into BackupLevels here.
        c.edit->setText(QStringLiteral("x9"));
        dialog->OkClick();
        EXPECT_EQ(Setting(c.setting), c.fallback);
    }
}

// The folder choice replaces the path only when the user confirms it.
TEST_F(ConfigDialog, TheFolderChoiceFillsTheBackupPath)
{
    dialog->FormShow();
    dialog->EditBackupPath->setText(QStringLiteral("/srv/old"));
    QString askedTitle, askedStart;
    bool confirm = false;
    // Stands in for the modal folder dialog. It fills in the new path even when it returns false,
    // so the first click shows that the return value decides and not the path.
    dialog->FolderDialog()->Runner = [&](const Quor_ctrls::TBrowseFoldersDialog::TRequest& request, QString& path,
                                         QString& name) {
        askedTitle = request.Title;
        askedStart = request.Selected;
        path = QStringLiteral("/srv/new");
        name = QStringLiteral("new");
        return confirm;
    };
    dialog->Button1->click();
    EXPECT_EQ(askedTitle, "Select path for Backup files");
    EXPECT_EQ(askedStart, "/srv/old");
    EXPECT_EQ(dialog->EditBackupPath->text(), "/srv/old");
    confirm = true;
    dialog->Button1->click();
    EXPECT_EQ(dialog->EditBackupPath->text(), "/srv/new");
}

// "Reset Views" takes effect only through OK; the button shows whether a reset is requested.
TEST_F(ConfigDialog, ResetViewsIsRequestedOnlyThroughOk)
{
    dialog->FormShow();
    ASSERT_TRUE(dialog->BtnResetViews->isEnabled());
    dialog->BtnResetViews->click();
    EXPECT_FALSE(dialog->BtnResetViews->isEnabled());
    ASSERT_EQ(shown.size(), 1u) << Texts();
    EXPECT_EQ(shown[0].text, "You need to restarted Korrin to\nreset custom settings for all views.");
    // The top three bits of a message ID carry its kind: 1 here, and 4 for the warning shown
    // before another data set is activated.
    EXPECT_EQ(shown[0].id >> 29, 1u); // information
    dialog->Cancel->click();
    EXPECT_EQ(Setting("ResetViews"), 0);

    // The cancelled request was held by the dialog alone, so loading the settings again enables
    // the button.
    dialog->FormShow();
    EXPECT_TRUE(dialog->BtnResetViews->isEnabled());
    dialog->BtnResetViews->click();
    dialog->Ok->click();
    EXPECT_EQ(Setting("ResetViews"), 1);
    // Now the stored 1 disables the button as soon as the dialog is loaded, without a click.
    dialog->FormShow();
    EXPECT_FALSE(dialog->BtnResetViews->isEnabled());
}

// The product filter: bit 0 always set, bits 1 to 4 from the boxes; in mode 0 the beta box and the
// database page are hidden, yet bit 4 survives.
TEST_F(ConfigDialog, TheItemFilterIsAlwaysOddAndKeepsItsHiddenBit)
{
    struct TCase
    {
        int mode;
        int stored;
        int written;
    };
    // Written is stored with bit 0 added. For example 0x14 has bits 2 and 4 and becomes 0x15. The
    // cases 0x10 and 0x1E in mode 0 carry bit 4 while its box is hidden, so OK must still take
    // that bit from the hidden box or the old value.
    for (const TCase& c : {TCase{0, 0, 1}, TCase{0, 0x10, 0x11}, TCase{0, 0x1E, 0x1F}, TCase{1, 0x14, 0x15},
                           TCase{2, 0x0A, 0x0B}, TCase{1, 0x1F, 0x1F}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.stored);
        app->SetQuorMode(c.mode);
        SetSetting("ItemFilter", c.stored);
        dialog->FormShow();
        EXPECT_EQ(dialog->PageControl1->isTabVisible(TConfigDlg::kHardwarePage), c.mode > 0);
        EXPECT_EQ(dialog->PageControl1->tabText(TConfigDlg::kHardwarePage), "Hardware Database");
        // isHidden() tells the box's own state. isVisible() would also be false just because the
        // dialog itself is not on screen.
        EXPECT_EQ(!dialog->CBItemFilter4->isHidden(), c.mode > 0);
        // The number in a box's name is its bit: CBItemFilter2 stands for bit 2, the mask 4.
        EXPECT_EQ(dialog->CBItemFilter2->isChecked(), (c.stored & 4) != 0);
        dialog->OkClick();
        EXPECT_EQ(Setting("ItemFilter"), c.written);
    }
    app->SetQuorMode(1);
    SetSetting("ItemFilter", 1);
    dialog->FormShow();
    dialog->CBItemFilter3->setChecked(true);
    dialog->CBItemFilter4->setChecked(true);
    dialog->OkClick();
    // 0x19 is bit 0 (0x01) plus box 3 (0x08) plus box 4 (0x10).
    EXPECT_EQ(Setting("ItemFilter"), 0x19);
    app->SetQuorMode(0);
}

// Both functions are static, so this needs neither the fixture nor a started program.
TEST(ConfigDialogTexts, VersionAndSourceTexts)
{
    struct TVersion
    {
        quint32 version;
        const char* text;
    };
    // The top byte is the major number, the next byte the minor one and the low 16 bits the
    // revision. 0x0A000100 reads as 10, 0 and 256, which shows that the revision spans two bytes.
    for (const TVersion& c : {TVersion{0x01020003, "V1.2 Rev 3"}, TVersion{0, "V0.0 Rev 0"},
                              TVersion{0xFF10FFFF, "V255.16 Rev 65535"}, TVersion{0x0A000100, "V10.0 Rev 256"}})
        EXPECT_EQ(TConfigDlg::VersionText(c.version), QString::fromUtf8(c.text)) << c.text;
    const char* const sources[] = {"(no info)", "Korrin", "QHI File", "XML Files", "Project", "(no info)"};
    // The index in the table is the source kind. Kind 0 and the first number past the known kinds,
    // 5, both give "(no info)".
    for (quint32 kind = 0; kind < std::size(sources); ++kind)
        EXPECT_EQ(TConfigDlg::SourceText(kind), QString::fromUtf8(sources[kind])) << kind;
}

// The list shows every data set, sorted by ID, with its texts; the active one says so.
TEST_F(ConfigDialog, TheDataSetListShowsTheDatabase)
{
    const quint32 active = db->GetActiveDataSetID();
    ASSERT_NE(active, 0u);
    // The two neighbouring IDs must sort directly below and above the active set. They are added
    // in the opposite order, so the list cannot be right merely by keeping the order of insertion.
    // Kinds 3 and 4 are the XML and project origins.
    AddDataSet(active + 1, 3);
    AddDataSet(active - 1, 4);
    dialog->FormShow();
    ASSERT_EQ(Model()->rowCount(), int(DataSetIDs().size()));
    EXPECT_EQ(Model()->headerData(0, Qt::Horizontal).toString(), "Version");
    EXPECT_EQ(Model()->headerData(4, Qt::Horizontal).toString(), "Active");
    // Strictly ascending, so an ID listed twice fails as well.
    for (int row = 1; row < Model()->rowCount(); ++row)
        EXPECT_LT(quint32(dialog->DataSets()[row - 1].GetValue()), quint32(dialog->DataSets()[row].GetValue()));
    const int activeRow = RowOf(active);
    ASSERT_GE(activeRow, 0);
    EXPECT_EQ(Cell(activeRow, TConfigDlg::colVersion),
              QStringLiteral("V%1.%2 Rev %3").arg(active >> 24).arg((active >> 16) & 0xFF).arg(active & 0xFFFF));
    EXPECT_EQ(Cell(activeRow, TConfigDlg::colSource), "Korrin"); // the copy the program carries
    EXPECT_EQ(Cell(activeRow, TConfigDlg::colActive), "Yes");
    EXPECT_EQ(Cell(RowOf(active + 1), TConfigDlg::colSource), "XML Files");
    EXPECT_EQ(Cell(RowOf(active + 1), TConfigDlg::colActive), "");
    EXPECT_EQ(Cell(RowOf(active - 1), TConfigDlg::colSource), "Project");
    // No ID fits between active - 1 and active, so the two rows must touch.
    EXPECT_EQ(RowOf(active - 1), activeRow - 1);
}

// "Activate" and "Delete" work on another data set than the active one; a No changes nothing.
TEST_F(ConfigDialog, ActivateAndDeleteAnotherDataSet)
{
    app->SetQuorMode(1);
    const quint32 active = db->GetActiveDataSetID();
    const quint32 other = active + 1;
    AddDataSet(other, 3);
    dialog->FormShow();
    struct TCase
    {
        int row;
        bool enabled;
    };
    // Neither an empty selection nor the active set may be activated or deleted; only the third
    // case enables the buttons. The rows are looked up after FormShow(), once the list is filled.
    for (const TCase& c : {TCase{-1, false}, TCase{RowOf(active), false}, TCase{RowOf(other), true}}) {
        SCOPED_TRACE(c.row);
        Select(c.row);
        EXPECT_EQ(dialog->BitBtn1->isEnabled(), c.enabled);
        EXPECT_EQ(dialog->BitBtn2->isEnabled(), c.enabled);
    }

    // The project records the version of its hardware data separately from the database's active
    // set. Activating must change both, and a No must change neither.
    Krd_ns::TKRDataHWInfo* link = app->GetProjManager()->GetActive()->GetGlobalData()->GetHWInfoData();
    ASSERT_TRUE(link);
    const quint32 recorded = link->GetProjectHWInfoVersion();
    const QString warning = QStringLiteral("Selecting another HW information base performs currently NO CONSISTENCY "
                                           "CHECKS on existing devices!\n\nDo you want to continue?");
    // 7 is the reply No and 6 the reply Yes, as in the Windows message box results.
    answers[TConfigDlg::kMsgWarning] = 7;
    Select(RowOf(other));
    dialog->BitBtn1->click();
    ASSERT_EQ(shown.size(), 1u) << Texts();
    EXPECT_EQ(shown[0].text, warning);
    EXPECT_EQ(shown[0].letters, "YN");
    EXPECT_EQ(shown[0].id >> 29, 4u); // warning
    EXPECT_EQ(db->GetActiveDataSetID(), active);
    EXPECT_EQ(link->GetProjectHWInfoVersion(), recorded);
    EXPECT_EQ(Cell(RowOf(active), TConfigDlg::colActive), "Yes");

    answers[TConfigDlg::kMsgWarning] = 6;
    shown.clear();
    // The row chosen before the No is still selected, so the button can be clicked again without
    // another Select().
    dialog->BitBtn1->click();
    EXPECT_EQ(db->GetActiveDataSetID(), other);
    EXPECT_EQ(link->GetProjectHWInfoVersion(), other);
    // The first message is the question, the second the notice that follows the change.
    ASSERT_EQ(shown.size(), 2u) << Texts();
    EXPECT_EQ(shown[1].text, "HWInfo Dataset was changed.");
    EXPECT_EQ(Cell(RowOf(other), TConfigDlg::colActive), "Yes");
    EXPECT_EQ(Cell(RowOf(active), TConfigDlg::colActive), "");
    EXPECT_FALSE(dialog->BitBtn1->isEnabled()); // the list was refreshed: nothing selected is other than active

    // Back to the program's own copy.
    Select(RowOf(active));
    // The reply to the warning is still Yes from above, so this switch goes through without being
    // prepared again.
    dialog->BitBtn1->click();
    ASSERT_EQ(db->GetActiveDataSetID(), active);

    answers[TConfigDlg::kMsgConfirmDelete] = 7;
    shown.clear();
    Select(RowOf(other));
    dialog->BitBtn2->click();
    ASSERT_EQ(shown.size(), 1u) << Texts();
    EXPECT_EQ(shown[0].id, TConfigDlg::kMsgConfirmDelete);
    EXPECT_EQ(shown[0].text, "Do you want to remove the selected data set from the database?");
    EXPECT_NE(db->GetDataSet(other), nullptr);
    answers[TConfigDlg::kMsgConfirmDelete] = 6;
    // Runs on the selection made before the refused delete. After the Yes both the database and
    // the list must have lost the set.
    dialog->BitBtn2->click();
    EXPECT_EQ(db->GetDataSet(other), nullptr);
    EXPECT_EQ(RowOf(other), -1);
    EXPECT_EQ(Model()->rowCount(), int(DataSetIDs().size()));
    // The active data set is never deleted, even when asked directly.
    Select(RowOf(active));
    // The handler is called directly because click() does nothing on a disabled button. The reply
    // to the delete question is still Yes, so the set does not survive because of a No.
    dialog->BitBtn2Click();
    EXPECT_NE(db->GetDataSet(active), nullptr);
    app->SetQuorMode(0);
}

// Watches what a re-import tells the application window: the progress window and the project
// change around it. The hooks go back on every way out of a test.
class TReImportWatch
{
public:
    // Saves both hooks before replacing them. The progress hook is recorded and not passed on,
    // while the project change hook still calls the previous one, so the program reacts as usual.
    // The new hooks hold this object's pointer, so the watch must be destroyed while the
    // application still exists; as a local of a test it goes before TearDown().
    explicit TReImportWatch(TKR5App* app)
        : m_app(app), m_progress(app->OnShowProgress), m_change(app->OnProjectChangeControl)
    {
        app->OnShowProgress = [this](bool show, bool, const QString& text) { progress.push_back({show, text}); };
        app->OnProjectChangeControl = [this, inner = m_change](int code) {
            codes.push_back(code);
            // The previous hook's answer is returned unchanged; 50 is used only when there was
            // none.
            return inner ? inner(code) : 50;
        };
    }
    ~TReImportWatch()
    {
        m_app->OnShowProgress = m_progress;
        m_app->OnProjectChangeControl = m_change;
    }
    std::vector<std::pair<bool, QString>> progress;
    std::vector<int> codes;

private:
    TKR5App* m_app;
    decltype(TKR5App::OnShowProgress) m_progress;
    decltype(TKR5App::OnProjectChangeControl) m_change;
};

// A failed import of the XML sources: the message names the sources and the database's reason,
// the data sets stay, the messages go to the log folder, and the progress, the project change and
// the action are back to where they were.
TEST_F(ConfigDialog, AFailedReImportIsToldAndLogged)
{
    // The working folder is set through the implementation class, which the interface pointer has
    // to be cast to.
    auto* impl = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(db);
    ASSERT_TRUE(impl);
    QTemporaryDir empty; // no XML sources in it
    ASSERT_TRUE(empty.isValid());
    impl->SetWorkingFolder(empty.path());
    ASSERT_FALSE(Quorinfo_ns::QuorInfo().LogFolder().isEmpty());
    const QString log = QDir(Quorinfo_ns::QuorInfo().LogFolder()).absoluteFilePath(QStringLiteral("xml_reimport.log"));
    // Leftovers of an earlier run are removed from both places, since the checks below conclude
    // from a file's presence or absence where this run wrote.
    QFile::remove(log);
    QFile::remove(QStringLiteral("xml_reimport.log"));
    TReImportWatch watch(app);
    dialog->FormShow();
    const std::vector<quint32> before = DataSetIDs();

    // A No must end the matter before anything starts: one question, no progress window and no
    // project change.
    answers[TConfigDlg::kMsgConfirmReImport] = 7;
    dialog->BitBtn3->click();
    ASSERT_EQ(shown.size(), 1u) << Texts();
    EXPECT_EQ(shown[0].text, "Do you want to import Hardware Database from XML-sources as new active!");
    EXPECT_EQ(shown[0].letters, "YN");
    EXPECT_TRUE(watch.progress.empty());
    EXPECT_TRUE(watch.codes.empty());

    answers[TConfigDlg::kMsgConfirmReImport] = 6;
    shown.clear();
    // No events are pumped before the checks, so the whole import has to be finished when send()
    // returns.
    form->GetWindow()->send(TKRMainForm::kMsgReimportHWDBXML, 0, 0); // the main window's way in
    ASSERT_EQ(shown.size(), 2u) << Texts();
    EXPECT_EQ(shown[1].id, TConfigDlg::kMsgReImportFailed);
    EXPECT_TRUE(shown[1].text.startsWith(u"Failed to import Hardware Database from \"XML sources\"!\nError message/s:\n0:"))
        << shown[1].text.toStdString();
    EXPECT_TRUE(shown[1].text.contains(u"InitXML error: failed to import. Error: ")) << shown[1].text.toStdString();
    EXPECT_EQ(DataSetIDs(), before);
    EXPECT_EQ(Model()->rowCount(), int(before.size()));
    // One call opens the progress window with its text and one closes it, even though the import
    // fails in between.
    ASSERT_EQ(watch.progress.size(), 2u);
    EXPECT_TRUE(watch.progress[0].first);
    EXPECT_EQ(watch.progress[0].second, "ReLoad Hardware Database");
    EXPECT_FALSE(watch.progress[1].first);
    // The same pair as after the successful import below, so a failure does not leave the project
    // change half done.
    EXPECT_EQ(watch.codes, (std::vector<int>{1, 3}));
    EXPECT_TRUE(dialog->ActReImportHWDB_XML->isEnabled());
    EXPECT_TRUE(dialog->BitBtn3->isEnabled());

    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << log.toStdString();
    EXPECT_TRUE(QString::fromUtf8(written.readAll()).startsWith(u"InitXML error: failed to import. Error: "));
    EXPECT_FALSE(QFile::exists(QStringLiteral("xml_reimport.log"))); // not into the working folder
    written.close();
    QFile::remove(log);
}

// A re-import of the seed sources makes a new active data set of XML origin and drops the other
// data sets of XML origin.
TEST_F(ConfigDialog, AReImportReplacesTheOlderXMLDataSets)
{
    auto* impl = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(db);
    ASSERT_TRUE(impl);
    // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
    impl->SetWorkingFolder(QStringLiteral(QUOR_SEED_WORKING_FOLDER));
    const quint32 builtIn = db->GetActiveDataSetID();
    // Kind 3 marks the set as coming from XML files, which is what makes it one to be dropped; the
    // built-in set has another origin and must stay.
    AddDataSet(builtIn - 1, 3); // an older import
    TReImportWatch watch(app);
    dialog->FormShow();
    answers[TConfigDlg::kMsgConfirmReImport] = 6;
    dialog->ActReImportHWDB_XML->trigger();
    // Only the question was shown: success, unlike failure, brings no second message.
    ASSERT_EQ(shown.size(), 1u) << Texts();
    const quint32 imported = db->GetActiveDataSetID();
    EXPECT_NE(imported, builtIn);
    // The imported ID may lie on either side of the built-in one, so the expected pair is put in
    // order first. Exactly two sets also proves that the older import is gone.
    EXPECT_EQ(DataSetIDs(), (std::vector<quint32>{std::min(builtIn, imported), std::max(builtIn, imported)}));
    ASSERT_GE(RowOf(imported), 0);
    EXPECT_EQ(Cell(RowOf(imported), TConfigDlg::colSource), "XML Files");
    EXPECT_EQ(Cell(RowOf(imported), TConfigDlg::colActive), "Yes");
    EXPECT_EQ(Cell(RowOf(builtIn), TConfigDlg::colSource), "Korrin");
    EXPECT_EQ(watch.codes, (std::vector<int>{1, 3}));
    EXPECT_TRUE(dialog->ActReImportHWDB_XML->isEnabled());
}

// The export replaces the database file where the database reads it, not in the working folder.
TEST_F(ConfigDialog, ExportWritesTheDatabaseFileBesideTheDatabase)
{
    auto* impl = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(db);
    ASSERT_TRUE(impl);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    impl->SetWorkingFolder(folder.path());
    const QString file = QDir(folder.path()).absoluteFilePath(QStringLiteral("HWInfo.qhi"));
    {
        // The inner block closes the file before the export writes to the same path.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QFile::remove(QStringLiteral("HWInfo.qhi"));
    dialog->FormShow();
    dialog->ExportBtn->click();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_GT(written.size(), 1000);
    // Together with the size this shows that the old content was replaced: a file that was merely
    // appended to would still begin with "old".
    EXPECT_NE(written.read(3), QByteArray("old"));
    // The export leaves no other file, such as a temporary one, beside the database.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("HWInfo.qhi")}));
    EXPECT_FALSE(QFile::exists(QStringLiteral("HWInfo.qhi")));
    EXPECT_TRUE(shown.empty());
}

// The main window finds the program's dialog by its class name and runs it on the page asked.
TEST_F(ConfigDialog, TheMainWindowRunsItOnThePageAsked)
{
    // The fixture's dialog is removed first, so that the search by class name can only find the
    // one made next.
    dialog.reset();
    auto* options = new TConfigDlg;
    options->SetApp(app);
    int shownPage = -1;
    // Takes the place of the modal loop and acts as the user would: it steps the interval from 7
    // to 8 and confirms. The page is read before FormShow(), so it must already be chosen when the
    // dialog is run.
    form->ModalRunner = [&](QDialog& running) {
        EXPECT_EQ(&running, options);
        shownPage = options->PageControl1->currentIndex();
        options->FormShow();
        options->AutoSaveIntervalSpin->stepUp();
        options->OkClick();
        return int(running.result());
    };
    SetSetting("AutoSaveInterval", 7);
    EXPECT_EQ(form->OpenOptionsPage(2), 0);
    EXPECT_EQ(shownPage, 2);
    EXPECT_EQ(Setting("AutoSaveInterval"), 8);
    EXPECT_EQ(options->windowTitle(), "Korrin Configuration");
    // Deleted here, before TearDown() stops the form, since the test made this dialog itself.
    delete options;
}

// For people: the database page in mode 1, listing the data set of the seed database.
TEST(ConfigDialogScreenshot, ShowsTheHardwareDatabasePage)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TempRegistry registry;
    TKRMainForm form;
    form.StartKorrin();
    TKR5App* app = form.GetKR5App();
    app->SetQuorMode(1);
    // Freed by the stop, as every form of the program.
    auto* options = new TConfigDlg;
    TConfigDlg& dialog = *options;
    dialog.SetApp(app);
    // A named font with a size in pixels keeps the picture independent of the desktop's font and
    // resolution settings.
    QFont fixed(QStringLiteral("DejaVu Sans"));
    fixed.setPixelSize(11);
    dialog.setFont(fixed);
    dialog.PageControl1->setCurrentIndex(TConfigDlg::kHardwarePage);
    dialog.show();
    // Several rounds, because handling show and layout events can post further ones that must be
    // done before the picture is taken.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    dialog.VSTDB->selectionModel()->select(dialog.VSTDB->Model()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::processEvents();
    const QImage shot = dialog.grab().toImage();
    dialog.hide();
    app->SetQuorMode(0);
    // The dialog reference is dead after this call, so the picture is taken and the dialog hidden
    // before it. The check of the picture follows the stop, so that a failure cannot skip it.
    form.StopKorrin();
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral("plemora-options-hardware-database.png"));
}
