// Reading, writing, copying and comparing whole block objects.

#include "FilterTestObjects.h"

#include "QuorDataTrace.h"
#include "../QuorKRData/ProgressLines.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace filtertest;

namespace {

class BlockObjectIO : public DataCoreTest
{
};

// Objects that note, by ID, each call of their after-loading hook.
std::vector<quint32> loadedLog;

// The payload is one 32-bit value, so a node takes part in reading and writing at little cost; the
// hook logs the ID the node has when it is called.
class TLoadNode : public TBlockObject
{
public:
    explicit TLoadNode(IBlockObject* parent, quint32 id = 0) : TBlockObject(parent, id) {}
    qint16 DoIOObject(TBlockFilter* f) override { return f->DoIOUInt32(u"Value", value); }
    void AfterLoading(TBlockFilter*) override { loadedLog.push_back(GetID()); }
    quint32 value = 0;
};

// The root takes ID 1000, far from the IDs 1 to 5, 20 and 40 given to nodes, so its entry in the
// log cannot be mistaken for a node's.
class TLoadTree : public TBlockObject
{
public:
    TLoadTree() : TBlockObject(nullptr, 1000) {}
    TBOVector<TLoadNode, 0, 0> nodes{this, 2, u"Node", 0};
    qint16 DoIOObject(TBlockFilter* f) override
    {
        // The vector is handed over as a nested object of its own, named &Nodes, and the 2 is also
        // the ID it was constructed with. It has no logging hook, so it leaves no entry in
        // loadedLog.
        IBlockObject* p = &nodes;
        return f->DoIONamedBO(u"&Nodes", p, 2);
    }
    void AfterLoading(TBlockFilter*) override { loadedLog.push_back(GetID()); }
};

} // namespace

TEST_F(BlockObjectIO, ReadingHandsEveryObjectToItsHookParentsFirst)
{
    TLoadTree source;
    // IDs follow the insertion order, so the expected log shows at once whether nodes are visited
    // by position.
    for (quint32 id = 1; id <= 5; ++id)
        static_cast<TLoadNode*>(source.nodes.InsertNew(BO_END_POS))->SetID(id, sidQuiet);
    TQuorMemoryStream stream;
    TBinaryFilter32(&stream, bffCRC, nullptr).Write(u"TST", &source);
    // Writing leaves the stream at its end, so it must be rewound before the second filter can
    // read the block.
    stream.seek(0);
    TLoadTree back;
    // The log is a global shared by all objects of these classes; clearing it here leaves just the
    // calls made by the read.
    loadedLog.clear();
    ASSERT_EQ(TBinaryFilter32(&stream, bffCRC, nullptr).Read(u"TST", &back), iosOk);
    EXPECT_EQ(loadedLog, (std::vector<quint32>{1000, 1, 2, 3, 4, 5}));

    // Objects that gained children after they were made pass the pass on to
    // them, whether the child was made under them or moved there.
    auto* second = static_cast<TLoadNode*>(back.nodes.GetByIndex(1));
    auto* fourth = static_cast<TLoadNode*>(back.nodes.GetByIndex(3));
    // Both extra nodes are declared after the tree, so they are destroyed first and leave their
    // parents while those still exist.
    TLoadNode made(second, 20);
    TLoadNode moved(nullptr, 40);
    moved.SetParent(fourth);
    loadedLog.clear();
    back.DoAfterLoading(nullptr);
    // The pass goes depth first: 20 comes straight after its parent 2 and before 3, and 40
    // straight after 4, instead of both coming at the end.
    EXPECT_EQ(loadedLog, (std::vector<quint32>{1000, 1, 2, 20, 3, 4, 40, 5}));
}

TEST_F(BlockObjectIO, CopyTakesTheSourceIDUnlessTheObjectKeepsItsOwn)
{
    TTestTree source(nullptr, 7);
    source.Fill(1000);
    TTestTree copy(nullptr, 3);
    copy.CopyFrom(&source, nullptr);
    EXPECT_EQ(copy.GetID(), 7u);
    // Equality covers the ID too, so this holds only because the copy gave up its 3 for the
    // source's 7.
    EXPECT_TRUE(copy.IsEqualTo(&source, nullptr));
    EXPECT_EQ(copy.leaves.Size(), 3u);

    TTestTree keeper(nullptr, 3);
    // With this option the copy still takes the values, such as number, and leaves the ID at 3.
    keeper.SetOptions(boKeepIDOnRead);
    keeper.CopyFrom(&source, nullptr);
    EXPECT_EQ(keeper.GetID(), 3u);
    EXPECT_EQ(keeper.number, source.number);
}

