#include "PollSpin.h"

#include <gtest/gtest.h>

#include <chrono>

using platform::PollSpin;

namespace {

constexpr std::int64_t Ns(std::chrono::nanoseconds d) { return d.count(); }

} // namespace

TEST(PollSpin, TheLoadIsLookedAtFirstAndThenOncePerPeriod)
{
    const std::int64_t period = Ns(PollSpin::kLoadLook);
    struct Case
    {
        const char* what;
        std::int64_t now;
        std::int64_t last;
        bool due;
    } const cases[] = {
        // Soon after boot and long after it: the clock's value must not keep the first look away.
        {"first look, early", 1000, PollSpin::kNeverLooked, true},
        {"first look, late", Ns(std::chrono::hours(24 * 400)), PollSpin::kNeverLooked, true},
        {"just looked", 5 * period, 5 * period, false},
        {"within the period", 5 * period + period / 2, 5 * period, false},
        {"after the period", 6 * period + 1, 5 * period, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PollSpin::loadLookDue(c.now, c.last), c.due);
    }
}
