// Writing and reading a large tree (above 10 MB in every format) with each
// binary block format, plain and with the leaves in one compressed block,
// always with the trailing CRC, in MB/s. The yardsticks run in the same
// program over the same bytes: memcpy, zlib's level-1 deflate and crc32(),
// and creating and destroying as many children as a read makes.
//
// On a shared machine the load moves between one benchmark and the next, so
// the write and read rows also time their yardsticks between their own
// iterations (outside the timed part) and report the ratios of the same
// moments: x_deflate1 (deflate-1 of the plain bytes over the row's time,
// above 1 when faster: the median over the rounds of each round's quotient,
// so that a burst of load on the row or on its yardstick moves it no more
// than one round; x_deflate1_total is the quotient of the sums), pct_memcpy for writes, and for reads ns_leaf beside
// ns_child (one child made and destroyed alone) and their quotient x_child.
// BM_WriteFloor and BM_ReadFloor give the same ratios for the least a writer
// and a reader do.

#include "BOVector.h"
#include "BenchLeafTree.h"
#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockObject.h"
#include "ByteOrder.h"
#include "Crc32.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

using namespace Bo_ns;

namespace {

using benchtree::TBenchLeaf;

// Large blocks throughout, so that the binary format can hold the tree too.
class TBenchTree : public benchtree::TBenchLeafTree
{
public:
    TBenchTree()
    {
        SetLargeBlock();
        leaves.SetLargeBlock();
    }
};

constexpr int LeafCount = 400000;

// The object of BM_CreateAndDestroyChild: a child with sibling ID 7 of a node.
class TBenchChild : public TBlockObject
{
public:
    using TBlockObject::TBlockObject;
    qint16 DoIOObject(TBlockFilter*) override { return 0; }
};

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

// The leaves' block compressed (option bit 1) or plain.
TBenchTree& TreeOf(bool compressed)
{
    TBenchTree& tree = Tree();
    tree.leaves.SetBlockOptions(compressed ? 0x02 : 0);
    return tree;
}

QByteArray Written(int kind, bool compressed = false)
{
    TQuorMemoryStream stream(65536);
    MakeFilter(kind, &stream, bffCRC)->Write(u"BEN", &TreeOf(compressed));
    return stream.ToByteArray();
}

double Seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The yardsticks of one row, timed once after each of its iterations.
class TYardsticks
{
public:
    explicit TYardsticks(const QByteArray& plain, int leafCount = LeafCount)
        : m_plain(plain), m_leafCount(leafCount), m_deflated(compressBound(uLong(plain.size()))), m_copy(size_t(plain.size()))
    {
    }

    // Times the row's last iteration (given) and the yardsticks after it.
    void Measure(benchmark::State& state, double rowSeconds, bool withChild)
    {
        state.PauseTiming();
        m_row += rowSeconds;
        auto start = std::chrono::steady_clock::now();
        uLongf length = uLongf(m_deflated.size());
        compress2(m_deflated.data(), &length, reinterpret_cast<const Bytef*>(m_plain.constData()),
                  uLong(m_plain.size()), 1);
        const double deflate = Seconds(start);
        m_deflate += deflate;
        if (rowSeconds > 0)
            m_quotients.push_back(deflate / rowSeconds);
        start = std::chrono::steady_clock::now();
        std::memcpy(m_copy.data(), m_plain.constData(), m_copy.size());
        benchmark::ClobberMemory();
        m_memcpy += Seconds(start);
        if (withChild) {
            start = std::chrono::steady_clock::now();
            for (int i = 0; i < ChildRounds; ++i) {
                TBenchChild child(&m_parent, 7);
                benchmark::DoNotOptimize(child.GetID());
            }
            m_child += Seconds(start);
        }
        ++m_rounds;
        state.ResumeTiming();
    }

    void Report(benchmark::State& state, bool read) const
    {
        if (m_rounds == 0 || m_row <= 0)
            return;
        std::vector<double> quotients = m_quotients;
        std::sort(quotients.begin(), quotients.end());
        const size_t n = quotients.size();
        state.counters["x_deflate1"] =
            n == 0 ? 0 : n % 2 ? quotients[n / 2] : (quotients[n / 2 - 1] + quotients[n / 2]) / 2;
        state.counters["x_deflate1_total"] = m_deflate / m_row;
        if (!read) {
            state.counters["pct_memcpy"] = 100 * m_memcpy / m_row;
            return;
        }
        const double leaf = 1e9 * m_row / (double(m_rounds) * m_leafCount);
        const double child = 1e9 * m_child / (double(m_rounds) * ChildRounds);
        state.counters["ns_leaf"] = leaf;
        state.counters["ns_child"] = child;
        state.counters["x_child"] = leaf / child;
    }

private:
    static constexpr int ChildRounds = 20000;

