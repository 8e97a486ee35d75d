// The common behaviour of the filters: IO states and messages, context texts,
// block lookup inside a block, raw block copies, sub-filter caches and the
// stream-header helpers.

#include "FilterTestObjects.h"
#include "HexBytes.h"

#include "BlockFilterCache.h"
#include "BlockMsg.h"
#include "QuorDataTrace.h"
#include "StreamCRC.h"
#include "StreamHeader.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace filtertest;

namespace {

class BlockFilterBase : public DataCoreTest
{
};
class FilterCache : public DataCoreTest
{
};
class StreamHeaderFile : public DataCoreTest
{
};

QStringList MessageTexts(TBlockFilter& f)
{
    QStringList out;
    TBlockMsgs* list = f.GetMessages();
    for (quint32 i = 0; i < list->Size(); ++i)
        out << (*list)[i]->GetText();
    return out;
}

} // namespace

TEST_F(BlockFilterBase, StateKeepsTheHighestCodeAndMessagesFromWarningsUp)
{
    TQuorMemoryStream stream;
    TBinaryFilter32 f(&stream, 0, nullptr);
    f.SetIOState(iosEndOfBlock);
    EXPECT_EQ(f.GetIOState(), iosEndOfBlock);
    EXPECT_EQ(f.GetMessages()->Size(), 0u);
    f.SetIOState(iosCRCFailed);
    f.SetIOState(iosEndOfBlock); // lower, below warnings: no message
    EXPECT_EQ(f.GetIOState(), iosCRCFailed);
    f.SetIOState(iosWarning); // lower, but a warning: a message all the same
    EXPECT_EQ(f.GetIOState(), iosCRCFailed);
    EXPECT_EQ(MessageTexts(f), (QStringList{QStringLiteral(": 1007 (CRC check failed.)"),
                                            QStringLiteral(": 99 (General warning.)")}));
    EXPECT_EQ(f.GetStatusMsg()->GetIOState(), iosCRCFailed);
    QString all;
    f.AppendMessagesText(all);
    EXPECT_EQ(all.toStdString(), "\n1 - : 1007 (CRC check failed.)\n2 - : 99 (General warning.)");
}

TEST_F(BlockFilterBase, StatusOfAFilterWithoutMessagesIsAnOkMessage)
{
    TQuorMemoryStream stream;
    TBinaryFilter f(&stream, 0, nullptr);
    QString text;
    f.AppendMessagesText(text);
    EXPECT_EQ(text.toStdString(), "\nNO messages from blockfilter.");
    TBlockMsg* ok = f.GetStatusMsg();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetIOState(), iosOk);
    EXPECT_EQ(ok->GetMsgText().toStdString(), "Ok");
    EXPECT_EQ(f.GetMessages()->Size(), 1u);
}

TEST_F(BlockFilterBase, NamesKindsAndFlagsOfTheFilters)
{
    TQuorMemoryStream stream;
    struct Case
    {
        int kind;
        const char* name;
        quint32 code;
    };
    for (const Case& c :
         {Case{0, "TBinaryFilter", 2}, Case{1, "TBigBinaryFilter", 3}, Case{2, "TBinaryFilter32", 4}}) {
        SCOPED_TRACE(c.name);
        auto f = MakeFilter(c.kind, &stream, bffCRC | bffWideText);
        EXPECT_EQ(f->GetFilterName().toStdString(), c.name);
        EXPECT_EQ(f->GetFilterKind(), c.code);
        f->SetWideText(false);
        EXPECT_EQ(f->GetFlags(), bffCRC);
        f->SetWideText(true);
        EXPECT_EQ(f->GetFlags(), bffCRC | bffWideText);
    }
}

