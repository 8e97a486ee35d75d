/*
 * Builds a device's logic containers, its script and its system-function sources, and serves them
 * to storage, to source lookup and to the tree. The constructor first reserves one address range,
 * binds 28 sources to its base pointer and adds a separate source for the fader-channel-off
 * function. m_sources owns these 29 objects in creation order, while m_providers lists the same
 * objects in table order for lookup and for clearing references. Tree order differs from storage
 * order, and it shifts when the script is hidden.
 */
#include "Logic.h"

#include "ClockLogic.h"
#include "ControlLink.h"
#include "LogicFct.h"
#include "IBaseDevice.h"
#include "LevelDetect.h"
#include "LogicDelay.h"
#include "SelectorLogic.h"
#include "PotControl.h"
#include "ScriptLUA.h"

#include "BlockFilter.h"
#include "IQuorApp.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include <array>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Element class IDs of the containers.
constexpr TQuorClassID ScriptClassID{0x950543EF, 0x839C, 0x4341, 0x8F, 0xEA, 0xC7, 0x6E, 0x6A, 0xB0, 0x20, 0x0C};

// Every container is created with these options.
constexpr quint32 VectorOptions = 128;

// Offsets of the system functions in the order they are created; the fader-channel-off source
// comes after the first 21.
constexpr std::array<quint16, 21> FirstOffsets{0, 1, 2, 4, 5, 6, 7, 8, 9, 3, 17, 18, 20, 19, 10, 11, 12, 13, 14, 15, 16};

// The range offset of row n of the system-function table: the rows follow the offsets but for 19 and 20,
// which are swapped.
quint16 OffsetOfRow(quint16 row)
{
    // Row 19 gives offset 20 and row 20 gives offset 19, while row 18 stays 18.
    return row == 19 ? 20 : row == 20 ? 19 : row;
}

IAllocProvider* DeviceDomain(IBlockObject* parent)
{
    // The search starts at the parent itself and stops at the nearest device. The result is null
    // if there is no device above, or if that device's object offers no IAllocProvider.
    for (IBlockObject* object = parent; object; object = object->GetParent())
        if (auto* device = dynamic_cast<IBaseDevice*>(object))
            return dynamic_cast<IAllocProvider*>(device->AsKRO());
    return nullptr;
}

} // namespace

TLogic::TLogic(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    m_logicFcts = std::make_unique<TKRObjectVec>(&TLogicFct::ClassID, this, LogicFctsID, u"LF", VectorOptions);
    m_levelDetects =
        std::make_unique<TKRObjectVec>(&TLevelDetect::ClassID, this, LevelDetectsID, u"LevelDetect", VectorOptions);
    m_logicDelays =
        std::make_unique<TKRObjectVec>(&TLogicDelay::ClassID, this, LogicDelaysID, u"LogicDelay", VectorOptions);
    m_scripts = std::make_unique<TKRObjectVec>(&ScriptClassID, this, ScriptsID, u"Script", VectorOptions);
    m_selectorLogics = std::make_unique<TKRObjectVec>(&TSelectorLogic::ClassID, this, SelectorLogicsID,
                                                      u"SelectorLogic", VectorOptions);
    m_clockLogics =
        std::make_unique<TKRObjectVec>(&TClockLogic::ClassID, this, ClockLogicsID, u"ClockLogic", VectorOptions);
    m_potControls =
        std::make_unique<TKRObjectVec>(&TPotControl::ClassID, this, PotControlsID, u"PotControl", VectorOptions);
    m_controlLinks =
        std::make_unique<TKRObjectVec>(&TControlLink::ClassID, this, ControlLinksID, u"ControlLink", VectorOptions);
    m_lua = std::make_unique<TScriptLUA>(this);
    m_lua->SetID(LuaScriptID, sidQuiet);

    IAllocProvider* domain = DeviceDomain(parent);
    // The range must exist before the bound sources, because they are constructed with its base
    // pointer. It spans 30 addresses, of which offsets 0 to 27 get a source here.
    m_systemRange = std::make_unique<TLogicProviderID>(this, TLogicProviderID::KindSystemFct, SystemRangeCount, false,
                                                       domain);
    const quint16* base = m_systemRange->GetBasePtr();
    // Lets the table be filled by offset later, whatever order the sources were created in.
    std::array<TLogicProviderID*, SystemFctCount> byOffset{};
    auto bind = [&](quint16 offset) {
        m_sources.push_back(std::make_unique<TLogicProviderID>(this, TLogicProviderID::KindSystemFct, base, offset));
        byOffset[offset] = m_sources.back().get();
    };
    // FirstOffsets holds each of 0 to 20 once, and the loop further down adds 21 to 27. Together
    // they fill all 28 entries of byOffset; a missing offset would leave a null pointer in
    // m_providers.
    for (quint16 offset : FirstOffsets)
        bind(offset);
    // This source is not bound to the range's base pointer. It is the 22nd entry of m_sources, yet
    // it ends up last in m_providers.
    m_sources.push_back(std::make_unique<TLogicProviderID>(this, TLogicProviderID::KindFaderChOff, 1, true, domain));
    TLogicProviderID* faderChOff = m_sources.back().get();
    for (quint16 offset = 21; offset < SystemFctCount; ++offset)
        bind(offset);

    SetClassInfo(&ClassID, TQuorVarParam());
    // The property is stored directly in the range object, so the range has to be created before
    // this point.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("SystemFctsProviderID"), ttyp(&TLogicProviderID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(m_systemRange.get())), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, 1, FIXED_PROP_GROUP);

    // Turns creation order into table order. Row 3, for example, takes the source with offset 3,
    // which was created tenth, and row 19 takes the one with offset 20.
    for (quint16 row = 0; row < SystemFctCount; ++row)
        m_providers.push_back(byOffset[OffsetOfRow(row)]);
    // Must follow the 28 rows, so that it lands at FaderChOffIndex, 28.
    m_providers.push_back(faderChOff);
}

