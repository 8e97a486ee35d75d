#include "TQuorLogFileStream.h"

#include "PrivateFile.h"
#include "ServerTrace.h"
#include "TQuorInfoFormatter.h"
#include "UserDisplayName.h"

#include <QFile>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

bool TQuorLogFileStream::CreateFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString TQuorLogFileStream::DefaultTimeStamp()
{
    return ServerTrace::Engine().TimeStamp(0, false);
}

QString TQuorLogFileStream::HostName()
{
    return QSysInfo::machineHostName();
}

QString TQuorLogFileStream::UserName()
{
    return GetUserLoginName();
}

TQuorLogFileStream::TQuorLogFileStream(const QString &path, TimeStamp stamp, const QString &host, const QString &user)
    : m_stamp(stamp ? std::move(stamp) : TimeStamp(&DefaultTimeStamp))
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0)
        throw std::runtime_error("Cannot open file " + path.toStdString());
    struct stat st{};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(m_fd);
        throw std::runtime_error("Not a regular file: " + path.toStdString());
    }
    if (!platform::PrivateFile::isOwnPrivate(m_fd))
    {
        ::close(m_fd);
        throw std::runtime_error("Not the user's own file: " + path.toStdString());
    }
    m_position = Size();
    WriteLine((m_stamp() + QStringLiteral(" Logging started, host/user(%1/%2)")
                               .arg(host.isNull() ? HostName() : host, user.isNull() ? UserName() : user))
                  .toLocal8Bit());
}

TQuorLogFileStream::~TQuorLogFileStream()
{
    WriteLine((m_stamp() + QStringLiteral(" Logging stopped.")).toLocal8Bit());
    ::close(m_fd);
}

void TQuorLogFileStream::WriteLine(const QByteArray &text)
{
    std::lock_guard lock(m_lock);
    const QByteArray line = text + "\r\n";
    const ssize_t n = ::pwrite(m_fd, line.constData(), size_t(line.size()), off_t(m_position));
    if (n > 0)
        m_position += n;
}

bool TQuorLogFileStream::CopyFrom(TQuorLogFileStream *source, std::int64_t count, std::int64_t &written)
{
    if (!source)
        return false;
    std::lock_guard sourceLock(source->m_lock);
    std::lock_guard lock(m_lock);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kChunk]);
    if (!buffer)
        return false;
    std::int64_t readAt = count == 0 ? 0 : Size() - count;
    if (readAt < 0)
        readAt = 0;
    std::int64_t writeAt = 0;
    ssize_t n = 0;
    do
    {
        n = ::pread(source->m_fd, buffer.get(), size_t(kChunk), off_t(readAt));
        if (n < 0)
            return false;
        const ssize_t w = n > 0 ? ::pwrite(m_fd, buffer.get(), size_t(n), off_t(writeAt)) : 0;
        if (w < 0)
            return false;
        readAt += n;
        writeAt += w;
    } while (n == kChunk);
    written = writeAt;
    return true;
}

std::int64_t TQuorLogFileStream::Size()
{
    struct stat st{};
    return ::fstat(m_fd, &st) == 0 ? std::int64_t(st.st_size) : 0;
}

void TQuorLogFileStream::Seek(std::int64_t position)
{
    std::lock_guard lock(m_lock);
    m_position = position;
}

bool TQuorLogFileStream::Truncate(std::int64_t length)
{
    std::lock_guard lock(m_lock);
    return ::ftruncate(m_fd, off_t(length)) == 0;
}
