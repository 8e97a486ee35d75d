#include "QuorVirtualBC.h"

#include "QuorPool.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "ServerTrace.h"
#include "StringUtils.h"
#include "UDPRingBuffer.h"
#include "Windows1252.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

using Kestralib_ns::QuorCANBlock;
using Kestralib_ns::TDeviceAddr;
using Kestralib_ns::TUDPMsg;
using Kestralib_ns::TUDPMsgV6;

namespace {

constexpr std::uint32_t kTraceWarning = 0x8003;
constexpr std::uint32_t kTraceInfo = 0x8004;
constexpr std::uint32_t kTraceDetail = 0x8005;

constexpr std::uint32_t kIdBroadcastRequest = 0x9A000004;
constexpr std::uint32_t kIdSerialVersion = 0x112E0000;
constexpr std::uint32_t kIdModuleInfo = 0x0600FFFF;
constexpr std::uint32_t kClassModuleInfo = 0x06000000;
constexpr std::uint32_t kClassModuleChange1 = 0x06010000;
constexpr std::uint32_t kClassModuleChange2 = 0x06020000;
constexpr std::uint32_t kClassIdentity1 = 0x1A000000;
constexpr std::uint32_t kClassIdentity2 = 0x1E210000;
constexpr std::uint16_t kV5DevicePort = 2008;
constexpr std::uint32_t kUnknownSerial = 0x010000;
constexpr std::uint32_t kReadLimit = 10000; // answers read per pass at most

// Where each identity family stands, for all pools (main thread only).
int g_identity1Position = 0;
int g_identity2Position = 0;

std::uint32_t Word(const TUDPMsg &record, std::size_t offset)
{
    std::uint32_t value;
    std::memcpy(&value, record.Data + offset, 4);
    return value;
}

void SetWord(TUDPMsg &record, std::size_t offset, std::uint32_t value)
{
    std::memcpy(record.Data + offset, &value, 4);
}

std::uint16_t EntryCount(const TUDPMsg &record)
{
    std::uint16_t count;
    std::memcpy(&count, record.Data + Kestralib_ns::kV5EntryCountOffset, 2);
    return count;
}

void SetEntryCount(TUDPMsg &record, std::uint16_t count)
{
    std::memcpy(record.Data + Kestralib_ns::kV5EntryCountOffset, &count, 2);
}

void SetName(TUDPMsg &record, const QByteArray &name)
{
    std::uint8_t *field = record.Data + Kestralib_ns::kV5NameOffset;
    std::memset(field, 0, Kestralib_ns::kV5NameLength);
    std::memcpy(field, name.constData(), std::min<std::size_t>(std::size_t(name.size()), Kestralib_ns::kV5NameLength));
}

// The successor of an answer in the older identity family (after 4 comes 10).
int NextIdentity1(int r)
{
    return r == 4 ? 10 : r + 1;
}

} // namespace

QuorVirtualBC::QuorVirtualBC(QuorPool *pool, std::uint32_t randomMAC, TTimeout::TickSource ticks)
    : m_pool(pool), m_ticks(ticks), m_randomMAC(randomMAC), m_serialRequest(kSerialRequestMs, false, ticks),
      m_requestTimer(0, true, ticks)
{
}

QuorVirtualBC::~QuorVirtualBC()
{
    UDPRingBuffer *ring = Ring();
    if (ring && !ring->DeleteDeviceMessage(m_randomMAC, true))
        ServerTrace::Print(kTraceDetail, u"~QuorVirtualBC::QuorVirtualBC - NO BC-message found to delete, "
                                         u"RandomMAC(0x%08x)",
                           m_randomMAC);
}

UDPRingBuffer *QuorVirtualBC::Ring() const
{
    QuorServer *server = m_pool ? m_pool->GetServer() : nullptr;
    return server ? server->GetUDPRing() : nullptr;
}

void QuorVirtualBC::Send(std::uint32_t id)
{
    QuorCANBlock block{};
    block.Id = id;
    m_pool->SendBlock(QuorPool::kServerHandle, block, true);
}

void QuorVirtualBC::Notify(bool force)
{
    if (QuorServer *server = m_pool->GetServer())
        server->NotifyDevicesChanged(force);
}

void QuorVirtualBC::RestartRequestTimer()
{
    // The interval is chosen anew at each restart: slower while the link has given up.
    m_requestTimer.SetTimeout(m_pool->ReconnectState.load() == qssReconnectionFailed ? kRequestFailedMs : kRequestMs);
    m_requestTimer.Restart();
}

