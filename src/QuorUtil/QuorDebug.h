#pragma once
// Call-stack texts of threads of the own process, for crash reports, failed
// assertions and the watchdog.

#include <QList>
#include <QString>

#include <sys/types.h>

// Appends "CallStack %02u: %08x - name" lines for frames 0 to highestFrame of
// the given return addresses; answers 1.
int GetStackWalk(const QList<quintptr> &frames, int highestFrame, QString &text);

// "%s Stack trace for thread(%u,0x%04hx)" and up to 65 frames of one thread
// (0: the calling thread), with the engine's time stamp when asked.
void QuorDebug_GetStackDump(QString &text, pid_t threadId, bool withTimeStamp);

// The dumps of every thread of the process, each after a line end.
QString QuorDebug_GetAllStackDumps();
