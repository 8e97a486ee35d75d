#pragma once
// The registration of the logic-control classes with the class registry. Main thread only.
#include <cstdint>

// Registers the logic-control classes with the class registry, once per process: later calls
// return at once. Without a registry it traces and registers nothing (and a later call tries
// again). True when the registration has been made.
bool RegisterKRLogicTypes();
inline constexpr uint32_t kTraceKRLogicTypes = 0x202;
