#pragma once
// A UDP socket: Open binds to a local address and port; Send goes to the
// remote address and port.
#include "TQuorCommBase.h"

namespace Quornetlib_ns {

class TQuorCommUDP : public TQuorCommBase
{
public:
    static constexpr std::uint16_t kDefaultRemotePort = 2009;

    TQuorCommUDP();
    ~TQuorCommUDP() override;

    // Binds (when the bind flag is set) to the local address and port; the third value is kept as
    // the socket's time-out and not used otherwise.
    bool Open(std::uint32_t address, std::uint16_t port, std::uint32_t timeout) override;
};

} // namespace Quornetlib_ns
