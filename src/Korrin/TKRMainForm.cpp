/*
 * Builds the main window by object name and drives the program from it: a menu choice triggers an
 * action, the action runs its handler in a guarded scope, and the handler works on the application
 * object's project manager, client and selected device. News comes back through the callbacks set
 * in BindApplicationCallbacks and the messages of WndProc, which switch the frame shown in the
 * right panel. Work that changes the project is bracketed by project-change codes 1 and 3, so that
 * cached frames and tool forms let go of it and take it again. StartKorrin has to run before the
 * handlers find an application, and StopKorrin undoes it in a fixed order. Progress depth, the
 * transfer flag and the frame cache are shared by nearly all of these paths.
 */
#include "TKRMainForm.h"

#include "KRUtil.h"
#include "HWFitter.h"
#include "BlockObject.h"
#include "IHWInfoDB.h"
#include "IKRProject.h"
#include "KRGuardedScope.h"
#include "Korrin5.h"
#include "NetDevice.h"
#include "TBaseFrame.h"
#include "TFittingForm.h"
#include "TFittingTreeFrm.h"
#include "TFrameRegistry.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"
#include "IQuorEditController.h"
#include "KRControllerKinds.h"
#include "IKRConfig.h"
#include "IQuorServiceHWDB.h"
#include "KRProject.h"
#include "KRDataHWInfo.h"
#include "GlobalData.h"
#include "KRProjectManager.h"
#include "MsgTarget.h"
#include "QuorAppComponents.h"
#include "QuorAppTrace.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"
#include "TKR5App.h"
#include "TKRConfig.h"
#include "TTickStatsFrm.h"
#include "TEditorHostForm.h"
#include "TTalkbackMatrixFrm.h"
#include "TUnitEditFrm.h"
#include "TConsoleEditFrm.h"
#include "TProjectMessagesFrm.h"
#include "TTagEditFrm.h"
#include "TTreeFrm.h"
#include "THistoryFrm.h"
#include "TLogicFrm.h"
#include "TValidationForm.h"
#include "TXMLViewFrm.h"
#include "TFrameTester.h"
#include "TFTExportData.h"
#include "TFTImportExportControl.h"
#include "BVarString2.h"
#include "IItemRegister.h"
#include "IAllocProvider.h"
#include "ILogicProviderID.h"

#include "AnalyseFilter.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IQuorAppNavigate.h"
#include "IQuorEditClipboard.h"
#include "IUDPMsgV6.h"
#include "KeyFunctionsConfig.h"
#include "Quorfiletypes.h"
#include "StreamHeader.h"
#include "TOPMRunable.h"
#include "TProgressDlg.h"
#include "TProgressFrm.h"
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"
#include "TProgressMonTreeFrm.h"
#include "TQuorFI.h"
#include "TWizAboutFrm.h"
#include "IHWFitter.h"
#include "IUndoManager.h"
#include "KestraTlb.h"
#include "KestraWindowMessages.h"
#include "TQuorCommunicationClient.h"
#include "UndoStep.h"
#include "AudioID.h"
#include "KRClasses.h"
#include "LogicID.h"
#include "LogicSourceAcceptance.h"
#include "PotID.h"
#include "TLinkCtrlNotify.h"
#include "TQuorAudioFrm.h"
#include "TLogicIDsViewFrm.h"
#include "TQuorAudioSources.h"
#include "TQuorFctForm.h"
#include "TQuorLogicFrame.h"
#include "TQuorLogicSources.h"
#include "TQuorPorts.h"
#include "TQuorPortsFrm.h"
#include "TQuorPotFrm.h"
#include "TQuorPotSourceFrm.h"
#include "BaseDevice.h"
#include "CloneDeviceConfig.h"
#include "IBCDevice.h"
#include "IKRFileManager.h"
#include "ExtraData.h"
#include "TQuorCommunicationClient.h"
#include "TQuorDeviceInfo.h"
#include "UDPMsgV6.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QUrl>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <cstring>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QThread>
#include <QGroupBox>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "TPrintoutDlg.h"
#include "TQuorPdfPrintTarget.h"

#include <QDir>
#include <QStandardPaths>
#include <ctime>
#include <memory>
#include <utility>

namespace {

// The editor frames that the View menu opens in windows of their own.
void RegisterEditorFrames()
{
    // Tested first because ShowEditorHost calls this on each use. The name asked for has to equal
    // the class name, as the host forms are looked up by it.
    if (!TFrameRegistry::IsRegistered(QStringLiteral("TTalkbackMatrixFrm")))
        TFrameRegistry::Register<TTalkbackMatrixFrm>();
    if (!TFrameRegistry::IsRegistered(QStringLiteral("TUnitEditFrm")))
        TFrameRegistry::Register<TUnitEditFrm>();
    if (!TFrameRegistry::IsRegistered(QStringLiteral("TConsoleEditFrm")))
        TFrameRegistry::Register<TConsoleEditFrm>();
    if (!TFrameRegistry::IsRegistered(QStringLiteral("TProjectMessagesFrm")))
        TFrameRegistry::Register<TProjectMessagesFrm>();
    if (!TFrameRegistry::IsRegistered(QStringLiteral("TTagEditFrm")))
        TFrameRegistry::Register<TTagEditFrm>();
}

} // namespace

namespace {

constexpr uint32_t kTraceGeneral = 0x105;
constexpr uint32_t kTraceProcessMessages = 0x4002;
// Milliseconds in one minute, the factor for the interval setting: 5 minutes give a timer interval
// of 300000.
constexpr int kAutoSaveMinute = 60000;
constexpr int kDelayedProgressMs = 1000;
constexpr int kResultCancel = 2;
// The one answer that the questions here take as consent. The No below is told apart only in
// CheckModified, where it means to go on without saving.
constexpr int kResultYes = 6;
constexpr int kResultNo = 7;
constexpr int32_t kActionRemove = 7;
constexpr int32_t kActionExtendedFeatures = 105;
constexpr int kDeviceKindWithFitting = 7;
constexpr int kRecentFileWidth = 200;

// Set at the end of the constructor and cleared by the destructor, so Instance() gives no window
// that is still being built or already gone.
TKRMainForm* g_mainForm = nullptr;
int32_t g_frameCounter = 0; // names the frames ShowFrame makes: "Frame0", "Frame1", ...
// Raised while a progress lets pending messages run, so that others can see it.
int32_t g_processMessagesNesting = 0;

// Closes a tool form of the program when it exists.
void CloseToolForm(const char* name)
{
    // The form is only closed. Whether it is also freed depends on the form, so callers that need
    // it gone delete it themselves, as StopKorrin does.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1StringView(name))
            w->close();
}

// The fitting report's form when it is the program's own, or none.
TFittingForm* FittingForm()
{
    // Searched on each call instead of remembered, since the form can be deleted elsewhere and a
    // kept pointer would then dangle.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TFittingForm*>(w))
            return form;
    return nullptr;
}

// "Name (*.x)|*.x|All Files (*.*)|*.*" as the platform dialog's name filters.
QStringList NameFilters(const QString& filter)
{
    // The list holds pairs of text and pattern, and only the texts are taken, at 0, 2 and so on,
    // because they already carry the pattern in brackets. A last text without its pattern is
    // dropped, as the loop needs i + 1 to exist.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters;
}

QString TimeText(quint32 seconds)
{
    // The C library's ctime form, with its line break.
    const std::time_t time = std::time_t(seconds);
    // ctime_r needs at least 26 bytes. When it cannot express the time it returns null, and the
    // text is then empty.
    char buffer[64] = {};
    if (!ctime_r(&time, buffer))
        return QString();
    return QString::fromLatin1(buffer);
}

bool IsWizType1(Krd_ns::IBaseDevice* device)
{
    // Each link of the chain may be missing, and a missing one makes the answer false, so callers
    // can pass a null device.
    Krd_ns::IKRObject* object = device ? device->AsKRO() : nullptr;
    Bo_ns::TQuorPropertyManager* properties = object ? object->AsPropertyManager() : nullptr;
    return properties && properties->GetPropUInt8(QStringLiteral("WizType")) == 1;
}

QWidget* NamedPanel(QWidget* parent, const char* name)
{
    // The object name is how the rest of the class finds the panel again, through Component().
    // Many of those callers use the result without a test, so a panel renamed here has to be
    // renamed at its lookups as well.
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1StringView(name));
    return panel;
}

} // namespace

// The message target is made before the body runs, so that it exists when frames and services want
// to send to it. BuildForm must come before BindTransferActions and the lookups by name, as they
// search for the objects it makes. The window is not tied to the application object yet;
// StartKorrin does that.
TKRMainForm::TKRMainForm()
    : m_window(new platform::MsgTarget(
          [this](uint32_t msg, quintptr wParam, intptr_t lParam) { return WndProc(msg, wParam, lParam); }, this))
{
    setObjectName(QStringLiteral("KRMainForm"));
    setMinimumSize(780, 580);
    BuildForm();
    BindTransferActions();
    setWindowTitle(ApplicationTitle());
    // Hidden until SwitchFrame shows an object whose device works with the tool windows.
    Component(QStringLiteral("DockPanel"))->hide();
    Component(QStringLiteral("DockSplitter"))->hide();
    Menu(QStringLiteral("Edit1"))->menuAction()->setVisible(false);
    m_openDialog.Name = QStringLiteral("OpenDialog1");
    m_saveDialog.Name = QStringLiteral("SaveDialog1");
    m_saveDialog.Save = true;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            AppEventsActivate();
    });
    g_mainForm = this;
}

TKRMainForm::~TKRMainForm()
{
    // The idle update goes first, since it looks at the project manager and the actions while
    // StopKorrin takes the program apart. StopKorrin does nothing when the window was never
    // started or was stopped already.
    disconnect(m_idleUpdate);
    StopKorrin();
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

TKRMainForm* TKRMainForm::Instance()
{
    return g_mainForm;
}

QString TKRMainForm::ApplicationTitle()
{
    return QStringLiteral("OSTREL Plemora Wizard");
}

QAction* TKRMainForm::Action(const QString& name) const
{
    // Searches all levels below the window, so it also finds menu items, separators and tool
    // buttons that carry a name, such as "LRUList" or "tbGraphViz". The answer is null for an
    // unknown name, and callers that pass a name from BuildForm use it without a test.
    return findChild<QAction*>(name);
}

QMenu* TKRMainForm::Menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}

QWidget* TKRMainForm::Component(const QString& name) const
{
    return findChild<QWidget*>(name);
}

QAction* TKRMainForm::AddAction(const QString& name, const QString& caption)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    // Commands come with their own parts of the window; until then they cannot run.
    action->setEnabled(false);
    return action;
}

QMenu* TKRMainForm::AddMenu(QWidget* parent, const QString& name, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    // The menu and its entry in the parent get different names, so that a search for an action
    // never meets the menu's own name: "File1" is the menu, "File1Item" its entry.
    menu->menuAction()->setObjectName(name + QStringLiteral("Item"));
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(menu);
    else if (auto* owner = qobject_cast<QMenu*>(parent))
        owner->addMenu(menu);
    return menu;
}

