/*
 * Resolves a packed signal reference to the live object behind it: the device byte leads through
 * the project to a device, whose provider list is searched for the range that holds the address.
 * The result is cached as an info word, a first word and a borrowed object pointer, and the kind,
 * offset, acceptance and text methods read that cache instead of searching again. Undo is recorded
 * before the value changes, because the record contains the old value. SetValue and SetDeviceID
 * rebuild the cache afterwards, while the setters for single bit fields leave it as it was.
 * Validate checks device, provider and acceptance in that order, and Fix reports a failure and
 * clears the value.
 */
#include "AudioID.h"
#include "IBaseDevice.h"
#include "OFCondition.h"
#include "SOFSource.h"

#include "FaderCh.h"
#include "FixedProc.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "IVirtualMixerVirtualChild.h"
#include "IVirtualMixer.h"
#include "Layer.h"
#include "IKey.h"
#include "OutputRouting.h"
#include "SelSource.h"
#include "Selector.h"

#include "KRTrace.h"

#include "Clipboard.h"
#include "DeviceLink.h"
#include "IIOUnit.h"
#include <vector>
#include "IWizardData.h"
#include "IAudioIDProvider.h"
#include "IKRProject.h"
#include "KRObject.h"
#include "SignalProvidingObject.h"

#include "IHWInfoDB.h"

#include "BOBaseVector.h"
#include "BlockObject.h"
#include "CachedCast.h"
#include "IUndoManager.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorDataTrace.h"
#include "QuorResultInfo.h"

#include <algorithm>

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TAudioID::ClassID{0x79344FFD, 0x4B82, 0x4E16, 0xBF, 0x72, 0xFF, 0x0F, 0xA0, 0x0C, 0xC3, 0xFA};

// Indexed by channel offset, so the order matters: in a 5.1 provider offset 3 is the LFE and
// offset 4 the left surround.
const std::array<TAudioChannelName, 8> AudioChannelNames{{
    {u"L", u"Left"},
    {u"R", u"Right"},
    {u"C", u"Center"},
    {u"LFE", u"LFE"},
    {u"Ls", u"Left Surround"},
    {u"Rs", u"Right Surround"},
    {u"Lc", u"Left center"},
    {u"Rc", u"Right center"},
}};

// Indexed directly by provider kind, so the order must follow EAudioProviderKind. AT_CARDIO is 63
// and lies outside the table; it must not be used as an index.
const std::array<const char16_t*, 21> AudioProviderKindNames{
    u"Unassigned", u"PFL",         u"PgmBus",         u"AuxBus",     u"MonitorBus",   u"RotMonSel",
    u"SingleRotMonSel", u"OutputFct", u"CleanFeed",   u"SuperOutputFct", u"MIDI",     u"Master Pgm",
    u"Master Aux", u"FixedProc",   u"GlobalPool",     u"PreFader",   u"Selector",     u"Talkback Output",
    u"SwitchInsert", u"VCAFader",  u"Downmix",
};

// The format is a two-bit field, so these four entries cover each possible index. The 0 for 7.1 is
// a marker: code that needs a count must ask the provider for that format, as FindProvider and
// GetLastChannelIndex do.
const std::array<quint32, 4> AudioFormatChannels{1, 2, 6, 0};

TQuorAudioIDDef::TQuorAudioIDDef() : TBaseQuorDataTypeDef(&TAudioID::ClassID, TypeCode) {}

