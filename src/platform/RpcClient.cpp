#include "RpcClient.h"

#include "HResult.h"
#include "PollSpin.h"
#include "RpcEndpoint.h"
#include "RpcFrame.h"
#include "RpcRegistration.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The server that launch() started and no activate() has waited for yet.
struct TLaunched
{
    QString endpoint;
    QString program;
    qint64 pid = 0;

    // Whether the program started still runs under its number, not another that took the number
    // after it ended.
    bool StillRuns() const
    {
        if (pid <= 0)
            return false;
        const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
        return !running.isEmpty() && running == QFileInfo(program).canonicalFilePath();
    }
};

std::mutex &LaunchedMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<TLaunched> &Launched()
{
    static std::optional<TLaunched> launched;
    return launched;
}

// Whether the server launched for this endpoint and program still runs; the record goes either way.
bool TakeLaunched(const QString &endpoint, const QString &program)
{
    std::lock_guard lock(LaunchedMutex());
    std::optional<TLaunched> &launched = Launched();
    if (!launched)
        return false;
    const bool same = launched->endpoint == endpoint && launched->program == program;
    const bool runs = same && launched->StillRuns();
    launched.reset();
    return runs;
}

// A client of the endpoint found a server there: the launched one is claimed, whichever it is.
void ClaimLaunched(const QString &endpoint)
{
    std::lock_guard lock(LaunchedMutex());
    std::optional<TLaunched> &launched = Launched();
    if (launched && launched->endpoint == endpoint)
        launched.reset();
}

} // namespace

RpcClient::RpcClient(const QString &endpoint) : m_endpoint(endpoint) {}

RpcClient::~RpcClient()
{
    disconnect();
}

std::int32_t RpcClient::connect()
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0 && !m_broken)
        return hresult::S_OK;
    if (m_fd >= 0)
        return hresult::RPC_E_DISCONNECTED; // disconnect() first
    const QString path = RpcEndpoint::socketPath(m_endpoint);
    if (path.isEmpty()) // a folder not the user's alone is a matter of rights; a path too long is none
        return RpcEndpoint::folder().isEmpty() ? hresult::E_ACCESSDENIED : hresult::EPT_S_NOT_REGISTERED;
    const int fd = RpcEndpoint::connectTo(path);
    if (fd < 0)
        return errno == EACCES ? hresult::E_ACCESSDENIED : hresult::RPC_S_SERVER_UNAVAILABLE;
    // The folder is private already; the peer check also keeps us from talking to a socket that
    // somebody else managed to put there.
    const int expected = m_expectedUid >= 0 ? m_expectedUid : int(::getuid());
    if (RpcEndpoint::peerUid(fd) != expected) {
        ::close(fd);
        return hresult::E_ACCESSDENIED;
    }
    m_fd = fd;
    m_broken = false;
    ClaimLaunched(m_endpoint);
    return hresult::S_OK;
}

std::int32_t RpcClient::activate(const QUuid &classId, std::chrono::milliseconds timeout)
{
    std::int32_t hr = connect();
    if (hr != hresult::RPC_S_SERVER_UNAVAILABLE)
        return hr;
    const auto entry = RpcRegistration::lookup(classId);
    if (!entry)
        return hresult::REGDB_E_CLASSNOTREG;
    const QFileInfo program(entry->path);
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return hresult::REGDB_E_CLASSNOTREG;
    // The program and one argument, no shell: nothing in the registered text is interpreted.
    if (!TakeLaunched(m_endpoint, program.absoluteFilePath()) &&
        !QProcess::startDetached(program.absoluteFilePath(), {QStringLiteral("-Embedding")}))
        return hresult::CO_E_SERVER_EXEC_FAILURE;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // A look at a local socket costs microseconds; a long step would only add to the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        hr = connect();
        if (hr != hresult::RPC_S_SERVER_UNAVAILABLE)
            return hr;
    }
    return hresult::CO_E_SERVER_EXEC_FAILURE;
}

bool RpcClient::launch(const QString &endpoint, const QUuid &classId)
{
    const QString path = RpcEndpoint::socketPath(endpoint);
    if (path.isEmpty())
        return false;
    // A socket there, live or left over, is for activate() to find out about.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT)
        return false;
    const auto entry = RpcRegistration::lookup(classId);
    if (!entry)
        return false;
    const QFileInfo program(entry->path);
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return false;
    qint64 pid = 0;
    if (!QProcess::startDetached(program.absoluteFilePath(), {QStringLiteral("-Embedding")}, QString(), &pid))
        return false;
    std::lock_guard lock(LaunchedMutex());
    Launched() = TLaunched{endpoint, program.absoluteFilePath(), pid};
    return true;
}

