#include "TCPConnection.h"

#include "ITCPConnectionHost.h"
#include "NetLog.h"
#include "QuorServerState.h"
#include "StringUtils.h"
#include "TBAutoLock.h"
#include "TCPConnectionData.h"
#include "TPing.h"
#include "TPingRequest.h"
#include "TQuorFI.h"
#include "WireBytes.h"

using Kestralib_ns::QuorCANBlock;
using Kestralib_ns::TDeviceAddr;
using Quorutil_ns::TBAutoLock;
using namespace Quornetlib_ns;

TCPConnectionData::TCPConnectionData(TCPConnection *connection, const QString &host, std::unique_ptr<IPinger> pinger,
                                     TTimeout::TickSource ticks)
    : V6Handler(connection), V5Handler(connection), Ping(pinger ? std::move(pinger) : std::make_unique<TPing>()),
      Host(host), ReceiveTimeout(TCPConnection::kReceiveTimeoutMs, false, ticks),
      PingInterval(TCPConnection::kPingIntervalMs, false, ticks)
{
    Address.ConnectionKind = Kestralib_ns::qckFixedIP;
}

TCPConnection::TCPConnection(std::uint32_t port, const QString &host, bool, bool, ITCPConnectionHost *server,
                             std::unique_ptr<IPinger> pinger, TTimeout::TickSource ticks, TTCPPortTable ports)
    : Port(port), m_server(server), m_ports(ports)
{
    Quorinfo_ns::TQuorFI fi(u"TCPConnection::TCPConnection");
    Data = std::make_unique<TCPConnectionData>(this, host, std::move(pinger), ticks);
    netlog::Log(nmInfo, u"New TCP Connection(0x%08x): %s:%d", this, host, int(port));
    {
        TBAutoLock lock(&Data->ReceiveListLock, true, QUOR_LOCK_SITE("TCPConnection::TCPConnection"));
        Data->ReceiveList.clear();
    }
    State = qssInActive;
    std::uint32_t ip = 0;
    StrToIP(host, ip);
    Data->Address.IP = ip;
    Data->Address.ConnectionKind = Kestralib_ns::qckFixedIP;
    Data->Socket.SetRemoteAddress(host);
    ProtocolVersion = 0;
    Connect();
}

TCPConnection::~TCPConnection()
{
    Quorinfo_ns::TQuorFI fi(u"~TCPConnection::TCPConnection");
    netlog::Log(nmInfo, u"Closing TCP Connection(0x%08x): %s:%d", this, Data->Socket.GetRemoteAddressText(),
                int(Data->Socket.GetRemotePort()));
    Data->Socket.Disable();
    Data->Socket.SetProtoHandler(nullptr);
    {
        TBAutoLock lock(&Data->ReceiveListLock, true, QUOR_LOCK_SITE("TCPConnection::~TCPConnection"));
        Data->ReceiveList.clear();
    }
    Data.reset();
}

QuorCANBlock TCPConnection::BuildPingBlock() const
{
    QuorCANBlock b{};
    if (ProtocolVersion >= kProtocolV6) {
        b.Id = kKeepAliveIdV6;
    } else if (!PingToggle) {
        b.Id = kKeepAliveIdV5;
    } else {
        b.Id = kKeepAliveIdV5Toggle;
        b.Length = 2;
    }
    return b;
}

void TCPConnection::Connect()
{
    if (State == qssInActive)
        MakeConnection();
    else
        KeepAlive();
}

void TCPConnection::MakeConnection()
{
    Quorinfo_ns::TQuorFI fi(u"TCPConnection::MakeConnection");
    State = qssInActive;
    struct Entry
    {
        std::uint16_t port;
        TQuorProtocolBase *handler;
        std::uint32_t protocol;
    };
    const Entry table[2] = {{m_ports.V6Port, &Data->V6Handler, kProtocolV6},
                            {m_ports.V5Port, &Data->V5Handler, kProtocolV5}};
    const int first = Port == m_ports.V5Port ? kHandlerV5 : kHandlerV6;

    std::int32_t time = PingTime;
    const int ping = Data->Ping->DoPingAsync(GetHostText().toLatin1(), time, kConnectPingTimeoutMs);
    netlog::Log(nmWarning, u"TCP connect ping Result: %u", unsigned(ping));
    if (ping == psSuccess) {
        PingTime = time;
        for (int e = first; e < 2; ++e) {
            if (Data->Socket.Open(Data->Address.IP, table[e].port, kOpenTimeoutMs)) {
                Data->Socket.SetProtoHandler(table[e].handler);
                ProtocolVersion = table[e].protocol;
                HandlerIndex = e;
                PingToggle = false;
                State = qssOK;
                std::lock_guard lock(Data->TimeoutMutex);
                Data->ReceiveTimeout.Restart();
                break;
            }
        }
        if (!Data->Socket.State().Connected.Get()) {
            State = qssInitializationFailed;
            LogToServer(QStringLiteral("Couldn't open port."), false);
            netlog::Log(nmWarning, u"TCP connect failed, %s", Data->Socket.GetInfoText());
        }
    } else if (ping == psRunning) {
        State = qssInActive;
        netlog::Log(nmInfo, u"TCP connect, waiting for ping.");
    } else {
        LogToServer(QStringLiteral("connect failed: not reachable"), true);
        PingTime = -2;
    }
    if (State == qssOK) {
        netlog::Log(nmInfo, u"TCP connect success %s:%d", Data->Socket.GetRemoteAddressText(),
                    int(Data->Socket.GetRemotePort()));
        PingAnswer = 0;
        QuorCANBlock ping = BuildPingBlock();
        SendBlock(ping);
        std::lock_guard lock(Data->TimeoutMutex);
        Data->ReceiveTimeout.Restart();
    } else {
        netlog::Log(nmWarning, u"TCP connect failed, Open failed! %s", Data->Socket.GetInfoText());
    }
}

