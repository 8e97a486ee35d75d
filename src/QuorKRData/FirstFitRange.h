#pragma once
// The first-fit search that logic and pot (encoder) providers share: the first
// gap of size addresses from the candidate on between the ranges of a list,
// passing over the ranges from 0x2000 up (they lie outside the allocation
// region) and the excluded addresses. True when the range ends below the limit
// (the final test takes the limit's low 16 bits).
#include "ProviderList.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <set>
#include <utility>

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
    ranges.Sort([](const auto* a, const auto* b) {
        if (a->GetAddress() != b->GetAddress())
            return a->GetAddress() < b->GetAddress();
        return !a->IsRegistered() && b->IsRegistered();
    });
}

// FindFirstFitRange from candidate 1 with nothing excluded, over a list that sort has just put in
// order. The search passes a range the same way whatever the size, but for stopping at a gap that
// holds the size: a list that tracks its order keeps where the search stands after each range, so
// that a size wider than every gap passed goes on at once from the end of the list.
template <class List, class BaseOf>
bool FindFirstFitFromOne(quint16& candidate, quint32 size, quint32 limit, List& ranges, BaseOf baseOf)
{
    const auto step = [&baseOf](TRangeSearchState state, const auto* range) {
        const quint32 base = baseOf(range);
        if (base >= 0x2000)
            return state;
        if (base + range->GetCount() >= state.at) {
            if (base > state.at)
                state.widestGap = std::max(state.widestGap, base - state.at);
            state.at = base + range->GetCount();
        }
        return state;
    };
    if (const TRangeSearchState* state = ranges.SearchStateInOrder(step); state && size > state->widestGap) {
        candidate = quint16(state->at);
        return quint64(state->at) + size < (limit & 0xFFFF);
    }
    candidate = 1;
    return FindFirstFitRange(candidate, size, limit, std::as_const(ranges), nullptr, baseOf);
}

// Removes the provider from a domain's list; true when it was there. A provider stands in a
// list once at most (it enters none that holds it), so the search may start at the back: the
// vectors of a closing project go from their last element on, and each provider they take
// along is then found at once instead of after all the others of its device.
template <class List, class Provider> bool ListRemove(List& list, const Provider* provider)
{
    return list.Leave(provider);
}

} // namespace Krd_ns