namespace {

const QString Unknown = QStringLiteral("(unknown)");

// Pads to eight lower-case hex digits, so 0x1F gives "0000001f". RecordUndo turns the text to
// upper case itself.
QString Hex8(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

// The project at the root of the owner's tree, when that root is one.
IKRProject* ProjectOfOwner(IBlockObject* owner)
{
    IBlockObject* root = owner ? owner->GetRoot() : nullptr;
    return Bo_ns::CachedCast<IKRProject>(root);
}

// Falls back to the "(unknown)" text for a null device or one whose object is no TKRObject, so
// callers can put the result into a message unchecked.
QString LabelOf(IBaseDevice* device)
{
    auto* object = device ? dynamic_cast<TKRObject*>(device->AsKRO()) : nullptr;
    return object ? object->GetLabel() : Unknown;
}

// The label of the mixer the providing object belongs to and a dot; empty without a mixer.
QString MixerPrefix(IBlockObject* providing)
{
    auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(providing);
    IVirtualMixer* mixer = child ? child->GetVirtualMixer() : nullptr;
    auto* object = mixer ? dynamic_cast<TKRObject*>(mixer->AsKRO()) : nullptr;
    return object ? object->GetLabel() + u'.' : QString();
}

// The fader's number among the faders of its mixer in their list, from 1; 0 without a fader.
quint32 FaderNumberInMixer(IFader* fader)
{
    // Faders of several mixers can share one list, so position alone is not the number. Only
    // entries with the same mixer key are counted, and the fader counts itself before the
    // comparison ends the loop. With mixer keys 1, 2, 1 in the list, the third fader gets number
    // 2.
    IBlockObject* self = fader ? fader->AsKRO()->AsBO() : nullptr;
    auto* list = self ? dynamic_cast<IBOBaseVector*>(self->GetParent()) : nullptr;
    IVirtualMixerVirtualChild* own = fader ? fader->AsMixerChild() : nullptr;
    if (!list || !own)
        return 0;
    quint32 number = 0;
    for (quint32 i = 0; i < list->Size(); ++i) {
        auto* other = dynamic_cast<IFader*>(list->GetByIndex(i));
        IVirtualMixerVirtualChild* child = other ? other->AsMixerChild() : nullptr;
        if (child && child->GetMixerKey() == own->GetMixerKey())
            ++number;
        if (other == fader)
            return number;
    }
    return 0;
}

} // namespace

// ---- construction ---------------------------------------------------------------

namespace {

// Runs inside the constructor's base initialisers. It can use the class info there only because
// IQuorClass is the first base and is already built; changing the order of the bases would break
// this.
TRegisteredValues* RegistryParam(const TQuorClassInfo* info)
{
    return info && info->GetParamCount() > 0 ? static_cast<TRegisteredValues*>(info->GetParams()[0].GetPointer())
                                             : nullptr;
}

} // namespace

TAudioID::TAudioID(IBlockObject* owner, TQuorClassInfo*& info)
    : IQuorClass(info), THexNumRegistered<unsigned int>(owner, RegistryParam(GetClassInfo()))
{
    TQuorClassInfo* i = GetClassInfo();
    // Fills in the ID only when the class info still has the empty one, so an ID that is already
    // set stays.
    if (i->GetClassID() == &EmptyClassID)
        i->SetClassID(&ClassID);
    // Parameters are optional from the end: each is read only if the count reaches it. With two
    // parameters the label is taken, the preferred sub-channel stays 0 and the options become 1.
    const int n = i->GetParamCount();
    if (n > 1)
        m_label = i->GetParams()[1].AsText();
    m_preferredSubChannel = n > 2 ? quint8(quint32(i->GetParams()[2])) : 0;
    m_options = n > 3 ? quint32(i->GetParams()[3]) : 1;
    m_project = ProjectOfOwner(owner);
    RefreshFamily();
    RefreshProvider(nullptr, 0);
}

TAudioID::TAudioID(IBlockObject* owner, TRegisteredValues* registry, const QString& name, quint8 subChannel,
                   quint32 options)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(owner, registry), m_label(name), m_options(options),
      m_project(ProjectOfOwner(owner)), m_preferredSubChannel(subChannel)
{
    RefreshFamily();
    RefreshProvider(nullptr, 0);
}

TAudioID::TAudioID(IKRProject* project, quint32 value)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(value, nullptr, nullptr), m_project(project)
{
    RefreshFamily();
    RefreshProvider(nullptr, 0);
}

// Only the device byte of the provider's first word goes into the value: 0x05400010 gives
// 0x05000000. The rest of what is known about the provider sits in the cache, which is filled from
// the given provider without a search. A null provider gives an unassigned value.
TAudioID::TAudioID(IKRProject* project, IAudioIDProvider* provider, quint32 options)
    : IQuorClass(&ClassID),
      THexNumRegistered<unsigned int>(provider ? provider->GetFirstAudioIDWord() & 0xFF000000u : 0u, nullptr,
                                      nullptr),
      m_options(options), m_project(project)
{
    RefreshFamily();
    RefreshProvider(provider, 0);
}

// Without a project GetDevice finds nothing, so the cache stays zero until CopyAll brings one in.
// This form serves the empty value and the temporaries made by Detached, Clone and
// GetNextChannelAudioID.
TAudioID::TAudioID(quint32 value, quint32 options)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(value, nullptr, nullptr), m_options(options)
{
}

// Unlike CopyAll this also takes the label, but the preferred sub-channel starts again at 0.
TAudioID::TAudioID(const TAudioID& other)
    : IQuorClass(other), THexNumRegistered<unsigned int>(other), TQuorEditObject(other), IValidateData(),
      m_providerInfo(other.m_providerInfo), m_providerFirst(other.m_providerFirst),
      m_providingObject(other.m_providingObject), m_label(other.m_label), m_family(other.m_family),
      m_options(other.m_options), m_project(other.m_project), m_preferredSubChannel(0)
{
}

TAudioID& TAudioID::operator=(const TAudioID& other)
{
    if (this != &other)
        CopyAll(other);
    return *this;
}

TAudioID::~TAudioID()
{
    // The notice lets the project hear of a reference that goes away. Short-lived copies made for
    // building texts carry OptionSilent, so they send none.
    if (!(m_options & OptionSilent))
        Notify(NoticeDestroyed);
}

TAudioID& TAudioID::Empty()
{
    static TAudioID empty(0u, OptionEmpty);
    return empty;
}

// ---- helpers ---------------------------------------------------------------------

IKRObject* TAudioID::OwnerObject() const
{
    IBlockObject* owner = GetParent();
    if (auto* object = Bo_ns::CachedCast<IKRObject>(owner))
        return object;
    // A value held in a container belongs to the container's owner.
    return owner ? Bo_ns::CachedCast<IKRObject>(owner->GetParent()) : nullptr;
}

void TAudioID::RecordUndo(const QString& action) const
{
    // Saves the whole owner together with the value as it is now, so it must run before the
    // change. Without a project or an owner there is nothing to save and the change simply goes
    // ahead without undo.
    IBlockObject* owner = GetParent();
    if (!m_project || !owner)
        return;
    if (IUndoManager* undo = m_project->GetUndoManager())
        undo->SaveObject(owner, action, m_label, Hex8(GetValue()).toUpper());
}

void TAudioID::Notify(quint32 code) const
{
    if (!m_project)
        return;
    // A project being torn down is no longer told.
    if (!IBlockObject::IsBlockObject(m_project->AsKRO()->AsBO()))
        return;
    m_project->ForwardProjectMessage(code, intptr_t(this));
}

TAudioID TAudioID::Detached() const
{
    // CopyAll overwrites the options with those of the source, which is why OptionSilent is set a
    // second time after it. The label is copied by hand because CopyAll leaves it out.
    TAudioID copy(GetValue(), m_options | OptionSilent);
    copy.CopyAll(*this);
    copy.m_options |= OptionSilent;
    copy.m_label = m_label;
    return copy;
}

void TAudioID::RefreshFamily()
{
    IBaseDevice* device = GetDevice();
    m_family = device ? device->GetDeviceKind() : 0;
}

// ---- the provider cache -------------------------------------------------------------

void TAudioID::RefreshProvider(IAudioIDProvider* provider, quint32 value)
{
    // Zero means "keep the present value", so this call cannot unassign a reference; Clear does
    // that.
    if (value != 0)
        SetRaw(value);
    RefreshFamily();
    // A provider passed in is taken as it is, without a check that its range holds the address.
    // Only a null one starts the search.
    if (!provider)
        provider = FindProvider();
    if (provider) {
        // The info word holds the kind in bits 16 to 23 and the channel count in the low 16 bits:
        // 0x00070002 is kind 7 with two channels.
        m_providerInfo = provider->GetInfoWord();
        m_providerFirst = provider->GetFirstAudioIDWord();
        // The pointer is borrowed and may outlive its object. Methods here test it with
        // IsBlockObject before they use it, and new code must do the same.
        m_providingObject = provider->GetProvidingObject();
    } else {
        m_providerInfo = 0;
        m_providerFirst = 0;
        m_providingObject = nullptr;
    }
}

IAudioIDProvider* TAudioID::FindProvider() const
{
    IBaseDevice* device = GetDevice();
    const std::vector<IAudioIDProvider*>* list = device ? device->GetAudioIDProviderList() : nullptr;
    // An unassigned value would otherwise read as address 0 on device 0 and could match a real
    // provider.
    if (!list || !IsAssigned())
        return nullptr;
    const quint32 address = GetAddress();
    IAudioIDProvider* best = nullptr;
    for (IAudioIDProvider* p : *list) {
        // Inputs and outputs have separate address ranges, so the same address may occur once in
        // each direction.
        if (p->IsOutput() != IsOutput())
            continue;
        // The end of the range is exclusive: a stereo provider that starts at address 0x10 covers
        // 0x10 and 0x11, and 0x12 belongs to the next one. A 7.1 provider with a count of 0 covers
        // nothing.
        const quint32 n = p->GetFormat() == AF_7_1 ? p->GetChannelCount() : AudioFormatChannels[p->GetFormat()];
        const quint32 first = p->GetFirstAddress();
        if (address < first || address >= first + n)
            continue;
        // The smaller range wins; of two equal ones the later.
        if (!best || best->GetChannelCount() >= p->GetChannelCount())
            best = p;
        // Once the best match has a fixed format the search ends, so list order decides between
        // such providers. A 7.1 match keeps the loop going, because a narrower range may lie
        // inside it: of 7.1 ranges with 16 and 8 channels around the address, the one with 8 is
        // chosen.
        if (best->GetFormat() < AF_7_1)
            return best;
    }
    return best;
}

quint32 TAudioID::GetLastChannelIndex() const
{
    if (IsUnassigned())
        return 0;
    const quint32 format = GetProviderFormat();
    const quint32 count = format == AF_7_1 ? GetProviderChannelCount() : AudioFormatChannels[format];
    // The count is unsigned, so the test for 0 keeps the subtraction from wrapping round. A 5.1
    // provider gives 5.
    return count == 0 ? 0 : count - 1;
}

// ---- devices ---------------------------------------------------------------------------

bool TAudioID::SetDeviceID(quint32 id)
{
    // Only the low eight bits of the ID count, so 0x105 is the same as 5 and changes nothing on
    // device 5.
    if (GetDeviceID() == (id & 0xFF))
        return false;
    RecordUndo(QStringLiteral("Set AID DeviceID"));
    SetRaw((GetValue() & 0x00FFFFFFu) | ((id & 0xFF) << DeviceShift));
    // The same address on another device belongs to another provider, so family and cache must be
    // looked up again.
    RefreshProvider(nullptr, 0);
    return true;
}

IBaseDevice* TAudioID::FindDevice() const
{
    // Climbs from the owner to the device the reference lives in, which may differ from the device
    // it points to; GetDevice gives the latter. The climb ends at the first project object, even
    // if that object has no device.
    for (IBlockObject* o = GetParent(); o; o = o->GetParent()) {
        if (auto* device = dynamic_cast<IBaseDevice*>(o))
            return device;
        if (auto* object = dynamic_cast<IKRObject*>(o))
            return object->GetDevice();
    }
    return nullptr;
}

IBaseDevice* TAudioID::GetDevice() const
{
    if (!m_project)
        return nullptr;
    IBaseDevice* device = m_project->GetDevice(GetDeviceID());
    // The project may still return a device whose object is no longer live; it is treated as if
    // there were none.
    if (!device || !IBlockObject::IsBlockObject(device->AsKRO()->AsBO()))
        return nullptr;
    return device;
}

// ---- changes -------------------------------------------------------------------------

bool TAudioID::SetValue(unsigned int value)
{
    if (value == GetValue())
        return false;
    // Old value for undo; a new source keeps the reference's own phase setting.
    RecordUndo(QStringLiteral("AudioID BeforeUpdate"));
    const bool phase = GetPhase();
    // Zero must stay zero: with the phase bit added it would become 0x00010000 and count as
    // assigned. Otherwise the reference's own phase wins: with phase on, a new value of 0x05000004
    // is stored as 0x05010004.
    if (value != 0)
        value = phase ? value | PhaseBit : value & ~PhaseBit;
    // The result comes from the base call and not from the comparison at the top, because putting
    // back the phase can turn the new value into the old one again.
    const bool changed = THexNumRegistered<unsigned int>::SetValue(value);
    RefreshProvider(nullptr, 0);
    // The names are built only when the trace is wanted, since the display name walks through
    // several objects.
    if (TraceWanted(TraceChanged)) {
        IBlockObject* owner = GetParent();
        QString ownerName = QStringLiteral("(TEMPVALUE)");
        if (auto* edit = dynamic_cast<IQuorEditObject*>(owner))
            ownerName = edit->GetName();
        else if (owner)
            ownerName = owner->GetUniqueName();
        internal::Trace(TraceChanged, QStringLiteral("AudioID '%1.%2' changed to %3 (%4)")
                                          .arg(ownerName, m_label, Hex8(GetValue()),
                                               GetDisplayName(false, false, false, false)));
    }
    return changed;
}

bool TAudioID::SetFromAudioID(const TAudioID& source)
{
    if (!SetValue(source.GetValue())) {
        // The value is the same, but the provider behind it may have changed, so the cache is
        // refreshed all the same. The source's options are not taken in this case.
        RefreshProvider(nullptr, 0);
        return false;
    }
    if (!source.HasOption(OptionSilent))
        m_options = source.m_options;
    return true;
}

void TAudioID::CopyAll(const TAudioID& source)
{
    // Moves the complete state across without undo or a new search, including parent and project,
    // so the target then belongs to the source's owner. Label and preferred sub-channel are left
    // alone, and callers that need the label copy it themselves.
    SetRaw(source.GetValue());
    SetParent(source.GetParent());
    m_project = source.m_project;
    m_family = source.m_family;
    m_providerInfo = source.m_providerInfo;
    m_providerFirst = source.m_providerFirst;
    m_providingObject = source.m_providingObject;
    m_options = source.m_options;
}

bool TAudioID::SetAddress(quint32 address)
{
    address &= AddressMask;
    if (address == GetAddress())
        return false;
    RecordUndo(QStringLiteral("Set AID Addr"));
    SetRaw((GetValue() & ~AddressMask) | address);
    return true;
}

void TAudioID::SetSubChannel(quint32 index)
{
    RecordUndo(QStringLiteral("Set AID SubChannel"));
    // The index counts from the provider's first address: first address 0x100 and index 2 give
    // 0x102. The cache must therefore be filled beforehand. The mask keeps a sum that runs over
    // from reaching the output bit.
    SetRaw((GetValue() & ~AddressMask) | (((m_providerFirst & AddressMask) + index) & AddressMask));
}

bool TAudioID::SetPhase(bool on)
{
    if (on == GetPhase())
        return false;
    RecordUndo(QStringLiteral("Set AID Phase"));
    // This has to go through SetRaw, because SetValue would put the old phase back.
    SetRaw(on ? GetValue() | PhaseBit : GetValue() & ~PhaseBit);
    return true;
}

bool TAudioID::SetOutput(const int* output)
{
    // A null pointer counts as off.
    const bool on = output && *output;
    if (on == IsOutput())
        return false;
    SetRaw(on ? GetValue() | OutputBit : GetValue() & ~OutputBit);
    return true;
}

bool TAudioID::SetPreferredSubChannel(quint8 channel)
{
    if (channel == m_preferredSubChannel)
        return false;
    m_preferredSubChannel = channel;
    return true;
}

void TAudioID::Clear()
{
    // Value and cache are cleared together, so that no old provider shows through. Label, options,
    // parent and project stay. No undo is recorded here; Remove does that first.
    SetRaw(0);
    m_family = 0;
    m_providerInfo = 0;
    m_providerFirst = 0;
    m_providingObject = nullptr;
}

void TAudioID::Remove(const QString& action)
{
    RecordUndo(action);
    Clear();
}

void TAudioID::ResetToDefault()
{
    // Goes through Assign, so the owner's acceptance rules apply to the empty value as well.
    Assign(&Empty());
}

void TAudioID::InitValue()
{
    THexNum<unsigned int>::InitValue();
}

bool TAudioID::AddOption(quint32 mask)
{
    const quint32 before = m_options;
    m_options |= mask;
    return m_options != before;
}

bool TAudioID::GetNextChannelAudioID(TAudioID& out) const
{
    // Only these kinds have a partner for the right-hand channel; for others out stays untouched.
    const quint32 kind = GetProviderKind();
    if (kind != AT_OUTPUTFCT && kind != AT_SUPEROUTPUTFCT && kind != AT_CARDIO)
        return false;
    // Outside family 7 the partner is simply the next address, for example 0x02000010 followed by
    // 0x02000011. In family 7 it is found through the neighbouring object instead.
    if (m_family != 7) {
        out.SetFromAudioID(TAudioID(GetValue() + 1, 1));
        return false;
    }
    IBlockObject* object = m_providingObject;
    if (!object || !IBlockObject::IsBlockObject(object)) {
        out.Clear();
        return true;
    }
    auto* vector = dynamic_cast<IBOBaseVector*>(object->GetParent());
    // The neighbour is the object with the next ID in the same container, so ID 4 is followed by
    // ID 5. If it is absent or provides no signals, out is cleared and the result is still true.
    IBlockObject* next = vector ? vector->GetByID(object->GetID() + 1) : nullptr;
    auto* providing = dynamic_cast<ISignalProvidingObject*>(next);
    if (!providing) {
        out.Clear();
        return true;
    }
    if (providing->GetProviderCount() != 0) {
        if (TAudioID* partner = providing->GetAudioID(0, 0))
            out.CopyAll(*partner);
    }
    return true;
}

// ---- IQuorClass ------------------------------------------------------------------------

bool TAudioID::Assign(IQuorClass* source)
{
    auto* other = dynamic_cast<TAudioID*>(source);
    if (!other || !IsAccepted(*other))
        return false;
    // A reference without a project borrows that of the source, since without one it could not
    // find its device or provider.
    if (!m_project)
        m_project = other->m_project;
    SetFromAudioID(*other);
    if (m_project)
        RefreshProvider(nullptr, 0);
    return true;
}

IQuorClass* TAudioID::Clone()
{
    auto* copy = new TAudioID(GetValue(), m_options);
    // Replaces the parent as well, so the clone points to the same owner as this value. The caller
    // receives a new heap object.
    copy->CopyAll(*this);
    copy->m_label = m_label;
    return copy;
}

quint8 TAudioID::AssignFromEditObject(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TAudioID*>(other);
    if (!source || !IsAccepted(*source))
        return 0;
    Assign(source);
    if (IsUnassigned())
        return 0;
    // SetValue has kept this reference's own phase. Here the source's phase is wanted too, so it
    // is set afterwards.
    SetRaw(source->GetPhase() ? GetValue() | PhaseBit : GetValue() & ~PhaseBit);
    return quint8(GetValue() >> 16);
}

// ---- acceptance and validation ---------------------------------------------------------

namespace {

// Compares the class ID exactly, so an object of a derived class with its own ID does not match.
bool IsOfClass(IKRObject* object, const TQuorClassID& id)
{
    const IQuorClass* c = object ? object->AsClass() : nullptr;
    const TQuorClassInfo* info = c ? c->GetClassInfo() : nullptr;
    return info && info->GetClassID() && *info->GetClassID() == id;
}

} // namespace

IKRObject* TAudioID::ProvidingChannel() const
{
    if (!m_providingObject || !IBlockObject::IsBlockObject(m_providingObject))
        return nullptr;
    auto* object = dynamic_cast<IKRObject*>(m_providingObject);
    return IsOfClass(object, TIOChannel::ClassID) ? object : nullptr;
}

qint32 TAudioID::ChannelIOType() const
{
    IKRObject* channel = ProvidingChannel();
    // The -1 matches none of the types that the callers compare with, so they need no separate
    // test for a missing channel.
    return channel ? channel->AsPropertyManager()->GetPropInt32(QStringLiteral("IOType")) : -1;
}

bool TAudioID::IsIOTypeAB() const
{
    const qint32 type = ChannelIOType();
    return type == 13 || type == 14;
}

bool TAudioID::IsIOTypeCD() const
{
    const qint32 type = ChannelIOType();
    return type == 15 || type == 16;
}

bool TAudioID::IsStreamChannel() const
{
    return GetProviderKind() == AT_CARDIO && m_family == 7 && ChannelIOType() == 37;
}

bool TAudioID::IsPlainInput() const
{
    // An unassigned value passes this test and is accepted below, as is an IO signal on a device
    // outside family 7. Only within family 7 does the channel's type decide.
    if (IsOutput() || (IsAssigned() && GetProviderKind() != AT_CARDIO))
        return false;
    if (IsUnassigned() || m_family != 7)
        return true;
    const qint32 type = ChannelIOType();
    return type == 5 || type == 17;
}

bool TAudioID::IsAccepted(const TAudioID& candidate) const
{
    IKRObject* owner = OwnerObject();
    // A free value has no owner to ask, so all that can be ruled out is an output.
    if (!owner)
        return !candidate.IsOutput();
    // A device in a guided set-up (one without the "WizMode" setting counts as in one) may rule it out.
    if (IBaseDevice* device = owner->GetDevice()) {
        auto* props = device->AsKRO()->AsPropertyManager();
        const QString mode = QStringLiteral("WizMode");
        const bool guided = !props || !props->HasProperty(mode, true) || props->GetPropInt32(mode) != 0;
        IWizardData* wizard = guided ? device->GetWizardData() : nullptr;
        if (wizard && wizard->IsHiddenAudio(candidate.GetValue()))
            return false;
    }
    auto* object = dynamic_cast<TKRObject*>(owner);
    // The answer is held until the two checks below have run. An output is refused there even if
    // the owner takes it, and a clipboard takes what is left even if its owner check said no. An
    // owner that is no TKRObject accepts only the unassigned value.
    bool accepted = object ? object->AcceptsAudioSource(*this, candidate) : candidate.IsUnassigned();
    // Outputs are destinations: only a link between devices takes one as its source.
    if (candidate.IsOutput() && !IsOfClass(owner, TDeviceLink::ClassID))
        return false;
    // The ID clipboard keeps what was copied anywhere, of any kind, until it is pasted where it fits.
    if (dynamic_cast<IClipboard*>(owner))
        return true;
    if (!accepted)
        return false;
    // Some kinds are limited further, whatever the owner has answered. The kind comes from the
    // candidate's cache, so that must be current. An unassigned candidate has kind 0 and reaches
    // the default.
    switch (candidate.GetProviderKind()) {
    case AT_SELECTOR:
        // A key takes a selector only for these three functions; the class list below is not tried
        // for it.
        if (auto* key = dynamic_cast<IKey*>(owner))
            return key->IsFunction(QStringLiteral("MB")) || key->IsFunction(QStringLiteral("Routing.Input")) ||
                   key->IsFunction(QStringLiteral("Routing.Direct"));
        return IsOfClass(owner, TSelector::ClassID) || IsOfClass(owner, TOFCondition::ClassID) ||
               IsOfClass(owner, TSOFSource::ClassID) || IsOfClass(owner, TOutputRouting::ClassID) ||
               IsOfClass(owner, TSelSource::ClassID);
    case AT_MIDI:
    case AT_MASTER_PGM:
    case AT_MASTER_AUX:
    case AT_VCA_FADER:
        return IsOfClass(owner, TFaderCh::ClassID);
    default:
        return true;
    }
}

int TAudioID::Validate()
{
    if (IsUnassigned())
        return vdValid;
    if (IBaseDevice* device = GetDevice()) {
        // Tested before the provider search, so that signals of such a device get their own result
        // even if they could still be found.
        if (device->GetDeviceKind() == 11)
            return -1;
        if (!FindProvider())
            return vdProviderMissing;
        if (!IsAccepted(*this))
            return vdProviderNotAccepted;
        return vdValid;
    }
    // GetDevice also gives nothing without a project, so a value with a device ID then counts as
    // pointing to an unknown device. Device ID 0 without a device is valid.
    return GetDeviceID() != 0 ? -4 : vdValid;
}

int TAudioID::Fix(TQuorResultInfo* record, int code)
{
    // A code of 0 asks for a fresh validation. A caller that has already validated can pass its
    // result and save the second search.
    if (code == 0)
        code = Validate();
    // Name and value are read before Clear, which would leave only an unassigned reference to
    // report.
    const QString name = GetDisplayName(false, false, false, false);
    const QString value = Hex8(GetValue());
    QString message;
    switch (code) {
    case -4:
        message = QStringLiteral("AudioID %1 (%2) refers to an unknown device with ID %3 (Cleared)")
                      .arg(name, value)
                      .arg(GetDeviceID());
        break;
    case -3:
        message = QStringLiteral("AudioID %1 (%2) is not accepted here (Cleared)").arg(name, value);
        break;
    case -2:
        message = QStringLiteral("AudioID %1 (%2) does not exist (Cleared)").arg(name, value);
        break;
    case -1: {
        // This case is only traced and returns 2, and the record gets no message. The other
        // failures fill the record, if there is one, and return 1; a valid value returns 0 and
        // stays as it is.
        message = QStringLiteral("AudioID %1 (%2) was provided by %3 and is not longer valid (Cleared)")
                      .arg(name, value, LabelOf(GetDevice()));
        internal::Trace(TraceFix, message);
        Clear();
        return 2;
    }
    default:
        return 0;
    }
    if (record)
        record->SetMessage(3, message);
    internal::Trace(TraceFix, message);
    Clear();
    return 1;
}

bool TAudioID::GetOwnerUID(TUID& path)
{
    IBlockObject* owner = GetParent();
    if (!owner)
        return false;
    owner->GetUID(path);
    return true;
}

// ---- comparisons ----------------------------------------------------------------------

bool TAudioID::IsSameProvider(const TAudioID& a, const TAudioID& b)
{
    // Providers are compared by where their ranges start, with the output bit included, since an
    // input and an output may share an address. References to 7.1 providers never count as the
    // same here.
    return a.GetDeviceID() == b.GetDeviceID() &&
           (a.m_providerFirst & (AddressMask | OutputBit)) == (b.m_providerFirst & (AddressMask | OutputBit)) &&
           a.GetProviderFormat() != AF_7_1 && b.GetProviderFormat() != AF_7_1;
}

bool TAudioID::IsSameSignal(const TAudioID& a, const TAudioID& b)
{
    if (!IsSameProvider(a, b))
        return false;
    if (a.GetProviderFormat() == AF_MONO && b.GetProviderFormat() == AF_MONO)
        return a.GetChannelOffset() == b.GetChannelOffset();
    return b.GetChannelOffset() <= a.GetLastChannelIndex() || a.GetChannelOffset() <= b.GetLastChannelIndex();
}

// ---- texts --------------------------------------------------------------------------------

QString TAudioID::ChannelText(TIOChannel* channel, IBaseDevice* device, bool compact, bool withChannel,
                              bool& channelSuffix) const
{
    const quint32 ioType = channel->GetIOType();
    const QString& own = channel->GetLabelValue()->GetTextRef();
    // The user's own label wins; the hardware label stands in when it is empty.
    const QString label = own.isEmpty() ? channel->GetHWLabel() : own;
    TIOUnit* unit = channel->GetUnit();
    if (ioType == TIOChannel::IOTypeAES67Out) {
        // The announced stream's name: label, unit, device and project.
        channelSuffix = false;
        const QString projectID = m_project ? m_project->AsKRO()->AsPropertyManager()->GetPropertyText(
                                                  QStringLiteral("ProjectID"), nullptr, QString())
                                            : QString();
        return QStringLiteral("%1@%2.%3.%4")
            .arg(label, unit ? unit->GetLabel() : QString(), LabelOf(device), projectID);
    }
    // The early return leaves channelSuffix as it came in, so the caller can still add the
    // channel: a stereo channel labelled "Mic" becomes "Mic L".
    if (compact && !own.isEmpty())
        return label;
    const quint32 port = channel->GetAssoc();
    const QString portName = unit ? unit->GetInterfaceName(port) : QString();
    QString text = QStringLiteral("%1 %2").arg(IsOutput() ? u"OUT" : u"IN", portName);
    static const quint32 withHWLabel[] = {13, 14, 15, 16, 20, 21, 29, 30, 36, 38, 39};
    if (std::find(std::begin(withHWLabel), std::end(withHWLabel), ioType) != std::end(withHWLabel))
        text += u'.' + channel->GetHWLabel();
    if (withChannel && GetProviderFormat() != AF_MONO)
        text += GetChannelOffset() == 1 ? QStringLiteral(" R") : QStringLiteral(" L");
    return text + QStringLiteral(" : ") + label;
}

QString TAudioID::GetDisplayName(bool compact, bool withChannel, bool withDevice, bool withMixer) const
{
    if (IsUnassigned()) {
        Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
        return db ? db->Translate(QStringLiteral("STR_UNASSIGNED")) : QStringLiteral("STR_UNASSIGNED");
    }
    IBaseDevice* device = GetDevice();
    if (!device || m_family != 7)
        return Unknown;
    QString text = Unknown;
    bool channelSuffix = true;
    // Checked once here, so each case below can rely on live being either a living object or null.
    // With null the casts fail and the text stays unknown.
    IBlockObject* live = m_providingObject && IBlockObject::IsBlockObject(m_providingObject) ? m_providingObject : nullptr;
    auto* providing = dynamic_cast<IKRObject*>(live);
    // People count from 1: with a first address of 0x10, address 0x12 becomes "MIDI 3".
    const quint32 number = GetChannelOffset() + 1;
    const quint32 mixers = quint32(device->GetVirtualMixers().size());
    switch (GetProviderKind()) {
    case AT_PFL:
    case AT_PGMBUS:
    case AT_AUXBUS:
    case AT_CLEANFEED:
        if (providing) {
            text = providing->GetDisplayName();
            if (withMixer && mixers == 1)
                text = MixerPrefix(live) + text;
        }
        break;
    case AT_PREFADER:
        if (auto* layer = dynamic_cast<TLayer*>(live)) {
            const QString prefix = withMixer || mixers > 1 ? MixerPrefix(live) : QString();
            // Layer ID 0 becomes A and ID 1 becomes B, so the second layer of the mixer's third
            // fader reads "PreFader 3 B".
            text = prefix + QStringLiteral("%1 %2 %3")
                                .arg(QString::fromUtf16(AudioProviderKindNames[AT_PREFADER]))
                                .arg(FaderNumberInMixer(layer->GetOwningFader()))
                                .arg(QChar(u'A' + layer->GetID()));
        }
        break;
    case AT_OUTPUTFCT:
    case AT_SUPEROUTPUTFCT:
    case AT_FIXEDPROC:
    case AT_SELECTOR:
    case AT_TALKBACK:
    case AT_SWITCH_INS:
    case AT_DOWNMIX:
        if (providing)
            text = providing->GetDisplayName();
        break;
    case AT_MIDI:
        text = QStringLiteral("MIDI %1").arg(number);
        break;
    case AT_VCA_FADER:
        text = QStringLiteral("VCA %1").arg(number);
        break;
    case AT_MASTER_PGM:
        text = QStringLiteral("Master PGM %1").arg(number);
        break;
    case AT_MASTER_AUX:
        text = QStringLiteral("Master AUX %1").arg(number);
        break;
    case AT_CARDIO:
        if (auto* unit = dynamic_cast<IIOUnit*>(live)) {
            text = QStringLiteral("%1 %2").arg(unit->GetUnitName(), IsOutput() ? u"OUT" : u"IN");
            if (withChannel)
                text += QStringLiteral(" %1").arg(GetChannelOffset());
            channelSuffix = false;
        } else if (auto* channel = dynamic_cast<TIOChannel*>(live)) {
            text = ChannelText(channel, device, compact, withChannel, channelSuffix);
        }
        break;
    default:
        break;
    }
    const quint32 count = GetProviderChannelCount();
    // The test for a count of 0 comes first because the count is used as a divisor. In a 5.1
    // provider with six channels offset 4 gives "Ls". The second modulo keeps the index within the
    // eight names.
    if (channelSuffix && withChannel && count != 0 && (GetFormat() == AF_STEREO || GetFormat() == AF_5_1))
        text += QStringLiteral(" %1").arg(QString::fromUtf16(AudioChannelNames[GetChannelOffset() % count % 8].Short));
    if (withDevice)
        text = LabelOf(device) + u'.' + text;
    return text;
}

QString TAudioID::GetFullDisplayName(bool compact, bool withDevice, bool withMixer) const
{
    QString text;
    const quint32 kind = GetProviderKind();
    if (GetProviderFormat() == AF_STEREO) {
        text = GetDisplayName(compact, false, false, withMixer) + QStringLiteral(" (Stereo)");
    } else if (m_family != 7 && (kind == AT_OUTPUTFCT || kind == AT_SUPEROUTPUTFCT || kind == AT_FIXEDPROC ||
                                 kind == AT_CARDIO)) {
        TAudioID next = Detached();
        next.SetRaw(GetValue() + 1);
        text = QStringLiteral("%1 + %2").arg(GetDisplayName(compact, false, false, false),
                                             next.GetDisplayName(compact, false, false, false));
    } else if (m_family == 7 && (kind == AT_OUTPUTFCT || kind == AT_SUPEROUTPUTFCT || kind == AT_CARDIO)) {
        // The right half is the next object of the container; without one it shows as unassigned.
        TAudioID partner = Detached();
        // Cleared first, so that a partner for which nothing is found does not repeat the left
        // half.
        partner.Clear();
        GetNextChannelAudioID(partner);
        // GetNextChannelAudioID may have copied the partner's options over. Without this line the
        // temporary could send a destruction notice to the project when it goes out of scope.
        partner.m_options |= OptionSilent;
        text = QStringLiteral("%1 + %2").arg(GetDisplayName(compact, withDevice, false, false),
                                             partner.GetDisplayName(compact, withDevice, false, false));
    } else if (m_family == 7 && kind == AT_FIXEDPROC) {
        // A fixed processing is shown by the first channel of its first range.
        IBlockObject* live =
            m_providingObject && IBlockObject::IsBlockObject(m_providingObject) ? m_providingObject : nullptr;
        auto* providing = dynamic_cast<ISignalProvidingObject*>(live);
        TAudioID* first = providing && IsOfClass(dynamic_cast<IKRObject*>(live), TFixedProc::ClassID)
                              ? providing->GetAudioID(0, 0)
                              : nullptr;
        text = first ? first->GetDisplayName(compact, withDevice, false, false) : Unknown;
    } else if (IsUnassigned()) {
        text = GetDisplayName(compact, false, false, false);
    } else {
        TAudioID left = Detached();
        TAudioID right = Detached();
        // Both names start from the provider's first address, so the pair is the same whichever
        // half the reference points to: first address 0x20 gives 0x20 and 0x21. The copied cache
        // still fits, as only the address changes.
        left.SetRaw((GetValue() & ~AddressMask) | (m_providerFirst & AddressMask));
        right.SetRaw((GetValue() & ~AddressMask) | ((m_providerFirst + 1) & AddressMask));
        text = QStringLiteral("%1 + %2").arg(left.GetDisplayName(compact, false, false, withMixer),
                                             right.GetDisplayName(compact, false, false, withMixer));
    }
    // The inner calls all leave out the device, so its label appears once in front of the pair
    // instead of before each half.
    if (withDevice) {
        if (IBaseDevice* device = GetDevice())
            text = LabelOf(device) + u'.' + text;
    }
    return text;
}

QString TAudioID::GetOwnerText() const
{
    QString text = Unknown;
    // Takes the nearest ancestor that has a label, so a value inside a container is named after
    // the container's owner. The value's own label follows after a dot.
    for (IBlockObject* o = GetParent(); o; o = o->GetParent()) {
        if (auto* object = dynamic_cast<TKRObject*>(o)) {
            text = object->GetLabel();
            break;
        }
    }
    if (!m_label.isEmpty())
        text += u'.' + m_label;
    return text;
}

QString TAudioID::GetProviderUnitName() const
{
    if (IsUnassigned())
        return QStringLiteral("(none)");
    IKRObject* channel = m_family == 7 ? ProvidingChannel() : nullptr;
    if (!channel)
        return Unknown;
    // The unit need not be the channel's direct parent, so the search climbs until it meets one.
    for (IBlockObject* o = channel->AsBO()->GetParent(); o; o = o->GetParent()) {
        if (auto* unit = dynamic_cast<IIOUnit*>(o))
            return unit->GetUnitName();
    }
    return Unknown;
}

} // namespace Krd_ns
