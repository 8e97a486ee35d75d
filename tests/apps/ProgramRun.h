#pragma once
// Runs a built program as a separate process the way a new user starts it: in an empty home of its
// own (HOME, the XDG folders and TMPDIR inside a fresh temporary folder, no registry root set), with a log
// file, and ends it with a signal. Waits are bounded; whatever the program started is ended with
// the home.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace ProgramRun {

// How long a start may take on a loaded machine, and how long the stop after a signal.
constexpr int kStartLimitMs = 180000;
constexpr int kStopLimitMs = 60000;

class UserHome
{
public:
    // The home is a new folder in `parent`, else in the temporary folder.
    explicit UserHome(const QString& parent = QString())
        : m_dir(parent.isEmpty() ? QTemporaryDir() : QTemporaryDir(parent + QStringLiteral("/home-XXXXXX")))
    {
        QDir().mkpath(Path() + QStringLiteral("/run"));
        QFile::setPermissions(Path() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(Path() + QStringLiteral("/tmp"));
    }
    ~UserHome() { EndLeftovers(); }

    bool IsValid() const { return m_dir.isValid(); }
    QString Path() const { return m_dir.path(); }

    // Nothing of the caller's environment but the path, the display and the platform plug-in.
    QProcessEnvironment Environment() const
    {
        const QProcessEnvironment outer = QProcessEnvironment::systemEnvironment();
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        for (const char* name : {"DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"})
            if (outer.contains(QLatin1String(name)))
                env.insert(QLatin1String(name), outer.value(QLatin1String(name)));
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), Path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), Path() + QStringLiteral("/.local/state"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), Path() + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path() + QStringLiteral("/run"));
        // The session bus where a user's session keeps it, in the runtime folder, where none runs:
        // without a bus named, the X display's autolaunch starts one that outlives the run.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + Path() + QStringLiteral("/run/bus"));
        // A user's home lies outside the temporary folder, where nothing is installed: the home
        // made in the system's temporary folder gets a temporary folder of its own.
        env.insert(QStringLiteral("TMPDIR"), Path() + QStringLiteral("/tmp"));
        return env;
    }

    // The text of the log files whose names start with `base` (the "-file:" switch's value).
    QString Logs(const QString& base) const
    {
        QString text;
        QDir folder(Path() + QStringLiteral("/.local/state/Quor"));
        for (const QString& name :
             folder.entryList({base + QStringLiteral("-*.log")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    // Crash and assertion reports anywhere in the home.
    QStringList DumpFiles() const
    {
        QStringList found;
        QDirIterator it(Path(), {QStringLiteral("*.DMP"), QStringLiteral("*.dmp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    // The processes that run with this home (what the program started): their command lines.
    QStringList Processes() const
    {
        QStringList found;
        const QByteArray mark = "HOME=" + Path().toLocal8Bit();
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            pid.toInt(&number);
            if (!number)
                continue;
            QFile envFile(QStringLiteral("/proc/%1/environ").arg(pid));
            if (!envFile.open(QIODevice::ReadOnly) || !envFile.readAll().split('\0').contains(mark))
                continue;
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            cmdline.open(QIODevice::ReadOnly);
            found << pid + u' ' + QString::fromLocal8Bit(cmdline.readAll().replace('\0', ' ')).trimmed();
        }
        return found;
    }

    // Ends what still runs with this home: SIGTERM, then SIGKILL after a bounded wait.
    void EndLeftovers() const
    {
        for (int signal : {SIGTERM, SIGKILL}) {
            QStringList left = Processes();
            if (left.isEmpty())
                return;
            for (const QString& line : left)
                ::kill(pid_t(line.section(u' ', 0, 0).toInt()), signal);
            QElapsedTimer clock;
            clock.start();
            while (!Processes().isEmpty() && clock.elapsed() < 10000)
                QThread::msleep(100);
        }
    }

private:
    QTemporaryDir m_dir;
};

// Waits until `done` or the program ends or the limit passes; answers `done()`.
inline bool WaitWhileRunning(QProcess& program, const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && program.state() == QProcess::Running && clock.elapsed() < limitMs)
        program.waitForFinished(100);
    return done();
}

// Sends `signal` and waits for the end; answers the exit code, or -1 after a crash or time-out.
inline int EndWith(QProcess& program, int signal)
{
    if (program.state() != QProcess::Running)
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    ::kill(pid_t(program.processId()), signal);
    if (!program.waitForFinished(kStopLimitMs)) {
        program.kill();
        program.waitForFinished(10000);
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

// Every line of `expected` occurs in `text`, in this order.
inline void ExpectLinesInOrder(const QString& text, const QStringList& expected)
{
    qsizetype from = 0;
    for (const QString& line : expected) {
        const qsizetype at = text.indexOf(line, from);
        EXPECT_GE(at, 0) << "missing (in this order): " << line.toStdString();
        if (at >= 0)
            from = at + line.size();
    }
}

// The switch that shows the debugger output on standard error, where the reports below appear.
inline const QString kShowDebuggerOutput = QStringLiteral("-console");

// What a normal start, run and stop never show: assertion reports, objects left at the end, the
// message form's failure. A run without the debugger output shown also writes none of it (the
// plug-in parameter lines are debugger output) to the terminal.
inline void ExpectNoReports(const QString& stderrText, const QString& logs, const UserHome& home,
                            bool debuggerOutputShown)
{
    QStringList never = {QStringLiteral("BO-Assert"), QStringLiteral("Assertion failed"),
                         QStringLiteral("not freed"), QStringLiteral("A1000006")};
    if (!debuggerOutputShown)
        never << QStringLiteral("PARAM0 =");
    for (const QString& text : never)
        EXPECT_FALSE(stderrText.contains(text)) << text.toStdString() << " on the terminal:\n"
                                                << stderrText.toStdString();
    EXPECT_FALSE(logs.contains(QLatin1String("BO-Assert")));
    EXPECT_FALSE(logs.contains(QLatin1String("Assertion failed")));
    EXPECT_TRUE(home.DumpFiles().isEmpty()) << home.DumpFiles().join(u' ').toStdString();
}

} // namespace ProgramRun
