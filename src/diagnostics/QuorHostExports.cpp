#include "QuorHostExports.h"

#include "TQuorInfoFormatter.h"

extern "C" {

__attribute__((visibility("default"))) void QIFF_Log(const char16_t *source, std::uint32_t id,
                                                     const char16_t *text)
{
    Quorinfo_ns::QuorInfo().Print(id, u"%s %s", source ? source : u"", text ? text : u"");
}

__attribute__((visibility("default"))) std::uint32_t QIFF_GetMsgFilter()
{
    return Quorinfo_ns::QuorInfo().MessageLevel();
}
}
