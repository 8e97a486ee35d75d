/*
 * Moves frames between a socket and two queues, one for each direction. Receive steps a small
 * state machine under m_recvStateLock: a derived ReceiveData fills m_pending, and a finished frame
 * goes to the receive queue before the process side is signalled. Sending takes a handle and a
 * queued frame, offers the bytes to the socket and ends in OverlappedIO, which frees both.
 * m_pendingSendCount covers a frame from AddItem until it is completed, failed or cleared, also
 * while it is out of the queue; Reset and WaitSendComplete wait on that count.
 */
#include "TQuorProtocolBase.h"

#include "NetLog.h"
#include "TBAutoLock.h"
#include "TQuorCommBase.h"
#include "TQuorExceptionStruct.h"
#include "TQuorFI.h"

#include <cerrno>
#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <typeinfo>

namespace Quornetlib_ns {

using Quorutil_ns::TBAutoLock;

TQuorProtocolBase::TQuorProtocolBase() = default;

TQuorProtocolBase::~TQuorProtocolBase() = default;

QString TQuorProtocolBase::ClassName() const
{
    return netlog::ShortClassName(typeid(*this));
}

Quorutil_ns::TQuorSyncObject &TQuorProtocolBase::QueueLock(int index) const
{
    // Each queue has its own lock, so receiving does not hold up sending. The callers check the
    // index first, since any other value would get the send lock.
    return index == kReceiveQueue ? m_recvLock : m_sendLock;
}

QString TQuorProtocolBase::StateName(int state)
{
    switch (state) {
    case nsIdle:
        return QStringLiteral("nsIdle");
    case nsPending:
        return QStringLiteral("nsPending");
    case nsFinished:
        return QStringLiteral("nsFinished");
    case nsFailure:
        return QStringLiteral("nsFailure");
    default:
        return QStringLiteral("UNKONWN_NetState");
    }
}

// Takes ownership in every case: an item that is refused is destroyed and nullptr comes back. The
// pointer returned on success is only borrowed, as the queue owns the item and another thread may
// take it out at once. A null item is replaced by an empty one.
TQuorNetBufferItem *TQuorProtocolBase::AddItem(int index, std::unique_ptr<TQuorNetBufferItem> item)
{
    if (index < 0 || index > 1) {
        netlog::Log(nmWarning, u"Buffer %d: Unknown buffer ID", index);
        return nullptr;
    }
    TBAutoLock lock(&QueueLock(index), true, QUOR_LOCK_SITE("TQuorProtocolBase::AddItem"));
    auto &queue = m_queues[index];
    TQuorCommBase *socket = Socket();
    if (int(queue.size()) >= kQueueLimit) {
        netlog::Log(nmError, u"%S - Buffer %d: Creating entry failed (Size limit(%i)), infos: %s", ClassName(), index,
                    kQueueLimit, socket ? socket->GetInfoText() : QStringLiteral("NULL"));
        return nullptr;
    }
    if (!item)
        item = std::make_unique<TQuorNetBufferItem>();
    if (index == kSendQueue) {
        // Counts frames not yet completed, so it can be larger than the queue. The warning comes
        // at 10, 20, 30 and so on, not for each frame.
        const std::uint32_t count = ++m_pendingSendCount;
        if (count % 10 == 0)
            netlog::Log(nmWarning, u"%S - OVL+Buffer-items(%u) raising, infos: %s", ClassName(), count,
                        socket ? socket->GetInfoText() : QStringLiteral("NULL"));
    }
    TQuorNetBufferItem *added = item.get();
    queue.push_back(std::move(item));
    if (queue.size() % 50 == 0)
        netlog::Log(nmWarning, u"%S - Buffer(%i)-items(%u) raising, infos: %s", ClassName(), index,
                    unsigned(queue.size()), socket ? socket->GetInfoText() : QStringLiteral("NULL"));
    return added;
}

// Hands the oldest item to the caller, or null when the queue is empty. A send item stays in
// m_pendingSendCount, so the caller must complete it, push it back or lower the count itself.
std::unique_ptr<TQuorNetBufferItem> TQuorProtocolBase::GetBufferItem(int index)
{
    if (index < 0 || index > 1) {
        netlog::Log(nmWarning, u"Buffer %d: Unknown buffer ID", index);
        return {};
    }
    TBAutoLock lock(&QueueLock(index), true, QUOR_LOCK_SITE("TQuorProtocolBase::GetBufferItem"));
    auto &queue = m_queues[index];
    if (queue.empty())
        return {};
    std::unique_ptr<TQuorNetBufferItem> item = std::move(queue.front());
    queue.pop_front();
    return item;
}

void TQuorProtocolBase::PushBackSendItem(std::unique_ptr<TQuorNetBufferItem> item)
{
    TBAutoLock lock(&m_sendLock, true, QUOR_LOCK_SITE("TQuorProtocolBase::PushBackSendItem"));
    // The front keeps the order of the bytes: the rest of a half-sent frame must go out before the
    // next frame. The item is still counted from AddItem, so neither the count nor the size limit
    // is touched here.
    m_queues[kSendQueue].push_front(std::move(item));
}

bool TQuorProtocolBase::ClearBuffer(int index)
{
    if (index < 0 || index > 1) {
        netlog::Log(nmWarning, u"Buffer %d: Unknown buffer ID", index);
        return false;
    }
    TBAutoLock lock(&QueueLock(index), true, QUOR_LOCK_SITE("TQuorProtocolBase::ClearBuffer"));
    // Only the frames still queued are taken off. With 5 queued and 1 being sent the count goes
    // from 6 to 1, and the last one is settled when its send ends. The size must be read before
    // the queue is cleared.
    if (index == kSendQueue)
        m_pendingSendCount -= std::uint32_t(m_queues[index].size());
    m_queues[index].clear();
    return true;
}

bool TQuorProtocolBase::IsBufferEmpty(int index) const
{
    return BufferSize(index) == 0;
}

int TQuorProtocolBase::BufferSize(int index) const
{
    if (index < 0 || index > 1) {
        netlog::Log(nmWarning, u"Buffer %d: Unknown buffer ID", index);
        return 0;
    }
    TBAutoLock lock(&QueueLock(index), false, QUOR_LOCK_SITE("TQuorProtocolBase::BufferSize"));
    return int(m_queues[index].size());
}

bool TQuorProtocolBase::Send(const QByteArray &stream)
{
    TQuorCommBase *socket = Socket();
    if (!socket)
        return false;
    return QuorGuardedCall(__FILE__, "TQuorProtocolBase::Send", __LINE__, "ret = CommBase->Send(Stream)",
                           [&] { return socket->Send(stream); });
}

bool TQuorProtocolBase::Send(const std::uint8_t *buffer, int count)
{
    TQuorCommBase *socket = Socket();
    if (!socket || count < 0)
        return false;
    // This makes a copy, so the caller may reuse its buffer as soon as Send returns.
    const QByteArray ms(reinterpret_cast<const char *>(buffer), count);
    return QuorGuardedCall(__FILE__, "TQuorProtocolBase::Send", __LINE__, "ret = CommBase->Send(MS)",
                           [&] { return socket->Send(ms); });
}

int TQuorProtocolBase::TakeHandle()
{
    TBAutoLock lock(&m_handleLock, true, QUOR_LOCK_SITE("TQuorProtocolBase::TakeHandle"));
    // The lowest free handle wins; with 0 and 1 taken and 2 free the answer is 2. When all are
    // taken it is -1.
    for (int i = 0; i < kSendHandles; ++i) {
        if (!m_handles.test(std::size_t(i))) {
            m_handles.set(std::size_t(i));
            return i;
        }
    }
    return -1;
}

bool TQuorProtocolBase::ReleaseHandle(int handle)
{
    TBAutoLock lock(&m_handleLock, true, QUOR_LOCK_SITE("TQuorProtocolBase::ReleaseHandle"));
    // Testing the bit makes a second release of the same handle fail, as does the -1 of an item
    // that is not being sent.
    if (handle < 0 || handle >= kSendHandles || !m_handles.test(std::size_t(handle)))
        return false;
    m_handles.reset(std::size_t(handle));
    return true;
}

int TQuorProtocolBase::FreeSendHandles() const
{
    TBAutoLock lock(&m_handleLock, false, QUOR_LOCK_SITE("TQuorProtocolBase::FreeSendHandles"));
    return kSendHandles - int(m_handles.count());
}

// Sends queued frames until the queue is empty, the socket takes no more, a send fails or
// kMaxSendsPerSignal whole frames have gone out. Frames taken only in part do not count towards
// that limit. A null socket leaves the descriptor at -1, so the send fails.
int TQuorProtocolBase::SendDataOverlapped(TQuorCommBase *socket)
{
    int result = kSendDone;
    int handed = 0;
    const int fd = socket ? socket->Handle() : -1;
    while (result == kSendDone && !IsBufferEmpty(kSendQueue) && handed < kMaxSendsPerSignal) {
        // The handle comes before the item, so that running out of handles leaves the queue as it
        // was.
        const int handle = TakeHandle();
        if (handle < 0) {
            netlog::Log(nmError, u"%s(0x%08X)::SendDataOverlapped - no more OVL handles available (%u reached)",
                        GetName(), this, unsigned(kSendHandles));
            result = kSendBlocked;
            break;
        }
        std::unique_ptr<TQuorNetBufferItem> item = GetBufferItem(kSendQueue);
        // Another thread can empty the queue between the look in the loop condition and this take;
        // the handle goes back and the condition is tested again.
        if (!item) {
            ReleaseHandle(handle);
            continue;
        }
        item->OvlHandle = handle;
        // Continues after the bytes already taken: with 26 bytes in the frame and SentBytes at 10,
        // the remaining 16 are offered from offset 10.
        const char *data = item->Frame.constData() + item->SentBytes;
        const std::size_t left = std::size_t(item->Frame.size() - item->SentBytes);
        ssize_t sent;
        // A stream goes to its connected peer, while a datagram goes to the address stored in its
        // own item.
        if (socket && socket->IsStream())
            sent = ::send(fd, data, left, MSG_NOSIGNAL | MSG_DONTWAIT);
        else
            sent = ::sendto(fd, data, left, MSG_NOSIGNAL | MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&item->Peer),
                            sizeof item->Peer);
        // Kept at once, because the logging below may change errno.
        const int error = sent < 0 ? errno : 0;
        if (sent >= 0 && std::size_t(sent) == left) {
            ++handed;
            if (netlog::Level() >= 5)
                netlog::Log(nmDebug, u"%s(0x%08X)::SendDataOverlapped - Packet sent immediatally %d of (max %d/round)",
                            GetName(), this, handed, kMaxSendsPerSignal);
            item->SentBytes = item->Frame.size();
            // Read before the call below, which takes over the item and deletes it.
            const std::uint32_t bytes = std::uint32_t(item->Frame.size());
            // The socket took the whole frame: it is complete now, on this (the event) thread.
            OverlappedIO(0, bytes, 0, item.release());
        } else if (sent >= 0 || error == EAGAIN || error == EWOULDBLOCK) {
            // A stream socket may take part of a frame; the rest goes first when it can write again.
            if (sent > 0)
                item->SentBytes += sent;
            netlog::Log(nmInfo, u"TQuorProtocolBase::SendDataOverlapped - will try again %s",
                        netlog::SystemErrorText(error));
            // The frame is still pending, so its handle is given back but m_pendingSendCount stays
            // as it is.
            item->OvlHandle = -1;
            ReleaseHandle(handle);
            PushBackSendItem(std::move(item));
            result = kSendBlocked;
        } else {
            netlog::Log(nmError, u"TQuorProtocolBase::SendDataOverlapped - Failed for \n%s %s", GetMsgInfo(item.get()),
                        netlog::SystemErrorText(error));
            // This path does not go through OverlappedIO, so the handle and the count are settled
            // here. The frame is dropped, not queued again, and the error is reported only after
            // that.
            ReleaseHandle(handle);
            --m_pendingSendCount;
            item.reset();
            if (socket)
                socket->DoOnError(4);
            result = kSendFailed;
        }
    }
    // With kSendDone and the limit not reached, the loop can only have ended on an empty queue. A
    // frame seen here was added since then, and kSendBlocked tells the caller that work is left.
    if (result == kSendDone && !IsBufferEmpty(kSendQueue) && handed < kMaxSendsPerSignal) {
        if (netlog::Level() >= 5)
            netlog::Log(nmDebug,
                        u"%s(0x%08X)::SendDataOverlapped - Qeued packets %d of max %d packets - leaving loop)",
                        GetName(), this, handed, kMaxSendsPerSignal);
        return kSendBlocked;
    }
    return result;
}