namespace {

// The action's category, kept on the action as the action list groups them.
constexpr const char* kCategoryProperty = "Category";

// What a menu item or tool button last took over from its action.
struct TLinkedState
{
    QString Text;
    QString StatusTip;
    QKeySequence Shortcut;
    bool Enabled = false;
    bool Visible = true;
};

// A snapshot of the parts that LinkItem passes on, taken once when linking and again at each
// change.
TLinkedState StateOf(const QAction* action)
{
    return {action->text(), action->statusTip(), action->shortcut(), action->isEnabled(), action->isVisible()};
}

// Binds an item to its action the way the class library links them: the item starts with the
// action's caption (or its own), enabled state, visibility, hint and keys, and later takes over
// only what the action changes, so an item hidden on its own stays hidden until its action's
// visibility changes. Choosing the item runs the action.
void LinkItem(QAction* item, QAction* action, const QString& caption)
{
    item->setText(caption.isEmpty() ? action->text() : caption);
    item->setStatusTip(action->statusTip());
    item->setToolTip(action->statusTip().isEmpty() ? item->text() : action->statusTip());
    item->setShortcut(action->shortcut());
    item->setEnabled(action->isEnabled());
    item->setVisible(action->isVisible());
    // Shared, because the captured values of the lambda below are constant while the remembered
    // state has to change with each signal.
    auto state = std::make_shared<TLinkedState>(StateOf(action));
    // The signal does not tell what changed, so the new state is compared with the last one. The
    // item "SaveProject1" starts as "&Save" and keeps that text while its action is only enabled
    // or disabled; it becomes "&Save Device" when start-up renames the action. The item is the
    // connection's context, so the link ends when the item is deleted.
    QObject::connect(action, &QAction::changed, item, [item, action, state] {
        const TLinkedState now = StateOf(action);
        if (now.Text != state->Text)
            item->setText(now.Text);
        if (now.StatusTip != state->StatusTip) {
            item->setStatusTip(now.StatusTip);
            item->setToolTip(now.StatusTip);
        }
        if (now.Shortcut != state->Shortcut)
            item->setShortcut(now.Shortcut);
        if (now.Enabled != state->Enabled)
            item->setEnabled(now.Enabled);
        if (now.Visible != state->Visible)
            item->setVisible(now.Visible);
        *state = now;
    });
    // Goes through the action rather than its handler, so the guarded scope bound to the action
    // applies to menu choices and keys alike. The test matters because an item can be enabled on
    // its own while its action is not.
    QObject::connect(item, &QAction::triggered, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
}

QAction* AddLinkedItem(QMenu* menu, const QString& name, QAction* action, const QString& caption)
{
    auto* item = new QAction(menu);
    item->setObjectName(name);
    LinkItem(item, action, caption);
    menu->addAction(item);
    return item;
}

} // namespace

// The order counts: first the actions, then their handlers, then the menus and tool buttons that
// copy the actions' state, and last the panels. Nothing here needs the application object, so the
// window can be built before the program starts. The names given here are the ones that the rest
// of the file searches for.
void TKRMainForm::BuildForm()
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    // The action list (name, category, caption, shortcut); the device edition renames some
    // captions at start-up. An action without a handler stays disabled.
    struct TActionRow
    {
        const char* name;
        const char* category;
        const char* caption;
        const char* shortcut;
    };
    static constexpr TActionRow actions[] = {
        {"FileNew", "File", "&New", ""},
        {"FileOpen", "File", "&Open ...", "Ctrl+O"},
        {"FileSave", "File", "&Save", "Ctrl+S"},
        {"FileSaveAs", "File", "Save &as ...", ""},
        {"FileSaveCopyAs", "File", "Save Copy of Project File as ...", ""},
        {"FileOpenXML", "File", "&Open Project XML ...", ""},
        {"FileSaveXMLAs", "File", "Save Project as XML ...", ""},
        {"ExportIDsActn", "File", "Export AudioIDs/LogicsIDs ...", ""},
        {"FileReplaceDevice", "File", "&Replace Device from File ...", ""},
        {"FileTFTImport", "File", "Add TFT config from File ...", ""},
        {"FileExportDevice", "File", "&Export Device to File ...", ""},
        {"FileTFTExport", "File", "Export TFT config to File ...", ""},
        {"FileExportDoubleLogics", "File", "Export List of non-unique LogicIDs", ""},
        {"FileExportMZConfig", "File", "Export as new &MZConfig", ""},
        {"FileExportKVConfig", "File", "Export as new &KVConfig", ""},
        {"FileExportPlemora", "File", "Export as new Plemora Wizard", ""},
        {"CompressLogicSpace", "File", "CompressLogicSpace", ""},
        {"FileExit", "File", "E&xit", ""},
        {"FilePrint", "File", "&Print ...", ""},
        {"FileLinkQDP", "File", "Select ...", ""},
        {"FileImportKR4", "File", "Import Korrin4 Project...", ""},
        {"BackupWithRes", "File", "Archive with ressource files", ""},
        {"TransferLoadToDevice", "Transfer", "&Load to Device", ""},
        {"TransferLoadFromDevice", "Transfer", "&Load from Device", ""},
        {"ActnShowHistory", "View", "History ...", ""},
        {"OptionsConfiguration", "View", "&Configuration ...", ""},
        {"ViewMaintenance", "View", "&Maintenance", "F7"},
        {"ShowLogicSources", "View", "Logic Sources", "F5"},
        {"ShowAudioSources", "View", "Audio Sources", "F6"},
        {"ShowPotSources", "View", "Potentiometer/Encoder Sources", ""},
        {"ShowKeyFunctions", "View", "ShowKeyFunctions", "F8"},
        {"ShowLogicIDs", "View", "&Audio and Logic ID View", ""},
        {"ShowXML", "View", "&XML View", ""},
        {"LogicWatches", "View", "Watches", ""},
        {"GLProtoAction", "View", "Global Logic Monitor", ""},
        {"FittingReportActn", "View", "Fitting Report", ""},
        {"ActnSearch", "View", "Search... (BETA)", "Ctrl+F"},
        {"ShowTalkbackMatrix", "View", "Talkback Matrix ...", ""},
        {"ShowUnitEditor", "View", "IO Unit Editor ...", ""},
        {"ShowConsoleEditor", "View", "Console Editor ...", ""},
        {"ShowProjectMessages", "View", "Project Messages ...", ""},
        {"ShowTagEditor", "View", "Tag Editor ...", ""},
        {"ActnUndo", "Undo", "Undo: XXXXXXX", ""},
        {"ActnUndoHistory", "Undo", "Show complete history...", ""},
        {"actnStartWizardMode", "Expert Tools", "Wizardmode for selected Device", ""},
        {"ActnStats", "Expert Tools", "Project Statistics", ""},
        {"ActnGraphViz", "Expert Tools", "Create device internal network view (Requires graphViz DOT tool)", ""},
        {"ActnHWDBClearImgCache", "Expert Tools", "Clear image cache HWDB", ""},
        {"DebugView", "Expert Tools", "DebugView", ""},
        {"Action1", "", "Action1", ""},
        {"HelpAbout", "Help", "&About ...", ""},
    };
    // All actions become children of the window itself and start disabled. KRMainActionListUpdate
    // depends on the first point, as it searches only the direct children.
    for (const TActionRow& row : actions) {
        QAction* action = AddAction(QLatin1StringView(row.name), QString::fromUtf8(row.caption));
        action->setProperty(kCategoryProperty, QString::fromUtf8(row.category));
        action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        // The keys run through the menu items that show the action, once each.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    Action(QStringLiteral("TransferLoadToDevice"))->setStatusTip(QStringLiteral("Save Device Configuration in Device"));
    Action(QStringLiteral("TransferLoadFromDevice"))
        ->setStatusTip(QStringLiteral("Load Device Configuration from Device"));
    for (const char* name : {"TransferLoadToDevice", "TransferLoadFromDevice"}) {
        QAction* action = Action(QLatin1StringView(name));
        action->setToolTip(action->statusTip());
    }

    // Each handler runs inside a guarded scope naming the action and its call.
    const auto bind = [this](const char* name, const char* function, const char* text, std::function<void()> call) {
        QAction* action = Action(QLatin1StringView(name));
        action->setEnabled(true);
        // The function name and the text are labels handed to the guarded scope and are not run;
        // they have to be kept in step with the call by hand. The lambda keeps its own copy of the
        // call, since the parameters are gone when the action is chosen.
        connect(action, &QAction::triggered, this, [this, function, text, call] {
            Guarded(function, __LINE__, text, call);
        });
    };
    bind("FileNew", "TKRMainForm::FileNewExecute", "FileNewExecute()", [this] { FileNewExecute(); });
    bind("FileOpen", "TKRMainForm::FileOpenExecute", "DoFileOpen(ftPlemora2016, \"\")",
         [this] { DoFileOpen(kKindPMX, QString()); });
    bind("FileOpenXML", "TKRMainForm::FileOpenExecute", "DoFileOpen(ftXP5, \"\")",
         [this] { DoFileOpen(kKindXP5, QString()); });
    bind("FileSave", "TKRMainForm::FileSaveExecute", "DoFileSave(ftPlemora2016, false, false)",
         [this] { DoFileSave(kKindPMX, false, false); });
    bind("FileSaveAs", "TKRMainForm::DoFileSaveAs", "DoFileSaveAs()", [this] { DoFileSaveAs(); });
    bind("FileSaveCopyAs", "TKRMainForm::FileSaveCopyAsExecute", "DoFileSave(ftPlemora2016, true, true)",
         [this] { FileSaveCopyAsExecute(); });
    bind("FileSaveXMLAs", "TKRMainForm::FileSaveXMLAsExecute", "FileSaveXMLAsExecute()",
         [this] { FileSaveXMLAsExecute(); });
    bind("FileExit", "TKRMainForm::FileExitExecute", "FileExitExecute()", [this] { FileExitExecute(); });
    bind("HelpAbout", "TKRMainForm::HelpAboutExecute", "HelpAboutExecute()", [this] { HelpAboutExecute(); });
    bind("ShowXML", "TKRMainForm::ShowXMLExecute", "ShowXMLExecute()", [this] { ShowXMLExecute(); });
    bind("LogicWatches", "TKRMainForm::LogicWatchesExecute", "LogicWatchesExecute()",
         [this] { LogicWatchesExecute(); });
    bind("Action1", "TKRMainForm::Action1Execute", "Action1Execute()", [this] { Action1Execute(); });
    bind("ActnShowHistory", "TKRMainForm::EditProjectDiary", "EditProjectDiary()", [this] { EditProjectDiary(); });
    bind("FileExportDevice", "TKRMainForm::FileExportDeviceExecute", "FileExportDeviceExecute()",
         [this] { FileExportDeviceExecute(); });
    bind("FileReplaceDevice", "TKRMainForm::FileReplaceDeviceExecute", "FileReplaceDeviceExecute()",
         [this] { FileReplaceDeviceExecute(); });
    bind("FileTFTExport", "TKRMainForm::FileTFTExportExecute", "FileTFTExportExecute()",
         [this] { FileTFTExportExecute(); });
    bind("FileTFTImport", "TKRMainForm::FileTFTImportExecute", "FileTFTImportExecute()",
         [this] { FileTFTImportExecute(); });
    bind("ExportIDsActn", "TKRMainForm::ExportIDsActnExecute", "ExportIDsActnExecute()",
         [this] { ExportIDsActnExecute(); });
    bind("FileExportKVConfig", "TKRMainForm::FileExportKVConfigExecute", "FileExportKVConfigExecute()",
         [this] { FileExportKVConfigExecute(); });
    bind("FileExportMZConfig", "TKRMainForm::FileExportMZConfigExecute", "FileExportMZConfigExecute()",
         [this] { FileExportMZConfigExecute(); });
    bind("FileExportPlemora", "TKRMainForm::FileExportPlemoraExecute", "FileExportPlemoraExecute()",
         [this] { FileExportPlemoraExecute(); });
    bind("FileExportDoubleLogics", "TKRMainForm::FileExportDoubleLogicsExecute", "FileExportDoubleLogicsExecute()",
         [this] { FileExportDoubleLogicsExecute(); });
    bind("CompressLogicSpace", "TKRMainForm::CompressLogicSpaceExecute", "CompressLogicSpaceExecute()",
         [this] { CompressLogicSpaceExecute(); });
    bind("OptionsConfiguration", "TKRMainForm::OptionsConfigurationExecute", "OpenOptionsPage(0)",
         [this] { OptionsConfigurationExecute(); });
    bind("ActnStats", "TKRMainForm::ActnStatsExecute", "ActnStatsExecute()", [this] { ActnStatsExecute(); });
    bind("ViewMaintenance", "TKRMainForm::ViewMaintenanceExecute", "ViewMaintenanceExecute()",
         [this] { ViewMaintenanceExecute(); });
    bind("FilePrint", "TKRMainForm::FilePrintExecute", "FilePrintExecute()", [this] { FilePrintExecute(); });
    bind("ShowLogicSources", "TKRMainForm::ShowLogicSourcesExecute", "ShowLogicSourcesExecute()",
         [this] { ShowLogicSourcesExecute(); });
    bind("ShowAudioSources", "TKRMainForm::ShowAudioSourcesExecute", "ShowAudioSourcesExecute()",
         [this] { ShowAudioSourcesExecute(); });
    bind("ShowPotSources", "TKRMainForm::ShowPotSourcesExecute", "ShowPotSourcesExecute()",
         [this] { ShowPotSourcesExecute(); });
    bind("ShowKeyFunctions", "TKRMainForm::ShowKeyFunctionsExecute", "ShowKeyFunctionsExecute()",
         [this] { ShowKeyFunctionsExecute(); });
    bind("ShowLogicIDs", "TKRMainForm::ShowLogicIDsExecute", "ShowLogicIDsExecute()",
         [this] { ShowLogicIDsExecute(); });
    bind("FittingReportActn", "TKRMainForm::FittingReportActnExecute", "FittingReportActnExecute()",
         [this] { FittingReportActnExecute(); });
    bind("ShowTalkbackMatrix", "TKRMainForm::ShowTalkbackMatrixExecute", "ShowEditorHost(\"TTalkbackMatrixFrm\")",
         [this] { ShowEditorHost(QStringLiteral("TTalkbackMatrixFrm")); });
    bind("ShowUnitEditor", "TKRMainForm::ShowUnitEditorExecute", "ShowEditorHost(\"TUnitEditFrm\")",
         [this] { ShowEditorHost(QStringLiteral("TUnitEditFrm")); });
    bind("ShowConsoleEditor", "TKRMainForm::ShowConsoleEditorExecute", "ShowEditorHost(\"TConsoleEditFrm\")",
         [this] { ShowEditorHost(QStringLiteral("TConsoleEditFrm")); });
    bind("ShowProjectMessages", "TKRMainForm::ShowProjectMessagesExecute", "ShowEditorHost(\"TProjectMessagesFrm\")",
         [this] { ShowEditorHost(QStringLiteral("TProjectMessagesFrm")); });
    bind("ShowTagEditor", "TKRMainForm::ShowTagEditorExecute", "ShowEditorHost(\"TTagEditFrm\")",
         [this] { ShowEditorHost(QStringLiteral("TTagEditFrm")); });
    bind("actnStartWizardMode", "TKRMainForm::actnStartWizardModeExecute", "actnStartWizardModeExecute()",
         [this] { actnStartWizardModeExecute(); });
    bind("ActnGraphViz", "TKRMainForm::ActnGraphVizExecute", "ActnGraphVizExecute()",
         [this] { ActnGraphVizExecute(); });
    bind("ActnHWDBClearImgCache", "TKRMainForm::ActnHWDBClearImgCacheExecute", "ActnHWDBClearImgCacheExecute()",
         [this] { ActnHWDBClearImgCacheExecute(); });
    // Commands that have nothing to do in this program, but can be chosen.
    for (const char* name : {"GLProtoAction", "ActnSearch", "ActnUndo", "ActnUndoHistory"})
        Action(QLatin1StringView(name))->setEnabled(true);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // Without a caption of its own the item shows the action's. The empty text passed on for a
    // missing one is what LinkItem takes as that sign.
    const auto item = [this](QMenu* menu, const char* name, const char* action, const char* caption = nullptr) {
        return AddLinkedItem(menu, QLatin1StringView(name), Action(QLatin1StringView(action)),
                             caption ? QString::fromUtf8(caption) : QString());
    };
    QMenu* file = AddMenu(bar, QStringLiteral("File1"), QStringLiteral("&Project"));
    item(file, "NewProject1", "FileNew");
    file->addSeparator();
    item(file, "OpenProject1", "FileOpen", "&Open ...");
    item(file, "SaveProject1", "FileSave", "&Save");
    item(file, "SaveProjectAs1", "FileSaveAs", "Save &as ...");
    item(file, "SaveCopyofProjectFileCopyas1", "FileSaveCopyAs");
    item(file, "KVMZExportIDs", "ExportIDsActn");
    file->addSeparator();
    QMenu* imports = AddMenu(file, QStringLiteral("Import1"), QStringLiteral("Import"));
    item(imports, "ReplaceDevicefromFile1", "FileReplaceDevice");
    item(imports, "AddTFTconfigtodevice1", "FileTFTImport");
    QMenu* exports = AddMenu(file, QStringLiteral("Export1"), QStringLiteral("Export"));
    item(exports, "ExportDevicetoFile1", "FileExportDevice");
    item(exports, "ExportTFTconfigtofile1", "FileTFTExport");
    exports->addSeparator();
    item(exports, "SaveProjectXMLas1", "FileSaveXMLAs");
    item(exports, "FileExportIDsActn", "ExportIDsActn");
    item(exports, "ExportListofnonuniqueLogicIDs1", "FileExportDoubleLogics");
    file->addSeparator();
    item(file, "History1", "ActnShowHistory");
    file->addSeparator();
    item(file, "Print1", "FilePrint");
    file->addSeparator()->setObjectName(QStringLiteral("OldLRUList"));
    item(file, "Exit1", "FileExit");
    // The recent files follow this item.
    file->addSeparator()->setObjectName(QStringLiteral("LRUList"));

    QMenu* edit = AddMenu(bar, QStringLiteral("Edit1"), QStringLiteral("Edit"));
    item(edit, "UNDO1", "ActnUndo");
    item(edit, "ActnUndoHistory1", "ActnUndoHistory", "Session Journal...");

    QMenu* view = AddMenu(bar, QStringLiteral("View1"), QStringLiteral("&View"));
    item(view, "MaintenanceWindow1", "ViewMaintenance");
    view->addSeparator();
    item(view, "LogicSources1", "ShowLogicSources");
    item(view, "AudioSources1", "ShowAudioSources");
    // The action has no keys, so F9 is set on the item. It lasts because the link passes on only
    // changes, and the action's keys do not change here.
    item(view, "ShowPotSources1", "ShowPotSources")->setShortcut(QKeySequence(Qt::Key_F9));
    item(view, "KeyFunctions1", "ShowKeyFunctions", "Key Functions");
    view->addSeparator();
    item(view, "Watches1", "LogicWatches");
    item(view, "GlobalLogicMonitor1", "GLProtoAction");
    view->addSeparator();
    item(view, "FittingReportActn1", "FittingReportActn");
    item(view, "ShowallocatedlogicIDs1", "ShowLogicIDs", "Available Audio/Logic IDs");
    item(view, "ShowXML1", "ShowXML", "Project as XML Tree");
    view->addSeparator();
    item(view, "TalkbackMatrix1", "ShowTalkbackMatrix");
    item(view, "UnitEditor1", "ShowUnitEditor");
    item(view, "ConsoleEditor1", "ShowConsoleEditor");
    item(view, "ProjectMessages1", "ShowProjectMessages");
    item(view, "TagEditor1", "ShowTagEditor");

    QMenu* transfer = AddMenu(bar, QStringLiteral("Transfer1"), QStringLiteral("T&ransfer"));
    item(transfer, "SavetoDevice1", "TransferLoadToDevice");
    item(transfer, "TransferLoadFromDevice1", "TransferLoadFromDevice");

    QMenu* options = AddMenu(bar, QStringLiteral("Options2"), QStringLiteral("&Options"));
    item(options, "Options1", "OptionsConfiguration");

    QMenu* expert = AddMenu(bar, QStringLiteral("ExpertTools1"), QStringLiteral("&Expert Tools"));
    item(expert, "StartWizardforselectedDevice1", "actnStartWizardMode", "Temporary disable WizardMode for Device");
    item(expert, "ExportasnewMZConfig1", "FileExportMZConfig");
    item(expert, "ExportasnewKVConfig1", "FileExportKVConfig");
    item(expert, "FileExportPlemora1", "FileExportPlemora");
    item(expert, "CompressLogicSpace1", "CompressLogicSpace", "Compress Logic Space");
    expert->addSeparator();
    item(expert, "ProjectStatistics1", "ActnStats");
    item(expert, "ObjectDefinitionCoverage1", "Action1", "Test coverage");
    expert->addSeparator();
    item(expert, "OpenProjectXML1", "FileOpenXML");
    item(expert, "DebugView1", "DebugView");
    item(expert, "CreateviewdeviceinternalnetworkviewRequiresgraphVizDOTtool1", "ActnGraphViz");
    expert->addSeparator();
    item(expert, "HWDBClearimagecache1", "ActnHWDBClearImgCache");
    expert->addSeparator();
    QAction* frameTests = expert->addAction(QStringLiteral("Starte Tests"));
    frameTests->setObjectName(QStringLiteral("StarteTests1"));
    // Not one of the listed actions, so it brings its own guarded scope and no state is linked to
    // it.
    connect(frameTests, &QAction::triggered, this, [this] {
        Guarded("TKRMainForm::StarteTests1Click", __LINE__, "StartFrameTestsExecute()",
                [this] { StartFrameTestsExecute(); });
    });

    QMenu* help = AddMenu(bar, QStringLiteral("Help1"), QStringLiteral("&Help"));
    item(help, "About1", "HelpAbout");

    // The tool bar shows most actions directly, without linked items, so a button follows its
    // action in everything, including being hidden.
    m_toolBar = addToolBar(QStringLiteral("ToolBar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->addAction(Action(QStringLiteral("FileNew")));
    m_toolBar->addAction(Action(QStringLiteral("FileOpen")));
    m_toolBar->addAction(Action(QStringLiteral("FileSave")));
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action(QStringLiteral("FilePrint")));
    // Named so that start-up can hide this separator together with the button at the bar's end.
    m_toolBar->addSeparator()->setObjectName(QStringLiteral("tbSplitter2"));
    QAction* toDevice = Action(QStringLiteral("TransferLoadToDevice"));
    m_toolBar->addAction(toDevice);
    if (QWidget* button = m_toolBar->widgetForAction(toDevice))
        button->setObjectName(QStringLiteral("tbSaveConfigIntoDevice"));
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action(QStringLiteral("OptionsConfiguration")));
    m_toolBar->addSeparator();
    // A button of its own, so that hiding it leaves the menu's command alone.
    QAction* graphViz = new QAction(m_toolBar);
    graphViz->setObjectName(QStringLiteral("tbGraphViz"));
    LinkItem(graphViz, Action(QStringLiteral("ActnGraphViz")), QString());
    m_toolBar->addAction(graphViz);

    m_statusBar = statusBar();
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    // The labels are numbered from 0, and UpdateStatus writes to numbers 1 and 2 by their names.
    const int widths[] = {200, 200, 50};
    for (int i = 0; i < 3; ++i) {
        const int width = widths[i];
        auto* panel = new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(width);
        m_statusBar->addWidget(panel);
    }

    QWidget* main = NamedPanel(this, "PanelMain");
    setCentralWidget(main);
    auto* mainLayout = new QHBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, main);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setHandleWidth(5);
    mainLayout->addWidget(splitter);

