#include "Debugger.h"

#include <QFile>
#include <QString>

#include <atomic>

#include <unistd.h>

namespace platform {

namespace {
std::atomic<bool> g_shown{false};
}

bool DebuggerAttached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // Files under /proc report no size: read until the end, not by size.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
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
