#pragma once

#include "TQuorInfoFormatter.h"

#include <QString>

#include <cstdint>
#include <functional>

// The server core reaches the process's message engine through here, so that
// tests can hand it an engine of their own.
namespace ServerTrace {

Quorinfo_ns::TQuorInfoFormatter &Engine();
// Tests: null restores the process's engine.
void SetEngine(Quorinfo_ns::TQuorInfoFormatter *engine);

template <typename... Args>
inline void Print(uint32_t id, const platform::FormatText &format, const Args &...args)
{
    Engine().Print(id, format, args...);
}

// Writes a text to the debugger output (standard error unless a test catches it).
void DebugOutput(const QString &text);
// Tests: null restores standard error.
void SetDebugOutput(std::function<void(const QString &)> sink);

// "Class::Method" as a constant for call-trace scopes, which keep the pointer for as long as the
// process lives.
const char16_t *ScopeName(const char *className, const char *method);

// Whether the engine's filter level asks for detail texts of level `level`.
inline bool WantsLevel(uint32_t level)
{
    return (Engine().MessageLevel() & 0xFu) >= level;
}

} // namespace ServerTrace
