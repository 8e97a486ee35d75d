/*
 * Builds a small object tree with an undo manager and a tag manager on top, then drives tags and
 * groups through adding, lookup, copying, undo and streaming. A tag refers to its tree object by a
 * path of IDs and holds group numbers plus a description, while the manager keeps one vector of
 * groups and one of tags. Tests change that state through the manager or a tag, then check the
 * vectors, the undo step count or the written bytes. The stream tests write with the 32-bit binary
 * filter and compare with hand-made hex, and one reads the same bytes back.
 */
#include "ObjectTag.h"
#include "BVarString2.h"
#include "BlockFilterBinary32.h"
#include "HexBytes.h"
#include "IUIDAuto.h"
#include "IdentFixture.h"
#include "ListObject.h"
#include "ObjectGroup.h"
#include "ObjectTagManager.h"
#include "QuorMemoryStream.h"
#include "UID.h"
#include "UndoManager.h"
#include "UndoStep.h"

#include <gtest/gtest.h>

using namespace Bo_ns;
using identtest::TNode;

namespace {
// Tree used by the tests, as ID paths: root is 1, docs 1,9, a 1,2, b 1,2,5 and c 1,2,6. The
// expected paths in the copy and stream tests depend on these IDs.
class ObjectTagTest : public identtest::IdentFixture
{
protected:
    void SetUp() override
    {
        // Has to run first, because the next line already uses root.
        IdentFixture::SetUp();
        docs = root->Add(9);
        undo = std::make_unique<TUndoManager>(root.get());
        manager = std::make_unique<TObjectTagManager>(docs, 3, undo.get());
        a = root->Add(2);
        b = a->Add(5);
        c = a->Add(6);
    }
    void TearDown() override
    {
        // The manager was built on raw pointers to docs and the undo manager, so it goes first,
        // then the undo manager, then the base fixture. Left to the member destructors, both would
        // outlive the base TearDown.
        manager.reset();
        undo.reset();
        IdentFixture::TearDown();
    }

    TObjectTag* tagAt(quint32 index)
    {
        return dynamic_cast<TObjectTag*>(manager->GetTagVector().GetByIndex(index));
    }
    // Takes a zero-based position, not a group ID: default group 1 sits at index 0. The result is
    // null if the element is of another type.
    TObjectGroup* groupAt(quint32 index)
    {
        return dynamic_cast<TObjectGroup*>(manager->GetGroupVector().GetByIndex(index));
    }

    TNode* docs = nullptr;
    std::unique_ptr<TUndoManager> undo;
    std::unique_ptr<TObjectTagManager> manager;
    TNode* a = nullptr;
    TNode* b = nullptr;
    TNode* c = nullptr;
};
} // namespace

TEST_F(ObjectTagTest, NewManagerHasTheDefaultGroups)
{
    struct Case
    {
        quint32 id;
        const char* label;
        int red, green, blue;
    } cases[] = {
        {1, "Speakers", 255, 255, 128}, {2, "Headphones", 255, 210, 255}, {3, "DJ", 255, 200, 140},
        {4, "Guests", 147, 231, 255},   {5, "Technician", 255, 128, 128},
    };
    ASSERT_EQ(manager->GetGroupVector().Size(), 5u);
    EXPECT_EQ(manager->GetTagVector().Size(), 0u);
    for (quint32 i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        TObjectGroup* group = groupAt(i);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetID(), c.id);
        EXPECT_EQ(group->GetName(), QString::fromLatin1(c.label));
        // Red is the lowest byte. Speakers gives 255 + 256 * 255 + 65536 * 128 = 0x80FFFF, the
        // value that also appears in the stored bytes further down.
        EXPECT_EQ(group->GetColor(), c.red + 256 * c.green + 65536 * c.blue);
    }
    // Creating the default groups must not leave an undo step, or a user could undo them.
    EXPECT_TRUE(undo->IsIdle());
    EXPECT_EQ(undo->GetStepCount(), 0);
}