TEST_F(BlockObjectIO, CopyFromNothingOrItselfChangesNothing)
{
    QStringList lines;
    // The sink writes into a local list by reference, so it must be taken out again before this
    // list goes out of scope.
    internal::SetTraceSink([&](quint32, const QString& t) { lines << t; });
    TTestTree tree(nullptr, 2);
    tree.Fill(10);
    tree.CopyFrom(nullptr, nullptr);
    // Copying a tree onto itself must not clear the leaves before they are read: all three have to
    // be there afterwards.
    tree.CopyFrom(&tree, nullptr);
    internal::SetTraceSink(nullptr);
    EXPECT_TRUE(
        lines.contains(QStringLiteral("IBlockObject::CopyFrom - got INVALID Source, Dest: TTestTree")))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(tree.number, 0xCAFEF00Du);
    EXPECT_EQ(tree.leaves.Size(), 3u);
}

TEST_F(BlockObjectIO, EqualityComparesTheBytes)
{
    TTestLeaf a(nullptr, 1), b(nullptr, 1);
    FillFixtureLeaf(a);
    FillFixtureLeaf(b);
    EXPECT_TRUE(a.IsEqualTo(&b, nullptr));
    b.u8 = 0x13;
    EXPECT_FALSE(a.IsEqualTo(&b, nullptr));
    // The value goes back to what it was, so that the ID is the sole difference in the next
    // comparison.
    b.u8 = 0x12;
    b.SetID(2, sidNormal);
    EXPECT_FALSE(a.IsEqualTo(&b, nullptr)); // the ID is part of the block
    EXPECT_FALSE(a.IsEqualTo(nullptr, nullptr));
}

TEST_F(BlockObjectIO, BinaryStreamsOfEachFormatKind)
{
    for (quint8 kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        TTestTree tree(nullptr, 4);
        tree.SetBinaryFormat(kind);
        tree.Fill(2000);
        TQuorMemoryStream stream;
        ASSERT_TRUE(tree.ToBinaryStream(&stream, false, nullptr));
        TTestTree back(nullptr);
        // With no header in the stream nothing in it tells the format, so the reader must be set
        // to the writer's kind beforehand.
        back.SetBinaryFormat(kind);
        stream.seek(0);
        ASSERT_TRUE(back.FromBinaryStream(&stream, false, nullptr, 0));
        EXPECT_TRUE(back.IsEqualTo(&tree, nullptr));
        // 0x09 (and 0x49 for 32-bit) means no stream header: the block starts at once.
        const QByteArray bytes = stream.ToByteArray();
        // The block begins with the ID, high byte first, and the kind sets its width: ID 4 takes
        // one byte for kind 0, two for kind 1 and four for kind 2.
        EXPECT_EQ(bytes.left(kind == 0   ? 1
                             : kind == 1 ? 2
                                         : 4)
                      .toHex()
                      .toStdString(),
                  kind == 0   ? "04"
                  : kind == 1 ? "0004"
                              : "00000004");
    }
}

TEST_F(BlockObjectIO, FailedReadIsLoggedAndAnsweredFalse)
{
    QStringList lines;
    internal::SetTraceSink([&](quint32 id, const QString& t) {
        // Other trace messages may arrive during the read; just those with this message ID are
        // kept.
        if (id == 0x2002)
            lines << t;
    });
    TTestLeaf leaf(nullptr);
    leaf.SetBinaryFormat(2);
    TQuorMemoryStream stream;
    // After the ID 5 in four bytes the block announces 0x100 = 256 bytes of content, but the
    // stream ends right there.
    stream.write(QByteArray::fromHex("00000005 00000000 00000100"));
    stream.seek(0);
    EXPECT_FALSE(leaf.FromBinaryStream(&stream, false, nullptr, 0));
    internal::SetTraceSink(nullptr);
    // This has to stop the test on failure, because taking the last entry of an empty list is not
    // allowed.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().toStdString(), "Error: :TTestLeaf: 1008 (File shorter than block size.)");
}

