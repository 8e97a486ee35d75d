#pragma once
// Trace lines of the application framework. They go the data core's way to
// the process's message engine, so one test sink sees both.
#include "QuorDataTrace.h"
#include "WideFormat.h"

#include <cstdint>

namespace Quorapp::internal {

template <typename... Args>
void Trace(uint32_t id, const platform::FormatText& format, const Args&... args)
{
    Bo_ns::internal::Trace(id, platform::WideFormat::sprintf(format, args...));
}

} // namespace Quorapp::internal
