// Feeds arbitrary bytes to the project reader: once as they come (the checks
// before any block is read) and once with a trailing CRC-32 made to fit, so
// that the content reaches the block readers and the project's own layout.
// Built with libFuzzer under the sanitizers (scripts/fuzz-data).
#include "FuzzProject.h"
#include "KRProject.h"
#include "KRProjectFile.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>

using namespace Krd_ns;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitFuzzProject();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        TKRProject project(nullptr, 2, nullptr);
        TKRProjectFile::Read(bytes, project);
    }
    QByteArray sealed = bytes;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(sealed.constData()), uInt(sealed.size())));
    sealed.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    {
        TKRProject project(nullptr, 3, nullptr);
        if (TKRProjectFile::Read(sealed, project) < Bo_ns::iosError)
            project.RunAfterLoadProcs();
    }
    return 0;
}
