#pragma once
// The logic behind the console editor: a unit edit controller bound to one console unit. It
// exchanges the console frame for one that holds the mounted modules (automatically while the
// console is the placeholder frame), keeps the frame types of each console group that could
// replace the present one, changes the console type in one undo step, applies the console's own
// drag-and-drop rules and wires modules' network slots to the frame's controller ports.
// Main thread only; the two filter runs read copies.
#include "IConsoleFilterOwner.h"
#include "TCECFilterCompat.h"
#include "TCECFilterIntchgCons.h"
#include "TConsoleGroup.h"

#include "TQuorUnitEditController.h"
#include "IOUnitRef.h"

#include "ListObject.h"
#include "UnitItemIdent.h"

#include <deque>
#include <functional>

namespace Krd_ns {

class TQuorConsoleEditCtrlr : public TQuorUnitEditController, public IConsoleFilterOwner
{
public:
    using TConsolesEvent = std::function<void(void* sender, const TConsoleGroups& groups)>;
    using TChangeTypeEvent = std::function<bool(void* sender, IIOUnit* unit, quint32 type, quint32& mode)>;

    explicit TQuorConsoleEditCtrlr(QObject* owner = nullptr);
    ~TQuorConsoleEditCtrlr() override;

    // ---- overrides of the unit edit controller ----
    void SetPartsBrowser(TQuorPartsBrowseViewInterf* browser) override;
    void Shutdown() override;
    TUnitEditResult DeleteUnit(IIOUnit* unit) override;
    bool SetUnitMode(IIOUnit* unit, quint32 mode, qint32 extra) override;
    bool IsTopLevelUnit(quint16 unitNumber) override;
    void HandlePartDragBegin(intptr_t value, bool& changed, bool& handled) override;
    void HandlePartDragCancel(intptr_t value, bool& changed, bool& handled) override;
    void HandlePartDragEnd(intptr_t value, bool& changed, bool& handled) override;
    void SetDevice(IBaseDevice* device) override;
    void SetSelectedIdent(const TBUnitItemIdent& ident, intptr_t extra = 0) override;
    void RefreshPartsBrowser(bool asynchronous) override;
    void HandleOnBeforeEditCB(TQuorEditCtrlDragObject* dragObject, bool& update, bool& handled) override;
    void HandleOnAfterEditCB(TQuorEditCtrlDragObject* dragObject, bool& update, bool handled) override;
    void ListPortCompatibleUnitIdents(quint32 partType, quint32 fctBlockBits, std::vector<TUnitItemIdent>& idents,
                                      bool check) override;
    void DoListCompatibleParts(const TPartIDModeIDList& candidates, TPartIDModeIDList& parts) override;
    TUECFilterCompat* GetCompatFilter() override { return &FCECCompatFilter; }
    void DoChangeAsyncManager() override;
    void OnItemStatusFilterChanged() override;
    virtual TCECFilterIntchgCons* GetIntchgConsFilter() { return &FIntchgConsFilter; }

    // ---- the console ----
    void SetConsoleUnit(IIOUnit* unit);
    IIOUnit* GetConsoleUnit() const override { return FConsoleUnit; }
    const TUnitItemIdent& GetConsoleIdent() const { return FConsoleIdent; }
    quint32 GetDummyConsoleType() const { return FDummyConsoleType; }
    void SetACTSEnabled(bool enabled);
    bool GetACTSEnabled() const { return FACTSEnabled; }
    bool IsAutoSwitchPossible() const { return FACTSEnabled && FAutoPrefilter.Size() > 1; }
    bool SetConsoleGroup(const QString& name, bool noSwitch);
    const QString& GetConsoleGroup() const { return FConsoleGroupName; }
    bool SetConsoleType(Bo_ns::TListObject& entry, bool updateViews);
    bool SwitchConsolePartType(Hwinfo_ns::IHWPartInfo* part);
    bool SwitchConsoleGroupType();
    Bo_ns::TListObject SelectInterchangeType(bool preferFirst);
    void UpdateAvailableConsoles(bool synchronous);
    void ResetConsoleData();
    void ResetDeviceData();

