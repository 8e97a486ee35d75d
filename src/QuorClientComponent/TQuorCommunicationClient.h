#pragma once
// The configuration program's only road to the devices: holds the communication server's
// automation object, a client handle of its own, the one device connection, its status, a poll
// timer and the events through which blocks and broadcasts reach the program.

#include "DeviceAddr.h"
#include "IUDPMsgV6.h"
#include "QuorCANBlock.h"
#include "TKestraServerAccess.h"
#include "TKestraServerProxy.h"
#include "UDPMsg.h"
#include "UDPMsgV6.h"
#include "UDPMsgsV6.h"

#include <QIODevice>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QTimer;

enum TQuorClientStatus : std::uint16_t {
    qcsCOMInitializationFailed = 8,
    qcsDisconnected = 100,
    qcsConnected = 101,
    qcsReconnect = 102,
    qcsInvalidCANBlock = 103,
    qcsCOMInterfaceBroken = 104,
};

enum TQuorDeviceGeneration { qgKX5710, qgKX5840 };

enum TQuorConnectionCategory { ccMaintainance, ccConfig, ccConfig57, ccConfigLW, ccConfig61, ccQuorOSDevice };

enum TQuorClientOption { qcoRemoteServerAllowed = 1 };

using Kestralib_ns::QuorCANBlock;
using Kestralib_ns::TConnectionType;
using Kestralib_ns::TQuorConnectionKind;

struct TMessageSource
{
    TConnectionType ConnectionType = Kestralib_ns::qctUnknown;
    QString Source;
};

// Filter flags of the send and filtered calls.
inline constexpr std::uint32_t kFlagClearReadBuffer = 0x10000;
inline constexpr std::uint32_t kFlagNoMessagePump = 0x80000;
// The control flags of device commands.
inline constexpr std::uint32_t kFlagsCommand = 0x30000;
// A mixer's setup (snapshot) command.
inline constexpr std::uint32_t kSetupCommandId = 0x111C0000;

// The block ids the event dispatch recognises.
inline constexpr std::uint32_t kRouteMsgId = 0x01F50000;
inline constexpr std::uint32_t kFaderChNameId = 0x11140000;
inline constexpr std::uint32_t kChSetupNameId = 0x112A0000;
inline constexpr std::uint32_t kMxSetupNameId = 0x112F0000;

// The user messages of the component, shown through the message engine.
struct TClientMessage
{
    std::uint32_t Id;
    const char16_t *Text;
};
const TClientMessage *ClientMessages(int &count);

// What other components reach of the client.
class IQuorCommunicationClient
{
public:
    // Frees the component, for an owner that holds only this interface.
    virtual void Release() = 0;
    virtual std::uint32_t GetDeviceTimeStamp(std::uint32_t projectId, std::uint8_t deviceId) = 0;
    virtual bool CloseConnection() = 0;
    // Result 0 or the failure code; the stream is written from or filled at position 0. A device file
    // larger than `maxSize` bytes (when not negative) is refused before any of its data is read.
    virtual std::uint32_t ReadFile(QIODevice &stream, const QByteArray &name, qint64 maxSize = -1) = 0;
    virtual std::uint32_t SendFile(QIODevice &stream, const QByteArray &name) = 0;
    virtual bool SendUDPCommand8(std::uint32_t id, std::uint8_t value, std::uint16_t parameter) = 0;
    // Command select 1 sends the command word 0xFE000014 (inside the server program only).
    virtual bool SendUDPCommand7(std::uint32_t id, std::uint8_t value, std::uint16_t parameter,
                                 std::uint8_t commandSelect = 0) = 0;
    virtual bool SendBlock(const QuorCANBlock &block, std::uint32_t flags) = 0;
    virtual bool ReadBlockFiltered(QuorCANBlock &pattern, std::uint32_t idMask, std::uint8_t lengthMask,
                                   std::uint64_t dataMask, int timeout, std::uint32_t flags) = 0;
    virtual bool ReadBlockFiltered2(QuorCANBlock &pattern, const QuorCANBlock &mask, int timeout,
                                    std::uint32_t flags) = 0;
    virtual bool RequestBlockFiltered(QuorCANBlock &request, QuorCANBlock &pattern, std::uint32_t idMask,
                                      std::uint8_t lengthMask, std::uint64_t dataMask, int timeout,
                                      std::uint32_t flags) = 0;
    virtual bool RequestBlockFiltered2(QuorCANBlock &request, QuorCANBlock &pattern, const QuorCANBlock &mask,
                                       int timeout, std::uint32_t flags) = 0;

protected:
    ~IQuorCommunicationClient() = default;
};

