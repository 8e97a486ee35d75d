#include "TKestraUpdateLock.h"

#include "RpcEndpoint.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The lock file's path; empty without a folder.
QByteArray LockPath(const QString &folder)
{
    const QString dir = folder.isEmpty() ? platform::RpcEndpoint::folder() : folder;
    if (dir.isEmpty())
        return {};
    return QFile::encodeName(QDir(dir).filePath(QString::fromLatin1(TKestraUpdateLock::kName) + QStringLiteral(".lock")));
}

// The descriptor once `operation` has locked it; closed and -1 when the lock was not had.
int Locked(int fd, int operation)
{
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

TKestraUpdateLock::TKestraUpdateLock(const QString &folder)
{
    const QByteArray path = LockPath(folder);
    if (path.isEmpty())
        return;
    // No following of links: the folder is the user's own, the file must be too.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    m_created = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    m_fd = Locked(fd, LOCK_EX);
}

TKestraUpdateLock::TKestraUpdateLock(const QString &folder, TTry)
{
    const QByteArray path = LockPath(folder);
    if (path.isEmpty())
        return;
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    m_fd = Locked(fd, LOCK_EX | LOCK_NB);
}

TKestraUpdateLock::~TKestraUpdateLock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}
