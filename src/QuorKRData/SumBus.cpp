/*
 * Holds a mixer bus's settings as declared properties and keeps its audio provider in step with
 * them. DeclareProperties ties the properties to storage and to handlers that run in phases: phase
 * 1 can refuse a value, phase 2 passes an accepted one on to the provider, dependent properties or
 * fader channels. The bus type has two sources: GetBusType answers from the list that holds the
 * bus, while SetBusType and OnBusTypeChanged work on the stored BusType. After I/O, OnAfterIO
 * realigns provider 0 and the cached type text. Provider 0 may not exist yet, so its presence is
 * checked before use.
 */
#include "SumBus.h"

#include "Audio.h"
#include "IAudioIDProvider.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRProject.h"
#include "IVirtualMixer.h"
#include "OFCondition.h"

#include "BlockFilter.h"
#include "IUndoManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

namespace {

// The bus names of the label, by type.
const char* const BusNames[] = {"Program", "Aux", "PFL", "Clean Feed"};

} // namespace

const TQuorClassID TSumBus::ClassID{0x1BA292F3, 0x5586, 0x41BC, 0xA3, 0x42, 0x6B, 0xDC, 0xA5, 0x04, 0x59, 0xE1};

TSumBus::TSumBus(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TSumBus"), false, 0), TSignalProvidingObject(AsBO(), nullptr, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"SUMBUS");
    DeclareProperties();
    m_options = 0;
}

TSumBus::~TSumBus() = default;

