// Saving and loading the audio side of four devices with 256 fader channels
// each, beside the yardsticks of reading the same bytes from disk and copying
// them in memory.
#include "FileReadYardstick.h"

#include "Audio.h"
#include "DevicesStandin.h"
#include "FaderCh.h"
#include "KRClasses.h"
#include "KRProject.h"
#include "KRProjectFile.h"

#include "BlockFilterBinary32.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Krd_ns;
using namespace Bo_ns;

namespace {

constexpr int Devices = 4;
constexpr int ChannelsPerDevice = 256;

struct TStartedCore
{
    TStartedCore()
    {
        InitQuorData();
        RegisterKRClasses();
    }
};

void EnsureCore()
{
    static TStartedCore core;
}

// A project with the devices and one audio system per device.
struct TBenchProject
{
    TBenchProject()
    {
        EnsureCore();
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
        for (int d = 0; d < Devices; ++d) {
            IBlockObject* device = project->GetNetDevices()->InsertNew(BO_END_POS);
            audio.push_back(std::make_unique<TAudio>(device));
        }
    }
    void Fill()
    {
        for (auto& a : audio) {
            TKRObjectVec* channels = a->GetVector(TAudio::FaderChs);
            for (int c = 0; c < ChannelsPerDevice; ++c) {
                auto* channel = dynamic_cast<TFaderCh*>(channels->InsertNew(BO_END_POS));
                channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Ch %1").arg(c));
                channel->SetPropUInt8(QStringLiteral("FaderStart"), quint8(c % 7));
            }
        }
    }
    ~TBenchProject()
    {
        audio.clear();
        project.reset();
    }
    std::unique_ptr<TKRProject> project;
    std::vector<std::unique_ptr<TAudio>> audio;
};

constexpr quint16 Flags = bffNoStreamHeader | bffNoCompression | 0x40;

QByteArray Save(TBenchProject& p)
{
    TQuorMemoryStream stream(1 << 20);
    for (auto& a : p.audio) {
        TBinaryFilter32 filter(&stream, Flags, &ProjectFileVersion());
        if (filter.Write(u"AUDIO", a.get()) >= iosError)
            return QByteArray();
    }
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

const QByteArray& SavedBytes()
{
    static const QByteArray bytes = [] {
        TBenchProject p;
        p.Fill();
        return Save(p);
    }();
    return bytes;
}

void BM_SaveAudioSide(benchmark::State& state)
{
    TBenchProject p;
    p.Fill();
    QByteArray bytes;
    for (auto _ : state) {
        bytes = Save(p);
        if (bytes.isEmpty())
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["fader_channels"] = Devices * ChannelsPerDevice;
}
BENCHMARK(BM_SaveAudioSide)->Unit(benchmark::kMillisecond);

void BM_LoadAudioSide(benchmark::State& state)
{
    const QByteArray& bytes = SavedBytes();
    for (auto _ : state) {
        TBenchProject p;
        TQuorMemoryStream stream(bytes.size());
        stream.write(bytes);
        stream.seek(0);
        for (auto& a : p.audio) {
            TBinaryFilter32 filter(&stream, Flags, &ProjectFileVersion());
            if (filter.Read(u"AUDIO", a.get()) >= iosError)
                state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(p.audio.back()->GetVector(TAudio::FaderChs)->Size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["fader_channels"] = Devices * ChannelsPerDevice;
}
BENCHMARK(BM_LoadAudioSide)->Unit(benchmark::kMillisecond);

// Yardstick: the same bytes read from disk into memory.
void BM_ReadFileBytes(benchmark::State& state)
{
    RunFileReadYardstick(state, SavedBytes(), QStringLiteral("audio.bin"));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

// Yardstick: copying the same bytes in memory.
void BM_Memcpy(benchmark::State& state)
{
    const QByteArray& bytes = SavedBytes();
    std::vector<char> target(size_t(bytes.size()));
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_Memcpy);

} // namespace
