#include "PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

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

namespace {

// The folders of an absolute path from the root down to the path itself.
QStringList FoldersDownTo(const QString &path)
{
    QStringList folders;
    for (QString folder = QDir::cleanPath(path); !folder.isEmpty(); folder = QFileInfo(folder).path()) {
        folders.prepend(folder);
        if (folder == QStringLiteral("/"))
            break;
    }
    return folders;
}

// Each existing folder of the chain: the deepest one this user's and closed to others, the ones
// above it this user's or root's and, when others may write them, sticky. Read as written, a link
// on the way counts as its own entry: this user's or root's (where it leads is checked apart).
bool ChainIsOwn(const QStringList &folders, bool asWritten)
{
    std::vector<struct stat> found;
    for (const QString &folder : folders) {
        struct stat st{};
        const QByteArray native = QFile::encodeName(folder);
        if ((asWritten ? ::lstat(native.constData(), &st) : ::stat(native.constData(), &st)) != 0) {
            if (errno != ENOENT)
                return false;
            break; // the rest is missing: it will be the user's own
        }
        if (!S_ISDIR(st.st_mode) && !(asWritten && S_ISLNK(st.st_mode)))
            return false;
        found.push_back(st);
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        const struct stat &st = found[i];
        const bool mineOrSystem = st.st_uid == ::geteuid() || st.st_uid == 0;
        if (S_ISLNK(st.st_mode)) {
            if (!mineOrSystem)
                return false;
            continue;
        }
        const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (i + 1 == found.size()) {
            if (st.st_uid != ::geteuid() || othersWrite)
                return false;
        } else if (!mineOrSystem || (othersWrite && !(st.st_mode & S_ISVTX))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool PrivateFile::isOwnFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    if (!ChainIsOwn(FoldersDownTo(folder), true))
        return false;
    // The same for where links lead: the deepest existing folder as it resolves, and what is missing
    // below it.
    QString existing = QDir::cleanPath(folder);
    QString missing;
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        missing = QFileInfo(existing).fileName() + (missing.isEmpty() ? QString() : u'/' + missing);
        existing = QFileInfo(existing).path();
    }
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty())
        return false;
    return ChainIsOwn(FoldersDownTo(missing.isEmpty() ? resolved : resolved + u'/' + missing), false);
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
