#pragma once
// The UDP ring buffer's framing on its socket: raw datagrams that carry their
// arrival interface while auto-bind looks for the devices' network.
#include "TQuorProtoRaw.h"

#include <atomic>
#include <cstdint>

class UDPRingBuffer;

class TQuorProtoUDPHandler : public Quornetlib_ns::TQuorProtoRawEx
{
public:
    TQuorProtoUDPHandler(UDPRingBuffer *ring, std::uint16_t port);

    QString GetName() const override { return QStringLiteral("QuorProto_Udp"); }
    void ProcessReceived(Quornetlib_ns::TQuorNetBufferItem *item) override;
    // Packet information only while auto-detecting; broadcasts always allowed.
    std::uint32_t GetSocketOption(std::uint32_t code) override;
    void SendFailure() override;

    std::atomic<bool> AutoDetect{false};

private:
    UDPRingBuffer *const m_ring;
};
