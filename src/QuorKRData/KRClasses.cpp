/*
 * Ties the project data classes to the class broker through one constant table, whose rows give a
 * class's ID getter, its name, its creation function and, for reference values, a type-definition
 * function. Registration walks the table and then fills a set of shared default references;
 * unregistration empties that set first and walks the same table again. The broker later calls the
 * creation functions whenever an object is wanted by class ID, which is also how cloning works.
 * The lists of entries and of taggable IDs are read from the table alone and so do not depend on
 * registration. The shared text and password descriptors live apart from this cycle, from first
 * use to process end.
 */
#include "KRClasses.h"
#include "CachedCast.h"
#include "DSPFunctionsInfo.h"

#include "AES67StreamConfig.h"

#include "AudioID.h"
#include "AudioIDProvider.h"
#include "BUnitItemIdent.h"
#include "ClassParamDefiners.h"
#include "ColorCode.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "ColorRef.h"
#include "Audio.h"
#include "CombinedLogic.h"
#include "VirtualMixer.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "Selector.h"
#include "SumBus.h"
#include "MixerSnapshot.h"
#include "MixerSnapshotChannel.h"
#include "CleanFeedBus.h"
#include "ControlLink.h"
#include "ControlLinkCondition.h"
#include "ConsoleNet.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRIDProvider.h"
#include "OutputRouting.h"
#include "PGMRoutingRule.h"
#include "DeviceUser.h"
#include "DeviceLink.h"
#include "BaseDevice.h"
#include "CloneDevice.h"
#include "NetDevice.h"
#include "UnsupportedDevice.h"
#include "Display.h"
#include "DisplayLine.h"
#include "Downmix.h"
#include "DSP.h"
#include "ExtPotInfo.h"
#include "DSPFrame.h"
#include "DSPProcessBlock.h"
#include "DSPPlugin.h"
#include "DSPPluginID.h"
#include "DSPPluginIDs.h"
#include "Fader.h"
#include "FaderCh.h"
#include "FaderEncoder.h"
#include "FixedProc.h"
#include "FontInfo.h"
#include "InputPool.h"
#include "IFaderCh.h"
#include "IFixedProc.h"
#include "AuthGroup.h"
#include "AutomixGroup.h"
#include "Category.h"
#include "GlobalData.h"
#include "GlobalLabel.h"
#include "GlobalLogic.h"
#include "GlobalPot.h"
#include "GlobalResource.h"
#include "SnapshotPosition.h"
#include "SnapshotType.h"
#include "Subscriber.h"
#include "IDSchemes.h"
#include "IOChannel.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "IOConfig.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "IOUnitPortConnect.h"
#include "IOUnitRouting.h"
#include "IOUnitRoutingAddr.h"
#include "InputLogic.h"
#include "OutputLogic.h"
#include "KRDataHWInfo.h"
#include "KRFileManager.h"
#include "KRFileRessourceInfo.h"
#include "KRFileRessourceStream.h"
#include "KRFileSet.h"
#include "KRHistory.h"
#include "KRObjRedir.h"
#include "KRObjectVec.h"
#include "KRProject.h"
#include "KRXMLObject.h"
#include "Key.h"
#include "KeyCarrier.h"
#include "TFTControl.h"
#include "TFTScheme.h"
#include "TFTView.h"
#include "Layer.h"
#include "ClockLogic.h"
#include "KRLogicMonitorSet.h"
#include "LevelDetect.h"
#include "LogicDelay.h"
#include "MixerTimer.h"
#include "MuteLogic.h"
#include "SelectorLogic.h"
#include "SnapshotLogic.h"
#include "VirtualKeysCarrier.h"
#include "PotID.h"
#include "LUAScriptTrigger.h"
#include "Script.h"
#include "ScriptLUA.h"
#include "LogicFct.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "SOFInputs.h"
#include "SOFSource.h"
#include "SOFSources.h"
#include "SuperOutputFct.h"
#include "LocationName.h"
#include "ObjectFilters.h"
#include "Pot.h"
#include "PotControl.h"
#include "Logic.h"
#include "LogicProviderID.h"
#include "PotProviderID.h"
#include "SoftPot.h"
#include "StreamNameID.h"
#include "SwitchInsert.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"
#include "ThirdPartyDevice.h"
#include "ThirdPartyUnit.h"
#include "WebConfig.h"
#include "WebUnitConfig.h"

