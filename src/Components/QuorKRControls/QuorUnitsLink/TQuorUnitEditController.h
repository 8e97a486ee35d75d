#pragma once
// The unit edit controller: the non-visual mediator between the IO units of one device and the
// views that show and edit them (unit painters and at most one parts browser). It keeps the
// selected unit or port, runs the edits unit drag objects carry, the direct edits and the
// compatible-parts filter. Main thread only, but for the filter's loop.
#include "BUnitItemIdent.h"
#include "TPartIDModeID.h"
#include "TQuorPartsBrowseViewCBInterf.h"
#include "TQuorPartsBrowseViewInterf.h"
#include "TQuorUnitsEditViewCBInterf.h"
#include "TQuorUnitsEditViewInterf.h"
#include "TUECFilterCompat.h"
#include "TUnitEditResult.h"
#include "TUnitEditType.h"

#include <QIcon>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class IQuorAsyncService;
class QAction;
class TQuorEditCtrlDragObject;

namespace Hwinfo_ns {
class IHWPartInfo;
}
namespace Bo_ns {
class TObjectsList;
}

namespace Krd_ns {

class IBaseDevice;
class IIOUnit;
class TQuorUnitDragCtrlObj;

// Carries out edit type 20; nothing installs one yet.
class IUECPortLinkHandler
{
public:
    virtual bool LinkPorts(quint16 peerPort, quint16 targetPort) = 0;

protected:
    ~IUECPortLinkHandler() = default;
};

struct TQuorUnitEditControllerData
{
    std::vector<TQuorUnitsEditViewInterf*> FViews;
    std::unique_ptr<TBUnitItemIdent> FSelectedIdent = std::make_unique<TBUnitItemIdent>();
};

class TQuorUnitEditController : public QObject,
                                public TQuorUnitsEditViewCBInterf,
                                public TQuorPartsBrowseViewCBInterf
{
public:
    using TNotifyEvent = std::function<void(void* sender)>;
    using TSelectEvent = std::function<void(TQuorUnitEditController* sender, const TBUnitItemIdent& ident, bool result)>;
    using TGetUndoManager = std::function<void*()>;

    explicit TQuorUnitEditController(QObject* owner = nullptr, const QString& name = QString());
    ~TQuorUnitEditController() override;

    // ---- virtual operations, in slot order ----
    virtual void SetPartsBrowser(TQuorPartsBrowseViewInterf* browser);
    virtual void Shutdown();
    virtual TUnitEditResult DeleteUnit(IIOUnit* unit);
    virtual bool SetUnitMode(IIOUnit* unit, quint32 mode, qint32 extra);
    virtual quint32 GetItemStatusFilter() { return FItemStatusFilter; }
    virtual void SetItemStatusFilter(quint32 mask);
    // TQuorUnitsEditViewCBInterf; descendants override these as the controller's own operations.
    void OnEditCB(TQuorUnitDragCtrlObj* dragObject, bool* handled) override;
    void OnEditCB(TQuorEditCtrlDragObject* dragObject, bool* handled);
    TUnitEditResult QueryEditAccept(intptr_t first, intptr_t second, intptr_t third, intptr_t fourth) override;
    void OnViewNotify(intptr_t, intptr_t, intptr_t) override {}
    void OnViewSelectionChanged(TQuorUnitsEditViewInterf* view) override;
    void ListCompatibleUnitIdents(quint32 unitPort, std::vector<TUnitItemIdent>& idents, bool check) override;
    int ListCompatibleUnitObjects(quint32 unitPort, Bo_ns::TObjectsList& units, bool check) override;
    void ListPortCompatibleUnitIdents(quint32 port, quint32 extra, std::vector<TUnitItemIdent>& idents,
                                      bool check) override;
    int RegisterView(TQuorUnitsEditViewInterf* view) override;
    void UnregisterView(TQuorUnitsEditViewInterf* view) override;
    int GetIOUnitCount() override;
    IIOUnit* GetIOUnitAt(int index) override;
    IIOUnit* FindIOUnit(quint16 unitNumber) override;
    void GetConnectedIdent(bool follow, TUnitItemIdent& ident) override;
    int GetSelectedType() override { return FData->FSelectedIdent->GetType(); }
    bool IsPortConnected(quint16 port) override;
    bool IsSelectedPortConnected() override;
    IIOUnit* GetSelectedUnit() override { return FSelectedUnit; }
    TBUnitItemIdent* GetSelectedIdent() override { return FData->FSelectedIdent.get(); }
    TUnitEditResult ConnectUnit(const TUnitItemIdent& target) override;
    TUnitEditResult ReConnectUnit(const TUnitItemIdent& target) override;
    TUnitEditResult DisconnectUnit() override;
    TUnitEditResult GetLastEditResult() override { return FLastEditResult; }
    virtual bool IsTopLevelUnit(quint16 unitNumber);
    // TQuorPartsBrowseViewCBInterf
    void ListCompatibleParts(const TPartIDModeIDList& candidates, TPartIDModeIDList& compatible) override;
    bool AddPart(TQuorPartsBrowseViewInterf* browser, quint32 partType, quint32 mode) override;
    void OnBrowserReleased(TQuorPartsBrowseViewInterf* browser) override;
    void OnPartDragBegin(intptr_t value) override;
    void OnPartDragCancel(intptr_t value) override;
    void OnPartDragEnd(intptr_t value) override;
    bool DeleteUnitByNumber(quint16 unitNumber) override;
    // Hooks of descendants.
    virtual void HandlePartDragBegin(intptr_t value, bool& changed, bool& handled);
    virtual void HandlePartDragCancel(intptr_t value, bool& changed, bool& handled);
    virtual void HandlePartDragEnd(intptr_t value, bool& changed, bool& handled);
    virtual void SetDevice(IBaseDevice* device);
    virtual void SetSelectedIdent(const TBUnitItemIdent& ident, intptr_t extra = 0);
    virtual void RefreshPartsBrowser(bool asynchronous);
    virtual void HandleOnBeforeEditCB(TQuorEditCtrlDragObject* dragObject, bool& update, bool& handled);
    virtual void HandleOnAfterEditCB(TQuorEditCtrlDragObject* dragObject, bool& update, bool handled);
    virtual void DoListCompatibleParts(const TPartIDModeIDList& candidates, TPartIDModeIDList& compatible);
    virtual TUECFilterCompat* GetCompatFilter() { return &FCompatFilter; }
    virtual void DoChangeAsyncManager();
    virtual void OnItemStatusFilterChanged();

    // ---- non-virtual operations ----
    void SetAsyncManager(IQuorAsyncService* manager);
    IQuorAsyncService* GetAsyncManager() const { return FAsyncManager; }
    void UpdateViews();
    void NotifyBeginDeleteUnit();
    void NotifyEndDeleteUnit();
    bool ConnectUnits(IIOUnit* unitA, quint16 portA, quint16 portB, IIOUnit* unitB);
    bool FindConnectedPort(IIOUnit* unit, quint16 port, bool follow, quint32& peerPort, IIOUnit*& peerUnit);
    bool FindAttachedPort(IIOUnit* unit, quint16 port, quint32& peerPort, IIOUnit*& peerUnit);
    bool HasConnectableUnit(Hwinfo_ns::IHWPartInfo* part);
    // Fills the list with the modes of the selected unit's part it can be switched to; always 3.
    TUnitEditResult ListSwitchableModes(Bo_ns::TObjectsList* list);
    // The top-level units of the device a part of the type and mode can be mounted at, for the
    // resource name; answers their number.
    int MarkMountPositionsOf(quint32 partType, quint32 partMode, std::vector<TUnitItemIdent>& marks,
                             const QString& name);
    // The ident's port and the port of the device's unit connected to it (none when the port is
    // free); answers their number.
    int MarkConnectionsOf(const TUnitItemIdent& ident, std::vector<TUnitItemIdent>& marks, bool follow);
    void ReleaseSelectionObject();

    IBaseDevice* GetDevice() const { return FDevice; }
    TQuorPartsBrowseViewInterf* GetPartsBrowser() const { return FPartsBrowser; }
    TUnitEditType GetLastEditType() const { return FLastEditType; }
    void SetPortLinkHandler(IUECPortLinkHandler* handler) { FPortLinkHandler = handler; }
    const std::vector<TQuorUnitsEditViewInterf*>& GetViews() const { return FData->FViews; }
    QAction* GetNewUnitAction() const { return FNewUnitAction; }
    const std::vector<QIcon>& GetImages() const { return FImages; }

    TNotifyEvent OnEditStop;
    TNotifyEvent OnEditBegin;
    TSelectEvent OnSelect;
    TNotifyEvent OnViewUpdate;
    TGetUndoManager OnGetUndoManager;

protected:
    IIOUnit* UnitOf(quint16 number) const;
    bool IsDeviceUnit(IIOUnit* unit) const;
    // 10, 14, 0, 1 or 11: whether the ident's port can be disconnected.
    TUnitEditResult DisconnectCheck(const TUnitItemIdent& ident);
    void ProcessUnitEdit(TQuorUnitDragCtrlObj& drag, bool& handled);

    std::unique_ptr<TQuorUnitEditControllerData> FData;
    IBaseDevice* FDevice = nullptr;
    TQuorPartsBrowseViewInterf* FPartsBrowser = nullptr;
    std::vector<QIcon> FImages;
    IUECPortLinkHandler* FPortLinkHandler = nullptr;
    TUECFilterCompat FCompatFilter;
    IQuorAsyncService* FAsyncManager = nullptr;
    IIOUnit* FSelectedUnit = nullptr;
    TUnitEditType FLastEditType = uet_Unkown;
    TUnitEditResult FLastEditResult = uer_UnknownResult;
    quint32 FItemStatusFilter = 0;
    QAction* FNewUnitAction = nullptr;

private:
    void RunPartDragHook(void (TQuorUnitEditController::*hook)(intptr_t, bool&, bool&), intptr_t value);
    // A unit just added and connected completes its mounting: true when it was mapped to the unit
    // it was mounted on.
    bool CompleteMounting(IIOUnit* added);
};

// The number of an IO unit, of its device and the device's label.
quint16 UnitNumberOf(IIOUnit* unit);
quint8 DeviceNumberOf(IBaseDevice* device);
// Whether a mode whose one output signal has the channel count cannot serve a device link of the
// link count (a count of -1: no link).
bool ModeTooNarrowForLink(qint32 channelCount, qint32 linkCount);

} // namespace Krd_ns
