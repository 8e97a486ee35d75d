/*
 * Keeps a chain of DSP functions with one source signal and two signal providers, and lets
 * property events do the follow-up work. A change of Type on a function refills its parameter
 * words from the DSP catalogue; a change of Stereo on the processing passes the format to both
 * providers and adjusts the source's sub-channel. Writing m_type or m_options directly skips these
 * steps, so InitNew and AssignFrom set the values by property name. The providers must exist
 * before Stereo is set, or the new format reaches none.
 */
#include "FixedProc.h"

#include "DSPFunctionsInfo.h"
#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "IKRProject.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

const TQuorClassID TFixedProcFct::ClassID{0xEED37D23, 0x5C5A, 0x4F08, 0xBA, 0xE7, 0x47, 0x67, 0xA4, 0x25, 0xF4, 0xC9};
const TQuorClassID TFixedProc::ClassID{0x6854FC20, 0xE1B7, 0x4C72, 0x99, 0x43, 0x70, 0xEC, 0x1E, 0x46, 0x03, 0xF1};

namespace {

// Runs in the initialiser list, where m_source needs its registry, and so starts from the parent
// rather than from the object under construction. Without a parent, or with a root that is no
// project, the source gets a null registry.
TRegisteredValues* AudioRegistry(IBlockObject* parent)
{
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(2) : nullptr;
}

// The catalogue's name of the function, "(unknown)" for a type it lacks.
tpres* FunctionTypePresentation()
{
    static tpres presentation(tpres::tpFunction, TQuorVarParam(),
                              [](QString& text, IQuorPropertyManager* owner, const PD& value, const TQuorVarParam&) {
                                  const tpres* shared = GetPresentation(TPresentation::PresDSPFunction);
                                  text.clear();
                                  if (shared)
                                      shared->Format(owner, value, text);
                                  if (text.isEmpty())
                                      text = QStringLiteral("(unknown)");
                              });
    return &presentation;
}

// The input and the output range, as pairs.
std::array<TAudioIDCreationInfo, 2> ProviderRecords()
{
    // AF_STEREO is a starting value: InitNew uses it as it is, InitProvidersFromRecords replaces
    // it with the current format. The number of records must match the two providers that
    // OnStereoChanged walks.
    return {TAudioIDCreationInfo(AT_FIXEDPROC, AF_STEREO, 2, false),
            TAudioIDCreationInfo(AT_FIXEDPROC, AF_STEREO, 2, true)};
}

} // namespace

// ---- function -----------------------------------------------------------------------------------

TFixedProcFct::TFixedProcFct(IBlockObject* parent)
    : TKRObject(parent, 0, false, 2), m_params(AsBO(), ParamsID, u"Param", 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"Fct");
    tacc events(
        [this](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
            // Without a device there is no catalogue to take the parameters from.
            if (phase == 1 && !GetDevice())
                const_cast<PD&>(newValue) = oldValue;
        },
        [this](IQuorProperty*, const PD&, const PD& newValue, int phase) {
            if (phase == 2)
                OnTypeChanged(quint8(quint32(newValue)));
        });
    TQuorPropertyInfoTypesEx type(QStringLiteral("Type"), ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(255)),
                                  tstor(&m_type, 0, 8), events,
                                  FunctionTypePresentation());
    CreateProperties(&type, 1, FIXED_PROP_GROUP);
}

TFixedProcFct::~TFixedProcFct() = default;

qint16 TFixedProcFct::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* params = &m_params;
        filter->DoIONamedBO(u"&Params", params, ParamsID);
    }
    return state;
}

bool TFixedProcFct::GetSearchProperties(TObjectsList& list)
{
    list.Add(TListObject(QStringLiteral("Type")));
    return true;
}

void TFixedProcFct::BeforeDelete()
{
    SetPropUInt8(QStringLiteral("type"), 0);
    TKRObject::BeforeDelete();
}

