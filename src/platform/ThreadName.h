#pragma once

#include <QString>

#include <sys/types.h>

namespace platform {

// Names threads for debuggers and tools. The system keeps 15 bytes of a name; the full name is kept
// for the calling thread so log lines can show it.
class ThreadName
{
public:
    static constexpr int kSystemLimit = 15;

    // Names thread `tid` of this process; -1 names the calling thread. False when the system refused.
    static bool set(const QString &name, pid_t tid = -1);
    // The full name given to the calling thread, else the system's name of it.
    static QString current();
    // The first bytes of `name` in UTF-8 that fit the system's limit, never cutting a character.
    static QByteArray systemForm(const QString &name);
};

} // namespace platform