bool QuorVirtualBC::Reconnecting() const
{
    const int state = m_pool->ReconnectState.load();
    return state == qssSendFailedTryReconnection || state == qssReconnectionFailed;
}

void QuorVirtualBC::RequestBroadcast()
{
    ServerTrace::Print(kTraceInfo, u"Requesting broadcast via TCP, device(%s)",
                       Kestralib_ns::DeviceAddr2String(m_pool->GetDeviceAddr()));
    Send(kIdBroadcastRequest);
}

void QuorVirtualBC::DoRequestTimeStamp()
{
    const std::uint32_t firmware = m_pool->GetFirmwareVersion();
    if (firmware < kFirmwareIdentity2)
        Send(0x1A000007);
    else if (firmware < kProtocolV6)
        Send(0x1E210001);
}

void QuorVirtualBC::DoRequestModuleInfo()
{
    if (m_pool->GetFirmwareVersion() < kProtocolV6)
        Send(kIdModuleInfo);
}

void QuorVirtualBC::DoRequestDID_PID()
{
    const std::uint32_t firmware = m_pool->GetFirmwareVersion();
    if (firmware < kFirmwareIdentity2)
        for (std::uint32_t id : {0x1A000002u, 0x1A000003u, 0x1A000004u, 0x1A00000Au, 0x1A00000Bu})
            Send(id);
    else if (firmware < kProtocolV6)
        for (std::uint32_t id : {0x1E210001u, 0x1E210002u, 0x1E210003u, 0x1E210004u})
            Send(id);
}

void QuorVirtualBC::DoRequestSerialVersion()
{
    Send(kIdSerialVersion);
}

void QuorVirtualBC::Refresh()
{
    if (m_pool->IsServicePort())
        return;
    const int generation = m_pool->GetGeneration();
    if (UDPRingBuffer *ring = Ring())
        ring->DeleteDeviceMessage(m_randomMAC, true);
    if (generation == 2)
        CreateBroadcast5840();
    else if (generation == 1)
        CreateBroadcast5710();
    else
        CreateUnknownBroadcast();
}

