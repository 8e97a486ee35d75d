#pragma once
// Whether the ID providers of pasted objects can all be given free ranges on
// a device: each found range is reserved for the rest of the check, so two
// pasted providers never get overlapping ranges; nothing is kept afterwards.
#include <QtGlobal>

#include <set>
#include <vector>

namespace Krd_ns {
class IAllocProvider;
class IBaseDevice;
}

// What a pasted ID provider needs: its kind (0 item IDs, 1 audio inputs, 2 audio outputs,
// 3 logic addresses, 4 pot addresses) and its number of IDs.
struct TPasteIDRequest
{
    quint32 Kind = 0;
    quint32 Size = 0;
};

// One range of IDs in use: first ID and count.
struct TIDRange
{
    quint32 First = 0;
    quint32 Count = 0;
};

// The ranges in use on the target device, one list per provider kind 1 to 4, ordered by first ID,
// and the address limits of the logic and pot domains. With a domain, logic and pot requests are
// searched among the domain's own allocated ranges, with the domain's search.
struct TPasteDeviceRanges
{
    std::vector<TIDRange> Used[5];
    quint32 LogicLimit = 0;
    quint32 PotLimit = 0;
    Krd_ns::IAllocProvider* Domain = nullptr;
};

class TPasteIDRangeCheck
{
public:
    static constexpr quint32 kAudioLimit = 0xFFFF;

    // True when every request passes; stops at the first that finds no range. Without a device
    // every request passes.
    static bool Check(const std::vector<TPasteIDRequest>& requests, const TPasteDeviceRanges* device);
    // The free audio block search: candidates aligned to the block size, from start on; a range
    // in use pushes the candidate behind its end unless the block fits before it; an excluded
    // candidate moves on by the block size. True when the block ends within 0xFFFF.
    static bool FindFreeAudioBlock(quint32& start, quint32 size, const std::vector<TIDRange>& used,
                                   const std::set<quint32>& excluded);
    // First fit of size addresses from the candidate on, past the ranges in use and the excluded
    // addresses; true when candidate plus size stays below the limit.
    static bool FindFreeAddressRange(quint32& candidate, quint32 size, quint32 limit,
                                     const std::vector<TIDRange>& used, const std::set<quint32>& excluded);
};
