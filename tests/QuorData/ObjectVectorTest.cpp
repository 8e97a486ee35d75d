// Object vectors: order, ownership, ID index and free IDs, moves, sorting,
// and their stream form.

#include "AssertHandler.h"
#include "FilterTestObjects.h"

#include "BOVSearch.h"
#include "BaseObjectVector.h"
#include "QuorClassBroker.h"
#include "QuorDataObjectsProvider.h"
#include "QuorDataTrace.h"
#include "QuorEditObject.h"

#include <gtest/gtest.h>

#include <memory>

using namespace filtertest;

namespace {

class ObjectVector : public DataCoreTest
{
};

using TLeaves = TBOVector<TTestLeaf, 0, 0>;

// A vector whose ID index can be looked at.
class TIndexedLeaves : public TLeaves
{
public:
    using TLeaves::TLeaves;
    IBlockObject* Indexed(quint32 id)
    {
        IBlockObject* const* entry = m_idIndex.find(id);
        return entry ? *entry : nullptr;
    }
};

// The data-objects provider's count of destroyed objects.
qint64 DeletedCount()
{
    if (!TQuorDataObjectsProvider::Instance())
        return -1;
    const QString stats = TQuorDataObjectsProvider::Instance()->GetStatistics();
    const qsizetype at = stats.indexOf(QStringLiteral("Deleted: "));
    return at < 0 ? -1 : stats.mid(at + 9).toLongLong();
}

// Elements named by their ID for order checks.
QList<quint32> IDs(TLeaves& v)
{
    QList<quint32> out;
    for (quint32 i = 0; i < v.Size(); ++i)
        out << v[i]->GetID();
    return out;
}

void Fill(TLeaves& v, std::initializer_list<quint32> ids)
{
    for (quint32 id : ids)
        v.InsertNew(BO_END_POS)->SetID(id, sidNormal);
}

// A leaf that is also an edit object with a name, for sorting by name.
class TNamedLeaf : public IQuorClass, public TTestLeaf, public TQuorEditObject
{
public:
    static const TQuorClassID ClassID;
    explicit TNamedLeaf(IBlockObject* parent) : IQuorClass(&ClassID), TTestLeaf(parent) {}
    QString name;
    QString GetName() const override { return name; }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(IQuorEditObject*) override {}
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*&) { return new TNamedLeaf(parent); }
};
const TQuorClassID TNamedLeaf::ClassID("{5A1E0001-0000-4000-8000-0000000000A1}");

// An element with a vector of its own, whose clear runs inside its parent's.
class TLeafGroup : public TTestLeaf
{
public:
    explicit TLeafGroup(IBlockObject* parent) : TTestLeaf(parent) {}
    TLeaves leaves{this, 1, u"Leaf", 0};
};

// Matches leaves by their u32 value, counting the elements it was asked about.
class TLeafByValue : public TBOVSearch
{
public:
    explicit TLeafByValue(quint32 value) : m_value(value) {}
    bool Match(IBlockObject* element) const override
    {
        ++asked;
        auto* leaf = dynamic_cast<TTestLeaf*>(element);
        return leaf && leaf->u32 == m_value;
    }
    mutable int asked = 0;

private:
    quint32 m_value;
};

} // namespace

