/*
 * Declares the label and the driving source of a global logic as properties bound to the object's
 * own storage, and names the same two as searchable.
 */
#include "GlobalLogicBase.h"

#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TGlobalLogicBase::TGlobalLogicBase(IBlockObject* parent) : TKRObject(parent, 0, true, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()), tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(),
         tpresDefault()},
        {QStringLiteral("Source"), ttyp(QStringLiteral("KR5_LOGICID"), this, TQuorVarParam()), tstor(&m_source, 0, 32),
         taccDirect(), tpresDefault()},
    };
    // The count must match the entries of the table above.
    CreateProperties(set, 2, FIXED_PROP_GROUP);
}

bool TGlobalLogicBase::GetSearchProperties(TObjectsList& list)
{
    list.Add(TListObject(QStringLiteral("Label")));
    list.Add(TListObject(QStringLiteral("Source")));
    return true;
}

void TGlobalLogicBase::SetSource(quint32 logicID)
{
    // Goes through the property rather than writing m_source, so that the change passes the
    // property system; GetSource reads the field directly.
    SetPropUInt32(QStringLiteral("Source"), logicID);
}

} // namespace Krd_ns
