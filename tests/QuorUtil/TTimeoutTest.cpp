/*
 * Checks TTimeout against a hand-driven tick counter, so no test has to wait. Each step sets g_now
 * and then asks for the time left, which may go negative once the limit has passed.
 */
#include "TTimeout.h"

#include <gtest/gtest.h>

namespace {
uint32_t g_now = 0;
uint32_t FakeTicks() { return g_now; }
} // namespace

TEST(TTimeout, CountsDownAndRestarts)
{
    g_now = 1000;
    TTimeout t(500, false, FakeTicks);
    EXPECT_EQ(t.Remaining(), 500);
    g_now = 1499;
    EXPECT_FALSE(t.IsExpired());
    g_now = 1500;
    EXPECT_TRUE(t.IsExpired());
    EXPECT_EQ(t.Remaining(), 0);
    t.Restart();
    EXPECT_EQ(t.Remaining(), 500);
    t.SetTimeout(100);
    EXPECT_EQ(t.GetTimeout(), 100);
    EXPECT_EQ(t.Remaining(), 100) << "changing the duration does not restart";
    g_now = 1700;
    // Restarted at 1500 with 100 ticks, so at 1700 it is 100 overdue.
    EXPECT_EQ(t.Remaining(), -100);
}

TEST(TTimeout, StartsExpiredNeverExpiresAndSurvivesWrap)
{
    g_now = 10;
    TTimeout expired(500, true, FakeTicks);
    EXPECT_TRUE(expired.IsExpired());
    EXPECT_EQ(expired.Remaining(), 0);

    TTimeout zero(0, true, FakeTicks);
    EXPECT_TRUE(zero.IsExpired());

    TTimeout never(TTimeout::kNever, false, FakeTicks);
    g_now = 0x7FFFFFF0;
    EXPECT_EQ(never.Remaining(), 0x7FFFFFFF);
    EXPECT_FALSE(never.IsExpired());

    // The 32-bit tick wraps between start and now.
    g_now = 0xFFFFFF00;
    TTimeout wrap(1000, false, FakeTicks);
    g_now = 0x00000100;
    // Unsigned subtraction bridges the wrap: 0x100 - 0xFFFFFF00 is 0x200, so 512 ticks have passed
    // and 488 remain.
    EXPECT_EQ(wrap.Remaining(), 1000 - 0x200);
    EXPECT_FALSE(wrap.IsExpired());
}
