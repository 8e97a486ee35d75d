#pragma once
// The first-fit search that logic and pot (encoder) providers share: the first
// gap of size addresses from the candidate on between the ranges of a list,
// passing over the ranges from 0x2000 up (they lie outside the allocation
// region) and the excluded addresses. True when the range ends below the limit
// (the final test takes the limit's low 16 bits).
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <set>

namespace Krd_ns {

template <class List, class BaseOf>
bool FindFirstFitRange(quint16& candidate, quint32 size, quint32 limit, const List& ranges,
                       const std::set<quint32>* excluded, BaseOf baseOf)
{
    // 32-bit throughout: a range that ends past 0xFFFF must not wrap the candidate back into the
    // ranges below it.
    quint32 at = candidate;
    for (auto* range : ranges) {
        const quint32 base = baseOf(range);
        if (base >= 0x2000)
            continue;
        if (base + range->GetCount() >= at) {
            if (base >= quint64(at) + size && quint64(at) + size < limit) {
                if (!excluded || !excluded->count(at))
                    break;
            }
            at = base + range->GetCount();
        }
    }
    while (excluded && excluded->count(at))
        ++at;
    candidate = quint16(at);
    return quint64(at) + size < (limit & 0xFFFF);
}

// Effective address ascending; among equal addresses, providers with the registered flag clear first;
// ranges that compare equal keep their order.
template <class List> void SortRangesByAddress(List& ranges)
{
    const auto before = [](const auto* a, const auto* b) {
        if (a->GetAddress() != b->GetAddress())
            return a->GetAddress() < b->GetAddress();
        return !a->IsRegistered() && b->IsRegistered();
    };
    // Each allocation sorts its domain's list, which the last one left in order but for the range it
    // appended: the few out of place go in one by one after the equal ones before them, which is
    // where a stable sort puts them; a list mostly out of order is sorted whole.
    constexpr std::ptrdiff_t InsertLimit = 16;
    const auto sortedEnd = std::is_sorted_until(ranges.begin(), ranges.end(), before);
    if (sortedEnd == ranges.end())
        return;
    if (ranges.end() - sortedEnd > InsertLimit) {
        std::stable_sort(ranges.begin(), ranges.end(), before);
        return;
    }
    for (auto it = sortedEnd; it != ranges.end(); ++it) {
        auto* const range = *it;
        const auto at = std::upper_bound(ranges.begin(), it, range, before);
        std::move_backward(at, it, std::next(it));
        *at = range;
    }
}

// Whether a domain's list holds the provider.
template <class List, class Provider> bool ListHolds(const List& list, const Provider* provider)
{
    return std::find(list.begin(), list.end(), provider) != list.end();
}

// Removes the provider from a domain's list; true when it was there. A provider stands in a
// list once at most (it enters none that holds it), so the search may start at the back: the
// vectors of a closing project go from their last element on, and each provider they take
// along is then found at once instead of after all the others of its device.
template <class List, class Provider> bool ListRemove(List& list, const Provider* provider)
{
    const auto at = std::find(list.rbegin(), list.rend(), provider);
    if (at == list.rend())
        return false;
    list.erase(std::next(at).base());
    return true;
}

} // namespace Krd_ns