    QWidget* left = NamedPanel(splitter, "PanelLeft");
    // The width is fixed, so the splitter handle cannot move this side; extra room goes to the
    // right panel through the stretch factor of index 1.
    left->setFixedWidth(241);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(3, 3, 3, 3);
    auto* project = new QGroupBox(QStringLiteral("Project"), left);
    project->setObjectName(QStringLiteral("GroupBoxProject"));
    leftLayout->addWidget(project);
    auto* projectLayout = new QVBoxLayout(project);
    QWidget* projectPanel = NamedPanel(project, "PanelProject");
    projectLayout->addWidget(projectPanel);
    auto* treeLayout = new QVBoxLayout(projectPanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(NamedPanel(projectPanel, "PanelTree"), 1);
    QWidget* resources = NamedPanel(projectPanel, "PanelResources");
    resources->setFixedHeight(144);
    treeLayout->addWidget(resources);
    splitter->addWidget(left);

    QWidget* rightBase = NamedPanel(splitter, "PanelRightBase");
    splitter->addWidget(rightBase);
    splitter->setStretchFactor(1, 1);
    auto* rightLayout = new QVBoxLayout(rightBase);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    QWidget* panel1 = NamedPanel(rightBase, "Panel1");
    rightLayout->addWidget(panel1, 1);
    auto* panel1Layout = new QVBoxLayout(panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    QWidget* header = NamedPanel(panel1, "Panel2");
    header->setFixedHeight(30);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Dark);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(5, 5, 5, 5);
    auto* topic = new QLabel(QStringLiteral("NO EDIT"), header);
    topic->setObjectName(QStringLiteral("DeviceTopicLabel"));
    // Captions come from project data. As plain text a name with angle brackets is shown letter by
    // letter instead of being read as markup.
    topic->setTextFormat(Qt::PlainText);
    QFont topicFont(tahoma);
    topicFont.setPixelSize(21);
    topic->setFont(topicFont);
    topic->setStyleSheet(QStringLiteral("color: white"));
    headerLayout->addWidget(topic, 1);
    headerLayout->addWidget(NamedPanel(header, "pnFrameTools"));
    panel1Layout->addWidget(header);
    QWidget* right = NamedPanel(panel1, "PanelRight");
    panel1Layout->addWidget(right, 1);
    // The shown frame fills the panel.
    auto* rightFrameLayout = new QVBoxLayout(right);
    // SwitchFrame adds the shown frame to this panel's layout, so the layout has to exist before
    // the first frame is shown.
    rightFrameLayout->setContentsMargins(0, 0, 0, 0);
    // Never shown: RebuildLRUMenu takes its font to measure the recent file captions.
    NamedPanel(right, "Dummy")->hide();

    QWidget* dockSplitter = NamedPanel(rightBase, "DockSplitter");
    dockSplitter->setFixedHeight(7);
    dockSplitter->setCursor(Qt::SizeVerCursor);
    rightLayout->addWidget(dockSplitter);
    QWidget* dock = NamedPanel(rightBase, "DockPanel");
    dock->setFixedHeight(216);
    auto* dockLayout = new QHBoxLayout(dock);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QTabWidget(dock);
    tools->setObjectName(QStringLiteral("ToolWndPageCtrl"));
    for (const auto& [name, caption] : {std::pair{"TabSheet1", "Navigator"}, std::pair{"TabSheet4", "Search"},
                                         std::pair{"TabSheet2", "Documentation"}, std::pair{"TabSheet5", "Messages"}}) {
        QWidget* sheet = NamedPanel(tools, name);
        tools->addTab(sheet, QLatin1StringView(caption));
    }
    // Chosen before the signal is connected, so no frame gets messages while the window is still
    // being built, and m_toolPage starts out equal to the page shown.
    tools->setCurrentIndex(3);
    m_toolPage = tools->currentIndex();
    // The tab widget tells of a change only after it: the page left is the one remembered.
    connect(tools, &QTabWidget::currentChanged, this, [this](int index) {
        // The first call still has the old page in m_toolPage and may put its frame to sleep; then
        // the number moves on, and the second call wakes the frame of the new page. Swapping the
        // lines would send both messages to the same page.
        ToolWndPageCtrlChanging();
        m_toolPage = index;
        ToolWndPageCtrlChange();
    });
    dockLayout->addWidget(tools, 1);
    QWidget* panel3 = NamedPanel(dock, "Panel3");
    panel3->setFixedWidth(523);
    dockLayout->addWidget(panel3);
    rightLayout->addWidget(dock);

    // Made but not started. OnOptionsChanged sets the interval from the settings and starts or
    // stops it.
    m_autoSave = new QTimer(this);
    m_autoSave->setObjectName(QStringLiteral("AutoSave"));
    m_autoSave->setInterval(kAutoSaveMinute);
    connect(m_autoSave, &QTimer::timeout, this, [this] {
        Guarded("TKRMainForm::AutoSaveTimer", __LINE__, "AutoSaveTimer()", [this] { AutoSaveTimer(); });
    });

    // The action states follow the program whenever the event loop has nothing else to do.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_idleUpdate = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                               &TKRMainForm::KRMainActionListUpdate);
}

void TKRMainForm::StartKorrin()
{
    // A second call returns here. StopKorrin clears the flag, so a stopped window could be started
    // again.
    if (m_started)
        return;
    Quorinfo_ns::TFunctionProf prof(u"TKRMainForm::StartKorrin");
    m_toolTabs = new QMap<int32_t, TToolTabInfo>();
    // Without an application object m_started stays false and FKR5App null, which the handlers and
    // StopKorrin test for.
    if (!TKR5App::Instance())
        return;
    prof.Step(u"TKR5App::Start()");
    FKR5App = TKR5App::GetInstance();
    m_started = true;
    // The window and its callbacks are known to the application before StartUp below, so that
    // notices raised while it runs already arrive here.
    FKR5App->SetMainForm(this);
    BindApplicationCallbacks();

    // Taken and given back in pairs: ReleaseService follows also when the service turns out to be
    // of another type and the cast gives null.
    if (Quorapp::IQuorAppService* service = FKR5App->GetService(Quorapp::CID_QuorHWDB, false)) {
        if (auto* hwdb = dynamic_cast<Hwinfo_ns::IQuorServiceHWDB*>(service))
            for (uint32_t source : {3u, 1u, 2u})
                hwdb->SetSource(source, true);
        FKR5App->ReleaseService(service, Quorapp::CID_QuorHWDB);
    }
    FKR5App->StartUp();
    prof.Step(u"FKR5App->StartUp()");
    // Only registers: the id is enabled by the application's own start.
    FKR5App->SetMessageDispatching(kMsgProjectEvent, m_window, true, false);

    const bool expert = FKR5App->GetQuorMode() > 0;
    Menu(QStringLiteral("Options2"))->menuAction()->setVisible(expert);
    Action(QStringLiteral("OptionsConfiguration"))->setVisible(expert);
    // Must come before OnOptionsChanged below, which reads the settings and passes them on to the
    // timer, the project manager and the menu.
    FixSettings();
    Component(QStringLiteral("Panel2"))->hide();
    OnOptionsChanged(nullptr);
    prof.Step(u"OnOptionsChanged(NULL)");
}

// These functions hold a bare pointer to the window, so each one set here has its line in
// StopKorrin that clears it before the application shuts down. A callback added here needs its
// counterpart there.
void TKRMainForm::BindApplicationCallbacks()
{
    TKR5App* app = FKR5App;
    app->OnStartup = [this](void*) { KR5APP_HandleStartup(); };
    app->OnUDPV6Received = [this](TQuorCommunicationClient*, const void* message) { OnBroadcast(message); };
    app->OnProjectTreeAction = [this](int) { DevicesChange(); };
    app->OnSelectedObjectChanged = [this](int) {
        // The tree's selected node (the second object of its navigation answer).
        ShowFrame(FKR5App ? FKR5App->GetProjectTreeSelection(true) : nullptr);
    };
    // No tool frame centres the focused object.
    app->OnCenterFocusedObject = [](TQuorEditControllerBase*, void*, int) { return false; };
    // Calls with show set and not set have to come in pairs, as they raise and lower the same
    // depth that the file actions use.
    app->OnShowProgress = [this](bool show, bool delayed, const QString& text) {
        if (show)
            BeginProgress(text, delayed);
        else
            EndProgress();
    };
    app->OnProjectChangeControl = [this](int code) { return KR5App_OnProjectChangeControl(code); };
    // The two numbers carry pointers. They are cast back here, and the handler tests both for
    // null.
    app->OnObjectsModified = [this](quintptr controller, intptr_t params) {
        KR5App_OnObjectsModified(reinterpret_cast<TQuorEditControllerBase*>(controller),
                                 reinterpret_cast<TQuorEditCtrlDragObject*>(params));
    };
    app->OnSelectLogicSource = [this](quintptr w, intptr_t l, bool show) { SelectLogicSource(w, l, show); };
    app->OnSelectAudioSource = [this](quintptr w, intptr_t l, bool show) { SelectAudioSource(w, l, show); };
    app->OnSelectPotSource = [this](quintptr w, intptr_t l, bool show) { SelectPotSource(w, l, show); };
    app->OnLinkControlGone = [this](quintptr w, intptr_t l) { LinkControlGone(w, l); };
    // The first controller is not used; the handler goes by the one that acts.
    app->OnActionStateNotify = [this](TQuorEditControllerBase*, TQuorEditControllerBase* acting,
                                      TQuorEditControllerAction action, int state, TQuorEditCtrlDragObject*) {
        OnActionState(acting, action, state);
    };
    app->OnProgress = [this](TQuorCommunicationClient* client, uint32_t bytes, uint32_t sum, uint32_t total) {
        DCCProgress(client, int(bytes), int(sum), int(total));
    };
}

void TKRMainForm::FixSettings()
{
    // Without a configuration object or its properties nothing is set, and the window works with
    // what the settings already hold.
    IKRConfig* config = FKR5App ? FKR5App->GetConfig() : nullptr;
    Bo_ns::TQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    if (!settings)
        return;
    // The edition's values, on every start, whatever the store held.
    const std::pair<const char*, int> fixed[] = {
        {"BackupLevels", 5},  {"AutoSave", 0},     {"AutoSaveInterval", 5}, {"HideUnlabeled", 0},
        {"FollowNavigator", 0}, {"AutoSelectNext", 0}, {"LRUFileList", 1},   {"LRUFileCount", 4},
        {"RenderSoftware", 0}, {"ResetViews", 0},   {"ItemFilter", 1},
    };
    // The names are those of the property table, not of the store: "RenderSoftware" sets the field
    // that is stored as "RenderOption". A recent file count of 4 means that the next AddRecentFile
    // cuts a longer list to four.
    for (const auto& [name, value] : fixed)
        settings->SetPropertyValue(QLatin1StringView(name), Bo_ns::TQuorPropertyData(value));
    settings->SetPropertyValue(QStringLiteral("BackupDir"), Bo_ns::TQuorPropertyData(QString()));
}

void TKRMainForm::KR5APP_HandleStartup()
{
    Quorinfo_ns::TFunctionProf prof(u"TKRMainForm::KR5APP_HandleStartup");
    // DoFileSave uses this pair to count the project's objects before it writes them. It tests for
    // both, so saving also works without the count.
    m_analysis = std::make_unique<Bo_ns::TAnalyseFilter>(2);
    m_analysisResult = std::make_unique<Bo_ns::TResultAnaFilter>();
    // 96 dots per inch count as 1.0, so 120 give 1.25. Without a screen the factor keeps its
    // earlier value.
    if (const QScreen* screen = this->screen())
        m_scaleFactor = screen->logicalDotsPerInch() / 96.0;
    // The project tree works in the background: made, enabled, never shown.
    if (!TreeFrame) {
        if (!TFrameRegistry::IsRegistered(QStringLiteral("TTreeFrm")))
            TFrameRegistry::Register<TTreeFrm>();
        // Made through the registry like other frames. The cast gives null when the registry makes
        // something else, and the later uses test for that.
        TreeFrame = qobject_cast<TTreeFrm*>(TFrameRegistry::Create(QStringLiteral("TTreeFrm"), this));
    }
    Component(QStringLiteral("PanelLeft"))->hide();
    if (TreeFrame) {
        // Without a parent the window's destructor does not free the tree, so StopKorrin destroys
        // it by hand. It is enabled although hidden, because the selection it keeps decides which
        // frame is shown.
        TreeFrame->setParent(nullptr);
        TreeFrame->hide();
        TreeFrame->EnableFrame();
    }
    // These two names belong to the tool button and the separator on the bar. Hiding the button
    // leaves its action, and so the menu item, as it is.
    Action(QStringLiteral("tbGraphViz"))->setVisible(false);
    Action(QStringLiteral("tbSplitter2"))->setVisible(false);
    Action(QStringLiteral("FileSaveCopyAs"))->setVisible(false);

    if (Quorapp::IQuorAppService* service = FKR5App->GetService(Quorapp::CID_QuorHWDB, false)) {
        if (auto* hwdb = dynamic_cast<Hwinfo_ns::IQuorServiceHWDB*>(service))
            if (Hwinfo_ns::IHWInfoDB* db = hwdb->GetHWInfoDB())
                db->SwitchLanguage(QStringLiteral("Plemora_EN"));
        FKR5App->ReleaseService(service, Quorapp::CID_QuorHWDB);
    }
    Menu(QStringLiteral("Import1"))->menuAction()->setVisible(false);
    Menu(QStringLiteral("Export1"))->menuAction()->setVisible(false);
    // A changed text travels to the linked menu items and replaces captions of their own:
    // "SaveProjectAs1" shows "Save Device &as ..." from here on.
    Action(QStringLiteral("FileSaveAs"))->setText(QStringLiteral("Save Device &as ..."));
    Action(QStringLiteral("FileSave"))->setText(QStringLiteral("&Save Device"));
    Action(QStringLiteral("FileOpen"))->setText(QStringLiteral("&Open Device..."));
    Action(QStringLiteral("FileNew"))->setText(QStringLiteral("&New Device"));
    Action(QStringLiteral("GlobalLogicMonitor1"))->setVisible(false);
    Action(QStringLiteral("ActnSearch"))->setVisible(false);
    Action(QStringLiteral("actnStartWizardMode"))->setVisible(false);
    Action(QStringLiteral("KVMZExportIDs"))->setVisible(true);
    ActiveFrame = nullptr;
    m_readProgressMode = 0;

    // Mode 0 hides the expert menu and the three views, modes above 0 show them, and the list of
    // double logic IDs needs a mode above 2. The idle update later hides the three views again
    // whatever is set here.
    const int mode = FKR5App->GetQuorMode();
    for (const char* name : {"FittingReportActn", "ShowLogicIDs", "ShowXML"})
        Action(QLatin1StringView(name))->setVisible(mode > 0);
    Menu(QStringLiteral("ExpertTools1"))->menuAction()->setVisible(mode > 0);
    Action(QStringLiteral("FileExportDoubleLogics"))->setVisible(mode > 2);

    // Written to the log for support: the first entry is the primary monitor. An empty list gives
    // a size of 0x0 and no monitor lines.
    const QList<QRect> screens = TKRConfig::Screens();
    const QRect primary = screens.value(0);
    Quorapp::internal::Trace(kTraceGeneral, u"Screen size: %dx%d", primary.width(), primary.height());
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& r = screens[i];
        Quorapp::internal::Trace(kTraceGeneral, u"Monitor %d %s, Rect = (%d, %d):(%d, %d)", i,
                                 i == 0 ? QStringLiteral("(prim.)") : QString(), r.left(), r.top(),
                                 r.left() + r.width(), r.top() + r.height());
    }
    // Last, as the messages sent from there expect the window's state above to be complete.
    RegisterToolTabs();
}

void TKRMainForm::RegisterToolTabs()
{
    if (FKR5App)
        FKR5App->SetMessageDispatching(kMsgToolTabChanged, m_window, true, false);
    // Called from the start-up callback. Both the page control and the map may be missing, and
    // then there are no tabs to register.
    auto* pages = findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"));
    if (!pages || !m_toolTabs)
        return;
    for (int i = 0; i < pages->count(); ++i) {
        QWidget* sheet = pages->widget(i);
        for (TBaseFrame* frame : sheet->findChildren<TBaseFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The map is keyed by the page's index, the same number as m_toolPage, so the page
            // changes can look up whether a frame is registered. The caption is kept without a
            // count, so that counts can be added later without piling up.
            TToolTabInfo& entry = (*m_toolTabs)[i];
            entry.Sheet = sheet;
            entry.Caption = pages->tabText(i);
            entry.FrameWindow = frame->GetWindow();
            // A frame that answers 0 does not take part: its window is left empty in the entry, so
            // its caption gets no count and it is put to sleep when its page is left. One that
            // accepts is woken at once.
            if (frame->GetWindow()->send(kMsgToolTabRegister, 1, 0) == 0)
                entry.FrameWindow = nullptr;
            else
                frame->GetWindow()->send(kMsgToolFrameActivate, 0, 0);
        }
    }
}

namespace {

TBaseFrame* FirstToolFrame(QTabWidget* pages, int index)
{
    // An index without a page gives null, and so does a page without a frame directly on it; both
    // callers take null as nothing to do.
    QWidget* sheet = pages ? pages->widget(index) : nullptr;
    return sheet ? sheet->findChild<TBaseFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void TKRMainForm::ToolWndPageCtrlChanging()
{
    auto* pages = findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"));
    // m_toolPage is still the page being left when this runs.
    TBaseFrame* frame = FirstToolFrame(pages, m_toolPage);
    if (!frame)
        return;
    // Registered frames stay active.
    const bool registered = m_toolTabs && m_toolTabs->value(m_toolPage).FrameWindow;
    if (!registered)
        frame->GetWindow()->send(kMsgToolFrameDeactivate, 0, 0);
}

void TKRMainForm::ToolWndPageCtrlChange()
{
    auto* pages = findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"));
    if (TBaseFrame* frame = FirstToolFrame(pages, m_toolPage))
        frame->GetWindow()->send(kMsgToolFrameActivate, 0, 0);
}

void TKRMainForm::UpdateToolTabCaptions()
{
    // Asks each registered frame for its controller and hint and shows the number of objects in
    // the tab: 5 messages give "Messages (5)", 99 still give the number, and 100 give the infinity
    // sign.
    auto* pages = findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"));
    if (!pages || !m_toolTabs)
        return;
    for (auto it = m_toolTabs->begin(); it != m_toolTabs->end(); ++it) {
        TToolTabInfo& entry = it.value();
        if (!entry.FrameWindow || !entry.Sheet)
            continue;
        const int index = pages->indexOf(entry.Sheet);
        TToolFrameQuery query;
        // The frame fills the structure through its address while send() runs, so the structure
        // can live on this stack. A zero answer or a missing controller ends the frame's
        // registration in the branch below.
        if (entry.FrameWindow->send(kMsgToolFrameQuery, quintptr(&query), 0) != 0 && query.Controller) {
            pages->setTabToolTip(index, query.Hint);
            const uint32_t count = query.Controller->GetObjectCount(nullptr, false, false);
            pages->setTabText(index, count > 99 ? QStringLiteral("%1 (\u221E)").arg(entry.Caption)
                                                : QStringLiteral("%1 (%2)").arg(entry.Caption).arg(count));
        } else {
            // A frame that no longer answers is not asked again.
            pages->setTabText(index, entry.Caption);
            entry.FrameWindow = nullptr;
        }
    }
}

// Applies all that hangs on the settings at once: timer, backups, recent files, source windows and
// the shown frame. It runs at the start, after the options dialog and after a file was opened,
// which is why it can also be used to bring the views back.
void TKRMainForm::OnOptionsChanged(void*)
{
    IKRConfig* config = FKR5App ? FKR5App->GetConfig() : nullptr;
    Bo_ns::TQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    if (!settings)
        return;
    // A property that cannot be read counts as 0, which switches the matching function off.
    const auto number = [&](const char* name) {
        Bo_ns::TQuorPropertyData value;
        return settings->GetPropertyValue(QLatin1StringView(name), value) ? int(value) : 0;
    };
    m_autoSave->setInterval(number("AutoSaveInterval") * kAutoSaveMinute);
    if (number("AutoSave") != 0)
        m_autoSave->start();
    else
        m_autoSave->stop();
    if (Krd_ns::TKRProjectManager* manager = FKR5App->GetProjManager()) {
        manager->SetBackupCount(quint32(number("BackupLevels")));
        Bo_ns::TQuorPropertyData folder;
        manager->SetBackupDir(settings->GetPropertyValue(QStringLiteral("BackupDir"), folder) ? folder.AsText()
                                                                                              : QString());
    }
    // The separator serves as the anchor, and the entries are inserted after it.
    RebuildLRUMenu(Action(QStringLiteral("LRUList")));
    if (TQuorAudioSources* audio = TQuorAudioSources::Instance()) {
        audio->Frame()->SetHideUnlabeled(TQuorSourcePopupForm::Setting("HideUnlabeled"));
        audio->Frame()->Refresh();
    }
    if (TQuorLogicSources* logic = TQuorLogicSources::Instance()) {
        logic->Frame()->SetHideUnlabeled(TQuorSourcePopupForm::Setting("HideUnlabeled"));
        logic->Frame()->Restart();
    }
    // All cached frames go before ShowFrame makes a new one, so that a frame built under the old
    // settings is not used again.
    FreeViews(false);
    // The selected device is looked up only after the views are gone. When there is none,
    // ShowFrame gets null and leaves the right panel empty.
    Krd_ns::IBaseDevice* device = FKR5App->GetSelectedDevice();
    Bo_ns::IBlockObject* object = device && device->AsKRO() ? device->AsKRO()->AsBO() : nullptr;
    if (object)
        FKR5App->RunProjectTreeAction(object);
    ShowFrame(object);
}

void TKRMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends this event at each showing, also after hiding, but the place is taken from the
    // settings only the first time; otherwise the window would jump back whenever it is shown
    // again.
    if (!m_placed) {
        m_placed = true;
        FormShow();
    }
}

void TKRMainForm::FormShow()
{
    // A single screen gets the window in its middle: on one 1920 wide, left is 960 less half the
    // default width. With several screens, or none, the fixed default place is used. These are
    // only proposals, as LoadWindowBounds prefers stored values.
    int left = kDefaultLeft;
    int top = kDefaultTop;
    const QList<QRect> screens = TKRConfig::Screens();
    if (screens.size() == 1) {
        left = screens[0].width() / 2 - kDefaultWidth / 2;
        top = screens[0].height() / 2 - kDefaultHeight / 2;
    }
    if (IKRConfig* config = FKR5App ? FKR5App->GetConfig() : nullptr)
        config->LoadWindowBounds(this, kDefaultWidth, kDefaultHeight, left, top);
    else
        setGeometry(left, top, kDefaultWidth, kDefaultHeight);
    raise();
    Quorapp::internal::Trace(kTraceGeneral, u"TKRMainForm::FormShow - Bring to front done.");
}

bool TKRMainForm::FormCloseQuery()
{
    // A modified project is saved first, unless the user lets it go or cancels the close.
    return m_closingOnSignal || CheckModified();
}

bool TKRMainForm::CloseOnSignal()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    // No question is asked here, as nobody may be there to answer. Unsaved changes go into a
    // recovery file instead, which OfferRecoveryFile offers when the project is opened the next
    // time.
    if (manager && !manager->IsRestrictedMode() && manager->IsModified()) {
        const bool kept = manager->AutoSave(Krd_ns::TKRProjectManager::AutoSaveRecovery);
        Quorapp::internal::Trace(kTraceGeneral, u"Ending on a signal with unsaved changes: recovery file %s (%s)",
                                 manager->GetRecoveryFileName(manager->GetProjectName()),
                                 kept ? QStringLiteral("written") : QStringLiteral("NOT written"));
    }
    // close() calls closeEvent before it returns, and the flag makes FormCloseQuery agree without
    // asking. It is cleared afterwards, so that a window that stayed open asks again at the next
    // close.
    m_closingOnSignal = true;
    const bool closed = close();
    m_closingOnSignal = false;
    return closed;
}

void TKRMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The event tells only the old state. Comparing it with the present one reports just the step
    // into or out of the minimised state; going from normal to maximised reports neither.
    const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    const bool is = windowState() & Qt::WindowMinimized;
    if (is && !was)
        AppEventsMinimize();
    else if (was && !is)
        AppEventsRestore();
}

void TKRMainForm::AppEventsActivate()
{
    Quorapp::internal::Trace(kTraceGeneral, u"TKRMainForm::AppEventsActivate - activated.");
    raise();
}

void TKRMainForm::AppEventsMinimize()
{
    Quorapp::internal::Trace(kTraceGeneral, u"TKRMainForm::AppEventsMinimize - minimized.");
}

void TKRMainForm::AppEventsRestore()
{
    Quorapp::internal::Trace(kTraceGeneral, u"TKRMainForm::AppEventsRestore - restored.");
}

void TKRMainForm::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

intptr_t TKRMainForm::WndProc(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    // The number returned goes back to a sender that waits for it. Most messages answer 0; the
    // choice of a device, the picture cache, the re-import and the link command have answers of
    // their own.
    switch (msg) {
    case kMsgUpdateStatus:
        UpdateStatus();
        return 0;
    // wParam is the address of a text that ends with a zero, so the message has to be sent and not
    // posted: the text must still be there when it is read.
    case kMsgSelectDestination:
        // The caption text of the connection dialog, none for the client's own.
        return SelectDestinationDevice(
            wParam ? QString::fromUtf16(reinterpret_cast<const char16_t*>(wParam)) : QString());
    case kMsgShowNavigationObject:
        // While an undo's notice puts the controllers to sleep and wakes them, this waits for the
        // last of them: the tree wakes first, and the frame shown now would switch its own, still
        // sleeping controllers off and on, so that their wake-up never gives back what they showed.
        if (FKR5App && FKR5App->IsBroadcastingHibernation())
            m_navigationPending = true;
        else
            ShowNavigationObject();
        return 0;
    case kMsgUndo:
        // Undo runs through the edit actions; the message has nothing to do.
        return 0;
    case kMsgEditProjectDiary:
        Guarded("TKRMainForm::WndProc", __LINE__, "EditProjectDiary()", [this] { EditProjectDiary(); });
        return 0;
    case kMsgHWDBImageCache:
        return HWDBImageCache(wParam);
    case kMsgReimportHWDBXML: {
        // The options dialog's re-import, when the dialog is there.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1StringView("TConfigDlg"))
                if (auto* reimport = w->findChild<QAction*>(QStringLiteral("ActReImportHWDB_XML"))) {
                    // Triggered through its action, so it runs as if chosen in the dialog. The
                    // answer is 1 when the action was found and 0 otherwise.
                    reimport->trigger();
                    return 1;
                }
        return 0;
    }
    case kMsgProjectEvent:
        // Three words; the second is the project manager's event code.
        if (wParam && reinterpret_cast<const uint32_t*>(wParam)[1] == 4)
            UpdateFittingBars();
        return 0;
    case kMsgFrameCaptionChanged:
        // The parameter is compared as a number and never followed, so a late message about a
        // frame that is already gone does no harm.
        if (ActiveFrame && wParam == quintptr(ActiveFrame))
            static_cast<QLabel*>(Component(QStringLiteral("DeviceTopicLabel")))->setText(ActiveFrame->GetCaption());
        return 0;
    case kMsgLinkText: {
        // "link id, option"; a missing or malformed number is 0.
        const QStringList fields =
            wParam ? QString::fromUtf16(reinterpret_cast<const char16_t*>(wParam)).split(u',') : QStringList();
        // "1, 2" gives link 1 with option 2, "1" gives option 0, and "x,2" gives link 0. value()
        // supplies an empty text for a missing field, which toUInt turns into 0.
        const uint32_t linkId = fields.value(0).trimmed().toUInt();
        const uint32_t option = fields.value(1).trimmed().toUInt();
        // Posted, not sent, so the sender is finished before a dialog opened by the link starts to
        // run.
        m_window->post(kMsgLinkCommand, linkId, intptr_t(option));
        return 0;
    }
    case kMsgToolTabChanged:
        UpdateToolTabCaptions();
        return 0;
    case kMsgLinkCommand:
        LinkCommand(uint32_t(wParam), uint32_t(lParam));
        return 1;
    default:
        return 0;
    }
}

