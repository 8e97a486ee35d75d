#pragma once
// The controller behind the console list of one virtual mixer: one row per console (console net),
// where the engineer adds, renames and removes the mixer's consoles within the device's console
// limit. It shares the unit family's actions and drags, but its context is the mixer's console
// view, not a device or an IO unit. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRIOUnit.h"

namespace Krd_ns {
class IConsoleNet;
class IKRRedirector;
class IVirtualMixer;
} // namespace Krd_ns

class TEditControllerConsoles : public TEditControllerKRIOUnit
{
public:
    enum : TQuorEditControllerAction {
        kActMoveLeft = 100,
        kActMoveRight = 101,
    };
    // The user message that warns before the console order changes.
    static constexpr uint32_t kMsgConsoleOrder = 0x60020064;

    TEditControllerConsoles(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerConsoles() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerConsoles"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindConsoles; }
    QString GetContextCaption() override { return QStringLiteral("Console units"); }
    QString GetElementName() override { return QStringLiteral("Console unit"); }

    // Moves the carried console one place ("Direction" below 0: left, above 0: right) after the
    // user agreed; true when the selection moved.
    bool MoveConsole(TQuorEditCtrlDragObject* params);
    Krd_ns::IKRRedirector* GetConsoleNets() const { return FConsoleNets; }
    Krd_ns::IVirtualMixer* GetMixer() const { return FMixer; }

    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    void InitOptions() override {}
    void DoOnSelectChange() override {}
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    void RegisterActions() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    bool DoRemoveElement(Bo_ns::TListObject* entry) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    Krd_ns::IIOUnit* GetSelectedIOUnit() override;
    bool SetObjectName(Bo_ns::IQuorEditObject* object, const QString& name, TQuorEditCtrlDragObject* params) override;
    Bo_ns::IBlockObject* GetActionUndoObject(TQuorEditControllerAction action) override;

    // The console net an edit object stands for; none for anything else.
    static Krd_ns::IConsoleNet* AsConsoleNet(Bo_ns::IQuorEditObject* object);

private:
    // The position of the console among the mixer's consoles; -1 when it is none of them.
    int32_t IndexOfConsole(Bo_ns::IQuorEditObject* object);

    Krd_ns::IKRRedirector* FConsoleNets = nullptr;
    Krd_ns::IVirtualMixer* FMixer = nullptr;
};