TEST_F(ObjectTagTest, GroupNames)
{
    // A group without a manager. Until a name is set it shows a placeholder numbered one above the
    // 4 passed here.
    TObjectGroup group(nullptr, 4);
    // With red in the low byte, the initial 0xFFFF is red 255, green 255, blue 0.
    EXPECT_EQ(group.GetColor(), 0xFFFF);
    EXPECT_EQ(group.GetName(), QStringLiteral("(Tag 5)"));
    EXPECT_EQ(group.GetDisplayName(), QStringLiteral("(Tag 5)"));
    EXPECT_TRUE(group.SetName(QStringLiteral("Guests")));
    // The setters return whether anything changed, so setting the same value again gives false.
    EXPECT_FALSE(group.SetName(QStringLiteral("Guests")));
    EXPECT_EQ(group.GetName(), QStringLiteral("Guests"));
    EXPECT_EQ(group.GetDisplayName(), QStringLiteral("(Tag 5)"));
    EXPECT_TRUE(group.SetColor(0x123456));
    EXPECT_FALSE(group.SetColor(0x123456));
}

TEST_F(ObjectTagTest, GroupMembershipOfATag)
{
    IObjectTag* tag = manager->AddTag(a);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->IsEmpty());
    EXPECT_TRUE(tag->AddGroup(3));
    EXPECT_FALSE(tag->AddGroup(3));
    EXPECT_FALSE(tag->IsEmpty());
    EXPECT_TRUE(tag->HasGroup(3));
    EXPECT_TRUE(tag->RemoveGroup(3));
    EXPECT_FALSE(tag->RemoveGroup(3));
    EXPECT_TRUE(tag->IsEmpty());
    // Groups and description both count: text alone is enough to make a tag non-empty.
    tag->GetDescription()->SetText(QStringLiteral("note"));
    EXPECT_FALSE(tag->IsEmpty());

    // Group IDs are stored in 8 bits: wider ones are refused, not wrapped.
    EXPECT_FALSE(tag->AddGroup(256 + 3));
    EXPECT_FALSE(tag->HasGroup(256 + 3));
    EXPECT_FALSE(tag->AddGroup(0));
    // 256 + 3 is 0x103 with low byte 3, so a store that cut it to 8 bits would leave one entry
    // here. Zero is refused as well.
    EXPECT_EQ(tag->GetGroupIDs()->Size(), 0u);
    EXPECT_EQ(tag->GetManager(), manager.get());
}

