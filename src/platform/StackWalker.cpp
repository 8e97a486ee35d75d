#include "StackWalker.h"

#include <QDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <mutex>
#include <semaphore.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// One request at a time; the handler only fills these and posts the semaphore.
enum RequestState : int { Idle, Pending, Writing, Done };

struct CaptureSlot
{
    std::atomic<pid_t> target{0};
    std::atomic<int> state{Idle};
    void *frames[StackWalker::kMaxFrames + 8];
    std::atomic<int> count{0};
    sem_t done;
};

CaptureSlot g_slot;
std::mutex g_requestMutex;
std::once_flag g_installOnce;
int g_signal = 0;

void captureHandler(int, siginfo_t *, void *)
{
    const int savedErrno = errno;
    const pid_t self = pid_t(syscall(SYS_gettid));
    int expected = Pending;
    if (g_slot.target.load() == self && g_slot.state.compare_exchange_strong(expected, Writing)) {
        const int n = backtrace(g_slot.frames, int(std::size(g_slot.frames)));
        g_slot.count.store(n);
        g_slot.state.store(Done);
        sem_post(&g_slot.done);
    }
    errno = savedErrno;
}

void install()
{
    // The unwinder is loaded lazily on the first call; load it here, outside any handler.
    void *warm[4];
    backtrace(warm, 4);
    sem_init(&g_slot.done, 0, 0);
    g_signal = SIGRTMIN + 5;
    struct sigaction sa = {};
    sa.sa_sigaction = captureHandler;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(g_signal, &sa, nullptr);
}

// Frames that belong to the capture machinery itself: the handler and the signal return trampoline.
constexpr int kHandlerFrames = 2;

} // namespace

int StackWalker::captureSignal()
{
    std::call_once(g_installOnce, install);
    return g_signal;
}

pid_t StackWalker::currentThreadId()
{
    return pid_t(syscall(SYS_gettid));
}

__attribute__((noinline)) QList<quintptr> StackWalker::captureCurrent(int maxFrames)
{
    maxFrames = std::clamp(maxFrames, 0, kMaxFrames);
    // Room for this function and for frames that a library put in front of backtrace may add
    // (a sanitizer's does).
    constexpr int kOwnFrames = 4;
    void *buffer[kMaxFrames + kOwnFrames];
    const int n = backtrace(buffer, maxFrames + kOwnFrames);
    // The caller's frame is the one that returns where this call returns; frame 0 is this
    // function when nothing stands between it and backtrace.
    const void *caller = __builtin_extract_return_addr(__builtin_return_address(0));
    int first = 1;
    for (int i = 0; i < std::min(n, kOwnFrames); ++i)
        if (buffer[i] == caller) {
            first = i;
            break;
        }
    QList<quintptr> frames;
    for (int i = first; i < n && frames.size() < maxFrames; ++i)
        frames.append(quintptr(buffer[i]));
    return frames;
}

bool StackWalker::captureThread(pid_t tid, QList<quintptr> &frames, std::chrono::milliseconds timeout,
                                int maxFrames)
{
    frames.clear();
    maxFrames = std::clamp(maxFrames, 0, kMaxFrames);
    if (tid == currentThreadId()) {
        frames = captureCurrent(maxFrames);
        return true;
    }
    const int sig = captureSignal();
    std::lock_guard lock(g_requestMutex);

    // A handler that answered an abandoned request late may have left a count behind.
    while (sem_trywait(&g_slot.done) == 0) {
    }
    g_slot.count.store(0);
    g_slot.target.store(tid);
    g_slot.state.store(Pending);

    if (syscall(SYS_tgkill, getpid(), tid, sig) != 0) {
        g_slot.state.store(Idle);
        return false;
    }

    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    const auto ms = std::min<long long>(timeout.count(), 24LL * 3600 * 1000);
    until.tv_sec += time_t(ms / 1000);
    until.tv_nsec += long(ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    bool answered = false;
    for (;;) {
        if (sem_clockwait(&g_slot.done, CLOCK_MONOTONIC, &until) == 0) {
            answered = true;
            break;
        }
        if (errno != EINTR)
            break;
    }
    if (!answered) {
        int expected = Pending;
        if (g_slot.state.compare_exchange_strong(expected, Idle))
            return false;
        // The handler is writing right now: it finishes without waiting on anything.
        while (g_slot.state.load() != Done) {
        }
    }
    const int n = g_slot.count.load();
    for (int i = kHandlerFrames; i < n && frames.size() < maxFrames; ++i)
        frames.append(quintptr(g_slot.frames[i]));
    g_slot.state.store(Idle);
    g_slot.target.store(0);
    return true;
}

StackWalker::Symbol StackWalker::symbolize(quintptr address)
{
    Symbol symbol;
    Dl_info info = {};
    // A return address points behind the call; look up the byte before it so that a call as the
    // last instruction of a function is not credited to the next one.
    const quintptr lookup = address ? address - 1 : 0;
    if (!lookup || !dladdr(reinterpret_cast<void *>(lookup), &info)) {
        symbol.offset = address;
        return symbol;
    }
    if (info.dli_fname)
        symbol.module = QString::fromLocal8Bit(info.dli_fname);
    if (info.dli_sname) {
        int status = -1;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
        symbol.function = QString::fromLatin1(status == 0 && demangled ? demangled.get() : info.dli_sname);
        symbol.offset = address - quintptr(info.dli_saddr);
    } else {
        symbol.offset = address - quintptr(info.dli_fbase);
    }
    return symbol;
}

QString StackWalker::describe(quintptr address)
{
    return describe(symbolize(address), address);
}

QString StackWalker::describe(const Symbol &s, quintptr address)
{
    const QString module = QDir(s.module).dirName();
    if (!s.function.isEmpty())
        return QStringLiteral("%1+0x%2 (%3)").arg(s.function).arg(s.offset, 0, 16).arg(module);
    if (!s.module.isEmpty())
        return QStringLiteral("%1+0x%2").arg(module).arg(s.offset, 0, 16);
    return QStringLiteral("0x%1").arg(address, 0, 16);
}

QList<pid_t> StackWalker::processThreadIds()
{
    QList<pid_t> ids;
    const QDir task(QStringLiteral("/proc/self/task"));
    for (const QString &entry : task.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)) {
        bool ok = false;
        const int id = entry.toInt(&ok);
        if (ok)
            ids.append(pid_t(id));
    }
    return ids;
}

} // namespace platform
