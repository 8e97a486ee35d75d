/*
 * Opens a datagram socket on a local address and port, while the destination used by sends is kept
 * apart from it. Open first closes what was open, stores the new values, creates the socket, sets
 * its options and then binds if m_bindFlag asks for it.
 */
#include "TQuorCommUDP.h"

#include "NetLog.h"
#include "StringUtils.h"

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Quornetlib_ns {

TQuorCommUDP::TQuorCommUDP()
{
    m_remoteAddress = kNoAddress;
    m_remotePort = kDefaultRemotePort;
}

TQuorCommUDP::~TQuorCommUDP()
{
    // Runs while the object is still a TQuorCommUDP, before the base destructor starts.
    Disable();
}

bool TQuorCommUDP::Open(std::uint32_t address, std::uint16_t port, std::uint32_t timeout)
{
    Close();
    m_localAddress = address;
    m_localPort = port;
    m_connectTimeout = timeout;
    bool result = CreateSocket(SOCK_DGRAM, IPPROTO_UDP);
    if (result) {
        SetSocketOptions();
        // Without the flag the address and port are only stored, and the system picks a local port
        // at the first send.
        if (m_bindFlag) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(port);
            local.sin_addr.s_addr = htonl(address);
            if (::bind(Handle(), reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
                ReportError(QStringLiteral("SocketBind"), errno);
                result = false;
            }
        }
    }
    QString how;
    if (!result)
        how = QStringLiteral("creation FAILED");
    else if (m_bindFlag)
        how = platform::WideFormat::sprintf(u" and bound to addr = %s, port = %u", IPToStr(m_localAddress),
                                            unsigned(m_localPort));
    else
        how = QStringLiteral("created but NOT bound");
    netlog::Log(nmInfo, u"TQuorCommUDP::Open(0x%08x) - UDP Socket(0x%08x) %s, current destination config: addr = %s, port = %u",
                this, unsigned(Handle()), how, GetRemoteAddressText(), unsigned(m_remotePort.load()));
    return result;
}

} // namespace Quornetlib_ns
