#include "Debugger.h"

#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What the calls in `fn` write to standard error.
template <typename Fn> std::string StandardErrorOf(Fn fn)
{
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK) != 0)
        return "<no pipe>";
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    fn();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, size_t(n));
    ::close(fds[0]);
    return out;
}

} // namespace

TEST(DebugOutput, ReachesStandardErrorOnlyWhenAskedOrTraced)
{
    ASSERT_FALSE(platform::DebuggerAttached()) << "run without a debugger";
    const bool before = platform::DebugOutputShown();
    platform::ShowDebugOutput(false);
    EXPECT_EQ(StandardErrorOf([] { platform::DebugOutput(QStringLiteral("Plugin X0 PARAM0 = 00000000")); }),
              "");
    platform::ShowDebugOutput(true);
    EXPECT_TRUE(platform::DebugOutputShown());
    EXPECT_EQ(StandardErrorOf([] { platform::DebugOutput(QStringLiteral("Quor BO-Assert – ü")); }),
              "Quor BO-Assert – ü\n");
    platform::ShowDebugOutput(before);
}