    const Bo_ns::TObjectsList& GetPrefilter() const { return FPrefilter; }
    const Bo_ns::TObjectsList& GetAutoPrefilter() const { return FAutoPrefilter; }
    const Bo_ns::TObjectsList& GetInterchangeTypes() const { return InterchangeTypes; }
    const TConsoleGroups& GetAvailableConsoles() const { return FGroups; }

    // ---- the controller-module connections of mounted modules ----
    // The selected module's network-slot port, 0 when none.
    quint32 GetNetSlotPort();
    int GetValidControllerPorts(std::deque<TUnitItemIdent>& ports);
    bool ConnectControllerPort(quint16 unitNumber, quint16 port);
    bool ReconnectControllerPort(quint16 slotPort, quint16 unitNumber, quint16 port);
    bool DisconnectControllerPort(quint16 slotPort);
    bool UpdateControllerConnection();
    // Modules whose controller connection is missing (unconnected) or leads elsewhere (wrong);
    // entries: the unit, its number, a port of it. Answers the number appended to both.
    int GetInvalidCtrlrConnectedModules(Bo_ns::TObjectsList* unconnected, Bo_ns::TObjectsList* wrong);

    // ---- what the filter runs read and deliver ----
    const Bo_ns::TObjectsList& GetConsoleMountInterfaces() const override { return FConsMntIFs; }
    // Both bases read the same filter.
    using TQuorUnitEditController::GetItemStatusFilter;
    quint32 GetItemStatusFilter() const override { return FItemStatusFilter; }
    void SetInterchangeFilterBusy(bool busy) override { FInterchangeFilterBusy = busy; }
    bool IsInterchangeFilterBusy() const { return FInterchangeFilterBusy; }
    void UpdateAvailableConsolesEnd(const QString& groupName, const TConsoleGroups& groups) override;

    TConsolesEvent OnAvailableConsolesChanged;
    TChangeTypeEvent OnChangeConsoleType;
    TNotifyEvent OnACTSEnabledChanged;
    TNotifyEvent OnSelectedUnitModeChanged;
    TNotifyEvent OnConsoleUnitChanged;

private:
    // Stops both filter runs and waits until neither reads the console any more; false when one
    // still runs after the time-out (0xFFFFFFFF: no limit), and an edit must then not go on.
    bool CancelTasks(uint64_t timeoutMs = 0xFFFFFFFF);
    Bo_ns::TListObject PresentType() const;
    // The unit a controller port leads to: the console when the port maps onto it.
    IIOUnit* ControllerTarget(quint16 unitNumber, quint16& port);
    bool FireEditStop(TUnitEditType type);

    // The editor outlives the project it showed: a closed project's console must read as none,
    // not as whatever now stands at its address.
    TIOUnitRef FConsoleUnit;
    TUnitItemIdent FConsoleIdent;
    bool FPartsListDirty = false;
    quint32 FDummyConsoleType = 0;
    Bo_ns::TObjectsList FPrefilter{nullptr, QStringLiteral("CEC_PRFLTR")};
    Bo_ns::TObjectsList FAutoPrefilter{nullptr, QStringLiteral("CEC_PRFLTR_AUTO")};
    TConsoleGroups FGroups;
    Bo_ns::TObjectsList InterchangeTypes{nullptr, QStringLiteral("CEC_ICTPS")};
    Bo_ns::TObjectsList FConsMntIFs{nullptr, QStringLiteral("CEC_MNTIFS")};
    QString FConsoleGroupName;
    TCECFilterIntchgCons FIntchgConsFilter{this, QByteArrayLiteral("AT_CEC_FIC")};
    // Stands in for the unit editor's filter: the console lists the parts it can mount.
    TCECFilterCompat FCECCompatFilter{this, QByteArrayLiteral("AT_CEC_FCP")};
    bool FInSetConsoleType = false;
    bool FTypeChangeRunning = false;
    bool FACTSEnabled = true;
    bool FInterchangeFilterBusy = false;
};

} // namespace Krd_ns
