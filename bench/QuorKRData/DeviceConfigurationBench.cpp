// The configuration "Load to Device" sends, for a network device of the seed
// database with 256 fader channels (the seed controller's limit): the whole
// export (labels, DSP fitting, routing tables, both sections), and beside it,
// in the same run, the yardstick of the big-binary write of the same global
// data and device alone, which no export can beat.
//
// Counters: bytes (of one configuration), export_ms and write_ms (per round; the row's time covers
// both), x_write = export time / write time.
#include "ProjectBenchSupport.h"
#include "SeedBenchSupport.h"

#include "Audio.h"
#include "FaderCh.h"
#include "GlobalData.h"
#include "IBaseDevice.h"
#include "IKRProject.h"
#include "KRProject.h"
#include "KRProjectFile.h"
#include "KRProjectManager.h"

#include "BlockFilterBase.h"
#include "BlockFilterBigBinary.h"


#include <QBuffer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace Krd_ns;
using namespace Bo_ns;

namespace {

constexpr int FaderChannels = 256;

struct TStudio : TSeedStudio
{
    TStudio() : TSeedStudio(FaderChannels) {}
    // The two sections alone, as the export writes them.
    qint64 WriteAlone(QBuffer& buffer)
    {
        buffer.buffer().clear();
        buffer.seek(0);
        {
            TBigBinaryFilter filter(&buffer, 0x06, &ProjectFileVersion());
            filter.Write(u"QG6", manager->GetActive()->GetGlobalData()->AsKRO()->AsBO());
            filter.Write(u"QX6", device->AsKRO()->AsBO());
        }
        return buffer.size();
    }
};

// Closed in main: left to the statics' end, the project would outlive the class statics it uses.
std::unique_ptr<TStudio>& StudioHolder()
{
    static std::unique_ptr<TStudio> studio;
    return studio;
}

TStudio& Studio()
{
    if (!StudioHolder())
        StudioHolder() = std::make_unique<TStudio>();
    return *StudioHolder();
}

using TClock = std::chrono::steady_clock;

void BM_DeviceConfiguration(benchmark::State& state)
{
    TStudio& studio = Studio();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    double exportSeconds = 0;
    double writeSeconds = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto start = TClock::now();
        const bool ok = studio.device->GetConfiguration(&buffer, nullptr, nullptr);
        const auto middle = TClock::now();
        if (!ok) {
            state.SkipWithError("the device wrote no configuration");
            return;
        }
        bytes = buffer.size();
        studio.WriteAlone(buffer);
        exportSeconds += std::chrono::duration<double>(middle - start).count();
        writeSeconds += std::chrono::duration<double>(TClock::now() - middle).count();
    }
    state.counters["bytes"] = double(bytes);
    state.counters["fader_channels"] = double(studio.device->GetFaderChList()->Size());
    const double rounds = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["export_ms"] = exportSeconds * 1000 / rounds;
    state.counters["write_ms"] = writeSeconds * 1000 / rounds;
    state.counters["x_write"] = writeSeconds > 0 ? exportSeconds / writeSeconds : 0;
}
BENCHMARK(BM_DeviceConfiguration)->Unit(benchmark::kMillisecond);

// The yardstick alone, for its own time per round.
void BM_DeviceConfigurationWriteAlone(benchmark::State& state)
{
    TStudio& studio = Studio();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    for (auto _ : state)
        benchmark::DoNotOptimize(studio.WriteAlone(buffer));
}
BENCHMARK(BM_DeviceConfigurationWriteAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StudioHolder().reset();
    return 0;
}
