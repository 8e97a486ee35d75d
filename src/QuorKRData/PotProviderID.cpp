/*
 * Keeps a provider's address, its places in the lists of its allocation domain, the pot references
 * to it and its pot object in step. Allocation looks for a free base word and enters the provider
 * among the domain's ranges; registration then enters it among the domain's pot providers. The
 * effective address is base word plus offset, and 0 stands for no address. SetOffset and
 * SetAddrRange first unregister, clear the references and delete the pot object while the old
 * address can still be computed, and only then change the value and enter the lists again. Encoder
 * calls work on the device's pot of that address, except for kinds whose owner is itself the
 * encoder.
 */
#include "PotProviderID.h"
#include "CachedCast.h"

#include "FirstFitRange.h"
#include "IBaseDevice.h"
#include "IEncoder.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRObjectVec.h"
#include "KRTrace.h"
#include "PotID.h"
#include "ProviderRegistration.h"

#include "IUndoManager.h"
#include "QuorClassInfo.h"
#include "QuorDataTrace.h"

#include "Exception.h"
#include "TQuorExceptionStruct.h"
#include "WideFormat.h"

#include <algorithm>
#include <atomic>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Raised in each constructor and lowered in the destructor; copying is deleted, so no provider
// comes to life uncounted.
std::atomic<int> g_liveProviders{0};

// Kinds 7 to 15 have no name.
const char16_t* const KindNames[TPotProviderID::KindCount] = {
    u"(None)",
    u"Module",
    u"ACI",
    u"Channel",
    u"Clean Feed",
    u"Global",
    u"Software",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"Balance 1",
    u"Balance 2",
    u"Balance 1",
    u"Balance 2",
    u"Main Encoder",
    u"OB Encoder",
    u"Fader Encoder",
    u"TFT Up Down Element",
    u"Fader",
    u"Fader",
};

// A creation without class info gets a bare one of the class, which the provider then owns.
TQuorClassInfo*& InfoOrBare(TQuorClassInfo*& info)
{
    if (!info)
        info = new TQuorClassInfo(&TPotProviderID::ClassID);
    return info;
}

// The default applies without info and with too few parameters: given one parameter, index 0 is
// read and index 1 yields the default.
quint32 ParamOr(const TQuorClassInfo* info, int index, quint32 missing)
{
    return info && info->GetParamCount() > index ? quint32(info->GetParams()[index]) : missing;
}

IKRObject* OwnerOf(IBlockObject* owner)
{
    return CachedCast<IKRObject>(owner);
}

IAllocProvider* DomainOfDevice(IBaseDevice* device)
{
    return device ? CachedCast<IAllocProvider>(device->AsKRO()) : nullptr;
}


// A range starts at the base word itself, not at GetAddress, which adds the offset. TPotProviderID
// never answers null here, because without a foreign base it points at its own word.
quint32 RangeBase(const IPotProviderID* range)
{
    return *range->GetBasePtr();
}

TKRObjectVec* PotsOf(IBaseDevice* device)
{
    IAudio* audio = device ? device->GetAudio() : nullptr;
    return audio ? audio->GetPots() : nullptr;
}

// Without a project, an undo manager or an object no step is recorded, and the caller's change
// goes ahead all the same.
void SaveUndo(IKRProject* project, IBlockObject* object, const QString& caption, const QString& property = {},
              const QString& value = {})
{
    IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
    if (undo && object)
        undo->SaveObject(object, caption, property, value);
}

// A step of the provider that logs what escapes it under its label and passes it on as a plain
// exception carrying the message.
template <class Fn> void Guarded(const char* label, const char* step, Fn&& fn)
{
    TQuorExceptionStruct record(__FILE__, label, __LINE__, step);
    try {
        fn();
    } catch (...) {
        QuorExceptionFilter(std::current_exception(), record);
        // Only the message survives, not the original exception type. The throw also ends the
        // calling method: when Unregister fails in SetAddrRange, m_count still holds the old size.
        throw platform::Exception(QString::fromUtf8(record.Record.Message));
    }
}

} // namespace

// ---- construction -------------------------------------------------------------------------------

