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

// The CRC-32 table (reflected polynomial 0xEDB88320, as zlib and ISO-HDLC): entry n is the CRC
// register after the single byte n. It states the polynomial; the computation itself is zlib's.
inline constexpr std::array<std::uint32_t, 256> Crc32Table = Quorutil_detail::makeCrc32Table();

// CRC-32 of a buffer: start 0xFFFFFFFF, one table step per byte, complemented; 0 bytes give 0.
std::uint32_t Crc32Buffer(const void *bytes, std::size_t length);

// Continues a finished CRC-32 over more bytes: Crc32Update(Crc32Buffer(a), b) is the CRC of a then b,
// and Crc32Update(0, b) that of b alone. The one CRC computation of the program: zlib's, which
// works several bytes per step, and for long buffers on processors with carry-less multiplication
// a folding of 64 bytes per step.
std::uint32_t Crc32Update(std::uint32_t crc, const void *bytes, std::size_t length);
