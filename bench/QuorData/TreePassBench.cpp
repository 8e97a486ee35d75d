// The analysis pass that runs before every save, and writing and reading a
// tree in the XML format, per leaf object.

#include "AnalyseFilter.h"
#include "BOVector.h"
#include "BlockFilterXML.h"
#include "BlockObject.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Bo_ns;

namespace {

class TPassLeaf : public TBlockObject
{
public:
    explicit TPassLeaf(IBlockObject* parent) : TBlockObject(parent) {}
    quint8 a = 0;
    quint16 b = 0;
    quint32 c = 0;
    double e = 0;
    bool f = false;
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        filter->DoIOUInt8(u"A", a);
        filter->DoIOUInt16(u"B", b);
        filter->DoIOUInt32(u"C", c);
        filter->DoIODouble(u"E", e);
        return filter->DoIOBool(u"F", f);
    }
};

class TPassTree : public TBlockObject
{
public:
    TPassTree() : TBlockObject(nullptr, 1) {}
    TBOVector<TPassLeaf, 0, 0> leaves{this, 2, u"Leaf", 0};
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        IBlockObject* p = &leaves;
        return filter->DoIONamedBO(u"&Leaves", p, 2);
    }
};

constexpr int LeafCount = 50000;

TPassTree& Tree()
{
    static TPassTree* tree = [] {
        InitQuorData();
        auto* t = new TPassTree;
        for (int i = 0; i < LeafCount; ++i) {
            auto* leaf = static_cast<TPassLeaf*>(t->leaves.InsertNew(BO_END_POS));
            leaf->SetID(quint32(i % 250 + 1), sidQuiet);
            leaf->a = quint8(i);
            leaf->b = quint16(i * 3);
            leaf->c = quint32(i) * 2654435761u;
            leaf->e = i / 7.0;
            leaf->f = i & 1;
        }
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
    state.SetItemsProcessed(state.iterations() * LeafCount);
}

void BM_XMLWrite(benchmark::State& state)
{
    TPassTree& tree = Tree();
    qint64 bytes = 0;
    for (auto _ : state) {
        TQuorMemoryStream stream(65536);
        TXMLFilter filter(&stream, 0, nullptr);
        if (filter.Write(u"BEN", &tree) >= iosError)
            state.SkipWithError("write failed");
        bytes = stream.size();
    }
    state.SetItemsProcessed(state.iterations() * LeafCount);
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_XMLRead(benchmark::State& state)
{
    TQuorMemoryStream stream(65536);
    {
        TXMLFilter writer(&stream, 0, nullptr);
        writer.Write(u"BEN", &Tree());
    }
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