bool QuorVirtualBC::ProcessBlocks(TUDPMsg &record)
{
    struct TModule
    {
        std::uint16_t Id;
        std::uint8_t Status1, Status2;
    };
    std::vector<TModule> modules;
    std::uint32_t project = Word(record, Kestralib_ns::kV5ProjectOffset);
    std::uint32_t device = Word(record, Kestralib_ns::kV5DeviceOffset);
    QByteArray name;
    bool identity = false;
    bool anyAnswer = false;
    // Answers of the identity families collected in this call (index = the answer's number).
    std::array<std::array<std::uint8_t, 8>, 12> answers{};
    std::uint32_t taken1 = 0, taken2 = 0; // bit r: answer r came in this call

    QuorCANBlock block{};
    for (std::uint32_t n = 0; n < kReadLimit && m_pool->ReadBlock2(QuorPool::kServerHandle, block, 255) == qssOK; ++n)
    {
        anyAnswer = true;
        const std::uint32_t idClass = block.Id & 0xFFFF0000;
        const int r = int(block.Id & 0xFFFF);
        if (block.Id == kIdBroadcastRequest)
        {
            auto message = std::make_unique<TUDPMsgV6>();
            message->SetData(QByteArray(reinterpret_cast<const char *>(block.Data), block.Length));
            message->SetFromIP(m_pool->GetDeviceAddr().IP);
            message->SetFromPort(Kestralib_ns::kVirtualBroadcastPort);
            if (Kestralib_ns::IBCDevice *bc = message->GetBCDevice())
            {
                TDeviceAddr address = m_pool->GetDeviceAddr();
                address.MAC = (address.MAC & 0xFF000000) | bc->GetSerialNumber();
                m_pool->SetDeviceAddr(address);
                identity = true;
                record.SenderIP = message->GetFromIP();
                record.SenderPort = message->GetFromPort();
                SetWord(record, Kestralib_ns::kV5SerialOffset, bc->GetMAC());
                device = bc->GetDID();
                project = bc->GetPID();
                name = platform::Windows1252::fromUnicode(bc->GetDisplayName().left(int(Kestralib_ns::kV5NameLength)));
                m_deviceTS = bc->GetTS();
            }
            UDPRingBuffer *ring = Ring();
            if (!ring || !ring->ProcessReceivedBlockV6(message))
                ServerTrace::Print(kTraceWarning, u"QuorVirtualBC::ProcessBlocks - broadcast NOT processed!");
            Notify(true);
        }
        else if (idClass == kIdSerialVersion)
        {
            if (block.Length == 8)
            {
                TDeviceAddr address = m_pool->GetDeviceAddr();
                if (address.GetSerialNumber() == 0)
                {
                    address.MAC = qFromBigEndian<std::uint32_t>(block.Data);
                    m_pool->SetDeviceAddr(address);
                }
                m_pool->SetFirmwareVersion(qFromBigEndian<std::uint32_t>(block.Data + 4));
            }
        }
        else if (idClass == kClassModuleInfo)
        {
            const bool known = std::any_of(modules.begin(), modules.end(),
                                           [&](const TModule &m) { return m.Id == std::uint16_t(r); });
            if (!known && modules.size() < kMaxModules)
                modules.push_back({std::uint16_t(r), block.Data[0], block.Data[1]});
        }
        else if (idClass == kClassModuleChange1 || idClass == kClassModuleChange2)
            m_moduleReRequest = 1;
        else if (idClass == kClassIdentity1 && block.Length == 8)
        {
            if (r == 7)
                m_deviceTS = qFromBigEndian<std::uint32_t>(block.Data + 2);
            bool take = false;
            if (r == 2)
            {
                take = true;
                taken1 = 0;
            }
            else if (g_identity1Position != 0 && r == NextIdentity1(g_identity1Position) && r < 12)
                take = true;
            if (take)
            {
                g_identity1Position = r;
                taken1 |= 1u << r;
                std::memcpy(answers[std::size_t(r)].data(), block.Data, 8);
                const std::uint32_t all = 1u << 2 | 1u << 3 | 1u << 4 | 1u << 10 | 1u << 11;
                if (r == 11 && taken1 == all)
                {
                    project = qFromBigEndian<std::uint32_t>(answers[2].data() + 4);
                    name = QByteArray(reinterpret_cast<const char *>(answers[3].data()), 8) +
                           QByteArray(reinterpret_cast<const char *>(answers[4].data()), 2);
                    device = std::uint32_t(answers[10][6]) << 24 | std::uint32_t(answers[10][7]) << 16 |
                             std::uint32_t(answers[11][0]) << 8 | answers[11][1];
                    identity = true;
                }
            }
        }
        else if (idClass == kClassIdentity2 && block.Length == 8)
        {
            bool take = false;
            if (r == 1)
            {
                m_deviceTS = qFromBigEndian<std::uint32_t>(block.Data);
                take = true;
                taken2 = 0;
            }
            else if (g_identity2Position != 0 && r == g_identity2Position + 1 && r <= 4)
                take = true;
            if (take)
            {
                g_identity2Position = r;
                taken2 |= 1u << r;
                std::memcpy(answers[std::size_t(r)].data(), block.Data, 8);
                if (r == 4 && taken2 == (1u << 1 | 1u << 2 | 1u << 3 | 1u << 4))
                {
                    project = qFromBigEndian<std::uint32_t>(answers[4].data() + 4);
                    name = (QByteArray(reinterpret_cast<const char *>(answers[2].data()) + 4, 4) +
                            QByteArray(reinterpret_cast<const char *>(answers[3].data()), 8) +
                            QByteArray(reinterpret_cast<const char *>(answers[4].data()), 4))
                               .left(int(Kestralib_ns::kV5NameLength));
                    device = std::uint32_t(std::int32_t(std::int8_t(answers[1][4])));
                    identity = true;
                }
            }
        }
    }

    bool written = false;
    if (!modules.empty())
    {
        const std::size_t count = std::min(modules.size(), kMaxModules);
        for (std::size_t i = 0; i < count; ++i)
        {
            std::uint8_t *entry = record.Data + Kestralib_ns::kV5EntriesOffset + 4 * i;
            std::memcpy(entry, &modules[i].Id, 2);
            entry[2] = modules[i].Status1;
            entry[3] = modules[i].Status2;
        }
        record.DataLen = std::min<std::uint32_t>(record.DataLen + 4 * std::uint32_t(count),
                                                 std::uint32_t(Kestralib_ns::kUDPMsgDataSize));
        SetEntryCount(record, std::uint16_t(modules.size()));
        written = true;
    }
    if (identity && m_deviceTS != 0)
    {
        SetWord(record, Kestralib_ns::kV5ProjectOffset, project);
        SetWord(record, Kestralib_ns::kV5DeviceOffset, device);
        SetName(record, name);
        SetWord(record, Kestralib_ns::kV5TSOffset, m_deviceTS);
        written = true;
    }
    if (anyAnswer)
    {
        record.RecvTick = m_ticks();
        if (m_serialRequest.IsExpired())
            DoRequestSerialVersion();
        m_serialRequest.Restart();
    }
    const std::uint32_t serial = m_pool->GetDeviceAddr().GetSerialNumber();
    if (serial != 0)
        SetWord(record, Kestralib_ns::kV5SerialOffset, serial);
    return written;
}

