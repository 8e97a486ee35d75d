/*
 * Gives an entry two stored unsigned properties, Offset and Count; streaming is left to the base
 * class, whose DoIOObject passes on the properties created in the constructor.
 */
#include "HWRouting.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWRouting::THWRouting(IBlockObject* parent) : THWValuesEntry(parent)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Offset"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Count"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWRouting::~THWRouting() = default;

} // namespace Hwinfo_ns
