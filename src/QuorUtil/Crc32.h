#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Quorutil_detail {
constexpr std::array<std::uint32_t, 256> makeCrc32Table()
{
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
} // namespace Quorutil_detail

// The one CRC-32 table of the program (reflected polynomial 0xEDB88320, as zlib and ISO-HDLC):
// entry n is the CRC of the single byte n. Shared by the buffer CRC and the block files' stream CRC.
inline constexpr std::array<std::uint32_t, 256> Crc32Table = Quorutil_detail::makeCrc32Table();

// CRC-32 of a buffer: start 0xFFFFFFFF, one table step per byte, complemented; 0 bytes give 0.
std::uint32_t Crc32Buffer(const void *bytes, std::size_t length);
