/*
 * Receives UDP datagrams, keeps them for readers and sends others to the broadcast address.
 * DatagramArrived feeds UDPDataReceivedV5, which tells V5 records from V6 messages: device
 * announcements go to a device list keyed by the low 24 bits of serial number or MAC, other
 * messages that qualify go to a ring which each client reads at its own position. Socket restarts
 * caused by reception or a failed send are brought to the thread that built the object. Rings,
 * device lists, counters, send address, subnets and socket each have their own lock, and most
 * device lookups first drop broadcasts that have grown too old.
 */
#include "UDPRingBuffer.h"

#include "ErrorMessages.h"
#include "QuorPool.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "ServerTrace.h"
#include "StringUtils.h"
#include "TKestraOptions.h"
#include "TQuorProtoUDPHandler.h"

#include "TQuorCommUDP.h"
#include "MsgTarget.h"
#include "TQuorNetBufferItem.h"

#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

using Kestralib_ns::QuorCANBlock;
using Kestralib_ns::TDeviceAddr;
using Kestralib_ns::TUDPMsg;
using Kestralib_ns::TUDPMsgV6;

namespace {

constexpr std::uint32_t kTraceError = 0x8002;
constexpr std::uint32_t kTraceWarning = 0x8003;
constexpr std::uint32_t kTraceInfo = 0x8004;
constexpr std::uint32_t kTraceDetail = 0x8006;

// Compared with the first word of a datagram once it is in host order.
constexpr std::uint32_t kIdMessageV6 = 0xFE000002;
constexpr std::uint32_t kIdRoutingRequest = 0xFE100102;
constexpr std::uint32_t kIdRoutingReport = 0xFE100103;
constexpr std::uint32_t kIdDeadBeef = 0xDEADBEEF;
// Compared with the upper 16 bits of a block id, the lower 16 being masked off: a block with id
// 0x0F100005 counts as kClassError.
constexpr std::uint32_t kClassLogic1 = 0x01F30000;
constexpr std::uint32_t kClassLogic2 = 0x11500000;
constexpr std::uint32_t kClassError = 0x0F100000;

// Reads through memcpy because offsets such as 10 are not aligned for a 32-bit access. There is no
// range check: offset + 4 must lie within Data.
std::uint32_t HostWord(const TUDPMsg &record, std::size_t offset)
{
    std::uint32_t value;
    std::memcpy(&value, record.Data + offset, 4);
    return value;
}

// The serial number is the low 24 bits of its word; the top byte is dropped, so the result fits
// the key of the V5 device list.
std::uint32_t SerialOf(const TUDPMsg &record)
{
    return HostWord(record, Kestralib_ns::kV5SerialOffset) & 0xFFFFFF;
}

QString NameOf(const TUDPMsg &record)
{
    const char *name = reinterpret_cast<const char *>(record.Data + Kestralib_ns::kV5NameOffset);
    // The name may fill its field without a terminating zero, hence the bounded length.
    return QString::fromLatin1(name, qsizetype(strnlen(name, Kestralib_ns::kV5NameLength)));
}

// The block a V5 record carries after its id and serial word.
QuorCANBlock BlockOf(const TUDPMsg &record)
{
    QuorCANBlock block{};
    block.Length = record.Data[8];
    block.Handle = record.Data[9];
    block.Id = HostWord(record, 10);
    std::memcpy(block.Data, record.Data + 14, 8);
    // The length comes from the wire. A value such as 12 would lead users of the block past the
    // eight data bytes copied above.
    if (block.Length > 8)
        block.Length = 8;
    return block;
}

// Older than the limit on a 32-bit tick count that may wrap.
bool Below(std::uint32_t tick, std::uint32_t limit)
{
    // The signed difference keeps the order across the wrap: tick 0xFFFFFFF0 against limit
    // 0x00000010 gives 0xFFFFFFE0, which is -32, so the tick counts as older. A plain comparison
    // would call it newer. This holds while the two are less than 2^31 ms apart.
    return std::int32_t(tick - limit) < 0;
}

} // namespace

// A ring without owner and socket: received data can still be handed in and read back, but nothing
// is sent, logged or reported.
UDPRingBuffer::UDPRingBuffer() : UDPRingBuffer(nullptr, false, TEnvironment{}) {}

// With startUDP false the object ends up without message target, socket and handler, so the
// methods that use them test for null. With it true the socket is opened before the constructor
// returns, and datagrams may arrive from then on.
UDPRingBuffer::UDPRingBuffer(QuorServer *owner, bool startUDP, TEnvironment environment)
    : m_owner(owner), m_env(std::move(environment))
{
    if (!m_env.Ticks)
        m_env.Ticks = TTimeout::SystemTicks;
    m_lastReceiveTick = Now();
    if (!startUDP)
        return;
    // Made before the socket, whose threads may post to it as soon as it is open. Messages are
    // handled on the thread that constructs the ring, so that thread needs a running message loop.
    m_ownThread = std::make_unique<platform::MsgTarget>(
        [this](std::uint32_t msg, quintptr wParam, intptr_t) { return OwnThreadMessage(msg, wParam); });
    m_socket = std::make_unique<Quornetlib_ns::TQuorCommUDP>();
    if (m_env.Adapters)
        m_socket->BindManager().SetSource(m_env.Adapters);
    // The handler is attached before OpenSocket, so that the first datagram already finds it.
    m_handler = std::make_unique<TQuorProtoUDPHandler>(this, m_env.Port);
    m_socket->SetProtoHandler(m_handler.get());
    OpenSocket();
}

// Takes things down in the reverse order of their use: the socket with its threads, the handler
// those threads call, the message target they post to, and last the stored messages.
UDPRingBuffer::~UDPRingBuffer()
{
    {
        std::lock_guard lock(m_restartLock);
        if (m_socket)
        {
            m_socket->Disable();
            // The socket lets go of the handler before either is destroyed; the handler must
            // outlive the socket's threads.
            m_socket->SetProtoHandler(nullptr);
            m_socket.reset();
        }
        m_handler.reset();
    }
    // The socket's threads have ended: nothing posts any more, and what was posted is dropped.
    m_ownThread.reset();
    {
        std::lock_guard lock(m_ringV6.Lock);
        for (auto &slot : m_ringV6.Slots)
            slot.reset();
    }
    std::lock_guard lock(m_deviceLockV6);
    m_devicesV6.clear();
}

// ---- socket ----