bool RpcClient::endUnclaimedLaunch()
{
    std::optional<TLaunched> launched;
    {
        std::lock_guard lock(LaunchedMutex());
        launched.swap(Launched());
    }
    // Nobody of this process ever reached that server: it would wait for a client forever.
    return launched && launched->StillRuns() && ::kill(pid_t(launched->pid), SIGTERM) == 0;
}

bool RpcClient::isConnected()
{
    std::lock_guard lock(m_mutex);
    if (m_fd < 0 || m_broken)
        return false;
    if (!m_reading) {
        // Nobody reads between calls: look whether the server has ended the connection meanwhile.
        char byte;
        const ssize_t n = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            failAllLocked();
    }
    return !m_broken;
}

int RpcClient::serverPid()
{
    std::lock_guard lock(m_mutex);
    return m_fd >= 0 ? RpcEndpoint::peerPid(m_fd) : -1;
}

void RpcClient::disconnect()
{
    std::unique_lock lock(m_mutex);
    if (m_fd < 0)
        return;
    ::shutdown(m_fd, SHUT_RDWR);
    // A caller that reads sees the end at once and fails every waiting call.
    m_cv.wait(lock, [&] { return !m_reading; });
    failAllLocked();
    ::close(m_fd);
    m_fd = -1;
    m_broken = false;
    m_received.clear();
}

std::int32_t RpcClient::create(const QUuid &classId, std::uint32_t &object)
{
    RpcFrame f;
    f.kind = RpcFrame::Kind::Create;
    f.classId = classId;
    Result r = transact(f);
    if (r.hr >= 0 && (r.outputs.size() != 1 || r.outputs[0].tag() != RpcValue::Tag::UI4))
        r.hr = hresult::RPC_E_DISCONNECTED; // a server that does not speak our protocol
    if (r.hr >= 0)
        object = r.outputs[0].toUInt();
    return r.hr;
}

std::int32_t RpcClient::release(std::uint32_t object)
{
    RpcFrame f;
    f.kind = RpcFrame::Kind::Release;
    f.object = object;
    return transact(f).hr;
}

RpcClient::Result RpcClient::call(std::uint32_t object, std::int32_t dispId, const RpcArgs &args,
                                  std::chrono::milliseconds serverWait)
{
    RpcFrame f;
    f.kind = RpcFrame::Kind::Call;
    f.object = object;
    f.dispId = dispId;
    f.values = args;
    return transact(f, serverWait);
}

RpcClient::Result RpcClient::control(std::uint32_t code, const RpcArgs &args)
{
    RpcFrame f;
    f.kind = RpcFrame::Kind::Control;
    f.code = code;
    f.values = args;
    return transact(f);
}

std::int32_t RpcClient::getIDsOfNames(std::uint32_t object, const QStringList &names, std::vector<std::int32_t> &ids)
{
    ids.clear();
    RpcArgs args{RpcValue::ui4(object)};
    for (const QString &name : names)
        args.push_back(RpcValue::str(name));
    Result r = control(RpcFrame::kControlGetIDsOfNames, args);
    if (r.hr != hresult::S_OK)
        return r.hr;
    // One id for each name, each an I4; anything else is no answer the caller could use.
    if (r.outputs.size() != std::size_t(names.size()))
        return hresult::E_FAIL;
    for (const RpcValue &v : r.outputs) {
        if (v.tag() != RpcValue::Tag::I4) {
            ids.clear();
            return hresult::E_FAIL;
        }
        ids.push_back(v.toInt());
    }
    return hresult::S_OK;
}

