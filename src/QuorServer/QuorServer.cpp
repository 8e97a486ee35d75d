/*
 * Holds the process's single server core, which maps client handles to shared device links. Pools
 * owns each link under a name (host text or COM port); ClientPools holds weak references, so a
 * client call looks its pool up, keeps it alive for the call and passes the work on. Opening,
 * closing and renaming pools happen under m_poolLock, and m_clientLock is taken after it. Once
 * Init has run, a one-second timer drops dead links, timed-out clients and old log files.
 * DestructServer saves the device list before it empties the pools.
 */
#include "QuorServer.h"

#include "IPinger.h"
#include "MainThread.h"
#include "IQuorApp.h"
#include "IQuorAppService.h"
#include "IQuorServiceWeb.h"
#include "TQuorAppServiceInfo.h"
#include "KestraDataHttp.h"
#include "QuorAppComponents.h"
#include "QuorAppExports.h"
#include "QuorPool.h"
#include "QuorServerState.h"
#include "SerialConnection.h"
#include "StringUtils.h"
#include "TCPConnection.h"
#include "ServerTrace.h"
#include "TKestraOptions.h"
#include "TQuorExceptionStruct.h"
#include "TQuorFI.h"
#include "TQuorLogFileStream.h"
#include "PrivateFile.h"
#include "TUpdateStandaloneCheck.h"
#include "UDPRingBuffer.h"

#include "Registry.h"
#include "TFileInfoProvider.h"
#include "TQuorInfoFormatter.h"
#include "Windows1252.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Kestralib_ns::QuorCANBlock;
using Kestralib_ns::TDeviceAddr;

const Bo_ns::TQuorClassID QuorServer::kComponentID{0x42822A87, 0xD8DC, 0x47E4, 0xA3, 0xC7,
                                                   0xFB,       0x51,   0x2D,   0xD7, 0x1A, 0x46};

namespace {

// The singleton's creation and destruction: a spin flag, so that two threads asking at once for
// the first time make one core.
std::atomic_flag g_instanceSpin = ATOMIC_FLAG_INIT;
// Read and written only while an InstanceSpin is held, in Instance, EnsureServerApp and
// DestroyServerApp. New code that touches it must hold the spin too.
QuorServer *g_instance = nullptr;

// Carries the environment from EnsureServerApp to the constructor call in InstanceLocked. A
// function-local static is built on first use, so it does not depend on the order in which globals
// are initialised.
QuorServer::TEnvironment &PendingEnvironment()
{
    static QuorServer::TEnvironment environment;
    return environment;
}

// Holds g_instanceSpin for its own lifetime. The flag is not recursive: code run by the QuorServer
// constructor or destructor must not call Instance() on the same thread, as it would wait for
// itself forever.
class InstanceSpin
{
public:
    InstanceSpin()
    {
        // Acquire here pairs with the release in the destructor, so the next holder sees the
        // g_instance the previous one wrote. The sleep keeps a waiting thread from burning a core
        // while a whole server is being constructed.
        while (g_instanceSpin.test_and_set(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~InstanceSpin() { g_instanceSpin.clear(std::memory_order_release); }
    InstanceSpin(const InstanceSpin &) = delete;
    InstanceSpin &operator=(const InstanceSpin &) = delete;
};

// Creates the core on the first call; the caller must hold InstanceSpin. A constructor that throws
// leaves g_instance null, so the next call tries again, but with a default environment, because
// the pending one is cleared after each attempt.
QuorServer *InstanceLocked()
{
    if (!g_instance)
    {
        try
        {
            g_instance = new QuorServer(PendingEnvironment());
        }
        catch (...)
        {
            g_instance = nullptr;
        }
        // Drops the hooks held by the static copy; the server has its own copy by now, and a core
        // made after DestroyServerApp must not inherit them.
        PendingEnvironment() = {};
    }
    return g_instance;
}

} // namespace

QuorServer *QuorServer::Instance()
{
    InstanceSpin spin;
    return InstanceLocked();
}

// Makes the server core the process's application object, unless one is there already; in that
// case the given environment is ignored. The answer is whether an application object exists
// afterwards, so a failed construction shows up as false.
bool QuorServer::EnsureServerApp(TEnvironment environment)
{
    {
        InstanceSpin spin;
        if (!Quorapp::GetProcessQuorApp())
        {
            PendingEnvironment() = std::move(environment);
            InstanceLocked();
        }
    }
    return Quorapp::GetProcessQuorApp() != nullptr;
}

bool QuorServer::EnsureServerApp()
{
    return EnsureServerApp(TEnvironment{});
}

// Deletes the core under the spin, so no thread can fetch it through Instance() while it is being
// torn down. Pointers handed out earlier become invalid. Returns true once the process has no
// application object left, which is also the case when there was none to begin with.
bool QuorServer::DestroyServerApp()
{
    {
        InstanceSpin spin;
        delete g_instance;
        g_instance = nullptr;
    }
    return Quorapp::GetProcessQuorApp() == nullptr;
}

bool QuorServer::CheckUpdateStandalone()
{
    return TUpdateStandaloneCheck::Run({});
}

bool QuorServer::IsUpdateStandaloneRunning()
{
    return TUpdateStandaloneCheck::IsRunning();
}

QuorServer::QuorServer() : QuorServer(TEnvironment{}) {}

// Registers the core as a component of itself, then fills each hook the caller left empty with its
// production default. Hooks that were given stay as they are, so a caller can replace single
// services such as clock, links or messages. The order matters for the log folder and the UDP
// ring, which use values settled above them.
QuorServer::QuorServer(TEnvironment environment) : m_env(std::move(environment))
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::QuorServer", ServerTrace::Engine());
    Quorapp::TQuorAppServiceInfo self;
    self.Name = QString::fromUtf16(kComponentName);
    self.Service = this;
    self.ComponentID = kComponentID;
    RegisterComponent(self);
    if (!m_env.Now)
        m_env.Now = [] { return QDateTime::currentDateTime(); };
    // A null argument, as opposed to an empty one, selects the message call without a parameter.
    // ShowMessage(id) depends on this for messages that have no placeholder.
    if (!m_env.ShowMessage)
        m_env.ShowMessage = [](std::uint32_t id, const QString &argument) {
            if (argument.isNull())
                ServerTrace::Engine().ShowMessageById(id, QStringLiteral("O"));
            else
                ServerTrace::Engine().ShowMessageById(id, QStringLiteral("O"), argument);
        };
    if (!m_env.IsElevated)
        m_env.IsElevated = [] { return platform::Registry::isHiveWritable(platform::Registry::Hive::LocalMachine); };
    if (!m_env.OwnsInstance)
        m_env.OwnsInstance = [] { return true; };
    if (m_env.DefaultLogDir.isEmpty())
    {
        m_env.DefaultLogDir = ServerTrace::Engine().LogFolder();
        if (m_env.DefaultLogDir.isEmpty())
        {
            // XDG_STATE_HOME counts only as an absolute path; empty or relative values fall back
            // to ~/.local/state. With the variable set to /var/me, for example, the folder becomes
            // /var/me/Quor.
            QString state = qEnvironmentVariable("XDG_STATE_HOME");
            if (state.isEmpty() || !QDir::isAbsolutePath(state))
                state = QDir::homePath() + QStringLiteral("/.local/state");
            m_env.DefaultLogDir = state + QStringLiteral("/Quor");
        }
    }
    if (m_env.ExePath.isEmpty() && QCoreApplication::instance())
        m_env.ExePath = QCoreApplication::applicationFilePath();
    // The closing slash is part of a comparison: LogDirUsable creates the default folder only if
    // the folder it is given equals DefaultLogDir exactly, and LogDir and OpenLogFile both hand
    // over names that end in a slash.
    if (!m_env.DefaultLogDir.endsWith(QLatin1Char('/')))
        m_env.DefaultLogDir += QLatin1Char('/');
    // The ring runs on the server's tick source unless it has its own. AutoBindWatch subtracts the
    // ring's last receive tick from m_env.Ticks, which gives a sensible result only if both count
    // on the same clock.
    if (!m_env.UDP.Ticks)
        m_env.UDP.Ticks = m_env.Ticks;
    // A ring created with UDP disabled stands in until StartUDP replaces it, so calls that arrive
    // before Init find an object.
    UDPRing = std::make_unique<UDPRingBuffer>(this, false, m_env.UDP);
    if (!m_env.MakeTCP)
        m_env.MakeTCP = [this](std::uint32_t port, const QString &host) {
            return std::make_unique<TCPConnection>(port, host, false, false, this);
        };
    if (!m_env.MakeSerial)
        m_env.MakeSerial = [](int comPort) { return std::make_unique<SerialConnection>(comPort); };
    // The generator and its mutex sit behind shared pointers, so the lambda can be copied and its
    // copies still draw from one sequence under one lock. The lock is needed because std::mt19937
    // changes its state on each draw.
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

// Runs from Deinit and again from the destructor, so each step has to cope with work already done.
// The timers go first, so that no periodic pass starts during the teardown; then UDP stops, the
// device list is saved, the pools are released, and options and log file go last.
void QuorServer::DestructServer()
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::DestructServer", ServerTrace::Engine());
    PeriodicTimer.reset();
    AutoBindTimer.reset();
    if (UDPRing)
        UDPRing->StopUDP();
    std::lock_guard lock(m_poolLock);
    // Only a started server has a device list of its own to keep.
    if (m_initialized)
        SavePools();
    // Pools are released one at a time with m_poolLock held, and a pool's end may wait for its
    // link's receiving thread. That is why EnterReconnectState, which runs on such a thread, only
    // tries the lock.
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
    // Must come before Options is released, as the save needs the object.
    if (m_initialized)
        SaveOptionsIfElevated();
    Options.reset();
    std::lock_guard logLock(m_logFileLock);
    LogFile.reset();
    // Makes a second run skip SavePools. That function deletes the stored entries before it writes
    // new ones, so running it with the pools already gone would wipe the saved device list.
    m_initialized = false;
}

// Replaces the current ring by a new one; the network-change callback is set before the new ring
// becomes visible as UDPRing. An address of 0 in the callback stands for automatic selection being
// switched off, any other value for the interface that was found.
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

// Picks the TCP port in two steps: newer firmware or a fixed-IP address gives kPortV6, anything
// else kPortV5. The COM port value 255 is tested last and therefore overrides both with the
// service port.
std::uint32_t QuorServer::PortForAddress(const TDeviceAddr &address)
{
    std::uint32_t port =
        (address.FirmwareVersion >= kProtocolV6 || address.ConnectionKind == Kestralib_ns::qckFixedIP) ? kPortV6
                                                                                                        : kPortV5;
    if (address.GetCOMPort() == 255)
        port = kPortService;
    return port;
}

// The entry for clients: it turns away handles that IsClientHandle refuses. The server's own
// opens, under kServerHandle and kDeviceLogHandle, go straight to OpenAs and skip this test.
int QuorServer::OpenConnection(std::uint32_t handle, const TDeviceAddr &address)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::OpenConnection", ServerTrace::Engine());
    ServerTrace::Print(0x8005, u"0x%08x::KESTRA::OpenConnection - conKind(%i) tcp-port(%i) serNbr(%u) Handle(%u)",
                       quintptr(this), address.ConnectionKind, PortForAddress(address), address.GetSerialNumber(),
                       handle);
    if (!IsClientHandle(handle))
        return qssRecipientUnknown;
    return OpenAs(handle, address);
}

// Chooses the link by the kind of address: a broadcast address is resolved through the UDP ring, a
// fixed IP is opened directly, a COM port goes to the serial path. Other kinds return qssOK with
// nothing opened, so a caller that needs a pool must look for it afterwards, as AddDevice does.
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
        // The ring's look-up can also match on identity or an old address, so a hit may belong to
        // another device. Only an equal serial number lets the open go on.
        if (device->GetSerialNumber() != address.GetSerialNumber())
            return qssDeviceNotBroadcasted;
        // A broadcast with a sender IP leads to a TCP link to that sender, whatever IP the
        // caller's address carries. With sender IP 0 there is nothing to dial, so the client can
        // only join a pool that already serves the device.
        if (message.GetFromIP() != 0)
            return OpenTCPConnection(handle, IPToStr(message.GetFromIP()), port, address);
        std::lock_guard poolLock(m_poolLock);
        std::lock_guard clientLock(m_clientLock);
        const PoolHandle pool = GetPoolByDevice(address);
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
        // The broadcast is consulted only to refuse a device type that takes no link. No broadcast
        // at all is fine here: a fixed IP can be opened for a device the ring has not heard.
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

// Shared path for TCP and serial links. A pool already listed under the name gets the client as a
// further recipient; otherwise make() creates the connection, opened() judges it, and a new pool
// takes it over. Both locks are held throughout, the connection attempt included, so two clients
// asking for one device at once end up on one link.
int QuorServer::OpenLink(std::uint32_t handle, const QString &name, const TDeviceAddr &address,
                         const std::function<std::unique_ptr<QuorConnection>()> &make,
                         const std::function<bool(QuorConnection &)> &opened, int failCode)
{
    std::lock_guard poolLock(m_poolLock);
    std::lock_guard clientLock(m_clientLock);
    // The look-up leaves an empty entry for a handle not yet known.
    if (handle != kServerHandle && !ClientPools[handle].expired())
        return qssRecipientAlreadyConnected;
    const QString client = const_cast<TDeviceAddr &>(address).Client.GetText();
    auto existing = Pools.find(name);
    if (existing != Pools.end())
    {
        const int result = existing->second->AddRecipient(handle, client);
        // The client is tied to the pool only when the pool accepted it, so a refused handle is
        // not left pointing at a link it does not receive from.
        if (result == qssOK)
            ClientPools[handle] = existing->second;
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
    // A connection that is missing or not accepted is destroyed on return and never reaches Pools,
    // so a later attempt under the same name starts afresh.
    if (!connection || !opened(*connection))
        return failCode;
    PoolHandle pool;
    try
    {
        pool = std::make_shared<QuorPool>(this, name, std::move(connection), address, m_env.Ticks,
                                          m_env.ReadDeviceInfo);
    }
    catch (...)
    {
        return qssCreatePoolFailed;
    }
    pool->SetPoolNotify(m_poolNotify.load());
    // The map holds the owning reference. The entry in ClientPools is weak and expires by itself
    // when the pool goes.
    Pools[name] = pool;
    ClientPools[handle] = pool;
    pool->AddRecipient(handle, client);
    return qssOK;
}

// The pool is filed under the host text alone. A second open for the same host joins the existing
// link even if it asks for another port. A link in state qssInActive counts as opened too, not
// just one in qssOK.
int QuorServer::OpenTCPConnection(std::uint32_t handle, const QString &host, std::uint32_t port, TDeviceAddr address)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::OpenTCPConnection", ServerTrace::Engine());
    return OpenLink(
        handle, host, address, [&] { return m_env.MakeTCP(port, host); },
        [](QuorConnection &c) { return c.State == qssOK || c.State == qssInActive; }, qssOpenTCPConnectionFailed);
}

int QuorServer::OpenSerialConnection(std::uint32_t handle, int comPort, TDeviceAddr address)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::OpenSerialConnection", ServerTrace::Engine());
    // A serial line keeps its open result apart from the state word, which only TCP links set.
    return OpenLink(
        handle, QStringLiteral("COM %1").arg(comPort), address, [&] { return m_env.MakeSerial(comPort); },
        [](QuorConnection &c) {
            // A connection of another class, such as one supplied by an environment's MakeSerial,
            // has no OpenState to ask and is taken as open.
            auto *serial = dynamic_cast<SerialConnection *>(&c);
            return !serial || serial->OpenState() == qssOK;
        },
        qssOpenSerialConnectionFailed);
}