TEST_F(ObjectTagTest, GroupColorsFollowTheManagersGroupOrder)
{
    IObjectTag* tag = manager->AddTag(a);
    tag->AddGroup(5);
    tag->AddGroup(2);
    TGroupColors colors;
    tag->GetGroupColors(colors);
    // The groups were added as 5, 2 but the colors come as 2, 5: 16765695 is 0xFFD2FF (Headphones)
    // and 8421631 is 0x8080FF (Technician).
    EXPECT_EQ(colors, (TGroupColors{16765695, 8421631}));

    // Colors are looked up in the manager's groups, so a tag without a manager yields none even
    // though it has a group.
    TObjectTag loose(nullptr, 1);
    loose.AddGroup(1);
    TGroupColors none;
    loose.GetGroupColors(none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(loose.GetManager(), nullptr);
}

TEST_F(ObjectTagTest, AddGetAndRemoveTags)
{
    IObjectTag* tagA = manager->AddTag(a);
    EXPECT_EQ(tagA->GetBlockObject()->GetID(), 1u);
    EXPECT_EQ(manager->GetTag(a), tagA);
    EXPECT_EQ(manager->GetTag(b), nullptr);
    EXPECT_EQ(undo->GetStepCount(), 1);
    EXPECT_EQ(static_cast<TUndoStep*>(undo->GetLastStep())->GetCaption(), QStringLiteral("Add"));

    const int steps = undo->GetStepCount();
    EXPECT_FALSE(manager->RemoveTag(b));
    // A failed removal must neither record a step nor leave one open.
    EXPECT_EQ(undo->GetStepCount(), steps);
    EXPECT_TRUE(undo->IsIdle());

    EXPECT_TRUE(manager->RemoveTag(a));
    EXPECT_EQ(manager->GetTag(a), nullptr);
    EXPECT_EQ(manager->GetTagVector().Size(), 0u);
}

TEST_F(ObjectTagTest, NewTagTakesTheNextIDAfterTheHighest)
{
    for (quint32 id : {1u, 2u, 7u}) {
        // Inserts straight into the vector, since AddTag would choose the IDs itself.
        IBlockObject* element = manager->GetTagVector().InsertNew(BO_END_POS);
        element->SetID(id, sidNormal);
    }
    IObjectTag* tag = manager->AddTag(a);
    // Highest plus one, 7 + 1 = 8; the gap at 3 is not filled.
    EXPECT_EQ(tag->GetBlockObject()->GetID(), 8u);
}

TEST_F(ObjectTagTest, TagIDsStayWithinSixteenBits)
{
    IBlockObject* element = manager->GetTagVector().InsertNew(BO_END_POS);
    element->SetID(0xFFFF, sidNormal);
    IObjectTag* tag = manager->AddTag(a);
    ASSERT_NE(tag, nullptr);
    // 0xFFFF + 1 would need a 17th bit, so numbering falls back to a free low ID, here 1.
    EXPECT_EQ(tag->GetBlockObject()->GetID(), 1u);
}

TEST_F(ObjectTagTest, TagsOfAGroup)
{
    manager->AddTag(a)->AddGroup(2);
    manager->AddTag(b)->AddGroup(3);
    manager->AddTag(c)->AddGroup(2);
    TObjectsList list;
    list.Add(TListObject(7, QStringLiteral("old")));
    // Matches are appended and the return value is the length of the whole list: the old entry
    // plus the tags of a and c make 3.
    EXPECT_EQ(manager->GetTagsOfGroup(2, &list), 3);
    EXPECT_EQ(list[1].GetObject<IBlockObject>(), manager->GetTag(a)->GetBlockObject());
    EXPECT_EQ(list[2].GetObject<IBlockObject>(), manager->GetTag(c)->GetBlockObject());
    EXPECT_EQ(manager->GetTagsOfGroup(4, &list), 3);
    // 258 has low byte 2, so the tags of a and c are appended a second time, 3 + 2 = 5.
    EXPECT_EQ(manager->GetTagsOfGroup(256 + 2, &list), 5); // compared by the low 8 bits
}

TEST_F(ObjectTagTest, TagOfADestroyedObjectStaysButFindsNoObject)
{
    IObjectTag* tag = manager->AddTag(b);
    tag->AddGroup(1);
    // Destroys b, so the pointer in the fixture must not be used after this line.
    a->Remove(b);
    EXPECT_EQ(tag->GetObject(), nullptr);
    // The path is emptied along with the object, yet the tag keeps group 1 and its place in the
    // vector.
    EXPECT_EQ(dynamic_cast<TUID*>(tag->GetUIDAuto()->GetUID())->Count(), 0u);
    EXPECT_FALSE(tag->IsEmpty());
    EXPECT_EQ(manager->GetTagVector().Size(), 1u);
    EXPECT_EQ(manager->GetTag(c), nullptr);
}

TEST_F(ObjectTagTest, CopyTagsToTheCorrespondingObjects)
{
    // Source subtree a (1,2) with b (5) and c (6); target subtree d (1,3)
    // holds only a counterpart of b.
    TNode* d = root->Add(3);
    TNode* dB = d->Add(5);
    IObjectTag* tagB = manager->AddTag(b);
    tagB->AddGroup(4);
    tagB->AddGroup(1);
    tagB->GetDescription()->SetText(QStringLiteral("not copied"));
    manager->AddTag(c)->AddGroup(2);

    // The result is 2 although only one tag is created: b maps from 1,2,5 to 1,3,5, while c would
    // need 1,3,6, which does not exist.
    EXPECT_EQ(manager->CopyTags(TUID(a, nullptr, 0), TUID(d, nullptr, 0)), 2);
    IObjectTag* copy = manager->GetTag(dB);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->HasGroup(4));
    EXPECT_TRUE(copy->HasGroup(1));
    EXPECT_TRUE(copy->GetDescription()->GetTextRef().isEmpty());
    // The tags of b and c plus the new one of dB.
    EXPECT_EQ(manager->GetTagVector().Size(), 3u);

    // Again: the targets are tagged already and get no second tag, and a
    // source tag whose path cannot move (the object at the source UID itself)
    // is not doubled either.
    EXPECT_EQ(manager->CopyTags(TUID(a, nullptr, 0), TUID(d, nullptr, 0)), 2);
    EXPECT_EQ(manager->CopyTags(TUID(b, nullptr, 0), TUID(c, nullptr, 0)), 1);
    EXPECT_EQ(manager->GetTagVector().Size(), 3u);
}