// Tries to send a single waiting frame on the calling thread, without a round through the event
// thread. True means that the frame was taken whole and is completed; after false, whatever is
// queued is left to the event thread.
bool TQuorProtocolBase::SendLoneFrameNow(TQuorCommBase *socket)
{
    // One queued frame and no handle in use mean that no other frame is ahead of this one or being
    // sent, so the order on the stream is kept.
    if (!socket || !socket->IsStream() || BufferSize(kSendQueue) != 1 || FreeSendHandles() != kSendHandles)
        return false;
    const int handle = TakeHandle();
    if (handle < 0)
        return false;
    std::unique_ptr<TQuorNetBufferItem> item = GetBufferItem(kSendQueue);
    if (!item) {
        ReleaseHandle(handle);
        return false;
    }
    // A frame that was already sent in part is not continued here: the -1 leads to the push back
    // below.
    const ssize_t sent = item->SentBytes == 0
        ? ::send(socket->Handle(), item->Frame.constData(), std::size_t(item->Frame.size()), MSG_NOSIGNAL | MSG_DONTWAIT)
        : -1;
    if (sent < 0 || sent != item->Frame.size()) {
        // Not taken whole: what went out is counted, the rest and any error are the event thread's.
        if (sent > 0)
            item->SentBytes += sent;
        ReleaseHandle(handle);
        PushBackSendItem(std::move(item));
        return false;
    }
    item->OvlHandle = handle;
    item->SentBytes = item->Frame.size();
    const std::uint32_t bytes = std::uint32_t(item->Frame.size());
    OverlappedIO(0, bytes, 0, item.release());
    return true;
}

