/*
 * Keeps a label and a reference to a logic source, and decides which sources that reference may
 * take. The constructor declares both as properties; storing and copying then reach the source by
 * its property name and the label through its value.
 */
#include "SnapshotLogic.h"

#include "IKey.h"
#include "ILogicID.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TSnapshotLogic::TSnapshotLogic(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TSnapshotLogic"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("SourceID"), ttyp(QStringLiteral("KR5_LOGICID"), this, TQuorVarParam()),
         *tstorLocalStored(), taccDirect(), const_cast<tpres*>(GetPresentation(TPresentation::PresLogicID))},
    };
    CreateProperties(set, std::size(set), FIXED_PROP_GROUP);
}

qint16 TSnapshotLogic::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    if (IQuorProperty* source = FindProperty(QStringLiteral("SourceID"), false))
        values->DoIOProperty(source);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    return state;
}

void TSnapshotLogic::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TSnapshotLogic*>(other);
    if (!source || source == this)
        return;
    // The source is copied through the property setter and left alone when the other object yields
    // no value. The label is copied in either case, also when it is empty.
    TQuorPropertyData value;
    if (source->GetPropertyValue(QStringLiteral("SourceID"), value))
        SetPropertyValue(QStringLiteral("SourceID"), value);
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
}

bool TSnapshotLogic::IsLogicSourceAccepted(ILogicID* reference, ILogicID* candidate)
{
    if (!candidate)
        return false;
    switch (candidate->GetSourceKind()) {
    case 0:  // unassigned
    case 4:  // channel fader function
    case 8:  // fader function of a fader
    case 23: // second channel fader function
        break;
    // A source of kind 1 passes only when its object is a key with the "UserDefined" function; a
    // key of another function is refused.
    case 1: {
        auto* key = dynamic_cast<IKey*>(candidate->GetSourceObject());
        if (!key || !key->IsFunction(QStringLiteral("UserDefined")))
            return false;
        break;
    }
    default:
        return false;
    }
    // Passing the filter above is not enough: the base class has the last word, so the kinds
    // listed here can only narrow its choice.
    return TKRXMLObject::IsLogicSourceAccepted(reference, candidate);
}

} // namespace Krd_ns
