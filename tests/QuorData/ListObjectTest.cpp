/*
 * Tests list entries and the list that holds them: who owns an entry's object, the text form,
 * sorting, searching, and the log line of a destroyed list. An entry carries a value, a caption, a
 * data number and possibly an edit object, which it either borrows or owns as a clone. Ownership
 * is checked through the shared counter liveClones, which the fixture resets before each test.
 * Tests that read log output install a trace sink that captures local variables, and clear it
 * again before those variables go away.
 */
#include "ListObject.h"
#include "QuorData.h"
#include "QuorDataTrace.h"
#include "PropertyDescShared.h"
#include "QuorEditObjectDummy.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

using namespace Bo_ns;

namespace {

// A placeholder that counts how many of its kind are alive.
int liveClones = 0;
class CountedDummy : public TQuorEditObjectDummy
{
public:
    // Every counted object must come through this constructor, so Clone calls it as well. A
    // memberwise copy would skip the increment, while the destructor would still subtract one.
    CountedDummy(const QString &name, qint32 value) : TQuorEditObjectDummy(name, value, 0) { ++liveClones; }
    ~CountedDummy() override { --liveClones; }
    IQuorClass *Clone() override { return new CountedDummy(GetName(), GetValue()); }
};

class ListObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data core is set up first, then the counter goes back to 0, so a count left over
        // from an earlier test cannot shift the numbers of this one.
        InitQuorData();
        liveClones = 0;
    }
};

} // namespace

TEST_F(ListObjects, OwnedClonesAreCopiedPerEntryAndDeletedOnce)
{
    {
        CountedDummy original("A", 1);
        ASSERT_EQ(liveClones, 1);
        {
            TListObject owner;
            // The cast fixes the interface under which the object is stored, and true makes the
            // entry own a clone instead of borrowing. The original plus that clone gives 2 living
            // objects.
            owner.SetObject(static_cast<IQuorEditObject *>(&original), true);
            EXPECT_TRUE(owner.OwnsObject());
            EXPECT_EQ(liveClones, 2);
            // Copying an owning entry clones again, so the two entries never share an object: the
            // count goes from 2 to 3.
            TListObject copy(owner);
            EXPECT_EQ(liveClones, 3);
            EXPECT_NE(copy.GetEditObject(), owner.GetEditObject());
            EXPECT_TRUE(copy.GetEditObject()->IsSame(&original));
        }
        // Both entries are gone and each deleted its own clone, so 3 falls back to 1 and only the
        // original is left.
        EXPECT_EQ(liveClones, 1);
        {
            TObjectsList list;
            // Without the second argument the entry borrows, so neither erasing it nor destroying
            // the list may touch the original.
            list.Add(TListObject(static_cast<IQuorEditObject *>(&original)));
            list.Erase(list.begin());
        }
        EXPECT_EQ(liveClones, 1); // a borrowed object stays alive
    }
    EXPECT_EQ(liveClones, 0);
}

TEST_F(ListObjects, ReadingAsAnotherInterfaceGivesNull)
{
    TQuorEditObjectDummy dummy("D", 1, 2);
    TListObject entry(static_cast<IQuorEditObject *>(&dummy));
    EXPECT_EQ(entry.GetObject<IQuorEditObject>(), &dummy);
    QStringList traces;
    internal::SetTraceSink([&](quint32, const QString &text) { traces << text; });
    // The entry was stored as IQuorEditObject. Asking for another interface gives null and one
    // trace line, not a converted pointer, although the first read with the stored interface
    // succeeded.
    EXPECT_EQ(entry.GetObject<IQuorClass>(), nullptr);
    internal::SetTraceSink({});
    ASSERT_EQ(traces.size(), 1);
    EXPECT_TRUE(traces[0].startsWith("TObjectsList element was added as interface '"));
    // An entry without an object reports NO_TYPE as its type, so type checks on it have a defined
    // answer.
    EXPECT_FALSE(TListObject().IsType(typeid(IQuorEditObject)));
    EXPECT_TRUE(TListObject().IsType(typeid(NO_TYPE)));
}

