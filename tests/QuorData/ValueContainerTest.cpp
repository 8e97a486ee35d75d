// Value vectors and value sets: positions, moves, lookups, copies and their
// stream form; block streams and block messages.

#include "FilterTestObjects.h"

#include "BVIVector.h"
#include "BlockMsg.h"
#include "HexNum.h"
#include "QuorDataTrace.h"
#include "RegisteredValue.h"

#include <gtest/gtest.h>

using namespace filtertest;

namespace {

class ValueVector : public DataCoreTest
{
};
class ValueSet : public DataCoreTest
{
};
class BlockStream : public DataCoreTest
{
};
class BlockMsg : public DataCoreTest
{
};

template <class T> QList<T> Elements(TBVVector<T>& v)
{
    QList<T> out;
    for (auto it = v.Begin(); it != v.End(); ++it)
        out << *it;
    return out;
}

// An owner that writes one container as its only child block.
struct TOwnerOf : TBlockObject
{
    explicit TOwnerOf(IBlockObject* child) : TBlockObject(nullptr, 1), child(child) {}
    IBlockObject* child;
    qint16 DoIOObject(TBlockFilter* f) override
    {
        IBlockObject* p = child;
        return f->DoIONamedBO(u"&Child", p, 0);
    }
};

} // namespace

