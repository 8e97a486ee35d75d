// The three binary block formats against streams written by hand from their
// byte tables, and our writer against the same bytes.

#include "FilterTestObjects.h"
#include "HexBytes.h"

#include "BlockMsg.h"
#include "QuorDataTrace.h"
#include "TraceRecorder.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

using namespace filtertest;

class BinaryFormats : public DataCoreTest
{
};

namespace {

// Content of the fixture leaf: U8 U16 U32 I64 D(1.5) B, 24 bytes.
const char* const LeafContent = "12 3456 789abcde fffffffffffffffe 3ff8000000000000 01";
// Stream header: "TST" and a zero, FileVersion 0x01020304, WriteTime 0x5F5E1000,
// LowestSoftwareVersion 0x01000000, LowestFirmwareVersion 0x00000007.
const char* const Header = "54535400 01020304 5f5e1000 01000000 00000007";

TBlockFilterVersion ProgramVersion()
{
    TBlockFilterVersion v;
    v.FileVersion = 0x01020304;
    v.LowestSoftwareVersion = 0x01000000;
    v.LowestFirmwareVersion = 7;
    v.LowestFileVersion = 0x01000000;
    return v;
}

struct FixtureCase
{
    const char* name;
    int kind;
    quint16 flags;
    QByteArray bytes;
};

// The same leaf (sibling ID 5) in every format, with and without header and CRC.
// The CRC-32 values were computed with Python's zlib.crc32 over the bytes before them.
std::vector<FixtureCase> LeafFixtures()
{
    const QByteArray content = Hex(LeafContent);
    const QByteArray b8 = Hex("05 00 0018") + content;
    const QByteArray b32 = Hex("00000005 00000000 00000018") + content;
    const QByteArray big = Hex("0005 00000018") + content;
    return {
        {"binary, no header", 0, bffNoStreamHeader, b8},
        {"binary, header", 0, 0, Hex(Header) + b8},
        {"binary, header and CRC", 0, bffCRC, Hex(Header) + b8 + Hex("ae7338a5")},
        {"32-bit, no header", 2, bffNoStreamHeader, b32},
        {"32-bit, header", 2, 0, Hex(Header) + b32},
        {"32-bit, header and CRC", 2, bffCRC, Hex(Header) + b32 + Hex("d21e1a31")},
        {"big binary, no header", 1, bffNoStreamHeader, big},
        {"big binary, header and CRC", 1, bffCRC, Hex(Header) + big + Hex("42c69baf")},
    };
}

// Headers move in one piece through a memory stream and field by field
// through any other device: the hand-made bytes hold for both.
TWriteResult WriteToBuffer(int kind, quint32 flags, IBlockObject* object, const TBlockFilterVersion* version,
                           quint32 writeTime)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    auto filter = MakeFilter(kind, &buffer, flags, version);
    filter->SetWriteTime(writeTime);
    const qint16 state = filter->Write(u"TST", object);
    filter.reset();
    return {state, bytes};
}

qint16 ReadFromBuffer(int kind, quint32 flags, QByteArray bytes, IBlockObject* object,
                      const TBlockFilterVersion* version)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return MakeFilter(kind, &buffer, flags, version)->Read(u"TST", object);
}

} // namespace

TEST_F(BinaryFormats, ReadHandMadeLeafInEveryFormat)
{
    const TBlockFilterVersion version = ProgramVersion();
    for (const bool memory : {true, false}) {
        for (const FixtureCase& c : LeafFixtures()) {
            SCOPED_TRACE(std::string(c.name) + (memory ? ", memory stream" : ", buffer"));
            TTestLeaf leaf(nullptr);
            EXPECT_EQ(memory ? ReadWith(c.kind, c.flags, c.bytes, &leaf, u"TST", &version)
                             : ReadFromBuffer(c.kind, c.flags, c.bytes, &leaf, &version),
                      iosOk);
            TTestLeaf expected(nullptr);
            FillFixtureLeaf(expected);
            EXPECT_TRUE(leaf.SameValues(expected));
            EXPECT_EQ(leaf.GetID(), 5u);
        }
    }
}

