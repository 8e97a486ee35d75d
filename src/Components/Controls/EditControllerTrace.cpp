#include "EditControllerTrace.h"

#include <atomic>

namespace EditControllerTrace {

namespace {
std::atomic<Quorinfo_ns::TQuorInfoFormatter *> g_engine{nullptr};
}

Quorinfo_ns::TQuorInfoFormatter &Engine()
{
    Quorinfo_ns::TQuorInfoFormatter *e = g_engine.load();
    return e ? *e : Quorinfo_ns::QuorInfo();
}

void SetEngine(Quorinfo_ns::TQuorInfoFormatter *engine)
{
    g_engine.store(engine);
}

} // namespace EditControllerTrace
