#pragma once
// The program's options dialog: shows the settings of the settings object on its pages, writes
// them back on OK, and on its last page lists, activates, deletes, re-imports and exports the data
// sets of the hardware database. One instance lives for the whole run. Main thread only.
#include "ListObject.h"
#include "TVSTTreeModel.h"

#include <QDialog>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TKR5App;
class TVTFilterableStringTree;

namespace Hwinfo_ns {
class IHWInfoDB;
}
namespace Quor_ctrls {
class TBrowseFoldersDialog;
}

class TConfigDlg : public QDialog, private IVSTNodeSource
{
    Q_OBJECT

public:
    // Messages that carry no number of their own: only their kind (bits 29 to 31).
    static constexpr uint32_t kMsgWarning = 0x80020000;
    static constexpr uint32_t kMsgInformation = 0x20020000;
    static constexpr uint32_t kMsgConfirmDelete = 0x61020013;
    static constexpr uint32_t kMsgConfirmReImport = 0x61020030;
    static constexpr uint32_t kMsgReImportFailed = 0xA1020031;
    static constexpr int kHardwarePage = 4;
    // The database's own file name: it reads its external copy under it at start-up.
    static constexpr const char16_t* kExportFile = u"HWInfo.qhi";
    static constexpr const char16_t* kReImportLog = u"xml_reimport.log";

    // Columns of the data-set list.
    enum : int
    {
        colVersion,
        colCreated,
        colDescription,
        colSource,
        colActive,
    };

    explicit TConfigDlg(QWidget* owner = nullptr);
    ~TConfigDlg() override;

    // The application whose settings and database the dialog shows; the running one unless set.
    void SetApp(TKR5App* app) { m_app = app; }

    // Form events.
    void FormShow();
    void OkClick();
    void AutoSaveClick();
    void Button1Click();
    void BtnResetViewsClick();
    void VSTDBChange();
    void DBBoxSelect();
    void BitBtn2Click();
    void ExportBtnClick();
    void ActReImportHWDB_XMLExecute();
    void UpdateResetViewsButton();
    void RefreshDataSetList();

    // The text of a data-set cell, as the list shows it.
    QString VSTDBGetText(int row, int column);
    static QString VersionText(quint32 version);
    static QString SourceText(quint32 sourceKind);

    Bo_ns::TObjectsList& DataSets() { return ConfDlgDBList; }
    bool ResetViewsRequested() const { return FResetViewsRequested; }
    // The folder choice; tests answer it.
    Quor_ctrls::TBrowseFoldersDialog* FolderDialog() const { return m_folderDialog; }

    QTabWidget* PageControl1 = nullptr;
    QCheckBox* AutoSave = nullptr;
    QComboBox* CbxAutoSaveType = nullptr;
    QLineEdit* AutoSaveInterval = nullptr;
    QSpinBox* AutoSaveIntervalSpin = nullptr;
    QLineEdit* BackupLevels = nullptr;
    QSpinBox* BackupLevelsSpin = nullptr;
    QLineEdit* EditBackupPath = nullptr;
    QPushButton* Button1 = nullptr;
    QCheckBox* RecentlyUsed = nullptr;
    QLineEdit* RecentlyUsedEntries = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QCheckBox* FollowNavBox = nullptr;
    QPushButton* BtnResetViews = nullptr;
    QCheckBox* RenderSoftBox = nullptr;
    QCheckBox* HideUnlabeled = nullptr;
    QCheckBox* AutoSelectNextBox = nullptr;
    QCheckBox* CBItemFilter1 = nullptr;
    QCheckBox* CBItemFilter2 = nullptr;
    QCheckBox* CBItemFilter3 = nullptr;
    QCheckBox* CBItemFilter4 = nullptr;
    TVTFilterableStringTree* VSTDB = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* ExportBtn = nullptr;
    QAction* ActReImportHWDB_XML = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The node source of the data-set list: row N shows element N of the list.
    void InitNode(TVSTNode*, bool) override {}
    int InitChildren(TVSTNode*) override { return 0; }
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;

    // Writes the settings when the dialog closes with OK.
    void FormClose(int result);
    TKR5App* App() const;
    Hwinfo_ns::IHWInfoDB* Database() const;
    int32_t Setting(const char* name) const;
    void SetSetting(const char* name, int32_t value);
    // The selected row of the data-set list, or -1.
    int SelectedRow() const;

    TKR5App* m_app = nullptr;
    Bo_ns::TObjectsList ConfDlgDBList;
    bool FResetViewsRequested = false;
    Quor_ctrls::TBrowseFoldersDialog* m_folderDialog = nullptr;
};
