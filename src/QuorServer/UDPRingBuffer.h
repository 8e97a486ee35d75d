#pragma once
// The server's receiver of the devices' UDP traffic on port 2009. Datagrams
// of both generations that are not device broadcasts go into a ring of 2000
// entries per generation from which every client reads at its own pace; a
// client that falls more than 2000 entries behind is told of the overrun once
// and goes on from the oldest entry still held. Device broadcasts go to the
// device lists (one per generation, keyed by serial number, aged out after
// 5 s of silence unless the server made the entry itself). It also sends the
// clients' datagrams to the broadcast address and finds by itself the
// interface the devices are on (auto-bind).
//
// Threads: datagrams arrive on the socket's processing thread; status, reads,
// look-ups and sends come from automation threads; the main thread restarts
// the socket and runs the virtual broadcasts. Each ring, each device list and
// the counters have a lock of their own; only the V5 ring lock is ever held
// with the V6 ring lock (taken first). Calls into the server core, logging
// and notifications run outside these locks.
// The socket: restarts (close and open) are serialised by the restart lock,
// which is taken before the socket's own lock and never on the socket's
// threads; what the socket's threads ask for (a restart after a failed send,
// the interface auto-bind found) is posted to the thread that made the ring.
// Sends take no lock of the ring around the socket: the socket's own lock
// orders them, and the send address is the ring's own copy.
#include "DeviceAddr.h"
#include "TTimeout.h"
#include "UDPMsg.h"
#include "UDPMsgV6.h"

#include "TAdapterList.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QuorServer;
class TQuorProtoUDPHandler;
namespace platform {
class MsgTarget;
}

namespace Quornetlib_ns {
class TQuorCommUDP;
struct TQuorNetBufferItem;
} // namespace Quornetlib_ns

class UDPRingBuffer
{
public:
    static constexpr std::uint32_t kRingSize = 2000;
    static constexpr std::uint16_t kPort = 2009;
    static constexpr std::uint32_t kBroadcastAgeMs = 5000;
    // Entries kept per device list: a flood of forged serial numbers cannot grow them without end.
    static constexpr std::size_t kMaxDevices = 4096;
    // Senders counted before the counters of senders without a listed device are dropped: every
    // new source address adds one, and forged ones would grow them without end.
    static constexpr std::size_t kMaxSenders = 2 * kMaxDevices + 1024;

    struct TEnvironment
    {
        TTimeout::TickSource Ticks = nullptr; // none: the system's
        // The port bound to and sent to.
        std::uint16_t Port = kPort;
        // The address listened on when the receive address is "any" (0).
        std::uint32_t AnyAddress = 0;
        // The machine's adapters (empty: the system's).
        Quornetlib_ns::TAdapterSource Adapters;
    };
    // Told of the address that auto-bind settled on (0 when it switched off).
    using NetworkChanged = std::function<void(std::uint32_t address)>;

    // Without owner and socket: only the rings and lists (tests, no UDP).
    UDPRingBuffer();
    // With startUDP the socket is opened with the owner's broadcast options.
    UDPRingBuffer(QuorServer *owner, bool startUDP, TEnvironment environment);
    ~UDPRingBuffer();
    UDPRingBuffer(const UDPRingBuffer &) = delete;
    UDPRingBuffer &operator=(const UDPRingBuffer &) = delete;

    // ---- socket ----
    int RestartUDP();
    bool StopUDP();
    bool HasSocket() const { return m_socket != nullptr; }
    // The address and port the socket is bound to (0 without socket).
    std::uint32_t BoundAddress() const;
    std::uint16_t BoundPort() const;
    std::uint32_t DestinationAddress() const;

    // ---- reception ----
    // One datagram as received (big-endian fields); address and port in host order.
    void UDPDataReceivedV5(const std::uint8_t *data, std::size_t size, std::uint32_t port, std::uint32_t address);
    // A record whose data are in host order (device broadcasts go to the list).
    bool ProcessReceivedBlockV5(Kestralib_ns::TUDPMsg record);
    // True when the ring buffer took the message (it then owns it).
    bool ProcessReceivedBlockV6(std::unique_ptr<Kestralib_ns::TUDPMsgV6> &message);
    void EnqueueMessageV6(std::unique_ptr<Kestralib_ns::TUDPMsgV6> message);
    // The protocol handler's entry for a datagram.
    void DatagramArrived(const Quornetlib_ns::TQuorNetBufferItem &item);