TEST_F(ListObjects, TextFormAndFromText)
{
    TObjectsList list(nullptr, "Sel");
    list.Add(TListObject(1, "A"));
    list.Add(TListObject(2, "B"));
    // The separator follows each entry, the last one included, hence the trailing ";".
    EXPECT_EQ(list.GetText(";"), "1:A;2:B;");

    // FromText splits at commas and replaces the two entries already there. A part that is no
    // number keeps its text as caption and gets the fixed value 0x7FFFFFFA, so "x" is not lost.
    list.FromText("3,x,12");
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list[0].GetValue(), 3);
    EXPECT_EQ(list[1].GetValue(), 0x7FFFFFFA);
    EXPECT_EQ(list[1].Caption(), "x");
    EXPECT_EQ(list[2].GetValue(), 12);
}

TEST_F(ListObjects, SortIsUnsignedAscendingAndOperatorLessIsDescending)
{
    TObjectsList list;
    list.Add(TListObject(-1, "max"));
    list.Add(TListObject(5, "five"));
    // Values are compared as unsigned: -1 is 0xFFFFFFFF there and lands behind 5.
    list.Sort();
    EXPECT_EQ(list[0].GetValue(), 5);
    EXPECT_EQ(list[1].GetValue(), -1);

    TListObject one(1, "x"), two(2, "x");
    // The operator runs the other way from Sort: the larger value counts as less, so 2 comes
    // before 1.
    EXPECT_TRUE(two < one);
    EXPECT_FALSE(one < two);
    TListObject lower(1, "abc"), upper(1, "ABD");
    // With equal values the caption decides. "ABD" comes before "abc", as in a descending
    // comparison that ignores case.
    EXPECT_TRUE(upper < lower);
}

TEST_F(ListObjects, SearchOperations)
{
    TObjectsList list;
    // Two entries share the value 4 on purpose: a search by value stops at the first, and only the
    // data number 41 singles out the second.
    list.Add(TListObject(4, "Four", 40));
    list.Add(TListObject(4, "Again", 41));
    list.Add(TListObject(9, "Nine", 90));
    EXPECT_EQ(list.IndexOfValue(7), -1);
    EXPECT_EQ(list.FindByValue(7), nullptr);
    EXPECT_EQ(list.FindByValue(4)->Caption(), "Four");
    EXPECT_EQ(list.CountValue(4), 2);
    EXPECT_TRUE(list.ContainsCaption("nine"));
    EXPECT_EQ(list.IndexOfValueData(4, 41), 1);
    TListObject found;
    EXPECT_TRUE(list.GetByData(90, found));
    EXPECT_EQ(found.GetValue(), 9);

    TObjectsList remove;
    // Value and data must both match, while the caption is ignored: 4 with 41 removes "Again"
    // although the captions differ, and "Four" stays because its data is 40.
    remove.Add(TListObject(4, "", 41));
    list.RemoveMatching(remove);
    EXPECT_EQ(list.Size(), 2);
    // The flag of the predicate turns case folding on, so "FOUR" finds "Four" with true and
    // nothing with false.
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), ListObject_FindIF_Caption{"FOUR", true}));
    EXPECT_FALSE(std::any_of(list.begin(), list.end(), ListObject_FindIF_Caption{"FOUR", false}));
}

TEST_F(ListObjects, SortPredicates)
{
    TObjectsList reference;
    reference.Add(TListObject(30, ""));
    reference.Add(TListObject(10, ""));
    // The position in the reference list is the rank: 30 stands at index 0 and so precedes 10. A
    // value missing from the list, such as 99, ranks behind the listed ones.
    ListObject_ByReferenceOrder byReference{&reference};
    EXPECT_TRUE(byReference(TListObject(30, ""), TListObject(10, "")));
    EXPECT_TRUE(byReference(TListObject(10, ""), TListObject(99, "")));

    ListObject_ByValueOrData byValue;
    // The value is compared first, so 1 with data 9 still comes before 2 with data 1.
    EXPECT_TRUE(byValue(TListObject(1, "", 9), TListObject(2, "", 1)));
    EXPECT_FALSE(byValue(TListObject(2, "", 1), TListObject(1, "", 9)));
}