TEST_F(ObjectTagTest, UndoOfAddTagRemovesTheTag)
{
    manager->AddTag(a);
    ASSERT_EQ(manager->GetTagVector().Size(), 1u);
    undo->Undo();
    EXPECT_EQ(manager->GetTagVector().Size(), 0u);
    EXPECT_EQ(manager->GetTag(a), nullptr);
}

namespace {
// A tag manager in the 32-bit format without stream header and with 8-bit
// texts, written by hand: each block is ID, options, size (32 bits each, most
// significant byte first), then its content. The five default groups, and one
// tag (ID 1) of the object 1,2 with the description "Hi" and the groups 2, 5.
const char* const TagManagerBytes =
    "00000003 00000000 00000113"                                    // "TagManager", ID 3
    "  00000001 00000000 00000000"                                  //   "Values": none
    "  00000002 00000000 000000b5"                                  //   "&Groups", ID 2
    "    00000001 00000000 00000019"                                //     group 1
    "      00000001 00000000 0000000d 08 537065616b657273 0080ffff" //       Speakers, 255/255/128
    "    00000002 00000000 0000001b"                                //     group 2
    "      00000001 00000000 0000000f 0a 4865616470686f6e6573 00ffd2ff"
    "    00000003 00000000 00000013" //     group 3
    "      00000001 00000000 00000007 02 444a 008cc8ff"
    "    00000004 00000000 00000017" //     group 4
    "      00000001 00000000 0000000b 06 477565737473 00ffe793"
    "    00000005 00000000 0000001b" //     group 5
    "      00000001 00000000 0000000f 0a 546563686e696369616e 008080ff"
    "  00000003 00000000 0000003a"               //   "&Tags", ID 3
    "    00000001 00000000 0000002e"             //     tag 1
    "      00000001 00000000 00000004 0002 4869" //       "Values": Description (2-byte count)
    "      00000002 00000000 00000004 0001 0002" //       "&UID", ID 2: the path 1, 2
    "      00000002 00000000 00000002 02 05";    //       "&Groups", ID 2: group IDs
} // namespace

