#include "QuorServer.h"

#include "IPinger.h"
#include "QuorPool.h"
#include "QuorServerState.h"
#include "SerialConnection.h"
#include "StringUtils.h"
#include "TCPConnection.h"
#include "ServerTrace.h"
#include "TKestraOptions.h"
#include "TQuorLogFileStream.h"
#include "UDPRingBuffer.h"

#include <QDateTime>

#include <random>

using Kestralib_ns::QuorCANBlock;
using Kestralib_ns::TDeviceAddr;

QuorServer::QuorServer() : QuorServer(TEnvironment{}) {}

QuorServer::QuorServer(TEnvironment environment) : m_env(std::move(environment))
{
    TKestraOptions::TEnvironment options;
    options.setBroadcastAddrs = [this](quint32 send, quint32 receive, bool force) {
        SetBroadcastAddrs(send, receive, force);
    };
    Options = std::make_unique<TKestraOptions>(std::move(options));
    if (!m_env.UDP.Ticks)
        m_env.UDP.Ticks = m_env.Ticks;
    UDPRing = std::make_unique<UDPRingBuffer>(this, false, m_env.UDP);
    if (!m_env.MakeTCP)
        m_env.MakeTCP = [this](std::uint32_t port, const QString &host) {
            return std::make_unique<TCPConnection>(port, host, false, false, this);
        };
    if (!m_env.MakeSerial)
        m_env.MakeSerial = [](int comPort) { return std::make_unique<SerialConnection>(comPort); };
    if (!m_env.Random)
        m_env.Random = [generator = std::make_shared<std::mt19937>(std::random_device{}()),
                        lock = std::make_shared<std::mutex>()] {
            std::lock_guard guard(*lock);
            return std::uint32_t((*generator)());
        };
}

QuorServer::~QuorServer()
{
    DestructServer();
}

void QuorServer::DestructServer()
{
    if (UDPRing)
        UDPRing->StopUDP();
    std::lock_guard lock(m_poolLock);
    while (!Pools.empty())
    {
        try
        {
            Pools.erase(Pools.begin());
        }
        catch (...)
        {
        }
    }
    UDPRing.reset();
}

void QuorServer::StartUDP(bool enabled)
{
    UDPEnabled = enabled;
    auto ring = std::make_unique<UDPRingBuffer>(this, enabled, m_env.UDP);
    ring->SetNetworkChanged([this](std::uint32_t address) {
        Log(address ? QStringLiteral("Detect Quor Network on interface with IP: %1").arg(IPToStr(address))
                    : QStringLiteral("Auto detect and select of network interface was succesfully disabled!"),
            false);
    });
    UDPRing = std::move(ring);
}

std::uint32_t QuorServer::PortForAddress(const TDeviceAddr &address)
{
    std::uint32_t port =
        (address.FirmwareVersion >= kProtocolV6 || address.ConnectionKind == Kestralib_ns::qckFixedIP) ? kPortV6
                                                                                                        : kPortV5;
    if (address.GetCOMPort() == 255)
        port = kPortService;
    return port;
}

int QuorServer::OpenConnection(std::uint32_t handle, const TDeviceAddr &address)
{
    if (!IsClientHandle(handle))
        return qssRecipientUnknown;
    return OpenAs(handle, address);
}

