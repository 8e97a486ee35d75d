// Feeds arbitrary bytes to every binary block reader and to the stream-header
// helpers. Built with libFuzzer under the sanitizers (scripts/fuzz-data).

#include "FuzzTree.h"

#include "StreamHeader.h"

#include <cstddef>
#include <cstdint>

using namespace filtertest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int kind : {0, 1, 2}) {
        for (quint16 flags : {quint16(bffNoStreamHeader), quint16(0), quint16(bffCRC | bffWideText)})
            ReadWith(kind, flags, bytes, &ResetFuzzTree());
    }
    TQuorMemoryStream stream;
    stream.write(bytes);
    TStreamHeader header;
    ReadStreamHeader(header, &stream, true);
    TStreamHeader32 header32;
    ReadStreamHeader(header32, &stream);
    return 0;
}
