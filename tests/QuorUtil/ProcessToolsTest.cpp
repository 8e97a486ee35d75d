#include "MsgTarget.h"
#include "ProcessTools.h"
#include "TQuorShellExecute.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A copy of the system's sleep under a name no other process has.
QString uniqueSleeper(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile::copy(QStringLiteral("/bin/sleep"), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

bool processAlive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

} // namespace

TEST(TQuorProcessInfo, CountsRunningInstancesByFileName)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("quorSleeper%1").arg(QCoreApplication::applicationPid());
    const QString program = uniqueSleeper(dir, name);
    QProcess a, b;
    a.start(program, {"30"});
    b.start(program, {"30"});
    ASSERT_TRUE(a.waitForStarted());
    ASSERT_TRUE(b.waitForStarted());

    QList<TQuorProcessEntry> found;
    EXPECT_EQ(TQuorProcessInfo::CountRunningInstances(name.toUpper(), &found, false), 2);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).path, program);
    QList<qint64> ids{found.at(0).processId, found.at(1).processId};
    std::sort(ids.begin(), ids.end());
    QList<qint64> expected{a.processId(), b.processId()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);

    // A part of the name that only this test's programs have (other test runs may sleep too).
    const QString part = name.mid(4).toLower();
    EXPECT_EQ(TQuorProcessInfo::CountRunningInstances(part, nullptr, false), 0);
    EXPECT_EQ(TQuorProcessInfo::CountRunningInstances(part, nullptr, true), 2);
    a.kill();
    b.kill();
    a.waitForFinished();
    b.waitForFinished();
    EXPECT_EQ(TQuorProcessInfo::CountRunningInstances(name, nullptr, false), 0);
}

TEST(TQuorProcessInfo, CountsProcessesThatMapAFileOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("module.bin");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(8192, 'm'));
    f.flush();
    EXPECT_EQ(TQuorProcessInfo::CountModuleLoaded(path, nullptr), 0);
    uchar *first = f.map(0, 4096);
    uchar *second = f.map(4096, 4096);
    ASSERT_TRUE(first && second);
    QStringList programs;
    EXPECT_EQ(TQuorProcessInfo::CountModuleLoaded(path, &programs), 1);
    EXPECT_EQ(programs, QStringList{QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName()});
    EXPECT_EQ(TQuorProcessInfo::CountModuleLoaded(dir.filePath("missing.bin"), &programs), 0);
}

TEST(PostMessageOrDump, AFailedPostIsReportedNotFatal)
{
    // Without an application object nothing can be delivered.
    platform::MsgTarget target;
    EXPECT_FALSE(PostMessageOrDump(&target, 1025, 1, 2, u"Test"));
    EXPECT_FALSE(PostMessageOrDump(nullptr, 1025, 1, 2, nullptr));
}

TEST(IsEnvironmentVariableSet, EmptyValuesCount)
{
    qputenv("QUOR_TEST_EMPTY_VAR", "");
    EXPECT_TRUE(IsEnvironmentVariableSet("QUOR_TEST_EMPTY_VAR"));
    qunsetenv("QUOR_TEST_EMPTY_VAR");
    EXPECT_FALSE(IsEnvironmentVariableSet("QUOR_TEST_EMPTY_VAR"));
    EXPECT_FALSE(IsEnvironmentVariableSet(nullptr));
}

TEST(TQuorShellExecute, WaitsForTheProgramAndReadsItsExitCode)
{
    TQuorShellExecute call(nullptr, QStringLiteral("open"), QStringLiteral("/bin/sh"),
                           QStringLiteral("-c \"exit 7\""));
    call.UseShellExecuteEx = true;
    call.TimeoutMs = 30000;
    EXPECT_TRUE(call.Call());
    EXPECT_EQ(call.ExitCode.load(), 7u);
    EXPECT_GE(call.ExecutionTime, 0);
}