TEST_F(BlockObjectIO, BuffersAndVariantsCarryTheStreamBytes)
{
    TTestLeaf leaf(nullptr, 5);
    FillFixtureLeaf(leaf);
    leaf.SetBinaryFormat(1);
    QVariant variant;
    ASSERT_TRUE(leaf.ToVariant(variant, nullptr));
    // Two bytes of ID 5, then the content size in four bytes: 0x18 = 24.
    EXPECT_EQ(variant.toByteArray().left(6).toHex().toStdString(), "000500000018");

    TTestLeaf back(nullptr);
    back.SetBinaryFormat(1);
    EXPECT_TRUE(back.FromVariant(variant, nullptr));
    EXPECT_FALSE(variant.isValid()); // consumed
    EXPECT_TRUE(back.SameValues(leaf));

    // The same layout spelled out: ID 7, size 0x18 = 24, then values of 1, 2, 4, 8, 8 and 1 bytes,
    // which add up to 24.
    const QByteArray bytes =
        QByteArray::fromHex("0007 00000018 12 3456 789abcde fffffffffffffffe 3ff8000000000000 01");
    TTestLeaf fromBuffer(nullptr);
    fromBuffer.SetBinaryFormat(1);
    EXPECT_EQ(fromBuffer.FromBuffer(bytes.constData(), quint32(bytes.size()), nullptr), iosOk);
    EXPECT_EQ(fromBuffer.GetID(), 7u);
    // Five bytes hold the two of the ID and only three of the four size bytes, so the read already
    // fails in the block's head.
    EXPECT_EQ(fromBuffer.FromBuffer(bytes.constData(), 5, nullptr), iosFileTooShort);
}

TEST_F(BlockObjectIO, DumpsAreXMLText)
{
    TTestLeaf leaf(nullptr, 5);
    FillFixtureLeaf(leaf);
    const QString text = leaf.DumpToText(nullptr);
    EXPECT_TRUE(text.startsWith(u'<')) << text.toStdString();
    EXPECT_FALSE(text.startsWith(QChar(0xFEFF)));
    EXPECT_TRUE(text.contains(QStringLiteral("DebugObject"))) << text.toStdString();
    EXPECT_TRUE(text.trimmed().endsWith(u'>'));
    EXPECT_FALSE(text.endsWith(QChar(0)));

    // The directory is declared before the file, so the file is closed before the directory and
    // its content are removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dump.xml"));
    leaf.DumpToFile(path, nullptr);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), 2);
}

// The version record's trace flag turns on the per-object loading trace: each object read says so
// to the progress monitor after its own hook, by unique or class name and ID, parents first.
TEST_F(BlockObjectIO, TheLoadingTraceNamesEachObjectRead)
{
    TLoadTree source;
    for (quint32 id = 1; id <= 2; ++id)
        static_cast<TLoadNode*>(source.nodes.InsertNew(BO_END_POS))->SetID(id, sidQuiet);
    TQuorMemoryStream stream;
    ASSERT_TRUE(source.ToBinaryStream(&stream, false, nullptr));
    const QString tree = source.GetClassName();
    const QString node = source.nodes.GetByIndex(0)->GetClassName();
    // The monitor is there for the program's main thread only.
    int argc = 1;
    // QCoreApplication keeps referring to argc and argv, so these are declared before it and
    // outlive it; the name is a writable array because argv holds non-const pointers.
    char name[] = "QuorDataTests";
    char* argv[] = {name, nullptr};
    // Qt allows one application object at a time, so one is made only if the test program has
    // none, and it goes at the end of the test.
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);

    for (bool trace : {false, true}) {
        SCOPED_TRACE(trace);
        TBlockFilterVersion version;
        version.TraceObjects = trace ? 1 : 0;
        krtest::TProgressLines progress;
        TLoadTree back;
        stream.seek(0);
        ASSERT_TRUE(back.FromBinaryStream(&stream, false, &version, 0));
        // The list is built after the read, when back has its ID 1000. The vector and the second
        // node both carry ID 2 and differ by class name; unlike in loadedLog, the vector has a
        // line of its own here.
        const QStringList expected =
            trace ? QStringList{QStringLiteral("Loaded object(%1/%2) 1").arg(tree).arg(back.GetID()),
                                QStringLiteral("Loaded object(%1/2) 1").arg(back.nodes.GetClassName()),
                                QStringLiteral("Loaded object(%1/1) 1").arg(node),
                                QStringLiteral("Loaded object(%1/2) 1").arg(node)}
                  : QStringList{};
        EXPECT_EQ(progress.Of(QStringLiteral("Step ")).join(u'|').toStdString(), expected.join(u'|').toStdString());
    }
    // A filter's trace switch is off until it is asked for.
    TBinaryFilter32 filter(&stream, bffCRC, nullptr);
    EXPECT_FALSE(filter.GetTraceObjects());
    filter.SetTraceObjects(true);
    EXPECT_TRUE(filter.GetTraceObjects());
    // Init starts the filter afresh, so a caller that wants the trace must switch it on after
    // Init, not before.
    filter.Init(&stream, bffCRC, nullptr);
    EXPECT_FALSE(filter.GetTraceObjects());
}