void TSumBus::DeclareProperties()
{
    IBlockObject* self = AsBO();
    auto named = [self](const char16_t* type) { return ttyp(QString::fromUtf16(type), self, nullptr); };
    // N-1 only: a bus of another type keeps the old value.
    auto cleanFeedOnly = [this](std::function<void(quint32, quint32)> after = {}) {
        // The handlers outlive this call, so the follow-up is captured by value; a reference to it
        // would dangle once DeclareProperties returns.
        return tacc(
            [this](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
                // IsCleanFeedBus is false in this class, so these properties accept changes only
                // in a derived class that overrides it.
                if (phase == 1 && !IsCleanFeedBus())
                    RefuseChange(oldValue, newValue);
            },
            [after](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
                // CFOutGainOff and SelectorList pass no follow-up, and calling an empty
                // std::function would throw.
                if (phase == 2 && after)
                    after(quint32(oldValue), quint32(newValue));
            });
    };
    tacc formatAccess(
        [this](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
            if (phase != 1)
                return;
            // Only the low byte is judged: 0 to 2 for an ordinary bus, 0 or 1 for a clean feed.
            // Format 2 therefore passes on the first and is refused on the second.
            const quint32 format = quint32(newValue) & 0xFF;
            if (format > (IsCleanFeedBus() ? 1u : 2u))
                RefuseChange(oldValue, newValue);
        },
        [this](IQuorProperty*, const PD&, const PD& newValue, int phase) {
            // A bus without a provider loses nothing here, because UpdateAudioProvider reads
            // BusFormat when it creates one.
            if (phase == 2 && GetProviderCount() > 0)
                GetProvider(0)->SetFormat(quint32(newValue) & 0xFF);
        });
    tacc typeAccess(TPropEventFn(), [this](IQuorProperty*, const PD&, const PD&, int phase) {
        if (phase == 2)
            OnBusTypeChanged();
    });
    taccfct label;
    // The label is computed by GetBusLabel when asked for and has no stored value, so DoIOValues
    // does not write STR_SRC_LABEL.
    label.Call = [this](PD& out, const TQuorVarParam&) {
        out = PD(GetBusLabel());
        return true;
    };
    const ttyp signedByte(PD::VT_I1, qint8(0), qint8(-128), qint8(127));
    // Properties bound with tstor live in members: MixerID fills the 8 bits of m_mixerKey,
    // LimiterOn is bit 6 (0x40) and CFOutGainOff bit 5 (0x20) of m_options. Code that writes those
    // members directly changes the property value without running its handlers.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("MixerID"), named(u"KR5_MIXER"), tstor(&m_mixerKey, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("LimiterOn"), *ttypUInt8(), tstor(&m_options, 6, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("CFOutGainOff"), *ttypUInt8(), tstor(&m_options, 5, 1), cleanFeedOnly(), tpresDefault()},
        {QStringLiteral("Threshold"), signedByte, *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Release"), signedByte, *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("CFSource"), named(u"KR5_FADERCHS_CF"), *tstorLocalStored(),
         cleanFeedOnly([this](quint32 from, quint32 to) { OnCleanFeedSourceChanged(from, to); }), tpresDefault()},
        {QStringLiteral("SelectorList"), named(u"KR5_SOURCELIST"), *tstorLocalStored(), cleanFeedOnly(),
         tpresDefault()},
        {QStringLiteral("Talk1"), LogicReferenceType(self, QStringLiteral("Talk 1 Condition")), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("Talk2"), LogicReferenceType(self, QStringLiteral("Talk 2 Condition")), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("BusNumber"), named(u"KR5_BUS_NUMBER"), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("BusFormat"), named(u"KR5_BUS_FORMAT"), *tstorLocalStored(), formatAccess, tpresDefault()},
        {QStringLiteral("SignalType"), named(u"KR5_BUS_SIGNALTYPE"), *tstorLocalStored(), taccDirect(),
         tpresDefault()},
        {QStringLiteral("BusType"), named(u"KR5_BUS_TYPE"), *tstorLocalStored(), typeAccess, tpresDefault()},
        {QStringLiteral("Master_Pot"), PotReferenceType(self, QStringLiteral("KR5_POTENTIOMETER"), QStringLiteral("MasterPot")),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("STR_SRC_LABEL"), ttyp(&TBVarString2::ClassID, TQuorVarParam()), *tstorLocal(),
         tacc(label, taccfct()), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

// ---- persistence --------------------------------------------------------------------------------

void TSumBus::DoIOValues(TBlockFilter* values)
{
    auto property = [&](const char16_t* name) {
        if (IQuorProperty* p = FindProperty(QString::fromUtf16(name), false))
            values->DoIOProperty(p);
    };
    property(u"MixerID");
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    // LimiterOn and CFOutGainOff travel together in this byte and are not listed below; 0x60 means
    // that both are on.
    values->DoIOUInt8(u"Options", m_options);
    for (const char16_t* name : {u"Threshold", u"Release", u"CFSource", u"SelectorList", u"Talk1", u"Talk2",
                                 u"BusNumber", u"BusFormat", u"SignalType", u"BusType", u"Master_Pot"})
        property(name);
}

qint16 TSumBus::DoIOObject(TBlockFilter* filter)
{
    // A second pointer is handed to the block calls, so filter stays as passed in for the flag
    // test and the providers below.
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    DoIOValues(values);
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    return state;
}

void TSumBus::OnAfterIO(TBlockFilter* filter)
{
    TKRXMLObject::OnAfterIO(filter);
    // The type text is cached because SetBusType needs the text of the old type for its undo
    // record.
    m_typeText = GetPropertyText(QStringLiteral("BusType"), nullptr, 0);
    if (GetProviderCount() > 0) {
        GetProvider(0)->SetFormat(GetBusFormat());
        GetProvider(0)->SetKind(ProviderKindOf(GetBusType()));
    }
}

void TSumBus::CopyFrom(IBlockObject* source, const TBlockFilterVersion* version)
{
    auto* other = dynamic_cast<TSumBus*>(source);
    // A source that is not a bus, or is this bus itself, is left to the base class.
    if (!other || other == this) {
        TKRXMLObject::CopyFrom(source, version);
        return;
    }
    GetLabelValue()->SetText(other->GetLabelValue()->GetText());
    // Setting through the properties runs their handlers, so a new BusType also updates the
    // provider. MixerID, CFSource and SignalType are not taken from the source; the mixer a bus
    // belongs to thus survives a copy.
    for (const char* name : {"BusFormat", "BusNumber", "BusType", "SelectorList", "Master_Pot", "Talk1", "Talk2",
                             "Threshold", "Release"})
        SetPropUInt32(QString::fromLatin1(name), other->GetPropUInt32(QString::fromLatin1(name)));
    m_options = other->m_options;
    FixData(nullptr);
}

void TSumBus::BeforeDelete()
{
    // References to the output are released first, while the provider still has its real kind.
    // Setting the type to Undefined then turns that kind into 0, except on a clean feed, where
    // SetBusType refuses.
    if (GetProviderCount() > 0)
        GetProvider(0)->ReleaseReferences();
    SetBusType(Undefined);
    TKRXMLObject::BeforeDelete();
}

// ---- mixer key ----------------------------------------------------------------------------------

bool TSumBus::SetMixerKey(quint8 key)
{
    return SetPropUInt8(QStringLiteral("MixerID"), key) == 1;
}

// Null when the bus is in no device or its key is NoMixer, so callers have to test the result.
IVirtualMixer* TSumBus::GetVirtualMixer()
{
    IBaseDevice* device = GetDevice();
    return device && m_mixerKey != NoMixer ? device->GetVirtualMixerByKey(m_mixerKey) : nullptr;
}

// ---- type, format, label ------------------------------------------------------------------------

quint32 TSumBus::GetBusType()
{
    // The list decides: a bus in CleanFeeds is CF whatever BusType holds, one in PgmBuses reports
    // the low byte of BusType, and one anywhere else is Undefined (99).
    IBlockObject* vector = GetParent();
    if (!vector || !dynamic_cast<TAudio*>(vector->GetParent()))
        return Undefined;
    if (vector->GetID() == TAudio::PgmBuses)
        return GetPropUInt32(QStringLiteral("BusType")) & 0xFF;
    return vector->GetID() == TAudio::CleanFeeds ? quint32(CF) : quint32(Undefined);
}

qint32 TSumBus::GetIndexInAudio()
{
    auto* vector = dynamic_cast<IBOBaseVector*>(GetParent());
    // Undefined is 99 and so lies above CF, which sends a bus outside both lists to -1.
    return GetBusType() <= CF && vector ? vector->GetIndexOf(AsBO()) : -1;
}

quint32 TSumBus::GetMaxBusCount()
{
    // PGM, AUX and Undefined share the general limit; a constant of 0x7FFFFFFF is reported as 0.
    const quint32 type = GetBusType();
    const char* name = type == PFL ? "RESOURCE.MAX_PFL_BUSES" : type == CF ? "RESOURCE.MAX_CLEANFEEDS" : "RESOURCE.MAX_BUSES";
    const quint32 value = GetConst(QString::fromLatin1(name), nullptr, 0);
    return value == 0x7FFFFFFF ? 0 : value;
}

quint32 TSumBus::ProviderKindOf(quint32 type)
{
    switch (type) {
    case PGM: return 2;
    case AUX: return 3;
    case PFL: return 1;
    case CF: return 8;
    default: return 0;
    }
}

bool TSumBus::SetBusType(quint32 type)
{
    // The stored value is compared, not GetBusType, which would answer from the list. A clean
    // feed's type is fixed, so it always gets false.
    const quint32 current = GetPropUInt32(QStringLiteral("BusType")) & 0xFF;
    if (type == current || IsCleanFeedBus())
        return false;
    // This must precede the property change: OnBusTypeChanged overwrites m_typeText, and the undo
    // record would then carry the new type's text.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(AsBO(), QStringLiteral("Set"), QStringLiteral("Type"), m_typeText);
    return SetPropUInt32(QStringLiteral("BusType"), type) == 1;
}

void TSumBus::OnBusTypeChanged()
{
    UpdateAudioProvider();
    m_typeText = GetPropertyText(QStringLiteral("BusType"), nullptr, 0);
    // Properties the new type does not use are reset: SignalType is kept for PGM and AUX only,
    // BusNumber for everything but PFL. Going from PGM to PFL changes the provider kind from 2 to
    // 1 and sets both to 0.
    const quint32 type = GetPropUInt32(QStringLiteral("BusType")) & 0xFF;
    if (type != PGM && type != AUX)
        SetPropUInt32(QStringLiteral("SignalType"), 0);
    if (type == PFL)
        SetPropUInt32(QStringLiteral("BusNumber"), 0);
}

bool TSumBus::SetBusFormat(quint32 format)
{
    const quint32 before = GetBusFormat();
    SetPropUInt32(QStringLiteral("BusFormat"), format);
    return GetBusFormat() == format && (before != format || format == GetBusFormat());
}

void TSumBus::UpdateAudioProvider()
{
    // A bus outside both lists has no type from its place, so the stored BusType decides the kind.
    const quint32 kind = ProviderKindOf(GetBusType() == Undefined ? GetPropUInt32(QStringLiteral("BusType")) & 0xFF
                                                                  : GetBusType());
    if (GetProviderCount() > 0) {
        // An existing provider only changes its kind and is not replaced; a new one is created
        // with the current format and eight signals.
        GetProvider(0)->SetKind(kind);
        return;
    }
    const TAudioIDCreationInfo record(kind, GetBusFormat(), SignalCount, false);
    GetProviders()->SetProviderCount(&record, 1, GetDevice());
}

QString TSumBus::GetBusLabel()
{
    const quint32 type = GetBusType();
    if (type == CF) {
        IKRObject* channel = GetCleanFeedSource();
        if (!channel)
            return QStringLiteral("(none)");
        IBaseDevice* device = GetDevice();
        if (device->AsKRO() && device->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("WizType")) != 0)
            return QString();
        return channel->AsPropertyManager()->GetPropertyText(QStringLiteral("Source"), nullptr, 0);
    }
    // Undefined must be caught here, since 99 would index far beyond the four names. A PGM bus
    // whose number reads "2" gives "Program 2".
    if (type > CF)
        return QString();
    return QStringLiteral("%1 %2").arg(QLatin1String(BusNames[type]),
                                      GetPropertyText(QStringLiteral("BusNumber"), nullptr, 0));
}

QString TSumBus::GetDisplayName()
{
    QString text;
    IBaseDevice* device = GetDevice();
    // The mixer's label is put in front only when the device has two or more mixers and the name
    // would otherwise be ambiguous.
    if (device && device->GetVirtualMixers().size() >= 2)
        if (IVirtualMixer* mixer = GetVirtualMixer())
            text += mixer->AsKRO()->GetLabelValue()->GetText() + QLatin1Char('.');
    const bool guided = device && device->AsKRO() &&
                        device->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("WizType")) == 1;
    if (!guided) {
        if (IsCleanFeedBus())
            text += GetPropertyText(QStringLiteral("BusType"), nullptr, 0);
        else
            text += QStringLiteral("%1 %2 (%3)")
                        .arg(GetPropertyText(QStringLiteral("BusType"), nullptr, 0),
                             GetPropertyText(QStringLiteral("BusNumber"), nullptr, 0),
                             GetPropertyText(QStringLiteral("SignalType"), nullptr, 0));
    }
    QString label = GetLabelValue()->GetText();
    // An unnamed N-1 bus is known by the channel it is the clean feed of.
    if (label.isEmpty() && IsCleanFeedBus() && GetVirtualMixer())
        if (IKRObject* channel = GetCleanFeedSource())
            label = channel->AsEditObject()->GetName();
    // With mixer "M1", type text "T", number "2", signal text "S" and label "News" the name is
    // "M1.T 2 (S): News". With WizType 1 it shrinks to "M1.News", without the colon.
    if (!label.isEmpty())
        text += (guided ? QString() : QStringLiteral(": ")) + label;
    return text;
}

