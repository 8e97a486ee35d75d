#include "RpcServer.h"

#include "HResult.h"
#include "PollSpin.h"
#include "RpcEndpoint.h"
#include "RpcWorkerPool.h"
#include "ThreadName.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <poll.h>
#include <set>
#include <utility>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

struct RpcServer::Connection
{
    int fd = -1;
    RpcPeer peer;
    std::mutex writeMutex;
    std::set<std::uint32_t> objects; // guarded by the server's m_mutex
    bool finished = false;           // guarded by the server's m_mutex
    std::thread reader;

    // Calls read from this connection and not yet answered; the reader waits while there are too many.
    std::mutex flowMutex;
    std::condition_variable flow;
    int inFlight = 0;            // guarded by flowMutex
    std::size_t inFlightBytes = 0; // guarded by flowMutex
    // Calls read and not yet answered: a reply being written counts in inFlight only, so that the
    // client's next call, which can come once the reply is read, never waits for that write to end.
    int unanswered = 0; // guarded by flowMutex
    bool closing = false;        // guarded by flowMutex
    // The reader runs a call itself; once the call has run a while the socket is watched and a
    // worker reads what comes.
    bool readerBusy = false;    // guarded by flowMutex
    bool helperReading = false; // guarded by flowMutex
    bool watched = false;       // guarded by flowMutex: the socket is in the watch list
    std::uint64_t callsOnReader = 0; // guarded by flowMutex
    bool alarmSet = false; // the reader's own: its call counts in the server's alarm
    // The reader's own: the last call came while the reader looked for it, so the client takes
    // quick turns and the next one is looked for too; one that calls now and then is waited for
    // asleep.
    bool quickTurns = true;
    // What the watcher saw at its last look (its thread only).
    std::uint64_t seenCalls = 0;
    bool seenBusy = false;
    std::atomic<bool> readerDone{false}; // its thread may be joined
    // Read and not yet taken: only by whoever reads for the connection (its reader, or a worker
    // while helperReading), handed over under flowMutex.
    std::vector<char> received;

    ~Connection()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

RpcServer::RpcServer(const QString &name) : RpcServer(name, Options()) {}

RpcServer::RpcServer(const QString &name, Options options) : m_name(name), m_options(options) {}

RpcServer::~RpcServer()
{
    stop();
}

void RpcServer::registerClass(const QUuid &classId, Factory factory)
{
    m_factories[classId] = std::move(factory);
}

std::uint32_t RpcServer::createLocal(const QUuid &classId, const RpcPeer &peer, std::shared_ptr<IRpcObject> &object)
{
    object.reset();
    const auto factory = m_factories.find(classId);
    if (factory == m_factories.end())
        return 0;
    std::shared_ptr<IRpcObject> made;
    try {
        made = factory->second(peer);
    } catch (...) {
    }
    if (!made)
        return 0;
    std::uint32_t id = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return 0;
        id = m_nextObject++;
        if (m_nextObject == 0)
            m_nextObject = 1;
        m_objects[id] = made;
    }
    object = std::move(made);
    return id;
}

void RpcServer::releaseLocal(std::uint32_t id)
{
    std::shared_ptr<IRpcObject> object;
    bool last = false;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(id);
        if (it == m_objects.end())
            return;
        object = std::move(it->second);
        m_objects.erase(it);
        last = m_objects.empty();
    }
    object.reset(); // destroyed here unless its caller still holds it
    if (last && !m_stopping && m_lastReleased)
        m_lastReleased();
}

void RpcServer::setControlHandler(ControlHandler handler)
{
    m_control = std::move(handler);
}

void RpcServer::setLastReleased(std::function<void()> callback)
{
    m_lastReleased = std::move(callback);
}

