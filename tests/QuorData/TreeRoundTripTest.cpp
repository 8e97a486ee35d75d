// A tree with every kind of content written with each binary format and read
// back: numbers, both string kinds, object vectors (one empty), a compressed
// child, a large block stream, a value vector and a value set.

#include "FilterTestObjects.h"

#include "BlockFilterCache.h"
#include "BlockMsg.h"
#include "StreamHeader.h"

#include <gtest/gtest.h>

using namespace filtertest;

namespace {

class TreeRoundTrip : public DataCoreTest
{
};

} // namespace

TEST_F(TreeRoundTrip, EveryFormatWithAndWithoutHeaderAndCRC)
{
    struct Case
    {
        const char* name;
        int kind;
        quint16 flags;
    };
    const Case cases[] = {
        {"binary", 0, bffNoStreamHeader},
        {"binary, header, CRC", 0, bffCRC},
        {"binary, wide text", 0, bffCRC | bffWideText},
        {"32-bit", 2, bffNoStreamHeader},
        {"32-bit, header, CRC", 2, bffCRC},
        {"32-bit, project flags", 2, 0x42},
        {"big binary", 1, bffNoStreamHeader},
        {"big binary, header, CRC", 1, bffCRC | bffWideText},
        {"big binary, compression off", 1, bffNoCompression},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestTree tree(nullptr, 1);
        tree.Fill(300000); // beyond 64 KiB: the block stream needs its large size
        // A fixed WriteTime keeps the two writes below comparable across a second boundary.
        const quint16 writeFlags = quint16(c.flags | bffKeepWriteTime);
        const TWriteResult w = WriteWith(c.kind, writeFlags, &tree, u"TST", nullptr, 0x12345678);
        ASSERT_EQ(w.state, iosOk);

        TTestTree back(nullptr, 0);
        Dirty(back);
        QString messages;
        EXPECT_EQ(ReadWith(c.kind, c.flags, w.bytes, &back, u"TST", nullptr, &messages), iosOk)
            << messages.toStdString();
        ExpectSameTree(back, tree);
        EXPECT_EQ(back.GetID(), 1u);
        EXPECT_TRUE(back.IsEqualTo(&tree, nullptr));

        // Written again, the tree gives the same bytes.
        const TWriteResult again = WriteWith(c.kind, writeFlags, &back, u"TST", nullptr, 0x12345678);
        EXPECT_EQ(again.bytes == w.bytes, true);
    }
}

TEST_F(TreeRoundTrip, CompressedChildIsDeflatedAndNestedBlocksAreNot)
{
    TTestTree tree(nullptr, 1);
    tree.Fill(10);
    tree.blob.SetBlockOptions(0x02);
    const TWriteResult plain = WriteWith(2, bffNoStreamHeader | bffNoCompression, &tree);
    const TWriteResult packed = WriteWith(2, bffNoStreamHeader, &tree);
    ASSERT_EQ(packed.state, iosOk);
    EXPECT_NE(plain.bytes, packed.bytes);
    // The packed leaf (ID 5, options 2): its content starts with the length 24 and 78 01.
    const QByteArray leafHeader = QByteArray::fromHex("0000000500000002");
    const qsizetype at = packed.bytes.indexOf(leafHeader);
    ASSERT_GE(at, 0);
    EXPECT_EQ(packed.bytes.mid(at + 12, 6).toHex().toStdString(), "000000187801");
    TTestTree back(nullptr);
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, packed.bytes, &back), iosOk);
    ExpectSameTree(back, tree);
}

TEST_F(TreeRoundTrip, SeveralSectionsShareOneStreamAndOneCRC)
{
    TTestTree first(nullptr, 1), second(nullptr, 2);
    first.Fill(100);
    second.Fill(5);
    second.number = 42;
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        TQuorMemoryStream stream;
        {
            auto writer = MakeFilter(kind, &stream, bffCRC | bffKeepStream);
            ASSERT_EQ(writer->Write(u"GLB", &first), iosOk);
            ASSERT_EQ(writer->Write(u"DEV", &second), iosOk);
        }
        const QByteArray bytes = stream.ToByteArray();
        // Exactly one CRC: the stream checks with its last four bytes.
        TQuorMemoryStream check;
        check.write(bytes);
        TStreamHeader header;
        EXPECT_TRUE(ReadStreamHeader(header, &check, true));
        EXPECT_EQ(QByteArray(header.FileID, 4), QByteArray("GLB\0", 4));

        check.seek(0);
        auto reader = MakeFilter(kind, &check, bffCRC | bffKeepStream);
        TTestTree a(nullptr), b(nullptr);
        EXPECT_EQ(reader->Read(u"GLB", &a), iosOk);
        EXPECT_EQ(reader->Read(u"DEV", &b), iosOk);
        ExpectSameTree(a, first);
        ExpectSameTree(b, second);
        EXPECT_EQ(b.GetID(), 2u);
    }
}

