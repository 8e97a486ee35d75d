/*
 * Implements the condition of an output function as a property-managed XML object whose references
 * draw on the project's registers. The free helpers find such a register through the root of a
 * parent object, build reference property types around it and copy one reference property to
 * another. The constructor declares the property set with these registers, so the parent must
 * already hang in the project's tree when a condition is made. Reading then picks the block layout
 * by stream version, and copying goes property by property. The condition with ID 0 is kept
 * without a logic source in two places, on copying and when a candidate is judged.
 */
#include "OFCondition.h"

#include "AudioID.h"
#include "IKRProject.h"
#include "LogicID.h"
#include "OutputFct.h"
#include "PotID.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

using PD = TQuorPropertyData;

// A reference's number straight in its value, so that no undo step or notice follows.
void ClearRaw(TQuorPropertyManager* owner, const QString& name)
{
    // The cast gives null for a null object and for one of another class, and then nothing is
    // written.
    if (auto* reference = dynamic_cast<TLogicID*>(owner->GetPropObject(name)))
        *reference->GetValuePtr() = 0;
}

} // namespace

TRegisteredValues* ReferenceRegistry(IBlockObject* parent, int kind)
{
    // Without a parent, or with a root that is no project, the result is null, and the property
    // types are then built with a null register.
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(kind) : nullptr;
}

ttyp LogicReferenceType(IBlockObject* owner, const QString& label, quint32 options)
{
    // The parameters are told apart by position: register, label, options. The Condition entry in
    // the constructor uses the same order, so the two have to change together.
    return ttyp(QStringLiteral("KR5_LOGICID"), owner,
                TQuorVarParam(PD(static_cast<void*>(ReferenceRegistry(owner, 1))), PD(label), PD(options)));
}

ttyp PotReferenceType(IBlockObject* owner, const QString& scheme, const QString& label)
{
    return ttyp(scheme, owner, TQuorVarParam(PD(static_cast<void*>(ReferenceRegistry(owner, 3))), PD(label)));
}

void AssignReference(TQuorPropertyManager* target, TQuorPropertyManager* source, const QString& name)
{
    IQuorClass* to = target->GetPropObject(name);
    IQuorClass* from = source->GetPropObject(name);
    // When either side gives no object for the name, the target keeps the value it had.
    if (to && from)
        to->Assign(from);
}

TOFCondition::TOFCondition(IBlockObject* parent) : TKRXMLObject(parent, 0, QStringLiteral("TOFCondition"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"OFCONDITION");
    TRegisteredValues* logic = ReferenceRegistry(parent, 1);
    TRegisteredValues* audio = ReferenceRegistry(parent, 2);
    auto pres = [](TPresentation p) { return const_cast<tpres*>(GetPresentation(p)); };
    auto audioType = [&](const char* name) {
        return ttyp(QStringLiteral("KR5_AUDIOID"), AsBO(),
                    TQuorVarParam(PD(static_cast<void*>(audio)), PD(QString::fromLatin1(name)), PD(quint32(255))));
    };
    TRegisteredValues* pots = ReferenceRegistry(parent, 3);
    auto potType = [&](const char* name) {
        return ttyp(QStringLiteral("KR5_POTENTIOMETER"), AsBO(),
                    TQuorVarParam(PD(static_cast<void*>(pots)), PD(QString::fromLatin1(name))));
    };
    // The row count is taken from the array, so a new row needs no other change here. AssignFrom
    // names its properties one by one, though, and a row missing there is not copied.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Condition"),
         ttyp(QStringLiteral("KR5_LOGICID"), AsBO(),
              TQuorVarParam(PD(static_cast<void*>(logic)), PD(QStringLiteral("Condition")), PD(quint32(2)))),
         *tstorLocalStored(), *taccDirect(), pres(TPresentation::PresLogicIDOrDefault)},
        {QStringLiteral("Source1"), audioType("Source1"), *tstorLocalStored(), *taccDirect(),
         pres(TPresentation::PresAudioID)},
        {QStringLiteral("Source2"), audioType("Source2"), *tstorLocalStored(), *taccDirect(),
         pres(TPresentation::PresAudioID)},
        {QStringLiteral("Level1"), *ttypInt8(), *tstorLocalStored(), *taccDirect(), tpresDefault()},
        {QStringLiteral("Level2"), *ttypInt8(), *tstorLocalStored(), *taccDirect(), tpresDefault()},
        {QStringLiteral("Pot1"), potType("Pot1"), *tstorLocalStored(), *taccDirect(), pres(TPresentation::PresPotID)},
        {QStringLiteral("Pot2"), potType("Pot2"), *tstorLocalStored(), *taccDirect(), pres(TPresentation::PresPotID)},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

qint16 TOFCondition::DoIOObject(TBlockFilter* filter)
{
    const bool reading = filter->GetMode() == bfmRead;
    // A stream without a version (no header) is current data.
    if (!reading || !filter->IsFileVersionBelow(ValuesBlockVersion))
        return DoIOValuesBlock(filter, true);
    // Older data: the properties straight in the condition's block.
    filter->DoIOProperties(this);
    return filter->GetIOState();
}

void TOFCondition::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TOFCondition*>(other);
    // Null, an object of another class and the condition itself all leave this one unchanged.
    if (!source || source == this)
        return;
    for (const char* name : {"Condition", "Source1", "Source2", "Pot1", "Pot2"})
        AssignReference(this, source, QString::fromLatin1(name));
    // The default condition takes no logic source, whatever it was copied from.
    if (GetID() == 0)
        ClearRaw(this, QStringLiteral("Condition"));
    // The levels are plain 8-bit values without a register, so they go through the property setter
    // and not through AssignReference.
    SetPropInt8(QStringLiteral("Level1"), source->GetPropInt8(QStringLiteral("Level1")));
    SetPropInt8(QStringLiteral("Level2"), source->GetPropInt8(QStringLiteral("Level2")));
}

IOutputFct* TOFCondition::GetOutputFct()
{
    // The direct parent is the container of the conditions and the function is one step above it.
    // The cast turns a null at either step into a null result.
    IBlockObject* vector = GetParent();
    return dynamic_cast<IOutputFct*>(vector ? vector->GetParent() : nullptr);
}

QString TOFCondition::GetTypeName() const
{
    // GetOutputFct is not const, though it only walks up the parents, so the cast changes nothing
    // in this object.
    IOutputFct* function = const_cast<TOFCondition*>(this)->GetOutputFct();
    return function ? function->AsKRObject()->GetTypeName() : QStringLiteral("OFCond");
}

QString TOFCondition::GetDisplayName()
{
    IOutputFct* function = GetOutputFct();
    if (!function)
        return QStringLiteral("unknown OF");
    // The number is filled into the suffix alone, before joining, so a percent sign in the
    // function's own name is left as it is. A function shown as "OF 5" gives "OF 5 Cond 2" for ID
    // 2.
    return function->AsKRObject()->GetDisplayName() + QStringLiteral(" Cond %1").arg(GetID());
}

bool TOFCondition::IsLogicSourceAccepted(ILogicID* reference, ILogicID* candidate)
{
    // ID 0 refuses before the base class is asked, in line with AssignFrom, which empties a logic
    // source copied into that condition.
    return GetID() != 0 && TKRXMLObject::IsLogicSourceAccepted(reference, candidate);
}

} // namespace Krd_ns
