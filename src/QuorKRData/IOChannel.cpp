/*
 * Implements one input or output channel of an IO unit: its label, its packed option bits and the
 * values it works out from the hardware definitions. The first audio ID provider is the channel's
 * range and gives direction, format and first address. The addresses of that range serve as the
 * IDs of the output routings (outputs) and stream configurations (inputs) in the device's audio
 * lists, so a channel holds no pointers to them and looks them up by address. Hardware values are
 * found from the unit's part to a signal and from there to a channel definition, and are cached
 * until ClearHWCache runs. Label changes pass through the property table, whose access hooks check
 * the new text and pass the renaming on to the project.
 */
#include "IOChannel.h"
#include "IBaseDevice.h"

#include "AES67StreamConfig.h"
#include "Audio.h"
#include "AudioID.h"
#include "ChannelSettings.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "OutputRouting.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "IAudioIDProvider.h"
#include "BlockObject.h"
#include <QStringList>
#include <vector>
#include "IDeviceLinks.h"
#include "FaderCh.h"
#include "GlobalData.h"
#include "IKRProject.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "KRTrace.h"
#include "ValuePresentation.h"

#include "HWQChannels.h"
#include "IHWChannel.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWSignal.h"

#include "BlockFilter.h"
#include "IQuorProperty.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TBAutoLock.h"
#include "TQuorInfoFormatter.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <set>

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

namespace {

// Reads one numeric property of a hardware definition. A null definition and one without a
// property manager both read as 0, so callers cannot tell a missing definition from a stored 0.
quint32 HWValue(Hwinfo_ns::IHWInfo* info, const char16_t* name)
{
    IQuorPropertyManager* properties = info ? info->GetPropertyManager() : nullptr;
    return properties ? properties->GetPropUInt32(QString::fromUtf16(name)) : 0;
}

// Eight upper-case hex digits with leading zeros: 0x1A2B becomes "00001A2B".
QString Hex8(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TIOChannel::TIOChannel(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), TSignalProvidingObject(AsBO(), nullptr, 0, ProvidersID)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"IOCHANNEL");
    RegisterProperties();
}

TIOChannel::~TIOChannel()
{
    // The registry is called only while its block pointer still passes IsBlockObject. After a
    // successful UnregisterChannel, or when the channel was never registered, m_registry is null
    // and nothing happens here.
    if (m_registry && IBlockObject::IsBlockObject(m_registryBlock))
        m_registry->UnregisterChannel(this);
}

