// Every reader stops at one nesting limit: a stream that nests one
// self-containing block type thousands of levels deep is refused with
// iosNestingTooDeep instead of running the stack out.

#include "FilterTestObjects.h"

#include "BlockFilterCache.h"
#include "BlockFilterXML.h"

#include <QByteArray>

using namespace filtertest;

namespace {

// Holds one more of its kind for every block the stream nests, as far as the
// bytes go: the shape a hostile stream takes.
class TNest : public TBlockObject
{
public:
    explicit TNest(IBlockObject* parent) : TBlockObject(parent, 1) {}
    std::unique_ptr<TNest> next;
    qint16 DoIOObject(TBlockFilter* f) override
    {
        if (f->GetMode() == bfmRead && !next)
            next = std::make_unique<TNest>(this);
        if (!next)
            return f->GetIOState();
        IBlockObject* p = next.get();
        return f->DoIONamedBO(u"N", p, 1);
    }
    int Depth() const
    {
        int n = 1;
        for (const TNest* t = next.get(); t; t = t->next.get())
            ++n;
        return n;
    }
};

void PutBE(QByteArray& out, quint64 value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xFF);
}

// `levels` blocks with ID 1, each the whole content of the one around it,
// built from the block header layouts: kind 0 ID(1) options(1) size(2),
// kind 1 ID(2) options(1) size(3), kind 2 ID(4) options(4) size(4).
QByteArray NestedBlocks(int kind, int levels)
{
    QByteArray content;
    for (int i = 0; i < levels; ++i) {
        QByteArray block;
        switch (kind) {
        case 0:
            PutBE(block, 1, 1), PutBE(block, 0, 1), PutBE(block, quint64(content.size()), 2);
            break;
        case 1:
            PutBE(block, 1, 2), PutBE(block, quint64(content.size()), 4);
            break;
        default:
            PutBE(block, 1, 4), PutBE(block, 0, 4), PutBE(block, quint64(content.size()), 4);
            break;
        }
        content = block + content;
    }
    return content;
}

QByteArray NestedXML(int levels)
{
    const QByteArray open = "<N><BlockInfo><ID>0x00000001</ID><BlockOption>0x00000000</BlockOption></BlockInfo>";
    return "<?xml version=\"1.0\"?><QUOR>" + open.repeated(levels) + QByteArray("</N>").repeated(levels) +
           "</QUOR>";
}

qint16 ReadXMLBytes(const QByteArray& bytes, IBlockObject* object, QString* messages)
{
    TQuorMemoryStream stream(8192);
    stream.write(bytes);
    stream.seek(0);
    TXMLFilter filter(&stream, bffNoStreamHeader, nullptr);
    const qint16 state = filter.Read(u"N", object);
    filter.AppendMessagesText(*messages);
    return state;
}

// Reads `levels` nested blocks in one of the formats: 0 to 2 binary kinds, 3 XML.
qint16 ReadNested(int format, int levels, TNest& into, QString& messages)
{
    if (format == 3)
        return ReadXMLBytes(NestedXML(levels), &into, &messages);
    return ReadWith(format, bffNoStreamHeader, NestedBlocks(format, levels), &into, u"N", nullptr, &messages);
}

void ExpectCachesFree()
{
    EXPECT_EQ((TBlockFilterCache<TBinaryFilter, 64>::Instance()->UsedMask()), 0u);
    EXPECT_EQ((TBlockFilterCache<TBinaryFilter32, 64>::Instance()->UsedMask()), 0u);
    EXPECT_EQ((TBlockFilterCache<TBigBinaryFilter, 64>::Instance()->UsedMask()), 0u);
    EXPECT_EQ((TBlockFilterCache<TXMLFilter, 64>::Instance()->UsedMask()), 0u);
}

class NestingLimit : public DataCoreTest
{
};

} // namespace

TEST_F(NestingLimit, EveryReaderRefusesADeepStreamAndReadsAShallowOne)
{
    struct Case
    {
        const char* name;
        int format;
        int deep; // levels far beyond the limit, as a hostile file has them
    };
    const Case cases[] = {
        {"binary", 0, 12000},
        {"big binary", 1, 20000},
        {"32-bit binary", 2, 20000},
        {"XML", 3, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TNest tree(nullptr);
            QString messages;
            EXPECT_LT(ReadNested(c.format, 30, tree, messages), iosError) << messages.toStdString();
            EXPECT_GE(tree.Depth(), 30);
        }
        {
            TNest tree(nullptr);
            QString messages;
            EXPECT_EQ(ReadNested(c.format, c.deep, tree, messages), iosNestingTooDeep);
            EXPECT_TRUE(messages.contains(QStringLiteral("Blocks are nested deeper than allowed.")))
                << messages.toStdString();
            EXPECT_LE(tree.Depth(), int(MaxBlockNesting) + 1);
        }
        ExpectCachesFree();
    }
}

TEST_F(NestingLimit, TheLimitIsOneForReadingAndWriting)
{
    // A tree at the limit is written and read back by every binary format; one
    // level more is refused on writing, so no file is made that cannot be read.
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        // The chain's root block is level 1.
        TTestChain atLimit(nullptr, int(MaxBlockNesting) - 1);
        const TWriteResult ok = WriteWith(kind, bffNoStreamHeader, &atLimit);
        ASSERT_EQ(ok.state, iosOk);
        TTestChain back(nullptr, int(MaxBlockNesting) - 1);
        EXPECT_EQ(ReadWith(kind, bffNoStreamHeader, ok.bytes, &back), iosOk);

        TTestChain beyond(nullptr, int(MaxBlockNesting));
        EXPECT_EQ(WriteWith(kind, bffNoStreamHeader, &beyond).state, iosNestingTooDeep);
        ExpectCachesFree();
    }
}
