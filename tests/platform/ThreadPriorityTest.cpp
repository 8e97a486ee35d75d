/*
 * Checks the table from priority levels to nice values, then that lowering one thread leaves the
 * main thread's nice value and mode alone.
 */
#include "ThreadPriority.h"

#include <gtest/gtest.h>

#include <thread>

using platform::ThreadPriority;

namespace {

TEST(ThreadPriority, LevelsMapOntoNiceValues)
{
    struct Case
    {
        // Levels outside -15 to 15 are held at the ends: -40 gives 19 like -15, and 40 gives -20
        // like 15.
        int level, nice;
    } cases[] = {{-15, 19}, {-2, 3}, {-1, 1}, {0, 0}, {1, -1}, {2, -3}, {15, -20}, {-40, 19}, {40, -20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(ThreadPriority::niceForLevel(c.level), c.nice);
    }
}

TEST(ThreadPriority, AppliesToTheCallingThreadOnly)
{
    const int mainNice = ThreadPriority::currentNice();
    // Starts as true, so the check for false proves that the thread stored its answer.
    bool background = false, backAfterLevel = true;
    int lowered = 0;
    // Runs on a thread of its own because an unprivileged thread may be unable to raise its
    // priority again.
    std::thread([&] {
        ASSERT_TRUE(ThreadPriority::setCurrentBackground());
        background = ThreadPriority::currentIsBackground();
        // Lowering is always allowed; it also leaves the background mode.
        ASSERT_TRUE(ThreadPriority::setCurrentLevel(-15));
        backAfterLevel = ThreadPriority::currentIsBackground();
        lowered = ThreadPriority::currentNice();
    }).join();
    EXPECT_TRUE(background);
    EXPECT_FALSE(backAfterLevel);
    EXPECT_EQ(lowered, 19);
    EXPECT_EQ(ThreadPriority::currentNice(), mainNice);
    EXPECT_FALSE(ThreadPriority::currentIsBackground());
}

} // namespace
