// Writing and reading a large tree (above 10 MB in every format) with each
// binary block format, in MB/s, beside zlib's level-1 deflate of the same
// bytes as the yardstick.

#include "BOVector.h"
#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockObject.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <vector>

using namespace Bo_ns;

namespace {

class TBenchLeaf : public TBlockObject
{
public:
    explicit TBenchLeaf(IBlockObject* parent) : TBlockObject(parent) {}
    quint8 a = 0;
    quint16 b = 0;
    quint32 c = 0;
    qint64 d = 0;
    double e = 0;
    bool f = false;
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        filter->DoIOUInt8(u"A", a);
        filter->DoIOUInt16(u"B", b);
        filter->DoIOUInt32(u"C", c);
        filter->DoIOInt64(u"D", d);
        filter->DoIODouble(u"E", e);
        return filter->DoIOBool(u"F", f);
    }
};

// Large blocks throughout, so that the binary format can hold the tree too.
class TBenchTree : public TBlockObject
{
public:
    TBenchTree() : TBlockObject(nullptr, 1)
    {
        SetLargeBlock();
        leaves.SetLargeBlock();
    }
    TBOVector<TBenchLeaf, 0, 0> leaves{this, 2, u"Leaf", 0};
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        IBlockObject* p = &leaves;
        return filter->DoIONamedBO(u"&Leaves", p, 2);
    }
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* leaf = static_cast<TBenchLeaf*>(leaves.InsertNew(BO_END_POS));
            leaf->SetID(quint32(i % 250 + 1), sidQuiet);
            leaf->a = quint8(i);
            leaf->b = quint16(i * 3);
            leaf->c = quint32(i) * 2654435761u;
            leaf->d = -qint64(i) * 1000003;
            leaf->e = i / 7.0;
            leaf->f = i & 1;
        }
    }
};

constexpr int LeafCount = 400000;

std::unique_ptr<TBinaryFilter> MakeFilter(int kind, QIODevice* stream, quint16 flags)
{
    switch (kind) {
    case 1:
        return std::make_unique<TBigBinaryFilter>(stream, flags, nullptr);
    case 2:
        return std::make_unique<TBinaryFilter32>(stream, flags, nullptr);
    default:
        return std::make_unique<TBinaryFilter>(stream, flags, nullptr);
    }
}

TBenchTree& Tree()
{
    static TBenchTree* tree = [] {
        InitQuorData();
        auto* t = new TBenchTree;
        t->Fill(LeafCount);
        return t;
    }();
    return *tree;
}

QByteArray Written(int kind)
{
    TQuorMemoryStream stream(65536);
    MakeFilter(kind, &stream, bffCRC)->Write(u"BEN", &Tree());
    return stream.ToByteArray();
}

void BM_Write(benchmark::State& state)
{
    const int kind = int(state.range(0));
    TBenchTree& tree = Tree();
    qint64 bytes = 0;
    for (auto _ : state) {
        TQuorMemoryStream stream(65536);
        const qint16 result = MakeFilter(kind, &stream, bffCRC)->Write(u"BEN", &tree);
        if (result >= iosError)
            state.SkipWithError("write failed");
        bytes = stream.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_Read(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const QByteArray bytes = Written(kind);
    TQuorMemoryStream stream(65536);
    stream.write(bytes);
    TBenchTree back;
    for (auto _ : state) {
        stream.seek(0);
        if (MakeFilter(kind, &stream, bffCRC)->Read(u"BEN", &back) >= iosError)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

// The yardstick: zlib deflate at level 1 over the 32-bit stream's bytes.
void BM_DeflateLevel1(benchmark::State& state)
{
    const QByteArray bytes = Written(2);
    std::vector<Bytef> out(compressBound(uLong(bytes.size())));
    for (auto _ : state) {
        uLongf length = uLongf(out.size());
        compress2(out.data(), &length, reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()),
                  1);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(BM_Write)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateLevel1)->Unit(benchmark::kMillisecond);