TEST_F(ListObjects, DestroyingALongListLogsItsSize)
{
    QList<QPair<quint32, QString>> traces;
    internal::SetTraceSink([&](quint32 id, const QString &text) { traces.append({id, text}); });
    // The two sizes straddle the threshold: a list of 6 is destroyed silently, one of 7 leaves a
    // line. Each list dies at the end of its round, while the sink is still installed.
    for (int count : {6, 7}) {
        TObjectsList list(nullptr, "Big");
        for (int i = 0; i < count; ++i)
            list.Add(TListObject(i, ""));
    }
    internal::SetTraceSink({});
    ASSERT_EQ(traces.size(), 1);
    EXPECT_EQ(traces[0].first, 0x2006u);
    EXPECT_EQ(traces[0].second, "~TObjectsList(Big) size(7).");
}

TEST_F(ListObjects, EditObjectsInLists)
{
    // The objects are declared before the list that borrows them, so they outlive it. sameAsA is a
    // separate object with equal content, which shows that matching goes by content and not by
    // address.
    TQuorEditObjectDummy a("A", 1, 2), sameAsA("A", 1, 2), b("B", 1, 2);
    TObjectsList list;
    EXPECT_FALSE(ListHasEditObject(&list, &a));
    list.Add(TListObject(static_cast<IQuorEditObject *>(&a)));
    EXPECT_TRUE(ListHasEditObject(&list, &sameAsA));
    EXPECT_FALSE(ListHasEditObject(&list, &b));
    EXPECT_FALSE(ListHasEditObject(nullptr, &a));
    EXPECT_TRUE(list.ContainsEditObject(&sameAsA));
    EXPECT_TRUE(list.RemoveEditObject(&sameAsA, false));
    EXPECT_EQ(list.Size(), 0);
}

namespace {
// A list entry's edit object with one numeric property "Level".
class LeveledDummy : public TQuorEditObjectDummy, public TQuorPropertyManager
{
public:
    explicit LeveledDummy(unsigned char level) : TQuorPropertyManager(nullptr)
    {
        TQuorPropertyInfoTypesEx d(QStringLiteral("Level"), ttypUInt8(), tstorLocalStored(), taccDirect(),
                                   tpresDefault());
        // The property must exist before a value can be set by its name.
        CreateProperty(d, 0, true);
        SetPropUInt8(QStringLiteral("Level"), level);
    }
};
} // namespace

TEST_F(ListObjects, SortByPropertyTextUsesTheShownText)
{
    LeveledDummy nine(9), ten(10);
    TListObject a(static_cast<IQuorEditObject *>(&nine)), b(static_cast<IQuorEditObject *>(&ten));
    TListObject none(1, "no object");
    // Texts compare as texts: "10" before "9".
    EXPECT_TRUE((ListObject_ByPropertyText{"Level", false}(b, a)));
    EXPECT_FALSE((ListObject_ByPropertyText{"Level", false}(a, b)));
    // The second field reverses the order, so "9" now precedes "10".
    EXPECT_TRUE((ListObject_ByPropertyText{"Level", true}(a, b)));
    // An entry without an edit object has no text to show and sorts to the front.
    EXPECT_TRUE((ListObject_ByPropertyText{"Level", false}(none, a)));
}

TEST_F(ListObjects, EntryBuiltFromASourceEntryTakesItsNumbersAndCaption)
{
    CountedDummy dummy("D", 4);
    const TListObject source(7, "Seven", 70);
    {
        TListObject owning(static_cast<IQuorEditObject *>(&dummy), &source, true);
        EXPECT_EQ(owning.GetValue(), 7);
        EXPECT_EQ(owning.GetData(), 70u);
        EXPECT_EQ(owning.Caption(), "Seven");
        EXPECT_TRUE(owning.OwnsObject());
        // The dummy and the clone held by the owning entry make 2; the plain entry below borrows
        // and adds none.
        EXPECT_EQ(liveClones, 2);
        TListObject plain(static_cast<IQuorEditObject *>(&dummy), nullptr, false);
        // With no source entry the numbers start at 0.
        EXPECT_EQ(plain.GetValue(), 0);
        EXPECT_EQ(plain.GetEditObject(), static_cast<IQuorEditObject *>(&dummy));
    }
    EXPECT_EQ(liveClones, 1);
}