    const QByteArray& m_plain;
    int m_leafCount;
    TBenchChild m_parent{nullptr};
    std::vector<Bytef> m_deflated;
    std::vector<char> m_copy;
    double m_row = 0;
    double m_deflate = 0;
    // Each round's deflate time over its row time.
    std::vector<double> m_quotients;
    double m_memcpy = 0;
    double m_child = 0;
    int m_rounds = 0;
};

void BM_Write(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const bool compressed = state.range(1) != 0;
    // Compressed or not, the rate is that of the plain bytes the tree makes,
    // so that it compares with deflate over those bytes.
    const QByteArray plain = Written(kind);
    TBenchTree& tree = TreeOf(compressed);
    TYardsticks yardsticks(plain);
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            TQuorMemoryStream stream(65536);
            const qint16 result = MakeFilter(kind, &stream, bffCRC)->Write(u"BEN", &tree);
            if (result >= iosError)
                state.SkipWithError("write failed");
            bytes = stream.size();
            benchmark::DoNotOptimize(bytes);
        }
        yardsticks.Measure(state, Seconds(start), false);
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
    state.counters["MB"] = double(bytes) / 1e6;
    state.SetItemsProcessed(state.iterations() * LeafCount);
    yardsticks.Report(state, false);
}

void BM_Read(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const bool compressed = state.range(1) != 0;
    const QByteArray bytes = Written(kind, compressed);
    TQuorMemoryStream stream(65536);
    stream.write(bytes);
    TBenchTree back;
    // A large block of the binary format keeps no options in its header: the
    // reading object knows that its content is compressed.
    back.leaves.SetBlockOptions(compressed ? 0x02 : 0);
    const QByteArray plain = Written(kind);
    TYardsticks yardsticks(plain);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stream.seek(0);
        if (MakeFilter(kind, &stream, bffCRC)->Read(u"BEN", &back) >= iosError)
            state.SkipWithError("read failed");
        yardsticks.Measure(state, Seconds(start), true);
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
    state.counters["MB"] = double(bytes.size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * LeafCount);
    yardsticks.Report(state, true);
}

// The least any writer of the tree does, for scale beside BM_Write: each
// leaf's block header and values copied out of the leaf into a memory stream
// of the same growth step, then the CRC of it all. No filter and no virtual
// call; the few bytes of the root's and the vector's blocks are left out.
// With locked, each leaf's own lock is held while it is copied, as every
// writer of a block object does. pct_memcpy and x_deflate1 as in BM_Write.
void BM_WriteFloor(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const bool locked = state.range(1) != 0;
    TBenchTree& tree = TreeOf(false);
    const QByteArray plain = Written(kind);
    TYardsticks yardsticks(plain);
    constexpr int ContentLength = 24;
    const int headerLength = kind == 0 ? 4 : kind == 1 ? 6 : 12;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            TQuorMemoryStream stream(65536);
            for (auto it = tree.leaves.Begin(); it != tree.leaves.End(); ++it) {
                auto* leaf = static_cast<TBenchLeaf*>(*it);
                const Quorutil_ns::TBAutoLock lock(locked ? leaf->GetBlockLock() : nullptr, false,
                                                   "BM_WriteFloor");
                uchar bytes[12 + ContentLength] = {};
                const quint32 id = leaf->GetID();
                if (kind == 0) {
                    bytes[0] = uchar(id);
                    PutBigEndian<quint16>(ContentLength, bytes + 2);
                } else if (kind == 1) {
                    PutBigEndian<quint16>(quint16(id), bytes);
                    PutBigEndian<quint32>(ContentLength, bytes + 2);
                } else {
                    PutBigEndian<quint32>(id, bytes);
                    PutBigEndian<quint32>(ContentLength, bytes + 8);
                }
                uchar* value = bytes + headerLength;
                value[0] = leaf->a;
                PutBigEndian<quint16>(leaf->b, value + 1);
                PutBigEndian<quint32>(leaf->c, value + 3);
                PutBigEndian<qint64>(leaf->d, value + 7);
                quint64 e;
                std::memcpy(&e, &leaf->e, sizeof e);
                PutBigEndian<quint64>(e, value + 15);
                value[23] = leaf->f ? 1 : 0;
                stream.WriteDirect(reinterpret_cast<const char*>(bytes), headerLength + ContentLength);
            }
            benchmark::DoNotOptimize(
                crc32(0, reinterpret_cast<const Bytef*>(stream.Memory()), uInt(stream.DirectSize())));
        }
        yardsticks.Measure(state, Seconds(start), false);
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
    state.SetItemsProcessed(state.iterations() * LeafCount);
    yardsticks.Report(state, false);
}