RpcServer::StartResult RpcServer::start()
{
    if (m_listenFd >= 0)
        return StartResult::Listening;
    const QString path = RpcEndpoint::socketPath(m_name);
    if (path.isEmpty())
        return StartResult::NoFolder;
    const QByteArray native = QFile::encodeName(path);

    const int probe = RpcEndpoint::connectTo(path);
    if (probe >= 0) {
        ::close(probe);
        return StartResult::AlreadyServed;
    }
    // Nobody answers: a socket file left by a server that died may be replaced, nothing else.
    struct stat st{};
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || ::unlink(native.constData()) != 0)
            return StartResult::SocketError;
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return StartResult::SocketError;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, native.constData(), std::size_t(native.size()));
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        const bool inUse = errno == EADDRINUSE;
        ::close(fd);
        return inUse ? StartResult::AlreadyServed : StartResult::SocketError;
    }
    ::chmod(native.constData(), 0600);
    if (::listen(fd, 64) != 0) {
        ::close(fd);
        ::unlink(native.constData());
        return StartResult::SocketError;
    }
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        ::close(fd);
        ::unlink(native.constData());
        return StartResult::SocketError;
    }
    m_listenFd = fd;
    m_path = path;
    m_stopping = false;
    if (m_options.maxConnections > 0) {
        m_maxConnections = m_options.maxConnections;
    } else {
        // Half the descriptors at most: the rest stay for the devices, the datagram socket and files.
        rlimit limit{};
        const rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
        m_maxConnections = int(std::clamp<rlim_t>(soft / 2, 1, 512));
    }
    m_watchFd = ::epoll_create1(EPOLL_CLOEXEC);
    m_alarmFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = 0; // connection ids start at 1
    epoll_event alarm{};
    alarm.events = EPOLLIN;
    alarm.data.u64 = kAlarmTag;
    if (m_watchFd < 0 || m_alarmFd < 0 || ::epoll_ctl(m_watchFd, EPOLL_CTL_ADD, m_wakeFd, &wake) != 0
        || ::epoll_ctl(m_watchFd, EPOLL_CTL_ADD, m_alarmFd, &alarm) != 0) {
        for (int open : {m_watchFd, m_alarmFd})
            if (open >= 0)
                ::close(open);
        ::close(m_wakeFd);
        ::close(fd);
        ::unlink(native.constData());
        m_watchFd = m_alarmFd = m_wakeFd = m_listenFd = -1;
        return StartResult::SocketError;
    }
    m_alarmCalls = 0;
    m_watchParked = false;
    m_pool = std::make_unique<RpcWorkerPool>(m_options.maxWorkers);
    m_acceptThread = std::thread([this] { acceptLoop(); });
    m_watchThread = std::thread([this] { watchLoop(); });
    return StartResult::Listening;
}

void RpcServer::stop()
{
    if (m_listenFd < 0)
        return;
    m_stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto w = ::write(m_wakeFd, &one, sizeof(one));
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    if (m_watchThread.joinable())
        m_watchThread.join();
    ::close(m_listenFd);
    ::close(m_wakeFd);
    m_listenFd = m_wakeFd = -1;
    ::unlink(QFile::encodeName(m_path).constData());

    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard lock(m_mutex);
        connections = m_connections;
    }
    for (const auto &c : connections)
        cutOff(*c);
    for (const auto &c : connections)
        if (c->reader.joinable())
            c->reader.join();
    m_pool->stop(); // calls in progress end here
    ::close(m_watchFd); // readers and workers are done with it
    ::close(m_alarmFd);
    m_watchFd = m_alarmFd = -1;

    std::map<std::uint32_t, std::shared_ptr<IRpcObject>> objects;
    {
        std::lock_guard lock(m_mutex);
        objects.swap(m_objects);
        m_connections.clear();
    }
    objects.clear(); // outside the lock: destructors may call anywhere
    m_pool.reset();
}

std::size_t RpcServer::objectCount()
{
    std::lock_guard lock(m_mutex);
    return m_objects.size();
}

std::size_t RpcServer::connectionCount()
{
    std::lock_guard lock(m_mutex);
    std::size_t n = 0;
    for (const auto &c : m_connections)
        n += c->finished ? 0 : 1;
    return n;
}

