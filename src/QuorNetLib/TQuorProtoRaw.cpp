/*
 * Reads one datagram per call and makes it one frame, refusing those that do not fit the
 * 32768-byte buffer. The plain class uses recvfrom; TQuorProtoRawEx uses recvmsg while
 * m_useRecvMsg is set, so that it can also note the arrival interface, and otherwise falls back to
 * the plain read. Both write straight into m_pending, which the base class's Receive must have
 * created before.
 */
#include "TQuorProtoRaw.h"

#include "NetLog.h"
#include "TQuorCommBase.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Quornetlib_ns {

TQuorProtoRaw::TQuorProtoRaw(int remotePort, int localPort)
{
    m_defaultRemotePort = remotePort;
    m_defaultLocalPort = localPort;
}

int TQuorProtoRaw::ReceiveData(TQuorCommBase *socket)
{
    // Sized to the full buffer because the system writes into it directly; the real length is set
    // after the read.
    m_pending->Frame.resize(kDatagramBuffer);
    socklen_t length = sizeof m_pending->Peer;
    // MSG_TRUNC answers the datagram's whole length: one longer than the buffer was cut.
    const ssize_t n = ::recvfrom(socket ? socket->Handle() : -1, m_pending->Frame.data(), kDatagramBuffer,
                                 MSG_DONTWAIT | MSG_TRUNC, reinterpret_cast<sockaddr *>(&m_pending->Peer), &length);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            netlog::Log(nmInfo, u"Socket would block read operation. wrong socket mode?");
        else if (errno == EMSGSIZE)
            netlog::Log(nmInfo, u"Partial data read! Incomplete message deleted.");
        return nsFailure;
    }
    // A 40000-byte datagram answers n = 40000. It has already left the socket, so the cut frame is
    // given up.
    if (n > kDatagramBuffer) {
        netlog::Log(nmInfo, u"Partial data read! Incomplete message deleted.");
        return nsFailure;
    }
    // An empty datagram gives n = 0 and an empty but finished frame.
    m_pending->Frame.resize(n);
    return nsFinished;
}

std::uint32_t TQuorProtoRaw::GetSocketOption(std::uint32_t code)
{
    std::uint32_t value = 0;
    if (AnswerPlainSocketOption(code, 0, value))
        return value;
    netlog::Log(nmWarning, u"%s(%s/%S): unidentified socket option 0x%08x", u"TQuorProtoRaw::GetSocketOption", GetName(), ClassName(), code);
    return 0;
}

std::uint32_t TQuorProtoRawEx::GetSocketOption(std::uint32_t code)
{
    // The packet information is what this framing reads; without the option the system never
    // delivers it and every datagram would carry interface 0.
    if (code == kOptPktInfo)
        return m_useRecvMsg ? 1 : 0;
    return TQuorProtoRaw::GetSocketOption(code);
}

bool TQuorProtoRawEx::SetUseRecvMsg(bool flag)
{
    if (m_useRecvMsg == flag)
        return false;
    m_useRecvMsg = flag;
    return true;
}

int TQuorProtoRawEx::ReceiveData(TQuorCommBase *socket)
{
    if (!m_useRecvMsg)
        return TQuorProtoRaw::ReceiveData(socket);
    m_pending->Frame.resize(kDatagramBuffer);
    iovec data{m_pending->Frame.data(), std::size_t(kDatagramBuffer)};
    // The CMSG macros read cmsghdr structures in place, hence the alignment.
    alignas(cmsghdr) char control[1024];
    msghdr msg{};
    msg.msg_name = &m_pending->Peer;
    msg.msg_namelen = sizeof m_pending->Peer;
    msg.msg_iov = &data;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(socket ? socket->Handle() : -1, &msg, MSG_DONTWAIT);
    if (n < 0) {
        netlog::Log(nmInfo, u"Error while WSARecvMsg code(hex): %x", unsigned(errno));
        return nsFailure;
    }
    // MSG_TRUNC is not passed to this call, so n is only the copied length and the cut shows in
    // msg_flags.
    if (msg.msg_flags & MSG_TRUNC) {
        netlog::Log(nmInfo, u"Partial data read! Incomplete message deleted.");
        return nsFailure;
    }
    for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        // The length is checked before the copy. When no such message comes, InterfaceIndex keeps
        // its 0.
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO
            && c->cmsg_len >= CMSG_LEN(sizeof(in_pktinfo))) {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            m_pending->InterfaceIndex = std::uint32_t(info.ipi_ifindex);
            break;
        }
    }
    m_pending->Frame.resize(n);
    return nsFinished;
}

} // namespace Quornetlib_ns