    // ---- reading ----
    // 0 unread entries, 7 none, 1 more than the ring holds arrived since the last read.
    int GetStatusV5(std::uint32_t client);
    int GetStatusV6(std::uint32_t client);
    // 0 with the client's next entry, or 7 with the out value untouched.
    int ReadNextMessageV5(std::uint32_t client, Kestralib_ns::TUDPMsg &record);
    int ReadNextMessageV6(std::uint32_t client, Kestralib_ns::TUDPMsgV6 &message);
    void RemoveBufferPointers(std::uint32_t client);
    void CleanupClient(std::uint32_t client) { RemoveBufferPointers(client); }

    // Datagrams from the address since the previous call.
    std::uint32_t GetBCCount(std::uint32_t address);
    // How many senders are being counted.
    std::size_t SenderCount();
    QDateTime GetLastReceiveTime();
    // The tick of the last datagram (the start tick until one arrives).
    std::uint32_t GetLastReceiveTick();
    QString GetNameByIP(std::uint32_t address);
    std::uint64_t TotalV5() const { return m_totalV5.load(); }
    std::uint64_t TotalV6() const { return m_totalV6.load(); }

    // ---- device lists ----
    void SetDeviceMessageV5(const Kestralib_ns::TUDPMsg &record);
    void SetDeviceMessageV6(std::unique_ptr<Kestralib_ns::TUDPMsgV6> message);
    // Removes the device from both lists (the V6 entry only when it is virtual, if asked);
    // true when a V6 entry went.
    bool DeleteDeviceMessage(std::uint32_t serial, bool onlyVirtual);
    void CleanBroadCasts();
    void GetDevicesV5(std::vector<Kestralib_ns::TUDPMsg> &records);
    void GetDevicesV6(std::vector<std::unique_ptr<Kestralib_ns::TUDPMsgV6>> &messages);
    int GetDeviceMessageV5(std::uint32_t serial, Kestralib_ns::TUDPMsg &record);
    int GetDeviceMessageV5(const Kestralib_ns::TDeviceAddr &address, Kestralib_ns::TUDPMsg &record);
    int GetDeviceMessage(std::uint32_t serial, Kestralib_ns::TUDPMsgV6 *message);
    int GetDeviceMessage(const Kestralib_ns::TDeviceAddr &address, Kestralib_ns::TUDPMsgV6 &message);
    QString GetBroadcastMsgsDump();
    // The display name of the device's listed broadcast (empty when none is listed); makes no copies.
    QString GetDeviceDisplayName(const Kestralib_ns::TDeviceAddr &address);
    // Whether a broadcast of the device that the server did not make itself is listed.
    bool IsDeviceBroadcasting(std::uint32_t serial);

    // ---- sending ----
    int SendUDPBlockV5(std::uint32_t client, const QString &address, const Kestralib_ns::TUDPMsg &record);
    int SendUDPBlockV6(std::uint32_t client, const QString &address, Kestralib_ns::TUDPMsgV6 &message);

    // ---- auto-bind ----
    bool SetAutoBind(bool on);
    void RestartAutoDetect();
    void SetLocalNICIndex(int index);
    // The socket layer could not send: back to the limited broadcast and a fresh socket.
    void SendFailure();
    bool IsAutoDetecting() const;
    bool NetworkFound() const { return m_networkFound.load(); }
    void SetNetworkChanged(NetworkChanged callback) { m_networkChanged = std::move(callback); }

    // A copy of a V6 message (sender, bytes, byte-order flag).
    static std::unique_ptr<Kestralib_ns::TUDPMsgV6> CopyMessage(Kestralib_ns::TUDPMsgV6 &source);
    static void CopyMessage(Kestralib_ns::TUDPMsgV6 &source, Kestralib_ns::TUDPMsgV6 &target);