// Takes the picture cache through three requests: 1 tells the views to let go, 2 clears, 3 lets
// the views come back. Request 2 tells nobody, so a caller whose views are still alive has to
// bracket it with 1 and 3. The answers are 100 for done and 101 for not done.
intptr_t TKRMainForm::HWDBImageCache(quintptr request)
{
    constexpr intptr_t kDone = 100;
    constexpr intptr_t kNotDone = 101;
    platform::MsgTarget* appWindow = FKR5App ? FKR5App->GetHandle() : nullptr;
    switch (request) {
    case 1:
    case 3:
        // Before and after the pictures change: every view lets go of them, then takes them again.
        if (appWindow)
            appWindow->send(kMsgProjectChangeCtrl, request, 0);
        return kDone;
    case 2: {
        Hwinfo_ns::IHWInfoDB* db = FKR5App ? FKR5App->GetHWInfoDB() : nullptr;
        // Every picture that the active data set still keeps goes.
        return db && db->ClearImageCache() ? kDone : kNotDone;
    }
    default:
        return kNotDone;
    }
}

void TKRMainForm::LinkCommand(uint32_t linkId, uint32_t option)
{
    // Link 1 opens the options at the page given by the option, so "1,2" leads to the page with
    // index 2. Other links end in the message below, if the presenter has a box to show it.
    if (linkId == 1) {
        OpenOptionsPage(int(option));
        return;
    }
    const QString text = QStringLiteral("Unable to process LinkID(%1), Option(%2)").arg(linkId).arg(option);
    if (const auto presenter = Quorinfo_ns::MessagePresenter(); presenter.ShowSimpleBox)
        presenter.ShowSimpleBox(ApplicationTitle(), text);
}

void TKRMainForm::UpdateStatus()
{
    // Reads everything afresh, so it can be called at any time, also without a project; the labels
    // are then emptied. The hardware text appears only while the active data set's number is below
    // the newest one.
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    if (auto* panel = findChild<QLabel*>(QStringLiteral("StatusPanel1")))
        panel->setText(manager && manager->IsModified() ? QStringLiteral("Project modified") : QString());
    Hwinfo_ns::IHWInfoDB* db = FKR5App ? FKR5App->GetHWInfoDB() : nullptr;
    const bool newer = db && db->GetActiveDataSetID() < db->GetNewestDataSet();
    if (auto* panel = findChild<QLabel*>(QStringLiteral("StatusPanel2")))
        panel->setText(newer ? QStringLiteral("Updated hardware info available") : QString());
}

// Shows the frame for an object, or none for null. The result says whether the current frame let
// itself be left and not whether a new frame came up, as failures in SwitchFrame are caught.
bool TKRMainForm::ShowFrame(Bo_ns::IBlockObject* object)
{
    // Asked before anything else changes. The window title below is brought up to date even when
    // the frame refuses, since it concerns the project and not the frame.
    const bool ok = !ActiveFrame || ActiveFrame->CanLeave();
    // A project without a file yet is named by its title.
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    if (manager && !manager->HasFilePath() && manager->GetActive()) {
        const QString title = manager->GetActive()->GetPartName();
        if (title != manager->GetProjectName())
            SetCaptionForFile(title);
    }
    if (!ok)
        return false;
    QString frameClass;
    // Climbs from the object to the first network device above it or the object itself. Each step
    // is tested before it is used. When none is found, the class name stays empty, and SwitchFrame
    // then only takes the old frame away.
    for (Bo_ns::IBlockObject* o = object; o && Bo_ns::IBlockObject::IsBlockObject(o); o = o->GetParent())
        if (dynamic_cast<Krd_ns::TNetDevice*>(o)) {
            frameClass = QLatin1StringView(kWizardFrameClass);
            break;
        }
    // A failure here must not reach the event loop that called in.
    RunGuardedScope(this, __FILE__, "TKRMainForm::ShowFrame", __LINE__, "ShowFrame(Editor, Editable)",
                    [&] { SwitchFrame(frameClass, object); });
    return ok;
}

void TKRMainForm::SwitchFrame(const QString& frameClass, Bo_ns::IBlockObject* object)
{
    // For the same class the frame stays in place and is only disabled, enabled and given the new
    // object, which saves taking it out of the panel and putting it back.
    const bool same =
        ActiveFrame && QString::fromLatin1(ActiveFrame->metaObject()->className()) == frameClass;
    // Dropped first, so that while the switch is under way, or after it failed, UpdateUndoAction
    // does not believe the old object to be shown.
    m_shownObject.reset();
    if (ActiveFrame)
        ActiveFrame->DisableFrame();
    // A pointer that is no block object any more is treated like null, before the cast further
    // down looks into it.
    if (object && !Bo_ns::IBlockObject::IsBlockObject(object))
        object = nullptr;
    QWidget* right = Component(QStringLiteral("PanelRight"));
    if (ActiveFrame && !same) {
        // Hidden and without a parent, but not freed: the cache still holds the frame for its next
        // use, and FreeViews destroys it.
        ActiveFrame->hide();
        ActiveFrame->setParent(nullptr);
        ActiveFrame = nullptr;
    }
    if (auto* data = object ? dynamic_cast<Krd_ns::IKRObject*>(object) : nullptr) {
        // A device of the guided set-up's first type works without the tool windows.
        Krd_ns::IBaseDevice* device = data->GetDevice();
        const bool dock = !device || !IsWizType1(device);
        Component(QStringLiteral("DockPanel"))->setVisible(dock);
        QWidget* dockSplitter = Component(QStringLiteral("DockSplitter"));
        dockSplitter->setVisible(dock);
        // The scale factor turns 15 units into pixels: at 1.25 that is 18.75, cut to 18.
        if (dock)
            dockSplitter->setFixedHeight(int(15 * m_scaleFactor));
    }
    // Ends here for an object outside a network device; the old frame is already gone from the
    // panel.
    if (frameClass.isEmpty())
        return;
    Quorinfo_ns::TFunctionProf prof(u"TKRMainForm::ShowFrame");
    try {
        if (!same) {
            // One frame per class is kept. It is made at the first need and reused with the next
            // object until FreeViews clears the cache.
            TBaseFrame* frame = m_frameCache.value(frameClass);
            if (!frame) {
                frame = TFrameRegistry::Create(frameClass, this);
                if (!frame)
                    return;
                prof.Step(u"Create new page");
                frame->hide();
                frame->setObjectName(QStringLiteral("Frame%1").arg(g_frameCounter++));
                m_frameCache.insert(frameClass, frame);
            }
            // Set before the frame is shown and filled, so that messages coming from it find it as
            // the active one, and the catch below can take it out of the panel.
            ActiveFrame = frame;
            frame->setParent(right);
            right->layout()->addWidget(frame);
            frame->show();
            prof.Step(u"Show new page");
        }
        // Enabled before the object is selected, in the order that the reused frame also goes
        // through after DisableFrame above.
        ActiveFrame->EnableFrame();
        prof.Step(u"Init new page view data");
        prof.Step(u"\"Process GUI\"");
        if (object) {
            ActiveFrame->SelectObject(object);
            // A handle instead of a pointer, so that UpdateUndoAction can later ask whether the
            // very same object is still the one shown.
            m_shownObject = std::make_unique<Bo_ns::TBlockObjectHandle>(dynamic_cast<Bo_ns::TBlockObject*>(object));
            prof.Step(u"Select new page element");
        }
        static_cast<QLabel*>(Component(QStringLiteral("DeviceTopicLabel")))->setText(ActiveFrame->GetCaption());
    } catch (const std::exception& e) {
        // The frame leaves the panel but stays in the cache and in ActiveFrame. The user is told
        // the frame class and the reason, and the exception ends here.
        if (ActiveFrame)
            ActiveFrame->setParent(nullptr);
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgViewChangeFailed, QStringLiteral("O"),
                                                QStringLiteral("TKRMainForm::ShowFrame"), frameClass,
                                                QString::fromLocal8Bit(e.what()));
    }
}

// Destroys the cached frames, with keepActive all but the one on show. Callers use it when the
// frames' objects or settings are about to change. Afterwards the next ShowFrame builds what it
// needs anew.
void TKRMainForm::FreeViews(bool keepActive)
{
    // Forgotten before the loop, as the frame it points to is destroyed there with the others.
    if (!keepActive)
        ActiveFrame = nullptr;
    for (auto it = m_frameCache.begin(); it != m_frameCache.end();) {
        if (keepActive && it.value() == ActiveFrame) {
            ++it;
            continue;
        }
        TBaseFrame* frame = it.value();
        // The entry leaves the cache before the frame is destroyed, so the cache never holds a
        // dead pointer. erase() returns the next position, which is why the loop has no step of
        // its own.
        it = m_frameCache.erase(it);
        frame->DisableFrame();
        TBaseFrame::Destroy(frame);
    }
}

intptr_t TKRMainForm::KR5App_OnProjectChangeControl(int code)
{
    Quorinfo_ns::TFunctionProf prof(u"TKRMainForm::KR5App_OnProjectChangeControl");
    // Codes 1 and 3 are the two ends of a project change and are sent in pairs by the file,
    // transfer and wizard code of this window. Both answer 50, code 2 answers 103 and the rest
    // 102.
    switch (code) {
    case 1:
        PreProjectChange();
        UpdateFittingBars();
        return 50;
    case 3:
        ProjectChange();
        UpdateFittingBars();
        return 50;
    case 2:
        return 103;
    default:
        return 102;
    }
}

void TKRMainForm::PreProjectChange()
{
    Quorinfo_ns::TFunctionProf prof(u"TKRMainForm::PreProjectChange");
    // The frames go first, because they show the project's objects; then come the windows and
    // lists that keep pointers into it. Everything here must have let go before the caller changes
    // or frees the project.
    FreeViews(false);
    prof.Step(u"FreeViews(false)");
    DeinitNoneControllerGUIControls();
    prof.Step(u"DeinitNoneControllerGUIControls()");
    Keyfunctions_ns::TKeyFunctionsConfig::Instance().ClearKeyFunctionsConfig();
    prof.Step(u"ClearKeyFunctionsConfig()");
    if (IQuorEditClipboard* clipboard = FKR5App ? FKR5App->GetClipBoard() : nullptr)
        clipboard->Clear();
    prof.Step(u"KR5App->GetClipBoard().Clear()");
    // Reaches all history forms at once, also those that this window did not make.
    THistoryFrm::SetProjectOfAll(nullptr);
    prof.Step(u"HistoryFrm->SetProject(NULL)");
    // Closed, not deleted: ProjectChange gives the same form the new project.
    if (LogicFrm)
        LogicFrm->close();
    prof.Step(u"this->LogicFrm->Close()");
    // The tree is told with true before the change and with false after it, once the new project
    // can be read.
    if (TreeFrame)
        TreeFrame->ProjectChange(true);
    prof.Step(u"TreeFrame->ProjectChange(true)");
    if (m_validationForm)
        m_validationForm->SetProject(nullptr);
    // The editor windows let go of the project: hidden, their frames hold nothing.
    for (const QPointer<TEditorHostForm>& host : std::as_const(m_editorHosts))
        if (host)
            host->hide();
    // The pictures the old project's views showed go with it. The views have let go of the
    // project already, so the action's own bracket of project-change codes (which would reach
    // this window again when the change did not come through the application) and its question
    // stay out: a project change, the program's stop among them, must not wait on a message.
    HWDBImageCache(2);
    prof.Step(u"ActnHWDBClearImgCacheExecute(NULL)");
}

void TKRMainForm::ProjectChange()
{
    // The second half of a change, after code 3. It also runs when an open failed or a device was
    // not replaced, so it asks the manager for the present project instead of expecting a new one.
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    if (manager)
        SetCaptionForFile(manager->GetProjectName());
    InitNoneControllerGUIControls();
    Krd_ns::IKRProject* project = FKR5App ? FKR5App->GetActiveProject() : nullptr;
    THistoryFrm::SetProjectOfAll(project);
    if (LogicFrm)
        LogicFrm->SetProject(project);
    if (TreeFrame)
        TreeFrame->ProjectChange(false);
    // The new project's undo list drives the undo display from now on.
    if (Bo_ns::IUndoManager* undo = FKR5App ? FKR5App->GetUndoRecorder() : nullptr) {
        // The undo manager comes with the project, so the callback has to be set again after each
        // change.
        undo->SetOnUndoEvent([this](Bo_ns::IUndoManager* sender, const QString& text, uint16_t code) {
            UpdateUndoAction(sender, text, code);
        });
        // Code 0 only refreshes the menu text: it neither marks the project as modified nor
        // reaches the other controllers.
        UpdateUndoAction(undo, QString(), 0);
    }
    UpdateStatus();
}

void TKRMainForm::SetCaptionForFile(const QString& fileName)
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(ApplicationTitle(), fileName));
}

void TKRMainForm::DeinitNoneControllerGUIControls()
{
    // The logic window stays open with nothing assigned, while the audio, potentiometer and port
    // windows are closed.
    if (TQuorLogicSources* logic = TQuorLogicSources::Instance())
        logic->Frame()->AssignTarget(0, nullptr, false, Krd_ns::EmptyLogicID());
    // The instances may not exist; the casts to a common type let one loop test and close them.
    for (QWidget* form : {static_cast<QWidget*>(TQuorAudioSources::Instance()),
                          static_cast<QWidget*>(TQuorPotSourceFrm::Instance()),
                          static_cast<QWidget*>(TQuorPorts::Instance())})
        if (form)
            form->close();
    if (TQuorPorts* ports = TQuorPorts::Instance())
        ports->Frame()->ReleaseProject();
    // The report lets go of the fitting now: the device may go before the next project is there.
    if (TFittingForm* fitting = FittingForm())
        fitting->Frame()->ShowDeviceFitting(nullptr);
    // The statistics let go of the project before it changes.
    if (m_tickStats)
        m_tickStats->SetProject(nullptr);
    for (const char* form : {"TLogicIDsViewFrm", "TFittingForm", "TTickStatsFrm"})
        CloseToolForm(form);
    // Its rows point into the project that goes.
    if (TLogicIDsViewFrm* ids = TLogicIDsViewFrm::Instance())
        ids->SetProject(nullptr);
}

// The counterpart for the time after a change: the ID view and the statistics get the present
// project, while the source windows are closed because their targets belonged to the old one. The
// fitting report is emptied once more.
void TKRMainForm::InitNoneControllerGUIControls()
{
    if (TLogicIDsViewFrm* ids = TLogicIDsViewFrm::Instance())
        ids->SetProject(FKR5App ? FKR5App->GetActiveProject() : nullptr);
    if (m_tickStats)
        m_tickStats->SetProject(ActiveProject());
    for (QWidget* form : {static_cast<QWidget*>(TQuorLogicSources::Instance()),
                          static_cast<QWidget*>(TQuorAudioSources::Instance()),
                          static_cast<QWidget*>(TQuorPotSourceFrm::Instance())})
        if (form)
            form->close();
    if (TFittingForm* fitting = FittingForm())
        fitting->Frame()->ShowDeviceFitting(nullptr);
}

void TKRMainForm::SelectAudioSource(quintptr target, intptr_t id, bool show)
{
    TQuorAudioSources* form = TQuorAudioSources::Instance();
    if (!form)
        return;
    TQuorAudioFrm* frame = form->Frame();
    auto* value = reinterpret_cast<Krd_ns::TAudioID*>(id);
    Krd_ns::IKRObject* owner = value ? value->OwnerObject() : nullptr;
    // The same number carries either a drag object or a plain control. IsDragObject has to decide
    // before the cast, as the two types have nothing in common to test afterwards.
    if (TQuorEditCtrlDragObject::IsDragObject(reinterpret_cast<const void*>(target)))
        frame->AssignTargetForObject(owner, reinterpret_cast<TQuorEditCtrlDragObject*>(target), value);
    else
        frame->AssignTargetForObject(owner, reinterpret_cast<QObject*>(target), value);
    // Settings are applied at each assignment, so the window shows the present choice even when it
    // was not opened for it.
    form->ApplySettings();
    if (show) {
        // A target that is no widget gives null here; placing is left to the form.
        form->PlaceBeside(qobject_cast<QWidget*>(frame->GetTarget()), this);
        form->ShowRestored();
    }
}

void TKRMainForm::SelectLogicSource(quintptr target, intptr_t id, bool show)
{
    TQuorLogicSources* form = TQuorLogicSources::Instance();
    if (!form)
        return;
    auto* value = reinterpret_cast<Krd_ns::ILogicID*>(id);
    // The interface does not lead to the owner, only the concrete type does. A null id or another
    // type leaves the owner null, and the assignment goes on without one.
    auto* reference = dynamic_cast<Krd_ns::TLogicID*>(value);
    Krd_ns::IKRObject* owner = reference ? Krd_ns::TLogicSourceAcceptance::OwnerObject(*reference) : nullptr;
    TLogicFrameTarget aim;
    // Both kinds of target are wrapped into one type here, and its Control member later tells
    // beside which widget the window belongs.
    if (TQuorEditCtrlDragObject::IsDragObject(reinterpret_cast<const void*>(target)))
        aim = TLogicFrameTarget(reinterpret_cast<TQuorEditCtrlDragObject*>(target));
    else
        aim = TLogicFrameTarget(reinterpret_cast<QObject*>(target));
    form->Frame()->AssignTargetForObject(owner, aim, value);
    form->ApplySettings();
    if (show) {
        form->PlaceBeside(qobject_cast<QWidget*>(aim.Control), this);
        form->ShowRestored();
    }
}

void TKRMainForm::SelectPotSource(quintptr target, intptr_t id, bool show)
{
    TQuorPotSourceFrm* form = TQuorPotSourceFrm::Instance();
    if (!form)
        return;
    auto* pot = dynamic_cast<Krd_ns::TPotID*>(reinterpret_cast<Krd_ns::IPotID*>(id));
    // A drag object brings its source controller along; a plain control is assigned without an
    // owner. Unlike the other two source windows this one is not placed beside the control.
    if (TQuorEditCtrlDragObject::IsDragObject(reinterpret_cast<const void*>(target))) {
        auto* drag = reinterpret_cast<TQuorEditCtrlDragObject*>(target);
        form->Frame()->AssignTarget(drag->GetSourceController(), drag, pot);
    } else {
        form->Frame()->AssignTargetForObject(nullptr, reinterpret_cast<QObject*>(target), pot);
    }
    if (show)
        form->ShowRestored();
}

void TKRMainForm::LinkControlGone(quintptr record, intptr_t kind)
{
    const auto* notice = reinterpret_cast<const TLinkCtrlNotify*>(record);
    // A controller that names no record has nothing to compare.
    if (!notice)
        return;
    // A source window keeps a pointer to the control it works for. When that control goes, the
    // record is handed to the one window of the same kind, which can then drop its target. A
    // window that was never made has nothing to drop.
    switch (kind) {
    case TLinkCtrlNotify::kLinkAudio:
        if (TQuorAudioSources* form = TQuorAudioSources::Instance())
            form->Frame()->ReleaseTarget(*notice);
        break;
    case TLinkCtrlNotify::kLinkLogic:
        if (TQuorLogicSources* form = TQuorLogicSources::Instance())
            form->Frame()->ReleaseTarget(*notice);
        break;
    case TLinkCtrlNotify::kLinkPot:
        if (TQuorPotSourceFrm* form = TQuorPotSourceFrm::Instance())
            form->Frame()->ReleaseTarget(notice);
        break;
    default:
        break;
    }
}

void TKRMainForm::DevicesChange()
{
    // The active frame is told first, while it still shows what it had. Then the selected device
    // is shown, and only after that are the other frames freed, since they may belong to a device
    // that is no longer there.
    if (ActiveFrame)
        ActiveFrame->DevicesChanged();
    // The guarded scope keeps a failure in the display from skipping the two clean-up calls after
    // it.
    RunGuardedScope(this, __FILE__, "TKRMainForm::DevicesChange", __LINE__,
                    "ShowFrame(&FKR5App->GetSelectedDevice()->AsKRO().AsBO())", [this] {
                        Krd_ns::IBaseDevice* device = FKR5App ? FKR5App->GetSelectedDevice() : nullptr;
                        ShowFrame(device && device->AsKRO() ? device->AsKRO()->AsBO() : nullptr);
                    });
    FreeViews(true);
    DeinitNoneControllerGUIControls();
}

void TKRMainForm::KR5App_OnObjectsModified(TQuorEditControllerBase* controller, TQuorEditCtrlDragObject* params)
{
    Quorinfo_ns::TFunctionProf prof(u"TKRMainForm::KR5App_OnObjectsModified");
    if (controller && params && FKR5App) {
        // One number from two: the controller type in the upper 16 bits and the action in the
        // lower 16. Type 3 with action 7 gives 0x00030007.
        const uint32_t action = (controller->GetControllerTypeID() << 16) | (uint32_t(params->GetActionID()) & 0xFFFF);
        const bool fitting = FKR5App->IsDSPUpdateFittingAction(action, params);
        prof.Step(fitting ? u"IsDSPUpdateFittingAction: true" : u"IsDSPUpdateFittingAction: false");
        if (fitting) {
            UpdateFittingBars();
            prof.Step(u"UpdateFittingBars(true)");
        }
    }
    // Runs for each notice, also without a controller or a fitting action, since any modification
    // can change the status line.
    UpdateStatus();
    prof.Step(u"UpdateStatus()");
}

