/*
 * Checks the index a value gets among its own parent's values, and how values enter and leave
 * their registry by construction, copying and destruction. The registry is declared ahead of the
 * values, so it outlives them and they can still leave it.
 */
#include "RegisteredValue.h"
#include "QuorData.h"
#include "TestNode.h"

#include <gtest/gtest.h>

using namespace Bo_ns;
using Bo_ns_test::TestNode;

namespace {
struct Owner
{
    Owner(IBlockObject *parent, TRegisteredValues *registry) : first(parent, registry), second(parent, registry) {}
    THexNumRegistered<unsigned int> first;
    THexNumRegistered<unsigned int> second;
};
} // namespace

TEST(RegisteredValue, IndexCountsTheOwnersValuesInDeclarationOrder)
{
    InitQuorData();
    TRegisteredValues registry;
    TestNode a(nullptr), b(nullptr);
    Owner ownerA(&a, &registry);
    Owner ownerB(&b, &registry);
    EXPECT_EQ(ownerA.first.GetIndex(), 0);
    EXPECT_EQ(ownerA.second.GetIndex(), 1);
    EXPECT_EQ(ownerB.first.GetIndex(), 0);
    EXPECT_EQ(ownerB.second.GetIndex(), 1);
    // Both parents' values share the registry, 2 + 2, although the index starts at 0 for each
    // parent.
    EXPECT_EQ(registry.size(), 4u);
}

TEST(RegisteredValue, LeavesTheRegistryWhenDestroyedAndCopiesRegisterAgain)
{
    TRegisteredValues registry;
    {
        THexNumRegistered<unsigned int> value(5, nullptr, &registry);
        THexNumRegistered<unsigned int> copy(value);
        EXPECT_EQ(registry.size(), 2u);
        EXPECT_EQ(copy.GetValue(), 5u);
        EXPECT_EQ(copy.GetParent(), value.GetParent());
    }
    EXPECT_TRUE(registry.empty());
    THexNumRegistered<unsigned int> loose(nullptr, nullptr);
    // A value without a registry has no position.
    EXPECT_EQ(loose.GetIndex(), -1);
}
