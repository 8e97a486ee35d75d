#include "ThreadName.h"

#include "StackWalker.h"

#include <QFile>

#include <pthread.h>

namespace platform {

namespace {
thread_local QString t_fullName;
}

QByteArray ThreadName::systemForm(const QString &name)
{
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() <= kSystemLimit)
        return utf8;
    int cut = kSystemLimit;
    // Step back over continuation bytes so the cut lands on a character start.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.left(cut);
}

bool ThreadName::set(const QString &name, pid_t tid)
{
    const QByteArray shortName = systemForm(name);
    if (tid == -1 || tid == StackWalker::currentThreadId()) {
        t_fullName = name;
        return pthread_setname_np(pthread_self(), shortName.constData()) == 0;
    }
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
    if (!comm.open(QIODevice::WriteOnly))
        return false;
    return comm.write(shortName) == shortName.size();
}

QString ThreadName::current()
{
    if (!t_fullName.isEmpty())
        return t_fullName;
    char buf[32] = {};
    if (pthread_getname_np(pthread_self(), buf, sizeof buf) != 0)
        return {};
    return QString::fromUtf8(buf);
}

} // namespace platform
