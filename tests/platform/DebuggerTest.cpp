/*
 * Checks when debug output reaches standard error: after it was switched on, or while the process
 * is being traced. The first test captures the stream through a pipe and flips the switch both
 * ways. The second forks a child that asks to be traced and reports what it saw through its exit
 * code. Both expect the test process itself to run without a debugger.
 */
#include "Debugger.h"

#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the calls in `fn` write to standard error.
template <typename Fn> std::string StandardErrorOf(Fn fn)
{
    int fds[2];
    // Non-blocking, so that reading the emptied pipe ends the loop below instead of waiting.
    // Nothing is read until fn returns, so its output must fit into the pipe.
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
    EXPECT_FALSE(platform::DebugOutputWanted());
    EXPECT_EQ(StandardErrorOf([] { platform::DebugOutput(QStringLiteral("Plugin X0 PARAM0 = 00000000")); }),
              "");
    platform::ShowDebugOutput(true);
    EXPECT_TRUE(platform::DebugOutputShown());
    EXPECT_TRUE(platform::DebugOutputWanted());
    // The text arrives as UTF-8 with a line end added.
    EXPECT_EQ(StandardErrorOf([] { platform::DebugOutput(QStringLiteral("Quor BO-Assert – ü")); }),
              "Quor BO-Assert – ü\n");
    platform::ShowDebugOutput(before);
}

// A process that is traced writes its debugger output even when nobody asked for it: the
// status file's tracer line decides, read afresh on each call.
TEST(DebugOutput, ATracedChildSeesItsTracer)
{
    // Holds the child back until the parent has made its own check.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        const bool before = platform::DebuggerAttached();
        // Makes the parent the tracer. Exit code 2 means that the system refused, which skips the
        // test rather than failing it.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(2);
        const bool after = platform::DebuggerAttached() && platform::DebugOutputWanted();
        ::_exit(!before && after ? 0 : 1);
    }
    EXPECT_FALSE(platform::DebuggerAttached());
    (void)!::write(ready[1], "x", 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "tracing is not allowed here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