TPotProviderID::TPotProviderID(IBlockObject* owner, TQuorClassInfo*& info)
    : IQuorClass(InfoOrBare(info)), TRangeWatchedHexNum<TPotProviderID>(0), m_owner(OwnerOf(owner)),
      m_base(THexNum<unsigned short>::GetValuePtr()), m_count(1), m_kind(ParamOr(GetClassInfo(), 1, 0)),
      m_registered(true)
{
    ++g_liveProviders;
    const bool deviceDomain = ParamOr(GetClassInfo(), 0, 1) != 0;
    if (m_owner) {
        if (deviceDomain)
            m_domain = DomainOfDevice(m_owner->GetDevice());
        else if (IKRProject* project = m_owner->GetProject())
            m_domain = project->AsAllocProvider();
    }
    // Allocation comes first, so that registration and its trace see the address that was found.
    Allocate();
    Register();
}

TPotProviderID::TPotProviderID(IKRObject* owner, quint32 kind, quint16 count, bool registered,
                               IAllocProvider* domain)
    : IQuorClass(&ClassID), TRangeWatchedHexNum<TPotProviderID>(0), m_owner(owner), m_domain(domain),
      m_base(THexNum<unsigned short>::GetValuePtr()), m_count(count), m_kind(kind), m_registered(registered)
{
    ++g_liveProviders;
    // A provider of size 0 enters neither list here; a later SetAddrRange with a size allocates
    // and registers it.
    if (m_count != 0) {
        Allocate();
        Register();
    }
}

// Keeps the pointer, not the number, so the word must outlive this provider and a change of it
// moves the address at once: base 0x0100 with offset 3 gives 0x0103, and base 0x0200 then gives
// 0x0203. The count stays 0 and nothing is allocated. A null base falls back to the provider's own
// word.
TPotProviderID::TPotProviderID(IKRObject* owner, quint32 kind, const quint16* base, quint16 offset)
    : IQuorClass(&ClassID), TRangeWatchedHexNum<TPotProviderID>(0), m_owner(owner),
      m_base(base ? base : THexNum<unsigned short>::GetValuePtr()), m_offset(offset), m_kind(kind),
      m_registered(true)
{
    ++g_liveProviders;
    Register();
}

TPotProviderID::~TPotProviderID()
{
    // The domain's lists refer to this object, so it leaves them before it dies. Pot references
    // and the pot object are not touched here.
    Unregister();
    UnregisterAlloc();
    --g_liveProviders;
}

int TPotProviderID::InstanceCount()
{
    return g_liveProviders.load();
}

QString TPotProviderID::KindName(quint32 kind)
{
    return kind < KindCount ? QString::fromUtf16(KindNames[kind]) : QStringLiteral("(unknown)");
}

// ---- domain -------------------------------------------------------------------------------------

IBaseDevice* TPotProviderID::GetDevice()
{
    // A domain that is itself a device wins over the owner's device; a project domain fails the
    // cast and the owner is asked.
    if (auto* device = CachedCast<IBaseDevice>(m_domain))
        return device;
    return m_owner ? m_owner->GetDevice() : nullptr;
}

IKRProject* TPotProviderID::GetProject() const
{
    return m_owner ? m_owner->GetProject() : nullptr;
}

IAllocProvider* TPotProviderID::GetAllocProvider()
{
    // Answered anew at each call, so the result can differ from the domain entered earlier;
    // leaving a list therefore goes by m_allocatedIn and m_registeredIn.
    if (IBaseDevice* device = GetDevice())
        return DomainOfDevice(device);
    IKRProject* project = GetProject();
    return project ? project->AsAllocProvider() : nullptr;
}

QString TPotProviderID::OwnerName() const
{
    return m_owner ? m_owner->AsEditObject()->GetName() : QStringLiteral("NULL");
}

void TPotProviderID::SetBase(quint16 base)
{
    // For a bound provider this does nothing, so SetAddrRange can reset the base without asking
    // whose word it is.
    if (HasOwnBase())
        SetRaw(base);
}

void TPotProviderID::Allocate()
{
    if (m_count == 0 || m_offset != 0 || !HasOwnBase())
        return;
    AllocateFirstGap(
        GetAllocProvider(), &IAllocProvider::GetAllocatedPotRanges, &IAllocProvider::GetPotAddressLimit,
        m_count, RangeBase, [this] { UnregisterAlloc(); },
        [this](quint16 base) {
            // The base is written before the range is entered, so the list and the trace get the
            // new address.
            SetBase(base);
            RegisterAlloc();
        });
}

