/*
 * Declares a key's values as a fixed group of stored properties and builds a one-line label from
 * them and the ID.
 */
#include "HWKeyInfo.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWKeyInfo::THWKeyInfo(IBlockObject* parent) : THWValuesEntry(parent)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Type"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("X"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Y"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("DefaultText"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("KeyFctListLink"), ttypString4096(), tstorLocalStored(), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWKeyInfo::~THWKeyInfo() = default;

QString THWKeyInfo::GetLabel()
{
    // ID 3, type 2 and text "Play" give "Key 3 Type=2, Text=Play". The text goes in last, so a
    // "%1" inside it is not taken for a place marker. The casts show values from 2^31 up as
    // negative.
    return QStringLiteral("Key %1 Type=%2, Text=%3")
        .arg(qint32(GetID()))
        .arg(qint32(GetPropUInt32(QStringLiteral("Type"))))
        .arg(GetPropertyText(QStringLiteral("DefaultText"), nullptr, QString()));
}

} // namespace Hwinfo_ns