void TCPConnection::KeepAlive()
{
    const QuorCANBlock ping = BuildPingBlock();
    if (IsServicePort())
        return;
    bool pingDue = false;
    bool silent = false;
    bool keepAliveDue = false;
    {
        std::lock_guard lock(Data->TimeoutMutex);
        if (Data->PingInterval.IsExpired()) {
            Data->PingInterval.Restart();
            pingDue = true;
        }
        silent = Data->ReceiveTimeout.IsExpired();
        keepAliveDue = Data->ReceiveTimeout.Remaining() < kKeepAliveRemainingMs;
    }
    if (pingDue) {
        std::int32_t time = PingTime;
        if (Data->Ping->DoPingAsync(GetHostText().toLatin1(), time, kKeepAlivePingTimeoutMs) == psSuccess)
            PingTime = time;
    }
    if (silent && m_server)
        m_server->EnterReconnectState(Data->Address, ping);
    if (keepAliveDue) {
        PingAnswer = 0;
        PingToggle = !PingToggle;
        QuorCANBlock copy = ping;
        SendBlock(copy);
    }
}

int TCPConnection::SendBlock(QuorCANBlock &block)
{
    int result = qssOK;
    if (IsServicePort()) {
        result = qssGeneralFailure;
    } else if (block.Length > TQuorProtoCAN::kMaxDataBytes && ProtocolVersion < kProtocolV6) {
        result = qssInvalidCANBlock;
    } else {
        State = qssOK;
        if (Data->Socket.State().Closing.Get() || !Data->Socket.State().Connected.Get()) {
            State = qssPortNotOpen;
            result = qssPortNotOpen;
        } else {
            block.Id = Kestralib_ns::Swap32(block.Id); // the caller's record carries the line order now
            const bool queued = ProtocolVersion >= kProtocolV6 ? Data->V6Handler.SendBlock(block)
                                                               : Data->V5Handler.SendBlock(block);
            if (!queued)
                result = qssTCPSendFailed;
        }
    }
    if (result != qssOK)
        netlog::Log(nmError, u"%s(0x%08x) -  failed to %s:%d Reason: %s", u"TCPConnection::SendBlock", this,
                    Data->Socket.GetRemoteAddressText(), int(Data->Socket.GetRemotePort()), QuorServerStateText(result));
    return result;
}

void TCPConnection::SetOnReceived(TOnReceived callback)
{
    // Under the list's lock, so that a block appended meanwhile is either dropped here or told to
    // the new listener, never left behind unannounced.
    TBAutoLock lock(&Data->ReceiveListLock, true, QUOR_LOCK_SITE("TCPConnection::SetOnReceived"));
    if (!Data->ReceiveList.empty())
        netlog::Log(nmDebug, u"%s(0x%08x) - %u block(s) received before anyone listened dropped",
                    u"TCPConnection::SetOnReceived", this, unsigned(Data->ReceiveList.size()));
    Data->ReceiveList.clear();
    QuorConnection::SetOnReceived(std::move(callback));
}

int TCPConnection::ReadBlock(QuorCANBlock &block)
{
    TBAutoLock lock(&Data->ReceiveListLock, true, QUOR_LOCK_SITE("TCPConnection::ReadBlock"));
    if (Data->ReceiveList.empty())
        return qssNoNewMessages;
    block = *Data->ReceiveList.front();
    Data->ReceiveList.pop_front();
    return qssOK;
}

void TCPConnection::MoveTo(const TDeviceAddr &address)
{
    Data->Socket.Close();
    Data->Address.IP = address.IP;
    const QString dotted = IPToStr(address.IP);
    SetRemoteHost(dotted);
    Data->Socket.SetRemoteAddress(dotted);
}

int TCPConnection::Reconnect(const TDeviceAddr &address)
{
    Quorinfo_ns::TQuorFI fi(u"TCPConnection::Reconnect");
    MoveTo(address);
    netlog::Log(nmInfo, u"%s - start reconnect to(%s)", u"TCPConnection::Reconnect", IPToStr(address.IP));
    MakeConnection();
    return 0;
}

int TCPConnection::UpdateAddress(const TDeviceAddr &address)
{
    MoveTo(address);
    State = qssInActive;
    netlog::Log(nmInfo, u"%s - start reconnect to(%s)", u"TCPConnection::UpdateAddress", IPToStr(address.IP));
    return 0;
}

