#pragma once
// What the project benchmarks share: the data core and the project classes
// started once, and the yardstick of the same bytes read back from a file on
// disk into memory, which no load can beat.
#include "KRClasses.h"

#include "QuorData.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

inline void EnsureProjectCore()
{
    struct TStartedCore
    {
        TStartedCore()
        {
            Bo_ns::InitQuorData();
            Krd_ns::RegisterKRClasses();
        }
    };
    static TStartedCore core;
}

inline void RunFileReadYardstick(benchmark::State& state, const QByteArray& bytes, const QString& fileName)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(fileName);
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the yardstick's file");
            return;
        }
    }
    for (auto _ : state) {
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        const QByteArray read = file.readAll();
        benchmark::DoNotOptimize(read.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
