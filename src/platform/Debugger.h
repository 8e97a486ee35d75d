#pragma once

// Whether a debugger (any tracer) is attached to this process, and the debugger output.

class QString;

namespace platform {

bool DebuggerAttached();

// The debugger output: a line (a line end is added) that an attached debugger would show. It goes
// to standard error while a debugger traces the process or the output was asked to be shown
// (ShowDebugOutput, the "-console" switch); otherwise it is dropped, so that an ordinary start
// leaves the terminal alone.
void DebugOutput(const QString& text);
// Whether DebugOutput writes anything now: a caller whose text is costly to build asks first.
bool DebugOutputWanted();

// Whether debugger output reaches standard error without a debugger.
void ShowDebugOutput(bool on);
bool DebugOutputShown();

} // namespace platform
