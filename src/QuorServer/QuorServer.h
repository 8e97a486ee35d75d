#pragma once
// The server core: owns the device pools (one per device link), ties client
// handles to pools, passes blocks, filters and reads through, writes the
// protocol lines, and removes idle clients and pools by its rules.
//
// It is also the server program's application object: component "KestraApp"
// of itself, started and stopped by the application's start and shut-down.
//
// Threads: automation threads call the client operations concurrently; the
// pools' receiving threads and the TCP connections log and ask for reconnects;
// the main thread runs the periodic work, the start and the stop. Lock order:
// m_poolLock, then m_clientLock, then a pool's own lock; m_memoLock innermost.
#include "DeviceAddr.h"
#include "ITCPConnectionHost.h"
#include "QuorCANBlock.h"
#include "QuorConnection.h"
#include "TQuorAppBase.h"
#include "TShortDevInfo.h"
#include "TTimeout.h"
#include "UDPRingBuffer.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class IQuorPool_GlobalNotify;
class QTimer;
class QuorPool;
class TKestraOptions;
class TQuorLogFileStream;

class QuorServer : public Quorapp::TQuorAppBase, public ITCPConnectionHost
{
public:
    static constexpr const char16_t *kComponentName = u"KestraApp";
    static const Bo_ns::TQuorClassID kComponentID;

    // The server's own handle (known devices; all recipients in CloseConnection).
    static constexpr std::uint32_t kServerHandle = 0xFFFFFFFF;
    // The server while it opens a link for device logging.
    static constexpr std::uint32_t kDeviceLogHandle = 0xFFFFFFFC;
    static constexpr std::uint32_t kReadExMinMs = 10;
    static constexpr std::uint32_t kReadExMaxMs = 300;
    static constexpr std::uint16_t kPortV6 = 3008;
    static constexpr std::uint16_t kPortV5 = 2008;
    static constexpr std::uint16_t kPortService = 2010;
    // Broadcasts of this device type are not opened through the server's links (code 21).
    static constexpr int kDeviceTypeNoLink = 6;

    // Makes a device link; null or a state other than 0 and 5 means it failed.
    using TCPFactory = std::function<std::unique_ptr<QuorConnection>(std::uint32_t port, const QString &host)>;
    using SerialFactory = std::function<std::unique_ptr<QuorConnection>(int comPort)>;
    // Told to rebuild the device list; force asks for it at once.
    using DevicesChanged = std::function<void(bool force)>;

    struct TEnvironment
    {
        TCPFactory MakeTCP;       // default: a TCPConnection logging to this server
        SerialFactory MakeSerial; // default: a SerialConnection
        TTimeout::TickSource Ticks = TTimeout::SystemTicks;
        bool ReadDeviceInfo = true; // pools ask older devices for serial and firmware
        UDPRingBuffer::TEnvironment UDP; // port, listen address and adapters of the UDP socket
        std::function<std::uint32_t()> Random; // 32 random bits (virtual broadcasts' MACs)
        std::function<QDateTime()> Now;        // the wall clock of log file names and day changes
        // Shows a registered message (its text takes the argument, if any).
        std::function<void(std::uint32_t id, const QString &argument)> ShowMessage;
        // Tells the main window of a state flag (1: the protocol log file failed to open).
        std::function<void(std::uint32_t flags)> SetStateFlags;
        std::function<bool()> IsElevated;   // may the machine-wide options be written
        std::function<bool()> OwnsInstance; // is this the running server (not the options process)
        QString DefaultLogDir;              // the log folder until the options name another
        QString ExePath;                    // the server program's path; default: the running program
        // The application's web service: carries out a request (command "Get", "Post", ...) within its
        // own time and size limits and answers the HTTP code and the response text. Empty: the process
        // application's web service (component "QuorWebCom"), if it has one.
        std::function<int(const QString &uri, const QString &body, const QString &command, QString &response)>
            HttpService;
        // The command line the start of component "KestraApp" reads (without the program path).
        // Empty: the process's.
        std::optional<QStringList> Arguments;
    };
    // The flag the main window's state gets when the protocol log file fails to open.
    static constexpr std::uint32_t kProtoFailedFileAccess = 1;
    // Log files larger than this are replaced by a new one when files change daily.
    static constexpr std::int64_t kDailyFileLimit = 10485760;
    static constexpr int kMaxSavedPools = 100;
    static constexpr std::uint32_t kDeviceTypeUnknown = 255;

