#pragma once
// The devices of the project and the project-level device actions: adding
// devices of each kind, deleting, duplicating and cloning one; and the
// navigation memory (the object navigated to and the tree node standing for
// it, both kept by UID across list rebuilds) the project tree comes back to.
// Constructed only as the base of the project tree. Main thread only.
#include "TEditControllerKRBOBase.h"

#include "BlockObject.h"
#include "UID.h"

namespace Krd_ns {
class IKRProject;
class TKRProjectManager;
} // namespace Krd_ns

class TCtrlKRProjectBase : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindProjectBase;
    static constexpr TQuorEditControllerAction kActionAddThirdParty = 100;
    static constexpr TQuorEditControllerAction kActionAddNet = 101;
    static constexpr TQuorEditControllerAction kActionAdd61RB = 102;
    static constexpr TQuorEditControllerAction kActionAdd61KV = 103;
    static constexpr TQuorEditControllerAction kActionAdd61MZ = 104;
    static constexpr TQuorEditControllerAction kActionNavigate = 106;
    static constexpr TQuorEditControllerAction kActionDuplicate = 107;
    static constexpr TQuorEditControllerAction kActionClone = 108;
    static constexpr TQuorEditControllerAction kActionAddPlemora = 109;
    // To the application window: the navigation showed nothing new (controller, object).
    static constexpr uint32_t kMsgNavigatedNothing = 0x400 + 205;

    TCtrlKRProjectBase(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TCtrlKRProjectBase() override;

    QString GetClassName() const override { return QStringLiteral("TCtrlKRProjectBase"); }
    bool SelectByUID(const Bo_ns::TUID& uid) override;
    QString GetElementName() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetActionName(TQuorEditControllerAction action) override;
    Bo_ns::IBlockObject* GetPreferredSelection() override;
    void RegisterActions() override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool DoWakeUp(TQuorEditControllerBase* requester) override;
    bool DoRemoveElement(Bo_ns::TListObject* entry) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    uint32_t GetControllerTypeID() override;

    // Shows the object: it becomes the navigated object and the entry of the node standing for it
    // is selected. True when the navigated object changed.
    virtual bool SetSelectedBO(Bo_ns::IBlockObject* object);

    Krd_ns::IKRProject* GetProject() const { return FProject; }
    uint32_t GetDeviceLimit() const { return FDeviceLimit; }
    // The navigated object and its node while they are valid objects; none otherwise.
    Bo_ns::IBlockObject* GetNavigatedBO() const;
    Bo_ns::IBlockObject* GetNavigationNode() const;

protected:
    // The navigation memory: forgetting empties the entries (the UIDs stay), restoring looks both
    // up again by their UIDs.
    void ForgetNavigation();
    void RestoreNavigation();
    // The object whose entry stands for the object in the tree (an IO unit for its keys and
    // channels, else the object itself).
    virtual Bo_ns::IBlockObject* GetNodeObject(Bo_ns::IBlockObject* object);
    Krd_ns::TKRProjectManager* GetProjectManager();

private:
    bool AddDevice(quint32 kind);
    bool DuplicateDevice(TQuorEditCtrlDragObject* params);
    bool CloneDevice(TQuorEditCtrlDragObject* params);
    // Rebuilds the lists and selects the device's entry inside a GUI lock.
    void ShowDevice(Krd_ns::IBaseDevice* device);
    Krd_ns::IBaseDevice* GetSelectedDevice();
    Krd_ns::IBaseDevice* GetCarriedDevice(TQuorEditCtrlDragObject* params);
    uint32_t GetDeviceCount();

    Krd_ns::IKRProject* FProject = nullptr;
    uint32_t FDeviceLimit = 0;
    // Handles answer none once their object is gone.
    Bo_ns::TBlockObjectHandle FNavObject;
    Bo_ns::TUID FNavObjectUID;
    Bo_ns::TBlockObjectHandle FNavNode;
    Bo_ns::TUID FNavNodeUID;
};
