#pragma once
// The configuration program's main window: created first by the program's entry, it starts
// the application object (StartKorrin, with KR5APP_HandleStartup as the application's start-up
// callback), fixes and applies the program's settings, restores its placement when shown, and
// stops the whole application in order (StopKorrin, DestroyRemainingForms). The program runs
// as a device edition: the project tree works hidden, the import and export menus and the
// expert actions are hidden, and the project actions are named after devices. Main thread only.
#include <QMainWindow>
#include <QDate>
#include <QMap>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class IQuorPrintTarget;
class TPrintoutDlg;
class QToolBar;
class TBaseFrame;
class TEditorHostForm;
class TKR5App;
class TQuorEditControllerBase;
class TQuorEditCtrlDragObject;
class TTickStatsFrm;
class TTreeFrm;
class TLogicFrm;
class TValidationForm;
class TXMLViewFrm;

namespace Quor_ctrls {
class TProgressDlg;
}

namespace Bo_ns {
class IBlockObject;
class IUndoManager;
class TAnalyseFilter;
class TBlockFilter;
class TBlockObjectHandle;
struct TResultAnaFilter;
} // namespace Bo_ns

namespace platform {
class MsgTarget;
}

namespace Krd_ns {
class IBaseDevice;
class IKRProject;
}
class TQuorCommunicationClient;
struct TQuorDeviceInfo;

// One page of the tool-window tabs: the page, its registered caption and the tool frame on it.
struct TToolTabInfo
{
    QPointer<QWidget> Sheet;
    QString Caption;
    QPointer<platform::MsgTarget> FrameWindow;
};

class IQuorEditController;

// What a tool frame answers to the window's query (WM_USER+8): its controller and a hint.
struct TToolFrameQuery
{
    IQuorEditController* Controller = nullptr;
    QString Hint;
};

// An open or save dialog as the file actions set it up before each use (component name, filter,
// default extension, initial folder, file name); the chosen file comes back in FileName.
struct TKRFileDialog
{
    QString Name;
    bool Save = false;
    QString Filter;
    QString DefaultExt;
    QString InitialDir;
    QString FileName;
    // The filter entry chosen, counted from 1 as the dialog lists them.
    int FilterIndex = 1;
};

