#include "PollSpin.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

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

// Whether it looks or not (that depends on the machine's load), a read while looking hands over
// exactly what has come, reports the end of the stream as such, and leaves in the socket what it
// did not hand over: what the caller reads next is never lost nor doubled.
TEST(PollSpin, AReadWhileLookingLosesNothingAndTellsTheEnd)
{
    struct Case
    {
        const char* what;
        std::string sent;
        bool closed;
        std::chrono::microseconds spin;
    } const cases[] = {
        {"nothing came", "", false, PollSpin::kTurn},
        {"bytes waiting", "abc", false, PollSpin::kTurn},
        {"bytes waiting, no look", "abc", false, std::chrono::microseconds(0)},
        {"bytes and the end", "xyz", true, PollSpin::kTurn},
        {"the end only", "", true, PollSpin::kTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        if (!c.sent.empty()) {
            ASSERT_EQ(::send(fds[1], c.sent.data(), c.sent.size(), MSG_NOSIGNAL), ssize_t(c.sent.size()));
        }
        if (c.closed)
            ::close(fds[1]);
        char buffer[16];
        errno = 0;
        const ssize_t n = PollSpin::receive(fds[0], buffer, sizeof buffer, c.spin);
        std::string got;
        if (n > 0) {
            got.assign(buffer, std::size_t(n));
        } else if (n < 0) {
            EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << errno;
        }
        // What was not handed over is still there, then the end (or nothing more).
        ssize_t more;
        while ((more = ::recv(fds[0], buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            got.append(buffer, std::size_t(more));
        EXPECT_EQ(got, c.sent);
        if (c.closed) {
            EXPECT_EQ(more, 0);
            if (n == 0) {
                EXPECT_TRUE(c.sent.empty()); // the end is never reported before the bytes
            }
        } else {
            EXPECT_NE(n, 0); // an open stream is never taken for its end
            EXPECT_EQ(more, -1);
        }
        ::close(fds[0]);
        if (!c.closed)
            ::close(fds[1]);
    }
}
