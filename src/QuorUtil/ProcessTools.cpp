/*
 * Finds, counts, waits for and ends processes through the /proc file system and signals, and adds
 * small helpers for messages, thread names and environment variables. The counting functions share
 * processIds for the list and programPath for the program file. WaitCountRunningInstances repeats
 * the count until few enough remain, while Close follows a single process id with processEnded. No
 * state is kept between calls, so each answer is a snapshot that may be outdated once it is
 * returned.
 */
#include "ProcessTools.h"

#include "MessagePump.h"
#include "TQuorInfoFormatter.h"

#include "MainThread.h"
#include "MsgTarget.h"
#include "ThreadName.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

const QString kProc = QStringLiteral("/proc");

// Process ids are the entries of /proc whose names are numbers; others, such as "self" or "sys",
// are passed over. ok is false only when /proc is missing, which lets a caller tell that from an
// empty list.
QList<qint64> processIds(bool &ok)
{
    QList<qint64> ids;
    const QDir proc(kProc);
    ok = proc.exists();
    if (!ok)
        return ids;
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        bool isNumber = false;
        const qint64 id = entry.toLongLong(&isNumber);
        if (isNumber && id != 0)
            ids.append(id);
    }
    return ids;
}

// The program file of a process, empty when the caller may not see it.
QString programPath(qint64 pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("%1/%2/exe").arg(kProc).arg(pid));
    // Linux adds this 10-character suffix to the link when the program file was removed or
    // replaced while running. Without the cut such a process would no longer match its name.
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    return target;
}

} // namespace

// Entries are appended to list and the list is not cleared, so a caller that repeats the count
// must clear it first. The calling process is counted too when its name matches.
int TQuorProcessInfo::CountRunningInstances(const QString &name, QList<TQuorProcessEntry> *list,
                                            bool matchPart)
{
    const QString upperName = name.toUpper();
    Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorProcessInfo::CountRunningInstances - proc-name(%s)", upperName);
    bool ok = false;
    const QList<qint64> ids = processIds(ok);
    if (!ok) {
        Quorinfo_ns::QuorInfo().Print(0x8002, u"TQuorProcessInfo::CountRunningInstances - proc-name(%s) - EnumProcesses failed!",
                    upperName);
        return -1;
    }
    Quorinfo_ns::QuorInfo().Print(0x8005,
                u"TQuorProcessInfo::CountRunningInstances - proc-name(%s) - search process-name by process-ids(%u)!",
                upperName, uint32_t(ids.size()));
    int count = 0;
    for (qint64 pid : ids) {
        const QString path = programPath(pid);
        if (path.isEmpty())
            continue;
        const QString fileName = QFileInfo(path).fileName().toUpper();
        // Only the file name is compared, not the folder: "app" matches "/opt/MyApp" with
        // matchPart but not without it. An empty name with matchPart matches every process whose
        // path can be read.
        const bool match = matchPart ? fileName.contains(upperName) : fileName == upperName;
        if (!match)
            continue;
        ++count;
        if (list) {
            list->append({path, pid});
            Quorinfo_ns::QuorInfo().Print(0x8005,
                        u"TQuorProcessInfo::CountRunningInstances - proc-name(%s) - process-id(%hu) proc-name(%s) orig-devpath(%s) is equal",
                        upperName, uint16_t(pid), path, path);
        }
    }
    return count;
}

int TQuorProcessInfo::WaitCountRunningInstances(const QString &name, int allowed, int timeoutMs, bool pump)
{
    QList<TQuorProcessEntry> list;
    // The first count is taken before the clock starts, so a timeout of 0 gives one plain count
    // with no sleep and no log line about remaining processes. A failed count of -1 is not above
    // an allowed number of 0 or more and is returned at once.
    int count = CountRunningInstances(name, &list, false);
    QElapsedTimer clock;
    clock.start();
    while (count > allowed && clock.elapsed() < timeoutMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Messages are served only if the caller is the main thread; on another thread pump has no
        // effect.
        if (pump && platform::MainThread::isCurrent())
            Quorinfo_ns::PumpMessagesOnce();
        list.clear();
        count = CountRunningInstances(name, &list, false);
    }
    if (count > allowed && timeoutMs > 0) {
        QStringList paths;
        for (const TQuorProcessEntry &entry : std::as_const(list))
            paths << entry.path;
        Quorinfo_ns::QuorInfo().Print(0x8003,
                    u"TQuorProcessInfo::WaitCountRunningInstances - count(%i) more processes of(%s) still runing! List(%s)",
                    count - allowed, name, paths.join(QLatin1Char(',')));
    }
    return count;
}

