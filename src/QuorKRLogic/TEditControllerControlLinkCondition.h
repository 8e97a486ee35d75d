#pragma once
// The conditions of one control link: trigger logic, remote address and remote module ID of each,
// added below the limit (a new one asks at once for its trigger), by a logic ID dropped on the
// placeholder row, or given a dropped logic ID in their trigger column; reordered by a drag within
// the list. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Krd_ns {
class IControlLink;
}

class TEditControllerControlLinkCondition : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kLimitMessage = 0xA002006A;
    static constexpr TQuorEditControllerAction kActionSelectTrigger = 100;
    static constexpr uint32_t kMsgSelectLogicSource = 0x400 + 104;

    TEditControllerControlLinkCondition(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerControlLinkCondition"); }
    QString GetElementName() override { return QStringLiteral("Control Link Condition"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    void OnAdd(QObject* sender);
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    void OnObjectClick(int32_t flatIndex, int32_t column) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void OnDragDrop(TQuorEditCtrlDragObject* params) override;
    uint32_t GetControllerTypeID() override { return kCtrlKindControlLinkCondition; }
    Bo_ns::IBlockObject* GetActionUndoObject(TQuorEditControllerAction action) override;

    // The property a column edits: 1 "Trigger", 2 "RemoteAddress", 3 "RemoteModuleID".
    virtual bool GetDropProperty(int column, QString& name);

    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IBOBaseVector* FContainer = nullptr;
    Krd_ns::IControlLink* FOwner = nullptr;
    uint32_t FLimit = 0;
};
