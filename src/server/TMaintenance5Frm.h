#pragma once
// The server's maintenance tool: a frame that the main window makes on first use and whose menus
// it merges into its own. It talks to the devices as the configuration program does, through a
// client of its own inside this server, holds the connection to the device selected in the main
// window's device list, and offers updates, status archives, snapshots, device commands and the
// tool forms.
//
// Main thread only. The client's waits keep the message queue running, so action updates, timer
// ticks and user input run inside a device command or a transfer.
#include "TKestraServerAccess.h"
#include "TMaintenanceMessages.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QDialog;
class QFileDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class TFileTransferFrm;
namespace Quor_ctrls {
class TProgressDlg;
}
class TProtocolFrm;
class TQuorCommunicationClient;
class TSendNetworkConfigFrm;
struct TMessageSource;

namespace Kestralib_ns {
class IUDPMsgV6;
class TBCDevice;
class TUDPMsgV6;
struct QuorCANBlock;
} // namespace Kestralib_ns

class TMaintenance5Frm : public QWidget
{
    Q_OBJECT
public:
    // Messages of the tool's own functions (the forms' are TMaintenanceMessages').
    static constexpr std::uint32_t kMsgMailFailed = 0xA10A0007;
    static constexpr std::uint32_t kMsgChecksum = 0xA10A0009;
    static constexpr std::uint32_t kMsgConfirmFirmware = 0x610A000A;
    static constexpr std::uint32_t kMsgRebootNow = 0x610A000B;
    static constexpr std::uint32_t kMsgConfirmKernel = 0x610A000C;
    static constexpr std::uint32_t kMsgNotForDevice = 0xA10A000D;
    static constexpr std::uint32_t kMsgNotForFunction = 0xA10A000E;
    static constexpr std::uint32_t kMsgSnapshotNotSaved = 0xA10A000F;
    static constexpr std::uint32_t kMsgSaveDefaults = 0x610A0010;
    static constexpr std::uint32_t kMsgClearMemory = 0x610A0011;
    static constexpr std::uint32_t kMsgClearFailed = 0xA10A0012;
    static constexpr std::uint32_t kMsgRestoreSummary = 0x810A0013;
    static constexpr std::uint32_t kMsgServiceMode = 0x210A0014;
    static constexpr int kAnswerOK = 1;
    static constexpr int kAnswerYes = 6;

    // What the open dialog is prepared for.
    static constexpr int kPurposeFirmware = 100;
    static constexpr int kPurposeKernel = 101;
    static constexpr int kPurposeSnapshots = 120;

    // Device commands: one block each, sent with the command flags.
    static constexpr std::uint32_t kRebootId = 0x9A000000;
    static constexpr std::uint32_t kFirmwareResetId = 0x40100001;
    static constexpr std::uint32_t kResetHourMeterId = 0x40100008;
    static constexpr std::uint32_t kLampTestId = 0x40100009;
    static constexpr std::uint32_t kClearMemoryId = 0x111CFFFF;
    // The two bytes a device expects with the reboot block, so that no stray block reboots it.
    static constexpr std::uint8_t kRebootConfirm[2] = {0x52, 0x42};
    // How long a restarting device is given before its connection is closed.
    static constexpr int kRestartWaitMs = 5000;
    static constexpr std::uint32_t kNetworkSettingsId = 0xFE000001;

    // Device file names.
    static constexpr const char *kFirmwareFile = "#Firmware";
    static constexpr const char *kKernelFile = "#Kernel";
    static constexpr const char *kStateFile = "#State";
    static constexpr const char *kStateDownloadFile = "/ram/state.tgz";
    static constexpr const char *kSnapshotFolder = "/config/snapshots/";

    static constexpr int kPanelCount = 6;