int QuorServer::CloseConnection(std::uint32_t handle, std::set<QString> *nameSet)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::CloseConnection", ServerTrace::Engine());
    std::lock_guard poolLock(m_poolLock);
    std::lock_guard clientLock(m_clientLock);
    bool removed = false;
    return CloseLocked(GetPoolByClient(handle).get(), handle, removed, nameSet);
}

// Detaches one client, or with kServerHandle all recipients, then decides whether the link itself
// goes. With nameSet the pool's name is only collected and the caller erases it later; without it
// the pool is erased here and removed is set. The result describes a single client's removal; for
// kServerHandle it stays qssRecipientNotConnected and removed tells the outcome. The caller must
// own a PoolHandle if it uses the pool afterwards.
int QuorServer::CloseLocked(QuorPool *pool, std::uint32_t handle, bool &removed, std::set<QString> *nameSet)
{
    std::lock_guard poolLock(m_poolLock);
    std::lock_guard clientLock(m_clientLock);
    if (!pool)
        return qssRecipientNotConnected;
    int result = qssRecipientNotConnected;
    if (handle == kServerHandle)
    {
        // The handles are copied out before the recipients are deleted, as they are needed
        // afterwards to drop the matching ClientPools entries.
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
    // After a client's close, an empty pool goes only if the device still broadcasts, its log mode
    // is exactly lmProtocolOff and its log level is 0. So a link that is logging, or whose device
    // does not announce itself, outlives its last client. A server close asks none of this.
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

// Drops the map's reference. The pool is destroyed at this point unless somebody still holds a
// PoolHandle, in which case it lives until that one is released.
void QuorServer::ErasePool(const QString &name)
{
    std::lock_guard poolLock(m_poolLock);
    Pools.erase(name);
}

// Turns a bare pointer into an owning handle. The pointer is only compared, not followed, so one
// whose pool has left the map yields null instead of an access to freed memory.
QuorServer::PoolHandle QuorServer::HoldPool(QuorPool *pool)
{
    if (!pool)
        return nullptr;
    std::lock_guard lock(m_poolLock);
    for (auto &entry : Pools)
        if (entry.second.get() == pool)
            return entry.second;
    return nullptr;
}

// The client lock is held just for the look-up inside GetPoolByClient, so a slow send does not
// hold up other clients. The handle keeps the pool alive until the call returns, even if another
// thread closes the link meanwhile. ReadBlock2 and ReadBlockEx2 work the same way.
int QuorServer::SendBlock(std::uint32_t handle, const QuorCANBlock &block)
{
    const PoolHandle pool = GetPoolByClient(handle);
    if (!pool)
        return qssRecipientNotConnected;
    const int result = pool->SendBlock(handle, block, false);
    if (ServerTrace::WantsLevel(7))
        ServerTrace::Print(0x106, u"QuorServer::SendBlock - SendBlock %s Result(%u) ", Kestralib_ns::CANBlock2String(block),
                           unsigned(result));
    return result;
}

int QuorServer::ReadBlock2(std::uint32_t handle, QuorCANBlock &block, int maxLength)
{
    const PoolHandle pool = GetPoolByClient(handle);
    if (!pool)
        return qssRecipientNotConnected;
    const int result = pool->ReadBlock2(handle, block, maxLength);
    if (ServerTrace::WantsLevel(7))
        ServerTrace::Print(0x106, u"QuorServer::ReadBlock2 - ReadBlock %s Result(%u) ",
                           Kestralib_ns::CANBlock2String(block), unsigned(result));
    return result;
}

int QuorServer::ReadBlockEx2(std::uint32_t handle, std::uint32_t timeoutMs, QuorCANBlock &block, int maxLength)
{
    const PoolHandle pool = GetPoolByClient(handle);
    if (!pool)
        return qssRecipientNotConnected;
    // The client's time-out is brought into the server's limits before the wait begins, so the
    // pool sees the adjusted value rather than the raw one.
    timeoutMs = ClampReadTimeOut(timeoutMs);
    return pool->ReadBlockEx2(handle, timeoutMs, block, maxLength);
}

int QuorServer::SetFilter(std::uint32_t handle, std::uint32_t filter, std::uint32_t mask)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::SetFilter", ServerTrace::Engine());
    // The look-up leaves an empty entry for a handle not yet known; the lock stays while the filter
    // is set.
    std::lock_guard lock(m_clientLock);
    const PoolHandle pool = ClientPools[handle].lock();
    return pool ? pool->SetFilter(handle, filter, mask) : int(qssRecipientNotConnected);
}

int QuorServer::SetClientLogging(std::uint32_t handle, std::uint32_t logTypes)
{
    std::lock_guard lock(m_clientLock);
    const PoolHandle pool = GetPoolByClient(handle);
    if (!pool)
        return qssRecipientNotConnected;
    pool->SetClientLogging(handle, logTypes);
    return qssOK;
}

int QuorServer::LogClientText(std::uint32_t handle, const QString &action, const QString &text, std::uint32_t logType)
{
    std::lock_guard lock(m_clientLock);
    const PoolHandle pool = GetPoolByClient(handle);
    if (!pool)
        return qssRecipientNotConnected;
    pool->LogClientText(handle, action, text, logType);
    return qssOK;
}

int QuorServer::SetClientName(std::uint32_t handle, const QString &name)
{
    QVariant data(name);
    return SetClientName(handle, data);
}

// Tells three failures apart: a handle without an entry is unknown, an entry whose pool is gone is
// a general failure, and data that is not text cannot be read. A text is taken out of data on each
// path, failed ones included, while other types are left in place.
int QuorServer::SetClientName(std::uint32_t handle, QVariant &data)
{
    int result = qssOK;
    bool named = false;
    {
        std::lock_guard lock(m_clientLock);
        auto it = ClientPools.find(handle);
        const PoolHandle pool = it == ClientPools.end() ? nullptr : it->second.lock();
        if (it == ClientPools.end())
            result = qssRecipientUnknown;
        else if (!pool)
            result = qssGeneralFailure;
        else if (data.typeId() != QMetaType::QString)
            result = qssReadVariantDataFailed;
        else
        {
            result = pool->SetClientName(handle, data.toString());
            named = true;
        }
    }
    if (data.typeId() == QMetaType::QString)
        data = QVariant();
    // Sent after m_clientLock is released, so the callback does not run under it. It follows each
    // attempt that reached a pool, whether or not the pool accepted the name.
    if (named)
        NotifyDevicesChanged(true);
    return result;
}

// Uses data for both directions: it arrives as a packed request and leaves as a packed answer. The
// HTTP status travels inside the answer as HttpResCode, so a request that came back with 500 still
// returns qssOK. Failed unpacking, failed packing and an exception on the way share one error
// code.
int QuorServer::RequestHttp(QVariant &data)
{
    Kestralib_ns::TKestraDataHttpReq request;
    if (!request.FromVariant(data))
        return qssReadVariantDataFailed;
    const QString uri = request.GetText(QStringLiteral("HttpUri"), QString());
    const QString command = request.GetText(QStringLiteral("HttpCmd"), QString());
    try
    {
        // Only the address is asked for; the request's body and command are not sent.
        QString response;
        const int code = CallHttp(response, uri, QString(), QStringLiteral("Get"));
        ServerTrace::Print(0x8005, u"QuorServer::RequestHttp - Req(%s); Res-Code(%u) Res:\n%s", uri, unsigned(code),
                           response);
        Kestralib_ns::TKestraDataHttpRes answer;
        answer.SetText(QStringLiteral("HttpReqUri"), uri);
        answer.SetText(QStringLiteral("HttpReqCmd"), command);
        answer.SetNumber(QStringLiteral("HttpResCode"), std::uint32_t(code));
        answer.SetText(QStringLiteral("HttpResData"), response);
        if (answer.ToVariant(data))
            return qssOK;
    }
    catch (...)
    {
        ServerTrace::Print(0x8002, u"QuorServer::RequestHttp - EXCEPTION occurred on Req(%s)", uri);
    }
    return qssReadVariantDataFailed;
}

// Returns the HTTP status. An HttpService hook takes over the whole request, body and command
// included; without it the application's web service is borrowed for this one query. If that
// service cannot be had, the answer is 500 and response is left as it was.
int QuorServer::CallHttp(QString &response, const QString &uri, const QString &body, const QString &command)
{
    if (m_env.HttpService)
        return m_env.HttpService(uri, body, command, response);
    // The application's web service, started on first use and released again after the request.
    // The application object takes no lock of its own, so the automation threads ask it one at a time.
    static std::mutex serviceLock;
    std::lock_guard lock(serviceLock);
    Quorapp::IQuorApp *app = GetProcessQuorApp();
    Quorapp::IQuorAppService *service = app ? app->GetService(Quorsvc_web::WebServiceID, true) : nullptr;
    auto *web = service ? dynamic_cast<Quorsvc_web::IQuorServiceWeb *>(service->GetService()) : nullptr;
    if (!web)
    {
        // The service was started but does not offer the web interface; it still has to be handed
        // back, or the reference taken by GetService would stay open.
        if (service)
            app->ReleaseService(service, Quorsvc_web::WebServiceID);
        ServerTrace::Print(0x8003, u"%s - Not http-service !", "QuorServer::RequestHttp");
        return 500;
    }
    // The web service takes the address only: a client's command is always a "Get" without body.
    const int code = int(web->Query(uri, response));
    app->ReleaseService(service, Quorsvc_web::WebServiceID);
    return code;
}

int QuorServer::GetExeNameVariant(QVariant &data)
{
    data = QVariant(m_env.ExePath);
    return qssOK;
}

int QuorServer::GetLogFileNameVariant(QVariant &data)
{
    data = QVariant(GetLogfileName());
    return qssOK;
}

// Ties a handle to the first connection that claims it. If connection 1 claims a handle, a
// repeated claim by 1 is true and one by connection 2 is false, until ReleaseConnection(1) frees
// it. try_emplace does test and insert in one step and leaves an existing owner untouched.
bool QuorServer::ClaimClientHandle(std::uint32_t handle, std::uint64_t connection)
{
    if (!IsClientHandle(handle))
        return false;
    std::lock_guard lock(m_clientLock);
    const auto [it, added] = HandleOwners.try_emplace(handle, connection);
    return added || it->second == connection;
}

// Frees all handles the connection had claimed, so others may claim them. Pools and COM objects
// registered under those handles are not touched here.
void QuorServer::ReleaseConnection(std::uint64_t connection)
{
    std::lock_guard lock(m_clientLock);
    std::erase_if(HandleOwners, [connection](const auto &entry) { return entry.second == connection; });
}

// Counts the COM objects behind a client handle, as a set of addresses that are compared but not
// followed. Adding the same object twice leaves one entry, so a single RemoveClientCOMObject
// balances it. Null handles or objects are logged and ignored.
void QuorServer::AddClientCOMObject(std::uint32_t handle, const void *object)
{
    const auto id = quintptr(object);
    if (!handle || !object)
    {
        ServerTrace::Print(0x102, u"QuorServer::AddClientCOMObject- Invalid parameter for COM-object(0x%08x) or "
                                  u"client-handle(0x%08x)!",
                           id, handle);
        return;
    }
    std::lock_guard lock(m_clientLock);
    auto &objects = ClientObjects[handle];
    if (!objects.insert(object).second)
        ServerTrace::Print(0x103, u"COM-object(0x%08x) still related to client-handle(0x%08x)", id, handle);
    else if (objects.size() == 1)
        ServerTrace::Print(0x104, u"First COM-object(0x%08x) related to client-handle(0x%08x)", id, handle);
    else
        ServerTrace::Print(0x104, u"%u. COM-object(0x%08x) related to client-handle(0x%08x)", unsigned(objects.size()),
                           id, handle);
}

// Counterpart of AddClientCOMObject: a handle's entry exists as long as it has at least one
// object. Removing something unregistered is logged and changes nothing. When the last object
// goes, the handle's UDP reading state is released; its device link is not closed here.
void QuorServer::RemoveClientCOMObject(std::uint32_t handle, const void *object)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::RemoveClientCOMObject", ServerTrace::Engine());
    const auto id = quintptr(object);
    if (!handle || !object)
    {
        ServerTrace::Print(0x102, u"QuorServer::RemoveClientCOMObject - Invalid parameter for COM-object(0x%08x) or "
                                  u"client-handle(0x%08x)!",
                           id, handle);
        return;
    }
    std::lock_guard lock(m_clientLock);
    auto it = ClientObjects.find(handle);
    if (it == ClientObjects.end())
    {
        ServerTrace::Print(0x103, u"QuorServer::RemoveClientCOMObject - NO related client-handle(0x%08x) for "
                                  u"COM-object(0x%08x)! ",
                           handle, id);
        return;
    }
    if (it->second.erase(object) == 0)
    {
        ServerTrace::Print(0x103, u"QuorServer::RemoveClientCOMObject - COM-object(0x%08x) not related to "
                                  u"client-handle(0x%08x)!",
                           id, handle);
        return;
    }
    if (!it->second.empty())
    {
        ServerTrace::Print(0x104, u"Removed COM-object(0x%08x) from client-handle(0x%08x), left COO-objects(%u)", id,
                           handle, unsigned(it->second.size()));
        return;
    }
    ServerTrace::Print(0x104, u"Removed last COM-object(0x%08x) from client-handle(0x%08x)", id, handle);
    ClientObjects.erase(it);
    // The handle's last object is gone: its read places in the UDP rings go too.
    if (UDPRing)
        UDPRing->CleanupClient(handle);
}

