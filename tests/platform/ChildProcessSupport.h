#pragma once
// Bounded waits of the tests that start programs: a condition that another
// thread or process brings about, and the exit of a program that became our
// child when the process that started it left it (we are its sub-reaper).
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace TestSupport {

template <typename F>
bool Eventually(F condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// The exit code, or -1 when it did not end normally within 15 s (it is killed then).
inline int ReapExit(pid_t pid)
{
    for (int i = 0; i < 1500; ++i) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    return -1;
}

} // namespace TestSupport
