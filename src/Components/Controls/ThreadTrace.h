#pragma once

#include "TQuorInfoFormatter.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

// The threading classes reach the process's message engine through here, so that tests can
// hand them an engine of their own.
namespace ControlsTrace {

Quorinfo_ns::TQuorInfoFormatter &Engine();
// Tests: null restores the process's engine.
void SetEngine(Quorinfo_ns::TQuorInfoFormatter *engine);

template <typename... Args>
inline void Print(uint32_t id, const platform::FormatText &format, const Args &...args)
{
    Engine().Print(id, format, args...);
}

// The engine's monotonic clock.
int64_t NowMs();
int64_t NowUs();

QString ExceptionText(std::exception_ptr e);

// Shows a message to the user through the engine's message form (from any thread).
void ShowMsg(uint32_t id, const QString &text, const char *answers);

// Names the calling thread; the system keeps 15 bytes, log lines the full name.
void NameThread(const QString &name);

} // namespace ControlsTrace
