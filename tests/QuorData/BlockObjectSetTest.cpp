#include "BlockObjectSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using Bo_ns::IBlockObject;
using Bo_ns::TBlockObjectSet;

namespace {

// The set only stores and compares the pointers: distinct addresses stand in for children.
std::vector<IBlockObject *> FakeChildren(int count)
{
    static std::vector<char> storage(4096 * 8);
    std::vector<IBlockObject *> children;
    for (int i = 0; i < count; ++i)
        children.push_back(reinterpret_cast<IBlockObject *>(storage.data() + 8 * i));
    return children;
}

std::vector<IBlockObject *> Walk(const TBlockObjectSet &set)
{
    return std::vector<IBlockObject *>(set.begin(), set.end());
}

// Random inserts and erases, checked against a list in arrival order after every step: the
// walk order, size and membership across the scan-to-index switch, trailing trims and compaction.
TEST(BlockObjectSet, FollowsAnArrivalOrderListThroughRandomChanges)
{
    for (const int range : {8, 40, 3000}) {
        SCOPED_TRACE(range);
        const std::vector<IBlockObject *> children = FakeChildren(range);
        TBlockObjectSet set;
        std::vector<IBlockObject *> reference;
        std::mt19937 random{unsigned(range)};
        for (int step = 0; step < 20000; ++step) {
            IBlockObject *child = children[random() % unsigned(range)];
            const auto at = std::find(reference.begin(), reference.end(), child);
            if (random() % 2) {
                // A child known to be new may enter without the look-up.
                if (at == reference.end() && random() % 2)
                    set.insertNew(child);
                else
                    ASSERT_EQ(set.insert(child), at == reference.end()) << step;
                if (at == reference.end())
                    reference.push_back(child);
            } else {
                ASSERT_EQ(set.erase(child), at == reference.end() ? 0u : 1u) << step;
                if (at != reference.end())
                    reference.erase(at);
            }
            ASSERT_EQ(set.size(), reference.size()) << step;
            ASSERT_EQ(set.count(child), std::size_t(std::count(reference.begin(), reference.end(), child))) << step;
            if (step % 101 == 0) {
                ASSERT_EQ(Walk(set), reference) << step;
            }
        }
        EXPECT_EQ(Walk(set), reference);
    }
}

TEST(BlockObjectSet, RefusesNullAndDuplicatesAndEmptiesCompletely)
{
    const std::vector<IBlockObject *> children = FakeChildren(100);
    TBlockObjectSet set;
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_EQ(set.erase(nullptr), 0u);
    for (IBlockObject *child : children)
        EXPECT_TRUE(set.insert(child));
    EXPECT_FALSE(set.insert(children[50]));
    EXPECT_EQ(set.size(), 100u);
    // Removed from the front, the order a vector deletes its elements in.
    for (IBlockObject *child : children)
        EXPECT_EQ(set.erase(child), 1u);
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.begin(), set.end());
    EXPECT_EQ(set.count(children[0]), 0u);
}

// A child's hook may add or remove siblings while the parent walks its children: the walk
// neither reads past the slots nor misses a child that stays or one added meanwhile.
TEST(BlockObjectSet, WalkSurvivesChildrenComingAndGoing)
{
    const std::vector<IBlockObject *> children = FakeChildren(200);
    TBlockObjectSet set;
    for (int i = 0; i < 100; ++i)
        set.insert(children[i]);
    std::vector<IBlockObject *> seen;
    int added = 100;
    for (auto it = set.begin(); it != set.end(); ++it) {
        IBlockObject *child = *it;
        seen.push_back(child);
        const int index = int(std::find(children.begin(), children.end(), child) - children.begin());
        set.erase(child); // the current one goes
        if (index + 1 < 100 && index % 2 == 0)
            set.erase(children[index + 1]); // and a later sibling
        if (added < 200 && index % 3 == 0)
            set.insert(children[added++]); // and a new one comes
    }
    std::vector<IBlockObject *> expected;
    for (int i = 0; i < 100; i += 2)
        expected.push_back(children[i]);
    for (int i = 100; i < added; ++i)
        expected.push_back(children[i]);
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(set.empty());
}

