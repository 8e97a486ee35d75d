#pragma once
// Guarded calls: the record of one call site and the reports of what escapes
// it. A C++ exception passing a guard is reported (log, debugger output, dump
// file with the call stack, the address it was raised at) and passed on
// unchanged; a fatal signal (SEGV, BUS, FPE, ILL) inside a guard writes the
// crash report for the innermost guard of its thread into the dump file and the
// trace log with async-signal-safe calls only (a stack overflow named so), and
// the process then dies by the signal as it would have without the guard.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>

// What escaped a guard, in the codes the reports name.
struct TQuorExceptionRecord
{
    std::uint32_t Code = 0;
    quintptr Address = 0;            // where it happened
    quintptr Parameters[2] = {0, 0}; // access violation: kind (0 read, 1 write, 8 execute), data address
    char Message[512] = {};          // language exceptions: the exception's message
};

namespace ExceptionCodes {
constexpr std::uint32_t kLanguage = 0x0EEDFADE;
constexpr std::uint32_t kLanguageOther = 0x0EEDFACE;
constexpr std::uint32_t kMisaligned = 0x80000002;
constexpr std::uint32_t kAccessViolation = 0xC0000005;
constexpr std::uint32_t kPageError = 0xC0000006;
constexpr std::uint32_t kIllegalInstruction = 0xC000001D;
constexpr std::uint32_t kArrayBounds = 0xC000008C;
constexpr std::uint32_t kFloatDenormal = 0xC000008D;
constexpr std::uint32_t kFloatDivideByZero = 0xC000008E;
constexpr std::uint32_t kFloatInexact = 0xC000008F;
constexpr std::uint32_t kFloatInvalid = 0xC0000090;
constexpr std::uint32_t kFloatOverflow = 0xC0000091;
constexpr std::uint32_t kIntDivideByZero = 0xC0000094;
constexpr std::uint32_t kPrivileged = 0xC0000096;
constexpr std::uint32_t kStackOverflow = 0xC00000FD;
} // namespace ExceptionCodes

class TQuorExceptionStruct
{
public:
    // All texts are constants that outlive the call; expression names the call,
    // for example "BO->DoIOObject(BF)".
    TQuorExceptionStruct(const char *file, const char *function, int line, const char *expression);
    ~TQuorExceptionStruct();
    TQuorExceptionStruct(const TQuorExceptionStruct &) = delete;
    TQuorExceptionStruct &operator=(const TQuorExceptionStruct &) = delete;

    const char *File;
    const char *Function;
    int Line;
    const char *Expression;
    TQuorExceptionRecord Record;
    QString Report; // empty until something escaped the call

    // The innermost guard of the calling thread, or null.
    static TQuorExceptionStruct *Current();

private:
    TQuorExceptionStruct *m_outer;
};

// The text of the record's exception, cut to size - 1 characters and ended by
// a zero; answers the characters written. Safe in a signal handler.
std::size_t ExceptionCodeText(const TQuorExceptionRecord &record, char *buffer, std::size_t size);

// Reports the exception now being handled (call inside a catch block) for the
// guard; the caller rethrows it.
void QuorExceptionFilter(std::exception_ptr exception, TQuorExceptionStruct &record);

// Installs the fatal-signal handlers (once per process) and the alternate
// signal stack of the calling thread; guards call it themselves.
void QuorInstallCrashHandler();

// Runs fn inside a guard named by the call site: whatever escapes is reported and passed on,
// as it was raised or, with asReport, as a plain exception whose message is the report.
template <bool asReport, typename Fn>
decltype(auto) QuorGuardedCallAs(const char *file, const char *function, int line, const char *expression, Fn &&fn)
{
    TQuorExceptionStruct record(file, function, line, expression);
    try {
        return std::forward<Fn>(fn)();
    } catch (...) {
        QuorExceptionFilter(std::current_exception(), record);
        if constexpr (asReport)
            throw std::runtime_error(record.Report.toStdString());
        else
            throw;
    }
}

template <typename Fn>
decltype(auto) QuorGuardedCall(const char *file, const char *function, int line, const char *expression, Fn &&fn)
{
    return QuorGuardedCallAs<false>(file, function, line, expression, std::forward<Fn>(fn));
}

template <typename Fn>
decltype(auto) QuorReportedCall(const char *file, const char *function, int line, const char *expression, Fn &&fn)
{
    return QuorGuardedCallAs<true>(file, function, line, expression, std::forward<Fn>(fn));
}

#define QUOR_GUARDED_CALL(expr) \
    QuorGuardedCall(__FILE__, __func__, __LINE__, #expr, [&]() -> decltype(auto) { return expr; })
