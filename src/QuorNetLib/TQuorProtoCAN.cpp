/*
 * Frames the fixed 16-byte records of a stream and passes them on as blocks. ReceiveData peeks
 * first and takes a record only when all of it has come, turning its id to little-endian for the
 * queue; the handler subclass later hands the queued item to its connection as a QuorCANBlock.
 * SendBlock turns a block into bytes and sends a full record.
 */
#include "TQuorProtoCAN.h"

#include "ICANBlockConsumer.h"
#include "NetLog.h"
#include "QuorCANBlock.h"
#include "TQuorCommBase.h"
#include "WireBytes.h"

#include <QtEndian>

#include <cerrno>
#include <sys/socket.h>

namespace Quornetlib_ns {

using Kestralib_ns::QuorCANBlock;

TQuorProtoCAN::TQuorProtoCAN()
{
    m_defaultLocalPort = kLocalDefaultPort;
}

int TQuorProtoCAN::ReceiveData(TQuorCommBase *socket)
{
    // A TCP segment may carry part of a record: it is taken only whole, so that a split record
    // is not delivered as two broken blocks.
    char record[kRecordSize];
    const int fd = socket ? socket->Handle() : -1;
    const ssize_t peeked = ::recv(fd, record, kRecordSize, MSG_PEEK | MSG_DONTWAIT);
    if (peeked < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return nsPending;
        if (errno == EMSGSIZE)
            netlog::Log(nmInfo, u"Partial data read! Incomplete message deleted.");
        return nsFailure;
    }
    // With 10 of 16 bytes there, nothing is taken and the next call looks at the same 10 again.
    if (peeked < kRecordSize)
        return nsPending;
    socklen_t length = sizeof m_pending->Peer;
    const ssize_t n = ::recvfrom(fd, record, kRecordSize, MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&m_pending->Peer),
                                 &length);
    if (n != kRecordSize)
        return nsFailure;
    // Id bytes 00 00 01 23 on the line become 23 01 00 00 in the frame.
    const std::uint32_t id = qFromBigEndian<std::uint32_t>(record + 2);
    qToLittleEndian<std::uint32_t>(id, record + 2);
    m_pending->Frame = QByteArray(record, kRecordSize);
    return nsFinished;
}

bool TQuorProtoCAN::SendBlock(const QuorCANBlock &block)
{
    std::uint8_t bytes[Kestralib_ns::kCANBlockSize];
    Kestralib_ns::CANBlockToBytes(block, bytes);
    return Send(bytes, kRecordSize);
}

void TQuorProtoCANHandler::ProcessReceived(TQuorNetBufferItem *item)
{
    if (!m_connection || !item)
        return;
    int size = 0;
    const QuorCANBlock appended = AppendItemAsBlock(*m_connection, *item, size);
    m_connection->CBReceived(appended);
}

} // namespace Quornetlib_ns
