#pragma once
// A TCP socket to a device: Open connects with a time-out.
#include "TQuorCommBase.h"

namespace Quornetlib_ns {

class TQuorCommTCP : public TQuorCommBase
{
public:
    static constexpr std::uint16_t kDefaultRemotePort = 3008;

    TQuorCommTCP();
    ~TQuorCommTCP() override;

    // Connects to the remote address and port; blocks for at most the time-out plus one 5-ms
    // round. Never on the socket's event thread.
    bool Open(std::uint32_t address, std::uint16_t port, std::uint32_t timeout) override;
};

} // namespace Quornetlib_ns
