#include "HWPatch.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWPatch::THWPatch(IBlockObject* parent) : THWValuesEntry(parent)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Type"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("OldValue"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("NewValue"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("FromRev"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("ToRev"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("PatchTime"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("BufferID"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWPatch::~THWPatch() = default;

QString THWPatch::GetLabel()
{
    return QString::asprintf("Patch from %08X - %08X", GetPropUInt32(QStringLiteral("FromRev")),
                             GetPropUInt32(QStringLiteral("ToRev")));
}

} // namespace Hwinfo_ns
