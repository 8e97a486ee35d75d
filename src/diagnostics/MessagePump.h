#pragma once
// Serves the main thread's event queue once while it waits for other work.

namespace Quorinfo_ns {

// Main thread only. Runs the pending events (user input waits) and yields once. A handler that
// throws belongs to someone else: its exception is logged (0x4002) and the wait goes on.
void PumpMessagesOnce();

} // namespace Quorinfo_ns