TEST_F(ValueVector, InsertDeleteResizeAndMove)
{
    TBVVector<quint8> v(nullptr, 0, u"B", 0);
    v.Insert(BO_END_POS, 'b');
    v.Insert(v.Size(), 'c');
    v.Insert(0, 'a');
    EXPECT_EQ(Elements(v), (QList<quint8>{'a', 'b', 'c'}));
    EXPECT_EQ(v.Insert(9, 'x'), nullptr); // past the end: refused
    v.Delete(BO_END_POS);
    EXPECT_EQ(Elements(v), (QList<quint8>{'a', 'b'}));
    v.Resize(4, 'x');
    EXPECT_EQ(Elements(v), (QList<quint8>{'a', 'b', 'x', 'x'}));
    v.Resize(1, 'y');
    EXPECT_EQ(Elements(v), (QList<quint8>{'a'}));

    struct Case
    {
        quint32 from, to, count;
        bool result;
        QList<quint8> order;
    };
    const Case cases[] = {
        {1, 3, 2, true, {'a', 'd', 'b', 'c', 'e'}},
        {3, 1, 2, true, {'a', 'd', 'e', 'b', 'c'}},
        {2, 2, 5, false, {'a', 'b', 'c', 'd', 'e'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        TBVVector<quint8> m(nullptr, 0, u"B", 0);
        for (char ch : QByteArray("abcde"))
            m.Insert(BO_END_POS, quint8(ch));
        EXPECT_EQ(m.Move(c.from, c.to, c.count), c.result);
        EXPECT_EQ(Elements(m), c.order);
    }
    // A failing move leaves the vector as it was.
    TBVVector<quint8> m(nullptr, 0, u"B", 0);
    for (char ch : QByteArray("abc"))
        m.Insert(BO_END_POS, quint8(ch));
    EXPECT_THROW(m.Move(1, 0, 5), std::out_of_range);
    EXPECT_EQ(Elements(m), (QList<quint8>{'a', 'b', 'c'}));
}

TEST_F(ValueVector, IndexPastTheEndIsLoggedAndGivesTheFirst)
{
    QStringList lines;
    internal::SetTraceSink([&](quint32 id, const QString& t) {
        if (id == 0x2001)
            lines << t;
    });
    TBVVector<quint32> v(nullptr, 0, u"HWCmd", 0);
    v.Insert(BO_END_POS, 10);
    v.Insert(BO_END_POS, 11);
    v.Insert(BO_END_POS, 12);
    EXPECT_EQ(v[7], 10u);
    internal::SetTraceSink(nullptr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("(Class: TBVVector<unsigned int/HWCmd>)")));
    TBVVector<quint32> empty(nullptr, 0, nullptr, 0);
    EXPECT_THROW(empty[0], std::out_of_range);
}

TEST_F(ValueVector, ClassNamesAndPlainNumberOperations)
{
    TBVVector<quint32> named(nullptr, 0, u"HWCmd", 0), unnamed(nullptr, 0, nullptr, 0);
    TBVVector<THexNum<unsigned int>> hex(nullptr, 0, nullptr, 0);
    EXPECT_EQ(named.GetClassName().toStdString(), "TBVVector<unsigned int/HWCmd>");
    EXPECT_EQ(unnamed.GetClassName().toStdString(), "TBVVector<unsigned int/>");
    EXPECT_EQ(hex.GetClassName().toStdString(), "TBVVector<Bo_ns::THexNum<unsigned int>/>");

    named.Insert(BO_END_POS, 1);
    THexNum<unsigned int> value(5);
    EXPECT_EQ(named.GetValueAt(0), nullptr);
    EXPECT_EQ(named.InsertNewValue(0), nullptr);
    EXPECT_EQ(named.InsertValue(0, &value), nullptr);
    EXPECT_EQ(named.GetByID(1), nullptr);
    EXPECT_FALSE(named.DeleteValue(&value));
    EXPECT_EQ(named.Size(), 1u);

    // Value classes: copies in and out, refusal of another class.
    EXPECT_NE(hex.InsertValue(BO_END_POS, &value), nullptr);
    THexNum<unsigned short> other(3);
    EXPECT_EQ(hex.InsertValue(BO_END_POS, &other), nullptr);
    ASSERT_EQ(hex.Size(), 1u);
    EXPECT_EQ(hex.GetUIntAt(0), 5u);
    EXPECT_TRUE(hex.DeleteValue(hex.GetValueAt(0)));
    EXPECT_FALSE(hex.DeleteValue(&value)); // equal, but not held by the vector
}

TEST_F(ValueVector, LookupsOfByteVectors)
{
    TBVVector<quint8> v(nullptr, 0, u"B", 0);
    for (quint8 b : {3, 5, 3})
        v.Insert(BO_END_POS, b);
    EXPECT_TRUE(v.Contains(5));
    EXPECT_FALSE(v.Contains(7));
    EXPECT_EQ(v.GetIterator(quint8(3)), v.Begin());
    EXPECT_EQ(v.GetIterator(quint8(7)), v.End());
    const auto next = v.Delete(v.Begin() + 2);
    EXPECT_TRUE(next == v.End());
    EXPECT_EQ(v.GetIntAt(1), 5);
}

TEST_F(ValueVector, CopyAndAssignOntoItselfKeepTheElements)
{
    TBVVector<THexNum<unsigned int>> v(nullptr, 0, u"H", 0);
    v.Insert(BO_END_POS, THexNum<unsigned int>(1));
    v.Insert(BO_END_POS, THexNum<unsigned int>(2));
    v.CopyFrom(&v);
    EXPECT_TRUE(v.Assign(&v));
    ASSERT_EQ(v.Size(), 2u);
    EXPECT_EQ(v.GetUIntAt(1), 2u);

    TBVVector<THexNum<unsigned int>> copy(nullptr, 0, u"H", 0);
    copy.CopyFrom(&v);
    EXPECT_EQ(copy.Size(), 2u);
    TBVVector<quint16> numbers(nullptr, 0, u"W", 0), target(nullptr, 0, u"W", 0);
    numbers.Insert(BO_END_POS, 7);
    EXPECT_TRUE(target.Assign(&numbers));
    EXPECT_EQ(target.GetUIntAt(0), 7u);
    EXPECT_FALSE(target.Assign(nullptr));
}

TEST_F(ValueVector, StreamFormIsTheElementsBackToBack)
{
    TBVVector<quint32> v(nullptr, 0, u"N", 0);
    for (quint32 n : {1u, 2u, 0xFFFFFFFFu})
        v.Insert(BO_END_POS, n);
    TOwnerOf owner(&v);
    const TWriteResult w = WriteWith(2, bffNoStreamHeader, &owner);
    EXPECT_EQ(w.bytes.mid(12).toHex().toStdString(), "00000000000000000000000c"
                                                     "0000000100000002ffffffff");

    TBVVector<quint32> back(nullptr, 0, u"N", 0);
    back.Insert(BO_END_POS, 99);
    TOwnerOf reader(&back);
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, w.bytes, &reader), iosOk);
    EXPECT_EQ(Elements(back), (QList<quint32>{1, 2, 0xFFFFFFFF}));

    TBVVector<quint32> none(nullptr, 0, u"N", 0);
    TOwnerOf empty(&none);
    const TWriteResult e = WriteWith(2, bffNoStreamHeader, &empty);
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, e.bytes, &reader), iosOk);
    EXPECT_EQ(back.Size(), 0u);

    // More than 65535 bytes of elements do not fit the binary format's block.
    TBVVector<quint32> many(nullptr, 0, u"N", 0);
    many.Resize(0x4000, 1);
    TOwnerOf big(&many);
    EXPECT_EQ(WriteWith(0, bffNoStreamHeader, &big).state, iosBlockTooBig);
}

