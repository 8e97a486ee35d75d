#include "Crc32.h"

#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUOR_CRC32_FOLD 1
#endif

namespace {

#ifdef QUOR_CRC32_FOLD

// Long buffers are folded 64 bytes a step with carry-less multiplication: four
// 128-bit lanes, each multiplied by x^512 and added to the next 64 bytes, then
// the lanes folded into one, that one reduced to 64 bits and by Barrett
// reduction to the register. The constants are x^e mod P for the polynomial
// of Crc32Table, bit-reflected and one bit up as the reflected multiply wants
// them. More than twice as fast as zlib's table steps on large streams.
constexpr long long FoldBy4Low = 0x154442bd4;  // e = 4 * 128 + 32
constexpr long long FoldBy4High = 0x1c6e41596; // e = 4 * 128 - 32
constexpr long long FoldBy1Low = 0x1751997d0;  // e = 128 + 32
constexpr long long FoldBy1High = 0x0ccaa009e; // e = 128 - 32
constexpr long long Fold64 = 0x163cd6124;      // e = 64
constexpr long long Polynomial = 0x1db710641;  // P itself, reflected
constexpr long long BarrettMu = 0x1f7011641;   // x^64 / P, reflected

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i constants, __m128i next)
{
    const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i Load(const unsigned char *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// The CRC register (not complemented) after `length` bytes, a multiple of 16 of at least 64.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldRegister(std::uint32_t reg, const unsigned char *at,
                                                                    std::size_t length)
{
    const __m128i by4 = _mm_set_epi64x(FoldBy4High, FoldBy4Low);
    const __m128i by1 = _mm_set_epi64x(FoldBy1High, FoldBy1Low);
    __m128i x1 = _mm_xor_si128(Load(at), _mm_cvtsi32_si128(int(reg)));
    __m128i x2 = Load(at + 16);
    __m128i x3 = Load(at + 32);
    __m128i x4 = Load(at + 48);
    at += 64;
    length -= 64;
    for (; length >= 64; at += 64, length -= 64) {
        x1 = Fold(x1, by4, Load(at));
        x2 = Fold(x2, by4, Load(at + 16));
        x3 = Fold(x3, by4, Load(at + 32));
        x4 = Fold(x4, by4, Load(at + 48));
    }
    x1 = Fold(x1, by1, x2);
    x1 = Fold(x1, by1, x3);
    x1 = Fold(x1, by1, x4);
    for (; length >= 16; at += 16, length -= 16)
        x1 = Fold(x1, by1, Load(at));

    // 128 bits to 64, then to 32 more and the Barrett reduction to the register.
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, by1, 0x10));
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4),
                       _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), _mm_set_epi64x(0, Fold64), 0x00));
    const __m128i reduction = _mm_set_epi64x(BarrettMu, Polynomial);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), reduction, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), reduction, 0x00);
    return std::uint32_t(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

// Below this the set-up costs more than zlib's steps.
constexpr std::size_t FoldMinimum = 256;

bool CanFold()
{
    // Initialised here: a CRC may be taken by a static initialiser, before the
    // compiler's own start-up has looked at the processor.
    static const bool can = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return can;
}

#endif

std::uint32_t ZlibUpdate(std::uint32_t crc, const unsigned char *bytes, std::size_t length)
{
    return std::uint32_t(crc32_z(uLong(crc), bytes, length));
}

} // namespace

std::uint32_t Crc32Update(std::uint32_t crc, const void *bytes, std::size_t length)
{
    if (length == 0)
        return crc;
    const auto *at = static_cast<const unsigned char *>(bytes);
#ifdef QUOR_CRC32_FOLD
    if (length >= FoldMinimum && CanFold()) {
        const std::size_t folded = length & ~std::size_t(15);
        crc = ~FoldRegister(~crc, at, folded);
        return ZlibUpdate(crc, at + folded, length - folded);
    }
#endif
    return ZlibUpdate(crc, at, length);
}

std::uint32_t Crc32Buffer(const void *bytes, std::size_t length)
{
    return Crc32Update(0, bytes, length);
}
