/*
 * Stamps each new frame with the links' clock and the wall clock, and stores its peer in network
 * byte order.
 */
#include "TQuorNetBufferItem.h"

#include "NetLog.h"

#include <QDateTime>
#include <QString>

namespace Quornetlib_ns {

TQuorNetBufferItem::TQuorNetBufferItem()
    : CreationTime(netlog::TimeMs()), CreationWallMs(QDateTime::currentMSecsSinceEpoch())
{
    Peer.sin_family = AF_INET;
}

void TQuorNetBufferItem::SetPeer(std::uint32_t address, std::uint16_t port)
{
    Peer.sin_family = AF_INET;
    Peer.sin_port = htons(port);
    Peer.sin_addr.s_addr = htonl(address);
}

QString NetTimeText(std::int64_t wallMs)
{
    // Zero stands for no time and gets a text of the same width as a real one.
    if (wallMs == 0)
        return QStringLiteral("0000-00-00 00:00:00.000");
    return QDateTime::fromMSecsSinceEpoch(wallMs).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

} // namespace Quornetlib_ns