TEST_F(BinaryFormats, WriterProducesTheHandMadeBytes)
{
    const TBlockFilterVersion version = ProgramVersion();
    for (const bool memory : {true, false}) {
        for (const FixtureCase& c : LeafFixtures()) {
            SCOPED_TRACE(std::string(c.name) + (memory ? ", memory stream" : ", buffer"));
            TTestLeaf leaf(nullptr, 5);
            FillFixtureLeaf(leaf);
            const quint32 flags = quint16(c.flags | bffKeepWriteTime);
            const TWriteResult w = memory ? WriteWith(c.kind, flags, &leaf, u"TST", &version, 0x5F5E1000)
                                          : WriteToBuffer(c.kind, flags, &leaf, &version, 0x5F5E1000);
            EXPECT_EQ(w.state, iosOk);
            EXPECT_EQ(w.bytes.toHex().toStdString(), c.bytes.toHex().toStdString());
        }
    }
}

TEST_F(BinaryFormats, CRCOfAStreamThatCannotBeReadBackIsAnError)
{
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        TTestLeaf leaf(nullptr, 5);
        QByteArray written;
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_EQ(MakeFilter(kind, &buffer, bffCRC)->Write(u"TST", &leaf), iosError);
    }
}

TEST_F(BinaryFormats, ReadsTheVersionsOfTheStreamHeader)
{
    const TBlockFilterVersion version = ProgramVersion();
    TQuorMemoryStream stream;
    stream.write(Hex(Header) + Hex("00000005 00000000 00000018") + Hex(LeafContent));
    stream.seek(0);
    TBinaryFilter32 filter(&stream, 0, &version);
    TTestLeaf leaf(nullptr);
    ASSERT_EQ(filter.Read(u"TST", &leaf), iosOk);
    EXPECT_EQ(filter.GetVersion().ReadFileVersion, 0x01020304u);
    EXPECT_EQ(filter.GetVersion().ReadLowestSoftwareVersion, 0x01000000u);
    EXPECT_EQ(filter.GetVersion().ReadLowestFirmwareVersion, 7u);
    EXPECT_EQ(filter.GetWriteTime(), 0x5F5E1000u);
    EXPECT_TRUE(filter.IsFileVersionEqual(0x01020304));
    EXPECT_TRUE(filter.IsFileVersionEqual(0x01020344)); // bit 0x40 takes no part
    EXPECT_TRUE(filter.IsFileVersionBelow(0x01020305));
    EXPECT_TRUE(filter.IsFileVersionAbove(0x01020303));
    EXPECT_TRUE(filter.IsFileVersionAtLeast(0x01020304));
    EXPECT_TRUE(filter.IsFileVersionInRange(0x01020304, 0x01020305));
    EXPECT_FALSE(filter.IsFileVersionInRange(0x01000000, 0x01020304));
}

TEST_F(BinaryFormats, WithoutHeaderNoVersionTestHolds)
{
    TBlockFilterVersion version = ProgramVersion();
    version.ReadFileVersion = 0x01020304; // left from an earlier read
    TQuorMemoryStream stream;
    stream.write(Hex("00000005 00000000 00000018") + Hex(LeafContent));
    stream.seek(0);
    TBinaryFilter32 filter(&stream, bffNoStreamHeader, &version);
    TTestLeaf leaf(nullptr);
    ASSERT_EQ(filter.Read(u"TST", &leaf), iosOk);
    EXPECT_EQ(filter.GetVersion().ReadFileVersion, 0u);
    EXPECT_EQ(filter.GetVersion().ReadLowestSoftwareVersion, 0u);
    EXPECT_FALSE(filter.IsFileVersionBelow(0xFFFFFFFF));
    EXPECT_FALSE(filter.IsFileVersionAbove(0));
    EXPECT_FALSE(filter.IsFileVersionEqual(0));
    EXPECT_FALSE(filter.IsFileVersionAtLeast(0));
    EXPECT_FALSE(filter.IsFileVersionInRange(0, 0xFFFFFFFF));
}