    struct TEnvironment
    {
        // How the tool's client reaches this server; the tool marks it as running inside the server.
        TKestraServerAccess Access;
        // How messages are shown (default: the message engine's form).
        TMaintenanceMessages::TShow Show;
        // The program mode (above 0: an expert mode). Default: the process application's.
        std::function<int()> QuorMode;
        // Runs a file dialog; the chosen files, empty when the user cancelled. Default: modally.
        std::function<QStringList(QFileDialog &dialog)> RunFileDialog;
        // Opens a web page in the desktop's browser; false when none took it.
        std::function<bool(const QUrl &url)> OpenUrl;
        std::function<QDateTime()> Now;
        // Keeps the message queue running for the given time (the wait after a restart command).
        std::function<void(int ms)> ProcessMessagesFor;
        // Hands a status file to the user's mail program as an attachment; false when that failed.
        std::function<bool(const QString &path)> SendMail;
        // Shows a form modally; its result.
        std::function<int(QDialog &dialog)> ExecModal;
        // Lets the caller tune a client the tool has just made (tests: timer, clock).
        std::function<void(TQuorCommunicationClient &client)> ClientCreated;
        // Asks the server's main window to show its log file.
        std::function<void()> ShowLogFile;
        // Whether the server's main window is minimised: the tool's client polls nothing meanwhile.
        std::function<bool()> MainFormMinimized;
        // Where a status file for mailing is written. Default: the system's temporary folder.
        QString TempFolder;
    };

    explicit TMaintenance5Frm(QWidget *owner, TEnvironment environment = {});
    ~TMaintenance5Frm() override;

    // The process's maintenance tool, null when there is none.
    static TMaintenance5Frm *Instance();

    // Used by the main window.
    void EnableComKestra();
    void DisableComKestra();
    int GetComInterfaceCount() const;
    bool IsTransferActive() const;
    // Selects the device of a broadcast message (null: none); true when a connection was opened.
    bool SelectDevice(Kestralib_ns::TUDPMsgV6 *message);
    bool ClearDeviceSelection(Kestralib_ns::TUDPMsgV6 *message);
    void OpenDeviceWebPage(Kestralib_ns::TUDPMsgV6 *message);
    // The menus to merge into the main window's menu bar, with their group indices.
    std::vector<std::pair<int, QMenu *>> MenuGroups() const;

    // Used by the tool's functions and forms.
    Kestralib_ns::TUDPMsgV6 *GetSelectedMessage() const { return m_selected.get(); }
    Kestralib_ns::TBCDevice *GetSelectedDevice() const;
    TQuorCommunicationClient *Client() const { return m_client.get(); }
    const QString &DeviceText() const { return m_deviceText; }
    void BeginProgress(const QString &caption, bool useDialog);
    void EndProgress();
    Quor_ctrls::TProgressDlg *ProgressDlg() const { return m_progress; }
    QString PanelText(int panel) const;
    TSendNetworkConfigFrm *NetworkConfigForm() const { return m_networkForm; }
    TProtocolFrm *ProtocolForm() const { return m_protocolForm; }
    TFileTransferFrm *FileTransferForm() const { return m_fileTransferForm; }

    // The client's events.
    void DCCStatusChanged();
    void DCCUDPV6Received(Kestralib_ns::IUDPMsgV6 *message);
    void DCCErrorMsgReceivedV6(const Kestralib_ns::QuorCANBlock &block, const TMessageSource &source,
                               std::uint32_t udpIp);
    void DCCProgress(int bytes, int bytesSum, int bytesTotal);

    // Enables and shows the actions by the selection and the connection.
    void UpdateActions();

    // Updates.
    void UpdateFirmwareExecute();
    void UpdateKernelExecute();
    void PrepareOpenDialog(int purpose, const Kestralib_ns::TBCDevice *device);
    static QString UpdateFileTypeName(std::uint32_t fileType);
    static bool IsFirmwareType(std::uint32_t fileType);
    static bool IsKernelType(std::uint32_t fileType);
    // Whether a device of the type takes files of the type.
    static bool DeviceAcceptsFile(int deviceType, std::uint32_t fileType);
    // Both checks with their messages, which name the file.
    bool CheckUpdateFile(int purpose, int deviceType, std::uint32_t fileType, const QString &fileName);
    // "%02d.%02d.%02d.%02d", the high byte first.
    static QString VersionText(std::uint32_t version);

