#pragma once
// The server's main window and tray program: it makes the server core, starts
// it and the automation server, shows the device list and the log window, and
// drives the status bar and the tray's traffic lights from its timers.
//
// Threads: everything on the main thread, except the pool notifications (any
// thread; they only set flags the 50 ms timer reads) and the core's requests
// to refresh the device list (any thread; folded and queued to the main thread).

#include "DeviceAddr.h"
#include "IQuorPool_GlobalNotify.h"
#include "TKestraAutoServer.h"
#include "TMaintenance5Frm.h"
#include "TShortDevInfo.h"
#include "TTimeout.h"

#include <QDateTime>
#include <QRect>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPlainTextEdit;
class QSystemTrayIcon;
class QTimer;
class QTreeView;
class TDeviceListModel;
class TQuorServerConnectionDlg;
struct TDeviceNodeData;
class QuorServer;
class TKestraAutomation;
class TKestraKeepAlive;
class TKestraRpcServer;
class TLoggingForm;
class TPreferncesForm;
class TQuorServerCommunication;

class TQuorCommunicationServer : public QMainWindow, public IQuorPool_GlobalNotify
{
    Q_OBJECT

public:
    struct TEnvironment
    {
        QStringList Arguments; // without the program path
        TKestraAutoServer::StartMode Mode = TKestraAutoServer::StartMode::Normal;
        // Makes the server core the process's application object; false, or an application object
        // that is not the core: the window comes up without one. Default: the process's core
        // (QuorServer::EnsureServerApp) with the window's arguments.
        std::function<bool()> MakeCore;
        // Serve the automation classes on the local RPC endpoint (tests leave it off).
        bool StartAutomation = true;
        // Show the tray icon when the desktop has a tray.
        bool UseTray = true;
        TTimeout::TickSource Ticks = TTimeout::SystemTicks;
        std::function<QDateTime()> Now;
        // Gives up the single-instance lock (the close query and the last release call it).
        std::function<void()> ReleaseInstance;
        std::uint32_t ServerVersion = 0;
        // Asks a registered question; the answer is a message form result (6: Yes). Default: the
        // message engine's form.
        std::function<int(std::uint32_t id, const QString &letters)> Ask;
        // Live automation objects of the server. Default: those of the automation server.
        std::function<std::size_t()> LiveObjects;
        // Serve the options process on the local channel "kestra-remote" (tests leave it off).
        bool StartOptionsChannel = true;
        // May this process write the server's options (then the options forms run here)?
        // Default: whether the machine hive can be written.
        std::function<bool()> IsElevated;
        // Shows a form modally; its result. Default: the form's own loop.
        std::function<int(QDialog &)> ExecModal;
        // Runs the options process with these arguments and waits for it; false when it could not
        // run. Default: this program, waited for while the window keeps serving its events.
        std::function<bool(const QStringList &arguments, std::uint32_t &exitCode)> RunOptionsProcess;
        // Where the automation classes are served (the keep-alive objects are made there).
        QString AutomationEndpoint;
        // Called while the window is still starting, right after the automation classes are served.
        std::function<void()> AutomationStarted;
        // Ends the message loop. Default: the application's.
        std::function<void()> Quit;
        // Opens a file with the desktop's handler for it; false when none took it.
        std::function<bool(const QString &path)> OpenDocument;
        // The desktop a restored window must meet (all screens). Default: the virtual screen.
        std::function<QRect()> Desktop;
        // The maintenance tool's environment (its "show the log file" defaults to this window's).
        TMaintenance5Frm::TEnvironment Maintenance;
    };
    static constexpr std::uint32_t kMsgProtocolActive = 0x2005000B;
    static constexpr std::uint32_t kMsgClientsConnected = 0x2005000C;
    static constexpr int kAnswerYes = 6;
    static constexpr int kAnswerNo = 7;
    static constexpr int kAnswerOK = 1;
    static constexpr std::uint32_t kMsgNoDeviceLogging = 0xA005000D;
    static constexpr std::uint32_t kMsgCannotConnect = 0xA005000E;
    static constexpr std::uint32_t kMsgRemoveLogged = 0x20050011;
    static constexpr std::uint32_t kMsgRemoveWithClients = 0x20050012;
    static constexpr std::uint32_t kMsgNoValidIP = 0x20050013;
    // The log window keeps at most this many characters; beyond, its oldest 80 % go.
    static constexpr int kLogWindowLimit = 32000;

    static constexpr int kPanelCount = 6;
    static constexpr std::array<int, kPanelCount> kPanelWidths{150, 30, 30, 150, 150, 50};
    static constexpr int kRefreshIntervalMs = 2000;

    explicit TQuorCommunicationServer(TEnvironment environment, QWidget *parent = nullptr);
    ~TQuorCommunicationServer() override;

