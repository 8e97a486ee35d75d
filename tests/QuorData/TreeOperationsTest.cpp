/*
 * Exercises path look-up, insertion, deletion, update, notices and ID checks on a small live tree.
 * The shared shape is a root with ID 1, an owner with ID 3 below it and the owner's item vector
 * with ID 2, so item n has the path 1, 3, 2, n. Calls start at the root, the owner or the vector,
 * and their effect is read back from the tree itself, from the notice lists the owner records and
 * from the trace texts caught by a sink. The sink is process-wide state, so it is set for each
 * test and taken away again afterwards.
 */
#include "BlockFilterBinary32.h"
#include "IQuorApp.h"
#include "IdentFixture.h"
#include "QuorDataTrace.h"
#include "QuorMemoryStream.h"
#include "UID.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Bo_ns;
using identtest::TNode;
using identtest::TOwner;

namespace {
// Steps are appended from the root downwards: path({1, 3, 2, 4}) names element 4 of vector 2 of
// object 3 under root 1. Values go in at their full 32 bits.
TUID path(std::initializer_list<quint32> ids)
{
    TUID uid;
    for (quint32 id : ids)
        uid.Append(id);
    return uid;
}

class TreeOperationsTest : public identtest::IdentFixture
{
protected:
    void SetUp() override
    {
        IdentFixture::SetUp();
        // The owner needs the root as its parent, so the base set-up has to run before this.
        owner = std::make_unique<TOwner>(root.get(), 3);
        // The sink captures this fixture by pointer. It must not outlive the fixture, which is why
        // TearDown replaces it with an empty one.
        internal::SetTraceSink([this](quint32 id, const QString& text) { traces.push_back({id, text}); });
    }
    void TearDown() override
    {
        // The sink goes first, so nothing traced during the tear-down is added to the list. The
        // owner then goes before the base class takes down the tree it hangs in.
        internal::SetTraceSink({});
        owner.reset();
        IdentFixture::TearDown();
    }

    TNode* AddItem(quint32 id)
    {
        // InsertNew gives the element an ID of its own choice; the SetID call below replaces it
        // with the one the test asks for. The cast result is used unchecked, so the vector has to
        // create TNode elements.
        auto* item = dynamic_cast<TNode*>(owner->Items.InsertNew(BO_END_POS));
        item->SetID(id, sidNormal);
        return item;
    }
    // Compares the start of the text, so a test may leave out the tail of a message. It looks
    // through everything gathered since the last clear, not just the latest trace.
    bool Traced(const QString& start) const
    {
        for (const auto& t : traces)
            if (t.second.startsWith(start))
                return true;
        return false;
    }

    // Some tests assign a new owner here. The new object is built before the old one is destroyed,
    // so for a moment two owners with ID 3 exist.
    std::unique_ptr<TOwner> owner;
    // Trace ID and text in order of arrival; the tests compare the text alone.
    std::vector<std::pair<quint32, QString>> traces;
};
} // namespace

TEST_F(TreeOperationsTest, GetUIDAndGetByUIDWalkTheTree)
{
    TNode* item = AddItem(4);
    TUID uid;
    item->GetUID(uid);
    EXPECT_EQ(uid.ToUIDString(), QStringLiteral("UID_1_3_2_4"));
    EXPECT_EQ(root->GetByUID(&uid), item);
    const TUID one = path({1});
    EXPECT_EQ(root->GetByUID(&one), root.get());

    // Differs from the item's path in the first step alone: 2 is not the root's ID, so the look-up
    // fails although the remaining steps would match.
    const TUID foreign = path({2, 3, 2, 4});
    EXPECT_EQ(root->GetByUID(&foreign), nullptr);
    const TUID missing = path({1, 3, 2, 9});
    EXPECT_EQ(root->GetByUID(&missing), nullptr);
    EXPECT_EQ(root->GetByUID(nullptr), nullptr);
    // A failed GetByUID is silent, even for a null path. GetObjectByUID, tested at the end, does
    // trace its failure.
    EXPECT_TRUE(traces.empty());
}

