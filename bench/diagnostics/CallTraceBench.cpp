#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using Quorinfo_ns::TInfoSetup;
using Quorinfo_ns::TQuorFI;
using Quorinfo_ns::TQuorInfoFormatter;

namespace {

TInfoSetup traceSetup(QStringList args, const QString &folder)
{
    TInfoSetup s;
    s.Arguments = std::move(args);
    s.LogFolder = folder;
    s.DebugOutput = [](const QString &) {};
    s.DebuggerAttached = true; // no writer thread
    return s;
}

} // namespace

// With call tracing off a traced scope must cost a bit test on entry and exit.
static void BM_TracedScopeOff(benchmark::State &state)
{
    QTemporaryDir dir;
    TQuorInfoFormatter engine(traceSetup({QStringLiteral("-debug:0x2005")}, dir.path()));
    for (auto _ : state) {
        TQuorFI scope(u"TBench::Off", engine);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TracedScopeOff);

// Call tracing on below level 5: the stack is kept, no lines are written.
static void BM_TracedScopeRecorded(benchmark::State &state)
{
    QTemporaryDir dir;
    TQuorInfoFormatter engine(traceSetup({QStringLiteral("-debug:0x204")}, dir.path()));
    for (auto _ : state) {
        TQuorFI scope(u"TBench::On", engine);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TracedScopeRecorded);
