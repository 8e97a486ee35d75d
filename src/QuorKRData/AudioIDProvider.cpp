/*
 * Keeps one address range packed in two words, finds it a place inside a parent provider and moves
 * the audio IDs that refer to it along. Most changes to a range run through Reassign: it leaves
 * the old parent, writes the new words with AssignRange, lets the new parent's Allocate choose the
 * address, then retargets references and notifies the project. Allocate calls back into
 * AssignRange of the range being placed, so the words are written twice on that path. Parents hold
 * plain pointers to their sub-providers, so a provider must leave its parent before it goes away.
 */
#include "AudioIDProvider.h"
#include "CachedCast.h"

#include "KRTrace.h"

#include "AudioID.h"
#include "BaseDevice.h"
#include "IBaseDevice.h"
#include "IKRProject.h"
#include "KRObject.h"

#include "BlockFilter.h"
#include "IUndoManager.h"
#include "QuorDataTrace.h"

#include <algorithm>

namespace Krd_ns {

using namespace Bo_ns;

// Indexed by kind. Entries 10, 11, 12 and 19 hold a base; 0 means no fixed address, and
// AllocateFixed refuses such a kind.
const std::array<quint32, 21> FixedAudioBases{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F00, 0x7E00, 0x7D00, 0, 0, 0, 0,
                                              0, 0, 0x7C00, 0};

namespace {

// Orders by start address, and at the same start puts the larger range first: 16 channels at 0x20
// come before 8 channels at 0x20. FindFreeRange depends on the ascending starts.
bool LessByRange(const IAudioIDProvider* a, const IAudioIDProvider* b)
{
    if (a->GetFirstAddress() != b->GetFirstAddress())
        return a->GetFirstAddress() < b->GetFirstAddress();
    return a->GetChannelCount() > b->GetChannelCount();
}

// Only the low 8 bits count, because the ID has to fit the top byte of an address word; no device
// gives 0.
quint32 DeviceIDOf(IBaseDevice* device)
{
    return device ? device->AsKRO()->AsBO()->GetID() & 0xFF : 0;
}

} // namespace

TAudioIDProvider::TAudioIDProvider(IBlockObject* parent, const TAudioIDCreationInfo* record, quint32 id)
    : IQuorClass(&EmptyClassID), TBlockObject(parent, id, false, 0)
{
    SetElemName(u"AudioProviderID");
    // Walks up from the parent to the nearest device. An ancestor that is no device itself may
    // still name one through GetDevice, and the walk goes on while that is null.
    for (IBlockObject* o = parent; o && !m_device; o = o->GetParent()) {
        if (auto* device = CachedCast<IBaseDevice>(o))
            m_device = device;
        else if (auto* object = CachedCast<IKRObject>(o))
            m_device = object->GetDevice();
    }
    // Kept beside m_device so that DeviceAlive can test the device without calling through a
    // pointer that may be stale. The two must change together.
    m_deviceBlock = m_device ? m_device->AsKRO()->AsBO() : nullptr;
    if (record) {
        // A range placed while the provider is made has no earlier state to restore.
        m_constructing = true;
        LockUpdates(1);
        Reassign(*record, id);
        LockUpdates(0);
        m_constructing = false;
    }
}

void TAudioIDProvider::AssignFirst(const TAudioIDCreationInfo& record, quint32 id)
{
    // The flag silences RecordUndo for the whole of Reassign, including the second AssignRange
    // that comes back through the parent's Allocate.
    m_constructing = true;
    Reassign(record, id);
    m_constructing = false;
}

TAudioIDProvider::~TAudioIDProvider()
{
    // The cached ID was built with a pointer to this provider, so it goes first. The parent's list
    // must lose this provider too, or its next search for a free range would read a destroyed
    // object.
    m_cached.reset();
    LeaveDeviceList();
    if (IAudioIDProvider* parent = JoinedParent())
        parent->RemoveSubProvider(this);
    m_joinedParent = nullptr;
    m_subs.clear();
}

// ---- stored form -------------------------------------------------------------------

qint16 TAudioIDProvider::DoIOObject(TBlockFilter* filter)
{
    // These two words hold the address, direction, format, device byte, channel count and kind.
    // The parent link and the list of sub-providers are not stored here; AfterLoading joins the
    // lists again.
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"DataAddr", m_dataAddr);
    values->DoIOUInt32(u"DataInfo", m_dataInfo);
    EndIOBlock(values);
    return state;
}

