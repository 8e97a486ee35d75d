/*
 * Gives an object a range of logic addresses in a domain, a device or the project, and lets
 * references find it there. A provider can enter two lists of the domain: the allocated ranges,
 * which the search for free addresses reads, and the registered providers, which references
 * search. Allocate picks a base and enters the first list; Register enters the second and notifies
 * the project. Setters usually leave the lists, store the new value and enter again, and some can
 * drop or move the project's references. The domain of each entry is remembered, so leaving does
 * not depend on what the owner names now.
 */
#include "LogicProviderID.h"
#include "CachedCast.h"
#include "LogicProviderIndex.h"

#include "FirstFitRange.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRTrace.h"
#include "ProviderRegistration.h"
#include "ReferenceLookup.h"

#include "QuorEditObject.h"

#include "IUndoManager.h"
#include "QuorClassInfo.h"

#include "AssertHandler.h"
#include "WideFormat.h"

#include <algorithm>
#include <atomic>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

std::atomic<int> g_liveProviders{0};

// Indexed by the kind number, so the order is fixed. TLogicID::Relocate relies on 9 and 10,
// SystemFct and MixerFct here, and 31 is the kind it reports for a reference whose provider is not
// found.
const char16_t* const KindNames[TLogicProviderID::KindCount] = {
    u"Unassigned",
    u"Key",
    u"Card GPI",
    u"FaderStart (Ch)",
    u"FaderFct (Ch)",
    u"PFL (Ch)",
    u"LogicFct",
    u"PFL (Fader)",
    u"FaderFct (Fader)",
    u"SystemFct",
    u"MixerFct",
    u"CorrelDetect",
    u"LogicDelay",
    u"LevelDetect",
    u"CFPrep",
    u"CFTalk",
    u"CFOff",
    u"CFOutputSel",
    u"RotSelSource",
    u"FaderStart (Fader)",
    u"TalkbackSrc",
    u"TalkbackDest",
    u"GlobalResourceSubscriber",
    u"FaderFct2 (Ch)",
    u"GlobalLogic",
    u"FaderChOff",
    u"Selector",
    u"Module GPI",
    u"Clock Logic",
    u"State Logic",
    u"Logic Port",
    u"(unknown)",
};

IKRObject* OwnerOf(IBlockObject* owner)
{
    return CachedCast<IKRObject>(owner);
}

IAllocProvider* DomainOfDevice(IBaseDevice* device)
{
    return device ? CachedCast<IAllocProvider>(device->AsKRO()) : nullptr;
}


const void* Ptr(const void* p)
{
    return p;
}

// The parameter is untyped, so it is read as the base type first; only the dynamic_cast then shows
// whether it is a logic provider definition. The result is null for another type or a null
// pointer.
const TQuorLogicProviderIDDef* DefinitionOf(const TQuorClassInfo* info)
{
    auto* definition = static_cast<TBaseQuorDataTypeDef*>(ReferenceLookup::Param(info, 0).GetPointer());
    return definition ? dynamic_cast<const TQuorLogicProviderIDDef*>(definition) : nullptr;
}

quint32 RangeBase(const ILogicProviderID* range)
{
    return range->GetBase();
}

TBlockObject* BlockOf(IAllocProvider* domain)
{
    auto* object = CachedCast<IBlockObject>(domain);
    return object ? object->AsTBlockObject() : nullptr;
}

} // namespace

// ---- construction -------------------------------------------------------------------------------

