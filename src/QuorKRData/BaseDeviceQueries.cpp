// The device's one-line queries, its display enumeration, the logic providers it hands out for its
// logic container, the DSP function types it allows, and the replacement of a unit item in the
// port connections of its units.
#include "BaseDevice.h"

#include "DSPFunctionsInfo.h"
#include "Display.h"
#include "IFittingProcessor.h"
#include "ILogic.h"
#include "ILogicIDProviding.h"
#include "ILogicProviderID.h"
#include "ITFTScheme.h"
#include "IOUnit.h"
#include "IOUnitPortConnect.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "UnitItemIdent.h"

#include "IHWDisplay.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "ListObject.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The kind of display the enumeration counts: "PanelDisplayType" 1 of a unit's display
// definition, and the view type 1 of a TFT view.
constexpr quint32 CountedDisplayKind = 1;

quint32 DisplayKind(TDisplay* display)
{
    Hwinfo_ns::IHWDisplay* definition = display ? display->GetDefinition() : nullptr;
    IQuorPropertyManager* values = definition ? definition->AsHWInfo()->GetPropertyManager() : nullptr;
    return values ? values->GetPropUInt32(QStringLiteral("Type")) : 0;
}

// The panel displays of that kind a unit holds, in their order.
std::vector<IKRObject*> DisplaysOfUnit(TIOUnit* unit)
{
    std::vector<IKRObject*> displays;
    TKRObjectVec* list = unit ? unit->GetDisplays() : nullptr;
    for (quint32 i = 0; list && i < list->Size(); ++i)
        if (auto* display = dynamic_cast<TDisplay*>(list->GetKRObject(i)))
            if (DisplayKind(display) == CountedDisplayKind)
                displays.push_back(display);
    return displays;
}

} // namespace

bool TBaseDevice::SetWizType(quint8 type)
{
    const quint8 options = quint8((m_options & ~0x18) | ((type & 0x03) << 3));
    if (options == m_options)
        return false;
    m_options = options;
    return true;
}

bool TBaseDevice::UpdateHWData(quint32 oldVersion, quint32 newVersion)
{
    TKRObject::UpdateHWData(oldVersion, newVersion);
    UpdateHWDataTree(oldVersion, newVersion);
    for (IVirtualMixer* mixer : GetVirtualMixers())
        mixer->ProcessPendingUnits();
    return true;
}

// ---- limits and what the device holds ----------------------------------------------------------

bool TBaseDevice::UsesAudioNetworkParts()
{
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    if (!db)
        return false;
    TObjectsList parts(nullptr, QStringLiteral("BDAudioNetworkParts"));
    db->ListKeyTerms(QStringLiteral("AUDIO_NETWORK_PARTS"), &parts, nullptr);
    for (IIOUnit* unit : GetIOUnits())
        for (const TListObject& entry : parts)
            if (unit && quint32(entry.GetValue()) == unit->GetPartType())
                return true;
    return false;
}

quint32 TBaseDevice::GetMaxSuperOutputFcts()
{
    return GetConst(QStringLiteral("RESOURCE.MAX_SUPER_OUTPUT_FCTS"), nullptr, 0);
}

quint32 TBaseDevice::GetMaxDeviceGlobalResources()
{
    return GetConst(QStringLiteral("RESOURCE.MAX_DEVICE_GLOBAL_RESOURCES"), nullptr, 0);
}

void TBaseDevice::ReplaceItemIdentInUnits(const TUnitItemIdent& from, const TUnitItemIdent& to)
{
    InvalidateHWFitting();
    for (IIOUnit* entry : GetIOUnits()) {
        auto* unit = dynamic_cast<TIOUnit*>(entry);
        TKRObjectVec* connects = unit ? unit->GetConnects() : nullptr;
        for (quint32 i = 0; connects && i < connects->Size(); ++i) {
            auto* connect = dynamic_cast<TIOUnitPortConnect*>(connects->GetKRObject(i));
            if (connect && connect->GetRemoteIdent() == from)
                connect->SetConnection(connect->GetID(), to.Unit, to.Item);
        }
    }
}

// ---- displays ----------------------------------------------------------------------------------

