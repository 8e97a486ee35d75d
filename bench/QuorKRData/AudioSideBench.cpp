// Saving and opening a project file of four network devices with 256 fader
// channels each in their audio systems, beside the yardsticks of reading the
// same file's bytes from disk and copying them in memory.
#include "ProjectBenchSupport.h"

#include "Audio.h"
#include "NetDevice.h"
#include "FaderCh.h"
#include "KRProject.h"
#include "KRProjectFile.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Krd_ns;
using namespace Bo_ns;

namespace {

constexpr int Devices = 4;
// With four devices this makes 1024 channels, the number a loaded project must show again.
constexpr int ChannelsPerDevice = 256;

// Needs EnsureProjectCore to have run; both callers see to that first. Devices and channels are
// appended through InsertNew of the vectors that hold them, and the caller owns the project.
std::unique_ptr<TKRProject> MakeProject()
{
    auto project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
    for (int d = 0; d < Devices; ++d) {
        auto* device = dynamic_cast<TNetDevice*>(project->GetNetDevices()->InsertNew(BO_END_POS));
        TKRObjectVec* channels = device->GetAudioSystem()->GetVector(TAudio::FaderChs);
        for (int c = 0; c < ChannelsPerDevice; ++c) {
            auto* channel = dynamic_cast<TFaderCh*>(channels->InsertNew(BO_END_POS));
            channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Ch %1").arg(c));
            // The values run from 0 to 6 and start again, so channel 7 gets 0 like channel 0;
            // neighbouring channels thus differ, and every device gets the same series.
            channel->SetPropUInt8(QStringLiteral("FaderStart"), quint8(c % 7));
        }
    }
    return project;
}

// Adds up the vector sizes without visiting the channels, so the check costs little inside the
// timed loop. An entry that is not a TNetDevice adds nothing, which makes the total fall short.
quint32 CountChannels(TKRProject& project)
{
    quint32 count = 0;
    IBOBaseVector* devices = project.GetNetDevices();
    for (quint32 i = 0; i < devices->Size(); ++i) {
        if (auto* device = dynamic_cast<TNetDevice*>(devices->GetByIndex(i)))
            count += device->GetAudioSystem()->GetVector(TAudio::FaderChs)->Size();
    }
    return count;
}

// The project is built and written on the first call only; it is gone once the bytes are kept.
// Later calls return the same array, so the load and both yardsticks work on identical data.
const QByteArray& SavedFile()
{
    static const QByteArray bytes = [] {
        EnsureProjectCore();
        auto project = MakeProject();
        QByteArray out;
        TKRProjectFile::Write(*project, TKRProjectFile::KindDVB, out);
        return out;
    }();
    return bytes;
}

void BM_SaveAudioSide(benchmark::State& state)
{
    EnsureProjectCore();
    // Built before the loop, so only the writing is timed; the rounds share one project and one
    // output array.
    auto project = MakeProject();
    QByteArray bytes;
    for (auto _ : state) {
        if (TKRProjectFile::Write(*project, TKRProjectFile::KindDVB, bytes) >= iosError)
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["fader_channels"] = Devices * ChannelsPerDevice;
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_SaveAudioSide)->Unit(benchmark::kMillisecond);

void BM_LoadAudioSide(benchmark::State& state)
{
    // Fetched before the loop, so a first call's building and writing stay out of the measured
    // time.
    const QByteArray& bytes = SavedFile();
    for (auto _ : state) {
        // A fresh project each round keeps channels from adding up across rounds; its construction
        // and destruction are part of the time.
        TKRProject project(nullptr, 2, nullptr);
        // The count is taken only after a successful read. A result below iosError is not enough:
        // the round also fails unless all 1024 channels are there.
        if (TKRProjectFile::Read(bytes, project) >= iosError)
            state.SkipWithError("read failed");
        else if (CountChannels(project) != Devices * ChannelsPerDevice)
            state.SkipWithError("fader channels lost");
        benchmark::DoNotOptimize(project.GetNetDevices()->Size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["fader_channels"] = Devices * ChannelsPerDevice;
}
BENCHMARK(BM_LoadAudioSide)->Unit(benchmark::kMillisecond);

// Yardstick: the same file's bytes read from disk into memory.
void BM_ReadFileBytes(benchmark::State& state)
{
    RunFileReadYardstick(state, SavedFile(), QStringLiteral("audio.dvb"));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

// Yardstick: copying the same bytes in memory.
void BM_Memcpy(benchmark::State& state)
{
    const QByteArray& bytes = SavedFile();
    // Allocated and zero-filled before the loop, so the rounds time the copy alone, not the first
    // touch of the memory.
    std::vector<char> target(size_t(bytes.size()));
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
// No unit is set, so this row shows nanoseconds while the others show milliseconds; compare by
// bytes per second.
BENCHMARK(BM_Memcpy);

} // namespace