void RpcServer::acceptLoop()
{
    ThreadName::set(QStringLiteral("QUOR_RPC_ACCEPT"));
    const int allowed = m_options.allowedUid >= 0 ? m_options.allowedUid : int(::getuid());
    const timeval sendTimeout{time_t(m_options.writeTimeout.count() / 1000),
                              suseconds_t(m_options.writeTimeout.count() % 1000 * 1000)};
    for (;;) {
        // The descriptors of ended connections come back before another one is asked for.
        reapFinished();
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents || m_stopping)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors or memory: the caller stays queued; ask again after a pause
                // instead of spinning on a socket that stays readable.
                pollfd wake{m_wakeFd, POLLIN, 0};
                ::poll(&wake, 1, 100);
            }
            continue;
        }
        // Only the allowed user is served; anybody else is cut off before a byte is read.
        if (RpcEndpoint::peerUid(fd) != allowed || connectionCount() >= std::size_t(m_maxConnections)) {
            ::close(fd);
            continue;
        }
        if (m_options.writeTimeout.count() > 0)
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof(sendTimeout));
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        connection->peer.uid = RpcEndpoint::peerUid(fd);
        connection->peer.pid = RpcEndpoint::peerPid(fd);
        std::lock_guard lock(m_mutex);
        connection->peer.connection = m_nextConnection++;
        m_connections.push_back(connection);
        connection->reader = std::thread([this, connection] { readLoop(connection); });
    }
}

void RpcServer::reapFinished()
{
    std::vector<std::shared_ptr<Connection>> done;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if ((*it)->finished && (*it)->readerDone) {
                done.push_back(*it);
                it = m_connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto &c : done)
        if (c->reader.joinable())
            c->reader.join();
}

bool RpcServer::receive(Connection &connection, std::size_t size)
{
    std::vector<char> &buffer = connection.received;
    while (buffer.size() < size) {
        const std::size_t have = buffer.size();
        const std::size_t room = std::max(size - have, kReadChunk);
        buffer.resize(have + room);
        ssize_t n;
        while ((n = ::recv(connection.fd, buffer.data() + have, room, 0)) < 0 && errno == EINTR) {
        }
        buffer.resize(have + std::size_t(std::max<ssize_t>(n, 0)));
        if (n <= 0)
            return false;
    }
    return true;
}

bool RpcServer::readCall(Connection &connection, RpcFrame &frame, std::size_t &bytes)
{
    if (!receive(connection, RpcFrame::kHeaderSize))
        return false;
    const auto header = RpcFrame::decodeHeader(connection.received.data());
    if (!header || header->kind == RpcFrame::Kind::Reply)
        return false; // not our protocol: end the connection rather than guess
    // Too many calls of this client wait: its socket is not read until some are answered (one
    // call of any size always goes).
    const int maxCalls = std::max(1, m_options.maxCallsInFlight);
    {
        std::unique_lock lock(connection.flowMutex);
        connection.flow.wait(lock, [&] {
            return connection.closing
                || (connection.inFlight < maxCalls
                    && (connection.inFlight == 0
                        || connection.inFlightBytes + header->bodyLength <= RpcFrame::kMaxBody));
        });
        if (connection.closing)
            return false;
    }
    // What came with the header goes first; the rest of a large body is read into it directly.
    std::vector<char> &buffer = connection.received;
    const std::size_t length = header->bodyLength;
    const std::size_t buffered = std::min(buffer.size() - RpcFrame::kHeaderSize, length);
    QByteArray body(qsizetype(length), Qt::Uninitialized);
    if (buffered)
        std::memcpy(body.data(), buffer.data() + RpcFrame::kHeaderSize, buffered);
    buffer.erase(buffer.begin(), buffer.begin() + std::ptrdiff_t(RpcFrame::kHeaderSize + buffered));
    if (buffered < length && !RpcEndpoint::readAll(connection.fd, body.data() + buffered, length - buffered))
        return false;
    if (buffer.empty() && buffer.capacity() > 4 * kReadChunk)
        std::vector<char>().swap(buffer); // a large call's room goes with it
    auto decoded = RpcFrame::decodeBody(*header, body);
    if (!decoded)
        return false;
    frame = std::move(*decoded);
    bytes = length;
    return true;
}