    // Registers component "KestraApp" with itself and becomes the process's application object.
    QuorServer();
    explicit QuorServer(TEnvironment environment);
    ~QuorServer() override;
    QuorServer(const QuorServer &) = delete;
    QuorServer &operator=(const QuorServer &) = delete;

    // The process's one server core, made on first use (with the environment EnsureServerApp was
    // given); null when it could not be made. Creation and destruction wait for each other.
    static QuorServer *Instance();
    // Makes the server core the process's application object unless the process has one already;
    // whether it has one afterwards.
    static bool EnsureServerApp(TEnvironment environment);
    static bool EnsureServerApp();
    // Deletes the server core made by Instance; whether the process is left without an application
    // object.
    static bool DestroyServerApp();

    // The application's start and stop: the start of "KestraApp" starts the core with the
    // environment's command line; the stop of any component stops it.
    bool Init(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &componentID) override;
    bool Exit(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &componentID) override;
    bool SetQuorMode(int mode) override;
    // The check of a server started by hand (TUpdateStandaloneCheck with the process's ways), run by
    // the main function before it takes the single-instance lock: true when it ran up to its wait
    // for other server programs, false when the program was not started by hand. Never throws.
    static bool CheckUpdateStandalone();
    // Whether that check runs now; the server's own client component installs only then.
    static bool IsUpdateStandaloneRunning();
    // Who hears of state flags from now on (the main window; kProtoFailedFileAccess).
    void SetStateFlagsHandler(std::function<void(std::uint32_t flags)> handler) { m_env.SetStateFlags = std::move(handler); }

    // Start: options, UDP, timers, today's log file, devices from the command line and the saved
    // list. The result is false only when the arguments cannot be used at all (never so far).
    bool Init(const QStringList &arguments);
    // The server's message texts (the core's start also registers them).
    static void RegisterMessageTable();
    void Deinit();
    // Stops timers and UDP, saves the device list, deletes every pool (their links end).
    void DestructServer();
    void SaveOptionsIfElevated();
    // Before the single-instance lock goes: the device-logging list and the options are kept.
    void OnBeforeReleaseSingleInstanceMutex();
    // The options the pools and the log read, taken over after the options object was edited.
    void ApplyOptions();
    std::uint32_t GetServerVersion() const { return ServerVersion; }

    // Once a second: virtual broadcasts, idle clients, log file rotation and deletion.
    void PeriodicWork();
    void DeleteOldLogFiles();
    // Opens, cuts or switches the protocol log file by the options; false when none could be opened.
    bool CutLogFile(int ignored, bool manual);
    // The log file's name (without folder) for the moment; with renew a new date is stored.
    static QString MakeLogFileName(TKestraOptions *options, const QDateTime &when, bool renew, bool pattern);
    QString GetLogfileName();
    void LogAndFlush(const QString &text);
    void LogToMemo(const QString &line);
    bool GetIsLoggingActive();
    // Switches device logging of a pool (or the device's pool by serial number); mode 255 and a
    // negative level keep what is set.
    bool SetDeviceLogging(QuorPool *pool, std::uint32_t serial, std::uint8_t logMode, int level);
    void SavePools();
    void LoadPools();
    bool SetKestraOptions(TKestraOptions *options);
    // The rows of the main window's device list; element 1 of flags is set when a device sends
    // at a high rate.
    void GetDeviceList(std::deque<TShortDevInfo> &rows, std::bitset<100> &flags, std::uint32_t lastTick);

    // Whether a client may use the handle: 0 and the server's reserved top values are refused.
    static bool IsClientHandle(std::uint32_t handle) { return handle != 0 && handle < 0xFFFFFFFC; }