// Builds the property table. Stored properties are bit ranges of m_data and m_data2, given by
// start bit and width; computed ones have no storage of their own and get their value from one of
// the getter lambdas below.
void TIOChannel::RegisterProperties()
{
    auto pres = [](TPresentation which) { return const_cast<tpres*>(GetPresentation(which)); };
    auto text = [this](std::function<QString()> read) {
        return tacc::Getter(this, [read](PD& value) {
            value = PD(read());
            return true;
        });
    };
    auto number = [this](std::function<quint32()> read) {
        return tacc::Getter(this, [read](PD& value) {
            value = PD(static_cast<unsigned int>(read()));
            return true;
        });
    };
    // The label's checks run around the change: phase 1 may put the old text back.
    tacc labelAccess(
        [this](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
            if (phase != 1)
                return;
            // Kept for phase 2, when the label value already holds the new text and the old one
            // could no longer be read.
            m_labelBefore = GetLabelValue()->GetText();
            // A refusal is expressed by overwriting the new value with the old one, which is why
            // the const is cast away; the hook has no return value to refuse with.
            if (!AcceptLabel(m_labelBefore, newValue.AsText()))
                const_cast<PD&>(newValue) = oldValue;
        },
        [this](IQuorProperty*, const PD&, const PD&, int phase) {
            if (phase == 2)
                OnLabelChanged(m_labelBefore, GetLabelValue()->GetText());
        });
    // The bit positions are part of the stored form, because DoIOObject writes both words whole:
    // moving a field changes the meaning of existing data. For example, m_data 0x0A05 reads as
    // Dither 1 (bits 0-1), AES 1 (bit 2) and Headroom 10 (bits 8-15). AcceptLabel tests bit 3,
    // FixedCh, directly.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), labelAccess, tpresDefault()},
        {QStringLiteral("Dither"), *ttypBits2(), tstor(&m_data, 0, 2), taccDirect(),
         pres(TPresentation::PresIOPDither)},
        {QStringLiteral("AES"), *ttypBits1(), tstor(&m_data, 2, 1), taccDirect(),
         pres(TPresentation::PresIOPDM)},
        {QStringLiteral("FixedCh"), *ttypBits1(), tstor(&m_data, 3, 1), taccDirect(),
         pres(TPresentation::PresIOPGPI)},
        {QStringLiteral("OutputMode"), *ttypBits1(), tstor(&m_data, 4, 1), taccDirect(),
         pres(TPresentation::PresIOPOM)},
        {QStringLiteral("SRC"), *ttypBits1(), tstor(&m_data, 5, 1), taccDirect(),
         pres(TPresentation::PresIOPGPI)},
        {QStringLiteral("DirectACI"), *ttypBits1(), tstor(&m_data, 6, 1), taccDirect(),
         pres(TPresentation::PresIOPGPI)},
        {QStringLiteral("P48V"), *ttypBits1(), tstor(&m_data, 7, 1), taccDirect(),
         pres(TPresentation::PresIOPGPI)},
        {QStringLiteral("Headroom"), *ttypInt8(), tstor(&m_data, 8, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("MaxLevel"), *ttypInt8(), tstor(&m_data2, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("AudioGroup"), *ttypUInt8(), tstor(&m_data2, 8, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("PortLabel"), *ttypString127(), *tstorLocal(),
         text([this] { return GetPortLabel(); }), tpresDefault()},
        {QStringLiteral("Format"), *ttypString127(), *tstorLocal(), text([this] { return GetFormatText(); }),
         tpresDefault()},
        {QStringLiteral("HWLabel"), *ttypString127(), *tstorLocal(), text([this] { return GetHWLabel(); }),
         tpresDefault()},
        {QStringLiteral("Source"), *ttypString127(), *tstorLocal(), text([this] { return GetSourceText(); }),
         tpresDefault()},
        {QStringLiteral("IOType"), *ttypUInt32(), *tstorLocal(), number([this] { return GetIOType(); }),
         tpresDefault()},
        {QStringLiteral("ASSOC"), *ttypUInt32(), *tstorLocal(), number([this] { return GetAssoc(); }),
         tpresDefault()},
        {QStringLiteral("ChGroup"), *ttypUInt32(), *tstorLocal(), number([this] { return GetChGroup(); }),
         tpresDefault()},
        {QStringLiteral("AudioFormat"), *ttypUInt32(), *tstorLocal(),
         number([this] { return GetAudioFormat(); }), tpresDefault()},
        {QStringLiteral("DefaultSubscr"), *ttypString127(), *tstorLocal(),
         tacc::GetterSetter(
             this,
             [this](PD& value) {
                 // The one computed property that can also be set: writing it creates, changes or
                 // deletes the stream configuration of the first sub-channel.
                 value = PD(GetDefaultSubscription());
                 return true;
             },
             [this](PD& value) { return SetDefaultSubscription(value.AsText()); }),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

// ---- stored form ---------------------------------------------------------------------------------

qint16 TIOChannel::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // The label and the two data words form the values block; the range list is handled after
    // EndIOBlock, through the caller's filter.
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    values->DoIOUInt16(u"Data", m_data);
    values->DoIOUInt16(u"Data2", m_data2);
    EndIOBlock(values);
    // A values-only pass leaves the providers out, so reading such a block keeps the channel's
    // present addresses.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, ProvidersID);
    }
    // A channel read again (an undo, a paste) may have another range.
    if (filter->GetMode() == bfmRead)
        ClearHWCache();
    return state;
}

void TIOChannel::ClearHWCache()
{
    // Flags and pointers are reset together. For a channel slot, a set flag with a null pointer
    // means "looked up, none found", so clearing the pointer alone would block a new lookup.
    m_signalCached = false;
    m_signal = nullptr;
    m_channelCached[0] = m_channelCached[1] = false;
    m_channel[0] = m_channel[1] = nullptr;
}

bool TIOChannel::UpdateHWData(quint32, quint32)
{
    // Both arguments are ignored: whatever changed in the hardware data, the cached definitions
    // are dropped and the next read looks them up again.
    ClearHWCache();
    return true;
}

// ---- names ---------------------------------------------------------------------------------------

QString TIOChannel::GetTypeName() const
{
    // A channel without a range has no direction yet and answers an empty text, although IsOutput
    // answers false for it.
    IAudioIDProvider* provider = const_cast<TIOChannel*>(this)->GetChannelProvider();
    if (!provider)
        return QString();
    return provider->IsOutput() ? QStringLiteral("OUT") : QStringLiteral("IN");
}

QString TIOChannel::GetFullLabel(bool withUnit)
{
    if (!withUnit)
        return GetLabel();
    TIOUnit* unit = GetUnit();
    // Unit "A" and label "Mic" give "A.Mic". The dot is added even when there is no unit, which
    // gives ".Mic".
    return (unit ? unit->GetFullLabel(true) : QString()) + QLatin1Char('.') + GetLabel();
}

QString TIOChannel::GetFullHWLabel(bool withUnit)
{
    if (!withUnit)
        return GetHWLabel();
    TIOUnit* unit = GetUnit();
    // Only the last part comes from the hardware; the unit is still named by its own full label.
    return (unit ? unit->GetFullLabel(true) : QString()) + QLatin1Char('.') + GetHWLabel();
}

bool TIOChannel::GetSearchProperties(TObjectsList& list)
{
    // These names must match the ones in RegisterProperties.
    for (const char16_t* name : {u"Dither", u"AES", u"OutputMode", u"SRC", u"P48V"})
        list.Add(TListObject(QString::fromUtf16(name)));
    return true;
}

// ---- the unit, the device's audio system and the links -------------------------------------------

TIOUnit* TIOChannel::GetUnit()
{
    // The nearest unit up the parents wins. The channel may also sit outside a unit, so callers
    // have to handle null.
    for (IBlockObject* parent = GetParent(); parent; parent = parent->GetParent())
        if (auto* unit = dynamic_cast<TIOUnit*>(parent))
            return unit;
    return nullptr;
}

TAudio* TIOChannel::GetAudio()
{
    IBaseDevice* device = GetDevice();
    // Null without a device, and also when the device's audio object is not a TAudio.
    return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

TKRObjectVec* TIOChannel::AudioVector(quint32 id)
{
    // Passes a missing audio system on as a null list, so that callers need to test only the list.
    TAudio* audio = GetAudio();
    return audio ? audio->GetVector(id) : nullptr;
}

IAudioIDProvider* TIOChannel::FindProviderFor(const IAudioAddr& description)
{
    // Inside a unit the unit's answer is final, null included; the owner of the list is asked only
    // when there is no unit.
    if (TIOUnit* unit = GetUnit())
        return unit->FindProviderFor(description);
    // Outside an IO unit (a unit of another maker): the ranges of the object that holds the list.
    IBlockObject* list = GetParent();
    auto* owner = list ? dynamic_cast<ISignalProvidingObject*>(list->GetParent()) : nullptr;
    return owner ? owner->FindProviderFor(description) : nullptr;
}

IDeviceLinks* TIOChannel::GetChannelRegistry()
{
    // The registry hangs on the project's global data, so a channel that has no project has no
    // registry either.
    IKRProject* project = GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    return global ? dynamic_cast<IDeviceLinks*>(global->GetDeviceLinks()) : nullptr;
}

bool TIOChannel::RegisterChannel()
{
    IDeviceLinks* links = GetChannelRegistry();
    if (!links || !links->RegisterChannel(this))
        return false;
    // Remembered only after the registry has taken the channel. The block pointer refers to the
    // same object and is kept so that it can be tested with IsBlockObject before m_registry is
    // used, both here below and in the destructor.
    m_registry = links;
    m_registryBlock = dynamic_cast<IBlockObject*>(links);
    return true;
}

bool TIOChannel::UnregisterChannel()
{
    // The project's registry comes first. The remembered one steps in when the way through the
    // project no longer leads to a registry, provided its block pointer still passes the test.
    IDeviceLinks* links = GetChannelRegistry();
    if (!links && m_registry && IBlockObject::IsBlockObject(m_registryBlock))
        links = m_registry;
    // Forgotten before the call, so that the destructor does not unregister the channel again.
    m_registry = nullptr;
    m_registryBlock = nullptr;
    return links && links->UnregisterChannel(this);
}

// ---- the range and its sub-channels --------------------------------------------------------------

IAudioIDProvider* TIOChannel::GetChannelProvider()
{
    // By convention in this class the first provider is the channel's range; the others matter
    // only in BeforeDelete, which releases the references of all of them.
    return GetProviderCount() != 0 ? GetProvider(0) : nullptr;
}

bool TIOChannel::IsOutput()
{
    // False means "input or no range". Code that needs a real input must test GetChannelProvider
    // as well, as GetStreamConfig does.
    IAudioIDProvider* provider = GetChannelProvider();
    return provider && provider->IsOutput();
}

quint32 TIOChannel::GetSubChannelCount()
{
    IAudioIDProvider* provider = GetChannelProvider();
    if (!provider)
        return 0;
    // The format table counts no channels for 7.1: such a channel counts its own range.
    const quint32 format = provider->GetFormat();
    // Every other format is used directly as an index into AudioFormatChannels, so a new format
    // needs an entry in that table.
    return format == AF_7_1 ? provider->GetChannelCount() : AudioFormatChannels[format];
}

quint32 TIOChannel::GetAudioFormat()
{
    IAudioIDProvider* provider = GetChannelProvider();
    return provider ? provider->GetFormat() : 0;
}

quint32 TIOChannel::GetSubChannelAudioID(quint32 subChannel)
{
    IAudioIDProvider* provider = GetChannelProvider();
    if (!provider)
        return 0;
    const quint32 count = GetSubChannelCount();
    // The sub-channel wraps within the range: for a stereo channel starting at 0x100, sub-channel
    // 1 is 0x101 and sub-channel 2 is 0x100 again. A count of 0 gives the first address and avoids
    // a division by zero.
    return provider->GetFirstAddress() + (count != 0 ? subChannel % count : 0);
}

TAudioID TIOChannel::GetAudioID(quint32 subChannel)
{
    IAudioIDProvider* provider = GetChannelProvider();
    TAudioID* id = provider ? provider->GetAudioID(subChannel) : nullptr;
    // The result is detached from the provider; without a provider or an ID for the sub-channel it
    // is a silent ID of value 0.
    return id ? id->Detached() : TAudioID(0u, TAudioID::OptionSilent);
}

// ---- hardware definitions ------------------------------------------------------------------------

Hwinfo_ns::IHWSignal* TIOChannel::GetSignalInfo()
{
    // Held over both the cache test and the fill, so that flag and pointer change together.
    // GetChannelInfo arrives here while already holding a lock on the same object, so the lock
    // must allow nesting within one thread.
    Quorutil_ns::TBAutoLock guard(static_cast<TBlockObject*>(this), false, "TIOChannel::GetSignalInfo");
    if (m_signalCached)
        return m_signal;
    TIOUnit* unit = GetUnit();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
    IAudioIDProvider* provider = GetChannelProvider();
    // Looked up again once the channel has what the lookup needs.
    if (!db || !part || !provider)
        return nullptr;
    const quint32 modeBits = unit->GetModeBits();
    TObjectsList signalList;
    db->ListSignals(part, quint32(-1), &signalList,
                    Hwinfo_ns::THWQChannels::DirectionSet | Hwinfo_ns::THWQChannels::DirectionClear);
    for (const TListObject& entry : signalList) {
        Hwinfo_ns::IHWSignal* signal = db->FindSignal(part, quint32(entry.GetValue()), modeBits);
        Hwinfo_ns::IHWInfo* info = signal ? signal->GetHWInfo() : nullptr;
        // A signal fits when its type byte equals the provider's kind and its IOFlag byte is 1 for
        // an output or 0 for an input. The first fit in list order is taken.
        if (info && (HWValue(info, u"Type") & 0xFF) == provider->GetKind() &&
            (HWValue(info, u"IOFlag") & 0xFF) == (provider->IsOutput() ? 1u : 0u)) {
            m_signal = signal;
            m_signalCached = true;
            break;
        }
    }
    // Without a fit the cached flag stays false, so the next call searches again; the channel
    // slots differ here and do keep a negative result.
    return m_signal;
}

// Finds the definition that covers one sub-channel by its distance from the start of the unit's
// covering range. Say that range starts at 0x200 and the channel at 0x20A: sub-channel 1 has index
// 11, and a definition with offset 10 whose successor starts at 12 covers it. The complete flag
// tells whether everything needed was there, and so whether the answer, null included, may be
// cached.
Hwinfo_ns::IHWChannel* TIOChannel::LookUpChannelInfo(quint32 subChannel, bool& complete)
{
    complete = false;
    Hwinfo_ns::IHWSignal* signal = GetSignalInfo();
    TIOUnit* unit = GetUnit();
    IAudioIDProvider* provider = GetChannelProvider();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!signal || !unit || !provider || !db)
        return nullptr;
    // Set before the search, so that a missing covering range or definition counts as a final
    // answer.
    complete = true;
    IAudioIDProvider* covering = unit->FindProviderFor(*provider);
    if (!covering)
        return nullptr;
    // Signed 64-bit arithmetic keeps a difference below zero negative; as an unsigned value it
    // would wrap to a huge index.
    const qint64 index =
        qint64(provider->GetFirstAddress()) + subChannel - qint64(covering->GetFirstAddress());
    TObjectsList definitions;
    db->ListChannels(signal, &definitions, nullptr);
    for (const TListObject& entry : definitions) {
        Hwinfo_ns::IHWInfo* info = entry.GetObject<Hwinfo_ns::IHWInfo>();
        if (!info)
            continue;
        const qint64 offset = HWValue(info, u"Offset");
        // A definition reaches up to the offset of the channel with the next number; the last one
        // has no successor and uses its own Range instead.
        Hwinfo_ns::IHWChannel* next = db->GetChannel(signal, quint32(entry.GetValue()) + 1);
        const qint64 width =
            next ? qint64(HWValue(next->AsHWInfo(), u"Offset")) - offset : qint64(HWValue(info, u"Range"));
        // The range is half open, so an index equal to the next definition's offset belongs to
        // that next definition.
        if (offset <= index && index < offset + width)
            return dynamic_cast<Hwinfo_ns::IHWChannel*>(info);
    }
    return nullptr;
}

Hwinfo_ns::IHWChannel* TIOChannel::GetChannelInfo(bool second)
{
    Quorutil_ns::TBAutoLock guard(static_cast<TBlockObject*>(this), false, "TIOChannel::GetChannelInfo");
    // Two slots, for sub-channels 0 and 1. Callers that need a higher sub-channel use
    // LookUpChannelInfo, which does not cache.
    const int slot = second ? 1 : 0;
    if (m_channelCached[slot])
        return m_channel[slot];
    bool complete = false;
    Hwinfo_ns::IHWChannel* found = LookUpChannelInfo(quint32(slot), complete);
    // Kept also when there is none; not before the channel has its range and signal.
    if (complete) {
        m_channel[slot] = found;
        m_channelCached[slot] = true;
    }
    return found;
}

quint32 TIOChannel::GetIOType()
{
    Hwinfo_ns::IHWChannel* definition = GetChannelInfo(false);
    // The first sub-channel's definition speaks for the whole channel. Without one the type is 0,
    // which the stream checks then compare with the AES67 types.
    return definition ? HWValue(definition->AsHWInfo(), u"IOType") & 0xFF : 0;
}

quint32 TIOChannel::GetAssoc()
{
    Hwinfo_ns::IHWChannel* definition = GetChannelInfo(false);
    // GetPortLabel uses the same 16 bits as the number of an interface on the unit.
    return definition ? HWValue(definition->AsHWInfo(), u"Assoc") & 0xFFFF : 0;
}

quint32 TIOChannel::GetChGroup()
{
    Hwinfo_ns::IHWChannel* definition = GetChannelInfo(false);
    return definition ? HWValue(definition->AsHWInfo(), u"ChGroup") & 0xFF : 0;
}

QString TIOChannel::GetHWLabel()
{
    Hwinfo_ns::IHWChannel* definition = GetChannelInfo(false);
    IQuorPropertyManager* properties = definition ? definition->AsHWInfo()->GetPropertyManager() : nullptr;
    // Stays empty without a definition, since IsRightHalfOf answers false for null and adds
    // nothing. GetDefaultLabel relies on that to fall back to the base class's label.
    const QString label =
        properties ? properties->GetPropertyText(QStringLiteral("Label"), nullptr, QString()) : QString();
    // The hardware names a stereo channel once: split into two mono channels, its right half is
    // told from its left by " R".
    return IsRightHalfOf(definition) ? label + QStringLiteral(" R") : label;
}

QString TIOChannel::GetDefaultLabel() const
{
    const QString hardware = const_cast<TIOChannel*>(this)->GetHWLabel();
    return hardware.isEmpty() ? TKRObject::GetDefaultLabel() : hardware;
}

bool TIOChannel::IsHWStereoPair()
{
    // Asks for the hardware's format and not the channel's own, so both halves of a pair that was
    // split into mono channels still answer true.
    Hwinfo_ns::IHWChannel* definition = GetChannelInfo(false);
    return definition && HWValue(definition->AsHWInfo(), u"Format") == AF_STEREO;
}

bool TIOChannel::IsRightHalfOf(Hwinfo_ns::IHWChannel* definition)
{
    IAudioIDProvider* provider = GetChannelProvider();
    TIOUnit* unit = GetUnit();
    // A channel that is itself stereo holds both halves, so it is not a right half whatever its
    // address.
    if (!definition || !provider || !unit || GetAudioFormat() == AF_STEREO ||
        HWValue(definition->AsHWInfo(), u"Format") != AF_STEREO)
        return false;
    IAudioIDProvider* covering = unit->FindProviderFor(*provider);
    if (!covering)
        return false;
    const qint64 index = qint64(provider->GetFirstAddress()) - qint64(covering->GetFirstAddress());
    // An odd distance from the definition's start is the right side. With the covering range at
    // 0x100 and the definition at offset 4, a mono channel at 0x104 gives 0 (left) and one at
    // 0x105 gives 1 (right). The definition found for the channel starts at or before it, so the
    // distance is not negative.
    return (index - qint64(HWValue(definition->AsHWInfo(), u"Offset"))) % 2 == 1;
}

QString TIOChannel::GetFormatText()
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    // Without a range GetAudioFormat answers 0, which would otherwise be translated as if it were
    // the channel's format.
    if (!db || !GetChannelProvider())
        return QString();
    return db->Translate(db->GetDefineName(QStringLiteral("AUDIOFORMAT"), qint32(GetAudioFormat())));
}

QString TIOChannel::GetPortLabel()
{
    TIOUnit* unit = GetUnit();
    if (!unit)
        return QString();
    // Sub-channels that share a port name it once: ports 3, 3 and 4 give the text of port 3, a
    // comma and the text of port 4.
    std::set<quint32> seen;
    QStringList names;
    const quint32 count = GetSubChannelCount();
    for (quint32 k = 0; k < count; ++k) {
        bool complete = false;
        // The first two sub-channels go through the cache, the rest are looked up anew at each
        // call.
        Hwinfo_ns::IHWChannel* definition = k < 2 ? GetChannelInfo(k == 1) : LookUpChannelInfo(k, complete);
        if (!definition)
            continue;
        const quint32 port = HWValue(definition->AsHWInfo(), u"Assoc") & 0xFFFF;
        // A port for which the unit has no interface is skipped and adds no empty entry to the
        // list.
        if (!unit->GetHWInterface(port) || !seen.insert(port).second)
            continue;
        names << unit->GetPortText(qint32(port));
    }
    return names.join(QStringLiteral(", "));
}

bool TIOChannel::InitPropsByHWChannel(Hwinfo_ns::IHWChannel* definition)
{
    TIOUnit* unit = GetUnit();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
    if (!definition || !db || !part)
        return false;
    TObjectsList names;
    // The part's options for the unit's present mode name the properties to take over, so the set
    // can differ from mode to mode.
    db->ListPartOptions(part, unit->GetModeBits(), QStringLiteral("IOCh_InitPropsByHWCh"), &names);
    return CopyValuesFrom(definition->AsHWInfo()->GetPropertyManager(), names, true) == 1;
}

bool TIOChannel::AssignPropsFrom(IKRObject* object)
{
    // Every property takes the source's value, 0 for one the source lacks: from an object that
    // is no channel that would subscribe this one to the stream "0".
    if (!object || object == static_cast<IKRObject*>(this) || !dynamic_cast<IKRChannel*>(object))
        return false;
    CopyValuesFrom(object->AsPropertyManager());
    return true;
}

// ---- the label -----------------------------------------------------------------------------------

bool TIOChannel::AcceptLabel(const QString& oldText, const QString& newText)
{
    // Other kinds of channel may share labels freely; the checks below matter only where the label
    // names a stream.
    if (GetIOType() != IOTypeAES67Out)
        return true;
    // The label names the announced stream: two streams of one unit must differ.
    if (TIOUnit* unit = GetUnit()) {
        TKRObjectVec* channels = unit->GetChannels();
        for (quint32 i = 0; i < channels->Size(); ++i) {
            auto* other = dynamic_cast<TIOChannel*>(channels->GetByIndex(i));
            if (!other || other == this || other->GetIOType() != IOTypeAES67Out)
                continue;
            const QString& label = other->GetLabelValue()->GetTextRef();
            // The comparison is case-sensitive, and empty labels do not clash: several unnamed
            // streams may stand side by side in one unit.
            if (!label.isEmpty() && label == newText) {
                Quorinfo_ns::QuorInfo().ShowMessageById(MsgLabelUsed, QStringLiteral("O"));
                return false;
            }
        }
    }
    // With FixedCh set, replacing an existing label needs the user's consent. A first label, or
    // the same text again, is not asked about. Only answer 6 accepts; any other makes the property
    // hook put the old text back.
    if ((m_data & (1u << 3)) && !oldText.isEmpty() && newText != oldText)
        return Quorinfo_ns::QuorInfo().ShowMessageById(MsgChangeStreamLabel, QStringLiteral("YN")) == 6;
    return true;
}

void TIOChannel::OnLabelChanged(const QString& oldText, const QString& newText)
{
    if (GetIOType() != IOTypeAES67Out)
        return;
    // Runs from phase 2 of the label property, after the new text is stored, so that names that
    // refer to the stream follow it.
    if (IKRProject* project = GetProject())
        project->RenameStreamNames(oldText, newText, StreamNameRenameKind);
}

bool TIOChannel::SetChannelLabel(const QString& text, bool propagate)
{
    // Read before the change, because the fader channels and selection sources below are compared
    // with the old text.
    const QString old = GetLabelValue()->GetText();
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(this, QStringLiteral("Change IOChannel Label"), QString(), QString());
    // Set through the property and not on the label value, so that AcceptLabel and OnLabelChanged
    // run. When this does not answer 1, the registry, faders and source lists stay untouched.
    if (SetPropText(QStringLiteral("Label"), text) != 1)
        return false;
    if (IDeviceLinks* links = GetChannelRegistry())
        links->ChannelChanged(this);
    IBaseDevice* device = GetDevice();
    TAudio* audio = GetAudio();
    // The label itself has changed by now, so a missing audio system still counts as success.
    if (!device || !audio)
        return true;
    if (propagate) {
        const quint32 first = GetAudioID(0).GetValue();
        TKRObjectVec* channels = audio->GetVector(TAudio::FaderChs);
        for (quint32 i = 0; i < channels->Size(); ++i) {
            auto* channel = dynamic_cast<TFaderCh*>(channels->GetByIndex(i));
            if (!channel)
                continue;
            // A label of the engineer's own stays.
            const QString& own = channel->GetLabelValue()->GetTextRef();
            if (!own.isEmpty() && own != old)
                continue;
            // When "Ch 1" becomes "Vox", a fader channel fed by this channel takes the new text if
            // its label was empty or "Ch 1"; one labelled "Lead" keeps its own.
            if (channel->Source().GetValue() == first)
                channel->SetLabel(text);
        }
    }
    // A device without the setting is in no guided set-up.
    TQuorPropertyManager* deviceProperties = device->AsKRO()->AsPropertyManager();
    // HasProperty is asked first, so that WizMode is read only from a device that has it.
    const bool wizard = deviceProperties && deviceProperties->HasProperty(QStringLiteral("WizMode"), true) &&
                        deviceProperties->GetPropUInt8(QStringLiteral("WizMode")) != 0;
    const quint32 left = GetAudioID(0).GetValue();
    const quint32 right = GetAudioID(1).GetValue();
    // The source lists are updated even when propagate is false; that argument governs the fader
    // channels alone.
    TKRObjectVec* lists = audio->GetVector(TAudio::SelSourceLists);
    for (quint32 i = 0; i < lists->Size(); ++i) {
        auto* list = dynamic_cast<ISelSourceList*>(lists->GetByIndex(i));
        TKRObjectVec* sources = list ? list->GetSources() : nullptr;
        for (quint32 j = 0; sources && j < sources->Size(); ++j) {
            auto* source = dynamic_cast<TSelSource*>(sources->GetByIndex(j));
            // Both sides must match, so a source that takes only one of the two IDs keeps its
            // label.
            if (!source || source->GetSourceLeft().GetValue() != left ||
                source->GetSourceRight().GetValue() != right)
                continue;
            TBVarString2* label = source->AsKRO()->GetLabelValue();
            // In guided set-up even a label of the source's own is replaced; otherwise only an
            // empty one or the old channel label is.
            if (wizard || label->GetTextRef().isEmpty() || label->GetTextRef() == old)
                label->SetText(text);
        }
    }
    return true;
}

// ---- output routings and stream configurations ---------------------------------------------------

quint32 TIOChannel::RoutingKey(quint32 subChannel, qint32 base)
{
    // Routings and stream configurations are listed under the address they serve. A base of -1
    // means the channel's present range; any other base stands for itself, so 0x300 with
    // sub-channel 1 gives 0x301. MoveOutputRoutings uses this to find entries under the old
    // addresses.
    return base != -1 ? quint32(base) + subChannel : GetSubChannelAudioID(subChannel);
}

IOutputRouting* TIOChannel::GetOutputRouting(quint32 subChannel, qint32 base)
{
    TKRObjectVec* routings = AudioVector(TAudio::OutputRoutings);
    if (!routings || !IsOutput())
        return nullptr;
    return dynamic_cast<IOutputRouting*>(routings->GetByID(RoutingKey(subChannel, base)));
}

IAES67StreamConfig* TIOChannel::GetStreamConfig(quint32 subChannel, qint32 base)
{
    TKRObjectVec* configs = AudioVector(TAudio::AES67StreamConfigs);
    // The provider is tested separately because IsOutput is also false for a channel without a
    // range.
    if (!configs || !GetChannelProvider() || IsOutput())
        return nullptr;
    return dynamic_cast<IAES67StreamConfig*>(configs->GetByID(RoutingKey(subChannel, base)));
}

bool TIOChannel::HasOutputRouting()
{
    const quint32 count = GetSubChannelCount();
    for (quint32 k = 0; k < count; ++k)
        if (GetOutputRouting(k, -1))
            return true;
    return false;
}

void TIOChannel::DeleteFromList(quint32 listID, IBlockObject* element, const QString& caption)
{
    TKRObjectVec* list = AudioVector(listID);
    if (!list || !element)
        return;
    // The whole list is saved before the element leaves it. With no list or no element the method
    // has already returned, so no empty undo step arises.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(list, caption, QString(), QString());
    list->Delete(element);
}

bool TIOChannel::SetSubChannelSource(const TAudioID& source, quint32 subChannel)
{
    TKRObjectVec* routings = AudioVector(TAudio::OutputRoutings);
    // Only outputs are fed: a routing under an input's address would feed the output of that address.
    if (!routings || !IsOutput())
        return false;
    IOutputRouting* routing = GetOutputRouting(subChannel, -1);
    // An unassigned source means "feed nothing": the routing is deleted. This answers true even
    // when there was no routing to delete.
    if (source.IsUnassigned()) {
        if (routing)
            DeleteFromList(TAudio::OutputRoutings, routing->AsKRO()->AsBO(),
                           QStringLiteral("Delete SubChannel(%1) Output-Routing").arg(subChannel));
        return true;
    }
    bool made = false;
    if (!routing) {
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(routings, QStringLiteral("Add SubChannel(%1) Output-Routing").arg(subChannel),
                             QString(), QString());
        IBlockObject* element = routings->InsertNew(BO_END_POS);
        if (!element)
            return false;
        // The ID is the fed address; without it GetOutputRouting would not find the new routing
        // again.
        element->SetID(GetSubChannelAudioID(subChannel), 0);
        routing = dynamic_cast<IOutputRouting*>(element);
        if (!routing) {
            routings->Delete(element);
            return false;
        }
        made = true;
    }
    TAudioID& target = routing->GetSource();
    // Kept for the result, which is true only when the stored source really differs afterwards.
    const quint32 before = target.GetValue();
    const bool accepted = target.Assign(const_cast<TAudioID*>(&source));
    // A routing made for a source its owner refuses would feed nothing: it goes again, and the
    // label is left alone.
    if (!accepted) {
        if (made)
            routings->Delete(routing->AsKRO()->AsBO());
        return false;
    }
    const QString label = GetLabelValue()->GetText();
    // The channel is named after its source only while it has no label of its own, that is, while
    // the label is empty or still the hardware's. The new label also goes on to the fader
    // channels.
    if (label.isEmpty() || label == GetHWLabel())
        SetChannelLabel(source.GetDisplayName(true, GetAudioFormat() == AF_MONO, false, false), true);
    return target.GetValue() != before;
}

bool TIOChannel::MoveOutputRoutings(quint32 oldBase, quint32 newBase)
{
    if (!IsOutput())
        return false;
    // All found before any moves, so that overlapping old and new keys do not meet a moved one.
    std::vector<std::pair<quint32, IOutputRouting*>> found;
    // With a stereo channel moving from 0x100 to 0x101, moving at once would put the first routing
    // on 0x101, where the search for the second one would then meet it. The count is the channel's
    // present one, so the format must still fit the old range.
    const quint32 count = GetSubChannelCount();
    for (quint32 k = 0; k < count; ++k)
        if (IOutputRouting* routing = GetOutputRouting(k, qint32(oldBase)))
            found.emplace_back(k, routing);
    for (const auto& [k, routing] : found) {
        IBlockObject* block = routing->AsKRO()->AsBO();
        if (TraceWanted(TraceMove))
            internal::Trace(TraceMove,
                            QStringLiteral("Moving OR(%1) from %2 to %3 Obj(0x%4)")
                                .arg(routing->GetSource().GetDisplayName(false, false, false, false),
                                     Hex8(oldBase + k), Hex8(newBase + k))
                                .arg(quintptr(block), 0, 16));
        block->SetID(newBase + k, 0);
    }
    return !found.empty();
}

bool TIOChannel::SetMuteLogic(quint32 index, bool on)
{
    // Guards the shift below and the bits that SetMuteLogics receives.
    if (index >= MuteLogicCount)
        return false;
    bool changed = false;
    const quint32 count = GetSubChannelCount();
    for (quint32 k = 0; k < count; ++k) {
        IOutputRouting* routing = GetOutputRouting(k, -1);
        if (!routing)
            continue;
        const quint8 old = routing->GetMuteLogics();
        // Clears the bit and then sets it if wanted: from 0101, index 1 on gives 0111, and index 0
        // off gives 0100. The other logics keep their state.
        const quint8 bits = quint8((old & ~(1u << index)) | (quint32(on) << index));
        if (routing->SetMuteLogics(bits))
            changed = true;
    }
    return changed;
}

quint8 TIOChannel::GetMuteLogics(bool& sourceSet)
{
    const quint32 count = GetSubChannelCount();
    for (quint32 k = 0; k < count; ++k) {
        // The first sub-channel that has a routing answers for all of them; SetMuteLogic writes
        // the same bit to each routing. Without any routing the result is 0 and sourceSet is
        // false.
        if (IOutputRouting* routing = GetOutputRouting(k, -1)) {
            sourceSet = routing->GetSource().IsAssigned();
            return routing->GetMuteLogics();
        }
    }
    sourceSet = false;
    return 0;
}

QString TIOChannel::GetDefaultSubscription()
{
    // The subscription of the whole channel is kept in the configuration of its first sub-channel.
    IAES67StreamConfig* config = GetStreamConfig(0, -1);
    return config ? config->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("Source"), nullptr,
                                                                          QString())
                  : QString();
}

bool TIOChannel::SetDefaultSubscription(const QString& text)
{
    TKRObjectVec* configs = AudioVector(TAudio::AES67StreamConfigs);
    // Only inputs subscribe: a configuration under an output's address would be an input's.
    if (!configs || !GetChannelProvider() || IsOutput())
        return false;
    IAES67StreamConfig* config = GetStreamConfig(0, -1);
    // An empty text unsubscribes by deleting the configuration, and answers true even when there
    // was none.
    if (text.isEmpty()) {
        if (config)
            DeleteFromList(TAudio::AES67StreamConfigs, config->AsKRO()->AsBO(),
                           QStringLiteral("Delete AES COnfig"));
        return true;
    }
    if (!config) {
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(configs, QStringLiteral("Add AES Config"), QString(), QString());
        IBlockObject* element = configs->InsertNew(BO_END_POS);
        if (!element)
            return false;
        // Listed under the first address of the channel, where GetStreamConfig looks for it.
        element->SetID(GetSubChannelAudioID(0), 0);
        config = dynamic_cast<IAES67StreamConfig*>(element);
        if (!config) {
            configs->Delete(element);
            return false;
        }
    }
    return config->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("Source"), text) == 1;
}