std::vector<IKRObject*> TBaseDevice::ListDisplays(quint32 unitType)
{
    std::vector<IKRObject*> displays;
    for (IIOUnit* entry : GetIOUnits()) {
        auto* unit = dynamic_cast<TIOUnit*>(entry);
        if (!unit || (unitType != AllUnitTypes && quint32(unit->GetPartClassCode()) != unitType))
            continue;
        for (IKRObject* display : DisplaysOfUnit(unit))
            displays.push_back(display);
    }
    // A mixer of this data model carries no display of its own, so none follows the units'.
    // The TFT screens count as displays of the whole device only.
    ITFTScheme* scheme = unitType == AllUnitTypes ? GetTFTScheme() : nullptr;
    TKRObjectVec* views = scheme ? scheme->GetViews() : nullptr;
    for (quint32 i = 0; views && i < views->Size(); ++i) {
        IKRObject* view = views->GetKRObject(i);
        if (view && view->AsPropertyManager()->GetPropUInt32(QStringLiteral("viewtype")) == CountedDisplayKind)
            displays.push_back(view);
    }
    return displays;
}

quint32 TBaseDevice::CountDisplays(quint32 unitType)
{
    return quint32(ListDisplays(unitType).size());
}

IKRObject* TBaseDevice::GetDisplay(quint32 index, quint32 unitType)
{
    const std::vector<IKRObject*> displays = ListDisplays(unitType);
    return index < displays.size() ? displays[index] : nullptr;
}

// ---- logic providers ---------------------------------------------------------------------------

quint32 TBaseDevice::GetLogicProviderCount(bool rangesOnly)
{
    auto* providing = dynamic_cast<ILogicIDProviding*>(GetLogic());
    return providing ? providing->GetLogicProviderCount(rangesOnly) : 0;
}

ILogicProviderID* TBaseDevice::GetLogicProvider(quint32 index, bool rangesOnly)
{
    auto* providing = dynamic_cast<ILogicIDProviding*>(GetLogic());
    return providing ? providing->GetLogicProvider(index, rangesOnly) : nullptr;
}

// ---- DSP functions -----------------------------------------------------------------------------

quint32 TBaseDevice::GetDSPNumber()
{
    // The fitting knows the mask once it built its DSP list; before that the first DSP module
    // names it, as the fitting will.
    if (IFittingProcessor* fitting = GetFittingProcessor())
        if (const quint32 mask = fitting->GetDSPPluginMask(); mask != 0)
            return mask;
    std::vector<TDSPModule*> modules;
    CollectDSPModules(modules);
    for (TDSPModule* module : modules) {
        auto* source = dynamic_cast<IKRObject*>(module);
        const quint32 mask = source ? GetConst(QStringLiteral("RESOURCE.DSP_PLUGIN_MASK"), source, 0) : 0;
        if (mask != 0 && mask != 0x7FFFFFFF)
            return mask;
    }
    return 0;
}

quint32 TBaseDevice::ListFunctionTypes(TObjectsList* list, quint32 groups)
{
    if (!list)
        return 0;
    list->Clear();
    const quint32 mask = GetDSPNumber();
    if (mask == 0)
        return 0;
    const Dspfunctions_ns::TDSPFunctionsInfo& catalogue = Dspfunctions_ns::GetDSPFunctionsInfo();
    // A function's type is stored in 8 bits.
    for (quint32 id : catalogue.ListFunctionsOfGroups(mask, groups, 256))
        list->Add(TListObject(qint32(id), catalogue.GetFunctionPtr(id, mask)->Label));
    return quint32(list->Size());
}

quint32 TBaseDevice::ListFixedProcTypes(TObjectsList* list)
{
    return ListFunctionTypes(list, Dspfunctions_ns::TDSPFunction::GroupFixedStandard |
                                       Dspfunctions_ns::TDSPFunction::GroupFixedEnhanced);
}

quint32 TBaseDevice::ListAllowedProcessings(TObjectsList* list)
{
    if (!list)
        return 0;
    // Added to what the list holds.
    TObjectsList types(nullptr, QStringLiteral("BDChannelProcs"));
    ListFunctionTypes(&types, Dspfunctions_ns::TDSPFunction::GroupChannel);
    for (const TListObject& entry : types)
        list->Add(entry);
    return quint32(types.Size());
}

} // namespace Krd_ns
