#pragma once

#include <cstdint>
#include <vector>

namespace Quorinfo_ns {

// One entry of a thread's call-trace stack: the function's name (a constant, not copied) and the
// counter value at entry.
struct TQuorStackItem
{
    const char16_t *Name = nullptr;
    std::int64_t Counter = 0;
};

// The call-trace stack of one thread. Its entries give the indent of the thread's trace lines.
struct TQuorThreadStack
{
    std::vector<TQuorStackItem> Items;
    std::uint32_t Depth = 0; // open call scopes, also those beyond the recorded depth
};

} // namespace Quorinfo_ns
