/*
 * Answers UDP datagrams by prefix rules from a thread that Start launches and Stop joins. Each
 * datagram is recorded under m_mutex and the replies of the first matching rule go straight back
 * to its sender, with no queue or delay. SendTo serves these replies and may also be called
 * directly.
 */
#include "SimUdpDevice.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace DevSim {

using Clock = std::chrono::steady_clock;

SimUdpDevice::SimUdpDevice(std::uint32_t address, std::uint16_t port) : m_address(address), m_port(port) {}

SimUdpDevice::~SimUdpDevice()
{
    Stop();
}

bool SimUdpDevice::Start()
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return false;
    const int one = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(m_port);
    a.sin_addr.s_addr = htonl(m_address);
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    socklen_t l = sizeof a;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &l);
    // Port 0 lets the system choose, so the port actually bound is stored here.
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { Run(); });
    return true;
}

void SimUdpDevice::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    // Closed only after the join, since Run polls and reads this descriptor.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void SimUdpDevice::AddRule(const Rule &rule)
{
    std::lock_guard lock(m_mutex);
    m_rules.push_back(rule);
}

// Sends on the caller's thread and returns true only if the whole datagram was accepted. Address
// and port are in host order.
bool SimUdpDevice::SendTo(const QByteArray &bytes, std::uint32_t address, std::uint16_t port)
{
    // The top byte decides: 0x7F000001 gives 127 and passes, 0x0A000001 gives 10 and is refused.
    // Replies from Run pass through the same test.
    if ((address >> 24) != 127 || m_fd < 0)
        return false; // loopback only
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    return ::sendto(m_fd, bytes.constData(), std::size_t(bytes.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to)
        == bytes.size();
}

// A copy of its own, made under the lock (see SimTcpDevice::Received).
QList<SimUdpDevice::Datagram> SimUdpDevice::Received() const
{
    std::lock_guard lock(m_mutex);
    QList<Datagram> out;
    out.reserve(m_received.size());
    for (const Datagram &d : m_received) {
        Datagram copy = d;
        copy.Bytes = QByteArray(d.Bytes.constData(), d.Bytes.size());
        out.append(copy);
    }
    return out;
}

bool SimUdpDevice::WaitReceived(int count, int timeoutMs) const
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end && Received().size() < count)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return Received().size() >= count;
}

void SimUdpDevice::Run()
{
    const auto end = Clock::now() + std::chrono::milliseconds(kLifetimeMs);
    while (!m_stop && Clock::now() < end) {
        pollfd p{m_fd, POLLIN, 0};
        // A timeout and an error both lead back to the loop's test of m_stop and the lifetime.
        if (::poll(&p, 1, 10) <= 0)
            continue;
        // Larger than the biggest UDP payload, so no datagram is cut short.
        char buffer[65536];
        sockaddr_in from{};
        socklen_t l = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &l);
        // Only a negative result is skipped: 0 is a valid empty datagram and is recorded.
        if (n < 0)
            continue;
        // Turned into host order, as SendTo expects when the reply goes back.
        Datagram d{QByteArray(buffer, int(n)), ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
        QList<QByteArray> replies;
        {
            std::lock_guard lock(m_mutex);
            m_received.append(d);
            for (const Rule &r : m_rules) {
                // The first matching prefix wins, so a rule for "AB" must be added before one for
                // "A". A rule with Drop also ends the search and leaves replies empty.
                if (d.Bytes.startsWith(r.Prefix)) {
                    if (!r.Drop)
                        replies = r.Replies;
                    break;
                }
            }
        }
        // Sent after the lock is released and the request recorded: a host that has its reply
        // finds the request in Received.
        for (const QByteArray &reply : replies)
            SendTo(reply, d.From, d.FromPort);
    }
}

} // namespace DevSim