TLogicProviderID::TLogicProviderID(IBlockObject* owner, TQuorClassInfo*& info)
    : IQuorClass(ReferenceLookup::InfoOrBare(info, &ClassID)), TRangeWatchedHexNum<TLogicProviderID>(0),
      m_owner(OwnerOf(owner))
{
    ++g_liveProviders;
    // Without a definition the device is the domain, the members keep their initial values and the
    // own base word is used.
    const TQuorLogicProviderIDDef* definition = DefinitionOf(GetClassInfo());
    const bool deviceDomain = definition ? definition->DeviceDomain != 0 : true;
    if (definition) {
        m_kind = definition->Kind;
        m_offset = definition->Offset;
        m_count = definition->Count;
        m_registered = definition->Registered != 0;
    }
    // A provider with a range needs its own base word, as Allocate stores the base it finds there.
    // Only one with count 0 may read its base from the definition's external word.
    m_base = m_count != 0 || !definition || !definition->ExternalBase ? THexNum<unsigned short>::GetValuePtr()
                                                                        : definition->ExternalBase;
    if (m_owner) {
        if (deviceDomain)
            StoreDomain(DomainOfDevice(m_owner->GetDevice()));
        else if (IKRProject* project = m_owner->GetProject())
            StoreDomain(project->AsAllocProvider());
    }
    if (TraceWanted(TraceHeavy))
        internal::Trace(TraceHeavy, platform::WideFormat::sprintf(u"ILogicProviderID(%p) IAllocProvider(%p)",
                                                                  Ptr(this), Ptr(m_domain)));
    if (m_count != 0) {
        Allocate();
        Register();
    }
}

// The caller names the domain, but GetAllocProvider reaches it only by way of GetDevice, or takes
// the project for KindGlobalLogic.
TLogicProviderID::TLogicProviderID(IKRObject* owner, quint32 kind, quint16 count, bool registered,
                                   IAllocProvider* domain)
    : IQuorClass(&ClassID), TRangeWatchedHexNum<TLogicProviderID>(0), m_owner(owner), m_count(count),
      m_kind(quint8(kind)), m_registered(registered)
{
    ++g_liveProviders;
    m_base = THexNum<unsigned short>::GetValuePtr();
    StoreDomain(domain);
    if (TraceWanted(TraceHeavy))
        internal::Trace(TraceHeavy, platform::WideFormat::sprintf(u"ILogicProviderID(%p) IAllocProvider(%p)",
                                                                  Ptr(this), Ptr(m_domain)));
    if (m_count != 0) {
        Allocate();
        Register();
    }
}

// Keeps the given pointer and not the number behind it, so that word must stay valid as long as
// this provider uses it. No range is allocated and no domain stored, so the device comes from the
// owner.
TLogicProviderID::TLogicProviderID(IKRObject* owner, quint32 kind, const quint16* base, quint16 offset)
    : IQuorClass(&ClassID), TRangeWatchedHexNum<TLogicProviderID>(0), m_owner(owner), m_offset(offset),
      m_kind(quint8(kind)), m_registered(true)
{
    ++g_liveProviders;
    m_base = base ? base : THexNum<unsigned short>::GetValuePtr();
    if (TraceWanted(TraceHeavy))
        internal::Trace(TraceHeavy, platform::WideFormat::sprintf(u"ILogicProviderID(%p) IAllocProvider(%p)",
                                                                  Ptr(this), Ptr(nullptr)));
    Register();
}

// Leaves only the lists it entered: the owner may be half gone and is not asked.
TLogicProviderID::~TLogicProviderID()
{
    TLogicProviderIndex::AddressesChanged();
    // The notice is sent only if the provider was still in the list, and it reaches the project
    // through the handle Register kept, not through the owner.
    if (LeaveDomainList(this, m_registeredIn, &IAllocProvider::GetRegisteredLogicProviders))
        Notify(NoticeUnregistered);
    LeaveDomainList(this, m_allocatedIn, &IAllocProvider::GetAllocatedLogicRanges);
    --g_liveProviders;
}

int TLogicProviderID::InstanceCount()
{
    return g_liveProviders.load();
}

QString TLogicProviderID::KindName(quint32 kind)
{
    return kind < KindCount ? QString::fromUtf16(KindNames[kind]) : QStringLiteral("(unknown)");
}

bool TLogicProviderID::Assign(IQuorClass*)
{
    AssertHandler(__FILE__, "TLogicProviderID::Assign", __LINE__, "false", "Should not be called for TLogicProviderID",
                  akReport);
    return false;
}