int QuorServer::OpenAs(std::uint32_t handle, const TDeviceAddr &address)
{
    const std::uint32_t port = PortForAddress(address);
    switch (address.ConnectionKind)
    {
    case Kestralib_ns::qckBroadcast:
    {
        Kestralib_ns::TUDPMsgV6 message;
        if (!UDPRing || UDPRing->GetDeviceMessage(address, message) != qssOK)
            return qssDeviceNotBroadcasted;
        Kestralib_ns::IBCDevice *device = message.GetBCDevice();
        if (!device)
            return qssDeviceNotBroadcasted;
        if (device->GetDeviceType() == kDeviceTypeNoLink)
            return qssNotSupported;
        if (device->GetSerialNumber() != address.GetSerialNumber())
            return qssDeviceNotBroadcasted;
        if (message.GetFromIP() != 0)
            return OpenTCPConnection(handle, IPToStr(message.GetFromIP()), port, address);
        std::lock_guard poolLock(m_poolLock);
        std::lock_guard clientLock(m_clientLock);
        QuorPool *pool = GetPoolByDevice(address);
        if (!pool)
            return qssDeviceNotBroadcasted;
        const int result = pool->AddRecipient(handle, const_cast<TDeviceAddr &>(address).Client.GetText());
        if (result == qssOK)
            ClientPools[handle] = pool;
        return result;
    }
    case Kestralib_ns::qckFixedIP:
    {
        Kestralib_ns::TUDPMsgV6 message;
        if (UDPRing && UDPRing->GetDeviceMessage(address, message) == qssOK)
            if (Kestralib_ns::IBCDevice *device = message.GetBCDevice())
                if (device->GetDeviceType() == kDeviceTypeNoLink)
                    return qssNotSupported;
        return OpenTCPConnection(handle, IPToStr(address.IP), port, address);
    }
    case Kestralib_ns::qckCOMPort:
        return OpenSerialConnection(handle, int(address.GetCOMPort()), address);
    default:
        return qssOK;
    }
}

int QuorServer::OpenLink(std::uint32_t handle, const QString &name, const TDeviceAddr &address,
                         const std::function<std::unique_ptr<QuorConnection>()> &make, int failCode)
{
    std::lock_guard poolLock(m_poolLock);
    std::lock_guard clientLock(m_clientLock);
    if (handle != kServerHandle && ClientPools[handle])
        return qssRecipientAlreadyConnected;
    const QString client = const_cast<TDeviceAddr &>(address).Client.GetText();
    auto existing = Pools.find(name);
    if (existing != Pools.end())
    {
        const int result = existing->second->AddRecipient(handle, client);
        if (result == qssOK)
            ClientPools[handle] = existing->second.get();
        return result;
    }
    std::unique_ptr<QuorConnection> connection;
    try
    {
        connection = make();
    }
    catch (...)
    {
        return failCode;
    }
    if (!connection || (connection->State != qssOK && connection->State != qssInActive))
        return failCode;
    std::unique_ptr<QuorPool> pool;
    try
    {
        pool = std::make_unique<QuorPool>(this, name, std::move(connection), address, m_env.Ticks,
                                          m_env.ReadDeviceInfo);
    }
    catch (...)
    {
        return qssCreatePoolFailed;
    }
    QuorPool *raw = pool.get();
    Pools[name] = std::move(pool);
    ClientPools[handle] = raw;
    raw->AddRecipient(handle, client);
    return qssOK;
}

int QuorServer::OpenTCPConnection(std::uint32_t handle, const QString &host, std::uint32_t port, TDeviceAddr address)
{
    return OpenLink(handle, host, address, [&] { return m_env.MakeTCP(port, host); }, qssOpenTCPConnectionFailed);
}

int QuorServer::OpenSerialConnection(std::uint32_t handle, int comPort, TDeviceAddr address)
{
    return OpenLink(handle, QStringLiteral("COM %1").arg(comPort), address, [&] { return m_env.MakeSerial(comPort); },
                    qssOpenSerialConnectionFailed);
}

int QuorServer::CloseConnection(std::uint32_t handle, std::set<QString> *nameSet)
{
    std::lock_guard poolLock(m_poolLock);
    std::lock_guard clientLock(m_clientLock);
    bool removed = false;
    return CloseLocked(GetPoolByClient(handle), handle, removed, nameSet);
}

