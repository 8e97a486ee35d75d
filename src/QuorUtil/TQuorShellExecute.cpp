#include "TQuorShellExecute.h"

#include "MessagePump.h"
#include "TQuorInfoFormatter.h"
#include "MainThread.h"
#include "ThreadName.h"

#include <QFileInfo>
#include <QProcess>

#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

bool isStartVerb(const QString &verb)
{
    return verb.isEmpty() || verb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0
           || verb.compare(QLatin1String("runas"), Qt::CaseInsensitive) == 0;
}

// Starts the program with its standard streams on the null device (nobody reads its output, so it
// must not block on a full pipe); the child is ours to wait for. -1 when it could not be started.
pid_t spawnQuiet(const QString &path, const QStringList &arguments)
{
    const QByteArray file = QFile::encodeName(path);
    std::vector<QByteArray> encoded;
    encoded.reserve(size_t(arguments.size()) + 1);
    encoded.push_back(file);
    for (const QString &a : arguments)
        encoded.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : encoded)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, file.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace

TQuorShellExecute::TQuorShellExecute(const void *owner, const QString &verb, const QString &file,
                                     const QString &parameters)
    : Verb(verb)
    , FileName(file)
    , Parameters(parameters)
    , OwnerWindow(owner)
{
}

TQuorShellExecute::~TQuorShellExecute()
{
    m_terminate.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

bool TQuorShellExecute::Call()
{
    const int64_t timeout = TimeoutMs;
    const int64_t start = Quorinfo_ns::QuorInfo().GetTimeMs();
    if (ConsoleProgress) {
        std::fputs(ProgressText.toLocal8Bit().constData(), stdout);
        std::fputs(" : ", stdout);
        std::fflush(stdout);
    }
    if (m_thread.joinable())
        m_thread.join(); // a second call on one object waits for the first
    m_finished.store(false);
    m_thread = std::thread([this] { Execute(); });

    int64_t lastDot = start;
    bool timedOut = false;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int64_t now = Quorinfo_ns::QuorInfo().GetTimeMs();
        if (ConsoleProgress && now - lastDot >= 500) {
            std::fputs(".", stdout);
            std::fflush(stdout);
            lastDot = now;
        }
        if (platform::MainThread::isCurrent())
            Quorinfo_ns::PumpMessagesOnce();
        if (m_finished.load())
            break;
        if (timeout >= 0 && now - start >= timeout) {
            timedOut = true;
            break;
        }
    }
    ExecutionTime = Quorinfo_ns::QuorInfo().GetTimeMs() - start;
    Quorinfo_ns::QuorInfo().Print(0x8004,
                u"TQuorShellExecute::Call -> done. Success(%s) execution time(%Li ms) to-time(%i ms) did-to(%s)",
                QString::fromLatin1(Success.load() ? "TRUE" : "FALSE"), ExecutionTime, int(timeout),
                QString::fromLatin1(timedOut ? "YES" : "NO"));
    return Success.load();
}

void TQuorShellExecute::Execute()
{
    Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute ENTER");
    Success.store(false);
    platform::ThreadName::set(QStringLiteral("SHELLEXEC"));

    const QStringList arguments = QProcess::splitCommand(Parameters);
    const QFileInfo program(FileName);
    const bool startable = isStartVerb(Verb) && program.isFile() && program.isExecutable();

    if (m_terminate.load()) {
        // Told to end before the call: nothing is started.
    } else if (!UseShellExecuteEx) {
        qint64 pid = 0;
        Success.store(startable && QProcess::startDetached(program.absoluteFilePath(), arguments, QString(), &pid));
    } else {
        const QString call = QStringLiteral("\"%1\" \"%2\"; verb(%3)").arg(FileName, Parameters, Verb);
        Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute START - call of %s", call);
        if (!WaitForProcess) {
            qint64 pid = 0;
            if (startable && QProcess::startDetached(program.absoluteFilePath(), arguments, QString(), &pid)) {
                Success.store(true);
                Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute call done OK %s", call);
                ProcessId.store(pid);
            } else {
                Quorinfo_ns::QuorInfo().Print(0x8002, u"TQuorShellExecute::Execute - error on call of %s", call);
            }
        } else {
            const pid_t pid = startable ? spawnQuiet(program.absoluteFilePath(), arguments) : -1;
            if (pid <= 0) {
                Quorinfo_ns::QuorInfo().Print(0x8002, u"TQuorShellExecute::Execute - error on call of %s", call);
            } else {
                // Success is told only once the program has ended in time, so a
                // caller whose wait ran out sees a failure.
                Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute call done OK %s", call);
                // Waited in slices, so that the owner's end also ends the wait.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
                int status = 0;
                bool ended = false;
                while (!m_terminate.load() && (TimeoutMs < 0 || std::chrono::steady_clock::now() < deadline)) {
                    const pid_t r = ::waitpid(pid, &status, WNOHANG);
                    if (r == pid || (r < 0 && errno != EINTR)) {
                        ended = r == pid;
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                if (!ended) {
                    // The program runs on past the wait; it is reaped when it ends.
                    std::thread([pid] {
                        int s = 0;
                        while (::waitpid(pid, &s, 0) < 0 && errno == EINTR) {
                        }
                    }).detach();
                    Quorinfo_ns::QuorInfo().Print(0x8002,
                                u"TQuorShellExecute::Execute - failed to stop process call %s, TIMEOUT, error = 0x%08X ",
                                call, uint32_t(0x102));
                    Success.store(false);
                } else {
                    Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute wait for signal handle after call %s done OK", call);
                    Success.store(true);
                    if (WIFEXITED(status)) {
                        ExitCode.store(uint32_t(WEXITSTATUS(status)));
                        Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute -> request exitcode done ok. code(%u)",
                                    ExitCode.load());
                    } else {
                        // Ended by a signal: there is no exit code to read.
                        Quorinfo_ns::QuorInfo().Print(0x8002,
                                    u"TQuorShellExecute::Execute - failed to get exitcode for process call %s, TIMEOUT, error = 0x%08X ",
                                    call, uint32_t(WTERMSIG(status)));
                    }
                }
            }
        }
        Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute END - call of %s", call);
    }
    Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute LEAVE");
    m_finished.store(true);
}
