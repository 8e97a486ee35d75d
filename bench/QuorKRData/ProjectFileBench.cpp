// Saving and opening a project of a few thousand objects (location names and
// history lines), beside the yardstick of reading the same file's bytes from
// disk into memory.
#include "ProjectBenchSupport.h"

#include "GlobalData.h"
#include "KRProject.h"
#include "KRProjectFile.h"
#include "LocationName.h"

#include <benchmark/benchmark.h>

using namespace Krd_ns;
using namespace Bo_ns;

namespace {

// Times writing a project into a byte array and reading such an array back into a new project; the
// yardstick alone goes through a file. The save benchmark makes its own project, while the open
// benchmark and the yardstick share one set of saved bytes, so their throughputs are over the same
// size.
constexpr int Locations = 3000;
constexpr int HistoryLines = 1000;

std::unique_ptr<TKRProject> MakeProject()
{
    auto project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
    for (int i = 0; i < Locations; ++i) {
        auto* location = dynamic_cast<TLocationName*>(project->GetLocationNames()->InsertNew(BO_END_POS));
        location->SetPropText(QStringLiteral("Label"), QStringLiteral("Room %1").arg(i));
    }
    // The flag alternates: true for even lines, false for odd ones, 500 of each.
    for (int i = 0; i < HistoryLines; ++i)
        project->AddHistoryMessage(QStringLiteral("Edited channel %1 of the console").arg(i), i % 2 == 0);
    return project;
}

const QByteArray& SavedFile()
{
    static const QByteArray bytes = [] {
        // Must come before MakeProject, and spares callers of SavedFile from starting the core
        // themselves.
        EnsureProjectCore();
        auto project = MakeProject();
        QByteArray out;
        TKRProjectFile::Write(*project, TKRProjectFile::KindDVB, out);
        return out;
    }();
    return bytes;
}

void BM_SaveProject(benchmark::State& state)
{
    EnsureProjectCore();
    auto project = MakeProject();
    QByteArray bytes;
    for (auto _ : state) {
        if (TKRProjectFile::Write(*project, TKRProjectFile::KindDVB, bytes) >= iosError)
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    // 3000 + 1000 = 4000: the objects MakeProject adds, without the project itself.
    state.counters["objects"] = Locations + HistoryLines;
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state)
{
    // Fetched before the loop, so that making and writing the project on first use stays out of
    // the time.
    const QByteArray& bytes = SavedFile();
    for (auto _ : state) {
        // A new project each round, so its construction and destruction are timed along with the
        // read.
        TKRProject project(nullptr, 2, nullptr);
        if (TKRProjectFile::Read(bytes, project) >= iosError)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(project.GetLocationNames()->Size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["objects"] = Locations + HistoryLines;
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

// Yardstick: the same file's bytes read from disk into memory.
void BM_ReadFileBytes(benchmark::State& state)
{
    RunFileReadYardstick(state, SavedFile(), QStringLiteral("bench.dvb"));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

} // namespace
