#include "TQuorExceptionStruct.h"

#include "Debugger.h"
#include "Exception.h"
#include "QuorDebug.h"
#include "StackWalker.h"
#include "TQuorInfoFormatter.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

thread_local TQuorExceptionStruct *t_current = nullptr;
// The thread's alternate signal stack; switched off before its memory goes.
struct AltStack
{
    std::unique_ptr<char[]> memory;
    ~AltStack()
    {
        if (!memory)
            return;
        stack_t off = {};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
};
thread_local AltStack t_altStack;
// The calling thread's stack, for telling a stack overflow from other faults.
thread_local quintptr t_stackLow = 0;
constexpr int kReportFrames = 17; // frames 0 to 16
// The last language exception raised on the thread: its object, where it was raised and the
// call stack there (the raising function first).
struct ThrowSite
{
    void *object = nullptr;
    quintptr address = 0;
    void *frames[kReportFrames] = {};
    int frameCount = 0;
};
thread_local ThrowSite t_lastThrow;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[sizeof kFatalSignals / sizeof kFatalSignals[0]];
std::once_flag g_installOnce;
std::atomic<bool> g_reporting{false};
constexpr std::size_t kAltStackSize = 64 * 1024;
constexpr int kHandlerFrames = 2; // the handler and the signal return
// A fault this close below the stack pointer, or in the lowest part of the thread's stack or
// the guard area below it, is a stack overflow.
constexpr quintptr kOverflowReach = 64 * 1024;
constexpr quintptr kGuardReach = 1024 * 1024;

// Appends text to a fixed buffer without allocating: usable in a signal handler.
class SafeText
{
public:
    SafeText(char *buffer, std::size_t size) : m_buffer(buffer), m_size(size) { terminate(); }