void TAudioIDProvider::AfterLoading(TBlockFilter*)
{
    // A loaded range keeps its stored address: it is only listed again with its parent and device,
    // and no new place is searched. Kind 0 means no range, so there is nothing to list.
    if (!m_device || GetKind() == 0)
        return;
    IAudioIDProvider* parent = GetParentProvider();
    if (!parent)
        return;
    parent->RemoveSubProvider(this);
    JoinParent(parent);
    JoinDeviceList();
}

// ---- owners, device and project -------------------------------------------------------

IBlockObject* TAudioIDProvider::GetProvidingObject()
{
    IBlockObject* parent = GetParent();
    if (!parent || Bo_ns::CachedCast<IBaseDevice>(parent))
        return parent;
    // Held in the owner's provider list.
    return parent->GetParent();
}

IKRProject* TAudioIDProvider::GetProject() const
{
    for (IBlockObject* o = GetParent(); o; o = o->GetParent()) {
        if (auto* object = dynamic_cast<IKRObject*>(o))
            return object->GetProject();
    }
    return nullptr;
}

void TAudioIDProvider::Notify(quint32 code)
{
    // The cast matters: with several base classes the IAudioIDProvider part has its own address,
    // so a receiver must turn the number back into exactly that type.
    if (IKRProject* project = GetProject())
        project->ForwardProjectMessage(code, intptr_t(static_cast<IAudioIDProvider*>(this)));
}

void TAudioIDProvider::RecordUndo(const QString& action)
{
    if (m_constructing)
        return;
    IKRProject* project = GetProject();
    if (IUndoManager* undo = project ? project->GetUndoManager() : nullptr)
        undo->SaveObject(this, action, QString(), QString());
}

bool TAudioIDProvider::DeviceAlive() const
{
    // A provider that never joined the device's list is not told when the device goes.
    return m_device && IBlockObject::IsBlockObject(m_deviceBlock);
}

void TAudioIDProvider::JoinDeviceList()
{
    if (DeviceAlive())
        m_device->AddToAudioProviderList(this);
}

void TAudioIDProvider::LeaveDeviceList()
{
    if (DeviceAlive())
        m_device->RemoveFromAudioProviderList(this);
}

void TAudioIDProvider::JoinParent(IAudioIDProvider* parent)
{
    if (!parent || parent == this)
        return;
    parent->AddSubProvider(this);
    SetJoinedParent(parent);
}

void TAudioIDProvider::LeaveParent()
{
    // The parent found now and the one joined earlier can differ once the owner or device has
    // changed, so both are told to drop this provider.
    if (IAudioIDProvider* parent = GetParentProvider())
        parent->RemoveSubProvider(this);
    if (IAudioIDProvider* joined = JoinedParent())
        joined->RemoveSubProvider(this);
    m_joinedParent = nullptr;
}

void TAudioIDProvider::SetJoinedParent(IAudioIDProvider* parent)
{
    // Pointer and handle are set as a pair, since JoinedParent uses the pointer only while the
    // handle is alive.
    m_joinedParent = parent;
    m_joinedParentHandle = TBlockObjectHandle(parent ? dynamic_cast<TBlockObject*>(parent->AsBO()) : nullptr);
}

IAudioIDProvider* TAudioIDProvider::JoinedParent() const
{
    // Known by its serial: a parent read back by an undo is another object, even at the same address.
    return m_joinedParent && m_joinedParentHandle.IsAlive() ? m_joinedParent : nullptr;
}

IAudioIDProvider* TAudioIDProvider::GetParentProvider()
{
    IBlockObject* owner = GetProvidingObject();
    if (!owner)
        return nullptr;
    // An owner that can look up providers decides by this provider's current state; otherwise the
    // device's root for the same direction is the parent. A root would find itself that way, hence
    // the check that returns null.
    IAudioIDProvider* parent = nullptr;
    if (auto* finder = dynamic_cast<IAudioProviderFinder*>(owner))
        parent = finder->FindProviderFor(*this);
    else if (m_device)
        parent = m_device->GetRootAudioProvider(IsOutput());
    return parent == this ? nullptr : parent;
}