TEST_F(ValueVector, StringElementsTravelThroughTheirOwnEncoding)
{
    TBVVector<TBVarString2> v(nullptr, 0, u"Name", 0);
    v.Insert(BO_END_POS, TBVarString2(QStringLiteral("Äpfel"), 255));
    v.Insert(BO_END_POS, TBVarString2(QString(), 255));
    TOwnerOf owner(&v);
    for (quint16 flags : {quint16(bffNoStreamHeader), quint16(bffNoStreamHeader | bffWideText)}) {
        SCOPED_TRACE(flags);
        const TWriteResult w = WriteWith(1, flags, &owner);
        TBVVector<TBVarString2> back(nullptr, 0, u"Name", 0);
        TOwnerOf reader(&back);
        EXPECT_EQ(ReadWith(1, flags, w.bytes, &reader), iosOk);
        ASSERT_EQ(back.Size(), 2u);
        EXPECT_EQ(back[0].GetText(), QStringLiteral("Äpfel"));
        EXPECT_TRUE(back[1].GetText().isEmpty());
    }
}

TEST_F(ValueSet, MembersAscendOnceEach)
{
    TBVSet<quint32> s(nullptr, 0, u"PropertyID", 0);
    EXPECT_TRUE(s.Insert(7).second);
    s.Insert(3);
    s.Insert(5);
    EXPECT_FALSE(s.Insert(5).second);
    EXPECT_NE(s.Get(5), nullptr);
    EXPECT_EQ(s.Get(4), nullptr);
    EXPECT_EQ(s.GetClassName().toStdString(), "TBVSet<unsigned int/PropertyID>");
    TOwnerOf owner(&s);
    const TWriteResult w = WriteWith(2, bffNoStreamHeader, &owner);
    EXPECT_EQ(w.bytes.mid(24).toHex().toStdString(), "000000030000000500000007");

    // A stored vector 5, 3, 5 reads as the set {3, 5}.
    TBVVector<quint32> list(nullptr, 0, u"PropertyID", 0);
    for (quint32 n : {5u, 3u, 5u})
        list.Insert(BO_END_POS, n);
    TOwnerOf listOwner(&list);
    TBVSet<quint32> back(nullptr, 0, u"PropertyID", 0);
    TOwnerOf reader(&back);
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, WriteWith(2, bffNoStreamHeader, &listOwner).bytes, &reader),
              iosOk);
    EXPECT_EQ(back.Members(), (std::set<quint32>{3, 5}));

    // Positions mean nothing to a set.
    IBBaseContainer* c = &s;
    c->Delete(0);
    c->Sort(1);
    EXPECT_FALSE(c->Move(0, 1, 1));
    EXPECT_EQ(c->GetBOBaseVector(), nullptr);
    EXPECT_EQ(s.Size(), 3u);
}

