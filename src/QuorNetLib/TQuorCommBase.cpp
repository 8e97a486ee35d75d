#include "TQuorCommBase.h"

#include "Event.h"
#include "Exception.h"
#include "MsgTarget.h"
#include "NetLog.h"
#include "PollSpin.h"
#include "QuorDebug.h"
#include "StringUtils.h"
#include "TBAutoLock.h"
#include "TQuorExceptionStruct.h"
#include "TQuorFI.h"
#include "TQuorNetThread.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <typeinfo>
#include <utility>
#include <unistd.h>

namespace Quornetlib_ns {

using Quorutil_ns::TBAutoLock;

namespace {

constexpr std::uint64_t kTagWake = 1;
constexpr std::uint64_t kTagWrite = 2;
constexpr std::uint64_t kTagSocketBase = 16; // socket tags: kTagSocketBase + generation

std::uint16_t CallingThread16()
{
    // Asked on every send and wait: the id is the thread's for its life, so one system call each.
    thread_local const std::uint16_t id = std::uint16_t(::syscall(SYS_gettid) & 0xFFFF);
    return id;
}

QString YesNo(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

TQuorCommBase::TQuorCommBase()
    : m_processEvent(std::make_unique<platform::Event>(platform::Event::Reset::Auto)), m_bindManager(true),
      m_rawProtocol(TQuorProtoRaw::kDefaultPort, TQuorProtoRaw::kDefaultPort)
{
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_writeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_lendFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_epoll < 0 || m_wakeFd < 0 || m_writeFd < 0 || m_lendFd < 0) {
        const int error = errno;
        ReportError(QStringLiteral("Startup"), error);
        for (int fd : {m_epoll, m_wakeFd, m_writeFd, m_lendFd})
            if (fd >= 0)
                ::close(fd);
        throw platform::Exception(QStringLiteral("TQuorUDPThread: WSAStartup Error. See Log"));
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kTagWake;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wakeFd, &ev);
    ev.data.u64 = kTagWrite;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_writeFd, &ev);

    m_window = std::make_unique<platform::MsgTarget>(
        [this](std::uint32_t msg, quintptr wParam, intptr_t lParam) { return WndProc(msg, wParam, lParam); });
    netlog::Log(nmDebug, u"TQuorCommBase::TQuorCommBase(0x%08x) allocated new window handle(0x%08x)", this,
                m_window->handle());
    SetProtoHandler(&m_rawProtocol);
    Enable();
}

TQuorCommBase::~TQuorCommBase()
{
    m_inShutdown = true;
    try {
        netlog::Log(nmDebug, u"TQuorCommBase::~TQuorCommBase(0x%08x) - shutdown, deallocate window handle(0x%08x)", this,
                    m_window ? m_window->handle() : 0);
        m_window.reset();
        SetProtoHandler(&m_rawProtocol);
        // The concrete sockets disable themselves first, so their threads never outlive them.
        if (m_state.Active.Get())
            Disable();
    } catch (...) {
        netlog::Log(nmDebug, u"ERROR in Destructor!");
    }
    // Disable stops both threads; a socket still open (Active was already clear) closes here.
    if (m_socket >= 0)
        ::close(m_socket);
    for (int fd : {m_epoll, m_wakeFd, m_writeFd, m_lendFd})
        if (fd >= 0)
            ::close(fd);
}

QString TQuorCommBase::ClassName() const
{
    return netlog::ShortClassName(typeid(*this));
}

void TQuorCommBase::ReportError(const QString &operation, int code)
{
    netlog::Log(nmError, u"%S(%s): %s Message: %s", ClassName(), m_protocol ? m_protocol->GetName() : QStringLiteral("NO_PROTO"),
                operation, netlog::SystemErrorText(code));
}

void TQuorCommBase::SignalFd(int fd)
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
}

bool TQuorCommBase::PostChecked(std::uint32_t msg, const char *source)
{
    if (m_window && m_window->post(msg))
        return true;
    netlog::Log(nmError, u"%s - Failed to queue WM(0x%08x) WPARAM(0x%08x) LPARAM(0x%08x) WND(0x%08x)-TID(0x%08x)", source,
                msg, 0u, 0u, m_window ? m_window->handle() : 0, 0u);
    return false;
}

// ---- threads ----

void TQuorCommBase::Enable()
{
    InitSocketThread();
    m_state.Active.Set(1);
}

