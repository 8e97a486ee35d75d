/*
 * Declares, stores and copies the four properties of one source, and derives its names and level
 * text. Level lives in a member byte, while the condition, audio source and pot are reached as
 * properties by name. Type and display names come from the function three levels up, so they
 * change with the place in the tree and have fallbacks outside one.
 */
#include "SOFSource.h"

#include "IKRProject.h"
#include "OFCondition.h"
#include "PotID.h"
#include "SuperOutputFct.h"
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

tpres* Presentation(TPresentation p)
{
    return const_cast<tpres*>(GetPresentation(p));
}

} // namespace

TSOFSource::TSOFSource(IBlockObject* parent) : TKRXMLObject(parent, 0, QStringLiteral("TSOFCondition"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"SOFSOURCE");
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("ConditionID"),
         ttyp(QStringLiteral("KR5_LOGICID"), AsBO(),
              TQuorVarParam(PD(static_cast<void*>(ReferenceRegistry(parent, 1))), PD(QStringLiteral("Condition")),
                            PD(quint32(2)))),
         *tstorLocalStored(), *taccDirect(), Presentation(TPresentation::PresLogicIDOrDefault)},
        {QStringLiteral("SourceID"),
         ttyp(QStringLiteral("KR5_AUDIOID"), AsBO(),
              TQuorVarParam(PD(static_cast<void*>(ReferenceRegistry(parent, 2))), PD(QStringLiteral("Source")),
                            PD(quint32(255)))),
         *tstorLocalStored(), *taccDirect(), Presentation(TPresentation::PresAudioID)},
        {QStringLiteral("Level"), *ttypInt8(), tstor(&m_level, 0, 8), *taccDirect(), tpresDefault()},
        {QStringLiteral("PotID"), ttyp(QStringLiteral("KR5_POTENTIOMETER"), AsBO(), TQuorVarParam()),
         *tstorLocalStored(), *taccDirect(), Presentation(TPresentation::PresPotID)},
    };
    // The count comes from the array, so an added property needs no second edit here.
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

qint16 TSOFSource::DoIOObject(TBlockFilter* filter)
{
    // A stream without a version (no header) is current data.
    const bool block = filter->GetMode() != bfmRead || !filter->IsFileVersionBelow(ValuesBlockVersion);
    TBlockFilter* values = filter;
    qint16 state = 0;
    if (block)
        state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // Reading and writing share this loop, so their order stays matched. It is not the order of
    // declaration in the constructor; a new property must be named here too or it is not stored.
    for (const char* name : {"SourceID", "Level", "PotID", "ConditionID"})
        if (IQuorProperty* property = FindProperty(QString::fromLatin1(name), false))
            values->DoIOProperty(property);
    // Old data opened no block, so none may be closed, and the filter's own state is the result.
    if (!block)
        return filter->GetIOState();
    EndIOBlock(values);
    return state;
}

void TSOFSource::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TSOFSource*>(other);
    // An object of another class, or the source itself, changes nothing.
    if (!source || source == this)
        return;
    for (const char* name : {"ConditionID", "SourceID", "PotID"})
        AssignReference(this, source, QString::fromLatin1(name));
    // The byte is unsigned in storage and GetLevel makes it signed: a stored 155 is copied as
    // -101, the off level.
    SetPropInt8(QStringLiteral("Level"), char(source->GetLevel()));
}

TSuperOutputFct* TSOFSource::GetSuperOutputFct()
{
    // Each step up can be null, for instance while the source is not in a list yet, and the final
    // cast rejects a parent of another class.
    IBlockObject* input = GetParent();
    IBlockObject* inputs = input ? input->GetParent() : nullptr;
    return dynamic_cast<TSuperOutputFct*>(inputs ? inputs->GetParent() : nullptr);
}

QString TSOFSource::GetTypeName() const
{
    TSuperOutputFct* function = const_cast<TSOFSource*>(this)->GetSuperOutputFct();
    return function ? function->GetTypeName() : QStringLiteral("OFCond");
}

QString TSOFSource::GetDisplayName()
{
    TSuperOutputFct* function = GetSuperOutputFct();
    return function ? function->GetChildDisplayName(AsBO()) : QStringLiteral("unknown SOF");
}

QString TSOFSource::GetLevelText()
{
    auto* pot = dynamic_cast<TPotID*>(GetPropObject(QStringLiteral("PotID")));
    if (pot)
        return LevelText(m_level, *pot);
    // Without a pot object a temporary one with value 0 takes its place, because LevelText needs a
    // pot in both cases.
    return LevelText(m_level, TPotID(GetProject(), 0u));
}

bool TSOFSource::IsLogicSourceAccepted(ILogicID* reference, ILogicID* candidate)
{
    // For ID 0 the base class is not even asked, so the answer depends on the current numbering of
    // the list.
    return GetID() != 0 && TKRXMLObject::IsLogicSourceAccepted(reference, candidate);
}

} // namespace Krd_ns