std::size_t QuorServer::ClientCOMObjectCount(std::uint32_t handle)
{
    std::lock_guard lock(m_clientLock);
    auto it = ClientObjects.find(handle);
    return it == ClientObjects.end() ? 0 : it->second.size();
}

// Keeps a private copy of a device the user added. Only fixed-IP and COM-port addresses are taken,
// and duplicates are refused, so the list holds one entry per address. False therefore means
// either an unsuitable kind or an address already present.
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

// IsSameAddress is asked in both argument orders, and a match in either counts. RemoveUserDevice
// and GetPoolByDeviceAddr compare in the same manner; keep the three alike, or an address could be
// listed but not be found for removal.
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
            ServerTrace::Print(0x105, u"%s - ", u"QuorServer::RemoveUserDevice");
            KnownDevices.erase(it);
            return true;
        }
    return false;
}

// Opens a link on the server's own behalf, unless the device is already reachable. A device the
// ring knows from a broadcast counts as present without a link being opened; skipBroadcastCheck
// forces one, as the command line and LoadPools need for logging. An existing pool for the address
// also ends the call with true.
bool QuorServer::AddDevice(TDeviceAddr address, bool skipBroadcastCheck, bool addToKnownList)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::AddDevice", ServerTrace::Engine());
    // Done before anything is opened, so the device stays on the user's list even if it cannot be
    // reached now.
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
    // A good result from OpenAs is not proof of a link: it also answers qssOK for address kinds it
    // does not handle. Only a pool that can be found makes the call a success.
    if (!GetPoolByDeviceAddr(address))
        return false;
    ServerTrace::Print(0x104, u"%s - %s, broadcasts:%s", u"QuorServer::AddDevice", Kestralib_ns::DeviceAddr2String(address),
                       UDPRing ? UDPRing->GetBroadcastMsgsDump() : QString());
    // What fails here is reported with the call and passes on to the caller.
    QuorGuardedCall(__FILE__, "QuorServer::AddDevice", __LINE__, "ManageVirtualBroadcasts()",
                    [this] { ManageVirtualBroadcasts(); });
    return true;
}

// Takes the device off the user's list, forgets its broadcasts and closes its link with all
// clients. Without a link the first two steps still happen and the window is told, yet the result
// is qssGeneralFailure. Both locks are held throughout, so no client can join between the look-up
// and the close.
int QuorServer::RemoveDevice(TDeviceAddr address)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::RemoveDevice", ServerTrace::Engine());
    std::lock_guard poolLock(m_poolLock);
    std::lock_guard clientLock(m_clientLock);
    RemoveUserDevice(address);
    const PoolHandle pool = GetPoolByDeviceAddr(address);
    const QString dump = UDPRing ? UDPRing->GetBroadcastMsgsDump() : QString();
    if (!pool)
    {
        ServerTrace::Print(0x103, u"QuorServer::RemoveDevice - Not connected, %s, broadcasts:%s",
                           Kestralib_ns::DeviceAddr2String(address), dump);
        if (UDPRing)
            UDPRing->DeleteDeviceMessage(address.GetSerialNumber(), false);
        NotifyDevicesChanged(true);
        return qssGeneralFailure;
    }
    ServerTrace::Print(0x103, u"QuorServer::RemoveDevice - %s, broadcasts:%s", Kestralib_ns::DeviceAddr2String(address),
                       dump);
    if (UDPRing)
    {
        // The pool's virtual broadcaster may carry another serial number than the address given,
        // so both are deleted; otherwise the device would stay in the list under the second
        // number.
        UDPRing->DeleteDeviceMessage(address.GetSerialNumber(), false);
        UDPRing->DeleteDeviceMessage(pool->GetVirtualBC().GetSerialNumber(), false);
    }
    bool removed = false;
    return CloseLocked(pool.get(), kServerHandle, removed, nullptr);
}

// Null covers two cases: a handle that was never entered, and one whose pool has been destroyed
// since, because the weak reference then no longer locks. An entry alone does not mean a live
// link.
QuorServer::PoolHandle QuorServer::GetPoolByClient(std::uint32_t handle)
{
    std::lock_guard lock(m_clientLock);
    auto it = ClientPools.find(handle);
    return it == ClientPools.end() ? nullptr : it->second.lock();
}

// Finds the pool by its current address; GetPoolByDevice below compares with IsSameDevice instead.
// The address is copied from the pool for each comparison, so a change made by another thread
// meanwhile cannot be seen half done.
QuorServer::PoolHandle QuorServer::GetPoolByDeviceAddr(const TDeviceAddr &address)
{
    std::lock_guard lock(m_poolLock);
    for (auto &entry : Pools)
    {
        const TDeviceAddr own = entry.second->GetDeviceAddr();
        if (TDeviceAddr::IsSameAddress(own, address) || TDeviceAddr::IsSameAddress(address, own))
            return entry.second;
    }
    return nullptr;
}

QuorServer::PoolHandle QuorServer::GetPoolByDevice(const TDeviceAddr &address)
{
    std::lock_guard lock(m_poolLock);
    for (auto &entry : Pools)
        if (TDeviceAddr::IsSameDevice(entry.second->GetDeviceAddr(), address))
            return entry.second;
    return nullptr;
}

QuorServer::PoolHandle QuorServer::GetPoolByName(const QString &name)
{
    std::lock_guard lock(m_poolLock);
    auto it = Pools.find(name);
    return it == Pools.end() ? nullptr : it->second;
}

