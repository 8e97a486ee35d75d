#pragma once
// The one place where the socket library and the device links hand their
// lines to the process's trace-message engine, with a sink that tests use to
// watch them, and the millisecond clock of every time-out of the links (tests
// replace it).
#include "WideFormat.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <typeinfo>

namespace Quornetlib_ns {

// Message ids of the server's protocol and network lines (category 0x8000).
enum : std::uint32_t {
    nmError = 0x8002,
    nmWarning = 0x8003,
    nmInfo = 0x8004,
    nmDebug = 0x8005,
    nmHeavyDebug = 0x8006,
    nmStateBits = 0x2006,
    nmBitSize = 0x2001,
    nmWindowUnknown = 0x10002,
    nmWindowException = 0x10001,
};

namespace netlog {

using Sink = std::function<void(std::uint32_t id, const QString &text)>;

// True when a line of this id would be written somewhere (sink or engine).
bool Wanted(std::uint32_t id);
void Write(std::uint32_t id, const QString &text);
// Any thread; an empty function removes the sink.
void SetSink(Sink sink);
// The level of the engine's filter word (low 4 bits); tests may fix it.
int Level();
void SetLevelOverride(int level); // -1: the engine's
// The system's text for an error number, empty for 0.
QString SystemErrorText(int code);
// Milliseconds of a monotonic clock.
std::int64_t TimeMs();
void SetClock(std::function<std::int64_t()> clock); // empty: the steady clock

template <typename... Args>
void Log(std::uint32_t id, const platform::FormatText &format, const Args &...args)
{
    if (!Wanted(id))
        return;
    Write(id, platform::WideFormat::sprintf(format, args...));
}

// The name of an object's class without its namespace, as log lines show it.
QString ShortClassName(const std::type_info &type);

// "%s Message: %s"-style lines with the system text of the error appended.
void LogSystemError(std::uint32_t id, const QString &text, int code);

} // namespace netlog
} // namespace Quornetlib_ns