TEST_F(ObjectVector, SearchAnswersTheFirstMatchInVectorOrder)
{
    TLeaves v(nullptr, 0, u"Leaf", 0);
    Fill(v, {5, 2, 9, 4});
    v[0]->u32 = 1;
    v[1]->u32 = 7;
    v[2]->u32 = 7;
    v[3]->u32 = 3;
    IBOBaseVector* vector = &v;
    struct Case
    {
        quint32 value;
        int index; // -1: no match
        int asked;
    };
    const Case cases[] = {{7, 1, 2}, {1, 0, 1}, {3, 3, 4}, {8, -1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TLeafByValue search(c.value);
        IBlockObject* found = vector->Search(search);
        EXPECT_EQ(found, c.index < 0 ? nullptr : static_cast<IBlockObject*>(v[quint32(c.index)]));
        EXPECT_EQ(search.asked, c.asked); // the walk stops at the first match
    }
    TLeaves empty(nullptr, 0, u"Leaf", 0);
    TLeafByValue search(0);
    EXPECT_EQ(static_cast<IBOBaseVector&>(empty).Search(search), nullptr);
    EXPECT_EQ(search.asked, 0);
}

TEST_F(ObjectVector, InsertsAtPositionsAndAppendsPastTheEnd)
{
    TLeaves v(nullptr, 0, u"Leaf", 0);
    Fill(v, {1, 2});
    TTestLeaf* a = new TTestLeaf(&v, 10);
    v.InsertElem(7, a, false);
    EXPECT_EQ(IDs(v), (QList<quint32>{1, 2, 10}));
    v.InsertElem(v.Size(), new TTestLeaf(&v, 11), false);
    v.InsertElem(BO_END_POS, new TTestLeaf(&v, 12), false);
    v.InsertElem(0, new TTestLeaf(&v, 13), false);
    EXPECT_EQ(IDs(v), (QList<quint32>{13, 1, 2, 10, 11, 12}));
    v.Delete(BO_END_POS);
    EXPECT_EQ(IDs(v), (QList<quint32>{13, 1, 2, 10, 11}));
    EXPECT_EQ(v.GetIndexOf(a), 3);
    v.Delete(a);
    EXPECT_EQ(v.GetIndexOf(a), -1);
    EXPECT_EQ(v.GetIndexByID(99), -1);
}

TEST_F(ObjectVector, ClearDestroysOwnedElementsAndDropsReferencedOnes)
{
    TTestTree other(nullptr);
    TLeaves v(nullptr, 0, u"Leaf", 0);
    Fill(v, {1});
    v.InsertElem(BO_END_POS, &other.leaf, false); // parent stays `other`
    v.Clear();
    EXPECT_EQ(v.Size(), 0u);
    EXPECT_TRUE(IBlockObject::IsBlockObject(&other.leaf));
    EXPECT_EQ(other.leaf.GetParent(), &other);
}

TEST_F(ObjectVector, ChildrenOfAClearedVectorOutliveItSafely)
{
    // While a vector clears, its children know it is alive without asking the
    // registry; once the clear is over, that holds no longer. A child made
    // outside the elements outlives the vector and must not tell it of its end.
    const quint32 before = IBlockObject::GetInstancesCount();
    auto vector = std::make_unique<TBOVector<TLeafGroup, 0, 0>>(nullptr, 0, u"Group", 0);
    for (int i = 0; i < 3; ++i) {
        auto* group = static_cast<TLeafGroup*>(vector->InsertNew(BO_END_POS));
        ASSERT_NE(group, nullptr);
        Fill(group->leaves, {1, 2, 3});
    }
    auto* outside = new TTestLeaf(vector.get(), 9);
    vector->ClearWithoutNotify();
    EXPECT_EQ(vector->Size(), 0u);
    EXPECT_EQ(IBlockObject::GetInstancesCount(), before + 2);
    vector.reset();
    delete outside;
    EXPECT_EQ(IBlockObject::GetInstancesCount(), before);
}

TEST_F(ObjectVector, OutOfRangeIndexIsLoggedAndAnswersNull)
{
    QStringList lines;
    internal::SetTraceSink([&](quint32 id, const QString& t) {
        if (id == 0x2001)
            lines << t;
    });
    TLeaves v(nullptr, 0, u"Leaf", 0);
    Fill(v, {1});
    EXPECT_EQ(v.GetByIndex(1), nullptr);
    EXPECT_EQ(v[1], nullptr);
    internal::SetTraceSink(nullptr);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Index out of range while accessing ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("/Leaf)")));
}