quint32 TAudioIDProvider::GetRelativeAddress() const
{
    auto* self = const_cast<TAudioIDProvider*>(this);
    IAudioIDProvider* parent = self->GetParentProvider();
    // A range at 0x108 under a parent at 0x100 gives 8; without a parent the result is 0.
    return parent ? GetFirstAddress() - parent->GetFirstAddress() : 0;
}

// ---- kinds and texts -------------------------------------------------------------------

bool TAudioIDProvider::SetKind(quint32 kind)
{
    if (kind == GetKind())
        return false;
    TAudioIDCreationInfo record = GetCreationInfo();
    record.SetKind(kind);
    Reassign(record, GetID());
    return true;
}

QString TAudioIDProvider::GetKindName() const
{
    const quint32 kind = GetKind();
    if (kind < AudioProviderKindNames.size())
        return QString::fromUtf16(AudioProviderKindNames[kind]);
    return kind == AT_CARDIO ? QStringLiteral("Unit I/O") : QStringLiteral("(unknown)");
}

QString TAudioIDProvider::GetDisplayName(bool compact)
{
    TAudioID* id = GetAudioID(0);
    return id ? id->GetDisplayName(compact, false, false, false) : QString();
}

TAudioIDCreationInfo TAudioIDProvider::GetCreationInfo() const
{
    const quint32 kind = GetKind();
    // For AT_CARDIO the keep flag is 1, so a new placement holds its offset within the parent;
    // other kinds are searched for again or go to their fixed base.
    return TAudioIDCreationInfo(kind, GetFormat(), GetChannelCount(), IsOutput(), GetFirstAddress(),
                                GetRelativeAddress(), kind == AT_CARDIO ? 1 : 0);
}

// ---- channel audio IDs -------------------------------------------------------------------

TAudioID* TAudioIDProvider::GetAudioID(quint32 channel)
{
    // One cached object is rewritten and returned on each call, so a result is good only until the
    // next call; ChannelZero makes a detached copy for that reason. A channel beyond the format's
    // count falls back to 0, except for 7.1, where it passes unchecked. Without a device the
    // cached ID comes back as it was, or null.
    const quint32 format = GetFormat();
    if (format != AF_7_1 && channel >= AudioFormatChannels[format])
        channel = 0;
    if (!m_device)
        return m_cached.get();
    const quint32 deviceWord = DeviceIDOf(m_device) << 24;
    m_dataAddr = (m_dataAddr & 0x00FFFFFFu) | deviceWord;
    if (!m_cached)
        m_cached = std::make_unique<TAudioID>(GetProject(), this, TAudioID::OptionSilent);
    m_cached->RefreshProvider(this, deviceWord);
    // On device kind 7 the channel is added to the first word: 0x03408010 with channel 1 gives
    // 0x03408011. On other kinds the ID carries the device byte alone, here 0x03000000.
    m_cached->SetRaw(m_device->GetDeviceKind() == 7 ? m_dataAddr + channel : deviceWord);
    return m_cached.get();
}

TAudioID TAudioIDProvider::ChannelZero()
{
    TAudioID* id = GetAudioID(0);
    return id ? id->Detached() : TAudioID(0u, TAudioID::OptionSilent);
}

// ---- sub-providers ----------------------------------------------------------------------------

IAudioIDProvider* TAudioIDProvider::GetSubProvider(quint32 index) const
{
    return index < m_subs.size() ? m_subs[index] : nullptr;
}

void TAudioIDProvider::RemoveSubProvider(IAudioIDProvider* provider)
{
    std::erase(m_subs, provider);
}

void TAudioIDProvider::AddSubProvider(IAudioIDProvider* provider)
{
    // The list holds each provider once and does not own it.
    if (provider && provider != this && std::find(m_subs.begin(), m_subs.end(), provider) == m_subs.end())
        m_subs.push_back(provider);
}

bool TAudioIDProvider::Allocate(IAudioIDProvider* sub, const TAudioIDCreationInfo& record)
{
    const quint32 kind = record.GetKind();
    if (kind == AT_MIDI || kind == AT_MASTER_PGM || kind == AT_MASTER_AUX || kind == AT_VCA_FADER)
        return AllocateFixed(sub, record);
    return AllocateDynamic(sub, record);
}

