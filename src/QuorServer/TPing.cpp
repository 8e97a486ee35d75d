#include "TPing.h"

#include "Exception.h"
#include "NetLog.h"
#include "StringUtils.h"
#include "TPingWorkerThread.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Quornetlib_ns;

namespace {

constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kUnreachable = 3;

std::uint32_t Ticks32()
{
    return std::uint32_t(netlog::TimeMs());
}

} // namespace

TPing::TPing(SocketMode mode) : m_sendBuffer(kSendBufferSize), m_receiveBuffer(kReceiveBufferSize)
{
    netlog::Log(nmDebug, u"Ping: Trying to init raw socket...");
    if (mode == SocketMode::Auto) {
        // An ICMP datagram socket needs no special rights where the system allows it for the
        // user's group; a raw socket needs them.
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        m_withIPHeader = false;
        if (m_socket < 0) {
            m_socket = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            m_withIPHeader = true;
        }
        if (m_socket < 0) {
            const int error = errno;
            netlog::LogSystemError(nmError, QStringLiteral("Ping: socket"), error);
            if (error == EACCES || error == EPERM) {
                netlog::Log(nmError, u"Ping: Raw sockets not allowed in user context.");
            } else {
                netlog::Log(nmError, u"Ping: common socket errror (%d).", error);
                throw platform::Exception(QStringLiteral("Creating raw socket failed"));
            }
        }
    }
    netlog::Log(nmDebug, u"Ping: Trying to allocate packet memory...");
    netlog::Log(nmDebug, u"Ping: Trying to allocate class handle...");
    netlog::Log(nmDebug, u"Ping: Trying to create new thread for ping handling...");
    m_worker = std::make_unique<TPingWorkerThread>(this);
}

TPing::~TPing()
{
    if (m_worker)
        m_worker->Stop();
    m_worker.reset();
    if (m_socket >= 0)
        ::close(m_socket);
}

std::uint16_t TPing::InternetChecksum(const std::uint8_t *data, int length)
{
    std::uint32_t sum = 0;
    int i = 0;
    // 16-bit words in memory order; the result is stored the same way.
    for (; i + 1 < length; i += 2)
        sum += std::uint32_t(data[i]) | std::uint32_t(data[i + 1]) << 8;
    if (i < length)
        sum += data[i];
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return std::uint16_t(~sum);
}

const std::uint8_t *TPing::BuildPacket(std::uint32_t sendTime)
{
    std::uint8_t *p = m_sendBuffer.data();
    std::memset(p, 0, kPacketSize);
    p[0] = kEchoRequest;
    p[1] = 0;
    std::memcpy(p + 4, &m_echoId, 2);
    std::memcpy(p + 6, &m_sequence, 2);
    ++m_sequence;
    std::memcpy(p + 8, &sendTime, 4);
    std::memset(p + 12, 'C', 32);
    const std::uint16_t sum = InternetChecksum(p, kPacketSize);
    p[2] = std::uint8_t(sum & 0xFF);
    p[3] = std::uint8_t(sum >> 8);
    return p;
}

int TPing::DecodeResponse(const std::uint8_t *data, int length, const sockaddr_in &)
{
    const int header = m_withIPHeader && length > 0 ? (data[0] & 0x0F) * 4 : 0;
    if (length < header + 8)
        return -2;
    const std::uint8_t *icmp = data + header;
    const std::uint8_t type = icmp[0];
    if (type == kEchoRequest) {
        // A raw socket also sees echo requests arriving on the machine, our own to a local
        // address among them: they are not an answer.
        netlog::Log(nmInfo, u"Ping: not my reply. still waiting...");
        return -2;
    }
    if (type != kEchoReply) {
        if (type == kUnreachable) {
            switch (icmp[1]) {
            case 0:
                netlog::Log(nmInfo, u"Ping: dest. net not reachable");
                break;
            case 1:
                netlog::Log(nmInfo, u"Ping: dest. host not reachable");
                break;
            case 2:
                netlog::Log(nmInfo, u"Ping: protocol not available");
                break;
            case 3:
                netlog::Log(nmInfo, u"Ping: dest. port not reachable");
                break;
            case 4:
                netlog::Log(nmInfo, u"Ping: fragmentation required but packet must not be fragment");
                break;
            case 5:
                netlog::Log(nmInfo, u"Ping: no route to host");
                break;
            default:
                netlog::Log(nmInfo, u"Ping: failed. (Code: 0x%02x)", unsigned(icmp[1]));
                break;
            }
        } else {
            netlog::Log(nmInfo, u"ICMP result: message type 0x%x (not unreachable and not reply)", unsigned(type));
        }
        return -1;
    }
    std::uint16_t id = 0;
    std::memcpy(&id, icmp + 4, 2);
    // A datagram socket only ever gets the answers to its own identifier (the system sets it).
    if (m_withIPHeader && id != m_echoId) {
        netlog::Log(nmInfo, u"Ping: not my reply. still waiting...");
        return -2;
    }
    if (length < header + 12)
        return -2;
    std::uint32_t sent = 0;
    std::memcpy(&sent, icmp + 8, 4);
    const std::int32_t elapsed = std::int32_t(Ticks32() - sent); // wraps with the tick counter
    netlog::Log(nmInfo, u"Ping: result: %d ms", elapsed);
    return elapsed;
}

