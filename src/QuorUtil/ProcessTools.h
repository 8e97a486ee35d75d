#pragma once
// Operations on processes of the system: counting running programs and the
// processes that have a file loaded, posting to a message target with a log
// line on failure, naming the calling thread, testing environment variables.
// Everything may run on any thread; nothing throws.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace platform {
class MsgTarget;
}

// One running program found by CountRunningInstances: its full path and id.
struct TQuorProcessEntry
{
    QString path;
    qint64 processId = 0;
};

class TQuorProcessInfo
{
public:
    // Running processes whose program file name equals name (or contains it
    // with matchPart), letter case ignored; -1 when the process list cannot be
    // read. Processes the caller may not inspect are skipped.
    static int CountRunningInstances(const QString &name, QList<TQuorProcessEntry> *list, bool matchPart);

    // Processes that have the file at path mapped; each counts once. The
    // program file name of each is added to list when given.
    static int CountModuleLoaded(const QString &path, QStringList *list);

    // Waits until at most `allowed` programs of the name run, or the time is up; with pump the
    // calling main thread serves its events meanwhile. The last count.
    static int WaitCountRunningInstances(const QString &name, int allowed, int timeoutMs, bool pump);
    // Asks the process to end (the polite request), waits up to timeoutMs and, when it may, ends it
    // by force; true when it has ended.
    static bool Close(qint64 processId, int timeoutMs, bool mayTerminate);
};

// Posts msg to target; on failure logs the message and answers false.
bool PostMessageOrDump(platform::MsgTarget *target, uint32_t msg, quintptr wParam, intptr_t lParam,
                       const char16_t *caller);

// Names the calling thread for debuggers and the system's thread lists.
void SetThreadName(const char *name);

// True when the variable is defined, also with an empty value.
bool IsEnvironmentVariableSet(const char *name);
