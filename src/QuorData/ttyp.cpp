/*
 * Builds and copies the type descriptions of properties: a number with default and limits, or an
 * object type with a class info record. A description is given directly or resolved from a data
 * type definition, whose "Value" property supplies the default of integral types. Object types
 * hold their record through a shared pointer, while ClassInfo is a plain pointer to the same
 * record, so both must change together. Copies share a record as long as it has no flags; marking
 * it shared first separates it from those copies.
 */
#include "ttyp.h"
#include "CachedCast.h"

#include "IQuorExpressionEvaluator.h"
#include "IQuorPropertyManager.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorDataTrace.h"
#include "QuorNativeTypeDef.h"
#include "QuorPropertySource.h"
#include "QuorVarStringDef.h"

#include "BlockObjectLinks.h"
#include "IBlockObject.h"
#include "QuorClass.h"

#include <cstring>
#include <utility>

namespace Bo_ns {

namespace {

using PD = TQuorPropertyData;

// A number as a property value of the given integral type.
PD numberOfType(quint16 type, quint32 n)
{
    switch (type) {
    case PD::VT_I2: return PD(short(n));
    case PD::VT_I4: return PD(int(n));
    // Only the low 16 bits decide, so 0x10000 becomes false.
    case PD::VT_BOOL: return PD(bool(quint16(n) != 0));
    case PD::VT_I1: return PD(char(n));
    case PD::VT_UI1: return PD((unsigned char)(n));
    case PD::VT_UI2: return PD((unsigned short)(n));
    case PD::VT_UI4: return PD((unsigned int)(n));
    default: return PD();
    }
}

// The definitions of a data type, as the type-definition functions read them.
class TManagerPropertySource final : public IQuorPropertySource
{
public:
    // The manager is only borrowed and must outlive this adapter.
    explicit TManagerPropertySource(IQuorPropertyManager* manager) : m_manager(manager) {}
    bool HasValue(const QString& name) const override { return m_manager->HasProperty(name, true); }
    bool GetBool(const QString& name) const override
    {
        // An option that is not defined counts as true here, and as 1 in GetInt, not as false or
        // 0.
        return HasValue(name) ? m_manager->GetPropBool(name, false) : true;
    }
    qint32 GetInt(const QString& name) const override
    {
        return HasValue(name) ? m_manager->GetPropInt32(name, false) : 1;
    }
    QString GetText(const QString& name) const override
    {
        return m_manager->GetPropertyText(name, nullptr, QString());
    }
    bool SetSubItemText(const QString& name, const QString& text) const override
    {
        // Writes only to a property that already exists; a negative result code means failure.
        return HasValue(name) && m_manager->SetPropertyValue(name, TQuorPropertyData(text)) >= 0;
    }

private:
    IQuorPropertyManager* m_manager;
};

} // namespace

TQuorPropertyData MakeZeroPropertyData(quint16 type)
{
    // The reals are handled here because numberOfType has no case for them and would return an
    // empty value.
    if (type == PD::VT_R4)
        return PD(0.0f);
    if (type == PD::VT_R8)
        return PD(0.0);
    return numberOfType(type, 0);
}

// HasLimits stays 0, so Minimum and Maximum carry no meaning for this description.
ttyp::ttyp(quint16 type) : Default(MakeZeroPropertyData(type)), Type(type) {}

ttyp::ttyp(quint16 type, quint32 def, quint32 min, quint32 max)
    : Default((unsigned int)def), Minimum(min), Maximum(max), Type(type), HasLimits(1)
{
}

ttyp::ttyp(quint16 type, qint32 def, qint32 min, qint32 max)
    : Default(int(def)), Minimum(quint32(min)), Maximum(quint32(max)), Type(type), HasLimits(1)
{
}

ttyp::ttyp(quint16 type, quint16 def, quint16 min, quint16 max)
    : Default((unsigned short)def), Minimum(min), Maximum(max), Type(type), HasLimits(1)
{
}

// The limits are sign-extended to 32 bits: a minimum of -100 is kept as 0xFFFFFF9C and has to be
// read back as signed.
ttyp::ttyp(quint16 type, qint16 def, qint16 min, qint16 max)
    : Default(short(def)), Minimum(quint32(qint32(min))), Maximum(quint32(qint32(max))), Type(type),
      HasLimits(1)
{
}

ttyp::ttyp(quint16 type, quint8 def, quint8 min, quint8 max)
    : Default((unsigned char)def), Minimum(min), Maximum(max), Type(type), HasLimits(1)
{
}

ttyp::ttyp(quint16 type, qint8 def, qint8 min, qint8 max)
    : Default(char(def)), Minimum(quint32(qint32(min))), Maximum(quint32(qint32(max))), Type(type),
      HasLimits(1)
{
}

ttyp::ttyp(quint16 type, double def) : Default(def), Type(type) {}

ttyp::ttyp(const TQuorClassID* classID, const TQuorVarParam& params) : Type(PD::VT_USERDEFINED)
{
    OwnClassInfo(std::make_shared<TQuorClassInfo>(classID, params));
}

ttyp::ttyp(const QString& dataTypeName, IBlockObject* owner, IQuorPropertyManager* definitions)
{
    // With a null definition Resolve returns at once and the type stays VT_EMPTY.
    Resolve(GetQuorClassBroker()->GetDataTypeDef(dataTypeName), owner, definitions, TQuorVarParam());
}

ttyp::ttyp(TBaseQuorDataTypeDef* definition, IBlockObject* owner, IQuorPropertyManager* definitions)
{
    Resolve(definition, owner, definitions, TQuorVarParam());
}

ttyp::ttyp(const QString& dataTypeName, IBlockObject* owner, const TQuorVarParam& params)
{
    // Without definitions an integral type gets the default 0; params matter only for object
    // types.
    Resolve(GetQuorClassBroker()->GetDataTypeDef(dataTypeName), owner, nullptr, params);
}

ttyp::ttyp(const ttyp& other)
    : Default(other.Default), Minimum(other.Minimum), Maximum(other.Maximum),
      Converter(other.Converter), Type(other.Type), HasLimits(other.HasLimits)
{
    // Flags are not in the initializer list because they depend on how the class info is taken
    // over, which is settled here.
    CopyClassInfoFrom(other);
}

ttyp::ttyp(ttyp&& other) noexcept
    : Default(other.Default), Minimum(other.Minimum), Maximum(other.Maximum),
      Converter(other.Converter), Type(other.Type), HasLimits(other.HasLimits)
{
    // The record is handed over only if the source owns it and it is not marked shared. Otherwise
    // the move falls back to the copy below and leaves the source intact.
    if (other.IsObjectType() && other.ClassInfo && (other.Flags & ttOwnsClassInfo) &&
        !other.ClassInfo->HasFlags(TQuorClassInfo::cifShared)) {
        // What a copy would hold: the same class ID and parameters, no flags.
        other.ClassInfo = nullptr;
        // The source loses its raw pointer and flags along with the record, so it cannot refer to
        // one it no longer holds.
        other.Flags = 0;
        OwnClassInfo(std::move(other.m_ownedClassInfo));
        // Passing the record's current flags with false clears exactly those that are set.
        ClassInfo->SetFlags(ClassInfo->GetFlags(), false);
        return;
    }
    CopyClassInfoFrom(other);
}

void ttyp::Assign(const ttyp& other)
{
    // Assigning to itself would drop the record below before it could be copied.
    if (&other == this)
        return;
    Default = other.Default;
    Type = other.Type;
    HasLimits = other.HasLimits;
    Minimum = other.Minimum;
    Maximum = other.Maximum;
    Converter = other.Converter;
    DropClassInfo();
    CopyClassInfoFrom(other);
}

void ttyp::CopyClassInfoFrom(const ttyp& other)
{
    // Number types and object types without a record end here with no class info and no flags.
    ClassInfo = nullptr;
    Flags = 0;
    if (!other.IsObjectType() || !other.ClassInfo)
        return;
    // A record without flags is what a copy of it would be (a copy has none).
    if (other.m_ownedClassInfo.get() == other.ClassInfo && other.ClassInfo->GetFlags() == 0)
        OwnClassInfo(other.m_ownedClassInfo);
    else
        OwnClassInfo(std::make_shared<TQuorClassInfo>(*other.ClassInfo));
}

// Turning it on only sets the descriptor's flag; a record already marked shared stays marked. A
// new object type starts out private, so the first call with false returns true.
bool ttyp::SetPrivateClassInfo(bool on)
{
    const bool was = Flags & ttPrivateClassInfo;
    if (was == on)
        return false;
    if (on)
        Flags |= ttPrivateClassInfo;
    else
        Flags &= ~ttPrivateClassInfo;
    if (!on && IsObjectType() && ClassInfo && !ClassInfo->HasFlags(TQuorClassInfo::cifShared)) {
        // The copies holding the same record keep it unmarked.
        if (m_ownedClassInfo.get() == ClassInfo && m_ownedClassInfo.use_count() > 1) {
            // The mark lives in the record itself, so it must go on a separate copy before
            // SetFlags, or every descriptor holding the old record would become shared too.
            // ClassInfo is then pointed at the new record.
            m_ownedClassInfo = std::make_shared<TQuorClassInfo>(*ClassInfo);
            ClassInfo = m_ownedClassInfo.get();
        }
        ClassInfo->SetFlags(TQuorClassInfo::cifShared, true);
        internal::TraceBuilt(0x2005, [&] {
            return QStringLiteral("PropDesc/ttype -> set shared ClsInfo: %1 ").arg(ClassIDText(ClassInfo->GetClassID()));
        });
    }
    return true;
}

bool ttyp::CheckClassRegistered() const
{
    if (!IsObjectType())
        return true;
    // An object type without a class info counts as not registered, while number types always
    // pass.
    return ClassInfo && GetQuorClassBroker()->IsRegistered(ClassInfo->GetClassID());
}

bool ttyp::FollowsFromValueText(TBaseQuorDataTypeDef* definition, IQuorPropertyManager* definitions)
{
    // Only object definitions made by the variable string definer qualify; a missing definition or
    // missing definitions give false.
    if (!definitions || !definition || definition->GetTypeCode() != PD::VT_USERDEFINED ||
        !TQuorVarStringDef::IsDefinerOf(definition))
        return false;
    return TQuorVarStringDef::ReadsValueOnly(TManagerPropertySource(definitions));
}

void ttyp::Resolve(TBaseQuorDataTypeDef* definition, IBlockObject* owner,
                   IQuorPropertyManager* definitions, const TQuorVarParam& params)
{
    if (!definition)
        return;
    const quint16 code = quint16(definition->GetTypeCode());
    if (PD::IsIntegralType(code)) {
        // Limits and converter come from the native definition, so without one the description is
        // left unchanged.
        auto* native = CachedCast<TQuorNativeTypeDef>(definition);
        if (!native)
            return;
        quint32 def = 0;
        TQuorPropertyData value;
        if (definitions && definitions->GetPropertyValue(QStringLiteral("Value"), value)) {
            // A text (an object's or a plain one) is an expression; reading a
            // plain text as a number would give the bits of its buffer address.
            if (value.GetType() == PD::VT_USERDEFINED || value.GetType() == PD::VT_LPWSTR) {
                QString text = value.AsText();
                // An empty text is evaluated as "0", so it gives 0 and not the evaluator's failure
                // value.
                if (text.isEmpty())
                    text = QStringLiteral("0");
                qint32 evaluated = 0;
                // The owner goes along as the context in which the expression is evaluated.
                if (internal::EvaluateIntExpression(text, evaluated, CachedCast<IQuorClass>(owner)))
                    def = quint32(evaluated);
                else if (IQuorExpressionEvaluator::Installed())
                    def = 0x7FFFFFFFu; // the evaluator's answer for a text that is no number
                else
                    // Without an evaluator all bits set would pass for a real default.
                    internal::Trace(bmWarning, QStringLiteral("PropDesc/ttype -> default '%1' is an expression and "
                                                              "no expression evaluator is installed: default 0")
                                                   .arg(text));
            } else if (value.GetType() != PD::VT_EMPTY) {
                def = quint32((unsigned int)value);
            }
        }
        Type = code;
        HasLimits = 1;
        Minimum = quint32(native->GetMinimum());
        Maximum = quint32(native->GetMaximum());
        Converter = native->GetConverter();
        // The default is narrowed to the type and not clamped to the limits: 300 becomes 44 as
        // VT_UI1, and the failure value 0x7FFFFFFF becomes -1 as VT_I2.
        Default = numberOfType(code, def);
        return;
    }
    if (code == PD::VT_USERDEFINED) {
        // The record must exist before DefineClassInfo, which receives it through ClassInfo. Type
        // is set only when that call succeeds; until then IsObjectType is false and copies take no
        // class info along.
        OwnClassInfo(std::make_shared<TQuorClassInfo>(definition->GetClassID(), params));
        // May wrap a null manager, which is harmless because the source is passed on only when
        // definitions exist.
        TManagerPropertySource source(definitions);
        // The integer argument carries the owning object: the definers of
        // reference values find the owner's project and providers through it.
        if (GetQuorClassBroker()->DefineClassInfo(definition, reinterpret_cast<quintptr>(owner),
                                                  definitions ? &source : nullptr, ClassInfo))
            Type = PD::VT_USERDEFINED;
    }
}

ttyp_u::ttyp_u(const TQuorClassID* classID, const TQuorVarParam& params) : ttyp(classID, params)
{
    // Added with an OR after the base constructor, because OwnClassInfo assigns Flags as a whole
    // and would erase a bit set earlier.
    Flags |= ttKeepClassInfo;
}

ttyp_u::~ttyp_u() = default;

} // namespace Bo_ns
