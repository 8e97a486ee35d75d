// The peak memory of importing one hardware-database file, beside the file's size: an import must
// not hold a file several times over while it parses it, and a file of tiny elements must not make
// the tree take gigabytes. Each row reports the growth of the process's peak resident size during
// one load (peak_MiB), the file's size (file_MiB) and their ratio (x_file); the time is secondary.
#include "XMLImportBase.h"

#include <benchmark/benchmark.h>

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace {

using Bo_ns::TQuorXMLImportDocumentBase;

class TBase final : public Bo_ns::IQuorXMLImportDocBaseCB
{
public:
    explicit TBase(QString folder) : m_folder(std::move(folder)) {}
    void OnImportError(const QString &) override {}
    QString GetXMLBasePath() override { return m_folder; }

private:
    QString m_folder;
};

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long StatusKiB(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    std::fclose(status);
    return value;
}

// Sets the peak resident size back to the present one; false where the kernel does not allow it.
bool ResetPeak()
{
    FILE *refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

enum TShape
{
    OneLongAttribute, // one value of nearly the whole file: refused by its length
    AttributesAtTheCap, // values of the longest length taken, one element each: loaded
    TinyElements, // elements of one short attribute up to the size cap: refused by their number
    TinyElementsAtTheNodeCap, // as many as the tree may hold: loaded, the tree's cost per node
};

// A file of the shape just under the size cap, or at the node cap for the last shape.
QByteArray FileOfShape(TShape shape)
{
    const qint64 size = TQuorXMLImportDocumentBase::MaxFileSize - 4096;
    const QByteArray head = "<?xml version=\"1.0\"?>\n<hwdb>\n";
    const QByteArray tail = "</hwdb>\n";
    QByteArray bytes = head;
    bytes.reserve(size);
    if (shape == OneLongAttribute) {
        const QByteArray open = "  <part name=\"", close = "\"/>\n";
        bytes += open + QByteArray(size - head.size() - tail.size() - open.size() - close.size(), 'x') + close;
    } else {
        const QByteArray element =
            shape == AttributesAtTheCap
                ? "  <part name=\"" + QByteArray(TQuorXMLImportDocumentBase::MaxAttributeLength, 'x') + "\"/>\n"
                : QByteArray("  <p a=\"1\"/>\n");
        // The root is one node, each element and its attribute two.
        qint64 left = shape == TinyElementsAtTheNodeCap ? (TQuorXMLImportDocumentBase::MaxNodeCount - 1) / 2
                                                        : std::numeric_limits<qint64>::max();
        while (left-- > 0 && bytes.size() + element.size() + tail.size() <= size)
            bytes += element;
    }
    bytes += tail;
    bytes.squeeze();
    return bytes;
}

void BM_ImportPeakMemory(benchmark::State &state)
{
    const auto shape = TShape(state.range(0));
    QTemporaryDir folder;
    const QByteArray bytes = FileOfShape(shape);
    {
        QFile file(folder.filePath(QStringLiteral("part.xml")));
        if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    const qint64 fileSize = bytes.size();
    TBase base(folder.path() + u'/');
    long peakKiB = 0;
    qint32 result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const bool reset = ResetPeak();
        const long before = StatusKiB("VmRSS");
        state.ResumeTiming();
        {
            TQuorXMLImportDocumentBase document;
            document.Init(QStringLiteral("part.xml"), nullptr, &base);
            QDomDocument *loaded = nullptr;
            result = document.LoadDocument(&loaded);
            benchmark::DoNotOptimize(loaded);
        }
        state.PauseTiming();
        const long peak = StatusKiB("VmHWM");
        if (!reset || before < 0 || peak < 0) {
            state.SkipWithError("the peak resident size cannot be read or reset here");
            return;
        }
        peakKiB = std::max(peakKiB, peak - before);
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = double(fileSize) / (1 << 20);
    state.counters["peak_MiB"] = double(peakKiB) / 1024;
    state.counters["x_file"] = double(peakKiB) * 1024 / double(fileSize);
    // 3 loaded, 5 refused: the row says which road it measured.
    state.counters["state"] = result;
}
BENCHMARK(BM_ImportPeakMemory)
    ->ArgName("shape")
    ->Arg(OneLongAttribute)
    ->Arg(AttributesAtTheCap)
    ->Arg(TinyElements)
    ->Arg(TinyElementsAtTheNodeCap)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
