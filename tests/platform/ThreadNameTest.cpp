/*
 * Sets thread names and compares the full name that ThreadName keeps with the short one the kernel
 * shows in the thread's comm file under /proc. The naming tests work on helper threads, so the
 * test runner's own name stays as it is.
 */
#include "StackWalker.h"
#include "ThreadName.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <thread>

using platform::StackWalker;
using platform::ThreadName;

namespace {

// Linux keeps a thread name in 16 bytes including the closing null, which leaves 15.
// WATCHDOG_VCLMAIN has 16 letters and loses its last one.
TEST(ThreadName, SystemFormKeepsFifteenBytesOnCharacterBoundaries)
{
    struct Case
    {
        const char *name;
        QString input;
        QByteArray expected;
    } cases[] = {
        {"short", QStringLiteral("WATCHDOG_CYCLE"), "WATCHDOG_CYCLE"},
        {"cut", QStringLiteral("WATCHDOG_VCLMAIN"), "WATCHDOG_VCLMAI"},
        // 14 ASCII bytes then a two-byte character: it does not fit and is left out whole.
        {"multi-byte", QStringLiteral("ABCDEFGHIJKLMN\u00C4"), "ABCDEFGHIJKLMN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThreadName::systemForm(c.input), c.expected);
    }
}

TEST(ThreadName, NamesTheCallingThreadAndKeepsTheFullName)
{
    std::thread t([] {
        ASSERT_TRUE(ThreadName::set(QStringLiteral("AESTVCL1-T(LoadProject)")));
        EXPECT_EQ(ThreadName::current(), QStringLiteral("AESTVCL1-T(LoadProject)"));
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(StackWalker::currentThreadId()));
        ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
        // The kernel's copy ends after 15 bytes, while current() above gives the whole text. The
        // file ends with a line feed, hence the trim.
        EXPECT_EQ(comm.readAll().trimmed(), QByteArray("AESTVCL1-T(Load"));
    });
    t.join();
}

TEST(ThreadName, NamesAnotherThreadById)
{
    std::atomic<pid_t> tid{0};
    std::atomic<bool> done{false};
    std::thread t([&] {
        tid = StackWalker::currentThreadId();
        // Keeps the thread alive until its comm file has been read; the entry vanishes with the
        // thread.
        while (!done)
            std::this_thread::yield();
    });
    while (tid == 0)
        std::this_thread::yield();
    EXPECT_TRUE(ThreadName::set(QStringLiteral("SHELLEXEC"), tid));
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid.load()));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    EXPECT_EQ(comm.readAll().trimmed(), QByteArray("SHELLEXEC"));
    done = true;
    t.join();
}

} // namespace