#include "BVarString2.h"
#include "BlockObject.h"
#include "CharFilter.h"
#include "ItemID.h"
#include "ItemIDBits.h"
#include "Password.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"
#include "ttyp.h"

#include <QByteArray>

#include <memory>
#include <type_traits>
#include <vector>

namespace Krd_ns {

using namespace Bo_ns;
using Quordspinfo_ns::TDSPPlugin;
using Quordspinfo_ns::TDSPPluginID;
using Quordspinfo_ns::TDSPPluginIDs;

namespace {

// The class ID a class carries, whether it is kept as a static member or
// handed out by a static function.
template <class T> const TQuorClassID* ClassIDOf()
{
    // The address of a static function can be called without arguments, that of a static data
    // member cannot, so this test picks the right form at compile time. A class without a ClassID
    // of its own would silently yield the one inherited from its base, so each registered class
    // has to declare one.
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
    // The class info argument is left unnamed because these classes bring their own; only the
    // parent and the constants reach the constructor.
    auto* block = CachedCast<TBlockObject>(parent);
    // The constants follow the parent in the order of the table row:
    // CreateProjectClass<TKRProject, 2u, nullptr> ends up as new TKRProject(parent, 2u, nullptr),
    // while a row without constants calls the constructor with the parent alone. Changing a
    // constructor's parameters therefore means changing its row as well.
    T* object = new T(block ? static_cast<IBlockObject*>(block) : nullptr, Constants...);
    // This has to follow construction, so that it replaces any ID the constructors of the class or
    // its bases have set. It relies on the finished object having a class info.
    object->GetClassInfo()->SetClassID(ClassIDOf<T>());
    return object;
}

// A parameterised value or container: its class-info constructor reads the
// parameters (and the class ID) from the class info.
template <class T> IQuorClass* CreateFromClassInfo(IBlockObject* parent, TQuorClassInfo*& info)
{
    // No ID is stamped here, unlike in CreateProjectClass. The class info is handed on by
    // reference, exactly as the broker supplied it.
    return new T(parent, info);
}

// One table row: the part that is handed out through GetKRClassEntries, and the two functions that
// only the broker gets.
struct TKRClass
{
    // Holds a function that returns the ID instead of the ID's address, because some classes hand
    // out their ID through a function. The ID is thus first read when the table is used, not when
    // it is set up.
    TKRClassEntry Entry;
    TQuorCreateFunc Create;
    // Null for classes that need no type definition; the reference values and indexed values set
    // it.
    TQuorTypeDefFunc TypeDef;
};

// The template argument decides only the class ID. The name and the creation function are given
// separately and nothing compares them, so all three must be kept on the same class when a row is
// added or copied. The name must carry the "Krd_ns::" prefix, since GetTaggableClassIDs searches
// for it in that form.
template <class T> constexpr TKRClass Row(const char* name, TQuorCreateFunc create, TQuorTypeDefFunc typeDef = nullptr)
{
    return TKRClass{{&ClassIDOf<T>, name}, create, typeDef};
}

// In registration order.
const TKRClass Classes[] = {
    Row<TKRProject>("Krd_ns::TKRProject", &CreateProjectClass<TKRProject, 2u, nullptr>),
    Row<TAudioID>("Krd_ns::TAudioID", &CreateFromClassInfo<TAudioID>, &DefineAudioReference),
    Row<TLogicID>("Krd_ns::TLogicID", &CreateFromClassInfo<TLogicID>, &DefineLogicReference),
    Row<TPotID>("Krd_ns::TPotID", &CreateFromClassInfo<TPotID>, &DefinePotReference),
    Row<TLogicProviderID>("Krd_ns::TLogicProviderID", &CreateFromClassInfo<TLogicProviderID>, &DefineLogicProviderReference),
    Row<TPotProviderID>("Krd_ns::TPotProviderID", &CreateFromClassInfo<TPotProviderID>, &DefinePotProviderReference),
    Row<TLogic>("Krd_ns::TLogic", &TLogic::Create),
    Row<TAudio>("Krd_ns::TAudio", &CreateProjectClass<TAudio>),
    Row<TTFTScheme>("Krd_ns::TTFTScheme", &CreateProjectClass<TTFTScheme, 0u>),
    Row<TDSPFrame>("Krd_ns::TDSPFrame", &CreateProjectClass<TDSPFrame>),
    Row<TKRDataHWInfo>("Krd_ns::TKRDataHWInfo", &CreateProjectClass<TKRDataHWInfo, 0u>),
    Row<TTalkbackSystem>("Krd_ns::TTalkbackSystem", &CreateProjectClass<TTalkbackSystem>),
    Row<TKRIDProvider>("Krd_ns::TKRIDProvider", &CreateProjectClass<TKRIDProvider>),
    Row<TIOUnit>("Krd_ns::TIOUnit", &CreateProjectClass<TIOUnit, 0u>),
    Row<TInputPool>("Krd_ns::TInputPool", &CreateProjectClass<TInputPool>),
    Row<TClockLogic>("Krd_ns::TClockLogic", &CreateProjectClass<TClockLogic>),
    Row<TMuteLogic>("Krd_ns::TMuteLogic", &CreateProjectClass<TMuteLogic>),
    Row<TLogicFct>("Krd_ns::TLogicFct", &CreateProjectClass<TLogicFct>),
    Row<TLevelDetect>("Krd_ns::TLevelDetect", &CreateProjectClass<TLevelDetect>),
    Row<TLogicDelay>("Krd_ns::TLogicDelay", &CreateProjectClass<TLogicDelay>),
    Row<TScript>("Krd_ns::TScript", &CreateProjectClass<TScript>),
    Row<TScriptLUA>("Krd_ns::TScriptLUA", &CreateProjectClass<TScriptLUA>),
    Row<TLUAScriptTrigger>("Krd_ns::TLUAScriptTrigger", &CreateProjectClass<TLUAScriptTrigger>),
    Row<TSelectorLogic>("Krd_ns::TSelectorLogic", &CreateProjectClass<TSelectorLogic>),
    Row<TSelSource>("Krd_ns::TSelSource", &CreateProjectClass<TSelSource>),
    Row<TSelSourceList>("Krd_ns::TSelSourceList", &CreateProjectClass<TSelSourceList>),
    Row<TOFCondition>("Krd_ns::TOFCondition", &CreateProjectClass<TOFCondition>),
    Row<TOutputFct>("Krd_ns::TOutputFct", &CreateProjectClass<TOutputFct>),
    Row<TSwitchInsert>("Krd_ns::TSwitchInsert", &CreateProjectClass<TSwitchInsert>),
    Row<TFixedProc>("Krd_ns::TFixedProc", &CreateProjectClass<TFixedProc>),
    Row<TFixedProcFct>("Krd_ns::TFixedProcFct", &CreateProjectClass<TFixedProcFct>),
    Row<TSelector>("Krd_ns::TSelector", &CreateProjectClass<TSelector>),
    Row<TTFTView>("Krd_ns::TTFTView", &CreateProjectClass<TTFTView>),
    Row<TTFTControl>("Krd_ns::TTFTControl", &CreateProjectClass<TTFTControl>),
    Row<TKey>("Krd_ns::TKey", &CreateProjectClass<TKey>),
    Row<TFaderCh>("Krd_ns::TFaderCh", &CreateProjectClass<TFaderCh>),
    Row<TTalkbackMember>("Krd_ns::TTalkbackMember", &CreateProjectClass<TTalkbackMember>),
    Row<TTalkbackMatrix>("Krd_ns::TTalkbackMatrix", &CreateProjectClass<TTalkbackMatrix>),
    Row<TPot>("Krd_ns::TPot", &CreateProjectClass<TPot>),
    Row<TSoftPot>("Krd_ns::TSoftPot", &CreateProjectClass<TSoftPot>),
    Row<TExtPotInfo>("Krd_ns::TExtPotInfo", &CreateProjectClass<TExtPotInfo>),
    Row<TBaseDevice>("Krd_ns::TBaseDevice", &CreateProjectClass<TBaseDevice>),
    Row<TNetDevice>("Krd_ns::TNetDevice", &CreateProjectClass<TNetDevice>),
    Row<TUnsupportedDevice>("Krd_ns::TUnsupportedDevice", &CreateProjectClass<TUnsupportedDevice>),
    Row<TCloneDevice>("Krd_ns::TCloneDevice", &CreateProjectClass<TCloneDevice>),
    Row<TThirdPartyDevice>("Krd_ns::TThirdPartyDevice", &CreateProjectClass<TThirdPartyDevice>),
    Row<TThirdPartyUnit>("Krd_ns::TThirdPartyUnit", &CreateProjectClass<TThirdPartyUnit>),
    Row<TPGMRoutingRule>("Krd_ns::TPGMRoutingRule", &CreateProjectClass<TPGMRoutingRule>),
    Row<TVirtualMixer>("Krd_ns::TVirtualMixer", &CreateProjectClass<TVirtualMixer>),
    Row<TVirtualKeysCarrier>("Krd_ns::TVirtualKeysCarrier", &CreateProjectClass<TVirtualKeysCarrier>),
    Row<TDeviceUser>("Krd_ns::TDeviceUser", &CreateProjectClass<TDeviceUser>),
    Row<TAuthGroup>("Krd_ns::TAuthGroup", &CreateProjectClass<TAuthGroup>),
    Row<TMixerTimer>("Krd_ns::TMixerTimer", &CreateProjectClass<TMixerTimer>),
    Row<TKRLogicMonitorSet>("Krd_ns::TKRLogicMonitorSet", &CreateProjectClass<TKRLogicMonitorSet>),
    Row<TIOChannel>("Krd_ns::TIOChannel", &CreateProjectClass<TIOChannel>),
    Row<TInputLogic>("Krd_ns::TInputLogic", &CreateProjectClass<TInputLogic>),
    Row<TOutputLogic>("Krd_ns::TOutputLogic", &CreateProjectClass<TOutputLogic>),
    Row<TSumBus>("Krd_ns::TSumBus", &CreateProjectClass<TSumBus>),
    Row<TFader>("Krd_ns::TFader", &CreateProjectClass<TFader>),
    Row<TCleanFeedBus>("Krd_ns::TCleanFeedBus", &CreateProjectClass<TCleanFeedBus>),
    Row<TOutputRouting>("Krd_ns::TOutputRouting", &CreateProjectClass<TOutputRouting>),
    Row<TSuperOutputFct>("Krd_ns::TSuperOutputFct", &CreateProjectClass<TSuperOutputFct>),
    Row<THistoryItem>("Krd_ns::THistoryItem", &CreateProjectClass<THistoryItem>),
    Row<TGlobalLogic>("Krd_ns::TGlobalLogic", &CreateProjectClass<TGlobalLogic>),
    Row<TGlobalLogicBase>("Krd_ns::TGlobalLogicBase", &CreateProjectClass<TGlobalLogicBase>),
    Row<TSnapshotLogic>("Krd_ns::TSnapshotLogic", &CreateProjectClass<TSnapshotLogic>),
    Row<TMixerSnapshotChannel>("Krd_ns::TMixerSnapshotChannel", &CreateProjectClass<TMixerSnapshotChannel>),
    Row<TMixerSnapshot>("Krd_ns::TMixerSnapshot", &CreateProjectClass<TMixerSnapshot>),
    Row<TLayer>("Krd_ns::TLayer", &CreateProjectClass<TLayer>),
    Row<TDisplay>("Krd_ns::TDisplay", &CreateProjectClass<TDisplay>),
    Row<TDisplayLine>("Krd_ns::TDisplayLine", &CreateProjectClass<TDisplayLine>),
    Row<TGlobalResource>("Krd_ns::TGlobalResource", &CreateProjectClass<TGlobalResource>),
    Row<TSubscriber>("Krd_ns::TSubscriber", &CreateProjectClass<TSubscriber>),
    Row<TSnapshotType>("Krd_ns::TSnapshotType", &CreateProjectClass<TSnapshotType>),
    Row<TGlobalPot>("Krd_ns::TGlobalPot", &CreateProjectClass<TGlobalPot>),
    Row<TIOUnitPortConnect>("Krd_ns::TIOUnitPortConnect", &CreateProjectClass<TIOUnitPortConnect>),
    Row<TDSP>("Krd_ns::TDSP", &CreateProjectClass<TDSP>),
    Row<TFaderEncoder>("Krd_ns::TFaderEncoder", &CreateProjectClass<TFaderEncoder>),
    Row<TKeyCarrier>("Krd_ns::TKeyCarrier", &CreateProjectClass<TKeyCarrier>),
    Row<TIOUnitRoutingAddr>("Krd_ns::TIOUnitRoutingAddr", &CreateProjectClass<TIOUnitRoutingAddr>),
    Row<TIOUnitRouting>("Krd_ns::TIOUnitRouting", &CreateProjectClass<TIOUnitRouting>),
    Row<TDSPProcessBlock>("Krd_ns::TDSPProcessBlock", &CreateProjectClass<TDSPProcessBlock>),
    Row<TSnapshotPosition>("Krd_ns::TSnapshotPosition", &CreateProjectClass<TSnapshotPosition>),
    Row<TCombinedLogic>("Krd_ns::TCombinedLogic", &CreateProjectClass<TCombinedLogic>),
    // An unassigned audio range under its list; a record places it.
    Row<TAudioIDProvider>("Krd_ns::TAudioIDProvider", &CreateProjectClass<TAudioIDProvider, nullptr, 0u>),
    Row<TSOFSource>("Krd_ns::TSOFSource", &CreateProjectClass<TSOFSource>),
    Row<TSOFSources>("Krd_ns::TSOFSources", &TSOFSources::Create),
    Row<TSOFInputs>("Krd_ns::TSOFInputs", &TSOFInputs::Create),
    Row<TGlobalPotBase>("Krd_ns::TGlobalPotBase", &CreateProjectClass<TGlobalPotBase>),
    Row<TDSPPlugin>("Krd_ns::TDSPPlugin", &CreateProjectClass<TDSPPlugin>),
    Row<TDSPPluginID>("Krd_ns::TDSPPluginID", &TDSPPluginID::Create),
    Row<TBUnitItemIdent>("Krd_ns::TBUnitItemIdent", &TBUnitItemIdent::Create),
    Row<TPotControl>("Krd_ns::TPotControl", &CreateProjectClass<TPotControl>),
    Row<TConsoleNet>("Krd_ns::TConsoleNet", &CreateProjectClass<TConsoleNet>),
    Row<TDeviceLink>("Krd_ns::TDeviceLink", &CreateProjectClass<TDeviceLink>),
    Row<TKRObjectVec>("Krd_ns::TKRObjectVec", &CreateFromClassInfo<TKRObjectVec>),
    Row<TIOConfig>("Krd_ns::TIOConfig", &CreateProjectClass<TIOConfig>),
    Row<TKRObjRedir>("Krd_ns::TKRObjRedir", &CreateFromClassInfo<TKRObjRedir>),
    Row<TDSPPluginIDs>("Krd_ns::TDSPPluginIDs", &TDSPPluginIDs::Create),
    Row<TDownmix>("Krd_ns::TDownmix", &CreateProjectClass<TDownmix>),
    Row<TItemID>("Krd_ns::TItemID", &TItemID::Create, &DefineItemReference),
    Row<TItemIDBits>("Krd_ns::TItemIDBits", &TItemIDBits::Create, &DefineItemReference),
    Row<TColorCode>("Krd_ns::TColorCode", &CreateProjectClass<TColorCode>),
    Row<TColorRef>("Krd_ns::TColorRef", &TColorRef::Create, &DefineIndexedValue),
    Row<TKRXMLObject>("Krd_ns::TKRXMLObject", &CreateFromClassInfo<TKRXMLObject>, &DefineIndexedValue),
    Row<TStreamNameID>("Krd_ns::TStreamNameID", &CreateFromClassInfo<TStreamNameID>, &DefineStreamNameReference),
    Row<TLocationName>("Krd_ns::TLocationName", &CreateProjectClass<TLocationName>),
    Row<TFontInfo>("Krd_ns::TFontInfo", &CreateProjectClass<TFontInfo>),
    Row<TColorPalette>("Krd_ns::TColorPalette", &CreateProjectClass<TColorPalette>),
    Row<TColorPalettes>("Krd_ns::TColorPalettes", &CreateProjectClass<TColorPalettes>),
    Row<TAutomixGroup>("Krd_ns::TAutomixGroup", &CreateProjectClass<TAutomixGroup>),
    Row<TGlobalLabel>("Krd_ns::TGlobalLabel", &CreateProjectClass<TGlobalLabel>),
    Row<TGlobalLabelBase>("Krd_ns::TGlobalLabelBase", &CreateProjectClass<TGlobalLabelBase>),
    Row<TKRFileSet>("Krd_ns::TKRFileSet", &CreateProjectClass<TKRFileSet, 0u>),
    Row<TKRFileManager>("Krd_ns::TKRFileManager", &CreateProjectClass<TKRFileManager, 0u>),
    Row<TKRFileRessourceInfo>("Krd_ns::TKRFileRessourceInfo", &CreateProjectClass<TKRFileRessourceInfo>),
    Row<TKRFileRessourceStream>("Krd_ns::TKRFileRessourceStream", &TKRFileRessourceStream::Create),
    Row<TCategory>("Krd_ns::TCategory", &CreateProjectClass<TCategory>),
    Row<TControlLink>("Krd_ns::TControlLink", &CreateProjectClass<TControlLink>),
    Row<TControlLinkCondition>("Krd_ns::TControlLinkCondition", &CreateProjectClass<TControlLinkCondition>),
    Row<TAES67StreamConfig>("Krd_ns::TAES67StreamConfig", &CreateProjectClass<TAES67StreamConfig>),
    Row<TWebConfig>("Krd_ns::TWebConfig", &CreateProjectClass<TWebConfig, 0u>),
    Row<TWebUnitConfig>("Krd_ns::TWebUnitConfig", &CreateProjectClass<TWebUnitConfig>),
};

// The one flag that pairs RegisterKRClasses with UnregisterKRClasses. It is returned by reference
// so that both can test and change it, and it starts as false.
bool& Registered()
{
    static bool registered = false;
    return registered;
}

// Packs the settings of a text property into the parameter list of TBVarString2.
TQuorVarParam StringParams(const QString& text, quint32 maxLength, quint32 options, const ICharFilter* filter)
{
    // The parameters are told apart by position: default text, maximum length, options, character
    // filter. The filter travels as an untyped pointer, hence the casts that drop its type and
    // const. Only its address is passed, so the filter object must outlive the descriptors built
    // from it.
    return TQuorVarParam(TQuorPropertyData(text), TQuorPropertyData(maxLength), TQuorPropertyData(options),
                         TQuorPropertyData(const_cast<void*>(static_cast<const void*>(filter))));
}

// The four descriptors, made together in their order and destroyed in the reverse one.
struct TSharedTypes
{
    ttyp_u Label{&TBVarString2::ClassID,
                 StringParams(QString(), 16, vsoNotifyOnChange | vsoIsObjectLabel, CharsFWCompliant)};
    // Same length and filter as Label; only the options differ, being 0 here.
    ttyp_u ShortText{&TBVarString2::ClassID, StringParams(QString(), 16, 0, CharsFWCompliant)};
    ttyp_u DeviceName{&TBVarString2::ClassID,
                      StringParams(QStringLiteral("Device"), 16, vsoNotifyOnChange | vsoFixedSize | vsoIsObjectLabel,
                                   CharsHostName)};
    // The empty parameter list means that no length, options or filter are set for passwords at
    // this point.
    ttyp_u Password{&TPassword::ClassID, TQuorVarParam()};
};

// Asking for any one descriptor builds all four. The first call must therefore come after the
// class IDs and character filters they use have been initialised, which matters for callers that
// run during static initialisation.
const TSharedTypes& SharedTypes()
{
    // A function-local static is built once, on the first pass, so later calls return the same
    // objects and references to them stay valid until the statics are destroyed at process end.
    static const TSharedTypes types;
    return types;
}

} // namespace

// Looks up each listed name in the class table and collects the IDs found. The 37 names give 37
// IDs of 35 different classes, as the two repeated names are found twice; a caller that needs a
// set has to drop the repeats itself. Since the table is constant, this works before registration
// too.
std::vector<TQuorClassID> GetTaggableClassIDs()
{
    // In the order they are listed; TGlobalPot and TGlobalLogic twice. The list
    // also names a ninth ID that no class registers, left out here.
    static const char* const Taggable[] = {
        "TGlobalLabel", "TCombinedLogic", "TPGMRoutingRule", "TKey", "TCleanFeedBus", "TSumBus", "TFixedProc",
        "TSnapshotLogic", "TDownmix", "TTFTView", "TMixerTimer", "TGlobalPot", "TMixerSnapshot", "TSelectorLogic",
        "TSelector", "TVirtualKeysCarrier", "TVirtualMixer", "TGlobalLogic", "TSelSourceList", "TSelSource",
        "TIOChannel", "TOutputLogic", "TInputLogic", "TGlobalPot", "TGlobalLogic", "TSwitchInsert",
        "TSuperOutputFct", "TOutputFct", "TFaderCh", "TPotControl", "TScript", "TLevelDetect", "TClockLogic",
        "TLogicDelay", "TLogicFct", "TAuthGroup", "TDeviceUser"};
    std::vector<TQuorClassID> ids;
    for (const char* name : Taggable) {
        // The list holds short names and the table full ones, so "TKey" is searched as
        // "Krd_ns::TKey". The whole name is compared, which keeps it from matching
        // "Krd_ns::TKeyCarrier".
        const QByteArray registered = QByteArrayLiteral("Krd_ns::") + name;
        // A name without a row adds nothing and raises no error, so renaming a class in the table
        // without changing the list above would quietly make it untaggable.
        for (const TKRClass& c : Classes) {
            if (registered == c.Entry.Name) {
                ids.push_back(*c.Entry.ClassID());
                // Names are unique in the table, so the first match is the only one. This leaves
                // just the inner search; the outer loop goes on with the next name.
                break;
            }
        }
    }
    return ids;
}

// Copies the public half of each row and keeps the creation functions private. The result is the
// same whether or not the classes are registered at the moment.
std::vector<TKRClassEntry> GetKRClassEntries()
{
    std::vector<TKRClassEntry> entries;
    for (const TKRClass& c : Classes)
        entries.push_back(c.Entry);
    return entries;
}

// This getter and the three after it return references into the one shared set, so repeated calls
// give the same object and the caller never owns it.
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

namespace {

// The shared empty references: no owner, value 0.
struct TDefaultReferences
{
    // The index is the "which" of GetDefaultLogicReference. The four differ only in the flags they
    // get at registration.
    std::unique_ptr<TLogicID> Logic[4];
    std::unique_ptr<TAudioID> Audio;
    std::unique_ptr<TPotID> Pot;
};

// The holder itself stays until process end, while its contents come and go with registration. An
// empty pointer in it is the sign that the defaults do not exist at present.
TDefaultReferences& DefaultReferences()
{
    static TDefaultReferences references;
    return references;
}

} // namespace

// Ownership stays with the shared set. The pointer becomes invalid at UnregisterKRClasses, so
// fetch it anew instead of storing it beyond that point.
TAudioID* GetDefaultAudioReference()
{
    return DefaultReferences().Audio.get();
}

// Null has two meanings here: an index outside 0 to 3, or no registration. While the classes are
// registered, 2 gives the reference with flags 3, and -1 or 4 gives null.
ILogicID* GetDefaultLogicReference(int which)
{
    // The range is tested before the array is touched. The limit 4 must stay equal to the size of
    // the Logic array and to the loop count in RegisterKRClasses.
    return which >= 0 && which < 4 ? DefaultReferences().Logic[which].get() : nullptr;
}

// Follows the same lifetime as the audio default: null outside registration, and deleted by
// UnregisterKRClasses.
IPotID* GetDefaultPotReference()
{
    return DefaultReferences().Pot.get();
}

// The choice is made anew on each call, so the address returned before registration differs from
// the one returned after it. Comparing a stored pointer with a fresh result is only meaningful if
// both come from the same registration period.
TAudioID* EmptyAudioID()
{
    TAudioID* shared = GetDefaultAudioReference();
    // The fallback is the empty reference that TAudioID itself provides, so no separate static is
    // needed here as it is for logic and pot references.
    return shared ? shared : &TAudioID::Empty();
}

ILogicID* EmptyLogicID()
{
    // Before registration and after it ends the field still needs a reference to show.
    static TLogicID unregistered(0u, 1u);
    // Index 0 has the flags 1, the same value that the fallback above is made with. If the first
    // entry of logicFlags changes, the fallback has to change too, or an unassigned field would
    // behave differently outside registration.
    ILogicID* shared = GetDefaultLogicReference(0);
    return shared ? shared : &unregistered;
}

IPotID* EmptyPotID()
{
    // Made on the first call even when the shared default exists, and kept to process end. Its
    // value 0 matches the default pot reference.
    static TPotID unregistered(0u);
    IPotID* shared = GetDefaultPotReference();
    return shared ? shared : &unregistered;
}

// Makes the copy by class ID, so the calling code needs no knowledge of the concrete type. The
// copy gets no parent and is kept nowhere here, which leaves it to the caller.
IQuorClass* CloneThroughBroker(const TQuorClassID& id, IQuorClass* source)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    // Turns an unregistered class into a null result before any creation is tried. The broker
    // itself must exist, as it is used without a test.
    if (!broker->IsRegistered(&id))
        return nullptr;
    // Starts as null because there is no class info to offer; the creation function receives it by
    // reference.
    TQuorClassInfo* info = nullptr;
    IQuorClass* copy = broker->CreateObject(&id, nullptr, info, false);
    // Creation can yield null as well, and the values are taken over only from a real object.
    // Callers thus have to check the result even for a registered class.
    if (copy)
        copy->Assign(source);
    return copy;
}