class TQuorCommunicationClient : public QObject, public IQuorCommunicationClient
{
    Q_OBJECT
public:
    // Install path methods.
    enum TKestraPathToInstallType : std::uint8_t {
        ksi_RegLocalSeverV4 = 0,
        ksi_AppDirectory = 1,
        // In place of the temporary folder: nothing is installed to or run from there.
        ksi_UserDirectory = 2,
        ksi_None = 0xFF,
    };
    // The server program's file name.
    static constexpr const char *kServerFileName = "Kestra";

    // Connects to the server at once (through `access`, by default the platform's ways).
    explicit TQuorCommunicationClient(QObject *owner = nullptr, TKestraServerAccess access = {});
    ~TQuorCommunicationClient() override;

    // Model and status.
    TQuorClientStatus Status() const { return FStatus; }
    QString GetStatusText() const;
    static QString GetStatusName(int status);
    TConnectionType GetConnectionType() const;
    bool IsDeviceTypeExcluded(int deviceType) const;
    void SetStatus(TQuorClientStatus status);
    void SetTransferActive(bool active);
    bool TransferActive() const { return FTransferActive; }
    void SetRetries(unsigned n);
    unsigned Retries() const { return FRetries; }
    void SetHostIP(std::uint32_t address);
    std::uint32_t HostIP() const { return FHostIP; }
    void SetHostname(const QString &text);
    QString Hostname() const { return FHostname; }
    void SetFilter(std::uint32_t value);
    void SetFilterMask(std::uint32_t value);
    std::uint32_t Filter() const { return FFilter; }
    std::uint32_t FilterMask() const { return FFilterMask; }
    void SetTimerInterval(unsigned ms);
    unsigned GetTimerInterval() const { return FTimerInterval; }
    void SetPeriodicEventSynced(bool synced) { FPeriodicEventSynced = synced; }
    void SetOptions(unsigned options);
    unsigned Options() const { return FOptions; }
    void SetConnectionCategory(TQuorConnectionCategory category) { FConnectionCategory = category; }
    TQuorConnectionCategory ConnectionCategory() const { return FConnectionCategory; }
    std::int32_t ClientHandle() const { return FClientHandle; }
    bool HasServer() const { return bool(FServer); }
    // Whether the component runs inside the server program (fixed at construction).
    bool CCIntern() const { return FAccess.CCIntern; }
    // Whether this component replaced the registered server by its own program's version.
    bool ServerUpdated() const { return FServerUpdated; }
    // How many of the two server objects the component holds: 0, 1 or 2.
    int GetInterfaceCount() const { return int(bool(FServer)) + int(bool(FServerV4)); }
    // Sets the server's traffic logging of this client's connection; true when the server took it.
    bool SetLogging(std::int32_t logTypes);
    // A mixer's setup command: block 0x111C0000 with the bytes base + offset, setup and module,
    // sent while the poll timer is held off.
    bool LoadSaveSetup(std::uint8_t baseCode, std::uint8_t codeOffset, std::uint8_t moduleNo, std::uint8_t setupNo);
    void Release() override;
    // An HTTP request through the server's web service; true when the server answered it.
    bool RequestHttp(QString &resultData, const QString &uri, const QString &body, const QString &cmd);
    // A server command that answers a text (0x80000001 program path, 0x80000002 log file name).
    bool KestraCMD_TextResult(std::uint32_t command, QString &text);
    // Appends "user|computer|" and the serials of the listed devices to `text`; always false.
    bool GetClientIdentText(QString &text);
    // The version of the server program carried by the installer, 0xFFFFFFFF without one.
    static std::uint32_t GetContainedServerVersion(Inst_ns::IQuorInstaller *installer);
    static std::uint32_t GetContainedServerVersion();
    // Whether the server version is below the required one; inside the server program bit 6 of
    // the build byte is ignored on both sides.
    static bool IsOlderVersion(std::uint32_t server, std::uint32_t required, bool ignoreBit6);

    // Server connection: under the update lock, makes sure a server of at least the packed
    // version answers (installing or updating it) and holds its objects.
    void ConnectServer();
    bool CheckAndEnsureInstalledVersion();
    bool InstallServer();
    bool UpdateServer(bool forceKill = false);
    // Ends this user's running server programs of the path (every one for an empty path), never
    // the calling process; true when none of them is left.
    bool StopKestra(const QString &path);
    void DisconnectServer();
    bool CheckComAccess(std::int32_t hr);
    bool IsServerWindowPresent();
    // Full path of the server program by the method (the fallback when it fails), or empty.
    QString GetKestraPathToInstall(std::uint8_t method, std::uint8_t fallback);
    static QString PathMethodName(std::uint8_t method);
    std::uint32_t PackedServerVersion() const { return FPackedServerVersion; }

