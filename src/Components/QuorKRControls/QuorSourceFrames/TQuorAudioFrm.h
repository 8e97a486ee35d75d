#pragma once
// The audio-source picker: a tree of every audio source a setting may take, grouped by device,
// category and virtual mixer, with an Assign button that writes the chosen source into the current
// target (an audio link field, an edit controller that receives drops under a named property, a
// tree view, or another control that takes drops). One frame serves the program from its host
// form; whoever edits an audio value aims it with AssignTarget and shows it with ShowHostForm.
// Main thread only.
#include "IQuorSourceFrame.h"
#include "TASNodeData.h"
#include "TVSTNodeDataHlpr.h"
#include "TVSTTreeModel.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class TQuorEditControllerBase;
class TQuorEditCtrlDragObject;
class TVTFilterableStringTree;
struct TLinkCtrlNotify;
namespace platform {
class MsgTarget;
}
namespace Krd_ns {
class IBaseDevice;
class IKRObject;
class IKRProject;
class IVirtualMixer;
class TAudioID;
} // namespace Krd_ns

class TQuorAudioFrm : public QWidget, public IQuorSourceFrame, private IVSTNodeSource
{
    Q_OBJECT

public:
    // Mode flags: set once the frame was first aimed; the "Show All Devices" panel is offered;
    // every device of the project is listed.
    static constexpr quint32 mfAimed = 0x2;
    static constexpr quint32 mfShowAllPanel = 0x800;
    static constexpr quint32 mfAllDevices = 0x1000;
    // The phase bit, ignored when a source is looked up by its value.
    static constexpr quint32 kPhaseBit = 0x10000;
    // The mixer filter that takes every mixer.
    static constexpr quint8 kAnyMixer = 255;

    // Node kinds: the unassigned entry, an IO unit's signal, and the folders.
    enum : qint32 {
        nkUnassigned = 0,
        nkIOSignal = 63,
        nkMixingFunctions = TASNodeData::kCategoryBase + 1,
        nkPreFader = TASNodeData::kCategoryBase + 2,
        nkCleanFeeds = TASNodeData::kCategoryBase + 3,
        nkFixedProcessing = TASNodeData::kCategoryBase + 4,
        nkOutputFunctions = TASNodeData::kCategoryBase + 5,
        nkSuperOutputFunctions = TASNodeData::kCategoryBase + 6,
        nkTalkOutputs = TASNodeData::kCategoryBase + 7,
        nkSelectors = TASNodeData::kCategoryBase + 9,
        nkMIDI = TASNodeData::kCategoryBase + 10,
        nkMasterPGM = TASNodeData::kCategoryBase + 11,
        nkVCAFader = TASNodeData::kCategoryBase + 12,
        nkInputs = TASNodeData::kCategoryBase + 13,
        nkDevice = TASNodeData::kCategoryBase + 17,
        nkMixer = TASNodeData::kCategoryBase + 18,
        nkMixerMixingFunctions = TASNodeData::kCategoryBase + 19,
        nkMixerCleanFeeds = TASNodeData::kCategoryBase + 20,
        nkMixerMasterPGM = TASNodeData::kCategoryBase + 22,
        nkMixerPreFader = TASNodeData::kCategoryBase + 23,
        nkDelays = TASNodeData::kCategoryBase + 25,
        nkIOUnit = TASNodeData::kCategoryBase + 26,
        nkMasterAUX = TASNodeData::kCategoryBase + 27,
        nkMixerMasterAUX = TASNodeData::kCategoryBase + 28,
        nkDownmix = TASNodeData::kCategoryBase + 29,
    };
    struct TCategory
    {
        const char16_t* Name;
        qint32 Kind;
    };
    static constexpr int kDeviceCategoryCount = 15;
    static constexpr int kMixerCategoryCount = 5;
    static const TCategory DeviceCategories[kDeviceCategoryCount];
    static const TCategory MixerCategories[kMixerCategoryCount];

    explicit TQuorAudioFrm(QWidget* parent = nullptr);
    ~TQuorAudioFrm() override;

    // The frame of the "Audio Sources" form, which publishes it; none while that form does not exist.
    static TQuorAudioFrm* Global();
    static void SetGlobal(TQuorAudioFrm* frame);

    // Prepares the frame for one edited value: the device whose sources it shows (0 keeps the
    // current one), what Assign writes into, whether the tree is rebuilt whatever changed, and the
    // value being edited (none: the unassigned value, EmptyAudioID). A drag object as target hands its source
    // controller and its "DropProperty" over instead.
    void AssignTarget(int deviceNumber, QObject* target, bool force, Krd_ns::TAudioID* editID);
    void AssignTarget(int deviceNumber, TQuorEditCtrlDragObject* target, bool force, Krd_ns::TAudioID* editID);
    // Shows the first window among the frame's parents once the frame was aimed, else hides it.
    void ShowHostForm();
    // What Assign writes into from now on; a link field also learns that this frame serves it.
    void SetTarget(QObject* object) override;
    void SetTarget(TQuorEditCtrlDragObject* object);
    // The link-gone notice: true (and the target forgotten) when its controller is the drop
    // controller or its control the target.
    bool ReleaseTarget(const TLinkCtrlNotify& record);
    // Aims the frame again at what it serves, rebuilding the tree (the host form's activation).
    void Refresh();
    // Forgets the project, the device and the target (the host form closes).
    void Reset();
    void SetHideUnlabeled(bool on);
    bool GetHideUnlabeled() const { return FHideUnlabeled; }
    // AssignTarget for the device of the project object (none: the current device).
    bool AssignTargetForObject(Krd_ns::IKRObject* object, QObject* target, Krd_ns::TAudioID* editID);
    bool AssignTargetForObject(Krd_ns::IKRObject* object, TQuorEditCtrlDragObject* target, Krd_ns::TAudioID* editID);
    // Selects the first shown node whose source has the value, the phase bit ignored on both sides.
    bool SelectByValue(quint32 value);

