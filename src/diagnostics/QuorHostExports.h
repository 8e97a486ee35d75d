#pragma once
// The two functions a program exports so that modules loaded into it log
// through the program's engine. They are defined in the object library
// QuorHostExports, which a program links so that its file exports them.

#include <cstdint>

extern "C" {
// Print (id, "%s %s", source, text) on the program's engine.
void QIFF_Log(const char16_t *source, std::uint32_t id, const char16_t *text);
// The program's filter mask.
std::uint32_t QIFF_GetMsgFilter();
}
