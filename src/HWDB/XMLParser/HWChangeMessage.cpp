#include "HWChangeMessage.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWChangeMessage::THWChangeMessage(IBlockObject* parent) : THWValuesEntry(parent)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("ChangeID"), ttypUInt32(), tstorLocal(),
         tacc(taccfct::Bind(this, &THWChangeMessage::GetChangeID), taccfct()), tpresDefault()},
        {QStringLiteral("Message"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Action"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Severity"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWChangeMessage::~THWChangeMessage() = default;

bool THWChangeMessage::GetChangeID(TQuorPropertyData& value, const TQuorVarParam&)
{
    value = (unsigned int)GetID();
    return true;
}

} // namespace Hwinfo_ns