TEST_F(BinaryFormats, CompressedBlockIsLengthThenZlibAtLevelOne)
{
    // Content: the leaf's 24 bytes deflated by Python's zlib.compress(data, 1).
    const QByteArray zlib = Hex("7801133209ab98b5e7de7f08f867ff83010c1801b6ca0c78");
    const QByteArray content = Hex("00000018") + zlib;
    struct Case
    {
        const char* name;
        int kind;
        QByteArray header;
    };
    const Case cases[] = {
        {"binary", 0, Hex("05 02") + Hex("001c")},
        {"32-bit", 2, Hex("00000005 00000002 0000001c")},
        {"big binary", 1, Hex("0005 0200001c")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestLeaf leaf(nullptr);
        EXPECT_EQ(ReadWith(c.kind, bffNoStreamHeader, c.header + content, &leaf), iosOk);
        TTestLeaf expected(nullptr);
        FillFixtureLeaf(expected);
        EXPECT_TRUE(leaf.SameValues(expected));
        EXPECT_EQ(leaf.GetBlockOptions(), 0x02u);

        // Our writer: the same framing, the length, then a zlib stream at level 1.
        TTestLeaf packed(nullptr, 5);
        FillFixtureLeaf(packed);
        packed.SetBlockOptions(0x02);
        const TWriteResult w = WriteWith(c.kind, bffNoStreamHeader, &packed);
        ASSERT_EQ(w.state, iosOk);
        const QByteArray body = w.bytes.mid(c.header.size());
        EXPECT_EQ(body.left(6).toHex().toStdString(), "000000187801");
        EXPECT_EQ(w.bytes.toHex().toStdString(), (c.header + content).toHex().toStdString());
    }
}

// Content whose compressed form is several times the writer's output pieces:
// the block still holds zlib's one-shot stream at level 1, and reads back.
TEST_F(BinaryFormats, LargeCompressedContentIsZlibsOneShotStream)
{
    QByteArray payload(300000, Qt::Uninitialized);
    quint32 state = 12345;
    for (qsizetype i = 0; i < payload.size(); ++i) {
        state = state * 1103515245u + 12345u;
        // Half noise, half runs: both of deflate's kinds of output.
        payload[i] = (i / 4096) % 2 ? char(state >> 24) : char('a' + (i / 100) % 26);
    }
    TBlockStream blob(nullptr, 6);
    blob.SetBlockOptions(0x02);
    blob.GetStream()->write(payload);
    const TWriteResult w = WriteWith(2, bffNoStreamHeader, &blob);
    ASSERT_EQ(w.state, iosOk);

    std::vector<Bytef> zlib(compressBound(uLong(payload.size())));
    uLongf zlibLength = uLongf(zlib.size());
    ASSERT_EQ(compress2(zlib.data(), &zlibLength, reinterpret_cast<const Bytef*>(payload.constData()),
                        uLong(payload.size()), 1),
              Z_OK);
    ASSERT_GT(zlibLength, 2u * 65536u);
    QByteArray expected = Hex("00000006 00000002");
    const quint32 size = 4 + quint32(zlibLength);
    for (int shift : {24, 16, 8, 0})
        expected.append(char(size >> shift));
    for (int shift : {24, 16, 8, 0})
        expected.append(char(quint32(payload.size()) >> shift));
    expected.append(reinterpret_cast<const char*>(zlib.data()), qsizetype(zlibLength));
    EXPECT_TRUE(w.bytes == expected) << "written " << w.bytes.size() << " bytes, expected " << expected.size();

    TBlockStream back(nullptr, 6);
    back.SetBlockOptions(0x02);
    ASSERT_EQ(ReadWith(2, bffNoStreamHeader, w.bytes, &back), iosOk);
    EXPECT_TRUE(back.GetStream()->ToByteArray() == payload);
}

// Content of more than a background piece (written as many blocks, which the
// writer hands to worker threads as they are finished) is its length and one
// zlib stream at level 1, in every format: zlib's own inflate takes it back
// to the plain content, it is about as small as compress2's, and it reads back.
TEST_F(BinaryFormats, ContentDeflatedWhileWrittenIsOneZlibStream)
{
    const int count = 120000; // 28 bytes a leaf in the 32-bit format: above three pieces
    TBOVector<TTestLeaf, 0, 0> leaves(nullptr, 2, u"Leaf", 0);
    leaves.SetLargeBlock();
    for (int i = 0; i < count; ++i) {
        auto* leaf = static_cast<TTestLeaf*>(leaves.InsertNew(BO_END_POS));
        leaf->SetID(quint32(i % 7 + 1), sidQuiet);
        leaf->Set(quint8(i), quint16(i * 3), quint32(i) * 2654435761u, -qint64(i), i / 7.0, i % 3 == 0);
    }
    struct Case
    {
        const char* name;
        int kind;
        int headerLength;
    };
    const Case cases[] = {{"binary", 0, 4}, {"big binary", 1, 6}, {"32-bit", 2, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaves.SetBlockOptions(0);
        const TWriteResult plain = WriteWith(c.kind, bffNoStreamHeader, &leaves);
        ASSERT_EQ(plain.state, iosOk);
        const QByteArray content = plain.bytes.mid(c.headerLength);
        ASSERT_GT(content.size(), 3 * TBinaryFilter::BackgroundDeflatePiece);

        leaves.SetBlockOptions(0x02);
        const TWriteResult packed = WriteWith(c.kind, bffNoStreamHeader, &leaves);
        ASSERT_EQ(packed.state, iosOk);
        const QByteArray block = packed.bytes.mid(c.headerLength);
        QByteArray length;
        for (int shift : {24, 16, 8, 0})
            length.append(char(quint32(content.size()) >> shift));
        EXPECT_TRUE(block.startsWith(length + "\x78\x01"));
        const QByteArray stream = block.mid(4);
        QByteArray inflated(content.size(), Qt::Uninitialized);
        uLongf inflatedLength = uLongf(inflated.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedLength,
                             reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())),
                  Z_OK);
        EXPECT_EQ(qsizetype(inflatedLength), content.size());
        EXPECT_TRUE(inflated == content);
        std::vector<Bytef> zlib(compressBound(uLong(content.size())));
        uLongf zlibLength = uLongf(zlib.size());
        ASSERT_EQ(compress2(zlib.data(), &zlibLength, reinterpret_cast<const Bytef*>(content.constData()),
                            uLong(content.size()), 1),
                  Z_OK);
        EXPECT_LT(stream.size(), qsizetype(zlibLength) * 1001 / 1000) << "compress2 makes " << zlibLength;

        TBOVector<TTestLeaf, 0, 0> back(nullptr, 2, u"Leaf", 0);
        back.SetLargeBlock();
        back.SetBlockOptions(0x02);
        ASSERT_EQ(ReadWith(c.kind, bffNoStreamHeader, packed.bytes, &back), iosOk);
        ASSERT_EQ(back.Size(), quint32(count));
        EXPECT_TRUE(back[count - 1]->SameValues(*leaves[count - 1]));
    }
}

