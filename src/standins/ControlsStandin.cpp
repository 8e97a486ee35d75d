/*
 * Registers the value types that action parameters may have, together with the list object class,
 * and takes them back again. Each value type gets a description built by Describe and is tied to
 * one or more C++ types by Register. ParamTypes holds the shared state: the descriptions, which
 * are kept even after unregistering, and the list of types to undo. That list also tells whether
 * registration has already been done.
 */
#include "ControlsStandin.h"

#include "TEcListObject.h"
#include "TQuorEditCtrlDragObject.h"

#include "BVarString2.h"
#include "IUID.h"
#include "PropertyDescShared.h"
#include "QuorClass.h"
#include "QuorClassBroker.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorVarParam.h"
#include "UID.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include <memory>
#include <typeindex>
#include <vector>

using namespace Bo_ns;

namespace {
using PD = TQuorPropertyData;

// The descriptions of the action parameters' value types, owned here for the process's life.
struct TParamTypes
{
    // Held by pointer so that a description keeps its address when the vector grows.
    std::vector<std::unique_ptr<TQuorPropertyInfoTypesEx>> Descriptions;
    // Only the types whose registration here succeeded.
    std::vector<std::type_index> Types;
};

TParamTypes& ParamTypes()
{
    static TParamTypes types;
    return types;
}

TQuorPropertyInfoTypesEx* Describe(const QString& name, ttyp* type, tstor* storage = tstorLocal())
{
    // The raw pointer is taken before ownership moves into the list, since the unique_ptr is null
    // afterwards.
    auto description =
        std::make_unique<TQuorPropertyInfoTypesEx>(name, type, storage, taccDirect(), tpresDefault());
    TQuorPropertyInfoTypesEx* result = description.get();
    ParamTypes().Descriptions.push_back(std::move(description));
    return result;
}

void Register(TQuorPropertyInfoTypesEx* description, std::type_index type)
{
    // A refused type is not noted, so UnregisterControlTypes will not remove a registration that
    // was not made here.
    if (RegisterParamDesc(description, type))
        ParamTypes().Types.push_back(type);
}

void RegisterParamTypes()
{
    // A second call without an unregister in between adds nothing.
    if (!ParamTypes().Types.empty())
        return;
    // These types are static because the descriptions given their addresses outlive this call.
    static ttyp objectType(PD::VT_USERDEFINED);
    static ttyp_u stringType(&TBVarString2::ClassID,
                             TQuorVarParam(PD(QStringLiteral("EmptyActionString32767")),
                                           PD((unsigned int)32767), PD((unsigned int)vsoBigSize)));
    static ttyp_u uidType(&TUID::ClassID, TQuorVarParam(PD(QStringLiteral("UIDParam"))));
    // An object parameter refers to the object given: its description is bound to it when set.
    static tstor objectStorage(static_cast<IQuorClass*>(nullptr));
    // One description serves both the const and the non-const pointer type, as the text
    // description below serves three string types.
    TQuorPropertyInfoTypesEx* object = Describe(QStringLiteral("QuorClassPtr"), &objectType, &objectStorage);
    Register(object, typeid(IQuorClass*));
    Register(object, typeid(const IQuorClass*));
    Register(Describe(QStringLiteral("Byte"), ttypUInt8()), typeid(unsigned char));
    Register(Describe(QStringLiteral("Bool"), ttypBool()), typeid(bool));
    Register(Describe(QStringLiteral("Char"), ttypInt8()), typeid(char));
    Register(Describe(QStringLiteral("Word"), ttypUInt16()), typeid(unsigned short));
    Register(Describe(QStringLiteral("Short"), ttypInt16()), typeid(short));
    Register(Describe(QStringLiteral("UInt"), ttypUInt32()), typeid(unsigned int));
    Register(Describe(QStringLiteral("Int"), ttypInt32()), typeid(int));
    Register(Describe(QStringLiteral("Float"), ttypFloat()), typeid(float));
    Register(Describe(QStringLiteral("Double"), ttypDouble()), typeid(double));
    TQuorPropertyInfoTypesEx* text = Describe(QStringLiteral("String"), &stringType);
    Register(text, typeid(QString));
    Register(text, typeid(const char16_t*));
    Register(text, typeid(char16_t*));
    Register(Describe(QStringLiteral("UID"), &uidType), typeid(IUID*));
}
} // namespace

void RegisterControlTypes()
{
    RegisterParamTypes();
    if (TQuorClassBroker* broker = GetQuorClassBroker())
        broker->RegisterClass(&Quor_ctrls::TEcListObject::ClassID, &Quor_ctrls::TEcListObject::Create,
                              "Quor_ctrls::TEcListObject");
}

void UnregisterControlTypes()
{
    for (const std::type_index& type : ParamTypes().Types)
        UnregisterParamDesc(type);
    // Emptying the list lets a later RegisterControlTypes register the types again, with new
    // descriptions beside the old ones.
    ParamTypes().Types.clear();
    if (TQuorClassBroker* broker = GetQuorClassBroker())
        broker->UnregisterClass(&Quor_ctrls::TEcListObject::ClassID);
}