class TKRMainForm : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr uint32_t kMsgProjectEvent = 0x400 + 400;      // QUOR_WM_KR5APP_PROJECT_EVENT
    static constexpr uint32_t kMsgProjectChangeCtrl = 0x400 + 303; // sent with wParam 1 before the stop
    static constexpr uint32_t kMsgUpdateStatus = 0x400 + 105;        // QUOR_WM_UPDATE_STATUS
    static constexpr uint32_t kMsgLinkText = 0x400 + 109;            // QUOR_WM_LINK_TEXT
    static constexpr uint32_t kMsgLinkCommand = 0x400 + 102;         // QUOR_WM_LINK_COMMAND
    static constexpr uint32_t kMsgFrameCaptionChanged = 0x400 + 119; // QUOR_WM_FRAME_CAPTION_CHANGED
    static constexpr uint32_t kMsgViewChangeFailed = 0xA002003E;
    static constexpr uint32_t kMsgShowNavigationObject = 0x400 + 110; // QUOR_WM_SHOW_NAVIGATION_OBJECT
    static constexpr uint32_t kMsgUndo = 0x400 + 108;                  // QUOR_WM_UNDO
    static constexpr uint32_t kMsgHWDBImageCache = 0x400 + 111;        // QUOR_WM_HWDB_IMAGE_CACHE
    static constexpr uint32_t kMsgReimportHWDBXML = 0x400 + 112;       // QUOR_WM_REIMPORT_HWDB_XML
    // The project files' messages.
    static constexpr uint32_t kMsgSaveChanges = 0x60020001;
    static constexpr uint32_t kMsgWriteFailed = 0xA1020009;
    static constexpr uint32_t kMsgFileMissing = 0xA002000C;
    static constexpr uint32_t kMsgWrongType = 0xA102000B;
    static constexpr uint32_t kMsgRecoveryNewer = 0x61020043;
    static constexpr uint32_t kMsgUnofficialHWDB = 0x21020034;
    // File kinds of the dialogs: the project file and the project XML.
    static constexpr int kKindPMX = 36;
    static constexpr int kKindXP5 = 7;
    // The device type of a new project.
    static constexpr int kNewDeviceType = 13;
    // Tool-window tabs.
    static constexpr uint32_t kMsgToolFrameActivate = 0x400 + 6;   // QUOR_WM_TOOLFRAME_ACTIVATE
    static constexpr uint32_t kMsgToolFrameDeactivate = 0x400 + 7; // QUOR_WM_TOOLFRAME_DEACTIVATE
    static constexpr uint32_t kMsgToolFrameQuery = 0x400 + 8;      // QUOR_WM_TOOLFRAME_QUERY
    static constexpr uint32_t kMsgToolTabChanged = 0x400 + 209;    // QUOR_WM_TOOLTAB_CHANGED
    static constexpr uint32_t kMsgToolTabRegister = 0x400 + 210;   // QUOR_WM_TOOLTAB_REGISTER
    // The frame class of a network device and what lies below it.
    static constexpr const char* kWizardFrameClass = "TWizardFrm";
    static constexpr int kDefaultWidth = 1100;
    static constexpr int kDefaultHeight = 750;
    static constexpr int kDefaultLeft = 100;
    static constexpr int kDefaultTop = 100;

    TKRMainForm();
    ~TKRMainForm() override;

    // The main window while it exists.
    static TKRMainForm* Instance();
    // The application's title, the window's caption before a project names it.
    static QString ApplicationTitle();

    // The program's start after the main window exists (once).
    void StartKorrin();
    // The application's start-up callback.
    void KR5APP_HandleStartup();
    // Applies the settings (reserved argument: null).
    void OnOptionsChanged(void* reserved = nullptr);
    // The program's orderly stop (once, after a start).
    void StopKorrin();

    // Shows the frame for the object (none for null); false when the shown frame refused to be left.
    bool ShowFrame(Bo_ns::IBlockObject* object);
    // Frees the cached frames (all but the shown one when keepActive).
    void FreeViews(bool keepActive);
    // The application's project change control: 50 for the handled codes 1 and 3.
    intptr_t KR5App_OnProjectChangeControl(int code);
    // The application's device-list callback.
    void DevicesChange();
    void KR5App_OnObjectsModified(TQuorEditControllerBase* controller, TQuorEditCtrlDragObject* params);
    void UpdateStatus();
    void UpdateFittingBars();
    // The views that no controller drives let go of the project, or take the active one.
    void DeinitNoneControllerGUIControls();
    void InitNoneControllerGUIControls();
    // The source requests of the link fields and controllers: word = the target (a drag object
    // or a control, none: no target), id = the edited value of the kind; show brings the form up.
    // Each does nothing while its form does not exist.
    void SelectAudioSource(quintptr target, intptr_t id, bool show);
    void SelectLogicSource(quintptr target, intptr_t id, bool show);
    void SelectPotSource(quintptr target, intptr_t id, bool show);
    // A link control or controller goes away (record may be none): the frame of the kind
    // (1 audio, 2 logic, 3 pot) forgets it when it is its target.
    void LinkControlGone(quintptr record, intptr_t kind);
    // The tool frames on the tool-window pages register; their object counts go into the captions.
    void RegisterToolTabs();
    void UpdateToolTabCaptions();
    // Leaving a page deactivates its tool frame unless that frame registered; entering one
    // activates the new page's frame.
    void ToolWndPageCtrlChanging();
    void ToolWndPageCtrlChange();
    TBaseFrame* GetActiveFrame() const { return ActiveFrame; }
    const QMap<QString, TBaseFrame*>& FrameCache() const { return m_frameCache; }

    // Project files. Each file action asks the shown frame to finish its edits first.
    void FileNewExecute();
    // Opens a project file; an empty name asks the user.
    void DoFileOpen(int kind, QString fileName);
    // True when the project was written.
    bool DoFileSave(int kind, bool withDialog, bool asCopy);
    bool DoFileSaveAs();
    void FileSaveCopyAsExecute();
    void FileSaveXMLAsExecute();
    // True when the caller may go on: saved, not modified, or the user declined saving.
    bool CheckModified();
    // The end asked for by SIGTERM or SIGINT: nobody may be there to answer "Save changes to
    // disk?", so a modified project goes into its recovery file (which opening the project offers
    // again) and the window closes without asking. Answers whether it closed.
    bool CloseOnSignal();
    void PrepareFileDialog(TKRFileDialog& dialog, int kind, const QString& fileName);
    // The progress window that every file and transfer action shares.
    void BeginProgress(const QString& text, bool delayed);
    void EndProgress();
    // A writing filter reports no total: its count is the total of the last analysis pass.
    void LoadProgress(Bo_ns::TBlockFilter* source, int count, int position);
    bool IsProgressRunning() const { return m_progressDepth > 0; }
    // A transfer to or from a device runs: from its first question to its end, also while it waits
    // for the user's choice of the device or for the device between its progress windows.
    bool IsTransferRunning() const { return m_transferRunning; }
    // A recent-files entry: its hint holds the full file name.
    void LRUListClick(QAction* entry);
    void AutoSaveTimer();
    QList<QAction*> RecentFileEntries() const { return m_recentEntries; }
    void HelpAboutExecute();
    static constexpr uint32_t kMsgEditProjectDiary = 0x400 + 107; // QUOR_WM_EDIT_PROJECT_DIARY
    static constexpr uint32_t kMsgInformation = 0x20020000;
    static constexpr uint32_t kTraceMaintenance = 0x103;
    // The action states, brought up to date whenever the event loop is about to wait.
    void KRMainActionListUpdate();
    void actnStartWizardModeUpdate();
    void actnStartWizardModeExecute();
    // The project undo manager's callback: the undo display and the views around an undo.
    void UpdateUndoAction(Bo_ns::IUndoManager* manager, const QString& text, uint16_t notification);
    // The recent files after the given item of its menu, each with the full file name as hint,
    // closed by a separator; an earlier set goes first.
    void RebuildLRUMenu(QAction* item);
    // Runs the options dialog on the page (page 0 when it has no such page): the dialog's result
    // less 1 when not confirmed, else the settings are stored and applied and 0 is answered.
    int32_t OpenOptionsPage(int page);
    void OptionsConfigurationExecute();
    // The project statistics window, made on first use.
    void ActnStatsExecute();
    TTickStatsFrm* GetTickStats() const;
    Krd_ns::IKRProject* ActiveProject() const;
    // Asks the user's own server to show its window.
    void ViewMaintenanceExecute();
    void FileExitExecute();
    // The project as an XML tree; the logic watches; the configuration coverage. Each form is
    // made on first use, owned by the main window, and shown.
    void ShowXMLExecute();
    void LogicWatchesExecute();
    void Action1Execute();
    void ShowLogicSourcesExecute();
    // One device into or out of a file, the ID lists and the logic-space tools. The device is the
    // project tree's current object or the first device above it; none: the action does nothing.
    Krd_ns::IBaseDevice* SelectedExportDevice() const;
    void FileExportDeviceExecute();
    void FileReplaceDeviceExecute();
    void FileTFTExportExecute();
    void FileTFTImportExecute();
    void ExportIDsActnExecute();
    void FileExportKVConfigExecute();
    void FileExportMZConfigExecute();
    void FileExportPlemoraExecute();
    void FileExportDoubleLogicsExecute();
    void CompressLogicSpaceExecute();
    // Runs the frame tester on the shown frame.
    void StartFrameTestsExecute();
    // Opens a text file with the desktop's handler for text files; tests replace it.
    std::function<bool(const QString& fileName)> TextFileOpener;
    // The frame tester's wait after each attempt; the clock unless tests replace it.
    std::function<void(int ms)> FrameTesterWait;
    static constexpr uint32_t kMsgNoExportType = 0xA0020061;
    static constexpr uint32_t kMsgCompressWarning = 0x20020060;
    static constexpr uint32_t kMsgCompressResult = 0x8002002A;
    // The program's information message that shows its text as it stands ("%s").
    static constexpr uint32_t kMsgInformationText = 0x8002002A;
    static constexpr int kKindQTX = 32;
    static constexpr int kKindQPX = 19;
    static constexpr int kKindDVB = 37;
    // The editor window of the frame class (made on first use, kept, owned by the main window)
    // shown and brought forward; none when no such frame class exists.
    TEditorHostForm* ShowEditorHost(const QString& frameClass);
    TEditorHostForm* EditorHost(const QString& frameClass) const;
    void ShowAudioSourcesExecute();
    void ShowPotSourcesExecute();
    void ShowKeyFunctionsExecute();
    void ShowLogicIDsExecute();
    void FittingReportActnExecute();
    // The selected device's fitting chart, rendered from the fitter's private folder.
    void ActnGraphVizExecute();
    void ActnHWDBClearImgCacheExecute();
    // The print dialog, made on first use; the printer it prints on.
    void FilePrintExecute();
    TPrintoutDlg* PrintoutDlg() const { return m_printoutDlg; }
    IQuorPrintTarget* PrintTarget();
    // Tests print on their own target; the main window does not own it.
    void SetPrintTarget(IQuorPrintTarget* target) { m_printTargetOverride = target; }
    // The history form modally, inside one undo group "Edit project diary".
    void EditProjectDiary();
    TKRFileDialog& OpenDialog1() { return m_openDialog; }
    TKRFileDialog& SaveDialog1() { return m_saveDialog; }
    // The progress window; none before the first progress.
    Quor_ctrls::TProgressDlg* ProgressDlg() const { return m_progressDlg; }

    // Runs a file dialog; true when the user confirmed a file. The platform's dialog unless
    // tests answer it.
    std::function<bool(TKRFileDialog& dialog)> FileDialogRunner;
    // Shows a form modally and answers its result; exec() unless tests answer it.
    std::function<int(QDialog& form)> ModalRunner;

    TTreeFrm* GetTreeFrame() const { return TreeFrame; }

    // The window that receives the main window's messages.
    platform::MsgTarget* GetWindow() const { return m_window; }
    TKR5App* GetKR5App() const { return FKR5App; }
    // Sending the selected device's configuration to the device, and reading one back into it.
    static constexpr uint32_t kMsgSelectDestination = 0x400 + 106; // QUOR_WM_SELECT_DESTINATION
    static constexpr uint32_t kMsgNoDeviceSelected = 0xA0020025;
    static constexpr uint32_t kMsgConnectFailed = 0xA0020010;
    static constexpr uint32_t kMsgTransferText = 0xA0020032;
    static constexpr uint32_t kMsgDeviceTypesDiffer = 0xA102000C;
    static constexpr uint32_t kMsgSaveToDevice = 0x60020000;
    static constexpr uint32_t kMsgNoConfiguration = 0xA0020031;
    static constexpr uint32_t kMsgConfigurationTooLarge = 0xA002005B;
    static constexpr uint32_t kMsgReadBackWarning = 0x2002004F;
    // The device's blocks: its information, the date it is told, and its broadcast record.
    static constexpr uint32_t kBlockDeviceInfo = 0x40100106;
    static constexpr uint32_t kBlockDate = 0x40100103;
    static constexpr uint32_t kBlockDateAnswer = 0x40100104;
    static constexpr int kDeviceInfoTimeoutMs = 500;
    // 1 when a device connection is open afterwards (the caption titles the connection dialog).
    int SelectDestinationDevice(const QString& caption);
    // True when the device answered the information request; the record is filled from it.
    bool ReadDeviceInfo(Krd_ns::IBaseDevice* device, TQuorDeviceInfo& info);
    // True when a transfer may go on; onlyRead skips the firmware and controller checks.
    bool CheckDevice(Krd_ns::IBaseDevice* device, bool onlyRead, TQuorDeviceInfo& info);
    void TransferLoadToDeviceExecute();
    void TransferLoadFromDeviceExecute();
    // The client's progress: the dialog counts to the total, and pending messages run once.
    void DCCProgress(TQuorCommunicationClient* client, int bytes, int bytesSum, int bytesTotal);
    // The day the date block tells the device; today unless tests fix it.
    std::function<QDate()> TransferDate;

    // The form's components, by the names the program gives them.
    QAction* Action(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    QWidget* Component(const QString& name) const;
    QTimer* AutoSave() const { return m_autoSave; }

    // The application's own events: it became the active one, its window was minimised or
    // restored. They only log, and activation brings the window to front.
    void AppEventsActivate();
    void AppEventsMinimize();
    void AppEventsRestore();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildForm();
    QAction* AddAction(const QString& name, const QString& caption);
    QMenu* AddMenu(QWidget* parent, const QString& name, const QString& caption);
    void FormShow();
    bool FormCloseQuery();
    void FixSettings();
    intptr_t WndProc(uint32_t msg, quintptr wParam, intptr_t lParam);
    void SwitchFrame(const QString& frameClass, Bo_ns::IBlockObject* object);
    void PreProjectChange();
    void ProjectChange();
    void LinkCommand(uint32_t linkId, uint32_t option);
    intptr_t HWDBImageCache(quintptr request);
    void BindApplicationCallbacks();
    void OnActionState(TQuorEditControllerBase* acting, int32_t action, int state);
    void OnBroadcast(const void* message);
    // Guards a call of a file action; false when something escaped it (reported).
    bool Guarded(const char* function, int line, const char* text, const std::function<void()>& call);
    // The recovery file to open instead of the chosen one, or empty.
    QString OfferRecoveryFile(const QString& fileName);
    bool RunFileDialog(TKRFileDialog& dialog);
    // Where the file dialogs start: the project's folder, else the folder used last, else the
    // user's documents folder.
    QString DialogFolder() const;
    bool RunPlatformFileDialog(TKRFileDialog& dialog);
    void SetCaptionForFile(const QString& fileName);

    platform::MsgTarget* m_window; // the first child of the form: the application finds it there
    TKR5App* FKR5App = nullptr;
    TBaseFrame* ActiveFrame = nullptr;
    TTreeFrm* TreeFrame = nullptr;
    QPointer<TLogicFrm> LogicFrm;
    QPointer<TXMLViewFrm> m_xmlViewFrm;
    QPointer<TValidationForm> m_validationForm;
    int32_t m_readProgressMode = 0;
    // Exports a device as a stand-alone project through the chosen writer.
    void ExportAsNewProject(const std::function<bool(Krd_ns::IBaseDevice*, const QString&)>& writer);
    QMap<int32_t, TToolTabInfo>* m_toolTabs = nullptr;
    int m_toolPage = -1; // the tool-window page shown, until a change has been handled
    double m_scaleFactor = 1.0;
    // The stop frees every form, this one too.
    QPointer<TTickStatsFrm> m_tickStats;
    QToolBar* m_toolBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QTimer* m_autoSave = nullptr;
    TPrintoutDlg* m_printoutDlg = nullptr;
    std::unique_ptr<IQuorPrintTarget> m_printTarget;
    IQuorPrintTarget* m_printTargetOverride = nullptr;
    QMap<QString, TBaseFrame*> m_frameCache; // one frame per frame class, owned
    // The object whose frame is shown, and the navigation notice that waits while the undo's
    // notification wakes the controllers (ShowNavigationObject).
    std::unique_ptr<Bo_ns::TBlockObjectHandle> m_shownObject;
    bool m_navigationPending = false;
    void ShowNavigationObject();
    QMap<QString, QPointer<TEditorHostForm>> m_editorHosts; // one window per editor frame class
    TKRFileDialog m_openDialog;
    TKRFileDialog m_saveDialog;
    Quor_ctrls::TProgressDlg* m_progressDlg = nullptr;
    // The two transfer actions run the transfer handlers (made here when the form has none).
    void BindTransferActions();
    // The save's analysis pass and its last result (made at the application's start).
    std::unique_ptr<Bo_ns::TAnalyseFilter> m_analysis;
    std::unique_ptr<Bo_ns::TResultAnaFilter> m_analysisResult;
    int m_progressDepth = 0;
    bool m_transferRunning = false;
    QList<QAction*> m_recentEntries;
    bool m_started = false;
    bool m_closingOnSignal = false;
    QString m_lastDialogFolder;
    // The name the next save dialog offers instead of the project's own (a recovered project is
    // offered as the project chosen first, not as its recovery file).
    QString m_saveProposal;
    bool m_placed = false;
    QAction* m_lruCloser = nullptr; // the separator that closes the recent files
    QMetaObject::Connection m_idleUpdate;
};

// Stops the program (TKRMainForm::StopKorrin), then destroys every remaining form and frame
// except the main window.
void DestroyRemainingForms();
