/*
 * Holds a 32-bit reference to a logic source, finds that source, judges candidates and records
 * changes. The value packs the device into bits 24 to 31, the flank type into bits 22 and 23 and
 * the address into the low 16 bits, so a partial setter masks and rebuilds the whole word. Lookups
 * start at GetProvider, which needs an address other than 0; source object, kind and mixer follow
 * from it. Changes of the whole value meet in SetValue, which puts the write between BeforeUpdate
 * and AfterUpdate, while the partial setters write through SetRaw.
 */
#include "LogicID.h"
#include "LogicFct.h"

#include "GlobalLogicBase.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRClasses.h"
#include "KRObject.h"
#include "KRTrace.h"
#include "LogicProviderID.h"
#include "LogicProviderIndex.h"
#include "LogicSourceAcceptance.h"
#include "LogicSourceText.h"
#include "ReferenceLookup.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "IUndoManager.h"
#include "QuorClassInfo.h"
#include "QuorPropertyData.h"
#include "QuorResultInfo.h"

namespace Krd_ns {

using namespace Bo_ns;
using namespace ReferenceLookup;

std::atomic<int> TLogicID::s_live{0};

// ---- construction -----------------------------------------------------------------------------

TLogicID::TLogicID(IBlockObject* owner, TQuorClassInfo*& info)
    : IQuorClass(InfoOrBare(info, &ClassID)),
      THexNumRegistered<unsigned int>(owner, static_cast<TRegisteredValues*>(Param(GetClassInfo(), 0).GetPointer())),
      m_project(ProjectOfOwner(owner))
{
    // Parameters past the given count leave the label empty and the flags 0. GetClassInfo can be
    // used in the initialiser list above because IQuorClass is the first base and so is built
    // before the registered value.
    const TQuorClassInfo* i = GetClassInfo();
    if (i && i->GetParamCount() > 1)
        m_label = i->GetParams()[1].AsText();
    if (i && i->GetParamCount() > 2)
        m_flags = quint32(i->GetParams()[2]);
    ++s_live;
}

TLogicID::TLogicID(IBlockObject* owner, TRegisteredValues* registry, const QString& label, quint32 flags)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(owner, registry), m_label(label), m_flags(flags),
      m_project(ProjectOfOwner(owner))
{
    ++s_live;
}

TLogicID::TLogicID(quint32 value, quint32 flags)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(value, nullptr, nullptr), m_flags(flags)
{
    ++s_live;
}

// The value is marked temporary, so the destructor sends no notice for it. It has a project for
// lookups but no owner, so it records no undo step.
TLogicID::TLogicID(IKRProject* project, quint32 value)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(value, nullptr, nullptr), m_flags(FlagTemporary),
      m_project(project)
{
    ++s_live;
}

// The label is not taken over and starts empty. The flags are, so a copy of a temporary value is
// silent at its end as well.
TLogicID::TLogicID(const TLogicID& other)
    : IQuorClass(other), THexNumRegistered<unsigned int>(other), TReferenceEditObject(other), INamedDataSink(),
      ILogicID(), TQuorPropertyCacheLink(), IQuorPropertyNotify(), IValidateData(), m_flags(other.m_flags),
      m_project(ProjectOfOwner(other.GetParent()))
{
    if (!m_project)
        m_project = other.m_project;
    ++s_live;
}

TLogicID& TLogicID::operator=(const TLogicID& other)
{
    if (this != &other) {
        THexNumRegistered<unsigned int>::operator=(other);
        m_flags = other.m_flags;
        m_project = ProjectOfOwner(GetParent());
        if (!m_project)
            m_project = other.m_project;
    }
    return *this;
}

TLogicID::~TLogicID()
{
    --s_live;
    // A project being torn down is no longer told; temporary values are silent.
    if ((m_flags & FlagTemporary) || !m_project || !IBlockObject::IsBlockObject(m_project->AsKRO()->AsBO()))
        return;
    m_project->ForwardProjectMessage(NoticeDestroyed, intptr_t(static_cast<ILogicID*>(this)));
}

QString TLogicID::FlankTypeName(quint8 type)
{
    static const char* const names[] = {"On", "Off", "Raising", "Falling"};
    return QString::fromLatin1(names[type & 3]);
}

// ---- fields -----------------------------------------------------------------------------------

IBaseDevice* TLogicID::GetDevice() const
{
    return DeviceOf(m_project, GetDeviceID());
}

IVirtualMixer* TLogicID::GetSourceMixer() const
{
    return SourceMixer(GetSourceObject(), GetDevice());
}

bool TLogicID::SetDeviceID(quint8 deviceID)
{
    // Only the top byte is replaced: 0x01400010 with device 5 becomes 0x05400010.
    return SetRaw((GetValue() & 0x00FFFFFFu) | (quint32(deviceID) << 24));
}

bool TLogicID::SetAddress(quint16 address)
{
    return SetRaw((GetValue() & 0xFFFF0000u) | address);
}

bool TLogicID::SetFlankType(quint8 type)
{
    // Cut to two bits before the comparison, so 5 counts as 1 and no undo step is made when the
    // stored type is already 1.
    type &= 3;
    if (type == GetFlankType())
        return false;
    IBlockObject* owner = GetParent();
    if (m_project && owner)
        if (IUndoManager* undo = m_project->GetUndoManager())
            undo->SaveObject(owner, QStringLiteral("Set"), QStringLiteral("FLank Type"), FlankTypeName(type));
    return SetRaw((GetValue() & ~FlankBits) | (quint32(type) << 22));
}

IBaseDevice* TLogicID::GetOwnerDevice() const
{
    return OwnerDevice(GetParent());
}

// The mask is a question, not a plain bit test. Bits 0x01 and 0x10 are read from the stored flags,
// while 0x02, 0x04 and 0x08 can also follow from the owner and are answered only when asked for
// alone: 0x0C gives false even with both bits stored.
bool TLogicID::HasFlags(quint32 mask) const
{
    if (mask & (0x01 | FlagTemporary))
        return (m_flags & mask) != 0;
    if (mask == 0x04) {
        if (m_flags & 0x04)
            return true;
        IBlockObject* owner = GetParent();
        // The function may be the owner itself or sit one level above it.
        return dynamic_cast<ILogicFct*>(owner) || (owner && dynamic_cast<ILogicFct*>(owner->GetParent()));
    }
    if (mask == 0x08)
        return (m_flags & 0x08) || dynamic_cast<IGlobalLogicBase*>(GetParent());
    if (mask == 0x02) {
        IBaseDevice* device = GetOwnerDevice();
        return device && device->AllowsLogicExchange(false);
    }
    return false;
}

bool TLogicID::AddFlags(quint32 mask)
{
    const quint32 before = m_flags;
    m_flags |= mask;
    return m_flags != before;
}

bool TLogicID::Relocate()
{
    IBaseDevice* device = GetOwnerDevice();
    if (!device)
        return false;
    const auto deviceID = quint8(device->AsKRO()->AsBO()->GetID());
    switch (GetSourceKind()) {
    case 9:
        return SetDeviceID(deviceID);
    case 10: {
        // The mixer that holds the function's provider, and the owning device's of its number.
        ILogicProviderID* provider = GetProvider();
        IVirtualMixer* mixer = provider ? GetSourceMixer() : nullptr;
        IVirtualMixer* own = mixer ? device->GetVirtualMixerByKey(mixer->GetMixerNumber()) : nullptr;
        // A mixer without a function block has no address to offer: base 0 would point the
        // reference at whatever sits at the bare offset.
        if (!own || own->GetMixerFunctionBase() == 0)
            return false;
        // Bits 16 to 23, the flank type among them, survive the move. With device 5, a function
        // base of 0x2000 and offset 0x12, 0x01430112 becomes 0x05432012.
        const quint32 kept = GetValue() & 0x00FF0000u;
        const auto address = quint16(own->GetMixerFunctionBase() + provider->GetOffset());
        return SetRaw((quint32(deviceID) << 24) | kept | address);
    }
    default:
        return false;
    }
}

void TLogicID::CopyLabel(const INamedDataSink& other)
{
    if (const auto* reference = dynamic_cast<const TLogicID*>(&other))
        m_label = reference->m_label;
}

bool TLogicID::IsSameSource(const ILogicID& other) const
{
    return other.GetDeviceID() == GetDeviceID() && other.GetAddress() == GetAddress();
}

bool TLogicID::IsSameValue(unsigned int value) const
{
    return (value & ~FlankBits) == (GetValue() & ~FlankBits);
}

// ---- the source -------------------------------------------------------------------------------

ILogicProviderID* TLogicID::GetProvider() const
{
    IAllocProvider* domain = IsAssigned() ? DomainOf(m_project, GetDeviceID()) : nullptr;
    if (!domain)
        return nullptr;
    bool answered = false;
    // The index may decline to answer, which differs from answering that no provider has the
    // address. Only when it declines is the domain's list walked.
    ILogicProviderID* indexed = TLogicProviderIndex::Find(domain, GetAddress(), answered);
    if (answered)
        return indexed;
    for (ILogicProviderID* provider : domain->GetRegisteredLogicProviders()) {
        // A provider without an offset is passed over; the first match in list order wins.
        if (provider->GetOffset() != TLogicProviderID::NoOffset && provider->GetAddress() == GetAddress())
            return provider;
    }
    return nullptr;
}

IKRObject* TLogicID::GetSourceObject() const
{
    ILogicProviderID* provider = GetProvider();
    return provider ? provider->GetOwner() : nullptr;
}

quint32 TLogicID::GetSourceKind() const
{
    // Kind 0 is unassigned. An assigned reference whose provider is missing gets KindNotFound
    // instead, so callers can tell the two apart.
    if (!IsAssigned())
        return 0;
    ILogicProviderID* provider = GetProvider();
    return provider ? provider->GetKind() : KindNotFound;
}

QString TLogicID::GetDescription(bool withDevice, bool withMixer) const
{
    return TLogicSourceText::Describe(*this, withDevice, withMixer);
}

bool TLogicID::IsAccepted(ILogicID* candidate, bool strict)
{
    return TLogicSourceAcceptance::IsAccepted(*this, candidate, strict);
}

bool TLogicID::IsAcceptedIn(ILogicID* candidate, const TLogicSourceContext& context)
{
    return TLogicSourceAcceptance::IsAcceptedIn(*this, candidate, context);
}

QString TLogicID::GetReferenceName() const
{
    // The owner names the value it holds (an object with several parts names the part).
    QString text;
    if (auto* owner = dynamic_cast<TKRObject*>(GetParent()))
        text = owner->GetDisplayName(static_cast<const void*>(this));
    else if (auto* other = dynamic_cast<IKRObject*>(GetParent()))
        text = other->GetDisplayName();
    if (!m_label.isEmpty())
        text += QLatin1Char('.') + m_label;
    return text;
}

// ---- changes ----------------------------------------------------------------------------------

bool TLogicID::SetValue(unsigned int value)
{
    const unsigned int current = GetValue();
    if (value == current)
        return false;
    TQuorPropertyData data;
    // Must run before the write, because the undo step saves the owner together with the old
    // value.
    BeforeUpdate(data);
    // Flank bits alone do not make a source, so a value such as 0x00400000 is stored as 0. When
    // one source replaces another, the old flank type stays: 0x01400010 set to 0x02000020 stores
    // 0x02400020. For the same source, or when the value was 0, the new flank type is taken as
    // given.
    const unsigned int source = value & ~FlankBits;
    unsigned int stored = value;
    if (source == 0)
        stored = 0;
    else if (current != 0 && (current & ~FlankBits) != source)
        stored = source | (current & FlankBits);
    bool changed = true;
    // An attached property takes the change: the owner hears of it when the property is stored.
    if (m_property)
        SetRaw(stored);
    else
        changed = THexNumRegistered<unsigned int>::SetValue(stored);
    AfterUpdate(data);
    // The old value a property handed out is no live reference: it goes silently, also on the
    // worker of a script check, where a notice would wait for the main thread that waits for it.
    if (auto* before = dynamic_cast<TLogicID*>(data.GetObject()); before && before != this)
        before->m_flags |= FlagTemporary;
    return changed;
}

// Goes through Assign where there is an empty reference, so the acceptance check can refuse it and
// the value then stays. Only without one is 0 set directly.
bool TLogicID::Clear()
{
    ILogicID* empty = GetDefaultLogicReference(0);
    return empty ? Assign(static_cast<IQuorClass*>(empty->AsLogicID())) : SetValue(0);
}

void TLogicID::BeforeUpdate(TQuorPropertyData& data)
{
    if (m_property) {
        PropertyChanging(data);
        return;
    }
    IBlockObject* owner = GetParent();
    if (!m_project || !owner)
        return;
    if (IUndoManager* undo = m_project->GetUndoManager())
        undo->SaveObject(owner, QStringLiteral("LogicID BeforeUpdate"), m_label, Hex8(GetValue()));
}

void TLogicID::AfterUpdate(const TQuorPropertyData& data)
{
    if (m_property)
        PropertyChanged(data);
    if (!TraceWanted(TraceChange))
        return;
    internal::Trace(TraceChange, QStringLiteral("LogicID '%1.%2' changed to %3 (%4)")
                                     .arg(OwnerText(GetParent()), m_label, Hex8(GetValue()),
                                          GetEditName()));
}

// Refuses what is not a logic reference or is not accepted here. The source's project is adopted
// only after acceptance, so a refused assignment changes nothing in this object.
bool TLogicID::Assign(IQuorClass* source)
{
    auto* other = dynamic_cast<TLogicID*>(source);
    if (!other || !IsAccepted(other, false))
        return false;
    if (!m_project)
        m_project = other->m_project;
    return SetValue(other->GetValue());
}

// Unlike the overload above, this asks for no acceptance and adopts no project.
bool TLogicID::Assign(ILogicID* other)
{
    return other && SetValue(other->GetValue());
}

int TLogicID::AssignEditObject(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TLogicID*>(other);
    if (!source)
        return 0;
    // A silent copy under this owner, so that it re-targets to this owner's device.
    TLogicID copy(GetParent(), nullptr, QString(), source->m_flags | FlagTemporary);
    // The project must be set before Relocate, which looks up the source's provider in it.
    copy.m_project = m_project ? m_project : source->m_project;
    copy.SetRaw(source->GetValue());
    // The result is not needed: a source that cannot be moved keeps its value and is then judged
    // as it is.
    copy.Relocate();
    return Assign(static_cast<IQuorClass*>(&copy)) ? 1 : 0;
}

IQuorClass* TLogicID::Clone()
{
    return new TLogicID(*this);
}

// ---- validation -------------------------------------------------------------------------------

int TLogicID::Validate()
{
    // The lookups are passed as functions, so CheckReference decides whether they run. The
    // reference is its own candidate here and is judged strictly.
    return CheckReference(GetValue(), GetDeviceID(), GetDevice(), [this] { return HasProvider(); },
                          [this] { return IsAccepted(this, true); });
}

int TLogicID::Fix(TQuorResultInfo* record, int code)
{
    // Code 0 means the caller brings no result, so Validate runs first. Clearing goes through
    // SetValue, so it is recorded and traced like other changes of the value.
    return FixReference(QStringLiteral("LogicID"), GetDescription(false, false), GetValue(), GetDevice(), record,
                        code == 0 ? Validate() : code, [this] { SetValue(0); });
}

bool TLogicID::GetOwnerUID(TUID& path)
{
    return OwnerUID(GetParent(), path);
}

} // namespace Krd_ns