int QuorServer::CloseLocked(QuorPool *pool, std::uint32_t handle, bool &removed, std::set<QString> *nameSet)
{
    std::lock_guard poolLock(m_poolLock);
    std::lock_guard clientLock(m_clientLock);
    if (!pool)
        return qssRecipientNotConnected;
    int result = qssRecipientNotConnected;
    if (handle == kServerHandle)
    {
        std::set<std::uint32_t> handles;
        pool->GetAllRecipients(handles);
        pool->DelAllRecipients();
        for (std::uint32_t h : handles)
            ClientPools.erase(h);
    }
    else
    {
        result = pool->DelRecipient(handle);
        ClientPools.erase(handle);
    }
    if (pool->GetRecipientCount() == 0 &&
        (handle == kServerHandle ||
         (pool->IsDeviceBroadcasting() && pool->GetLogMode() == lmProtocolOff && pool->DeviceLogLevel == 0)))
    {
        if (nameSet)
            nameSet->insert(pool->GetName());
        else
        {
            ErasePool(pool->GetName());
            removed = true;
        }
    }
    if (result == qssOK || removed)
        NotifyDevicesChanged(true);
    return result;
}

void QuorServer::ErasePool(const QString &name)
{
    std::lock_guard poolLock(m_poolLock);
    Pools.erase(name);
}

int QuorServer::SendBlock(std::uint32_t handle, const QuorCANBlock &block)
{
    QuorPool *pool = GetPoolByClient(handle);
    return pool ? pool->SendBlock(handle, block, false) : int(qssRecipientNotConnected);
}

int QuorServer::ReadBlock2(std::uint32_t handle, QuorCANBlock &block, int maxLength)
{
    QuorPool *pool = GetPoolByClient(handle);
    return pool ? pool->ReadBlock2(handle, block, maxLength) : int(qssRecipientNotConnected);
}

int QuorServer::ReadBlockEx2(std::uint32_t handle, std::uint32_t timeoutMs, QuorCANBlock &block, int maxLength)
{
    QuorPool *pool = GetPoolByClient(handle);
    if (!pool)
        return qssRecipientNotConnected;
    timeoutMs = ClampReadTimeOut(timeoutMs);
    return pool->ReadBlockEx2(handle, timeoutMs, block, maxLength);
}

int QuorServer::SetFilter(std::uint32_t handle, std::uint32_t filter, std::uint32_t mask)
{
    std::lock_guard lock(m_clientLock);
    QuorPool *pool = ClientPools[handle];
    return pool ? pool->SetFilter(handle, filter, mask) : int(qssRecipientNotConnected);
}

int QuorServer::SetClientLogging(std::uint32_t handle, std::uint32_t logTypes)
{
    std::lock_guard lock(m_clientLock);
    QuorPool *pool = GetPoolByClient(handle);
    if (!pool)
        return qssRecipientNotConnected;
    pool->SetClientLogging(handle, logTypes);
    return qssOK;
}

int QuorServer::LogClientText(std::uint32_t handle, const QString &action, const QString &text, std::uint32_t logType)
{
    std::lock_guard lock(m_clientLock);
    QuorPool *pool = GetPoolByClient(handle);
    if (!pool)
        return qssRecipientNotConnected;
    pool->LogClientText(handle, action, text, logType);
    return qssOK;
}

int QuorServer::SetClientName(std::uint32_t handle, const QString &name)
{
    int result;
    {
        std::lock_guard lock(m_clientLock);
        auto it = ClientPools.find(handle);
        if (it == ClientPools.end())
            return qssRecipientUnknown;
        if (!it->second)
            return qssGeneralFailure;
        result = it->second->SetClientName(handle, name);
    }
    NotifyDevicesChanged(true);
    return result;
}

void QuorServer::AddClientCOMObject(std::uint32_t handle, const void *object)
{
    if (!handle || !object)
        return;
    std::lock_guard lock(m_clientLock);
    ClientObjects[handle].insert(object);
}

void QuorServer::RemoveClientCOMObject(std::uint32_t handle, const void *object)
{
    if (!handle || !object)
        return;
    std::lock_guard lock(m_clientLock);
    auto it = ClientObjects.find(handle);
    if (it == ClientObjects.end())
        return;
    it->second.erase(object);
    if (it->second.empty())
    {
        ClientObjects.erase(it);
        // The handle's last object is gone: its read places in the UDP rings go too.
        if (UDPRing)
            UDPRing->CleanupClient(handle);
    }
}