void TQuorCommBase::InitSocketThread()
{
    Quorinfo_ns::TQuorFI fi(u"TQuorCommBase::InitSocketThread");
    Quorinfo_ns::TFunctionProf prof(u"TQuorCommBase::InitSocketThread");
    ExitSocketThread();
    prof.Step(u"ExitSocketThread");
    netlog::Log(nmInfo, u"Creating new socket thread.");
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::InitSocketThread"));
    m_eventThread = std::make_unique<TQuorNetThread>(this);
    m_processThread = std::make_unique<TQuorNetProcessThread>(this);
    m_ownThreads.insert(m_eventThread->ThreadId16());
    m_ownThreads.insert(m_processThread->ThreadId16());
    m_eventThreadId = m_eventThread->ThreadId16();
    prof.Step(u"threads created");
}

void TQuorCommBase::ExitSocketThread()
{
    std::unique_ptr<TQuorNetThread> eventThread;
    std::unique_ptr<TQuorNetProcessThread> processThread;
    {
        TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::ExitSocketThread"));
        eventThread = std::move(m_eventThread);
        processThread = std::move(m_processThread);
    }
    // Joined without the socket lock: the threads take it while they finish their work.
    if (eventThread) {
        netlog::Log(nmInfo, u"Terminating socket thread ...");
        const unsigned id = eventThread->ThreadId16();
        eventThread->Terminate();
        SignalFd(m_wakeFd);
        eventThread.reset();
        netlog::Log(nmInfo, u"Socket thread(%04x) deleted.", id);
    }
    if (processThread) {
        const unsigned id = processThread->ThreadId16();
        processThread->Terminate();
        m_processEvent->set();
        processThread.reset();
        netlog::Log(nmInfo, u"Worker thread(%04x) deleted.", id);
    }
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::ExitSocketThread"));
    m_ownThreads.clear();
    m_eventThreadId = 0;
}

bool TQuorCommBase::CalledInComThread()
{
    TBAutoLock lock(&m_sockLock, false, QUOR_LOCK_SITE("TQuorCommBase::CalledInComThread"));
    return m_ownThreads.count(CallingThread16()) != 0;
}

int TQuorCommBase::EventThreadTid()
{
    TBAutoLock lock(&m_sockLock, false, QUOR_LOCK_SITE("TQuorCommBase::EventThreadTid"));
    return m_eventThread ? m_eventThread->Tid() : 0;
}

void TQuorCommBase::Disable()
{
    if (CalledInComThread()) {
        netlog::Log(nmWarning, u"TQuorCommBase::Disable - start disable defered; current state(%s)", GetInfoText());
        PostChecked(kMsgDisable, "TQuorCommBase::Disable");
        return;
    }
    if (!m_state.Active.Get()) {
        netlog::Log(nmWarning, u"TQuorCommBase::Disable - detected recusive call, skip Disable-processing; current state(%s)",
                    GetInfoText());
        return;
    }
    netlog::Log(nmInfo, u"TQuorCommBase::Disable - disable enter; current state(%s)", GetInfoText());
    Close();
    ExitSocketThread();
    m_state.Active.Set(0);
    {
        TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::Disable"));
        if (m_protocol)
            m_protocol->Reset();
    }
    netlog::Log(nmInfo, u"TQuorCommBase::Disable - start done; current state(%s)", GetInfoText());
}

std::uint8_t TQuorCommBase::ReOpen()
{
    if (m_inShutdown) {
        netlog::Log(nmWarning, u"TQuorCommBase::ReOpen - reopen dismissed due to active shutdown.");
        return kReOpenInShutdown;
    }
    if (CalledInComThread()) {
        netlog::Log(nmWarning, u"TQuorCommBase::ReOpen - start reopen defered; current state(%s)", GetInfoText());
        PostChecked(kMsgReOpen, "TQuorCommBase::ReOpen");
        return kReOpenDeferred;
    }
    netlog::Log(nmWarning, u"TQuorCommBase::ReOpen - start reopen, current state(%s), ...", GetInfoText());
    Disable();
    Enable();
    const bool ok = OpenLast();
    netlog::Log(ok ? nmWarning : nmError, u"TQuorCommBase::ReOpen - reopen done(%s)",
                ok ? QStringLiteral("OK") : QStringLiteral("FAILED"));
    return ok ? kReOpenDone : kReOpenFailed;
}

bool TQuorCommBase::OpenLast()
{
    return Open(m_localAddress, m_localPort, m_connectTimeout);
}

