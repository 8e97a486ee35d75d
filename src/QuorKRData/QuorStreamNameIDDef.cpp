/*
 * Fixes the value class and type code in the base; the limits cannot change after construction.
 */
#include "QuorStreamNameIDDef.h"

#include "StreamNameID.h"

namespace Krd_ns {

// Only the filter's pointer is kept, so the filter must outlive its use through this definition.
TQuorStreamNameIDDef::TQuorStreamNameIDDef(quint32 maxLength, quint32 options,
                                           const Bo_ns::ICharFilter* filter)
    : TBaseQuorDataTypeDef(&TStreamNameID::ClassID, TypeCode), MaxLength(maxLength), Options(options),
      Filter(filter)
{
}

} // namespace Krd_ns