TEST_F(ObjectTagTest, StoredNestingMatchesTheHandMadeBytes)
{
    // The outermost block header carries the manager's own ID, which has to be 3 to match the
    // bytes.
    manager->SetID(3, sidNormal);
    IObjectTag* tag = manager->AddTag(a);
    tag->AddGroup(2);
    tag->AddGroup(5);
    tag->GetDescription()->SetText(QStringLiteral("Hi"));

    TQuorMemoryStream stream(256, nullptr);
    stream.open(QIODevice::ReadWrite);
    TBinaryFilter32 writer(&stream, bffNoStreamHeader, nullptr);
    EXPECT_EQ(writer.Write(u"TagManager", manager.get()), iosOk);
    // Sizes exclude a block's own 12-byte header but include those of its children. Tag 1 has
    // three children with 4, 4 and 2 bytes of content: 3 * 12 + 10 = 46 = 0x2e.
    EXPECT_EQ(stream.ToByteArray().toHex().toStdString(), Hex(TagManagerBytes).toHex().toStdString());

    // Reading replaces the groups and tags; the path waits for its resolution.
    TObjectTagManager loaded(nullptr, 0, nullptr);
    // A leftover group that reading has to drop; if it stayed, the size check below would see 6
    // groups.
    loaded.GetGroupVector().InsertNew(BO_END_POS)->SetID(9, sidNormal);
    TQuorMemoryStream input(256, nullptr);
    input.open(QIODevice::ReadWrite);
    input.write(Hex(TagManagerBytes));
    // Writing left the position at the end, so the reader would find nothing without this.
    input.seek(0);
    TBinaryFilter32 reader(&input, bffNoStreamHeader, nullptr);
    ASSERT_EQ(reader.Read(u"TagManager", &loaded), iosOk);
    EXPECT_EQ(loaded.GetID(), 3u);
    ASSERT_EQ(loaded.GetGroupVector().Size(), 5u);
    EXPECT_EQ(dynamic_cast<TObjectGroup*>(loaded.GetGroupVector().GetByIndex(3))->GetName(),
              QStringLiteral("Guests"));
    ASSERT_EQ(loaded.GetTagVector().Size(), 1u);
    auto* read = dynamic_cast<TObjectTag*>(loaded.GetTagVector().GetByIndex(0));
    EXPECT_EQ(read->GetDescription()->GetTextRef(), QStringLiteral("Hi"));
    EXPECT_TRUE(read->HasGroup(2));
    EXPECT_TRUE(read->HasGroup(5));
    EXPECT_EQ(read->GetObject(), nullptr);
    // Reading only stores the path 1,2. Update looks it up in the tree, and from then on the tag
    // can be found by its object.
    read->GetUIDAuto()->Update();
    EXPECT_EQ(read->GetObject(), a);
    EXPECT_EQ(loaded.GetTag(a), read);
}

TEST_F(ObjectTagTest, ValuesOnlyLeavesTheChildBlocksOut)
{
    manager->SetID(3, sidNormal);
    manager->AddTag(a)->AddGroup(1);
    TQuorMemoryStream stream(256, nullptr);
    stream.open(QIODevice::ReadWrite);
    TBinaryFilter32 writer(&stream, quint16(bffNoStreamHeader | bffValuesOnly), nullptr);
    EXPECT_EQ(writer.Write(u"TagManager", manager.get()), iosOk);
    // What remains is the manager's header and the empty "Values" block, whose bare header
    // accounts for the size 0x0c = 12. The group and the tag are not written.
    EXPECT_EQ(stream.ToByteArray().toHex().toStdString(),
              Hex("00000003 00000000 0000000c 00000001 00000000 00000000").toHex().toStdString());
}

TEST_F(ObjectTagTest, StoredPathFollowsRenumberedObjects)
{
    IObjectTag* tag = manager->AddTag(b); // path 1, 2, 5
    b->SetID(7, sidNormal);
    TQuorMemoryStream stream(256, nullptr);
    stream.open(QIODevice::ReadWrite);
    TBinaryFilter32 writer(&stream, bffNoStreamHeader, nullptr);
    // Casts across to the block object interface that the filter writes; the result would be null
    // if the reference did not implement it.
    IBlockObject* reference = dynamic_cast<IBlockObject*>(tag->GetUIDAuto());
    EXPECT_EQ(writer.Write(u"UID", reference), iosOk);
    // The last ID is the new 7, not the 5 in force when the tag was added. Three IDs of 2 bytes
    // each give the size 6.
    EXPECT_EQ(stream.ToByteArray().toHex().toStdString(),
              Hex("00000002 00000000 00000006 0001 0002 0007").toHex().toStdString());
}

TEST_F(ObjectTagTest, UndoOfRemoveTagBringsTheTagBackToItsObject)
{
    IObjectTag* tag = manager->AddTag(a);
    tag->AddGroup(3);
    ASSERT_TRUE(manager->RemoveTag(a));
    EXPECT_EQ(manager->GetTag(a), nullptr);
    undo->Undo();
    // Fetched again through the manager, because the pointer from AddTag belongs to the tag that
    // was removed.
    IObjectTag* restored = manager->GetTag(a);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->HasGroup(3));
    // The link to the object is back right after the undo, with no call to Update here.
    EXPECT_EQ(restored->GetObject(), a);
}