QString TIOChannel::GetSourceText()
{
    // An AES67 input shows the stream it subscribes to; other inputs have no source to show.
    if (GetIOType() == IOTypeAES67In)
        return GetDefaultSubscription();
    if (!IsOutput())
        return QString();
    IOutputRouting* routing = GetOutputRouting(0, -1);
    if (routing)
        return routing->GetSource().GetDisplayName(false, false, false, false);
    // An output without a routing shows the display name of an ID of value 0, so it reads like one
    // whose source is not assigned.
    return TAudioID(0u, TAudioID::OptionSilent).GetDisplayName(false, false, false, false);
}

// ---- settings ------------------------------------------------------------------------------------

bool TIOChannel::SaveSettings(TChannelSettings* record)
{
    if (!record)
        return false;
    record->SetLabel(GetLabelValue()->GetText());
    TChannelSettings::TSettings settings;
    IOutputRouting* routing = GetOutputRouting(0, -1);
    // The record holds one source, that of the first sub-channel, with 0 for "no routing".
    settings.Source = routing ? routing->GetSource().GetValue() : 0;
    settings.Data = m_data;
    settings.Data2 = m_data2;
    bool sourceSet = false;
    settings.MuteLogics = GetMuteLogics(sourceSet);
    record->SetSettings(settings);
    return true;
}

