// A set filled from a walk over a map of the same keys, as the item register links the
// references to their providers: the walk hands the keys over in the order of the map's slots.
// Placed by the map's own multiplier the set crowds them into one run at its front; placed by
// the second multiplier it takes them as it takes keys in the order they were made (the
// yardstick of the same run, ns_made_order).
#include "FlatHashMap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Bo_ns::FlatHashMix;
using Bo_ns::FlatHashSecondMix;
using Bo_ns::TFlatHashMap;
using Bo_ns::TFlatHashSet;

// About the size of a reference object, so that the keys lie on the heap as references do.
struct TItem
{
    unsigned char bytes[184];
};

template <std::uint64_t Mix> double FillSeconds(const std::vector<TItem*>& keys)
{
    const auto start = std::chrono::steady_clock::now();
    TFlatHashSet<TItem*, Mix> set;
    for (TItem* key : keys)
        set.insert(key);
    benchmark::DoNotOptimize(set.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <std::uint64_t Mix> void BM_FillSetFromMapWalk(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<TItem>> items;
    std::vector<TItem*> madeOrder;
    TFlatHashMap<TItem*, int> map;
    for (int i = 0; i < count; ++i) {
        items.push_back(std::make_unique<TItem>());
        madeOrder.push_back(items.back().get());
        map.try_emplace(items.back().get());
    }
    std::vector<TItem*> walkOrder;
    map.forEach([&](TItem* key, int) { walkOrder.push_back(key); });
    double walked = 0, made = 0;
    for (auto _ : state) {
        walked += FillSeconds<Mix>(walkOrder);
        made += FillSeconds<Mix>(madeOrder);
    }
    const double inserts = double(state.iterations()) * count;
    state.counters["ns_walk_order"] = 1e9 * walked / inserts;
    state.counters["ns_made_order"] = 1e9 * made / inserts;
    state.counters["x_made_order"] = walked / made;
}

BENCHMARK_TEMPLATE(BM_FillSetFromMapWalk, FlatHashMix)->ArgName("keys")->Arg(4096)->Arg(32768);
BENCHMARK_TEMPLATE(BM_FillSetFromMapWalk, FlatHashSecondMix)->ArgName("keys")->Arg(4096)->Arg(32768);

} // namespace
