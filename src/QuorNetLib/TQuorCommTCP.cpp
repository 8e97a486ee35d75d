#include "TQuorCommTCP.h"

#include "NetLog.h"
#include "TQuorFI.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Quornetlib_ns {

TQuorCommTCP::TQuorCommTCP()
{
    Quorinfo_ns::TQuorFI fi(u"TQuorCommTCP::TQuorCommTCP");
    m_remoteAddress = kNoAddress;
    m_remotePort = kDefaultRemotePort;
}

TQuorCommTCP::~TQuorCommTCP()
{
    Quorinfo_ns::TQuorFI fi(u"~TQuorCommTCP::TQuorCommTCP");
    // Threads stop before the derived part goes, so they never call into a half-destroyed object.
    Disable();
}

bool TQuorCommTCP::Open(std::uint32_t address, std::uint16_t port, std::uint32_t timeout)
{
    Quorinfo_ns::TQuorFI fi(u"TQuorCommTCP::Open");
    Close();
    m_remoteAddress = address;
    m_remotePort = port;
    m_connectTimeout = timeout;
    netlog::Log(nmDebug, u"Create TCP Socket to addr:%s port:%d con-to:%u", GetRemoteAddressText(), int(port), timeout);
    if (!CreateSocket(SOCK_STREAM, IPPROTO_TCP))
        return false;
    SetSocketOptions();
    State().Connecting.Set(1);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    const int connected = ::connect(Handle(), reinterpret_cast<const sockaddr *>(&to), sizeof to);
    const int error = errno;
    // Write readiness is watched only from here on: an unconnected stream socket reports it at once.
    if (connected == 0 || error == EINPROGRESS) {
        SetConnectPending(true);
        if (!RegisterSocket()) {
            State().Connecting.Set(0);
            return false;
        }
    }
    if (connected == 0) {
        // Connected at once: the event thread still reports the connect.
        WaitConnecting(timeout);
        return State().Connected.Get() != 0;
    }
    if (error != EINPROGRESS) {
        ReportError(QStringLiteral("SocketConnect"), error);
        State().Connecting.Set(0);
        return false;
    }
    netlog::Log(nmInfo, u"Connect in progress... waiting...");
    const std::uint32_t rounds = WaitConnecting(timeout);
    if (!State().Connected.Get()) {
        netlog::Log(nmInfo, u"Connect in progress... timout, waitrounds(%u)", rounds);
        State().Connecting.Set(0);
        Close();
        return false;
    }
    netlog::Log(nmInfo, u"Connect in progress... done ok, waitrounds(%u)", rounds);
    return true;
}

} // namespace Quornetlib_ns