TEST_F(ObjectVector, MovesBlocksTowardsEitherEnd)
{
    struct Case
    {
        quint32 from, to, count;
        bool result;
        QList<quint32> order;
    };
    const Case cases[] = {
        {0, 3, 2, true, {3, 4, 1, 2, 5}},
        {3, 0, 2, true, {4, 5, 1, 2, 3}},
        {2, 2, 1, false, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        TLeaves v(nullptr, 0, u"Leaf", 0);
        Fill(v, {1, 2, 3, 4, 5});
        EXPECT_EQ(v.Move(c.from, c.to, c.count), c.result);
        EXPECT_EQ(IDs(v), c.order);
    }
    // A move that would run past the end is refused before anything moves.
    TLeaves v(nullptr, 0, u"Leaf", 0);
    Fill(v, {1, 2, 3});
    EXPECT_THROW(v.Move(2, 0, 2), std::out_of_range);
    EXPECT_THROW(v.Move(0, 3, 1), std::out_of_range);
    EXPECT_EQ(IDs(v), (QList<quint32>{1, 2, 3}));
}

TEST_F(ObjectVector, FreeIDsFollowTheAssignedOnes)
{
    struct Case
    {
        QList<quint32> assigned;
        quint32 lowest, highest, highestResult, lowestResult;
    };
    const Case cases[] = {
        {{1, 2, 7}, 1, 255, 8, 3}, {{1, 255}, 1, 255, 2, 2}, {{}, 1, 255, 1, 1},
        {{1, 2, 4}, 1, 255, 5, 3}, {{3}, 1, 255, 4, 1},      {{1, 2}, 0, 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.assigned.size() << " assigned");
        TLeaves v(nullptr, 0, u"Leaf", 0);
        for (quint32 id : c.assigned)
            v.InsertNew(BO_END_POS)->SetID(id, sidNormal);
        v.InsertNew(BO_END_POS); // an element without an assigned ID takes no part
        EXPECT_EQ(v.GetHighestUniqueID(c.lowest, c.highest), c.highestResult);
        EXPECT_EQ(v.GetLowestUniqueID(c.lowest), c.lowestResult);
    }
}

TEST_F(ObjectVector, RecalcCountAndSortByID)
{
    TLeaves v(nullptr, 0, u"Leaf", 0);
    Fill(v, {3, 1, 2});
    v.Sort(0);
    EXPECT_EQ(IDs(v), (QList<quint32>{3, 1, 2}));
    v.Sort(1);
    EXPECT_EQ(IDs(v), (QList<quint32>{1, 2, 3}));
    v.RecalcIDs(1);
    v[2]->SetID(5, sidNormal);
    v.InsertNew(BO_END_POS)->SetID(5, sidQuiet);
    EXPECT_EQ(v.Count(5, false), 2);
    v.InsertNew(BO_END_POS);
    EXPECT_EQ(v.Count(0, false), 1);
    EXPECT_EQ(v.Count(0, true), 0);
}

TEST_F(ObjectVector, TypedLookupByIDThroughTheIndex)
{
    TLeaves v(nullptr, 0, u"Leaf", 0);
    Fill(v, {5, 6});
    TTestLeaf* five = v.GetByID(5);
    ASSERT_NE(five, nullptr);
    five->SetID(9, sidNormal);
    EXPECT_EQ(v.GetByID(9), five);
    EXPECT_EQ(v.GetByID(5), nullptr);
    // An element of ID 0 is found by the linear search.
    TTestLeaf* zero = static_cast<TTestLeaf*>(v.InsertNew(BO_END_POS));
    EXPECT_EQ(v.GetByID(0), zero);
    // A second element with a known ID takes its index entry; removing either erases it.
    TTestLeaf* second = new TTestLeaf(&v, 6);
    v.InsertElem(BO_END_POS, second, false);
    EXPECT_EQ(v.GetByID(6), second);
    v.Remove(second);
    delete second;
    EXPECT_EQ(v.GetByID(6), v[1]);
}

// Elements sharing an ID: removing one leaves the ID's entry to another, and a
// removed element never leaves an entry of its own behind.
TEST_F(ObjectVector, IndexEntryOfASharedIDStaysWithARemainingElement)
{
    TIndexedLeaves v(nullptr, 0, u"Leaf", 0);
    Fill(v, {6, 7});
    TTestLeaf* older = v[0];
    auto* newer = new TTestLeaf(&v, 6);
    v.InsertElem(BO_END_POS, newer, false);
    ASSERT_EQ(v.Indexed(6), newer);

    v.Remove(older); // not the indexed one: the entry stays
    EXPECT_EQ(v.Indexed(6), newer);
    v.InsertElem(0, older, false);
    ASSERT_EQ(v.Indexed(6), older);
    v.Remove(older); // the indexed one: the other element of ID 6 takes the entry
    EXPECT_EQ(v.Indexed(6), newer);
    EXPECT_EQ(v.GetByID(6), newer);
    delete older;

    // An element detached after it entered the index takes its entry with it.
    newer->SetOptions(newer->GetOptions() | boDetached);
    v.Remove(newer);
    EXPECT_EQ(v.Indexed(6), nullptr);
    EXPECT_EQ(v.GetByID(6), nullptr);
    delete newer;

    // An ID change moves only the element's own entry.
    Fill(v, {8});
    auto* twin = new TTestLeaf(&v, 8);
    v.InsertElem(0, twin, false);
    TTestLeaf* last = v[v.Size() - 1];
    ASSERT_EQ(v.Indexed(8), twin);
    twin->SetID(9, sidNormal);
    EXPECT_EQ(v.Indexed(9), twin);
    EXPECT_EQ(v.Indexed(8), last);
}

TEST_F(ObjectVector, AnEntryWhoseObjectIsGoneLeavesWithoutBeingAsked)
{
    TIndexedLeaves v(nullptr, 0, u"Leaf", 0);
    Fill(v, {6, 7});
    TTestLeaf* older = v[0];
    auto* gone = new TTestLeaf(&v, 6);
    v.InsertElem(BO_END_POS, gone, false);
    ASSERT_EQ(v.Indexed(6), gone);
    // Destroyed behind the vector's back: its entry still stands, its ID can no longer be read.
    delete gone;
    ASSERT_EQ(v.Size(), 3u);
    v.ForgetAt(2);
    EXPECT_EQ(v.Size(), 2u);
    EXPECT_EQ(v.Indexed(6), older);
    EXPECT_EQ(v.GetByID(7), v[1]);
    EXPECT_THROW(v.ForgetAt(2), std::out_of_range);
}

// Every destroyed element is reported to the data-objects provider once.
TEST_F(ObjectVector, ClearWithoutNotifyReportsEachDestroyedElementOnce)
{
    ASSERT_TRUE(InitDataObjectsProvider());
    {
        TLeaves v(nullptr, 0, u"Leaf", 0);
        Fill(v, {1, 2, 3});
        TTestLeaf referenced(nullptr, 4);
        v.InsertElem(BO_END_POS, &referenced, false);
        const qint64 before = DeletedCount();
        ASSERT_GE(before, 0);
        v.ClearWithoutNotify();
        EXPECT_EQ(v.Size(), 0u);
        EXPECT_EQ(DeletedCount() - before, 3);
    }
    DeinitDataObjectsProvider();
}

TEST_F(ObjectVector, ClassIDOfTemplateVectorsIsAnAssertion)
{
    TLeaves v(nullptr, 0, u"Leaf", 0);
    // Outside a debugger the assertion handler raises its report.
    try {
        v.GetClassID();
        ADD_FAILURE() << "no assertion";
    } catch (const EQuorAssertion& e) {
        const QString text = e.Message();
        for (const char* part : {"Should NOT be used with template-vectors!", "BOVector",
                                 "TBOVector<T,ID_T,Sorted>::GetClassID", "450"})
            EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    }
    TBaseObjectVector<TTestLeaf> typed(&TNamedLeaf::ClassID, nullptr, 0, u"Leaf", 0);
    EXPECT_EQ(typed.GetClassID(), &TNamedLeaf::ClassID);
}

TEST_F(ObjectVector, RegistryVectorCreatesAndSortsByName)
{
    GetQuorClassBroker()->RegisterClass(&TNamedLeaf::ClassID, &TNamedLeaf::Create, "filtertest::TNamedLeaf");
    TBaseObjectVector<TTestLeaf> v(&TNamedLeaf::ClassID, nullptr, 0, u"Leaf", 0);
    for (const char* n : {"b", "A", "a"})
        static_cast<TNamedLeaf*>(v.InsertNew(BO_END_POS))->name = QString::fromLatin1(n);
    auto names = [&] {
        QStringList out;
        for (quint32 i = 0; i < v.Size(); ++i)
            out << static_cast<TNamedLeaf*>(v[i])->name;
        return out;
    };
    v.Sort(2);
    EXPECT_EQ(names(), (QStringList{"A", "a", "b"}));
    v.Sort(3);
    EXPECT_EQ(names(), (QStringList{"b", "a", "A"}));
    v.BeginUpdate();
    v.Sort(2);
    EXPECT_EQ(names(), (QStringList{"b", "a", "A"}));
    v.EndUpdate();
    TObjectsList list;
    v.FillList(&list);
    EXPECT_EQ(list.Size(), 3);
}

TEST_F(ObjectVector, StreamFormIsOneBlockPerElement)
{
    struct TOwner : TBlockObject
    {
        TOwner() : TBlockObject(nullptr, 1) {}
        TLeaves v{this, 2, u"Leaf", 0};
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* p = &v;
            return f->DoIONamedBO(u"&Vector", p, 0);
        }
    } owner;
    Fill(owner.v, {4, 5, 6});
    const TWriteResult w = WriteWith(0, bffNoStreamHeader, &owner);
    // Root 1, vector 2 (3 × (4 + 24) bytes), then its elements 4, 5, 6.
    EXPECT_EQ(w.bytes.left(8).toHex().toStdString(), "01000058"
                                                     "02000054");
    EXPECT_EQ(w.bytes.mid(8, 4).toHex().toStdString(), "04000018");
    EXPECT_EQ(w.bytes.mid(36, 4).toHex().toStdString(), "05000018");

    TOwner back;
    Fill(back.v, {8, 9});
    EXPECT_EQ(ReadWith(0, bffNoStreamHeader, w.bytes, &back), iosOk);
    EXPECT_EQ(IDs(back.v), (QList<quint32>{4, 5, 6}));

    // An empty vector block reads as an empty vector.
    TOwner empty;
    const TWriteResult e = WriteWith(0, bffNoStreamHeader, &empty);
    EXPECT_EQ(e.bytes.toHex().toStdString(), "0100000402000000");
    EXPECT_EQ(ReadWith(0, bffNoStreamHeader, e.bytes, &back), iosOk);
    EXPECT_EQ(back.v.Size(), 0u);
}

