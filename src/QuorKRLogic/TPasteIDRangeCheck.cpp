/*
 * Tries out whether a series of ID requests could be served one after the other. Check picks the
 * search by kind: 1 and 2 take aligned audio blocks, 3 and 4 take address ranges, through the
 * domain's search when there is a domain. A range that is found goes into the reserved set of its
 * kind, which later searches of that kind get as excluded IDs.
 */
#include "TPasteIDRangeCheck.h"

#include "IAllocProvider.h"
#include "LogicProviderID.h"
#include "PotProviderID.h"

namespace {

// Rounds up to a multiple of size: 10 with size 4 gives (10 / 4 + 1) * 4 = 12, while 12 stays 12.
// Size 0 returns early because it would divide by zero.
quint32 alignUp(quint32 value, quint32 size)
{
    if (size == 0 || value % size == 0)
        return value;
    return (value / size + 1) * size;
}

// Both ranges exclude their end, so neighbours do not overlap: IDs 4 to 7 against a range starting
// at 8 fail the second test, 8 < 8.
bool overlaps(quint32 start, quint32 size, const TIDRange& range)
{
    return start < range.First + range.Count && range.First < start + size;
}

bool anyExcluded(quint32 start, quint32 size, const std::set<quint32>& excluded)
{
    auto it = excluded.lower_bound(start);
    return it != excluded.end() && *it < start + size;
}

} // namespace

bool TPasteIDRangeCheck::FindFreeAudioBlock(quint32& start, quint32 size, const std::vector<TIDRange>& used,
                                            const std::set<quint32>& excluded)
{
    if (size == 0)
        return true;
    quint32 candidate = alignUp(start, size);
    // Every round either succeeds or moves the candidate forward: bounded by the address space.
    while (candidate < kAudioLimit && quint64(candidate) + size <= kAudioLimit) {
        bool moved = false;
        for (const TIDRange& range : used) {
            if (overlaps(candidate, size, range)) {
                // With size 8 and a range of IDs 10 to 12, candidate 8 jumps to alignUp(13, 8) =
                // 16. The scan then starts over, because the new place must be tested against all
                // ranges.
                candidate = alignUp(range.First + range.Count, size);
                moved = true;
                break;
            }
        }
        if (moved)
            continue;
        if (anyExcluded(candidate, size, excluded)) {
            candidate += size;
            continue;
        }
        start = candidate;
        return true;
    }
    return false;
}

bool TPasteIDRangeCheck::FindFreeAddressRange(quint32& candidate, quint32 size, quint32 limit,
                                              const std::vector<TIDRange>& used, const std::set<quint32>& excluded)
{
    quint32 at = candidate;
    while (quint64(at) + size < limit) {
        bool moved = false;
        for (const TIDRange& range : used) {
            if (overlaps(at, size, range)) {
                at = range.First + range.Count;
                moved = true;
            }
        }
        // Steps past excluded addresses one by one: from 4 with size 3, and 5 and 6 excluded, at
        // becomes 6, then 7. That may run into a range in use, so a move costs another round.
        for (auto it = excluded.lower_bound(at); it != excluded.end() && *it < at + size; it = excluded.lower_bound(at)) {
            at = *it + 1;
            moved = true;
        }
        if (!moved) {
            candidate = at;
            return true;
        }
    }
    return false;
}

bool TPasteIDRangeCheck::Check(const std::vector<TPasteIDRequest>& requests, const TPasteDeviceRanges* device)
{
    if (!device)
        return true;
    std::set<quint32> reserved[5];
    for (const TPasteIDRequest& request : requests) {
        if (request.Kind == 0 || request.Kind > 4 || request.Size == 0)
            continue;
        quint32 start = 1;
        bool found = false;
        if (request.Kind <= 2) {
            found = FindFreeAudioBlock(start, request.Size, device->Used[request.Kind], reserved[request.Kind]);
        } else if (device->Domain) {
            quint16 candidate = 1;
            found = request.Kind == 3
                        ? Krd_ns::FindFreeAddressRange(candidate, request.Size, device->LogicLimit,
                                                       device->Domain->GetAllocatedLogicRanges(), &reserved[3])
                        : Krd_ns::FindFreeEncoderRange(candidate, request.Size, device->PotLimit,
                                                       device->Domain->GetAllocatedPotRanges(), &reserved[4]);
            start = candidate;
        } else
            found = FindFreeAddressRange(start, request.Size,
                                         request.Kind == 3 ? device->LogicLimit : device->PotLimit,
                                         device->Used[request.Kind], reserved[request.Kind]);
        if (!found)
            return false;
        for (quint32 id = start; id < start + request.Size; ++id)
            reserved[request.Kind].insert(id);
    }
    return true;
}
