#include "ThreadPriority.h"

#include "StackWalker.h"

#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

namespace platform {

int ThreadPriority::niceForLevel(int level)
{
    level = std::clamp(level, -15, 15);
    // Spread -15..15 over nice 19..-20, to the nearest value, keeping every step off normal.
    if (level < 0)
        return std::max(1, (-level * 19 + 7) / 15);
    if (level > 0)
        return -std::max(1, (level * 20 + 7) / 15);
    return 0;
}

bool ThreadPriority::setCurrentLevel(int level)
{
    if (currentIsBackground()) {
        sched_param param = {};
        if (pthread_setschedparam(pthread_self(), SCHED_OTHER, &param) != 0)
            return false;
    }
    // On Linux the nice value of a thread id applies to that thread only.
    return setpriority(PRIO_PROCESS, id_t(StackWalker::currentThreadId()), niceForLevel(level)) == 0;
}

bool ThreadPriority::setCurrentBackground()
{
    sched_param param = {};
    return pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0;
}

bool ThreadPriority::currentIsBackground()
{
    int policy = 0;
    sched_param param = {};
    return pthread_getschedparam(pthread_self(), &policy, &param) == 0 && policy == SCHED_IDLE;
}

int ThreadPriority::currentNice()
{
    errno = 0;
    return getpriority(PRIO_PROCESS, id_t(StackWalker::currentThreadId()));
}

} // namespace platform