void QuorVirtualBC::AddServerRecipient(const char *scope)
{
    if (m_pool->AddRecipient(QuorPool::kServerHandle, QStringLiteral("SRV")) == qssOK)
    {
        const TDeviceAddr address = m_pool->GetDeviceAddr();
        ServerTrace::Print(kTraceInfo, u"%s - Added server recipien for virtual-BC. Dev(%s/%s)",
                           QString::fromLatin1(scope), Kestralib_ns::DeviceAddr2String(address),
                           address.GetConnectionTarget());
    }
}

void QuorVirtualBC::CreateBroadcast5710()
{
    TUDPMsg record{};
    UDPRingBuffer *ring = Ring();
    const bool found = ring && ring->GetDeviceMessageV5(m_pool->GetDeviceAddr().GetSerialNumber(), record) == qssOK;
    if (!found)
        record = TUDPMsg{};
    if (found && !(record.Flags & Kestralib_ns::kUDPMsgFlagKeep) && !Reconnecting())
    {
        if (m_pool->DelRecipient(QuorPool::kServerHandle) == qssOK)
        {
            const TDeviceAddr address = m_pool->GetDeviceAddr();
            ServerTrace::Print(kTraceInfo, u"QuorVirtualBC::CreateBroadcast5710 - removed temporary virtual-BC "
                                           u"message due to real BC received. Dev(%s) IP(%s) MAC(0x%08x)",
                               Kestralib_ns::DeviceAddr2String(address), address.GetConnectionTarget(), m_randomMAC);
        }
        ring->CleanBroadCasts();
        return;
    }
    m_deviceTS = 0;
    if (m_moduleReRequest)
        SetEntryCount(record, 0);
    m_moduleReRequest = 0;
    AddServerRecipient("QuorVirtualBC::CreateBroadcast5710");

    const std::uint32_t oldWord = Word(record, Kestralib_ns::kV5SerialOffset);
    SetWord(record, Kestralib_ns::kV5SerialOffset, (oldWord & 0xFF000000) | (m_randomMAC & 0xFFFFFF));
    SetWord(record, 0, Kestralib_ns::kV5DeviceInfoId);
    record.Flags |= Kestralib_ns::kUDPMsgFlagKeep;
    record.SenderIP = m_pool->GetDeviceAddr().IP;
    record.SenderPort = kV5DevicePort;
    record.DataLen = 32;

    Notify(ProcessBlocks(record));
    if (!m_requestTimer.IsExpired())
        return;
    RestartRequestTimer();
    const std::uint32_t now = m_ticks();
    if (m_pool->IsClientRequestActive())
        record.RecvTick = now;
    else
    {
        const std::uint16_t count = EntryCount(record);
        const std::uint8_t *first = record.Data + Kestralib_ns::kV5EntriesOffset;
        const bool invalid = count == 0 || (first[2] == 1 && first[3] == 0xFF);
        const std::int32_t age = std::int32_t(now - record.RecvTick);
        const bool stale = age > std::int32_t(kStaleMs) || age < 0;
        if (count == 0 || (invalid && stale))
            m_moduleReRequest = 1;
        if (!invalid)
        {
            if (m_pool->GetDeviceAddr().GetSerialNumber() == 0)
                DoRequestSerialVersion();
            const std::uint32_t ts = Word(record, Kestralib_ns::kV5TSOffset);
            if (ts == 0 || (m_deviceTS != 0 && m_deviceTS != ts))
            {
                DoRequestDID_PID();
                DoRequestTimeStamp();
            }
            if (stale)
                DoRequestTimeStamp();
        }
        if (m_moduleReRequest)
            DoRequestModuleInfo();
        if (stale && m_pool->GetConnectionKind() == kConnectionSerial)
            record.RecvTick = now;
    }
    if ((Word(record, Kestralib_ns::kV5SerialOffset) & 0xFFFFFF) == kUnknownSerial)
        record.RecvTick = now + 5000;
    if (ring)
        ring->SetDeviceMessageV5(record);
}