    // Client operations: server state codes.
    int OpenConnection(std::uint32_t handle, const Kestralib_ns::TDeviceAddr &address);
    int OpenTCPConnection(std::uint32_t handle, const QString &host, std::uint32_t port,
                          Kestralib_ns::TDeviceAddr address);
    int OpenSerialConnection(std::uint32_t handle, int comPort, Kestralib_ns::TDeviceAddr address);
    int CloseConnection(std::uint32_t handle, std::set<QString> *nameSet = nullptr);
    int SendBlock(std::uint32_t handle, const Kestralib_ns::QuorCANBlock &block);
    int ReadBlock2(std::uint32_t handle, Kestralib_ns::QuorCANBlock &block, int maxLength);
    int ReadBlockEx2(std::uint32_t handle, std::uint32_t timeoutMs, Kestralib_ns::QuorCANBlock &block,
                     int maxLength);
    int SetFilter(std::uint32_t handle, std::uint32_t filter, std::uint32_t mask);
    int SetClientLogging(std::uint32_t handle, std::uint32_t logTypes);
    int LogClientText(std::uint32_t handle, const QString &action, const QString &text, std::uint32_t logType);
    int SetClientName(std::uint32_t handle, const QString &name);
    // The name as a text VARIANT: 13 for a handle without entry, 4 for one without pool, 23 when the
    // VARIANT holds no text; a text VARIANT is cleared in every case.
    int SetClientName(std::uint32_t handle, QVariant &data);

    // Command entry: a web request block in the VARIANT is answered by a result block in it (23
    // when the request is unreadable or no answer could be written); the server's path and log
    // file name as text.
    int RequestHttp(QVariant &data);
    // The code of a request through the web service, as the service answers it (500 without one).
    int CallHttp(QString &response, const QString &uri, const QString &body, const QString &command);
    int GetExeNameVariant(QVariant &data);
    int GetLogFileNameVariant(QVariant &data);

    // A client handle belongs to the automation connection that used it first: a call of another
    // connection with that handle is refused by the automation layer (code 13). Reserved handles
    // are never claimed. When a connection ends its handles are free again.
    bool ClaimClientHandle(std::uint32_t handle, std::uint64_t connection);
    void ReleaseConnection(std::uint64_t connection);

    void AddClientCOMObject(std::uint32_t handle, const void *object);
    void RemoveClientCOMObject(std::uint32_t handle, const void *object);
    std::size_t ClientCOMObjectCount(std::uint32_t handle);

    // Known devices: links the server keeps open for devices added by hand.
    bool AddDevice(Kestralib_ns::TDeviceAddr address, bool skipBroadcastCheck, bool addToKnownList);
    int RemoveDevice(Kestralib_ns::TDeviceAddr address);
    bool AddKnownDevice(const Kestralib_ns::TDeviceAddr &address);
    bool IsKnownDevice(const Kestralib_ns::TDeviceAddr &address);
    bool RemoveUserDevice(const Kestralib_ns::TDeviceAddr &address);

    // A pool held for as long as its holder uses it: one that the server erases meanwhile (a close
    // on another thread, the periodic work) lives on until the last holder lets it go, and one
    // erased before is not handed out. Whoever uses a pool outside the server's locks (a read's
    // wait, a question to the user) holds it so.
    using PoolHandle = std::shared_ptr<QuorPool>;
    PoolHandle GetPoolByClient(std::uint32_t handle);
    PoolHandle GetPoolByDeviceAddr(const Kestralib_ns::TDeviceAddr &address);
    PoolHandle GetPoolByDevice(const Kestralib_ns::TDeviceAddr &address);
    PoolHandle GetPoolByName(const QString &name);
    void GetPoolsBySN(std::uint32_t serial, std::vector<PoolHandle> &pools);
    int PoolCountNow();
    QString DumpPools();
    bool TCPConnectionExists(const QString &ipText);
    bool UpdatePoolByDeviceAddr(const Kestralib_ns::TDeviceAddr &newAddress);
    bool UpdateAddressFromBroadcast(Kestralib_ns::TDeviceAddr &address);