TEST_F(BinaryFormats, LargeAndHeaderlessBlocksOfTheBinaryFormat)
{
    // A block stream is a large block: bits 16-23 of its length go into BlockOption.
    QByteArray payload(0x10000, 'q');
    TBlockStream blob(nullptr, 9);
    EXPECT_EQ(ReadWith(0, bffNoStreamHeader, Hex("09 01 0000") + payload, &blob), iosOk);
    EXPECT_EQ(blob.GetStream()->ToByteArray(), payload);
    const TWriteResult w = WriteWith(0, bffNoStreamHeader, &blob);
    EXPECT_EQ(w.state, iosOk);
    EXPECT_EQ(w.bytes.left(4).toHex().toStdString(), "09010000");
    EXPECT_EQ(w.bytes.size(), 4 + 0x10000);

    // The same content in a block that is not large does not fit its Size field.
    TTestBytes bytes(nullptr, 9);
    bytes.bytes.write(payload);
    EXPECT_EQ(WriteWith(0, bffNoStreamHeader, &bytes).state, iosBlockTooBig);

    // A headerless block of fixed size 4 lies in place inside its parent.
    struct TParent : TBlockObject
    {
        TParent() : TBlockObject(nullptr, 1) { fixed.SetBlockOptions(0x01); }
        TTestFixed fixed{this, 2, 4};
        quint8 tail = 0;
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* p = &fixed;
            f->DoIONamedBO(u"Fixed", p, 2);
            return f->DoIOUInt8(u"Tail", tail);
        }
    };
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        const QByteArray header = kind == 0   ? Hex("01 00 0005")
                                  : kind == 1 ? Hex("0001 00000005")
                                              : Hex("00000001 00000000 00000005");
        TParent parent;
        EXPECT_EQ(ReadWith(kind, bffNoStreamHeader, header + Hex("0badf00d 7e"), &parent), iosOk);
        EXPECT_EQ(parent.fixed.value, 0x0BADF00Du);
        EXPECT_EQ(parent.tail, 0x7E);
        const TWriteResult again = WriteWith(kind, bffNoStreamHeader, &parent);
        EXPECT_EQ(again.bytes.toHex().toStdString(), (header + Hex("0badf00d 7e")).toHex().toStdString());
    }

    // Streamed without an ID of its own, as an object held in a property is: the stream carries
    // no sibling ID for it, and the object keeps the one it has.
    struct TValueParent : TBlockObject
    {
        TValueParent() : TBlockObject(nullptr, 1) { fixed.SetBlockOptions(0x01); }
        TTestFixed fixed{this, 65530, 1};
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* p = &fixed;
            return f->DoIONamedBO(u"Fixed", p, 0);
        }
    };
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        TValueParent parent;
        parent.fixed.byte = 0x2A;
        const TWriteResult written = WriteWith(kind, bffNoStreamHeader, &parent);
        ASSERT_EQ(written.state, iosOk);
        TValueParent back;
        back.fixed.byte = 0;
        EXPECT_EQ(ReadWith(kind, bffNoStreamHeader, written.bytes, &back), iosOk);
        EXPECT_EQ(back.fixed.byte, 0x2A);
        EXPECT_EQ(back.fixed.GetID(), 65530u);
    }
}

