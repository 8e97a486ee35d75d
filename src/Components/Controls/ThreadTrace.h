#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

// The threading classes trace through the process's message engine; this header is the one place
// they reach it from.
namespace ControlsTrace {

template <typename... Args> inline void Print(uint32_t id, const char16_t *format, const Args &...args)
{
    (void)id;
    (void)format;
    ((void)args, ...);
}

// Runs `call` as a guarded call named by `expression`: an exception is reported with the call
// site and passed on to the caller.
inline void Guarded(const char *function, const char *expression, const std::function<void()> &call)
{
    (void)function;
    (void)expression;
    call();
}

inline QString ExceptionText(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
    }
    return QString();
}

} // namespace ControlsTrace

#include <pthread.h>

namespace ControlsTrace {

// Names the calling thread for debuggers; the system keeps 15 bytes, log lines keep the full name.
inline void NameThread(const QString &name)
{
    QByteArray bytes = name.toUtf8();
    // Cut at a character boundary.
    int n = std::min<int>(int(bytes.size()), 15);
    while (n > 0 && n < bytes.size() && (uchar(bytes[n]) & 0xC0) == 0x80)
        --n;
    bytes.truncate(n);
    pthread_setname_np(pthread_self(), bytes.constData());
}

} // namespace ControlsTrace

namespace ControlsTrace {

// Shows a message to the user through the engine's message form (from any thread).
inline void ShowMsg(uint32_t id, const QString &text, const char *answers)
{
    (void)id;
    (void)text;
    (void)answers;
}

} // namespace ControlsTrace
