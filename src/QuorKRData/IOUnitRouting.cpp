/*
 * Declares five numeric properties and leaves both their storage and their reading and writing to
 * the property system. The constructor must have created the properties before DoIOObject can run
 * over them, since the class has no data members of its own.
 */
#include "IOUnitRouting.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TIOUnitRouting::ClassID{0x194743AA, 0xE080, 0x427D, 0xA4, 0x2B, 0x07, 0xA8, 0x66, 0xF2, 0x17, 0xDE};

TIOUnitRouting::TIOUnitRouting(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Count"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AddrIn"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AddrOut"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("PortIn"), *ttypUInt8(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("PortOut"), *ttypUInt8(), *tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    // The count must match the table above: a smaller one would leave the last properties
    // uncreated, a larger one would read past the array.
    CreateProperties(set, 5, FIXED_PROP_GROUP);
}

qint16 TIOUnitRouting::DoIOObject(TBlockFilter* filter)
{
    return filter->DoIOProperties(this);
}

} // namespace Krd_ns