void QuorVirtualBC::ListVirtualV6(TUDPMsg &record, const char *failure)
{
    auto message = std::make_unique<TUDPMsgV6>();
    TUDPMsg copy = record;
    message->AssignV5DeviceInfo(copy);
    message->SetFromPort(Kestralib_ns::kVirtualBroadcastPort);
    if (Kestralib_ns::IBCDevice *bc = message->GetBCDevice())
    {
        TDeviceAddr address = m_pool->GetDeviceAddr();
        address.MAC = (address.MAC & 0xFF000000) | bc->GetSerialNumber();
        m_pool->SetDeviceAddr(address);
    }
    UDPRingBuffer *ring = Ring();
    if (!ring || !ring->ProcessReceivedBlockV6(message))
        ServerTrace::Print(kTraceWarning, u"%s", QString::fromLatin1(failure));
}

void QuorVirtualBC::CreateBroadcast5840()
{
    UDPRingBuffer *ring = Ring();
    TUDPMsgV6 listed;
    if (ring && ring->GetDeviceMessage(m_pool->GetDeviceAddr().GetSerialNumber(), &listed) == qssOK)
        if (Kestralib_ns::IBCDevice *bc = listed.GetBCDevice())
        {
            m_record.SenderIP = listed.GetFromIP();
            m_record.SenderPort = listed.GetFromPort();
            SetWord(m_record, Kestralib_ns::kV5SerialOffset, bc->GetMAC());
            SetWord(m_record, Kestralib_ns::kV5DeviceOffset, bc->GetDID());
            SetWord(m_record, Kestralib_ns::kV5ProjectOffset, bc->GetPID());
            SetName(m_record,
                    platform::Windows1252::fromUnicode(bc->GetDisplayName().left(int(Kestralib_ns::kV5NameLength))));
            if (!bc->GetKeepFlag() && !Reconnecting())
            {
                if (m_pool->DelRecipient(QuorPool::kServerHandle) == qssOK)
                    ServerTrace::Print(kTraceInfo, u"QuorVirtualBC::CreateBroadcast5840 - removed temporary "
                                                   u"virtual-BC message due to real BC received. Dev(%s) IP(%s) "
                                                   u"MAC/RandomMAC(0x%08x/0x%08x)",
                                       bc->ToString(), IPToStr(listed.GetFromIP()), bc->GetMAC(), m_randomMAC);
                ring->CleanBroadCasts();
                return;
            }
        }
    AddServerRecipient("QuorVirtualBC::CreateBroadcast5840");
    const bool answered = ProcessBlocks(m_record);
    Notify(answered);
    if (m_requestTimer.IsExpired())
    {
        RestartRequestTimer();
        RequestBroadcast();
    }
    if (answered)
        return;
    ServerTrace::Print(kTraceInfo, u"QuorVirtualBC::CreateBroadcast5840 - add temporary virtual-BC message due to "
                                   u"none BC over TCP. LastMsg: %s ",
                       Kestralib_ns::ShortDevInfo2String(m_record));
    // The virtual entry is listed under the MAC it carries; the next pass removes it by that key.
    m_randomMAC = Word(m_record, Kestralib_ns::kV5SerialOffset);
    ListVirtualV6(m_record, "QuorVirtualBC::CreateBroadcast5840 - refresh broadcast message NOT proccessed!");
}

void QuorVirtualBC::CreateUnknownBroadcast()
{
    AddServerRecipient("QuorVirtualBC::CreateUnknownBroadcast");
    TUDPMsg record{};
    record.SenderIP = m_pool->GetDeviceAddr().IP;
    SetWord(record, Kestralib_ns::kV5SerialOffset, m_randomMAC & 0xFFFFFF);
    SetWord(record, 0, Kestralib_ns::kV5DeviceInfoId);
    record.Flags |= Kestralib_ns::kUDPMsgFlagKeep;
    const bool answered = ProcessBlocks(record);
    Notify(answered);
    if (m_requestTimer.IsExpired())
    {
        RestartRequestTimer();
        RequestBroadcast();
    }
    if (answered)
        return;
    ServerTrace::Print(kTraceInfo, u"QuorVirtualBC::CreateUnknownBroadcast - add temporary virtual-BC message due "
                                   u"to none BC over TCP MAC(0x%08x)",
                       m_randomMAC);
    ListVirtualV6(record, "QuorVirtualBC::CreateUnknownBroadcast - refresh broadcast message NOT proccessed!");
}
