#include "PrivateFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool PrivateFile::isOwnPrivate(int fd)
{
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool PrivateFile::isOwnPrivatePath(const QString &path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

QString PrivateFile::moveAside(const QString &path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n <= 100; ++n) {
        const QString to = path + QStringLiteral(".foreign") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QByteArray target = QFile::encodeName(to);
        struct stat st{};
        if (::lstat(target.constData(), &st) == 0)
            continue; // taken: the next number
        if (::rename(from.constData(), target.constData()) == 0)
            return to;
        return {};
    }
    return {};
}

int PrivateFile::openForAppend(const QString &path, bool *created, bool *movedAside)
{
    if (created)
        *created = false;
    if (movedAside)
        *movedAside = false;
    const QByteArray native = QFile::encodeName(path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (created)
                *created = true;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        // O_NOFOLLOW fails on a link; a fifo or device must not block the open either.
        fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && isOwnPrivate(fd)) {
            ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
            return fd;
        }
        if (fd < 0 && errno == ENOENT)
            continue; // gone meanwhile: make it
        if (fd >= 0)
            ::close(fd);
        if (moveAside(path).isEmpty()) {
            errno = EPERM;
            return -1;
        }
        if (movedAside)
            *movedAside = true;
    }
    errno = EPERM;
    return -1;
}

} // namespace platform