// Only the low 24 bits of the given number count: 0x12ABCDEF finds the pools of serial 0xABCDEF.
// The number is compared with both the pool's address and its virtual broadcaster. More than one
// pool can match, so the result is a list, emptied first.
void QuorServer::GetPoolsBySN(std::uint32_t serial, std::vector<PoolHandle> &pools)
{
    pools.clear();
    std::lock_guard lock(m_poolLock);
    for (auto &entry : Pools)
        if (entry.second->GetDeviceAddr().GetSerialNumber() == (serial & 0xFFFFFF) ||
            entry.second->GetVirtualBC().GetSerialNumber() == (serial & 0xFFFFFF))
            pools.push_back(entry.second);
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

// Brings a pool's stored address into line with newly received data. Returns true if the pool was
// updated, and false if there is no such pool, if serial, project and IP are all unchanged, or if
// the new IP lies outside the listening networks.
bool QuorServer::UpdatePoolByDeviceAddr(const TDeviceAddr &newAddress)
{
    std::lock_guard lock(m_poolLock);
    const PoolHandle pool = GetPoolByDeviceAddr(newAddress);
    if (!pool)
        return false;
    TDeviceAddr old = pool->GetDeviceAddr();
    if (old.GetSerialNumber() == newAddress.GetSerialNumber() && old.ProjectID == newAddress.ProjectID &&
        old.IP == newAddress.IP)
        return false;
    ServerTrace::Print(0x105, u"%s - New/Old(%s/%s) DumpPools: %s", u"QuorServer::UpdatePoolByDeviceAddr",
                       Kestralib_ns::DeviceAddr2String(newAddress), Kestralib_ns::DeviceAddr2String(old), DumpPools());
    bool ipChanged = false;
    // A broadcast moves a pool to another address only for the device whose serial number it knows,
    // and only from the networks the server listens on: anybody may send a broadcast.
    if (old.IP != newAddress.IP && UDPRing && !UDPRing->SenderInSubnets(newAddress.IP))
    {
        ServerTrace::Print(0x103, u"%s - broadcast from %s outside the listening networks moves no connection",
                           u"QuorServer::UpdatePoolByDeviceAddr", IPToStr(newAddress.IP));
        return false;
    }
    // The IP moves only when the pool knows a non-zero serial number and both serial and project
    // agree. In other cases the old IP stays, while project and serial number may still be taken
    // over below.
    if (old.GetSerialNumber() != 0 && old.GetSerialNumber() == newAddress.GetSerialNumber() &&
        old.ProjectID == newAddress.ProjectID)
    {
        old.IP = newAddress.IP;
        ipChanged = true;
    }
    if (old.MAC >= 0x100000 || newAddress.MAC >= 0x100000)
    {
        ServerTrace::Print(0x105, u"%s - Update SN-New/Old(0x%08x/0x%08x)", u"QuorServer::UpdatePoolByDeviceAddr",
                           newAddress.GetSerialNumber(), old.GetSerialNumber());
        // Replaces the serial number and keeps the top byte of the stored value: 0x12000000 with
        // serial 0xABCDEF becomes 0x12ABCDEF.
        old.MAC = (old.MAC & 0xFF000000) | newAddress.GetSerialNumber();
    }
    old.ProjectID = newAddress.ProjectID;
    const QString oldName = pool->GetName();
    pool->SetDeviceAddr(old);
    // Setting the address can rename the pool, and Pools is keyed by that name. Without the new
    // key, ErasePool and GetPoolByName would miss the pool, and the next open of the new IP would
    // create a second link.
    if (ipChanged && pool->GetName() != oldName)
    {
        // Extracting the map node changes the key without copying or destroying the pool, so the
        // weak references in ClientPools stay valid and connected clients notice nothing.
        auto node = Pools.extract(oldName);
        ServerTrace::Print(0x105, u"%s - Update Pool-key after IP-change, Key-New/Old(%s/%s), Count-Remove(%u)",
                           u"QuorServer::UpdatePoolByDeviceAddr", pool->GetName(), oldName, node.empty() ? 0u : 1u);
        if (!node.empty())
        {
            node.key() = pool->GetName();
            Pools.insert(std::move(node));
        }
    }
    return true;
}

// Puts the sender IP of the latest broadcast into a broadcast-kind address. The address is changed
// only after all tests have passed; on false it is exactly as it came in. A serial of 0 means none
// is known yet, and the confirmation is then skipped.
bool QuorServer::UpdateAddressFromBroadcast(TDeviceAddr &address)
{
    if (address.ConnectionKind != Kestralib_ns::qckBroadcast || !UDPRing)
        return false;
    Kestralib_ns::TUDPMsgV6 message;
    if (UDPRing->GetDeviceMessage(address, message) != qssOK || !message.GetBCDevice())
        return false;
    // The look-up falls back to the device's identity or its old address; a live pool moves
    // only to a device whose broadcast confirms the serial number it knows.
    const std::uint32_t serial = address.GetSerialNumber();
    if (serial != 0 && message.GetBCDevice()->GetSerialNumber() != serial)
    {
        ServerTrace::Print(0x105, u"%s - Serial not confirmed, Pool/BC(0x%08x/0x%08x) ip(%s)",
                           u"QuorServer::UpdateAddressFromBroadcast", serial,
                           message.GetBCDevice()->GetSerialNumber(), IPToStr(message.GetFromIP()));
        return false;
    }
    if (!UDPRing->SenderInSubnets(message.GetFromIP()))
    {
        ServerTrace::Print(0x103, u"%s - broadcast from %s outside the listening networks moves no connection",
                           u"QuorServer::UpdateAddressFromBroadcast", IPToStr(message.GetFromIP()));
        return false;
    }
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
    Quorinfo_ns::TQuorFI fi(u"QuorServer::SendUDPBlock", ServerTrace::Engine());
    return UDPRing ? UDPRing->SendUDPBlockV5(handle, IPToStr(ip), record) : int(qssGeneralFailure);
}

int QuorServer::SendUDPBlockV6(std::uint32_t handle, std::uint32_t ip, Kestralib_ns::TUDPMsgV6 &message)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::SendUDPBlockV6", ServerTrace::Engine());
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

// Reports a message dropped before the client read it. A null record is allowed and shows as NULL
// in the line.
void QuorServer::HandleClientUdpMessageLostV5(std::uint32_t handle, const Kestralib_ns::TUDPMsg *record)
{
    QString text = QStringLiteral("NULL");
    if (record)
    {
        // The record's bytes read as a block, as the other block lines show them.
        std::uint8_t bytes[Kestralib_ns::kUDPMsgSize];
        Kestralib_ns::UDPMsgToBytes(*record, bytes);
        QuorCANBlock block{};
        Kestralib_ns::CANBlockFromBytes(bytes, sizeof bytes, block);
        text = Kestralib_ns::CANBlock2String(block);
    }
    LogLostUdpMessage(handle, UDPRing ? UDPRing->TotalV5() : 0, text,
                      u"QuorServer::HandleClientUdpMessageLostV5 - UdpMsgV5 gets lost for client(%s), "
                      u"all-udp5-msgcount(%lli) msg: %s",
                      u"QuorServer::HandleClientUdpMessageLostV5 - UdpMsgV5 gets lost for unknown client(0x%08x), "
                      u"all-udp5-msgcount(%lli) msg: %s");
}

void QuorServer::HandleClientUdpMessageLostV6(std::uint32_t handle, Kestralib_ns::TUDPMsgV6 *message)
{
    LogLostUdpMessage(handle, UDPRing ? UDPRing->TotalV6() : 0, message ? message->Describe() : QStringLiteral("NULL"),
                      u"QuorServer::HandleClientUdpMessageLostV6 - UdpMsgV6 gets lost for client(%s), "
                      u"all-udp6-msgcount(%lli), msg: %s",
                      u"QuorServer::HandleClientUdpMessageLostV6 - UdpMsgV6 gets lost for unknown client(0x%08x), "
                      u"all-udp6-msgcount(%lli), msg: %s");
}

// The two formats differ in their first argument: knownClient gets the device address as text,
// unknownClient the handle as a number. Count and text follow in both, in that order. A new
// caller's formats must match this, including %lli for the count.
void QuorServer::LogLostUdpMessage(std::uint32_t handle, std::uint64_t count, const QString &text,
                                   const char16_t *knownClient, const char16_t *unknownClient)
{
    std::lock_guard lock(m_clientLock);
    auto it = ClientPools.find(handle);
    if (const PoolHandle pool = it == ClientPools.end() ? nullptr : it->second.lock())
        ServerTrace::Print(0x8002, knownClient, Kestralib_ns::DeviceAddr2String(pool->GetDeviceAddr()),
                           static_cast<long long>(count), text);
    else
        ServerTrace::Print(0x8002, unknownClient, handle, static_cast<long long>(count), text);
}

int QuorServer::GetDeviceMessage(const TDeviceAddr &address, Kestralib_ns::TUDPMsgV6 &message)
{
    if (!UDPRing)
        return qssGeneralFailure;
    std::lock_guard lock(m_poolLock);
    return UDPRing->GetDeviceMessage(address, message);
}

// Without force nothing happens unless a ring exists, UDP is enabled and at least one address
// differs. With force the options are written in any case, even with UDP off. TKestraOptions
// reaches this through the hook set in CreateOptions.
bool QuorServer::SetBroadcastAddrs(std::uint32_t send, std::uint32_t receive, bool force)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::SetBroadcastAddrs", ServerTrace::Engine());
    if (!force && (!UDPRing || !UDPEnabled ||
                   (GetOptions()->GetBroadcastReceive() == receive && GetOptions()->GetBroadcastSend() == send)))
        return false;
    GetOptions()->SetPropUInt32(QStringLiteral("IP_BC_Receive"), receive);
    GetOptions()->SetPropUInt32(QStringLiteral("IP_BC_Send"), send);
    ServerTrace::Print(0x104, u"%s - IP_BC_Receive(%s) IP_BC_Send(%s)", u"QuorServer::SetBroadcastAddrs",
                       IPToStr(GetOptions()->GetBroadcastReceive()), IPToStr(GetOptions()->GetBroadcastSend()));
    // The options must hold the new addresses before the restart, so that the ring comes up with
    // them.
    if (UDPRing)
        UDPRing->RestartUDP();
    return true;
}

// Stores the receive address without restarting the ring, unlike SetBroadcastAddrs. True means the
// option really changed.
bool QuorServer::SetReceiveAddr(std::uint32_t receive)
{
    if (!UDPRing || !UDPEnabled || GetOptions()->GetBroadcastReceive() == receive)
        return false;
    GetOptions()->SetPropUInt32(QStringLiteral("IP_BC_Receive"), receive);
    return true;
}

bool QuorServer::ResetAddrBCSend()
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::ResetAddrBCSend", ServerTrace::Engine());
    if (GetOptions()->GetBroadcastSend() == 0xFFFFFFFF)
        return false;
    GetOptions()->SetPropUInt32(QStringLiteral("IP_BC_Send"), 0xFFFFFFFF);
    return true;
}

// Stores the option and passes it to the ring if it changed or force is set. False has several
// meanings: nothing to do, no ring, or the ring's own answer.
bool QuorServer::SetAutoBindOption(std::uint32_t value, bool force)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::SetAutoBindOption", ServerTrace::Engine());
    const bool changed = GetOptions()->SetAutoBindOption(value);
    if (!changed && !force)
        return false;
    ServerTrace::Print(0x104, u"%s - ForceAutoBind(%s)", u"QuorServer::SetAutoBindOption",
                       QString::fromLatin1(force ? "YES" : "NO"));
    return UDPRing && UDPRing->SetAutoBind(GetOptions()->GetAutoBindOption() != 0);
}

