#pragma once
// The registration of the logic-control classes with the class registry. Main thread only.
#include <cstdint>

// Registers the logic-control classes with the class registry; a class the registry knows
// already is left as it is. Without a registry it traces and registers nothing (and a later call
// tries again). True when every class is registered.
bool RegisterKRLogicTypes();
inline constexpr uint32_t kTraceKRLogicTypes = 0x202;
