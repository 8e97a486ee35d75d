// The analysis pass that runs before every save, and writing and reading a
// tree in the XML format, per leaf object.

#include "AnalyseFilter.h"
#include "BenchLeafTree.h"
#include "BlockFilterXML.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Bo_ns;

namespace {

using TPassTree = benchtree::TBenchLeafTree;

constexpr int LeafCount = 50000;

// Built on the first call and shared by the analysis, write and read passes. The tree is never
// deleted, so no destructor of it runs at program exit. InitQuorData comes before the first object
// is made.
TPassTree& Tree()
{
    static TPassTree* tree = [] {
        InitQuorData();
        auto* t = new TPassTree;
        t->Fill(LeafCount);
        return t;
    }();
    return *tree;
}

void BM_AnalysePass(benchmark::State& state)
{
    TPassTree& tree = Tree();
    for (auto _ : state) {
        TAnalyseFilter filter(bfmWrite);
        filter.Write(u"Project", &tree);
        TResultAnaFilter result;
        filter.GetResult(result);
        benchmark::DoNotOptimize(result.ObjectCount);
    }
    // Only leaves count as items: 10 rounds give 500000, so the rate reads as leaves per second.
    state.SetItemsProcessed(state.iterations() * LeafCount);
}

void BM_XMLWrite(benchmark::State& state)
{
    TPassTree& tree = Tree();
    qint64 bytes = 0;
    for (auto _ : state) {
        // Stream and filter are made anew each round, so the time also covers building and
        // destroying them.
        TQuorMemoryStream stream(65536);
        TXMLFilter filter(&stream, 0, nullptr);
        if (filter.Write(u"BEN", &tree) >= iosError)
            state.SkipWithError("write failed");
        bytes = stream.size();
    }
    state.SetItemsProcessed(state.iterations() * LeafCount);
    // The size of the last round's document in units of 1000000 bytes, not a sum over the rounds.
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_XMLRead(benchmark::State& state)
{
    TQuorMemoryStream stream(65536);
    {
        // Written once, outside the timed loop; the block ends the writer's life before any reader
        // uses the stream.
        TXMLFilter writer(&stream, 0, nullptr);
        writer.Write(u"BEN", &Tree());
    }
    // One target serves every round, so from the second round on the reader meets a tree that was
    // already read into.
    TPassTree back;
    for (auto _ : state) {
        TXMLFilter reader(&stream, 0, nullptr);
        if (reader.Read(u"BEN", &back) >= iosError)
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations() * LeafCount);
}

} // namespace

BENCHMARK(BM_AnalysePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLRead)->Unit(benchmark::kMillisecond);