bool TIOChannel::RestoreSettings(TChannelSettings* record)
{
    if (!record)
        return false;
    const TChannelSettings::TSettings& settings = record->GetSettings();
    // The label comes back before the source: SetSubChannelSource renames a channel whose label is
    // empty or the hardware's, so a label restored first is left alone if it is the engineer's
    // own.
    SetPropText(QStringLiteral("Label"), record->GetLabelValue()->GetText());
    // The words are written directly, past the properties; ReloadValues at the end follows for
    // that reason.
    m_data = settings.Data;
    m_data2 = settings.Data2;
    TAudioID source(GetProject(), settings.Source);
    source.AddOption(TAudioID::OptionSilent);
    SetSubChannelSource(source, 0);
    const quint32 logics = GetConst(QStringLiteral("RESOURCE.MAX_MUTE_LOGICS"), this, 0);
    // Has to come after the source, because the mute bits live in the output routings and
    // SetSubChannelSource may only just have created the one they go to. Bit i of the saved byte
    // becomes logic i.
    for (quint32 i = 0; i < logics; ++i)
        SetMuteLogic(i, (settings.MuteLogics >> i) & 1);
    ReloadValues();
    return true;
}

bool TIOChannel::CopyToChannel(IKRChannel* other)
{
    IKRObject* target = other ? other->AsKRO() : nullptr;
    if (!target || target == static_cast<IKRObject*>(this))
        return false;
    bool changed = false;
    IAudioIDProvider* provider = GetChannelProvider();
    auto* channel = dynamic_cast<TIOChannel*>(target);
    TIOUnit* unit = channel ? channel->GetUnit() : nullptr;
    // Only a channel on an even address can start a pair: one at 0x104 passes its stereo or mono
    // state on, one at 0x105 copies just the settings below.
    if (provider && unit && provider->GetFirstAddress() % 2 == 0) {
        changed = unit->SetChannelStereo(channel, GetAudioFormat() == AF_STEREO);
        // The settings go to the pair's left channel: a right channel given here may have been
        // merged into it and deleted.
        if (!channel)
            return changed;
        target = channel;
    }
    TQuorPropertyManager* properties = target->AsPropertyManager();
    // From here the target is reached through its property manager alone, so it need not be a
    // TIOChannel. Each assignment runs whatever the earlier ones returned, and one real change is
    // enough for true.
    changed |= properties->SetPropText(QStringLiteral("Label"), GetLabelValue()->GetText()) == 1;
    changed |=
        properties->SetPropInt8(QStringLiteral("Headroom"), GetPropInt8(QStringLiteral("Headroom"))) == 1;
    changed |=
        properties->SetPropUInt8(QStringLiteral("Dither"), GetPropUInt8(QStringLiteral("Dither"))) == 1;
    changed |= properties->SetPropUInt8(QStringLiteral("AES"), GetPropUInt8(QStringLiteral("AES"))) == 1;
    return changed;
}

