#pragma once
// A device reached over the network: pings the device, connects on the newer
// generation's port (3008) and then the older one's (2008), keeps the link
// alive with keep-alive blocks, watches silence with a receive time-out that a
// file transfer stretches, and hands received blocks to its pool.
//
// Threads: the pool's and the server's threads (SendBlock, Connect,
// Reconnect), the socket's event thread (framing) and process thread
// (CBReceived, the receive callback, ReadBlock). The receive-list lock is
// taken inside the socket lock and alone, never the other way round.
#include "ICANBlockConsumer.h"
#include "QuorConnection.h"
#include "TTimeout.h"

#include <atomic>
#include <cstdint>
#include <memory>

class IPinger;
class ITCPConnectionHost;
class TCPConnectionData;

// The ports of the two generations, in the order they are tried.
struct TTCPPortTable
{
    std::uint16_t V6Port = 3008;
    std::uint16_t V5Port = 2008;
};

class TCPConnection : public QuorConnection, public Quornetlib_ns::ICANBlockConsumer
{
public:
    static constexpr std::uint16_t kServicePort = 2010;
    static constexpr int kHandlerV6 = 0;
    static constexpr int kHandlerV5 = 1;
    static constexpr std::int32_t kReceiveTimeoutMs = 9000;
    static constexpr std::int32_t kPingIntervalMs = 10000;
    static constexpr std::int32_t kKeepAliveRemainingMs = 3500;
    static constexpr std::uint32_t kConnectPingTimeoutMs = 1000;
    static constexpr std::uint32_t kKeepAlivePingTimeoutMs = 5000;
    static constexpr std::uint32_t kOpenTimeoutMs = 1000;
    static constexpr std::uint32_t kKeepAliveIdV6 = 0x9A000004;
    static constexpr std::uint32_t kKeepAliveIdV5 = 0x06000000;
    static constexpr std::uint32_t kKeepAliveIdV5Toggle = 0x110E0000;
    static constexpr std::uint32_t kFileTransferStartId = 0x99000000;
    static constexpr std::uint32_t kFileTransferEndId = 0x99000001;
    static constexpr std::uint32_t kFileTransferStored = 0x82010001;
    static constexpr std::int32_t kTransferStepMs = 3000;

    // port: the port the server asked for (2008, 3008 or 2010). The two flags of the server core
    // are not used by the connection. The pinger, the tick source and the ports are the running
    // server's unless a test gives its own.
    TCPConnection(std::uint32_t port, const QString &host, bool flag1 = false, bool flag2 = false,
                  ITCPConnectionHost *server = nullptr, std::unique_ptr<IPinger> pinger = {},
                  TTimeout::TickSource ticks = TTimeout::SystemTicks, TTCPPortTable ports = {});
    ~TCPConnection() override;

    int SendBlock(Kestralib_ns::QuorCANBlock &block) override;
    int ReadBlock(Kestralib_ns::QuorCANBlock &block) override;
    int Reconnect(const Kestralib_ns::TDeviceAddr &address) override;
    int UpdateAddress(const Kestralib_ns::TDeviceAddr &address) override;
    int GetPort() override;
    std::uint8_t GetConnectionKind() override { return kConnectionTCP; }
    QString GetConnectionInfo() override;
    bool IsServicePort() override;
    bool IsConnected() override;
    int GetState() override { return PingTime.load(); }
    void Connect() override;
    // Blocks that came before anyone listened (the answer to the ping sent on connecting) are
    // dropped: left queued, they would put every later read one block behind.
    void SetOnReceived(TOnReceived callback) override;
    std::optional<bool> ReadWhileWaiting(std::chrono::milliseconds timeout, const std::function<bool()> &arrived) override;

    // ICANBlockConsumer (the block handlers, process thread).
    int AppendReceivedBlock(std::unique_ptr<Kestralib_ns::QuorCANBlock> block) override;
    void CBReceived(const Kestralib_ns::QuorCANBlock &block) override;
    QString GetHostText() const override;

    bool SetRemoteHost(const QString &host);
    void LogToServer(const QString &text, bool force);
    // The keep-alive block of the current generation and toggle.
    Kestralib_ns::QuorCANBlock BuildPingBlock() const;

    std::atomic<int> HandlerIndex{kHandlerV6};
    std::atomic<std::uint32_t> Port;
    std::atomic<std::int32_t> TransferHandle{-1};
    std::atomic<std::uint32_t> TransferSize{0};
    std::atomic<std::int32_t> PingTime{0};

    // For diagnostics and tests.
    std::int32_t ReceiveTimeoutMs() const;
    std::int32_t ReceiveTimeoutRemaining() const;
    int ReceivedCount() const;
    const Kestralib_ns::TDeviceAddr &DeviceAddress() const;

private:
    void MakeConnection();
    void KeepAlive();
    void MoveTo(const Kestralib_ns::TDeviceAddr &address);

    std::unique_ptr<TCPConnectionData> Data;
    ITCPConnectionHost *m_server;
    TTCPPortTable m_ports;
};
