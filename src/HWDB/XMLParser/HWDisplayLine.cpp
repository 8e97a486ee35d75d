#include "HWDisplayLine.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWDisplayLine::THWDisplayLine(IBlockObject* parent) : THWValuesEntry(parent)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("DefaultMode"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("DefaultParams"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("DefaultOptions"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWDisplayLine::~THWDisplayLine() = default;

QString THWDisplayLine::GetLabel()
{
    return QString::asprintf("Line%d:  Mode= %d, Param= %d", int(GetID()),
                             int(GetPropUInt32(QStringLiteral("DefaultMode"))),
                             int(GetPropUInt32(QStringLiteral("DefaultParams"))));
}

} // namespace Hwinfo_ns
