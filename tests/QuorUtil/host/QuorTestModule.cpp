// A module with an engine of its own, loaded by the test host: its lines go to
// the host's engine.

#include "TQuorInfoFormatter.h"

extern "C" __attribute__((visibility("default"))) std::uint32_t QuorTestModuleTrace()
{
    auto &engine = Quorinfo_ns::QuorInfo();
    engine.Print(0x8003, u"from module %d", 42);
    engine.Print(0x8005, u"hidden from module");
    return engine.MessageLevel();
}

extern "C" __attribute__((visibility("default"))) bool QuorTestModuleForwarding()
{
    return Quorinfo_ns::QuorInfo().Forwarding();
}
