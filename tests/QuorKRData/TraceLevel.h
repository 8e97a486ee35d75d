#pragma once
// Lets heavy-debug trace lines through while a test runs.
#include "TQuorInfoFormatter.h"

namespace krtest {

struct TraceLevel
{
    TraceLevel()
    {
        if (Quorinfo_ns::InfoFormatterReady) {
            saved = Quorinfo_ns::QuorInfo().MessageLevel();
            Quorinfo_ns::QuorInfo().MessageLevel() = 0x3FFFFF06u;
        }
    }
    ~TraceLevel()
    {
        if (Quorinfo_ns::InfoFormatterReady)
            Quorinfo_ns::QuorInfo().MessageLevel() = saved;
    }
    TraceLevel(const TraceLevel&) = delete;
    TraceLevel& operator=(const TraceLevel&) = delete;
    quint32 saved = 0;
};

} // namespace krtest
