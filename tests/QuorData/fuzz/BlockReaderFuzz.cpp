// Feeds arbitrary bytes to every binary block reader and to the stream-header
// helpers. Built with libFuzzer under the sanitizers (scripts/fuzz-data).

#include "FuzzTree.h"

#include "StreamHeader.h"

#include <cstddef>
#include <cstdint>

using namespace filtertest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One stream for all readers: a reader leaves the bytes as they are and
    // starts from the front, so each one sees the input as the first did.
    TQuorMemoryStream stream;
    stream.write(reinterpret_cast<const char*>(data), qint64(size));
    for (int kind : {0, 1, 2}) {
        for (quint16 flags : {quint16(bffNoStreamHeader), quint16(0), quint16(bffCRC | bffWideText)}) {
            stream.seek(0);
            MakeFilter(kind, &stream, flags)->Read(u"TST", &ResetFuzzTree());
        }
    }
    TStreamHeader header;
    ReadStreamHeader(header, &stream, true);
    TStreamHeader32 header32;
    ReadStreamHeader(header32, &stream);
    return 0;
}
