/*
 * Models a level and correlation detector whose format decides how many audio sources it takes.
 * Format, mode and the OldStereo bit share the byte m_mode, and property events drive the rest. A
 * new format reaches UpdateMCSources, which resizes m_mcSources and rebuilds a property for each
 * entry; a new mode reaches OnModeChanged, which adjusts the correlation value and may reset the
 * format. Code that sets both must set the mode first, because formats from 2 up are accepted only
 * in LoudnessMode.
 */
#include "LevelDetect.h"

#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "IKRProject.h"
#include "LogicProviderID.h"
#include "ValuePresentation.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "CachedCast.h"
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

namespace {

const QString MCSourcesGroup = QStringLiteral("MC_SOURCES");
constexpr quint16 MCSourcesGroupID = 2;
// The format takes bits 0 and 1 of m_mode and the mode bits 5 and 6. A byte of 0x42 therefore
// means format 2 and mode 2.
constexpr quint8 FormatMask = 0x03;
constexpr quint8 ModeShift = 5;

TRegisteredValues* AudioRegistry(IBlockObject* parent)
{
    auto* project = parent ? CachedCast<IKRProject>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(2) : nullptr;
}

tpres* Shown(TPresentation which)
{
    // GetPresentation returns a const object, while the property descriptions take a non-const
    // pointer; the cast only bridges the two.
    return const_cast<tpres*>(GetPresentation(which));
}

} // namespace

const TObjectIDSchema* TLevelDetect::Schema()
{
    // The lookup runs once, at the first call, and its result is kept for all detectors, even if
    // it is null.
    static const TObjectIDSchema* schema = FindIDSchema(9, QStringLiteral("Level Detect"));
    return schema;
}

quint32 TLevelDetect::ChannelCount(quint8 format)
{
    static constexpr quint32 counts[] = {1, 2, 6, 0};
    // The mask lets callers pass the whole m_mode byte: 0x41 is format 1 and gives 2 channels. It
    // also keeps the index inside the table, whose last entry, format 3, gives no channels.
    return counts[format & FormatMask];
}

TLevelDetect::TLevelDetect(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TLevelDetect"), false, 0),
      m_mcSources(AsBO(), AudioRegistry(parent), MCSourcesID, u"MCSource", 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    // The base provider covers two consecutive addresses. Level sits at offset 0 and correlation
    // at offset 1, both reading the base through GetBasePtr.
    m_base = std::make_unique<TLogicProviderID>(this, LevelKind, 2, false, nullptr);
    m_level = std::make_unique<TLogicProviderID>(this, LevelKind, m_base->GetBasePtr(), 0);
    m_correlation = std::make_unique<TLogicProviderID>(this, CorrelationKind, m_base->GetBasePtr(), 1);
    IKRProject* project = GetProject();
    // A detector created outside a vector gets no ID space, and one without a project no registry;
    // both are passed on as null.
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    m_itemID = std::make_unique<TItemIDProvider>(AsBO(), nullptr, project ? project->AsIR() : nullptr, Schema(),
                                                 vector ? vector->GetIDSpace() : nullptr);
    SetElemName(u"LV");

    IBlockObject* self = AsBO();
    auto named = [self](const char16_t* type) { return ttyp(QString::fromUtf16(type), self, nullptr); };
    auto provider = [](TLogicProviderID* p) { return tstor(static_cast<IQuorClass*>(p)); };
    const ttyp providerType(&TLogicProviderID::ClassID, TQuorVarParam());
    // A format of more than two channels needs the loudness mode: the old value stays.
    auto formatEvents = tacc(
        [this](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
            // Phase 1 comes before the value is stored, so writing the old value into newValue
            // cancels the change. Formats 0 and 1 pass in every mode.
            if (phase == 1 && quint32(newValue) >= 2 && ((m_mode >> ModeShift) & 3) != LoudnessMode)
                const_cast<PD&>(newValue) = oldValue;
        },
        [this](IQuorProperty*, const PD&, const PD&, int phase) {
            // The sources are rebuilt in phase 2 because UpdateMCSources takes the format from
            // m_mode, which has to hold the new value by then.
            if (phase == 2)
                UpdateMCSources();
        });
    auto modeEvents = tacc(TPropEventFn(), [this](IQuorProperty*, const PD&, const PD& newValue, int phase) {
        if (phase == 2)
            OnModeChanged(quint8(quint32(newValue)));
    });
    // OldStereo, Format and Mode are stored as bit fields of m_mode, given by first bit and width:
    // 7 and 1, 0 and 2, 5 and 2. They must not overlap, or setting one would alter another.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("BaseLogicProviderID"), providerType, provider(m_base.get()), taccDirect(), tpresDefault()},
        {QStringLiteral("LevelProviderID"), providerType, provider(m_level.get()), taccDirect(), tpresDefault()},
        {QStringLiteral("CorrelDetectProviderID"), providerType, provider(m_correlation.get()), taccDirect(),
         tpresDefault()},
        {QStringLiteral("OldSource"), *ttypUInt32(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Level"), ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(255)), *tstorLocalStored(),
         taccDirect(), Shown(TPresentation::PresLoudnessLevel)},
        {QStringLiteral("OldStereo"), *ttypUInt8(), tstor(&m_mode, 7, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("Format"), named(u"KR5_LV_FORMAT"), tstor(&m_mode, 0, 2), formatEvents, tpresDefault()},
        {QStringLiteral("Mode"), named(u"KR5_LV_MODE"), tstor(&m_mode, ModeShift, 2), modeEvents, tpresDefault()},
        {QStringLiteral("Hold"), ttyp(PD::VT_UI2, quint16(0), quint16(0), quint16(65535)), *tstorLocalStored(),
         taccDirect(), Shown(TPresentation::PresTenthSeconds)},
        {QStringLiteral("Correlation"), ttyp(PD::VT_I1, qint8(0), qint8(-128), qint8(127)), *tstorLocalStored(),
         taccDirect(), Shown(TPresentation::PresTenths)},
        {QStringLiteral("Attack"), ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(255)), *tstorLocalStored(),
         taccDirect(), Shown(TPresentation::PresMilliseconds)},
        {QStringLiteral("Release"), ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(255)), *tstorLocalStored(),
         taccDirect(), Shown(TPresentation::PresHundredthSeconds)},
    };
    CreateProperties(set, std::size(set), FIXED_PROP_GROUP);
    // Registering the properties writes their types' defaults into the byte: start cleared.
    m_mode = 0;
}