int TPing::DoPing(const QByteArray &host, std::int32_t &result, std::uint32_t timeoutMs)
{
    m_sequence = 0;
    if (m_socket < 0) {
        netlog::Log(nmInfo, u"Ping: socket is not valid. Assuming target is recheable. Aborting with (1)");
        return 1;
    }
    timeval none{0, 0};
    if (::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none) != 0) {
        netlog::LogSystemError(nmError, QStringLiteral("Ping: SO_RCVTIMEO"), errno);
        netlog::Log(nmError, u"Ping: failed to set receive timeout on socket. Aborting with (0)");
        return 0;
    }
    const int one = 1;
    if (::setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0) {
        netlog::LogSystemError(nmError, QStringLiteral("Ping: SO_BROADCAST"), errno);
        netlog::Log(nmError, u"Ping: failed to set broadcast flag on socket. Aborting with (0)");
        return 0;
    }
    std::memset(&m_destination, 0, sizeof m_destination);
    m_destination.sin_family = AF_INET;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo *info = nullptr;
    if (::getaddrinfo(host.constData(), nullptr, &hints, &info) == 0 && info) {
        std::memcpy(&m_destination, info->ai_addr, sizeof m_destination);
        ::freeaddrinfo(info);
    } else {
        netlog::Log(nmError, u"Ping: Could not determine host information from Hostname!. Using given IP %S", host);
        std::uint32_t ip = 0;
        if (!StrToIP(QString::fromLatin1(host), ip)) {
            netlog::Log(nmError, u"Ping: No host information and no address available! Aborting with (-1).");
            return 0;
        }
        m_destination.sin_addr.s_addr = htonl(ip);
    }
    m_echoId = std::uint16_t(Ticks32() & 0xFFFF);

    const std::int64_t deadline = netlog::TimeMs() + std::int64_t(timeoutMs);
    netlog::Log(nmHeavyDebug, u"Ping: Enter ICMP-send to %S", host);
    // The rounds bound the loops also when the clock stands still.
    const int maxRounds = int(timeoutMs / kWaitStepMs) + 2;
    for (int sendRound = 0; sendRound <= maxRounds; ++sendRound) {
        if (netlog::TimeMs() >= deadline)
            break;
        const std::uint8_t *packet = BuildPacket(Ticks32());
        netlog::Log(nmHeavyDebug, u"Ping: Sending to %S", host);
        if (::sendto(m_socket, packet, kPacketSize, 0, reinterpret_cast<const sockaddr *>(&m_destination),
                     sizeof m_destination)
            < 0) {
            const int error = errno;
            netlog::LogSystemError(nmError, QStringLiteral("Ping: An error occured while trying to send"), error);
            if (error == EAGAIN || error == ETIMEDOUT)
                continue;
            if (error == EACCES || error == EPERM)
                return 1;
            return 0;
        }
        netlog::Log(nmHeavyDebug, u"Ping: Waiting for answer from %S", host);
        for (int waitRound = 0; waitRound <= maxRounds && netlog::TimeMs() < deadline; ++waitRound) {
            pollfd p{m_socket, POLLIN | POLLPRI, 0};
            const int ready = ::poll(&p, 1, kWaitStepMs);
            if (ready < 0 && errno != EINTR) {
                netlog::LogSystemError(nmError, QStringLiteral("Ping: poll"), errno);
                netlog::Log(nmError, u"Ping: failed to evaluate socket event code. Aborting with (0)");
                return 0;
            }
            if (ready <= 0)
                continue;
            netlog::Log(nmHeavyDebug, u"EnumEvent: READ:%d OOB:%d", (p.revents & POLLIN) ? 1 : 0,
                        (p.revents & POLLPRI) ? 1 : 0);
            socklen_t fromLength = sizeof m_from;
            const ssize_t n = ::recvfrom(m_socket, m_receiveBuffer.data(), m_receiveBuffer.size(), MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr *>(&m_from), &fromLength);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ETIMEDOUT)
                    continue;
                netlog::Log(nmError, u"Ping: error reading from socket. Aborting with (0)");
                return 0;
            }
            const int r = DecodeResponse(m_receiveBuffer.data(), int(n), m_from);
            result = r;
            if (r >= 0)
                return 1;
            if (r == -1)
                return 0;
        }
    }
    netlog::Log(nmError, u"Ping: max. wait time exceeded! Aborting with (0)");
    return 0;
}

int TPing::DoPingAsync(const QByteArray &host, std::int32_t &time, std::uint32_t timeoutMs)
{
    TPingRequest request;
    if (m_worker->GetPingRequest(host, request)) {
        netlog::Log(nmDebug, u"TPing::DoPingAsync(0x%08x) state(%i) A", this, request.State);
        time = request.ResultTime;
        if (request.State == psTimeout || request.State == psSuccess)
            m_worker->RemovePingRequest(host);
        return request.State;
    }
    m_worker->AddPingRequest(host, timeoutMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(kAsyncLookMs));
    if (m_worker->GetPingRequest(host, request)) {
        netlog::Log(nmDebug, u"TPing::DoPingAsync(0x%08x) state(%i) B", this, request.State);
        time = request.ResultTime;
        if (request.State == psTimeout || request.State == psSuccess)
            m_worker->RemovePingRequest(host);
        return request.State;
    }
    netlog::Log(nmDebug, u"TPing::DoPingAsync(0x%08x) C", this);
    return psRunning;
}