bool TLogicProviderID::SetKind(quint32 kind)
{
    if (quint8(kind) == m_kind)
        return false;
    m_kind = quint8(kind);
    return true;
}

// ---- domain -------------------------------------------------------------------------------------

void TLogicProviderID::StoreDomain(IAllocProvider* domain)
{
    // Pointer, handle and flag belong together. The handle tells whether a block object is still
    // alive, and the flag tells a domain that never was a block object from one that is gone.
    m_domain = domain;
    TBlockObject* block = BlockOf(domain);
    m_domainObject = TBlockObjectHandle(block);
    m_domainIsObject = block != nullptr;
}

IAllocProvider* TLogicProviderID::StoredDomain() const
{
    // Never a cast of the pointer here: it may name an object that is gone.
    if (!m_domain || (m_domainIsObject && !m_domainObject.IsAlive()))
        return nullptr;
    return m_domain;
}

// The stored domain wins while it lives and is a device. A project as domain, or a domain that is
// gone, falls back to the owner's device.
IBaseDevice* TLogicProviderID::GetDevice()
{
    if (IAllocProvider* domain = StoredDomain())
        if (auto* device = CachedCast<IBaseDevice>(domain))
            return device;
    return m_owner ? m_owner->GetDevice() : nullptr;
}

IKRProject* TLogicProviderID::GetProject() const
{
    return m_owner ? m_owner->GetProject() : nullptr;
}

// Only the global logic kind goes to the project. The domain is worked out anew on each call, so
// it can differ from m_allocatedIn and m_registeredIn, which is why leaving a list uses those two.
IAllocProvider* TLogicProviderID::GetAllocProvider()
{
    if (m_kind == KindGlobalLogic) {
        IKRProject* project = GetProject();
        return project ? project->AsAllocProvider() : nullptr;
    }
    return DomainOfDevice(GetDevice());
}

// Forgets the domain without touching its lists: the pointers are only compared, and entries in
// the lists stay as they are.
void TLogicProviderID::DetachFrom(IAllocProvider* domain)
{
    TLogicProviderIndex::AddressesChanged();
    if (m_allocatedIn == domain)
        m_allocatedIn = nullptr;
    if (m_registeredIn == domain)
        m_registeredIn = nullptr;
    if (m_domain == domain)
        StoreDomain(nullptr);
}

QString TLogicProviderID::OwnerName() const
{
    return m_owner ? m_owner->AsEditObject()->GetName() : QString();
}

void TLogicProviderID::Notify(quintptr code)
{
    // A project being torn down is no longer told.
    auto* project = CachedCast<IKRProject>(m_noticeProject.Get());
    if (project)
        project->ForwardProjectMessage(code, intptr_t(static_cast<ILogicProviderID*>(this)));
}

// ---- the domain's lists -------------------------------------------------------------------------

void TLogicProviderID::StoreBase(quint16 base)
{
    // Only the own base word is ever written.
    if (HasOwnBase())
        SetRaw(base);
}

void TLogicProviderID::Allocate()
{
    if (m_count == 0 || m_offset != 0 || !HasOwnBase())
        return;
    AllocateFirstGap(
        GetAllocProvider(), &IAllocProvider::GetAllocatedLogicRanges, &IAllocProvider::GetLogicAddressLimit,
        m_count, RangeBase, [this] { UnregisterAlloc(); },
        [this](quint16 base) {
            // The base comes first, since RegisterAlloc already reads it for the conflict scan and
            // the trace.
            StoreBase(base);
            RegisterAlloc();
        });
}