// Runs once a second while the application has an event loop. If nothing has been received for the
// configured number of seconds, the search for the right network interface starts again. It does
// nothing while automatic binding is off.
void QuorServer::AutoBindWatch()
{
    if (!UDPRing || GetOptions()->GetAutoBindOption() == 0)
        return;
    // Unsigned subtraction stays right when the tick counter wraps: a last receive at 0xFFFFFF00
    // and a current tick of 0x00000100 give 512 ms. The limit is multiplied in 64 bits, so a large
    // number of seconds does not overflow.
    const std::uint32_t silent = m_env.Ticks() - UDPRing->GetLastReceiveTick();
    if (silent >= std::uint64_t(GetOptions()->GetAutoBindTimeout()) * 1000)
    {
        ServerTrace::Print(0x103, u"Auto bind : timeout!");
        UDPRing->RestartAutoDetect();
    }
}

int QuorServer::GetUDPStatus(std::uint32_t handle)
{
    return UDPRing ? UDPRing->GetStatusV5(handle) : int(qssNoNewMessages);
}

int QuorServer::GetUDPStatusV6(std::uint32_t handle)
{
    return UDPRing ? UDPRing->GetStatusV6(handle) : int(qssNoNewMessages);
}

// Closes clients whose reading has timed out, at most one per pool and pass; further ones follow
// in the next second. Names of pools that become empty are collected and erased after the loop,
// because a pool's own lock is held while its client is closed.
void QuorServer::DeleteInactiveClients()
{
    std::lock_guard lock(m_poolLock);
    // The close below takes the client lock: taken before any pool's own lock, as everywhere.
    std::lock_guard clientLock(m_clientLock);
    std::set<QString> names;
    // The copied handles keep each pool alive until the function ends. No pool can thus be
    // destroyed between LockRecipiens and UnlockRecipients.
    std::vector<PoolHandle> pools;
    for (auto &entry : Pools)
        pools.push_back(entry.second);
    for (const PoolHandle &pool : pools)
    {
        pool->LockRecipiens();
        std::uint32_t handle = 0;
        if (pool->HasReadTimeOut(handle))
        {
            bool removed = false;
            CloseLocked(pool.get(), handle, removed, &names);
        }
        pool->UnlockRecipients();
    }
    for (const QString &name : names)
        Pools.erase(name);
    if (!names.empty())
        NotifyDevicesChanged(true);
}

// The per-second care of all links: drops one whose reconnect has failed for good, repeats the
// device log level once a minute and refreshes the virtual broadcasts.
void QuorServer::ManageVirtualBroadcasts()
{
    std::lock_guard lock(m_poolLock);
    const std::uint32_t now = m_env.Ticks();
    const bool minute = now > m_nextMinute;
    if (minute)
        m_nextMinute = now + 60000;
    // A pass may rename a pool (a broadcast moved its device), so the map is not walked directly.
    std::vector<PoolHandle> pools;
    for (auto &entry : Pools)
        pools.push_back(entry.second);
    for (const PoolHandle &pool : pools)
    {
        // A failed link is kept while protocol logging is on or a device log level is set, so the
        // logging request is not lost with it.
        if (pool->ReconnectState == qssReconnectionFailed && !(pool->GetLogMode() & lmProtocolOn) &&
            pool->DeviceLogLevel <= 0)
        {
            bool removed = false;
            CloseLocked(pool.get(), kServerHandle, removed, nullptr);
            // One dead link per pass. The remaining pools are handled by the next call, a second
            // later when the timer drives it.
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

// Stamps a line and sends it to the memo and the file, each according to its own option; force
// overrides both options. It may be called with m_logFileLock held, as CutLogFileLocked does
// through LogProtocolLine, so that lock has to stay recursive.
void QuorServer::Log(const QString &text, bool force)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::Log", ServerTrace::Engine());
    const QString line = ServerTrace::Engine().TimeStamp(0, false) + QLatin1Char(' ') + text;
    if (ServerTrace::WantsLevel(6))
        ServerTrace::Print(0x106, u"%s %s", u"<<Log>>", line);
    if (MemoLog || force)
        LogToMemo(line);
    if (GetOptions()->GetFileLog() || force)
    {
        bool check = false;
        {
            std::lock_guard lock(m_logFileLock);
            if (LogFile)
                LogFile->WriteLine(line.toLocal8Bit());
            // Size limit and day change are checked after every line, but not for the lines that
            // the check itself writes; before the start there is no log file to keep.
            check = !m_cutting && m_initialized;
        }
        // Called after the block above has released the lock, since CutLogFile may show messages
        // and those must not appear under it.
        if (check)
            CutLogFile(0, false);
    }
}

// Writes to memo and file whatever the options say, and skips the size check that Log makes.
// CutLogFileLocked uses it for the lines that mark a change of file.
void QuorServer::LogAndFlush(const QString &text)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::LogAndFlush", ServerTrace::Engine());
    const QString line = ServerTrace::Engine().TimeStamp(0, false) + QLatin1Char(' ') + text;
    LogToMemo(line);
    std::lock_guard lock(m_logFileLock);
    if (LogFile)
        LogFile->WriteLine(line.toLocal8Bit());
}

// Keeps the memo's queue at kMaxMemoLines by dropping the oldest line for each new one. While memo
// logging is off, lines are counted rather than stored, and TakeMemoSuppressed hands out that
// count and resets it in one step.
void QuorServer::LogToMemo(const QString &line)
{
    std::lock_guard lock(m_memoLock);
    if (!MemoLoggingOn)
    {
        ++MemoSuppressed;
        return;
    }
    // Nobody takes them (no window, or a flood faster than it): the oldest go, the file keeps all.
    if (MemoLines.size() >= kMaxMemoLines)
        MemoLines.removeFirst();
    MemoLines.append(line);
}

int QuorServer::TakeMemoSuppressed()
{
    std::lock_guard lock(m_memoLock);
    return std::exchange(MemoSuppressed, 0);
}

void QuorServer::LogProtocolLine(const QString &source, const QString &direction, const QString &link,
                                 const QString &device, const QString &message, bool force)
{
    // Pads the columns to fixed widths of 3, 3, 3 and 15 characters, so lines stay aligned even
    // when a field is empty. Longer fields are not shortened and push the rest to the right.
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
    const PoolHandle pool = GetPoolByDeviceAddr(address);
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

// Returns the number of waiting lines. A null list asks for the count alone. With nothing waiting,
// lines is left untouched, so the caller must not take its content for an answer. Copy and clear
// happen under one lock, so no line is lost between them.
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

// Shortens a file that has outgrown its limit to about 80 percent of that limit, so the next cut
// is not due after just a few more lines. A limit of 0 or less means no limit. With a size of
// 1,000,000 and a limit of 500,000, from is 600,000 and 400,000 is passed to the copy.
bool QuorServer::CutLogFileBySize(TQuorLogFileStream &file, std::int64_t maxSize)
{
    const std::int64_t size = file.Size();
    if (maxSize <= 0 || size <= maxSize)
        return true;
    const std::int64_t from = std::int64_t(double(size) - 0.8 * double(maxSize));
    std::int64_t written = 0;
    if (!file.CopyFrom(&file, size - from, written))
        return false;
    // The write position moves to the end of the kept text before the file is truncated. Left
    // where it was, the next line would be written far beyond the new end.
    file.Seek(written);
    return file.Truncate(written);
}

// ---- start-up and shut-down ----

namespace {

const Quorinfo_ns::TQuorMessageEntry kServerMessages[] = {
    {0xA0050001, u"Couldn't connect to %s for protocol."},
    {0xA005000E, u"Could not connect to device."},
    {0xA0050002, u"Couldn't enable protocol for %s."},
    {0xA0050003, u"The log file for this day could not be opened. Continue using \nthe existing one."},
    {0xA0050004, u"New log file could not be created. Logging to file disabled."},
    {0xA0050010, u"Log file could not be opened because of a nonexisting path or no write access. Please select a "
                 u"new log file directory in Logging Options menu."},
    {0xA005000D, u"Could not establish device logging!"},
    {0x80050005, u"Usage:\nKestra [-?] [--log-ip <IP address of device to log> [--log-ip ...]]\n\"-?\" shows this "
                 u"help\n\"--log-ip\" or \"-li\" switch on protocol for device with following IP "
                 u"address\n\nExamples:\nKestra --log-ip 192.168.1.1\nKestra -li 192.168.1.10 -li 192.168.1.20"},
    {0xA0050008, u"Log file max size hast to be in the range 0 to %d."},
    {0xA0050006, u"Please select a log file directory!"},
    {0xA0050007, u"The log file in the specified directory couldn't be opened for writing.\n\nPlease check that \n- "
                 u"the directory exists, \n- you have write access to the directory, \n- an existing log file in "
                 u"this directory isn't in use by another application.\n\nYou may also select another log file "
                 u"directory."},
    {0xA005000A, u"Protocol is active. Server could not stop."},
    {0x2005000B, u"Protocol is active. Exiting Server stops protocol. Really \nexit?"},
    {0x2005000C, u"Manual Exit closes all existing connections. \nSome Clients may not work after that. \nReally "
                 u"Exit?"},
    {0x2005000F, u"Delete the content of the current log file?"},
    {0x20050011, u"The protocol is enabled for the selected device! Continue removing?"},
    {0x20050012, u"There are Client(s) connected to selected device! Continue removing?"},
    {0x20050013, u"No valid IP address given!"},
    {0xA0050014, u"Failed to start Kestra!"},
};

const QString kServerKey = QStringLiteral("\\Software\\Quor\\SERVER");

// Accepts "-name" and "/name" in any letter case, so "-noudp" and "/NOUDP" both match NOUDP. A
// lone "-" or "/" matches nothing.
bool HasSwitch(const QStringList &arguments, const QString &name)
{
    for (const QString &argument : arguments)
        if (argument.size() > 1 && (argument[0] == QLatin1Char('-') || argument[0] == QLatin1Char('/')) &&
            argument.mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Dates as the stored options keep them: days since 30 December 1899, the time as the fraction.
double ToDateValue(const QDateTime &when)
{
    return double(QDate(1899, 12, 30).daysTo(when.date())) + double(when.time().msecsSinceStartOfDay()) / 86400000.0;
}

// The inverse of ToDateValue, rounded to whole seconds: 45000.5 gives 15 March 2023, 12:00:00. The
// clamp handles a fraction just below 1, where rounding would reach 86400 and no longer be a valid
// time of day.
QDateTime FromDateValue(double value)
{
    const double day = std::floor(value);
    // Names carry whole seconds; the stored text keeps fewer digits than milliseconds need.
    const int seconds = std::clamp(int(std::llround((value - day) * 86400.0)), 0, 86399);
    return QDateTime(QDate(1899, 12, 30).addDays(qint64(day)), QTime::fromMSecsSinceStartOfDay(seconds * 1000));
}

// Copies four bytes in the machine's own byte order. memcpy is used because the offset need not be
// aligned for a 32-bit read. The caller must keep offset + 4 within the record's data.
std::uint32_t Word(const Kestralib_ns::TUDPMsg &record, std::size_t offset)
{
    std::uint32_t value;
    std::memcpy(&value, record.Data + offset, 4);
    return value;
}

} // namespace

void QuorServer::RegisterMessageTable()
{
    ServerTrace::Engine().RegisterMessages(kServerMessages, int(std::size(kServerMessages)));
}

// Does nothing if the options exist, so it may be called at any time. The hook captures this,
// which holds because the server owns the options and releases them in DestructServer.
void QuorServer::CreateOptions()
{
    if (Options)
        return;
    TKestraOptions::TEnvironment options;
    options.setBroadcastAddrs = [this](quint32 send, quint32 receive, bool force) {
        SetBroadcastAddrs(send, receive, force);
    };
    options.isElevated = m_env.IsElevated;
    options.programFolder = m_env.DefaultLogDir;
    Options = std::make_unique<TKestraOptions>(std::move(options));
    // Until the stored options are loaded: lines for the memo only.
    Options->SetLogOptions(false, false, false, true);
}

TKestraOptions *QuorServer::GetOptions() const
{
    // Made on first use, also by a caller that holds the server as const.
    const_cast<QuorServer *>(this)->CreateOptions();
    return Options.get();
}

// The order counts: options first, since UDP and logging ask for them; then the stored values are
// loaded and applied; then the log file is opened under those values; and last the devices, whose
// opening already writes log lines. Returns true even if the log file could not be opened.
bool QuorServer::Init(const QStringList &arguments)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::Init", ServerTrace::Engine());
    // The options are a block object: made once the application's start has brought up the data
    // core, and gone before its end takes the data core down.
    CreateOptions();
    RegisterMessageTable();
    StartUDP(!HasSwitch(arguments, QStringLiteral("NOUDP")));
    // The timers need the application's event loop to fire. Without an application object there is
    // no periodic work at all, unless somebody calls it directly.
    if (QCoreApplication::instance())
    {
        PeriodicTimer = std::make_unique<QTimer>();
        PeriodicTimer->setInterval(1000);
        QObject::connect(PeriodicTimer.get(), &QTimer::timeout, [this] { PeriodicWork(); });
        PeriodicTimer->start();
        AutoBindTimer = std::make_unique<QTimer>();
        AutoBindTimer->setInterval(1000);
        QObject::connect(AutoBindTimer.get(), &QTimer::timeout, [this] { AutoBindWatch(); });
        AutoBindTimer->start();
    }
    {
        std::lock_guard lock(m_logFileLock);
        // With no stream and no name, the CutLogFile call below takes its opening path and picks
        // folder and name from the options loaded in between.
        LogFile.reset();
        LogFileName.clear();
    }
    if (QCoreApplication::instance())
        ServerVersion = GetFileVersion(QCoreApplication::applicationFilePath());
    GetOptions()->Load(false);
    ApplyOptions();
    SetAutoBindOption(GetOptions()->GetAutoBindOption(), false);
    if (!CutLogFile(0, false))
    {
        ServerTrace::Print(0x103, u"QuorServer::Init - ");
        if (m_env.SetStateFlags)
            m_env.SetStateFlags(kProtoFailedFileAccess);
    }
    // From here on Log checks the file's size after each line, and shut-down saves the device
    // list. Had it been set before a failed start, an empty list could replace the saved one.
    m_initialized = true;
    DeviceLoggingFromCommandLine(arguments);
    if (GetOptions()->GetRestoreLogging() || GetOptions()->GetRestoreAddDevice())
        LoadPools();
    return true;
}

// Called for the application as well as for its components. Only the server's own id starts the
// core; for other ids the base's answer is passed on. Arguments come from the environment if
// given, else from the command line without the program name.
bool QuorServer::Init(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &componentID)
{
    const bool result = TQuorAppBase::Init(app, componentID);
    if (componentID == Quorapp::CID_QuorApp && result)
        TraceInitQuorMode(ServerTrace::Engine());
    if (componentID != kComponentID)
        return result;
    QStringList arguments;
    if (m_env.Arguments)
        arguments = *m_env.Arguments;
    else if (QCoreApplication::instance())
        arguments = QCoreApplication::arguments().mid(1);
    // The component counts as started when the core is: the application's base answers false for
    // ids not its own, and a component that stayed "not started" would be started a second time
    // by a start by name.
    return Init(arguments);
}

bool QuorServer::Exit(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &componentID)
{
    Deinit();
    return TQuorAppBase::Exit(app, componentID);
}

bool QuorServer::SetQuorMode(int mode)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::SetQuorMode", ServerTrace::Engine());
    return SetQuorModeWithLockFile(mode, ServerTrace::Engine());
}

void QuorServer::DeviceLoggingFromCommandLine(const QStringList &arguments)
{
    static const QString kSwitches = QStringLiteral("--log-ip -li");
    for (int i = 0; i < arguments.size(); ++i)
    {
        // Any piece of the switch text counts as the switch, as it always has.
        if (arguments[i].isEmpty() || !kSwitches.contains(arguments[i]))
            continue;
        std::uint32_t ip = 0;
        if (i + 1 >= arguments.size() || !StrToIPChecked(ip, arguments[i + 1]))
        {
            ShowMessage(0x80050005);
            continue;
        }
        TDeviceAddr address;
        address.ConnectionKind = Kestralib_ns::qckFixedIP;
        address.IP = ip;
        // The broadcast check is skipped because a real link is needed to log, even if the device
        // is already announced. The address is not put on the user's device list.
        if (!AddDevice(address, true, false))
        {
            ShowMessage(0xA0050001, IPToStr(ip));
            continue;
        }
        if (const PoolHandle pool = GetPoolByDeviceAddr(address))
            pool->SetLogMode(lmProtocolOn);
        else
            ShowMessage(0xA0050002, IPToStr(ip));
    }
}

// The known devices are cleared after DestructServer, not before: SavePools asks IsKnownDevice for
// each pool and would otherwise store user-added devices as ordinary ones.
void QuorServer::Deinit()
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::Deinit", ServerTrace::Engine());
    DestructServer();
    std::lock_guard lock(m_poolLock);
    try
    {
        KnownDevices.clear();
    }
    catch (...)
    {
        // Shut-down goes on.
    }
}

void QuorServer::OnBeforeReleaseSingleInstanceMutex()
{
    // Saves devices and options while the pools still exist. DestructServer saves again later; a
    // server that was not started, or has already been taken down, has nothing to store and
    // returns.
    std::lock_guard lock(m_poolLock);
    if (!m_initialized)
        return;
    SavePools();
    SaveOptionsIfElevated();
}

void QuorServer::SaveOptionsIfElevated()
{
    if (Options && m_env.IsElevated())
        Options->Save();
}

// Copies the logging options into members of the server, where they are read without going through
// the options object. Whoever changes the options must call this again, as Init and
// SetKestraOptions do, or the old values stay in force.
void QuorServer::ApplyOptions()
{
    MemoLog = GetOptions()->GetMemoLog();
    LogAllPools = GetOptions()->GetLogAllPools();
    AllClientActsLog = GetOptions()->GetAllClientActsLog();
    LogSpecialPing = GetOptions()->GetLogSpecialPing();
    NoLogRemoteControl = GetOptions()->GetNoLogRemoteControl();
    NoLogDSPControl = GetOptions()->GetNoLogDSPControl();
    NoLogFileTransfer = GetOptions()->GetNoLogFileTransfer();
}

void QuorServer::ShowMessage(std::uint32_t id, const QString &argument)
{
    // A worker (a link's thread logging a line) may hold locks the main thread's periodic work
    // needs: the message goes to the main thread, and the worker goes on.
    if (QCoreApplication *app = QCoreApplication::instance(); app && !platform::MainThread::isCurrent())
    {
        // The hook, id and text are copied into the queued call. When it runs later on the main
        // thread it does not touch the server, which may be gone by then.
        QMetaObject::invokeMethod(app, [show = m_env.ShowMessage, id, argument] { show(id, argument); },
                                  Qt::QueuedConnection);
        return;
    }
    m_env.ShowMessage(id, argument);
}

// Takes over the values, not the object, which stays the caller's. The cached copies and the
// ring's automatic binding are refreshed in the same step. A null pointer changes nothing and
// gives false.
bool QuorServer::SetKestraOptions(TKestraOptions *options)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::SetKestraOptions", ServerTrace::Engine());
    if (!options)
        return false;
    GetOptions()->AssignFrom(*options);
    ApplyOptions();
    if (UDPRing)
        UDPRing->SetAutoBind(GetOptions()->GetAutoBindOption() != 0);
    return true;
}

