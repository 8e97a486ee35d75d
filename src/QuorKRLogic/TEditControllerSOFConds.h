#pragma once
// The conditional sources of one input of a super output function in five columns: number,
// logic source, audio source, its phase, and the level with pot. Sources are added within the
// function's limit and filled in place like output-function conditions: a click opens the source
// window aimed at the cell's property, a dropped or assigned source is written into it. The
// first source is the input's default: it is never removed, dragged or given a logic source.
// Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class ISOFSources;
class ISuperOutputFct;
} // namespace Krd_ns

class TEditControllerSOFConds : public TEditControllerKRBOBase
{
public:
    static constexpr TQuorEditControllerAction kActionPickCondition = 100;
    static constexpr TQuorEditControllerAction kActionPickSource = 101;
    static constexpr TQuorEditControllerAction kActionLevelOff = 102;
    static constexpr TQuorEditControllerAction kActionLevelZero = 103;
    static constexpr TQuorEditControllerAction kActionPickPot = 104;
    static constexpr TQuorEditControllerAction kActionSetPhase = 107;

    TEditControllerSOFConds(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerSOFConds() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerSOFConds"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("SOF Conditional Source"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    void InitOptions() override;
    // The input's name within its function ("<function>.Input <n>").
    QString GetContextCaption() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    void OnAdd(QObject* sender);
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    void OnObjectClick(int32_t flatIndex, int32_t column) override;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void OnDragDrop(TQuorEditCtrlDragObject* params) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                      void* source) override;
    Bo_ns::IBlockObject* GetActionUndoObject(TQuorEditControllerAction action) override;
    // The placeholder row is there only while Add is enabled.
    bool AddInsertPlaceholder(Bo_ns::TObjectsList* list, TQuorECIndexSet& indices) override;

    // The property a column edits: 1 "ConditionID", 2-3 "SourceID", 4 "PotID".
    static bool ColumnProperty(int column, QString& name);

    Krd_ns::ISOFSources* GetInput() const { return FInput; }
    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IQuorEditObject* DropTarget(TQuorEditCtrlDragObject* params);
    // The selected entry when exactly one conditional source is selected; none otherwise.
    Krd_ns::IKRObject* SingleSelected();
    bool SelectionAvoidsDefault();
    bool OpenSourceWindow(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params);

    Krd_ns::ISOFSources* FInput = nullptr;
    Bo_ns::IBOBaseVector* FContainer = nullptr;
    uint32_t FLimit = 0;
};
