/*
 * Compares a registry of values with a plain model of what it should hold. The fixture keeps
 * values in a fixed array of slots and notes the parent and address of each, from which the tests
 * compute the expected order and index. Tests fill and empty slots, then compare walks, snapshots,
 * counts, indexes and the values of one parent with that model. Walks go by address whatever the
 * order of arrival, except for values that arrive while a walk is running.
 */
#include "RegisteredValues.h"
#include "QuorData.h"
#include "RegisteredValue.h"
#include "TestNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

using namespace Bo_ns;
using Bo_ns_test::TestNode;

namespace {
using TValue = THexNumRegistered<unsigned int>;

std::vector<IRegisteredValue *> Walk(const TRegisteredValues &registry)
{
    std::vector<IRegisteredValue *> seen;
    for (IRegisteredValue *value : registry)
        seen.push_back(value);
    return seen;
}

// Values in one array, so that their addresses ascend with their positions;
// each position may be empty or hold a value of one of three parents.
class RegisteredValues : public ::testing::Test
{
protected:
    // The pool gets this size at once and does not grow afterwards, since a reallocation would
    // move the values and change the addresses the tests rely on.
    static constexpr std::size_t Positions = 200;

    // The address is noted separately because it must remain known after the slot is emptied. At()
    // cannot give it then, as it dereferences the slot.
    void Make(std::size_t at, int parent)
    {
        pool[at].emplace(static_cast<IBlockObject *>(&parents[parent]), &registry);
        parentOf[at] = parent;
        addressOf[at] = &*pool[at];
    }

    IRegisteredValue *At(std::size_t at) { return &*pool[at]; }

    // Positions ascend with addresses, so collecting the filled slots from the front gives the
    // order the registry must show.
    std::vector<IRegisteredValue *> Expected()
    {
        std::vector<IRegisteredValue *> values;
        for (std::size_t at = 0; at < Positions; ++at)
            if (pool[at])
                values.push_back(At(at));
        return values;
    }

    // Counts the filled slots below this one that have the same parent. With parents 0, 1, 0 at
    // positions 0, 1, 2, position 2 has index 1. An emptied slot keeps its old entry in parentOf,
    // hence the test of the pool as well.
    int ExpectedIndex(std::size_t of)
    {
        int index = 0;
        for (std::size_t at = 0; at < of; ++at)
            index += pool[at] && parentOf[at] == parentOf[of] ? 1 : 0;
        return index;
    }

    // Members are initialised in declaration order, so InitQuorData runs here before the nodes and
    // the registry below are built. The comma expression merely gives the member a value.
    const bool ready = (InitQuorData(), true);
    TestNode parents[3] = {TestNode(nullptr), TestNode(nullptr), TestNode(nullptr)};
    // Stands before the pool so that it is destroyed after it: values still alive at the end of a
    // test leave a registry that exists.
    TRegisteredValues registry;
    std::vector<std::optional<TValue>> pool = std::vector<std::optional<TValue>>(Positions);
    std::vector<int> parentOf = std::vector<int>(Positions, -1);
    std::vector<IRegisteredValue *> addressOf = std::vector<IRegisteredValue *>(Positions, nullptr);
};
} // namespace

// Values come and go in a random order, in bursts without a walk and one at a
// time between walks; what users see always matches the values alive, by address.
TEST_F(RegisteredValues, WalkIndexCountAndSnapshotFollowAddressOrderWhateverOrderValuesComeAndGo)
{
    struct Case
    {
        unsigned seed;
        int burst; // changes between two looks
        int rounds;
    };
    // The bursts range from one change per look to 400, twice the number of positions, so that
    // many slots change more than once unseen.
    const Case cases[] = {{1, 1, 600}, {2, 7, 200}, {3, 150, 30}, {4, 400, 12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", burst " << c.burst);
        std::mt19937 random(c.seed);
        for (int round = 0; round < c.rounds; ++round) {
            for (int change = 0; change < c.burst; ++change) {
                const std::size_t at = random() % Positions;
                if (pool[at])
                    pool[at].reset();
                else
                    Make(at, int(random() % 3));
            }
            const std::vector<IRegisteredValue *> expected = Expected();
            ASSERT_EQ(registry.size(), expected.size());
            ASSERT_EQ(registry.empty(), expected.empty());
            ASSERT_EQ(Walk(registry), expected);
            ASSERT_EQ(registry.Snapshot(), expected);
            // Steps of 1 to 9 sample the positions. One that was never filled has a null address
            // here, which must count 0 too.
            for (std::size_t at = 0; at < Positions; at += 1 + random() % 9) {
                if (pool[at]) {
                    ASSERT_EQ(pool[at]->GetIndex(), ExpectedIndex(at)) << "position " << at;
                    ASSERT_EQ(registry.count(At(at)), 1u);
                } else {
                    // The address of a value that is gone: asked about, not touched.
                    ASSERT_EQ(registry.count(addressOf[at]), 0u) << "position " << at;
                }
            }
        }
        // The cases share one fixture, so the slots are emptied for the next seed.
        for (auto &value : pool)
            value.reset();
        EXPECT_TRUE(registry.empty());
        EXPECT_TRUE(Walk(registry).empty());
    }
}

