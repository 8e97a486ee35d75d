/*
 * Serves one TCP client at a time from a single thread, whose passes accept, read and then flush.
 * Blocks read from the client go to the handler first and to the rules if it declines, and the
 * answers enter m_outbox, sorted by due time. Send, SendRaw and CloseClient only leave work under
 * m_mutex; Flush carries it out, applying one scripted fault to each frame that is not raw. The
 * handler and lifetime are read without a lock and so must be set before Start.
 */
#include "SimTcpDevice.h"

#include <algorithm>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace DevSim {

using Clock = std::chrono::steady_clock;

SimTcpDevice::SimTcpDevice(Generation generation, std::uint32_t address, std::uint16_t port)
    : m_generation(generation), m_address(address), m_port(port)
{
}

SimTcpDevice::~SimTcpDevice()
{
    Stop();
}

bool SimTcpDevice::Start()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listen < 0)
        return false;
    // Lets the port be bound again while connections of an earlier run still linger in TIME_WAIT.
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(m_port);
    a.sin_addr.s_addr = htonl(m_address);
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listen, 4) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    socklen_t l = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &l);
    // With port 0 the system has picked one; it is read back so that Port() tells the host where
    // to connect.
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { Run(); });
    return true;
}

// The join comes first: until then the device thread may be using both sockets.
void SimTcpDevice::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    CloseClientNow();
    if (m_listen >= 0)
        ::close(m_listen);
    m_listen = -1;
}

void SimTcpDevice::AddRule(const SimRule &rule)
{
    std::lock_guard lock(m_mutex);
    m_rules.push_back(rule);
}

// Adds to the faults still waiting. None takes a place too: None, OneByteAtATime leaves the next
// frame whole and splits the one after.
void SimTcpDevice::ScriptFaults(const QList<SimFault> &faults)
{
    std::lock_guard lock(m_mutex);
    for (SimFault f : faults)
        m_faults.push_back(f);
}

QByteArray SimTcpDevice::Encode(const SimBlock &b) const
{
    return m_generation == Generation::V6 ? wire::EncodeV6(b) : wire::EncodeV5(b);
}

void SimTcpDevice::Send(const SimBlock &block, int delayMs)
{
    std::lock_guard lock(m_mutex);
    Queue({Clock::now() + std::chrono::milliseconds(delayMs), Encode(block), false, false});
}

// With entries due at 10, 50 and 50, one due at 20 goes before the first 50 and another due at 50
// goes last. Flush relies on this order, as it tests only the front.
void SimTcpDevice::Queue(Outgoing out)
{
    // In the order they are due, as a device sends: an answer queued now goes ahead of one that
    // waits for its delay, and those due together keep their order.
    const auto later = std::find_if(m_outbox.begin(), m_outbox.end(),
                                    [&](const Outgoing &queued) { return queued.Due > out.Due; });
    m_outbox.insert(later, std::move(out));
}

void SimTcpDevice::SendRaw(const QByteArray &bytes)
{
    std::lock_guard lock(m_mutex);
    // Marked raw, so that it uses up no scripted fault.
    Queue({Clock::now(), bytes, true, false});
}

// Only asks for the close; the device thread does it in its next Flush and drops what is still
// queued. ClientConnected may stay true until then.
void SimTcpDevice::CloseClient()
{
    std::lock_guard lock(m_mutex);
    m_closeRequested = true;
}

// Copies made element by element under the lock: a shallow copy would share the
// list's storage with the device thread, which grows it in place.
QList<SimBlock> SimTcpDevice::Received() const
{
    std::lock_guard lock(m_mutex);
    QList<SimBlock> out;
    out.reserve(m_received.size());
    for (const SimBlock &b : m_received) {
        SimBlock copy = b;
        // Assigning the block alone would still share the buffer of Data, so the bytes are copied
        // too.
        copy.Data = QByteArray(b.Data.constData(), b.Data.size());
        out.append(copy);
    }
    return out;
}

QByteArray SimTcpDevice::RawReceived() const
{
    std::lock_guard lock(m_mutex);
    return QByteArray(m_rawIn.constData(), m_rawIn.size());
}

// Counts all blocks since Start: the record is not cleared when a client leaves or another
// connects.
bool SimTcpDevice::WaitReceived(int count, int timeoutMs) const
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (Received().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Received().size() >= count;
}

void SimTcpDevice::Run()
{
    const auto end = Clock::now() + std::chrono::milliseconds(m_lifetimeMs);
    while (!m_stop && (m_lifetimeMs == 0 || Clock::now() < end)) {
        // Without a client only the first entry is polled and the second keeps revents 0, so a
        // client accepted in this pass is read in the next. The 10 ms also bound how late a due
        // frame or a Stop is noticed in an idle pass.
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_client.load(), POLLIN, 0}};
        ::poll(fds, m_client >= 0 ? 2 : 1, 10);
        if (fds[0].revents & POLLIN)
            Accept();
        if (m_client >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            ReadClient();
        Flush();
    }
}