// Completes one send and takes ownership of the item, which is deleted here whatever the outcome.
// The item may be null, in which case only the result is logged and an error reported. The handle
// and the count are settled before the socket hears of an error.
void TQuorProtocolBase::OverlappedIO(int error, std::uint32_t bytes, std::uint32_t flags, TQuorNetBufferItem *item)
{
    std::unique_ptr<TQuorNetBufferItem> owned(item);
    if (owned) {
        if (!ReleaseHandle(owned->OvlHandle))
            netlog::Log(nmError, u"%s(0x%08x) Overlapped TXBuffer Handle %u is invalid", GetName(), this,
                        unsigned(owned->OvlHandle));
        --m_pendingSendCount;
        if (error != 0) {
            netlog::Log(nmError, u"%s(0x%08x) - error send overlapped, item: %s", GetName(), this,
                        GetMsgInfo(owned.get()));
        } else {
            // m_handleLock also guards this time, which LastSendWallMs reads under the same lock.
            // It is the creation time of the frame last sent, not the moment the socket took it.
            TBAutoLock lock(&m_handleLock, true, QUOR_LOCK_SITE("TQuorProtocolBase::OverlappedIO"));
            m_lastSendWallMs = owned->CreationWallMs;
        }
        owned.reset();
    }
    if (error == 0) {
        if (netlog::Level() >= 6)
            netlog::Log(nmHeavyDebug, u"QuorProto(0x%08x) - Transfered: %d, FLags: %08x", this, int(bytes), flags);
        return;
    }
    netlog::Log(nmError, u"%s(0x%08x) Err: %08x Transf: %d, FLags: %08x, pending-send-count(%u) pending-receive-info(%s)",
                GetName(), this, unsigned(error), int(bytes), flags, GetPendingSendCount(), ReceiveInfo());
    netlog::Log(nmError, u"Overlapped I/O Error %s", netlog::SystemErrorText(error));
    if (TQuorCommBase *socket = Socket())
        QuorGuardedCall(__FILE__, "TQuorProtocolBase::OverlappedIO", __LINE__, "DoOnError(dceOvrlpdSentErr)",
                        [&] { socket->DoOnError(3); });
}

