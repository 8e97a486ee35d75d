// Importing the seed database from its XML file set, beside the yardstick of
// reading the same files with QXmlStreamReader alone (every element visited,
// nothing built): the least any import of these files costs.
#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLImport.h"

#include "QuorData.h"
#include "QuorTestPaths.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {

// The repository folder that holds the folder "xml".
const QString SeedFolder = QStringLiteral(QUOR_SEED_WORKING_FOLDER);

void Prepare()
{
    static const bool started = (Bo_ns::InitQuorData(), Hwinfo_ns::RegisterHWInfoClasses(), true);
    (void)started;
}

void BM_ImportSeed(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        Hwinfo_ns::THWInfoDBImpl database;
        auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(database.AddDataSet());
        Hwinfo_ns::TXMLImport import(root, SeedFolder);
        const qint32 result = import.Import();
        if (result != Hwinfo_ns::hisOk)
            state.SkipWithError("the seed database did not import");
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_ImportSeed)->Unit(benchmark::kMillisecond);

void BM_StreamReaderSeed(benchmark::State& state)
{
    const QDir folder(SeedFolder + QStringLiteral("/xml"));
    QList<QByteArray> files;
    for (const QString& name : folder.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files << file.readAll();
    }
    for (auto _ : state) {
        qint64 elements = 0;
        for (const QByteArray& bytes : files) {
            QXmlStreamReader reader(bytes);
            while (!reader.atEnd())
                if (reader.readNext() == QXmlStreamReader::StartElement)
                    ++elements;
        }
        benchmark::DoNotOptimize(elements);
    }
}
BENCHMARK(BM_StreamReaderSeed)->Unit(benchmark::kMillisecond);

} // namespace