namespace {

// Gone, or a zombie that only waits to be reaped by its parent.
bool processEnded(qint64 pid)
{
    // Signal 0 sends nothing and only tests whether the id exists. Other errors, such as EPERM for
    // a process of another user, do not mean that it is gone.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("%1/%2/stat").arg(kProc).arg(pid));
    // The process may end between the two tests; its stat file is then missing.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The state letter follows the program name in parentheses, and that name may itself hold
    // blanks and parentheses. In "42 (a) b) Z 1" only the last ')' leads to the Z two places on.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() && text.at(close + 2) == 'Z';
}

// Polling also works for processes that are not children of this one. The state is tested before
// the time, so a timeout of 0 still makes one test.
bool waitEnded(qint64 pid, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!processEnded(pid)) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

bool TQuorProcessInfo::Close(qint64 processId, int timeoutMs, bool mayTerminate)
{
    const auto pid = uint32_t(processId);
    // Ids of 0 and below are refused because kill would take them as process groups. EPERM still
    // means that the process exists. One that has already ended, or is a zombie, answers false
    // here.
    if (processId <= 0 || (::kill(pid_t(processId), 0) != 0 && errno != EPERM) || processEnded(processId)) {
        Quorinfo_ns::QuorInfo().Print(0x8002, u"TQuorProcessInfo::Close - failed to get process handle for procid(%u)!", pid);
        return false;
    }
    // One wait for the end, logged as the given round.
    auto waitLogged = [pid, processId, timeoutMs](int round) {
        Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorProcessInfo::Close (%i) - wait for proces-id(%u), to terminate ...",
                                      round, pid);
        const bool ended = waitEnded(processId, timeoutMs);
        if (ended)
            Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorProcessInfo::Close (%i) - wait for proces-id(%u) end", round, pid);
        else
            Quorinfo_ns::QuorInfo().Print(0x8002, u"TQuorProcessInfo::Close (%i) - TIMEOUT(%i) procid(%u)", round,
                                          timeoutMs, pid);
        return ended;
    };
    // The polite request to end is the termination signal; the process may refuse it.
    if (::kill(pid_t(processId), SIGTERM) == 0) {
        Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorProcessInfo::Close - send WM_CLOSE for proces-id(%u), succeeded", pid);
    } else {
        Quorinfo_ns::QuorInfo().Print(0x8002, u"TQuorProcessInfo::Close -  send WM_CLOSE for process-id(%u) failed!", pid);
    }
    // The wait takes place even when the signal could not be sent, as the process may end by
    // itself.
    bool closed = waitLogged(1);
    // SIGKILL cannot be caught or ignored, but the end still takes a moment, hence a second wait.
    // The whole call may last about twice timeoutMs.
    if (!closed && mayTerminate) {
        Quorinfo_ns::QuorInfo().Print(0x8004, u"TQuorProcessInfo::Close - wait to process stopped failed, start terminate as last chance ...");
        ::kill(pid_t(processId), SIGKILL);
        closed = waitLogged(2);
    }
    return closed;
}

int TQuorProcessInfo::CountModuleLoaded(const QString &path, QStringList *list)
{
    // The maps files list absolute paths, so a relative path has to be completed before comparing.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo::exists(absolute))
        return 0;
    bool ok = false;
    // ok is not tested: an unreadable process list is empty and gives a count of 0.
    const QList<qint64> ids = processIds(ok);
    int count = 0;
    for (qint64 pid : ids) {
        QFile maps(QStringLiteral("%1/%2/maps").arg(kProc).arg(pid));
        if (!maps.open(QIODevice::ReadOnly))
            continue; // not ours to inspect
        bool found = false;
        // Files under /proc report no size: read until the end, not by size.
        const QList<QByteArray> lines = maps.readAll().split('\n');
        for (const QByteArray &raw : lines) {
            // A library is usually mapped in several segments, one line each; stopping at the
            // first match counts the process once.
            if (found)
                break;
            const QByteArray line = raw.trimmed();
            // Fields: address perms offset device inode path; the path may hold blanks.
            int field = 0;
            qsizetype i = 0;
            // Each pass skips one field and the blanks after it. For "7f00-7f10 r-xp 0000 08:01 99
            // /usr/my lib.so" five passes leave i at the '/', and the rest is taken whole with its
            // blank. A mapping without a file ends after the inode, so i reaches the end and
            // nothing is compared.
            while (field < 5 && i < line.size()) {
                while (i < line.size() && line.at(i) != ' ')
                    ++i;
                while (i < line.size() && line.at(i) == ' ')
                    ++i;
                ++field;
            }
            if (field == 5 && i < line.size())
                found = QString::fromLocal8Bit(line.mid(i)).compare(absolute, Qt::CaseInsensitive) == 0;
        }
        if (!found)
            continue;
        ++count;
        // The name is empty when the program link cannot be read; it is still appended, so that
        // list grows by exactly the count.
        const QString program = QFileInfo(programPath(pid)).fileName();
        Quorinfo_ns::QuorInfo().Print(0x105, u"TQuorProcessInfo::CountModuleLoaded - Found module(%s) loaded in process(%s/%i)",
                    absolute, program, int(pid));
        if (list)
            list->append(program);
    }
    return count;
}

bool PostMessageOrDump(platform::MsgTarget *target, uint32_t msg, quintptr wParam, intptr_t lParam,
                       const char16_t *caller)
{
    // A null target takes the same way as a failed post: it is logged, with handle 0, and answered
    // with false.
    if (target && target->post(msg, wParam, lParam))
        return true;
    // A full queue is not a reason to drop the main thread's other messages or
    // to end the program: the failure is reported and the caller decides.
    Quorinfo_ns::QuorInfo().Print(0x8002, u"%s - Failed to queue WM(0x%08x) WPARAM(0x%08x) LPARAM(0x%08x) WND(0x%08x)",
                QString::fromUtf16(caller ? caller : u""), msg, quintptr(wParam), quintptr(lParam),
                quintptr(target ? target->handle() : 0));
    return false;
}

void SetThreadName(const char *name)
{
    platform::ThreadName::set(QString::fromLatin1(name ? name : ""));
}

bool IsEnvironmentVariableSet(const char *name)
{
    // A null name counts as not set.
    return name && qEnvironmentVariableIsSet(name);
}
