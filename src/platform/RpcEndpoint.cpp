#include "RpcEndpoint.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// A folder we may keep sockets in: a real folder, ours, closed to everybody else.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool ensurePrivateFolder(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path);
}

QByteArray &temporaryRoot()
{
    static QByteArray root = "/tmp";
    return root;
}

// Room for the longest valid endpoint name below the folder, in a socket address.
bool fitsEveryName(const QByteArray &folder)
{
    return folder.size() + 1 + RpcEndpoint::kMaxNameLength < qsizetype(sizeof(sockaddr_un::sun_path));
}

// "quor-<uid>" in the shared temporary folder, or in $HOME/.cache when anybody made that name in the
// temporary folder before us; empty when neither can be had.
QByteArray userFolder()
{
    const QByteArray own = "quor-" + QByteArray::number(::getuid());
    const QByteArray shared = temporaryRoot() + '/' + own;
    if (ensurePrivateFolder(shared))
        return shared;
    const QByteArray home = qgetenv("HOME");
    if (home.isEmpty())
        return {};
    const QByteArray cache = home + "/.cache";
    if (::mkdir(cache.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    const QByteArray inHome = cache + '/' + own;
    return ensurePrivateFolder(inHome) ? inHome : QByteArray();
}

} // namespace

void RpcEndpoint::setTemporaryRoot(const QString &path)
{
    temporaryRoot() = path.isEmpty() ? QByteArray("/tmp") : QFile::encodeName(path);
}

QString RpcEndpoint::folder()
{
    const QByteArray runtime = [] {
        const QByteArray own = qgetenv(kRootVariable);
        return own.isEmpty() ? qgetenv("XDG_RUNTIME_DIR") : own;
    }();
    QByteArray path;
    if (!runtime.isEmpty() && fitsEveryName(runtime + "/quor-rpc")) {
        path = runtime + "/quor-rpc";
    } else {
        const QByteArray own = userFolder();
        if (own.isEmpty())
            return {};
        // A runtime folder too deep for a socket address gets a short folder of the user's instead,
        // named after it: every process of that runtime folder comes to the same one, and one of
        // another runtime folder (a parallel session, a test) to another.
        path = runtime.isEmpty() ? own + "/quor-rpc"
                                 : own + "/rpc-"
                                       + QCryptographicHash::hash(runtime, QCryptographicHash::Sha256).toHex().left(16);
    }
    if (!ensurePrivateFolder(path))
        return {};
    return QFile::decodeName(path);
}

bool RpcEndpoint::isValidName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_.-]{1,%1}$").arg(kMaxNameLength));
    return name != QLatin1String(".") && name != QLatin1String("..") && pattern.match(name).hasMatch();
}

QString RpcEndpoint::socketPath(const QString &name)
{
    if (!isValidName(name))
        return {};
    const QString dir = folder();
    if (dir.isEmpty())
        return {};
    const QString path = dir + QLatin1Char('/') + name;
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return {};
    return path;
}

int RpcEndpoint::connectTo(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr{};
    if (native.isEmpty() || native.size() >= qsizetype(sizeof(addr.sun_path))) {
        errno = ENAMETOOLONG;
        return -1;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, native.constData(), std::size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int rc;
    do
        rc = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

int RpcEndpoint::peerUid(int fd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return -1;
    return int(cred.uid);
}

int RpcEndpoint::peerPid(int fd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return -1;
    return int(cred.pid);
}

bool RpcEndpoint::readAll(int fd, char *buffer, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, buffer, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer += n;
        size -= std::size_t(n);
    }
    return true;
}

bool RpcEndpoint::writeAll(int fd, const char *buffer, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, buffer, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace platform
