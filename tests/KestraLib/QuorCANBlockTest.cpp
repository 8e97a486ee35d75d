/*
 * Checks how a CAN block is turned into bytes, variants and log text, and how its id decides what
 * the data means. The record is a length byte, a handle byte, a 4-byte id and 256 data bytes; a
 * variant carries the front part of it, and reading one consumes it. The log format also depends
 * on a library-wide form setting, which the test puts back after use.
 */
#include "QuorCANBlock.h"
#include "KestraLibForm.h"

#include "../QuorData/HexBytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Kestralib_ns;

namespace {

// data must fit into the 256 bytes of Data, as memcpy doesn't check; the bytes past it keep the
// record's initial zeros.
QuorCANBlock Block(uint32_t id, uint8_t length, uint8_t handle, QByteArray data)
{
    QuorCANBlock b;
    b.Id = id;
    b.Length = length;
    b.Handle = handle;
    std::memcpy(b.Data, data.constData(), size_t(data.size()));
    return b;
}

QByteArray VariantBytes(const QuorCANBlock &b)
{
    QVariant v;
    EXPECT_TRUE(CANBlock2Variant(b, v));
    EXPECT_EQ(v.metaType().id(), QMetaType::QByteArray);
    return v.toByteArray();
}

} // namespace

TEST(QuorCANBlock, RecordIsZeroAnd262Bytes)
{
    EXPECT_EQ(kCANBlockSize, 262u);
    const TQuorCANBlock b;
    uint8_t image[kCANBlockSize];
    CANBlockToBytes(b, image);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(image), sizeof image), QByteArray(262, '\0'));
}

TEST(QuorCANBlock, VariantCarriesAtLeastEightDataBytes)
{
    struct Case { int length; int size; };
    // The size is the 6 header bytes plus the length, with at least 8 data bytes: 3 gives 14, 9
    // gives 15 and 255 gives 261, one short of the full record.
    for (const Case c : {Case{0, 14}, Case{3, 14}, Case{8, 14}, Case{9, 15}, Case{200, 206}, Case{255, 261}}) {
        SCOPED_TRACE(c.length);
        QuorCANBlock b;
        b.Length = uint8_t(c.length);
        // Filling past the length proves that the minimum of 8 is made up of the record's own data
        // bytes and not of added zeros.
        std::memset(b.Data, 0xEE, sizeof b.Data);
        const QByteArray bytes = VariantBytes(b);
        ASSERT_EQ(bytes.size(), c.size);
        // The last data byte never travels, so the array never reaches it.
        EXPECT_EQ(bytes.mid(6), QByteArray(c.size - 6, char(0xEE)));
    }
}

TEST(QuorCANBlock, VariantBytesFollowTheRecordLayout)
{
    // Length 3, handle 5, id 0x99000000 little-endian, data 41 00 FF, five zero bytes.
    EXPECT_EQ(VariantBytes(Block(0x99000000, 3, 5, Hex("41 00 FF"))), Hex("03 05 00000099 4100FF 0000000000"));
    EXPECT_EQ(VariantBytes(Block(0x12345678, 9, 0, Hex("0102030405060708 09"))),
              Hex("09 00 78563412 010203040506070809"));
}

TEST(QuorCANBlock, VariantFillsTheRecordFromItsFirstBytes)
{
    struct Case { const char *name; QByteArray bytes; uint8_t length; uint8_t handle; uint32_t id; uint8_t last; };
    // 6 + 256 + 3 bytes make 265; the cut at 262 drops A1A2A3, so the last data byte is still 5A.
    // The id bytes 44 33 22 11 are read low byte first as 0x11223344.
    QByteArray longArray = Hex("FF 07 44332211") + QByteArray(256, char(0x5A)) + Hex("A1A2A3");
    const Case cases[] = {
        {"three bytes set length, handle and the id's low byte", Hex("0A 02 99"), 10, 2, 0x00000099, 0},
        {"fourteen bytes", Hex("08 00 02 00 00 FE 0001 A0000000 4142"), 8, 0, 0xFE000002, 0},
        {"longer arrays are cut at 262", longArray, 255, 7, 0x11223344, 0x5A},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVariant v = c.bytes;
        QuorCANBlock b;
        ASSERT_TRUE(Variant2CANBlock(v, b));
        EXPECT_FALSE(v.isValid()) << "the VARIANT is consumed";
        EXPECT_EQ(b.Length, c.length);
        EXPECT_EQ(b.Handle, c.handle);
        EXPECT_EQ(b.Id, c.id);
        EXPECT_EQ(b.Data[255], c.last);
    }
    // Round trip of a whole block.
    QuorCANBlock sent = Block(0x0F100003, 12, 9, Hex("0102030405060708090A0B0C"));
    QVariant v;
    ASSERT_TRUE(CANBlock2Variant(sent, v));
    QuorCANBlock received;
    ASSERT_TRUE(Variant2CANBlock(v, received));
    uint8_t a[kCANBlockSize], b[kCANBlockSize];
    CANBlockToBytes(sent, a);
    CANBlockToBytes(received, b);
    EXPECT_EQ(std::memcmp(a, b, kCANBlockSize), 0);
}

TEST(QuorCANBlock, NonArrayVariantFailsAndIsCleared)
{
    for (QVariant v : {QVariant(), QVariant(QStringLiteral("0102")), QVariant(42)}) {
        // The block starts with known values so that the checks can tell that a failed conversion
        // leaves it untouched, while the variant is still cleared.
        QuorCANBlock b = Block(1, 1, 1, Hex("77"));
        EXPECT_FALSE(Variant2CANBlock(v, b));
        EXPECT_FALSE(v.isValid());
        EXPECT_EQ(b.Id, 1u);
        EXPECT_EQ(b.Data[0], 0x77);
    }
}