    // UDP traffic, read and sent through the ring buffer.
    int ReadUDPBlock(std::uint32_t handle, Kestralib_ns::TUDPMsg &record);
    int ReadUDPBlockV6(std::uint32_t handle, Kestralib_ns::TUDPMsgV6 &message);
    int GetUDPStatus(std::uint32_t handle);
    int GetUDPStatusV6(std::uint32_t handle);
    int SendUDPBlock(std::uint32_t handle, std::uint32_t ip, const Kestralib_ns::TUDPMsg &record);
    int SendUDPBlockV6(std::uint32_t handle, std::uint32_t ip, Kestralib_ns::TUDPMsgV6 &message);
    void GetDevicesV5(std::vector<Kestralib_ns::TUDPMsg> &records);
    // Log lines for a UDP message a client did not get (null: none given). The ring buffer reports
    // overruns through the read status instead, so nothing calls these yet.
    void HandleClientUdpMessageLostV5(std::uint32_t handle, const Kestralib_ns::TUDPMsg *record);
    void HandleClientUdpMessageLostV6(std::uint32_t handle, Kestralib_ns::TUDPMsgV6 *message);
    void GetDevicesV6(std::vector<std::unique_ptr<Kestralib_ns::TUDPMsgV6>> &messages);
    int GetDeviceMessage(const Kestralib_ns::TDeviceAddr &address, Kestralib_ns::TUDPMsgV6 &message);
    UDPRingBuffer *GetUDPRing() const { return UDPRing.get(); }
    // Replaces the ring buffer by one that receives and sends (unless UDP is off).
    void StartUDP(bool enabled);
    bool IsUDPEnabled() const { return UDPEnabled; }

    // Broadcast interface options.
    // The server options, made on first use: by the start, or by whoever asks before it. A block
    // object, so asked for only while the data core runs.
    TKestraOptions *GetOptions() const;
    bool SetBroadcastAddrs(std::uint32_t send, std::uint32_t receive, bool force);
    bool SetReceiveAddr(std::uint32_t receive);
    bool ResetAddrBCSend();
    bool SetAutoBindOption(std::uint32_t value, bool force);
    // Once a second: restarts the network detection when nothing arrived for the time-out.
    void AutoBindWatch();

    // Periodic work: closes the first idle client of each pool.
    void DeleteInactiveClients();
    // Closes pools that gave up reconnecting, re-sends device log levels once a minute and lets
    // every pool's virtual broadcast do its pass.
    void ManageVirtualBroadcasts();
    std::uint32_t RandomMAC() { return m_env.Random(); }
    void CheckLinks();

    // The TCP port asked for an address: 3008 for the newer generation or a fixed IP, else 2008;
    // 2010 for a COM number of 255.
    static std::uint32_t PortForAddress(const Kestralib_ns::TDeviceAddr &address);
    // Keeps the last 80 % of maxSize when the file is larger than maxSize (0: no limit).
    static bool CutLogFileBySize(TQuorLogFileStream &file, std::int64_t maxSize);
    // A read's wait, held to 10..300 ms.
    static std::uint32_t ClampReadTimeOut(std::uint32_t timeoutMs)
    {
        return timeoutMs < kReadExMinMs ? kReadExMinMs : timeoutMs > kReadExMaxMs ? kReadExMaxMs : timeoutMs;
    }

    // Protocol log.
    void Log(const QString &text, bool force);
    void LogProtocolLine(const QString &source, const QString &direction, const QString &link,
                         const QString &device, const QString &message, bool force) override;
    bool EnterReconnectState(const Kestralib_ns::TDeviceAddr &address,
                             const Kestralib_ns::QuorCANBlock &block) override;
    bool SetMemoLoggingOn(bool on);
    int GetMemoLog(QStringList *lines, bool clear);
    // Lines kept for the log window until it takes them; it shows far fewer (32,000 characters).
    static constexpr qsizetype kMaxMemoLines = 5000;
    // The lines the log window did not get while its logging was off; the count starts again.
    int TakeMemoSuppressed();