bool TAudioIDProvider::AllocateFixed(IAudioIDProvider* sub, const TAudioIDCreationInfo& record)
{
    const quint32 kind = record.GetKind();
    const quint32 base = kind < FixedAudioBases.size() ? FixedAudioBases[kind] : 0;
    if (base == 0)
        return false;
    // The address in the request is replaced by the kind's base; the other values stay as asked.
    TAudioIDCreationInfo placed(record);
    placed.SetAddress(base);
    sub->AssignRange(placed);
    AddSubProvider(sub);
    return true;
}

bool TAudioIDProvider::AllocateDynamic(IAudioIDProvider* sub, const TAudioIDCreationInfo& record)
{
    // A parent without channels places nothing and does not list the sub-provider, which keeps the
    // words it already has.
    if (GetChannelCount() == 0)
        return true;
    // The range must leave the list before the search, or its own old place would count as taken.
    RemoveSubProvider(sub);
    std::sort(m_subs.begin(), m_subs.end(), &LessByRange);
    const quint32 n = record.GetChannelCount();
    quint32 first = GetFirstAddress();
    bool placed = false;
    if (record.KeepsRelativeAddress()) {
        // With the parent at 0x100 and a relative address of 8 the range starts at 0x108, and no
        // search is made.
        first += record.GetRelativeAddress();
        placed = first + n <= AddressLimit;
    } else {
        placed = FindFreeRange(first, n, m_subs);
    }
    if (!placed) {
        // Never overlap another range or pass the 15-bit address space: the range stays unplaced.
        internal::Trace(TraceNoRoom, QStringLiteral("No room for %1 audio channels of kind %2 from address %3")
                                         .arg(n)
                                         .arg(record.GetKind())
                                         .arg(GetFirstAddress()));
        // Kind, count and address all become 0 here, so the provider reads as having no range, and
        // it stays out of the list.
        sub->AssignRange(TAudioIDCreationInfo(0, record.GetFormat(), 0, record.IsOutput()));
        return false;
    }
    TAudioIDCreationInfo assigned(record);
    assigned.SetAddress(first);
    sub->AssignRange(assigned);
    AddSubProvider(sub);
    return true;
}

quint32 TAudioIDProvider::AlignUp(quint32 start, quint32 n)
{
    // A count of 0 must return early because the remainder would divide by zero. For start 10 and
    // n 8 the result is (1 + 1) * 8 = 16.
    if (n == 0 || start % n == 0)
        return start;
    return (start / n + 1) * n;
}

bool TAudioIDProvider::FindFreeRange(quint32& start, quint32 n, const std::vector<IAudioIDProvider*>& sorted,
                                     quint32 limit)
{
    // Example with n 8, start 3 and ranges 0-11 and 32-39: start is aligned to 8, the first range
    // pushes it to 12 and so to 16, and the second begins at 32, past 16 + 8, so 16 is taken.
    // Stopping at the first gap is right only because the ranges are sorted. start is changed even
    // when the result is false.
    start = AlignUp(start, n);
    for (const IAudioIDProvider* r : sorted) {
        const quint32 f = r->GetFirstAddress();
        const quint32 c = r->GetChannelCount();
        if (f + c < start)
            continue;
        if (f >= start + n && start + n <= limit)
            return true;
        start = AlignUp(std::max(start, f + c), n);
    }
    return start + n <= limit;
}

// ---- placing a range --------------------------------------------------------------------------

void TAudioIDProvider::AssignRange(const TAudioIDCreationInfo& record)
{
    // The provider is out of the device's list while its words change, and the undo record is
    // taken before they are overwritten, so it can hold the earlier range.
    LeaveDeviceList();
    RecordUndo(QStringLiteral("APID AssignRange"));
    m_dataInfo = (record.GetChannelCount() & 0xFFFF) | ((record.GetKind() & 0xFF) << 16);
    // Address in bits 0-14, output flag in bit 15, format in bits 22-23, device ID in bits 24-31.
    // Stereo output at 0x10 on device 3 gives 0x03408010.
    m_dataAddr = (record.GetFirstAddress() & 0x7FFF) | (record.IsOutput() ? 0x8000u : 0u) |
                 ((record.GetFormat() & 3) << 22) | (DeviceIDOf(m_device) << 24);
    JoinDeviceList();
}