    SafeText &put(const char *text)
    {
        while (text && *text && m_length + 1 < m_size)
            m_buffer[m_length++] = *text++;
        terminate();
        return *this;
    }
    SafeText &putUnsigned(unsigned long long v, unsigned base = 10, int digits = 1, bool upper = false)
    {
        char tmp[32];
        int n = 0;
        const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        do {
            tmp[n++] = set[v % base];
            v /= base;
        } while (v && n < 30);
        while (n < digits && n < 30)
            tmp[n++] = '0';
        while (n > 0 && m_length + 1 < m_size)
            m_buffer[m_length++] = tmp[--n];
        terminate();
        return *this;
    }
    SafeText &putSigned(long long v)
    {
        if (v < 0) {
            put("-");
            return putUnsigned((unsigned long long)(-(v + 1)) + 1);
        }
        return putUnsigned((unsigned long long)v);
    }
    std::size_t length() const { return m_length; }

private:
    void terminate()
    {
        if (m_size)
            m_buffer[m_length < m_size ? m_length : m_size - 1] = '\0';
    }
    char *m_buffer;
    std::size_t m_size;
    std::size_t m_length = 0;
};

void composeReport(const TQuorExceptionStruct &guard, SafeText &out)
{
    char code[512];
    ExceptionCodeText(guard.Record, code, sizeof code);
    out.put("An exception occured: ").put(code);
    out.put("\nFile:").put(guard.File);
    out.put("\nFunction: ").put(guard.Function);
    out.put("\nLine: ").putSigned(guard.Line);
    out.put("\nCondition:").put(guard.Expression);
    out.put("\nPID = ").putUnsigned(unsigned(::getpid()));
    out.put(", TID = ").putUnsigned(unsigned(::syscall(SYS_gettid)));
    out.put("\n\n");
}

bool IsStackOverflow(quintptr fault, const void *context)
{
    if (t_stackLow && fault < t_stackLow + kOverflowReach && fault + kGuardReach >= t_stackLow)
        return true;
#if defined(__x86_64__)
    const auto *uc = static_cast<const ucontext_t *>(context);
    const quintptr sp = uc ? quintptr(uc->uc_mcontext.gregs[REG_RSP]) : 0;
    if (sp && fault < sp + 4096 && fault + kOverflowReach >= sp)
        return true;
#else
    (void)context;
#endif
    return false;
}

void recordFromSignal(int sig, const siginfo_t *info, const void *context, TQuorExceptionRecord &r)
{
    using namespace ExceptionCodes;
    r = TQuorExceptionRecord();
    const auto *uc = static_cast<const ucontext_t *>(context);
#if defined(__x86_64__)
    r.Address = uc ? quintptr(uc->uc_mcontext.gregs[REG_RIP]) : 0;
#else
    r.Address = quintptr(info->si_addr);
#endif
    switch (sig) {
    case SIGSEGV: {
        const quintptr fault = quintptr(info->si_addr);
        if (IsStackOverflow(fault, context)) {
            r.Code = kStackOverflow;
            break;
        }
        r.Code = kAccessViolation;
        quintptr kind = 0;
#if defined(__x86_64__)
        // The page-fault error code: bit 1 write, bit 4 instruction fetch.
        const auto err = uc ? uc->uc_mcontext.gregs[REG_ERR] : 0;
        kind = (err & 0x10) ? 8 : (err & 0x2) ? 1 : 0;
#endif
        r.Parameters[0] = kind;
        r.Parameters[1] = fault;
        break;
    }
    case SIGBUS:
        r.Code = info->si_code == BUS_ADRALN ? kMisaligned : kPageError;
        break;
    case SIGFPE:
        switch (info->si_code) {
        case FPE_INTDIV: r.Code = kIntDivideByZero; break;
        case FPE_FLTDIV: r.Code = kFloatDivideByZero; break;
        case FPE_FLTOVF: r.Code = kFloatOverflow; break;
        case FPE_FLTRES: r.Code = kFloatInexact; break;
        case FPE_FLTINV: r.Code = kFloatInvalid; break;
        case FPE_FLTSUB: r.Code = kArrayBounds; break;
        case FPE_INTOVF: r.Code = 0xC0000095; break;
        case FPE_FLTUND: r.Code = 0xC0000093; break;
        default: r.Code = kFloatInvalid; break;
        }
        break;
    case SIGILL:
        r.Code = (info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG) ? kPrivileged : kIllegalInstruction;
        break;
    default:
        r.Code = 0;
        break;
    }
}

void crashHandler(int sig, siginfo_t *info, void *context)
{
    TQuorExceptionStruct *guard = t_current;
    bool expected = false;
    if (guard && g_reporting.compare_exchange_strong(expected, true)) {
        recordFromSignal(sig, info, context, guard->Record);
        static char report[8192];
        SafeText text(report, sizeof report);
        composeReport(*guard, text);
        ::write(STDERR_FILENO, report, text.length());

        void *frames[kReportFrames + kHandlerFrames + 1];
        const int n = backtrace(frames, int(std::size(frames)));
        for (int i = kHandlerFrames; i < n && i - kHandlerFrames < kReportFrames; ++i) {
            text.put("CallStack ").putUnsigned(unsigned(i - kHandlerFrames), 10, 2).put(": ");
            text.putUnsigned((unsigned long long)quintptr(frames[i]), 16, 8).put("\n");
        }
        if (Quorinfo_ns::TQuorInfoFormatter *engine = Quorinfo_ns::ProcessInfoFormatter.load()) {
            engine->DumpFile().WriteSignalSafe(report, text.length());
            // Into the trace log too, so that a user who sends the log sends the crash.
            engine->CrashLog().WriteSignalSafe("\n", 1);
            engine->CrashLog().WriteSignalSafe(report, text.length());
        }
    }
    // Hand the signal on: to a handler that was there before, else the default
    // action, so the process dies by the signal.
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        if (kFatalSignals[i] != sig)
            continue;
        const struct sigaction &prev = g_previous[i];
        if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
            prev.sa_sigaction(sig, info, context);
            return;
        }
        if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN
            && prev.sa_handler) {
            prev.sa_handler(sig);
            return;
        }
    }
    ::signal(sig, SIG_DFL);
    // A fault happens again when the instruction is retried; a sent signal is raised again.
    if (info->si_code <= 0)
        ::raise(sig);
}

void installProcessHandlers()
{
    // The unwinder loads itself on first use; do that here, never in the handler.
    void *warm[4];
    backtrace(warm, 4);
    struct sigaction sa = {};
    sa.sa_sigaction = crashHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &sa, &g_previous[i]);
}

} // namespace

void QuorInstallCrashHandler()
{
    std::call_once(g_installOnce, [] {
        Quorinfo_ns::QuorInfo().DumpFile(); // name and header ready before anything can crash
        installProcessHandlers();
    });
    if (!t_altStack.memory) {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void *low = nullptr;
            std::size_t size = 0;
            if (pthread_attr_getstack(&attributes, &low, &size) == 0)
                t_stackLow = quintptr(low);
            pthread_attr_destroy(&attributes);
        }
        // A stack overflow leaves no room on the thread's own stack for the report.
        t_altStack.memory = std::make_unique<char[]>(kAltStackSize);
        stack_t ss = {};
        ss.ss_sp = t_altStack.memory.get();
        ss.ss_size = kAltStackSize;
        sigaltstack(&ss, nullptr);
    }
}

TQuorExceptionStruct::TQuorExceptionStruct(const char *file, const char *function, int line, const char *expression)
    : File(file ? file : "")
    , Function(function ? function : "")
    , Line(line)
    , Expression(expression ? expression : "")
    , m_outer(t_current)
{
    QuorInstallCrashHandler();
    t_current = this;
}

TQuorExceptionStruct::~TQuorExceptionStruct()
{
    t_current = m_outer;
}

TQuorExceptionStruct *TQuorExceptionStruct::Current()
{
    return t_current;
}