// ---- deletion ------------------------------------------------------------------------------------

void TIOChannel::BeforeDelete()
{
    // Sent first, while the channel still has its range, routings and subscriptions for receivers
    // to look at.
    if (IKRProject* project = GetProject())
        project->ForwardProjectMessage(NoticeBeforeDelete, intptr_t(static_cast<IKRObject*>(this)));
    // Every sub-channel's routing and subscription goes with the channel: none is left to feed
    // or subscribe an address that no channel owns.
    const quint32 count = GetSubChannelCount();
    for (quint32 k = 0; k < count; ++k)
        if (IOutputRouting* routing = GetOutputRouting(k, -1))
            DeleteFromList(TAudio::OutputRoutings, routing->AsKRO()->AsBO(),
                           QStringLiteral("Delete SubChannel(%1) Output-Routing").arg(k));
    for (quint32 k = 0; k < count; ++k)
        if (IAES67StreamConfig* config = GetStreamConfig(k, -1))
            DeleteFromList(TAudio::AES67StreamConfigs, config->AsKRO()->AsBO(),
                           QStringLiteral("Delete SubChannel(%1) AES Stream Config").arg(k));
    // Follows the deletion of the channel's own routings, so what is released here are the
    // references that others still hold to its addresses.
    for (quint32 i = 0; i < GetProviderCount(); ++i)
        if (IAudioIDProvider* provider = GetProvider(i))
            provider->ReleaseReferences();
    // Done while the project can still be reached; it also clears the remembered registry, which
    // leaves the destructor nothing to do.
    UnregisterChannel();
    TKRObject::BeforeDelete();
}

} // namespace Krd_ns
