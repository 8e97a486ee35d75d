#pragma once
// The logic container of a network device (child ID 7): the home of the
// device's logic objects and of its system functions as logic sources, one
// range of 30 addresses with 28 system functions bound to it and the
// fader-channel-off source of its own. Main thread only.
#include "ILogic.h"
#include "ILogicIDProviding.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "LogicProviderID.h"

#include "TreeObject.h"

#include <memory>
#include <vector>

namespace Krd_ns {

class TLogic : public TKRObject, public Bo_ns::TTreeObject, public ILogic, public ILogicIDProviding
{
public:
    // {FC8069A0-F831-4749-86DE-3065421C8CC4}
    static constexpr Bo_ns::TQuorClassID ClassID{0xFC8069A0, 0xF831, 0x4749, 0x86, 0xDE, 0x30,
                                                 0x65,       0x42,   0x1C, 0x8C, 0xC4};
    static constexpr quint32 BlockID = 7;
    static constexpr quint16 SystemFctCount = 28;
    static constexpr quint16 SystemRangeCount = 30;
    // The provider list's index of the fader-channel-off source.
    static constexpr quint32 FaderChOffIndex = 28;
    static constexpr quint32 LuaScriptID = 11;
    // Child IDs of the containers, as they are stored.
    enum : quint32 {
        LogicFctsID = 2,
        LevelDetectsID = 3,
        LogicDelaysID = 4,
        ScriptsID = 5,
        SelectorLogicsID = 7,
        ClockLogicsID = 8,
        PotControlsID = 9,
        ControlLinksID = 10,
    };

    explicit TLogic(Bo_ns::IBlockObject* parent, quint32 id = BlockID);
    ~TLogic() override;
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetDisplayName() override { return QStringLiteral("Logic"); }
    using TKRObject::GetDisplayName;
    bool IsTaggable() override { return false; }
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

    // ILogic
    IKRObject* AsKRObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    IKRObjectVec* GetLogicFcts() override { return m_logicFcts.get(); }
    IKRObjectVec* GetLevelDetects() override { return m_levelDetects.get(); }
    IKRObjectVec* GetLogicDelays() override { return m_logicDelays.get(); }
    IKRObjectVec* GetScripts() override { return m_scripts.get(); }
    IKRObjectVec* GetSelectorLogics() override { return m_selectorLogics.get(); }
    IKRObjectVec* GetClockLogics() override { return m_clockLogics.get(); }
    IKRObjectVec* GetPotControls() override { return m_potControls.get(); }
    IKRObjectVec* GetControlLinks() override { return m_controlLinks.get(); }
    quint32 GetLogicFctSourceCount() override;

    // ILogicIDProviding: the system-functions range, or the 29 single sources.
    quint32 GetLogicProviderCount(bool rangesOnly) override;
    TLogicProviderID* GetLogicProvider(quint32 index, bool rangesOnly) override;

    // Clears every logic reference to the single sources, one undo step each; answers their number.
    quint32 RemoveSystemFctReferences();
    TLogicProviderID* GetSystemFctsRange() const { return m_systemRange.get(); }
    // The Lua script is shown in expert mode or while it holds a script.
    bool IsLuaScriptShown();
    TKRObject* GetLuaScript() const { return m_lua.get(); }

    // TTreeObject: the seven containers, the Lua script when shown, the control links.
    int GetTreeChildCount() override;
    Bo_ns::IBlockObject* GetTreeChild(int index) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TLogic"); }

private:
    std::unique_ptr<TKRObjectVec> m_logicFcts;
    std::unique_ptr<TKRObjectVec> m_levelDetects;
    std::unique_ptr<TKRObjectVec> m_logicDelays;
    std::unique_ptr<TKRObjectVec> m_scripts;
    std::unique_ptr<TKRObjectVec> m_selectorLogics;
    std::unique_ptr<TKRObjectVec> m_clockLogics;
    std::unique_ptr<TKRObjectVec> m_potControls;
    std::unique_ptr<TKRObjectVec> m_controlLinks;
    std::unique_ptr<TKRObject> m_lua;
    std::unique_ptr<TLogicProviderID> m_systemRange;
    // The 28 system functions, bound to the range's base word, and the fader-channel-off source.
    std::vector<std::unique_ptr<TLogicProviderID>> m_sources;
    // The single sources in table order: the system functions by row, then the fader-channel-off source.
    std::vector<TLogicProviderID*> m_providers;
};

} // namespace Krd_ns