    QuorServer *Core() const { return m_core; }
    bool IsStarting() const { return m_starting; }
    bool IsBusy() const { return m_busy; }

    // Logs a failed protocol file found while starting.
    void CheckIntegrity();
    void SetProtocolFileError(bool failed);
    std::uint32_t ProtocolFileErrors() const { return m_protoFileErrors; }

    // Refreshes the device list: unforced at most every 2000 ms.
    void UpdateDeviceList(bool force);
    // Any thread: asks for a refresh; requests queued together become one (forced when any was).
    void PostUpdateDevices(bool force);
    // The configuration program's "show the main window" request (only wParam 1 shows it).
    bool ShowMainWindow(int wParam);

    // The timers' work, callable by tests.
    void SendRecvStatusTimerTimer();
    void LinkTestTmerTimer();
    void PeriodicWorkTimer();

    // IQuorPool_GlobalNotify
    void TriggerRecvBlockStatus() override { m_recvSeen = true; }
    void TriggerSendBlockStatus() override { m_sendSeen = true; }

    // An automation object was made (any thread): while starting for automation the window makes
    // one of its own, so that the server does not end before its start is done.
    void OnComObjCreated(const void *object);
    // The window messages of the core and of the window itself (main thread).
    void ComClientGone();
    void KeepAliveDelete();
    // Session end: whether the server may end (asked like Exit), and the end itself.
    bool QueryEndSession();
    void EndSession(bool ending);
    bool HoldsLoggingKeepAlive() const;
    bool HoldsStartupKeepAlive() const;
    // The window's bounds and the device list's height under the user's "Windows" key.
    void SaveWindowLayout();
    void RestoreWindowLayout();
    static constexpr const char16_t *kLayoutKey = u"\\Software\\Quor\\SERVER\\Windows";

    // The last automation object went away; true: the program may end.
    bool HandleLastObjReleased(bool shutdown);
    // Whether the server may end: asks when device logging runs and when clients are connected.
    bool FormCloseQuery();
    // Ends the program (Exit of the menus) unless the close query refuses.
    void ForceExit();

    // "&Options ..." and "Preferences...": here when this process may write the options, else in
    // the options process.
    void LoggingOptionsExecute();
    void SelectQuorNetwork1Click();
    // Runs the options process for the form ("Logging" or "Preferences") and waits for it.
    void ShowOptionsElevated(const QString &formName);
    // The options process's arguments for the form, placed at the window's position.
    QStringList OptionsProcessArguments(const QString &formName) const;
    TLoggingForm *LoggingForm() const { return m_loggingForm; }
    TPreferncesForm *PreferencesForm() const { return m_preferencesForm; }
    TKestraRpcServer *OptionsChannel() const { return m_rpc.get(); }

    QString PanelText(int panel) const;
    int TrayIconIndex() const { return m_trayIndex; }
    bool HighTraffic() const { return m_highTraffic; }
    const std::deque<TShortDevInfo> &Devices() const { return m_devices; }
    QTreeView *DeviceTree() const { return m_tree; }
    TDeviceListModel *DeviceModel() const { return m_model; }
    // The node of the first selected row, null without a selection.
    const TDeviceNodeData *GetSelectedNodeData() const;
    void SelectRow(int row);
    // The selection changed (by the user when userAction is set); the maintenance tool follows it.
    void VSTDevTreeChange(bool userAction);
    // A click on the address column opens the device's web page; any other click is a selection.
    void VSTDevTreeClick(const QModelIndex &index);
    void VSTDevTreeDblClick();
    // Makes the maintenance tool on first use, gives it its client and merges its menus.
    void EnsureMaintenanceFrame();
    TMaintenance5Frm *MaintenanceFrame() const { return m_maintenance.get(); }
    // The device the maintenance view took, or null.
    const Kestralib_ns::TDeviceAddr *RememberedAddress() const { return m_remembered ? &*m_remembered : nullptr; }
    bool UserActionSeen() const { return m_userActionSeen; }

