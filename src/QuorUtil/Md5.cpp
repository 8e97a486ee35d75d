/*
 * Computes MD5 digests over input that may arrive in pieces of any length. MD5Init must come
 * first, then any number of MD5Update calls, then one MD5Final; MD5String runs this sequence for a
 * single text. The context carries the chaining state, the bit count and up to 63 bytes that do
 * not yet fill a block, and transform mixes each full 64-byte block into the state. MD5Final
 * clears the context, so it needs MD5Init before it can be used again.
 */
#include "Md5.h"

#include <cstring>

namespace {

// Picks bit by bit: where x is 1 the bit of y, where it is 0 the bit of z. G does the same with z
// as the selector.
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// n must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit value. The rounds use
// 4 to 23.
constexpr std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

template <std::uint32_t (*Fn)(std::uint32_t, std::uint32_t, std::uint32_t)>
inline void step(std::uint32_t &a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                 std::uint32_t ac)
{
    // The sums are meant to wrap modulo 2^32, which unsigned arithmetic guarantees.
    a += Fn(b, c, d) + x + ac;
    a = rotl(a, s) + b;
}

void decode(std::uint32_t out[16], const std::uint8_t in[64])
{
    // Assembles the words low byte first whatever the byte order of the machine: 78 56 34 12
    // becomes 0x12345678. The casts come before the shifts so that a high byte is not shifted into
    // the sign of an int.
    for (int i = 0; i < 16; ++i)
        out[i] = std::uint32_t(in[4 * i]) | (std::uint32_t(in[4 * i + 1]) << 8) | (std::uint32_t(in[4 * i + 2]) << 16) |
                 (std::uint32_t(in[4 * i + 3]) << 24);
}

// The reverse of decode; out must have room for 4 * words bytes.
void encode(std::uint8_t *out, const std::uint32_t *in, std::size_t words)
{
    for (std::size_t i = 0; i < words; ++i) {
        out[4 * i] = std::uint8_t(in[i]);
        out[4 * i + 1] = std::uint8_t(in[i] >> 8);
        out[4 * i + 2] = std::uint8_t(in[i] >> 16);
        out[4 * i + 3] = std::uint8_t(in[i] >> 24);
    }
}

void transform(std::uint32_t state[4], const std::uint8_t block[64])
{
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t x[16];
    decode(x, block);

    // Round 1
    step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    // The arguments move on by one place each step, so a, d, c and b are replaced in turn and each
    // step uses the result of the one before. The steps cannot be reordered.
    step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    step<F>(c, d, a, b, x[2], 17, 0x242070db);
    step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    step<F>(b, c, d, a, x[15], 22, 0x49b40821);
    // Round 2
    step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    // This round takes the words 5 apart modulo 16: 1, 6, 11, 0, 5 and so on.
    step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    step<G>(d, a, b, c, x[10], 9, 0x02441453);
    step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);
    // Round 3
    step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    // Here the words are 3 apart modulo 16, from 5: 5, 8, 11, 14, 1.
    step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);
    // Round 4
    step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    // Here they are 7 apart modulo 16, from 0: 0, 7, 14, 5, 12.
    step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // The result is added to the state the block started from, which chains each block to those
    // before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    // The message words may hold secret text (passwords): leave no copy on the stack.
    volatile std::uint32_t *wipe = x;
    // The volatile pointer keeps the compiler from dropping these writes, as x is not read again.
    for (int i = 0; i < 16; ++i)
        wipe[i] = 0;
}

} // namespace

void MD5Init(MD5_CTX *context)
{
    // With a count of 0 no byte of buffer counts as pending, so buffer needs no clearing.
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void MD5Update(MD5_CTX *context, const void *input, std::size_t length)
{
    const auto *in = static_cast<const std::uint8_t *>(input);
    // Bytes waiting in buffer, taken before the count changes: after 70 bytes the count is 560
    // bits, 560 >> 3 is 70 and 70 & 63 is 6.
    std::size_t index = (context->count[0] >> 3) & 0x3F;
    const std::uint64_t bits = std::uint64_t(length) << 3;
    const std::uint32_t low = std::uint32_t(bits);
    // A sum smaller than what was added has wrapped: 0xFFFFFFF8 + 16 gives 8, so one is carried
    // into the high word.
    if ((context->count[0] += low) < low)
        ++context->count[1];
    context->count[1] += std::uint32_t(bits >> 32);

    const std::size_t partLen = 64 - index;
    std::size_t i = 0;
    // Example: with 6 bytes waiting and 130 new ones, 58 complete the buffer, 64 are transformed
    // straight from the input and the last 8 go to the start of buffer.
    if (length >= partLen) {
        std::memcpy(&context->buffer[index], in, partLen);
        transform(context->state, context->buffer);
        for (i = partLen; i + 63 < length; i += 64)
            transform(context->state, &in[i]);
        index = 0;
    }
    if (length > i)
        std::memcpy(&context->buffer[index], &in[i], length - i);
}

void MD5Final(std::uint8_t digest[16], MD5_CTX *context)
{
    static const std::uint8_t padding[64] = {0x80};
    std::uint8_t bits[8];
    // The length has to be saved before the padding, because the MD5Update calls below raise the
    // count.
    encode(bits, context->count, 2);
    const std::size_t index = (context->count[0] >> 3) & 0x3F;
    // Pads to 56 bytes modulo 64, leaving 8 for the length. Index 55 needs 1 byte; index 56 needs
    // 64, the largest case and just the size of padding.
    const std::size_t padLen = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, padding, padLen);
    // These 8 bytes fill the last block exactly, so MD5Update transforms it and the state is final
    // for the next line.
    MD5Update(context, bits, 8);
    encode(digest, context->state, 4);
    volatile std::uint8_t *wipe = reinterpret_cast<volatile std::uint8_t *>(context);
    for (std::size_t k = 0; k < sizeof(MD5_CTX); ++k)
        wipe[k] = 0;
}

void MD5String(const char *text, std::uint8_t digest[16])
{
    MD5_CTX context;
    MD5Init(&context);
    // A null text gives the same digest as an empty one.
    if (text)
        MD5Update(&context, text, std::strlen(text));
    MD5Final(digest, &context);
}
