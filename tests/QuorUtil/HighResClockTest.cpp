/*
 * Drives the high-resolution clock with a tick and a calendar set by hand. Time is expected to
 * advance with the tick from the last calendar reading, and a new date or a tick that runs
 * backwards takes a new reading. The steps of the last test build on each other, so their order
 * matters.
 */
#include "THighResTime.h"

#include <gtest/gtest.h>

namespace {

struct FakeClock
{
    uint32_t tick = 0;
    QDateTime now;
};

class HighResClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        THighResTime::SetClockSource([this] { return clock.tick; }, [this] { return clock.now; });
    }
    // The installed functions refer to this fixture and must go before it is destroyed.
    void TearDown() override { THighResTime::SetClockSource({}, {}); }
    FakeClock clock;
};

} // namespace

TEST_F(HighResClock, TextOfClockValues)
{
    EXPECT_EQ(THighResTime::TimeToText(0), QStringLiteral("1899-12-30 00:00:00.000"));
    const qint64 day = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 31));
    const qint64 ms = day * 86400000 + ((8 * 60 + 5) * 60 + 9) * 1000 + 42;
    EXPECT_EQ(THighResTime::TimeToText(ms), QStringLiteral("2024-01-31 08:05:09.042"));
}

TEST_F(HighResClock, FollowsTheTickAndResynchronisesAtMidnightAndOnWrap)
{
    const qint64 day = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 31));
    clock.tick = 1000000;
    clock.now = QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59, 500));
    EXPECT_EQ(THighResTime::NowText(), QStringLiteral("2024-01-31 23:59:59.500"));

    // The tick runs on while the calendar is not asked again within the day.
    clock.tick += 250;
    clock.now = QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59, 900)); // the calendar drifted
    // 23:59:59.500 plus 250 ticks gives .750, not the calendar's .900.
    EXPECT_EQ(THighResTime::GetTimeMs(), day * 86400000 + 86399750);

    // A new date resynchronises with the calendar.
    clock.tick += 1000;
    clock.now = QDateTime(QDate(2024, 2, 1), QTime(0, 0, 0, 700));
    // The tick alone would give .750; the calendar's .700 wins.
    EXPECT_EQ(THighResTime::NowText(), QStringLiteral("2024-02-01 00:00:00.700"));

    // A wrapped tick resynchronises as well.
    clock.tick = 5;
    clock.now = QDateTime(QDate(2024, 2, 1), QTime(12, 0, 0, 0));
    EXPECT_EQ(THighResTime::NowText(), QStringLiteral("2024-02-01 12:00:00.000"));
    clock.tick = 1005;
    // 1005 - 5 = 1000 ms after the new reading.
    EXPECT_EQ(THighResTime::NowText(), QStringLiteral("2024-02-01 12:00:01.000"));
}
