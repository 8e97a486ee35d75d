#pragma once
// The state word of a socket and its four one-bit views.
#include "TQuorBit.h"

#include <QString>

#include <atomic>

namespace Quornetlib_ns {

class TQuorCommState
{
    std::atomic<std::uint32_t> m_word{0}; // first: the bits below point into it

public:
    TQuorCommState();

    // Names of the set bits joined by "/".
    QString SetBitNames() const;
    std::uint32_t Word() const { return m_word.load(); }

    TQuorBit Active;
    TQuorBit Connected;
    TQuorBit Connecting;
    TQuorBit Closing;
};

} // namespace Quornetlib_ns
