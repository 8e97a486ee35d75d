/*
 * Keeps the label, source and selector of an insert as properties and offers one stereo output
 * built from the Output description. The constructor ties the source to the project's registered
 * values and declares the properties. After that InitNew sets up the output, DoIOObject carries it
 * in the stream behind the values, and BeforeDelete takes it away.
 */
#include "SwitchInsert.h"

#include "IKRProject.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TSwitchInsert::ClassID{0x0B467DBC, 0x74A5, 0x4593, 0xB0, 0x60, 0x95, 0x04, 0x2F, 0x90, 0xAD, 0x40};

namespace {

// Runs in the constructor's initializer list, so it works from the parent alone. With no parent,
// or a root that is not a project, the result is null and the source is built without a registry.
TRegisteredValues* AudioRegistry(IBlockObject* parent)
{
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(2) : nullptr;
}

const TAudioIDCreationInfo Output(AT_SWITCH_INS, AF_STEREO, 2, false);

} // namespace

TSwitchInsert::TSwitchInsert(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TSwitchInsert"), false, 0), TSignalProvidingObject(AsBO(), nullptr, 0),
      m_source(AsBO(), AudioRegistry(parent), QStringLiteral("Source"))
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"SWINSERT");
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("Source"), ttyp(&TAudioID::ClassID, TQuorVarParam()), tstor(static_cast<IQuorClass*>(&m_source)),
         taccDirect(), const_cast<tpres*>(GetPresentation(TPresentation::PresAudioID))},
        {QStringLiteral("SelectorID"), ttyp(QStringLiteral("KR5_SELECTORS_ALL"), AsBO(), nullptr), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TSwitchInsert::~TSwitchInsert() = default;

qint16 TSwitchInsert::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    // A values-only pass leaves the providers out; a full one carries them in a block of their
    // own.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    return state;
}

void TSwitchInsert::InitNew()
{
    TKRXMLObject::InitNew();
    GetProviders()->InitProviders(&Output, 1, GetDevice());
}

void TSwitchInsert::BeforeDelete()
{
    // The providers go first, before the base class begins its own part of the removal.
    GetProviders()->RemoveAllProviders();
    TKRXMLObject::BeforeDelete();
}

void TSwitchInsert::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TSwitchInsert*>(source);
    if (!other || other == this)
        return;
    GetLabelValue()->SetText(other->GetLabelValue()->GetText());
    // An audio ID this insert does not accept is not taken.
    m_source.AssignFromEditObject(&other->m_source);
    // Only SelectorID goes through the generic copy, as label and source were taken above.
    TObjectsList names;
    names.Add(TListObject(QStringLiteral("SelectorID")));
    CopyValuesFrom(other, names, true);
}

} // namespace Krd_ns
