#pragma once
// Whether a trace line of the id would be written, so that costly texts are
// built only then; without an engine every line goes to the data core's sink.
#include "TQuorInfoFormatter.h"

namespace Krd_ns {

inline bool TraceWanted(quint32 id)
{
    using Quorinfo_ns::TQuorInfoFormatter;
    return !Quorinfo_ns::InfoFormatterReady ||
           TQuorInfoFormatter::PassesFilter(id, Quorinfo_ns::QuorInfo().MessageLevel());
}

} // namespace Krd_ns
