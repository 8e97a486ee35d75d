#include "Debugger.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {
std::atomic<bool> g_shown{false};
}

bool DebuggerAttached()
{
    // Asked again on every call, since a debugger may attach at any time: read with plain calls
    // into a buffer on the stack, which costs a fraction of a file object and a split into lines.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[8192];
    size_t size = 0;
    // Files under /proc report no size: read until the end, not by size.
    for (ssize_t n; size < sizeof buffer && (n = ::read(fd, buffer + size, sizeof buffer - size)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        size += size_t(n);
    }
    ::close(fd);
    const std::string_view text(buffer, size);
    constexpr std::string_view key = "TracerPid:";
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line.starts_with(key))
            return QByteArray(line.data() + key.size(), qsizetype(line.size() - key.size())).trimmed().toLongLong() != 0;
        start = end + 1;
    }
    return false;
}

bool DebugOutputWanted()
{
    return g_shown.load(std::memory_order_relaxed) || DebuggerAttached();
}

void DebugOutput(const QString& text)
{
    if (!DebugOutputWanted())
        return;
    const QByteArray line = text.toUtf8() + '\n';
    // One write per line, so that lines of several threads do not interleave.
    (void)!::write(STDERR_FILENO, line.constData(), size_t(line.size()));
}

void ShowDebugOutput(bool on)
{
    g_shown.store(on, std::memory_order_relaxed);
}

bool DebugOutputShown()
{
    return g_shown.load(std::memory_order_relaxed);
}

} // namespace platform