// Rebuilds the parameter words for the new type and drops the old ones. Without a device they stay
// as they are; a type the catalogue lacks for this DSP number leaves the list empty.
void TFixedProcFct::OnTypeChanged(quint8 type)
{
    IBaseDevice* device = GetDevice();
    if (!device)
        return;
    const Dspfunctions_ns::TDSPFunction* description =
        Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(type, device->GetDSPNumber());
    m_params.Clear();
    if (description) {
        // The ordinal: functions of the same type before this one.
        quint32 ordinal = 0;
        auto* functions = dynamic_cast<IBOBaseVector*>(GetParent());
        // Suppose the chain holds the types 47, 12, 47 and this is the third function: the loop
        // counts one earlier 47, stops here and gives ordinal 1, so the words come from
        // ParamWordTable[1]. A parent that is no vector gives ordinal 0.
        for (quint32 i = 0; functions && i < functions->Size(); ++i) {
            auto* other = dynamic_cast<TFixedProcFct*>(functions->GetByIndex(i));
            if (other == this)
                break;
            if (other && other->m_type == type)
                ++ordinal;
        }
        for (quint32 i = 0; i < description->ParamWords; ++i) {
            // Keeps both table indexes in bounds. Beyond the table a word is still inserted, as 0,
            // so the list always gets ParamWords entries.
            const bool known = ordinal < quint32(Dspfunctions_ns::TDSPFunction::MaxInstances) &&
                               i < quint32(Dspfunctions_ns::TDSPFunction::MaxParamWords);
            m_params.Insert(BO_END_POS, known ? description->ParamWordTable[ordinal][i] : 0u);
        }
    }
    // The loudness function carries the device's R128 level in bits 16 to 21 of its first word.
    if (type == LoudnessType && device->GetDeviceKind() == 7 && m_params.Size() > 0) {
        TQuorPropertyManager* properties = device->AsKRO() ? device->AsKRO()->AsPropertyManager() : nullptr;
        if (properties && properties->HasProperty(QStringLiteral("LevelR128"), true)) {
            // The mask keeps six bits, and the old field is cleared before the new one goes in:
            // with level 23 (0x17), a first word of 0x00050001 becomes 0x00170001. Without the
            // clearing, old bits would mix with the new level.
            const quint32 level = properties->GetPropUInt32(QStringLiteral("LevelR128")) & 0x3F;
            m_params[0] = (m_params[0] & ~(0x3Fu << 16)) | (level << 16);
        }
    }
}

// ---- fixed processing ---------------------------------------------------------------------------

const TObjectIDSchema& TFixedProc::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(102, QStringLiteral("Fixed Processing"));
    return *schema;
}

TFixedProc::TFixedProc(IBlockObject* parent)
    : TKRObject(parent, 0, false, 2), TSignalProvidingObject(AsBO(), nullptr, 0),
      m_source(AsBO(), AudioRegistry(parent), QStringLiteral("Source"))
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"FIXEDPROC");
    m_functions = std::make_unique<TKRObjectVec>(&TFixedProcFct::ClassID, AsBO(), FunctionsID, u"Fct", 0);
    IKRProject* project = GetProject();
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    m_itemID = std::make_unique<TItemIDProvider>(AsBO(), nullptr, project ? project->AsIR() : nullptr, &Schema(),
                                                 vector ? vector->GetIDSpace() : nullptr);
    // Before a source is taken over, a stereo processing sets the candidate's sub-channel to 0 if
    // its provider has format 1. OnStereoChanged does the same for the source already held, so the
    // order of the two changes does not matter.
    tacc sourceEvents(
        [this](IQuorProperty*, const PD&, const PD& newValue, int phase) {
            auto* candidate = dynamic_cast<TAudioID*>(newValue.GetObject());
            if (phase == 1 && candidate && IsStereo() && candidate->GetProviderFormat() == 1)
                candidate->SetSubChannel(0);
        },
        TPropEventFn());
    tacc stereoEvents(TPropEventFn(), [this](IQuorProperty*, const PD&, const PD& newValue, int phase) {
        if (phase == 2)
            OnStereoChanged(quint32(newValue));
    });
    // Stereo and Save are single bits of m_options: bit 7 must match OptStereo (0x80) and bit 6
    // OptSave (0x40), because IsStereo and AssignFrom read the byte directly. With both on it
    // holds 0xC0.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("Source"), ttyp(&TAudioID::ClassID, TQuorVarParam()), tstor(static_cast<IQuorClass*>(&m_source)),
         sourceEvents, const_cast<tpres*>(GetPresentation(TPresentation::PresAudioID))},
        {QStringLiteral("Stereo"), ttyp(PD::VT_UI1, quint8(1), quint8(0), quint8(1)), tstor(&m_options, 7, 1),
         stereoEvents, tpresDefault()},
        {QStringLiteral("Save"), ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(1)), tstor(&m_options, 6, 1),
         taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // Clears both bits after the properties are declared, so the object starts without Stereo
    // despite the declared default of 1; InitNew turns it on.
    m_options = 0;
}