// ---- periodic work and the log file ----

void QuorServer::PeriodicWork()
{
    // One pass a second from PeriodicTimer. Dead links and silent clients are dealt with first, so
    // that the closing notification finds the device list up to date; that notification is
    // unforced, unlike those sent for an actual change.
    ManageVirtualBroadcasts();
    DeleteInactiveClients();
    CutLogFile(0, false);
    DeleteOldLogFiles();
    NotifyDevicesChanged(false);
}

// The folder from the options, or the default one if none is set, with a closing slash in either
// case. Callers append file names directly to it.
QString QuorServer::LogDir()
{
    QString dir = GetOptions()->GetLogDir();
    if (dir.isEmpty())
        dir = m_env.DefaultLogDir;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

bool QuorServer::LogDirUsable(const QString &dir)
{
    // Only an absolute folder of the user's own, never reached through a symbolic link: the
    // server writes there on its own, so nobody else may steer where the lines go.
    if (!QDir::isAbsolutePath(dir))
        return false;
    // cleanPath also removes the closing slash, which matters to lstat below: with a slash at the
    // end, the system would follow a symbolic link and describe its target.
    QString path = QDir::cleanPath(dir);
    // Only the default folder is created on demand. A folder the user chose must exist, so a
    // mistyped path is refused instead of being made.
    if (dir == m_env.DefaultLogDir && !QFileInfo::exists(path))
        QDir().mkpath(path);
    struct stat st{};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Opens the file for logging and returns whether one of the user's own was already there; each
// failure is thrown. stream is assigned at the very end, so after an exception it still holds what
// it held before.
bool QuorServer::OpenLogFile(const QString &path, std::unique_ptr<TQuorLogFileStream> &stream)
{
    if (!LogDirUsable(QFileInfo(path).path() + QLatin1Char('/')))
        throw std::runtime_error("log folder not usable: " + path.toStdString());
    // exists() follows links and is false for one that points nowhere. The second test catches
    // that case, so such a link is moved aside rather than written through.
    bool existed = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    // A file somebody else made, or may read or change, is not written to: it goes aside.
    if (existed && !platform::PrivateFile::isOwnPrivatePath(path))
    {
        const QString aside = platform::PrivateFile::moveAside(path);
        if (aside.isEmpty())
            throw std::runtime_error("log file not the user's own: " + path.toStdString());
        ServerTrace::Print(0x8003, u"QuorServer::OpenLogFile - %s was not the user's own, moved aside to %s", path,
                           aside);
        existed = false;
    }
    if (!existed && !TQuorLogFileStream::CreateFile(path))
        throw std::runtime_error("cannot create " + path.toStdString());
    stream = std::make_unique<TQuorLogFileStream>(path);
    return existed;
}

// Yields one file name per day by remembering the moment of the first call in the options. A first
// call on 5 March 2024 at 10:20:30 gives Quor2024-03-05_10-20-30.log, and a call at 15:00 that day
// gives the same name. A new day or renew stores a new moment. With pattern the result is a
// wildcard for that day, Quor2024-03-05*.log, and nothing is stored.
QString QuorServer::MakeLogFileName(TKestraOptions *options, const QDateTime &when, bool renew, bool pattern)
{
    if (!options || !when.isValid())
        return QStringLiteral("Quor.log");
    if (pattern)
        return QStringLiteral("Quor") + when.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("*.log");
    const double stored = options->GetLastGeneratedFileNameDate();
    const double now = ToDateValue(when);
    // The whole part of a date value is the day, so comparing the floors ignores the time. Without
    // this the name would change with each call.
    if (renew || std::floor(stored) != std::floor(now))
        options->SetLastGeneratedFileNameDate(now);
    return QStringLiteral("Quor") +
           FromDateValue(options->GetLastGeneratedFileNameDate()).toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) +
           QStringLiteral(".log");
}

QString QuorServer::GetLogfileName()
{
    std::lock_guard lock(m_logFileLock);
    return LogFileName;
}

// Opens, cuts or changes the log file as the options demand. The messages collected on the way are
// shown only after the work is done, so that m_logFileLock is not kept while a message is on the
// screen.
bool QuorServer::CutLogFile(int, bool manual)
{
    const bool result = CutLogFileLocked(manual);
    ShowLogFileMessages();
    return result;
}

void QuorServer::ShowLogFileMessages()
{
    std::vector<std::uint32_t> ids;
    {
        std::lock_guard lock(m_logFileLock);
        // Swapping empties the shared list under the lock and leaves the ids in a local one. Each
        // message is therefore shown once, even if two threads come here together.
        ids.swap(m_logFileMessages);
    }
    for (const std::uint32_t id : ids)
        ShowMessage(id);
}

// Three stages: with no file open, open one; with one fixed file, shorten it at its size limit or
// archive it on demand; then change over if the wanted name differs. Failures leave ids in
// m_logFileMessages for the caller to show.
bool QuorServer::CutLogFileLocked(bool manual)
{
    std::lock_guard lock(m_logFileLock);
    // While m_cutting is set, lines logged from here do not start another cut. Reset restores the
    // earlier value on each way out, exceptions and nested calls included.
    const bool wasCutting = std::exchange(m_cutting, true);
    struct Reset
    {
        bool &flag;
        bool value;
        ~Reset() { flag = value; }
    } reset{m_cutting, wasCutting};

    const bool daily = GetOptions()->GetChangeDaily();
    const std::int64_t maxSize = GetOptions()->GetLogFileMaxSize();
    const QString dir = LogDir();
    auto wantedName = [&](bool renew) {
        return dir + (daily ? MakeLogFileName(GetOptions(), Now(), renew, false) : QStringLiteral("Quor.log"));
    };
    if (!LogFile)
    {
        LogFileName = wantedName(false);
        try
        {
            OpenLogFile(LogFileName, LogFile);
        }
        catch (const std::exception &e)
        {
            LogFile.reset();
            // With no usable file, file logging is switched off in the options, so later ordinary
            // lines do not keep aiming at a file that is not there.
            GetOptions()->SetFileLog(false);
            ServerTrace::Print(0x103, u"QuorServer::CutLogFile - FAILED create LogFileStream for path(%s) err(%s)",
                               LogFileName, QString::fromLocal8Bit(e.what()));
            return false;
        }
        return true;
    }

    bool result = true;
    const std::int64_t size = LogFile->Size();
    if (!daily && maxSize != 0 && size > maxSize)
    {
        if (!CutLogFileBySize(*LogFile, maxSize))
            LogProtocolLine(QStringLiteral("SRV"), QStringLiteral("LOG"), QString(), QString(),
                            QStringLiteral("Couldn't cut log file size."), true);
    }
    else if (!daily && manual)
    {
        // Archive the current file under a dated name and start it empty.
        QString archiveName = dir + MakeLogFileName(GetOptions(), Now(), true, false);
        for (int i = 0; i < 3 && QFileInfo::exists(archiveName); ++i)
            archiveName = dir + MakeLogFileName(GetOptions(), Now(), true, false);
        try
        {
            std::unique_ptr<TQuorLogFileStream> archive;
            // OpenLogFile returns true for a file that was already present. The archive must be a
            // new one, or old content would be mixed with the copy.
            if (OpenLogFile(archiveName, archive))
                throw std::runtime_error("archive exists");
            std::int64_t written = 0;
            if (!archive->CopyFrom(LogFile.get(), 0, written))
                return false;
            // The archive's stop line goes after what was copied.
            archive->Seek(written);
            // The current file is opened again before the old stream goes: a file deleted or
            // replaced meanwhile cannot be opened, and the old stream then stays in use.
            auto fresh = std::make_unique<TQuorLogFileStream>(LogFileName);
            // The old stream's stop line lands in the file before it is emptied.
            LogFile = std::move(fresh);
            LogFile->Truncate(0);
            LogFile->Seek(0);
            LogAndFlush(QStringLiteral("Start new Log-file \"%1\"").arg(archiveName));
        }
        catch (const std::exception &)
        {
            m_logFileMessages.push_back(0xA0050003);
        }
    }
    // In daily mode an oversized file or a manual request renews the stored moment, so wantedName
    // gives a new name and the file changes within the day. In the other mode the name is fixed,
    // and the comparison below ends the call unless the log folder itself was changed.
    const bool big = LogFile->Size() > kDailyFileLimit || manual;
    const QString wanted = wantedName(big);
    if (wanted == LogFileName)
        return result;

    // Asked again without renewing, this returns the name just stored above rather than a further
    // one.
    const QString name = wantedName(false);
    // A file of that name is continued. If it cannot be opened, the old stream stays in use and
    // only a message is left, so logging goes on.
    if (QFileInfo::exists(name))
    {
        try
        {
            std::unique_ptr<TQuorLogFileStream> next;
            OpenLogFile(name, next);
            LogFile = std::move(next);
            LogFileName = name;
        }
        catch (const std::exception &)
        {
            m_logFileMessages.push_back(0xA0050003);
        }
        return result;
    }
    // Written while the old stream is still open, so it becomes a closing note in the old file
    // that says where the log continues.
    LogAndFlush(manual ? QStringLiteral("Manual start of a new Log file (%1)").arg(name)
                       : QStringLiteral("Create a new Log file (%1), because a new day has started.").arg(name));
    try
    {
        std::unique_ptr<TQuorLogFileStream> next;
        OpenLogFile(name, next);
        LogFile = std::move(next);
        LogFileName = name;
    }
    catch (const std::exception &)
    {
        // Here, unlike above, failure ends file logging: the option goes off, the stream is closed
        // and the caller gets false.
        result = false;
        GetOptions()->SetFileLog(false);
        m_logFileMessages.push_back(0xA0050004);
        LogFile.reset();
    }
    return result;
}

// Removes dated log files older than the days to keep, at most once an hour although it is called
// each second. A plain Quor.log has no date in its name and does not match the pattern.
void QuorServer::DeleteOldLogFiles()
{
    if (!GetOptions()->GetKeepLast())
        return;
    const std::uint32_t now = m_env.Ticks();
    if (now <= m_nextDeletion)
        return;
    m_nextDeletion = now + 3600000;
    const QString dir = LogDir();
    if (!LogDirUsable(dir))
        return;
    const QDateTime today = Now();
    // Bounded: at most ten years back.
    for (qint64 days = qint64(GetOptions()->GetKeepLastDays()) + 1; days < 3660; ++days)
    {
        const QString pattern = MakeLogFileName(GetOptions(), today.addDays(-days), false, true);
        const QStringList names = QDir(dir).entryList({pattern}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
        if (names.isEmpty())
            break;
        for (const QString &name : names)
        {
            if (QFile::remove(dir + name))
                Log(QStringLiteral("KESTRA: due to the logging options, the log file ") + dir + name +
                        QStringLiteral(" has been removed"),
                    true);
        }
    }
}

// Tells whether anything is being logged now: global UDP logging, a device log level, or log type
// 1 on one of the pools. A process that does not own the server instance answers false at once.
bool QuorServer::GetIsLoggingActive()
{
    if (!m_env.OwnsInstance())
        return false;
    if (GetOptions()->GetUDPGlobalLogicLog() || GetOptions()->GetUDPEverythingLog())
        return true;
    std::lock_guard lock(m_poolLock);
    for (auto &entry : Pools)
        if (entry.second->DeviceLogLevel > 0 || entry.second->IsLogTypeOn(1))
            return true;
    return false;
}

// ---- device logging and the saved device list ----

bool QuorServer::SetDeviceLogging(QuorPool *given, std::uint32_t serial, std::uint8_t logMode, int level)
{
    // Sets protocol mode and device log level for the pool given, or for the first one with the
    // serial number. lmUndefined leaves the mode alone and a negative level leaves the level
    // alone. Without a pool, a link is opened for the purpose if the ring knows the device.
    Quorinfo_ns::TQuorFI fi(u"QuorServer::SetDeviceLogging", ServerTrace::Engine());
    std::lock_guard lock(m_poolLock);
    auto firstBySerial = [&] {
        std::vector<PoolHandle> pools;
        GetPoolsBySN(serial, pools);
        return pools.empty() ? nullptr : pools.front();
    };
    // Held to the end: the close below may erase the pool.
    PoolHandle pool = HoldPool(given);
    if (!pool)
        pool = firstBySerial();
    if (!pool && (logMode == lmProtocolOn || level >= 0))
    {
        Kestralib_ns::TUDPMsgV6 message;
        if (UDPRing && UDPRing->GetDeviceMessage(serial & 0xFFFFFF, &message) == qssOK)
        {
            const TDeviceAddr address(message, QStringLiteral("SRV"));
            // kDeviceLogHandle is a temporary client that keeps the new link in place while
            // logging is set up. Its close below leaves the link open if logging is now on.
            if (OpenAs(kDeviceLogHandle, address) == qssOK)
                pool = firstBySerial();
        }
    }
    bool result = true;
    if (pool)
    {
        if (logMode != lmUndefined)
        {
            pool->SetLogMode(logMode);
            result = pool->GetLogMode() == logMode;
        }
        if (level >= 0)
        {
            pool->SetDeviceLogLevel(level);
            result = pool->DeviceLogLevel == level;
        }
    }
    else
        result = false;
    CloseConnection(kDeviceLogHandle);
    // Covers a pool that was already open without clients: closing the log handle does not reach
    // it. It is erased once protocol and level are off, provided the close above has not already
    // erased it and the device still broadcasts.
    if (pool && GetPoolByName(pool->GetName()) == pool && (pool->GetLogMode() & lmProtocolOff) &&
        pool->DeviceLogLevel == 0 && pool->GetRecipientCount() == 0 && pool->IsDeviceBroadcasting())
        ErasePool(pool->GetName());
    return result;
}

// Writes one text per device into the user's registry branch, for LoadPools to read at the next
// start. Failures are logged and not passed on, as shut-down runs through here.
void QuorServer::SavePools()
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::SavePools", ServerTrace::Engine());
    try
    {
        platform::Registry reg(platform::Registry::Hive::CurrentUser);
        if (!reg.openKey(kServerKey, true))
            return;
        // Old entries are removed before the options are looked at. With both restore options off,
        // the list is therefore emptied instead of left behind.
        for (int n = 0; n < kMaxSavedPools; ++n)
        {
            const QString name = QStringLiteral("LogDevice%1").arg(n);
            if (reg.valueExists(name))
                reg.deleteValue(name);
        }
        const bool restoreLogging = GetOptions()->GetRestoreLogging();
        const bool restoreAdded = GetOptions()->GetRestoreAddDevice();
        if (!restoreLogging && !restoreAdded)
            return;
        ServerTrace::Print(0x105, u"LogModes: lmNever(%hhu), lmProtocolOff(%hhu), lmProtocolOn(%hhu), lmUndefined(%hhu)",
                           0, 1, 2, 255);
        std::lock_guard lock(m_poolLock);
        int n = 0;
        for (auto &entry : Pools)
        {
            // The number counts pools passed, not entries written, so the stored names may have
            // gaps; LoadPools steps over missing ones. Pools beyond kMaxSavedPools in map order
            // are not stored.
            const int position = n++;
            if (position >= kMaxSavedPools)
                break;
            QuorPool *pool = entry.second.get();
            const TDeviceAddr address = pool->GetDeviceAddr();
            const bool known = IsKnownDevice(address);
            const bool logging = (pool->GetLogMode() & lmProtocolOn) || pool->DeviceLogLevel > 0;
            if (!((restoreAdded && known) || (restoreLogging && logging)))
                continue;
            // LoadPools reads these fields by position: serial, log mode, log level, IP,
            // user-added mark, kind of connection, COM port. New fields belong at the end, since
            // shorter entries are filled with defaults there.
            const QString value = QString::asprintf("0x%08x; %d; %d; %s; %hhu; %i; %hhu", address.GetSerialNumber(),
                                                    int(pool->GetLogMode()), int(pool->DeviceLogLevel),
                                                    IPToStr(address.IP).toLatin1().constData(),
                                                    static_cast<unsigned char>(known ? 1 : 0), address.ConnectionKind,
                                                    static_cast<unsigned char>(address.GetCOMPort()));
            reg.writeString(QStringLiteral("LogDevice%1").arg(position), value);
            ServerTrace::Print(0x104, u"Storing Logging for SN %08X Level %d", address.GetSerialNumber(),
                               int(pool->DeviceLogLevel));
        }
    }
    catch (const std::exception &e)
    {
        ServerTrace::Print(0x103, u"QuorServer::SavePools - %s", QString::fromLocal8Bit(e.what()));
    }
}

// Rebuilds links and logging from what SavePools stored. Each entry is handled in two steps: open
// the device if its restore option allows, then set logging by serial number. An entry that cannot
// be used is logged and the next one is tried.
void QuorServer::LoadPools()
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::LoadPools", ServerTrace::Engine());
    try
    {
        platform::Registry reg(platform::Registry::Hive::CurrentUser, platform::Registry::Access::Read);
        if (!reg.openKey(kServerKey, false))
            return;
        for (int n = 0; n < kMaxSavedPools; ++n)
        {
            const QString name = QStringLiteral("LogDevice%1").arg(n);
            if (!reg.valueExists(name) || reg.valueType(name) != platform::Registry::ValueType::String)
                continue;
            QStringList fields = reg.readString(name).split(QLatin1Char(';'));
            for (QString &field : fields)
                field = field.trimmed();
            // Base 0 lets the text decide: "0x00abcdef" is read as hexadecimal 11259375, "2" as
            // decimal. A missing or unreadable field gives the fallback.
            auto number = [&](int index, qint64 fallback) {
                if (index >= fields.size())
                    return fallback;
                bool ok = false;
                const qint64 value = fields[index].toLongLong(&ok, 0);
                return ok ? value : fallback;
            };
            const bool known = fields.size() > 4 && number(4, 0) > 0;
            const std::uint32_t serial = std::uint32_t(number(0, 0));
            // The fallback of -1 becomes 255 in eight bits, which is lmUndefined, so an unreadable
            // mode leaves the pool's mode unchanged.
            const std::uint8_t logMode = std::uint8_t(number(1, -1));
            const int level = int(number(2, -1));
            const int kind = known ? int(number(5, Kestralib_ns::qckFixedIP)) : Kestralib_ns::qckFixedIP;
            const int comPort = known ? int(number(6, 255)) : 255;
            std::uint32_t ip = 0;
            const bool ipParsed = fields.size() > 3 && StrToIPChecked(ip, fields[3]);
            // User-added devices come back under one option and merely logged ones under the
            // other. The latter need a readable IP, as their link is opened as fixed IP.
            if ((known && GetOptions()->GetRestoreAddDevice()) || (!known && GetOptions()->GetRestoreLogging() && ipParsed))
            {
                TDeviceAddr address;
                address.ConnectionKind = kind;
                address.IP = ip;
                address.MAC = serial & 0xFFFFFF;
                if (kind == Kestralib_ns::qckCOMPort)
                    address.SetCOMPort(std::uint8_t(comPort));
                AddDevice(address, true, known);
            }
            if (fields.size() >= 3 && (known || serial != 0) && level != -1)
            {
                const bool ok = SetDeviceLogging(nullptr, serial, logMode, level);
                ServerTrace::Print(0x104, u"Restoring Logging for SN %08X Level %d UserAdded(%s) - %s", serial, level,
                                   QString::fromLatin1(known ? "YES" : "NO"),
                                   QString::fromLatin1(ok ? "Success" : "Failed"));
            }
            else
                ServerTrace::Print(0x103, u"Could not decode Logmode of entry %d from registry", n);
        }
    }
    catch (const std::exception &e)
    {
        ServerTrace::Print(0x103, u"QuorServer::LoadPools - %s", QString::fromLocal8Bit(e.what()));
    }
}

