#include "TQuorProtoUDPHandler.h"

#include "UDPRingBuffer.h"

using namespace Quornetlib_ns;

TQuorProtoUDPHandler::TQuorProtoUDPHandler(UDPRingBuffer *ring, std::uint16_t port)
    : TQuorProtoRawEx(port, port), m_ring(ring)
{
}

void TQuorProtoUDPHandler::ProcessReceived(TQuorNetBufferItem *item)
{
    if (item && m_ring)
        m_ring->DatagramArrived(*item);
}

std::uint32_t TQuorProtoUDPHandler::GetSocketOption(std::uint32_t code)
{
    if (code == kOptPktInfo)
        return AutoDetect.load() ? 1 : 0;
    if (code == kOptBroadcast)
        return 1;
    return TQuorProtoRawEx::GetSocketOption(code);
}

void TQuorProtoUDPHandler::SendFailure()
{
    if (m_ring)
        m_ring->SendFailure();
}