int TCPConnection::GetPort()
{
    switch (HandlerIndex.load()) {
    case kHandlerV6:
        return m_ports.V6Port;
    case kHandlerV5:
        return m_ports.V5Port;
    default:
        return 0;
    }
}

QString TCPConnection::GetConnectionInfo()
{
    return Data->Socket.GetInfoText();
}

bool TCPConnection::IsServicePort()
{
    return Data->Socket.GetRemotePort() == kServicePort;
}

std::optional<bool> TCPConnection::ReadWhileWaiting(std::chrono::milliseconds timeout,
                                                   const std::function<bool()> &arrived)
{
    using W = Quornetlib_ns::TQuorCommBase::TWaitRead;
    const W w = Data->Socket.ReadOnWaitingThread(timeout, arrived);
    if (w == W::NotLent)
        return std::nullopt;
    return w == W::Woken;
}

bool TCPConnection::IsConnected()
{
    return Data->Socket.State().Connected.Get() != 0;
}

int TCPConnection::AppendReceivedBlock(std::unique_ptr<QuorCANBlock> block)
{
    TBAutoLock lock(&Data->ReceiveListLock, true, QUOR_LOCK_SITE("TCPConnection::AppendReceivedBlock"));
    Data->ReceiveList.push_back(std::move(block));
    return int(Data->ReceiveList.size());
}

namespace {

std::uint32_t BigEndianAt(const QuorCANBlock &b, int at)
{
    return std::uint32_t(b.Data[at]) << 24 | std::uint32_t(b.Data[at + 1]) << 16 | std::uint32_t(b.Data[at + 2]) << 8
        | std::uint32_t(b.Data[at + 3]);
}

} // namespace

void TCPConnection::CBReceived(const QuorCANBlock &block)
{
    {
        std::lock_guard lock(Data->TimeoutMutex);
        Data->ReceiveTimeout.Restart();
    }
    // Fields are read only from blocks long enough to carry them.
    if (block.Id == kFileTransferStartId && block.Length >= 10) {
        TransferHandle = block.Data[4];
        TransferSize = BigEndianAt(block, 6);
        netlog::Log(nmDebug, u"%s(0x%08x) - CBID6_FILE_TRANSFER_START-handle(%i); file-size(%i)",
                    u"TCPConnection::CBReceived", this, int(TransferHandle), int(TransferSize));
    } else if (block.Id == kFileTransferEndId && block.Length >= 5) {
        const std::uint32_t state = BigEndianAt(block, 0);
        const std::int32_t startHandle = TransferHandle;
        if (std::int32_t(block.Data[4]) == startHandle) {
            std::lock_guard lock(Data->TimeoutMutex);
            if (state == kFileTransferStored) {
                Data->ReceiveTimeout.SetTimeout(std::int32_t(TransferSize / 65536 + 1) * kTransferStepMs);
                Data->ReceiveTimeout.Restart();
            } else {
                Data->ReceiveTimeout.SetTimeout(kReceiveTimeoutMs);
                Data->ReceiveTimeout.Restart();
                TransferHandle = -1;
            }
        }
        netlog::Log(nmDebug,
                    u"TCPConnection::CBReceived(0x%08x) - CBID6_FILE_TRANSFER_END-handle(%hhu); CBID6_FILE_TRANSFER_START-handle(%hhu), state(0x%08x) state-expect(0x%08x)",
                    this, unsigned(block.Data[4]), unsigned(startHandle), state, kFileTransferStored);
    }
    NotifyReceived();
}

QString TCPConnection::GetHostText() const
{
    std::lock_guard lock(Data->HostMutex);
    return Data->Host;
}

bool TCPConnection::SetRemoteHost(const QString &host)
{
    std::lock_guard lock(Data->HostMutex);
    if (host == Data->Host)
        return false;
    netlog::Log(nmDebug, u"%s(0x%08x) -  New/Old(%s/%s)", u"TCPConnection::SetRemoteHost", this, host, Data->Host);
    Data->Host = host;
    return true;
}

void TCPConnection::LogToServer(const QString &text, bool force)
{
    if (m_server)
        m_server->LogProtocolLine(QStringLiteral("SRV"), QString(), QStringLiteral("TCP"),
                                  Data->Socket.GetRemoteAddressText(), text, force);
    else
        netlog::Log(nmInfo, u"SRV     TCP %-15s %s", Data->Socket.GetRemoteAddressText(), text);
}

std::int32_t TCPConnection::ReceiveTimeoutMs() const
{
    std::lock_guard lock(Data->TimeoutMutex);
    return Data->ReceiveTimeout.GetTimeout();
}

std::int32_t TCPConnection::ReceiveTimeoutRemaining() const
{
    std::lock_guard lock(Data->TimeoutMutex);
    return Data->ReceiveTimeout.Remaining();
}

int TCPConnection::ReceivedCount() const
{
    TBAutoLock lock(&Data->ReceiveListLock, false, QUOR_LOCK_SITE("TCPConnection::ReceivedCount"));
    return int(Data->ReceiveList.size());
}

const TDeviceAddr &TCPConnection::DeviceAddress() const
{
    return Data->Address;
}