void TKRMainForm::UpdateFittingBars()
{
    // Shows the resources panel only for a device of kind 7 that is not in the first type of the
    // guided set-up. An open fitting report gets the device too; a closed one is left alone until
    // it is opened.
    Krd_ns::IBaseDevice* device = FKR5App ? FKR5App->GetSelectedDevice() : nullptr;
    Component(QStringLiteral("PanelResources"))
        ->setVisible(device && device->GetDeviceKind() == kDeviceKindWithFitting && !IsWizType1(device));
    if (TFittingForm* fitting = FittingForm(); fitting && fitting->isVisible())
        fitting->Frame()->ShowDeviceFitting(device);
}

void TKRMainForm::OnActionState(TQuorEditControllerBase* acting, int32_t action, int state)
{
    // Only the entry into an action counts, so the clean-up is done before the action changes
    // anything and is not repeated for its later states.
    if (state != eatActionEnter)
        return;
    // The extended features change what the frames offer, so all are rebuilt; the action counts
    // only when the project tree sends it. Removing, from whichever controller, makes the source
    // windows let go of objects that may vanish.
    if (acting && acting->GetControllerTypeID() == kCtrlKindProjectTree && action == kActionExtendedFeatures)
        FreeViews(false);
    else if (action == kActionRemove)
        DeinitNoneControllerGUIControls();
}

void TKRMainForm::OnBroadcast(const void* message)
{
    auto* udp = static_cast<const Kestralib_ns::IUDPMsgV6*>(message);
    if (!udp || !ActiveFrame)
        return;
    // Three message numbers are passed on to the frame; the rest ends here, so the frame is not
    // called for each broadcast on the network.
    switch (const_cast<Kestralib_ns::IUDPMsgV6*>(udp)->GetUDPID()) {
    case 0xFE000003:
    case 0xFE000004:
    case 0xFE000008:
        ActiveFrame->OnBroadcastMessage(message);
        break;
    default:
        break;
    }
}

void TKRMainForm::StopKorrin()
{
    if (!m_started)
        return;
    // Cleared at the start, so a second call, from the destructor or from DestroyRemainingForms,
    // returns at once, also when it comes while this one is still running.
    m_started = false;
    // Handlers called from here on find no application and return; the local pointer carries on
    // the rest of the stop.
    TKR5App* app = std::exchange(FKR5App, nullptr);
    // Every view lets go of the project before the forms go.
    if (platform::MsgTarget* appWindow = app->GetHandle())
        appWindow->send(kMsgProjectChangeCtrl, 1, 0);
    // Saved while the window still has its place and the configuration object still exists.
    if (IKRConfig* config = app->GetConfig())
        config->SaveWindowBounds(this);
    // The forms that show project data go before the project: the source pop-ups in their order,
    // the ID view, the fitting report, the statistics, the tree, the logic monitor and the
    // history forms.
    delete TQuorLogicSources::Instance();
    delete TQuorAudioSources::Instance();
    delete TQuorPorts::Instance();
    delete TQuorPotSourceFrm::Instance();
    delete TQuorFctForm::Instance();
    delete TLogicIDsViewFrm::Instance();
    delete FittingForm();
    delete m_tickStats.data();
    if (TreeFrame)
        TBaseFrame::Destroy(std::exchange(TreeFrame, nullptr));
    delete LogicFrm.data();
    // The program's own history form; one that a diary edit runs modally is its caller's.
    QList<QPointer<THistoryFrm>> histories;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* history = qobject_cast<THistoryFrm*>(w); history && !(history->isModal() && history->isVisible()))
            histories << history;
    for (const QPointer<THistoryFrm>& history : histories)
        delete history.data();
    // Only now, when the forms that show project data are gone. The analysis results and the
    // frames left in the cache follow.
    if (Krd_ns::TKRProjectManager* manager = app->GetProjManager())
        manager->CloseProject();
    m_analysisResult.reset();
    m_analysis.reset();
    FreeViews(false);
    // The progress window is a form like the others; the next progress makes a new one.
    delete std::exchange(m_progressDlg, nullptr);
    // A progress scope that is still unwinding then finds depth 0 in EndProgress and leaves the
    // deleted window alone.
    m_progressDepth = 0;
    // Then every other form and frame, before the application that they may still use.
    for (const QPointer<TEditorHostForm>& host : std::as_const(m_editorHosts))
        delete host.data();
    m_editorHosts.clear();
    // Only the forms made to live until now are freed: a dialog that a caller runs on its
    // stack is freed by that caller, and freeing it here would free it twice.
    delete m_xmlViewFrm.data();
    delete m_validationForm.data();
    delete std::exchange(m_printoutDlg, nullptr);
    QList<QPointer<QWidget>> forms;
    const std::span<const char* const> toolForms = KorrinToolForms();
    // Only forms whose names are on the program's list are taken; the others may belong to a
    // caller that is still using them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && std::any_of(toolForms.begin(), toolForms.end(), [w](const char* name) {
                return w->objectName() == QLatin1StringView(name);
            }))
            forms << w;
    for (const QPointer<QWidget>& form : forms)
        delete form.data();
    // The window's callbacks go before the components stop: nothing calls back into it then.
    app->OnStartup = nullptr;
    app->OnUDPV6Received = nullptr;
    app->OnProjectTreeAction = nullptr;
    app->OnSelectedObjectChanged = nullptr;
    app->OnCenterFocusedObject = nullptr;
    app->OnShowProgress = nullptr;
    app->OnProjectChangeControl = nullptr;
    app->OnObjectsModified = nullptr;
    app->OnActionStateNotify = nullptr;
    app->OnSelectLogicSource = nullptr;
    app->OnSelectAudioSource = nullptr;
    app->OnSelectPotSource = nullptr;
    app->OnLinkControlGone = nullptr;
    app->OnProgress = nullptr;
    // The components stop before the instance is destroyed, and both come after the callbacks are
    // cleared and the forms are gone.
    app->ShutDown();
    TKR5App::DestroyInstance();
    delete std::exchange(m_toolTabs, nullptr);
}

// ---- project files -----------------------------------------------------------------------------

bool TKRMainForm::Guarded(const char* function, int line, const char* text, const std::function<void()>& call)
{
    // The one way by which actions, timer and messages run their work: the scope gets the call
    // together with its labels, so a failure can be reported with the place it came from.
    return RunGuardedScope(this, __FILE__, function, line, text, call);
}

namespace {

// Ends the progress on every way out of a file action.
class TProgressScope
{
public:
    // Both ends go to the same form, which must outlive the scope. Nested scopes are allowed, as
    // BeginProgress counts its depth.
    TProgressScope(TKRMainForm* form, const QString& text) : m_form(form) { m_form->BeginProgress(text, false); }
    ~TProgressScope() { m_form->EndProgress(); }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    TKRMainForm* m_form;
};

class TWaitCursor
{
public:
    // Qt keeps override cursors on a stack, so nested objects are fine as long as each set cursor
    // is taken off once; copying is deleted for that reason.
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QString QuotedName(const QString& fileName)
{
    return QStringLiteral("\"%1\"").arg(QFileInfo(fileName).fileName());
}

} // namespace

void TKRMainForm::FileNewExecute()
{
    // No second file action inside the progress of one, nor inside a transfer, whose device the
    // new project would take away.
    if (IsProgressRunning() || m_transferRunning || !FKR5App)
        return;
    Quorinfo_ns::TFunctionProf prof(u"TKRMainForm::FileNewExecute");
    // Before CheckModified, so that whatever the frame still does to the project when it is left
    // is seen by that check.
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    if (!CheckModified())
        return;
    prof.Step(u"CheckModified()");
    {
        // The inner block ends the progress before the status is refreshed.
        TProgressScope progress(this, QStringLiteral("Load new Project ..."));
        if (Krd_ns::TKRProjectManager* manager = FKR5App->GetProjManager())
            manager->NewProject(kNewDeviceType);
        prof.Step(u"NewProject()");
        FKR5App->SetOpening(false);
    }
    UpdateStatus();
}

// Answers the recovery file's name when the user wants it, and an empty text in all other cases,
// which the caller takes as "open the chosen file".
QString TKRMainForm::OfferRecoveryFile(const QString& fileName)
{
    Krd_ns::TKRProjectManager* manager = FKR5App->GetProjManager();
    const QString recovery = manager ? manager->GetRecoveryFileName(fileName) : QString();
    if (recovery.isEmpty() || !QFileInfo(recovery).isFile())
        return QString();
    // Only whole headers with a right CRC are compared: a damaged file is offered nothing.
    Bo_ns::TStreamHeader32 chosen;
    Bo_ns::TStreamHeader32 found;
    if (!Bo_ns::LoadStreamHeader(chosen, fileName) || !Bo_ns::LoadStreamHeader(found, recovery))
        return QString();
    // Only a recovery file written later than the project is worth asking about; equal times count
    // as no news.
    if (chosen.WriteTime >= found.WriteTime)
        return QString();
    // Three parts of the version word, from the top byte down: 0x05020300 reads as 5, 2 and 3. The
    // lowest byte is not shown.
    const auto major = [](quint32 v) { return int(v >> 24); };
    const auto minor = [](quint32 v) { return int((v >> 16) & 0xFF); };
    const auto build = [](quint32 v) { return int((v >> 8) & 0xFF); };
    const int answer = Quorinfo_ns::QuorInfo().ShowMessageById(
        kMsgRecoveryNewer, QStringLiteral("YN"), fileName, TimeText(chosen.WriteTime), major(chosen.FileVersion),
        minor(chosen.FileVersion), build(chosen.FileVersion), recovery, TimeText(found.WriteTime),
        major(found.FileVersion), minor(found.FileVersion), build(found.FileVersion));
    return answer == kResultYes ? recovery : QString();
}

// Runs in stages that can each end it: no other action is running, changes are saved, a name is
// chosen, the recovery file is offered, and the file is readable and of the right kind. Only then
// does it touch the present project. An empty name asks the user; the recent files pass theirs.
void TKRMainForm::DoFileOpen(int kind, QString fileName)
{
    if (IsProgressRunning() || m_transferRunning || !FKR5App)
        return;
    Krd_ns::TKRProjectManager* manager = FKR5App->GetProjManager();
    if (!manager)
        return;
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    if (!CheckModified())
        return;
    PrepareFileDialog(m_openDialog, kind, fileName);
    if (fileName.isEmpty()) {
        // A cancelled dialog leaves the project untouched, as nothing has been closed yet.
        if (!RunFileDialog(m_openDialog))
            return;
        fileName = m_openDialog.FileName;
    }
    // Kept beside fileName, which may be replaced by the recovery file: the chosen name is needed
    // for the save proposal and for deleting its recovery file later.
    const QString chosen = fileName;
    const QString recovery = OfferRecoveryFile(fileName);
    const bool recoveryOpened = !recovery.isEmpty();
    if (recoveryOpened)
        fileName = recovery;

    Quorinfo_ns::TFunctionProf prof(u"TKRMainForm::DoFileOpen");
    // A file that cannot be read is told as such, not as one of the wrong type.
    if (const QString problem = FileOpenProblem(fileName); !problem.isEmpty()) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgAnyError, QStringLiteral("O"),
                                                CannotOpenText(fileName, problem));
        return;
    }
    // Stays at this value when the kind cannot be read, and the test below then refuses the file.
    TQuorFileKind fileKind = fkUKN;
    try {
        fileKind = FileKindOfFile(fileName);
    } catch (const std::exception&) {
        // A file that cannot be read is of no kind.
    }
    // Only project files, whatever the dialog offered.
    if (fileKind != fkPMX) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgWrongType, QStringLiteral("O"));
        return;
    }
    bool opened = false;
    {
        // Declared before the restore object, so it is destroyed after it: the views come back
        // while the progress is still running.
        TProgressScope progress(this, QStringLiteral("Open project ") + QuotedName(fileName));
        platform::MsgTarget* appWindow = FKR5App->GetHandle();
        TQuorCommunicationClient* client = FKR5App->GetClient();
        Quorinfo_ns::TOPMRunable task;
        // Restored on every way out, also when the read throws.
        struct TRestore
        {
            TKRMainForm* form;
            platform::MsgTarget* window;
            TQuorCommunicationClient* client;
            Quorinfo_ns::TOPMRunable& task;
            // Undoes the preparation in one place: the open task, the client's timer, code 3 for
            // the views and the opening mark. The form is asked for the application again, since
            // it may have been stopped meanwhile.
            ~TRestore()
            {
                if (task.IsActive())
                    task.End(true);
                if (client)
                    client->UseInternalTimer = true;
                if (window)
                    window->send(kMsgProjectChangeCtrl, 3, 0);
                if (TKR5App* app = form->GetKR5App())
                    app->SetOpening(false);
            }
        } restore{this, appWindow, client, task};
        FKR5App->SetOpening(true);
        // The views let go before the file is read, because reading replaces the project. The
        // matching code 3 comes from the restore object, whichever way the block is left.
        if (appWindow)
            appWindow->send(kMsgProjectChangeCtrl, 1, 0);
        // The poll timer reads nothing while the file is read.
        if (client)
            client->UseInternalTimer = false;
        // The reading is split in two: this part reads and can still be discarded, and
        // FinishOpenProject below completes it. The callback keeps the progress window moving and
        // lets paints run.
        opened = manager->BeginOpenProject(
            fileName, [this](qint64 count, qint64 position) { LoadProgress(nullptr, int(count), int(position)); });
        prof.Step(u"BeginOpenProject()");
        if (!opened) {
            manager->DiscardOpenProject();
        } else {
            task.Begin(QStringLiteral("Load and init project data"), 2);
            task.Step(QStringLiteral("Update project step 1"), 1);
            // Empties the right panel between the two parts, in a guarded scope of its own, so a
            // frame that fails does not stop the project from being finished.
            Guarded("TKRMainForm::DoFileOpen", __LINE__, "ShowFrame(NULL)", [this] { ShowFrame(nullptr); });
            manager->FinishOpenProject(FKR5App->GetQuorMode());
            prof.Step(u"FinishOpenProject()");
            task.Step(QStringLiteral("Update project step 2"), 1);
            // The manager's name is entered and not fileName, as the manager decides what the
            // project is called.
            if (IKRConfig* config = FKR5App->GetConfig())
                config->AddRecentFile(manager->GetProjectName());
            RebuildLRUMenu(Action(QStringLiteral("LRUList")));
        }
    }
    // Also after a file that could not be read: code 1 has freed the views, and this call builds
    // them again for the project that is there now.
    OnOptionsChanged(nullptr);
    // A recovery file that was read is saved under a name of the user's at once, offered as the
    // project chosen first; only then is the chosen file's recovery file no longer needed, and
    // never when the user saved onto the recovery file itself.
    if (recoveryOpened && opened) {
        // DoFileSave takes the proposal out when it uses it. The clear after the call covers the
        // case that it returned before getting that far, so that a later save does not find an old
        // proposal.
        m_saveProposal = chosen;
        const bool saved = DoFileSaveAs();
        m_saveProposal.clear();
        const QFileInfo written(manager->GetProjectName());
        if (saved && written.absoluteFilePath() != QFileInfo(recovery).absoluteFilePath())
            manager->DeleteRecoveryFile(chosen);
    }
}

// Returns true only when the manager reports the file as written. A cancelled dialog, a running
// progress or transfer, and a missing project all give false, which DoFileOpen needs to know
// before it deletes a recovery file.
bool TKRMainForm::DoFileSave(int kind, bool withDialog, bool asCopy)
{
    if (IsProgressRunning() || m_transferRunning || !FKR5App)
        return false;
    Krd_ns::TKRProjectManager* manager = FKR5App->GetProjManager();
    if (!manager || !manager->GetActive())
        return false;
    Quorinfo_ns::TFunctionProf prof(u"TKRMainForm::DoFileSave");
    TWaitCursor wait;
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    // The expert modes may work on such a project: the user is reminded, and the save goes on.
    Krd_ns::TKRDataHWInfo* link =
        manager->GetActive()->GetGlobalData() ? manager->GetActive()->GetGlobalData()->GetHWInfoData() : nullptr;
    if (FKR5App->GetQuorMode() > 0 && link && link->IsUnofficial())
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgUnofficialHWDB, QStringLiteral("T3O"));

    const QString extension = QString::fromUtf16(QuorFileKindExtensions[size_t(kind)]);
    QString fileName = std::exchange(m_saveProposal, QString());
    if (fileName.isEmpty())
        fileName = manager->GetProjectName();
    const QFileInfo info(fileName);
    // Swaps the ending for the one of the kind: from "Desk.old" four characters are cut, suffix
    // plus dot, and the extension is added to "Desk". Without a suffix nothing is cut.
    if (!info.suffix().isEmpty())
        fileName.chop(info.suffix().size() + 1);
    fileName += extension;
    PrepareFileDialog(m_saveDialog, kind, fileName);
    // A project that has no file yet needs a name, so the dialog comes up also for a plain save.
    const bool fromDialog = !manager->HasFilePath() || withDialog;
    if (fromDialog && !RunFileDialog(m_saveDialog))
        return false;
    // Without the dialog this is the name that PrepareFileDialog has just put in.
    fileName = m_saveDialog.FileName;

    bool saved = false;
    {
        TProgressScope progress(this, QStringLiteral("Save project ") + QuotedName(fileName));
        // Input to the window is blocked while it is written, since the progress lets events run.
        // The object below enables it again on every way out and goes before the progress scope
        // does.
        setEnabled(false);
        struct TEnable
        {
            QWidget* form;
            ~TEnable() { form->setEnabled(true); }
        } enable{this};
        if (m_analysis && m_analysisResult) {
            m_analysis->Reset();
            // Writes the project once into a counting filter. The total becomes the progress range
            // here, and LoadProgress uses it for the real write.
            m_analysis->Write(u"Save project, analyze", manager->GetActive()->AsKRO()->AsBO());
            m_analysis->GetResult(*m_analysisResult);
            if (m_progressDlg)
                m_progressDlg->Progress(int(Bo_ns::TAnalyseFilter::GetTotalObjects(*m_analysisResult)), 0);
        }
        prof.Step(u"Analyze");
        saved = manager->SaveProject(fileName, asCopy, fromDialog, true);
        prof.Step(u"SaveProject()");
        if (!saved) {
            // The system's reason where the write gave one (a full disk, a folder without rights).
            auto& engine = Quorinfo_ns::QuorInfo();
            const QString why = manager->GetLastWriteError();
            // The box shows the general text alone, or followed by an empty line, the path and the
            // reason.
            engine.ShowMsg(kMsgWriteFailed,
                           why.isEmpty() ? engine.MessageText(kMsgWriteFailed)
                                         : engine.MessageText(kMsgWriteFailed) + QStringLiteral("\n\n") +
                                               QDir::toNativeSeparators(fileName) + QStringLiteral(": ") + why,
                           QStringLiteral("O"));
        } else if (kind == kKindPMX) {
            if (IKRConfig* config = FKR5App->GetConfig())
                config->AddRecentFile(manager->GetProjectName());
            RebuildLRUMenu(Action(QStringLiteral("LRUList")));
            SetCaptionForFile(manager->GetProjectName());
            UpdateStatus();
        }
    }
    return saved;
}

bool TKRMainForm::DoFileSaveAs()
{
    return DoFileSave(kKindPMX, true, false);
}

void TKRMainForm::FileSaveCopyAsExecute()
{
    DoFileSave(kKindPMX, true, true);
}

void TKRMainForm::FileSaveXMLAsExecute()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    if (!manager || IsProgressRunning())
        return;
    // The dialog starts with the project's own name. The XML file is an extra copy: neither the
    // window title nor the recent files change.
    PrepareFileDialog(m_saveDialog, kKindXP5, manager->GetProjectName());
    if (!RunFileDialog(m_saveDialog))
        return;
    const QString fileName = m_saveDialog.FileName;
    Guarded("TKRMainForm::FileSaveXMLAsExecute", __LINE__, "SaveProjectXML(SaveDialog1->FileName)",
            [&] { manager->SaveProjectXML(fileName); });
}

// Answers whether the caller may go on and drop the present project. True comes without a question
// when there is no project manager, when the mode is restricted or when nothing was changed.
bool TKRMainForm::CheckModified()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    if (!manager || manager->IsRestrictedMode() || !manager->IsModified())
        return true;
    const int answer = Quorinfo_ns::QuorInfo().ShowMessageById(kMsgSaveChanges, QStringLiteral("YNC"));
    if (answer == kResultNo)
        return true;
    // Cancel, and a closed box, keep the project.
    if (answer != kResultYes)
        return false;
    Guarded("TKRMainForm::CheckModified", __LINE__, "DoFileSave(ftPlemora2016, false, false)",
            [this] { DoFileSave(kKindPMX, false, false); });
    // Asks the project again instead of trusting that the save ran: a cancelled file dialog or a
    // failed write leaves it modified, and the caller must then stop.
    return !manager->IsModified();
}

void TKRMainForm::PrepareFileDialog(TKRFileDialog& dialog, int kind, const QString& fileName)
{
    TWaitCursor wait;
    const auto index = size_t(kind);
    // An unknown kind leaves the dialog as it was. The kind is an index into two tables that have
    // to keep the same order.
    if (index >= QuorFileKindCount)
        return;
    dialog.Filter = QString::fromUtf16(QuorFileKindFilters[index]);
    dialog.DefaultExt = QString::fromUtf16(QuorFileKindExtensions[index]);
    dialog.FilterIndex = 1;
    QString name = fileName;
    // A name such as "Desk" gets the kind's extension, while one that already has a suffix is left
    // as it is.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += dialog.DefaultExt;
    dialog.FileName = name;
}