void TLogicProviderID::RegisterAlloc()
{
    IAllocProvider* domain = GetAllocProvider();
    // The conflict scan only feeds the trace: tolerated either way.
    const auto traceConflicts = [this](const TLogicProviderList& ranges) {
        // Nothing is scanned unless the trace wants it. Only equal start addresses are reported: a
        // range at 0x0104 that lies inside one of 8 addresses at 0x0100 is not.
        if (!TraceWanted(TraceDebug))
            return;
        for (ILogicProviderID* other : ranges) {
            if (other->GetAddress() == GetAddress())
                internal::Trace(TraceDebug, platform::WideFormat::sprintf(u"Address conflict: Existing (%s) vs. new (%s)",
                                                                          other->GetDescription(true),
                                                                          GetDescription(true)));
        }
    };
    if (!EnterDomainList(
            this, domain, m_allocatedIn, &IAllocProvider::GetAllocatedLogicRanges,
            [this] { UnregisterAlloc(); }, traceConflicts))
        return;
    if (TraceWanted(TraceHeavy))
        internal::Trace(TraceHeavy,
                        platform::WideFormat::sprintf(u"LPIDs REG ALLOC LPID(%p) @AllocProv(%p) %s:%04x (+%d)", Ptr(this),
                                                      Ptr(domain), OwnerName(), unsigned(GetBase()), int(m_count)));
}

void TLogicProviderID::UnregisterAlloc()
{
    IAllocProvider* const domain = m_allocatedIn;
    if (LeaveDomainList(this, m_allocatedIn, &IAllocProvider::GetAllocatedLogicRanges) &&
        TraceWanted(TraceHeavy))
        internal::Trace(TraceHeavy, platform::WideFormat::sprintf(u"LPIDs UNREG ALLOC %p @%p %s:%04x (+%d)", Ptr(this),
                                                                  Ptr(domain), OwnerName(), unsigned(GetBase()),
                                                                  int(m_count)));
}

void TLogicProviderID::Register()
{
    if (!m_registered || m_offset == NoOffset)
        return;
    IAllocProvider* domain = GetAllocProvider();
    TLogicProviderList* providers = EnterDomainList(
        this, domain, m_registeredIn, &IAllocProvider::GetRegisteredLogicProviders, [this] { Unregister(); });
    if (!providers)
        return;
    IKRProject* project = GetProject();
    IBlockObject* root = project ? project->AsKRO()->AsBO() : nullptr;
    // Set before Notify, which sends through this handle, and kept for the destructor, where the
    // owner can no longer be asked.
    m_noticeProject = TBlockObjectHandle(root ? root->AsTBlockObject() : nullptr);
    Notify(NoticeRegistered);
    if (TraceWanted(TraceHeavy))
        internal::Trace(TraceHeavy, platform::WideFormat::sprintf(u"LPID %p register at APID(%p).LPIDs(%p)",
                                                                  Ptr(this), Ptr(domain), Ptr(providers)));
}

void TLogicProviderID::Unregister()
{
    // Works from the domain that was entered, not from the current one. Without an entry no notice
    // is sent, so a second call does nothing but trace.
    IAllocProvider* const domain = m_registeredIn;
    if (!domain) {
        if (TraceWanted(TraceHeavy) && !GetAllocProvider())
            internal::Trace(TraceHeavy, platform::WideFormat::sprintf(u"LPID %p Unreg failed", Ptr(this)));
        return;
    }
    TLogicProviderList* providers =
        LeaveDomainList(this, m_registeredIn, &IAllocProvider::GetRegisteredLogicProviders);
    if (!providers)
        return;
    if (TraceWanted(TraceHeavy))
        internal::Trace(TraceHeavy,
                        platform::WideFormat::sprintf(u"LPID %p unregister from AllocProv(%p).LPIDs(%p)",
                                                      Ptr(this), Ptr(domain), Ptr(providers)));
    // Sent after the entry is gone, so a receiver that walks the domain's list no longer finds
    // this provider in it.
    Notify(NoticeUnregistered);
}

bool TLogicProviderID::RegisterAll()
{
    RegisterAlloc();
    Register();
    return true;
}

void TLogicProviderID::UnregisterAll()
{
    Unregister();
    UnregisterAlloc();
}

