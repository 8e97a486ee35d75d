/*
 * Builds one table that maps native C++ types to parameter descriptions, then offers each entry to
 * the parameter registry and the list-entry class to the class broker. All state sits in one
 * function-local object, which also records what the registries accepted, so that the
 * unregistration takes back just that. The table outlives an unregistration: a later registration
 * makes a new shared string, finds the entries in place and only points the two object-pointer
 * entries at the new string.
 */
#include "ControlTypes.h"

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

#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

using namespace Bo_ns;

namespace {
using PD = TQuorPropertyData;

// Sorts by the address of the type_info, so walking the table follows addresses and not the order
// of the Insert calls.
struct TTypeOrder
{
    bool operator()(const std::type_info* a, const std::type_info* b) const { return a < b; }
};

// Built once, kept until the program ends: the parameter registry keeps pointers into it.
struct TControlTypes
{
    // Map nodes stay where they are when others are inserted, so a pointer to a description
    // remains valid. A container that moves its elements would break the registry's pointers.
    std::map<const std::type_info*, TQuorPropertyInfoTypesEx, TTypeOrder> Table;
    // The string value the object-pointer entries store through until a parameter binds its object.
    std::unique_ptr<TBVarString2> SharedString;
    // What this registration added to the parameter registry, taken back by the unregistration.
    std::vector<const std::type_info*> Registered;
    // Keeps a repeated registration from handing the class to the broker twice.
    bool ClassRegistered = false;
};

TControlTypes& ControlTypes()
{
    // Constructed at the first call; every later call gets the same object.
    static TControlTypes types;
    return types;
}

void Insert(const std::type_info& type, TQuorPropertyInfoTypesEx&& description)
{
    // The address may serve as key because type_info objects live until the program ends. If the
    // type is already in the table, the old entry stays and the new description is dropped.
    ControlTypes().Table.try_emplace(&type, std::move(description));
}

TQuorPropertyInfoTypesEx Number(const QString& name, ttyp* type)
{
    return TQuorPropertyInfoTypesEx(name, type, tstorLocal(), taccDirect(), tpresDefault());
}

TQuorPropertyInfoTypesEx ClassPointer(TBVarString2* shared)
{
    // Own copies of type, storage and access; the plain presentation is borrowed.
    return TQuorPropertyInfoTypesEx(QStringLiteral("QuorClassPtr"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                    tstor(static_cast<IQuorClass*>(shared)), tacc(tacc::taDirect, tacc::taDirect),
                                    tpresDefault());
}

TQuorPropertyInfoTypesEx Text()
{
    return TQuorPropertyInfoTypesEx(QStringLiteral("String"),
                                    ttyp(&TBVarString2::ClassID,
                                         TQuorVarParam(PD(QStringLiteral("EmptyActionString32767")),
                                                       PD((unsigned int)32767), PD((unsigned int)vsoBigSize))),
                                    tstorLocal(), taccDirect(), tpresDefault());
}

TQuorPropertyInfoTypesEx Uid()
{
    // The casts choose the parameter's type: the first 0 goes in as unsigned, the second as
    // signed.
    return TQuorPropertyInfoTypesEx(QStringLiteral("UID"),
                                    ttyp(&TUID::ClassID, TQuorVarParam(PD((unsigned int)0), PD(int(0)),
                                                                       PD(QStringLiteral("UIDParam")))),
                                    tstorLocal(), taccDirect(), tpresDefault());
}

// The object-pointer entries point their storage at the current shared string (none after the
// unregistration), so no entry keeps a freed object.
void PointClassPointersAt(TBVarString2* shared)
{
    for (const std::type_info* type : {&typeid(IQuorClass*), &typeid(const IQuorClass*)}) {
        auto it = ControlTypes().Table.find(type);
        // An entry can be absent or have no storage of its own; both are passed over.
        if (it != ControlTypes().Table.end() && it->second.Storage)
            it->second.Storage->Object = shared;
    }
}

void BuildTable()
{
    TControlTypes& types = ControlTypes();
    // Empty at the first registration and again after an unregistration, which resets it;
    // otherwise the existing string is kept.
    if (!types.SharedString)
        types.SharedString = std::make_unique<TBVarString2>(nullptr);
    TBVarString2* shared = types.SharedString.get();
    Insert(typeid(IQuorClass*), ClassPointer(shared));
    Insert(typeid(const IQuorClass*), ClassPointer(shared));
    Insert(typeid(unsigned char), Number(QStringLiteral("Byte"), ttypUInt8()));
    Insert(typeid(bool), Number(QStringLiteral("Bool"), ttypBool()));
    // Plain char is a type of its own in C++, distinct from unsigned char, and is described as a
    // signed 8-bit number.
    Insert(typeid(char), Number(QStringLiteral("Char"), ttypInt8()));
    Insert(typeid(unsigned short), Number(QStringLiteral("Word"), ttypUInt16()));
    Insert(typeid(short), Number(QStringLiteral("Short"), ttypInt16()));
    Insert(typeid(unsigned int), Number(QStringLiteral("UInt"), ttypUInt32()));
    Insert(typeid(int), Number(QStringLiteral("Int"), ttypInt32()));
    Insert(typeid(float), Number(QStringLiteral("Float"), ttypFloat()));
    Insert(typeid(double), Number(QStringLiteral("Double"), ttypDouble()));
    // The three string types get equal descriptions, but each entry owns its own copy.
    Insert(typeid(QString), Text());
    Insert(typeid(const char16_t*), Text());
    Insert(typeid(char16_t*), Text());
    Insert(typeid(IUID*), Uid());
    // Needed when registering again: Insert then left the old entries alone, and their storage
    // still points at null from the unregistration.
    PointClassPointersAt(shared);
}
} // namespace

void RegisterControlTypes()
{
    TControlTypes& types = ControlTypes();
    // Without a broker the flag stays false, so a later call tries the class again.
    if (TQuorClassBroker* broker = GetQuorClassBroker(); broker && !types.ClassRegistered) {
        broker->RegisterClass(&Quor_ctrls::TEcListObject::ClassID, &Quor_ctrls::TEcListObject::Create,
                              "Quor_ctrls::TEcListObject");
        types.ClassRegistered = true;
    }
    BuildTable();
    // A type the registry knows already keeps its earlier description.
    for (auto& [type, description] : types.Table)
        if (RegisterParamDesc(&description, *type))
            types.Registered.push_back(type);
}

void UnregisterControlTypes()
{
    TControlTypes& types = ControlTypes();
    // Must come before the reset below, or the entries, which stay in the table, would point at a
    // freed string.
    PointClassPointersAt(nullptr);
    types.SharedString.reset();
    // Walks the recorded types and not the table, so a description that someone else registered
    // first is left in the registry.
    for (const std::type_info* type : types.Registered)
        UnregisterParamDesc(*type);
    types.Registered.clear();
    if (TQuorClassBroker* broker = GetQuorClassBroker(); broker && types.ClassRegistered)
        broker->UnregisterClass(&Quor_ctrls::TEcListObject::ClassID);
    types.ClassRegistered = false;
}