void TAudioIDProvider::Reassign(const TAudioIDCreationInfo& record, quint32 id)
{
    if (id != GetID())
        SetID(id, 1);
    // The order matters: the old parent is left and the old channel 0 copied while the words still
    // describe the old range. The new words must then be in place before the parent is looked up,
    // since the lookup may depend on them.
    LeaveParent();
    const quint32 oldKind = GetKind();
    const TAudioID old = oldKind != 0 ? ChannelZero() : TAudioID(0u, TAudioID::OptionSilent);
    AssignRange(record);
    // Sub-providers are only forgotten here, not moved or destroyed; they have to be placed again
    // to be listed.
    m_subs.clear();
    IAudioIDProvider* parent = GetParentProvider();
    if (parent && GetKind() != 0) {
        parent->Allocate(this, record);
        SetJoinedParent(parent);
    }
    if (oldKind != 0)
        UpdateReferences(old);
    Notify(NoticeReassigned);
}

void TAudioIDProvider::LockUpdates(quint32 value)
{
    // Locks nest and the outermost value wins: after 1, 2 and one 0 the value is still 1, and the
    // next 0 clears it. Only the value 1 holds back UpdateReferences.
    if (value != 0) {
        if (m_lockCount == 0)
            m_lockValue = value;
        ++m_lockCount;
        return;
    }
    if (m_lockCount > 0)
        --m_lockCount;
    if (m_lockCount == 0)
        m_lockValue = 0;
}

bool TAudioIDProvider::SetDevice(IBaseDevice* device, bool reallocate)
{
    if (device == m_device)
        return false;
    // The record, the references and the parent all depend on the old device, so they are dealt
    // with before m_device changes. Without reallocation the range keeps its address and just
    // joins the new parent.
    const TAudioIDCreationInfo record = GetCreationInfo();
    ReleaseReferences();
    Detach();
    LeaveDeviceList();
    m_device = device;
    m_deviceBlock = device ? device->AsKRO()->AsBO() : nullptr;
    SetDeviceID(DeviceIDOf(device));
    JoinDeviceList();
    if (reallocate)
        Reassign(record, GetID());
    else
        JoinParent(GetParentProvider());
    return true;
}

int TAudioIDProvider::SetDeviceID(quint32 id)
{
    // An ID of 0x103 counts as 3. Only the top byte is replaced, so address, direction and format
    // survive.
    id &= 0xFF;
    if ((m_dataAddr >> 24) == id)
        return 0;
    const TAudioID old = ChannelZero();
    RecordUndo(QStringLiteral("APID SetDeviceID"));
    m_dataAddr = (m_dataAddr & 0x00FFFFFFu) | (id << 24);
    UpdateReferences(old);
    return 1;
}

bool TAudioIDProvider::SetFormat(quint32 format)
{
    // True is also returned when nothing changes, so it does not tell the caller that the range
    // was placed again.
    if (GetKind() == 0 || format == GetFormat())
        return true;
    TAudioIDCreationInfo record = GetCreationInfo();
    record.SetFormat(format);
    Reassign(record, GetID());
    return true;
}

void TAudioIDProvider::Detach()
{
    // The provider keeps its words and its entry in the device's list; SetDevice takes that entry
    // out separately.
    LeaveParent();
    Notify(NoticeDetached);
}

// ---- references ---------------------------------------------------------------------------------

std::vector<TAudioID*> TAudioIDProvider::RegisteredReferences() const
{
    std::vector<TAudioID*> list;
    IKRProject* project = GetProject();
    TRegisteredValues* registry = project ? project->GetRegisteredValues(2) : nullptr;
    if (!registry)
        return list;
    // A copy: retargeting may register and unregister values on the way.
    for (IRegisteredValue* value : *registry) {
        // The provider's own cached ID is left out, as it is the source that references are set
        // from and not a user of the range.
        if (auto* id = dynamic_cast<TAudioID*>(value); id && id != m_cached.get())
            list.push_back(id);
    }
    return list;
}

