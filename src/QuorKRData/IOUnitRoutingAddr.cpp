/*
 * Describes an address range purely through four locally stored properties, which the constructor
 * creates and DoIOObject passes to the filter as a group. There is no member behind them, so the
 * values are reached by property name.
 */
#include "IOUnitRoutingAddr.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TIOUnitRoutingAddr::ClassID{0x9AC0ED12, 0x0BBC, 0x47BC, 0xA6, 0x35, 0x1E, 0xB3, 0x1C, 0xD7, 0x74, 0x90};

TIOUnitRoutingAddr::TIOUnitRoutingAddr(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Count"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Addr"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AudioID"), *ttypUInt32(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Port"), *ttypUInt8(), *tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    // The number has to follow the table when a row is added or removed, as the array carries no
    // length of its own into the call.
    CreateProperties(set, 4, FIXED_PROP_GROUP);
}

qint16 TIOUnitRoutingAddr::DoIOObject(TBlockFilter* filter)
{
    return filter->DoIOProperties(this);
}

} // namespace Krd_ns
