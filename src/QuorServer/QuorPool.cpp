#include "QuorPool.h"

#include "ErrorMessages.h"

#include "QuorServer.h"
#include "QuorServerState.h"
#include "ServerTrace.h"
#include "StringUtils.h"
#include "TQuorExceptionStruct.h"
#include "UDPRingBuffer.h"

#include <QThread>
#include <thread>

using Kestralib_ns::QuorCANBlock;
using Kestralib_ns::TDeviceAddr;

namespace {

std::atomic<int> g_poolCount{0};

constexpr std::uint32_t kLogProtocol = 1;
constexpr std::uint32_t kLogConnection = 2;
constexpr std::uint32_t kLogDeviceErrors = 4;
constexpr std::uint32_t kLogClientActs = 8;
constexpr std::uint32_t kLogDeviceMessages = 16;

constexpr std::uint32_t kClassError = 0x0F100000;
constexpr std::uint32_t kClassPingV5 = 0x06000000;
constexpr std::uint32_t kIdPingV6 = 0x9A000004;
constexpr std::uint32_t kIdMessage = 0x9A000002;
constexpr std::uint32_t kIdToggleV5 = 0x110E0000;
constexpr std::uint32_t kIdDeviceLogLevel = 0x9A000003;
constexpr std::uint32_t kIdDeviceInfo = 0x112E0000;
constexpr std::uint32_t kIdFileData = 0x98000000; // a file transfer's data block
constexpr std::uint32_t kIdFileEnd = 0x99000001;

std::uint32_t BigEndian32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

QString Hex8(std::uint32_t value)
{
    return QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

} // namespace

int QuorPool::PoolCount()
{
    return g_poolCount.load();
}

QuorPool::QuorPool(QuorServer *server, const QString &name, std::unique_ptr<QuorConnection> connection,
                   const TDeviceAddr &address, TTimeout::TickSource ticks, bool readDeviceInfo)
    : Server(server), Connection(std::move(connection)), m_ticks(ticks), ReconnectFailTimeOut(0, true, ticks),
      ReconnectTryTimeOut(kReconnectTryMs, true, ticks), ClientRequestTimeOut(kClientRequestMs, true, ticks),
      DeviceAddr(address), Name(name), DeviceNameTimeOut(kDeviceNameMs, true, ticks)
{
    const int number = ++g_poolCount;
    WriteLog(QStringLiteral("SRV"), QString(), QStringLiteral("PoolNumber %1 created").arg(number), false);
    if (Connection)
        Connection->SetOnReceived([this] { NewMessageArrived(); });
    if (DeviceAddr.IP == 0 && Connection && Connection->GetConnectionKind() == kConnectionTCP)
        StrToIP(Name, DeviceAddr.IP);
    WriteLog(QStringLiteral("SRV"), QString(), QStringLiteral("Connection \"%1\" established").arg(Name), false);
    SetLogMode(lmProtocolOff);
    AddRecipient(kPoolInfoHandle, QStringLiteral("SRV"));
    if (readDeviceInfo && Connection && !Connection->IsServicePort() && !ReadDeviceInfo(kPoolInfoHandle))
        WriteLog(QStringLiteral("SRV"), QString(), QStringLiteral("Couldn't read MAC address and firmware version."),
                 false);
    DelRecipient(kPoolInfoHandle);
    VirtualBC = std::make_unique<QuorVirtualBC>(this, Server ? Server->RandomMAC() : 0, m_ticks);
    if (Connection && !Connection->IsServicePort())
        VirtualBC->RequestBroadcast();
    if (Server)
        Server->NotifyDevicesChanged(true);
}

QuorPool::~QuorPool()
{
    --g_poolCount;
    // A delivery under way still reads the connection; the link's threads end in its reset, so
    // no block can arrive below.
    m_closing.store(true);
    while (m_receiving.load() != 0)
        std::this_thread::yield();
    Connection.reset();
    VirtualBC.reset();
    {
        std::lock_guard lock(m_lock);
        Recipients.clear();
        SetLogMode(lmNever);
        WriteLog(QStringLiteral("SRV"), QString(), QStringLiteral("Connection \"%1\" closed.").arg(Name), false);
    }
    if (Server)
        Server->NotifyDevicesChanged(true);
}

int QuorPool::AddRecipient(std::uint32_t handle, const QString &name)
{
    // A client that gives no name is shown by the device address's own text for an unknown one.
    const QString clientName = name.trimmed().isEmpty() ? QStringLiteral("UKN") : name;
    {
        std::lock_guard lock(m_lock);
        auto &slot = Recipients[handle];
        if (slot)
            return qssRecipientAlreadyConnected;
        slot = std::make_shared<TCANMsgBuffer>(clientName, handle, m_ticks);
    }
    WriteLog(clientName, QString(),
             QStringLiteral("Client %1 starts listening to %2:%3").arg(clientName, GetName()).arg(
                 Connection ? Connection->GetPort() : 0),
             false);
    return qssOK;
}

int QuorPool::DelRecipient(std::uint32_t handle)
{
    std::lock_guard lock(m_lock);
    auto it = Recipients.find(handle);
    if (it == Recipients.end() || !it->second)
    {
        if (it != Recipients.end())
            Recipients.erase(it);
        return qssRecipientNotConnected;
    }
    SetClientLogging(handle, 0);
    const QString client = it->second->GetClientName();
    WriteLog(client, QString(),
             QStringLiteral("Client %1 stops listening to %2:%3").arg(client, GetName()).arg(
                 Connection ? Connection->GetPort() : 0),
             false);
    Recipients.erase(it);
    return qssOK;
}

int QuorPool::DelAllRecipients()
{
    std::lock_guard lock(m_lock);
    std::set<std::uint32_t> handles;
    GetAllRecipients(handles);
    for (std::uint32_t handle : handles)
        DelRecipient(handle);
    Recipients.clear();
    return qssOK;
}

int QuorPool::GetAllRecipients(std::set<std::uint32_t> &handles)
{
    std::lock_guard lock(m_lock);
    for (const auto &entry : Recipients)
        handles.insert(entry.first);
    return int(handles.size());
}

int QuorPool::GetRecipientCount()
{
    std::lock_guard lock(m_lock);
    return int(Recipients.size());
}

QString QuorPool::GetClients()
{
    std::lock_guard lock(m_lock);
    QString text;
    for (const auto &entry : Recipients)
        if (entry.second)
            text += entry.second->GetClientName() + QStringLiteral("; ");
    return text;
}

TCANMsgBuffer *QuorPool::GetBufferByClient(std::uint32_t handle)
{
    std::lock_guard lock(m_lock);
    auto it = Recipients.find(handle);
    return it == Recipients.end() ? nullptr : it->second.get();
}

int QuorPool::SetClientName(std::uint32_t handle, const QString &name)
{
    std::lock_guard lock(m_lock);
    TCANMsgBuffer *buffer = GetBufferByClient(handle);
    if (!buffer)
        return qssRecipientNotConnected;
    buffer->SetClientName(name);
    ServerTrace::Print(0x104, u"%s - Name(%s)", "QuorPool::SetClientName", name);
    return qssOK;
}

int QuorPool::SetFilter(std::uint32_t handle, std::uint32_t filter, std::uint32_t mask)
{
    std::lock_guard lock(m_lock);
    TCANMsgBuffer *buffer = GetBufferByClient(handle);
    if (!buffer)
        return qssRecipientNotConnected;
    if (IsLogTypeOn(kLogClientActs))
        LogClientText(handle, QStringLiteral("---"),
                      QStringLiteral("SetFilter %1 with mask: %2").arg(Hex8(filter), Hex8(mask)),
                      kLogClientActs);
    return buffer->SetFilter(filter, mask);
}

bool QuorPool::HasReadTimeOut(std::uint32_t &handle)
{
    std::lock_guard lock(m_lock);
    for (auto &entry : Recipients)
        if (entry.second && entry.second->GetReadTimeOut().IsExpired())
        {
            handle = entry.first;
            return true;
        }
    return false;
}

void QuorPool::NewMessageArrived()
{
    // Counted in before the pool's end is asked, so that the end waits or this one stays out.
    ++m_receiving;
    struct TOut
    {
        std::atomic<int> &count;
        ~TOut() { --count; }
    } out{m_receiving};
    if (m_closing.load() || !Connection)
        return;
    if (IQuorPool_GlobalNotify *notify = PoolNotify.load())
        notify->TriggerRecvBlockStatus();
    QuorCANBlock block{};
    if (Connection->ReadBlock(block) != qssOK)
    {
        if (ServerTrace::WantsLevel(5))
            ServerTrace::Print(0x8005, u"%s(0x%08x) - got NO new message", "QuorPool::NewMessageArrived",
                               quintptr(this));
        return;
    }
    const std::uint32_t idClass = block.Id & 0xFFFF0000;
    const int level = Kestralib_ns::GetBlockLevel(block);
    const bool protocol = IsLogTypeOn(kLogProtocol);
    if (protocol || idClass == kClassError || idClass == kClassPingV5 || block.Id == kIdPingV6 ||
        block.Id == kIdMessage || block.Id == kIdToggleV5)
    {
        bool consumed = false;
        if (protocol)
        {
            // The answers to the link's keep-alive pings are noted, and the special one left out of
            // the protocol, unless the user asked to see them.
            if (!(Server && Server->LogSpecialPing))
            {
                if (idClass == kClassPingV5 && Connection->PingAnswer == 0)
                {
                    Connection->PingAnswer = 3;
                    Connection->PingToggle = false;
                }
                else if (block.Id == kIdPingV6 && Connection->PingAnswer == 0)
                    Connection->PingAnswer = 1;
                else if (block.Id == kIdToggleV5 && block.Length == 3 && Connection->PingAnswer == 0 &&
                         block.Data[0] == 0 && block.Data[1] == 0)
                {
                    Connection->PingAnswer = 2;
                    Connection->PingToggle = true;
                    consumed = true;
                }
            }
            if (!consumed && IsBlockLogged(block))
                WriteLog(QStringLiteral("SRV"), QStringLiteral("RCV"), Kestralib_ns::CANBlock2String(block), false);
        }
        if (level == -1 && IsLogTypeOn(kLogDeviceMessages))
            WriteLog(QString(), QStringLiteral("ERR"), Kestralib_ns::ErrorMessages::Instance().CB2ErrorString(block),
                     true);
        else if (level >= 0 && IsLogTypeOn(kLogDeviceMessages))
            WriteLog(QString(), QStringLiteral("MSG"), Kestralib_ns::CANBlock2MsgString(block), true);
    }
    // Device messages of a level above 0 are the server's: no client sees them.
    if (level >= 1)
        return;
    // Handed out after the list's lock: a woken reader takes that lock first thing. Only this
    // link's thread adds, so each buffer still gets the blocks in their order.
    std::vector<std::shared_ptr<TCANMsgBuffer>> buffers;
    {
        std::lock_guard lock(m_lock);
        buffers.reserve(Recipients.size());
        for (auto &entry : Recipients)
            if (entry.second)
                buffers.push_back(entry.second);
    }
    for (const auto &buffer : buffers)
        buffer->AddNewMessage(block);
}

int QuorPool::SendBlock(std::uint32_t handle, const QuorCANBlock &block, bool internal)
{
    const std::uint32_t idClass = block.Id & 0xFFFF0000;
    if (!internal && (idClass == 0x1A000000 || idClass == 0x1B000000 || idClass == 0x1E110000 || idClass == 0x1E210000))
    {
        std::lock_guard lock(m_stateLock);
        ClientRequestTimeOut.Restart();
    }
    if (!Connection)
        return qssGeneralFailure;
    QuorCANBlock copy = block;
    int result = Connection->SendBlock(copy);
    bool sendLevel = false;
    if (result == qssInvalidCANBlock && Connection->GetConnectionKind() != kConnectionSerial)
    {
        // The link refused the block before it reached the wire: the link is sound, and renewing it
        // would cut off every other client of the device. Only this client's call fails.
        WriteLog(ClientColumn(handle), QStringLiteral("SNT"),
                 QStringLiteral("[FAILED] A client want to send data thats incompatible to the current device "
                                "connection."),
                 false);
    }
    else if (result != qssOK && Connection->GetConnectionKind() != kConnectionSerial)
    {
        result = EnterReconnectState(block);
    }
    else
    {
        if (IQuorPool_GlobalNotify *notify = PoolNotify.load())
            notify->TriggerSendBlockStatus();
        std::lock_guard lock(m_stateLock);
        ReconnectFailTimeOut.SetTimeout(0);
        if (ReconnectState.exchange(0) != 0)
            sendLevel = true;
    }
    if (IsLogTypeOn(kLogProtocol) && IsBlockLogged(block))
    {
        QString first;
        {
            std::lock_guard lock(m_lock);
            TCANMsgBuffer *buffer = GetBufferByClient(handle);
            first = buffer ? buffer->GetClientName()
                           : (handle == kServerSender ? QStringLiteral("SRV") : QStringLiteral("CNT"));
        }
        const QString text = Kestralib_ns::CANBlock2String(block);
        WriteLog(first, QStringLiteral("SNT"), result == qssOK ? text : QStringLiteral("[FAILED] ") + text, false);
    }
    if (sendLevel)
        SendDeviceLogLevel();
    return result;
}

int QuorPool::EnterReconnectState(const QuorCANBlock &block)
{
    std::unique_lock lock(m_stateLock);
    if (ReconnectState != qssReconnectionFailed)
        ReconnectState = qssSendFailedTryReconnection;
    if (ReconnectFailTimeOut.GetTimeout() == 0)
    {
        ReconnectFailTimeOut.SetTimeout(kReconnectFailMs);
        ReconnectFailTimeOut.Restart();
    }
    const int32_t failRemaining = ReconnectFailTimeOut.Remaining();
    const int32_t tryRemaining = ReconnectTryTimeOut.Remaining();
    // Traced outside the lock: the trace must never wait for the pool's state.
    auto trace = [&] {
        ServerTrace::Print(0x8006, u"Still %d ms until ReconnectFailTimeout!", failRemaining);
        ServerTrace::Print(0x8006, u"Still %d ms until ReconnectTryTimeout!", tryRemaining);
    };
    auto connectionInfo = [this] { return Connection ? Connection->GetConnectionInfo() : QString(); };
    if (failRemaining <= 0)
    {
        ReconnectState = qssReconnectionFailed;
        lock.unlock();
        trace();
        ServerTrace::Print(0x8003, u"QuorPool::EnterReconnectState - Reconnect failed, %s", connectionInfo());
        if ((LogMode & lmProtocolOn) || DeviceLogLevel > 0)
        {
            WriteLog(QStringLiteral("SRV"), QStringLiteral("SNT"),
                     QStringLiteral("[ERROR] Reconnect failed - trying further because protocol is on."), false);
            DoReconnect();
        }
        else
            WriteLog(QStringLiteral("SRV"), QStringLiteral("SNT"),
                     QStringLiteral("[ERROR] Reconnect failed - connection closed."), false);
        return qssReconnectionFailed;
    }
    if (tryRemaining <= 0)
    {
        ReconnectTryTimeOut.Restart();
        lock.unlock();
        trace();
        ServerTrace::Print(0x8003,
                           u"QuorPool::EnterReconnectState - Device currently not available - try to reconnect, %s",
                           connectionInfo());
        WriteLog(QStringLiteral("SRV"), QStringLiteral("SNT"),
                 QStringLiteral("[ERROR] Device currently not available - try to reconnect."), false);
        int result = DoReconnect();
        if (result == qssOK && Connection)
        {
            // A file's data or end block: the blocks before it went into the broken link without a
            // word, so the file cannot be finished over the new one. The client is told the link
            // was renewed, and the transfer is started again.
            if (block.Id == kIdFileData || block.Id == kIdFileEnd)
            {
                WriteLog(QStringLiteral("SRV"), QStringLiteral("SNT"),
                         QStringLiteral("[ERROR] Connection renewed during a file transfer - the transfer has to "
                                        "start again."),
                         false);
                return qssSendFailedTryReconnection;
            }
            QuorCANBlock copy = block;
            result = Connection->SendBlock(copy);
        }
        return result;
    }
    const int state = ReconnectState;
    lock.unlock();
    trace();
    return state;
}

int QuorPool::DoReconnect()
{
    // What fails in a reconnect is reported with the call and passed on as the report.
    return QuorReportedCall(__FILE__, "QuorPool::DoReconnect", __LINE__, "DoReconnect()",
                            [this] { return ReconnectByAddress(); });
}

int QuorPool::ReconnectByAddress()
{
    TDeviceAddr address = GetDeviceAddr();
    switch (address.ConnectionKind)
    {
    case Kestralib_ns::qckBroadcast:
        if (Server && Server->UpdateAddressFromBroadcast(address))
        {
            {
                std::lock_guard lock(m_stateLock);
                DeviceAddr.IP = address.IP;
            }
            return Connection ? Connection->Reconnect(address) : int(qssGeneralFailure);
        }
        return qssOK;
    case Kestralib_ns::qckFixedIP:
        return Connection ? Connection->Reconnect(address) : int(qssGeneralFailure);
    default:
        return qssOK;
    }
}

int QuorPool::ReadBlock2(std::uint32_t handle, QuorCANBlock &block, int maxLength)
{
    int result;
    {
        std::lock_guard lock(m_lock);
        TCANMsgBuffer *buffer = GetBufferByClient(handle);
        if (!buffer)
            return qssRecipientNotConnected;
        result = buffer->ReadNextMessage(block);
    }
    // The maximum length is only traced: blocks are handed over whole.
    if (result == qssOK && ServerTrace::WantsLevel(5))
        ServerTrace::Print(0x8005, u"QuorPool::ReadBlock2 - ClientHandle(0x%08x) CMD-ID(0x%08x), Data-Len/Max(%i/%i)",
                           handle, block.Id, int(block.Length), maxLength);
    if (result == qssNoNewMessages && Connection && !Connection->IsConnected())
        result = qssPortNotOpen;
    LogClientText(handle, QStringLiteral("---"), QStringLiteral("ReadBlock returns %1").arg(result), kLogClientActs);
    return result;
}

int QuorPool::ReadBlockEx2(std::uint32_t handle, std::uint32_t timeoutMs, QuorCANBlock &block, int maxLength)
{
    TTimeout timeout(std::int32_t(std::min<std::uint32_t>(timeoutMs, 0x7FFFFFFF)), false, m_ticks);
    // Held so that a close on another thread cannot free the buffer under the wait.
    std::shared_ptr<TCANMsgBuffer> buffer;
    {
        std::lock_guard lock(m_lock);
        auto it = Recipients.find(handle);
        if (it != Recipients.end())
            buffer = it->second;
    }
    if (!buffer)
    {
        ServerTrace::Print(0x8002, u"QuorPool::ReadBlockEx2 - Got no CANMsgBuffer for client(0x%08x), connection-info: %s",
                           handle, Connection ? Connection->GetConnectionInfo() : QString());
        return qssRecipientNotConnected;
    }
    int result = ReadBlock2(handle, block, maxLength);
    // The event may be set over a buffer another read has emptied meanwhile: such a wake-up waits on.
    for (;;) {
        if (result != qssNoNewMessages && result != qssPortNotOpen)
            return result;
        const std::int32_t remaining = timeout.Remaining();
        if (remaining <= 0)
            return result;
        // Reading the link here spares the hand-off from the link's thread to this one.
        platform::Event &arrived = buffer->GetEvent();
        const std::chrono::milliseconds wait(remaining);
        std::optional<bool> woken;
        if (Connection)
            woken = Connection->ReadWhileWaiting(wait, [&arrived] { return arrived.isSet(); });
        if (!woken)
            woken = arrived.wait(wait);
        if (!*woken)
            return result;
        result = ReadBlock2(handle, block, maxLength);
    }
}

bool QuorPool::WaitForAnswer(std::uint32_t handle, QuorCANBlock &expected, std::uint32_t idMask,
                             std::uint8_t lengthMask, std::uint64_t dataMask)
{
    TTimeout timeout(300, false, m_ticks);
    QuorCANBlock candidate{};
    auto matches = [&] {
        if ((idMask & expected.Id) != (idMask & candidate.Id) ||
            (lengthMask & expected.Length) != (lengthMask & candidate.Length))
            return false;
        // The mask's most significant byte lies over data byte 0; bytes beyond the expected length
        // are not compared.
        std::uint64_t mask = dataMask;
        if (expected.Length < 8)
            mask = expected.Length == 0 ? 0 : mask & ~((~0ull) >> (8 * expected.Length));
        for (int i = 0; i < 8; ++i)
        {
            const std::uint8_t m = std::uint8_t(mask >> (8 * (7 - i)));
            if ((expected.Data[i] & m) != (candidate.Data[i] & m))
                return false;
        }
        return true;
    };
    if (ReadBlockEx2(handle, 300, candidate, 255) != qssOK)
        return false;
    while (!matches())
    {
        const std::int32_t remaining = timeout.Remaining();
        if (remaining <= 0 || ReadBlockEx2(handle, std::uint32_t(remaining), candidate, 255) != qssOK)
            return false;
    }
    expected = candidate;
    return true;
}

bool QuorPool::RequestBlockFiltered(std::uint32_t handle, const QuorCANBlock &request, QuorCANBlock &expected,
                                    std::uint32_t idMask, std::uint8_t lengthMask, std::uint32_t dataMaskLow,
                                    std::uint32_t dataMaskHigh)
{
    const std::uint64_t dataMask = std::uint64_t(dataMaskHigh) << 32 | dataMaskLow;
    bool matched = false;
    for (int attempt = 0; attempt < 3 && !matched; ++attempt)
    {
        if (SendBlock(handle, request, false) != qssOK)
            return false;
        matched = WaitForAnswer(handle, expected, idMask, lengthMask, dataMask);
        QThread::msleep(100);
    }
    return matched;
}

bool QuorPool::ReadDeviceInfo(std::uint32_t handle)
{
    std::uint32_t version;
    {
        std::lock_guard lock(m_stateLock);
        if (DeviceAddr.FirmwareVersion == 0 && Connection)
            DeviceAddr.FirmwareVersion = Connection->ProtocolVersion;
        version = DeviceAddr.FirmwareVersion;
    }
    bool ok = true;
    if (version < kProtocolV6)
    {
        QuorCANBlock request{};
        request.Id = kIdDeviceInfo;
        QuorCANBlock expected{};
        expected.Id = kIdDeviceInfo;
        expected.Length = 8;
        ok = RequestBlockFiltered(handle, request, expected, 0xFFFF0000, 0xFF, 0, 0);
        std::lock_guard lock(m_stateLock);
        DeviceAddr.MAC = ok ? BigEndian32(expected.Data) : 0;
        DeviceAddr.FirmwareVersion = ok ? BigEndian32(expected.Data + 4) : 0;
    }
    if (Connection && Connection->GetConnectionKind() == kConnectionSerial)
    {
        std::lock_guard lock(m_stateLock);
        DeviceAddr.MAC = std::uint32_t(Name.mid(4).toInt());
    }
    return ok;
}

void QuorPool::SetLogMode(std::uint8_t mode)
{
    std::lock_guard lock(m_logLock);
    if (mode == LogMode || mode == lmUndefined)
        return;
    const bool wasOn = IsLogTypeOn(kLogProtocol) || !ClientLogRequests.empty();
    LogMode = mode;
    const bool on = IsLogTypeOn(kLogProtocol);
    if (on != wasOn || !ClientLogRequests.empty())
        WriteLog(QStringLiteral("SRV"), QStringLiteral("LOG"),
                 on ? QStringLiteral("Protocol started.") : QStringLiteral("Protocol stopped."), false);
}

QString QuorPool::GetLogModeText()
{
    if (LogMode & lmProtocolOn)
        return QStringLiteral("ON");
    if (LogTypeSet(kLogProtocol))
        return QStringLiteral("ON (by Client)");
    if (LogMode & lmProtocolOff)
        return Server && Server->LogAllPools ? QStringLiteral("ON (Auto)") : QStringLiteral("OFF");
    return QStringLiteral("???");
}

void QuorPool::SetClientLogging(std::uint32_t handle, std::uint32_t mask)
{
    std::lock_guard lock(m_logLock);
    const bool wasOn = IsLogTypeOn(kLogProtocol) || !ClientLogRequests.empty();
    if (mask == 0)
        ClientLogRequests.erase(handle);
    else
        ClientLogRequests[handle] = mask;
    const bool on = IsLogTypeOn(kLogProtocol);
    if (on != wasOn || !ClientLogRequests.empty())
        WriteLog(QStringLiteral("SRV"), QStringLiteral("LOG"),
                 on ? QStringLiteral("Protocol started.") : QStringLiteral("Protocol stopped."), false);
}

bool QuorPool::LogTypeSet(std::uint32_t type)
{
    std::lock_guard lock(m_logLock);
    for (const auto &entry : ClientLogRequests)
        if (entry.second & type)
            return true;
    return false;
}

bool QuorPool::IsLogTypeOn(std::uint32_t type)
{
    if (type == kLogConnection || type == kLogDeviceErrors || type == kLogDeviceMessages)
        return true;
    if (type == kLogProtocol &&
        ((LogMode & lmProtocolOn) || ((LogMode & lmProtocolOff) && Server && Server->LogAllPools)))
        return true;
    if (type == kLogClientActs && Server && Server->AllClientActsLog)
        return true;
    return LogTypeSet(type);
}

void QuorPool::SetDeviceLogLevel(int level)
{
    if (level < 0)
        return;
    DeviceLogLevel = level;
    SendDeviceLogLevel();
}

bool QuorPool::SendDeviceLogLevel()
{
    if (GetDeviceAddr().FirmwareVersion < kProtocolV6)
        return true;
    QuorCANBlock block{};
    block.Id = kIdDeviceLogLevel;
    block.Length = 1;
    block.Data[0] = std::uint8_t(DeviceLogLevel.load());
    return SendBlock(kServerSender, block, false) == qssOK;
}

void QuorPool::WriteLog(const QString &first, const QString &second, const QString &text, bool force)
{
    if (!Server)
        return;
    const TDeviceAddr address = GetDeviceAddr();
    // Named by the device's address, as the other lines of the device are.
    const QString link = address.ConnectionType2String();
    bool lookUp;
    {
        std::lock_guard lock(m_stateLock);
        lookUp = DeviceNameTimeOut.IsExpired();
    }
    QString found;
    if (lookUp)
    {
        // The device's broadcast name, looked up at most every 5 s while one is known; the ring
        // buffer is asked without holding this pool's locks.
        if (UDPRingBuffer *ring = Server->GetUDPRing())
            found = ring->GetDeviceDisplayName(address);
    }
    QString device;
    {
        std::lock_guard lock(m_stateLock);
        if (lookUp)
        {
            DeviceName = found.isEmpty() ? address.GetConnectionTarget() : found;
            if (!found.isEmpty())
                DeviceNameTimeOut.Restart();
        }
        device = DeviceName;
    }
    Server->LogProtocolLine(first, second, link, device, text, force);
}

void QuorPool::LogClientText(std::uint32_t handle, const QString &second, const QString &text, std::uint32_t type)
{
    if (IsLogTypeOn(type))
        WriteLog(ClientColumn(handle), second, text, false);
}

QString QuorPool::ClientColumn(std::uint32_t handle)
{
    std::lock_guard lock(m_lock);
    TCANMsgBuffer *buffer = GetBufferByClient(handle);
    return buffer ? buffer->GetClientName() : QStringLiteral("CNT");
}

int QuorPool::GetGeneration()
{
    const std::uint32_t version = Connection ? Connection->ProtocolVersion.load() : 0;
    if (version == 0)
    {
        ServerTrace::Print(0x8002, u"QuorPool::GetGeneration - Got UNKNOWN version for device connection(%s)!",
                           Connection ? Connection->GetConnectionInfo() : QString());
        return 0;
    }
    return version < kProtocolV6 ? 1 : 2;
}

std::uint32_t QuorPool::GetFirmwareVersion()
{
    std::lock_guard lock(m_stateLock);
    return DeviceAddr.FirmwareVersion;
}

void QuorPool::SetFirmwareVersion(std::uint32_t version)
{
    std::lock_guard lock(m_stateLock);
    DeviceAddr.FirmwareVersion = version;
}

TDeviceAddr QuorPool::GetDeviceAddr()
{
    std::lock_guard lock(m_stateLock);
    return DeviceAddr;
}

void QuorPool::SetDeviceAddr(const TDeviceAddr &address)
{
    bool ipChanged;
    {
        std::lock_guard lock(m_stateLock);
        ipChanged = DeviceAddr.IP != address.IP;
        if (DeviceAddr.GetConnectionType() == Kestralib_ns::qctTCP && ipChanged)
            Name = IPToStr(address.IP);
        DeviceAddr = address;
    }
    if (ipChanged && Connection)
        Connection->UpdateAddress(address);
}

QString QuorPool::GetName()
{
    std::lock_guard lock(m_stateLock);
    return Name;
}

QString QuorPool::GetInfoText()
{
    return Kestralib_ns::DeviceAddr2String(GetDeviceAddr()) +
           QStringLiteral(" - ClientCount(%1)").arg(GetRecipientCount()) +
           QStringLiteral(" - %1").arg(Connection ? Connection->GetConnectionInfo() : QString());
}

bool QuorPool::IsClientRequestActive()
{
    std::lock_guard lock(m_stateLock);
    return !ClientRequestTimeOut.IsExpired();
}

bool QuorPool::IsDeviceBroadcasting()
{
    UDPRingBuffer *ring = Server ? Server->GetUDPRing() : nullptr;
    return ring && ring->IsDeviceBroadcasting(GetDeviceAddr().GetSerialNumber());
}

bool QuorPool::IsBlockLogged(const QuorCANBlock &block) const
{
    if (!Server)
        return true;
    switch (block.Id)
    {
    case 0x40700001:
    case 0x40700002:
    case 0x40700003:
    case 0x40700004:
        return !Server->NoLogRemoteControl;
    case 0x40300003:
        return !Server->NoLogDSPControl;
    case kIdFileData:
        return !Server->NoLogFileTransfer;
    default:
        return true;
    }
}