TEST_F(ObjectVector, AppendCopiesTheOtherVectorsElements)
{
    TLeaves a(nullptr, 0, u"Leaf", 0), b(nullptr, 0, u"Leaf", 0);
    Fill(b, {3, 4});
    b[0]->u32 = 33;
    a.Append(&b);
    a.Append(&a); // nothing
    ASSERT_EQ(a.Size(), 2u);
    EXPECT_EQ(a[0]->u32, 33u);
    EXPECT_EQ(a[1]->GetID(), 4u);
    EXPECT_NE(a[0], b[0]);
}

TEST_F(ObjectVector, BuiltFromAParameterList)
{
    TTestLeaf owner(nullptr);
    QString name = QStringLiteral("Device");
    TQuorClassInfo info(
        &EmptyClassID,
        TQuorVarParam(TQuorPropertyData(const_cast<void*>(static_cast<const void*>(&TNamedLeaf::ClassID))),
                      TQuorPropertyData(12u), TQuorPropertyData(name), TQuorPropertyData(quint8(0))));
    TBaseObjectVector<TTestLeaf> v(&owner, info);
    name = QStringLiteral("changed"); // the vector keeps its own copy of the name
    EXPECT_EQ(v.GetClassID(), &TNamedLeaf::ClassID);
    EXPECT_EQ(v.GetID(), 12u);
    EXPECT_EQ(QString::fromUtf16(v.GetElemName()), QStringLiteral("Device"));
    EXPECT_EQ(v.GetClassInfo()->GetClassID(), &ContainerClassID);
}
