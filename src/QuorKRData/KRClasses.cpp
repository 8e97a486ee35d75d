#include "KRClasses.h"

#include "ClassParamDefiners.h"
#include "ConsoleStandin.h"
#include "DevicesStandin.h"
#include "GlobalDataStandin.h"
#include "IDSchemes.h"
#include "KRDataHWInfo.h"
#include "KRFileManager.h"
#include "KRObjRedir.h"
#include "KRObjectVec.h"
#include "KRProject.h"
#include "KRXMLObject.h"
#include "LocationName.h"
#include "ObjectFilters.h"

#include "BVarString2.h"
#include "BlockObject.h"
#include "CharFilter.h"
#include "ItemID.h"
#include "ItemIDBits.h"
#include "Password.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"
#include "ttyp.h"

#include <type_traits>
#include <vector>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The class ID a class carries, whether it is kept as a static member or
// handed out by a static function.
template <class T> const TQuorClassID* ClassIDOf()
{
    if constexpr (std::is_invocable_v<decltype(&T::ClassID)>)
        return T::ClassID();
    else
        return &T::ClassID;
}

// A project data class: made with its parent (as the parent's block object;
// anything else gives no parent) and the constructor constants, then stamped
// with the class ID it is registered under, so that a derived class never
// reports the ID of its base.
template <class T, auto... Constants> IQuorClass* CreateProjectClass(IBlockObject* parent, TQuorClassInfo*&)
{
    auto* block = dynamic_cast<TBlockObject*>(parent);
    T* object = new T(block ? static_cast<IBlockObject*>(block) : nullptr, Constants...);
    object->GetClassInfo()->SetClassID(ClassIDOf<T>());
    return object;
}

// A parameterised value or container: its class-info constructor reads the
// parameters (and the class ID) from the class info.
template <class T> IQuorClass* CreateFromClassInfo(IBlockObject* parent, TQuorClassInfo*& info)
{
    return new T(parent, info);
}

struct TKRClass
{
    TKRClassEntry Entry;
    TQuorCreateFunc Create;
    TQuorTypeDefFunc TypeDef;
};

template <class T> constexpr TKRClass Row(const char* name, TQuorCreateFunc create, TQuorTypeDefFunc typeDef = nullptr)
{
    return TKRClass{{&ClassIDOf<T>, name}, create, typeDef};
}

// In registration order. The classes of the subsystems not built yet join
// this table when they are built.
const TKRClass Classes[] = {
    Row<TKRProject>("Krd_ns::TKRProject", &CreateProjectClass<TKRProject, 2u, nullptr>),
    Row<TKRDataHWInfo>("Krd_ns::TKRDataHWInfo", &CreateProjectClass<TKRDataHWInfo, 0u>),
    Row<TBaseDevice>("Krd_ns::TBaseDevice", &CreateProjectClass<TBaseDevice>),
    Row<TNetDevice>("Krd_ns::TNetDevice", &CreateProjectClass<TNetDevice>),
    Row<TUnsupportedDevice>("Krd_ns::TUnsupportedDevice", &CreateProjectClass<TUnsupportedDevice>),
    Row<TCloneDevice>("Krd_ns::TCloneDevice", &CreateProjectClass<TCloneDevice>),
    Row<TThirdPartyDevice>("Krd_ns::TThirdPartyDevice", &CreateProjectClass<TThirdPartyDevice>),
    Row<THistoryItem>("Krd_ns::THistoryItem", &CreateProjectClass<THistoryItem>),
    Row<TKRObjectVec>("Krd_ns::TKRObjectVec", &CreateFromClassInfo<TKRObjectVec>),
    Row<TKRObjRedir>("Krd_ns::TKRObjRedir", &CreateFromClassInfo<TKRObjRedir>),
    Row<TItemID>("Krd_ns::TItemID", &TItemID::Create, &DefineItemReference),
    Row<TItemIDBits>("Krd_ns::TItemIDBits", &TItemIDBits::Create, &DefineItemReference),
    Row<TKRXMLObject>("Krd_ns::TKRXMLObject", &CreateFromClassInfo<TKRXMLObject>, &DefineIndexedValue),
    Row<TLocationName>("Krd_ns::TLocationName", &CreateProjectClass<TLocationName>),
    Row<TKRFileManager>("Krd_ns::TKRFileManager", &CreateProjectClass<TKRFileManager, 0u>),
};

bool& Registered()
{
    static bool registered = false;
    return registered;
}

TQuorVarParam StringParams(const QString& text, quint32 maxLength, quint32 options, const ICharFilter* filter)
{
    return TQuorVarParam(TQuorPropertyData(text), TQuorPropertyData(maxLength), TQuorPropertyData(options),
                         TQuorPropertyData(const_cast<void*>(static_cast<const void*>(filter))));
}

// The four descriptors, made together in their order and destroyed in the reverse one.
struct TSharedTypes
{
    ttyp_u Label{&TBVarString2::ClassID,
                 StringParams(QString(), 16, vsoNotifyOnChange | vsoIsObjectLabel, CharsFWCompliant)};
    ttyp_u ShortText{&TBVarString2::ClassID, StringParams(QString(), 16, 0, CharsFWCompliant)};
    ttyp_u DeviceName{&TBVarString2::ClassID,
                      StringParams(QStringLiteral("Device"), 16, vsoNotifyOnChange | vsoFixedSize | vsoIsObjectLabel,
                                   CharsHostName)};
    ttyp_u Password{&TPassword::ClassID, TQuorVarParam()};
};

const TSharedTypes& SharedTypes()
{
    static const TSharedTypes types;
    return types;
}

} // namespace

std::vector<TKRClassEntry> GetKRClassEntries()
{
    std::vector<TKRClassEntry> entries;
    for (const TKRClass& c : Classes)
        entries.push_back(c.Entry);
    return entries;
}

const ttyp_u& GetLabelTextType()
{
    return SharedTypes().Label;
}

const ttyp_u& GetShortTextType()
{
    return SharedTypes().ShortText;
}

const ttyp_u& GetDeviceNameType()
{
    return SharedTypes().DeviceName;
}

const ttyp_u& GetPasswordType()
{
    return SharedTypes().Password;
}

void RegisterKRClasses()
{
    if (Registered())
        return;
    Registered() = true;
    if (!GetQuorClassBroker())
        internal::DebugOutput(QStringLiteral("Class Broker not initialized!"));
    // The value types first: the classes' property descriptions name them.
    RegisterIDSchemes();
    for (const TKRClass& c : Classes)
        GetQuorClassBroker()->RegisterClass(c.Entry.ClassID(), c.Create, c.Entry.Name, c.TypeDef);
}

void UnregisterKRClasses()
{
    if (!Registered())
        return;
    Registered() = false;
    TKRObject::GetTaggableClasses().clear();
    TQuorClassBroker* broker = GetQuorClassBroker();
    for (const TKRClass& c : Classes)
        broker->UnregisterClass(c.Entry.ClassID());
    ClearObjectFilterCaches();
}

} // namespace Krd_ns