void UDPRingBuffer::OpenSocket()
{
    // RestartUDP calls this while it holds the same lock, so m_restartLock has to be recursive.
    std::lock_guard lock(m_restartLock);
    TKestraOptions *options = m_owner ? m_owner->GetOptions() : nullptr;
    // Without options the ring sends to the limited broadcast address, listens on every interface
    // and sets the bind flag.
    const std::uint32_t send = options ? options->GetBroadcastSend() : 0xFFFFFFFF;
    const std::uint32_t receive = options ? options->GetBroadcastReceive() : 0;
    const bool bind = options ? options->GetBcBind() != 0 : true;
    {
        // The send address has a lock of its own, so that SendDatagram need not take the restart
        // lock to read it.
        std::lock_guard sendLock(m_sendLock);
        m_sendAddress = send;
    }
    m_socket->SetRemoteAddress(IPToStr(send));
    m_socket->SetBindFlag(bind);
    // A receive address of 0 stands for no choice and is replaced by the environment's AnyAddress.
    m_socket->Open(receive ? receive : m_env.AnyAddress, m_env.Port, 1000);
    // Comes after Open, because the subnets are chosen by the local address the socket has by
    // then.
    RefreshSubnets();
}

// Closes the socket and opens it again with the options as they are now. A ring without owner or
// socket is left as it is; the result is 0 in either case.
int UDPRingBuffer::RestartUDP()
{
    std::lock_guard lock(m_restartLock);
    if (!m_owner || !m_socket || !m_handler)
        return 0;
    TKestraOptions *options = m_owner->GetOptions();
    if (options)
        ServerTrace::Print(kTraceInfo, u"UDPRingBuffer::RestartUDP - IP-BC-Send(%s) IP-BC-Recv(%s) BC-bind(%s)",
                           IPToStr(options->GetBroadcastSend()), IPToStr(options->GetBroadcastReceive()),
                           QString::fromLatin1(options->GetBcBind() ? "ON" : "OFF"));
    m_socket->Close();
    OpenSocket();
    return 0;
}

// Closes the socket but keeps the object and its handler, so that a later RestartUDP can open it
// again. Returns false when there was nothing to stop.
bool UDPRingBuffer::StopUDP()
{
    std::lock_guard lock(m_restartLock);
    if (!m_owner || !m_socket || !m_handler)
        return false;
    m_socket->Close();
    return true;
}

// The address the open socket is bound to, or 0 when there is no socket or it is closed. Waits
// while a restart is in progress.
std::uint32_t UDPRingBuffer::BoundAddress() const
{
    std::lock_guard lock(m_restartLock);
    return m_socket && m_socket->Handle() >= 0 ? m_socket->GetLocalAddress() : 0;
}

std::uint16_t UDPRingBuffer::BoundPort() const
{
    std::lock_guard lock(m_restartLock);
    return m_socket && m_socket->Handle() >= 0 ? m_socket->GetLocalPort() : 0;
}

// The address the next datagram goes to, as OpenSocket last took it from the options; 0 for a ring
// built without a socket.
std::uint32_t UDPRingBuffer::DestinationAddress() const
{
    if (!m_socket)
        return 0;
    std::lock_guard lock(m_sendLock);
    return m_sendAddress;
}

// Hands a message to OwnThreadMessage on the ring's thread. When the caller is on that thread
// already, when there is no message target or when posting fails, the message is handled here and
// now.
void UDPRingBuffer::RunOnOwnThread(std::uint32_t msg, quintptr wParam)
{
    // Off the ring's own thread (the socket's threads hold the socket's lock): posted, so that
    // nothing there waits for a restart or a sender.
    if (m_ownThread && QThread::currentThread() != m_ownThread->thread() && m_ownThread->post(msg, wParam))
        return;
    OwnThreadMessage(msg, wParam);
}

