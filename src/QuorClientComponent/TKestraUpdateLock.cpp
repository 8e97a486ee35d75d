#include "TKestraUpdateLock.h"

#include "RpcEndpoint.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TKestraUpdateLock::TKestraUpdateLock(const QString &folder)
{
    const QString dir = folder.isEmpty() ? platform::RpcEndpoint::folder() : folder;
    if (dir.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(QDir(dir).filePath(QString::fromLatin1(kName) + QStringLiteral(".lock")));
    // No following of links: the folder is the user's own, the file must be too.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    m_created = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

TKestraUpdateLock::~TKestraUpdateLock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}