std::size_t QuorServer::ClientCOMObjectCount(std::uint32_t handle)
{
    std::lock_guard lock(m_clientLock);
    auto it = ClientObjects.find(handle);
    return it == ClientObjects.end() ? 0 : it->second.size();
}

bool QuorServer::AddKnownDevice(const TDeviceAddr &address)
{
    if (address.ConnectionKind != Kestralib_ns::qckFixedIP && address.ConnectionKind != Kestralib_ns::qckCOMPort)
        return false;
    std::lock_guard lock(m_poolLock);
    if (IsKnownDevice(address))
        return false;
    KnownDevices.push_back(std::make_unique<TDeviceAddr>(address));
    return true;
}

bool QuorServer::IsKnownDevice(const TDeviceAddr &address)
{
    std::lock_guard lock(m_poolLock);
    for (const auto &known : KnownDevices)
        if (TDeviceAddr::IsSameAddress(*known, address) || TDeviceAddr::IsSameAddress(address, *known))
            return true;
    return false;
}

bool QuorServer::RemoveUserDevice(const TDeviceAddr &address)
{
    std::lock_guard lock(m_poolLock);
    for (auto it = KnownDevices.begin(); it != KnownDevices.end(); ++it)
        if (TDeviceAddr::IsSameAddress(**it, address) || TDeviceAddr::IsSameAddress(address, **it))
        {
            KnownDevices.erase(it);
            return true;
        }
    return false;
}

bool QuorServer::AddDevice(TDeviceAddr address, bool skipBroadcastCheck, bool addToKnownList)
{
    if (addToKnownList)
        AddKnownDevice(address);
    if (!skipBroadcastCheck && UDPRing)
    {
        Kestralib_ns::TUDPMsgV6 message;
        if (UDPRing->GetDeviceMessage(address, message) == qssOK)
            return true;
    }
    if (GetPoolByDeviceAddr(address))
        return true;
    address.Client.SetText(QStringLiteral("SRV"));
    if (OpenAs(kServerHandle, address) != qssOK)
        return false;
    if (!GetPoolByDeviceAddr(address))
        return false;
    ManageVirtualBroadcasts();
    return true;
}

int QuorServer::RemoveDevice(TDeviceAddr address)
{
    std::lock_guard poolLock(m_poolLock);
    std::lock_guard clientLock(m_clientLock);
    RemoveUserDevice(address);
    QuorPool *pool = GetPoolByDeviceAddr(address);
    if (!pool)
    {
        if (UDPRing)
            UDPRing->DeleteDeviceMessage(address.GetSerialNumber(), false);
        NotifyDevicesChanged(true);
        return qssGeneralFailure;
    }
    if (UDPRing)
    {
        UDPRing->DeleteDeviceMessage(address.GetSerialNumber(), false);
        UDPRing->DeleteDeviceMessage(pool->GetVirtualBC().GetSerialNumber(), false);
    }
    bool removed = false;
    return CloseLocked(pool, kServerHandle, removed, nullptr);
}

QuorPool *QuorServer::GetPoolByClient(std::uint32_t handle)
{
    std::lock_guard lock(m_clientLock);
    auto it = ClientPools.find(handle);
    return it == ClientPools.end() ? nullptr : it->second;
}

QuorPool *QuorServer::GetPoolByDeviceAddr(const TDeviceAddr &address)
{
    std::lock_guard lock(m_poolLock);
    for (auto &entry : Pools)
    {
        const TDeviceAddr own = entry.second->GetDeviceAddr();
        if (TDeviceAddr::IsSameAddress(own, address) || TDeviceAddr::IsSameAddress(address, own))
            return entry.second.get();
    }
    return nullptr;
}

