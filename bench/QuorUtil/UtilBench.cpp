/*
 * Times an uncontended guard, the program's CRC-32 beside zlib's, and MD5. Each checksum benchmark
 * fills its buffer before the timed loop, so allocation stays out of the figure, and multiplies
 * iterations by buffer size to report bytes per second. Results pass through DoNotOptimize, or the
 * compiler could drop the work.
 */
#include "Crc32.h"
#include "Md5.h"
#include "TBAutoLock.h"
#include "TQuorSyncObject.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

// A guard is on the path of nearly every data access: one lock and one unlock, no allocation.
static void BM_AutoLockUncontended(benchmark::State &state)
{
    Quorutil_ns::TQuorSyncObject lock;
    for (auto _ : state) {
        Quorutil_ns::TBAutoLock guard(&lock, true, "bench");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AutoLockUncontended);

// The program's CRC-32 beside its yardstick, zlib's crc32() over the same bytes.
static void BM_Crc32Buffer(benchmark::State &state)
{
    std::vector<unsigned char> data(std::size_t(state.range(0)), 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32Buffer(data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crc32Buffer)->Arg(64)->Arg(1 << 20);

static void BM_ZlibCrc32(benchmark::State &state)
{
    std::vector<unsigned char> data(std::size_t(state.range(0)), 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, data.data(), uInt(data.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ZlibCrc32)->Arg(64)->Arg(1 << 20);

static void BM_Md5(benchmark::State &state)
{
    std::vector<unsigned char> data(std::size_t(state.range(0)), 0x5A);
    std::uint8_t digest[16];
    for (auto _ : state) {
        // MD5Final ends a digest, so each iteration needs a freshly initialised context.
        MD5_CTX ctx;
        MD5Init(&ctx);
        MD5Update(&ctx, data.data(), data.size());
        MD5Final(digest, &ctx);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// 16 bytes pad to a single 64-byte MD5 block, so that run shows the cost per call; 1 << 20 bytes
// shows throughput.
BENCHMARK(BM_Md5)->Arg(16)->Arg(1 << 20);
