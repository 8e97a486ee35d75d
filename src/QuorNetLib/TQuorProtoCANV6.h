#pragma once
// The newer device protocol generation ("V6", TCP port 3008): frames of
// 10 + L bytes, the marker 02 A3 57 EF, length, handle, id big-endian, data.
#include "TQuorProtocolBase.h"

namespace Kestralib_ns {
struct QuorCANBlock;
}

namespace Quornetlib_ns {

class ICANBlockConsumer;

class TQuorProtoCANV6 : public TQuorProtocolBase
{
public:
    static constexpr std::uint32_t kMarker = 0xEF57A302; // 02 A3 57 EF on the line
    static constexpr int kHeaderSize = 10;
    static constexpr int kMaxDataBytes = 255;
    static constexpr std::uint32_t kProtocolValue = 0x05630000;
    static constexpr int kLocalDefaultPort = 2008;

    TQuorProtoCANV6();

    QString GetName() const override { return QStringLiteral("QuorProto_CANV6"); }
    std::uint32_t GetMarker() const override { return kMarker; }
    int Receive(TQuorCommBase *socket) override;
    int ReceiveData(TQuorCommBase *socket) override;
    bool TellsReceiveLook() const override { return true; }
    TReceiveLook LastReceiveLook() const override { return m_look; }
    std::uint32_t GetSocketOption(std::uint32_t code) override;
    QString GetMsgInfo(const TQuorNetBufferItem *item) const override;
    // Queues length, handle, id and data; the socket puts the marker in front.
    virtual bool SendBlock(const Kestralib_ns::QuorCANBlock &block);

    int ReaderSubState() const { return m_subState; }

protected:
    void ResetReader() override { m_subState = 0; }

private:
    int m_subState = 0; // 0 marker, 1 length, 2 handle, 3 id, 4 data
    int m_length = 0;
    int m_nextWaiting = 0; // bytes the last read saw behind what it took
    TReceiveLook m_look;   // of the last Receive
};

// Delivers the newer generation's blocks to the connection that owns it.
class TQuorProtoCANV6Handler : public TQuorProtoCANV6
{
public:
    explicit TQuorProtoCANV6Handler(ICANBlockConsumer *connection) : m_connection(connection) {}
    void ProcessReceived(TQuorNetBufferItem *item) override;
    void DoOnClose() override;

private:
    ICANBlockConsumer *m_connection;
};

} // namespace Quornetlib_ns