TLevelDetect::~TLevelDetect()
{
    // Both derived providers use the base's address storage, so they are freed before m_base.
    m_correlation.reset();
    m_level.reset();
    m_base.reset();
    m_itemID.reset();
}

IItemIDProvider* TLevelDetect::GetItemIDProvider()
{
    return m_itemID.get();
}

ILogicProviderID* TLevelDetect::GetLogicProvider(quint32 index, bool rangesOnly)
{
    // With rangesOnly the index is ignored and the one base range is returned. Otherwise an index
    // above 1 gives null.
    if (rangesOnly)
        return m_base.get();
    return index == 0 ? m_level.get() : index == 1 ? m_correlation.get() : nullptr;
}

int TLevelDetect::SetMCSource(quint32 index, const TAudioID& source)
{
    if (index >= m_mcSources.Size())
        return 0;
    // Only the address is copied, so the entry keeps the label and preferred sub-channel that
    // UpdateMCSources gave it. An index past the current format's channels returns 0 and changes
    // nothing.
    return m_mcSources[index].SetValue(source.GetValue()) ? 1 : 0;
}

void TLevelDetect::InitNew()
{
    TKRXMLObject::InitNew();
    m_itemID->AssignNewID();
    // Setting the format goes through its property, so the change event also creates the source
    // entries for two channels.
    ResetFormat();
    SetPropUInt8(QStringLiteral("Release"), 70);
}

void TLevelDetect::BeforeDelete()
{
    // References to both addresses are dropped and the item ID is released before the base class
    // begins its own part of the deletion.
    m_level->RemoveReferences();
    m_correlation->RemoveReferences();
    m_itemID->Release();
    TKRXMLObject::BeforeDelete();
}

void TLevelDetect::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    // The item ID is activated once the base class has finished loading. The source properties are
    // made at run time, so they have to be created again here.
    m_itemID->Activate();
    UpdateMCSources();
}

bool TLevelDetect::ResetFormat()
{
    // Format 1, two channels, is allowed in every mode, so the format check cannot turn it down.
    return SetPropUInt8(QStringLiteral("Format"), 1) >= 0;
}

void TLevelDetect::OnModeChanged(quint8 mode)
{
    if (mode == LoudnessMode) {
        IBaseDevice* device = GetDevice();
        // Only a device of this kind that has "LevelR128" supplies the value; in other cases
        // Correlation stays as it was.
        if (device && device->GetDeviceKind() == 7) {
            TQuorPropertyManager* properties = device->AsKRO()->AsPropertyManager();
            if (properties->FindProperty(QStringLiteral("LevelR128"), true))
                SetPropInt8(QStringLiteral("Correlation"), properties->GetPropInt8(QStringLiteral("LevelR128")));
        }
    } else {
        SetPropInt8(QStringLiteral("Correlation"), 0);
        // Outside loudness mode the larger formats are not allowed, so format 2 falls back to 1.
        // Mono, format 0, is valid in every mode and is kept.
        if ((m_mode & FormatMask) != 0)
            ResetFormat();
    }
    m_itemID->ValidateReferences();
}