TEST_F(BinaryFormats, BigBinaryHeaderWords)
{
    // Options in the top byte of the size word, the length below (compression
    // switched off so that the options stay while the content is plain).
    TTestBytes bytes(nullptr, 5);
    bytes.SetBlockOptions(0x02);
    bytes.bytes.write(QByteArray(0x1234, 'b'));
    const TWriteResult w = WriteWith(1, bffNoStreamHeader | bffNoCompression, &bytes);
    EXPECT_EQ(w.state, iosOk);
    EXPECT_EQ(w.bytes.left(6).toHex().toStdString(), "000502001234");

    // A fixed-size block has the three-byte header ID, ID, options.
    TTestFixed colour(nullptr, 7, 1);
    colour.byte = 0x2A;
    const TWriteResult c = WriteWith(1, bffNoStreamHeader, &colour);
    EXPECT_EQ(c.bytes.toHex().toStdString(), "0007002a");
    TTestFixed back(nullptr, 0, 1);
    EXPECT_EQ(ReadWith(1, bffNoStreamHeader, c.bytes, &back), iosOk);
    EXPECT_EQ(back.byte, 0x2A);
    EXPECT_EQ(back.GetID(), 7u);

    // Block IDs keep their low 16 bits.
    TTestFixed wide(nullptr, 0x10001, 1);
    EXPECT_EQ(WriteWith(1, bffNoStreamHeader, &wide).bytes.left(2).toHex().toStdString(), "0001");

    // 0x1000000 bytes do not fit the 24-bit length.
    TTestBytes huge(nullptr, 5);
    huge.bytes.SetSize(0x1000000);
    EXPECT_EQ(WriteWith(1, bffNoStreamHeader, &huge).state, iosBlockTooBig);
}

TEST_F(BinaryFormats, Binary32KeepsAllBitsOfIDsAndNoSizeLimit)
{
    TTestFixed wide(nullptr, 0xFEDCBA98, 4);
    wide.value = 1;
    const TWriteResult w = WriteWith(2, bffNoStreamHeader, &wide);
    EXPECT_EQ(w.bytes.toHex().toStdString(), "fedcba980000000000000001");
    TTestFixed back(nullptr, 0, 4);
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, w.bytes, &back), iosOk);
    EXPECT_EQ(back.GetID(), 0xFEDCBA98u);

    TTestBytes bytes(nullptr, 5);
    bytes.bytes.write(QByteArray(0x20000, 'z'));
    const TWriteResult big = WriteWith(2, bffNoStreamHeader, &bytes);
    EXPECT_EQ(big.state, iosOk);
    EXPECT_EQ(big.bytes.left(12).toHex().toStdString(), "000000050000000000020000");
}

namespace {

struct BadInputCase
{
    const char* name;
    int kind;
    quint16 flags;
    QByteArray bytes;
    qint16 state;
    const char* message; // text of the worst message, or null for none
};

QByteArray Leaf32(const char* sizeHex, const QByteArray& content)
{
    return Hex("00000005 00000000") + Hex(sizeHex) + content;
}

} // namespace