void TQuorProtocolBase::SendFailure()
{
    netlog::Log(nmError, u"TQuorProtocolBase::SendFailure - %s(0x%08x), close com ...", GetName(), this);
    if (TQuorCommBase *socket = Socket())
        socket->Close();
}

// Polls the count until it is zero; an ms of 0 waits without a limit. Called on the event thread
// it would hold up the very sends it waits for.
bool TQuorProtocolBase::WaitSendComplete(std::uint32_t ms)
{
    const std::int64_t start = netlog::TimeMs();
    while (GetPendingSendCount() != 0) {
        // Sends complete on the event thread; this thread only looks again, without spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (ms != 0 && netlog::TimeMs() - start >= std::int64_t(ms)) {
            netlog::Log(nmError, u"%s(0x%08x)::WaitSendComplete timeout(%u) reached", GetName(), this, ms);
            return false;
        }
    }
    return true;
}

// Empties both queues, gives sends under way a limited time to end and then puts the reader back
// to the start of a frame. If sends are still counted after the wait, error 6 is reported and the
// socket disabled.
bool TQuorProtocolBase::Reset()
{
    Quorinfo_ns::TQuorFI fi(u"TQuorProtocolBase::Reset");
    TQuorCommBase *socket = Socket();
    netlog::Log(nmDebug, u"QuorProto(0x%08x)::Reset - pending-send-count(%u) pending-receive-info(%s) last-quorcomm-error(%i)",
                this, GetPendingSendCount(), ReceiveInfo(), socket ? socket->LastError() : -1);
    // Must come before the wait: queued frames are counted as pending too, and the wait is meant
    // for those already taken out.
    ClearBuffer(kSendQueue);
    ClearBuffer(kReceiveQueue);
    // Without a socket, or when its last error is 2 or 5, there is no wait.
    if (socket && socket->LastError() != 2 && socket->LastError() != 5) {
        int rounds = 0;
        while (GetPendingSendCount() != 0 && rounds < kResetWaitRounds) {
            netlog::Log(nmDebug, u"%s delayed: There are still asyncronous %d I/O ops in progress...", GetName(),
                        int(GetPendingSendCount()));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++rounds;
        }
        if (GetPendingSendCount() != 0) {
            socket->DoOnError(6);
            socket->Disable();
        }
    }
    // Taken only after the wait, so that a Receive on another thread is not held up for all those
    // rounds.
    TBAutoLock lock(&m_recvStateLock, true, QUOR_LOCK_SITE("TQuorProtocolBase::Reset"));
    m_pending.reset();
    m_recvState = nsIdle;
    ResetReader();
    return true;
}