// ---- addresses ----------------------------------------------------------------------------------

bool TLogicProviderID::SetBase(quint16 value, bool dropReferences, bool moveReferences)
{
    const quint16 oldBase = GetBase();
    // RemoveReferences compares with the present address, so it has to run before StoreBase. This
    // path keeps the allocated entry and ignores moveReferences.
    if (dropReferences) {
        Unregister();
        RemoveReferences();
        StoreBase(value);
        Register();
        return oldBase != GetBase();
    }
    Unregister();
    UnregisterAlloc();
    StoreBase(value);
    // A base of 0 or a count of 0 leaves the provider out of both lists.
    if (GetBase() != 0 && m_count != 0) {
        RegisterAlloc();
        Register();
        // From base 0x0100 to 0x0140 the difference is 0x40, so with a count of 8 a reference to
        // 0x0103 goes to 0x0143.
        if (moveReferences)
            MoveReferences(oldBase, qint32(GetBase()) - qint32(oldBase));
    }
    return oldBase != GetBase();
}

bool TLogicProviderID::SetCount(quint16 count, bool reallocate, bool moveReferences)
{
    // An equal count still goes on when references are to move, which together with reallocate
    // places the range anew.
    if (count == m_count && !moveReferences)
        return false;
    const quint16 oldBase = GetBase();
    if (m_count != 0) {
        Unregister();
        if (reallocate) {
            // Dropped while the old base still stands, as references are found by the present
            // address.
            if (!moveReferences)
                RemoveReferences();
            // Base 0 is what sends the code below to Allocate. Without reallocate the old base is
            // kept and the range is entered again there.
            StoreBase(0);
            UnregisterAlloc();
        }
    }
    m_count = count;
    TellRangesOfChange();
    if (m_count != 0) {
        if (GetBase() != 0)
            RegisterAlloc();
        else
            Allocate();
        Register();
        if (moveReferences)
            MoveReferences(oldBase, qint32(GetBase()) - qint32(oldBase));
    } else {
        // Count 0 has no range and so no base; a later count above 0 then goes to Allocate.
        StoreBase(0);
    }
    return true;
}

bool TLogicProviderID::SetOffset(quint16 offset, bool dropReferences)
{
    if (offset == m_offset)
        return false;
    TLogicProviderIndex::AddressesChanged();
    Unregister();
    // When dropping, the old offset must still stand while references are collected, and the range
    // entry stays and is told of the change. Otherwise the range is left and entered again, and
    // references keep their old address.
    if (dropReferences) {
        RemoveReferences();
        m_offset = offset;
        TellRangesOfChange();
    } else {
        UnregisterAlloc();
        m_offset = offset;
        RegisterAlloc();
    }
    Register();
    return true;
}

void TLogicProviderID::TakeOwnBase(quint16 base)
{
    if (HasOwnBase()) {
        SetBase(base, false, false);
        return;
    }
    TLogicProviderIndex::AddressesChanged();
    Unregister();
    UnregisterAlloc();
    // Both lists are left while the base still reads the external word. The switch must come
    // before StoreBase, which writes only to an own base.
    m_base = THexNum<unsigned short>::GetValuePtr();
    StoreBase(base);
    TellRangesOfChange();
    if (GetBase() != 0 && m_count != 0)
        RegisterAlloc();
    Register();
}

// Clears the base and lets Allocate look for a new place. References are not moved along. True
// says that the conditions at the top held, not that the address differs.
bool TLogicProviderID::Deduplicate()
{
    if (!HasOwnBase() || m_count == 0 || GetBase() == 0)
        return false;
    const quint16 before = GetAddress();
    StoreBase(0);
    Allocate();
    if (TraceWanted(TraceDebug))
        internal::Trace(TraceDebug, platform::WideFormat::sprintf(u"LPID Deduplicate (%d)->(%d)", int(before),
                                                                  int(GetAddress())));
    return true;
}