QString TKRMainForm::DialogFolder() const
{
    // The program's folder is no place for a user's files (nor, installed, writable by them).
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    // The order of preference is the folder of the open project, the one last used, the documents
    // folder and the home folder. Each of the first three has to exist at this moment, as a drive
    // may have been taken away since.
    if (manager && manager->HasFilePath()) {
        const QString folder = QFileInfo(manager->GetProjectName()).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    if (!m_lastDialogFolder.isEmpty() && QFileInfo(m_lastDialogFolder).isDir())
        return m_lastDialogFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool TKRMainForm::RunFileDialog(TKRFileDialog& dialog)
{
    dialog.InitialDir = DialogFolder();
    // A runner that was set replaces the platform's dialog, so that the file actions can run
    // without a user.
    const bool chosen = FileDialogRunner ? FileDialogRunner(dialog) : RunPlatformFileDialog(dialog);
    // Only a confirmed choice changes the remembered folder; cancelling does not.
    if (chosen && !dialog.FileName.isEmpty())
        m_lastDialogFolder = QFileInfo(dialog.FileName).absolutePath();
    return chosen;
}

bool TKRMainForm::RunPlatformFileDialog(TKRFileDialog& dialog)
{
    QFileDialog platformDialog(this);
    platformDialog.setObjectName(dialog.Name);
    platformDialog.setAcceptMode(dialog.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    platformDialog.setFileMode(dialog.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    platformDialog.setNameFilters(NameFilters(dialog.Filter));
    // Qt wants the suffix without its dot: ".qtx" becomes "qtx".
    platformDialog.setDefaultSuffix(dialog.DefaultExt.mid(1));
    const QFileInfo preset(dialog.FileName);
    // A preset with a full path opens in its own folder; a bare name opens in the folder found by
    // DialogFolder.
    platformDialog.setDirectory(preset.isAbsolute() ? preset.absolutePath() : dialog.InitialDir);
    if (!dialog.FileName.isEmpty())
        platformDialog.selectFile(preset.fileName());
    if (platformDialog.exec() != QDialog::Accepted || platformDialog.selectedFiles().isEmpty())
        return false;
    dialog.FileName = platformDialog.selectedFiles().constFirst();
    // Counted from 1, as the callers compare it. A filter that is not in the list gives -1 + 1 =
    // 0, which ExportIDsActnExecute treats as no type.
    dialog.FilterIndex = int(NameFilters(dialog.Filter).indexOf(platformDialog.selectedNameFilter())) + 1;
    return true;
}

void TKRMainForm::BeginProgress(const QString& text, bool delayed)
{
    // Only the outermost call starts the window. Inner ones just raise the depth, so their texts
    // do not replace the one shown.
    if (m_progressDepth++ == 0) {
        if (!m_progressDlg) {
            m_progressDlg = new Quor_ctrls::TProgressDlg(this);
            m_progressDlg->setObjectName(QStringLiteral("ProgressDlg"));
            m_progressDlg->SetProgressMessageViewActive(true);
            m_progressDlg->SetProgressClipboardVisible(true);
        }
        // A delayed start passes 1000 ms, so short work can be over before a window comes up.
        m_progressDlg->Start(text, false, true, false, false, delayed ? kDelayedProgressMs : 0);
    }
    // The transfers wait for the progress; the action update gives them their state back.
    for (const char* name : {"TransferLoadToDevice", "TransferLoadFromDevice"})
        if (QAction* action = Action(QLatin1StringView(name)))
            action->setEnabled(false);
}

void TKRMainForm::EndProgress()
{
    // The busy window may be closed twice for one action: the second close finds nothing.
    if (m_progressDepth == 0)
        return;
    // The window closes with the last of the nested calls; the one before it only lowers the
    // depth.
    if (--m_progressDepth == 0 && m_progressDlg)
        m_progressDlg->Finish();
}

void TKRMainForm::LoadProgress(Bo_ns::TBlockFilter* source, int count, int position)
{
    // While writing, the filter does not know the total, so the number of objects counted in
    // DoFileSave takes its place. Without that count the caller's number stays.
    if (source && source->GetMode() == Bo_ns::bfmWrite && m_analysisResult)
        count = int(Bo_ns::TAnalyseFilter::GetTotalObjects(*m_analysisResult));
    if (m_progressDlg && m_progressDlg->Running())
        m_progressDlg->Progress(count, uint32_t(std::max(position, 0)));
    // Raised around the event loop only. The catch takes everything, so the count comes down again
    // whatever a handler throws, and the exception does not run through the reader or writer that
    // called in.
    ++g_processMessagesNesting;
    try {
        // Timers and paints run; the user's input waits, so no other action starts meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::yieldCurrentThread();
    } catch (...) {
        Quorapp::internal::Trace(kTraceProcessMessages, u"Exception caught while Application->ProcessMessages()!");
    }
    --g_processMessagesNesting;
}

void TKRMainForm::LRUListClick(QAction* entry)
{
    // The caption is shortened, so the full path is taken from the status tip. It is copied here,
    // as opening the file rebuilds the menu and removes the entry.
    const QString fileName = entry ? entry->statusTip() : QString();
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).isFile())
        Guarded("TKRMainForm::LRUListClick", __LINE__, "DoFileOpen(ftPlemora2016, FileName)",
                [&] { DoFileOpen(kKindPMX, fileName); });
    else
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgFileMissing, QStringLiteral("O"), fileName);
}

// ---- transfer to and from the device ------------------------------------------------------------

namespace {

constexpr const char* kConfigFile = "#Config";
constexpr const char* kResourceFile = "/config/data";
constexpr uint32_t kFlagsDeviceRequest = 0x30000; // clear the read buffer around the read
constexpr int kDefaultReadTimeout = -1;
constexpr uint8_t kDateValue = 2;
constexpr uint32_t kDatedControllers[] = {733, 734};
// The progress result as the tree of its tasks, each message below the task it came from.
constexpr int kViewMessages = Quor_ctrls::opmViewTaskTree;

// The transfer's closing rule: on every way out the device connection is closed, the client is
// back in the maintenance category, and a progress that the action began is ended.
// Marks a transfer as running for its handler's whole run.
class TTransferRunning
{
public:
    // Holds a reference to the window's flag, so the window must outlive it. It is declared before
    // the transfer scope, so the flag falls only after the connection is closed.
    explicit TTransferRunning(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TTransferRunning() { m_flag = false; }
    TTransferRunning(const TTransferRunning&) = delete;
    TTransferRunning& operator=(const TTransferRunning&) = delete;

private:
    bool& m_flag;
};

class TTransferScope
{
public:
    TTransferScope(TKRMainForm* form, TQuorCommunicationClient* client) : m_form(form), m_client(client) {}
    ~TTransferScope()
    {
        // The progress goes first, then the connection, and last the category, which is set back
        // also when the connection was never opened.
        EndProgress();
        if (!m_client)
            return;
        // Closed also when the client already counts itself disconnected: a link lost during the
        // transfer leaves the server holding this client's connection, and the next open would be
        // refused as already connected.
        if (m_client->Status() != qcsCOMInitializationFailed)
            m_client->CloseConnection();
        m_client->SetConnectionCategory(ccMaintainance);
    }
    TTransferScope(const TTransferScope&) = delete;
    TTransferScope& operator=(const TTransferScope&) = delete;
    void BeginProgress(const QString& text)
    {
        // A scope owns at most one progress at a time. Starting the next one ends the one before,
        // so the depth in the form stays balanced.
        EndProgress();
        m_form->BeginProgress(text, false);
        m_progress = true;
    }
    void EndProgress()
    {
        // The flag is cleared while it is read, so calling this twice, or once by hand and once
        // from the destructor, ends the progress once.
        if (std::exchange(m_progress, false))
            m_form->EndProgress();
    }

private:
    TKRMainForm* m_form;
    TQuorCommunicationClient* m_client;
    bool m_progress = false;
};

// The device's logic-controller type; a device without one has the program's default type.
uint32_t ControllerTypeOf(Krd_ns::IBaseDevice* device)
{
    if (!device)
        return 0;
    // A text that is no number gives 0, which counts as no type of its own; the constant of the
    // device's object is then asked.
    const uint32_t own = device->GetLogicControllerType().toUInt();
    Krd_ns::IKRObject* object = device->AsKRO();
    return own != 0 || !object ? own : object->GetConst(QStringLiteral("DEFAULT_LOGIC_CONTROLLER"), nullptr, 0);
}

// A device whose configuration stands in its draft: the draft takes its place.
Krd_ns::IBaseDevice* DraftOf(Krd_ns::IBaseDevice* device)
{
    auto* config = device ? dynamic_cast<Krd_ns::TCloneDeviceConfig*>(device->GetCloneConfig()) : nullptr;
    return config ? config->GetDraftDevice() : nullptr;
}

uint32_t DeviceIDOf(Krd_ns::IBaseDevice* device)
{
    // 0 stands for no device or no object behind it.
    Krd_ns::IKRObject* object = device ? device->AsKRO() : nullptr;
    return object && object->AsBO() ? object->AsBO()->GetID() : 0;
}

// The controller types a configuration may also be loaded to: the numbers of the device's list.
QList<uint32_t> LoadableTypes(Krd_ns::IBaseDevice* device)
{
    Krd_ns::IKRObject* object = device ? device->AsKRO() : nullptr;
    Bo_ns::TQuorPropertyManager* properties = object ? object->AsPropertyManager() : nullptr;
    const QString text =
        properties ? properties->GetPropertyText(QStringLiteral("LoadableTo"), nullptr, QString()) : QString();
    QList<uint32_t> types;
    // Any run of characters that are not digits separates the numbers: "12, 34/56" gives 12, 34
    // and 56. An empty text gives an empty list, so only the device's own type fits.
    static const QRegularExpression separators(QStringLiteral("[^0-9]+"));
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts))
        types << part.toUInt();
    return types;
}

// The device kind a broadcast device type stands for.
uint8_t KindOfBroadcastType(uint32_t type)
{
    // Turns the number from the device's broadcast into the kind that projects use, so that the
    // two can be compared before sending. Numbers outside the list count as standard devices.
    switch (type) {
    case 2:
        return Krd_ns::TBaseDevice::KindRouter;
    case 8:
    case 9:
    case 10:
    case 13:
    case 14:
    case 15:
    case 17:
        return Krd_ns::TBaseDevice::KindNetwork;
    default:
        return Krd_ns::TBaseDevice::KindStandard;
    }
}

Kestralib_ns::QuorCANBlock RequestBlock(uint32_t id, QByteArray data = {})
{
    // The braces set the whole block to zero, so bytes behind a shorter text are 0. The data has
    // to fit the block's array; the requests here carry three bytes or none.
    Kestralib_ns::QuorCANBlock block{};
    block.Id = id;
    block.Length = uint8_t(data.size());
    std::memcpy(block.Data, data.constData(), size_t(data.size()));
    return block;
}

void ConfigurationProgress(void* form, Bo_ns::TBlockFilter* filter, qint64 total, qint64 position)
{
    // A plain function, as the device's GetConfiguration takes a function pointer and hands back
    // the form it was given with it.
    static_cast<TKRMainForm*>(form)->LoadProgress(filter, int(total), int(position));
}

// The device the transfers work on; without one the user is told so.
Krd_ns::IBaseDevice* SelectedDeviceOrTell(TKR5App* app)
{
    Krd_ns::IBaseDevice* device = app ? app->GetSelectedDevice() : nullptr;
    if (!device)
        Quorinfo_ns::QuorInfo().ShowMessageById(TKRMainForm::kMsgNoDeviceSelected, QStringLiteral("O"));
    return device;
}

} // namespace

void TKRMainForm::BindTransferActions()
{
    // The actions with their captions and hints are made with the menus; here they get their
    // handlers, each run in a guarded scope named after it.
    const struct
    {
        const char* name;
        const char* function;
        const char* text;
        void (TKRMainForm::*handler)();
    } transfers[] = {
        {"TransferLoadToDevice", "TKRMainForm::TransferLoadToDeviceExecute", "TransferLoadToDeviceExecute()",
         &TKRMainForm::TransferLoadToDeviceExecute},
        {"TransferLoadFromDevice", "TKRMainForm::TransferLoadFromDeviceExecute", "TransferLoadFromDeviceExecute()",
         &TKRMainForm::TransferLoadFromDeviceExecute},
    };
    for (const auto& t : transfers) {
        // Needs BuildForm to have run, as the actions are searched by name; one that is missing is
        // passed over.
        QAction* action = Action(QLatin1StringView(t.name));
        if (!action)
            continue;
        action->setEnabled(true);
        // The row is captured by value, since the table is local and gone when the action is
        // chosen.
        connect(action, &QAction::triggered, this, [this, t] {
            Guarded(t.function, __LINE__, t.text, [this, handler = t.handler] { (this->*handler)(); });
        });
    }
}

// Lets the user choose a device on the network and connects to it. The answer is 1 with an open
// connection and 0 otherwise, as it is also the result of a window message. Closing the connection
// is left to the caller.
int TKRMainForm::SelectDestinationDevice(const QString& caption)
{
    Krd_ns::IBaseDevice* device = SelectedDeviceOrTell(FKR5App);
    TQuorCommunicationClient* client = FKR5App ? FKR5App->GetClient() : nullptr;
    if (!device || !client)
        return 0;
    Krd_ns::TKRProjectManager* manager = FKR5App->GetProjManager();
    Krd_ns::TKRProject* project = manager ? manager->GetActive() : nullptr;
    Kestralib_ns::TDeviceAddr address;
    // Filled in from the project, so that the dialog knows which device is meant; without a
    // project its number is 0.
    address.ConnectionKind = Kestralib_ns::qckBroadcast;
    address.ProjectID = project ? project->GetProjectIDCode() : 0;
    address.DeviceID = DeviceIDOf(device);
    // The caption is this choice's only: later dialogs of the client keep their own title.
    const QString ownCaption = std::exchange(client->FDialogCaption, caption);
    const int choice = client->SelectDeviceAddress(address, true);
    client->FDialogCaption = ownCaption;
    if (choice == kResultCancel)
        return 0;
    if (!client->OpenConnection(address)) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgConnectFailed, QStringLiteral("O"));
        return 0;
    }
    return 1;
}

bool TKRMainForm::ReadDeviceInfo(Krd_ns::IBaseDevice* device, TQuorDeviceInfo& info)
{
    TQuorCommunicationClient* client = FKR5App ? FKR5App->GetClient() : nullptr;
    if (!client)
        return false;
    // Request and answer carry the same block number here; the date request further down uses two
    // different ones. The mask with all bits set compares the whole number.
    Kestralib_ns::QuorCANBlock request = RequestBlock(kBlockDeviceInfo);
    Kestralib_ns::QuorCANBlock answer = RequestBlock(kBlockDeviceInfo);
    if (!client->RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0, kDeviceInfoTimeoutMs, kFlagsDeviceRequest))
        return false;
    // The answer is read from the big-endian bytes: 0 and 1 hold the controller type, 2 to 5 the
    // firmware, 6 to 9 a further word and 10 to 13 the container version.
    info.ControllerType = qFromBigEndian<quint16>(answer.Data);
    info.FirmwareWord = qFromBigEndian<quint32>(answer.Data + 2);
    info.FurtherWord = qFromBigEndian<quint32>(answer.Data + 6);
    info.ContainerVersion =
        answer.Length >= 14 ? qFromBigEndian<qint32>(answer.Data + 10) : TQuorDeviceInfo::kNoContainerVersion;

    const uint32_t own = ControllerTypeOf(device);
    if (std::find(std::begin(kDatedControllers), std::end(kDatedControllers), own) != std::end(kDatedControllers)) {
        // These controllers are told the date; one that answers is taken as of the project's type
        // and the program's version.
        const QDate today = TransferDate ? TransferDate() : QDate::currentDate();
        QByteArray data(3, '\0');
        // Days since the start of 1970 in two bytes, highest first, followed by the kind of value.
        // Day 10957 is 0x2ACD, so the block carries 2A CD 02.
        qToBigEndian<quint16>(quint16(QDate(1970, 1, 1).daysTo(today)), data.data());
        data[2] = char(kDateValue);
        Kestralib_ns::QuorCANBlock date = RequestBlock(kBlockDate, data);
        Kestralib_ns::QuorCANBlock dated = RequestBlock(kBlockDateAnswer);
        // No answer leaves the values read above in place and does not count as a failure; the
        // method still returns true.
        if (client->RequestBlockFiltered(date, dated, 0xFFFFFFFFu, 0, 0, kDefaultReadTimeout, kFlagsDeviceRequest)) {
            info.ControllerType = own;
            info.FirmwareWord = FKR5App->GetAppVersion();
        }
    }
    return true;
}

// Reads the device's data into info and compares it with the project's device. False ends the
// transfer, and the user has been told why. Reading back asks for the data only, since a device of
// another type or version may still be read.
bool TKRMainForm::CheckDevice(Krd_ns::IBaseDevice* device, bool onlyRead, TQuorDeviceInfo& info)
{
    // A clone is judged by its draft, as that is the configuration to be sent. Without a draft the
    // clone itself is compared.
    if (device && device->GetDeviceKind() == Krd_ns::TBaseDevice::KindClone)
        if (Krd_ns::IBaseDevice* draft = DraftOf(device))
            device = draft;
    Hwinfo_ns::IHWInfoDB* db = FKR5App ? FKR5App->GetHWInfoDB() : nullptr;
    const auto text = [db](const char* key) {
        // Without the hardware data the key itself is shown, so the box is never empty.
        const QString name = QLatin1StringView(key);
        return db ? db->Translate(name) : name;
    };
    const auto show = [](const QString& message, const QString& letters = QStringLiteral("O")) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgTransferText, letters, message);
    };
    if (!ReadDeviceInfo(device, info)) {
        show(text("MSGID_DEVICEINFO_READ_FAILED"), QStringLiteral("A"));
        return false;
    }
    if (onlyRead)
        return true;
    const uint32_t version = FKR5App->GetAppVersion();
    // Compares the upper 16 bits, two version parts, and only for a firmware word whose lowest
    // byte is 0 or 1. A device word of 0x05020001 against a program version of 0x05030000 differs,
    // and the message gets 5 and 2.
    if ((info.FirmwareWord & 0xFF) <= 1 && (version >> 16) != (info.FirmwareWord >> 16)) {
        // Only told: the user may still send.
        if (info.FirmwareWord == 0)
            show(text("MSGID_FW_VERSION_NOTGIVEN"));
        else
            show(platform::WideFormat::sprintf(text("MSGID_FW_VERSION_MISMATCH"), int(info.FirmwareWord >> 24),
                                               int((info.FirmwareWord >> 16) & 0xFF)));
    }
    if (info.ControllerType == 0) {
        show(text("MSGID_LOGIC_CTRL_NOTREADY"));
        return false;
    }
    const uint32_t own = ControllerTypeOf(device);
    // The device's type has to be the project's own or one on its list of loadable types.
    if (info.ControllerType != own && !LoadableTypes(device).contains(info.ControllerType)) {
        show(platform::WideFormat::sprintf(text("MSGID_LOGIC_CTRL_MISMATCH"), int(own), int(info.ControllerType)));
        return false;
    }
    return true;
}

