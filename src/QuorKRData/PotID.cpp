/*
 * Holds a reference to a pot as one 32-bit number, with the device ID in the top byte and the
 * address in the low 16 bits, and turns it into a source, a text or a stored form. The provider is
 * searched for on each request, and its kind steers the texts, the acceptance and the relocation.
 * Assign checks a candidate and then calls SetValue, which wraps the change in BeforeUpdate and
 * AfterUpdate for undo, property notice and trace. Loading, cloning and the part setters use
 * SetRaw and bypass those steps. Without a project the lookups have little to go on, so
 * constructors and assignments take one from the owner or from the other reference.
 */
#include "PotID.h"

#include "IBaseDevice.h"
#include "IEncoder.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IPotProviderID.h"
#include "IAllocProvider.h"
#include "Clipboard.h"
#include "KRClasses.h"
#include "KRObject.h"
#include "KRTrace.h"
#include "OldDataConverter.h"
#include "ReferenceLookup.h"

#include "ByteOrder.h"
#include "IUndoManager.h"
#include "QuorPropertyData.h"
#include "QuorClassInfo.h"
#include "QuorResultInfo.h"


namespace Krd_ns {

using namespace Bo_ns;
using namespace ReferenceLookup;

// Counts the living references: each constructor here adds one and the destructor takes one off,
// so a new constructor has to do the same.
std::atomic<int> TPotID::s_live{0};

namespace {

// The converter of pot numbers stored by data versions before 8.0.0; shared by every pot reference.
const TItemIDConverter* PotConverter()
{
    // Looked up once, at the first call. A null result is kept too, and the stream methods then
    // use the plain four-byte form.
    static const TItemIDConverter* const converter = TOldDataConverter::Find("V8_0_0_ConvertPotID");
    return converter;
}

} // namespace

// ---- construction -----------------------------------------------------------------------------

TPotID::TPotID(Bo_ns::IBlockObject* owner, Bo_ns::TQuorClassInfo*& info)
    : IQuorClass(InfoOrBare(info, &ClassID)),
      THexNumRegistered<unsigned int>(owner, static_cast<TRegisteredValues*>(Param(GetClassInfo(), 0).GetPointer())),
      m_project(ProjectOfOwner(owner)), m_converter(PotConverter())
{
    // Class parameter 0 is the registry, already used above, 1 the label and 2 a pointer to the
    // mask of accepted kinds. The mask is copied, so later changes behind the pointer do not reach
    // this reference.
    const TQuorClassInfo* i = GetClassInfo();
    if (i && i->GetParamCount() > 1)
        m_label = i->GetParams()[1].AsText();
    if (const auto* kinds = static_cast<const quint32*>(Param(i, 2).GetPointer()))
        m_kinds = *kinds;
    ++s_live;
}

TPotID::TPotID(Bo_ns::IBlockObject* owner, Bo_ns::TRegisteredValues* registry, const QString& label)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(owner, registry), m_label(label),
      m_project(ProjectOfOwner(owner)),
      m_converter(PotConverter())
{
    ++s_live;
}

// A bare number without owner, registry or project; the next constructor adds the project through
// which the source can be looked up.
TPotID::TPotID(quint32 value)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(value, nullptr, nullptr), m_converter(PotConverter())
{
    ++s_live;
}

TPotID::TPotID(IKRProject* project, quint32 value)
    : IQuorClass(&ClassID), THexNumRegistered<unsigned int>(value, nullptr, nullptr), m_project(project),
      m_converter(PotConverter())
{
    ++s_live;
}

// The project comes from the other reference's owner, or else from its own member. Label and
// accepted kinds are not in this list; Clone is the way to a copy that gets both from the class
// info.
TPotID::TPotID(const TPotID& other)
    : IQuorClass(other), THexNumRegistered<unsigned int>(other), TReferenceEditObject(other), IPotID(),
      INamedDataSink(), TQuorPropertyCacheLink(), IQuorPropertyNotify(), IValidateData(),
      m_project(ProjectOfOwner(other.GetParent())), m_converter(other.m_converter)
{
    if (!m_project)
        m_project = other.m_project;
    ++s_live;
}

TPotID& TPotID::operator=(const TPotID& other)
{
    if (this != &other) {
        THexNumRegistered<unsigned int>::operator=(other);
        // The target stays under its own owner, so that owner's project comes first and the
        // other's is a fallback. m_label and m_kinds are left as they are.
        m_project = ProjectOfOwner(GetParent());
        if (!m_project)
            m_project = other.m_project;
    }
    return *this;
}

// Unlike a logic reference, a pot reference that goes away tells nobody.
TPotID::~TPotID()
{
    --s_live;
}

// ---- the source -------------------------------------------------------------------------------

IPotProviderID* TPotID::GetProvider() const
{
    // The device ID picks the domain and the address picks the provider within it: 0x05000012
    // looks for address 0x12 in the domain of device 5.
    IAllocProvider* domain = IsAssigned() ? DomainOf(m_project, GetDeviceID()) : nullptr;
    if (!domain)
        return nullptr;
    for (IPotProviderID* provider : domain->GetRegisteredPotProviders())
        if (provider->GetAddress() == GetAddress())
            return provider;
    return nullptr;
}

// 0 stands both for an unassigned reference and for an assigned one whose provider is not found.
quint32 TPotID::GetSourceKind() const
{
    IPotProviderID* provider = IsAssigned() ? GetProvider() : nullptr;
    return provider ? provider->GetKind() : 0;
}

IKRObject* TPotID::GetSourceObject() const
{
    IPotProviderID* provider = GetProvider();
    return provider ? provider->GetOwner() : nullptr;
}

IEncoder* TPotID::GetEncoder() const
{
    IPotProviderID* provider = GetProvider();
    return provider ? provider->GetEncoder() : nullptr;
}

// An assigned reference without a provider has kind 0 and also reads "(none)", through the default
// case.
QString TPotID::GetSourceText(bool withSide) const
{
    if (!IsAssigned())
        return QStringLiteral("(none)");
    IKRObject* source = GetSourceObject();
    const QString prefix = MixerPrefix(source);
    switch (const quint32 kind = GetSourceKind()) {
    case 1:
    case 2: {
        IIOUnit* unit = source ? source->GetIOUnit() : nullptr;
        // Kinds 1 and 2 share the unit's fixed label for the address, but kind 1 alone carries the
        // mixer prefix.
        return (kind == 1 ? prefix : QString()) + (unit ? unit->GetPotFixLabel(GetAddress()) : QString());
    }
    case 3: {
        const QString label = source ? source->GetLabelValue()->GetText() : QString();
        // A channel without a label is shown by its ID; without a source object the text ends
        // after "Ch Pot. ".
        return prefix + QStringLiteral("Ch Pot. ") +
               (label.isEmpty() && source ? QString::number(source->AsBO()->GetID()) : label);
    }
    case 4:
        return prefix + QStringLiteral("CF Pot. ") + (source ? source->AsEditObject()->GetName() : QString());
    case 5:
        return QStringLiteral("Global Pot. %1").arg(GetAddress());
    case 6:
        return QStringLiteral("Soft Pot.");
    case 16:
    case 17:
    case 18:
    case 19: {
        // Even kinds belong to the first balance and odd ones to the second, and those below 18
        // are left: kind 19 with its side reads "Balance 2 R".
        QString text = kind == 16 || kind == 18 ? QStringLiteral("Balance 1") : QStringLiteral("Balance 2");
        if (withSide)
            text += kind < 18 ? QStringLiteral(" L") : QStringLiteral(" R");
        return text;
    }
    case 20:
        return prefix + QStringLiteral("Main Encoder");
    case 21:
        return prefix + QStringLiteral("OB Encoder");
    case 23:
        return QStringLiteral("TFT Up down");
    case 25:
        return prefix + (source ? source->AsEditObject()->GetName() : QString());
    default:
        return QStringLiteral("(none)");
    }
}

// Kind 0 covers unassigned references as well, so these read "(unknown)" here but "(none)" in
// GetSourceText.
QString TPotID::GetOriginText() const
{
    IKRObject* source = GetSourceObject();
    switch (GetSourceKind()) {
    case 0:
        return QStringLiteral("(unknown)");
    case 1:
    case 2: {
        IIOUnit* unit = source ? source->GetIOUnit() : nullptr;
        return unit ? unit->GetUnitName() : QStringLiteral("(unknown)");
    }
    case 3:
        return source ? source->GetDisplayName() : QStringLiteral("(unknown)");
    case 4: {
        // The fader channel that feeds the clean-feed bus.
        Bo_ns::IBlockObject* channel =
            source ? source->GetReferencedObject(QStringLiteral("CFSource")) : nullptr;
        auto* object = channel ? dynamic_cast<IKRObject*>(channel) : nullptr;
        return object ? object->GetDisplayName() : QStringLiteral("(unknown)");
    }
    default:
        return QStringLiteral("Internal");
    }
}

QString TPotID::GetReferenceName() const
{
    // The owner names the value it holds (an object with several parts names the part).
    if (auto* owner = dynamic_cast<TKRObject*>(GetParent()))
        return owner->GetDisplayName(static_cast<const void*>(this));
    auto* other = dynamic_cast<IKRObject*>(GetParent());
    return other ? other->GetDisplayName() : QString();
}

// Starts from the source text and replaces it where the encoder can say more. A detail other than
// 0 adds the balance side.
QString TPotID::GetDescription(quint32 detail, bool withDevice) const
{
    if (!IsAssigned())
        return QStringLiteral("(none)");
    const QString unknown = QStringLiteral("(unknown)");
    QString text = GetSourceText(detail != 0);
    const quint32 kind = GetSourceKind();
    IEncoder* encoder = GetEncoder();
    if (kind == KindGlobal && encoder)
        text = encoder->GetEncoderLabel(detail != 0);
    IBaseDevice* device = GetDevice();
    // A source of a device reads as its encoder.
    if (device && (kind == 1 || kind == 20 || kind == 21)) {
        IKRObject* source = GetSourceObject();
        IIOUnit* unit = source ? source->GetIOUnit() : nullptr;
        text = MixerPrefix(source) + (unit ? unit->GetUnitName() : unknown) + QLatin1Char(' ') +
               (encoder ? encoder->GetEncoderLabel(detail != 0) : unknown);
    } else if (device && kind != KindGlobal) {
        // For the other kinds on a device the encoder's label replaces the source text entirely,
        // and a missing encoder gives "(unknown)".
        text = encoder ? encoder->GetEncoderLabel(detail != 0) : unknown;
    }
    // The prefix comes last because the branches above overwrite the whole text.
    if (withDevice)
        text.prepend(DevicePrefix(device));
    return text;
}

// ---- acceptance -------------------------------------------------------------------------------

bool TPotID::IsAccepted(const TPotID& candidate) const
{
    // For an unassigned or global candidate the context stays as constructed, since its device
    // plays no part in the decision.
    TPotAcceptContext context;
    if (candidate.IsAssigned() && candidate.GetSourceKind() != KindGlobal) {
        context.Device = candidate.GetDevice();
        context.Mixer = candidate.GetSourceMixer();
    }
    return IsAcceptedIn(candidate, context);
}

bool TPotID::IsAcceptedIn(const TPotID& candidate, const TPotAcceptContext& context) const
{
    // Nothing is never refused, also where no kind is accepted.
    if (!candidate.IsAssigned())
        return true;
    // A reference without a TKRObject as owner has nobody to object and takes any candidate.
    auto* owner = dynamic_cast<TKRObject*>(GetParent());
    if (!owner)
        return true;
    const bool ownerAccepts = owner->IsPotSourceAccepted(*this, candidate);
    // The clipboard keeps whatever is copied.
    for (Bo_ns::IBlockObject* object = owner; object; object = object->GetParent())
        if (dynamic_cast<IClipboard*>(object))
            return true;
    // A global pot needs neither the owner's consent nor a matching device, but its kind must
    // still be in the mask.
    const quint32 kind = candidate.GetSourceKind();
    bool passes = kind == KindGlobal;
    if (!passes && ownerAccepts) {
        // An owner on a device takes pots of that same device. An owner without one takes pots
        // without a device, or those of a device whose "SendLogicControl" is set.
        IBaseDevice* own = GetOwnerDevice();
        if (own)
            passes = own == context.Device;
        else
            passes = !context.Device ||
                     context.Device->AsKRO()->AsPropertyManager()->GetPropBool(QStringLiteral("SendLogicControl"));
    }
    // The bound on kind keeps the shift within 32 bits. Kind 20, for example, needs bit 0x00100000
    // in m_kinds.
    return passes && kind < 32 && (m_kinds & (1u << kind)) != 0;
}

// ---- changes ----------------------------------------------------------------------------------

bool TPotID::Assign(Bo_ns::IQuorClass* source)
{
    auto* other = dynamic_cast<TPotID*>(source);
    if (!other)
        return false;
    // A missing project is adopted before the check and stays adopted even if the candidate is
    // refused.
    if (!m_project)
        m_project = other->m_project;
    if (!IsAccepted(*other))
        return false;
    // SetValue returns false for an equal number, so false from Assign means either refused or
    // unchanged.
    return SetValue(other->GetValue());
}

int TPotID::AssignEditObject(Bo_ns::IQuorEditObject* other)
{
    auto* source = dynamic_cast<TPotID*>(other);
    if (!source)
        return 0;
    // A copy under this owner, entered nowhere, so that it re-targets to this owner's device.
    TPotID copy(GetParent(), nullptr, QString());
    // The project must be in place before Relocate, which looks up the kind through it.
    if (!copy.m_project)
        copy.m_project = m_project ? m_project : source->m_project;
    copy.SetRaw(source->GetValue());
    copy.Relocate();
    // The relocated copy is what gets checked, so a balance pot from another device is judged as
    // one of this owner's device. The source itself stays unchanged.
    return Assign(&copy) ? 1 : 0;
}

void TPotID::CopyLabel(const Bo_ns::INamedDataSink& other)
{
    if (const auto* reference = dynamic_cast<const TPotID*>(&other))
        m_label = reference->m_label;
}

// The caller receives a new object. Its number is set raw, so cloning records no undo step.
Bo_ns::IQuorClass* TPotID::Clone()
{
    // The same class info: the copy keeps label and accepted kinds.
    TQuorClassInfo* info = GetClassInfo();
    auto* copy = new TPotID(GetParent(), info);
    if (!copy->m_project)
        copy->m_project = m_project;
    copy->SetRaw(GetValue());
    return copy;
}

// Falls to 0, unassigned, when there is no default reference or Assign returns false.
void TPotID::Clear()
{
    IPotID* empty = GetDefaultPotReference();
    if (!empty || !Assign(empty->AsPotID()))
        SetValue(0);
}

IBaseDevice* TPotID::GetDevice() const
{
    return DeviceOf(m_project, GetDeviceID());
}

IVirtualMixer* TPotID::GetSourceMixer() const
{
    return SourceMixer(GetSourceObject(), GetDevice());
}

IBaseDevice* TPotID::GetOwnerDevice() const
{
    return OwnerDevice(GetParent());
}

// Replaces the top byte alone: 0x01000028 with device 3 becomes 0x03000028. Being raw, the change
// gives no undo step, property notice or trace.
bool TPotID::SetDeviceID(quint8 deviceID)
{
    return SetRaw((GetValue() & 0x00FFFFFFu) | (quint32(deviceID) << 24));
}

bool TPotID::SetAddress(quint16 address)
{
    return SetRaw((GetValue() & 0xFFFF0000u) | address);
}

bool TPotID::IsPotSource() const
{
    if (!IsAssigned())
        return false;
    const quint32 kind = GetSourceKind();
    return kind == 1 || kind == 2 || kind == 3 || kind == 5;
}

// Applies to the balance kinds 16 to 19, and keeps the address while the device ID becomes the
// owner's. The kind is read first because it is found through the old device ID. Returns false for
// other kinds and for an owner without a device.
bool TPotID::Relocate()
{
    const quint32 kind = GetSourceKind();
    if (kind < 16 || kind > 19)
        return false;
    IBaseDevice* owner = GetOwnerDevice();
    return owner && SetDeviceID(quint8(owner->AsKRO()->AsBO()->GetID()));
}

bool TPotID::SetValue(unsigned int value)
{
    // An equal number ends here, before an undo step or a notice could arise.
    if (value == GetValue())
        return false;
    TQuorPropertyData data;
    // BeforeUpdate has to see the old number; data carries what PropertyChanging puts there over
    // to PropertyChanged.
    BeforeUpdate(data);
    bool changed = true;
    // An attached property takes the change: the owner hears of it when the property is stored.
    if (m_property)
        SetRaw(value);
    else
        changed = THexNumRegistered<unsigned int>::SetValue(value);
    AfterUpdate(data);
    return changed;
}

// With an attached property the property is notified and no undo step is saved here. Otherwise the
// owner is saved, provided that there are a project, an owner and an undo manager.
void TPotID::BeforeUpdate(TQuorPropertyData& data)
{
    if (m_property) {
        PropertyChanging(data);
        return;
    }
    Bo_ns::IBlockObject* owner = GetParent();
    if (!m_project || !owner)
        return;
    if (Bo_ns::IUndoManager* undo = m_project->GetUndoManager())
        undo->SaveObject(owner, QStringLiteral("PotID BeforeUpdate"), m_label, Hex8(GetValue()));
}

void TPotID::AfterUpdate(const TQuorPropertyData& data)
{
    if (m_property)
        PropertyChanged(data);
    // The texts for the trace are put together only when it is wanted.
    if (!TraceWanted(TraceChange))
        return;
    internal::Trace(TraceChange, QStringLiteral("PotID '%1.%2' changed to %3 (%4)")
                                     .arg(OwnerText(GetParent()), m_label, Hex8(GetValue()), GetEditName()));
}

// The reference is put to its own acceptance check as the candidate, so a stored number can fail
// after its surroundings have changed.
int TPotID::Validate()
{
    return CheckReference(GetValue(), GetDeviceID(), GetDevice(), [this] { return HasProvider(); },
                          [this] { return IsAccepted(*this); });
}

// Code 0 means that no finding is at hand, so Validate supplies one. The repair clears through
// SetValue and thus passes the undo and trace steps.
int TPotID::Fix(Bo_ns::TQuorResultInfo* record, int code)
{
    return FixReference(QStringLiteral("PotID"), GetDescription(0, false), GetValue(), GetDevice(), record,
                        code == 0 ? Validate() : code, [this] { SetValue(0); });
}

// ---- stream form ------------------------------------------------------------------------------

quint32 TPotID::StoredWidth(TBlockFilter* filter) const
{
    // GetFixedSize, BeginIO and EndIO all take the width from here, which keeps the announced size
    // and the bytes handled equal.
    return m_converter ? m_converter->GetByteCount(filter, GetParent()) : 4;
}

int TPotID::GetFixedSize(TBlockFilter* filter, bool)
{
    return int(StoredWidth(filter));
}

// Converts first and then writes the most significant byte first: 0x03000028 in four bytes is 03
// 00 00 28. The buffer must hold StoredWidth bytes.
quint8* TPotID::BeginIO(TBlockFilter* filter, bool, bool&, quint8* buffer, int)
{
    const quint32 value = m_converter ? m_converter->Convert(filter, GetParent(), GetValue()) : GetValue();
    PutBigEndianSized(value, StoredWidth(filter), buffer);
    return buffer;
}

// Loading stores the number as it is: no undo step, no trace.
void TPotID::EndIO(TBlockFilter* filter, bool, bool, bool valid, quint8* bytes)
{
    // Invalid data or a width of 0 leaves the present number in place.
    const quint32 size = StoredWidth(filter);
    if (!valid || size == 0)
        return;
    quint32 value = GetBigEndianSized(size, bytes);
    // The reverse order of BeginIO: the bytes are put together first, then the number is
    // converted.
    if (m_converter)
        value = m_converter->Convert(filter, GetParent(), value);
    SetRaw(value);
}

bool TPotID::GetOwnerUID(Bo_ns::TUID& path)
{
    return OwnerUID(GetParent(), path);
}

QString LevelText(quint8 level, const TPotID& pot)
{
    // The byte is a signed level: 246 reads as "-10 dB". 155 is -101 as a signed byte, the lower
    // limit that TPot sets for several types, and reads "Off".
    QString text = level == 155 ? QStringLiteral("Off") : QStringLiteral("%1 dB").arg(int(qint8(level)));
    if (pot.IsAssigned())
        text += QStringLiteral(" + ") + pot.GetDescription(1, false);
    return text;
}

} // namespace Krd_ns