TEST_F(BinaryFormats, BadInputGivesItsStateAndText)
{
    const QByteArray leaf = Hex(LeafContent);
    QByteArray badCrc = Hex(Header) + Leaf32("00000018", leaf) + Hex("d21e1a31");
    badCrc[badCrc.size() - 1] = char(0x30);
    const QByteArray zlib = Hex("7801133209ab98b5e7de7f08f867ff83010c1801b6ca0c78");
    const BadInputCase cases[] = {
        {"wrong file ID", 2, 0,
         Hex("58595a00 01020304 5f5e1000 01000000 00000007") + Leaf32("00000018", leaf), iosWrongFileID,
         "Wrong file ID."},
        {"failed CRC", 2, bffCRC, badCrc, iosCRCFailed, "CRC check failed."},
        {"too short for a CRC", 2, bffCRC, Hex("0102"), iosCRCFailed, "CRC check failed."},
        {"software too old", 2, 0,
         Hex("54535400 01020304 5f5e1000 02000000 00000000") + Leaf32("00000018", leaf), iosSoftwareTooOld,
         "Software version is lower than needed for this file."},
        {"file too old", 2, 0, Hex("54535400 00000400 5f5e1000 00000000 00000000") + Leaf32("00000018", leaf),
         iosFileTooOld, "File version is lower than needed for this software."},
        {"size past the end", 2, bffNoStreamHeader, Leaf32("00000100", leaf), iosFileTooShort,
         "File shorter than block size."},
        {"header cut short", 2, bffNoStreamHeader, Hex("00000005 0000"), iosFileTooShort,
         "File shorter than block size."},
        {"header cut short, binary", 0, bffNoStreamHeader, Hex("05 00 00"), iosFileTooShort,
         "File shorter than block size."},
        {"header cut short, big binary", 1, bffNoStreamHeader, Hex("0005 0000"), iosFileTooShort,
         "File shorter than block size."},
        {"stream header cut short", 2, 0, Hex("54535400 0102"), iosFileTooShort,
         "File shorter than block size."},
        {"value past the block end", 2, bffNoStreamHeader, Leaf32("00000004", leaf.left(4)),
         iosOverlapsBlockEnd, "Element to be read overlaps end of block."},
        {"value after the last one of the block", 2, bffNoStreamHeader, Leaf32("00000003", leaf.left(3)),
         iosBlockTooShort, "Block too short or name of value not found."},
        {"value past the block end, binary", 0, bffNoStreamHeader, Hex("05 00 0005") + leaf.left(5),
         iosOverlapsBlockEnd, "Element to be read overlaps end of block."},
        {"longer block is skipped", 2, bffNoStreamHeader, Leaf32("0000001a", leaf + Hex("eeee")),
         iosBlockTooLong, "Block too long, not all data read."},
        {"compressed length above the limit", 2, bffNoStreamHeader,
         Hex("00000005 00000002 0000001c") + Hex("7fffffff") + zlib, iosBlockTooBig, "(No error text.)"},
        {"compressed length not what inflates", 2, bffNoStreamHeader,
         Hex("00000005 00000002 0000001c") + Hex("00000019") + zlib, iosError, "General Error."},
        {"compressed content not zlib", 2, bffNoStreamHeader,
         Hex("00000005 00000002 0000000c 00000018 0102030405060708"), iosError, "General Error."},
        {"empty stream", 1, bffNoStreamHeader, QByteArray(), iosBlockTooShort,
         "Block too short or name of value not found."},
    };
    const TBlockFilterVersion version = ProgramVersion();
    // A memory stream and any other device end in the same state and text.
    for (const bool memory : {true, false}) {
        for (const BadInputCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (memory ? ", memory stream" : ", buffer"));
            TQuorMemoryStream stream;
            stream.write(c.bytes);
            stream.seek(0);
            QByteArray bytes = c.bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            auto filter =
                MakeFilter(c.kind, memory ? static_cast<QIODevice*>(&stream) : &buffer, c.flags, &version);
            TTestLeaf leaf(nullptr);
            EXPECT_EQ(filter->Read(u"TST", &leaf), c.state);
            TBlockMsg* worst = filter->GetStatusMsg();
            ASSERT_NE(worst, nullptr);
            EXPECT_EQ(worst->GetIOState(), c.state);
            EXPECT_EQ(worst->GetMsgText().toStdString(), c.message);
        }
    }
}

TEST_F(BinaryFormats, WrongFileIDStopsBeforeTheVersions)
{
    const TBlockFilterVersion version = ProgramVersion();
    TQuorMemoryStream stream;
    stream.write(Hex("58595a00 01020304 5f5e1000 01000000 00000007") + Leaf32("00000018", Hex(LeafContent)));
    stream.seek(0);
    TBinaryFilter32 filter(&stream, 0, &version);
    TTestLeaf leaf(nullptr);
    leaf.u8 = 0x55;
    EXPECT_EQ(filter.Read(u"TST", &leaf), iosWrongFileID);
    EXPECT_EQ(filter.GetVersion().ReadFileVersion, 0u);
    EXPECT_EQ(leaf.u8, 0x55); // nothing was read into the object
    QString text;
    filter.AppendMessagesText(text);
    EXPECT_EQ(text.toStdString(), "\n1 - : 1006 (Wrong file ID.)");
}

TEST_F(BinaryFormats, ShortFileIDIsPaddedWithZeros)
{
    TTestLeaf leaf(nullptr, 5);
    const TWriteResult w = WriteWith(2, 0, &leaf, u"HW");
    EXPECT_EQ(w.bytes.left(4).toHex().toStdString(), "48570000");
    TTestLeaf back(nullptr);
    EXPECT_EQ(ReadWith(2, 0, w.bytes, &back, u"HW"), iosOk);
}

