#pragma once
// The common base of the controllers of a device's hardware units, and the controller of the IO
// options frame: a context of device, IO unit and port, the list of that unit (or of every unit
// of the device), and the unit actions. The hardware work (placing parts, connecting ports,
// switching modes) is the unit edit controller's; this controller hands it the context and the
// requests and keeps its own list and selection in step. Main thread only.
#include "IQuorLogicTreeDest.h"
#include "TEditControllerKRBOBase.h"

#include "BUnitItemIdent.h"

#include <memory>

class IQuorAsyncService;

struct TECCtrlOUnitBaseData;
namespace Hwinfo_ns {
class IHWPartInfo;
}
namespace Krd_ns {
class IIOUnit;
class TQuorUnitDragCtrlObj;
class TQuorUnitEditController;
class TLogicID;
} // namespace Krd_ns

inline constexpr uint32_t kCtrlKindOUnitBase = 0x01120058;

class TQuorEditCtrlOUnitBase : public TEditControllerKRBOBase, public IQuorLogicTreeDest
{
public:
    // The unit family's own actions.
    enum : TQuorEditControllerAction {
        kActBeginPartDrag = 100,
        kActPartDragOver = 101,
        kActPartDragEnd = 102,
        kActCanDeleteUnit = 103,
        kActEvaluate = 105,
        kActAddConnect = 106,
        kActReconnect = 107,
        kActDisconnect = 108,
        kActSetUnitMode = 109,
        kActConnect = 110,
        kActSetAudioGroup = 111,
        kActSetAsSource = 112,
        kActSetUnitType = 113,
        kActAddLocation = 114,
        kActDigitalLevel = 115,
        kActAnalogLevel = 116,
        kActEncoderBusName = 118,
        kActMuteLogic = 119,
        kActInterfaceLabel = 121,
    };

    TQuorEditCtrlOUnitBase(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TQuorEditCtrlOUnitBase() override;

    QString GetClassName() const override { return QStringLiteral("TQuorEditCtrlOUnitBase"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindOUnitBase; }

    virtual Krd_ns::IIOUnit* GetSelectedIOUnit();
    virtual bool IsContextPortConnected();
    virtual void CreateUnitEditController();
    virtual Krd_ns::TQuorUnitEditController* GetUnitEditController(bool create);
    virtual bool SetIOUnit(Krd_ns::IIOUnit* unit, bool update);
    virtual int OnUnitItemSelected(Krd_ns::TBUnitItemIdent* ident);
    // IQuorLogicTreeDest: a logic reference of the context device; none without a device.
    Krd_ns::ILogicID* GetLogicTreeDest() override;
    virtual bool DoSetIOUnitType(TQuorEditCtrlDragObject* params);
    // The step of DoSetIOUnitType that changes one unit's type (the mode when one is given); a
    // listed unit is selected again by index after the rebuild. The result is the unit's.
    bool DoSetIOUnitTypeOf(TQuorEditCtrlDragObject* params, Krd_ns::IIOUnit* unit, quint32 type,
                           const quint32* mode);

    bool SetDevice(Krd_ns::IBaseDevice* device, bool update);
    bool SetPort(quint16 port, bool update);
    bool SetItemFilter(quint32 value);
    Krd_ns::IBaseDevice* GetContextDevice() const { return FDevice; }
    Krd_ns::IIOUnit* GetContextUnit() const { return FUnit; }
    quint16 GetContextPort() const { return FPort; }
    void GetContextIdent(Krd_ns::TBUnitItemIdent& ident);
    Krd_ns::TBUnitItemIdent* GetRemoteIdent() const { return FRemoteIdent.get(); }
    bool UpdateContextRemoteIdent();
    bool SetUnitMode(Krd_ns::IIOUnit* unit, quint32 mode, quint32 partMode);
    bool AddConnectIOUnit(quint32 partType, const quint32* partMode, const Krd_ns::TBUnitItemIdent* target,
                          Krd_ns::TBUnitItemIdent* made);
    bool SetIOUnitType(quint32 type, TQuorEditCtrlDragObject* params, const quint32* mode);
    bool SetAudioGroupID(quint32 value, quint16 number);
    bool SetAsSource(quint32 value, bool flag);
    bool SetDigitalLevel(qint8 level);
    bool SetAnalogLevel(qint8 level);
    int32_t ListUnitModes(Bo_ns::TObjectsList* list);
    // The signal types of the define list "DigitalSignals" or "AnalogSignals", read once.
    const Bo_ns::TObjectsList& SignalTypes(bool digital);
    bool CanMountPart(Hwinfo_ns::IHWPartInfo* part);
    // The context identifiers the controller keeps (read by the views and tests).
    const Bo_ns::TObjectsList& GetContextIdents() const;

    // Overrides of the bases.
    void* GetInterface(const QUuid& id) override;
    bool RestoreSelection(TQuorECIndexSet& indices) override;
    QString GetElementName() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    void DoAfterExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                              bool success, bool& updateView) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void RegisterActions() override;
    QString GetActionName(TQuorEditControllerAction action) override;
    bool CreateDragObject(QObject* control, TQuorEditCtrlDragObject*& object) override;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void DoOnSelectChange() override;
    void OnEditModeChanged(int32_t& mode, int32_t& old) override;
    bool DoHibernate() override;
    bool SetObjectName(Bo_ns::IQuorEditObject* object, const QString& name, TQuorEditCtrlDragObject* params) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    Bo_ns::ISortableContainer* GetSortableContainerOf(int16_t level) override;
    void DoClearObjectList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* owner) override;
    bool DoRemoveElement(Bo_ns::TListObject* entry) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    Krd_ns::IKRObject* GetKRObject(const Bo_ns::TListObject* entry) override;
    Krd_ns::IKRObject* AsKRObject(Bo_ns::IQuorEditObject* object) override;

