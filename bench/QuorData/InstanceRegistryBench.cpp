// The live-object test runs on nearly every notice and destruction: one
// hashed look-up under the instance lock, whatever the number of objects.
#include "BlockObject.h"
#include "QuorData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class BenchNode : public Bo_ns::TBlockObject
{
public:
    using TBlockObject::TBlockObject;
    qint16 DoIOObject(Bo_ns::TBlockFilter *) override { return 0; }
};

void BM_IsBlockObject(benchmark::State &state)
{
    Bo_ns::InitQuorData();
    std::vector<std::unique_ptr<BenchNode>> nodes;
    for (int i = 0; i < state.range(0); ++i)
        nodes.push_back(std::make_unique<BenchNode>(nullptr));
    const Bo_ns::IBlockObject *probe = nodes[nodes.size() / 2].get();
    for (auto _ : state)
        benchmark::DoNotOptimize(Bo_ns::IBlockObject::IsBlockObject(probe));
}
BENCHMARK(BM_IsBlockObject)->Arg(1000)->Arg(100000);

void BM_CreateAndDestroyChild(benchmark::State &state)
{
    Bo_ns::InitQuorData();
    BenchNode root(nullptr);
    for (auto _ : state) {
        BenchNode child(&root, 7);
        benchmark::DoNotOptimize(child.GetID());
    }
}
BENCHMARK(BM_CreateAndDestroyChild);

// A project's objects made and destroyed again and again, as a project is opened and closed: every
// one enters and leaves the set, which keeps its slots from one round to the next.
void BM_MakeAndDestroyManyObjects(benchmark::State &state)
{
    Bo_ns::InitQuorData();
    const auto count = std::size_t(state.range(0));
    std::vector<std::unique_ptr<BenchNode>> nodes;
    nodes.reserve(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i)
            nodes.push_back(std::make_unique<BenchNode>(nullptr));
        nodes.clear();
    }
    // Seconds per object, shown with its SI prefix (n for nanoseconds).
    state.counters["time_per_object"] =
        benchmark::Counter(double(state.iterations()) * double(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MakeAndDestroyManyObjects)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