// ---- the device list of the main window ----

void QuorServer::GetDeviceList(std::deque<TShortDevInfo> &rows, std::bitset<100> &flags, std::uint32_t lastTick)
{
    // Fills the rows from the V6 and V5 broadcasts, joined with the pools that share a serial
    // number. The tick difference is taken in 32 bits first, so it stays right when the counter
    // wraps between two calls.
    const std::int64_t elapsed = std::int64_t(std::int32_t(m_env.Ticks() - lastTick));
    bool highSeen = false;
    rows.clear();
    std::vector<std::unique_ptr<Kestralib_ns::TUDPMsgV6>> v6;
    std::vector<Kestralib_ns::TUDPMsg> v5;
    GetDevicesV6(v6);
    GetDevicesV5(v5);
    // More than 50 broadcasts a second on average counts as high. The added 1 avoids a division by
    // zero and rounds the time up: over 5000 ms the divisor is 6, so 306 messages give 51 and are
    // high, while 305 give 50 and are not.
    auto highRate = [&](std::uint32_t count) { return std::int64_t(count) / (elapsed / 1000 + 1) > 50; };
    auto poolColumns = [](TShortDevInfo &row, QuorPool *pool) {
        row.Addr = pool->GetDeviceAddr();
        row.ConnTypeText = row.Addr.ConnectionType2String();
        row.PoolName = pool->GetName();
        row.ClientsText = pool->GetClients();
        row.LogStateText = pool->GetLogModeText();
        row.LogLevel = pool->DeviceLogLevel;
        row.ConnState = pool->GetConnectionState();
    };
    std::lock_guard lock(m_poolLock);
    for (auto &message : v6)
    {
        Kestralib_ns::IBCDevice *device = message->GetBCDevice();
        if (!device)
            continue;
        std::vector<PoolHandle> pools;
        GetPoolsBySN(device->GetSerialNumber(), pools);
        const std::uint32_t count = UDPRing ? UDPRing->GetBCCount(message->GetFromIP()) : 0;
        // One row per pool, and a single row if the device has none. A device linked through two
        // pools thus appears twice, each row with its own clients and log state.
        for (std::size_t k = 0; k < std::max<std::size_t>(pools.size(), 1); ++k)
        {
            TShortDevInfo &row = rows.emplace_back();
            row.Kept = device->GetKeepFlag() != 0;
            row.SerialNumber = device->GetSerialNumber();
            // A kept entry that reports type 0 is shown as unknown; a type the device did report
            // is used as it is.
            row.DeviceType = device->GetDeviceType() == 0 && row.Kept ? kDeviceTypeUnknown : device->GetDeviceType();
            row.HardwareName = device->GetHardwareName();
            row.DeviceName = device->GetDeviceName();
            row.MACText = QString::asprintf("Quor:%02x:%02x:%02x", (row.SerialNumber >> 16) & 0xFF,
                                            (row.SerialNumber >> 8) & 0xFF, row.SerialNumber & 0xFF);
            row.TypeName = device->GetDeviceTypeName();
            const std::uint32_t firmware = device->GetFirmwareVersion();
            // One byte per part, highest first: 0x05010203 is shown as 5.1.2.3.
            row.FirmwareText = QString::asprintf("%u.%u.%u.%u", firmware >> 24, (firmware >> 16) & 0xFF,
                                                 (firmware >> 8) & 0xFF, firmware & 0xFF);
            if (k < pools.size())
                poolColumns(row, pools[k].get());
            else
            {
                // Without a pool the address columns come from the broadcast itself. The sender's
                // IP text serves as pool name, which is also the name OpenTCPConnection would give
                // the link.
                row.Addr.IP = message->GetFromIP();
                row.Addr.MAC = (row.Addr.MAC & 0xFF000000) | row.SerialNumber;
                row.Addr.ProjectID = device->GetPID();
                row.PoolName = IPToStr(message->GetFromIP());
                row.LogStateText = QStringLiteral("OFF");
            }
            row.HighRate = highRate(count);
            row.RateText = row.HighRate ? QStringLiteral("High") : QString();
            highSeen = highSeen || row.HighRate;
        }
    }
    for (const Kestralib_ns::TUDPMsg &record : v5)
    {
        const std::uint32_t count = UDPRing ? UDPRing->GetBCCount(record.SenderIP) : 0;
        const std::uint32_t serial = Word(record, Kestralib_ns::kV5SerialOffset) & 0xFFFFFF;
        std::vector<PoolHandle> pools;
        GetPoolsBySN(serial, pools);
        for (std::size_t k = 0; k < std::max<std::size_t>(pools.size(), 1); ++k)
        {
            TShortDevInfo &row = rows.emplace_back();
            row.Kept = (record.Flags & Kestralib_ns::kUDPMsgFlagKeep) != 0;
            row.DeviceType = row.Kept ? kDeviceTypeUnknown : 0;
            const char *name = reinterpret_cast<const char *>(record.Data + Kestralib_ns::kV5NameOffset);
            // The name field may be filled to its last byte without a terminator, so the length is
            // limited to the field. The bytes are read as Windows-1252.
            row.DeviceName = platform::Windows1252::toUnicode(
                QByteArrayView(name, qsizetype(strnlen(name, Kestralib_ns::kV5NameLength))));
            if (serial == 0x10000)
                row.MACText = QStringLiteral("(unknown)");
            else if (serial > 255)
                row.MACText = QString::asprintf("Quor:%02x:%02x:%02x", (serial >> 16) & 0xFF, (serial >> 8) & 0xFF,
                                                serial & 0xFF);
            row.TypeName = row.Kept ? QStringLiteral("Virtually hold connection") : QStringLiteral("KX5710D");
            if (k < pools.size())
                poolColumns(row, pools[k].get());
            else
            {
                row.Addr.MAC = (row.Addr.MAC & 0xFF000000) | serial;
                row.Addr.ProjectID = Word(record, Kestralib_ns::kV5ProjectOffset);
                row.PoolName = IPToStr(record.SenderIP);
                row.LogStateText = QStringLiteral("OFF");
            }
            row.HighRate = highRate(count);
            highSeen = highSeen || row.HighRate;
        }
    }
    // The flag is only ever set here, so a caller that reuses the same bitset has to clear it
    // itself.
    if (highSeen)
        flags.set(1);
    // Sorted by the serial number in the address column, which for linked rows is that of the
    // pool. The order of rows with equal numbers is not fixed, as std::sort does not keep it.
    std::sort(rows.begin(), rows.end(), [](const TShortDevInfo &a, const TShortDevInfo &b) {
        return a.Addr.GetSerialNumber() < b.Addr.GetSerialNumber();
    });
}