TEST_F(RegisteredValues, ValuesLeavingDuringAWalkAreSkippedAndValuesComingAreVisitedOnceAfterTheOthers)
{
    for (std::size_t at : {4, 0, 5, 2, 1, 3})
        Make(at, 0);
    std::vector<IRegisteredValue *> seen;
    for (IRegisteredValue *value : registry) {
        seen.push_back(value);
        // The changes start in the middle of the walk, when positions 0 and 1 have been visited
        // and 2 to 5 are ahead.
        if (value == At(1)) {
            pool[0].reset(); // already visited
            pool[3].reset(); // still ahead
            // Position 9 comes before 7 on purpose: the running walk gives newcomers in order of
            // arrival, not by address.
            Make(9, 1);
            Make(7, 0);
            // Index and look-up hold while the walk runs.
            EXPECT_EQ(pool[7]->GetIndex(), 4);
            // Position 9 is the sole value of parent 1. Position 7 follows 1, 2, 4 and 5 of parent
            // 0, hence its index 4 above.
            EXPECT_EQ(pool[9]->GetIndex(), 0);
            EXPECT_EQ(registry.count(At(9)), 1u);
            EXPECT_EQ(registry.count(addressOf[3]), 0u);
            // A second walk inside the first finds the newcomer once and must not disturb the
            // outer one.
            EXPECT_EQ(std::count(registry.begin(), registry.end(), At(7)), 1);
        }
    }
    EXPECT_EQ(seen, (std::vector<IRegisteredValue *>{addressOf[0], At(1), At(2), At(4), At(5), At(9), At(7)}));
    // The next walk is in address order again.
    EXPECT_EQ(Walk(registry), (std::vector<IRegisteredValue *>{At(1), At(2), At(4), At(5), At(7), At(9)}));
    EXPECT_EQ(registry.size(), 6u);
}

TEST_F(RegisteredValues, AWalkStartsInAddressOrderWhicheverEndIsAskedFirst)
{
    for (std::size_t at : {3, 1, 2, 0})
        Make(at, 0);
    // The values arrived as 3, 1, 2, 0. The end is taken first and must still match a begin that
    // is asked for later.
    TRegisteredValues::const_iterator end = registry.end();
    TRegisteredValues::const_iterator begin = registry.begin();
    EXPECT_EQ(std::vector<IRegisteredValue *>(begin, end), (std::vector<IRegisteredValue *>{At(0), At(1), At(2), At(3)}));
    // C++ leaves open which argument is evaluated first, so a call like this one may ask for
    // either end first.
    EXPECT_EQ(*std::find(registry.begin(), registry.end(), At(2)), At(2));
}

TEST_F(RegisteredValues, UnregisteringOrRegisteringTwiceChangesTheRegistryOnce)
{
    Make(0, 0);
    Make(1, 0);
    // The value stays alive in its slot and merely leaves the registry, so it can still be asked
    // for its index and register again.
    pool[0]->Unregister();
    pool[0]->Unregister();
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_EQ(pool[0]->GetIndex(), -1);
    EXPECT_EQ(pool[1]->GetIndex(), 0);
    EXPECT_EQ(registry.count(At(0)), 0u);
    pool[0]->Register();
    pool[0]->Register();
    EXPECT_EQ(Walk(registry), (std::vector<IRegisteredValue *>{At(0), At(1)}));
    EXPECT_EQ(pool[1]->GetIndex(), 1);
    pool[0].reset();
    pool[1].reset();
    EXPECT_TRUE(registry.empty());
}

