#include "TKestraSingleInstance.h"

#include "RpcEndpoint.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TKestraSingleInstance::TKestraSingleInstance(QString folder)
    : m_folder(std::move(folder))
{
}

TKestraSingleInstance::~TKestraSingleInstance()
{
    Release();
}

QString TKestraSingleInstance::LockPath() const
{
    const QString folder = m_folder.isEmpty() ? platform::RpcEndpoint::folder() : m_folder;
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QString::fromLatin1(kName) + QStringLiteral(".lock"));
}

bool TKestraSingleInstance::Acquire()
{
    if (m_fd >= 0)
        return true;
    m_alreadyRunning = false;
    const QString path = LockPath();
    if (path.isEmpty())
        return false;
    // No following of links: the folder is the user's own, but the file must be too.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
    {
        m_alreadyRunning = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void TKestraSingleInstance::Release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