// A stored path keeps 16 bits of each ID: the walk finds a vector's element by those bits only when
// exactly one element has them, and never a member of an object that is not a vector.
TEST_F(TreeOperationsTest, GetByUIDFindsAWideIDByItsLowBitsOnlyWhenOneElementHasThem)
{
    struct Case
    {
        const char* name;
        std::vector<quint32> items;
        // The last path step, looked up below the vector at 1, 3, 2. For example 0x40C00022 has
        // the low 16 bits 0x0022, so step 0x22 can find it.
        quint32 step;
        int expected; // index into items, -1 for no object
    } const cases[] = {
        {"one element has the bits", {0x40C00022}, 0x22, 0},
        {"the second of two has them", {0x40C00022, 0x40C00023}, 0x23, 1},
        {"two elements share the low 16 bits", {0x40C00022, 0x50C00022}, 0x22, -1},
        {"two share them beside a third", {0x40C00021, 0x40C00022, 0x50C00022}, 0x22, -1},
        {"an element with the narrow ID itself wins", {0x40C00022, 0x22}, 0x22, 1},
        {"the full wide ID of a path in memory", {0x40C00022, 0x50C00022}, 0x50C00022, 1},
        {"no element has the bits", {0x40C00022}, 0x23, -1},
        {"a wide step is not cut to its low bits", {0x22}, 0x40C00022, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh owner empties the vector, so elements of the previous case cannot make the low
        // bits ambiguous.
        owner = std::make_unique<TOwner>(root.get(), 3);
        std::vector<TNode*> added;
        for (quint32 id : c.items)
            added.push_back(AddItem(id));
        const TUID uid = path({1, 3, 2, c.step});
        // The condition also keeps -1 from being used as an index into the added elements.
        EXPECT_EQ(root->GetByUID(&uid), c.expected < 0 ? nullptr : added[size_t(c.expected)]);
    }

    // An object's own members are not a vector's elements.
    owner = std::make_unique<TOwner>(root.get(), 3);
    TNode* member = owner->Add(0x40C00005);
    const TUID full = path({1, 3, 0x40C00005});
    EXPECT_EQ(root->GetByUID(&full), member);
    // The low 16 bits of 0x40C00005 are 5 and no other member shares them, yet the step 5 must not
    // match here.
    const TUID low = path({1, 3, 5});
    EXPECT_EQ(root->GetByUID(&low), nullptr);
}

TEST_F(TreeOperationsTest, AddByUIDGivesTheNextIDAfterTheHighest)
{
    AddItem(1);
    AddItem(7);
    const TUID items = path({1, 3, 2});
    IBlockObject* added = root->AddByUID(&items);
    ASSERT_NE(added, nullptr);
    // The highest ID is 7, so the new element gets 8; the gap from 2 to 6 is not filled.
    EXPECT_EQ(added->GetID(), 8u);
    EXPECT_EQ(owner->Items.Size(), 3u);

    // This path ends at the owner, which exists but is not a vector. The same message serves a
    // path that leads nowhere.
    const TUID notAVector = path({1, 3});
    EXPECT_EQ(root->AddByUID(&notAVector), nullptr);
    EXPECT_TRUE(
        Traced(QStringLiteral("TBlockObject::AddByUID failed: Object with UID <    1     3 > not found or "
                              "not an TBOBaseVector")));
}

TEST_F(TreeOperationsTest, AddByParentRefusesWhenTheFormatHasNoIDLeft)
{
    // With format 0 the ID 254 is the last one that can be given out. The next would be 255, and
    // the call refuses although low IDs such as 1 are still free.
    owner->SetBinaryFormat(0);
    AddItem(3);
    AddItem(254);
    EXPECT_EQ(owner->AddByParent(&owner->Items), nullptr);
    // A refusal must leave no half-added element behind.
    EXPECT_EQ(owner->Items.Size(), 2u);
    EXPECT_TRUE(
        Traced(QStringLiteral("TBlockObject::AddByParent failed: Tried to insert more objects than IDs are "
                              "available. (Parent ID 2, Class: TBOVector")));

    owner->SetBinaryFormat(1);
    // Same vector, same IDs: only the format has changed, and now 254 + 1 = 255 is accepted.
    IBlockObject* added = owner->AddByParent(&owner->Items);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetID(), 255u);
}

