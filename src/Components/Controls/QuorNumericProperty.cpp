/*
 * Moves whole-number property values between a property manager and int64_t, which holds signed
 * and unsigned values of up to 32 bits without loss. The kind comes from the property's type
 * descriptor and decides width and sign. Item-ID references take part as numbers: their limits
 * come from the ID schema, their value is the ID, and a write turns the ID back into an item.
 * Reading goes straight to the manager, while writing goes through the controller.
 */
#include "QuorNumericProperty.h"

#include "TQuorEditControllerBase.h"

#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "IQuorProperty.h"
#include "ItemIDRefBase.h"
#include "ObjectIDSchema.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "ttyp.h"

namespace QuorNumeric {

namespace {

using PD = Bo_ns::TQuorPropertyData;

// Returns 0 for a missing property or type descriptor; that matches none of the numeric kinds, so
// ReadValue and WriteValue end in their default branch.
uint16_t KindOf(Bo_ns::IQuorProperty* property)
{
    const Bo_ns::ttyp* type = property ? property->GetDescription().Type : nullptr;
    return type ? type->Type : uint16_t(0);
}

Bo_ns::IItemIDRefBase* ReferenceOf(Bo_ns::IQuorPropertyManager* manager, const QString& name)
{
    return manager ? dynamic_cast<Bo_ns::IItemIDRefBase*>(manager->GetPropObject(name, true)) : nullptr;
}

} // namespace

// VT_USERDEFINED is accepted by kind alone. Whether the property really holds an item-ID reference
// shows only in TypeLimits, ReadValue and WriteValue, which return false if it does not.
bool IsNumericKind(uint16_t kind)
{
    switch (kind) {
    case PD::VT_I2:
    case PD::VT_I4:
    case PD::VT_I1:
    case PD::VT_UI1:
    case PD::VT_UI2:
    case PD::VT_UI4:
    case PD::VT_USERDEFINED:
        return true;
    default:
        return false;
    }
}

bool IsUnsignedKind(uint16_t kind)
{
    return kind == PD::VT_UI1 || kind == PD::VT_UI2 || kind == PD::VT_UI4;
}

int64_t OptionValue(uint16_t kind, uint32_t raw)
{
    // The step through int32_t extends the sign: raw 0xFFFFFFFF becomes -1 for a signed kind but
    // 4294967295 for an unsigned one. Item-ID references take the signed way, as IsUnsignedKind
    // does not list them.
    return IsUnsignedKind(kind) ? int64_t(raw) : int64_t(int32_t(raw));
}

bool TypeLimits(Bo_ns::IQuorPropertyManager* manager, const QString& name, Bo_ns::IQuorProperty* property,
                int64_t& minimum, int64_t& maximum)
{
    // On false, minimum and maximum keep what the caller had in them, so the result must be
    // checked before they are used.
    const Bo_ns::ttyp* type = property ? property->GetDescription().Type : nullptr;
    if (!type)
        return false;
    switch (type->Type) {
    case PD::VT_I2:
        // Narrowing before the widening to int64_t takes the sign from the low bits: in the VT_I1
        // case a Minimum with the low byte 0x80 gives -128, whatever its upper bits are.
        minimum = int16_t(type->Minimum);
        maximum = int16_t(type->Maximum);
        return true;
    case PD::VT_I1:
        minimum = int8_t(type->Minimum);
        maximum = int8_t(type->Maximum);
        return true;
    case PD::VT_I4:
        minimum = int32_t(type->Minimum);
        maximum = int32_t(type->Maximum);
        return true;
    case PD::VT_UI1:
    case PD::VT_UI2:
    case PD::VT_UI4:
        minimum = type->Minimum;
        maximum = type->Maximum;
        return true;
    case PD::VT_USERDEFINED: {
        // Only this kind needs the manager; with a null one there is no reference and the result
        // is false.
        Bo_ns::IItemIDRefBase* reference = ReferenceOf(manager, name);
        Bo_ns::IQuorItemIDDef* definition = reference ? reference->GetDef() : nullptr;
        const Bo_ns::TObjectIDSchema* schema = definition ? definition->GetSchema() : nullptr;
        if (!schema)
            return false;
        minimum = schema->FirstID;
        maximum = schema->LastID;
        return true;
    }
    default:
        return false;
    }
}

bool ReadValue(Bo_ns::IQuorPropertyManager* manager, const QString& name, Bo_ns::IQuorProperty* property,
               int64_t& value)
{
    if (!manager || !property)
        return false;
    switch (KindOf(property)) {
    case PD::VT_I2:
        value = manager->GetPropInt16(name);
        return true;
    case PD::VT_I1:
        // The cast fixes the sign, since plain char is signed on some platforms and unsigned on
        // others: the byte 0xFF reads as -1.
        value = int8_t(manager->GetPropInt8(name));
        return true;
    case PD::VT_I4:
        value = manager->GetPropInt32(name);
        return true;
    case PD::VT_UI1:
    case PD::VT_UI2:
    case PD::VT_UI4:
        // The three unsigned widths share the 32-bit getter; in int64_t a value above 2147483647
        // stays positive.
        value = manager->GetPropUInt32(name);
        return true;
    case PD::VT_USERDEFINED: {
        // The ID is read through the concrete class, while TypeLimits is content with the
        // interface, so a reference can have limits and yet no readable value.
        auto* reference = dynamic_cast<Bo_ns::TItemIDRefBase*>(manager->GetPropObject(name, true));
        if (!reference)
            return false;
        value = reference->GetID();
        return true;
    }
    default:
        return false;
    }
}

PD DataOf(uint16_t kind, int64_t value)
{
    // The cast in each case selects the constructor overload. Values outside the width wrap and
    // are not clamped: 300 becomes 44 for VT_UI1.
    switch (kind) {
    case PD::VT_I2:
        return PD(short(value));
    case PD::VT_I1:
        return PD(char(value));
    case PD::VT_UI1:
        return PD((unsigned char)value);
    case PD::VT_UI2:
        return PD((unsigned short)value);
    case PD::VT_UI4:
        return PD((unsigned int)value);
    default:
        // VT_I4 and item-ID references end here; a reference is passed as the number of its ID,
        // not as an object as in WriteValue.
        return PD(int(value));
    }
}

bool WriteValue(TQuorEditControllerBase* controller, Bo_ns::IQuorPropertyManager* manager, const QString& name,
                Bo_ns::IQuorProperty* property, int64_t value, Bo_ns::IItemRegister* items,
                bool ownerCheck)
{
    if (!controller || !manager || !property)
        return false;
    // The template argument of SetProperty follows the kind. There is no range check: 70000 would
    // be written as 4464 for VT_UI2, so the value has to lie within TypeLimits beforehand.
    switch (KindOf(property)) {
    case PD::VT_I2:
        return controller->SetProperty<short>(short(value), name, nullptr, QString());
    case PD::VT_I4:
        return controller->SetProperty<int>(int(value), name, nullptr, QString());
    case PD::VT_I1:
        return controller->SetProperty<char>(char(value), name, nullptr, QString());
    case PD::VT_UI1:
        return controller->SetProperty<unsigned char>((unsigned char)value, name, nullptr, QString());
    case PD::VT_UI2:
        return controller->SetProperty<unsigned short>((unsigned short)value, name, nullptr, QString());
    case PD::VT_UI4:
        return controller->SetProperty<unsigned int>((unsigned int)value, name, nullptr, QString());
    case PD::VT_USERDEFINED: {
        // Through Change Property like every other kind: one undo step over every selected object.
        Bo_ns::IItemIDRefBase* reference = ReferenceOf(manager, name);
        Bo_ns::IQuorItemIDDef* definition = reference ? reference->GetDef() : nullptr;
        // Null only leaves the owner out of the lookup; the reference still supplies the
        // definition and, if none was passed, the register.
        Bo_ns::IItemIDRefBase* owner = ownerCheck ? reference : nullptr;
        if (!items && reference)
            items = reference->GetRegister();
        Bo_ns::IItemIDProvider* item =
            definition && items ? items->FindProvider(definition->GetSchema(), owner, uint32_t(value)) : nullptr;
        // The write is skipped when no item has the ID, so a failed lookup leaves the property as
        // it was and returns false.
        return item && controller->SetProperty<Bo_ns::IQuorClass*>(item->AsQuorClass(), name, nullptr, QString());
    }
    default:
        return false;
    }
}

} // namespace QuorNumeric
