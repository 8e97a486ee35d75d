/*
 * Checks two lookups on a slot that holds an object pointer: one finds the tree object behind it,
 * the other hands back the slot itself and nulls it once the object is deleted.
 */
#include "KRUtil.h"
#include "PropertyTestObject.h"
#include "QuorData.h"
#include "TreeObject.h"

#include <gtest/gtest.h>

using namespace proptest;

namespace {
class TreeNodeObject : public TBlockObject, public TTreeObject
{
public:
    TreeNodeObject() : TBlockObject(nullptr, 1) {}
    qint16 DoIOObject(TBlockFilter *) override { return 0; }
};
} // namespace

TEST(KRUtil, NodeDataOfADeletedObjectIsClearedInsteadOfDangling)
{
    InitQuorData();
    // Held raw, unlike plain, because the test deletes it midway while treeSlot still keeps the
    // old address.
    auto *treeObject = new TreeNodeObject;
    auto plain = std::make_unique<TTestObject>();
    IBlockObject *treeSlot = treeObject;
    IBlockObject *plainSlot = plain.get();

    EXPECT_EQ(GetNodeTreeObject(&treeSlot), static_cast<TTreeObject *>(treeObject));
    EXPECT_EQ(GetNodeTreeObject(&plainSlot), nullptr); // another class
    EXPECT_EQ(GetCheckedNodeData(&treeSlot), &treeSlot);
    EXPECT_EQ(treeSlot, static_cast<IBlockObject *>(treeObject));

    delete treeObject;
    EXPECT_EQ(GetNodeTreeObject(&treeSlot), nullptr);
    EXPECT_NE(treeSlot, nullptr); // not cleared by this one
    EXPECT_EQ(GetCheckedNodeData(&treeSlot), &treeSlot);
    EXPECT_EQ(treeSlot, nullptr);
    EXPECT_EQ(GetCheckedNodeData(&treeSlot), &treeSlot);

    // A null argument gives a non-null slot holding null, the same one on both calls, so the
    // result can still be dereferenced.
    IBlockObject **shared = GetCheckedNodeData(nullptr);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(*shared, nullptr);
    EXPECT_EQ(GetCheckedNodeData(nullptr), shared);
    EXPECT_EQ(GetNodeTreeObject(nullptr), nullptr);
}
