#pragma once

// Whether a debugger (any tracer) is attached to this process.

namespace platform {

bool DebuggerAttached();

} // namespace platform
