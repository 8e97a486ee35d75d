#pragma once
// Bounded waits of the tests that start programs: a condition that another
// thread or process brings about, and the exit of a program that became our
// child when the process that started it left it (we are its sub-reaper).
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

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

// A private socket folder and registry for one test, inherited by the programs it starts; a
// server program is registered by running it with "-regserver", as an installation does. The
// activated servers become our children (we are their sub-reaper). The environment is restored
// when the object goes.
class TActivationEnvironment
{
public:
    ~TActivationEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            qputenv(it->first.constData(), it->second);
    }
    // Answers false when the folder, the sub-reaper or the registration fails.
    bool SetUp(const QString &serverProgram)
    {
        if (!m_dir.isValid() || ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
            return false;
        Keep("QUOR_RPC_ROOT", m_dir.path());
        Keep("QUOR_REGISTRY_ROOT", m_dir.path() + QStringLiteral("/registry"));
        return QProcess::execute(serverProgram, {QStringLiteral("-regserver")}) == 0;
    }
    // Sets a variable for the programs the test starts.
    void Keep(const char *name, const QString &value)
    {
        m_saved.emplace_back(name, qgetenv(name));
        qputenv(name, QFile::encodeName(value));
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::pair<QByteArray, QByteArray>> m_saved;
};

} // namespace TestSupport
