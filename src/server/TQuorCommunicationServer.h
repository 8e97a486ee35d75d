#pragma once
// The server's main window and tray program: it makes the server core, starts
// it and the automation server, shows the device list and the log window, and
// drives the status bar and the tray's traffic lights from its timers.
//
// Threads: everything on the main thread, except the pool notifications (any
// thread; they only set flags the 50 ms timer reads) and the core's requests
// to refresh the device list (any thread; folded and queued to the main thread).

#include "IQuorPool_GlobalNotify.h"
#include "TKestraAutoServer.h"
#include "TShortDevInfo.h"
#include "TTimeout.h"

#include <QDateTime>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSystemTrayIcon;
class QTimer;
class QTreeWidget;
class QuorServer;
class TKestraAutomation;

class TQuorCommunicationServer : public QMainWindow, public IQuorPool_GlobalNotify
{
    Q_OBJECT

public:
    struct TEnvironment
    {
        QStringList Arguments; // without the program path
        TKestraAutoServer::StartMode Mode = TKestraAutoServer::StartMode::Normal;
        // Makes the server core; null or a null result: the window comes up without one.
        std::function<std::unique_ptr<QuorServer>()> MakeCore;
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
    };
    static constexpr std::uint32_t kMsgProtocolActive = 0x2005000B;
    static constexpr std::uint32_t kMsgClientsConnected = 0x2005000C;
    static constexpr int kAnswerYes = 6;

    // The device list's columns.
    static const QStringList &DeviceColumns();
    static constexpr int kPanelCount = 6;
    static constexpr std::array<int, kPanelCount> kPanelWidths{150, 30, 30, 150, 150, 50};
    static constexpr int kRefreshIntervalMs = 2000;

    explicit TQuorCommunicationServer(TEnvironment environment, QWidget *parent = nullptr);
    ~TQuorCommunicationServer() override;

    QuorServer *Core() const { return m_core.get(); }
    bool IsStarting() const { return m_starting; }
    bool IsBusy() const { return m_busy; }

    // Logs a failed protocol file found while starting.
    void CheckIntegrity();
    void SetProtocolFileError(bool failed);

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

    // The last automation object went away; true: the program may end.
    bool HandleLastObjReleased(bool shutdown);
    // Whether the server may end: asks when device logging runs and when clients are connected.
    bool FormCloseQuery();
    // Ends the program (Exit of the menus) unless the close query refuses.
    void ForceExit();

    QString PanelText(int panel) const;
    int TrayIconIndex() const { return m_trayIndex; }
    bool HighTraffic() const { return m_highTraffic; }
    const std::deque<TShortDevInfo> &Devices() const { return m_devices; }
    QTreeWidget *DeviceTree() const { return m_tree; }
    QPlainTextEdit *LogWindow() const { return m_log; }
    QAction *FreezeLogAction() const { return m_freezeLog; }
    int RefreshCount() const { return m_refreshCount; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildWidgets();
    void BuildTray();
    void StartServer();
    void StartAutomationServer();
    void FillDeviceTree();
    void HandleQueuedUpdate();
    void ToggleVisible();
    void SetPanel(int panel, const QString &text);
    void SetTrayIndex(int index);

    TEnvironment m_env;
    std::unique_ptr<QuorServer> m_core;
    std::shared_ptr<TKestraAutomation> m_automation;
    std::uint32_t m_protoFileErrors = 0;
    TTimeout m_sendTimeout;
    TTimeout m_recvTimeout;
    std::atomic<bool> m_sendSeen{false};
    std::atomic<bool> m_recvSeen{false};
    bool m_highTraffic = false;
    bool m_busy = true;
    std::atomic<bool> m_starting{true};
    std::deque<TShortDevInfo> m_devices;
    std::unique_ptr<TTimeout> m_refreshTimeout;
    std::uint32_t m_lastRefreshTick = 0;
    int m_refreshCount = 0;
    std::atomic<bool> m_updateQueued{false};
    std::atomic<bool> m_updateForce{false};
    int m_trayIndex = -1;

    QTreeWidget *m_tree = nullptr;
    QPlainTextEdit *m_log = nullptr;
    std::array<QLabel *, kPanelCount> m_panels{};
    QAction *m_freezeLog = nullptr;
    QAction *m_openAction = nullptr;
    QMenu *m_trayMenu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_sendRecvTimer = nullptr;
    QTimer *m_linkTimer = nullptr;
    QTimer *m_periodicTimer = nullptr;
    bool m_exiting = false;
};