// The tests follow one another on purpose, so one call can go from nsIdle through nsPending and
// nsFinished back to nsIdle. The caller therefore sees nsPending while a frame is incomplete, and
// nsIdle after a frame was finished or given up. ReceiveData runs with m_recvStateLock held.
int TQuorProtocolBase::Receive(TQuorCommBase *socket)
{
    TBAutoLock lock(&m_recvStateLock, true, QUOR_LOCK_SITE("TQuorProtocolBase::Receive"));
    if (m_recvState == nsIdle)
        ReceiveStart();
    if (m_recvState == nsPending)
        m_recvState = ReceiveData(socket);
    if (m_recvState == nsFinished)
        ReceiveFinish();
    if (m_recvState == nsFailure)
        ReceiveFailed();
    return m_recvState;
}

void TQuorProtocolBase::ReceiveStart()
{
    // Made only when leaving nsIdle, so a frame that arrives in pieces keeps its item across
    // calls.
    m_pending = std::make_unique<TQuorNetBufferItem>();
    m_recvState = nsPending;
}

void TQuorProtocolBase::ReceiveFinish()
{
    TQuorCommBase *socket = Socket();
    // Kept for the log text only; once the item has been moved, this pointer must not be followed.
    TQuorNetBufferItem *raw = m_pending.get();
    if (socket && m_pending) {
        // The signal comes after the frame is in the queue, so the process thread finds it there.
        // With a full queue AddItem destroys the frame and no signal is given.
        if (AddItem(kReceiveQueue, std::move(m_pending))) {
            socket->TriggerProcess();
        } else {
            netlog::Log(nmError, u"%s(0x%08X)::ReceiveFinish - FAILED, item(0x%08x)", GetName(), this, raw);
        }
    } else {
        netlog::Log(nmError, u"%s(0x%08X)::ReceiveFinish - FAILED, item(0x%08x)", GetName(), this, raw);
    }
    m_pending.reset();
    m_recvState = nsIdle;
}