void TAudioIDProvider::RemoveReferences()
{
    // On other device kinds channel 0 carries only the device byte and could not tell this range
    // from another.
    if (!m_device || m_device->GetDeviceKind() != 7 || GetKind() == 0)
        return;
    auto* device = dynamic_cast<TBaseDevice*>(m_device);
    TAudioID* first = GetAudioID(0);
    if (device && first)
        device->RemoveAudioIDReferences(*first);
}

void TAudioIDProvider::ReleaseReferences()
{
    if (!m_device || m_device->GetDeviceKind() != 7 || GetKind() == 0)
        return;
    const TAudioID channel0 = ChannelZero();
    for (TAudioID* s : RegisteredReferences()) {
        if (!s->IsAssigned() || !TAudioID::IsSameProvider(*s, channel0))
            continue;
        // A single unit channel drops only its own references; the phase bit is the reference's own.
        if (s->GetProviderKind() == AT_CARDIO && s->GetProviderFormat() == AF_MONO &&
            (s->GetValue() & ~TAudioID::PhaseBit) != (channel0.GetValue() & ~TAudioID::PhaseBit))
            continue;
        s->Remove(QStringLiteral("Remove AudioID"));
    }
}

void TAudioIDProvider::UpdateReferences(const TAudioID& old)
{
    if (m_lockValue == 1)
        return;
    const quint32 d = DeviceIDOf(m_device);
    if (old.GetDeviceID() == d) {
        const quint32 format = GetFormat();
        for (TAudioID* s : RegisteredReferences()) {
            if (!s->IsAssigned() || !TAudioID::IsSameProvider(*s, old))
                continue;
            if (s->GetProviderKind() != AT_CARDIO) {
                // The format numbers grow with the width, so a smaller number is a narrower
                // format. Going from 5.1 to stereo, a reference at offset 4 falls back to channel
                // 0. When the format is not narrower, a reference returns to its preferred
                // channel, where 255 means it has none.
                if (format < old.GetProviderFormat()) {
                    if (s->GetChannelOffset() >= AudioFormatChannels[format])
                        s->SetSubChannel(0);
                } else if (s->GetPreferredSubChannel() != 255) {
                    s->SetSubChannel(s->GetPreferredSubChannel());
                }
                if (TAudioID* target = GetAudioID(s->GetChannelOffset()))
                    s->SetFromAudioID(*target);
            } else if (format == AF_STEREO) {
                // Stereo unit references follow by their offset. In the other formats only a
                // reference at the old first address follows, so neighbouring channels stay where
                // they are.
                if (TAudioID* target = GetAudioID(s->GetChannelOffset()))
                    s->SetFromAudioID(*target);
            } else if (s->GetAddress() == old.GetAddress()) {
                if (TAudioID* target = GetAudioID(0))
                    s->SetFromAudioID(*target);
            }
            if (TraceWanted(TAudioID::TraceUpdating))
                internal::Trace(TAudioID::TraceUpdating, QStringLiteral("Updating AudioID %1 -> %2")
                                                             .arg(old.GetValue(), 8, 16, QLatin1Char('0'))
                                                             .arg(s->GetValue(), 8, 16, QLatin1Char('0')));
        }
    } else {
        // With a different device ID only the device part is changed, and for each registered
        // reference that carries the old ID, whichever range it belongs to.
        for (TAudioID* s : RegisteredReferences()) {
            if (s->GetDeviceID() == old.GetDeviceID())
                s->SetDeviceID(d);
        }
    }
    Notify(NoticeRetargeted);
}

void TAudioIDProvider::CollectReferences(std::vector<TAudioID*>& list, bool exact)
{
    list.clear();
    const TAudioID channel0 = ChannelZero();
    for (TAudioID* s : RegisteredReferences()) {
        // The exact test compares whole values with channel 0, so a reference to another channel
        // or with a different phase bit does not match. IsReferenced uses the same test and has to
        // stay in step.
        if (exact ? s->GetValue() == channel0.GetValue() : TAudioID::IsSameSignal(*s, channel0))
            list.push_back(s);
    }
}

bool TAudioIDProvider::IsReferenced(bool exact)
{
    const TAudioID channel0 = ChannelZero();
    for (TAudioID* s : RegisteredReferences()) {
        if (exact ? s->GetValue() == channel0.GetValue() : TAudioID::IsSameSignal(*s, channel0))
            return true;
    }
    return false;
}

} // namespace Krd_ns
