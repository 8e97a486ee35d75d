#pragma once

#include "TQuorInfoFormatter.h"

#include <cstdint>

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

// Whether the engine's filter level asks for detail texts of level `level`.
inline bool WantsLevel(uint32_t level)
{
    return (Engine().MessageLevel() & 0xFu) >= level;
}

} // namespace ServerTrace