TFixedProc::~TFixedProc()
{
    // Both go here, while m_source and the base classes still exist; by member order m_source
    // would be destroyed before them.
    m_itemID.reset();
    m_functions.reset();
}

qint16 TFixedProc::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* functions = m_functions.get();
        filter->DoIONamedBO(u"&Fcts", functions, FunctionsID);
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    return state;
}

void TFixedProc::InitProvidersFromRecords()
{
    std::array<TAudioIDCreationInfo, 2> records = ProviderRecords();
    for (TAudioIDCreationInfo& record : records)
        record.SetFormat(IsStereo() ? AF_STEREO : AF_MONO);
    GetProviders()->InitProviders(records.data(), quint32(records.size()), GetDevice());
}

// The providers come first, so that the change of Stereo finds them in OnStereoChanged.
void TFixedProc::InitNew()
{
    TKRObject::InitNew();
    const std::array<TAudioIDCreationInfo, 2> records = ProviderRecords();
    GetProviders()->InitProviders(records.data(), quint32(records.size()), GetDevice());
    SetPropUInt8(QStringLiteral("Stereo"), 1);
    m_itemID->AssignNewID();
}

void TFixedProc::RebuildProviders()
{
    InitProvidersFromRecords();
}

void TFixedProc::BeforeDelete()
{
    GetProviders()->RemoveAllProviders();
    m_itemID->Release();
    TKRObject::BeforeDelete();
}

// The value comes from the event, IsStereo from the stored bit, so this may run only after the
// store. Leaving stereo sets the preferred sub-channel to 255 but does not touch the source's own
// sub-channel.
void TFixedProc::OnStereoChanged(quint32 value)
{
    for (quint32 i = 0; i < 2; ++i) {
        if (IAudioIDProvider* provider = GetProvider(i))
            provider->SetFormat(value == 1 ? AF_STEREO : AF_MONO);
    }
    m_source.SetPreferredSubChannel(IsStereo() ? 0 : 255);
    if (value == 1 && m_source.GetProviderFormat() == 1)
        m_source.SetSubChannel(0);
}

quint32 TFixedProc::CountFunctionsOfType(quint32 type)
{
    quint32 count = 0;
    for (quint32 i = 0; i < m_functions->Size(); ++i) {
        auto* function = dynamic_cast<TFixedProcFct*>(m_functions->GetByIndex(i));
        if (function && function->GetType() == type)
            ++count;
    }
    return count;
}

IItemIDProvider* TFixedProc::GetItemIDProvider()
{
    return m_itemID.get();
}

// Copies the values but not the item ID, so the target keeps its identity. Source is taken over
// within one device; otherwise the current source stays. Stereo and Save go through their
// properties, not as a copy of m_options, so that a change of Stereo also reaches the providers.
void TFixedProc::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TFixedProc*>(source);
    if (!other || other == this)
        return;
    if (GetDevice() && GetDevice() == other->GetDevice())
        SetPropObject(QStringLiteral("Source"), &other->m_source);
    SetPropUInt8(QStringLiteral("Stereo"), other->IsStereo() ? 1 : 0);
    SetPropUInt8(QStringLiteral("Save"), (other->m_options & OptSave) ? 1 : 0);
    GetLabelValue()->SetText(other->GetLabelValue()->GetText());
    m_functions->CopyFrom(other->m_functions.get(), nullptr);
}

bool TFixedProc::GetSearchProperties(TObjectsList& list)
{
    list.Add(TListObject(QStringLiteral("Source")));
    return true;
}

} // namespace Krd_ns
