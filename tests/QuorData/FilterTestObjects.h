#pragma once
// Small block objects for the filter tests: a leaf with one number of each
// kind, raw byte content, a headerless fixed-size block and a tree that holds
// every kind of child the formats carry.

#include "BOVector.h"
#include "BString.h"
#include "BVSet.h"
#include "BVVector.h"
#include "BVarString2.h"
#include "BlockFilter.h"
#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockObject.h"
#include "BlockStream.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"

#include <gtest/gtest.h>

#include <memory>

namespace filtertest {

using namespace Bo_ns;

// Tests of the filters run inside a started data core.
class DataCoreTest : public ::testing::Test
{
protected:
    void SetUp() override { InitQuorData(); }
    void TearDown() override { DeinitQuorData(); }
};

class TTestLeaf : public TBlockObject
{
public:
    explicit TTestLeaf(IBlockObject* parent, quint32 id = 0) : TBlockObject(parent, id) {}

    quint8 u8 = 0;
    quint16 u16 = 0;
    quint32 u32 = 0;
    qint64 i64 = 0;
    double d = 0;
    bool b = false;

    void Set(quint8 a, quint16 c, quint32 e, qint64 f, double g, bool h)
    {
        u8 = a, u16 = c, u32 = e, i64 = f, d = g, b = h;
    }
    bool SameValues(const TTestLeaf& o) const
    {
        return u8 == o.u8 && u16 == o.u16 && u32 == o.u32 && i64 == o.i64 && d == o.d && b == o.b;
    }
    void ClearWithoutNotify() override { Set(0, 0, 0, 0, 0, false); }
    qint16 DoIOObject(TBlockFilter* f) override
    {
        f->DoIOUInt8(u"U8", u8);
        f->DoIOUInt16(u"U16", u16);
        f->DoIOUInt32(u"U32", u32);
        f->DoIOInt64(u"I64", i64);
        f->DoIODouble(u"D", d);
        return f->DoIOBool(u"B", b);
    }
};

// The leaf of the fixtures: 0x12, 0x3456, 0x789ABCDE, -2, 1.5, true (24 bytes).
inline void FillFixtureLeaf(TTestLeaf& leaf)
{
    leaf.Set(0x12, 0x3456, 0x789ABCDE, -2, 1.5, true);
}

// Raw bytes as the whole content of its block; not a large block.
class TTestBytes : public TBlockObject
{
public:
    explicit TTestBytes(IBlockObject* parent, quint32 id = 0) : TBlockObject(parent, id) {}
    TQuorMemoryStream bytes{256};
    void ClearWithoutNotify() override { bytes.Clear(); }
    qint16 DoIOObject(TBlockFilter* f) override
    {
        if (f->GetMode() != bfmWrite)
            bytes.Clear();
        return f->DoIOStream(u"Bytes", &bytes);
    }
};

// A block of a fixed size: with block option bit 0 it has no header at all.
class TTestFixed : public TBlockObject
{
public:
    TTestFixed(IBlockObject* parent, quint32 id, int size) : TBlockObject(parent, id), m_size(size) {}
    quint32 value = 0;
    quint8 byte = 0;
    int GetFixedBlockSize() const override { return m_size; }
    qint16 DoIOObject(TBlockFilter* f) override
    {
        return m_size == 1 ? f->DoIOUInt8(u"Byte", byte) : f->DoIOUInt32(u"Value", value);
    }

private:
    int m_size;
};

// One object with a value of its own and a child of each kind.
class TTestTree : public TBlockObject
{
public:
    // A large block, so that the binary format can hold a blob beyond 64 KiB in it.
    explicit TTestTree(IBlockObject* parent = nullptr, quint32 id = 0) : TBlockObject(parent, id)
    {
        packed.SetBlockOptions(0x02);
        SetLargeBlock();
    }

    quint32 number = 0;
    qint16 signedWord = 0;
    TBVarString2 name{this, 255, QString()};
    TBVarString2 wideName{this, 255, QString(), vsoBigSize};
    TBString<8> code;
    TTestLeaf leaf{this, 1};
    TBOVector<TTestLeaf, 0, 0> leaves{this, 2, u"Leaf", 0};
    TBOVector<TTestLeaf, 0, 0> emptyWritten{this, 3, u"Leaf", 0};
    TBOVector<TTestLeaf, 0, 0> emptySkipped{this, 4, u"Leaf", 0};
    TTestLeaf packed{this, 5};
    TBlockStream blob{this, 6};
    TBVVector<quint32> numbers{this, 7, u"N", 0};
    TBVSet<quint32> set{this, 8, u"S", 0};

    qint16 DoIOObject(TBlockFilter* f) override
    {
        f->DoIOUInt32(u"Number", number);
        f->DoIOInt16(u"Signed", signedWord);
        f->DoIOValue(u"Name", &name);
        f->DoIOValue(u"WideName", &wideName);
        f->DoIOValue(u"Code", &code);
        Child(f, u"Leaf", &leaf, 1);
        Child(f, u"&Leaves", &leaves, 2);
        Child(f, u"&EmptyWritten", &emptyWritten, 0);
        Child(f, u"&EmptySkipped", &emptySkipped, 4);
        Child(f, u"Packed", &packed, 5);
        Child(f, u"Blob", &blob, 6);
        Child(f, u"&Numbers", &numbers, 7);
        return Child(f, u"&Set", &set, 8);
    }