bool TLogicProviderID::SetAllocProvider(IAllocProvider* domain)
{
    if (TraceWanted(TraceDebug))
        internal::Trace(TraceDebug, platform::WideFormat::sprintf(u"LPID %p AllocProvider change %p -> %p", Ptr(this),
                                                                  Ptr(StoredDomain()), Ptr(domain)));
    // Taken before the lists are left and the base is cleared, since the references below are
    // matched with this old value.
    const TLogicID old = GetLogicID();
    Unregister();
    UnregisterAlloc();
    StoreBase(0);
    StoreDomain(domain);
    if (domain) {
        Allocate();
        Register();
    }
    if (old.GetValue() != 0 && old.IsAssigned()) {
        const TLogicID now = GetLogicID();
        IKRProject* project = GetProject();
        TRegisteredValues* values = project ? project->GetRegisteredValues(1) : nullptr;
        // Collected first and changed after, so the project's set is not walked while its values
        // change.
        if (values) {
            std::vector<TLogicID*> named;
            for (IRegisteredValue* registered : *values)
                if (auto* reference = dynamic_cast<TLogicID*>(registered); reference && reference->IsSameSource(old))
                    named.push_back(reference);
            // GetLogicID sets no flank bits, and SetValue keeps those of the reference: 0x01400010
            // pointed at 0x02000020 becomes 0x02400020.
            for (TLogicID* reference : named)
                reference->SetValue(now.GetValue());
        }
    }
    return true;
}

// ---- base word ----------------------------------------------------------------------------------

void TLogicProviderID::TellRangesOfChange()
{
    TLogicProviderIndex::AddressesChanged();
    if (m_allocatedIn)
        m_allocatedIn->GetAllocatedLogicRanges().Changed(this);
}

// ---- stream -------------------------------------------------------------------------------------

void TLogicProviderID::EndIO(TBlockFilter* filter, bool wide, bool allocated, bool valid, quint8* bytes)
{
    THexNum<unsigned short>::EndIO(filter, wide, allocated, valid, bytes);
    // After a failed read the base is left alone, so the shift in AfterRead is not applied to an
    // old base.
    if (valid) {
        TellRangesOfChange();
        AfterRead();
    }
}

qint16 TLogicProviderID::DoIOBase(TBlockFilter* filter, TBFName name)
{
    // A local copy, so reading does not overwrite an external base; the word is still taken from
    // the stream to keep later reads in step.
    quint16 base = GetBase();
    const qint16 state = filter->DoIOUInt16(name, base);
    if (filter->GetMode() == bfmRead && HasOwnBase()) {
        SetBase(base, false, false);
        AfterRead();
    }
    return state;
}

void TLogicProviderID::AfterRead()
{
    if (!HasOwnBase())
        return;
    const quint16 read = GetBase();
    // The shift applies only while the domain asks for it, and the sum is cut to 16 bits.
    IAllocProvider* domain = GetAllocProvider();
    // Loaded ranges stay out of the allocation region until they are placed again.
    if (domain && domain->GetLogicReadShift())
        SetRaw(quint16(read + ReadShift));
    if (TraceWanted(TraceDebug))
        internal::Trace(TraceDebug, platform::WideFormat::sprintf(u"LPID %p Read (%04x) -> (%04x)", Ptr(this),
                                                                  unsigned(read), unsigned(GetBase())));
}

// ---- references ---------------------------------------------------------------------------------

TLogicID TLogicProviderID::GetLogicID()
{
    IBaseDevice* device = GetDevice();
    const quint32 deviceID = device ? (device->AsKRO()->AsBO()->GetID() & 0xFF) : 0;
    // Device 3 and address 0x0120 give 0x03000120. Global logic without a device uses device 0,
    // giving 0x00000120; another kind without a device yields 0, an unassigned reference.
    const quint32 value = device || m_kind == KindGlobalLogic ? (deviceID << 24) | GetAddress() : 0;
    return TLogicID(GetProject(), value);
}

