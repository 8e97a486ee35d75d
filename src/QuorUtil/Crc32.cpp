#include "Crc32.h"

#include <zlib.h>

std::uint32_t Crc32Update(std::uint32_t crc, const void *bytes, std::size_t length)
{
    if (length == 0)
        return crc;
    return std::uint32_t(crc32_z(uLong(crc), static_cast<const Bytef *>(bytes), length));
}

std::uint32_t Crc32Buffer(const void *bytes, std::size_t length)
{
    return Crc32Update(0, bytes, length);
}
