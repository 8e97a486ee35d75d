#include "TKestraSingleInstance.h"

#include "RpcEndpoint.h"
#include "ServerTrace.h"
#include "TQuorInfoFormatter.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

TKestraSingleInstance::TKestraSingleInstance(QString folder)
    : m_folder(std::move(folder))
{
}

TKestraSingleInstance::~TKestraSingleInstance()
{
    Unlock();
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
    m_owner = std::this_thread::get_id();
    return true;
}

namespace {

// The outcome of a release: logged as an error when it failed, else as information; before the
// message engine is up it goes to the debugger output.
bool Report(bool released, const QString &text)
{
    if (Quorinfo_ns::InfoFormatterReady)
        ServerTrace::Print(released ? 0x104 : 0x103, u"%s", text);
    else
        ServerTrace::DebugOutput(text);
    return released;
}

// The error part of a failed step: the system's text when the message engine can give it, else the code.
QString ErrorPart(int error)
{
    return Quorinfo_ns::InfoFormatterReady
               ? QStringLiteral(", error: %1 !!!!").arg(ServerTrace::Engine().SystemErrorText(std::uint32_t(error)))
               : QStringLiteral(", error(0x%1) !!!!").arg(std::uint32_t(error), 8, 16, QChar(u'0'));
}

} // namespace

bool TKestraSingleInstance::Release()
{
    static const QString kScope = QStringLiteral("QuorServer::ReleaseSingleInstanceMutex - ");
    if (m_fd >= 0 && std::this_thread::get_id() != m_owner)
        return Report(false, kScope + QStringLiteral("Failed to release SingleInstanceMutex, Not called from mutex "
                                                     "owner thread!!!"));
    if (m_fd < 0)
        return Report(false, kScope + QStringLiteral("Got NO handle for SingleInstanceMutex !!!"));
    if (::flock(m_fd, LOCK_UN) != 0)
        return Report(false, kScope + QStringLiteral("Failed to release SingleInstanceMutex") + ErrorPart(errno));
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return Report(false, kScope + QStringLiteral("Failed to close handle for SingleInstanceMutex") +
                                          ErrorPart(errno));
    return Report(true, kScope + QStringLiteral("SingleInstanceMutex released successfully"));
}

void TKestraSingleInstance::Unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
