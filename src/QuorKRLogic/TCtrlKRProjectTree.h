#pragma once
// The controller of the main window's project tree: the project's object tree with its devices
// and their sections, the online state of every device, and the application-wide navigation
// (showing a given object). It is the application's navigator: every project-data controller
// takes its default context from it. Main thread only.
#include "IQuorAppNavigate.h"
#include "TCtrlKRProjectBase.h"

#include <functional>
#include <memory>

class QTimer;

class TCtrlKRProjectTree : public TCtrlKRProjectBase, public IQuorAppNavigate
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindProjectTree;
    static constexpr int kRefreshInterval = 3000;
    // Window messages of the tree: navigate to a block object (wParam), and hand out the
    // navigated object and its node (wParam and lParam point to the places for them).
    static constexpr uint32_t kMsgNavigate = 0x400 + 204;
    static constexpr uint32_t kMsgGetNavigated = 0x400 + 206;
    static constexpr uint32_t kMsgProjectNotification = 1076;
    static constexpr uint32_t kMsgControllerCreated = 0x400 + 202;
    // The device-state lookup: the change stamp of the configuration a device reports, -1 (all
    // bits) none, 0 nothing known.
    using TDeviceStateLookup = std::function<uint32_t(uint32_t projectID, uint8_t deviceID)>;

    TCtrlKRProjectTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TCtrlKRProjectTree() override;

    QString GetClassName() const override { return QStringLiteral("TCtrlKRProjectTree"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }

    QString GetElementName() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    int GetImageIndex(Bo_ns::IQuorEditObject* object, int column) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool IsObjectSelectable(Bo_ns::IQuorEditObject* object) override;
    QString GetActionName(TQuorEditControllerAction action) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    void DoOnSelectChange() override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;

    // IQuorAppNavigate
    bool NavigateTo(Bo_ns::IBlockObject* object) override;
    Bo_ns::IBlockObject* GetNavigatedObject(uint32_t category, bool onlyWhileNavigating, bool node) override;

    // The UID of the first selected object; false when nothing is selected.
    bool GetSelectionPath(Bo_ns::TUID& path);
    // The timer of the device rows, running while a project is the context.
    QTimer* GetRefreshTimer() const { return FTimer.get(); }
    // Refreshes the rows of the project's devices (the timer's tick).
    void RefreshDeviceRows();
    // Replaces the application client's lookup (tests); an empty one restores it.
    void SetDeviceStateLookup(TDeviceStateLookup lookup) { FStateLookup = std::move(lookup); }

protected:
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;

private:
    class TASCtrlKRProjectTree;
    uint32_t DeviceState(Krd_ns::IBaseDevice* device);
    bool IsNavigating() const { return IsActionRunning(kActionNavigate); }
    void LinkTo(TQuorEditControllerBase* controller);

    std::unique_ptr<TASCtrlKRProjectTree> FAutoSelector;
    std::unique_ptr<QTimer> FTimer;
    TDeviceStateLookup FStateLookup;
};