TEST(TQuorShellExecute, ArgumentsAreNeverInterpretedByAShell)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("marker");
    // The text after "echo" would create the marker if a shell ran it.
    TQuorShellExecute call(nullptr, QString(), QStringLiteral("/bin/echo"),
                           QStringLiteral("hello; touch ") + marker);
    call.UseShellExecuteEx = true;
    call.TimeoutMs = 30000;
    EXPECT_TRUE(call.Call());
    EXPECT_EQ(call.ExitCode.load(), 0u);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(TQuorShellExecute, UnstartableFilesFailAtOnce)
{
    QTemporaryDir dir;
    const QString document = dir.filePath("doc.txt");
    QFile(document).open(QIODevice::WriteOnly);
    struct Case
    {
        const char *verb;
        QString file;
        bool extended;
    } cases[] = {
        {"open", document, false},
        {"open", dir.filePath("missing"), false},
        {"open", document, true},
        {"print", QStringLiteral("/bin/true"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + c.verb);
        TQuorShellExecute call(nullptr, QString::fromLatin1(c.verb), c.file, QString());
        call.UseShellExecuteEx = c.extended;
        call.TimeoutMs = 60000;
        EXPECT_FALSE(call.Call());
        EXPECT_LT(call.ExecutionTime, 30000);
    }
}

// The wait ends at the time-out, and so does the object's life, while the program runs on; it
// is reaped once it ends, so no finished child is left behind.
TEST(TQuorShellExecute, ATimedOutProgramRunsOn)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("quorSlow%1").arg(QCoreApplication::applicationPid());
    const QString program = uniqueSleeper(dir, name);
    {
        TQuorShellExecute call(nullptr, QStringLiteral("open"), program, QStringLiteral("60"));
        call.UseShellExecuteEx = true;
        call.TimeoutMs = 200;
        EXPECT_FALSE(call.Call());
        EXPECT_GE(call.ExecutionTime, 200);
        EXPECT_LT(call.ExecutionTime, 30000);
    }
    QList<TQuorProcessEntry> found;
    ASSERT_EQ(TQuorProcessInfo::CountRunningInstances(name, &found, false), 1);
    const qint64 pid = found.at(0).processId;
    ::kill(pid_t(pid), SIGKILL);
    // Gone from the process table, not a zombie waiting for a parent's wait.
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = !QFile::exists(QStringLiteral("/proc/%1").arg(pid));
        if (!gone)
            ::usleep(10000);
    }
    EXPECT_TRUE(gone);
}

// -1 asks for no limit, not for the default second: the call ends with the program, not before.
TEST(TQuorShellExecute, NoTimeOutWaitsForTheProgramsEnd)
{
    TQuorShellExecute call(nullptr, QStringLiteral("open"), QStringLiteral("/bin/sh"),
                           QStringLiteral("-c \"sleep 1.3; exit 3\""));
    call.UseShellExecuteEx = true;
    call.TimeoutMs = -1;
    EXPECT_TRUE(call.Call());
    EXPECT_EQ(call.ExitCode.load(), 3u);
    EXPECT_GE(call.ExecutionTime, 1300);
}

TEST(TQuorShellExecute, WithoutWaitingTheProcessIsHandedOver)
{
    TQuorShellExecute call(nullptr, QStringLiteral("open"), QStringLiteral("/bin/sleep"), QStringLiteral("30"));
    call.UseShellExecuteEx = true;
    call.WaitForProcess = false;
    call.TimeoutMs = 30000;
    EXPECT_TRUE(call.Call());
    const qint64 pid = call.ProcessId.load();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(processAlive(pid));
    ::kill(pid_t(pid), SIGKILL);
}

TEST(TQuorProcessInfo, CloseAsksFirstAndEndsByForceOnlyWhenAllowed)
{
    struct Case
    {
        const char *name;
        bool refusesRequest, mayTerminate, closed;
    } cases[] = {
        {"ends on request", false, false, true},
        {"refuses, may not be ended", true, false, false},
        {"refuses, ended by force", true, true, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        QProcess child;
        child.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), c.refusesRequest ? QStringLiteral("trap '' TERM; echo ready; sleep 30")
                                                            : QStringLiteral("echo ready; exec sleep 30")});
        ASSERT_TRUE(child.waitForStarted(10000));
        ASSERT_TRUE(child.waitForReadyRead(10000)); // the trap is set
        const qint64 pid = child.processId();
        EXPECT_EQ(TQuorProcessInfo::Close(pid, 300, c.mayTerminate), c.closed);
        if (!c.closed)
        {
            EXPECT_TRUE(processAlive(pid));
            child.kill();
        }
        child.waitForFinished(10000);
    }
    EXPECT_FALSE(TQuorProcessInfo::Close(0, 100, true));
}

TEST(TQuorProcessInfo, WaitCountRunningInstancesEndsWhenFewEnoughRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sleeper = uniqueSleeper(dir, QStringLiteral("kwaitsleeper"));
    QProcess shortOne;
    QProcess longOne;
    shortOne.start(sleeper, {QStringLiteral("0.3")});
    longOne.start(sleeper, {QStringLiteral("30")});
    ASSERT_TRUE(shortOne.waitForStarted(10000));
    ASSERT_TRUE(longOne.waitForStarted(10000));
    // Nothing to wait for: the count at once.
    EXPECT_EQ(TQuorProcessInfo::WaitCountRunningInstances(QStringLiteral("kwaitsleeper"), 2, 0, false), 2);
    // The short one ends (and is reaped by the pumped events): one is left.
    EXPECT_EQ(TQuorProcessInfo::WaitCountRunningInstances(QStringLiteral("kwaitsleeper"), 1, 10000, true), 1);
    longOne.kill();
    longOne.waitForFinished(10000);
}