TLogic::~TLogic()
{
    // The bound sources go before the range whose base pointer they were given.
    m_sources.clear();
    m_systemRange.reset();
    m_lua.reset();
    m_providers.clear();
    m_controlLinks.reset();
    m_potControls.reset();
    m_clockLogics.reset();
    m_selectorLogics.reset();
    m_scripts.reset();
    m_logicDelays.reset();
    m_levelDetects.reset();
    m_logicFcts.reset();
}

IQuorClass* TLogic::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TLogic(parent);
}

qint16 TLogic::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    // A values-only pass ends here, so neither the containers nor the script are visited.
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    auto block = [filter](const char16_t* name, IBlockObject* object, quint32 id) {
        filter->DoIONamedBO(name, object, id);
    };
    block(u"&LogicFcts", m_logicFcts.get(), LogicFctsID);
    block(u"&LevelDetects", m_levelDetects.get(), LevelDetectsID);
    block(u"&LogicDelays", m_logicDelays.get(), LogicDelaysID);
    block(u"&Scripts", m_scripts.get(), ScriptsID);
    block(u"&SelectorLogics", m_selectorLogics.get(), SelectorLogicsID);
    block(u"&ClockLogics", m_clockLogics.get(), ClockLogicsID);
    block(u"&PotControls", m_potControls.get(), PotControlsID);
    block(u"&ControlLinks", m_controlLinks.get(), ControlLinksID);
    block(u"ScriptLUA", m_lua.get(), 0);
    return filter->GetIOState();
}

quint32 TLogic::GetLogicFctSourceCount()
{
    quint32 count = 0;
    // Elements that are not logic functions add nothing. Two functions with 2 and 3 sources give
    // 5.
    for (quint32 i = 0; i < m_logicFcts->Size(); ++i)
        if (auto* function = dynamic_cast<ILogicFct*>(m_logicFcts->GetKRObject(i)))
            count += function->GetSources()->Size();
    return count;
}

quint32 TLogic::GetLogicProviderCount(bool rangesOnly)
{
    // The full count is 29: 28 system functions and the fader-channel-off source.
    return rangesOnly ? 1 : quint32(m_providers.size());
}

TLogicProviderID* TLogic::GetLogicProvider(quint32 index, bool rangesOnly)
{
    // The index is ignored here, so any index answers the one range.
    if (rangesOnly)
        return m_systemRange.get();
    if (index < SystemFctCount && index < m_providers.size())
        return m_providers[index];
    // Index 28 is the fader-channel-off source; 29 and above give null.
    return index == FaderChOffIndex && m_providers.size() > FaderChOffIndex ? m_providers[FaderChOffIndex] : nullptr;
}

quint32 TLogic::RemoveSystemFctReferences()
{
    for (TLogicProviderID* provider : m_providers)
        provider->RemoveReferences();
    // Counts the sources visited, 29 after construction, not the references that were cleared.
    return quint32(m_providers.size());
}

bool TLogic::IsLuaScriptShown()
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // Without an application object the decision rests on the script text alone.
    if (app && app->GetQuorMode() > 0)
        return true;
    return !m_lua->GetPropertyText(QStringLiteral("Script"), nullptr, QString()).isEmpty();
}

int TLogic::GetTreeChildCount()
{
    // Seven containers and the control links make 8. The count must agree with the indices
    // GetTreeChild accepts.
    return 8 + (IsLuaScriptShown() ? 1 : 0);
}

IBlockObject* TLogic::GetTreeChild(int index)
{
    // This order is the tree's own and need not match the child IDs or the order in DoIOObject.
    IBlockObject* const containers[] = {m_logicFcts.get(),   m_levelDetects.get(), m_logicDelays.get(),
                                        m_clockLogics.get(), m_selectorLogics.get(), m_scripts.get(),
                                        m_potControls.get()};
    if (index >= 0 && index < 7)
        return containers[index];
    const bool lua = IsLuaScriptShown();
    if (lua && index == 7)
        return m_lua.get();
    // With the script shown, it takes index 7 and the control links move to 8. With it hidden, the
    // control links are at 7 and index 8 gives null.
    return index == (lua ? 8 : 7) ? m_controlLinks.get() : nullptr;
}

} // namespace Krd_ns
