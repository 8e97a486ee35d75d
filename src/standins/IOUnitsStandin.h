#pragma once
// Stand-in for what of subsystem 7 is not built yet: the type definition of the
// AES67 stream names. The IO unit itself is IOUnit.h. Built into QuorKRData.
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"

#include "BaseQuorDataTypeDef.h"
#include "QuorClassID.h"

#include <QtGlobal>

namespace Bo_ns {
class ICharFilter;
}

namespace Krd_ns {

// Type definition of the stream names (value class TStreamNameID).
class TQuorStreamNameIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {1D49838E-0AE3-4D6F-AAB6-1C4D081E3F5C}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x1D49838E, 0x0AE3, 0x4D6F, 0xAA, 0xB6,
                                                      0x1C, 0x4D, 0x08, 0x1E, 0x3F, 0x5C};
    TQuorStreamNameIDDef(quint32 maxLength, quint32 options, const Bo_ns::ICharFilter* filter)
        : TBaseQuorDataTypeDef(&ValueClassID, 29), MaxLength(maxLength), Options(options), Filter(filter)
    {
    }
    const quint32 MaxLength;
    const quint32 Options;
    const Bo_ns::ICharFilter* const Filter;
};

} // namespace Krd_ns