void TPotProviderID::RegisterAlloc()
{
    if (!EnterDomainList(this, GetAllocProvider(), m_allocatedIn, &IAllocProvider::GetAllocatedPotRanges,
                         [this] { UnregisterAlloc(); }))
        return;
    if (TraceWanted(TraceAlloc))
        internal::Trace(TraceAlloc,
                        platform::WideFormat::sprintf(u"ALLOC EncoderID %d (Range:%d) object(%s)",
                                                      int(GetAddress()), int(m_count), OwnerName()));
}

void TPotProviderID::UnregisterAlloc()
{
    // Callers leave the list before they reset base or count, so the trace still shows the range
    // that is given up.
    if (LeaveDomainList(this, m_allocatedIn, &IAllocProvider::GetAllocatedPotRanges) &&
        TraceWanted(TraceAlloc))
        internal::Trace(TraceAlloc, platform::WideFormat::sprintf(u"DEALLOC EncoderID %d (Range:%d)",
                                                                  int(GetAddress()), int(m_count)));
}

void TPotProviderID::Register()
{
    // The gate sits here so that callers such as SetOffset can call without testing: an
    // unregistered kind of provider or offset 0xFFFF simply stays out of the list.
    if (!m_registered || m_offset == NoOffset)
        return;
    if (!EnterDomainList(this, GetAllocProvider(), m_registeredIn, &IAllocProvider::GetRegisteredPotProviders,
                         [this] { Unregister(); }))
        return;
    if (TraceWanted(TraceRegister))
        internal::Trace(TraceRegister, platform::WideFormat::sprintf(u"REG EncoderID %d", int(GetAddress())));
}

void TPotProviderID::Unregister()
{
    if (LeaveDomainList(this, m_registeredIn, &IAllocProvider::GetRegisteredPotProviders) &&
        TraceWanted(TraceRegister))
        internal::Trace(TraceRegister,
                        platform::WideFormat::sprintf(u"UNREG EncoderID %d", int(GetAddress())));
}

void TPotProviderID::TellRangesOfChange()
{
    if (m_allocatedIn)
        m_allocatedIn->GetAllocatedPotRanges().Changed(this);
}

// ---- addresses ----------------------------------------------------------------------------------

bool TPotProviderID::SetOffset(quint16 offset)
{
    if (offset == m_offset)
        return false;
    // References are found by comparing with the current address, so they are cleared before the
    // offset changes. With base 0x0100 and offset 2, those to 0x0102 go before offset 3 makes the
    // address 0x0103.
    Unregister();
    RemoveFromPotIDs();
    m_offset = offset;
    TellRangesOfChange();
    Register();
    return true;
}

bool TPotProviderID::SetAddrRange(quint16 count)
{
    if (count == m_count)
        return false;
    if (m_count != 0) {
        // Pot references are always dropped with the old range; none are moved.
        Guarded("TPotProviderID::SetAddrRange", "Unregister()", [this] { Unregister(); });
        // Must run before the base is reset: at address 0 GetPotID yields 0 and CollectReferences
        // finds nothing, so the old references would stay.
        Guarded("TPotProviderID::SetAddrRange", "RemoveFromPotIDs()", [this] { RemoveFromPotIDs(); });
        Guarded("TPotProviderID::SetAddrRange", "UnregisterAlloc()", [this] { UnregisterAlloc(); });
        SetBase(0);
    }
    m_count = count;
    TellRangesOfChange();
    if (m_count != 0) {
        // The base is still set here when the old size was 0, for example after a read, or when
        // the word belongs to another provider. Such a range is entered where it stands; otherwise
        // a new gap is searched.
        if (*m_base != 0)
            RegisterAlloc();
        else
            Allocate();
        Register();
    } else {
        SetBase(0);
    }
    return true;
}

bool TPotProviderID::Deduplicate()
{
    // Base 0 means the range has no place yet, so there is nothing to move; a foreign base word is
    // not this provider's to change.
    if (m_count == 0 || *m_base == 0 || !HasOwnBase())
        return false;
    SetBase(0);
    Allocate();
    return true;
}

