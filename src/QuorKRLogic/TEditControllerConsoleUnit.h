#pragma once
// The controller behind the console view of the console editor frame: the console unit, every
// module mounted on it with the module's keys, displays and encoders, and the free mount ports.
// It keeps a module selected, copies, cuts and pastes modules between mount ports, assigns the
// console's controller module, tells the keys editor which module's keys to edit, offers the
// interchangeable console types by console group in the frame's two drop-down lists, and keeps
// the modules whose controller assignment is missing or foreign. The graphical side is the
// console editor, made once and kept. Main thread only.
#include "TEditControllerKRIOUnit.h"

#include "TQuorConsoleEditCtrlr.h"

#include "ListObject.h"

#include <QMetaObject>

#include <deque>
#include <functional>
#include <memory>

class QComboBox;
namespace Krd_ns {
class IConsoleNet;
}

class TEditControllerConsoleUnit : public TEditControllerKRIOUnit
{
public:
    enum : TQuorEditControllerAction {
        kActSetControllerModule = 117,
        kActShowControllerAssignment = 150,
        kActChangeConsoleGroup = 151,
        kActChangeConsoleType = 152,
    };
    using TInvalidModulesEvent = std::function<void(TEditControllerConsoleUnit* sender)>;

    TEditControllerConsoleUnit(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerConsoleUnit() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerConsoleUnit"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindConsoleUnit; }

    // The console editor; made on first use and kept.
    Krd_ns::TQuorConsoleEditCtrlr* GetConsoleEditController();
    Krd_ns::IConsoleNet* GetConsole() const { return FConsole; }
    // The number of the context device (0 without one), as the identifiers carry it.
    quint8 GetDeviceNumber() const;
    // The unit mounted directly on the console unit with the lowest unit number (then port), and
    // the port it is mounted with; false when none is mounted.
    bool GetFirstMountedModule(Krd_ns::IIOUnit*& unit, quint16& port);
    // Some selected identifier names a module mounted directly on the console unit.
    bool HasMountedModuleSelected();

    // The console editor's search for interchangeable consoles ended: the combos are refilled.
    void FillConsoleCombos(void* sender, const TConsoleGroups& groups);
    // The console editor (or a unit drag object) finished an edit.
    void CEC_HandelEditStop(void* sender);
    void CEC_HandelEditStop(Krd_ns::TQuorUnitDragCtrlObj* drag);
    void OnConsoleGroupChange();
    void OnConsoleTypeChange();
    // Recomputes the two lists of modules whose controller assignment is missing or foreign
    // (empty while the display is off) and fires OnInvalidModulesChanged.
    void UpdateInvalidCtrlrConsMods();
    void SetShowControllerAssignment(bool show);
    bool GetShowControllerAssignment() const { return FShowCtrlAssignment; }

    const std::deque<TConsoleGroup>& GetConsoleGroups() const { return FConsoleGroups; }
    const Bo_ns::TObjectsList& GetGroupDefines() const { return FConsGrps; }
    const Bo_ns::TObjectsList& GetConsoleTypes() const { return FConsSizs; }
    const Bo_ns::TObjectsList& GetModulesWithoutController() const { return FModsInvld; }
    const Bo_ns::TObjectsList& GetModulesOfForeignController() const { return FModsSoSC; }

    TInvalidModulesEvent OnInvalidModulesChanged;

    // Overrides of the bases.
    QString GetElementName() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    // A request to select nothing selects the first module mounted on the console, except while an
    // action runs or the selection is being cleared.
    bool DoCanSelect(Bo_ns::IQuorEditObject*& object) override;
    void RegisterActions() override;
    QString GetActionName(TQuorEditControllerAction action) override;
    // A paste of modules is "Past Module <element>", of cut modules as of copied ones.
    QString GetActionCaption(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    void InitOptions() override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    void OnEditModeChanged(int32_t& mode, int32_t& old) override;
    Krd_ns::IIOUnit* GetSelectedIOUnit() override;
    void CreateUnitEditController() override;
    Krd_ns::TQuorUnitEditController* GetUnitEditController(bool create) override;
    bool SetIOUnit(Krd_ns::IIOUnit* unit, bool update) override;
    bool DoSetIOUnitType(TQuorEditCtrlDragObject* params) override;

protected:
    bool DoPasteModules(TQuorEditCtrlDragObject* params);
    bool DoSetControllerModule(TQuorEditCtrlDragObject* params);
    bool DoChangeConsoleGroup(TQuorEditCtrlDragObject* params);
    bool DoChangeConsoleType(TQuorEditCtrlDragObject* params);
    void OnFillObjectsListConsole(Bo_ns::TObjectsList* list, Krd_ns::IConsoleNet* console);

private:
    // The units mounted directly on the console unit: value unit number, data its mount port.
    void ListDirectlyMounted(Bo_ns::TObjectsList& list);
    void AppendIdent(Bo_ns::TObjectsList* list, Krd_ns::IIOUnit* unit, quint16 port, const QString& text);
    void EditStopped(int32_t kind, int32_t state, void* sender, Krd_ns::TQuorUnitDragCtrlObj* drag);

    QComboBox* FGroupCombo = nullptr;
    QComboBox* FTypeCombo = nullptr;
    QMetaObject::Connection FGroupChange;
    QMetaObject::Connection FTypeChange;
    Krd_ns::IConsoleNet* FConsole = nullptr;
    bool FShowCtrlAssignment = false;
    std::deque<TConsoleGroup> FConsoleGroups;
    Bo_ns::TObjectsList FConsGrps;
    Bo_ns::TObjectsList FConsSizs;
    Bo_ns::TObjectsList FModsInvld;
    Bo_ns::TObjectsList FModsSoSC;
    std::unique_ptr<Krd_ns::TQuorConsoleEditCtrlr> FConsoleEditCtrl;
    bool FUnitEditBound = false;
};