    // The handlers of the frame's controls.
    void AssignClick();
    void CloseClick();
    void ClearBtnClick();
    void ShowAllDevsBoxClick();
    void mnuFollowDestinationClick();
    // A double click assigns when it was on a node.
    void VSTDblClick(const QPoint& viewportPos);

    bool AutoSelectNext = false;

    int GetDeviceNumber() const { return FDeviceNumber; }
    quint32 GetModeFlags() const { return FModeFlags; }
    Krd_ns::TAudioID* GetEditID() const { return FEditID; }
    // None once the control is gone.
    QObject* GetTarget() const { return FTarget.data(); }
    // None once the controller is gone.
    TQuorEditControllerBase* GetDropController() const;
    const QString& GetDropProperty() const { return FDropProperty; }
    bool GetAutoSelect() const { return FAutoSelect; }
    platform::MsgTarget* GetHandle() const { return FHandle.get(); }
    TVTFilterableStringTree* GetTree() const { return VST; }
    QPushButton* GetAssignButton() const { return Assign; }
    QCheckBox* GetShowAllDevsBox() const { return ShowAllDevsBox; }
    QWidget* GetShowAllPanel() const { return ShowAllPanel; }
    QAction* GetFollowDestinationItem() const { return mnuFollowDestination; }
    // The record of a node of the tree; none for an invalid index.
    TASNodeData* NodeRecord(const QModelIndex& index) const;
    // The frame's drag object (made on first use).
    TQuorEditCtrlDragObject* GetDragObject();

private:
    // IVSTNodeSource
    void InitNode(TVSTNode* node, bool reinit) override;
    int InitChildren(TVSTNode* node) override;
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;
    void FreeNode(TVSTNode* node) override;

    void DoAssignTarget(int deviceNumber, QObject* target, TQuorEditCtrlDragObject* drag, bool force,
                        Krd_ns::TAudioID* editID);
    void UpdateTreeContent();
    // Hides the children the edit ID refuses and the folders left empty; whether any child shows.
    bool ApplyFilter(TVSTNode* node);
    void VSTChange();
    void VSTStartDrag(const QPoint& pressPos);
    // Loads the frame's drag object with a copy of the node's source; false for a folder.
    bool LoadDragObject(TASNodeData* data);
    void DoEndDrag();
    intptr_t HandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam);
    void SelectNext(const QModelIndex& current);

    Krd_ns::IKRProject* Project();
    Krd_ns::IBaseDevice* Device();
    std::vector<Krd_ns::IVirtualMixer*> MixersOf(Krd_ns::IBaseDevice* device) const;
    // The root's rows: the unassigned entry, then the devices, or the current device's categories
    // and (two or more of them) its mixers.
    int RootCount();
    void InitCategory(TASNodeData* data, const TASNodeData* parent, int index, bool mixerLevel);
    int FillChildList(TASNodeData* data);
    QModelIndex SelectedIndex() const;
    bool HasReceiver() const;
    // The edit ID becomes the value; an own unassigned value goes when another one takes its place.
    void SetEditID(Krd_ns::TAudioID* editID);

    TVTFilterableStringTree* VST = nullptr;
    QWidget* ShowAllPanel = nullptr;
    QCheckBox* ShowAllDevsBox = nullptr;
    QWidget* PanelButtons = nullptr;
    QPushButton* Assign = nullptr;
    QPushButton* Close = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* mnuFollowDestination = nullptr;

    TVSTNodeDataHlpr<TASNodeData> FNodeData;
    std::unique_ptr<platform::MsgTarget> FHandle;
    Krd_ns::IKRProject* FProject = nullptr;
    int FDeviceNumber = 0;
    Krd_ns::TAudioID* FEditID;
    // The unassigned value of the device the user's selection moved the frame to; it is the edit
    // ID until the next AssignTarget gives another.
    std::unique_ptr<Krd_ns::TAudioID> FOwnEditID;
    // A control destroyed without the link-gone notice is forgotten, never called.
    QPointer<QObject> FTarget;
    TQuorEditControllerBase* FDropController = nullptr;
    // Gone together with its controller: a destroyed drop controller is never called.
    QPointer<platform::MsgTarget> FDropGuard;
    QString FDropProperty;
    std::unique_ptr<TQuorEditCtrlDragObject> FDragObject;
    quint32 FModeFlags = 0;
    bool FBusy = false;
    bool FDirty = true;
    bool FAutoSelect = true;
    bool FHideUnlabeled = false;
    bool FDestroying = false;
};