void TQuorProtocolBase::ReceiveFailed()
{
    m_pending.reset();
    m_recvState = nsIdle;
    // A derived reader may have stopped in the middle of a frame; without this it would read the
    // next bytes as the rest of the old one.
    ResetReader();
}

std::uint32_t TQuorProtocolBase::GetSocketOption(std::uint32_t code)
{
    switch (code) {
    case kOptTcpNoDelay:
        return 1;
    case kOptReuseAddr:
        return 0;
    case kOptKeepAlive:
        return 1;
    case kOptPktInfo:
        return 0;
    case kOptBroadcast:
        return 0;
    case kOptSndBuf:
        return 0x8000;
    case kOptRcvBuf:
        return 0x8012;
    default:
        netlog::Log(nmWarning, u"%s: unidentified socket option %08x", u"TQuorProtocolBase::GetSocketOption", code);
        return 0;
    }
}

// Answers the options that the derived protocols share, with the no-delay value chosen by the
// caller. False leaves value untouched and means that the caller must answer itself, as for
// kOptPktInfo.
bool TQuorProtocolBase::AnswerPlainSocketOption(std::uint32_t code, std::uint32_t noDelay, std::uint32_t &value)
{
    switch (code) {
    case kOptTcpNoDelay:
        value = noDelay;
        return true;
    case kOptReuseAddr:
        value = 1;
        return true;
    case kOptKeepAlive:
        value = 0;
        return true;
    case kOptBroadcast: {
        TQuorCommBase *socket = Socket();
        // Broadcast is on only when there is a socket and its bound address is valid.
        value = socket && socket->IsBoundAddressValid() ? 1 : 0;
        return true;
    }
    case kOptSndBuf:
    case kOptRcvBuf:
        value = 0x8000;
        return true;
    default:
        return false;
    }
}

QString TQuorProtocolBase::GetRecvStateText() const
{
    TBAutoLock lock(&m_recvStateLock, false, QUOR_LOCK_SITE("TQuorProtocolBase::GetRecvStateText"));
    if (m_pending)
        return platform::WideFormat::sprintf(u"RCV pending state(%s) recvd-bytes(%i)", StateName(m_recvState),
                                             int(m_pending->Frame.size()));
    return platform::WideFormat::sprintf(u"RCV pending state(%s) No receivedata", StateName(m_recvState));
}

QString TQuorProtocolBase::ReceiveInfo() const
{
    // The state and the queue size are read under separate locks, one after the other, so the text
    // may mix two moments.
    return GetRecvStateText() + platform::WideFormat::sprintf(u", RCV-buffer-items(%u)", unsigned(BufferSize(kReceiveQueue)));
}

std::int64_t TQuorProtocolBase::LastSendWallMs() const
{
    TBAutoLock lock(&m_handleLock, false, QUOR_LOCK_SITE("TQuorProtocolBase::LastSendWallMs"));
    return m_lastSendWallMs;
}

QString TQuorProtocolBase::GetMsgInfo(const TQuorNetBufferItem *item) const
{
    if (!item)
        return QStringLiteral("MsgData(NULL)");
    QString text = platform::WideFormat::sprintf(u"%s From: %08X:%d Len: %3d Data: ", NetTimeText(item->CreationWallMs),
                                                 item->PeerAddress(), int(item->PeerPort()), int(item->Frame.size()));
    // Limits the dump to 32 bytes: a frame of 40 shows the first 32 and then "...". The cast to an
    // unsigned byte in the loop keeps EF from being printed as FFFFFFEF where char is signed.
    const int shown = int(std::min<qsizetype>(item->Frame.size(), 32));
    for (int i = 0; i < shown; ++i)
        text += platform::WideFormat::sprintf(u"%02X ", unsigned(std::uint8_t(item->Frame.at(i))));
    if (item->Frame.size() > 32)
        text += QStringLiteral("...");
    return text;
}

} // namespace Quornetlib_ns