TEST_F(RegisteredValues, ValuesLeavingAfterAClearTakeNoNewcomerWithThem)
{
    Make(0, 0);
    Make(1, 0);
    Make(2, 0);
    registry.clear();
    EXPECT_TRUE(registry.empty());
    EXPECT_EQ(pool[0]->GetIndex(), -1);
    // The newcomers take the slots the forgotten values had.
    Make(5, 0);
    Make(4, 0);
    // These values were forgotten by the clear. Their destruction must not remove whatever now
    // occupies their former places.
    pool[0].reset();
    pool[1].reset();
    EXPECT_EQ(Walk(registry), (std::vector<IRegisteredValue *>{At(4), At(5)}));
    // A forgotten value that still lives may register again and is sorted in by address, before 4
    // and 5.
    pool[2]->Register();
    EXPECT_EQ(Walk(registry), (std::vector<IRegisteredValue *>{At(2), At(4), At(5)}));
    EXPECT_EQ(pool[5]->GetIndex(), 2);
}

TEST_F(RegisteredValues, ASnapshotKeepsTheValuesOfItsMomentInAddressOrder)
{
    for (std::size_t at : {6, 2, 4})
        Make(at, 0);
    const std::vector<IRegisteredValue *> snapshot = registry.Snapshot();
    pool[2].reset();
    Make(1, 0);
    // The vector still holds the address of the destroyed value. It is compared as a pointer and
    // not followed.
    EXPECT_EQ(snapshot, (std::vector<IRegisteredValue *>{addressOf[2], At(4), At(6)}));
    EXPECT_EQ(registry.Snapshot(), (std::vector<IRegisteredValue *>{At(1), At(4), At(6)}));
}

// An object's own values: whatever came, left or changed its parent since the last look, the
// values of each parent in address order, and none of a cleared registry.
TEST_F(RegisteredValues, TheValuesOfAParentFollowComingLeavingAndMovingValues)
{
    const auto of = [this](int parent) {
        std::vector<IRegisteredValue *> seen;
        for (IRegisteredValue *value : registry.ValuesOf(&parents[parent]))
            seen.push_back(value);
        return seen;
    };
    const auto expectedOf = [this](int parent) {
        std::vector<IRegisteredValue *> values;
        for (std::size_t at = 0; at < Positions; ++at)
            if (pool[at] && parentOf[at] == parent)
                values.push_back(At(at));
        return values;
    };
    struct Case
    {
        unsigned seed;
        int burst;
        int rounds;
    };
    const Case cases[] = {{11, 1, 300}, {12, 9, 100}, {13, 120, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", burst " << c.burst);
        std::mt19937 random(c.seed);
        for (int round = 0; round < c.rounds; ++round) {
            for (int change = 0; change < c.burst; ++change) {
                const std::size_t at = random() % Positions;
                const int parent = int(random() % 3);
                if (!pool[at]) {
                    Make(at, parent);
                } else if (random() % 2) {
                    pool[at].reset();
                } else {
                    // The value keeps its address but changes lists. parentOf must follow, or the
                    // model would look for it under the old parent. The parent drawn may also be
                    // the current one.
                    pool[at]->SetParent(&parents[parent]);
                    parentOf[at] = parent;
                }
            }
            for (int parent = 0; parent < 3; ++parent)
                ASSERT_EQ(of(parent), expectedOf(parent)) << "parent " << parent;
        }
        for (auto &value : pool)
            value.reset();
        for (int parent = 0; parent < 3; ++parent)
            EXPECT_TRUE(of(parent).empty());
    }
    // A parent without values, and the values of a cleared registry, are none.
    Make(3, 1);
    Make(1, 1);
    EXPECT_TRUE(of(0).empty());
    EXPECT_EQ(of(1), (std::vector<IRegisteredValue *>{At(1), At(3)}));
    registry.clear();
    EXPECT_TRUE(of(1).empty());
    // A new parent does not bring a forgotten value back. After Register it appears under the
    // parent it has by then.
    pool[3]->SetParent(&parents[2]);
    EXPECT_TRUE(of(2).empty());
    pool[3]->Register();
    EXPECT_EQ(of(2), (std::vector<IRegisteredValue *>{At(3)}));
}
