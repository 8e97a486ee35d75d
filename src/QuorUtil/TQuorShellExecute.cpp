#include "TQuorShellExecute.h"

#include "TQuorInfoFormatter.h"
#include "MainThread.h"
#include "ThreadName.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <cstdio>

namespace {

bool isStartVerb(const QString &verb)
{
    return verb.isEmpty() || verb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0
           || verb.compare(QLatin1String("runas"), Qt::CaseInsensitive) == 0;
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
        if (platform::MainThread::isCurrent()) {
            try {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            } catch (...) {
                Quorinfo_ns::QuorInfo().Print(0x4002, u"Exception caught while Application->ProcessMessages()!");
            }
        }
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
            QProcess process;
            process.setProgram(program.absoluteFilePath());
            process.setArguments(arguments);
            // Nobody reads the program's output; it must not block on a full pipe.
            process.setStandardInputFile(QProcess::nullDevice());
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            if (startable)
                process.start();
            if (!startable || !process.waitForStarted(-1)) {
                Quorinfo_ns::QuorInfo().Print(0x8002, u"TQuorShellExecute::Execute - error on call of %s : %s", call,
                            process.errorString());
            } else {
                // Success is told only once the program has ended in time, so a
                // caller whose wait ran out sees a failure.
                Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute call done OK %s", call);
                // Waited in slices, so that the owner's end also ends the wait.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
                bool ended = false;
                while (!ended && !m_terminate.load() && (TimeoutMs < 0 || std::chrono::steady_clock::now() < deadline))
                    ended = process.waitForFinished(50);
                if (!ended) {
                    // Not left running behind the caller's back.
                    process.kill();
                    process.waitForFinished(-1);
                    Quorinfo_ns::QuorInfo().Print(0x8002,
                                u"TQuorShellExecute::Execute - failed to stop process call %s, TIMEOUT, error = 0x%08X ",
                                call, uint32_t(0x102));
                    Success.store(false);
                } else if (process.exitStatus() != QProcess::NormalExit) {
                    Success.store(true);
                    Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute wait for signal handle after call %s done OK", call);
                    Quorinfo_ns::QuorInfo().Print(0x8002,
                                u"TQuorShellExecute::Execute - failed to get exitcode for process call %s, TIMEOUT, error = 0x%08X ",
                                call, uint32_t(process.error()));
                } else {
                    Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute wait for signal handle after call %s done OK", call);
                    Success.store(true);
                    ExitCode.store(uint32_t(process.exitCode()));
                    Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute -> request exitcode done ok. code(%u)",
                                ExitCode.load());
                }
            }
        }
        Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute END - call of %s", call);
    }
    Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorShellExecute::Execute LEAVE");
    m_finished.store(true);
}