QuorPool *QuorServer::GetPoolByDevice(const TDeviceAddr &address)
{
    std::lock_guard lock(m_poolLock);
    for (auto &entry : Pools)
        if (TDeviceAddr::IsSameDevice(entry.second->GetDeviceAddr(), address))
            return entry.second.get();
    return nullptr;
}

QuorPool *QuorServer::GetPoolByName(const QString &name)
{
    std::lock_guard lock(m_poolLock);
    auto it = Pools.find(name);
    return it == Pools.end() ? nullptr : it->second.get();
}

void QuorServer::GetPoolsBySN(std::uint32_t serial, std::vector<QuorPool *> &pools)
{
    pools.clear();
    std::lock_guard lock(m_poolLock);
    for (auto &entry : Pools)
        if (entry.second->GetDeviceAddr().GetSerialNumber() == (serial & 0xFFFFFF) ||
            entry.second->GetVirtualBC().GetSerialNumber() == (serial & 0xFFFFFF))
            pools.push_back(entry.second.get());
}

int QuorServer::PoolCountNow()
{
    std::lock_guard lock(m_poolLock);
    return int(Pools.size());
}

QString QuorServer::DumpPools()
{
    std::lock_guard lock(m_poolLock);
    QString text;
    for (auto &entry : Pools)
        text += QStringLiteral("\n%1").arg(entry.second->GetInfoText());
    return text;
}

bool QuorServer::TCPConnectionExists(const QString &ipText)
{
    std::lock_guard lock(m_poolLock);
    for (auto &entry : Pools)
        if (entry.first.contains(ipText))
            return entry.second->GetConnectionState() == 0;
    return false;
}

bool QuorServer::UpdatePoolByDeviceAddr(const TDeviceAddr &newAddress)
{
    std::lock_guard lock(m_poolLock);
    QuorPool *pool = GetPoolByDeviceAddr(newAddress);
    if (!pool)
        return false;
    TDeviceAddr old = pool->GetDeviceAddr();
    if (old.GetSerialNumber() == newAddress.GetSerialNumber() && old.ProjectID == newAddress.ProjectID &&
        old.IP == newAddress.IP)
        return false;
    bool ipChanged = false;
    // A broadcast moves a pool to another address only for the device whose serial number it knows.
    if (old.GetSerialNumber() != 0 && old.GetSerialNumber() == newAddress.GetSerialNumber() &&
        old.ProjectID == newAddress.ProjectID)
    {
        old.IP = newAddress.IP;
        ipChanged = true;
    }
    if (old.MAC >= 0x100000 || newAddress.MAC >= 0x100000)
        old.MAC = (old.MAC & 0xFF000000) | newAddress.GetSerialNumber();
    old.ProjectID = newAddress.ProjectID;
    const QString oldName = pool->GetName();
    pool->SetDeviceAddr(old);
    if (ipChanged && pool->GetName() != oldName)
    {
        auto node = Pools.extract(oldName);
        if (!node.empty())
        {
            node.key() = pool->GetName();
            Pools.insert(std::move(node));
        }
    }
    return true;
}

bool QuorServer::UpdateAddressFromBroadcast(TDeviceAddr &address)
{
    if (address.ConnectionKind != Kestralib_ns::qckBroadcast || !UDPRing)
        return false;
    Kestralib_ns::TUDPMsgV6 message;
    if (UDPRing->GetDeviceMessage(address, message) != qssOK || !message.GetBCDevice())
        return false;
    address.IP = message.GetFromIP();
    return true;
}

int QuorServer::ReadUDPBlock(std::uint32_t handle, Kestralib_ns::TUDPMsg &record)
{
    return UDPRing ? UDPRing->ReadNextMessageV5(handle, record) : int(qssNoNewMessages);
}

int QuorServer::ReadUDPBlockV6(std::uint32_t handle, Kestralib_ns::TUDPMsgV6 &message)
{
    return UDPRing ? UDPRing->ReadNextMessageV6(handle, message) : int(qssNoNewMessages);
}