    // Server machine: only this computer's server is reachable here.
    void SetServerMachine(const QString &name);
    std::unique_ptr<TKestraServerProxy> CreateRemoteServer(const QString &computerName);
    QString GetLocalComputerName();

    // Device connection and block exchange.
    bool OpenConnection(Kestralib_ns::TDeviceAddr &address);
    bool CloseConnection() override;
    bool ReadBlock(QuorCANBlock &block);
    bool ReadBlockEx(unsigned timeout, QuorCANBlock &block);
    bool ReadUDPBlock(Kestralib_ns::TUDPMsg &message);
    bool ReadUDPBlockV6(Kestralib_ns::TUDPMsgV6 &message);
    // The server's current broadcast lists (not only this client's).
    bool ReadUDPBroadCasts(std::vector<Kestralib_ns::TUDPMsg> &records);
    bool ReadUDPBroadCastsV6(Kestralib_ns::TUDPMsgsV6 &messages);
    // The connection dialog of the device generation (the newer one's for qgKX5840) with the address
    // preselected, else, with `fallBack`, the last chosen one; on OK the choice lands in `address`
    // and is kept as the last one. Answers the modal result (1 OK, 2 Cancel), 7 without a server.
    int SelectDeviceAddress(Kestralib_ns::TDeviceAddr &address, bool fallBack);
    // The address of the device that broadcasts the project and device id.
    bool GetDeviceInfo(std::uint32_t projectId, std::uint8_t deviceId, Kestralib_ns::TDeviceAddr &address);
    // The server program's path, as the server names it.
    bool GetServerLocation(QString &text);
    bool SendBlock(const QuorCANBlock &block, std::uint32_t flags) override;
    bool ReadBlockFiltered(QuorCANBlock &pattern, std::uint32_t idMask, std::uint8_t lengthMask,
                           std::uint64_t dataMask, int timeout, std::uint32_t flags) override;
    bool ReadBlockFiltered2(QuorCANBlock &pattern, const QuorCANBlock &mask, int timeout,
                            std::uint32_t flags) override;
    bool RequestBlockFiltered(QuorCANBlock &request, QuorCANBlock &pattern, std::uint32_t idMask,
                              std::uint8_t lengthMask, std::uint64_t dataMask, int timeout,
                              std::uint32_t flags) override;
    bool RequestBlockFiltered2(QuorCANBlock &request, QuorCANBlock &pattern, const QuorCANBlock &mask, int timeout,
                               std::uint32_t flags) override;
    bool ClearReadBuffer();
    std::size_t ReadBufferSize() const { return FReadBuffer.size(); }

    static bool MatchesMasks(const QuorCANBlock &candidate, const QuorCANBlock &pattern, std::uint32_t idMask,
                             std::uint8_t lengthMask, std::uint64_t dataMask, std::uint8_t transferId);
    static bool MatchesMaskBlock(const QuorCANBlock &candidate, const QuorCANBlock &pattern,
                                 const QuorCANBlock &mask, std::uint8_t transferId);

    bool SendUDPV6(Kestralib_ns::TUDPMsgV6 &message);
    // One V6 UDP command to port 2009 of every device; the outcome is not reported.
    bool SendUDPCommand8(std::uint32_t id, std::uint8_t value, std::uint16_t parameter) override;
    bool SendUDPCommand7(std::uint32_t id, std::uint8_t value, std::uint16_t parameter,
                         std::uint8_t commandSelect = 0) override;

    // File transfer with the device of the connection: start, data blocks of at most 250 bytes,
    // end with the CRC-32 of the file and, when sending, the wait while the device stores it.
    std::uint32_t SendFile(QIODevice &stream, const QByteArray &name) override;
    std::uint32_t ReadFile(QIODevice &stream, const QByteArray &name, qint64 maxSize = -1) override;
    // Lookups on the broadcast lists.
    std::uint32_t GetDeviceTimeStamp(std::uint32_t projectId, std::uint8_t deviceId) override;
    QString GetNameFromIP(std::uint32_t address);
    // Asks the connected device for its V6 broadcast record; its data lands in the message.
    bool RequestDeviceRecordV6(Kestralib_ns::TUDPMsgV6 &message);
    // Makes V6 messages creatable by class id (lists of them cross the server interface).
    static void RegisterKestraTypes();
    // Early in a program's start: starts the installed server, when none runs, so that it comes up
    // while the program builds its window; the client made later connects to it as to any. Nothing
    // while another program installs or updates the server, nor before the first install.
    static bool StartServerEarly(const QString &lockFolder = QString());
    // At a program's end: ends the server StartServerEarly started when no client ever reached it
    // (the start failed or was ended before its client was made).
    static bool EndUnusedEarlyServer();

