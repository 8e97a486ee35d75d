#pragma once
// The session-wide lock "GlobalKestraUpdateinProgress": one client at a time checks, installs or
// updates the server. A lock file of the user's own, held with flock while the object lives.

#include <QString>

class TKestraUpdateLock
{
public:
    static constexpr const char *kName = "GlobalKestraUpdateinProgress";

    // Waits without time-out until the lock is ours; folder empty: the RPC layer's folder.
    explicit TKestraUpdateLock(const QString &folder = QString());
    // Tries once, without waiting and without making the lock file: not held when the file is not
    // there yet or another process holds the lock.
    enum class TTry { Existing };
    TKestraUpdateLock(const QString &folder, TTry);
    ~TKestraUpdateLock();
    TKestraUpdateLock(const TKestraUpdateLock &) = delete;
    TKestraUpdateLock &operator=(const TKestraUpdateLock &) = delete;

    // False when the lock file could not be made: the check then runs without the lock.
    bool Held() const { return m_fd >= 0; }
    // Whether this object made the lock file.
    bool Created() const { return m_created; }

private:
    int m_fd = -1;
    bool m_created = false;
};