    // Options the pools read.
    std::atomic<bool> LogAllPools{false};
    std::atomic<bool> AllClientActsLog{false};
    std::atomic<bool> MemoLog{true};
    std::atomic<bool> LogSpecialPing{false};
    std::atomic<bool> NoLogRemoteControl{true};
    std::atomic<bool> NoLogDSPControl{true};
    std::atomic<bool> NoLogFileTransfer{true};

    void SetDevicesChanged(DevicesChanged callback) { m_devicesChanged = std::move(callback); }
    // The main window's traffic lights, handed to every pool made from now on.
    void SetPoolNotify(IQuorPool_GlobalNotify *notify) { m_poolNotify = notify; }
    void NotifyDevicesChanged(bool force);
    TTimeout::TickSource Ticks() const { return m_env.Ticks; }
    bool ReadsDeviceInfo() const { return m_env.ReadDeviceInfo; }

private:
    // `opened` tells whether a connection just made may serve a pool; one that may not is dropped.
    int OpenLink(std::uint32_t handle, const QString &name, const Kestralib_ns::TDeviceAddr &address,
                 const std::function<std::unique_ptr<QuorConnection>()> &make,
                 const std::function<bool(QuorConnection &)> &opened, int failCode);
    int OpenAs(std::uint32_t handle, const Kestralib_ns::TDeviceAddr &address);
    int CloseLocked(QuorPool *pool, std::uint32_t handle, bool &removed, std::set<QString> *nameSet);
    void ErasePool(const QString &name);
    // The handle of a pool that is still the server's, else none.
    PoolHandle HoldPool(QuorPool *pool);

    TEnvironment m_env;
    std::unique_ptr<TKestraOptions> Options;
    std::unique_ptr<UDPRingBuffer> UDPRing;
    bool UDPEnabled = true;
    std::recursive_mutex m_poolLock;
    std::recursive_mutex m_clientLock;
    std::recursive_mutex m_memoLock;
    std::map<QString, PoolHandle> Pools;
    // A client's pool; an entry outlived by its pool is no pool.
    std::map<std::uint32_t, std::weak_ptr<QuorPool>> ClientPools;
    std::map<std::uint32_t, std::set<const void *>> ClientObjects;
    std::map<std::uint32_t, std::uint64_t> HandleOwners; // handle -> automation connection
    std::vector<std::unique_ptr<Kestralib_ns::TDeviceAddr>> KnownDevices;
    QStringList MemoLines; // at most kMaxMemoLines
    bool MemoLoggingOn = true;
    int MemoSuppressed = 0;
    DevicesChanged m_devicesChanged;
    std::atomic<IQuorPool_GlobalNotify *> m_poolNotify{nullptr};
    std::uint32_t m_nextMinute = 0;
    std::uint32_t m_nextDeletion = 0;

    void CreateOptions();
    void ShowMessage(std::uint32_t id, const QString &argument = QString());
    bool CutLogFileLocked(bool manual);
    // Shows the messages the log file's checks noted, once the log file's lock is free.
    void ShowLogFileMessages();
    void LogLostUdpMessage(std::uint32_t handle, std::uint64_t count, const QString &text,
                           const char16_t *knownClient, const char16_t *unknownClient);
    QDateTime Now() const { return m_env.Now(); }
    QString LogDir();
    bool LogDirUsable(const QString &dir);
    bool OpenLogFile(const QString &path, std::unique_ptr<TQuorLogFileStream> &stream);
    void DeviceLoggingFromCommandLine(const QStringList &arguments);

    bool m_initialized = false;
    std::uint32_t ServerVersion = 0;
    std::recursive_mutex m_logFileLock;
    std::unique_ptr<TQuorLogFileStream> LogFile;
    QString LogFileName;
    bool m_cutting = false; // CutLogFile runs: its own lines do not cut again
    std::vector<std::uint32_t> m_logFileMessages; // under m_logFileLock, shown after it
    std::unique_ptr<QTimer> PeriodicTimer;
    std::unique_ptr<QTimer> AutoBindTimer;
};