void TKRMainForm::TransferLoadToDeviceExecute()
{
    // One transfer at a time, as one file action: the client's waits and the progress window let
    // the user's clicks through, and a second transfer would take the link of the first.
    if (IsProgressRunning() || m_transferRunning || !FKR5App)
        return;
    // Declared before the scope below, so it is released last: no new transfer can start until the
    // connection of this one is closed.
    const TTransferRunning running(m_transferRunning);
    QBuffer configuration;
    QBuffer resources;
    configuration.open(QIODevice::ReadWrite);
    resources.open(QIODevice::ReadWrite);
    TQuorDeviceInfo info;
    Krd_ns::IBaseDevice* device = SelectedDeviceOrTell(FKR5App);
    if (!device)
        return;
    TQuorCommunicationClient* client = FKR5App->GetClient();
    Krd_ns::TKRProjectManager* manager = FKR5App->GetProjManager();
    Krd_ns::TKRProject* project = manager ? manager->GetActive() : nullptr;
    if (!client || !project)
        return;
    Quorinfo_ns::TFunctionProf prof(u"TKRMainForm::TransferLoadToDeviceExecute");
    TTransferScope scope(this, client);
    TWaitCursor wait;
    // Both parts are put together in memory before a device is chosen, so a project that cannot be
    // sent is found out without touching the network.
    scope.BeginProgress(QStringLiteral("Prepare device config"));
    // The progress has to end before its result is shown, as the window would otherwise still be
    // counted as running. A set runner replaces the modal loop here too.
    const auto showWhy = [&] {
        // The progress's own messages tell the user why nothing can be sent.
        scope.EndProgress();
        if (!m_progressDlg)
            return;
        if (ModalRunner)
            m_progressDlg->ModalRunner = ModalRunner;
        m_progressDlg->ShowResult(kViewMessages);
    };
    if (!device->GetConfiguration(&configuration, &ConfigurationProgress, this)) {
        showWhy();
        return;
    }
    prof.Step(u"GetConfiguration()");
    Krd_ns::IExtraData* extra = project->GetExtraData();
    Krd_ns::IKRFileManager* files = extra ? extra->GetFileManager() : nullptr;
    if (!files || !files->WriteContainer(nullptr, &resources)) {
        showWhy();
        return;
    }
    prof.Step(u"WriteContainer()");
    scope.EndProgress();
    // Set before the connection is opened; the scope puts the maintenance category back
    // afterwards.
    client->SetConnectionCategory(ccConfig);
    if (!SelectDestinationDevice(QStringLiteral("Select destination device")))
        return;
    if (!CheckDevice(device, false, info))
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The device's own identity, from its broadcast record when it sends one.
    uint8_t deviceKind = device->GetDeviceKind();
    const QString projectID =
        project->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString());
    const uint32_t projectDeviceID = DeviceIDOf(device);
    // Starts out as the project's values, so a device that sends no record compares as equal and
    // no question comes up for it.
    QString deviceProjectID = projectID;
    uint32_t deviceID = projectDeviceID;
    Kestralib_ns::TUDPMsgV6 record;
    if (client->RequestDeviceRecordV6(record))
        if (Kestralib_ns::IBCDevice* announced = record.GetBCDevice()) {
            deviceID = announced->GetDID();
            deviceProjectID = announced->GetPIDText();
            deviceKind = KindOfBroadcastType(uint32_t(announced->GetDeviceType()));
        }
    // The selected device is compared by its draft's kind when it is a clone, in the same way as
    // in CheckDevice.
    uint8_t projectKind = device->GetDeviceKind();
    if (projectKind == Krd_ns::TBaseDevice::KindClone)
        if (Krd_ns::IBaseDevice* draft = DraftOf(device))
            projectKind = draft->GetDeviceKind();
    if (deviceKind != projectKind) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgDeviceTypesDiffer, QStringLiteral("O"));
        return;
    }
    // Collects the differences into one question. Equal IDs leave it empty, and then nothing is
    // asked; otherwise only a Yes goes on.
    QString question;
    if (projectID != deviceProjectID)
        question += platform::WideFormat::sprintf(u"Project ID in Korrin is %s, project ID in device is %s.\n",
                                                  projectID, deviceProjectID);
    if (projectDeviceID != deviceID)
        question += platform::WideFormat::sprintf(u"Device ID in Korrin is %d, device ID in device is %d.\n",
                                                  int(projectDeviceID), int(deviceID));
    if (!question.isEmpty() &&
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgSaveToDevice, QStringLiteral("YN"),
                                                question + QStringLiteral("\nSave data to device?")) != kResultYes)
        return;

    // The client's byte count starts at zero for this transfer, so the progress does not go on
    // from an earlier one.
    client->BytesSum = 0;
    scope.BeginProgress(QStringLiteral("Sending Data to Device"));
    uint32_t result = 0;
    // The number of bytes above the device's limit, which is also what the message names: 70000
    // bytes against a limit of 65536 give 4464.
    const qint64 excess =
        configuration.size() - qint64(device->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_DEVICE_CONFIG_SIZE"),
                                                                 nullptr, 0));
    if (configuration.size() == 0) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgNoConfiguration, QStringLiteral("O"));
    } else if (excess > 0) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgConfigurationTooLarge, QStringLiteral("O"), int(excess));
    } else {
        const uint32_t containerVersion = files->AsKRO()->AsPropertyManager()->GetPropUInt32(
            QStringLiteral("ContainerVersion"));
        // The resources are sent only when the device holds another version of them than the
        // project, which saves the longer part of the transfer when nothing changed there.
        if (uint32_t(info.ContainerVersion) != containerVersion) {
            result = client->SendFile(resources, kResourceFile);
            prof.Step(u"SendFile(/config/data)");
        }
        // The configuration goes last and only after the resources arrived, so a device never gets
        // a configuration whose resources failed to come.
        if (result == 0) {
            result = client->SendFile(configuration, kConfigFile);
            prof.Step(u"SendFile(#Config)");
        }
    }
    // Ended before the error box, which would otherwise stand behind the progress window.
    scope.EndProgress();
    if (result != 0)
        Quorinfo_ns::QuorInfo().ShowMsg(result, client->ErrorMsg, QString());
}

void TKRMainForm::TransferLoadFromDeviceExecute()
{
    if (IsProgressRunning() || m_transferRunning || !FKR5App)
        return;
    const TTransferRunning running(m_transferRunning);
    TQuorDeviceInfo info;
    Krd_ns::IBaseDevice* device = SelectedDeviceOrTell(FKR5App);
    if (!device)
        return;
    TQuorCommunicationClient* client = FKR5App->GetClient();
    Krd_ns::TKRProjectManager* manager = FKR5App->GetProjManager();
    if (!client || !manager)
        return;
    TTransferScope scope(this, client);
    // Reading back replaces the project's device, so it needs a Yes before anything is opened. A
    // refusal still runs the scope's closing.
    if (Quorinfo_ns::QuorInfo().ShowMessageById(kMsgReadBackWarning, QStringLiteral("YNT9")) != kResultYes)
        return;
    client->SetConnectionCategory(ccConfig);
    if (!SelectDestinationDevice(QStringLiteral("Select source device")))
        return;
    // With onlyRead set the versions and types are not compared; the call proves that the device
    // answers.
    if (!CheckDevice(device, true, info))
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TWaitCursor wait;
    client->BytesSum = 0;
    scope.BeginProgress(QStringLiteral("Reading Data from Device"));
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // What the device holds was sent within the device's limit; more is no configuration of ours.
    const qint64 limit =
        qint64(device->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_DEVICE_CONFIG_SIZE"), nullptr, 0));
    // A limit of zero or below is passed on as -1 instead, so that a device without the constant
    // is not read with a limit of nothing.
    const uint32_t result = client->ReadFile(stream, kConfigFile, limit > 0 ? limit : -1);
    scope.EndProgress();
    if (result != 0) {
        Quorinfo_ns::QuorInfo().ShowMsg(result, client->ErrorMsg, QString());
        return;
    }
    // At least six hexadecimal digits, filled with zeros: the serial number 0x1a2b gives "net:
    // MAC: 001a2b". It is handed on as the name of the source.
    const QString source = QString::asprintf("net: MAC: %06x", client->SerialNr);
    platform::MsgTarget* appWindow = FKR5App->GetHandle();
    // The views let go of the project before the device changes and take it again after, also
    // when the device is not replaced: the change nesting stays balanced.
    struct TChangeBracket
    {
        platform::MsgTarget* window;
        ~TChangeBracket()
        {
            if (window)
                window->send(kMsgProjectChangeCtrl, 3, 0);
        }
    } bracket{appWindow};
    // The bracket exists before code 1 is sent, so code 3 follows on every way out. It is
    // destroyed before the transfer scope, so the views are back while the connection is being
    // closed.
    if (appWindow)
        appWindow->send(kMsgProjectChangeCtrl, 1, 0);
    // The device holds what "Load to Device" sent, written with options 06 whatever the version
    // in its headers: it is read with them, not with the export files' wide texts (0x40).
    manager->ReplaceDevice(stream, device, true, source, true);
}

void TKRMainForm::DCCProgress(TQuorCommunicationClient*, int bytes, int, int bytesTotal)
{
    // The order differs: LoadProgress takes the total first and the position second. The source is
    // null, as no filter takes part in a transfer.
    LoadProgress(nullptr, bytesTotal, bytes);
}

void TKRMainForm::AutoSaveTimer()
{
    // Stopped while the save runs, so the next interval counts from its end and a slow save is
    // never overtaken by the next one.
    m_autoSave->stop();
    IKRConfig* config = FKR5App ? FKR5App->GetConfig() : nullptr;
    Bo_ns::TQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    if (!settings || !manager)
        return;
    Bo_ns::TQuorPropertyData mode;
    const int autoSave = settings->GetPropertyValue(QStringLiteral("AutoSave"), mode) ? int(mode) : 0;
    // Skipped for another file kind, in the restricted mode and while a progress runs, because the
    // project may then be half read or half written. The timer still starts again for the next
    // try.
    if (manager->GetProjectFileKind() == kKindPMX && !manager->IsRestrictedMode() && !IsProgressRunning())
        manager->AutoSave(quint8(autoSave));
    if (autoSave != 0)
        m_autoSave->start();
}

void TKRMainForm::HelpAboutExecute()
{
    // Lives on this stack and is gone when the dialog closes. A set runner gets it in place of
    // exec(), which would wait for a user.
    TWizAboutFrm about(this, ApplicationTitle());
    if (ModalRunner)
        ModalRunner(about);
    else
        about.exec();
}

namespace {

// A tool form of the program by its class name, or none.
QWidget* FindToolForm(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1StringView(name))
            return w;
    return nullptr;
}

void ShowToolFormRestored(QWidget* form)
{
    // show() alone would leave a minimised form in the task bar. raise() then brings a form that
    // was already open to the front.
    if (form->isMinimized())
        form->showNormal();
    else
        form->show();
    form->raise();
}

Bo_ns::TQuorPropertyManager* PropertiesOf(Krd_ns::IBaseDevice* device)
{
    Krd_ns::IKRObject* object = device ? device->AsKRO() : nullptr;
    return object ? object->AsPropertyManager() : nullptr;
}

// A network device that still runs in the guided set-up.
bool IsWizardDevice(Krd_ns::IBaseDevice* device)
{
    // WizType 1 and the other values above 0 all count here, unlike in IsWizType1, which asks for
    // the first type only.
    Bo_ns::TQuorPropertyManager* properties = PropertiesOf(device);
    return properties && device->GetDeviceKind() == kDeviceKindWithFitting &&
           properties->GetPropUInt8(QStringLiteral("WizType")) != 0;
}

} // namespace

void TKRMainForm::KRMainActionListUpdate()
{
    // Until the application has a project manager the actions stay as BuildForm left them.
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    if (!manager)
        return;
    // This runs whenever the loop waits: the actions are looked up among the form's own children
    // only, not through every frame and form below it.
    const auto action = [this](const char* name) {
        // The result is used without a test, so the names below have to be in BuildForm's list.
        return findChild<QAction*>(QLatin1StringView(name), Qt::FindDirectChildrenOnly);
    };
    const bool restricted = manager->IsRestrictedMode();
    for (const char* name : {"FileNew", "FileOpen", "FileSave", "FileSaveAs", "FileSaveCopyAs"})
        action(name)->setEnabled(!restricted);

    Krd_ns::IBaseDevice* device = FKR5App->GetSelectedDevice();
    // Sending needs a selected device whose fitting state is 4, outside the restricted mode;
    // reading back has neither condition, as the user is told when no device is selected.
    const bool ready = device && device->GetFittingState(0) == 4 && !restricted;
    TQuorCommunicationClient* client = FKR5App->GetClient();
    // A transfer of this window's, from its first question on, holds both transfer actions.
    const bool busy = m_transferRunning || IsProgressRunning();
    // The client can be transferring for somebody else, which blocks sending although this
    // window's own flag is not set.
    const bool transferring = client && client->TransferActive();
    action("TransferLoadToDevice")->setEnabled(ready && !transferring && !busy);

    const bool network = device && device->GetDeviceKind() == kDeviceKindWithFitting;
    action("ExportIDsActn")->setEnabled(network);
    action("FittingReportActn")->setEnabled(network);

    QAction* fromDevice = action("TransferLoadFromDevice");
    // Gives the action back its state after BeginProgress switched it off.
    fromDevice->setEnabled(!busy);
    fromDevice->setVisible(true);

    // The device edition works without these views, whatever the start-up showed.
    for (const char* name : {"ShowLogicSources", "ShowAudioSources", "ShowPotSources", "ShowKeyFunctions",
                             "LogicWatches", "GLProtoAction", "FittingReportActn", "ShowLogicIDs", "ShowXML"})
        action(name)->setVisible(false);
    actnStartWizardModeUpdate();
}

void TKRMainForm::actnStartWizardModeUpdate()
{
    findChild<QAction*>(QStringLiteral("actnStartWizardMode"), Qt::FindDirectChildrenOnly)
        ->setEnabled(FKR5App && IsWizardDevice(FKR5App->GetSelectedDevice()));
}

void TKRMainForm::actnStartWizardModeExecute()
{
    Krd_ns::IBaseDevice* device = FKR5App ? FKR5App->GetSelectedDevice() : nullptr;
    // Tested again although the action is disabled for other devices, since the selection can
    // change between two idle updates.
    if (!IsWizardDevice(device))
        return;
    // The views let go of the device while it leaves the guided set-up, and take it again after,
    // also when the change fails.
    struct TAround
    {
        platform::MsgTarget* window;
        ~TAround()
        {
            // Code 3 on the way out, paired with the code 1 sent right after this object is made.
            if (window)
                window->send(kMsgProjectChangeCtrl, 3, 0);
        }
    } around{FKR5App->GetHandle()};
    if (around.window)
        around.window->send(kMsgProjectChangeCtrl, 1, 0);
    // A value of 0 ends the guided set-up: IsWizardDevice is false from now on, and the next idle
    // update disables the action.
    PropertiesOf(device)->SetPropValue(u"WizType", quint8(0));
}

// Called by the undo manager for each of its notices, and with code 0 by ProjectChange. First the
// window's own display and forms follow the notice, then the application passes it on to the
// controllers.
void TKRMainForm::UpdateUndoAction(Bo_ns::IUndoManager* manager, const QString& text, uint16_t notification)
{
    if (!manager)
        return;
    // The last step gives the caption and Ctrl+Z; without a step the text says so and the action
    // is disabled. The menu item follows through its link.
    const auto display = [this, manager] {
        QAction* undo = Action(QStringLiteral("ActnUndo"));
        if (auto* step = dynamic_cast<Bo_ns::TUndoStep*>(manager->GetLastStep())) {
            undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
            undo->setText(QStringLiteral("Undo: ") + step->GetCaption());
            undo->setEnabled(true);
        } else {
            undo->setText(QStringLiteral("Undo: (not available)"));
            undo->setEnabled(false);
        }
    };
    switch (notification) {
    case 0:
    case Bo_ns::uecStepKept:
    case Bo_ns::uecDeleteEnded:
        // Only a step that was kept is a new change. The end of a deletion and the plain refresh
        // with code 0 update the text without marking the project.
        if (notification == Bo_ns::uecStepKept)
            if (Krd_ns::TKRProjectManager* projects = FKR5App ? FKR5App->GetProjManager() : nullptr)
                projects->SetModified();
        display();
        break;
    case Bo_ns::uecRanThrough:
        InitNoneControllerGUIControls();
        display();
        break;
    case Bo_ns::uecFailed:
        Quorinfo_ns::QuorInfo().ShowMsg(kMsgInformation, QStringLiteral("Undo operation failed for:\n") + text,
                                        QStringLiteral("O"));
        InitNoneControllerGUIControls();
        break;
    // Before objects are written back, the source windows let go of their targets; when the undo
    // is through or failed, InitNoneControllerGUIControls follows.
    case Bo_ns::uecUndoStarts:
    case Bo_ns::uecRollbackStarts:
        DeinitNoneControllerGUIControls();
        break;
    default:
        break;
    }
    // Last, the application: its controllers let go of what they list while an undo writes
    // objects back in place, and list them afresh when it is through.
    if (notification != 0 && FKR5App) {
        // Cleared before the broadcast. While it runs, WndProc only raises the flag for a
        // navigation message, and the frame is shown once afterwards, however many messages came.
        m_navigationPending = false;
        FKR5App->BroadcastHibernation(quintptr(manager), notification);
        if (m_navigationPending) {
            m_navigationPending = false;
            // A wake-up that gives the tree back the object whose frame is shown changes nothing.
            IQuorAppNavigate* navigate = FKR5App->GetAppNavigate();
            Bo_ns::IBlockObject* object =
                navigate ? navigate->GetNavigatedObject(IQuorAppNavigate::kCategoryProject, false, false) : nullptr;
            // The same object that is already on show needs no new frame, only fresh fitting bars.
            // ShowFrame would disable and enable the frame again and lose what its controllers
            // have just restored.
            if (ActiveFrame && object && m_shownObject && m_shownObject->Get() == object)
                UpdateFittingBars();
            else
                ShowNavigationObject();
        }
    }
}

void TKRMainForm::ShowNavigationObject()
{
    IQuorAppNavigate* navigate = FKR5App ? FKR5App->GetAppNavigate() : nullptr;
    Bo_ns::IBlockObject* object =
        navigate ? navigate->GetNavigatedObject(IQuorAppNavigate::kCategoryProject, false, false) : nullptr;
    // Before the frame is switched and independent of it, so the bars follow the selected device
    // even when the active frame refuses to be left.
    UpdateFittingBars();
    ShowFrame(object);
}

// Replaces the recent files behind the given separator. The entries from the last call are removed
// up to and including the closing separator, which marks where they end, so other items behind it
// stay.
void TKRMainForm::RebuildLRUMenu(QAction* item)
{
    auto* parent = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
    if (!parent)
        return;
    // The position right after the anchor. Entries are removed at this same index again and again,
    // as the rest moves up each time.
    const qsizetype start = parent->actions().indexOf(item) + 1;
    if (m_lruCloser) {
        // Taken off the menu at once, freed later: an entry may be the one whose click runs now.
        while (start < parent->actions().size()) {
            QAction* old = parent->actions().at(start);
            parent->removeAction(old);
            old->deleteLater();
            if (old == m_lruCloser)
                break;
        }
        m_lruCloser = nullptr;
    }
    // The list only pointed at the entries removed above, so it has to be emptied before the early
    // return below.
    m_recentEntries.clear();
    IKRConfig* config = FKR5App ? FKR5App->GetConfig() : nullptr;
    Bo_ns::TQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    Bo_ns::TQuorPropertyData shown;
    if (!settings || !settings->GetPropertyValue(QStringLiteral("LRUFileList"), shown) || int(shown) == 0)
        return;

    QWidget* dummy = Component(QStringLiteral("Dummy"));
    if (!dummy) {
        dummy = NamedPanel(this, "Dummy");
        dummy->hide();
    }
    const QFontMetrics metrics(dummy->font());
    // Null when the anchor is the last item; insertAction then appends. Inserting before one fixed
    // action keeps the files in their order.
    QAction* before = start < parent->actions().size() ? parent->actions().at(start) : nullptr;
    const QStringList files = config->GetRecentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        // The number starts at 1 and is the access key: the newest file reads "&1" and its path.
        // Shortening happens in the middle, so number and file name stay readable within 200
        // pixels.
        const QString caption = QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]);
        auto* entry = new QAction(metrics.elidedText(caption, Qt::ElideMiddle, kRecentFileWidth), parent);
        entry->setObjectName(QStringLiteral("LRUEntry%1").arg(i));
        entry->setStatusTip(files[i]);
        entry->setToolTip(files[i]);
        connect(entry, &QAction::triggered, this, [this, entry] { LRUListClick(entry); });
        parent->insertAction(before, entry);
        m_recentEntries << entry;
    }
    // Ends the block of files and is the mark by which the next call knows where to stop.
    m_lruCloser = new QAction(parent);
    m_lruCloser->setSeparator(true);
    parent->insertAction(before, m_lruCloser);
}

// Returns 0 after the settings were accepted, and -1 when there is no dialog. Otherwise it is the
// dialog's result less one, so a rejected dialog, which gives 0, also returns -1.
int32_t TKRMainForm::OpenOptionsPage(int page)
{
    auto* dialog = qobject_cast<QDialog*>(FindToolForm("TConfigDlg"));
    if (!dialog)
        return -1;
    // A page number outside the range opens the first page.
    if (auto* pages = dialog->findChild<QTabWidget*>())
        pages->setCurrentIndex(page >= 0 && page < pages->count() ? page : 0);
    const int result = ModalRunner ? ModalRunner(*dialog) : dialog->exec();
    if (result != QDialog::Accepted)
        return result - 1;
    // Written first and then applied, so that the store already holds the new values when the
    // views are rebuilt with them.
    if (IKRConfig* config = FKR5App ? FKR5App->GetConfig() : nullptr)
        config->Save();
    OnOptionsChanged(nullptr);
    return 0;
}

void TKRMainForm::OptionsConfigurationExecute()
{
    OpenOptionsPage(0);
}

Krd_ns::IKRProject* TKRMainForm::ActiveProject() const
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    return manager ? manager->GetActive() : nullptr;
}

TTickStatsFrm* TKRMainForm::GetTickStats() const
{
    return m_tickStats.data();
}

void TKRMainForm::ActnStatsExecute()
{
    // Made on first use and kept; a window of its own, owned by the main window.
    if (!m_tickStats) {
        m_tickStats = new TTickStatsFrm(this);
        // Over the main window and wholly on its screen: placed by the window manager it could
        // open in a corner, past the screen's edge.
        m_tickStats->move(PlaceOverOwner(m_tickStats, m_tickStats->frameGeometry().size()));
    }
    // Set at each call, as the form is kept and the project may have changed since it was made.
    m_tickStats->SetProject(ActiveProject());
    ShowToolFormRestored(m_tickStats);
}

