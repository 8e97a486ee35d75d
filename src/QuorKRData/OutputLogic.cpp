#include "OutputLogic.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TOutputLogic::ClassID{0x80621B8A, 0x6013, 0x41D2, 0xB6, 0x5B, 0x3D, 0xDA, 0x29, 0xEE, 0x83, 0xBB};

TOutputLogic::TOutputLogic(IBlockObject* parent) : TIOLogic(parent)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Source"), ttyp(QStringLiteral("KR5_LOGICID"), this, TQuorVarParam()), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
    };
    CreateProperties(set, 1, FIXED_PROP_GROUP);
}

qint16 TOutputLogic::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    if (IQuorProperty* source = FindProperty(QStringLiteral("Source"), false))
        values->DoIOProperty(source);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    return state;
}

bool TOutputLogic::GetSearchProperties(TObjectsList& list)
{
    list.Add(TListObject(QStringLiteral("Source")));
    return true;
}

} // namespace Krd_ns