TEST_F(BinaryFormats, FaultyBlockClearsTheObjectAndTheTraceNamesIt)
{
    QStringList lines;
    Bo_ns::internal::SetTraceSink([&](quint32, const QString& text) { lines << text; });
    TTestLeaf leaf(nullptr);
    FillFixtureLeaf(leaf);
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, Leaf32("00000100", Hex(LeafContent)), &leaf), iosFileTooShort);
    Bo_ns::internal::SetTraceSink(nullptr);
    EXPECT_EQ(leaf.u32, 0u);
    EXPECT_TRUE(lines.contains(QStringLiteral("TBinaryFilter32::DoBlockHeader Error: File Too Short - Size "
                                              "beyond StreamSize (Near Object \"TST\")")))
        << lines.join(u'\n').toStdString();
}

TEST_F(BinaryFormats, NothingIsWrittenAfterAnError)
{
    // The first child is too big for its block; the compressed child after it
    // must not add its bytes to a stream that already failed.
    struct TOwner : TBlockObject {
        TOwner() : TBlockObject(nullptr, 1) { packed.SetBlockOptions(0x02); }
        TTestBytes big{this, 2};
        TTestLeaf packed{this, 3};
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* a = &big;
            f->DoIONamedBO(u"Big", a, 2);
            IBlockObject* b = &packed;
            return f->DoIONamedBO(u"Packed", b, 3);
        }
    } owner;
    owner.big.bytes.write(QByteArray(0x10000, 'z'));
    const TWriteResult w = WriteWith(0, bffNoStreamHeader, &owner);
    EXPECT_EQ(w.state, iosBlockTooBig);
    EXPECT_EQ(w.bytes.size(), 4 + 4 + 0x10000);
}

TEST_F(BinaryFormats, VersionBit0x40TakesNoPartInTheChecks)
{
    // The stream's LowestSoftwareVersion 0x01020344 against the program's
    // FileVersion 0x01020304, and the stream's FileVersion 0x01020304 against
    // the lowest readable 0x01020344: both differ only in bit 0x40.
    TBlockFilterVersion version = ProgramVersion();
    version.LowestFileVersion = 0x01020344;
    const QByteArray header = Hex("54535400 01020304 5f5e1000 01020344 00000000");
    TTestLeaf leaf(nullptr);
    EXPECT_EQ(ReadWith(2, 0, header + Leaf32("00000018", Hex(LeafContent)), &leaf, u"TST", &version), iosOk);
    EXPECT_EQ(leaf.u32, 0x789ABCDEu);
}

namespace {

// A byte of content, and what the next block's ID looked like from the end of that content.
class TPeekingLeaf : public TBlockObject
{
public:
    explicit TPeekingLeaf(IBlockObject* parent, quint32 id) : TBlockObject(parent, id) {}
    quint8 byte = 0;
    quint32 peekedAtEnd = 0x12345678;
    qint16 DoIOObject(TBlockFilter* f) override
    {
        const qint16 state = f->DoIOUInt8(u"Byte", byte);
        if (f->GetMode() == bfmRead)
            peekedAtEnd = f->PeekBlockID();
        return state;
    }
};

// A block holding the peeking leaf (ID 1) and an empty leaf under the top ID of the format.
class TPeekingParent : public TBlockObject
{
public:
    TPeekingParent(quint32 lastID) : TBlockObject(nullptr, 5), last(this, lastID), m_lastID(lastID) {}
    TPeekingLeaf first{this, 1};
    TTestLeaf last;
    quint32 peekedBetween = 0;
    qint16 DoIOObject(TBlockFilter* f) override
    {
        IBlockObject* child = &first;
        f->DoIONamedBO(u"First", child, 1);
        peekedBetween = f->PeekBlockID();
        child = &last;
        return f->DoIONamedBO(u"Last", child, m_lastID);
    }

private:
    quint32 m_lastID;
};

} // namespace