void TKRMainForm::ViewMaintenanceExecute()
{
    // Only the user's own server, on the endpoint the communication client reaches it on; the
    // request does not wait for the window to come up.
    const QString endpoint = QString::fromLatin1(Kestra_tlb::kEndpoint);
    if (!Kestra_wm::PostShowMainWindow(endpoint))
        Quorapp::internal::Trace(kTraceMaintenance, u"BringKestra to top : no server answers on \"%s\"", endpoint);
}

void TKRMainForm::ShowXMLExecute()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    Krd_ns::TKRProject* project = manager ? manager->GetActive() : nullptr;
    if (project) {
        // The devices are brought up to date and the purpose is set before the view is refreshed,
        // since the refresh below builds the XML from the project.
        project->PrepareFittingDevices();
        *project->GetIOPurpose() = Krd_ns::ioPurposeXMLExport;
    }
    if (!m_xmlViewFrm)
        m_xmlViewFrm = new TXMLViewFrm(this);
    m_xmlViewFrm->SetObject(project ? project->AsKRO()->AsBO() : nullptr);
    m_xmlViewFrm->show();
    // Goes through the view's own action, so it fills itself in the same way as when the user asks
    // for a refresh.
    m_xmlViewFrm->RefreshXMLAction->trigger();
    if (m_xmlViewFrm->isMinimized())
        m_xmlViewFrm->showNormal();
}

void TKRMainForm::LogicWatchesExecute()
{
    // Made at the first use and kept. PreProjectChange closes it, ProjectChange hands it the new
    // project, and StopKorrin deletes it.
    if (!LogicFrm)
        LogicFrm = new TLogicFrm(this);
    LogicFrm->show();
}

void TKRMainForm::Action1Execute()
{
    if (!m_validationForm)
        m_validationForm = new TValidationForm(this);
    m_validationForm->show();
}

void TKRMainForm::FileExitExecute()
{
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    // Leads through closeEvent, so the question about unsaved changes is asked there and not here.
    close();
}

// ---- device files, ID lists and the logic space ------------------------------------------------

namespace {

// The device of an object: the object itself or the first of its parents that is a device.
Krd_ns::IBaseDevice* DeviceOfObject(Bo_ns::IBlockObject* object)
{
    // The object may itself be a device, in which case its own interface is taken; otherwise its
    // data object names the device. Null and objects of other types give null.
    if (auto* device = dynamic_cast<Krd_ns::IBaseDevice*>(object))
        return device;
    auto* data = dynamic_cast<Krd_ns::IKRObject*>(object);
    return data ? data->GetDevice() : nullptr;
}

QString DeviceName(Krd_ns::IBaseDevice* device)
{
    // Without a label the name is empty, and the save dialog then opens without a proposal.
    Bo_ns::TBVarString2* label = device ? device->AsKRO()->GetLabelValue() : nullptr;
    return label ? label->GetText() : QString();
}

// The dialog kind that reads a device file back over a device of the kind; 0 for none.
int ReplaceDialogKind(Krd_ns::IBaseDevice* device)
{
    // Left is the device's kind, right the index into the file kind tables: a device of kind 7
    // reads files of entry 23. The answer 0 makes FileReplaceDeviceExecute stop before a dialog
    // opens.
    switch (device->GetDeviceKind()) {
    case 2: return 3;
    case 3: return 5;
    case 7: return 23;
    default: return 0;
    }
}

// Sets the project's loading switch for a TFT import and clears it on every way out.
class TLoadingSwitch
{
public:
    // A project without a register, or no project at all, makes the object do nothing at both
    // ends.
    explicit TLoadingSwitch(Krd_ns::IKRProject* project) : m_register(project ? project->AsIR() : nullptr)
    {
        if (m_register)
            m_register->SetNoIDCheck(true);
    }
    ~TLoadingSwitch()
    {
        if (m_register)
            m_register->SetNoIDCheck(false);
    }
    TLoadingSwitch(const TLoadingSwitch&) = delete;
    TLoadingSwitch& operator=(const TLoadingSwitch&) = delete;

private:
    Bo_ns::IItemRegister* m_register;
};

} // namespace

Krd_ns::IBaseDevice* TKRMainForm::SelectedExportDevice() const
{
    // Goes by the tree's selection rather than by the selected device, so an object inside a
    // device is enough to export that device.
    return DeviceOfObject(FKR5App ? FKR5App->GetProjectTreeSelection(false) : nullptr);
}

void TKRMainForm::FileExportDeviceExecute()
{
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    Krd_ns::IBaseDevice* device = SelectedExportDevice();
    if (!manager || !device)
        return;
    // The kind of file follows from the device, and its label is the proposed name.
    PrepareFileDialog(m_saveDialog, Krd_ns::TKRProjectManager::GetDeviceExportKind(device), DeviceName(device));
    if (!RunFileDialog(m_saveDialog))
        return;
    if (!manager->ExportDevice(device, m_saveDialog.FileName))
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgWriteFailed, QStringLiteral("O"));
}

void TKRMainForm::FileReplaceDeviceExecute()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    Krd_ns::IBaseDevice* device = SelectedExportDevice();
    if (!manager || !device)
        return;
    const int kind = ReplaceDialogKind(device);
    if (kind == 0)
        return;
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    {
        TWaitCursor wait;
        m_openDialog.Filter = QString::fromUtf16(QuorFileKindFilters[size_t(kind)]);
        m_openDialog.DefaultExt = QString::fromUtf16(QuorFileKindExtensions[size_t(kind)]);
        // A pattern such as "*.qtx" stands in for a name, as no file is proposed for reading.
        // PrepareFileDialog is not used here for that reason.
        m_openDialog.FileName = QLatin1Char('*') + m_openDialog.DefaultExt;
        m_openDialog.FilterIndex = 1;
    }
    if (!RunFileDialog(m_openDialog))
        return;
    // The project manager and the log tell about a failed import. The device takes the read
    // device's data in its place: the tree, rebuilt, selects it.
    const bool replaced = manager->ImportDevice(device, m_openDialog.FileName);
    if (TreeFrame) {
        // The tree is rebuilt also after a failure; only a device that was really replaced is
        // selected in it again.
        TreeFrame->ProjectChange(false);
        if (replaced)
            TreeFrame->SelectTreeObject(device->AsKRO()->AsBO());
    }
}

void TKRMainForm::FileTFTExportExecute()
{
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    Krd_ns::IBaseDevice* device = SelectedExportDevice();
    if (!device)
        return;
    PrepareFileDialog(m_saveDialog, kKindQTX, DeviceName(device));
    if (!RunFileDialog(m_saveDialog))
        return;
    Krd_ns::TTFTImportExportControl control;
    // Gives null when no export data can be made for the device; the user then gets the same
    // message as for data that could not be collected.
    const std::unique_ptr<Krd_ns::TTFTExportData> data = Krd_ns::TTFTExportData::Create(device);
    // A file that cannot be written is told by the export data itself, once.
    if (!data || !data->Collect(&control))
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgWriteFailed, QStringLiteral("O"));
    else
        data->SaveToFile(m_saveDialog.FileName);
}

void TKRMainForm::FileTFTImportExecute()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    Krd_ns::IBaseDevice* device = SelectedExportDevice();
    if (!manager || !device)
        return;
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    {
        TWaitCursor wait;
        m_openDialog.Filter = QString::fromUtf16(QuorFileKindFilters[size_t(kKindQTX)]);
        m_openDialog.DefaultExt = QStringLiteral(".qtx");
        m_openDialog.FileName = QStringLiteral("*.qtx");
        m_openDialog.FilterIndex = 1;
    }
    if (!RunFileDialog(m_openDialog))
        return;
    const QString fileName = m_openDialog.FileName;
    TProgressScope progress(this, QStringLiteral("Import TFT Config \"%1\"").arg(QFileInfo(fileName).fileName()));
    // Switched on before the file is read and off again before the progress scope ends, as the
    // later object is destroyed first.
    TLoadingSwitch loading(FKR5App->GetActiveProject());
    Krd_ns::TTFTImportExportControl control;
    const std::unique_ptr<Krd_ns::TTFTExportData> data = Krd_ns::TTFTExportData::Create(device);
    // The import and the progress window tell about a failure. Every element of the file is
    // entered first: the import brings only what the control holds.
    if (data && data->LoadFromFile(fileName)) {
        data->FillImportElements(0, &control);
        manager->ImportTFTData(control, *data);
    }
}

void TKRMainForm::ExportIDsActnExecute()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    if (!manager)
        return;
    PrepareFileDialog(m_saveDialog, kKindQPX, QStringLiteral("Export"));
    if (!RunFileDialog(m_saveDialog))
        return;
    bool written = false;
    // The dialog's filter decides what is written: the first the IDs, the second the global
    // logics. Other numbers, among them the 0 for an unknown filter, end with a message and write
    // nothing.
    switch (m_saveDialog.FilterIndex) {
    case 1: written = manager->ExportIDs(m_saveDialog.FileName); break;
    case 2: written = manager->ExportGlobalLogics(m_saveDialog.FileName); break;
    default: Quorinfo_ns::QuorInfo().ShowMessageById(kMsgNoExportType, QStringLiteral("O")); return;
    }
    if (!written)
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgWriteFailed, QStringLiteral("O"));
}

// The steps shared by the stand-alone exports: choose the device and the file, then let the writer
// do the work. The writer answers false for a failure, and the message is shown here once.
void TKRMainForm::ExportAsNewProject(const std::function<bool(Krd_ns::IBaseDevice*, const QString&)>& writer)
{
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    Krd_ns::IBaseDevice* device = SelectedExportDevice();
    if (!device)
        return;
    PrepareFileDialog(m_saveDialog, kKindDVB, DeviceName(device));
    if (!RunFileDialog(m_saveDialog))
        return;
    if (!writer(device, m_saveDialog.FileName))
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgWriteFailed, QStringLiteral("O"));
}

void TKRMainForm::FileExportKVConfigExecute()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    // The manager is captured as a pointer; that is enough, as the function is called before this
    // method returns.
    if (manager)
        ExportAsNewProject([manager](Krd_ns::IBaseDevice* device, const QString& fileName) {
            return manager->ExportKVConfig(device, fileName);
        });
}

void TKRMainForm::FileExportMZConfigExecute()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    if (manager)
        ExportAsNewProject([manager](Krd_ns::IBaseDevice* device, const QString& fileName) {
            // The one difference to the KV export is the manager's method.
            return manager->ExportKVConfigOfDevice(device, fileName);
        });
}

void TKRMainForm::FileExportPlemoraExecute()
{
    // The guided set-up reads the same stand-alone project as the KV configuration.
    FileExportKVConfigExecute();
}

void TKRMainForm::FileExportDoubleLogicsExecute()
{
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    Krd_ns::IBaseDevice* device = SelectedExportDevice();
    if (!device)
        return;
    QString fileName;
    // The device writes the report and fills in its name. False means that there is no report to
    // open.
    if (!device->DeduplicateLogicIDs(false, fileName))
        return;
    // The desktop's handler for text files opens the report; no shell is involved.
    if (TextFileOpener)
        TextFileOpener(fileName);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void TKRMainForm::CompressLogicSpaceExecute()
{
    if (Quorinfo_ns::QuorInfo().ShowMessageById(kMsgCompressWarning, QStringLiteral("YN")) != kResultYes)
        return;
    Krd_ns::IBaseDevice* device = SelectedExportDevice();
    // Stays as the result when no device is selected, so the closing box has a text in every case.
    QString text = QStringLiteral("no device selected!");
    if (device) {
        // The device counts the first range of every walk although it never moves: the ranges
        // whose base changed are what the user is told about.
        std::map<Krd_ns::ILogicProviderID*, quint16> bases;
        auto* space = dynamic_cast<Krd_ns::IAllocProvider*>(device);
        if (space)
            for (Krd_ns::ILogicProviderID* range : space->GetAllocatedLogicRanges())
                bases.emplace(range, range->GetBase());
        qint32 moved = device->CompressLogicIDs(1);
        // Counts the bases that differ now: 100, 200 and 300 that became 100, 180 and 260 give 2.
        // Results of 0 and below are kept, because a negative one stands for a range that could
        // not be moved.
        if (space && moved > 0)
            moved = qint32(std::count_if(bases.begin(), bases.end(), [](const auto& entry) {
                return entry.first->GetBase() != entry.second;
            }));
        const QString name = DeviceName(device);
        if (moved > 0)
            text = platform::WideFormat::sprintf(u"Moved %d logic base address(es) in device %s", moved, name);
        else if (moved == 0)
            text = QStringLiteral("No Data was changed.");
        else
            text = platform::WideFormat::sprintf(u"At least one Logic base addr is invalid and could not be moved. "
                                                 u"Maybe more space is needed in device %s",
                                                 name);
    }
    Quorinfo_ns::QuorInfo().ShowMessageById(kMsgCompressResult, QStringLiteral("O"), text);
}

void TKRMainForm::StartFrameTestsExecute()
{
    if (!ActiveFrame)
        return;
    // Works on the frame now on show, so without one there is nothing to test. The undo recorder
    // may be null.
    TFrameTester tester(ActiveFrame, FKR5App ? FKR5App->GetUndoRecorder() : nullptr);
    if (FrameTesterWait)
        tester.Wait = FrameTesterWait;
    tester.Run();
}

void TKRMainForm::ShowLogicSourcesExecute()
{
    if (TQuorLogicSources* form = TQuorLogicSources::Instance())
        form->ShowRestored();
}

TEditorHostForm* TKRMainForm::ShowEditorHost(const QString& frameClass)
{
    // Registers before it asks, so the first call already finds the five editor classes. An
    // unknown class name ends with null.
    RegisterEditorFrames();
    TEditorHostForm* host = m_editorHosts.value(frameClass);
    if (!host) {
        if (!TFrameRegistry::IsRegistered(frameClass))
            return nullptr;
        host = new TEditorHostForm(frameClass, this);
        // A host without its frame is deleted and not kept, so the next call tries again instead
        // of showing an empty window.
        if (!host->Frame()) {
            delete host;
            return nullptr;
        }
        m_editorHosts.insert(frameClass, host);
    }
    host->ShowRestored();
    return host;
}

TEditorHostForm* TKRMainForm::EditorHost(const QString& frameClass) const
{
    // Null for a class whose window was never opened, and also for one that has been deleted
    // since.
    return m_editorHosts.value(frameClass);
}

void TKRMainForm::ShowAudioSourcesExecute()
{
    if (TQuorAudioSources* form = TQuorAudioSources::Instance())
        form->ShowRestored();
}

void TKRMainForm::ShowPotSourcesExecute()
{
    if (TQuorPotSourceFrm* form = TQuorPotSourceFrm::Instance())
        form->ShowRestored();
}

void TKRMainForm::ShowKeyFunctionsExecute()
{
    if (TQuorFctForm* form = TQuorFctForm::Instance())
        form->show();
}

void TKRMainForm::ShowLogicIDsExecute()
{
    QWidget* form = FindToolForm("TLogicIDsViewFrm");
    if (!form)
        return;
    // Shown before the refresh and then brought to the front; the form may have been minimised.
    form->show();
    if (auto* refresh = form->findChild<QAction*>(QStringLiteral("RefreshActn")))
        refresh->trigger();
    ShowToolFormRestored(form);
}

void TKRMainForm::FittingReportActnExecute()
{
    Krd_ns::IBaseDevice* device = FKR5App ? FKR5App->GetSelectedDevice() : nullptr;
    const int kind = device ? device->GetDeviceKind() : 0;
    // The report exists for kinds 2, 3 and 7. A missing device counts as 0 and ends here as well.
    if (kind != 2 && kind != 3 && kind != kDeviceKindWithFitting)
        return;
    if (QWidget* form = FindToolForm("TFittingForm")) {
        ShowToolFormRestored(form);
        if (auto* fitting = qobject_cast<TFittingForm*>(form))
            fitting->Frame()->ShowDeviceFitting(device);
    }
}

void TKRMainForm::ActnGraphVizExecute()
{
    if (ActiveFrame)
        ActiveFrame->CanLeave();
    Krd_ns::IBaseDevice* device = nullptr;
    // Climbs from the tree's selected object to the nearest device; the loop ends as soon as one
    // is found.
    for (Bo_ns::IBlockObject* o = FKR5App ? FKR5App->GetProjectTreeSelection(true) : nullptr; o && !device;
         o = o->GetParent())
        device = dynamic_cast<Krd_ns::IBaseDevice*>(o);
    if (!device)
        return;
    // Fitted afresh first, so that the chart shows the device as it is now.
    device->UpdateHWFitting(true);
    // The fitter writes the chart into its own private folder and hands it to "dot" there; where
    // no program shows it, the user is told where it lies.
    Hwinfo_ns::THWFitter::SetChartNotShown([](const QString& file, bool picture) {
        const QString where = QDir::toNativeSeparators(file);
        Quorinfo_ns::QuorInfo().ShowMessageById(
            kMsgInformationText, QStringLiteral("O"),
            picture ? QStringLiteral("No program here shows the device's network view. It is in:\n\n%1").arg(where)
                    : QStringLiteral("The device's network view needs Graphviz \"dot\", which is not installed. "
                                     "The view's description is in:\n\n%1").arg(where));
    });
    if (Hwinfo_ns::IHWFitter* fitter = device->GetCurrentFitter())
        fitter->WriteDebugChart(true, 0);
}

IQuorPrintTarget* TKRMainForm::PrintTarget()
{
    // A target set from outside wins over the own one, which is made at the first need and kept by
    // the window.
    if (m_printTargetOverride)
        return m_printTargetOverride;
    if (!m_printTarget) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty())
            folder = QDir::homePath();
        m_printTarget = std::make_unique<TQuorPdfPrintTarget>(QDir(folder).filePath(QStringLiteral("Plemora Printouts")));
    }
    return m_printTarget.get();
}

void TKRMainForm::FilePrintExecute()
{
    if (!FKR5App || !FKR5App->GetProjManager() || !FKR5App->GetProjManager()->GetActive())
        return;
    // Made once and kept. It holds the print target it was given then, so a target set later does
    // not reach a dialog that already exists.
    if (!m_printoutDlg)
        m_printoutDlg = new TPrintoutDlg(this, FKR5App, PrintTarget());
    // Called before each showing, as the kept dialog has to take up the present project again.
    m_printoutDlg->FormShow();
    if (ModalRunner)
        ModalRunner(*m_printoutDlg);
    else
        m_printoutDlg->exec();
}

void TKRMainForm::ActnHWDBClearImgCacheExecute()
{
    constexpr intptr_t kCleared = 100;
    // Tells the views to give up their pictures before the cache is cleared. One that still holds
    // some makes the clearing fail, which the message below asks the user to solve.
    HWDBImageCache(1);
    // The views take the pictures again on every way out.
    struct TAfter
    {
        TKRMainForm* form;
        ~TAfter() { form->HWDBImageCache(3); }
    } after{this};
    // The message box runs while the views are still without pictures; they come back when the
    // method returns.
    if (HWDBImageCache(2) != kCleared)
        Quorinfo_ns::QuorInfo().ShowMsg(
            kMsgInformation, QStringLiteral("Could not clear image cache.\nPlease close all console forms and try again."),
            QStringLiteral("O"));
}

void TKRMainForm::EditProjectDiary()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    Krd_ns::TKRProject* project = manager ? manager->GetActive() : nullptr;
    // A form of its own for this showing, freed on every way out.
    std::unique_ptr<THistoryFrm> form = std::make_unique<THistoryFrm>(this);
    // Null is passed on when there is no project; the group below then has no undo manager and
    // does nothing.
    form->SetProject(project);
    // Whatever the diary changes is one undo step; the group closes also when the form throws,
    // unless the project went meanwhile.
    struct TGroup
    {
        Krd_ns::TKRProjectManager* manager;
        Krd_ns::TKRProject* project;
        Bo_ns::IUndoManager* undo;
        ~TGroup()
        {
            // Compared because the form runs an event loop, in which the project can be replaced.
            // The undo manager kept here would then have gone with it. The step is named after the
            // diary.
            if (undo && manager->GetActive() == project)
                undo->EndEditOperation(QStringLiteral("Edit project diary"));
        }
    } group{manager, project, project ? project->GetUndoManager() : nullptr};
    if (group.undo)
        group.undo->BeginEditOperation();
    // The group is declared after the form and destroyed before it, so the undo step is closed
    // while the form still exists.
    if (ModalRunner)
        ModalRunner(*form);
    else
        form->exec();
}

void DestroyRemainingForms()
{
    TKRMainForm* mainForm = TKRMainForm::Instance();
    // The window stops first, in its own order, while the application is still there; what is left
    // afterwards are forms that it did not know.
    if (mainForm)
        mainForm->StopKorrin();
    // Guarded pointers: deleting one form may delete others it owns.
    QList<QPointer<QWidget>> forms;
    // The main window itself is spared, as it belongs to the caller that made it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainForm)
            forms << w;
    for (const QPointer<QWidget>& form : forms)
        delete form.data();
}