TEST_F(TreeOperationsTest, DeleteByUIDKeepsTheCallersPathAndNotifiesTheParent)
{
    AddItem(4);
    AddItem(5);
    TUID uid = path({1, 3, 2, 4});
    EXPECT_TRUE(root->DeleteByUID(&uid));
    // The path is passed by a pointer that allows changes, and the caller may use it again, so it
    // must come back with its last step still in place.
    EXPECT_EQ(uid.ToUIDString(), QStringLiteral("UID_1_3_2_4"));
    EXPECT_EQ(owner->Items.Size(), 1u);
    EXPECT_EQ(owner->Items.GetByID(4), nullptr);
    // The vector passes its own notice on: the owner hears about the vector.
    ASSERT_EQ(owner->Changing.size(), 1u);
    EXPECT_EQ(owner->Changing[0], static_cast<IBlockObject*>(&owner->Items));
    EXPECT_EQ(owner->Changed.size(), 1u);

    // One case for each stage that can fail: no step at all, a parent that does not exist (the
    // root has no child 9), and a valid vector without the element 6.
    struct Case
    {
        std::vector<quint32> ids;
        const char* message;
    } cases[] = {
        {{}, "TBlockObject::DeleteByUID failed: UID <> too short"},
        {{1, 9, 4},
         "TBlockObject::DeleteByUID failed: Parent of object (UID <    1     9 >) not found or not a "
         "TBOBaseVector"},
        {{1, 3, 2, 6},
         "TBlockObject::DeleteByUID failed: Object with ID 6 not found in TBOBaseVector with UID <    "
         "1     3     2 >"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TUID bad;
        for (quint32 id : c.ids)
            bad.Append(id);
        // Without this a message left by an earlier case could satisfy the check below.
        traces.clear();
        EXPECT_FALSE(root->DeleteByUID(&bad));
        EXPECT_TRUE(Traced(QString::fromLatin1(c.message)));
        // The path keeps its length on failure too, including the empty one.
        EXPECT_EQ(bad.Count(), quint32(c.ids.size()));
    }
}

TEST_F(TreeOperationsTest, UpdateOrAddByUIDReadsIntoAnExistingOrNewElement)
{
    // The source has no parent; it serves just to produce the bytes for an element with ID 6.
    TNode source(nullptr, 6);
    source.Value = 42;
    TQuorMemoryStream stream(256, nullptr);
    stream.open(QIODevice::ReadWrite);
    ASSERT_TRUE(source.ToBinaryStream(&stream, false, nullptr));

    TUID uid = path({1, 3, 2, 6});
    // Writing left the position behind the data, so reading has to start again from the beginning.
    stream.seek(0);
    IBlockObject* added = root->UpdateOrAddByUID(&uid, &stream, nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetID(), 6u);
    EXPECT_EQ(dynamic_cast<TNode*>(added)->Value, 42);
    EXPECT_EQ(uid.ToUIDString(), QStringLiteral("UID_1_3_2_6"));

    source.Value = 43;
    stream.seek(0);
    // Cuts off the first image, so the stream holds nothing but the second one when it is read.
    stream.SetSize(0);
    ASSERT_TRUE(source.ToBinaryStream(&stream, false, nullptr));
    stream.seek(0);
    // The element now exists, so the same pointer must come back with the new value and the vector
    // must not grow.
    EXPECT_EQ(root->UpdateOrAddByUID(&uid, &stream, nullptr), added);
    EXPECT_EQ(dynamic_cast<TNode*>(added)->Value, 43);
    EXPECT_EQ(owner->Items.Size(), 1u);
}

TEST_F(TreeOperationsTest, UpdateOrAddFromMatchesByIDAndClass)
{
    TNode* item = AddItem(4);
    TNode source(nullptr, 4);
    source.Value = 9;
    EXPECT_EQ(owner->Items.UpdateOrAddFrom(&source, nullptr), item);
    EXPECT_EQ(item->Value, 9);

    TOwner other(nullptr, 8);
    // Here both ID and class differ: a TOwner with ID 8 is offered to a TNode with ID 4. The
    // result is null and the trace names both sides.
    EXPECT_EQ(item->UpdateOrAddFrom(&other, nullptr), nullptr);
    EXPECT_TRUE(
        Traced(QStringLiteral("Failed to update or add object(TNode) with uid(<    4 >) from object(TOwner) "
                              "with id(8)")));
}

TEST_F(TreeOperationsTest, NoticesClimbToTheFirstAncestorThatStopsThem)
{
    TOwner middle(owner.get(), 5);
    // Declared after its parent, so it is destroyed first. The chain for notices is deep, middle,
    // owner.
    TNode deep(&middle, 6);
    middle.SetNotifyParent(false);
    deep.NotifyChanging(&deep);
    ASSERT_EQ(middle.Changing.size(), 1u);
    EXPECT_EQ(middle.Changing[0], &deep);
    // With passing on switched off, middle still hears the notice itself but the owner does not.
    EXPECT_TRUE(owner->Changing.empty());

    middle.SetNotifyParent(true);
    middle.Changing.clear();
    deep.NotifyChanged(&deep);
    ASSERT_EQ(owner->Changed.size(), 1u);
    // The notice keeps naming deep on its way up, whereas the vector in the deletion test reported
    // itself in place of its element.
    EXPECT_EQ(owner->Changed[0], &deep);
}

TEST_F(TreeOperationsTest, ValidateChildIDsReportsDuplicatesBelowAnyLevel)
{
    // ID 0 stands for no ID, so two children may share it and the check still succeeds.
    TNode a(owner.get(), 0);
    TNode b(owner.get(), 0);
    EXPECT_TRUE(root->ValidateChildIDs());

    TNode c(owner.get(), 7);
    TNode d(owner.get(), 7);
    // The sum of 5 in the report counts the item vector along with a, b, c and d. The number
    // between the stars counts shared IDs, here just 7, not the objects that have them.
    EXPECT_FALSE(root->ValidateChildIDs());
    EXPECT_TRUE(
        Traced(QStringLiteral("TBlockObject::ValidateChildIDs: Object of class TOwner (ID 3) contains "
                              "childs(sum 5) with *1* none unique ids:\nchild-id(7) exist 2 times for "
                              "objects:\nTNode, uid<    1     3     7 >\nTNode, uid<    1     3     7 >")));
}

TEST_F(TreeOperationsTest, ValidateChildIDsTellsEachSharedIDOnceInIDOrder)
{
    // The owner's item vector is its child with ID 2.
    struct TCase
    {
        std::vector<quint32> ids;
        QString report; // empty: the children are valid
    };
    // In the last case seven nodes and the vector give the sum 8, and 4 and 9 are the two shared
    // IDs. In the case before it, one node with ID 2 clashes with the vector itself.
    const TCase cases[] = {
        {{}, {}},
        {{0, 0, 0}, {}},
        {{5, 6, 7, 0}, {}},
        {{2}, QStringLiteral("childs(sum 2) with *1* none unique ids:\nchild-id(2) exist 2 times for objects:")},
        {{9, 4, 0, 9, 4, 4, 0},
         QStringLiteral("childs(sum 8) with *2* none unique ids:\nchild-id(4) exist 3 times for objects:")},
    };
    QString last;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.report.toStdString());
        traces.clear();
        // The children die at the end of each round, so the next case starts with the vector
        // alone.
        std::vector<std::unique_ptr<TNode>> children;
        for (quint32 id : c.ids)
            children.push_back(std::make_unique<TNode>(owner.get(), id));
        EXPECT_EQ(root->ValidateChildIDs(), c.report.isEmpty());
        std::vector<QString> reports;
        for (const auto& t : traces)
            if (t.second.startsWith(QStringLiteral("TBlockObject::ValidateChildIDs")))
                reports.push_back(t.second);
        if (c.report.isEmpty()) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].startsWith(QStringLiteral("TBlockObject::ValidateChildIDs: Object of class TOwner "
                                                         "(ID 3) contains ") +
                                          c.report))
            << reports[0].toStdString();
        // Kept for the checks after the loop, which need the last case to be one with a report:
        // three nodes with ID 4 and two with ID 9 make five listed objects.
        last = reports[0];
    }
    // Every object of a group is listed, the groups follow their IDs.
    EXPECT_EQ(last.count(QStringLiteral("\nTNode, uid")), 5);
    EXPECT_LT(last.indexOf(QStringLiteral("child-id(4)")), last.indexOf(QStringLiteral("child-id(9) exist 2 times")));
}

