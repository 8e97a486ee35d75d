#pragma once
// Starts a program on a thread of its own and, when asked, waits for it and
// reads its exit code, while the calling main thread keeps serving its events.
// The program gets its parameters as an argument list: no shell is involved.
// One object serves one call; the caller owns it.

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class TQuorShellExecute
{
public:
    // owner is kept for the log only. Verbs "", "open" and "runas" start the
    // program (there is no elevation here); other verbs are not supported.
    TQuorShellExecute(const void *owner, const QString &verb, const QString &file,
                      const QString &parameters);
    // Waits for the thread, which stops waiting for its program at once; the
    // program itself runs on, as it does past a time-out.
    ~TQuorShellExecute();

    TQuorShellExecute(const TQuorShellExecute &) = delete;
    TQuorShellExecute &operator=(const TQuorShellExecute &) = delete;

    // Main thread: runs the thread and serves events until it has finished or
    // TimeoutMs has passed; answers Success.
    bool Call();

    // Options, set before Call.
    QString Verb;
    QString FileName;
    QString Parameters; // split into arguments like a command line, never run by a shell
    const void *OwnerWindow = nullptr;
    bool UseShellExecuteEx = false; // wait for the process and read its exit code
    bool WaitForProcess = true;
    // -1: no limit. Call serves the events all the while, so the main thread
    // is never blocked, however long the program runs.
    int32_t TimeoutMs = 1000;
    QString ProgressText;
    bool ConsoleProgress = false;
    int ShowCommand = 0;
    uint32_t ExecuteMask = 0x40;

    // Results, read after Call.
    std::atomic<bool> Success{false};
    std::atomic<uint32_t> ExitCode{0};
    int64_t ExecutionTime = -1;
    // The started process when waiting is off, else 0.
    std::atomic<qint64> ProcessId{0};

    bool Finished() const { return m_finished.load(); }

protected:
    // The thread body.
    void Execute();

private:
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_terminate{false};
};
