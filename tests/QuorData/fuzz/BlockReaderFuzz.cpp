// Feeds arbitrary bytes to every binary block reader and to the stream-header
// helpers. Built with libFuzzer under the sanitizers (scripts/fuzz-data).

#include "FuzzTree.h"

#include "StreamHeader.h"

#include <cstddef>
#include <cstdint>

using namespace filtertest;

namespace {

constexpr quint16 FlagSets[] = {quint16(bffNoStreamHeader), quint16(0), quint16(bffCRC | bffWideText)};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // One read per input, in the format and with the flags the first byte
    // picks: libFuzzer's bookkeeping is paid per read, and the coverage an
    // input earns is credited to the one format that earned it. The seeds
    // are every fixture behind every selector byte (scripts/fuzz-data).
    const int kind = (data[0] / 3) % 3;
    const quint16 flags = FlagSets[data[0] % 3];
    TQuorMemoryStream stream;
    stream.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    stream.seek(0);
    MakeFilter(kind, &stream, flags)->Read(u"TST", &ResetFuzzTree());
    // Put back what the read made, so that a run frees what it allocated and
    // libFuzzer does not take it for a leak worth checking.
    ResetFuzzTree();
    TStreamHeader header;
    ReadStreamHeader(header, &stream, true);
    TStreamHeader32 header32;
    ReadStreamHeader(header32, &stream);
    return 0;
}