IKRObject* TSumBus::GetCleanFeedSource()
{
    // A CFSource of 0 means no channel and skips the lookup; an ID that is not in the list also
    // ends as null.
    const quint32 source = GetPropUInt32(QStringLiteral("CFSource"));
    IBaseDevice* device = GetDevice();
    IBOBaseVector* channels = source && device ? device->GetFaderChList() : nullptr;
    return channels ? dynamic_cast<IKRObject*>(channels->GetByID(source)) : nullptr;
}

// ---- clean-feed source --------------------------------------------------------------------------

void TSumBus::OnCleanFeedSourceChanged(quint32 oldSource, quint32 newSource)
{
    // The flag is static and so shared by all buses: a source change set off by SetCleanFeed
    // below, on whichever bus, returns at once instead of recursing.
    static bool running = false;
    if (running || oldSource == newSource || !GetVirtualMixer())
        return;
    running = true;
    IBaseDevice* device = GetDevice();
    IBOBaseVector* channels = device ? device->GetFaderChList() : nullptr;
    auto channel = [channels](quint32 id) {
        return id && channels ? dynamic_cast<IFaderCh*>(channels->GetByID(id)) : nullptr;
    };
    // The old channel gives up its clean feed before the new one gets it; an ID of 0 on either
    // side is skipped.
    if (IFaderCh* old = channel(oldSource))
        old->SetCleanFeed(false, false);
    if (IFaderCh* now = channel(newSource))
        now->SetCleanFeed(true, false);
    running = false;
}

} // namespace Krd_ns