TEST_F(BlockFilterBase, ContextNamesTheBlocksAndTheValue)
{
    // A value read past its block inside the block "PROJECT" under the root.
    struct TProject : TBlockObject
    {
        TProject() : TBlockObject(nullptr, 1) {}
        quint32 title = 0, more = 0;
        TTestLeaf child{this, 2};
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* p = &child;
            f->DoIONamedBO(u"Sub-Block!", p, 2);
            f->DoIOUInt32(u"Title", title);
            return f->DoIOUInt32(u"More", more);
        }
    } project;
    // Root block PROJECT (ID 1): child 2 with one byte too few, then Title, then two bytes.
    const QByteArray bytes = Hex("00000001 00000000 00000029") + Hex("00000002 00000000 00000017") +
                             Hex("12 3456 789abcde fffffffffffffffe 3ff8000000000000") + Hex("0000002a beef");
    TQuorMemoryStream stream;
    stream.write(bytes);
    stream.seek(0);
    TBinaryFilter32 f(&stream, bffNoStreamHeader, nullptr);
    EXPECT_EQ(f.Read(u"PROJECT", &project), iosOverlapsBlockEnd);
    EXPECT_EQ(project.title, 0x2Au);
    // Each enclosing filter records the error once more as it passes it on.
    EXPECT_EQ(MessageTexts(f),
              (QStringList{QStringLiteral(":PROJECT:SubBlock:B 100 (Block too short or name of "
                                          "value not found.)"),
                           QStringLiteral(":PROJECT:More 1002 (Element to be read overlaps end of "
                                          "block.)"),
                           QStringLiteral(": 1002 (Element to be read overlaps end of block.)")}));
}

TEST_F(BlockFilterBase, BlockWithAnotherIDIsLeftForTheNextRead)
{
    // The object asks for child 7, the stream has child 5 next: the child is
    // cleared without a message and the stream stays at that header.
    struct TOwner : TBlockObject
    {
        TOwner() : TBlockObject(nullptr, 1) {}
        TTestLeaf wanted{this, 7};
        TTestLeaf next{this, 5};
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* p = &wanted;
            f->DoIONamedBO(u"Wanted", p, 7);
            IBlockObject* q = &next;
            return f->DoIONamedBO(u"Next", q, 5);
        }
    };
    TOwner source;
    FillFixtureLeaf(source.next);
    struct TWriteOnlyNext : TOwner
    {
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* q = &next;
            return f->DoIONamedBO(u"Next", q, 5);
        }
    } writer;
    FillFixtureLeaf(writer.next);
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        const TWriteResult w = WriteWith(kind, bffNoStreamHeader, &writer);
        TOwner back;
        back.wanted.Set(1, 1, 1, 1, 1, true);
        TQuorMemoryStream stream;
        stream.write(w.bytes);
        stream.seek(0);
        auto f = MakeFilter(kind, &stream, bffNoStreamHeader);
        EXPECT_EQ(f->Read(u"TST", &back), iosOk);
        EXPECT_EQ(back.wanted.u32, 0u);
        EXPECT_TRUE(back.next.SameValues(writer.next));
        EXPECT_EQ(f->GetMessages()->Size(), 1u); // only the "Ok" of the status
    }
}

TEST_F(BlockFilterBase, FindBlockPositionsTheStreamAtAChild)
{
    // While reading its content, an object looks for its child 3 among 1, 2, 3.
    struct TFinder : TBlockObject
    {
        TFinder() : TBlockObject(nullptr, 1) {}
        TTestLeaf a{this, 1}, b{this, 2}, c{this, 3};
        bool found3 = false, found9 = true;
        bool writing = true;
        qint16 DoIOObject(TBlockFilter* f) override
        {
            if (!writing) {
                found9 = f->FindBlock(9);
                found3 = f->FindBlock(3);
                IBlockObject* p = &c;
                return f->DoIONamedBO(u"C", p, 3);
            }
            for (TTestLeaf* l : {&a, &b, &c}) {
                IBlockObject* p = l;
                f->DoIONamedBO(u"L", p, l->GetID());
            }
            return f->GetIOState();
        }
    } finder;
    finder.c.Set(3, 3, 3, 3, 3, true);
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        finder.writing = true;
        const TWriteResult w = WriteWith(kind, bffNoStreamHeader, &finder);
        TFinder back;
        back.writing = false;
        EXPECT_LT(ReadWith(kind, bffNoStreamHeader, w.bytes, &back), iosError);
        EXPECT_FALSE(back.found9);
        EXPECT_TRUE(back.found3);
        EXPECT_TRUE(back.c.SameValues(finder.c));
    }
}