TEST_F(TreeRoundTrip, ProjectFileWithoutKeepStreamEndsWithOneCRC)
{
    TTestTree tree(nullptr, 1);
    tree.Fill(10);
    const TWriteResult w = WriteWith(2, 0x42, &tree);
    TQuorMemoryStream check;
    check.write(w.bytes);
    TStreamHeader32 header;
    ASSERT_TRUE(ReadStreamHeader(header, &check));
    EXPECT_EQ(header.RootID, 1u);
    EXPECT_EQ(qint64(header.RootSize), w.bytes.size() - 20 - 12 - 4);
}

TEST_F(TreeRoundTrip, MissingChildBlockClearsItAndReadingGoesOn)
{
    // Written without its leaf: the reader finds the next block carrying another
    // ID, clears the leaf and reads that block into the vector after it.
    struct TWithoutLeaf : TTestTree
    {
        qint16 DoIOObject(TBlockFilter* f) override
        {
            f->DoIOUInt32(u"Number", number);
            f->DoIOInt16(u"Signed", signedWord);
            f->DoIOValue(u"Name", &name);
            f->DoIOValue(u"WideName", &wideName);
            f->DoIOValue(u"Code", &code);
            IBlockObject* p = &leaves;
            f->DoIONamedBO(u"&Leaves", p, 2);
            return f->GetIOState();
        }
    } writer;
    writer.Fill(0);
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        const TWriteResult w = WriteWith(kind, bffNoStreamHeader, &writer);
        TTestTree back(nullptr);
        back.leaf.Set(1, 1, 1, 1, 1, true);
        const qint16 state = ReadWith(kind, bffNoStreamHeader, w.bytes, &back);
        EXPECT_LT(state, iosError);
        EXPECT_EQ(back.leaf.u32, 0u);
        EXPECT_EQ(back.leaves.Size(), 3u);
        EXPECT_EQ(back.packed.u32, 0u);
    }
}

TEST_F(TreeRoundTrip, KeptSubFiltersStartCleanAfterAFailedPass)
{
    // The cached sub-filters stay built between blocks and passes: a pass that stops in the
    // middle of a compressed block, with an error in every open filter, must leave nothing
    // that the next pass would see.
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        TTestTree tree(nullptr, 1);
        tree.Fill(50);
        tree.blob.SetBlockOptions(0x02);
        const TWriteResult w = WriteWith(kind, bffCRC | bffKeepWriteTime, &tree, u"TST", nullptr, 0x12345678);
        ASSERT_EQ(w.state, iosOk);
        for (const qsizetype cut : {w.bytes.size() / 3, w.bytes.size() / 2, w.bytes.size() - 9}) {
            SCOPED_TRACE(cut);
            TTestTree broken(nullptr, 0);
            EXPECT_GE(ReadWith(kind, bffCRC, w.bytes.left(cut), &broken), iosError);
            TTestTree back(nullptr, 0);
            back.blob.SetBlockOptions(0x02);
            QString messages;
            EXPECT_EQ(ReadWith(kind, bffCRC, w.bytes, &back, u"TST", nullptr, &messages), iosOk)
                << messages.toStdString();
            ExpectSameTree(back, tree);
            const TWriteResult again = WriteWith(kind, bffCRC | bffKeepWriteTime, &back, u"TST", nullptr, 0x12345678);
            EXPECT_EQ(again.bytes == w.bytes, true);
        }
    }
}

TEST_F(TreeRoundTrip, DeepTreesUseTheCacheAndFallBackBeyondIt)
{
    // A chain of nested objects: 100 levels take all 64 cached filters and more.
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        TTestChain chain(nullptr, 100);
        int i = 0;
        for (TTestChain* c = &chain; c; c = c->next.get())
            c->value = quint32(++i);
        const TWriteResult w = WriteWith(kind, bffCRC, &chain);
        ASSERT_EQ(w.state, iosOk);
        TTestChain back(nullptr, 100);
        EXPECT_EQ(ReadWith(kind, bffCRC, w.bytes, &back), iosOk);
        i = 0;
        for (TTestChain* c = &back; c; c = c->next.get())
            EXPECT_EQ(c->value, quint32(++i));
    }
    EXPECT_EQ((TBlockFilterCache<TBinaryFilter, 64>::Instance()->UsedMask()), 0u);
    EXPECT_EQ((TBlockFilterCache<TBinaryFilter32, 64>::Instance()->UsedMask()), 0u);
    EXPECT_EQ((TBlockFilterCache<TBigBinaryFilter, 64>::Instance()->UsedMask()), 0u);
}