int QuorServer::SendUDPBlock(std::uint32_t handle, std::uint32_t ip, const Kestralib_ns::TUDPMsg &record)
{
    return UDPRing ? UDPRing->SendUDPBlockV5(handle, IPToStr(ip), record) : int(qssGeneralFailure);
}

int QuorServer::SendUDPBlockV6(std::uint32_t handle, std::uint32_t ip, Kestralib_ns::TUDPMsgV6 &message)
{
    // The client built the payload in wire order already.
    message.SetNoConversion(true);
    return UDPRing ? UDPRing->SendUDPBlockV6(handle, IPToStr(ip), message) : int(qssGeneralFailure);
}

void QuorServer::GetDevicesV5(std::vector<Kestralib_ns::TUDPMsg> &records)
{
    if (UDPRing)
        UDPRing->GetDevicesV5(records);
}

void QuorServer::GetDevicesV6(std::vector<std::unique_ptr<Kestralib_ns::TUDPMsgV6>> &messages)
{
    if (UDPRing)
        UDPRing->GetDevicesV6(messages);
}

int QuorServer::GetDeviceMessage(const TDeviceAddr &address, Kestralib_ns::TUDPMsgV6 &message)
{
    if (!UDPRing)
        return qssGeneralFailure;
    std::lock_guard lock(m_poolLock);
    return UDPRing->GetDeviceMessage(address, message);
}

bool QuorServer::SetBroadcastAddrs(std::uint32_t send, std::uint32_t receive, bool force)
{
    if (!force && (!UDPRing || !UDPEnabled ||
                   (Options->GetBroadcastReceive() == receive && Options->GetBroadcastSend() == send)))
        return false;
    Options->SetPropUInt32(QStringLiteral("IP_BC_Receive"), receive);
    Options->SetPropUInt32(QStringLiteral("IP_BC_Send"), send);
    ServerTrace::Print(0x104, u"%s - IP_BC_Receive(%s) IP_BC_Send(%s)", u"QuorServer::SetBroadcastAddrs",
                       IPToStr(Options->GetBroadcastReceive()), IPToStr(Options->GetBroadcastSend()));
    if (UDPRing)
        UDPRing->RestartUDP();
    return true;
}

bool QuorServer::SetReceiveAddr(std::uint32_t receive)
{
    if (!UDPRing || !UDPEnabled || Options->GetBroadcastReceive() == receive)
        return false;
    Options->SetPropUInt32(QStringLiteral("IP_BC_Receive"), receive);
    return true;
}

bool QuorServer::ResetAddrBCSend()
{
    if (Options->GetBroadcastSend() == 0xFFFFFFFF)
        return false;
    Options->SetPropUInt32(QStringLiteral("IP_BC_Send"), 0xFFFFFFFF);
    return true;
}

bool QuorServer::SetAutoBindOption(std::uint32_t value, bool force)
{
    const bool changed = Options->SetAutoBindOption(value);
    if (!changed && !force)
        return false;
    ServerTrace::Print(0x104, u"%s - ForceAutoBind(%s)", u"QuorServer::SetAutoBindOption",
                       QString::fromLatin1(force ? "YES" : "NO"));
    return UDPRing && UDPRing->SetAutoBind(Options->GetAutoBindOption() != 0);
}

void QuorServer::AutoBindWatch()
{
    if (!UDPRing || Options->GetAutoBindOption() == 0)
        return;
    const std::uint32_t silent = m_env.Ticks() - UDPRing->GetLastReceiveTick();
    if (silent >= std::uint64_t(Options->GetAutoBindTimeout()) * 1000)
    {
        ServerTrace::Print(0x103, u"Auto bind : timeout!");
        UDPRing->RestartAutoDetect();
    }
}

int QuorServer::GetUDPStatus(std::uint32_t handle)
{
    return UDPRing ? UDPRing->GetStatusV5(handle) : int(qssNoNewMessages);
}