intptr_t TQuorCommBase::WndProc(std::uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (m_inShutdown)
        return 0;
    try {
        switch (msg) {
        case kMsgInitSocketThread:
            InitSocketThread();
            return 0;
        case kMsgReOpen:
            QuorGuardedCall(__FILE__, "TQuorCommBase::WndProc", __LINE__, "ReOpen()", [this] { ReOpen(); });
            return 0;
        case kMsgDisable:
            Disable();
            return 0;
        case kMsgGetText:
            if (wParam != 0 && lParam != 0)
                return WindowText(reinterpret_cast<char16_t *>(lParam), int(wParam));
            return 0;
        case kMsgLoggedUnknown:
            netlog::Log(nmWindowUnknown, u"TQuorCommBase::WndProc(0x%08x) - UNKNOWN msg(%u)", this, msg);
            return 0;
        default:
            return 0;
        }
    } catch (const std::exception &e) {
        netlog::Log(nmWindowException, u"%S(0x%08x) - Exception(%s) occured!  msg(%u)", ClassName(), this, e.what(), msg);
    } catch (...) {
        netlog::Log(nmWindowException, u"%S(0x%08x) - UNKNOWN Exception occured!  msg(%u)", ClassName(), this, msg);
    }
    return 0;
}

int TQuorCommBase::WindowText(char16_t *buffer, int length)
{
    if (!buffer || length <= 0)
        return 0;
    const QString text = GetInfoText();
    const int copied = int(std::min<qsizetype>(text.size(), length - 1));
    std::memcpy(buffer, text.utf16(), std::size_t(copied) * sizeof(char16_t));
    buffer[copied] = 0;
    return int(std::min<qsizetype>(text.size(), length));
}

// ---- protocol ----

void TQuorCommBase::SetProtoHandler(TQuorProtocolBase *protocol)
{
    Quorinfo_ns::TQuorFI fi(u"TQuorCommBase::SetProtoHandler");
    if ((m_lastError == 2 || m_lastError == 5) && m_state.Active.Get()) {
        netlog::Log(nmWarning, u"QUORCOM::SetProtoHandler - Auto disable due to error - %s", GetInfoText());
        Disable();
    }
    TQuorProtocolBase *old = nullptr;
    {
        TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::SetProtoHandler"));
        old = m_protocol;
    }
    if (old) {
        old->Reset();
        old->SetSocket(nullptr);
    }
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::SetProtoHandler"));
    TQuorProtocolBase *next = protocol ? protocol : &m_rawProtocol;
    if (next != m_protocol) {
        m_protocol = next;
        if (next->DefaultLocalPort() != -1)
            m_localPort = std::uint16_t(next->DefaultLocalPort());
        if (next->DefaultRemotePort() != -1)
            m_remotePort = std::uint16_t(next->DefaultRemotePort());
        netlog::Log(nmDebug, u"TQuorCommBase::SetProtoHandler - protocol %s -> %s",
                    old ? old->GetName() : QStringLiteral("NONE"), next->GetName());
        // A device link is opened with the raw framing and gets its own framing once connected:
        // the options that shape a running stream follow the framing, or the link would keep the
        // raw framing's Nagle delay and hold every small frame back for the peer's delayed ack.
        if (m_stream && m_socket >= 0)
            ApplyStreamOptionsLocked();
    }
    next->SetSocket(this);
}

TQuorProtocolBase *TQuorCommBase::ProtoHandler()
{
    TBAutoLock lock(&m_sockLock, false, QUOR_LOCK_SITE("TQuorCommBase::ProtoHandler"));
    return m_protocol;
}

void TQuorCommBase::SetRemoteAddress(const QString &dotted)
{
    netlog::Log(nmDebug, u"%s(0x%08x) - New/Old(%s/%s)", u"TQuorCommBase::SetRemoteAddress", this, dotted,
                GetRemoteAddressText());
    std::uint32_t ip = 0;
    if (StrToIP(dotted, ip))
        m_remoteAddress = ip;
}

QString TQuorCommBase::GetRemoteAddressText() const
{
    return IPToStr(m_remoteAddress);
}

// ---- socket ----

bool TQuorCommBase::CreateSocket(int type, int protocol)
{
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, protocol);
    if (fd < 0) {
        ReportError(QStringLiteral("SocketCreate"), errno);
        return false;
    }
    {
        TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::CreateSocket"));
        m_stream = type == SOCK_STREAM;
        m_socket = fd;
        ++m_generation;
        m_wantWrite = false;
    }
    // A stream socket is watched only once its connect is under way: before that it reports a
    // hang-up at once.
    return m_stream || RegisterSocket();
}

bool TQuorCommBase::RegisterSocket()
{
    epoll_event ev{};
    // Streams are edge-triggered and drained per event (a framing may leave part of a frame
    // waiting); datagram sockets read one datagram per event, level-triggered.
    ev.events = EPOLLIN | EPOLLRDHUP | (m_stream ? EPOLLET : 0u) | (m_connectPending ? EPOLLOUT : 0u);
    ev.data.u64 = kTagSocketBase + m_generation;
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_socket, &ev) != 0) {
        ReportError(QStringLiteral("EventSelection"), errno);
        return false;
    }
    return true;
}

void TQuorCommBase::SetConnectPending(bool pending)
{
    m_connectPending = pending;
    Rearm();
}

