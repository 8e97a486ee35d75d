#pragma once
// The framing layer between a socket and its consumer: a receive and a send
// queue, the receive state machine that turns bytes into frames, the
// non-blocking sending of queued frames, the socket options a framing wants,
// and Reset. Concrete framings derive from it.
//
// Threads: AddItem on the send queue from any thread (socket lock held);
// Receive, DoSend and the completions on the socket's event thread; the
// receive queue's consumer on the process thread. Lock order: socket lock,
// then one lock of this object at a time.
#include "TQuorNetBufferItem.h"
#include "TQuorSyncObject.h"

#include <QString>

#include <atomic>
#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>

namespace Quornetlib_ns {

class TQuorCommBase;

enum TQuorNetState : int { nsIdle = 0, nsPending = 1, nsFinished = 2, nsFailure = 3 };

// Socket option codes a socket asks its protocol for (the platform-neutral numbers the links use).
enum : std::uint32_t {
    kOptTcpNoDelay = 1,
    kOptReuseAddr = 4,
    kOptKeepAlive = 8,
    kOptPktInfo = 19,
    kOptBroadcast = 0x20,
    kOptSndBuf = 0x1001,
    kOptRcvBuf = 0x1002,
};

// Results of DoSend.
enum : int { kSendDone = 1, kSendFailed = 3, kSendBlocked = 4 };

class TQuorProtocolBase
{
public:
    static constexpr int kReceiveQueue = 0;
    static constexpr int kSendQueue = 1;
    static constexpr int kQueueLimit = 1024;
    static constexpr int kSendHandles = 1024;
    static constexpr int kMaxSendsPerSignal = 200;
    static constexpr int kResetWaitRounds = 2000; // of 5 ms

    TQuorProtocolBase();
    virtual ~TQuorProtocolBase();
    TQuorProtocolBase(const TQuorProtocolBase &) = delete;
    TQuorProtocolBase &operator=(const TQuorProtocolBase &) = delete;

    // Queues a frame on the attached socket (which adds the marker).
    virtual bool Send(const QByteArray &stream);
    bool Send(const std::uint8_t *buffer, int count);
    // A send completed (event thread); takes the item.
    virtual void OverlappedIO(int error, std::uint32_t bytes, std::uint32_t flags, TQuorNetBufferItem *item);
    virtual std::uint32_t GetPendingSendCount() const { return m_pendingSendCount.load(); }
    virtual bool WaitSendComplete(std::uint32_t ms);
    virtual bool Reset();
    virtual QString GetName() const { return QStringLiteral("QuorProto_UNKNOWN"); }
    virtual std::uint32_t GetMarker() const { return 0; }
    virtual void DoOnClose() {}
    virtual int Receive(TQuorCommBase *socket);
    virtual void ReceiveStart();
    virtual void ReceiveFinish();
    virtual int ReceiveData(TQuorCommBase *socket) = 0;
    // What the last Receive knew of its socket: the bytes it took, and those its last look saw
    // waiting behind them (-1: not known). A framing that tells (TellsReceiveLook) spares the
    // socket's reader asking the system how much waits before and after each read.
    struct TReceiveLook
    {
        int Taken = 0;
        int Left = -1;
    };
    virtual bool TellsReceiveLook() const { return false; }
    virtual TReceiveLook LastReceiveLook() const { return {}; }
    virtual void ReceiveFailed();
    virtual void ProcessReceived(TQuorNetBufferItem *item) {}
    virtual QString GetMsgInfo(const TQuorNetBufferItem *item) const;
    virtual std::uint32_t GetSocketOption(std::uint32_t code);
    virtual int DoSend(TQuorCommBase *socket) { return SendDataOverlapped(socket); }
    virtual int SendDataOverlapped(TQuorCommBase *socket);
    // A stream's only queued frame, sent at once by the thread that queued it when the socket takes
    // it whole; false leaves it queued for the event thread (which also handles every failure).
    bool SendLoneFrameNow(TQuorCommBase *socket);
    virtual void SendFailure();
    virtual QString GetRecvStateText() const;

    // Queues. An index above 1 logs and fails.
    // Appends an item (a new one when none is given); null when the queue is full.
    TQuorNetBufferItem *AddItem(int index, std::unique_ptr<TQuorNetBufferItem> item = {});
    std::unique_ptr<TQuorNetBufferItem> GetBufferItem(int index);
    bool ClearBuffer(int index);
    bool IsBufferEmpty(int index) const;
    int BufferSize(int index) const;

    // "RCV pending state(...)" and ", RCV-buffer-items(%u)".
    QString ReceiveInfo() const;
    std::int64_t LastSendWallMs() const;
    static QString StateName(int state);

    TQuorCommBase *Socket() const { return m_socket; }
    void SetSocket(TQuorCommBase *socket) { m_socket = socket; }
    int DefaultRemotePort() const { return m_defaultRemotePort; }
    int DefaultLocalPort() const { return m_defaultLocalPort; }
    // Free send handles (for diagnostics and tests).
    int FreeSendHandles() const;

protected:
    // The answers of the framings without keep-alive (raw datagrams, newer device generation):
    // address reuse, the broadcast flag when the socket's address allows it, 0x8000-byte buffers;
    // Nagle's delay off when noDelay is 1. False for a code it does not answer.
    bool AnswerPlainSocketOption(std::uint32_t code, std::uint32_t noDelay, std::uint32_t &value);
    // A framing's own reader state goes back to the start of a frame (failed read, Reset).
    virtual void ResetReader() {}
    // Puts an item back in front of the send queue (it was not sent).
    void PushBackSendItem(std::unique_ptr<TQuorNetBufferItem> item);
    int TakeHandle();
    bool ReleaseHandle(int handle);
    QString ClassName() const;

    // Receive side of the framing: the item being filled and the state.
    mutable Quorutil_ns::TQuorSyncObject m_recvStateLock;
    std::unique_ptr<TQuorNetBufferItem> m_pending;
    int m_recvState = nsIdle;
    int m_defaultRemotePort = -1;
    int m_defaultLocalPort = -1;

private:
    Quorutil_ns::TQuorSyncObject &QueueLock(int index) const;

    mutable Quorutil_ns::TQuorSyncObject m_sendLock;
    mutable Quorutil_ns::TQuorSyncObject m_recvLock;
    mutable Quorutil_ns::TQuorSyncObject m_handleLock;
    std::deque<std::unique_ptr<TQuorNetBufferItem>> m_queues[2];
    std::atomic<std::uint32_t> m_pendingSendCount{0};
    std::bitset<kSendHandles> m_handles;
    std::int64_t m_lastSendWallMs = 0;
    std::atomic<TQuorCommBase *> m_socket{nullptr};
};

} // namespace Quornetlib_ns