// At the end of a block's content there is no next block of that block, even when the enclosing
// block goes on with one (a list's next element): the peek answers 0 there and the next ID only
// in the enclosing block. The streams are made by hand from the block layouts (no stream header):
// the root block 5 holds block 1 with the one byte 2a, then a leaf of zeros (24 bytes) under the
// top ID the format's header holds (0xFF, or 0xFFFF, the ID the XML-defined data of an object is
// skipped by).
TEST_F(BinaryFormats, ThePeekAtTheEndOfABlockFindsNoBlock)
{
    const struct
    {
        const char* name;
        int kind;
        quint32 lastID;
        const char* bytes;
    } cases[] = {
        {"binary", 0, 0xFF, "05 00 0021  01 00 0001 2a  ff 00 0018"},
        {"32-bit", 2, 0xFFFF, "00000005 00000000 00000031  00000001 00000000 00000001 2a  0000ffff 00000000 00000018"},
        {"big binary", 1, 0xFFFF, "0005 00000025  0001 00000001 2a  ffff 00000018"},
    };
    const QByteArray zeroLeaf(24, '\0');
    const TBlockFilterVersion version = ProgramVersion();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPeekingParent written(c.lastID);
        written.first.byte = 0x2a;
        const TWriteResult out = WriteToBuffer(c.kind, bffNoStreamHeader, &written, &version, 0);
        ASSERT_LT(out.state, iosError);
        EXPECT_EQ(out.bytes.toHex(), (Hex(c.bytes) + zeroLeaf).toHex());

        TPeekingParent read(c.lastID);
        EXPECT_LT(ReadFromBuffer(c.kind, bffNoStreamHeader, Hex(c.bytes) + zeroLeaf, &read, &version), iosError);
        EXPECT_EQ(read.first.byte, 0x2a);
        EXPECT_EQ(read.first.peekedAtEnd, 0u);
        EXPECT_EQ(read.peekedBetween, c.lastID);
    }
}

// A memory stream runs out of room at a multiple of its growth step; there
// the writer takes its slower way for the header or value under way. Shifted
// byte by byte over that boundary, every format still writes what it writes
// field by field to any other device (the hand-made bytes hold for that way
// above), and reads it back.
TEST_F(BinaryFormats, WritesTheSameBytesWhereverTheMemoryStreamRunsOutOfRoom)
{
    const TBlockFilterVersion version = ProgramVersion();
    TTestTree tree;
    tree.Fill(40);
    // Five more leaves, so that several headers and values lie near each boundary.
    for (quint32 i = 1; i <= 5; ++i)
        static_cast<TTestLeaf*>(tree.leaves.InsertNew(BO_END_POS))->Set(quint8(i), 7, 70, -7, 0.5, false);
    constexpr qint32 Step = 64;
    for (const int kind : {0, 1, 2}) {
        for (int shift = 0; shift < Step; ++shift) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", shift " + std::to_string(shift));
            const QByteArray before(shift, '\x5a');
            QByteArray expected = before;
            {
                QBuffer buffer(&expected);
                buffer.open(QIODevice::ReadWrite);
                buffer.seek(shift);
                auto filter = MakeFilter(kind, &buffer, bffCRC | bffKeepWriteTime, &version);
                filter->SetWriteTime(0x5F5E1000);
                ASSERT_LT(filter->Write(u"TST", &tree), iosError);
            }
            ASSERT_GT(expected.size(), 3 * Step);

            TQuorMemoryStream stream(Step);
            stream.write(before);
            {
                auto filter = MakeFilter(kind, &stream, bffCRC | bffKeepWriteTime, &version);
                filter->SetWriteTime(0x5F5E1000);
                ASSERT_LT(filter->Write(u"TST", &tree), iosError);
            }
            ASSERT_EQ(stream.ToByteArray().toHex().toStdString(), expected.toHex().toStdString());

            stream.seek(shift);
            TTestTree back;
            // The CRC covers the bytes before the tree as well: checked unshifted only.
            ASSERT_LT(MakeFilter(kind, &stream, shift == 0 ? quint32(bffCRC) : 0u, &version)->Read(u"TST", &back), iosError);
            ExpectSameTree(back, tree);
        }
    }
}

// A block that fails in the 32-bit format is traced at its end, in that
// format only; the state and the other traces are the same in every format.
TEST_F(BinaryFormats, OnlyThe32BitFormatTracesTheEndOfAFailedBlock)
{
    const struct
    {
        const char* name;
        int kind;
        QByteArray bytes;
        int endTraces;
    } cases[] = {
        {"32-bit", 2, Leaf32("00000100", Hex(LeafContent)), 1},
        {"binary", 0, Hex("05 00 0100") + Hex(LeafContent), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TraceRecorder recorder;
        TTestLeaf leaf(nullptr);
        EXPECT_EQ(ReadWith(c.kind, bffNoStreamHeader, c.bytes, &leaf), iosFileTooShort);
        int endTraces = 0;
        for (const auto& [id, text] : recorder.lines) {
            if (text.startsWith(QStringLiteral("BBF32::EndSubBlock - FAILED context("))) {
                EXPECT_EQ(id, 0x2002u);
                ++endTraces;
            }
        }
        EXPECT_EQ(endTraces, c.endTraces);
    }
}