TEST(QuorCANBlock, LevelAndCodeOfEachFamily)
{
    struct Case { const char *name; uint32_t id; QByteArray data; int level; uint32_t code; };
    // The two message ids hold the level in bytes 0 and 1 and the code in bytes 2 to 5. An error
    // block has its code in bytes 0 and 1 and the fixed level -1, and the low half of its id is
    // free, as 0x0F10ABCD shows. The other ids here get level -2 and code 0, even one that is off
    // by 1.
    const Case cases[] = {
        {"message block", 0xFE000002, Hex("0102 A0000005"), 0x0102, 0xA0000005},
        {"second message id", 0x9A000002, Hex("0002 40000000"), 2, 0x40000000},
        {"error block", 0x0F10ABCD, Hex("1234 FFFFFFFF"), -1, 0x1234},
        {"other block", 0x0F200000, Hex("1234 FFFFFFFF"), -2, 0},
        {"near miss of the message id", 0xFE000003, Hex("0001 00000001"), -2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QuorCANBlock b = Block(c.id, 8, 0, c.data);
        EXPECT_EQ(GetBlockLevel(b), c.level);
        EXPECT_EQ(GetCANBlockCode(b), c.code);
    }
}

TEST(QuorCANBlock, LogTextShowsColumnsCharactersAndFileTransferHandle)
{
    struct Case { const char *name; QuorCANBlock block; bool everyHandle; const char *text; };
    // The eight byte columns are three characters wide and padded, so the braces line up for short
    // blocks; a handle shifts them right. In the braces 00 shows as a dot and FF as a star. A
    // non-zero handle is shown for the file-transfer id, or for other ids under the
    // ConfigurationProgram form.
    const Case cases[] = {
        {"file-transfer block with handle", Block(0x99000000, 3, 5, Hex("41 00 FF")), false,
         "0x99000000   3 H5 41 00 FF                {A.*}"},
        {"same block without handle", Block(0x99000000, 3, 0, Hex("41 00 FF")), false,
         "0x99000000   3 41 00 FF                {A.*}"},
        {"handle on another id is not shown", Block(0x12345678, 1, 2, Hex("7E")), false,
         "0x12345678   1 7E                      {~}"},
        {"configuration program's form shows it", Block(0x12345678, 1, 2, Hex("7E")), true,
         "0x12345678   1 H2 7E                      {~}"},
        {"at most eight columns, every byte in braces", Block(0x98000000, 10, 0, Hex("30313233343536373839")),
         false, "0x98000000  10 30 31 32 33 34 35 36 37 {0123456789}"},
        {"empty block", Block(0, 0, 0, {}), false, "0x00000000   0                         {}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetKestraLibForm(c.everyHandle ? TKestraLibForm::ConfigurationProgram : TKestraLibForm::Server);
        EXPECT_EQ(CANBlock2String(c.block), QString::fromLatin1(c.text));
        // The form outlives this test, so it is set back for the tests that follow; EXPECT_EQ
        // doesn't return, so this line is reached after a mismatch too.
        SetKestraLibForm(TKestraLibForm::Server);
    }
}

TEST(QuorCANBlock, MessageTextNamesLevelCodeAndSeverity)
{
    struct Case { const char *name; QuorCANBlock block; const char *text; };
    // Length 16 covers 2 level bytes, 4 code bytes and 10 characters, of which the trailing blank
    // and carriage return are trimmed.
    const QByteArray overload = Hex("0002 A0000011") + "Overload \r";
    const Case cases[] = {
        {"error word, trailing blanks and controls removed", Block(0x9A000002, 16, 0, overload),
         "Level: 2, Code: 0xA0000011, Error: Overload"},
        {"debug word", Block(0xFE000002, 9, 0, Hex("0001 40000000") + "abc"), "Level: 1, Code: 0x40000000, Debug: abc"},
        {"text word", Block(0xFE000002, 8, 0, Hex("0000 1000000F") + "ok"), "Level: 0, Code: 0x1000000F, Text: ok"},
        {"warning, question, information", Block(0xFE000002, 7, 0, Hex("0003 20000000") + "w"),
         "Level: 3, Code: 0x20000000, Warning: w"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CANBlock2MsgString(c.block), QString::fromLatin1(c.text));
    }
    // The severity comes from the top bits: the low 28 may be ones without effect, and a pattern
    // without a name of its own, such as 0xE0000000, is called Text.
    EXPECT_EQ(CodeSeverityText(0x60000000), QStringLiteral("Question"));
    EXPECT_EQ(CodeSeverityText(0x8FFFFFFF), QStringLiteral("Information"));
    EXPECT_EQ(CodeSeverityText(0xE0000000), QStringLiteral("Text"));
}

TEST(QuorCANBlock, MessageTextEndsInsideTheRecord)
{
    // A full block of letters: the text stops before the record's last byte,
    // 249 characters at most.
    QuorCANBlock b = Block(0xFE000002, 255, 0, Hex("0001 80000000"));
    // This fills bytes 6 to 255; the text stops before byte 255, which leaves 255 - 6 = 249
    // letters.
    std::memset(b.Data + 6, 'x', 250);
    const QString text = CANBlock2MsgString(b);
    EXPECT_EQ(text, QStringLiteral("Level: 1, Code: 0x80000000, Information: ") + QString(249, u'x'));
    // Below length 255 the byte after length + 1 ends it.
    b.Length = 20;
    // With length 20 the text ends at byte 21, so bytes 6 to 20 give 15 letters.
    EXPECT_EQ(CANBlock2MsgString(b), QStringLiteral("Level: 1, Code: 0x80000000, Information: ") + QString(15, u'x'));
}