void RpcServer::readLoop(std::shared_ptr<Connection> connection)
{
    ThreadName::set(QStringLiteral("QUOR_RPC_READER"));
    Connection &c = *connection;
    for (;;) {
        {
            // A worker that reads for this connection finishes its frame first.
            std::unique_lock lock(c.flowMutex);
            c.flow.wait(lock, [&] { return c.closing || !c.helperReading; });
            if (c.closing)
                break;
        }
        // Waiting in poll rather than in the read: a reader asleep in a read of a local socket is
        // woken each time the client takes a reply (the socket has room again), for nothing.
        // Bytes read already are no news to the socket. A call that comes within a turn is read
        // as it is looked for; what the look found at the end of the stream the read finds again.
        if (c.received.empty()) {
            const auto waitStart = std::chrono::steady_clock::now();
            c.received.resize(kReadChunk);
            const ssize_t n = PollSpin::receive(c.fd, c.received.data(), kReadChunk,
                                                c.quickTurns ? PollSpin::kTurn : std::chrono::microseconds(0));
            c.received.resize(std::size_t(std::max<ssize_t>(n, 0)));
            pollfd ready{c.fd, POLLIN, 0};
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
                }
            c.quickTurns = std::chrono::steady_clock::now() - waitStart <= PollSpin::kTurn;
        }
        RpcFrame frame;
        std::size_t bytes = 0;
        if (!readCall(c, frame, bytes))
            break;
        bool here;
        {
            std::lock_guard lock(c.flowMutex);
            // With no other call of this client in flight the call runs here: handing it to a
            // worker costs two thread switches. Once it has run a while, the watcher watches the
            // socket, and a frame that comes then has a worker read and run it, so a call that
            // waits keeps nobody else waiting. Most calls end long before: they cost no system
            // call for the watching.
            // A call read with the start of the next one goes to a worker as well: the watch of
            // the socket would not see the bytes read already.
            here = c.unanswered == 0 && !c.helperReading && c.received.empty();
            ++c.inFlight;
            ++c.unanswered;
            c.inFlightBytes += bytes;
            c.readerBusy = here;
            if (here)
                ++c.callsOnReader;
        }
        // After the mark: a watcher that parks after this looks at it, one that parked before
        // has the connection's alarm ring for it if the call runs a tick (the connection's lock
        // orders the two).
        if (here && m_watchParked.load()) {
            setAlarm(true);
            c.alarmSet = true;
        }
        if (!here) {
            m_pool->post([this, connection, bytes, f = std::move(frame)]() mutable {
                Answered answered = answeredOnWorker(connection);
                handle(connection, std::move(f), &answered);
                if (answered)
                    answered(); // no reply was due
                callDone(*connection, bytes);
            });
            continue;
        }
        // Done with before the reply goes: the client's next call then finds this reader free.
        // (A worker's call counts until its reply is written: that bounds the workers a client
        // that takes no replies can hold in their writes; this reader writes alone.)
        Answered answered = [&] {
            {
                std::lock_guard lock(c.flowMutex);
                c.readerBusy = false;
                --c.unanswered;
                unwatchLocked(c);
            }
            if (std::exchange(c.alarmSet, false))
                setAlarm(false);
            callDone(c, bytes);
        };
        handle(connection, std::move(frame), &answered);
        if (answered)
            answered(); // no reply was due
    }
    {
        std::lock_guard lock(c.flowMutex);
        unwatchLocked(c);
    }
    cutOff(c);
    releaseObjects(c);
    c.readerDone = true;
}

