// Feeds arbitrary bytes to the XML block reader, with and without the stream
// header. Built with libFuzzer under the sanitizers (scripts/fuzz-data), with
// the element names of the format as its dictionary (xml.dict).

#include "FuzzTree.h"

#include "BlockFilterXML.h"

#include <cstddef>
#include <cstdint>

using namespace filtertest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TQuorMemoryStream stream(8192);
    stream.write(reinterpret_cast<const char*>(data), qint64(size));
    for (quint16 flags : {quint16(bffNoStreamHeader), quint16(0)}) {
        stream.seek(0);
        TXMLFilter filter(&stream, flags, nullptr);
        filter.Read(u"TST", &ResetFuzzTree());
    }
    return 0;
}