// Runs the work that must not be done on the socket's threads. The result is 0 for each message,
// and unknown messages are ignored.
intptr_t UDPRingBuffer::OwnThreadMessage(std::uint32_t msg, quintptr wParam)
{
    switch (msg)
    {
    case kMsgRestartUDP:
        // Comes before the restart, because OpenSocket reads the send address from the options
        // again.
        if (m_owner)
            m_owner->ResetAddrBCSend();
        RestartUDP();
        break;
    case kMsgNetworkFound: {
        // The index in wParam serves the trace line only; SetAutoBind looks up the interface by
        // m_nicIndex, which SetLocalNICIndex stored before posting.
        std::uint32_t ip = 0;
        {
            std::lock_guard lock(m_restartLock);
            if (m_socket)
                ip = m_socket->GetIPOfIndex(std::uint32_t(wParam));
        }
        ServerTrace::Print(kTraceInfo, u"UDPRingBuffer::SetLocalNICIndex - Network found NIC-Idx(%i) IP(%s)",
                           int(wParam), IPToStr(ip));
        SetAutoBind(true);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Rebuilds the list of subnets that SenderInSubnets tests against. The new list is collected first
// and swapped in under the lock, so a reader sees either the old or the new one.
void UDPRingBuffer::RefreshSubnets()
{
    // Connections follow device broadcasts only from the subnets of the interfaces the socket
    // listens on.
    auto &manager = m_socket->BindManager();
    manager.Enum();
    const std::uint32_t bound = m_socket->GetLocalAddress();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> subnets;
    for (int i = 0; i < manager.Count(); ++i)
    {
        const Quornetlib_ns::TBindAddr &entry = manager.GetAt(i);
        // A socket bound to address 0 listens everywhere, so each interface counts. Otherwise an
        // interface is taken when the bound address lies in its subnet: under a 24-bit mask, hosts
        // 5 and 200 of the same network match.
        if (bound == 0 || (entry.IP & entry.Mask) == (bound & entry.Mask))
            subnets.emplace_back(entry.IP, entry.Mask);
    }
    std::lock_guard lock(m_subnetLock);
    m_subnets = std::move(subnets);
}

// Whether an address belongs to one of the subnets RefreshSubnets found, compared under each
// interface's own mask.
bool UDPRingBuffer::SenderInSubnets(std::uint32_t address)
{
    std::lock_guard lock(m_subnetLock);
    if (m_subnets.empty())
        return true; // nothing known about the interfaces: nothing to hold against the sender
    for (const auto &[ip, mask] : m_subnets)
        if ((ip & mask) == (address & mask))
            return true;
    return false;
}

// ---- reception ----

void UDPRingBuffer::DatagramArrived(const Quornetlib_ns::TQuorNetBufferItem &item)
{
    // Comes first, so that the datagram that reveals the network can set off the auto-bind.
    // SetLocalNICIndex only posts from a socket thread, so the datagram itself is still processed
    // below.
    SetLocalNICIndex(int(item.InterfaceIndex));
    UDPDataReceivedV5(reinterpret_cast<const std::uint8_t *>(item.Frame.constData()), std::size_t(item.Frame.size()),
                      item.PeerPort(), item.PeerAddress());
}

// Entry for both generations, in spite of its name. Counts the sender, then sends the datagram to
// the V6 or the V5 path by its first word. The data is copied, so the caller's buffer is free
// again on return.
void UDPRingBuffer::UDPDataReceivedV5(const std::uint8_t *data, std::size_t size, std::uint32_t port,
                                      std::uint32_t address)
{
    bool prune;
    {
        std::lock_guard lock(m_counterLock);
        // Datagrams are counted before they are looked at, so even those too short to carry an id
        // add to the sender's rate.
        ++m_counters[address];
        m_lastReceive = QDateTime::currentDateTime();
        m_lastReceiveTick = Now();
        // The need to prune is noted under the lock but acted on after its release, since
        // PruneCounters takes the device locks and then this lock itself.
        prune = m_counters.size() > m_pruneCountersAt;
    }
    if (prune)
        PruneCounters();
    auto message = std::make_unique<TUDPMsgV6>();
    message->SetData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    message->SetFromIP(address);
    message->SetFromPort(port);
    // Fewer than four bytes hold no id; reading one would run past the data.
    if (size < 4)
        return;
    // The id is in network byte order on the wire. It is V6 when all bits of kV6IdMask are set,
    // and anything else is treated as V5.
    const std::uint32_t udpId = qFromBigEndian<std::uint32_t>(data);
    if ((udpId & Kestralib_ns::kV6IdMask) == Kestralib_ns::kV6IdMask)
    {
        if (!ProcessReceivedBlockV6(message))
            ServerTrace::Print(kTraceWarning, u"UDPRingBuffer::UDPDataReceivedV5 - message NOT processed!");
        return;
    }
    TUDPMsg record{};
    record.SenderIP = address;
    record.SenderPort = port;
    // Longer datagrams are cut to the size of the record. Shorter ones leave zeros behind their
    // data, because the record starts out zeroed.
    record.DataLen = std::uint32_t(std::min(size, Kestralib_ns::kUDPMsgDataSize));
    std::memcpy(record.Data, data, record.DataLen);
    ProcessReceivedBlockV5(record);
}

// Takes the record by value, since the byte swap changes it in place. Returns true when the record
// went into the ring and false for a device announcement, even one that was listed.
bool UDPRingBuffer::ProcessReceivedBlockV5(TUDPMsg record)
{
    Kestralib_ns::SwapUDPDataV5(record.Data);
    const std::uint32_t id = HostWord(record, 0);
    if (id == Kestralib_ns::kV5DeviceInfoId)
    {
        // A device announcing itself goes to the device list, never into the ring.
        char *name = reinterpret_cast<char *>(record.Data + Kestralib_ns::kV5NameOffset);
        const std::size_t length = strnlen(name, Kestralib_ns::kV5NameLength);
        // Clears whatever follows the first zero in the name field, so that stale bytes are not
        // stored with the name.
        std::fill(name + length, name + Kestralib_ns::kV5NameLength, '\0');
        if (record.SenderIP != 0)
        {
            // CleanBroadCasts measures the record's age from this tick, so it must be set before
            // the record is listed.
            record.RecvTick = Now();
            SetDeviceMessageV5(record);
        }
        return false;
    }
    {
        std::lock_guard lock(m_ringV5.Lock);
        // Write is advanced before the slot is filled, so it numbers the newest record. Readers
        // hold the number of the last record they read, and equal numbers mean nothing is new.
        ++m_ringV5.Write;
        ++m_totalV5;
        m_ringV5.Slots[m_ringV5.Write % kRingSize] = record;
    }
    if (m_owner)
    {
        TKestraOptions *options = m_owner->GetOptions();
        const QuorCANBlock block = BlockOf(record);
        // Chooses the log option that applies: the two logic classes follow the logic log, errors
        // appear unless switched off, and the rest needs the log of everything. All of this
        // happens after the record is in the ring and does not affect what clients read.
        const std::uint32_t idClass = block.Id & 0xFFFF0000;
        const bool everything = options && options->GetUDPEverythingLog();
        if (idClass == kClassLogic1 || idClass == kClassLogic2)
        {
            if (options && options->GetUDPGlobalLogicLog())
                LogLine(QStringLiteral("SRV"), QStringLiteral("RCV"), GetNameByIP(record.SenderIP),
                        Kestralib_ns::CANBlock2String(block));
        }
        else if (idClass == kClassError)
        {
            // An error is left out of the log when the server has a TCP connection to the sender.
            if (options && !options->GetNoUDPErrorLog() && !TCPLinkReaches(record.SenderIP))
            {
                const QString device = GetNameByIP(record.SenderIP);
                if (everything)
                    LogLine(QStringLiteral("SRV"), QStringLiteral("RCV"), device, Kestralib_ns::CANBlock2String(block));
                LogLine(QString(), QStringLiteral("ERR"), device,
                        Kestralib_ns::ErrorMessages::Instance().CB2ErrorString(block));
            }
        }
        else if (everything)
            LogLine(QStringLiteral("SRV"), QStringLiteral("RCV"), GetNameByIP(record.SenderIP),
                    Kestralib_ns::CANBlock2String(block));
    }
    Notify(false);
    return true;
}

// Takes over the message only when it is stored; otherwise the caller still owns it. True means it
// was handed to the device list or put into the ring. A false result can also be a message that
// was logged but kept out of the ring for its block level.
bool UDPRingBuffer::ProcessReceivedBlockV6(std::unique_ptr<TUDPMsgV6> &message)
{
    if (!message)
        return false;
    const std::uint32_t udpId = message->GetUDPID();
    const std::uint32_t from = message->GetFromIP();
    if (udpId == Kestralib_ns::kUDPIdDevice)
    {
        if (from == 0)
            return false;
        // Stamped before listing, because CleanBroadCasts takes a tick of 0 as one that does not
        // age. Messages with the keep flag retain the tick they have.
        if (Kestralib_ns::IBCDevice *device = message->GetBCDevice())
            if (!device->GetKeepFlag())
                device->SetReceiveTick(Now());
        SetDeviceMessageV6(std::move(message));
        Notify(false);
        return true;
    }
    // The lines are made before the message goes into the ring (readers may copy it from there at
    // once), and only the lines the options ask for.
    QuorCANBlock *block = message->GetCANBlock();
    const QuorCANBlock blockCopy = block ? *block : QuorCANBlock{};
    // Holds two entries per line, so whatever is appended here must come in pairs; the loop at the
    // end steps by two.
    QStringList lines; // direction, text
    if (TKestraOptions *options = m_owner ? m_owner->GetOptions() : nullptr)
    {
        const bool everything = options->GetUDPEverythingLog();
        const QString rcv = QStringLiteral("RCV");
        if (udpId == kIdMessageV6)
        {
            if (block && !options->GetNoUDPErrorLog() && !TCPLinkReaches(from))
            {
                if (everything)
                    lines << rcv << Kestralib_ns::CANBlock2String(blockCopy);
                lines << QStringLiteral("MSG") << Kestralib_ns::CANBlock2MsgString(blockCopy);
            }
        }
        else if (udpId == Kestralib_ns::kUDPIdLogic || udpId == Kestralib_ns::kUDPIdLogic2000)
        {
            if (options->GetUDPGlobalLogicLog())
                if (Kestralib_ns::IBCLogic *logic = message->GetBCLogic())
                    lines << rcv << logic->ToString(0);
        }
        else if (udpId == kIdRoutingRequest || udpId == kIdRoutingReport)
        {
            if (!options->GetNoUDPRouting())
                if (Kestralib_ns::TBCRouting *routing = message->GetBCRouting())
                    for (quint32 i = 0; i < routing->Crosspoints.Size(); ++i)
                        if (const Kestralib_ns::TBCCrosspoint *cp = routing->Crosspoints[i])
                            lines << rcv
                                  << QString::asprintf(udpId == kIdRoutingRequest ? "Request Sink %08x = Source: %08x"
                                                                                   : "Routed Sink %08x = Source: %08x",
                                                       cp->OutputAddr, cp->InputAddr);
        }
        else if (everything)
            lines << rcv << (block ? Kestralib_ns::CANBlock2String(blockCopy) : message->ToString(true));
    }
    bool taken = false;
    // Messages without a block qualify, and so do blocks of a level below 1. Others stay with the
    // caller, and clients do not get to read them.
    if (!block || Kestralib_ns::GetBlockLevel(blockCopy) < 1)
    {
        EnqueueMessageV6(std::move(message));
        taken = true;
    }
    if (!lines.isEmpty())
    {
        // The name is looked up only when there is something to write, as it searches both device
        // lists under their locks.
        const QString device = GetNameByIP(from);
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            LogLine(lines[i] == QStringLiteral("MSG") ? QString() : QStringLiteral("SRV"), lines[i], device,
                    lines[i + 1]);
    }
    Notify(false);
    return taken;
}

// Stores the message as the newest in the ring and drops the one whose slot it takes.
void UDPRingBuffer::EnqueueMessageV6(std::unique_ptr<TUDPMsgV6> message)
{
    // Declared outside the locked block, so that the replaced message is destroyed after the lock
    // is released and readers do not wait for it.
    std::unique_ptr<TUDPMsgV6> old;
    {
        std::lock_guard lock(m_ringV6.Lock);
        ++m_ringV6.Write;
        ++m_totalV6;
        old = std::exchange(m_ringV6.Slots[m_ringV6.Write % kRingSize], std::move(message));
    }
}

// ---- reading ----

template <typename Ring>
int UDPRingBuffer::StatusLocked(Ring &ring, std::uint32_t client)
{
    // A new client starts at the present: it sees only what arrives after its first call.
    const auto [it, added] = ring.Positions.try_emplace(client, ring.Write);
    if (added)
        ServerTrace::Print(kTraceInfo, u"UDPRingBuffer::GetStatus%s - start to fetch udp-ringbuffer for "
                                       u"client-handle(0x%08x)",
                           QString::fromLatin1(std::is_same_v<Ring, TRingV5> ? "V5" : "V6"), client);
    // The position is the number of the last message read, so a reader that has caught up stands
    // exactly at Write.
    if (it->second == ring.Write)
        return qssNoNewMessages;
    // Unsigned subtraction keeps the distance right when Write wraps. A distance equal to
    // kRingSize is still fine: the next message to read is then the oldest one held. With 4 slots
    // and Write at 10, the ring holds 7 to 10; a reader at 6 can go on, one at 5 has lost message
    // 6.
    if (std::uint32_t(ring.Write - it->second) > kRingSize)
    {
        ServerTrace::Print(kTraceError, u"GetStatus%s: qssBufferOverrun",
                           QString::fromLatin1(std::is_same_v<Ring, TRingV5> ? "V5" : "V6"));
        return qssBufferOverrun;
    }
    return qssOK;
}

// Tells a client whether there is something to read, without moving its position. The first call
// registers the client and therefore reports no new messages.
int UDPRingBuffer::GetStatusV5(std::uint32_t client)
{
    std::lock_guard lock(m_ringV5.Lock);
    return StatusLocked(m_ringV5, client);
}

int UDPRingBuffer::GetStatusV6(std::uint32_t client)
{
    std::lock_guard lock(m_ringV6.Lock);
    return StatusLocked(m_ringV6, client);
}

// Copies the client's next record and moves its position on. Lost records are skipped and the
// result is still qssOK, so a client that wants to know of an overrun must ask GetStatusV5 before
// reading.
int UDPRingBuffer::ReadNextMessageV5(std::uint32_t client, TUDPMsg &record)
{
    std::lock_guard lock(m_ringV5.Lock);
    const int status = StatusLocked(m_ringV5, client);
    if (status == qssNoNewMessages)
        return status;
    std::uint32_t &position = m_ringV5.Positions[client];
    // Jumps to the oldest record still held. With 4 slots and Write at 10 that is 10 - 3 = 7, and
    // the client goes on with 8.
    if (status == qssBufferOverrun)
        position = m_ringV5.Write - (kRingSize - 1);
    else
        ++position;
    record = m_ringV5.Slots[position % kRingSize];
    return qssOK;
}

// Works as ReadNextMessageV5, but copies out of a message the ring goes on owning. The copy is
// made under the lock, because the next arrival may replace the slot.
int UDPRingBuffer::ReadNextMessageV6(std::uint32_t client, TUDPMsgV6 &message)
{
    std::lock_guard lock(m_ringV6.Lock);
    const int status = StatusLocked(m_ringV6, client);
    if (status == qssNoNewMessages)
        return status;
    std::uint32_t &position = m_ringV6.Positions[client];
    if (status == qssBufferOverrun)
        position = m_ringV6.Write - (kRingSize - 1);
    else
        ++position;
    // With an empty slot the caller's message stays untouched, although the result is qssOK.
    if (TUDPMsgV6 *stored = m_ringV6.Slots[position % kRingSize].get())
        CopyMessage(*stored, message);
    return qssOK;
}

// Forgets a client in both rings. Should the same handle ask again, it starts anew at the present.
// Both ring locks are held here, V5 before V6; code that needs both must keep that order.
void UDPRingBuffer::RemoveBufferPointers(std::uint32_t client)
{
    std::lock_guard lockV5(m_ringV5.Lock);
    std::lock_guard lockV6(m_ringV6.Lock);
    const bool v5 = m_ringV5.Positions.erase(client) != 0;
    if (v5)
        ServerTrace::Print(kTraceInfo, u"UDPRingBuffer::RemoveBufferPointer - Bufferpointer V5 removed for "
                                       u"client-handle(0x%08x), left pointer V5(%u)",
                           client, unsigned(m_ringV5.Positions.size()));
    const bool v6 = m_ringV6.Positions.erase(client) != 0;
    if (v6)
        ServerTrace::Print(kTraceInfo, u"UDPRingBuffer::RemoveBufferPointer - Bufferpointer V6 removed for "
                                       u"client-handle(0x%08x), left pointer V6(%u)",
                           client, unsigned(m_ringV6.Positions.size()));
    if (!v5 && !v6)
        ServerTrace::Print(kTraceWarning, u"UDPRingBuffer::RemoveBufferPointers - NO  Bufferpointer found for "
                                          u"client-handle(0x%08x), left pointer V5(%u) V6(%u)",
                           client, unsigned(m_ringV5.Positions.size()), unsigned(m_ringV6.Positions.size()));
}

// Returns the datagrams counted for the address since the previous call and starts again from 0.
// Two callers asking for the same address would therefore take counts from each other.
std::uint32_t UDPRingBuffer::GetBCCount(std::uint32_t address)
{
    std::lock_guard lock(m_counterLock);
    auto it = m_counters.find(address);
    if (it == m_counters.end())
        return 0;
    return std::exchange(it->second, 0);
}

std::size_t UDPRingBuffer::SenderCount()
{
    std::lock_guard lock(m_counterLock);
    return m_counters.size();
}

// Drops the counts of senders that are in neither device list, so that m_counters does not grow
// with each address ever heard. The locks are taken one after the other, not nested.
void UDPRingBuffer::PruneCounters()
{
    // Only the counts of listed devices are ever asked for.
    std::set<std::uint32_t> listed;
    {
        std::lock_guard lock(m_deviceLockV5);
        for (const auto &entry : m_devicesV5)
            listed.insert(entry.second.SenderIP);
    }
    {
        std::lock_guard lock(m_deviceLockV6);
        for (const auto &entry : m_devicesV6)
            listed.insert(entry.second->GetFromIP());
    }
    std::lock_guard lock(m_counterLock);
    std::erase_if(m_counters, [&listed](const auto &entry) { return !listed.count(entry.first); });
    // Never again at once when most of them are listed devices.
    m_pruneCountersAt = std::max(kMaxSenders, 2 * m_counters.size());
}

QDateTime UDPRingBuffer::GetLastReceiveTime()
{
    std::lock_guard lock(m_counterLock);
    return m_lastReceive;
}

std::uint32_t UDPRingBuffer::GetLastReceiveTick()
{
    std::lock_guard lock(m_counterLock);
    return m_lastReceiveTick;
}

// Gives a sender a readable name for the log: the V5 list is asked first, then the V6 list, and
// the address as text is the fallback. It takes both device locks, so it must not be called while
// one of them is held.
QString UDPRingBuffer::GetNameByIP(std::uint32_t address)
{
    if (address != 0)
    {
        {
            std::lock_guard lock(m_deviceLockV5);
            for (const auto &entry : m_devicesV5)
                if (entry.second.SenderIP == address)
                {
                    const QString name = NameOf(entry.second);
                    if (!name.isEmpty())
                        return name;
                }
        }
        std::lock_guard lock(m_deviceLockV6);
        for (const auto &entry : m_devicesV6)
            if (entry.second->GetFromIP() == address)
                if (Kestralib_ns::IBCDevice *device = entry.second->GetBCDevice())
                    if (!device->GetDeviceName().isEmpty())
                        return device->GetDisplayName();
    }
    return IPToStr(address);
}

// ---- device lists ----

void UDPRingBuffer::SetDeviceMessageV5(const TUDPMsg &record)
{
    const std::uint32_t serial = SerialOf(record);
    if (serial == 0)
        return;
    {
        std::lock_guard lock(m_deviceLockV5);
        // A full list turns away new devices only; those already listed go on being refreshed.
        if (m_devicesV5.size() >= kMaxDevices && !m_devicesV5.count(serial))
        {
            ServerTrace::Print(kTraceWarning, u"UDPRingBuffer::SetDeviceMessageV5 - device list full, SN(0x%08x) "
                                              u"not listed",
                               serial);
            return;
        }
        m_devicesV5[serial] = record;
    }
    Notify(false);
}

// Takes over the message and lists it by MAC, replacing the device's previous broadcast. A message
// without device or with MAC 0 is dropped.
void UDPRingBuffer::SetDeviceMessageV6(std::unique_ptr<TUDPMsgV6> message)
{
    Kestralib_ns::IBCDevice *device = message ? message->GetBCDevice() : nullptr;
    if (!device || device->GetMAC() == 0)
        return;
    // The MAC and the trace text are taken out beforehand: the device belongs to the message,
    // which is moved away below.
    const std::uint32_t mac = device->GetMAC();
    // Done before the device lock is taken, and also for a device the full list then turns away.
    if (m_owner)
        m_owner->UpdatePoolByDeviceAddr(TDeviceAddr(*message, QStringLiteral("SRV")));
    const QString text = ServerTrace::WantsLevel(6) ? message->Describe() : QString();
    bool added;
    {
        std::lock_guard lock(m_deviceLockV6);
        // Only the low 24 bits form the key, so MACs 0x01ABCDEF and 0x02ABCDEF share the entry
        // 0xABCDEF and the later broadcast replaces the earlier.
        const std::uint32_t key = mac & 0xFFFFFF;
        added = !m_devicesV6.count(key);
        if (added && m_devicesV6.size() >= kMaxDevices)
        {
            ServerTrace::Print(kTraceWarning, u"UDPRingBuffer::SetDeviceMessageV6 - device list full, MAC(0x%08x) "
                                              u"not listed",
                               mac);
            return;
        }
        m_devicesV6[key] = std::move(message);
    }
    if (!text.isEmpty())
        ServerTrace::Print(kTraceDetail, u"%s broadcast for device %s MAC(0x%08x)",
                           QString::fromLatin1(added ? "New" : "Updt"), text, mac);
    // A new device forces the notification, a mere refresh does not. The lock has been released by
    // now.
    Notify(added);
}

// Removes a device from the lists. onlyVirtual restricts the V6 entry alone, to one carrying the
// virtual broadcast port. The result also speaks of the V6 list alone: a removed V5 record by
// itself gives false.
bool UDPRingBuffer::DeleteDeviceMessage(std::uint32_t serial, bool onlyVirtual)
{
    const std::uint32_t key = serial & 0xFFFFFF;
    {
        std::lock_guard lock(m_deviceLockV5);
        m_devicesV5.erase(key);
    }
    std::lock_guard lock(m_deviceLockV6);
    auto it = m_devicesV6.find(key);
    if (it == m_devicesV6.end() ||
        (onlyVirtual && it->second->GetFromPort() != Kestralib_ns::kVirtualBroadcastPort))
        return false;
    m_devicesV6.erase(it);
    return true;
}

// Drops devices not heard for kBroadcastAgeMs. The lookups call this first instead of relying on a
// timer. It takes both device locks in turn, so the caller must hold neither.
void UDPRingBuffer::CleanBroadCasts()
{
    // May wrap shortly after the tick count starts, which Below allows for. Were the age 10000 and
    // Now 5000, the limit would be -5000 modulo 2^32; tick 3000 lies 8000 above it and stays.
    const std::uint32_t limit = Now() - kBroadcastAgeMs;
    bool removed = false;
    {
        std::lock_guard lock(m_deviceLockV5);
        for (auto it = m_devicesV5.begin(); it != m_devicesV5.end();)
            if (Below(it->second.RecvTick, limit) && !(it->second.Flags & Kestralib_ns::kUDPMsgFlagKeep))
            {
                it = m_devicesV5.erase(it);
                removed = true;
            }
            else
                ++it;
    }
    {
        std::lock_guard lock(m_deviceLockV6);
        for (auto it = m_devicesV6.begin(); it != m_devicesV6.end();)
        {
            Kestralib_ns::IBCDevice *device = it->second->GetBCDevice();
            if (!device)
            {
                // A message that no longer yields a device can be neither aged nor found by serial
                // number, so it goes at once.
                it = m_devicesV6.erase(it);
                removed = true;
                continue;
            }
            const std::uint32_t tick = device->GetReceiveTick();
            // Entries without a receive tick or with the keep flag do not age.
            if (tick == 0 || !Below(tick, limit) || device->GetKeepFlag())
            {
                ++it;
                continue;
            }
            ServerTrace::Print(kTraceWarning, u"Device %s removed because of BC timeout (%d ms over)",
                               it->second->Describe(), int(limit - tick));
            it = m_devicesV6.erase(it);
            removed = true;
        }
    }
    // One notification for all removals, sent after both locks are released.
    if (removed)
        Notify(true);
}

// Appends the records to what the vector already holds; GetDevicesV6 empties its vector first.
void UDPRingBuffer::GetDevicesV5(std::vector<TUDPMsg> &records)
{
    CleanBroadCasts();
    std::lock_guard lock(m_deviceLockV5);
    for (const auto &entry : m_devicesV5)
        records.push_back(entry.second);
}

void UDPRingBuffer::GetDevicesV6(std::vector<std::unique_ptr<TUDPMsgV6>> &messages)
{
    CleanBroadCasts();
    messages.clear();
    std::lock_guard lock(m_deviceLockV6);
    // The caller gets messages of its own, since the listed ones may be replaced or removed as
    // soon as the lock is released.
    for (const auto &entry : m_devicesV6)
        messages.push_back(CopyMessage(*entry.second));
}

// The serial number is used as the key without masking, so it must already be reduced to its low
// 24 bits.
int UDPRingBuffer::GetDeviceMessageV5(std::uint32_t serial, TUDPMsg &record)
{
    CleanBroadCasts();
    std::lock_guard lock(m_deviceLockV5);
    auto it = m_devicesV5.find(serial);
    if (it == m_devicesV5.end())
        return qssDeviceNotBroadcasted;
    record = it->second;
    return qssOK;
}

// Searches by serial number first, then by identity or address. The caller holds m_deviceLockV5
// and must be done with the returned pointer before releasing it.
const TUDPMsg *UDPRingBuffer::FindV5Locked(const TDeviceAddr &address, bool serialOnly) const
{
    const std::uint32_t serial = address.GetSerialNumber();
    if (serial != 0)
        for (const auto &entry : m_devicesV5)
            if (SerialOf(entry.second) == serial)
                return &entry.second;
    // serialOnly bars the looser search below, but only for an address that has a serial number;
    // one without is still matched by identity or IP.
    if (serial != 0 && serialOnly)
        return nullptr;
    for (const auto &entry : m_devicesV5)
    {
        const TUDPMsg &r = entry.second;
        // Project and device number must both be set and both match, so that two unset zeros do
        // not pass for the same device. Identity has no precedence over the IP: the first entry
        // that meets either is returned.
        const bool byIdentity = address.ProjectID != 0 &&
                                address.ProjectID == HostWord(r, Kestralib_ns::kV5ProjectOffset) &&
                                address.DeviceID != 0 && address.DeviceID == HostWord(r, Kestralib_ns::kV5DeviceOffset);
        if (byIdentity || address.IP == r.SenderIP)
            return &r;
    }
    return nullptr;
}

// The V6 counterpart of FindV5Locked, with the same order of search, under m_deviceLockV6. Entries
// without a device are passed over, so a returned message has one.
TUDPMsgV6 *UDPRingBuffer::FindV6Locked(const TDeviceAddr &address, bool serialOnly) const
{
    const std::uint32_t serial = address.GetSerialNumber();
    if (serial != 0)
        for (const auto &entry : m_devicesV6)
        {
            Kestralib_ns::IBCDevice *device = entry.second->GetBCDevice();
            if (device && device->GetSerialNumber() == serial)
                return entry.second.get();
        }
    if (serial != 0 && serialOnly)
        return nullptr;
    for (const auto &entry : m_devicesV6)
    {
        Kestralib_ns::IBCDevice *device = entry.second->GetBCDevice();
        if (!device)
            continue;
        const bool byIdentity = address.ProjectID != 0 && address.ProjectID == device->GetPID() &&
                                address.DeviceID != 0 && address.DeviceID == device->GetDID();
        if (byIdentity || entry.second->GetFromIP() == address.IP)
            return entry.second.get();
    }
    return nullptr;
}

int UDPRingBuffer::GetDeviceMessageV5(const TDeviceAddr &address, TUDPMsg &record)
{
    CleanBroadCasts();
    std::lock_guard lock(m_deviceLockV5);
    const TUDPMsg *found = FindV5Locked(address);
    if (!found)
        return qssDeviceNotBroadcasted;
    record = *found;
    return qssOK;
}

QString UDPRingBuffer::GetDeviceDisplayName(const TDeviceAddr &address)
{
    CleanBroadCasts();
    // A device whose serial number is known is named by its own broadcast only: once it is gone it
    // is not named after another device of the same project and number.
    const bool serialOnly = address.GetSerialNumber() != 0;
    {
        std::lock_guard lock(m_deviceLockV6);
        // The device is used without a null test, because FindV6Locked returns only messages that
        // have one.
        if (TUDPMsgV6 *found = FindV6Locked(address, serialOnly))
            return found->GetBCDevice()->GetDisplayName();
    }
    std::lock_guard lock(m_deviceLockV5);
    const TUDPMsg *found = FindV5Locked(address, serialOnly);
    return found ? NameOf(*found) : QString();
}

// Looks in the V6 list, then in the V5 list, whose record is converted into a V6 message. The
// serial number must be the masked 24-bit key. With a null message only the V6 list can answer
// qssOK.
int UDPRingBuffer::GetDeviceMessage(std::uint32_t serial, TUDPMsgV6 *message)
{
    CleanBroadCasts();
    {
        std::lock_guard lock(m_deviceLockV6);
        auto it = m_devicesV6.find(serial);
        if (it != m_devicesV6.end())
        {
            if (message)
                CopyMessage(*it->second, *message);
            return qssOK;
        }
    }
    TUDPMsg record{};
    {
        std::lock_guard lock(m_deviceLockV5);
        auto it = m_devicesV5.find(serial);
        if (it == m_devicesV5.end() || !message)
            return qssDeviceNotBroadcasted;
        record = it->second;
    }
    // The record was copied out under the lock, so the conversion runs without holding it.
    message->AssignV5DeviceInfo(record);
    return qssOK;
}

// As the lookup by serial number, but with the looser matching of FindV6Locked and FindV5Locked.
// The V6 lock is released before the V5 list is searched.
int UDPRingBuffer::GetDeviceMessage(const TDeviceAddr &address, TUDPMsgV6 &message)
{
    CleanBroadCasts();
    {
        std::lock_guard lock(m_deviceLockV6);
        if (TUDPMsgV6 *found = FindV6Locked(address))
        {
            CopyMessage(*found, message);
            return qssOK;
        }
    }
    TUDPMsg record{};
    if (GetDeviceMessageV5(address, record) == qssOK)
    {
        message.AssignV5DeviceInfo(record);
        return qssOK;
    }
    // The dump in this line takes both device locks, so none may be held here.
    ServerTrace::Print(kTraceWarning, u"UDPRingBuffer::GetDeviceMessage - Found NO message! addr(%s) ip(%s) "
                                      u"sn(0x%08x); bc-msgs-dump:%s",
                       Kestralib_ns::DeviceAddr2String(address), IPToStr(address.IP), address.GetSerialNumber(),
                       GetBroadcastMsgsDump());
    return qssDeviceNotBroadcasted;
}

// Text for the trace: a count and one line per device for each list. The two parts are gathered
// under separate locks and may differ by a broadcast that arrives in between.
QString UDPRingBuffer::GetBroadcastMsgsDump()
{
    CleanBroadCasts();
    QString text;
    {
        std::lock_guard lock(m_deviceLockV6);
        text += QString::asprintf("\nBCs-V6-Count = %u", unsigned(m_devicesV6.size()));
        for (const auto &entry : m_devicesV6)
            text += QStringLiteral("\n") + entry.second->Describe();
    }
    std::lock_guard lock(m_deviceLockV5);
    text += QString::asprintf("\nBCs-V5-Count = %u", unsigned(m_devicesV5.size()));
    for (const auto &entry : m_devicesV5)
        text += QStringLiteral("\n") + Kestralib_ns::ShortDevInfo2String(entry.second);
    return text;
}

// Whether the device itself is being heard. A V6 entry decides alone, and one from the virtual
// port gives false without a look at the V5 list; a V5 record with the keep flag does not count
// either.
bool UDPRingBuffer::IsDeviceBroadcasting(std::uint32_t serial)
{
    const std::uint32_t key = serial & 0xFFFFFF;
    CleanBroadCasts();
    {
        std::lock_guard lock(m_deviceLockV6);
        auto it = m_devicesV6.find(key);
        if (it != m_devicesV6.end())
            return it->second->GetFromPort() != Kestralib_ns::kVirtualBroadcastPort;
    }
    std::lock_guard lock(m_deviceLockV5);
    auto it = m_devicesV5.find(key);
    return it != m_devicesV5.end() && !(it->second.Flags & Kestralib_ns::kUDPMsgFlagKeep);
}

// Returns a new message owned by the caller. A source in a ring or list must be locked by the
// caller during the copy.
std::unique_ptr<TUDPMsgV6> UDPRingBuffer::CopyMessage(TUDPMsgV6 &source)
{
    auto copy = std::make_unique<TUDPMsgV6>();
    CopyMessage(source, *copy);
    return copy;
}

void UDPRingBuffer::CopyMessage(TUDPMsgV6 &source, TUDPMsgV6 &target)
{
    if (&source == &target)
        return;
    // Set before the data, so that the setting is in place when SetData hands over the bytes.
    target.SetNoConversion(source.GetNoConversion());
    target.SetFromIP(source.GetFromIP());
    target.SetFromPort(source.GetFromPort());
    target.SetData(source.GetDataBytes());
    if (Kestralib_ns::IBCDevice *device = source.GetBCDevice())
        if (Kestralib_ns::IBCDevice *copied = target.GetBCDevice())
            copied->SetReceiveTick(device->GetReceiveTick());
}

// ---- sending ----

bool UDPRingBuffer::SendDatagram(const QByteArray &bytes)
{
    std::uint32_t address;
    {
        std::lock_guard lock(m_sendLock);
        // Copied out, so that the lock is not held during the send.
        address = m_sendAddress;
    }
    return m_socket->SendTo(bytes, address, m_env.Port);
}

// The name for the first log column: that of the client's buffer in its pool, or CNT when there is
// no owner, pool or buffer.
QString UDPRingBuffer::ClientColumn(std::uint32_t client)
{
    if (m_owner)
        if (const QuorServer::PoolHandle pool = m_owner->GetPoolByClient(client))
            if (TCANMsgBuffer *buffer = pool->GetBufferByClient(client))
                return buffer->GetClientName();
    return QStringLiteral("CNT");
}

// Sends a record whose first word is in host order. Without a socket it does nothing and reports
// qssOK, whereas SendUDPBlockV6 reports a failure then. Standard exceptions are logged and turned
// into a result code.
int UDPRingBuffer::SendUDPBlockV5(std::uint32_t client, const QString &, const TUDPMsg &record)
{
    if (!m_socket || !m_handler)
        return qssOK;
    const QString first = ClientColumn(client);
    TUDPMsg copy = record;
    const std::uint32_t udpId = HostWord(copy, 0);
    // Only the id is put into network byte order; the other bytes go out as the caller gave them.
    // The change is made in a copy, so the log below still shows the record as it was passed in.
    qToBigEndian(udpId, copy.Data);
    // Keeps a DataLen that is too large from reading past the record.
    const std::uint32_t length = std::min<std::uint32_t>(copy.DataLen, Kestralib_ns::kUDPMsgDataSize);
    try
    {
        if (!SendDatagram(QByteArray(reinterpret_cast<const char *>(copy.Data), qsizetype(length))))
        {
            LogLine(first, QStringLiteral("SNT"), QStringLiteral("(Broadcast)"),
                    QStringLiteral("[ERROR] send failed. (%1)").arg(Kestralib_ns::CANBlock2String(BlockOf(record))));
            return qssUDPSendFailed;
        }
        TKestraOptions *options = m_owner ? m_owner->GetOptions() : nullptr;
        if (options && options->GetUDPEverythingLog())
        {
            QString text = QString::asprintf("0x%08X ", udpId);
            if (udpId == kIdDeadBeef)
                for (std::uint32_t i = 4; i < 16; ++i)
                    text += QString::asprintf("%02X ", record.Data[i]);
            else
            {
                // The payload length, without the four id bytes: a record of 12 bytes is logged
                // with 8, followed by bytes 4 to 11.
                text += QString::asprintf("%3d ", int(length) - 4);
                for (std::uint32_t i = 4; i < length; ++i)
                    text += QString::asprintf("%02X ", record.Data[i]);
            }
            LogLine(first, QStringLiteral("SNT"), QStringLiteral("(Broadcast)"), text);
        }
    }
    catch (const std::exception &e)
    {
        LogLine(first, QStringLiteral("SNT"), QStringLiteral("(Broadcast)"),
                QStringLiteral("[ERROR] Couldn't send. (%1)").arg(QString::fromLocal8Bit(e.what())));
        return qssGeneralFailure;
    }
    return qssOK;
}

// Sends the bytes of the message as they are. A refused send returns qssGeneralFailure without a
// log line; only an exception is logged.
int UDPRingBuffer::SendUDPBlockV6(std::uint32_t client, const QString &, TUDPMsgV6 &message)
{
    if (!m_socket || !m_handler)
        return qssGeneralFailure;
    const QString first = ClientColumn(client);
    try
    {
        if (!SendDatagram(message.GetDataBytes()))
            return qssGeneralFailure;
        TKestraOptions *options = m_owner ? m_owner->GetOptions() : nullptr;
        if (options && options->GetUDPEverythingLog())
            LogLine(first, QStringLiteral("SNT"), QStringLiteral("(broadcast)"), message.Describe());
    }
    catch (const std::exception &e)
    {
        LogLine(first, QStringLiteral("SNT"), QStringLiteral("(broadcast)"),
                QStringLiteral("[ERROR] Couldn't send. (%1)").arg(QString::fromLocal8Bit(e.what())));
        return qssGeneralFailure;
    }
    return qssOK;
}

// ---- auto-bind ----

bool UDPRingBuffer::IsAutoDetecting() const
{
    return m_handler && m_handler->AutoDetect.load();
}

// Forgets the network found before, opens reception to any address and listens for a datagram to
// show the interface again. The state is reset before the restart, whose OpenSocket reads the
// receive address anew.
void UDPRingBuffer::RestartAutoDetect()
{
    m_networkFound = false;
    if (m_owner)
        m_owner->SetReceiveAddr(0);
    if (m_handler)
        m_handler->AutoDetect = true;
    RestartUDP();
}

// Called for each datagram, so it leaves quickly unless auto-bind is switched on, no network has
// been found yet and no binding is under way.
void UDPRingBuffer::SetLocalNICIndex(int index)
{
    if (m_binding || !m_owner || index <= 0 || m_networkFound)
        return;
    TKestraOptions *options = m_owner->GetOptions();
    if (!options || options->GetAutoBindOption() == 0)
        return;
    // Set before the message is posted, so that datagrams arriving until it is handled do not post
    // it again.
    m_networkFound = true;
    m_nicIndex = std::uint32_t(index);
    RunOnOwnThread(kMsgNetworkFound, quintptr(index));
}

// Switches interface detection off, starts it, or, once a datagram has shown the interface, binds
// to that interface's address. Returns true only when an address was found and bound to.
bool UDPRingBuffer::SetAutoBind(bool on)
{
    // While this is set SetLocalNICIndex ignores datagrams, so the restart below cannot set off
    // another detection.
    m_binding = true;
    bool result = false;
    bool changed = false;
    std::uint32_t detected = 0;
    if (!on)
    {
        // Switching off leaves the socket as it is; there is no restart.
        if (m_handler)
            m_handler->AutoDetect = false;
        m_networkFound = false;
    }
    else if (m_networkFound)
    {
        ServerTrace::Print(kTraceInfo, u"%s - Autodetect, NW found.", u"UDPRingBuffer::SetAutoBind");
        if (m_handler)
            m_handler->AutoDetect = false;
        {
            std::lock_guard lock(m_restartLock);
            if (m_socket)
            {
                // The interfaces are listed afresh, since addresses may have changed since the
                // last time.
                m_socket->BindManager().Enum();
                Quornetlib_ns::TBindAddr entry;
                if (m_socket->BindManager().FindByIndex(m_nicIndex, entry))
                    detected = entry.IP;
            }
        }
        if (detected != 0)
        {
            // Passed on before RestartUDP, which opens the socket with the address then in the
            // options.
            changed = m_owner && m_owner->SetReceiveAddr(detected);
            result = true;
        }
        else
        {
            changed = m_owner && m_owner->SetReceiveAddr(0);
            if (m_handler)
                m_handler->AutoDetect = true;
        }
        RestartUDP();
    }
    else
    {
        ServerTrace::Print(kTraceInfo, u"%s - Enter Autodetect ...", u"UDPRingBuffer::SetAutoBind");
        if (m_handler)
            m_handler->AutoDetect = true;
        RestartUDP();
    }
    // Reported after the restart and only when the owner's receive address really changed.
    if (changed && m_networkChanged)
        m_networkChanged(detected);
    m_binding = false;
    return result;
}

// Restarts the socket by way of the ring's own thread, as the failure may be noticed on a thread
// that holds the socket's lock.
void UDPRingBuffer::SendFailure()
{
    RunOnOwnThread(kMsgRestartUDP, 0);
}

// ---- helpers ----

void UDPRingBuffer::Notify(bool force)
{
    if (m_owner)
        m_owner->NotifyDevicesChanged(force);
}

void UDPRingBuffer::LogLine(const QString &first, const QString &direction, const QString &device,
                            const QString &text)
{
    if (m_owner)
        m_owner->LogProtocolLine(first, direction, QStringLiteral("UDP"), device, text, false);
}

// Whether the server has a TCP connection to the address; false without an owner.
bool UDPRingBuffer::TCPLinkReaches(std::uint32_t address)
{
    return m_owner && m_owner->TCPConnectionExists(IPToStr(address));
}