void RpcServer::setAlarm(bool callBegins)
{
    std::lock_guard lock(m_alarmMutex);
    // The first call to begin sets it; the last to end clears it.
    if (callBegins ? m_alarmCalls++ != 0 : --m_alarmCalls != 0)
        return;
    const itimerspec tick{{0, 0}, {0, std::chrono::nanoseconds(kWatchTick).count()}};
    const itimerspec off{};
    ::timerfd_settime(m_alarmFd, 0, callBegins ? &tick : &off, nullptr);
}

bool RpcServer::watch(Connection &connection, int operation)
{
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    ev.data.u64 = connection.peer.connection;
    return ::epoll_ctl(m_watchFd, operation, connection.fd, &ev) == 0;
}

void RpcServer::unwatchLocked(Connection &connection)
{
    if (std::exchange(connection.watched, false))
        ::epoll_ctl(m_watchFd, EPOLL_CTL_DEL, connection.fd, nullptr);
}

bool RpcServer::lookAtReaders()
{
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard lock(m_mutex);
        connections = m_connections;
    }
    bool active = false;
    for (const auto &connection : connections) {
        Connection &c = *connection;
        std::lock_guard lock(c.flowMutex);
        // A client that calls now and then (a poll every few ticks) is no reason to keep looking:
        // its calls are short, and its alarm rings should one run long.
        active = active || c.readerBusy || c.callsOnReader - c.seenCalls > 1;
        // Busy with the call it had at the last look: that call has run a tick at least.
        if (c.readerBusy && c.seenBusy && c.callsOnReader == c.seenCalls && !c.watched && !c.closing)
            c.watched = watch(c, EPOLL_CTL_ADD);
        c.seenBusy = c.readerBusy;
        c.seenCalls = c.callsOnReader;
    }
    return active;
}

void RpcServer::watchLoop()
{
    ThreadName::set(QStringLiteral("QUOR_RPC_WATCH"));
    epoll_event events[16];
    using Clock = std::chrono::steady_clock;
    auto lastLook = Clock::now();
    int idleLooks = 0;
    for (;;) {
        const bool parked = m_watchParked.load();
        const int n = ::epoll_wait(m_watchFd, events, 16, parked ? -1 : int(kWatchTick.count()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || m_stopping)
            return;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t id = events[i].data.u64;
            if (id == 0)
                return; // stop
            if (id == kAlarmTag) {
                // A call has run a tick while the watcher slept: the readers busy now are watched
                // at once (two looks: each finds them busy with the same call), and the watcher
                // looks each tick again.
                std::uint64_t count = 0;
                [[maybe_unused]] auto r = ::read(m_alarmFd, &count, sizeof(count));
                m_watchParked = false;
                lookAtReaders();
                lookAtReaders();
                idleLooks = 0;
                lastLook = Clock::now();
                continue;
            }
            std::shared_ptr<Connection> connection;
            {
                std::lock_guard lock(m_mutex);
                for (const auto &c : m_connections)
                    if (c->peer.connection == id)
                        connection = c;
            }
            if (connection)
                m_pool->post([this, connection] { helpRead(connection); });
        }
        const auto now = Clock::now();
        if (now - lastLook < kWatchTick)
            continue;
        lastLook = now;
        if (lookAtReaders()) {
            idleLooks = 0;
        } else if (++idleLooks >= kIdleLooksBeforeParking) {
            // Nobody called for a while: sleep until a reader takes a call. A reader that took
            // one before it could see the mark is found by the look after it.
            m_watchParked = true;
            if (lookAtReaders()) {
                m_watchParked = false;
                idleLooks = 0;
            }
        }
    }
}