TEST_F(BlockFilterBase, CurrentBlockBytesCanBeCopiedWithItsHeader)
{
    struct TCopier : TBlockObject
    {
        TCopier() : TBlockObject(nullptr, 1) {}
        QByteArray withHeader, without;
        bool otherKind = true;
        quint32 value = 0x01020304;
        qint16 DoIOObject(TBlockFilter* f) override
        {
            if (f->GetMode() == bfmRead) {
                TQuorMemoryStream a, b, c;
                f->GetCurrentBOStream(&a, bfkBinary32, true);
                f->GetCurrentBOStream(&b, bfkBinary32, false);
                otherKind = f->GetCurrentBOStream(&c, bfkBinary, true);
                withHeader = a.ToByteArray();
                without = b.ToByteArray();
            }
            return f->DoIOUInt32(u"Value", value);
        }
    } copier;
    const TWriteResult w = WriteWith(2, bffNoStreamHeader, &copier);
    TCopier back;
    back.value = 0;
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, w.bytes, &back), iosOk);
    EXPECT_EQ(back.value, 0x01020304u);
    EXPECT_EQ(back.withHeader.toHex().toStdString(), "00000001000000000000000401020304");
    EXPECT_EQ(back.without.toHex().toStdString(), "01020304");
    EXPECT_FALSE(back.otherKind);
}

TEST_F(BlockFilterBase, WriteFailureOfTheStreamIsAnError)
{
    // A stream that takes nothing (a full disk) must not look like success.
    struct TFull : QIODevice
    {
        TFull() { open(QIODevice::WriteOnly); }
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64) override { return -1; }
    } full;
    TTestLeaf leaf(nullptr, 5);
    TBinaryFilter32 f(&full, bffNoStreamHeader, nullptr);
    EXPECT_EQ(f.Write(u"TST", &leaf), iosError);
}

TEST_F(BlockFilterBase, FileNameFiltersOpenTheirOwnFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("leaf.bin"));
    TTestLeaf leaf(nullptr, 5);
    FillFixtureLeaf(leaf);
    {
        TBinaryFilter32 writer(path, bffCRC, nullptr);
        EXPECT_EQ(writer.Write(u"TST", &leaf), iosOk);
    }
    TTestLeaf back(nullptr);
    TBinaryFilter32 reader(path, bffCRC, nullptr);
    EXPECT_EQ(reader.Read(u"TST", &back), iosOk);
    EXPECT_TRUE(back.SameValues(leaf));

    TBinaryFilter32 missing(dir.filePath(QStringLiteral("none.bin")), 0, nullptr);
    EXPECT_EQ(missing.Read(u"TST", &back), iosError);
}

TEST_F(BlockFilterBase, DumpStreamWritesTheWholeStream)
{
    QTemporaryDir dir;
    TQuorMemoryStream stream;
    stream.write("abcdef");
    stream.seek(2);
    TBinaryFilter f(&stream, 0, nullptr);
    const QString path = dir.filePath(QStringLiteral("dump.bin"));
    f.DumpStream(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("abcdef"));
    EXPECT_EQ(stream.pos(), 2);
}

TEST_F(FilterCache, LowestFreeSlotsAreTakenAndGivenBack)
{
    using TCache = TBlockFilterCache<TBinaryFilter32, 64>;
    TQuorMemoryStream stream;
    TBinaryFilter32 root(&stream, 0, nullptr);
    TCache* cache = TCache::Instance();
    std::vector<TBinaryFilter32*> taken;
    for (int i = 0; i < 64; ++i) {
        TBinaryFilter32* f = cache->NewFilter(&root);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetCacheIndex(), i);
        EXPECT_EQ(f->GetDepth(), 1u);
        taken.push_back(f);
    }
    EXPECT_EQ(cache->UsedMask(), ~quint64(0));
    EXPECT_EQ(cache->NewFilter(&root), nullptr); // all slots in use

    // A filter given back and taken again gets the same slot and storage.
    const void* storage = cache->SlotStorage(5);
    cache->ReleaseFilter(taken[5]);
    TBinaryFilter32* again = cache->NewFilter(&root);
    EXPECT_EQ(again->GetCacheIndex(), 5);
    EXPECT_EQ(static_cast<const void*>(again), storage);
    taken[5] = again;
    for (TBinaryFilter32* f : taken)
        cache->ReleaseFilter(f);
    EXPECT_EQ(cache->UsedMask(), 0u);
}

TEST_F(FilterCache, DestroyedCacheIsMadeAnew)
{
    using TCache = TBlockFilterCache<TBigBinaryFilter, 64>;
    TCache* first = TCache::Instance();
    TCache::Destroy();
    TCache* second = TCache::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->UsedMask(), 0u);
    (void)first;
}