// The least any reader of the tree does, for scale beside BM_Read: the
// vector cleared, then for each leaf block of the plain stream a leaf made at
// the vector's end, its ID set and its values taken from the bytes under its
// own lock; then the walk after loading and the CRC of the stream. No filter
// and no virtual value call. ns_leaf, ns_child and x_child as in BM_Read.
void BM_ReadFloor(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const QByteArray plain = Written(kind);
    TYardsticks yardsticks(plain);
    constexpr int ContentLength = 24;
    const int blockLength = (kind == 0 ? 4 : kind == 1 ? 6 : 12) + ContentLength;
    // The leaves lie just before the trailing CRC.
    const auto* first = reinterpret_cast<const uchar*>(plain.constData()) + plain.size() - 4 -
                        qint64(LeafCount) * blockLength;
    TBenchTree back;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        back.leaves.ClearWithoutNotify();
        for (int i = 0; i < LeafCount; ++i) {
            const uchar* block = first + qint64(i) * blockLength;
            const quint32 id = kind == 0   ? block[0]
                               : kind == 1 ? GetBigEndian<quint16>(block)
                                           : GetBigEndian<quint32>(block);
            auto* leaf = static_cast<TBenchLeaf*>(back.leaves.InsertNew(BO_END_POS));
            leaf->SetID(id, sidQuiet);
            const Quorutil_ns::TBAutoLock lock(leaf->GetBlockLock(), true, "BM_ReadFloor");
            const uchar* value = block + blockLength - ContentLength;
            leaf->a = value[0];
            leaf->b = GetBigEndian<quint16>(value + 1);
            leaf->c = GetBigEndian<quint32>(value + 3);
            leaf->d = GetBigEndian<qint64>(value + 7);
            const quint64 e = GetBigEndian<quint64>(value + 15);
            std::memcpy(&leaf->e, &e, sizeof e);
            leaf->f = value[23] != 0;
        }
        back.DoAfterLoading(nullptr);
        benchmark::DoNotOptimize(
            crc32(0, reinterpret_cast<const Bytef*>(plain.constData()), uInt(plain.size() - 4)));
        yardsticks.Measure(state, Seconds(start), true);
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
    state.SetItemsProcessed(state.iterations() * LeafCount);
    yardsticks.Report(state, true);
}

// ---- a tree of 200,000 leaves of four values in the 32-bit format --------------
//
// Each leaf holds an 8-bit, a 32-bit, a 64-bit and a double value under ID
// i % 200 + 1, written and read with the trailing CRC. x_deflate1 as above:
// zlib's level-1 deflate of the same bytes over the row's time, timed
// between the row's own iterations. The goal, on medians of several runs:
// writing at least 4 x, reading at least 1 x.

class TQuadLeaf : public TBlockObject
{
public:
    explicit TQuadLeaf(IBlockObject* parent) : TBlockObject(parent) {}
    quint8 a = 0;
    quint32 b = 0;
    qint64 c = 0;
    double d = 0;
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        filter->DoIOUInt8(u"A", a);
        filter->DoIOUInt32(u"B", b);
        filter->DoIOInt64(u"C", c);
        return filter->DoIODouble(u"D", d);
    }
};

constexpr int QuadLeafCount = 200000;

class TQuadTree : public TBlockObject
{
public:
    TQuadTree() : TBlockObject(nullptr, 1) {}
    TBOVector<TQuadLeaf, 0, 0> leaves{this, 2, u"Leaf", 0};
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        IBlockObject* p = &leaves;
        return filter->DoIONamedBO(u"&Leaves", p, 2);
    }
};

