#pragma once
// The one running server of a user: a lock on a file in the user's own runtime
// folder (not a fixed path others could take). The system drops the lock when
// the process ends, so a crashed server never blocks the next start.

#include <QString>

#include <thread>

class TKestraSingleInstance
{
public:
    static constexpr const char *kName = "QuorCommunicationServerSingleInstanceMutex_KestraIntfV3";

    // folder: where the lock file lives; empty: the user's runtime folder of the local RPC layer.
    explicit TKestraSingleInstance(QString folder = QString());
    ~TKestraSingleInstance();
    TKestraSingleInstance(const TKestraSingleInstance &) = delete;
    TKestraSingleInstance &operator=(const TKestraSingleInstance &) = delete;

    // True when this object now holds the lock; false when another holder has it or the lock file
    // cannot be opened (then AlreadyRunning() tells the two apart).
    bool Acquire();
    bool IsHeld() const { return m_fd >= 0; }
    bool AlreadyRunning() const { return m_alreadyRunning; }
    // Gives the lock up and logs the outcome. Only the thread that took it may: another gets false
    // and the lock stays held. False also when nothing is held (a later call, or none taken).
    bool Release();
    QString LockPath() const;

private:
    // Gives the lock up without a word (the end of the object).
    void Unlock();

    QString m_folder;
    int m_fd = -1;
    bool m_alreadyRunning = false;
    std::thread::id m_owner;
};