TEST_F(StreamHeaderFile, ReadsTheHeaderAndChecksTheCRC)
{
    // Header "HWI" 0x073F0000 0x5F5E1000 0x073F0000 0, root block 3, options 0, size 4, content, CRC.
    QByteArray bytes =
        Hex("48574900 073f0000 5f5e1000 073f0000 00000000 00000003 00000000 00000004 0badf00d");
    TQuorMemoryStream crcOf;
    crcOf.write(bytes);
    crcOf.seek(0);
    const quint32 crc = CalcStreamCRC32(&crcOf, 0);
    bytes += Hex(QByteArray::number(crc, 16).rightJustified(8, '0').constData());

    TQuorMemoryStream stream;
    stream.write(bytes);
    stream.seek(7);
    TStreamHeader h;
    ASSERT_TRUE(ReadStreamHeader(h, &stream, true));
    EXPECT_EQ(stream.pos(), 7);
    EXPECT_EQ(QByteArray(h.FileID, 4), QByteArray("HWI\0", 4));
    EXPECT_EQ(h.FileVersion, 0x073F0000u);
    EXPECT_EQ(h.WriteTime, 0x5F5E1000u);
    EXPECT_EQ(h.LowestSoftwareVersion, 0x073F0000u);
    EXPECT_EQ(h.LowestFirmwareVersion, 0u);

    TStreamHeader32 h32;
    ASSERT_TRUE(ReadStreamHeader(h32, &stream));
    EXPECT_EQ(h32.RootID, 3u);
    EXPECT_EQ(h32.RootSize, 4u);

    // The project manager's rewrite: root ID 7, then a valid CRC again.
    h32.RootID = 7;
    ASSERT_TRUE(UpdateStreamHeader(h32, &stream));
    TStreamHeader32 reread;
    ASSERT_TRUE(ReadStreamHeader(reread, &stream));
    EXPECT_EQ(reread.RootID, 7u);
    EXPECT_EQ(stream.pos(), 7);

    QByteArray broken = stream.ToByteArray();
    broken[30] = char(broken[30] ^ 1);
    TQuorMemoryStream bad;
    bad.write(broken);
    QStringList lines;
    internal::SetTraceSink([&](quint32, const QString& t) { lines << t; });
    EXPECT_FALSE(ReadStreamHeader(h, &bad, true));
    EXPECT_TRUE(ReadStreamHeader(h, &bad, false));
    EXPECT_FALSE(ReadStreamHeader(h32, &bad));
    internal::SetTraceSink(nullptr);
    EXPECT_TRUE(lines.contains(QStringLiteral("BF-Bin::ReadStreamHeader -> CRC failed!")));
    EXPECT_TRUE(lines.contains(QStringLiteral("BF-BigBin::ReadStreamHeader -> CRC failed!")));
}

TEST_F(StreamHeaderFile, RefusesMissingAndShortStreams)
{
    QStringList lines;
    internal::SetTraceSink([&](quint32, const QString& t) { lines << t; });
    TStreamHeader h;
    EXPECT_FALSE(ReadStreamHeader(h, nullptr, false));
    TQuorMemoryStream shortStream;
    shortStream.write(QByteArray(19, 'x'));
    EXPECT_FALSE(ReadStreamHeader(h, &shortStream, false));
    TStreamHeader32 h32;
    EXPECT_FALSE(ReadStreamHeader(h32, &shortStream));
    EXPECT_FALSE(UpdateStreamHeader(h32, nullptr));
    EXPECT_FALSE(UpdateStreamHeader(h32, &shortStream));
    internal::SetTraceSink(nullptr);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("or stream-len(-1)!")));
    EXPECT_TRUE(
        lines[1].startsWith(QStringLiteral("BF-Bin::ReadStreamHeader -> got invalid stream-pointer(0x")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("or stream-len(19)!")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("BF-BigBin::ReadStreamHeader -> got invalid")));
}

TEST_F(StreamHeaderFile, LoadsTheHeaderOfAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.qpr"));
    TTestLeaf leaf(nullptr, 9);
    {
        TBinaryFilter32 writer(path, 0x42, nullptr);
        ASSERT_EQ(writer.Write(u"PRJ", &leaf), iosOk);
    }
    TStreamHeader32 h;
    ASSERT_TRUE(LoadStreamHeader(h, path));
    EXPECT_EQ(QByteArray(h.FileID, 3), QByteArray("PRJ"));
    EXPECT_EQ(h.RootID, 9u);
    EXPECT_EQ(h.RootSize, 24u);
    EXPECT_FALSE(LoadStreamHeader(h, dir.filePath(QStringLiteral("missing"))));
}

