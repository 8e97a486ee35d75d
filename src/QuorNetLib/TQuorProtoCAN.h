#pragma once
// The older device protocol generation ("V5", TCP port 2008): every block is
// a record of exactly 16 bytes, the id big-endian at bytes 2-5.
#include "TQuorProtocolBase.h"

namespace Kestralib_ns {
struct QuorCANBlock;
}

namespace Quornetlib_ns {

class ICANBlockConsumer;

class TQuorProtoCAN : public TQuorProtocolBase
{
public:
    static constexpr int kRecordSize = 16;
    static constexpr int kMaxDataBytes = 8;
    static constexpr std::uint32_t kProtocolValue = 0x05000000;
    static constexpr int kLocalDefaultPort = 2008;

    TQuorProtoCAN();

    QString GetName() const override { return QStringLiteral("QuorProto_CAN"); }
    // Reads one whole record; a record that has not fully arrived waits in the socket.
    int ReceiveData(TQuorCommBase *socket) override;
    // Queues the first 16 bytes of the record; the caller has made its id big-endian.
    virtual bool SendBlock(const Kestralib_ns::QuorCANBlock &block);
};

// Delivers the older generation's blocks to the connection that owns it.
class TQuorProtoCANHandler : public TQuorProtoCAN
{
public:
    explicit TQuorProtoCANHandler(ICANBlockConsumer *connection) : m_connection(connection) {}
    void ProcessReceived(TQuorNetBufferItem *item) override;

private:
    ICANBlockConsumer *m_connection;
};

} // namespace Quornetlib_ns
