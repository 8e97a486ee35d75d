/*
 * Remembers the path and text form of the current log file and appends a crash report to it with
 * plain open and write calls. SetFile, called in normal running, does the work that allocates,
 * such as encoding the path. WriteSignalSafe then needs only the two atomics and the prepared
 * bytes.
 */
#include "TQuorCrashLog.h"

#include "PrivateFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Quorinfo_ns {

namespace {

// A short write goes on with the rest and an interrupted one is repeated; any other failure ends
// it, with the first part perhaps already in the file.
bool writeAll(int fd, const char *bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        length -= std::size_t(n);
    }
    return true;
}

} // namespace

void TQuorCrashLog::SetFile(const QString &path, QStringConverter::Encoding encoding)
{
    if (path.isEmpty()) {
        m_current.store(-1);
        return;
    }
    const QByteArray native = QFile::encodeName(path);
    // The closing zero is copied too, so 4095 bytes is the longest path taken; a longer one leaves
    // the previous file in use.
    if (native.size() >= qsizetype(kPathSize))
        return;
    const int current = m_current.load();
    if (current >= 0 && std::strcmp(m_paths[current], native.constData()) == 0)
        return;
    // Index 0 leads to buffer 1; both 1 and -1 lead to buffer 0.
    const int next = current == 0 ? 1 : 0;
    std::memcpy(m_paths[next], native.constData(), std::size_t(native.size()) + 1);
    m_form.store(int(encoding == QStringConverter::Utf16LE   ? Form::Utf16LE
                     : encoding == QStringConverter::Utf16BE ? Form::Utf16BE
                     : encoding == QStringConverter::Utf16
                         ? (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? Form::Utf16LE : Form::Utf16BE)
                         : Form::Utf8));
    // Switched last, so a handler that sees the new index also finds its path and form complete.
    m_current.store(next);
}

bool TQuorCrashLog::WriteSignalSafe(const char *text, std::size_t length) const
{
    const int current = m_current.load();
    if (current < 0 || !text)
        return false;
    const char *path = m_paths[current];
    const Form form = Form(m_form.load());
    // As the engine opens it: made private when missing, never through a link, and only when the
    // file is the user's own.
    bool created = true;
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        // Without O_NONBLOCK, opening a pipe that nobody reads would hang the crash handler.
        fd = ::open(path, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && !platform::PrivateFile::isOwnPrivate(fd)) {
            ::close(fd);
            return false;
        }
    }
    if (fd < 0)
        return false;
    bool ok = true;
    if (created) {
        static const char utf8Bom[] = "\xEF\xBB\xBF", leBom[] = "\xFF\xFE", beBom[] = "\xFE\xFF";
        ok = form == Form::Utf8      ? writeAll(fd, utf8Bom, 3)
             : form == Form::Utf16LE ? writeAll(fd, leBom, 2)
                                     : writeAll(fd, beBom, 2);
    }
    if (form == Form::Utf8) {
        ok = ok && writeAll(fd, text, length);
    } else {
        // The report is ASCII: each character becomes one UTF-16 unit.
        char units[512];
        // n counts bytes and stops at 256, so a round takes up to 128 characters: 300 characters
        // go out as 256, 256 and 88 bytes.
        for (std::size_t done = 0; ok && done < length;) {
            std::size_t n = 0;
            for (; n < sizeof units / 2 && done < length; ++done, n += 2) {
                const char c = text[done];
                units[n] = form == Form::Utf16LE ? c : '\0';
                units[n + 1] = form == Form::Utf16LE ? '\0' : c;
            }
            ok = writeAll(fd, units, n);
        }
    }
    ::close(fd);
    return ok;
}

} // namespace Quorinfo_ns