TEST(StreamCRC, StandardCheckValue)
{
    TQuorMemoryStream s;
    s.write("123456789");
    s.seek(0);
    EXPECT_EQ(CalcStreamCRC32(&s, 0), 0xCBF43926u);
    EXPECT_EQ(CalcStreamRangeCRC32(&s, 0, 0), 0u);
    EXPECT_EQ(CalcStreamRangeCRC32(&s, 1, 3), CalcStreamRangeCRC32(&s, 1, 3));
    EXPECT_NE(CalcStreamRangeCRC32(&s, 1, 3), CalcStreamRangeCRC32(&s, 2, 3));
}

TEST_F(BlockFilterBase, ProgressIsReportedToTheCallback)
{
    struct Calls
    {
        int writes = 0, reads = 0;
        qint64 lastTotal = -1;
    } calls;
    TBFProgressCallback callback = [](void* user, TBlockFilter* f, qint64 total, qint64) {
        auto* c = static_cast<Calls*>(user);
        if (f->GetMode() == bfmWrite)
            ++c->writes;
        else
            ++c->reads, c->lastTotal = total;
    };
    TTestTree tree(nullptr, 1);
    tree.Fill(10);
    TQuorMemoryStream stream;
    {
        TBinaryFilter32 writer(&stream, 0, nullptr);
        writer.SetProgressCallback(callback, &calls, 0);
        ASSERT_EQ(writer.Write(u"TST", &tree), iosOk);
    }
    QThread::msleep(2); // the process-wide stamp allows one call per interval
    stream.seek(0);
    TBinaryFilter32 reader(&stream, 0, nullptr);
    reader.SetProgressCallback(callback, &calls, 0);
    TTestTree back(nullptr);
    ASSERT_EQ(reader.Read(u"TST", &back), iosOk);
    EXPECT_GE(calls.writes, 1);
    EXPECT_GE(calls.reads, 1);
    EXPECT_EQ(calls.lastTotal, stream.size());
}

TEST_F(BlockFilterBase, ExceptionInsideAnObjectPassesThroughAndFreesTheFilters)
{
    struct TThrows : TBlockObject
    {
        TThrows() : TBlockObject(nullptr, 1) {}
        TTestLeaf child{this, 2};
        bool fail = false;
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* p = &child;
            f->DoIONamedBO(u"Child", p, 2);
            if (fail)
                throw std::runtime_error("bad data");
            return f->GetIOState();
        }
    } object;
    const TWriteResult w = WriteWith(2, bffNoStreamHeader, &object);
    object.fail = true;
    EXPECT_THROW(ReadWith(2, bffNoStreamHeader, w.bytes, &object), std::runtime_error);
    EXPECT_EQ((TBlockFilterCache<TBinaryFilter32, 64>::Instance()->UsedMask()), 0u);
    object.fail = false;
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, w.bytes, &object), iosOk);
}

TEST_F(BlockFilterBase, SkipBlockMovesPastTheNextBlockOrStaysWhereItWas)
{
    // Hand-made headers, then two content bytes and one byte of the next block:
    // binary ID(1) option(1) size(2); big binary ID(2) size word(4, options in
    // bits 24-31); 32-bit ID, options and size (4 bytes each).
    struct Case
    {
        const char* name;
        int kind;
        const char* bytes;
        quint32 id;
        bool flag;
        qint64 position;
    };
    const Case cases[] = {
        {"binary, its ID", 0, "07 00 0002 aabb ff", 7, false, 6},
        {"binary, another ID", 0, "07 00 0002 aabb ff", 8, false, 0},
        {"binary, header cut short", 0, "07 00", 7, false, 0},
        {"big binary, its ID", 1, "0007 05000002 aabb ff", 7, true, 8},
        {"big binary, another ID without flag", 1, "0007 05000002 aabb ff", 8, false, 8},
        {"big binary, another ID with flag", 1, "0007 05000002 aabb ff", 8, true, 0},
        {"big binary, size from the low 24 bits only", 1, "0007 ff000002 aabb ff", 7, false, 8},
        {"32-bit, its ID", 2, "00000007 00000005 00000002 aabb ff", 7, false, 14},
        {"32-bit, another ID", 2, "00000007 00000005 00000002 aabb ff", 8, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = Hex(c.bytes);
        QBuffer stream(&bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        auto filter = MakeFilter(c.kind, &stream, bffNoStreamHeader);
        filter->SkipBlock(c.id, c.flag);
        EXPECT_EQ(stream.pos(), c.position);
    }
}
