#pragma once
// The socket object of the communication server: one non-blocking socket
// served by an event thread and a process thread of its own, a small state
// model, a message target for operations that must run on the creating
// thread, and exactly one attached protocol that frames what is sent and
// received. TQuorCommTCP and TQuorCommUDP supply Open.
//
// Threads: the owner's threads open, close, queue frames and disable; the
// event thread runs the reads, sends and connection events and then hands on
// the frames they completed (DoOnProcess); the process thread runs
// DoOnProcess for the rest (a round that left frames queued). A thread waiting for what a stream
// receives may read it in the event thread's place meanwhile (ReadOnWaitingThread). Disable and
// ReOpen asked on the socket's own threads are deferred to the creating thread, which needs an
// event loop.
// Lock order: socket lock, then one protocol lock, then the consumer's list
// lock. State bits have locks of their own and are taken alone.
#include "TBindManager.h"
#include "TQuorCommState.h"
#include "TQuorProtoRaw.h"
#include "TQuorSyncObject.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace platform {
class Event;
class MsgTarget;
} // namespace platform

namespace Quornetlib_ns {

class TQuorNetThread;
class TQuorNetProcessThread;

// Results of ReOpen.
enum : std::uint8_t { kReOpenDone = 1, kReOpenDeferred = 2, kReOpenInShutdown = 4, kReOpenFailed = 5 };

class TQuorCommBase
{
public:
    // Messages of the socket's window.
    static constexpr std::uint32_t kMsgInitSocketThread = 0x5880;
    static constexpr std::uint32_t kMsgReOpen = 0x5881;
    static constexpr std::uint32_t kMsgDisable = 0x5882;
    static constexpr std::uint32_t kMsgGetText = 0x000D;
    static constexpr std::uint32_t kMsgLoggedUnknown = 0xC245;
    static constexpr int kCloseWaitMs = 1000;
    static constexpr std::uint32_t kDefaultConnectTimeout = 1000;
    static constexpr std::uint32_t kNoAddress = 0xFFFFFFFFu;

    TQuorCommBase();
    virtual ~TQuorCommBase();
    TQuorCommBase(const TQuorCommBase &) = delete;
    TQuorCommBase &operator=(const TQuorCommBase &) = delete;

    virtual void Closed();
    virtual void DoOnAccept() {}
    virtual void DoOnAcceptFailed(int code);
    virtual void DoOnConnect();
    virtual void DoOnConnectFailed(int code);
    virtual void DoOnDisconnect();
    virtual void DoOnCanRead();
    virtual void TriggerProcess();
    virtual void DoOnCanWrite();
    virtual void DoOnWrite();
    virtual void DoOnProcess();
    virtual void DoOnError(int code);
    virtual bool Open(std::uint32_t address, std::uint16_t port, std::uint32_t timeout) = 0;
    virtual bool OpenLast();
    virtual bool Close();
    virtual bool SendTo(const QByteArray &stream, std::uint32_t address, std::uint16_t port);
    virtual bool Send(const QByteArray &stream);
    virtual bool IsBoundAddressValid();
    virtual QString GetInfoText();

    void Enable();
    void Disable();
    std::uint8_t ReOpen();
    // Attaches a protocol (none: the built-in raw one). The protocol stays its owner's.
    void SetProtoHandler(TQuorProtocolBase *protocol);
    TQuorProtocolBase *ProtoHandler();
    void SetRemoteAddress(const QString &dotted);
    QString GetRemoteAddressText() const;
    std::uint16_t GetRemotePort() const { return m_remotePort; }
    std::uint32_t GetRemoteAddress() const { return m_remoteAddress; }
    std::uint32_t GetLocalAddress() const { return m_localAddress; }
    std::uint16_t GetLocalPort() const { return m_localPort; }
    void SetBindFlag(bool flag) { m_bindFlag = flag; }
    bool CalledInComThread();
    // The IP of the adapter of that index, 0 when there is none.
    std::uint32_t GetIPOfIndex(std::uint32_t index);

    TQuorCommState &State() { return m_state; }
    int Handle() const { return m_socket.load(); }
    bool IsStream() const { return m_stream; }
    int LastError() const { return m_lastError.load(); }
    bool InShutdown() const { return m_inShutdown.load(); }
    TBindManager &BindManager() { return m_bindManager; }
    platform::MsgTarget *Window() { return m_window.get(); }
    // The window's text request: copies at most length - 1 characters and a zero, answers the
    // smaller of the text's length and the buffer's length.
    int WindowText(char16_t *buffer, int length);
    // The socket's own threads' ids (low 16 bits); the event thread's kernel id.
    int EventThreadTid();

