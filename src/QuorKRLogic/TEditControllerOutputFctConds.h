#pragma once
// The conditions of one output function in eight columns: number, logic source, two audio
// sources with their phase and their level with pot. Conditions are added within the device's
// limit; a click on a cell opens the source window aimed at the cell's property, and a logic,
// audio or pot source dropped on a cell (or assigned from a source window) is written into it.
// The first condition is the function's default: it is never removed, moved, dragged or given
// a logic source. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class IOutputFct;
}

class TEditControllerOutputFctConds : public TEditControllerKRBOBase
{
public:
    static constexpr TQuorEditControllerAction kActionPickCondition = 100;
    static constexpr TQuorEditControllerAction kActionPickSource1 = 101;
    static constexpr TQuorEditControllerAction kActionPickSource2 = 102;
    static constexpr TQuorEditControllerAction kActionLevel1Off = 103;
    static constexpr TQuorEditControllerAction kActionLevel2Off = 104;
    static constexpr TQuorEditControllerAction kActionLevel1Zero = 105;
    static constexpr TQuorEditControllerAction kActionLevel2Zero = 106;
    static constexpr TQuorEditControllerAction kActionSetPhase = 107;
    static constexpr TQuorEditControllerAction kActionPickPot1 = 112;
    static constexpr TQuorEditControllerAction kActionPickPot2 = 113;

    TEditControllerOutputFctConds(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerOutputFctConds() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerOutputFctConds"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("OF Condition"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    void InitOptions() override;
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

    // The property a column edits: 1 "Condition", 2-3 "Source1", 4 "Pot1", 5-6 "Source2", 7 "Pot2".
    static bool ColumnProperty(int column, QString& name);

    Krd_ns::IOutputFct* GetOutputFct() const { return FOutputFct; }
    uint32_t GetLimit() const { return FLimit; }

private:
    // The drag's single hit object, else the selected object.
    Bo_ns::IQuorEditObject* DropTarget(TQuorEditCtrlDragObject* params);
    // Whether every selected entry is a condition other than the default.
    bool SelectionAvoidsDefault();
    bool OpenSourceWindow(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params);
    bool SwitchPhase(TQuorEditCtrlDragObject* params);

    Bo_ns::IBOBaseVector* FContainer = nullptr;
    Krd_ns::IOutputFct* FOutputFct = nullptr;
    uint32_t FLimit = 0;
};