void RpcServer::helpRead(const std::shared_ptr<Connection> &connection)
{
    Connection &c = *connection;
    {
        std::lock_guard lock(c.flowMutex);
        // The reader may have finished its call meanwhile and reads again itself.
        if (c.closing || !c.readerBusy || c.helperReading)
            return;
        c.helperReading = true;
    }
    // Only what has come is read: a stale wake-up must not leave a worker waiting in a read.
    pollfd ready{c.fd, POLLIN, 0};
    if (c.received.empty() && ::poll(&ready, 1, 0) == 0) {
        std::lock_guard lock(c.flowMutex);
        c.helperReading = false;
        if (c.readerBusy && c.watched)
            watch(c, EPOLL_CTL_MOD);
        c.flow.notify_all();
        return;
    }
    RpcFrame frame;
    std::size_t bytes = 0;
    const bool got = readCall(c, frame, bytes);
    // The start of a next call came with this one: the socket's watch would not report it.
    const bool more = got && !c.received.empty();
    {
        std::lock_guard lock(c.flowMutex);
        c.helperReading = false;
        if (got) {
            ++c.inFlight;
            ++c.unanswered;
            c.inFlightBytes += bytes;
            // Still busy: the next frame is watched for again (at once reported if it is there).
            if (c.readerBusy && c.watched)
                watch(c, EPOLL_CTL_MOD);
        }
        c.flow.notify_all();
    }
    if (!got) {
        // The connection ends now, as when its reader sees the end; the reader's call still runs.
        cutOff(c);
        releaseObjects(c);
        return;
    }
    if (more)
        m_pool->post([this, connection] { helpRead(connection); });
    Answered answered = answeredOnWorker(connection);
    handle(connection, std::move(frame), &answered);
    if (answered)
        answered(); // no reply was due
    callDone(c, bytes);
}

RpcServer::Answered RpcServer::answeredOnWorker(const std::shared_ptr<Connection> &connection)
{
    return [connection] {
        std::lock_guard lock(connection->flowMutex);
        --connection->unanswered;
    };
}

void RpcServer::callDone(Connection &connection, std::size_t bytes)
{
    std::lock_guard lock(connection.flowMutex);
    --connection.inFlight;
    connection.inFlightBytes -= bytes;
    connection.flow.notify_all();
}

void RpcServer::cutOff(Connection &connection)
{
    ::shutdown(connection.fd, SHUT_RDWR);
    std::lock_guard lock(connection.flowMutex);
    connection.closing = true;
    connection.flow.notify_all();
}

void RpcServer::releaseObjects(Connection &connection)
{
    std::vector<std::shared_ptr<IRpcObject>> gone;
    bool last = false;
    {
        std::lock_guard lock(m_mutex);
        connection.finished = true;
        for (std::uint32_t id : connection.objects) {
            auto it = m_objects.find(id);
            if (it != m_objects.end()) {
                gone.push_back(std::move(it->second));
                m_objects.erase(it);
            }
        }
        last = !connection.objects.empty() && m_objects.empty();
        connection.objects.clear();
    }
    gone.clear();
    if (last && !m_stopping && m_lastReleased)
        m_lastReleased();
}

void RpcServer::reply(Connection &connection, Answered *answered, std::uint32_t callId, std::int32_t hr,
                      RpcArgs outputs)
{
    if (answered && *answered)
        std::exchange(*answered, nullptr)();
    RpcFrame f;
    f.kind = RpcFrame::Kind::Reply;
    f.callId = callId;
    f.hr = hr;
    f.values = std::move(outputs);
    const QByteArray bytes = f.encode();
    std::lock_guard lock(connection.writeMutex);
    // A client that takes no replies within the write time-out is cut off: otherwise it holds
    // the workers in their sends and its answers pile up.
    if (!RpcEndpoint::writeAll(connection.fd, bytes.constData(), std::size_t(bytes.size())))
        cutOff(connection);
}