    // The unit of an identifier or of a project object; none for anything else.
    static Krd_ns::IIOUnit* UnitOfObject(Bo_ns::IQuorEditObject* object);
    // The sibling ID of an object's block object; 0 without one.
    static quint16 NumberOf(Krd_ns::IIOUnit* unit);
    // The colour of the first group of a tagged project object, as the back colour; false (the
    // colours untouched) for an untagged object or a tag without groups.
    static bool TagColorsOf(Bo_ns::IQuorEditObject* object, TQuorCellColors& colors);

protected:
    // Handlers of actions 109, 111 to 121.
    bool DoSetUnitMode(TQuorEditCtrlDragObject* params);
    bool Handle_OnDoSetUnitMode(TQuorEditCtrlDragObject* params, Krd_ns::IIOUnit* unit, quint32 partMode,
                                quint32 mode);
    bool DoSetAudioGroupID(TQuorEditCtrlDragObject* params);
    bool DoSetAsSource(TQuorEditCtrlDragObject* params);
    bool DoSetLevel(TQuorEditCtrlDragObject* params, bool digital);
    bool DoSetEncoderBusName(TQuorEditCtrlDragObject* params);
    bool DoSetMuteLogic(TQuorEditCtrlDragObject* params);
    bool DoSetInterfaceLabel(TQuorEditCtrlDragObject* params);
    // Saves an object the action changes through property writes, which keep no undo record.
    void SaveForUndo(Bo_ns::IBlockObject* object, TQuorEditControllerAction action);
    // The parameters as the unit drag object they are; none for another class.
    static Krd_ns::TQuorUnitDragCtrlObj* AsUnitDrag(TQuorEditCtrlDragObject* params);
    // The view-update handler given to the unit edit controller.
    void UEC_ViewUpdate() {}
    void FreeUnitEditController();

    std::unique_ptr<TECCtrlOUnitBaseData> FBaseData;
    // Not owned; handed to every unit edit controller made here.
    IQuorAsyncService* FAsyncManager = nullptr;
    Krd_ns::IBaseDevice* FDevice = nullptr;
    Krd_ns::IIOUnit* FUnit = nullptr;
    quint16 FPort = 0;
    std::unique_ptr<Krd_ns::TQuorUnitEditController> FUnitEditCtrl;
    // The unit drag the unit edit controller is running for this controller: its edit-stop
    // event names only an untyped sender.
    Krd_ns::TQuorUnitDragCtrlObj* FRunningDrag = nullptr;
    quint32 FItemFilter = 1;
    std::unique_ptr<Krd_ns::TBUnitItemIdent> FRemoteIdent;
    std::unique_ptr<Krd_ns::TLogicID> FLogicTreeDest;
};
