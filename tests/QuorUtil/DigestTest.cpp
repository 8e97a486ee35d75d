#include "Crc32.h"
#include "Md5.h"
#include "THighResTime.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <string>
#include <vector>

namespace {

// An independent second implementation for inputs the RFC does not list.
QByteArray QCryptographicHashMd5(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

QByteArray hex(const std::uint8_t digest[16])
{
    return QByteArray(reinterpret_cast<const char *>(digest), 16).toHex();
}

QByteArray md5Pieces(const QByteArray &data, const std::vector<int> &pieces)
{
    MD5_CTX ctx;
    MD5Init(&ctx);
    qsizetype at = 0;
    for (int n : pieces) {
        MD5Update(&ctx, data.constData() + at, std::size_t(n));
        at += n;
    }
    MD5Update(&ctx, data.constData() + at, std::size_t(data.size() - at));
    std::uint8_t digest[16];
    MD5Final(digest, &ctx);
    return hex(digest);
}

TEST(Md5, Rfc1321TestSuite)
{
    // The test suite of RFC 1321, appendix A.5.
    struct Case
    {
        const char *text;
        const char *digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::uint8_t digest[16];
        MD5String(c.text, digest);
        EXPECT_EQ(hex(digest), QByteArray(c.digest));
    }
}

TEST(Md5, PiecesOfAnySizeGiveTheSameDigest)
{
    // Totals of 55, 56, 63, 64 and 65 bytes take both padding lengths; pieces end on and off the
    // 64-byte boundary.
    for (int total : {55, 56, 63, 64, 65, 200}) {
        SCOPED_TRACE(total);
        QByteArray data;
        for (int i = 0; i < total; ++i)
            data.append(char('a' + i % 26));
        const QByteArray whole = md5Pieces(data, {});
        EXPECT_EQ(whole, QCryptographicHashMd5(data));
        EXPECT_EQ(md5Pieces(data, {1, 2, 3}), whole);
        if (total >= 64) {
            EXPECT_EQ(md5Pieces(data, {64}), whole);
        }
        if (total >= 63) {
            EXPECT_EQ(md5Pieces(data, {63, 0}), whole);
        }
    }
}

TEST(Md5, FinalClearsTheContext)
{
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, "secret", 6);
    std::uint8_t digest[16];
    MD5Final(digest, &ctx);
    const auto *bytes = reinterpret_cast<const unsigned char *>(&ctx);
    for (std::size_t i = 0; i < sizeof ctx; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
}

TEST(Crc32, CheckValueTableAndEmptyBuffer)
{
    EXPECT_EQ(Crc32Buffer("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32Buffer("", 0), 0u);
    EXPECT_EQ(Crc32Buffer("a", 1), 0xE8B7BE43u);
    EXPECT_EQ(Crc32Table[0], 0u);
    EXPECT_EQ(Crc32Table[1], 0x77073096u);
    EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
    // A text passed as its UTF-16 code units: two bytes per character.
    const char16_t text[] = u"AB";
    EXPECT_EQ(Crc32Buffer(text, 4), Crc32Buffer("A\0B\0", 4));
}

// One table step per byte, straight from the polynomial's table: the reference
// for the long-buffer path, whose folding must give the same register.
std::uint32_t BytewiseCrc32(std::uint32_t crc, const unsigned char *bytes, std::size_t length)
{
    crc = ~crc;
    for (std::size_t i = 0; i < length; ++i)
        crc = Crc32Table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

TEST(Crc32, LongBuffersOfEveryLengthAndAlignmentAsByteSteps)
{
    // Lengths around the folding's steps (16, 64 bytes) and its threshold, at
    // every offset of a 16-byte line, over bytes that are not a pattern.
    std::vector<unsigned char> bytes(5000 + 16);
    std::uint32_t state = 0x12345678u;
    for (unsigned char &b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(state >> 24);
    }
    const std::size_t lengths[] = {1, 15, 16, 63, 64, 65, 127, 128, 200, 255, 256, 257, 271, 272,
                                   319, 320, 321, 511, 512, 1000, 1024, 1039, 4095, 5000};
    for (std::size_t length : lengths) {
        for (std::size_t offset = 0; offset < 16; ++offset) {
            SCOPED_TRACE(testing::Message() << "length " << length << " offset " << offset);
            const unsigned char *at = bytes.data() + offset;
            ASSERT_EQ(Crc32Buffer(at, length), BytewiseCrc32(0, at, length));
            // Continued from a CRC of other bytes, and split anywhere.
            ASSERT_EQ(Crc32Update(0xCBF43926u, at, length), BytewiseCrc32(0xCBF43926u, at, length));
            const std::size_t split = length / 3;
            ASSERT_EQ(Crc32Update(Crc32Buffer(at, split), at + split, length - split),
                      BytewiseCrc32(0, at, length));
        }
    }
    // All-zero and all-ones runs, where a wrong constant cancels least.
    for (unsigned char fill : {0x00, 0xFF}) {
        const std::vector<unsigned char> run(4096, fill);
        EXPECT_EQ(Crc32Buffer(run.data(), run.size()), BytewiseCrc32(0, run.data(), run.size())) << int(fill);
    }
}

TEST(THighResTime, RaisedOnceAndGivenBackOnce)
{
    const std::uint32_t begins = THighResTime::BeginCount();
    const std::uint32_t ends = THighResTime::EndCount();
    THighResTime::Finalize(); // without a matching initialisation: nothing
    EXPECT_EQ(THighResTime::EndCount(), ends);
    THighResTime::Initialize();
    THighResTime::Initialize();
    EXPECT_EQ(THighResTime::BeginCount(), begins + 1);
    EXPECT_EQ(THighResTime::ActivePeriod(), THighResTime::kMinimumPeriodMs);
    THighResTime::Finalize();
    THighResTime::Finalize();
    EXPECT_EQ(THighResTime::EndCount(), ends + 1);
    EXPECT_EQ(THighResTime::ActivePeriod(), 0u);
}

} // namespace
