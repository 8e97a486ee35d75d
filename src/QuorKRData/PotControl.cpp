/*
 * Defines a pot control's properties, reads and writes them as one block, and copies them between
 * controls. The start condition and the pot are reference objects held as properties; the
 * remaining values are plain ones. On writing, a record derived from the current pot value follows
 * the block, and on reading that record is stepped over, so the "PotID" property stays the one
 * source of the pot. AssignFrom sends the references through their own acceptance checks, whereas
 * the plain values are copied directly.
 */
#include "PotControl.h"

#include "ExtPotInfo.h"
#include "LogicID.h"
#include "OFCondition.h"
#include "PotID.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <memory>

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

namespace {

const QString LogicName = QStringLiteral("LogicID");
const QString PotName = QStringLiteral("PotID");

// The properties of the values block, in their order.
constexpr const char* StoredProperties[] = {"Label", "LogicID", "PotID", "BlendTime", "BlendMode", "TargetLevel"};

} // namespace

TPotControl::TPotControl(IBlockObject* parent) : TKRXMLObject(parent, 0, QStringLiteral("TPotControl"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"PC");
    // The registry travels to the start condition as the first parameter of its type.
    TRegisteredValues* logic = ReferenceRegistry(parent, 1);
    auto pres = [](TPresentation p) { return const_cast<tpres*>(GetPresentation(p)); };
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {LogicName,
         ttyp(QStringLiteral("KR5_LOGICID"), AsBO(),
              TQuorVarParam(PD(static_cast<void*>(logic)), PD(QStringLiteral("Start Condition")),
                            PD(StartConditionFlags))),
         *tstorLocalStored(), *taccDirect(), pres(TPresentation::PresLogicID)},
        // Only main encoders and TFT up/down elements can be blended to a level.
        {PotName, ttyp(QStringLiteral("KR5_ENCODER"), AsBO(), TQuorVarParam()), *tstorLocalStored(),
         *taccDirect(), pres(TPresentation::PresPotID)},
        {QStringLiteral("BlendTime"), ttyp(PD::VT_UI2, DefaultBlendTime, quint16(0), quint16(65535)),
         *tstorLocalStored(), *taccDirect(), tpresDefault()},
        {QStringLiteral("BlendMode"), ttyp(QStringLiteral("KR5_POT_BLENDMODE"), AsBO(), nullptr),
         *tstorLocalStored(), *taccDirect(), tpresDefault()},
        // A level in dB, as the output functions' levels.
        {QStringLiteral("TargetLevel"), *ttypInt8(), *tstorLocalStored(), *taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // A TPotID's label names the reference in its undo steps and change traces. The cast guards
    // against a property that holds another kind of object.
    if (auto* pot = dynamic_cast<TPotID*>(GetPropObject(PotName)))
        pot->SetLabel(QStringLiteral("Control"));
}

quint32 TPotControl::GetPotValue()
{
    auto* pot = dynamic_cast<TPotID*>(GetPropObject(PotName));
    return pot ? pot->GetValue() : 0;
}

// The order in StoredProperties is the order in the stream, so changing it changes the stored
// form. A property that is not found is passed over.
qint16 TPotControl::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    for (const char* name : StoredProperties)
        if (IQuorProperty* property = FindProperty(QString::fromLatin1(name), false))
            values->DoIOProperty(property);
    // The block is closed before the record is handled, so "&EPI" lies behind the values block and
    // not inside it; from here on the caller's filter is used again.
    EndIOBlock(values);
    if (filter->GetMode() == bfmWrite) {
        // The device finds the pot's channel or layer in this record; it is built anew each time.
        auto info = std::make_unique<TExtPotInfo>(AsBO(), ExtPotInfoID, GetPotValue());
        // A values-only write leaves the record out. The record belongs to info and is gone once
        // this branch ends.
        if (!(filter->GetFlags() & bffValuesOnly)) {
            IBlockObject* record = info.get();
            filter->DoIONamedBO(u"&EPI", record, 0);
        }
    } else if (filter->GetMode() == bfmRead && filter->PeekBlockID() == ExtPotInfoID) {
        // The record is skipped so that whatever reads on from this filter does not start in front
        // of it. Peeking first lets data without the record load as well.
        filter->SkipBlock(ExtPotInfoID, false);
    }
    return state;
}

bool TPotControl::Assign(IQuorClass* source)
{
    if (!dynamic_cast<TPotControl*>(source))
        return false;
    return TKRXMLObject::Assign(source);
}

// A source of another class, null or this object itself changes nothing.
void TPotControl::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TPotControl*>(other);
    if (!source || source == this)
        return;
    // The references through their paste path: re-targeted here, and kept only when accepted.
    for (const QString& name : {LogicName, PotName}) {
        auto* to = dynamic_cast<IQuorEditObject*>(GetPropObject(name));
        auto* from = dynamic_cast<IQuorEditObject*>(source->GetPropObject(name));
        // A refused reference keeps its former value here, and the copying goes on with the next
        // one. A balance pot (kinds 16 to 19) is first moved to this control's device by
        // TPotID::AssignEditObject.
        if (to && from)
            to->AssignEditObject(from);
    }
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
    SetPropUInt16(QStringLiteral("BlendTime"), source->GetPropUInt16(QStringLiteral("BlendTime")));
    SetPropInt8(QStringLiteral("TargetLevel"), source->GetPropInt8(QStringLiteral("TargetLevel")));
    SetPropUInt8(QStringLiteral("BlendMode"), source->GetPropUInt8(QStringLiteral("BlendMode")));
}

} // namespace Krd_ns
