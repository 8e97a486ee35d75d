/*
 * Exercises a bare TQuorAppServiceBase without an application object: first its set of interface
 * ids, then its state bits and its base Init, Exit and GetService. Each test builds its own
 * service, and the expectations in it build on one another, so their order matters.
 */
#include "TQuorAppServiceBase.h"

#include <gtest/gtest.h>

using namespace Quorapp;

namespace {
const Bo_ns::TQuorClassID kFirst{0x11111111, 0x1111, 0x1111, 1, 1, 1, 1, 1, 1, 1, 1};
const Bo_ns::TQuorClassID kSecond{0x22222222, 0x2222, 0x2222, 2, 2, 2, 2, 2, 2, 2, 2};
} // namespace

TEST(AppService, InterfaceIdsAreASet)
{
    TQuorAppServiceBase service;
    EXPECT_FALSE(service.SupportsInterface(kFirst));
    EXPECT_TRUE(service.AddInterfaceID(kFirst));
    EXPECT_FALSE(service.AddInterfaceID(kFirst));
    EXPECT_TRUE(service.AddInterfaceID(kSecond));
    EXPECT_TRUE(service.SupportsInterface(kFirst));
    EXPECT_TRUE(service.RemoveInterfaceID(kFirst));
    EXPECT_FALSE(service.RemoveInterfaceID(kFirst));
    EXPECT_FALSE(service.SupportsInterface(kFirst));
    EXPECT_TRUE(service.SupportsInterface(kSecond));
}

TEST(AppService, StateBitsAndTheBaseStartThatNeverSucceeds)
{
    TQuorAppServiceBase service;
    EXPECT_EQ(service.GetState(), 0u);
    // Sets two bits in one call; the 0x9 that follows is the on-demand bit 0x1 plus 0x8, and
    // clearing one must leave the other.
    service.SetState(kServiceOnDemand | 0x8, true);
    EXPECT_EQ(service.GetState(), 0x9u);
    service.SetState(kServiceOnDemand, false);
    EXPECT_EQ(service.GetState(), 0x8u);
    service.SetState(0x8, false);
    EXPECT_EQ(service.GetState(), 0u);
    EXPECT_FALSE(service.Init(nullptr, kFirst));
    EXPECT_FALSE(service.Exit(nullptr, kFirst));
    EXPECT_EQ(service.GetService(), &service);
}