void RpcServer::handle(const std::shared_ptr<Connection> &connection, RpcFrame frame, Answered *answered)
{
    Connection &c = *connection;
    switch (frame.kind) {
    case RpcFrame::Kind::Create: {
        auto factory = m_factories.find(frame.classId);
        if (factory == m_factories.end()) {
            reply(c, answered, frame.callId, hresult::REGDB_E_CLASSNOTREG);
            return;
        }
        std::shared_ptr<IRpcObject> object;
        try {
            object = factory->second(c.peer);
        } catch (...) {
        }
        if (!object) {
            reply(c, answered, frame.callId, hresult::E_FAIL);
            return;
        }
        std::uint32_t id = 0;
        {
            std::lock_guard lock(m_mutex);
            if (!c.finished && !m_stopping) {
                id = m_nextObject++;
                if (m_nextObject == 0)
                    m_nextObject = 1;
                m_objects[id] = object;
                c.objects.insert(id);
            }
        }
        if (id == 0) {
            object.reset(); // its client is gone: nobody could release it
            return;
        }
        reply(c, answered, frame.callId, hresult::S_OK, {RpcValue::ui4(id)});
        return;
    }
    case RpcFrame::Kind::Release: {
        std::shared_ptr<IRpcObject> object;
        bool last = false;
        {
            std::lock_guard lock(m_mutex);
            // A client may release only its own objects.
            if (c.objects.erase(frame.object)) {
                auto it = m_objects.find(frame.object);
                if (it != m_objects.end()) {
                    object = std::move(it->second);
                    m_objects.erase(it);
                }
                last = m_objects.empty();
            }
        }
        if (!object) {
            reply(c, answered, frame.callId, hresult::RPC_E_INVALID_OBJECT);
            return;
        }
        object.reset(); // destroyed here unless a call on it still runs
        reply(c, answered, frame.callId, hresult::S_OK);
        if (last && !m_stopping && m_lastReleased)
            m_lastReleased();
        return;
    }
    case RpcFrame::Kind::Call: {
        std::shared_ptr<IRpcObject> object = ownObject(c, frame.object);
        if (!object) {
            reply(c, answered, frame.callId, hresult::RPC_E_INVALID_OBJECT);
            return;
        }
        RpcArgs out;
        std::int32_t hr;
        try {
            hr = object->Invoke(c.peer, frame.dispId, frame.values, out);
        } catch (...) {
            hr = hresult::E_FAIL;
            out.clear();
        }
        object.reset();
        reply(c, answered, frame.callId, hr, std::move(out));
        return;
    }
    case RpcFrame::Kind::Control: {
        RpcArgs out;
        std::int32_t hr = hresult::DISP_E_MEMBERNOTFOUND;
        if (frame.code == RpcFrame::kControlGetIDsOfNames) {
            hr = getIDsOfNames(c, frame.values, out);
        } else if (m_control) {
            try {
                hr = m_control(c.peer, frame.code, frame.values, out);
            } catch (...) {
                hr = hresult::E_FAIL;
                out.clear();
            }
        }
        reply(c, answered, frame.callId, hr, std::move(out));
        return;
    }
    case RpcFrame::Kind::Reply:
        return;
    }
}

std::shared_ptr<IRpcObject> RpcServer::ownObject(Connection &connection, std::uint32_t id)
{
    std::lock_guard lock(m_mutex);
    // A client reaches only the objects it made.
    if (!connection.objects.count(id))
        return nullptr;
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
}

std::int32_t RpcServer::getIDsOfNames(Connection &connection, const RpcArgs &in, RpcArgs &out)
{
    if (in.size() < 2 || in[0].tag() != RpcValue::Tag::UI4)
        return hresult::E_INVALIDARG;
    QStringList names;
    for (std::size_t i = 1; i < in.size(); ++i) {
        if (in[i].tag() != RpcValue::Tag::Str)
            return hresult::E_INVALIDARG;
        names << in[i].text();
    }
    std::shared_ptr<IRpcObject> object = ownObject(connection, in[0].toUInt());
    if (!object)
        return hresult::RPC_E_INVALID_OBJECT;
    std::vector<std::int32_t> ids;
    std::int32_t hr;
    try {
        hr = object->GetIDsOfNames(names, ids);
    } catch (...) {
        return hresult::E_FAIL;
    }
    if (hr != hresult::S_OK)
        return hr;
    if (ids.size() != std::size_t(names.size()))
        return hresult::E_FAIL;
    for (std::int32_t id : ids)
        out.push_back(RpcValue::i4(id));
    return hresult::S_OK;
}

} // namespace platform