void TLevelDetect::UpdateMCSources()
{
    const quint32 count = ChannelCount(m_mode);
    // Entries must have their final count before properties are made, because each property stores
    // the address of its entry.
    m_mcSources.Resize(count);
    for (quint32 i = 0; i < count; ++i) {
        TAudioID& entry = m_mcSources[i];
        entry.SetLabel(count == 1 ? QStringLiteral("Mono Source") : QString::fromUtf16(AudioChannelNames[i].Long));
        entry.SetPreferredSubChannel(quint8(i));
    }
    // The whole group is removed and built anew, so that no MCSOURCE property is left over when
    // the count falls, for example from 6 to 2.
    RemoveGroup(MCSourcesGroup);
    SetGroupID(MCSourcesGroup, MCSourcesGroupID);
    for (quint32 i = 0; i < count; ++i) {
        TQuorPropertyInfoTypesEx description(QStringLiteral("MCSOURCE_%1").arg(i),
                                             ttyp(&TAudioID::ClassID, TQuorVarParam()),
                                             tstor(static_cast<IQuorClass*>(&m_mcSources[i])), *taccDirect(),
                                             Shown(TPresentation::PresAudioID));
        CreateProperty(description, MCSourcesGroup);
    }
}

qint16 TLevelDetect::DoIOObject(TBlockFilter* filter)
{
    // Writing always uses a values block. Files older than ValuesBlockVersion have none, so there
    // the values are read straight from the outer filter.
    const bool block = filter->GetMode() != bfmRead || !filter->IsFileVersionBelow(ValuesBlockVersion);
    TBlockFilter* values = filter;
    qint16 state = block ? BeginIOBlock(values, GetValuesName(), 1, 0, -1, false) : filter->GetIOState();
    for (const char* name :
         {"Label", "BaseLogicProviderID", "OldSource", "Level", "OldStereo", "Hold", "Correlation", "Attack", "Release"})
        if (IQuorProperty* property = FindProperty(QString::fromLatin1(name), false))
            values->DoIOProperty(property);
    if (block)
        EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* sources = &m_mcSources;
        // When the sources are included, their state replaces that of the values block as the
        // result.
        state = filter->DoIONamedBO(u"&MCSources", sources, MCSourcesID);
    }
    return state;
}

void TLevelDetect::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TLevelDetect*>(other);
    if (!source || source == this)
        return;
    // Settings go through the property setters so that their events run. The logic addresses and
    // the item ID are not copied; the target keeps its own.
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
    // The mode first, so that a loudness format passes.
    SetPropUInt8(QStringLiteral("Mode"), quint8((source->m_mode >> ModeShift) & 3));
    SetPropUInt8(QStringLiteral("Format"), quint8(source->m_mode & FormatMask));
    SetPropUInt8(QStringLiteral("Level"), source->GetPropUInt8(QStringLiteral("Level")));
    SetPropUInt16(QStringLiteral("Hold"), source->GetPropUInt16(QStringLiteral("Hold")));
    // Correlation has to follow Mode, because OnModeChanged may overwrite it with 0 or the
    // device's value.
    SetPropInt8(QStringLiteral("Correlation"), source->GetPropInt8(QStringLiteral("Correlation")));
    SetPropUInt8(QStringLiteral("Attack"), source->GetPropUInt8(QStringLiteral("Attack")));
    SetPropUInt8(QStringLiteral("Release"), source->GetPropUInt8(QStringLiteral("Release")));
    const quint32 count = source->m_mcSources.Size();
    m_mcSources.Resize(count);
    // Source addresses are taken over only within the same device; otherwise just the number of
    // entries follows the source.
    if (GetDevice() && GetDevice() == source->GetDevice())
        for (quint32 i = 0; i < count; ++i)
            m_mcSources[i].SetValue(source->m_mcSources[i].GetValue());
    UpdateMCSources();
}

bool TLevelDetect::GetSearchProperties(TObjectsList& list)
{
    // The names are appended, and entries already in the list stay.
    for (const char* name : {"Label", "Level", "Format", "EBUMeter", "Hold", "Correlation", "Attack", "Release"})
        list.Add(TListObject(QString::fromLatin1(name)));
    return true;
}

QString TLevelDetect::GetSourceDisplayName(ILogicProviderID* provider)
{
    auto* vector = dynamic_cast<IBOBaseVector*>(GetParent());
    const int index = vector ? vector->GetIndexOf(AsBO()) : -1;
    // Positions are shown from 1: the third detector with the label "Studio" reads "LV 3: Studio",
    // or "LC 3: Studio" for its correlation provider. Without a vector the index is -1 and the
    // number shown is 0.
    QString text = QStringLiteral("%1 %2").arg(provider == m_correlation.get() ? QStringLiteral("LC")
                                                                               : QStringLiteral("LV"))
                       .arg(index + 1);
    const QString label = GetLabelValue()->GetText();
    if (!label.isEmpty())
        text += QStringLiteral(": ") + label;
    return text;
}

} // namespace Krd_ns
