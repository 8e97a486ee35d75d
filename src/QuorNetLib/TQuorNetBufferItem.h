#pragma once
// One frame in a protocol's receive or send queue.
#include <QByteArray>

#include <cstdint>
#include <netinet/in.h>

namespace Quornetlib_ns {

struct TQuorNetBufferItem
{
    TQuorNetBufferItem();

    int OvlHandle = -1;        // send handle while the item is being sent
    QByteArray Frame;          // the frame bytes
    qsizetype SentBytes = 0;   // bytes of the frame the socket took so far (partial sends)
    sockaddr_in Peer{};        // destination of a send item, source of a received datagram
    std::int64_t CreationTime; // milliseconds of the links' clock
    std::int64_t CreationWallMs; // wall clock, for the time text of log lines
    std::uint32_t InterfaceIndex = 0; // arrival interface of a datagram (raw framing with packet info)

    // The peer address in host order and its port.
    std::uint32_t PeerAddress() const { return ntohl(Peer.sin_addr.s_addr); }
    std::uint16_t PeerPort() const { return ntohs(Peer.sin_port); }
    void SetPeer(std::uint32_t address, std::uint16_t port);
};

// "yyyy-mm-dd hh:nn:ss.zzz" of a wall-clock time in milliseconds, local time.
QString NetTimeText(std::int64_t wallMs);

} // namespace Quornetlib_ns
