/*
 * Keeps a sub-part entry's values as named properties and builds its label from the type property
 * and the entry's own ID.
 */
#include "HWPartCombi.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWPartCombi::THWPartCombi(IBlockObject* parent) : THWValuesEntry(parent)
{
    // The class has no value fields of its own, so these strings are the only handles to the data.
    // GetLabel asks for "TypeID" by the same spelling, and a rename here has to be made there too.
    // "Label" is the one text; the other rows are unsigned 32-bit numbers.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("TypeID"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("PortID"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Unit2ID"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Port2ID"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("KeyOffset"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("EncoderOffset"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("DisplayOffset"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("ModeID"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("PortIDB"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Unit2IDB"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Port2IDB"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Label"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Options"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWPartCombi::~THWPartCombi() = default;

QString THWPartCombi::GetLabel()
{
    // Both numbers are shown signed: type 12 with ID 3 reads "SubPart 12 (ID=3)", while a stored
    // type of 0xFFFFFFFF reads as -1.
    return QStringLiteral("SubPart %1 (ID=%2)")
        .arg(qint32(GetPropUInt32(QStringLiteral("TypeID"))))
        .arg(qint32(GetID()));
}

} // namespace Hwinfo_ns