    // Steps of 10 ms that SendFile waits for the device to store a file of `size` bytes.
    static unsigned StoreWaitSteps(std::int64_t size, bool &limited);
    // The text of one of the client's user messages, empty for another id.
    static QString MessageText(std::uint32_t id);

    // Poll timer and event dispatch.
    void OnTimer();
    void DoTimerProc();
    void ProcessBlock(const QuorCANBlock &block);
    void CountProgress(unsigned position, unsigned total);
    // A progress report during a transfer: inside the server program it runs as a nested call,
    // so the poll does not dispatch blocks from inside a progress handler.
    void CountProgressNested(unsigned position, unsigned total);
    std::uint64_t BlocksProcessed() const { return FBlocksProcessed; }
    std::uint64_t BlocksHandled() const { return FBlocksHandled; }
    std::uint64_t BlocksUnhandled() const { return FBlocksUnhandled; }

    // Published properties without side effects.
    std::uint8_t FileTransferID = 0;
    int COMPort = 1;
    int UDPPort = 2009;
    int TCPPort = 2008;
    std::uint32_t SerialNr = 0;
    QString ErrorMsg;
    TQuorConnectionKind ConnectionKind = Kestralib_ns::qckNone;
    unsigned TicksSend = 10;
    unsigned TicksSendFailed = 200;
    unsigned TicksRead = 300;
    unsigned TicksNoCANReceived = 300;
    unsigned TicksPopupMessage = 60000;
    unsigned BytesSum = 0;
    QString ServerMachine;
    QString ShortClient;
    bool UseInternalTimer = true;
    TQuorDeviceGeneration DeviceGeneration = qgKX5710;
    bool PeriodicReadBroadcasts = true;
    bool PeriodicReadTimestamps = true;

    // Caption of the device-selection dialog when not empty, and the device last chosen there.
    QString FDialogCaption;
    Kestralib_ns::TDeviceAddr FDeviceAddress;

    // Events: unassigned ones are skipped.
    std::function<void(TQuorCommunicationClient *, QuorCANBlock, bool &)> OnCANBlockReceived;
    std::function<void(TQuorCommunicationClient *, QuorCANBlock)> OnRouteMsgReceived;
    std::function<void(TQuorCommunicationClient *)> OnNoCANBlockReceived;
    std::function<void(TQuorCommunicationClient *)> OnStatusChanged;
    std::function<void(TQuorCommunicationClient *, int, int, int)> OnProgress;
    // Set while a progress monitor with Cancel shows a file transfer: its waits then go in short
    // slices with the message queue served between them (the start's too), and once this answers
    // true the transfer ends as failed at the next slice.
    std::function<bool()> TransferCancelled;
    // Whether the last file transfer ended because it was cancelled.
    bool TransferWasCancelled() const { return FTransferWasCancelled; }
    std::function<void(TQuorCommunicationClient *, int, QString)> OnChSetupNameReceived;
    std::function<void(TQuorCommunicationClient *, int, QString)> OnMxSetupNameReceived;
    std::function<void(TQuorCommunicationClient *, int, QString)> OnFaderChNameReceived;
    std::function<void(TQuorCommunicationClient *, QuorCANBlock, TMessageSource, std::uint32_t)> OnErrorMsgReceived;
    std::function<void(TQuorCommunicationClient *, QuorCANBlock, TMessageSource, std::uint32_t)> OnErrorMsgReceivedV6;
    std::function<void(TQuorCommunicationClient *, Kestralib_ns::TUDPMsg)> OnBroadcastReceived;
    std::function<void(TQuorCommunicationClient *, Kestralib_ns::IUDPMsgV6 *)> OnUDPV6Received;
    std::function<void(TQuorCommunicationClient *, unsigned)> OnTimeStampChanged;
    std::function<void(TQuorCommunicationClient *, QString)> OnLog;

    // How a user message is shown (by default the message engine); tests record them.
    std::function<void(std::uint32_t id, const QString &argument)> ShowUserMessage;
    // The millisecond clock of pacing, time-outs and the watchdog; tests inject their own.
    std::function<std::int64_t()> Now;
    // Uniform in [0, 1): the transfer handle's draw; tests fix it, the process generator otherwise.
    std::function<double()> Random;
    // Whether the main form is minimised: nothing is polled then.
    std::function<bool()> MainFormMinimized;

