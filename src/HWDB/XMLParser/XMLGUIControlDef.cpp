/*
 * Describes one editor control purely as a set of stored properties, with no containers of its
 * own. TXMLGUIFrameDef::AddControl creates the object and fills every property from an <EDITOR>
 * element. Nesting is kept flat: the controls of a frame lie side by side in its container, and
 * the Parent property holds the ID of the enclosing control, or 0.
 */
#include "XMLGUIControlDef.h"

#include "XMLClassProperties.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <iterator>

namespace Hwinfo_ns {

using namespace Bo_ns;

TXMLGUIControlDef::TXMLGUIControlDef(IBlockObject* parent) : THWInfo(parent)
{
    // AddControl writes these properties by name, so the names here and there must agree. Property
    // receives the attribute "Data"; EDHash, ChildID and UniqueID are computed and not read from
    // the XML.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Parent"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Label"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Control"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Property"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("EDHash"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Visible"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Enabled"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Options"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Align"), ttypInt8(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Margins"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("ChildID"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("UniqueID"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TXMLGUIControlDef::~TXMLGUIControlDef() = default;

qint16 TXMLGUIControlDef::DoIOObject(TBlockFilter* filter)
{
    return xmlclass::DoIOValues(this, filter);
}

} // namespace Hwinfo_ns