    // Status, snapshots, device commands and the web page.
    void SystemStatusSaveExecute();
    void SystemStatusSendExecute();
    void SystemStatusDownloadExecute();
    void SystemRestoreSnapshotsExecute();
    // The menu items of the mixers: the tag is the mixer times 256 plus the snapshot.
    void SaveSnapShot(int tag);
    void ClearParameterMemory1Click(int tag);
    void SystemRebootExecute();
    void FirmwareResetExecute();
    void ResetHourMeterActnExecute();
    void LampTestExecute();
    void ReconnectExecute();
    void EnableProtocolClick();
    QString GetStatusFileName() const;
    static QString GetDeviceUrl(Kestralib_ns::TUDPMsgV6 *message);
    // The file name a status archive may get: everything but letters, digits, "_", "-" and "+"
    // becomes "_", so that no device text can name another folder.
    static QString SanitizedStatusName(const QString &name);
    // Writes the bytes under the name into a new folder of the user's own (0700) in the temporary
    // folder, never through a link or over a file somebody else made; the file's path, or empty
    // with the reason in `error`.
    static QString WritePrivateTempFile(const QString &tempFolder, const QString &name, const QByteArray &bytes,
                                        QString &error);

    // Actions (captions as the menus show them).
    QAction *Reconnect;
    QAction *NetworkConfig;
    QAction *ShowProtocolWindowDevice;
    QAction *SystemStatusSave;
    QAction *SystemStatusSend;
    QAction *SystemStatusDownload;
    QAction *SystemRestoreSnapshots;
    QAction *ResetHourMeterActn;
    QAction *FirmwareReset;
    QAction *SystemReboot;
    QAction *LampTest;
    QAction *EnableProtocol;
    QAction *ShowProtocolWindow;
    QAction *ShowLogFile;
    QAction *UpdateFirmware;
    QAction *UpdateKernel;
    QAction *FileTransfer;
    std::vector<QAction *> SaveSnapshotItems;  // mixers 1 to 4
    std::vector<QAction *> ClearMemoryItems;   // mixers 1 to 4
    QMenu *FileMenu;
    QMenu *DeviceMenu;
    QMenu *SystemStatus;
    QMenu *ProtocolMenu;
    QMenu *UpdateMenu;
    QMenu *Quor1;
    QMenu *HelpMenu;
    QFileDialog *OpenDlg;
    QFileDialog *SaveDialog1;

private:
    void BuildMenus();
    void BuildStatusBar();
    void SetPanel(int panel, const QString &text);
    bool SendCommand(std::uint32_t id, std::initializer_list<std::uint8_t> data);
    // Sends a restart command; waits while the device restarts, then closes the connection.
    void RestartCommand(std::uint32_t id, std::initializer_list<std::uint8_t> data);
    bool ReadStatusArchive(const char *remoteName, QByteArray &bytes);
    void SaveStatusArchive(const QByteArray &bytes);
    void UpdateDevice(int purpose);
    int Show(std::uint32_t id, const QString &letters, const QString &argument = QString());
    int ShowFormatted(std::uint32_t id, const QString &letters, const QString &text);
    void ShowTransferError(std::uint32_t result);
    bool DecodesToRecord() const;
    int SelectedDeviceType() const;

    TEnvironment m_env;
    std::unique_ptr<TQuorCommunicationClient> m_client;
    std::unique_ptr<Kestralib_ns::TUDPMsgV6> m_selected;
    QString m_pendingStepCaption;
    QString m_deviceText;
    QStatusBar *m_statusBar = nullptr;
    std::vector<QLabel *> m_panels;
    QProgressBar *m_inlineProgress = nullptr;
    Quor_ctrls::TProgressDlg *m_progress = nullptr;
    TSendNetworkConfigFrm *m_networkForm = nullptr;
    TFileTransferFrm *m_fileTransferForm = nullptr;
    TProtocolFrm *m_protocolForm = nullptr;
};
