/*
 * Moves a property's value between its callers and its storage: a local cache, a bit field in a
 * member, a bit field in an element of a child vector, or a member object. SetValue is the full
 * path: parse, read the old value, call the before-handler, test the fit, record for undo, write,
 * call the after-handler. Write only stores, and the constructor and OnValueChanged use it
 * directly. For local storage m_cached is the store itself; for a bit member the member holds the
 * truth and m_cached follows through Reload. Reading and writing choose by access kind first and
 * by storage kind second.
 */
#include "QuorMProperty.h"

#include "BVVector.h"
#include "BVarString2.h"
#include "CachedCast.h"
#include "HexNum.h"
#include "IBlockObject.h"
#include "BlockValue.h"
#include "IItemIDRefBase.h"
#include "IQuorChangeRecorder.h"
#include "IQuorPropertyCache.h"
#include "IQuorPropertyManager.h"
#include "ItemIDConverter.h"
#include "QuorClass.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorDataTrace.h"
#include "TQuorInfoFormatter.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include "Crc32.h"
#include "Windows1252.h"

#include <bit>
#include <memory>
#include <optional>

namespace Bo_ns {

namespace {

using PD = TQuorPropertyData;

bool isNumeric(quint16 type)
{
    return PD::IsIntegralType(type) || type == PD::VT_R4 || type == PD::VT_R8;
}

bool isSigned(quint16 type)
{
    return type == PD::VT_I1 || type == PD::VT_I2 || type == PD::VT_I4;
}

// Types a bit field of a member of the given width may present.
bool allowedForMember(quint16 type, quint32 bits)
{
    // A 16-bit member may present a bool or a number of 8 or 16 bits, but no 32-bit one.
    switch (type) {
    case PD::VT_BOOL: case PD::VT_I1: case PD::VT_UI1:
        return true;
    case PD::VT_I2: case PD::VT_UI2:
        return bits >= 16;
    case PD::VT_I4: case PD::VT_UI4:
        return bits >= 32;
    default:
        return false;
    }
}

float floatOf(const PD& value)
{
    // Reinterprets the 32 bits as a float instead of converting the number: 0x3F800000 becomes
    // 1.0.
    return std::bit_cast<float>(quint32((unsigned int)(value)));
}

double doubleOf(const PD& value)
{
    switch (value.GetType()) {
    case PD::VT_R8: return double(value);
    case PD::VT_R4: return double(floatOf(value));
    // Whether plain char is signed depends on the platform; qint8 makes the bits 0xFF give -1
    // everywhere and not 255.
    case PD::VT_I1: return double(qint8(char(value)));
    case PD::VT_I2: return double(short(value));
    case PD::VT_I4: return double(int(value));
    default: return double((unsigned int)(value));
    }
}

// The input converted to a numeric type, so a stored value always matches
// its declared type.
PD convertTo(quint16 type, const PD& in)
{
    switch (type) {
    // Both floating types go through doubleOf, which reads the input by its own type, so a signed
    // -1 becomes -1.0 and not 4294967295.0.
    case PD::VT_R8: return PD(doubleOf(in));
    case PD::VT_R4: return PD(float(doubleOf(in)));
    case PD::VT_I2: return PD(short(in));
    case PD::VT_I4: return PD(int(in));
    case PD::VT_BOOL: return PD(bool(in));
    case PD::VT_I1: return PD(char(in));
    case PD::VT_UI1: return PD((unsigned char)(in));
    case PD::VT_UI2: return PD((unsigned short)(in));
    case PD::VT_UI4: return PD((unsigned int)(in));
    default: return PD();
    }
}

// A field of the given width as a value of the type, sign-extended for signed types.
PD fieldValue(quint16 type, quint32 field, quint16 width)
{
    if (type == PD::VT_BOOL)
        return PD(field != 0);
    // With width 4 the field 1101 has its top bit set, so the bits above are filled and 13 becomes
    // -3. Widths 0 and 32 are kept out because the shifts would be undefined for them.
    if (isSigned(type) && width > 0 && width < 32 && (field & (1u << (width - 1))))
        field |= ~((1u << width) - 1u);
    switch (type) {
    case PD::VT_I1: return PD(char(field));
    case PD::VT_UI1: return PD((unsigned char)(field));
    case PD::VT_I2: return PD(short(field));
    case PD::VT_UI2: return PD((unsigned short)(field));
    case PD::VT_I4: return PD(int(field));
    case PD::VT_UI4: return PD((unsigned int)(field));
    default: return PD();
    }
}

// Fills a caller's value the way a typed assignment would: a typed, non-empty
// value of another type refuses it.
void fill(PD& out, const PD& value, bool clone)
{
    // Reload passes m_cached as the output, so source and target can be the same value; it must
    // not be assigned to itself.
    if (&out == &value)
        return;
    out.CheckType(value.GetType());
    out.Assign(value, clone);
}

// The value a bit write stores: a number object gives its number.
quint32 numberForBits(const PD& value)
{
    if (value.GetType() == PD::VT_USERDEFINED) {
        if (auto* number = CachedCast<THexNum<unsigned int>>(value.GetObject()))
            return number->GetValue();
    }
    return (unsigned int)(value);
}

// The input as a signed number by its own type.
qint64 signedOf(const PD& value)
{
    switch (value.GetType()) {
    case PD::VT_I1: return qint8(char(value));
    case PD::VT_I2: return short(value);
    case PD::VT_I4: return int(value);
    case PD::VT_BOOL: return bool(value) ? 1 : 0;
    case PD::VT_UI1: return (unsigned char)(value);
    case PD::VT_UI2: return (unsigned short)(value);
    // An unsigned 32-bit input stays positive here: 0xFFFFFFFF gives 4294967295 and not -1, so the
    // range test in WriteBits refuses it for a narrow signed field.
    default: return (unsigned int)(value);
    }
}

// The child value vector of a vector-bits storage.
TBVVector<unsigned int>* findVector(IBlockObject* owner, quint32 childID)
{
    // A missing owner, a missing child and a child of another class all give null, so callers need
    // just one test.
    return owner ? dynamic_cast<TBVVector<unsigned int>*>(owner->GetChildByID(childID)) : nullptr;
}

// The change trace costs a text per write; it is built only at level 6.
bool heavyTraceWanted()
{
    return Quorinfo_ns::InfoFormatterReady && (Quorinfo_ns::QuorInfo().MessageLevel() & 0x0F) > 5;
}

quint32 lowBits(quint32 value, quint32 bits)
{
    // A shift by 32 would be undefined, so a full width returns the value as it is. The low 8 bits
    // of 0x1234 are 0x34.
    return bits >= 32 ? value : value & ((1u << bits) - 1u);
}

} // namespace

TQuorMProperty::TQuorMProperty(IQuorPropertyManager* owner, TQuorPropertyInfoTypesEx& description)
    : TQuorPropertyBase(owner, description)
{
    const ttyp* type = m_description.Type;
    const tstor* storage = m_description.Storage;
    // Without a type or a storage the cache stays empty. SetValue, Reload and OnValueChanged read
    // the description directly and need both.
    if (!type || !storage)
        return;
    const quint16 code = type->Type;
    switch (storage->Kind) {
    case tstor::tsLocal:
    case tstor::tsLocalStored:
        if (isNumeric(code)) {
            m_cached = convertTo(code, type->Default);
            m_cached.SetFlag(PD::pdInitialising, true);
        } else if (code == PD::VT_USERDEFINED) {
            CreateObject();
            if (IQuorClass* object = m_cached.GetObject(); object && object->CanClone())
                m_cached.SetFlag(PD::pdCloneable, true);
        }
        break;
    case tstor::tsBits8:
    case tstor::tsBits16:
    case tstor::tsBits32:
    case tstor::tsVectorBits:
        if (code == PD::VT_USERDEFINED) {
            // The fresh object holds its class default. Reload then brings in the bits of a
            // member; for vector bits it does nothing.
            CreateObject();
            Reload();
        } else {
            // The default is stored below through Write, without handlers or an undo record. If
            // that changes a bit member, the owner reloads its values while this constructor is
            // still running.
            m_cached = MakeZeroPropertyData(code);
            m_cached.SetFlag(PD::pdInitialising, true);
            // Creating the property initialises its bits.
            Write(type->Default);
        }
        break;
    case tstor::tsObject:
        if (code == PD::VT_USERDEFINED) {
            // The member object is only referred to: unlike in CreateObject, the owning flag is
            // not set.
            m_cached = storage->Object;
            m_cached.SetFlag(PD::pdInitialising, true);
        }
        break;
    default:
        break;
    }
    // Ends the making of the property for every storage kind. From here on OnValueChanged may
    // write an object back to its bits and call the after-handler.
    m_cached.SetFlag(PD::pdInitialising, false);
}

TQuorMProperty::~TQuorMProperty() = default;

IBlockObject* TQuorMProperty::OwnerObject() const
{
    return CachedCast<IBlockObject>(m_owner);
}

void TQuorMProperty::CreateObject()
{
    ttyp* type = m_description.Type;
    if (!type->ClassInfo)
        return;
    // A shared class info is referenced by the object; a private one is handed over as a copy
    // marked as owned, so that the object makes a record of its own from it (inside itself) and
    // the descriptor and the object never free the same record.
    const bool share = type->ClassInfo->HasFlags(TQuorClassInfo::cifShared);
    // Declared outside the branch because info points into it, so the copy has to live until
    // CreateObject has returned.
    std::optional<TQuorClassInfo> copy;
    TQuorClassInfo* info = type->ClassInfo;
    if (!share) {
        info = &copy.emplace(*type->ClassInfo);
        info->SetFlags(TQuorClassInfo::cifOwned, true);
    }
    IQuorClass* object = nullptr;
    try {
        object = GetQuorClassBroker()->CreateObject(type->ClassInfo->GetClassID(), OwnerObject(),
                                                    info, share);
    } catch (const EQuorClassBroker& e) {
        // A failure of the broker is traced and not passed on: the property still comes into
        // being, but without an object. That is why the constructor tests the object before asking
        // whether it can be cloned.
        internal::Trace(bmError, QStringLiteral("Property '%1' holds no object: %2")
                                     .arg(GetName(), e.Message()));
        return;
    }
    if (!object)
        return;
    m_cached = object;
    // Both flags are set before the object learns of this property, because OnValueChanged looks
    // at the initialising flag.
    m_cached.SetFlag(PD::pdOwnsObject, true);
    m_cached.SetFlag(PD::pdInitialising, true);
    if (auto* cache = CachedCast<IQuorPropertyCache>(object))
        cache->AttachProperty(this);
}

bool TQuorMProperty::GetValue(TQuorPropertyData& out)
{
    // An empty result counts as no value, even when the read itself succeeded.
    return ReadValue(out, false) && out.GetType() != PD::VT_EMPTY;
}

bool TQuorMProperty::ReadValue(TQuorPropertyData& out, bool clone)
{
    const tacc* access = m_description.Access;
    // A property without an access description cannot be read; the kind then matches neither
    // branch below.
    const quint8 kind = access ? access->ReadKind() : quint8(tacc::taNone);
    try {
        if (kind == tacc::taDirect)
            return ReadDirect(out, clone);
        if (kind == tacc::taFunction)
            return ReadThroughGetter(out, clone);
        return false;
    } catch (const EQuorPropDataTypeErr&) {
        // A type error counts as a failed read only for getter access. With direct access the
        // answer stays true, so true alone does not prove that the output was filled.
        return kind == tacc::taDirect;
    }
}

bool TQuorMProperty::ReadField(quint32 member, TQuorPropertyData& out, bool clone,
                               quint32 memberBits)
{
    const tstor* storage = m_description.Storage;
    const quint16 code = m_description.Type->Type;
    // A position of 32 or more would make the shift undefined, so such a field reads as 0. Mask
    // 0xF0 and position 4 turn the member 0xA7 into the field 0xA.
    const quint32 field = storage->Position < 32 ? (member & storage->Mask) >> storage->Position : 0;
    if (code == PD::VT_USERDEFINED) {
        // The field is put into the cached object itself and that object is then handed out, so a
        // read also changes m_cached. SetValue has to allow for this when it is given that very
        // object.
        if (auto* reference = CachedCast<IItemIDRefBase>(m_cached.GetObject()))
            reference->AsNumber()->SetRaw(field);
        fill(out, m_cached, clone);
        return true;
    }
    if (!allowedForMember(code, memberBits))
        return false;
    fill(out, fieldValue(code, field, storage->Width), false);
    return true;
}

bool TQuorMProperty::ReadDirect(TQuorPropertyData& out, bool clone)
{
    const tstor* storage = m_description.Storage;
    const quint16 code = m_description.Type->Type;
    switch (storage->Kind) {
    case tstor::tsBits8:
    case tstor::tsBits16:
    case tstor::tsBits32:
        return ReadField(storage->ReadMember(), out, clone, storage->MemberBits());
    case tstor::tsObject:
        if (code != PD::VT_USERDEFINED)
            return false;
        fill(out, PD(storage->Object), clone);
        return true;
    case tstor::tsVectorBits: {
        IBlockObject* owner = OwnerObject();
        TBVVector<unsigned int>* vector = findVector(owner, storage->ChildID);
        // A missing or too short vector reads as the type's default. WriteVectorBits lengthens the
        // vector when an integral value is written.
        if (!vector || vector->Size() <= storage->ElementIndex) {
            fill(out, m_description.Type->Default, false);
            return true;
        }
        if (code == PD::VT_USERDEFINED || !allowedForMember(code, 32))
            return false;
        return ReadField(vector->GetUIntAt(storage->ElementIndex), out, clone, 32);
    }
    case tstor::tsLocal:
    case tstor::tsLocalStored:
        if (!isNumeric(code) && code != PD::VT_USERDEFINED)
            return false;
        fill(out, m_cached, clone);
        return true;
    default:
        return false;
    }
}

bool TQuorMProperty::ReadThroughGetter(TQuorPropertyData& out, bool clone)
{
    const tacc* access = m_description.Access;
    if (!access->HasGetter())
        return false;
    // The getter fills a fresh value, so a getter that fails leaves the caller's value untouched.
    PD fresh;
    if (!access->CallGetter(fresh))
        return false;
    // A plain type passes on what the getter gave, and so does an object type whose getter gave an
    // object.
    if (!m_description.Type->IsObjectType() || fresh.GetType() == PD::VT_USERDEFINED) {
        fill(out, fresh, false);
        return true;
    }
    // What remains is an object type whose getter gave no object. A text is put into the cached
    // object, and that object becomes the result.
    if (fresh.IsText())
        if (auto* value = dynamic_cast<IBlockValue*>(m_cached.GetObject()))
            value->SetText(fresh.AsText());
    fill(out, m_cached, clone);
    return true;
}

quint8 TQuorMProperty::WriteRefusal() const
{
    // Here pwChanged means only that a write may go ahead. SetValue asks before it records for
    // undo, and Write asks again for callers that come to it directly. A missing access
    // description counts as read-only.
    const tacc* access = m_description.Access;
    const quint8 kind = access ? access->WriteKind() : quint8(tacc::taNone);
    if (kind == tacc::taDirect || kind == tacc::taFunction)
        return pwChanged;
    return kind == tacc::taNone ? pwReadOnly : pwUnsupported;
}

quint8 TQuorMProperty::Write(const TQuorPropertyData& value)
{
    const tacc* access = m_description.Access;
    quint8 result = WriteRefusal();
    if (result == pwChanged) {
        if (access->WriteKind() == tacc::taDirect) {
            result = WriteDirect(value);
        } else if (access->HasSetter()) {
            PD copy(value);
            result = access->CallSetter(copy) ? pwChanged : pwUnchanged;
        }
    }
    // The reload depends on the flag and the owner alone, so it also follows a refused or
    // unchanged write.
    if ((m_flags & ppReloadAllOnWrite) && m_owner)
        m_owner->ReloadValues();
    return result;
}

quint8 TQuorMProperty::WriteDirect(const TQuorPropertyData& value)
{
    switch (m_description.Storage->Kind) {
    case tstor::tsBits8:
    case tstor::tsBits16:
    case tstor::tsBits32:
        return WriteBits(value);
    case tstor::tsObject:
        return WriteMemberObject(value);
    case tstor::tsVectorBits:
        return WriteVectorBits(value);
    case tstor::tsLocal:
    case tstor::tsLocalStored:
        return WriteLocal(value);
    default:
        return pwUnsupported;
    }
}

quint8 TQuorMProperty::WriteBits(const TQuorPropertyData& value)
{
    const tstor* storage = m_description.Storage;
    const quint16 type = value.GetType();
    if (!PD::IsIntegralType(type) && type != PD::VT_USERDEFINED)
        return pwUnsupported;
    const quint32 bits = storage->MemberBits();
    const quint16 width = storage->Width;
    quint64 shifted = 0;
    bool fits;
    if (isSigned(m_description.Type->Type) && PD::IsIntegralType(type) && width > 0 && width < 32) {
        // A signed field takes the numbers of its range, negative ones included.
        const qint64 number = signedOf(value);
        // Width 4 gives the limit 8, so -8 to 7 fit. At position 4 the number -3 is cut to 0xD and
        // becomes 0xD0.
        const qint64 limit = qint64(1) << (width - 1);
        fits = number >= -limit && number < limit;
        if (storage->Position < 32)
            shifted = quint64(quint32(number) & ((1u << width) - 1u)) << storage->Position;
    } else {
        // The number is first cut to the member's width, so -1 for a full 8-bit field becomes 0xFF
        // and fits. The shift is made in 64 bits so that no bit is lost before the test: 0x1F at
        // position 28 gives 0x1F0000000, whose top bit lies outside the mask.
        if (storage->Position < 32)
            shifted = quint64(lowBits(numberForBits(value), bits)) << storage->Position;
        fits = (shifted & ~quint64(storage->Mask)) == 0;
    }
    quint8 result = fits && storage->Mask ? pwChanged : pwDoesNotFit;
    const quint32 old = storage->ReadMember();
    // Bits outside the mask belong to other fields and are kept: old 0xA7, mask 0xF0 and a new
    // field of 3 give 0x37.
    const quint32 updated = (old & ~storage->Mask) | (quint32(shifted) & storage->Mask);
    // The comparison comes after the cut to the mask, so a number that is too large but leaves the
    // same bits counts as unchanged.
    if ((old & storage->Mask) == (updated & storage->Mask))
        result = pwUnchanged;
    storage->WriteMember(updated);
    // Several properties may share the member.
    if (result == pwChanged && m_owner)
        m_owner->ReloadValues();
    return result;
}

quint8 TQuorMProperty::WriteMemberObject(const TQuorPropertyData& value)
{
    if (!m_description.Type->IsObjectType())
        return pwChanged;
    IQuorClass* object = m_description.Storage->Object;
    const quint16 type = value.GetType();
    if (PD::IsIntegralType(type)) {
        // A text member takes an integer as decimal text, with the sign judged by the input's own
        // type: a signed -5 becomes "-5".
        if (auto* text = dynamic_cast<TBVarString2*>(object)) {
            const QString number = isSigned(type) ? QString::number(int(value))
                                                  : QString::number((unsigned int)(value));
            return text->SetText(number) ? pwChanged : pwUnchanged;
        }
        return pwChanged;
    }
    if (type == PD::VT_LPWSTR || type == PD::VT_BSTR) {
        if (auto* text = dynamic_cast<TBVarString2*>(object))
            return text->SetText(value.AsText()) ? pwChanged : pwUnchanged;
        return pwChanged;
    }
    // The member keeps its object and only takes over from the other one, so pointers to it stay
    // valid.
    if (type == PD::VT_USERDEFINED)
        return object && object->Assign(value.GetObject()) ? pwChanged : pwUnchanged;
    return pwChanged;
}

quint8 TQuorMProperty::WriteVectorBits(const TQuorPropertyData& value)
{
    const tstor* storage = m_description.Storage;
    IBlockObject* owner = OwnerObject();
    TBVVector<unsigned int>* vector = findVector(owner, storage->ChildID);
    if (!vector)
        return pwUnsupported;
    if (!PD::IsIntegralType(value.GetType()))
        return pwChanged;
    // Index 5 in a vector of 2 elements makes the size 6, with zeros in the new places. The growth
    // stays even if the bits then prove unchanged, so the next read takes the element and no
    // longer the default.
    if (vector->Size() <= storage->ElementIndex)
        vector->Resize(storage->ElementIndex + 1u, 0u);
    const quint64 shifted =
        storage->Position < 32 ? quint64((unsigned int)(value)) << storage->Position : 0;
    const quint32 old = vector->GetUIntAt(storage->ElementIndex);
    const quint32 updated = (old & ~storage->Mask) | (quint32(shifted) & storage->Mask);
    // Unlike a bit member, an unchanged element is not written again, and a change here does not
    // make the owner reload.
    if ((old & storage->Mask) == (updated & storage->Mask))
        return pwUnchanged;
    (*vector)[storage->ElementIndex] = updated;
    return (shifted & ~quint64(storage->Mask)) == 0 && storage->Mask ? pwChanged : pwDoesNotFit;
}

quint8 TQuorMProperty::WriteLocal(const TQuorPropertyData& value)
{
    const quint16 code = m_description.Type->Type;
    if (isNumeric(code)) {
        // The input is converted before it is compared, so a short 5 written to an int property
        // that holds 5 is no change.
        const PD converted = convertTo(code, value);
        if (converted == m_cached && m_cached.GetType() == code)
            return pwUnchanged;
        // The flags of the old value are put back after the assignment, so that a new number does
        // not lose them.
        const quint16 keep = m_cached.GetFlags();
        m_cached = converted;
        m_cached.SetFlag(keep, true);
        return pwChanged;
    }
    if (code != PD::VT_USERDEFINED)
        return pwUnsupported;
    IQuorClass* object = m_cached.GetObject();
    const quint16 type = value.GetType();
    if (PD::IsIntegralType(type)) {
        // A number object of any width takes a number: an address provider's 16-bit base word
        // is set by value as a 32-bit reference is.
        if (auto* number = CachedCast<THexNum<unsigned int>>(object))
            return number->SetValue((unsigned int)(value)) ? pwChanged : pwUnchanged;
        if (auto* word = dynamic_cast<THexNum<unsigned short>*>(object)) {
            // The number is tested at full width before the cast: 0x10000 is refused, where the
            // cast alone would store 0.
            const unsigned int wide = (unsigned int)(value);
            if (wide > 0xFFFF)
                return pwDoesNotFit;
            return word->SetValue((unsigned short)(wide)) ? pwChanged : pwUnchanged;
        }
        return pwNotAnObjectValue;
    }
    if (type == PD::VT_USERDEFINED)
        return object && object->Assign(value.GetObject()) ? pwChanged : pwUnchanged;
    if (type == PD::VT_LPWSTR || type == PD::VT_BSTR) {
        auto* blockValue = CachedCast<IBlockValue>(object);
        if (!blockValue)
            return pwNotAnObjectValue;
        return blockValue->SetText(value.AsText()) ? pwChanged : pwUnchanged;
    }
    return pwChanged;
}

quint8 TQuorMProperty::SetValue(const TQuorPropertyData& in)
{
    // First, so that it ends last: it may free this property when the outermost change returns.
    const TChangeScope scope(this);
    const TQuorPropertyInfoTypesEx& d = m_description;
    PD value;
    if (d.Presentation) {
        // A refused input is reported, not passed off as a change.
        if (!d.Presentation->Parse(m_owner, in, value))
            return pwUnsupported;
    } else {
        value = in;
    }
    const quint8 kind = d.Storage->Kind;
    // The caller may hand in the property's own object, already changed in place. Reading the old
    // value would then load the stored bits into that object and undo the change, so the read is
    // skipped and the value stands in as the old one. The two are then equal, which is why the
    // test for a change further down also asks for sameObject.
    const bool sameObject = value.GetType() == PD::VT_USERDEFINED && value.GetObject() &&
                            value.GetObject() == m_cached.GetObject() &&
                            (kind == tstor::tsBits8 || kind == tstor::tsBits16 ||
                             kind == tstor::tsBits32);
    // Otherwise the old value is read as a clone, so that a write into the same object leaves it
    // intact for the undo text, the trace and the after-handler.
    PD old;
    if (sameObject)
        old = value;
    else
        ReadValue(old, true);
    const bool events = !(in.GetFlags() & PD::pdNoEvents);
    // The before-handler runs ahead of the tests for equality and fit, so it is also called for a
    // value that is then not written.
    if (events && d.Access->HasBefore()) {
        d.Access->CallBefore(this, old, value, 1);
        // The handler dropped the property: its object no longer has it, nothing is written.
        if (IsDisposed(this))
            return pwUnchanged;
    }
    // An equal value leaves with pwUnchanged: no write, no undo record and no after-handler. A
    // differing value has to pass CanHold before anything is recorded.
    quint8 result = pwUnchanged;
    if (sameObject || old != value)
        result = d.Storage->CanHold(value) ? pwChanged : pwDoesNotFit;
    if (result == pwChanged) {
        // Only a change that can happen is recorded for undo.
        result = WriteRefusal();
        // Write makes the same check, but only after RecordChange; without this return a read-only
        // property would leave an undo record for a change that never came.
        if (result != pwChanged)
            return result;
        RecordChange(old);
        result = Write(value);
    }
    if (result != pwChanged)
        return result;
    if (heavyTraceWanted()) {
        const QString text = old.GetType() == PD::VT_EMPTY
                                 ? QStringLiteral("TQuorMProperty::Set(%1): (init)->(%2)")
                                       .arg(GetName())
                                       .arg(int(value))
                                 : QStringLiteral("TQuorMProperty::Set(%1): (%2)->(%3)")
                                       .arg(GetName())
                                       .arg(int(old))
                                       .arg(int(value));
        internal::Trace(bmHeavyDebug, text);
    }
    // Reached only after a stored change. The handler gets the parsed value, not one read back
    // from the storage.
    if (events && d.Access->HasAfter())
        d.Access->CallAfter(this, old, value, 2);
    return pwChanged;
}

void TQuorMProperty::RecordChange(const TQuorPropertyData& value)
{
    // Undo needs an owner that is a block object and has a recorder; otherwise the change goes
    // ahead unrecorded.
    if (!m_owner || !OwnerObject())
        return;
    IQuorChangeRecorder* recorder = m_owner->GetChangeRecorder();
    if (!recorder)
        return;
    QString text;
    // The old value is recorded as text in the form the presentation gives it. Without a
    // presentation the text stays empty.
    FormatValue(text, &value);
    recorder->RecordChange(OwnerObject(), QStringLiteral("Set"), GetName(), text);
}

bool TQuorMProperty::FormatValue(QString& text, const TQuorPropertyData* value)
{
    if (!m_description.Presentation)
        return false;
    PD current;
    // Null stands for the current value, which is read here first; GetHash uses it that way.
    if (!value) {
        ReadValue(current, false);
        value = &current;
    }
    return m_description.Presentation->Format(m_owner, *value, text);
}

void TQuorMProperty::Reload()
{
    // A local property with direct access would only be filled from itself, so for local storage
    // the reload matters when there is a getter. Kinds not listed keep their cache as it is.
    switch (m_description.Storage->Kind) {
    case tstor::tsLocal:
    case tstor::tsBits8:
    case tstor::tsBits16:
    case tstor::tsBits32:
        ReadValue(m_cached, false);
        break;
    default:
        break;
    }
}

quint32 TQuorMProperty::GetHash(const quint8& flags)
{
    // The first result is kept, so the flags of later calls and later changes of the value have no
    // effect on it. A hash that comes out as 0 is worked out again on each call.
    if (m_hash)
        return m_hash;
    QString text = GetName();
    // Name Size, type code 3 and value text 12 give "Size_3_12" with both flags, "Size_3" with the
    // first alone and "Size_12" with the second alone.
    if (flags & 0x01)
        text += QStringLiteral("_%1").arg(m_description.Type ? m_description.Type->Type : 0);
    if (flags & 0x02) {
        QString value;
        FormatValue(value, nullptr);
        text += QStringLiteral("_") + value;
    }
    // The checksum runs over Windows-1252 bytes. Another encoding would change the hash of names
    // with characters beyond ASCII.
    const QByteArray bytes = platform::Windows1252::fromUnicode(text);
    m_hash = quint32(Crc32Buffer(bytes.constData(), size_t(bytes.size())));
    return m_hash;
}

void TQuorMProperty::OnValueChanging(const TQuorPropertyData* hint, TQuorPropertyData& value)
{
    // While the property is being made there is no earlier value worth recording, and the caller's
    // value stays as it was.
    if (hint && (hint->GetFlags() & PD::pdInitialising))
        return;
    // Read as a clone, so the value before the change survives the change of the object that
    // follows.
    ReadValue(value, true);
    RecordChange(value);
}

void TQuorMProperty::OnValueChanged(int code)
{
    // For bit storage a change made inside the cached object has not reached the bits yet. Write
    // brings them into line without calling handlers or recording for undo; OnValueChanging does
    // the recording.
    const quint8 kind = m_description.Storage->Kind;
    // An object attached while the property is being made holds its class default, not the
    // stored bits: writing it back would overwrite the bits it shares its storage with.
    if (m_description.Type->IsObjectType() && !(m_cached.GetFlags() & PD::pdInitialising) &&
        (kind == tstor::tsBits8 || kind == tstor::tsBits16 || kind == tstor::tsBits32 ||
         kind == tstor::tsVectorBits))
        Write(m_cached);
    if (m_description.Access->HasAfter() && !(m_cached.GetFlags() & PD::pdInitialising)) {
        // As in SetValue: the handler may drop this property.
        const TChangeScope scope(this);
        // The code takes the place of the old value in this call, because the cached object
        // already holds the new state.
        m_description.Access->CallAfter(this, PD(code), m_cached, 2);
    }
}

void TQuorMProperty::Upgrade(IDataUpgradeInfo* info)
{
    // A type without a converter has nothing to upgrade, and the call is then without effect.
    if (m_description.Type && m_description.Type->Converter)
        m_description.Type->Converter->Upgrade(info, this);
}

} // namespace Bo_ns