std::size_t ExceptionCodeText(const TQuorExceptionRecord &r, char *buffer, std::size_t size)
{
    using namespace ExceptionCodes;
    if (!buffer || size == 0)
        return 0;
    SafeText out(buffer, size);
    switch (r.Code) {
    case kLanguage:
    case kLanguageOther:
        if (r.Parameters[1] == 0)
            break; // no exception object: no text
        out.put("ExceptionCode 0x").putUnsigned(r.Code, 16, 8, true);
        out.put(" at 0x").putUnsigned(r.Parameters[0], 16, 8).put(":\n\n").put(r.Message);
        break;
    case kMisaligned: out.put("Datatype misaligned"); break;
    case kAccessViolation: {
        const char *kind = r.Parameters[0] == 0   ? "READ from"
                           : r.Parameters[0] == 1 ? "WRITE to"
                           : r.Parameters[0] == 8 ? "User mode DEP violation on"
                                                  : "UNKNOWN operation type on";
        out.put("Access Violation at 0x").putUnsigned(r.Address, 16, 8).put(": ").put(kind);
        out.put(" address 0x").putUnsigned(r.Parameters[1], 16, 8);
        break;
    }
    case kPageError: out.put("Memory page error"); break;
    case kIllegalInstruction: out.put("Illegal instruction"); break;
    case kArrayBounds: out.put("Array bounds exceeded"); break;
    case kFloatDenormal: out.put("Invalid floating point operand"); break;
    case kFloatDivideByZero: out.put("Floating point division by zero"); break;
    case kFloatInexact: out.put("Result of floating point operation cannot be mapped to decimal fraction"); break;
    case kFloatInvalid: out.put("Invalid floating point operation"); break;
    case kFloatOverflow: out.put("Floating point overflow"); break;
    case kIntDivideByZero: out.put("Integer division by zero"); break;
    case kPrivileged: out.put("Privileged instruction"); break;
    case kStackOverflow: out.put("Stack overflow"); break;
    default: out.put("UNKNOWN exception code 0x").putUnsigned(r.Code, 16, 8, true).put("!"); break;
    }
    return out.length();
}

void QuorExceptionFilter(std::exception_ptr exception, TQuorExceptionStruct &guard)
{
    TQuorExceptionRecord &r = guard.Record;
    r = TQuorExceptionRecord();
    r.Code = ExceptionCodes::kLanguage;
    QByteArray message;
    try {
        if (exception)
            std::rethrow_exception(exception);
    } catch (const platform::Exception &e) {
        message = e.Message().toUtf8();
    } catch (const std::exception &e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    r.Parameters[1] = 1; // there is an exception object
    // Where it was raised, when it is the one last raised on this thread; both run-time
    // libraries keep the thrown object's address as the exception pointer's only member.
    static_assert(sizeof(std::exception_ptr) == sizeof(void *));
    void *object = nullptr;
    std::memcpy(&object, &exception, sizeof object);
    // The stack is the one where it was raised; for an exception raised elsewhere (another
    // thread, a foreign library) only the stack here is known.
    QList<quintptr> frames;
    if (object && object == t_lastThrow.object) {
        r.Parameters[0] = t_lastThrow.address;
        for (int i = 0; i < t_lastThrow.frameCount; ++i)
            frames.append(quintptr(t_lastThrow.frames[i]));
    } else {
        frames = platform::StackWalker::captureCurrent(kReportFrames);
    }
    std::strncpy(r.Message, message.constData(), sizeof r.Message - 1);

    char buffer[8192];
    SafeText text(buffer, sizeof buffer);
    composeReport(guard, text);
    guard.Report = QString::fromUtf8(buffer, qsizetype(text.length()));
    auto &engine = Quorinfo_ns::QuorInfo();
    platform::DebugOutput(guard.Report);
    engine.Print(0x101, u"%s", guard.Report);
    GetStackWalk(frames, kReportFrames - 1, guard.Report);
    engine.WriteDumpText(guard.Report);
}

// Every language exception that the program raises passes here on its way to the run-time
// library, which records where it was raised for the report of a guard that it passes.
// The parameters are declared as the compiler declares the function for a throw expression.
extern "C" __attribute__((visibility("default"), noreturn)) void __cxa_throw(void *object, void *type,
                                                                              void (*destroy)(void *))
{
    ThrowSite &site = t_lastThrow;
    site.object = object;
    site.address = quintptr(__builtin_return_address(0));
    // One frame more than the report shows: the first is this function.
    void *frames[kReportFrames + 1];
    const int n = ::backtrace(frames, kReportFrames + 1);
    site.frameCount = n > 1 ? n - 1 : 0;
    for (int i = 0; i < site.frameCount; ++i)
        site.frames[i] = frames[i + 1];
    using Throw = void (*)(void *, void *, void (*)(void *));
    static const Throw next = reinterpret_cast<Throw>(::dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!next)
        std::abort(); // no run-time library to raise it: nothing sound is left to do
    next(object, type, destroy);
    __builtin_unreachable();
}