void TQuorCommBase::Rearm()
{
    // Under the socket lock, so the descriptor cannot be closed (and reused) meanwhile.
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::Rearm"));
    const int fd = m_socket;
    if (fd < 0)
        return;
    epoll_event ev{};
    // While a waiting thread reads the socket, the event thread watches only for writing room
    // (and the hang-ups and errors that are always reported).
    const bool lent = m_lentGeneration != 0 && m_lentGeneration == m_generation;
    ev.events = (lent ? 0u : EPOLLIN | EPOLLRDHUP) | (m_stream ? EPOLLET : 0u)
        | (m_connectPending || m_wantWrite ? EPOLLOUT : 0u);
    ev.data.u64 = kTagSocketBase + m_generation;
    ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &ev);
}

namespace {

struct TSocketOption
{
    std::uint32_t code;
    int level;
    int name;
    const char *text;
};

// In the order the options are applied at an open.
constexpr TSocketOption kSocketOptions[] = {
    {kOptKeepAlive, SOL_SOCKET, SO_KEEPALIVE, "SetSocketOption_KeepAlive"},
    {kOptReuseAddr, SOL_SOCKET, SO_REUSEADDR, "SetSocketOption_ReUseAddr"},
    {kOptRcvBuf, SOL_SOCKET, SO_RCVBUF, "SetSocketOption_SO_RcvBuf"},
    {kOptSndBuf, SOL_SOCKET, SO_SNDBUF, "SetSocketOption_SO_SndBuf"},
    {kOptBroadcast, SOL_SOCKET, SO_BROADCAST, "SetSocketOption_SO_Broadcast"},
    {kOptTcpNoDelay, IPPROTO_TCP, TCP_NODELAY, "SetSocketOption_TCPNoDelay"},
    {kOptPktInfo, IPPROTO_IP, IP_PKTINFO, "SetSocketOption IP_PKTINFO"},
};

} // namespace

void TQuorCommBase::ApplyStreamOptionsLocked()
{
    for (const TSocketOption &o : kSocketOptions) {
        if (o.code != kOptKeepAlive && o.code != kOptTcpNoDelay)
            continue;
        const int v = int(m_protocol->GetSocketOption(o.code));
        if (::setsockopt(m_socket, o.level, o.name, &v, sizeof v) != 0)
            ReportError(QString::fromLatin1(o.text), errno);
    }
}

void TQuorCommBase::SetSocketOptions()
{
    for (const TSocketOption &o : kSocketOptions) {
        std::uint32_t value = 0;
        {
            TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::SetSocketOptions"));
            value = m_protocol ? m_protocol->GetSocketOption(o.code) : 0;
        }
        const int v = int(value);
        // The framings ask for the other platform's 32 KB buffers. Here any fixed size turns the
        // kernel's auto-tuning of a stream off, and a small one before connecting also turns window
        // scaling off: the receive window of a fast device collapses and the link stalls. Streams
        // keep the kernel's sizes; a datagram socket's size is only ever raised, never lowered.
        if (o.name == SO_RCVBUF || o.name == SO_SNDBUF) {
            if (m_stream)
                continue;
            int current = 0;
            socklen_t length = sizeof current;
            if (::getsockopt(m_socket, o.level, o.name, &current, &length) == 0 && v <= current)
                continue;
        }
        if (::setsockopt(m_socket, o.level, o.name, &v, sizeof v) != 0)
            ReportError(QString::fromLatin1(o.text), errno);
    }
}