    // Event-thread side (called by TQuorNetThread).
    struct TNetWait
    {
        std::uint32_t SocketEvents = 0;
        std::uint64_t Generation = 0;
        bool Write = false;
        bool Wake = false;
    };
    TNetWait WaitNetEvents();
    void HandleSocketEvents(std::uint32_t events, std::uint64_t generation);
    // Process-thread side.
    bool WaitProcessEvent();
    // A thread that waits for what this stream receives reads it itself while nobody else does:
    // the event thread stops watching for bytes meanwhile, so an answer is read, framed and
    // handed on without waking the event thread and then the waiter. `arrived` is asked under
    // the socket lock once the socket is lent, so nothing handed on just before is waited for.
    // NotLent: another waiter has it, it is connecting, a send waits, it is not connected, frames
    // are still queued, or one of the socket's own threads asks; the caller waits as before.
    // Otherwise given back when what came was handled or something else was handed on (Woken), or
    // when the time passed (TimedOut). Meanwhile the waiting thread counts as one of the socket's.
    enum class TWaitRead { NotLent, TimedOut, Woken };
    TWaitRead ReadOnWaitingThread(std::chrono::milliseconds timeout, const std::function<bool()> &arrived);

protected:
    // Creates the socket and registers it for events ("SocketCreate", "EventSelection").
    bool CreateSocket(int type, int protocol);
    // Starts watching the open socket's events.
    bool RegisterSocket();
    void SetSocketOptions();
    // With the socket lock held, on an open stream: keep-alive and Nagle as the attached framing
    // asks for them.
    void ApplyStreamOptionsLocked();
    void ReportError(const QString &operation, int code);
    // Waits while Connecting is set and the time-out has not passed; answers the rounds.
    std::uint32_t WaitConnecting(std::uint32_t timeout);
    void SetConnectPending(bool pending);
    QString ClassName() const;
    void InitSocketThread();
    void ExitSocketThread();

    std::uint32_t m_localAddress = 0;
    // Set by the owner's threads while any thread may log or send to them.
    std::atomic<std::uint32_t> m_remoteAddress{kNoAddress};
    std::atomic<std::uint16_t> m_remotePort{0};
    std::uint16_t m_localPort = 0;
    bool m_bindFlag = true;
    std::uint32_t m_connectTimeout = kDefaultConnectTimeout;

private:
    intptr_t WndProc(std::uint32_t msg, quintptr wParam, intptr_t lParam);
    void Rearm();
    bool PostChecked(std::uint32_t msg, const char *source);
    void SignalFd(int fd);
    // Under the socket lock: wakes a thread that reads the socket while it waits (once); takes a
    // wake-up given.
    void SignalLender();
    void ClearLendSignal();
    void HandleSocketEventsLocked(std::uint32_t events, std::uint64_t generation);

    Quorutil_ns::TQuorSyncObject m_sockLock;
    std::atomic<bool> m_inShutdown{false};
    std::set<std::uint16_t> m_ownThreads;
    std::uint16_t m_eventThreadId = 0;
    TQuorCommState m_state;
    int m_epoll = -1;
    int m_wakeFd = -1;  // network event: wakes the event thread
    int m_writeFd = -1; // write event
    std::unique_ptr<platform::Event> m_processEvent;
    std::unique_ptr<TQuorNetThread> m_eventThread;
    std::unique_ptr<TQuorNetProcessThread> m_processThread;
    TQuorProtocolBase *m_protocol = nullptr;
    // Under the socket lock: the event thread handles events and processes what they complete.
    bool m_processHere = false;
    bool m_processDue = false;
    std::atomic<int> m_socket{-1};
    std::atomic<bool> m_stream{false};
    std::atomic<std::uint64_t> m_generation{0};
    std::atomic<bool> m_connectPending{false};
    std::atomic<bool> m_wantWrite{false};
    // Under the socket lock: the generation of the socket a waiting thread reads (0: none), and
    // its wake-up when another thread handled events of the socket meanwhile.
    std::uint64_t m_lentGeneration = 0;
    int m_lendFd = -1;
    bool m_lendSignalled = false; // the wake-up is given and not yet taken
    std::thread::id m_lentTo;     // the waiting thread
    std::unique_ptr<platform::MsgTarget> m_window;
    TBindManager m_bindManager;
    std::atomic<int> m_lastError{0};
    TQuorProtoRaw m_rawProtocol;
};

} // namespace Quornetlib_ns