void TPotProviderID::EndIO(TBlockFilter* filter, bool wide, bool allocated, bool valid, quint8* bytes)
{
    // The base class takes the bytes first, so the steps below see the word just read.
    THexNum<unsigned short>::EndIO(filter, wide, allocated, valid, bytes);
    if (valid) {
        TellRangesOfChange();
        AfterRead();
    }
}

qint16 TPotProviderID::DoIOBase(TBlockFilter* filter, TBFName name)
{
    // The number passes through a local copy, so a bound provider still takes its value from the
    // stream but leaves the foreign word unchanged.
    quint16 base = *m_base;
    const qint16 state = filter->DoIOUInt16(name, base);
    if (filter->GetMode() == bfmRead && HasOwnBase()) {
        SetRaw(base);
        AfterRead();
    }
    return state;
}

void TPotProviderID::AfterRead()
{
    if (!HasOwnBase())
        return;
    // Kept for the trace, since the shift changes the word: while the domain's read shift is set,
    // 0x0105 becomes 0x2105.
    const quint16 read = *m_base;
    IAllocProvider* domain = GetAllocProvider();
    // Loaded ranges stay out of the allocation region until they are placed again.
    if (domain && domain->GetPotReadShift())
        SetRaw(quint16(read + ReadShift));
    if (TraceWanted(TraceRead))
        internal::Trace(TraceRead, platform::WideFormat::sprintf(u"PPID %p Read (%04x) -> (%04x)",
                                                                 static_cast<const void*>(this),
                                                                 unsigned(read), unsigned(*m_base)));
}

// ---- references ---------------------------------------------------------------------------------

TPotID TPotProviderID::GetPotID()
{
    IBaseDevice* device = GetDevice();
    // The device number fills the top byte and the address the low 16 bits: device 2 with address
    // 0x0105 gives 0x02000105. Without a device only a global pot keeps its address, under device
    // 0. Address 0 gives the value 0, with no device number left in it.
    const quint32 deviceID = device ? (device->AsKRO()->AsBO()->GetID() & 0xFF) : 0;
    const quint32 address = device || m_kind == KindGlobal ? GetAddress() : 0;
    return TPotID(GetProject(), address ? (deviceID << 24) | address : 0);
}

void TPotProviderID::CollectReferences(std::vector<TPotID*>& list)
{
    list.clear();
    IKRProject* project = GetProject();
    TRegisteredValues* values = project ? project->GetRegisteredValues(3) : nullptr;
    const quint32 value = GetPotID().GetValue();
    // An unassigned first address names no source: nothing refers to it.
    if (!values || (value & 0xFFFF) == 0)
        return;
    // The whole 32-bit value must match, so the same address on another device is not collected.
    // The list holds pointers to the live references, not copies.
    for (IRegisteredValue* registered : *values) {
        auto* pot = dynamic_cast<TPotID*>(registered);
        if (pot && pot->GetValue() == value)
            list.push_back(pot);
    }
}

void TPotProviderID::RemoveFromPotIDs()
{
    IAllocProvider* domain = nullptr;
    Guarded("TPotProviderID::RemoveFromPotIDs", "AP = GetAllocProvider()",
            [&] { domain = GetAllocProvider(); });
    if (domain && m_offset != NoOffset && m_registered) {
        // The references are collected first, so the walk over the project's registered values is
        // over before any of them is changed.
        std::vector<TPotID*> references;
        CollectReferences(references);
        IKRProject* project = GetProject();
        for (TPotID* reference : references) {
            // The undo step and the description are taken before Clear, while the reference still
            // names its source.
            SaveUndo(project, reference->GetParent(), QStringLiteral("Remove"), QStringLiteral("PotID"),
                     reference->GetDescription(1, true));
            reference->Clear();
        }
    }
    // Runs even when no references were searched, and last, because the descriptions above may
    // still need the pot.
    DeleteEncoder();
}

QString TPotProviderID::GetSourceText(bool withSide)
{
    // The texts are asked of a temporary reference built at each call, so they follow the current
    // address.
    return GetPotID().GetSourceText(withSide);
}

QString TPotProviderID::GetOriginText()
{
    return GetPotID().GetOriginText();
}

