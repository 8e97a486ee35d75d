/*
 * Keeps one item-ID reference as a registered 32-bit number and reports its changes to two
 * listeners, the attached property and the item register. SetID is the central path: Clear and the
 * overridden SetValue end there, and it wraps the write in a changing and a changed notice for
 * both listeners. SetIDQuiet and EndIO write the number with register notices only. The definition
 * supplies the schema, which gives the default ID, the stored width and the conversion on reading.
 * Cloning goes through the class broker, so the class info parameters must stay in step with the
 * members.
 */
#include "ItemIDRefBase.h"

#include "ByteOrder.h"
#include "IBlockObject.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "IQuorProperty.h"
#include "ItemIDConverter.h"
#include "ItemIDNotice.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"
#include "QuorPropertyData.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

#include <atomic>

namespace Bo_ns {

namespace {
std::atomic<int> g_liveReferences{0};
constexpr quint32 TraceLifetime = 0x20000006;

// Lifetime lines are heavy debug: their texts are built only when the
// engine's filter lets them through.
bool lifetimeTraced()
{
    // The ready flag is tested first, so the formatter's message level is not asked for before it
    // is set.
    return Quorinfo_ns::InfoFormatterReady && Quorinfo_ns::TQuorInfoFormatter::PassesFilter(
                                                  TraceLifetime, Quorinfo_ns::QuorInfo().MessageLevel());
}

TRegisteredValues* referenceSet(IItemRegister* reg, IQuorItemIDDef* def)
{
    // Without a register or a definition the number is constructed with a null reference set.
    return reg && def ? reg->GetReferenceSet(def->GetSchema()) : nullptr;
}

quint32 schemaDefault(IQuorItemIDDef* def)
{
    return def && def->GetSchema() ? def->GetSchema()->DefaultID : 0;
}
} // namespace

TItemIDRefBase::TItemIDRefBase(const TQuorClassID* classID, IBlockObject* owner, IItemRegister* reg,
                               IItemIDProvider* scope, IQuorItemIDDef* def)
    : IQuorClass(classID), THexNumRegistered<unsigned int>(schemaDefault(def), owner, referenceSet(reg, def)),
      m_def(def), m_register(reg), m_scope(scope)
{
    ++g_liveReferences;
    TraceConstructed();
}

TItemIDRefBase::TItemIDRefBase(const TItemIDRefBase& other)
    : IQuorClass(other), THexNumRegistered<unsigned int>(other), m_def(other.m_def),
      m_register(other.m_register), m_scope(other.m_scope)
{
    // m_property is not copied: the copy starts with none and gives no property notices until
    // AttachProperty runs.
    ++g_liveReferences;
    TraceConstructed();
}

namespace {
// The parameter comes back from an untyped pointer, so it must have been stored as exactly a T*; a
// pointer to another base of the same object would not be adjusted here.
template <class T> T* paramPointer(const TQuorClassInfo* info, int index)
{
    return info ? static_cast<T*>(info->GetParams().Get(index).GetPointer()) : nullptr;
}
} // namespace

// The bases are initialised before m_def and m_register, so their arguments read the parameters
// from info, not from the members.
TItemIDRefBase::TItemIDRefBase(TQuorClassInfo*& info, IBlockObject* owner)
    : IQuorClass(info), THexNumRegistered<unsigned int>(schemaDefault(paramPointer<IQuorItemIDDef>(info, 1)),
                                                        owner,
                                                        referenceSet(paramPointer<IItemRegister>(info, 0),
                                                                     paramPointer<IQuorItemIDDef>(info, 1))),
      m_def(paramPointer<IQuorItemIDDef>(info, 1)), m_register(paramPointer<IItemRegister>(info, 0)),
      m_scope(paramPointer<IItemIDProvider>(info, 2))
{
    ++g_liveReferences;
    TraceConstructed();
}

void TItemIDRefBase::TakeInitialValue()
{
    const TQuorPropertyData& initial = GetClassInfo()->GetParams().Get(3);
    BeginAttach();
    switch (initial.GetType()) {
    case TQuorPropertyData::VT_I2:
    case TQuorPropertyData::VT_I4:
    case TQuorPropertyData::VT_I1:
    case TQuorPropertyData::VT_UI1:
    case TQuorPropertyData::VT_UI2:
    case TQuorPropertyData::VT_UI4:
        SetID(static_cast<unsigned int>(initial));
        break;
    case TQuorPropertyData::VT_USERDEFINED:
        Assign(initial.GetObject());
        break;
    default:
        // If the number already holds this default, SetID returns at once and no notices go out.
        SetID(GetSchema()->DefaultID);
        break;
    }
    EndAttach();
}

TItemIDRefBase::~TItemIDRefBase()
{
    --g_liveReferences;
    // With tracing on, the parent and the definition are still read here, so both must outlive the
    // reference.
    if (lifetimeTraced())
        internal::Trace(TraceLifetime,
                        platform::WideFormat::sprintf(
                            "ItemID (%p) '%s.%s' destroyed", static_cast<const void*>(this),
                            GetParent() ? GetParent()->GetClassName() : QStringLiteral("(TEMPVALUE)"),
                            GetSchema()->Name));
}

void TItemIDRefBase::TraceConstructed() const
{
    if (lifetimeTraced())
        internal::Trace(TraceLifetime,
                        platform::WideFormat::sprintf(
                            "ItemID (%p) '%s.%s' constructed", static_cast<const void*>(this),
                            GetParent() ? GetParent()->GetClassName() : QString(), GetSchema()->Name));
}

int TItemIDRefBase::LiveCount()
{
    return g_liveReferences.load();
}

IQuorClass* TItemIDRefBase::Clone()
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    // An unregistered class gives nullptr, before the class info is copied. Otherwise the broker
    // builds the clone from its own copy of the parameters, under the same parent, and Assign then
    // brings over the state.
    if (!broker->IsRegistered(GetClassInfo()->GetClassID()))
        return nullptr;
    auto* info = new TQuorClassInfo(*GetClassInfo());
    IQuorClass* clone = broker->CreateObject(info->GetClassID(), GetParent(), info, false);
    if (clone)
        clone->Assign(this);
    return clone;
}

