#pragma once
// The tree of the pot picker: every pot and encoder function of the project that may be assigned
// to one pot reference (the target), grouped by where it lives (global pots, the device's system,
// ACI, soft and up/down pots, and per mixer its modules, channels, clean feeds and faders), and
// the assignment of the chosen pot to the target through the control that asked for the pick.
// The tree is built anew from the project on every fill out of its own nodes. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"
#include "TPotFilter.h"

#include <QPointer>

#include <vector>

class TPotNodeInfo;
namespace platform {
class MsgTarget;
}
namespace Krd_ns {
class IBaseDevice;
class IKRObject;
class IKRProject;
class IPotProviderID;
class IVirtualMixer;
class TPotID;
} // namespace Krd_ns

class TCtrlPotSourceTree : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindPotSourceTree;
    static constexpr TQuorEditControllerAction kActionAssign = 100;
    static constexpr TQuorEditControllerAction kActionAutoFollow = 101;
    // Dispatched by the application around edits that replace pots: 2 hibernates, 6 wakes up.
    static constexpr uint32_t kMsgPotEdit = 0x400 + 118;
    static constexpr quintptr kPotEditBegin = 2;
    static constexpr quintptr kPotEditEnd = 6;
    // Any mixer (AddPots' mixer filter).
    static constexpr quint8 kAnyMixer = 0xFF;

    // The group nodes.
    enum : qint32 {
        nkGlobalPots = 101,
        nkDevices = 102,
        nkDevice = 103,
        nkSystem = 104,
        nkModules = 105,
        nkACIs = 106,
        nkSoftPots = 107,
        nkMixers = 108,
        nkMixer = 109,
        nkChannels = 110,
        nkCleanFeeds = 111,
        nkFaders = 114,
        nkUpDown = 115,
    };

    TCtrlPotSourceTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TCtrlPotSourceTree() override;

    QString GetClassName() const override { return QStringLiteral("TCtrlPotSourceTree"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetContextCaption() override { return QStringLiteral("Potentiometers/Encoders"); }
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    void DoDragStart(TQuorEditCtrlDragObject* object) override;
    void OnObjectClick(int32_t index, int32_t column) override;
    bool RestoreSelection(TQuorECIndexSet& indices) override;
    void DoClearObjectList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* owner) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;

    // Aims the tree at a target: the object that holds it, the control that asked (a pot link
    // field or a filterable string tree), and the reference. Only in modes cmEdit and cmOff.
    void SetTarget(Krd_ns::IKRObject* owner, QObject* sender, Krd_ns::TPotID* target);
    // The same for a drag that started in another controller: its source controller and its
    // "DropProperty" receive the assignment.
    void SetTarget(Krd_ns::IKRObject* owner, TQuorEditCtrlDragObject* sender, Krd_ns::TPotID* target);
    // Selects the first leaf that holds the target's pot.
    void SelectPotID(const Krd_ns::TPotID* target);
    // One list of the tree (OnFillObjectsList).
    void CollectPotIDs(Bo_ns::TListObject* parent, Bo_ns::TObjectsList* list, int16_t level);

    // The execute handlers of Assign and Auto Follow.
    void OnAssign(QObject* sender);
    void OnAutoFollow(QObject* sender);

    Krd_ns::IKRObject* GetOwner() const { return FOwner; }
    Krd_ns::TPotID* GetTarget() const { return FTarget; }
    // None once the control is gone.
    QObject* GetSender() const { return FSender.data(); }
    // None once the controller is gone.
    TQuorEditControllerBase* GetSourceController() const;
    const QString& GetDropProperty() const { return FDropProperty; }
    bool GetAutoFollow() const { return FAutoFollow; }

    // The pot providers of the project for the filter: those registered on the device with the
    // block ID (none for 0) whose pot type is in the filter, then, when the filter holds
    // ptGlobal, the project's global pots.
    static std::vector<Krd_ns::IPotProviderID*> FindPotProviders(Krd_ns::IKRProject* project, quint32 deviceID,
                                                                 const TPotFilter& filter);

private:
    struct TRootEntry
    {
        qint32 Kind;
        const char16_t* Caption;
    };
    void BeginTarget(Krd_ns::IKRObject* owner, QObject* sender, Krd_ns::TPotID* target);
    void EndTarget(Krd_ns::TPotID* target);
    TPotNodeInfo* NodeOf(Bo_ns::IQuorEditObject* object) const;
    TPotNodeInfo* SelectedLeaf();
    Krd_ns::IKRProject* Project() const;
    void Append(Bo_ns::TObjectsList* list, TPotNodeInfo* node);
    void AddGlobalPots(TPotNodeInfo* parent, Bo_ns::TObjectsList* list, const TPotFilter& filter, quint8 mixer);
    void AddDeviceNodes(TPotNodeInfo* parent, Bo_ns::TObjectsList* list);
    void AddMixers(TPotNodeInfo* parent, Bo_ns::TObjectsList* list);
    void AddMixerNodes(TPotNodeInfo* parent, Bo_ns::TObjectsList* list);
    void AddPots(TPotNodeInfo* parent, Bo_ns::TObjectsList* list, const TPotFilter& filter, quint8 mixer);
    void AddLeaves(TPotNodeInfo* parent, Bo_ns::TObjectsList* list, const TPotFilter& filter, quint8 mixer,
                   quint32 deviceID, bool mixerTest);
    Krd_ns::IBaseDevice* DeviceOf(TPotNodeInfo* parent, bool ownerDevice);
    bool OwnerTakesRightBalance() const;

    Krd_ns::IKRObject* FOwner = nullptr;
    QPointer<QObject> FSender;
    const TRootEntry* FRootEntries = nullptr;
    int FRootCount = 0;
    TQuorEditControllerBase* FSourceController = nullptr;
    // Gone together with its controller: a destroyed source controller is never called.
    QPointer<platform::MsgTarget> FSourceGuard;
    QString FDropProperty;
    Krd_ns::TPotID* FTarget = nullptr;
    bool FAutoFollow = true;
};