void QuorServer::DeleteInactiveClients()
{
    std::lock_guard lock(m_poolLock);
    std::set<QString> names;
    std::vector<QuorPool *> pools;
    for (auto &entry : Pools)
        pools.push_back(entry.second.get());
    for (QuorPool *pool : pools)
    {
        pool->LockRecipiens();
        std::uint32_t handle = 0;
        if (pool->HasReadTimeOut(handle))
        {
            bool removed = false;
            CloseLocked(pool, handle, removed, &names);
        }
        pool->UnlockRecipients();
    }
    for (const QString &name : names)
        Pools.erase(name);
    if (!names.empty())
        NotifyDevicesChanged(true);
}

void QuorServer::ManageVirtualBroadcasts()
{
    std::lock_guard lock(m_poolLock);
    const std::uint32_t now = m_env.Ticks();
    const bool minute = now > m_nextMinute;
    if (minute)
        m_nextMinute = now + 60000;
    // A pass may rename a pool (a broadcast moved its device), so the map is not walked directly.
    std::vector<QuorPool *> pools;
    for (auto &entry : Pools)
        pools.push_back(entry.second.get());
    for (QuorPool *pool : pools)
    {
        if (pool->ReconnectState == qssReconnectionFailed && !(pool->GetLogMode() & lmProtocolOn) &&
            pool->DeviceLogLevel <= 0)
        {
            bool removed = false;
            CloseLocked(pool, kServerHandle, removed, nullptr);
            return;
        }
        if (minute && pool->DeviceLogLevel > 0)
            pool->SendDeviceLogLevel();
        pool->GetVirtualBC().Refresh();
    }
}

void QuorServer::CheckLinks()
{
    std::lock_guard lock(m_poolLock);
    for (auto &entry : Pools)
        entry.second->Connect();
}

void QuorServer::Log(const QString &text, bool force)
{
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char(' ') + text;
    if (MemoLog || force)
    {
        std::lock_guard lock(m_memoLock);
        if (MemoLoggingOn)
            MemoLines.append(line);
    }
}

void QuorServer::LogProtocolLine(const QString &source, const QString &direction, const QString &link,
                                 const QString &device, const QString &message, bool force)
{
    Log(QString::asprintf("%-3s %-3s %-3s %-15s %s", source.toLocal8Bit().constData(),
                          direction.toLocal8Bit().constData(), link.toLocal8Bit().constData(),
                          device.toLocal8Bit().constData(), message.toLocal8Bit().constData()),
        force);
}

bool QuorServer::EnterReconnectState(const TDeviceAddr &address, const QuorCANBlock &block)
{
    // A connection's own thread calls this; while the pool lock is held elsewhere a pool may be
    // deleting this very connection and waiting for that thread, so never wait for the lock here.
    std::unique_lock lock(m_poolLock, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    QuorPool *pool = GetPoolByDeviceAddr(address);
    if (!pool)
        return false;
    pool->EnterReconnectState(block);
    return true;
}

bool QuorServer::SetMemoLoggingOn(bool on)
{
    std::lock_guard lock(m_memoLock);
    const bool changed = MemoLoggingOn != on;
    MemoLoggingOn = on;
    return changed;
}

int QuorServer::GetMemoLog(QStringList *lines, bool clear)
{
    std::lock_guard lock(m_memoLock);
    const int count = int(MemoLines.size());
    if (count > 0 && lines)
        *lines = MemoLines;
    if (clear)
        MemoLines.clear();
    return count;
}

void QuorServer::NotifyDevicesChanged(bool force)
{
    if (m_devicesChanged)
        m_devicesChanged(force);
}

bool QuorServer::CutLogFileBySize(TQuorLogFileStream &file, std::int64_t maxSize)
{
    const std::int64_t size = file.Size();
    if (maxSize <= 0 || size <= maxSize)
        return true;
    const std::int64_t from = std::int64_t(double(size) - 0.8 * double(maxSize));
    std::int64_t written = 0;
    if (!file.CopyFrom(&file, size - from, written))
        return false;
    file.Seek(written);
    return file.Truncate(written);
}