    QTimer *PollTimer() const { return FPollTimer; }

private:
    class TTransferScope;
    std::uint32_t Fail(std::uint32_t code);
    bool SendUDPCommand(std::uint32_t command, std::uint32_t id, std::uint8_t value, std::uint16_t parameter);
    bool CanCall() const;
    std::int32_t CallServer(Kestra_tlb::DispV4 method, const platform::RpcArgs &args, std::int32_t &result,
                            platform::RpcArgs *outputs = nullptr);
    void EnableTimerByHr(std::int32_t hr);
    void PumpMessages();
    void HandleErrorBlock(const QuorCANBlock &block);
    void DoErrorMsgReceived(const QuorCANBlock &block, TConnectionType type, std::uint32_t udpIp, bool v6);
    void DoCANBlockReceived(const QuorCANBlock &block, bool &handled);
    bool ProcessSetupName(const QuorCANBlock &block, bool mixer);
    bool ProcessFaderChName(const QuorCANBlock &block);
    void ReadV6Broadcasts();
    void PollTimeStamps();
    std::int32_t ReadVariant(Kestra_tlb::DispV4 method, std::int32_t handle, QVariant &var, std::int32_t &result);
    // The next V6 UDP message of this client as the server hands it over; false when none came.
    bool ReadUDPBlockV6Data(QVariant &var);
    // A read the caller converts from the server's variant: true only for a block the server
    // gave and `convert` took; a failed call marks the interface broken.
    bool ReadConverted(Kestra_tlb::DispV4 method, std::int32_t handle,
                       const std::function<bool(QVariant &)> &convert);
    bool CancelRequested();
    // `overrun` hears of a read that ended more than 50 ms after its deadline: by how much, and
    // after how many reads.
    template <typename Match>
    bool ReadFilteredLoop(QuorCANBlock &pattern, int timeout, std::uint32_t flags, bool bufferFirst, Match match,
                          const std::function<void(std::int64_t overrun, std::int64_t reads)> &overrun,
                          bool *fromBuffer = nullptr);

    std::unique_ptr<TKestraServerProxy> CreateServer(const QUuid &classId, std::int32_t &hr);
    bool AskVersion(std::int32_t &version, bool stopOnFailure, int sleepMs);
    bool WriteAndRegister(Inst_ns::IQuorInstaller &installer, const QString &path, const char16_t *failLog);
    void ShowMessage(std::uint32_t id, const QString &argument = QString());

    TKestraServerAccess FAccess;
    std::int32_t FClientHandle = 0;
    std::unique_ptr<TKestraServerProxy> FServer;
    std::unique_ptr<TKestraServerProxy> FServerV4;
    std::uint32_t FPackedServerVersion = 0;
    TQuorClientStatus FStatus = qcsDisconnected;
    std::map<int, QString> FStatusTexts;
    std::map<TQuorConnectionCategory, std::set<int>> FCategoryTypes;
    int FReconnectTried = 0;
    TQuorConnectionCategory FConnectionCategory = ccMaintainance;
    std::uint8_t FProgressPercent = 0;
    QTimer *FPollTimer = nullptr;
    std::int64_t FLastCANReceived = 0;
    std::int64_t FLastSend = 0;
    std::uint64_t FBlocksProcessed = 0;
    std::uint64_t FBlocksHandled = 0;
    std::uint64_t FBlocksUnhandled = 0;
    std::deque<QuorCANBlock> FReadBuffer;
    unsigned FReadDepth = 0;
    bool FTransferActive = false;
    bool FTransferWasCancelled = false;
    unsigned FRetries = 5;
    bool FServerUpdated = false;
    std::uint32_t FHostIP = 0;
    QString FHostname = QStringLiteral("127.0.0.1");
    std::uint32_t FFilter = 0;
    std::uint32_t FFilterMask = 0;
    unsigned FTimerInterval = 20;
    bool FPeriodicEventSynced = false;
    unsigned FOptions = 0;
    Kestralib_ns::TUDPMsgsV6 FV6Broadcasts{nullptr, 0, u"Vector"};
    std::vector<Kestralib_ns::TUDPMsg> FUDPBuffer;
    std::map<std::uint32_t, QString> FHostNames;
    std::map<std::uint32_t, std::uint32_t> FTimeStamps; // serial word -> last time stamp
};

