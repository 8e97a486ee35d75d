#pragma once
// One local IPv4 address a socket can be bound to or broadcast from.
#include <QString>

#include <cstdint>

namespace Quornetlib_ns {

struct TBindAddr
{
    std::uint32_t IP = 0;   // host order
    std::uint32_t Mask = 0; // host order
    std::uint32_t Index = 0;
    std::uint64_t MACValue = 0;
    QString Name; // the adapter's description

    // The directed broadcast address of the address's subnet.
    std::uint32_t GetBroadcast() const { return IP | ~Mask; }
};

} // namespace Quornetlib_ns