    // Whether an address lies in a subnet of the interfaces the socket listens on (true while none
    // is known). A device outside them is listed, but its broadcasts move no connection.
    bool SenderInSubnets(std::uint32_t address);

private:
    template <typename Ring>
    static int StatusLocked(Ring &ring, std::uint32_t client);
    // The first entry that names the device: by serial number, else (unless only the serial number
    // may count and the address has one) by project and device id or IP.
    const Kestralib_ns::TUDPMsg *FindV5Locked(const Kestralib_ns::TDeviceAddr &address, bool serialOnly = false) const;
    Kestralib_ns::TUDPMsgV6 *FindV6Locked(const Kestralib_ns::TDeviceAddr &address, bool serialOnly = false) const;
    void OpenSocket();
    void RefreshSubnets();
    void Notify(bool force);
    void PruneCounters();
    void LogLine(const QString &first, const QString &direction, const QString &device, const QString &text);
    QString ClientColumn(std::uint32_t client);
    // One datagram to the send address and port.
    bool SendDatagram(const QByteArray &bytes);
    bool TCPLinkReaches(std::uint32_t address);
    std::uint32_t Now() const { return m_env.Ticks(); }

    struct TRingV5
    {
        std::mutex Lock;
        std::array<Kestralib_ns::TUDPMsg, kRingSize> Slots{};
        std::uint32_t Write = 0xFFFFFFFF;
        std::map<std::uint32_t, std::uint32_t> Positions;
    };
    struct TRingV6
    {
        std::mutex Lock;
        std::array<std::unique_ptr<Kestralib_ns::TUDPMsgV6>, kRingSize> Slots;
        std::uint32_t Write = 0xFFFFFFFF;
        std::map<std::uint32_t, std::uint32_t> Positions;
    };

    QuorServer *const m_owner = nullptr;
    TEnvironment m_env;
    TRingV5 m_ringV5;
    TRingV6 m_ringV6;
    std::atomic<std::uint64_t> m_totalV5{0};
    std::atomic<std::uint64_t> m_totalV6{0};

    std::mutex m_deviceLockV5;
    std::map<std::uint32_t, Kestralib_ns::TUDPMsg> m_devicesV5;
    std::mutex m_deviceLockV6;
    std::map<std::uint32_t, std::unique_ptr<Kestralib_ns::TUDPMsgV6>> m_devicesV6;

    std::mutex m_counterLock;
    std::map<std::uint32_t, std::uint32_t> m_counters;
    std::size_t m_pruneCountersAt = kMaxSenders;
    QDateTime m_lastReceive;
    std::uint32_t m_lastReceiveTick = 0;

    // Runs what the socket's threads ask for on the thread that made the ring.
    void RunOnOwnThread(std::uint32_t msg, quintptr wParam);
    intptr_t OwnThreadMessage(std::uint32_t msg, quintptr wParam);
    static constexpr std::uint32_t kMsgRestartUDP = 0x5890;
    static constexpr std::uint32_t kMsgNetworkFound = 0x5891;

    // The socket, its handler and the subnets of the bound interfaces. The socket lives from the
    // constructor to the destructor; the target outlives it (the socket's threads post to it).
    std::unique_ptr<platform::MsgTarget> m_ownThread;
    mutable std::recursive_mutex m_restartLock;
    std::unique_ptr<TQuorProtoUDPHandler> m_handler;
    std::unique_ptr<Quornetlib_ns::TQuorCommUDP> m_socket;
    // Where sends go, as the last open set it (the socket's own copy changes under its sends).
    mutable std::mutex m_sendLock;
    std::uint32_t m_sendAddress = 0xFFFFFFFF;
    std::mutex m_subnetLock;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_subnets; // address, mask

    std::atomic<std::uint32_t> m_nicIndex{0};
    std::atomic<bool> m_networkFound{false};
    std::atomic<bool> m_binding{false};
    NetworkChanged m_networkChanged;
};
