#pragma once
// The trigger table of a device's Lua script: one row per trigger, naming a Lua
// function and the logic source that fires it. The rows come from the script's
// check; the one edit here is a trigger's source, picked in the application's
// logic-source selection (a click on the source column) or dropped onto a row.
// Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class ILogicID;
}

class TEditControllerScriptLUATrigger : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindScriptLUATrigger;
    static constexpr TQuorEditControllerAction kActionSelectSource = 100;
    // To the application window: a new target of the logic-source selection, without and with showing it.
    static constexpr uint32_t kMsgLogicTarget = 0x400 + 103;
    static constexpr uint32_t kMsgChooseLogic = 0x400 + 104;
    // To the application window: the controller goes away.
    static constexpr uint32_t kMsgControllerGone = 0x400 + 117;
    static constexpr int kColumnSource = 2;

    TEditControllerScriptLUATrigger(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerScriptLUATrigger() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerScriptLUATrigger"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("LUA Trigger"); }
    QString GetContextCaption() override { return QStringLiteral("TriggerTable"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void OnObjectClick(int32_t flatIndex, int32_t column) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    bool OnDragOver(TQuorEditCtrlDragObject* object) override;
    void OnDragDrop(TQuorEditCtrlDragObject* object) override;

    Bo_ns::IBOBaseVector* GetTriggers() const { return FTriggers; }

private:
    // The single logic reference a drag carries; none otherwise.
    static Krd_ns::ILogicID* DraggedLogicID(TQuorEditCtrlDragObject* object);
    // The drag's single target, else the selected object.
    Bo_ns::IQuorEditObject* DropTarget(TQuorEditCtrlDragObject* object);

    Bo_ns::IBOBaseVector* FTriggers = nullptr;
};