// A vector read and cleared again: children appended without a look-up, then
// taken from the end; a look-up in between finds the children appended before
// it and after it, and a child taken from the middle leaves the rest findable.
TEST(BlockObjectSet, AppendedChildrenAreFoundAndTakenFromEitherEnd)
{
    const std::vector<IBlockObject *> children = FakeChildren(3000);
    TBlockObjectSet set;
    for (int i = 0; i < 2000; ++i)
        set.insertNew(children[i]);
    EXPECT_EQ(set.count(children[1999]), 1u);
    EXPECT_EQ(set.erase(children[1000]), 1u);
    for (int i = 2000; i < 3000; ++i)
        set.insertNew(children[i]);
    EXPECT_FALSE(set.insert(children[2500]));
    EXPECT_FALSE(set.insert(children[5]));
    EXPECT_EQ(set.count(children[1000]), 0u);
    for (int i = 2999; i >= 1500; --i)
        EXPECT_EQ(set.erase(children[i]), 1u) << i;
    EXPECT_EQ(set.size(), 1499u);
    EXPECT_TRUE(set.insert(children[2999]));
    for (int i = 0; i < 1500; ++i)
        EXPECT_EQ(set.count(children[i]), i == 1000 ? 0u : 1u) << i;
    std::vector<IBlockObject *> expected(children.begin(), children.begin() + 1500);
    expected.erase(expected.begin() + 1000);
    expected.push_back(children[2999]);
    EXPECT_EQ(Walk(set), expected);
}

// A destructor's walk takes children from the front: each goes, the walk starts at the
// next, and children added meanwhile and a front child found again behave as ever.
TEST(BlockObjectSet, ChildrenTakenFromTheFrontLeaveAWalkOfTheRest)
{
    const std::vector<IBlockObject *> children = FakeChildren(3000);
    TBlockObjectSet set;
    for (int i = 0; i < 2000; ++i)
        set.insertNew(children[i]);
    ASSERT_EQ(set.erase(children[1500]), 1u); // from the middle: builds the look-up
    std::vector<IBlockObject *> expected(children.begin(), children.begin() + 2000);
    expected.erase(expected.begin() + 1500);
    for (int i = 0; i < 1200; ++i) {
        ASSERT_EQ(set.erase(children[i]), 1u) << i;
        ASSERT_EQ(set.erase(children[i]), 0u) << i;
        if (i % 100 == 0) {
            set.insertNew(children[2000 + i / 100]);
            expected.push_back(children[2000 + i / 100]);
        }
    }
    expected.erase(expected.begin(), expected.begin() + 1200);
    EXPECT_EQ(set.size(), expected.size());
    EXPECT_EQ(Walk(set), expected);
    EXPECT_EQ(*set.begin(), children[1200]);
    EXPECT_TRUE(set.insert(children[0]));
    EXPECT_FALSE(set.insert(children[1200]));
    expected.push_back(children[0]);
    EXPECT_EQ(Walk(set), expected);
    for (IBlockObject *child : expected)
        ASSERT_EQ(set.erase(child), 1u);
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.begin(), set.end());
}

TEST(BlockObjectSet, CopiesKeepTheOrderAndStayApart)
{
    const std::vector<IBlockObject *> children = FakeChildren(50);
    TBlockObjectSet set;
    for (IBlockObject *child : children)
        set.insert(child);
    for (int i = 0; i < 50; i += 3)
        set.erase(children[i]);
    TBlockObjectSet copy(set);
    EXPECT_EQ(Walk(copy), Walk(set));
    copy.erase(children[1]);
    EXPECT_EQ(set.count(children[1]), 1u);
    TBlockObjectSet assigned;
    assigned.insert(children[0]);
    assigned = set;
    EXPECT_EQ(Walk(assigned), Walk(set));
    EXPECT_EQ(assigned.count(children[0]), 0u);
}

} // namespace