    // The logging actions on the selected device.
    void LoggingOnExecute();
    void LoggingOffExecute();
    void LogLevelExecute(int level);
    // Enables and checks the device actions by the selection.
    void UpdateDeviceActions();
    void LoggingAddDeviceExecute();
    void LoggingRemoveDeviceExecute();
    void LoggingSuppressMemoExecute();
    void LoggingClearMemoExecute();
    void LoggingShowLogfileExecute();
    void LoggingNewLogfileExecute();
    void AboutExecute();
    // Moves the core's pending lines into the log window.
    void UpdateLogWindow();
    // Keeps the log window within its limit.
    void LoggingChange();
    QAction *ProtocolOnAction() const { return m_protocolOn; }
    QAction *ProtocolOffAction() const { return m_protocolOff; }
    QAction *LogLevelAction(int level) const { return m_logLevels[std::size_t(level)]; }
    QAction *RemoveDeviceAction() const { return m_removeDevice; }
    QAction *OptionsAction() const { return m_optionsAction; }
    QAction *PreferencesAction() const { return m_preferencesAction; }
    TQuorServerConnectionDlg *AddDeviceDialog() const { return m_addDeviceDlg; }
    QPlainTextEdit *LogWindow() const { return m_log; }
    QAction *FreezeLogAction() const { return m_freezeLog; }
    int RefreshCount() const { return m_refreshCount; }
    // The device list's filter: rows without the text in any column are hidden, from 500 ms after
    // the last change of the text on.
    static constexpr int kFilterDelayMs = 500;
    QLineEdit *DeviceFilterEdit() const { return m_filterEdit; }
    void ApplyDeviceFilter();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildWidgets();
    void BuildTray();
    void BuildDeviceFilter();
    void StartServer();
    // The components the window adds to the core's application: installer, web and QR-code services.
    void RegisterServices();
    void DeleteServices();
    void StartAutomationServer();
    void StartOptionsChannel();
    bool IsElevated() const;
    void FillDeviceTree();
    bool SetLogging(const char16_t *caller, std::uint8_t mode, int level, bool reportFailure);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void HandleQueuedUpdate();
    void ToggleVisible();
    void SetPanel(int panel, const QString &text);
    void SetTrayIndex(int index);
    void MergeMaintenanceMenu();
    // Every action under root that the user runs marks a user action (the tray's Open toggle aside),
    // seen before it runs.
    void WatchUserActions(QObject *root);
    void SeeUserAction(const QAction *action);
    // The selected device's broadcast message as the core knows it; false when it knows none.
    bool SelectedDeviceMessage(Kestralib_ns::TUDPMsgV6 &message) const;
    // Gives the single-instance lock up once, after the core kept its device list and options.
    void ReleaseInstance();

    TEnvironment m_env;
    QuorServer *m_core = nullptr; // the process's application object, made and deleted by the window
    std::shared_ptr<TKestraAutomation> m_automation;
    std::unique_ptr<TQuorServerCommunication> m_communication;
    std::unique_ptr<TKestraRpcServer> m_rpc;
    TLoggingForm *m_loggingForm = nullptr;
    TPreferncesForm *m_preferencesForm = nullptr;
    std::uint32_t m_protoFileErrors = 0;
    TTimeout m_sendTimeout;
    TTimeout m_recvTimeout;
    std::atomic<bool> m_sendSeen{false};
    std::atomic<bool> m_recvSeen{false};
    bool m_highTraffic = false;
    bool m_busy = true;
    bool m_instanceReleased = false;
    bool m_selectingRow = false; // a refresh selects the remembered row
    std::atomic<bool> m_starting{true};
    std::deque<TShortDevInfo> m_devices;
    std::unique_ptr<TTimeout> m_refreshTimeout;
    std::uint32_t m_lastRefreshTick = 0;
    int m_refreshCount = 0;
    std::atomic<bool> m_updateQueued{false};
    std::atomic<bool> m_updateForce{false};
    int m_trayIndex = -1;

    QTreeView *m_tree = nullptr;
    TDeviceListModel *m_model = nullptr;
    TQuorServerConnectionDlg *m_addDeviceDlg = nullptr;
    // Made only once a device is taken: a block object needs the data core, which the core's
    // start brings up after the window is made.
    std::optional<Kestralib_ns::TDeviceAddr> m_remembered;
    bool m_userActionSeen = false;
    bool m_freezeApplied = false;
    QAction *m_addDevice = nullptr;
    QAction *m_removeDevice = nullptr;
    QAction *m_protocolOn = nullptr;
    QAction *m_protocolOff = nullptr;
    std::array<QAction *, 9> m_logLevels{};
    QMenu *m_devicePopup = nullptr;
    QPlainTextEdit *m_log = nullptr;
    std::array<QLabel *, kPanelCount> m_panels{};
    QAction *m_freezeLog = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_optionsAction = nullptr;
    QAction *m_preferencesAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QMenu *m_trayMenu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_sendRecvTimer = nullptr;
    QTimer *m_linkTimer = nullptr;
    QTimer *m_periodicTimer = nullptr;
    bool m_exiting = false;
    std::unique_ptr<TKestraKeepAlive> m_loggingKeepAlive;
    std::unique_ptr<TKestraKeepAlive> m_startupKeepAlive;
    std::atomic<bool> m_keepAliveCreated{false};
    class QSplitter *m_splitter = nullptr;
    // The main menu's own menus with their group indices; the maintenance tool's go in between.
    std::vector<std::pair<int, QMenu *>> m_mainMenus;
    std::unique_ptr<TMaintenance5Frm> m_maintenance;
    QLineEdit *m_filterEdit = nullptr;
    QTimer *m_filterTimer = nullptr;
};
