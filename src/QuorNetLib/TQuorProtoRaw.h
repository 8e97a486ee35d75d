#pragma once
// The raw datagram framing: one datagram is one frame. Its consumer is the
// UDP ring buffer; it is also the protocol a socket falls back to.
#include "TQuorProtocolBase.h"

namespace Quornetlib_ns {

class TQuorProtoRaw : public TQuorProtocolBase
{
public:
    static constexpr int kDatagramBuffer = 32768;
    static constexpr int kDefaultPort = 2009;

    explicit TQuorProtoRaw(int remotePort = kDefaultPort, int localPort = kDefaultPort);

    QString GetName() const override { return QStringLiteral("QuorProto_Raw"); }
    int ReceiveData(TQuorCommBase *socket) override;
    std::uint32_t GetSocketOption(std::uint32_t code) override;
};

// The raw framing that also records the interface a datagram arrived on.
class TQuorProtoRawEx : public TQuorProtoRaw
{
public:
    using TQuorProtoRaw::TQuorProtoRaw;

    QString GetName() const override { return QStringLiteral("QuorProto_RawEx"); }
    int ReceiveData(TQuorCommBase *socket) override;
    std::uint32_t GetSocketOption(std::uint32_t code) override;
    // True when the flag changed.
    bool SetUseRecvMsg(bool flag);
    bool UseRecvMsg() const { return m_useRecvMsg; }

private:
    bool m_useRecvMsg = true;
};

} // namespace Quornetlib_ns
