#pragma once
// The registered type definition of the logic references: the value class and
// the one parameter of a logic-ID scheme (0 for the project's "KR5_LOGICID").
#include "BaseQuorDataTypeDef.h"

namespace Krd_ns {

class TQuorLogicIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {78672BFA-9C5B-412D-8A58-59A10153527D}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x78672BFA, 0x9C5B, 0x412D, 0x8A, 0x58,
                                                      0x59,       0xA1,   0x01,   0x53, 0x52, 0x7D};
    static constexpr quint32 TypeCode = 29;

    explicit TQuorLogicIDDef(quint32 options) : TBaseQuorDataTypeDef(&ValueClassID, TypeCode), Options(options) {}
    const quint32 Options;
};

} // namespace Krd_ns