const TObjectIDSchema* TItemIDRefBase::GetSchema() const
{
    // Without a definition the Invalid schema stands in, so callers can read DefaultID, Name and
    // Converter without testing m_def.
    return m_def ? m_def->GetSchema() : TObjectIDSchema::Invalid();
}

bool TItemIDRefBase::IsAssigned() const
{
    // An ID set explicitly to the schema default also counts as unassigned.
    return GetValue() != GetSchema()->DefaultID;
}

bool TItemIDRefBase::SetScope(IItemIDProvider* scope)
{
    if (scope == m_scope)
        return false;
    // Clone copies the class info and the broker's constructor reads the scope from parameter 2;
    // if only the member changed, clones would get the old scope.
    m_scope = scope;
    // The broker's parameters carry the scope too.
    if (TQuorPropertyData* parameter = GetClassInfo()->GetParams().GetMutable(2))
        *parameter = TQuorPropertyData(static_cast<void*>(scope));
    return true;
}

void TItemIDRefBase::Notify(int code)
{
    // Only the changed notice is held back for an unscoped reference with this flag; the register
    // still receives the changing notice before it.
    if (code == inReferenceChanged && m_def &&
        (m_def->GetFlags() & IQuorItemIDDef::idfNoUnscopedChangeNotice) && !m_scope)
        return;
    if (m_register)
        m_register->OnReferenceEvent(this, code);
}

void TItemIDRefBase::AttachProperty(IQuorProperty* property)
{
    // EndAttach runs on the exception path too, so the pair stays balanced; the new property
    // remains attached even then. A null property detaches without notices.
    BeginAttach();
    try {
        m_property = property;
        if (m_property) {
            Notify(inReferenceChanging);
            PropertyChanged(m_property->GetCachedValue());
            Notify(inReferenceChanged);
        }
    } catch (...) {
        EndAttach();
        throw;
    }
    EndAttach();
}

void TItemIDRefBase::PropertyChanging(TQuorPropertyData& value)
{
    if (m_property)
        m_property->OnValueChanging(nullptr, value);
}

void TItemIDRefBase::PropertyChanged(const TQuorPropertyData&)
{
    if (m_property)
        m_property->OnValueChanged(0);
}

bool TItemIDRefBase::SetID(quint32 id)
{
    if (id == GetValue())
        return false;
    // The same datum goes to both property calls, so whatever the changing step puts into it
    // reaches PropertyChanged.
    TQuorPropertyData datum;
    PropertyChanging(datum);
    Notify(inReferenceChanging);
    // The qualified call is needed: the virtual SetValue leads back to SetID, and since the number
    // is still unchanged at this point, the two would call each other without end.
    THexNum<unsigned int>::SetValue(id);
    PropertyChanged(datum);
    Notify(inReferenceChanged);
    return true;
}

bool TItemIDRefBase::SetIDQuiet(quint32 id)
{
    if (id == GetValue())
        return false;
    Notify(inReferenceChanging);
    THexNum<unsigned int>::SetValue(id);
    Notify(inReferenceChanged);
    return true;
}

void TItemIDRefBase::Clear()
{
    TObjectIDFilter* filter = m_def ? m_def->GetFilter() : nullptr;
    // The filter's default may depend on this reference; the schema default serves only when there
    // is no filter.
    SetID(filter ? filter->GetDefaultValue(this) : GetSchema()->DefaultID);
}

quint32 TItemIDRefBase::GetBinarySize(TBlockFilter* filter) const
{
    const TItemIDConverter* converter = GetSchema()->Converter;
    // A schema without a converter stores the full 4 bytes. A converter may answer 0, which EndIO
    // takes as a value that is not stored.
    return converter ? converter->GetByteCount(filter, GetParent()) : 4;
}

QString TItemIDRefBase::GetValueName() const
{
    return GetSchema()->Name;
}

int TItemIDRefBase::GetFixedSize(TBlockFilter* filter, bool)
{
    return int(GetBinarySize(filter));
}

quint8* TItemIDRefBase::BeginIO(TBlockFilter* filter, bool, bool&, quint8* buffer, int)
{
    // The bytes go straight into the caller's buffer, which must hold the width GetFixedSize gives
    // for the same filter; nothing is allocated, so the flag is left alone.
    PutBigEndianSized(GetValue(), GetBinarySize(filter), buffer);
    return buffer;
}

void TItemIDRefBase::EndIO(TBlockFilter* filter, bool, bool, bool valid, quint8* bytes)
{
    // Nothing comes back from a write: its size is not asked for.
    if (!valid)
        return;
    const quint32 size = GetBinarySize(filter);
    // A removed value is not stored.
    if (size == 0)
        return;
    quint32 value = GetBigEndianSized(size, bytes);
    const TItemIDConverter* converter = GetSchema()->Converter;
    // Conversion works on the decoded number, so it must follow the read and precede the store.
    if (converter)
        value = converter->Convert(filter, GetParent(), value);
    // Unlike SetIDQuiet there is no comparison with the old value: the register is notified even
    // when the same ID is read again.
    Notify(inReferenceChanging);
    THexNum<unsigned int>::SetValue(value);
    Notify(inReferenceChanged);
}

} // namespace Bo_ns
