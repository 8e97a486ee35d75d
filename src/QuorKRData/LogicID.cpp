#include "LogicID.h"

#include "DevicesStandin.h"
#include "GlobalLogicBase.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRObject.h"
#include "KRTrace.h"
#include "LogicProviderID.h"
#include "ReferenceLookup.h"

#include "IUndoManager.h"
#include "QuorClassInfo.h"
#include "QuorResultInfo.h"

namespace Krd_ns {

using namespace Bo_ns;
using namespace ReferenceLookup;

std::atomic<int> TLogicID::s_live{0};

namespace {

const QString Unknown = QStringLiteral("(unknown)");

QString Hex8(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

QString LabelOf(IBaseDevice* device)
{
    auto* object = device ? dynamic_cast<TKRObject*>(device->AsKRO()) : nullptr;
    return object ? object->GetLabel() : Unknown;
}

// The text of the owner in trace lines: its edit name, its own name, or "(TEMPVALUE)".
QString OwnerText(IBlockObject* owner)
{
    if (auto* edit = dynamic_cast<IQuorEditObject*>(owner))
        return edit->GetName();
    return owner ? owner->GetUniqueName() : QStringLiteral("(TEMPVALUE)");
}

} // namespace

// ---- construction -----------------------------------------------------------------------------

TLogicID::TLogicID(IBlockObject* owner, TQuorClassInfo*& info)
    : IQuorClass(InfoOrBare(info, &ClassID)),
      THexNumRegistered<unsigned int>(owner, static_cast<TRegisteredValues*>(Param(GetClassInfo(), 0).GetPointer())),
      m_project(ProjectOfOwner(owner))
{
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

TLogicID::TLogicID(IKRProject* project, quint32 value)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(value, nullptr, nullptr), m_flags(FlagTemporary),
      m_project(project)
{
    ++s_live;
}

TLogicID::TLogicID(const TLogicID& other)
    : IQuorClass(other), THexNumRegistered<unsigned int>(other), ILogicID(), IValidateData(), m_flags(other.m_flags),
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

bool TLogicID::SetDeviceID(quint8 deviceID)
{
    return SetRaw((GetValue() & 0x00FFFFFFu) | (quint32(deviceID) << 24));
}

bool TLogicID::SetAddress(quint16 address)
{
    return SetRaw((GetValue() & 0xFFFF0000u) | address);
}

bool TLogicID::SetFlankType(quint8 type)
{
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
    for (IBlockObject* object = GetParent(); object; object = object->GetParent()) {
        if (auto* device = dynamic_cast<IBaseDevice*>(object))
            return device;
        if (auto* kro = dynamic_cast<IKRObject*>(object))
            if (IBaseDevice* device = kro->GetDevice())
                return device;
    }
    return nullptr;
}

bool TLogicID::HasFlags(quint32 mask) const
{
    if (mask & (0x01 | FlagTemporary))
        return (m_flags & mask) != 0;
    // Logic functions are not built yet: only the flag itself grants 0x04.
    if (mask == 0x04)
        return (m_flags & 0x04) != 0;
    if (mask == 0x08)
        return (m_flags & 0x08) || dynamic_cast<IGlobalLogicBase*>(GetParent());
    // Logic exchange (0x02) is asked of the owning device, which does not answer it yet.
    return false;
}

bool TLogicID::AddFlags(quint32 mask)
{
    const quint32 before = m_flags;
    m_flags |= mask;
    return m_flags != before;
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
    for (ILogicProviderID* provider : domain->GetRegisteredLogicProviders()) {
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
    if (!IsAssigned())
        return 0;
    ILogicProviderID* provider = GetProvider();
    return provider ? provider->GetKind() : KindNotFound;
}

// The texts of the single source kinds come with the source texts; until then
// the providing object's display name stands for the source.
QString TLogicID::GetDescription(bool withDevice, bool withMixer) const
{
    if (!IsAssigned())
        return QStringLiteral("(not assigned)");
    QString text = withDevice ? DevicePrefix(GetDevice()) : QString();
    const qsizetype prefix = text.size();
    if (IKRObject* source = GetSourceObject()) {
        if (withMixer)
            text += MixerPrefix(source);
        text += source->GetDisplayName();
    }
    if (text.size() == prefix)
        text += QStringLiteral(" (unknown)");
    return text;
}

QString TLogicID::GetName() const
{
    auto* owner = dynamic_cast<IKRObject*>(GetParent());
    QString text = owner ? owner->GetDisplayName() : QString();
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
    BeforeUpdate();
    const unsigned int source = value & ~FlankBits;
    unsigned int stored = value;
    if (source == 0)
        stored = 0;
    else if (current != 0 && (current & ~FlankBits) != source)
        stored = source | (current & FlankBits);
    const bool changed = THexNumRegistered<unsigned int>::SetValue(stored);
    AfterUpdate();
    return changed;
}

void TLogicID::BeforeUpdate()
{
    IBlockObject* owner = GetParent();
    if (!m_project || !owner)
        return;
    if (IUndoManager* undo = m_project->GetUndoManager())
        undo->SaveObject(owner, QStringLiteral("LogicID BeforeUpdate"), m_label, Hex8(GetValue()));
}

void TLogicID::AfterUpdate()
{
    if (!TraceWanted(TraceChange))
        return;
    internal::Trace(TraceChange, QStringLiteral("LogicID '%1.%2' changed to %3 (%4)")
                                     .arg(OwnerText(GetParent()), m_label, Hex8(GetValue()),
                                          GetDescription(false, false)));
}

bool TLogicID::Assign(IQuorClass* source)
{
    auto* other = dynamic_cast<TLogicID*>(source);
    if (!other)
        return false;
    if (!m_project)
        m_project = other->m_project;
    return SetValue(other->GetValue());
}

IQuorClass* TLogicID::Clone()
{
    return new TLogicID(*this);
}

// ---- validation -------------------------------------------------------------------------------

int TLogicID::Validate()
{
    if (GetValue() == 0)
        return vdValid;
    if (IBaseDevice* device = GetDevice()) {
        if (device->GetDeviceKind() == 11)
            return -1;
        if (!HasProvider())
            return vdProviderMissing;
        return vdValid;
    }
    // Project-level references pass without further tests.
    return GetDeviceID() != 0 ? -4 : vdValid;
}

int TLogicID::Fix(TQuorResultInfo* record, int code)
{
    if (code == 0)
        code = Validate();
    const QString name = GetDescription(false, false);
    const QString value = Hex8(GetValue());
    QString message;
    switch (code) {
    case -4:
        message = QStringLiteral("LogicID %1 (%2) refers to an unknown device with ID %3 (Cleared)")
                      .arg(name, value)
                      .arg(GetDeviceID());
        break;
    case -3:
        message = QStringLiteral("LogicID %1 (%2) is not accepted here (Cleared)").arg(name, value);
        break;
    case -2:
        message = QStringLiteral("LogicID %1 (%2) does not exist (Cleared)").arg(name, value);
        break;
    case -1:
        // The device is still there but provides no longer: traced only.
        internal::Trace(TraceFix, QStringLiteral("LogicID %1 (%2) was provided by %3 and is not longer valid (Cleared)")
                                      .arg(name, value, LabelOf(GetDevice())));
        SetValue(0);
        return 1;
    default:
        return 0;
    }
    if (record) {
        record->SetMessage(3, message);
        internal::Trace(TraceFix, record->GetMessage(nullptr));
    } else {
        internal::Trace(TraceFix, message);
    }
    SetValue(0);
    return 1;
}

bool TLogicID::GetOwnerUID(TUID& path)
{
    IBlockObject* owner = GetParent();
    if (!owner)
        return false;
    owner->GetUID(path);
    return true;
}

} // namespace Krd_ns
