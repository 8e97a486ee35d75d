#include "TQuorInfoFormatter.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using Quorinfo_ns::TInfoSetup;
using Quorinfo_ns::TQuorInfoFormatter;

namespace {

TInfoSetup setup(QStringList args, const QString &folder)
{
    TInfoSetup s;
    s.Arguments = std::move(args);
    s.LogFolder = folder;
    s.DebugOutput = [](const QString &) {};
    return s;
}

} // namespace

// A message that fails the filter must cost no formatting.
static void BM_PrintFilteredOut(benchmark::State &state)
{
    QTemporaryDir dir;
    TQuorInfoFormatter engine(setup({}, dir.path()));
    const QString arg = QStringLiteral("argument");
    for (auto _ : state)
        engine.Print(0x2005, u"value %d of %s", 42, arg);
}
BENCHMARK(BM_PrintFilteredOut);

// A passing message into the pending log text (written by the writer thread).
static void BM_PrintToLog(benchmark::State &state)
{
    QTemporaryDir dir;
    TQuorInfoFormatter engine(setup({QStringLiteral("-debug:0x2005"), QStringLiteral("-file:bench")}, dir.path()));
    const QString arg = QStringLiteral("argument");
    for (auto _ : state)
        engine.Print(0x2005, u"value %d of %s", 42, arg);
}
BENCHMARK(BM_PrintToLog);
