/*
 * Holds the values of one property definition of an XML class and makes the key that identifies
 * it. The constructor declares the values by name, and other code reads and writes them through
 * those names, so a renamed entry must be renamed wherever it is used. The key is computed from
 * arguments alone and is stored by the caller, not here.
 */
#include "XMLProperty.h"

#include "HWInfoDefs.h"
#include "XMLClassProperties.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <iterator>

namespace Hwinfo_ns {

using namespace Bo_ns;

TXMLProperty::TXMLProperty(IBlockObject* parent) : THWInfo(parent)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("UniqueID"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Name"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Index"), ttypUInt16(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("DataType"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Condition"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("BeforeChange"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AfterChange"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Storage"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Offset"), ttypUInt8(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Size"), ttypUInt8(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Value"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Filter"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Flags"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AfterInit"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    // The whole set is created as one fixed group, and each value has its own local storage rather
    // than a member of the class.
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TXMLProperty::~TXMLProperty() = default;

qint16 TXMLProperty::DoIOObject(TBlockFilter* filter)
{
    return xmlclass::DoIOValues(this, filter);
}

void TXMLProperty::AddFlags(quint32 bits)
{
    // Bits are only added, never cleared: Flags 1 with bits 16 becomes 17. Adding a bit twice
    // changes nothing.
    SetPropUInt32(QStringLiteral("Flags"), GetPropUInt32(QStringLiteral("Flags")) | bits);
}

quint32 MakePropertyUniqueID(quint32 groupID, quint32 propertyID, const QString& dataType,
                             const QString& name)
{
    // Group 3, property 12, type "UInt8" and name "Speed" give "0003_0012_UINT8_SPEED". Type and
    // name go in with one arg call, so a "%4" inside the type text is not taken for a placeholder.
    const QString text = QStringLiteral("%1_%2_%3_%4")
                             .arg(groupID, 4, 10, QLatin1Char('0'))
                             .arg(propertyID, 4, 10, QLatin1Char('0'))
                             .arg(dataType, name)
                             .toUpper();
    // Any change to the text format changes the key of each definition.
    return HWUtf16Crc32(text);
}

} // namespace Hwinfo_ns
