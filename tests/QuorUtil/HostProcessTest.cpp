// Behaviour that needs a process of its own: crash reports, host logging
// through the program's exports, the version switch and the dump file.

#include <QDir>
#include <QLibrary>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "QuorTestPaths.h"

// POSIX leaves the declaration of this variable to the program.
extern char **environ;

namespace {

// How a finished host process ended and what it printed. An exit code and a signal exclude each
// other. If the start fails the defaults stay: not exited, code -1, signal 0.
struct HostRun
{
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    // Also part of the dump file's name, so the tests need it after the process has gone.
    pid_t pid = 0;
    QString out;
    QString err;
};

// Runs the test host with the arguments and the state folder in dir; waits
// (bounded by the test's time-out) and collects its outputs.
HostRun runHost(const QTemporaryDir &dir, const QStringList &arguments)
{
    HostRun run;
    const QByteArray program = QUOR_TEST_HOST;
    QList<QByteArray> args{program};
    for (const QString &a : arguments)
        args << a.toLocal8Bit();
    std::vector<char *> argv;
    // The pointers lead into the strings held by args, so that list must be complete before this
    // loop and stay unchanged until the process is started. The loop variable is not const because
    // argv wants writable characters.
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    QList<QByteArray> env;
    // Inherited settings of these names are left out, so the host sees only the values added below
    // and none from the shell that runs the tests. Dropping the old state folder also avoids
    // having the same name twice.
    for (char **e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("XDG_STATE_HOME=") && !QByteArray(*e).startsWith("QUOR_"))
            env << QByteArray(*e);
    env << "XDG_STATE_HOME=" + dir.path().toLocal8Bit();
    env << "QUOR_REGISTRY_ROOT=" + dir.filePath("registry").toLocal8Bit();
    std::vector<char *> envp;
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The outputs go to files and not to pipes: this process reads nothing until the host has
    // ended, and a full pipe would block the host for good.
    const QByteArray outPath = dir.filePath("out.txt").toLocal8Bit();
    const QByteArray errPath = dir.filePath("err.txt").toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as descriptors 1 and 2. An earlier run in the same folder is
    // overwritten.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Returns the error number itself and does not search PATH, so the program must be given with
    // its path.
    const int rc = posix_spawn(&run.pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return run;
    int status = 0;
    waitpid(run.pid, &status, 0);
    // The exit code has a meaning only after a normal exit and the signal number only after a
    // death by signal, so each is read behind its own test.
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    QFile out(dir.filePath("out.txt")), err(dir.filePath("err.txt"));
    out.open(QIODevice::ReadOnly);
    err.open(QIODevice::ReadOnly);
    run.out = QString::fromLocal8Bit(out.readAll());
    run.err = QString::fromLocal8Bit(err.readAll());
    return run;
}

// Where the host puts its reports below the state folder: process 4711 writes
// Quor/QuorTestHost-4711.DMP.
QString dumpFile(const QTemporaryDir &dir, pid_t pid)
{
    return dir.filePath(QStringLiteral("Quor/QuorTestHost-%1.DMP").arg(pid));
}

// A missing file gives an empty text, so a following check for content fails and needs no test of
// its own.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(CrashReport, AFatalSignalInAGuardedCallIsReportedAndTheProcessStillDies)
{
    QTemporaryDir dir;
    const HostRun run = runHost(dir, {"crash-segv"});
    // Writing the report must not swallow the signal: the parent still has to see a death by
    // SIGSEGV, not an exit.
    EXPECT_FALSE(run.exited);
    EXPECT_EQ(run.signal, SIGSEGV);

    const QString path = dumpFile(dir, run.pid);
    QFile file(path);
    ASSERT_TRUE(file.exists()) << path.toStdString();
    // The report may be open to its owner only. Masking out the owner's bits leaves nothing when
    // group and others have neither read nor write access.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                    | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    const QString report = readText(path);
    EXPECT_TRUE(report.startsWith(QStringLiteral("\n----------------------------------------------------------\n"
                                                 "\nApplication infos\n"
                                                 "----------------------------------------------------------\n"
                                                 "\n\n[AppPath] ")));
    EXPECT_TRUE(report.contains(QStringLiteral("[DATA] ProductName(L: 0x0409 CP: 0x04B0)    : \"QuorTestHost\"")));
    // One entry: a rule of 58 dashes, the time with milliseconds, the fault, the place of the
    // guarded call and at least two stack frames. Both %1 take the process id, because on Linux
    // the main thread's id equals it. Code addresses and the line number vary, so only their form
    // is checked.
    const QRegularExpression body(QStringLiteral(
        "\\n-{58}\\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\n"
        "An exception occured: Access Violation at 0x[0-9a-f]{8,}: WRITE to address 0x00000010\\n"
        "File:[^\\n]*QuorTestHost\\.cpp\\n"
        "Function: main\\n"
        "Line: \\d+\\n"
        "Condition:writeThroughBadPointer\\(\\)\\n"
        "PID = %1, TID = %1\\n\\n"
        "CallStack 00: [0-9a-f]{8,}\\n"
        "CallStack 01: [0-9a-f]{8,}\\n").arg(run.pid));
    EXPECT_TRUE(body.match(report).hasMatch()) << report.toStdString();
    // The same report also goes to the error output.
    EXPECT_TRUE(run.err.contains(QStringLiteral("An exception occured: Access Violation at 0x")));
}

// A user who sends the trace log sends the crash: the report goes into the log file too.
TEST(CrashReport, AFatalSignalsReportGoesIntoTheTraceLogToo)
{
    QTemporaryDir dir;
    const HostRun run = runHost(dir, {"-file:hostlog", "crash-segv"});
    EXPECT_EQ(run.signal, SIGSEGV);
    // The log's name is the one from the switch with an addition, so it is searched by pattern.
    // There must be exactly one, which also makes logs[0] below valid.
    const QStringList logs = QDir(dir.filePath(QStringLiteral("Quor"))).entryList({QStringLiteral("hostlog-*.log")});
    ASSERT_EQ(logs.size(), 1) << QDir(dir.path()).entryList().join(u' ').toStdString();
    QFile file(dir.filePath(QStringLiteral("Quor/") + logs[0]));
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const QString log = readText(file.fileName());
    // Follows the dump file's entry from the fault down to the first frame; the lines in front of
    // it are not compared.
    const QRegularExpression body(QStringLiteral(
        "An exception occured: Access Violation at 0x[0-9a-f]{8,}: WRITE to address 0x00000010\\n"
        "File:[^\\n]*QuorTestHost\\.cpp\\n"
        "Function: main\\n"
        "Line: \\d+\\n"
        "Condition:writeThroughBadPointer\\(\\)\\n"
        "PID = %1, TID = %1\\n\\n"
        "CallStack 00: [0-9a-f]{8,}\\n").arg(run.pid));
    EXPECT_TRUE(body.match(log).hasMatch()) << log.toStdString();
}

TEST(CrashReport, AStackOverflowIsNamedSo)
{
    QTemporaryDir dir;
    const HostRun run = runHost(dir, {"crash-stack"});
    EXPECT_FALSE(run.exited);
    // Running out of stack arrives as SIGSEGV, just like a bad pointer, so only the text of the
    // report tells the two apart.
    EXPECT_EQ(run.signal, SIGSEGV);
    const QString report = readText(dumpFile(dir, run.pid));
    EXPECT_TRUE(report.contains(QStringLiteral("An exception occured: Stack overflow\nFile:"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Condition:recurseWithoutEnd(0)\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("CallStack 00: ")));
}

TEST(CrashReport, ALanguageExceptionIsReportedAndPassedOn)
{
    QTemporaryDir dir;
    const HostRun run = runHost(dir, {"crash-cpp"});
    EXPECT_TRUE(run.exited);
    // The host ends by itself with this code after the exception has come through the guarded
    // call; its last output line shows that the message survived.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("passed on: boom in the device loader\n")));
    const QString report = readText(dumpFile(dir, run.pid));
    // The raising address lies in the function that raised it.
    const QRegularExpression thrower(QStringLiteral("thrower=([0-9a-f]+)\n"));
    // The host prints the start address of the raising function, the reference for both address
    // checks below.
    const QRegularExpressionMatch where = thrower.match(run.out);
    ASSERT_TRUE(where.hasMatch()) << run.out.toStdString();
    const QRegularExpression text(QStringLiteral("An exception occured: ExceptionCode 0x0EEDFADE at 0x([0-9a-f]{8,}):\n\n"
                                                 "boom in the device loader\nFile:"));
    const QRegularExpressionMatch raised = text.match(report);
    ASSERT_TRUE(raised.hasMatch()) << report.toStdString();
    const quint64 function = where.captured(1).toULongLong(nullptr, 16);
    const quint64 address = raised.captured(1).toULongLong(nullptr, 16);
    // The address must lie behind the function's start and less than 256 bytes from it: with a
    // start of 0x401000 that is 0x401001 to 0x4010ff.
    EXPECT_GT(address, function);
    EXPECT_LT(address, function + 0x100);
    EXPECT_TRUE(report.contains(QStringLiteral("Condition:throwRuntimeError()\n")));
    // The stack is the one where it was raised: its first frame lies in the raising function.
    const QRegularExpression first(QStringLiteral("\nCallStack 00: ([0-9a-f]{8,})"));
    const QRegularExpressionMatch top = first.match(report);
    ASSERT_TRUE(top.hasMatch()) << report.toStdString();
    const quint64 frame = top.captured(1).toULongLong(nullptr, 16);
    // The same window for the first frame. A stack taken only where the exception is caught would
    // start in another function.
    EXPECT_GT(frame, function);
    EXPECT_LT(frame, function + 0x100);
    // The host shows its debugger output: the report is there.
    EXPECT_TRUE(run.err.contains(QStringLiteral("An exception occured: ExceptionCode 0x0EEDFADE")));
}

TEST(DumpFile, AProcessWritesAtMostSixteenTexts)
{
    QTemporaryDir dir;
    const HostRun run = runHost(dir, {"dump"});
    EXPECT_EQ(run.exitCode, 0);
    const QString path = dumpFile(dir, run.pid);
    // The host prints the path of its dump file, which must be the one the tests work out from the
    // process id.
    EXPECT_EQ(run.out.trimmed(), path);
    const QString text = readText(path);
    // The heading with the application's data is written once per file, not once per text.
    EXPECT_EQ(text.count(QStringLiteral("\nApplication infos")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("\ntext 16")));
    EXPECT_FALSE(text.contains(QStringLiteral("\ntext 17")));
    // Counts complete entries: each text needs its own rule and time stamp in front, so texts run
    // together under one heading would not reach 16.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\n-{58}\\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\ntext "))), 16);
}

TEST(DumpFile, AssertionsOfKindZeroOnlyReport)
{
    QTemporaryDir dir;
    const HostRun run = runHost(dir, {"assert"});
    // This kind neither throws nor ends the program, so the host finishes normally.
    EXPECT_EQ(run.exitCode, 0);
    const QString expected = QStringLiteral("\n\nAssertion failed:\nFile: host.cpp\nFunction: main\nLine: 77\n"
                                            "Condition: devices > 0\n\n");
    EXPECT_TRUE(run.err.contains(expected));
    // In the file the text comes last, with nothing added after it, while the error output may
    // hold more around it.
    EXPECT_TRUE(readText(dumpFile(dir, run.pid)).endsWith(expected));
}

TEST(HostLogging, AModuleLogsThroughTheProgramsEngine)
{
    QTemporaryDir dir;
    const HostRun run = runHost(dir, {"-debug:0x00008004", "module", QUOR_TEST_MODULE});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    // The module took the program's mask and forwards its lines.
    EXPECT_EQ(run.out, QStringLiteral("module-mask=8004 forwarding=1\n"));
    const QRegularExpression line(QStringLiteral("<[0-9a-f]{4}> WARN   IFF from module 42"),
                                  QRegularExpression::MultilineOption);
    EXPECT_TRUE(line.match(run.err).hasMatch()) << run.err.toStdString();
    // The module's own filter already dropped the debug line.
    EXPECT_FALSE(run.err.contains(QStringLiteral("hidden from module")));
}

TEST(HostLogging, TheVersionSwitchPrintsTheReportAndEnds)
{
    QTemporaryDir dir;
    // The second argument would crash the host. An exit code of 0 therefore shows that the version
    // switch ends the program before that command runs.
    const HostRun run = runHost(dir, {"-VERSION", "crash-segv"});
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("\n[INFO] Number of found strings: 6\n"))) << run.out.toStdString();
    const QStringList lines = run.out.split(u'\n');
    // A search by expression compares whole entries, so the pattern needs its open end to match
    // the full title line. Without a match the result is -1, which the next line stops before it
    // is used as an index.
    const qsizetype title = lines.indexOf(QRegularExpression(QStringLiteral("ser\\. so\\..*")));
    ASSERT_GE(title, 0) << run.out.toStdString();
    EXPECT_EQ(lines.at(title), QStringLiteral("ser. so.  mod name      mod vers.   IsDebug  buildtime         "
                                              "compiler vers.  SCM-Path    SCM LC  "));
    // The line under the title is made of dashes and exactly as wide as the title.
    EXPECT_EQ(lines.at(title + 1), QString(lines.at(title).size(), u'-'));
    // Columns are filled up with blanks, also at the end of the row, so the blanks in the expected
    // text count.
    EXPECT_EQ(lines.at(title + 2), QStringLiteral("0         QuorTestHost  0x02030405  YES      2026-12-17 10:00  "
                                                  "0x00000C00      trunk/host  4711    "));
}

TEST(HostLogging, TheConsoleSwitchPrintsTheVersionAndRunsOn)
{
    QTemporaryDir dir;
    // Unlike the version switch this one goes on: the same report comes first, then the assert
    // command still runs and leaves its text in the error output.
    const HostRun run = runHost(dir, {"/Console", "assert"});
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("\n[INFO] Number of found strings: 6\n[DATA] CompanyName")))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Assertion failed:")));
}

TEST(HostLogging, AModuleInAProgramWithoutExportsKeepsItsOwnEngine)
{
    // This test program does not link the exports.
    QLibrary module(QStringLiteral(QUOR_TEST_MODULE));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    // A name that is not found gives a null pointer, so it is checked before the call.
    auto forwarding = reinterpret_cast<bool (*)()>(module.resolve("QuorTestModuleForwarding"));
    ASSERT_TRUE(forwarding);
    // Loaded into this process the module must answer false, the opposite of the forwarding=1 it
    // reports inside the host.
    EXPECT_FALSE(forwarding());
    // The function pointer must not be used after this, as its code may be gone with the module.
    module.unload();
}