QString TLogicProviderID::GetDescription(bool withDevice)
{
    return GetLogicID().GetDescription(withDevice, false);
}

// Finds references to the provider's own address only, not to later addresses of its range, and
// ignores their flank types. A caller that changes base or offset has to collect before it does
// so.
void TLogicProviderID::CollectReferences(std::vector<TLogicID*>& list)
{
    list.clear();
    IKRProject* project = GetProject();
    TRegisteredValues* values = project ? project->GetRegisteredValues(1) : nullptr;
    const TLogicID first = GetLogicID();
    // An unassigned first source names nothing: nothing refers to it.
    if (!values || !first.IsAssigned())
        return;
    for (IRegisteredValue* registered : *values) {
        auto* reference = dynamic_cast<TLogicID*>(registered);
        if (reference && reference->IsSameSource(first))
            list.push_back(reference);
    }
}

bool TLogicProviderID::IsReferenced()
{
    std::vector<TLogicID*> references;
    CollectReferences(references);
    return !references.empty();
}

void TLogicProviderID::RemoveReferences()
{
    if (m_offset == NoOffset || !m_registered || !GetAllocProvider())
        return;
    std::vector<TLogicID*> references;
    CollectReferences(references);
    IKRProject* project = GetProject();
    IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
    const TLogicID empty(0u, 0);
    for (TLogicID* reference : references) {
        if (undo && reference->GetParent())
            undo->SaveObject(reference->GetParent(), QStringLiteral("Remove"), QStringLiteral("LogicID"),
                             reference->GetDescription(true, false));
        reference->SetValue(empty.GetValue());
    }
}

// Runs after the base has changed, so the old one is passed in. Unlike CollectReferences it covers
// the whole range of m_count addresses.
void TLogicProviderID::MoveReferences(quint16 oldBase, qint32 delta)
{
    if (delta == 0)
        return;
    IKRProject* project = GetProject();
    TRegisteredValues* values = project ? project->GetRegisteredValues(1) : nullptr;
    if (!values)
        return;
    IBaseDevice* device = GetDevice();
    const quint8 deviceID = device ? quint8(device->AsKRO()->AsBO()->GetID()) : 0;
    const quint32 first = oldBase;
    // The end is exclusive and held in 32 bits, so a range at the top does not wrap: 0xFFF8 with
    // count 16 ends at 0x10008.
    const quint32 end = first + m_count;
    // Taken first, moved after: a reference moves once even when the ranges overlap.
    std::vector<TLogicID*> moving;
    for (IRegisteredValue* registered : *values) {
        auto* reference = dynamic_cast<TLogicID*>(registered);
        if (reference && reference->IsAssigned() && reference->GetDeviceID() == deviceID &&
            reference->GetAddress() >= first && reference->GetAddress() < end)
            moving.push_back(reference);
    }
    for (TLogicID* reference : moving) {
        // Signed arithmetic lets a range move down: 0x0143 with a delta of -0x40 gives 0x0103.
        // SetAddress leaves device and flank type alone.
        reference->SetAddress(quint16(qint32(reference->GetAddress()) + delta));
        if (TraceWanted(TraceRelocate))
            internal::Trace(TraceRelocate, platform::WideFormat::sprintf(u"Relocated Logic %s, new Addr = %08x",
                                                                         reference->GetDescription(true, true),
                                                                         unsigned(GetBase())));
    }
}

// ---- range search -------------------------------------------------------------------------------

void SortLogicRanges(TLogicProviderList& ranges)
{
    SortRangesByAddress(ranges);
}

bool FindFreeAddressRange(quint16& candidate, quint32 size, quint32 limit, const TLogicProviderList& ranges,
                          const std::set<quint32>* excluded)
{
    // Uses the same base function as Allocate, so both take a range's start alike. The list is
    // const and nothing is entered here.
    return FindFirstFitRange(candidate, size, limit, ranges, excluded, RangeBase);
}

} // namespace Krd_ns