QString TPotProviderID::GetDescription(quint32 detail, bool withDevice)
{
    return GetPotID().GetDescription(detail, withDevice);
}

// ---- encoders -----------------------------------------------------------------------------------

IFixEncoders* TPotProviderID::AsFixEncoders()
{
    return m_owner ? dynamic_cast<IFixEncoders*>(m_owner) : nullptr;
}

IEncoder* TPotProviderID::GetEncoder()
{
    // For these two kinds the owner itself is the encoder, so no pot is looked up by address.
    if (m_kind == KindGlobal || m_kind == KindTFTUpDown)
        return m_owner ? dynamic_cast<IEncoder*>(m_owner) : nullptr;
    IBaseDevice* device = GetDevice();
    IAudio* audio = device ? device->GetAudio() : nullptr;
    // Address 0 is no address: no pot belongs to it.
    return audio && GetAddress() != 0 ? audio->GetPot(GetAddress()) : nullptr;
}

IEncoder* TPotProviderID::GetOrCreateEncoder(const QString& label, bool keepLabel)
{
    if (m_kind == KindGlobal)
        return GetEncoder();
    IBaseDevice* device = GetDevice();
    IAudio* audio = device ? device->GetAudio() : nullptr;
    IKRProject* project = GetProject();
    const quint16 address = GetAddress();
    // Called only after audio and address were tested, as it checks neither. The new pot gets the
    // provider's address as its ID, by which GetPot and DeleteEncoder find it later.
    auto insert = [&]() -> IEncoder* {
        IBlockObject* made = audio->InsertPot();
        if (!made)
            return nullptr;
        made->SetID(address, sidNormal);
        return dynamic_cast<IEncoder*>(made);
    };
    // Accepts null, so a failed insert can be passed straight in. The undo step is saved before
    // the name changes.
    auto relabel = [&](IEncoder* encoder) {
        IKRObject* object = encoder ? encoder->AsKRO() : nullptr;
        if (!object)
            return;
        SaveUndo(project, object->AsBO(), QStringLiteral("Updt Encoder"));
        object->AsEditObject()->SetName(label);
    };
    // This kind has two objects: the device's pot, created and labelled only when missing, and the
    // owner, which is returned as the encoder. keepLabel plays no part, and an existing pot keeps
    // its name.
    if (m_kind == KindTFTUpDown) {
        if (audio && address != 0 && !audio->GetPot(address))
            relabel(insert());
        return GetEncoder();
    }
    IEncoder* encoder = GetEncoder();
    if (!encoder && audio && address != 0)
        encoder = insert();
    // With keepLabel set, even a newly inserted pot is left with the name it came with.
    if (encoder && !keepLabel)
        relabel(encoder);
    return encoder;
}

bool TPotProviderID::DeleteEncoder()
{
    if (m_kind == KindGlobal)
        return false;
    IBaseDevice* device = GetDevice();
    TKRObjectVec* pots = PotsOf(device);
    const quint16 address = GetAddress();
    IKRObject* pot = nullptr;
    // GetEncoder would answer the owner for this kind, so the device's pot is looked up by its
    // address instead; the owner is not deleted.
    if (m_kind == KindTFTUpDown) {
        pot = pots && address != 0 ? pots->GetKRObjectByID(address) : nullptr;
    } else if (IEncoder* encoder = GetEncoder()) {
        pot = encoder->AsKRO();
    }
    if (!pots || !pot)
        return false;
    // The step saves the whole pot list, since that is the object the deletion changes.
    SaveUndo(GetProject(), pots, QStringLiteral("Delete Pot"));
    pots->Delete(pot->AsBO());
    return true;
}

// ---- range search -------------------------------------------------------------------------------

void SortPotRanges(TPotProviderList& ranges)
{
    SortRangesByAddress(ranges);
}

bool FindFreeEncoderRange(quint16& candidate, quint32 size, quint32 limit, const TPotProviderList& ranges,
                          const std::set<quint32>* excluded)
{
    // Ranges are measured through RangeBase, as in Allocate, so both searches agree on where a
    // range begins.
    return FindFirstFitRange(candidate, size, limit, ranges, excluded, RangeBase);
}

} // namespace Krd_ns
