#pragma once
// The controller behind the key editors: it lists the keys selected in another controller (the
// remote controller: unit painter, console modules, TFT view, virtual keys), creates a listed
// key its carrier does not hold yet and removes it again when the selection leaves it empty, and
// carries out the key actions: key function (also by drop), colours, conditional labels, their
// priorities, colour logic, independent and default keys, removal. It tells the application
// window when key editing starts and stops. Main thread only.
#include "TEditControllerKRBOBase.h"

#include "ListObject.h"

namespace Krd_ns {
class IKey;
class IKeyCarrier;
} // namespace Krd_ns

// To the application window: WParam eke_KeyEdit_Start or eke_KeyEdit_Stop, LParam the controller.
inline constexpr uint32_t QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT = 0x400 + 305;
// To a keys controller: repeat the start announcement.
inline constexpr uint32_t QUOR_WM_EC_KEY_EDIT_QUERY = 0x400 + 306;

enum TKeyEditEvent : uint32_t
{
    eke_KeyEdit_Start = 1,
    eke_KeyEdit_Stop = 2,
};

class TEditControllerKeys : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindKeys;
    static constexpr TQuorEditControllerAction kActionSetKeyFunction = 100;
    static constexpr TQuorEditControllerAction kActionAddColor = 101;
    static constexpr TQuorEditControllerAction kActionDeleteColor = 102;
    static constexpr TQuorEditControllerAction kActionAddLabel = 103;
    static constexpr TQuorEditControllerAction kActionDeleteLabel = 104;
    static constexpr TQuorEditControllerAction kActionColorPriority = 105;
    static constexpr TQuorEditControllerAction kActionLabelPriority = 106;
    static constexpr TQuorEditControllerAction kActionColorLogic = 107;
    static constexpr TQuorEditControllerAction kActionMakeIndependent = 108;
    static constexpr TQuorEditControllerAction kActionMakeDefault = 109;
    // The controllers that change a unit's mode (109) or type (113), during which the unit's keys
    // may be rebuilt: the IO unit controllers and the console modules.
    static constexpr uint32_t kKindIOUnitBase = 0x01120058;
    static constexpr uint32_t kKindConsoleModules = 0x0112004F;
    static constexpr TQuorEditControllerAction kActionSetUnitMode = 109;
    static constexpr TQuorEditControllerAction kActionSetUnitType = 113;

    TEditControllerKeys(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerKeys() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerKeys"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("KeyFunctions"); }
    QString GetContextCaption() override { return QStringLiteral("KeyFunctions"); }
    // The context comes only from the remote controller.
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    void DoReleaseContext() override {}
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    void DoAfterContextChanged(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    // Column 0 the key's name, 1 its key function with the group path, 2 its colours.
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    QString GetPropertyText(uint32_t flatIndex, const QString& name) override;
    void RegisterActions() override;
    QString GetActionName(TQuorEditControllerAction action) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    bool DoRemoveElement(Bo_ns::TListObject* entry) override;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void OnDragDrop(TQuorEditCtrlDragObject* params) override;
    bool NeedsHibernate(TQuorEditControllerAction action, int32_t state, TQuorEditCtrlDragObject* params) override;
    // Whether a list of keys in the mode sleeps (at the enter state) or wakes (at done) for the
    // action of the source: a unit's mode or type change by an IO unit or console modules list.
    static bool HibernatesForUnitChange(TQuorEditControllerBase* source, TQuorEditControllerAction action,
                                        int32_t state, int32_t mode);
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;

    // Appends one entry (value = key number) per element of the remote controller's selection
    // that stands for a key.
    static void ECKeys_FilterKeys(TQuorEditControllerBase* remote, Bo_ns::TObjectsList& list);

    Krd_ns::IKeyCarrier* GetKeyCarrier() const { return FKeyCarrier; }
    const Bo_ns::TObjectsList& GetKeyList() const { return FKeyList; }

protected:
    // The key function carried by the parameters onto their drag items (the keys); in a test
    // only whether any item would take it.
    bool AssignKeyFunction(TQuorEditCtrlDragObject* params, bool test);
    bool DoRemoveKeys(TQuorEditCtrlDragObject* params);
    bool MakeKeysDefault(TQuorEditCtrlDragObject* params);
    bool MakeKeysIndependent(TQuorEditCtrlDragObject* params);
    bool DoKeyOperation(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params);
    // Runs inside the guarded call site of action 105.
    virtual bool DoSetKeyColorPrio(TQuorEditCtrlDragObject* params);

private:
    void SaveKeyForUndo(Krd_ns::IKey* key, TQuorEditControllerAction action);
    // The result of the send; 0 without an application window.
    intptr_t SendKeyEditEvent(uint32_t event);
    Krd_ns::IKeyCarrier* FKeyCarrier = nullptr;
    Bo_ns::TObjectsList FKeyList;
    Krd_ns::IKeyCarrier* FPrevKeyCarrier = nullptr;
    Bo_ns::TObjectsList FPrevKeyList;
};