// Works in a fixed order: ID schemes, table rows, default references. The defaults come last, so a
// default that is not null shows that every row has been registered.
void RegisterKRClasses()
{
    if (Registered())
        return;
    Registered() = true;
    if (!GetQuorClassBroker())
        internal::DebugOutput(QStringLiteral("Class Broker not initialized!"));
    // The value types first: the classes' property descriptions name them.
    RegisterIDSchemes();
    // The class IDs are fetched through their getters at this point. Rows without a
    // type-definition function pass null for it.
    for (const TKRClass& c : Classes)
        GetQuorClassBroker()->RegisterClass(c.Entry.ClassID(), c.Create, c.Entry.Name, c.TypeDef);
    // Until the pointers below are filled, the Empty functions answer with their fallbacks, so
    // they can be called at any stage of the registration.
    TDefaultReferences& defaults = DefaultReferences();
    // The position is what callers ask for: "which" 1 gives flags 7, and "which" 3 gives flags 9.
    // Reordering these values would change the meaning of every existing index.
    const quint32 logicFlags[4] = {1, 7, 3, 9};
    for (int i = 0; i < 4; ++i)
        defaults.Logic[i] = std::make_unique<TLogicID>(0u, logicFlags[i]);
    defaults.Audio = std::make_unique<TAudioID>(0u, TAudioID::OptionEmpty);
    defaults.Pot = std::make_unique<TPotID>(0u);
}

// Undoes the registration so that RegisterKRClasses can run again later and build new defaults.
// The shared text and password descriptors are not touched.
void UnregisterKRClasses()
{
    if (!Registered())
        return;
    Registered() = false;
    // The default references go while their classes are still registered, the reverse of the order
    // in which they were made. From here on the Default getters return null and the Empty
    // functions switch to their fallbacks.
    TDefaultReferences& defaults = DefaultReferences();
    defaults.Pot.reset();
    defaults.Audio.reset();
    for (auto& logic : defaults.Logic)
        logic.reset();
    Dspfunctions_ns::GetDSPFunctionsInfo().Clear();
    TKRObject::FreeTaggableClasses();
    TQuorClassBroker* broker = GetQuorClassBroker();
    // Uses the same table and getters as the registration, so a row added there needs no separate
    // entry here.
    for (const TKRClass& c : Classes)
        broker->UnregisterClass(c.Entry.ClassID());
    ClearObjectFilterCaches();
}

} // namespace Krd_ns