TQuadTree& QuadTree()
{
    static TQuadTree* tree = [] {
        InitQuorData();
        auto* t = new TQuadTree;
        for (int i = 0; i < QuadLeafCount; ++i) {
            auto* leaf = static_cast<TQuadLeaf*>(t->leaves.InsertNew(BO_END_POS));
            leaf->SetID(quint32(i % 200 + 1), sidQuiet);
            leaf->a = quint8(i);
            leaf->b = quint32(i) * 2654435761u;
            leaf->c = -qint64(i) * 1000003;
            leaf->d = i / 7.0;
        }
        return t;
    }();
    return *tree;
}

QByteArray QuadWritten()
{
    TQuorMemoryStream stream(65536);
    TBinaryFilter32(&stream, bffCRC, nullptr).Write(u"BEN", &QuadTree());
    return stream.ToByteArray();
}

void BM_WriteQuadLeaves(benchmark::State& state)
{
    TQuadTree& tree = QuadTree();
    const QByteArray plain = QuadWritten();
    TYardsticks yardsticks(plain, QuadLeafCount);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            TQuorMemoryStream stream(65536);
            if (TBinaryFilter32(&stream, bffCRC, nullptr).Write(u"BEN", &tree) >= iosError)
                state.SkipWithError("write failed");
            benchmark::DoNotOptimize(stream.size());
        }
        yardsticks.Measure(state, Seconds(start), false);
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
    state.SetItemsProcessed(state.iterations() * QuadLeafCount);
    state.counters["MB"] = double(plain.size()) / 1e6;
    yardsticks.Report(state, false);
}

void BM_ReadQuadLeaves(benchmark::State& state)
{
    const QByteArray plain = QuadWritten();
    TQuorMemoryStream stream(65536);
    stream.write(plain);
    TQuadTree back;
    TYardsticks yardsticks(plain, QuadLeafCount);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stream.seek(0);
        if (TBinaryFilter32(&stream, bffCRC, nullptr).Read(u"BEN", &back) >= iosError)
            state.SkipWithError("read failed");
        yardsticks.Measure(state, Seconds(start), true);
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
    state.SetItemsProcessed(state.iterations() * QuadLeafCount);
    yardsticks.Report(state, true);
}

// ---- yardsticks over the plain bytes of each format ----------------------------

void BM_Memcpy(benchmark::State& state)
{
    const QByteArray bytes = Written(int(state.range(0)));
    std::vector<char> out(size_t(bytes.size()));
    for (auto _ : state) {
        std::memcpy(out.data(), bytes.constData(), out.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DeflateLevel1(benchmark::State& state)
{
    const QByteArray bytes = Written(int(state.range(0)));
    std::vector<Bytef> out(compressBound(uLong(bytes.size())));
    for (auto _ : state) {
        uLongf length = uLongf(out.size());
        compress2(out.data(), &length, reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()),
                  1);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ZlibCrc32(benchmark::State& state)
{
    const QByteArray bytes = Written(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The program's own CRC-32 (the one of the trailing CRC) over the same bytes.
void BM_Crc32Buffer(benchmark::State& state)
{
    const QByteArray bytes = Written(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32Buffer(bytes.constData(), size_t(bytes.size())));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// What no reader avoids: the children a read makes, created and destroyed.
void BM_CreateAndDestroyChildren(benchmark::State& state)
{
    InitQuorData();
    TBenchTree tree;
    for (auto _ : state) {
        for (int i = 0; i < LeafCount; ++i)
            tree.leaves.InsertNew(BO_END_POS);
        tree.leaves.ClearWithoutNotify();
    }
    state.SetItemsProcessed(state.iterations() * LeafCount);
}

} // namespace

// Wall-clock rates: a large compressed block is deflated on worker threads while it is written.
BENCHMARK(BM_Write)
    ->ArgNames({"kind", "z"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Read)
    ->ArgNames({"kind", "z"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WriteFloor)
    ->ArgNames({"kind", "locked"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadFloor)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WriteQuadLeaves)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadQuadLeaves)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memcpy)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateLevel1)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCrc32)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32Buffer)->ArgName("kind")->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateAndDestroyChildren)->Unit(benchmark::kMillisecond);
