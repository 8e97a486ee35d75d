/*
 * Turns the call stacks of this process's threads into text. QuorDebug_GetStackDump captures the
 * return addresses of one thread and GetStackWalk formats them, one line per frame;
 * QuorDebug_GetAllStackDumps repeats this for each thread of the process.
 */
#include "QuorDebug.h"

#include "StackWalker.h"
#include "TQuorInfoFormatter.h"

#include <cerrno>

namespace {
// Limits the wait for another thread's stack, as a blocked thread may not answer.
constexpr auto kOtherThreadTimeout = std::chrono::milliseconds(2000);
} // namespace

// Appends to text without clearing it. highestFrame is inclusive: 64 allows 65 lines, the number
// of frames the caller captures.
int GetStackWalk(const QList<quintptr> &frames, int highestFrame, QString &text)
{
    for (int i = 0; i <= highestFrame && i < frames.size(); ++i) {
        const quintptr pc = frames.at(i);
        // A zero address ends the stack, even if entries follow.
        if (pc == 0)
            break;
        const platform::StackWalker::Symbol symbol = platform::StackWalker::symbolize(pc);
        if (!symbol.function.isEmpty())
            text += platform::WideFormat::sprintf(u"CallStack %02u: %08llx - %s\n", unsigned(i),
                                                  (unsigned long long)pc, platform::StackWalker::describe(symbol, pc));
        else
            text += platform::WideFormat::sprintf(u"CallStack %02u: %08llx\n", unsigned(i), (unsigned long long)pc);
    }
    return 1;
}

void QuorDebug_GetStackDump(QString &text, pid_t threadId, bool withTimeStamp)
{
    auto &engine = Quorinfo_ns::QuorInfo();
    const QString time = withTimeStamp ? engine.TimeStamp(0, false) : QString();
    const pid_t self = platform::StackWalker::currentThreadId();
    const pid_t tid = threadId == 0 ? self : threadId;
    QList<quintptr> frames;
    if (tid == self) {
        frames = platform::StackWalker::captureCurrent(65);
    } else if (!platform::StackWalker::processThreadIds().contains(tid)) {
        // On failure the caller's text holds the error message in place of a dump.
        text = QStringLiteral("QuorDebug_GetStackDump - OpenThread failed!");
        engine.PrintWin32Error(0x102, text, std::uint32_t(ESRCH));
        return;
    } else if (!platform::StackWalker::captureThread(tid, frames, kOtherThreadTimeout, 65)) {
        text = QStringLiteral("QuorDebug_GetStackDump - GetThreadContext failed!");
        engine.PrintWin32Error(0x102, text, std::uint32_t(ETIMEDOUT));
        return;
    }
    QString dump = platform::WideFormat::sprintf(u"%s Stack trace for thread(%u,0x%04hx)\n", time, std::uint32_t(tid),
                                                 std::uint32_t(tid));
    GetStackWalk(frames, 64, dump);
    text = dump;
}

QString QuorDebug_GetAllStackDumps()
{
    QString all;
    // Threads are captured one after another, so the dumps do not show one common instant. A
    // failed thread adds its error text and the loop goes on; ten that time out take about 20
    // seconds.
    for (pid_t tid : platform::StackWalker::processThreadIds()) {
        QString one;
        QuorDebug_GetStackDump(one, tid, true);
        all += u'\n' + one;
    }
    return all;
}