bool TQuorCommBase::Close()
{
    m_state.Closing.Set(1);
    bool open = false;
    {
        // The event thread may close the socket at any time; the descriptor is used under the lock.
        TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::Close"));
        open = m_socket >= 0;
        if (open && ::shutdown(m_socket, SHUT_RDWR) != 0)
            ReportError(QStringLiteral("Shutdown"), errno);
    }
    if (open) {
        const std::int64_t start = netlog::TimeMs();
        // The event thread ends the wait when the close event arrives; it never waits for itself.
        // The rounds bound the wait also when the clock stands still.
        const bool own = CalledInComThread();
        for (int round = 0; !own && round <= kCloseWaitMs / 5 && m_state.Connected.Get() && m_state.Closing.Get()
             && netlog::TimeMs() - start < kCloseWaitMs;
             ++round)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Closed();
    return true;
}

void TQuorCommBase::Closed()
{
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::Closed"));
    const int fd = m_socket.exchange(-1);
    if (fd >= 0 && ::close(fd) != 0)
        ReportError(QStringLiteral("Close"), errno);
    m_connectPending = false;
    m_wantWrite = false;
    SignalLender(); // the waiting thread gives the socket back
    m_state.Connected.Set(0);
    m_state.Closing.Set(0);
    if (m_protocol) {
        m_protocol->ClearBuffer(TQuorProtocolBase::kSendQueue);
        m_protocol->ClearBuffer(TQuorProtocolBase::kReceiveQueue);
    }
}

bool TQuorCommBase::Send(const QByteArray &stream)
{
    return SendTo(stream, m_remoteAddress, m_remotePort);
}

bool TQuorCommBase::SendTo(const QByteArray &stream, std::uint32_t address, std::uint16_t port)
{
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::SendTo"));
    if (!m_protocol) {
        netlog::Log(nmError, u"%08x::QuorCommBase::SendTo - Got not protocol", this);
        return false;
    }
    TQuorNetBufferItem *item = m_protocol->AddItem(TQuorProtocolBase::kSendQueue);
    if (!item) {
        QString caller;
        QString eventThread;
        QuorDebug_GetStackDump(caller, 0, true);
        if (m_eventThread)
            QuorDebug_GetStackDump(eventThread, m_eventThread->Tid(), true);
        else
            eventThread = QStringLiteral("NO Socket thread!");
        netlog::Log(nmError, u"%08x::QuorCommBase::SendTo - Failed to add send-item to sendbuffer! Infos: %s\nCaller - %s\nSocket - %s",
                    this, GetInfoText(), caller, eventThread);
        return false;
    }
    const std::uint32_t marker = m_protocol->GetMarker();
    if (marker != 0) {
        const char bytes[4] = {char(marker & 0xFF), char((marker >> 8) & 0xFF), char((marker >> 16) & 0xFF),
                               char((marker >> 24) & 0xFF)};
        item->Frame.append(bytes, 4);
    }
    item->Frame.append(stream);
    item->SetPeer(address, port);
    // A stream that has nothing else to send takes the frame from this thread: one thread switch
    // less per block. Anything else (more queued, a full socket, an error) goes the event thread's way.
    if (m_stream && m_socket >= 0 && !m_wantWrite && !CalledInComThread() && m_protocol->SendLoneFrameNow(this))
        return true;
    SignalFd(m_writeFd);
    return true;
}

// ---- events ----

TQuorCommBase::TNetWait TQuorCommBase::WaitNetEvents()
{
    TNetWait result;
    epoll_event events[8];
    const int n = ::epoll_wait(m_epoll, events, 8, -1);
    for (int i = 0; i < n; ++i) {
        const std::uint64_t tag = events[i].data.u64;
        std::uint64_t counter = 0;
        if (tag == kTagWake) {
            [[maybe_unused]] const ssize_t r = ::read(m_wakeFd, &counter, sizeof counter);
            result.Wake = true;
        } else if (tag == kTagWrite) {
            [[maybe_unused]] const ssize_t r = ::read(m_writeFd, &counter, sizeof counter);
            result.Write = true;
        } else if (tag >= kTagSocketBase) {
            result.SocketEvents |= events[i].events;
            result.Generation = tag - kTagSocketBase;
        }
    }
    return result;
}

namespace {

// The events epoll reports for what poll saw on a socket.
std::uint32_t EpollEvents(short revents)
{
    return (revents & POLLIN ? std::uint32_t(EPOLLIN) : 0u) | (revents & POLLRDHUP ? std::uint32_t(EPOLLRDHUP) : 0u)
        | (revents & POLLHUP ? std::uint32_t(EPOLLHUP) : 0u) | (revents & POLLERR ? std::uint32_t(EPOLLERR) : 0u);
}

int Available(int fd)
{
    int n = 0;
    if (fd < 0 || ::ioctl(fd, FIONREAD, &n) != 0)
        return 0;
    return n;
}

template <typename Fn>
void Guarded(const char *expression, Fn &&fn)
{
    QuorGuardedCall(__FILE__, "QuorNetThread::Execute", __LINE__, expression, std::forward<Fn>(fn));
}

} // namespace

void TQuorCommBase::HandleSocketEvents(std::uint32_t events, std::uint64_t generation)
{
    // Held throughout, so the descriptor stays the one the events are about: the owner's threads
    // close sockets under this lock. The handlers below take it themselves as well.
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::HandleSocketEvents"));
    // Frames these events complete are handed on by this thread once the events are handled,
    // instead of waking the process thread: it would only wait for this lock, and the hand-off
    // costs two thread switches per frame. Order stays: the queue is taken in order, under the lock.
    m_processHere = true;
    m_processDue = false;
    try {
        HandleSocketEventsLocked(events, generation);
    } catch (...) {
        // The thread restarts; what was queued goes the process thread's way.
        m_processHere = false;
        if (std::exchange(m_processDue, false))
            m_processEvent->set();
        throw;
    }
    m_processHere = false;
    if (std::exchange(m_processDue, false))
        Guarded("FCommBase->DoOnProcess()", [&] { DoOnProcess(); });
    // A thread that reads the socket while waiting may wait for what was just handed on.
    SignalLender();
}

void TQuorCommBase::SignalLender()
{
    // Once per lending is enough, and the waiting thread itself handles events only after its wait.
    if (m_lentGeneration == 0 || m_lendSignalled || m_lentTo == std::this_thread::get_id())
        return;
    SignalFd(m_lendFd);
    m_lendSignalled = true;
}

void TQuorCommBase::ClearLendSignal()
{
    if (!std::exchange(m_lendSignalled, false))
        return;
    std::uint64_t counter = 0;
    [[maybe_unused]] const ssize_t r = ::read(m_lendFd, &counter, sizeof counter);
}

TQuorCommBase::TWaitRead TQuorCommBase::ReadOnWaitingThread(std::chrono::milliseconds timeout, const std::function<bool()> &arrived)
{
    const std::uint16_t self = CallingThread16();
    int fd = -1;
    std::uint64_t generation = 0;
    bool counted = false;
    // Under the socket lock: the event thread watches for bytes again and reports those left.
    auto giveBack = [&] {
        if (m_lentGeneration == generation) {
            m_lentGeneration = 0;
            if (m_socket == fd && m_generation == generation)
                Rearm();
        }
        if (counted)
            m_ownThreads.erase(self);
        ClearLendSignal();
    };
    {
        TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::ReadOnWaitingThread"));
        fd = m_socket;
        generation = m_generation;
        if (!m_stream || fd < 0 || m_lentGeneration != 0 || m_connectPending || m_wantWrite || !m_eventThread
            || !m_state.Active.Get() || !m_state.Connected.Get() || m_state.Closing.Get() || m_ownThreads.count(self)
            || !m_protocol || !m_protocol->IsBufferEmpty(TQuorProtocolBase::kReceiveQueue))
            return TWaitRead::NotLent;
        // Handlers that must not run on a socket's thread (disable, reopen) are deferred as there.
        counted = m_ownThreads.insert(self).second;
        // What has come already is handled at once: lending the socket for it would cost two
        // changes of the event thread's watch for nothing.
        pollfd now{fd, POLLIN | POLLRDHUP, 0};
        if (::poll(&now, 1, 0) > 0 && now.revents) {
            try {
                HandleSocketEvents(EpollEvents(now.revents), generation);
            } catch (...) {
                giveBack();
                throw;
            }
            giveBack();
            return TWaitRead::Woken;
        }
        ClearLendSignal();
        m_lentGeneration = generation;
        m_lentTo = std::this_thread::get_id();
        Rearm();
        if (arrived && arrived()) {
            giveBack();
            return TWaitRead::Woken;
        }
    }
    // The event thread may have been woken for bytes before the socket was lent: it then hands
    // them on and wakes this wait through the lend signal.
    pollfd p[2] = {{fd, POLLIN | POLLRDHUP, 0}, {m_lendFd, POLLIN, 0}};
    const auto ms = std::clamp<std::int64_t>(timeout.count(), 0, 1 << 30);
    // A local peer answers within a turn: looked for first, and the thread sleeps only then.
    int n = ms > 0 ? platform::PollSpin::poll(p, 2) : 0;
    if (n == 0)
        while ((n = ::poll(p, 2, int(ms))) < 0 && errno == EINTR) {
        }
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::ReadOnWaitingThread"));
    try {
        if (n > 0 && p[0].revents && m_socket == fd && m_generation == generation)
            HandleSocketEvents(EpollEvents(p[0].revents), generation); // what the event thread would have been given
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
    return n > 0 ? TWaitRead::Woken : TWaitRead::TimedOut;
}

void TQuorCommBase::HandleSocketEventsLocked(std::uint32_t events, std::uint64_t generation)
{
    const int fd = m_socket;
    if (fd < 0 || generation != m_generation)
        return; // an event of a socket closed meanwhile
    if (m_connectPending) {
        if (!(events & (EPOLLOUT | EPOLLERR | EPOLLHUP)))
            return;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        m_connectPending = false;
        if (error != 0) {
            // The failed socket stays open until the owner closes it; it reports nothing more.
            ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
            Guarded("FCommBase->DoOnConnectFailed(NetworkEvents.iErrorCode[FD_CONNECT_BIT])",
                    [&] { DoOnConnectFailed(error); });
            return;
        }
        Rearm();
        netlog::Log(nmInfo, u"0x%08x::QuorNetThread::Execute - FD_CONNECT", this);
        Guarded("FCommBase->DoOnConnect()", [&] { DoOnConnect(); });
    }
    if (!m_stream) {
        if (events & (EPOLLIN | EPOLLERR))
            Guarded("FCommBase->DoOnCanRead()", [&] { DoOnCanRead(); });
    } else {
        const bool hangUp = events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR);
        // A framing that tells what it took and left spares two system calls per read.
        // (The framing changes only under this lock, which this thread holds.)
        TQuorProtocolBase *const framing = m_protocol;
        const bool tells = framing && framing->TellsReceiveLook();
        int before = tells ? 0 : Available(fd);
        bool progress = false;
        if (events & EPOLLIN) {
            // Drained here, as the edge is not reported again for bytes already waiting.
            for (int round = 0; round < 4096 && m_socket == fd; ++round) {
                Guarded("FCommBase->DoOnCanRead()", [&] { DoOnCanRead(); });
                if (tells) {
                    const TQuorProtocolBase::TReceiveLook look = framing->LastReceiveLook();
                    progress = progress || look.Taken > 0;
                    if (look.Left == 0 || look.Taken == 0)
                        break;
                    continue;
                }
                const int after = Available(fd);
                if (after < before)
                    progress = true;
                if (after == 0 || after >= before)
                    break;
                before = after;
            }
        }
        if (hangUp && m_socket == fd) {
            const int left = Available(fd);
            if (left == 0 || !progress) {
                int error = 0;
                socklen_t length = sizeof error;
                if ((events & EPOLLERR) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error)
                    netlog::Log(nmError, u"QuorNetThread: %s Message: %s", u"FD_CLOSE", netlog::SystemErrorText(error));
                netlog::Log(nmInfo, u"0x%08x::QuorNetThread::Execute - FD_CLOSE", this);
                Guarded("FCommBase->DoOnDisconnect()", [&] { DoOnDisconnect(); });
                return;
            }
        }
    }
    if ((events & EPOLLOUT) && m_wantWrite && m_socket == fd) {
        m_wantWrite = false;
        Rearm();
        netlog::Log(nmInfo, u"0x%08x::QuorNetThread::Execute - FD_WRITE", this);
        Guarded("FCommBase->DoOnCanWrite()", [&] { DoOnCanWrite(); });
    }
}

bool TQuorCommBase::WaitProcessEvent()
{
    return m_processEvent->wait(platform::kInfinite);
}

void TQuorCommBase::DoOnAcceptFailed(int code)
{
    ReportError(QStringLiteral("FD_ACCEPT"), code);
}

void TQuorCommBase::DoOnConnect()
{
    {
        TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::DoOnConnect"));
        if (m_protocol)
            m_protocol->ClearBuffer(TQuorProtocolBase::kReceiveQueue);
    }
    m_state.Connected.Set(1);
    m_state.Connecting.Set(0);
    netlog::Log(nmInfo, u"0x%08x::DoOnConnect - Connected - protocol(0x%08x) info(%s)", this, m_protocol, GetInfoText());
}

void TQuorCommBase::DoOnConnectFailed(int code)
{
    m_lastError = code;
    m_state.Connecting.Set(0);
    m_state.Connected.Set(0);
    netlog::Log(nmError, u"0x%08x::DoOnConnectFailed - protocol(0x%08x) info(%s)", this, m_protocol, GetInfoText());
    ReportError(QStringLiteral("FD_CONNECT"), code);
}

void TQuorCommBase::DoOnDisconnect()
{
    m_state.Connected.Set(0);
    m_state.Closing.Set(0);
    netlog::Log(nmInfo, u"0x%08x::DoOnDisconnected - protocol(0x%08x) info(%s)", this, m_protocol, GetInfoText());
    Closed();
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::DoOnDisconnect"));
    if (m_protocol)
        m_protocol->DoOnClose();
}

void TQuorCommBase::DoOnCanRead()
{
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::DoOnCanRead"));
    if (m_protocol)
        m_protocol->Receive(this);
}

void TQuorCommBase::TriggerProcess()
{
    // m_processHere is set and read under the socket lock, which every caller holds.
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::TriggerProcess"));
    if (m_processHere)
        m_processDue = true;
    else
        m_processEvent->set();
}

void TQuorCommBase::DoOnCanWrite()
{
    SignalFd(m_writeFd);
    netlog::Log(nmInfo, u"0x%08x::DoOnCanWrite - protocol(0x%08x)", this, m_protocol);
}

void TQuorCommBase::DoOnWrite()
{
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::DoOnWrite"));
    if (!m_protocol || m_socket < 0)
        return;
    const int result = m_protocol->DoSend(this);
    switch (result) {
    case 0:
    case 1:
    case 2:
        // One signal hands over a bounded number of frames; the rest follow with the next one,
        // which is given here so that nothing waits for an unrelated send.
        if (!m_protocol->IsBufferEmpty(TQuorProtocolBase::kSendQueue))
            SignalFd(m_writeFd);
        break;
    case kSendFailed:
        netlog::Log(nmError, u"0x%08x::DoOnWrite - %s::DoSend failed", this, m_protocol->GetName());
        break;
    case kSendBlocked:
        // The socket cannot take more now: the write-ready event signals the next round.
        netlog::Log(nmInfo, u"0x%08x::DoOnWrite - %s::DoSend Blocked: Waiting for APC completion", this,
                    m_protocol->GetName());
        m_wantWrite = true;
        Rearm();
        break;
    default:
        netlog::Log(nmError, u"0x%08x::DoOnWrite - %s::DoSend unknown state code %d", this, m_protocol->GetName(), result);
        break;
    }
}

void TQuorCommBase::DoOnProcess()
{
    if (!m_state.Active.Get()) {
        netlog::Log(nmDebug, u"%s(0x%08x) - COM NOT active! Proto(%s) Infos(%s)", ClassName(), this,
                    m_protocol ? m_protocol->GetName() : QString(), GetInfoText());
        return;
    }
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::DoOnProcess"));
    if (!m_protocol)
        return;
    // Bounded by the queue limit so a steady stream cannot keep the thread here for ever.
    for (int i = 0; i < TQuorProtocolBase::kQueueLimit; ++i) {
        std::unique_ptr<TQuorNetBufferItem> item = m_protocol->GetBufferItem(TQuorProtocolBase::kReceiveQueue);
        if (!item)
            return;
        if (m_state.Active.Get())
            m_protocol->ProcessReceived(item.get());
        else
            netlog::Log(nmWarning, u"%s(0x%08x) - COM NOT active After GetBufferItem! Proto(%s) Infos(%s)", ClassName(),
                        this, m_protocol->GetName(), GetInfoText());
    }
    if (!m_protocol->IsBufferEmpty(TQuorProtocolBase::kReceiveQueue))
        TriggerProcess();
}

void TQuorCommBase::DoOnError(int code)
{
    m_lastError = code;
    TBAutoLock lock(&m_sockLock, true, QUOR_LOCK_SITE("TQuorCommBase::DoOnError"));
    netlog::Log(nmError, u"%s - Err(%i)", GetInfoText(), code);
    switch (code) {
    case 1:
        netlog::Log(nmError, u"%S: Access violation in SubThreads. Restarting.", ClassName());
        PostChecked(kMsgInitSocketThread, "TQuorCommBase::DoOnError");
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        if (m_protocol)
            m_protocol->SendFailure();
        break;
    case 6:
        break;
    default:
        netlog::Log(nmError, u"%S: Unhandled error, code(%i).", ClassName(), code);
        break;
    }
}

bool TQuorCommBase::IsBoundAddressValid()
{
    if (m_remoteAddress == 0xFFFFFFFFu)
        return true;
    m_bindManager.Enum();
    TBindAddr b;
    return m_bindManager.FindByIP(m_localAddress, b) && b.GetBroadcast() == m_remoteAddress;
}

std::uint32_t TQuorCommBase::GetIPOfIndex(std::uint32_t index)
{
    m_bindManager.Enum();
    TBindAddr b;
    return m_bindManager.FindByIndex(index, b) ? b.IP : 0;
}

QString TQuorCommBase::GetInfoText()
{
    TBAutoLock lock(&m_sockLock, false, QUOR_LOCK_SITE("TQuorCommBase::GetInfoText"));
    TQuorProtocolBase *p = m_protocol;
    return platform::WideFormat::sprintf(
        u"%S(0x%08x), States-ON(%s) %s(0x%08x)-port(%hu) pending-send-count(%u) last-send-time(%s) %sIP-remote(%s) in-shutdown(%s) lasterror(%i) socket-valid(%s)",
        ClassName(), this, m_state.SetBitNames(), p ? p->GetName() : QString(), p, m_remotePort.load(),
        p ? p->GetPendingSendCount() : 0u, NetTimeText(p ? p->LastSendWallMs() : 0), p ? p->ReceiveInfo() : QString(),
        GetRemoteAddressText(), YesNo(m_inShutdown), int(m_lastError), YesNo(m_socket >= 0));
}

std::uint32_t TQuorCommBase::WaitConnecting(std::uint32_t timeout)
{
    std::uint32_t rounds = 0;
    const std::int64_t start = netlog::TimeMs();
    // The rounds bound the wait also when the clock stands still.
    while (m_state.Connecting.Get() && netlog::TimeMs() - start < std::int64_t(timeout) && rounds <= timeout / 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++rounds;
    }
    return rounds;
}

} // namespace Quornetlib_ns