TEST_F(TreeOperationsTest, ValidateChildIDsChecksEverySiblingAfterADeepSubtree)
{
    // The first child's subtree holds far more objects than the levels above it, the shared
    // IDs sit at its bottom and among the children of a later sibling.
    TNode wide(owner.get(), 10);
    std::vector<std::unique_ptr<TNode>> leaves;
    for (quint32 id = 1; id <= 300; ++id)
        leaves.push_back(std::make_unique<TNode>(&wide, id));
    // Hangs below leaf 300, so the pair with ID 6 lies at the very end of the large subtree.
    TNode bottom(leaves.back().get(), 1);
    TNode a(&bottom, 6);
    auto b = std::make_unique<TNode>(&bottom, 6);
    TNode later(owner.get(), 11);
    TNode c(&later, 4), d(&later, 5);
    auto e = std::make_unique<TNode>(&later, 4);
    // Cuts each report at its first comma, before the path of the first listed object, and empties
    // the trace list so that every call returns new reports only.
    const auto reports = [&] {
        std::vector<QString> found;
        for (const auto& t : traces)
            if (t.second.startsWith(QStringLiteral("TBlockObject::ValidateChildIDs")))
                found.push_back(t.second.section(u',', 0, 0));
        traces.clear();
        return found;
    };
    traces.clear();
    EXPECT_FALSE(root->ValidateChildIDs());
    const QString start = QStringLiteral("TBlockObject::ValidateChildIDs: Object of class TNode (ID %1) "
                                         "contains childs(sum %2) with *1* none unique ids:\nchild-id(%3) "
                                         "exist 2 times for objects:\nTNode");
    // The pair deep under the first child is told before the pair under the later sibling. The sum
    // 3 for object 11 is c, d and e.
    EXPECT_EQ(reports(), (std::vector<QString>{start.arg(1).arg(2).arg(6), start.arg(11).arg(3).arg(4)}));
    // A later check starts afresh: without the later sibling's pair only the bottom is told.
    e.reset();
    EXPECT_FALSE(root->ValidateChildIDs());
    EXPECT_EQ(reports(), (std::vector<QString>{start.arg(1).arg(2).arg(6)}));
    b.reset();
    EXPECT_TRUE(root->ValidateChildIDs());
    EXPECT_TRUE(reports().empty());
}

