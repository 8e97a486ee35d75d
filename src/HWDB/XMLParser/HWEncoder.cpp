#include "HWEncoder.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWEncoder::THWEncoder(IBlockObject* parent) : THWValuesEntry(parent)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Type"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Style"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("X"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Y"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("IDOfType"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Label"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("FixLabel"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Assoc"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWEncoder::~THWEncoder() = default;

QString THWEncoder::GetLabel()
{
    return QString::asprintf("Encoder %d (Type=%d)", int(GetID()), int(GetPropUInt32(QStringLiteral("Type"))));
}

} // namespace Hwinfo_ns
