/*
 * Binds the label and the source pot of a global potentiometer to properties, on top of those of
 * its XML class "TGlobalPotentiometer".
 */
#include "GlobalPotBase.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TGlobalPotBase::TGlobalPotBase(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TGlobalPotentiometer"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("SourcePot"), ttyp(QStringLiteral("KR5_POTENTIOMETER"), this, TQuorVarParam()),
         tstor(&m_sourcePot, 0, 32), taccDirect(), tpresDefault()},
    };
    // The table holds two entries, and the count passed here has to follow when one is added.
    CreateProperties(set, 2, FIXED_PROP_GROUP);
}

void TGlobalPotBase::SetSourcePot(quint32 potID)
{
    // Set through the property, not the field, so that the property system sees the change.
    SetPropUInt32(QStringLiteral("SourcePot"), potID);
}

} // namespace Krd_ns