    // A tree with every kind of content; the blob has `blobSize` bytes.
    void Fill(qint64 blobSize)
    {
        number = 0xCAFEF00D;
        signedWord = -1234;
        name.SetText(QStringLiteral("Mixer Süd"));
        wideName.SetText(QStringLiteral("Längerer Name"));
        code = QStringLiteral("HWI");
        leaf.Set(1, 2, 3, -4, 0.25, true);
        for (quint32 i = 1; i <= 3; ++i) {
            auto* e = static_cast<TTestLeaf*>(leaves.InsertNew(BO_END_POS));
            e->SetID(i * 10, sidNormal);
            e->Set(quint8(i), quint16(i * 100), i * 1000, -qint64(i), i / 8.0, i % 2);
        }
        packed.Set(9, 99, 999, 9999, -9.5, true);
        QByteArray bytes(blobSize, Qt::Uninitialized);
        for (qint64 i = 0; i < blobSize; ++i)
            bytes[i] = char((i * 7 + 3) & 0xFF);
        blob.GetStream()->write(bytes);
        numbers.Insert(BO_END_POS, 5);
        numbers.Insert(BO_END_POS, 0xFFFFFFFF);
        numbers.Insert(BO_END_POS, 5);
        set.Insert(7);
        set.Insert(3);
    }

private:
    static qint16 Child(TBlockFilter* f, TBFName name, IBlockObject* child, quint32 id)
    {
        IBlockObject* p = child;
        return f->DoIONamedBO(name, p, id);
    }
};

// A chain of nested objects depth levels below this one, for nesting deeper
// than the filter caches hold.
class TTestChain : public TBlockObject
{
public:
    TTestChain(IBlockObject* parent, int depth) : TBlockObject(parent, 1)
    {
        if (depth > 0)
            next = std::make_unique<TTestChain>(this, depth - 1);
    }
    std::unique_ptr<TTestChain> next;
    quint32 value = 0;
    qint16 DoIOObject(TBlockFilter* f) override
    {
        f->DoIOUInt32(u"Value", value);
        if (!next)
            return f->GetIOState();
        IBlockObject* p = next.get();
        return f->DoIONamedBO(u"Next", p, 1);
    }
};

// The filter of a binary format kind: 0 binary, 1 big binary, 2 32-bit binary.
inline std::unique_ptr<TBinaryFilter> MakeFilter(int kind, QIODevice* stream, quint32 flags,
                                                 const TBlockFilterVersion* version = nullptr)
{
    switch (kind) {
    case 1:
        return std::make_unique<TBigBinaryFilter>(stream, flags, version);
    case 2:
        return std::make_unique<TBinaryFilter32>(stream, flags, version);
    default:
        return std::make_unique<TBinaryFilter>(stream, flags, version);
    }
}

struct TWriteResult
{
    qint16 state;
    QByteArray bytes;
};

inline TWriteResult WriteWith(int kind, quint32 flags, IBlockObject* object, const char16_t* fileID = u"TST",
                              const TBlockFilterVersion* version = nullptr, quint32 writeTime = 0)
{
    TQuorMemoryStream stream(8192);
    qint16 state;
    {
        auto filter = MakeFilter(kind, &stream, flags, version);
        filter->SetWriteTime(writeTime);
        state = filter->Write(fileID, object);
    }
    return {state, stream.ToByteArray()};
}

inline qint16 ReadWith(int kind, quint32 flags, const QByteArray& bytes, IBlockObject* object,
                       const char16_t* fileID = u"TST", const TBlockFilterVersion* version = nullptr,
                       QString* messages = nullptr)
{
    TQuorMemoryStream stream(8192);
    stream.write(bytes);
    stream.seek(0);
    auto filter = MakeFilter(kind, &stream, flags, version);
    const qint16 state = filter->Read(fileID, object);
    if (messages)
        filter->AppendMessagesText(*messages);
    return state;
}

inline void ExpectSameTree(TTestTree& got, TTestTree& want)
{
    EXPECT_EQ(got.number, want.number);
    EXPECT_EQ(got.signedWord, want.signedWord);
    EXPECT_EQ(got.name.GetText(), want.name.GetText());
    EXPECT_EQ(got.wideName.GetText(), want.wideName.GetText());
    EXPECT_EQ(got.code.GetText(), want.code.GetText());
    EXPECT_TRUE(got.leaf.SameValues(want.leaf));
    ASSERT_EQ(got.leaves.Size(), want.leaves.Size());
    for (quint32 i = 0; i < want.leaves.Size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.leaves[i]->GetID(), want.leaves[i]->GetID());
        EXPECT_TRUE(got.leaves[i]->SameValues(*want.leaves[i]));
    }
    EXPECT_EQ(got.emptyWritten.Size(), 0u);
    EXPECT_EQ(got.emptySkipped.Size(), 0u);
    EXPECT_TRUE(got.packed.SameValues(want.packed));
    EXPECT_EQ(got.blob.GetStream()->ToByteArray(), want.blob.GetStream()->ToByteArray());
    ASSERT_EQ(got.numbers.Size(), want.numbers.Size());
    for (quint32 i = 0; i < want.numbers.Size(); ++i)
        EXPECT_EQ(got.numbers[i], want.numbers[i]);
    EXPECT_EQ(got.set.Members(), want.set.Members());
}

// A tree read into must lose what it held before.
inline void Dirty(TTestTree& tree)
{
    tree.number = 1;
    tree.name.SetText(QStringLiteral("old"));
    tree.emptyWritten.InsertNew(BO_END_POS);
    tree.emptySkipped.InsertNew(BO_END_POS);
    tree.numbers.Insert(BO_END_POS, 77);
    tree.set.Insert(99);
    tree.blob.GetStream()->write("stale");
}

} // namespace filtertest
