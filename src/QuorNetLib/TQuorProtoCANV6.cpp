#include "TQuorProtoCANV6.h"

#include "ICANBlockConsumer.h"
#include "NetLog.h"
#include "QuorCANBlock.h"
#include "TQuorCommBase.h"

#include <QtEndian>

#include <cerrno>
#include <sys/socket.h>

namespace Quornetlib_ns {

using Kestralib_ns::QuorCANBlock;

namespace {

constexpr char kMarkerBytes[4] = {'\x02', '\xA3', '\x57', '\xEF'};

// Peeks `count` bytes: 1 when all are there, 0 when fewer wait, -1 on a socket error.
int Peek(int fd, char *buffer, int count)
{
    if (count == 0)
        return 1;
    const ssize_t n = ::recv(fd, buffer, std::size_t(count), MSG_PEEK | MSG_DONTWAIT);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    return n >= count ? 1 : 0;
}

void Consume(int fd, char *buffer, int count)
{
    if (count > 0)
        [[maybe_unused]] const ssize_t n = ::recv(fd, buffer, std::size_t(count), MSG_DONTWAIT);
}

} // namespace

TQuorProtoCANV6::TQuorProtoCANV6()
{
    m_defaultLocalPort = kLocalDefaultPort;
}

int TQuorProtoCANV6::Receive(TQuorCommBase *socket)
{
    int state = TQuorProtocolBase::Receive(socket);
    char probe[9];
    const int fd = socket ? socket->Handle() : -1;
    // Frames that arrived together are all read now (bounded by what the socket holds).
    for (int round = 0; round < kQueueLimit && state == nsIdle && Peek(fd, probe, 9) == 1; ++round)
        state = TQuorProtocolBase::Receive(socket);
    return state;
}

int TQuorProtoCANV6::ReceiveData(TQuorCommBase *socket)
{
    const int fd = socket ? socket->Handle() : -1;
    char buffer[256];
    if (m_subState == 0) {
        const int p = Peek(fd, buffer, 4);
        if (p < 0)
            return nsFailure;
        if (p == 1) {
            Consume(fd, buffer, 4);
            // Not a marker: the four bytes are dropped and the next four are looked at.
            if (std::memcmp(buffer, kMarkerBytes, 4) == 0)
                m_subState = 1;
        }
    }
    if (m_subState == 1) {
        const int p = Peek(fd, buffer, 1);
        if (p < 0)
            return nsFailure;
        if (p == 1) {
            Consume(fd, buffer, 1);
            m_length = std::uint8_t(buffer[0]);
            m_pending->Frame.append(buffer[0]);
            m_subState = 2;
        }
    }
    if (m_subState == 2) {
        const int p = Peek(fd, buffer, 1);
        if (p < 0)
            return nsFailure;
        if (p == 1) {
            Consume(fd, buffer, 1);
            m_pending->Frame.append(buffer[0]);
            m_subState = 3;
        }
    }
    if (m_subState == 3) {
        const int p = Peek(fd, buffer, 4);
        if (p < 0)
            return nsFailure;
        if (p == 1) {
            Consume(fd, buffer, 4);
            char host[4];
            qToLittleEndian<std::uint32_t>(qFromBigEndian<std::uint32_t>(buffer), host);
            m_pending->Frame.append(host, 4);
            m_subState = 4;
        }
    }
    if (m_subState == 4) {
        const int p = Peek(fd, buffer, m_length);
        if (p < 0)
            return nsFailure;
        if (p == 1) {
            Consume(fd, buffer, m_length);
            m_pending->Frame.append(buffer, m_length);
            m_subState = 0;
            return nsFinished;
        }
    }
    return nsPending;
}

std::uint32_t TQuorProtoCANV6::GetSocketOption(std::uint32_t code)
{
    std::uint32_t value = 0;
    if (AnswerPlainSocketOption(code, 1, value))
        return value;
    netlog::Log(nmWarning, u"%s(%s/%S): unidentified socket option 0x%08x", u"TQuorProtoCANV6::GetSocketOption", GetName(), ClassName(), code);
    return 0;
}

QString TQuorProtoCANV6::GetMsgInfo(const TQuorNetBufferItem *item) const
{
    QuorCANBlock block;
    if (item)
        Kestralib_ns::CANBlockFromBytes(reinterpret_cast<const std::uint8_t *>(item->Frame.constData()),
                                        std::size_t(item->Frame.size()), block);
    return platform::WideFormat::sprintf(u"MsgInfo-CANV6: %s; %s", TQuorProtocolBase::GetMsgInfo(item),
                                         Kestralib_ns::CANBlock2String(block));
}

bool TQuorProtoCANV6::SendBlock(const QuorCANBlock &block)
{
    std::uint8_t bytes[Kestralib_ns::kCANBlockSize];
    Kestralib_ns::CANBlockToBytes(block, bytes);
    return Send(bytes, int(block.Length) + int(Kestralib_ns::kCANBlockHeaderSize));
}

void TQuorProtoCANV6Handler::ProcessReceived(TQuorNetBufferItem *item)
{
    if (!m_connection || !item)
        return;
    int size = 0;
    const QuorCANBlock *appended = AppendItemAsBlock(*m_connection, *item, size);
    if (netlog::Level() > 4)
        netlog::Log(nmDebug, u"TQuorProtoCANV6Handler::ProcessReceived(0x%08x) - Connection(0x%08x) Buffer-Size(%u) msg: %s",
                    this, m_connection, unsigned(size), Kestralib_ns::CANBlock2String(*appended));
    m_connection->CBReceived(*appended);
}

void TQuorProtoCANV6Handler::DoOnClose()
{
    netlog::Log(nmDebug, u"TQuorProtoCANV6Handler::DoOnClose(0x%08x) - Connection(0x%08x) closed, Host(%s)", this,
                m_connection, m_connection ? m_connection->GetHostText() : QStringLiteral("<NONE>"));
}

} // namespace Quornetlib_ns