void SimTcpDevice::Accept()
{
    // The client socket stays blocking, so that a send waits for room instead of taking part of a
    // frame; ReadClient therefore asks for MSG_DONTWAIT.
    const int c = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0)
        return;
    // The new client replaces the old one. Frames still in the outbox are kept and go to the new
    // one.
    CloseClientNow();
    // Without TCP_NODELAY the system could join small writes, and OneByteAtATime would lose its
    // effect.
    const int one = 1;
    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_client = c;
    ++m_accepted;
}

// Takes m_mutex itself, so a caller must not hold it. Both buffers are emptied, or half a frame
// from the old connection would run into the first of the next.
void SimTcpDevice::CloseClientNow()
{
    const int c = m_client.exchange(-1);
    if (c >= 0)
        ::close(c);
    std::lock_guard lock(m_mutex);
    m_inBuffer.clear();
    m_held.clear();
}

void SimTcpDevice::ReadClient()
{
    char buffer[4096];
    const ssize_t n = ::recv(m_client, buffer, sizeof buffer, MSG_DONTWAIT);
    // 0 means the peer has closed. EAGAIN only means nothing is there, as can happen when Accept
    // has just swapped the client under the poll result.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        CloseClientNow();
        return;
    }
    if (n < 0)
        return;
    QList<SimBlock> taken;
    {
        std::lock_guard lock(m_mutex);
        m_rawIn.append(buffer, int(n));
        m_inBuffer.append(buffer, int(n));
        // One read may bring several frames or part of one; what is left stays in m_inBuffer for
        // the next read.
        for (int guard = 0; guard < 4096; ++guard) {
            std::optional<SimBlock> b =
                m_generation == Generation::V6 ? wire::TakeV6(m_inBuffer) : wire::TakeV5(m_inBuffer);
            if (!b)
                break;
            m_received.append(*b);
            taken.append(*b);
        }
    }
    // The handler runs outside the lock: it may send, close or take its time.
    for (const SimBlock &block : taken) {
        QList<SimBlock> replies;
        // When the handler returns false, anything it put into replies is discarded and the rules
        // decide.
        if (m_handler && m_handler(block, replies)) {
            std::lock_guard lock(m_mutex);
            for (const SimBlock &reply : replies)
                Queue({Clock::now(), Encode(reply), false, false});
            continue;
        }
        std::lock_guard lock(m_mutex);
        const SimBlock *b = &block;
        for (SimRule &r : m_rules) {
            if (!r.Matches(*b))
                continue;
            if (r.Times > 0)
                --r.Times;
            const auto due = Clock::now() + std::chrono::milliseconds(r.DelayMs);
            // The close is queued like a frame, so it comes after the rule's delay and after
            // frames due earlier.
            if (r.Do == SimRule::Close) {
                Queue({due, {}, true, true});
            } else if (r.Do == SimRule::Reply) {
                // A copy, because the handle is overwritten and the rule's own block must stay as
                // it is for the next match.
                for (SimBlock reply : r.Replies) {
                    if (r.CopyHandle)
                        reply.Handle = b->Handle;
                    Queue({due, Encode(reply), false, false});
                }
            }
            break;
        }
    }
}

// MSG_NOSIGNAL keeps a connection closed by the peer from ending the process with SIGPIPE. The
// result is not used; ReadClient notices the loss.
void SimTcpDevice::WriteFrame(const QByteArray &frame)
{
    const int c = m_client;
    if (c >= 0 && !frame.isEmpty())
        [[maybe_unused]] const ssize_t n = ::send(c, frame.constData(), std::size_t(frame.size()), MSG_NOSIGNAL);
}

void SimTcpDevice::Flush()
{
    for (int guard = 0; guard < 1024; ++guard) {
        Outgoing out;
        SimFault fault = SimFault::None;
        bool closeNow = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_closeRequested) {
                m_closeRequested = false;
                m_outbox.clear();
                closeNow = true;
            }
        }
        if (closeNow) {
            CloseClientNow();
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            // Without a client, due frames wait in the outbox until one connects.
            if (m_outbox.empty() || m_outbox.front().Due > Clock::now() || m_client < 0)
                return;
            out = m_outbox.front();
            m_outbox.pop_front();
            if (!out.Raw && !m_faults.empty()) {
                fault = m_faults.front();
                m_faults.pop_front();
            }
        }
        if (out.CloseAfter) {
            CloseClientNow();
            continue;
        }
        QByteArray frame;
        {
            std::lock_guard lock(m_mutex);
            // After TwoFramesInOneSegment frame A is held and B leaves as A+B in one write. Two
            // such faults in a row hold A+B until C.
            frame = m_held + out.Bytes;
            m_held.clear();
        }
        switch (fault) {
        case SimFault::None:
            WriteFrame(frame);
            break;
        case SimFault::GarbageBeforeMarker:
            WriteFrame(m_garbage + frame);
            break;
        case SimFault::OneByteAtATime:
            for (char ch : frame) {
                WriteFrame(QByteArray(1, ch));
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
            break;
        case SimFault::TwoFramesInOneSegment: {
            std::lock_guard lock(m_mutex);
            m_held = frame; // leaves with the next frame
            break;
        }
        case SimFault::CloseMidTransfer:
            // Half is rounded down: 4 bytes of a 9-byte frame. The pause gives them time to arrive
            // before the close.
            WriteFrame(frame.left(frame.size() / 2));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            CloseClientNow();
            break;
        }
    }
}

} // namespace DevSim
