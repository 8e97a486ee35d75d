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
    m_nextWaiting = 0;
    m_look = {};
    int state = TQuorProtocolBase::Receive(socket);
    // Frames that arrived together are all read now (bounded by what the socket holds).
    for (int round = 0; round < kQueueLimit && state == nsIdle && m_nextWaiting >= 9; ++round) {
        m_nextWaiting = 0;
        state = TQuorProtocolBase::Receive(socket);
    }
    return state;
}

int TQuorProtoCANV6::ReceiveData(TQuorCommBase *socket)
{
    const int fd = socket ? socket->Handle() : -1;
    // One look at what waits and one read of what this frame takes: a field at a time would cost
    // two system calls per field. The bytes stay in the socket until taken, so what is left is
    // seen there as before.
    char buffer[4 + 1 + 1 + 4 + kMaxDataBytes];
    const ssize_t peeked = fd < 0 ? -1 : ::recv(fd, buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT);
    if (peeked < 0) {
        const bool empty = fd >= 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        m_look.Left = empty ? 0 : -1;
        return empty ? nsPending : nsFailure;
    }
    const int have = int(peeked);
    int used = 0;
    // Takes `count` bytes when all are there.
    auto take = [&](int count) -> const char * {
        if (have - used < count)
            return nullptr;
        const char *p = buffer + used;
        used += count;
        return p;
    };
    int state = nsPending;
    if (m_subState == 0) {
        if (const char *p = take(4)) {
            // Not a marker: the four bytes are dropped and the next four are looked at.
            if (std::memcmp(p, kMarkerBytes, 4) == 0)
                m_subState = 1;
        }
    }
    if (m_subState == 1) {
        if (const char *p = take(1)) {
            m_length = std::uint8_t(*p);
            m_pending->Frame.append(*p);
            m_subState = 2;
        }
    }
    if (m_subState == 2) {
        if (const char *p = take(1)) {
            m_pending->Frame.append(*p);
            m_subState = 3;
        }
    }
    if (m_subState == 3) {
        if (const char *p = take(4)) {
            char host[4];
            qToLittleEndian<std::uint32_t>(qFromBigEndian<std::uint32_t>(p), host);
            m_pending->Frame.append(host, 4);
            m_subState = 4;
        }
    }
    if (m_subState == 4) {
        if (const char *p = take(m_length)) {
            m_pending->Frame.append(p, m_length);
            m_subState = 0;
            state = nsFinished;
        }
    }
    Consume(fd, buffer, used);
    // What the look saw beyond this frame (all of it unless the buffer was full): the next frame
    // is read at once only when its header has come.
    m_nextWaiting = peeked < qsizetype(sizeof buffer) ? have - used : kHeaderSize;
    m_look.Taken += used;
    m_look.Left = peeked < qsizetype(sizeof buffer) ? have - used : -1;
    return state;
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
    const QuorCANBlock appended = AppendItemAsBlock(*m_connection, *item, size);
    if (netlog::Level() > 4)
        netlog::Log(nmDebug, u"TQuorProtoCANV6Handler::ProcessReceived(0x%08x) - Connection(0x%08x) Buffer-Size(%u) msg: %s",
                    this, m_connection, unsigned(size), Kestralib_ns::CANBlock2String(appended));
    m_connection->CBReceived(appended);
}

void TQuorProtoCANV6Handler::DoOnClose()
{
    netlog::Log(nmDebug, u"TQuorProtoCANV6Handler::DoOnClose(0x%08x) - Connection(0x%08x) closed, Host(%s)", this,
                m_connection, m_connection ? m_connection->GetHostText() : QStringLiteral("<NONE>"));
}

} // namespace Quornetlib_ns
