#pragma once
// Whether a trace line of the id would be written, so that costly texts are
// built only then; without an engine every line goes to the data core's sink.
// And a trace line from a printf-style format, built only when it is wanted.
#include "TQuorInfoFormatter.h"

#include "QuorDataTrace.h"
#include "WideFormat.h"

namespace Krd_ns {

inline bool TraceWanted(quint32 id)
{
    using Quorinfo_ns::TQuorInfoFormatter;
    return !Quorinfo_ns::InfoFormatterReady ||
           TQuorInfoFormatter::PassesFilter(id, Quorinfo_ns::QuorInfo().MessageLevel());
}

template <class... Args> void TraceFormat(quint32 id, const char* format, const Args&... args)
{
    Bo_ns::internal::TraceBuilt(id, [&] { return platform::WideFormat::sprintf(format, args...); });
}

} // namespace Krd_ns
