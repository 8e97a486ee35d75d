#pragma once
// One open link to one device, shared by every client handle that works with
// it: received blocks go to each client's buffer through that client's filter,
// client blocks go to the device, and a failed send runs the reconnect rule
// (one try a second, given up after 30 s of failures).
//
// Threads: automation threads (send, read, filter), the connection's receiving
// thread (NewMessageArrived), the server's main thread. The server's locks are
// always taken before m_lock; a buffer's lock after m_lock.
#include "DeviceAddr.h"
#include "IQuorPool_GlobalNotify.h"
#include "QuorCANBlock.h"
#include "QuorConnection.h"
#include "QuorVirtualBC.h"
#include "TCANMsgBuffer.h"
#include "TTimeout.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>

class QuorServer;

enum TQuorLogMode : std::uint8_t { lmNever = 0, lmProtocolOff = 1, lmProtocolOn = 2, lmUndefined = 255 };

class QuorPool
{
public:
    // Reserved recipients and senders.
    static constexpr std::uint32_t kServerHandle = 0xFFFFFFFF;
    static constexpr std::uint32_t kPoolInfoHandle = 0xFFFFFFFE;
    static constexpr std::uint32_t kServerSender = 0xFFFFFFFC;
    static constexpr std::int32_t kReconnectFailMs = 30000;
    static constexpr std::int32_t kReconnectTryMs = 1000;
    static constexpr std::int32_t kClientRequestMs = 3000;
    static constexpr std::int32_t kDeviceNameMs = 5000;

    // Takes the connection. server may be null (then nothing is logged).
    QuorPool(QuorServer *server, const QString &name, std::unique_ptr<QuorConnection> connection,
             const Kestralib_ns::TDeviceAddr &address, TTimeout::TickSource ticks = TTimeout::SystemTicks,
             bool readDeviceInfo = true);
    ~QuorPool();
    QuorPool(const QuorPool &) = delete;
    QuorPool &operator=(const QuorPool &) = delete;

    int AddRecipient(std::uint32_t handle, const QString &clientName);
    int DelRecipient(std::uint32_t handle);
    int DelAllRecipients();
    int GetAllRecipients(std::set<std::uint32_t> &handles);
    int GetRecipientCount();
    QString GetClients();
    TCANMsgBuffer *GetBufferByClient(std::uint32_t handle);
    int SetClientName(std::uint32_t handle, const QString &name);
    int SetFilter(std::uint32_t handle, std::uint32_t filter, std::uint32_t mask);
    bool HasReadTimeOut(std::uint32_t &handle);
    void LockRecipiens() { m_lock.lock(); }
    void UnlockRecipients() { m_lock.unlock(); }

    // The connection's receive callback: one call per queued block.
    void NewMessageArrived();
    int SendBlock(std::uint32_t handle, const Kestralib_ns::QuorCANBlock &block, bool internal);
    int EnterReconnectState(const Kestralib_ns::QuorCANBlock &block);
    int ReadBlock2(std::uint32_t handle, Kestralib_ns::QuorCANBlock &block, int maxLength);
    int ReadBlockEx2(std::uint32_t handle, std::uint32_t timeoutMs, Kestralib_ns::QuorCANBlock &block,
                     int maxLength);
    bool RequestBlockFiltered(std::uint32_t handle, const Kestralib_ns::QuorCANBlock &request,
                              Kestralib_ns::QuorCANBlock &expected, std::uint32_t idMask, std::uint8_t lengthMask,
                              std::uint32_t dataMaskLow, std::uint32_t dataMaskHigh);
    bool ReadDeviceInfo(std::uint32_t handle);

    void SetLogMode(std::uint8_t mode);
    std::uint8_t GetLogMode() const { return LogMode.load(); }
    QString GetLogModeText();
    void SetClientLogging(std::uint32_t handle, std::uint32_t mask);
    bool LogTypeSet(std::uint32_t type);
    bool IsLogTypeOn(std::uint32_t type);
    void SetDeviceLogLevel(int level);
    bool SendDeviceLogLevel();
    void WriteLog(const QString &first, const QString &second, const QString &text, bool force);
    void LogClientText(std::uint32_t handle, const QString &second, const QString &text, std::uint32_t type);

    int GetGeneration();
    Kestralib_ns::TDeviceAddr GetDeviceAddr();
    void SetDeviceAddr(const Kestralib_ns::TDeviceAddr &address);
    QString GetName();
    QString GetInfoText();
    int GetConnectionState() { return Connection ? Connection->GetState() : -1; }
    void Connect()
    {
        if (Connection)
            Connection->Connect();
    }
    bool IsClientRequestActive();
    bool IsDeviceBroadcasting();
    QuorConnection *GetConnection() const { return Connection.get(); }
    QuorServer *GetServer() const { return Server; }
    std::uint32_t GetFirmwareVersion();
    void SetFirmwareVersion(std::uint32_t version);
    std::uint8_t GetConnectionKind() { return Connection ? Connection->GetConnectionKind() : 0; }
    bool IsServicePort() { return Connection && Connection->IsServicePort(); }
    QuorVirtualBC &GetVirtualBC() { return *VirtualBC; }
    void SetPoolNotify(IQuorPool_GlobalNotify *notify) { PoolNotify = notify; }

    // Pools alive in this process.
    static int PoolCount();

    std::atomic<int> ReconnectState{0};
    std::atomic<std::uint8_t> LogMode{0};
    std::atomic<int> DeviceLogLevel{0};

private:
    bool IsBlockLogged(const Kestralib_ns::QuorCANBlock &block) const;
    int DoReconnect();
    // The reconnect itself, by the kind of the device's address.
    int ReconnectByAddress();
    bool WaitForAnswer(std::uint32_t handle, Kestralib_ns::QuorCANBlock &expected, std::uint32_t idMask,
                       std::uint8_t lengthMask, std::uint64_t dataMask);
    QString ClientColumn(std::uint32_t handle);

    QuorServer *const Server;
    std::unique_ptr<QuorConnection> Connection;
    const TTimeout::TickSource m_ticks;
    std::recursive_mutex m_lock;    // Recipients
    std::recursive_mutex m_logLock; // ClientLogRequests, LogMode changes
    std::recursive_mutex m_stateLock; // the time-outs, DeviceAddr, Name
    std::map<std::uint32_t, std::shared_ptr<TCANMsgBuffer>> Recipients;
    std::map<std::uint32_t, std::uint32_t> ClientLogRequests;
    TTimeout ReconnectFailTimeOut;
    TTimeout ReconnectTryTimeOut;
    TTimeout ClientRequestTimeOut;
    Kestralib_ns::TDeviceAddr DeviceAddr;
    QString Name;
    std::unique_ptr<QuorVirtualBC> VirtualBC;
    std::atomic<IQuorPool_GlobalNotify *> PoolNotify{nullptr};
    // Deliveries of the link's thread under way, and whether the pool goes: the pool lets its
    // connection go only once none is under way, and later ones leave it alone.
    std::atomic<int> m_receiving{0};
    std::atomic<bool> m_closing{false};
    TTimeout DeviceNameTimeOut;
    QString DeviceName; // for log lines: the broadcast's name, else the connection target
};
