#include "Crc32.h"

std::uint32_t Crc32Buffer(const void *bytes, std::size_t length)
{
    const auto *p = static_cast<const std::uint8_t *>(bytes);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ Crc32Table[(crc ^ p[i]) & 0xFF];
    return ~crc;
}