TEST_F(BlockStream, BytesAreTheBlockContent)
{
    TBlockStream empty(nullptr, 3);
    const TWriteResult e = WriteWith(2, bffNoStreamHeader, &empty);
    EXPECT_EQ(e.bytes.toHex().toStdString(), "000000030000000000000000");
    TBlockStream back(nullptr);
    back.GetStream()->write("old bytes");
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, e.bytes, &back), iosOk);
    EXPECT_EQ(back.GetStream()->size(), 0);

    TBlockStream full(nullptr, 3);
    full.GetStream()->write("payload"); // position at the end: still written whole
    const TWriteResult w = WriteWith(2, bffNoStreamHeader, &full);
    EXPECT_EQ(w.bytes.mid(12), QByteArray("payload"));
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, w.bytes, &back), iosOk);
    EXPECT_EQ(back.GetStream()->ToByteArray(), QByteArray("payload"));
    EXPECT_EQ(back.GetStream()->pos(), 7);
    EXPECT_TRUE(back.IsLargeBlock());
    EXPECT_EQ(back.GetStream()->GrowthStep(), 256);

    TTestLeaf keeper(nullptr);
    keeper.SetOptions(boKeepIDOnRead);
    TBlockStream child(&keeper, 4);
    EXPECT_TRUE(child.GetOptions() & boKeepIDOnRead);
}

TEST_F(BlockMsg, TextAndStreamForm)
{
    TBlockMsg fresh(nullptr);
    EXPECT_EQ(fresh.GetText().toStdString(), " 0 ()");
    TBlockMsg msg(nullptr);
    msg.SetContext(QStringLiteral("Project"));
    msg.SetIOState(iosSoftwareTooOld);
    msg.SetText(GetIOStateText(iosSoftwareTooOld));
    EXPECT_EQ(msg.GetText().toStdString(),
              "Project 1000 (Software version is lower than needed for this file.)");
    TBlockMsg placeholders(nullptr);
    placeholders.SetContext(QStringLiteral("%2"));
    placeholders.SetIOState(7);
    placeholders.SetText(QStringLiteral("%1"));
    EXPECT_EQ(placeholders.GetText().toStdString(), "%2 7 (%1)");
    msg.SetText(QString(150, u'x'));
    EXPECT_EQ(msg.GetMsgText().size(), 100);

    msg.SetIOState(-5);
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        const TWriteResult w = WriteWith(kind, bffNoStreamHeader, &msg);
        TBlockMsg back(nullptr);
        EXPECT_EQ(ReadWith(kind, bffNoStreamHeader, w.bytes, &back), iosOk);
        EXPECT_EQ(back.GetIOState(), -5);
        EXPECT_EQ(back.GetContext(), QStringLiteral("Project"));
    }
}

TEST_F(ValueVector, RegisteredElementsAreBoundToTheVectorAndItsRegistry)
{
    using TRef = THexNumRegistered<unsigned int>;
    TRegisteredValues registry;
    TBVIVector<TRef> v(nullptr, &registry, 0, u"LogicSrcID", 0);
    v.Resize(2);
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(v[0].GetParent(), static_cast<IBlockObject*>(&v));
    v[0].SetValue(0x11);
    v[1].SetValue(0x22);

    TOwnerOf owner(&v);
    const TWriteResult w = WriteWith(2, bffNoStreamHeader, &owner);
    EXPECT_EQ(w.bytes.mid(24).toHex().toStdString(), "0000001100000022");

    TRegisteredValues other;
    TBVIVector<TRef> back(nullptr, &other, 0, u"LogicSrcID", 0);
    TOwnerOf reader(&back);
    EXPECT_EQ(ReadWith(2, bffNoStreamHeader, w.bytes, &reader), iosOk);
    ASSERT_EQ(back.Size(), 2u);
    EXPECT_EQ(back.GetUIntAt(1), 0x22u);
    EXPECT_EQ(other.size(), 2u); // the reading temporary is gone again
    back.Clear();
    EXPECT_TRUE(other.empty());
}

TEST_F(ValueVector, BuiltFromAParameterList)
{
    TTestLeaf owner(nullptr);
    TQuorClassInfo info(&EmptyClassID, TQuorVarParam(TQuorPropertyData(9u), TQuorPropertyData(quint8(0)),
                                                     TQuorPropertyData(QStringLiteral("SetupNumber"))));
    TBVVector<quint16> v(&owner, info);
    EXPECT_EQ(v.GetID(), 9u);
    EXPECT_EQ(v.GetClassName().toStdString(), "TBVVector<unsigned short/SetupNumber>");
}