TEST_F(TreeOperationsTest, ChildByElementNameAndIndexInParent)
{
    TNode* first = AddItem(1);
    TNode* second = AddItem(2);
    EXPECT_EQ(owner->GetChildByElemName(QStringLiteral("items")), static_cast<IBOBaseVector*>(&owner->Items));
    EXPECT_EQ(second->GetIndexInParent(), 1);
    EXPECT_EQ(first->GetIndexInParent(), 0);
    // The owner hangs directly under the root and not in a vector, so it has no index.
    EXPECT_EQ(owner->GetIndexInParent(), -1);
    EXPECT_EQ(owner->GetChildByElemName(QStringLiteral("Nothing")), nullptr);
    EXPECT_TRUE(Traced(
        QStringLiteral("TBlockObject::GetChildByElemName - NO Child found with elementname: NOTHING in "
                       "class: TOwner")));
}

TEST_F(TreeOperationsTest, ProjectWideLookUpNeedsTheApplication)
{
    TNode* item = AddItem(4);
    const TUID uid = path({1, 3, 2, 4});
    EXPECT_EQ(IBlockObject::GetObjectByUID(&uid), item);
    const TUID unknown = path({5, 1});
    // No object has the path 5, 1, and unlike GetByUID this look-up traces the miss.
    EXPECT_EQ(IBlockObject::GetObjectByUID(&unknown), nullptr);
    EXPECT_TRUE(
        Traced(QStringLiteral("IBlockObject::GetObjectByUID failed: Object with UID <    5     1 > not found "
                              "in Application!")));
    // Without a process application object the look-up has no one to ask. The
    // data core stays up: shutting it down under a live tree would leave the tree.
    Quorapp::IQuorApp* running = Quorapp::GetProcessQuorApp();
    Quorapp::SetProcessQuorApp(nullptr);
    // A non-fatal check, so that the next line puts the application object back even if this one
    // fails.
    EXPECT_EQ(IBlockObject::GetObjectByUID(&uid), nullptr);
    Quorapp::SetProcessQuorApp(running);
}