RpcClient::Result RpcClient::transact(RpcFrame &frame, std::chrono::milliseconds serverWait)
{
    Pending pending;
    int fd;
    std::chrono::microseconds spin;
    {
        std::lock_guard lock(m_mutex);
        if (m_fd < 0 || m_broken)
            return {hresult::RPC_E_DISCONNECTED, {}};
        frame.callId = m_nextCall++;
        if (m_nextCall == 0)
            m_nextCall = 1;
        m_pending[frame.callId] = &pending;
        fd = m_fd;
        // A call right after a reply is part of quick turns: its reply is looked for. One after a
        // pause finds the server's reader asleep, whose wake-up a look would only wait through.
        spin = std::chrono::steady_clock::now() - m_lastReply <= PollSpin::kTurn ? PollSpin::kTurn
                                                                                 : std::chrono::microseconds(0);
    }
    const QByteArray bytes = frame.encode();
    bool written;
    {
        std::lock_guard lock(m_writeMutex);
        written = RpcEndpoint::writeAll(fd, bytes.constData(), std::size_t(bytes.size()));
    }
    if (!written)
        ::shutdown(fd, SHUT_RDWR); // the reader sees the end and fails every waiting call
    const auto deadline =
        std::chrono::steady_clock::now() + m_callTimeout + std::max(serverWait, std::chrono::milliseconds(0));
    std::unique_lock lock(m_mutex);
    bool timedOut = false;
    while (!pending.done && !timedOut) {
        if (!m_reading) {
            // Nobody reads: this caller does, until its own reply (or the end) has come.
            m_reading = true;
            lock.unlock();
            RpcFrame reply;
            const ReadOutcome got = readOne(fd, deadline, reply, spin);
            lock.lock();
            m_reading = false;
            if (got == ReadOutcome::Frame) {
                m_lastReply = std::chrono::steady_clock::now();
                auto it = m_pending.find(reply.callId);
                if (it != m_pending.end()) { // else a reply nobody waits for any more
                    it->second->result = {reply.hr, std::move(reply.values)};
                    it->second->done = true;
                    m_pending.erase(it);
                }
            } else if (got == ReadOutcome::Failed) {
                failAllLocked();
            } else {
                timedOut = !pending.done;
            }
            m_cv.notify_all(); // the answered callers, and one to read on
            continue;
        }
        timedOut = !m_cv.wait_until(lock, deadline, [&] { return pending.done || !m_reading; }) && !pending.done;
    }
    if (timedOut) {
        // A server that does not answer in time counts as gone: every other call fails too, and a
        // reply that still comes finds nobody waiting.
        m_pending.erase(frame.callId);
        failAllLocked();
        ::shutdown(fd, SHUT_RDWR);
        return {hresult::RPC_E_TIMEOUT, {}};
    }
    return pending.result;
}

RpcClient::ReadOutcome RpcClient::readOne(int fd, std::chrono::steady_clock::time_point deadline, RpcFrame &frame,
                                          std::chrono::microseconds spin)
{
    for (;;) {
        // A whole reply read already comes first.
        if (m_received.size() >= qsizetype(RpcFrame::kHeaderSize)) {
            const auto header = RpcFrame::decodeHeader(m_received.constData());
            if (!header || header->kind != RpcFrame::Kind::Reply)
                return ReadOutcome::Failed;
            const qsizetype whole = qsizetype(RpcFrame::kHeaderSize) + qsizetype(header->bodyLength);
            if (m_received.size() >= whole) {
                auto decoded = RpcFrame::decodeBody(
                    *header, QByteArray(m_received.constData() + RpcFrame::kHeaderSize, qsizetype(header->bodyLength)));
                if (m_received.size() == whole)
                    m_received.clear(); // a large reply's room goes with it
                else
                    m_received.remove(0, whole);
                if (!decoded)
                    return ReadOutcome::Failed;
                frame = std::move(*decoded);
                return ReadOutcome::Frame;
            }
            m_received.reserve(whole);
        }
        // Only the start of a reply is waited for until the deadline: one that has begun is read
        // whole, as the server writes each frame at once. A reply that comes within a turn is
        // read as it is looked for.
        char chunk[16384];
        ssize_t n = -1;
        if (m_received.isEmpty()) {
            n = PollSpin::receive(fd, chunk, sizeof chunk, spin);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return ReadOutcome::Failed;
        }
        if (m_received.isEmpty() && n < 0) {
            for (;;) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                pollfd p{fd, POLLIN, 0};
                const int ready = ::poll(&p, 1, int(std::clamp<std::int64_t>(left.count() + 1, 0, 1 << 30)));
                if (ready < 0 && errno == EINTR)
                    continue;
                if (ready < 0)
                    return ReadOutcome::Failed;
                if (ready == 0) {
                    if (std::chrono::steady_clock::now() < deadline)
                        continue;
                    return ReadOutcome::TimedOut;
                }
                break;
            }
        }
        // As much as has come in one read: a reply and its header mostly come together.
        if (n < 0)
            while ((n = ::recv(fd, chunk, sizeof chunk, 0)) < 0 && errno == EINTR) {
            }
        if (n <= 0)
            return ReadOutcome::Failed;
        m_received.append(chunk, qsizetype(n));
    }
}

void RpcClient::failAllLocked()
{
    m_broken = true;
    for (auto &[id, p] : m_pending) {
        p->result = {hresult::RPC_E_DISCONNECTED, {}};
        p->done = true;
    }
    m_pending.clear();
    m_cv.notify_all();
}

} // namespace platform
