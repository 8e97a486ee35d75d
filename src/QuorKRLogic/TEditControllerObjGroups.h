#pragma once
// The controller behind the tag editor: lists the project's tag groups (and under each group the
// tags that carry it), adds and removes groups and gives a group its colour; for the objects that
// the hosting frame hands it for tagging it shows per group whether all, some or none of them
// belong to it and switches their membership on a check-box click. The objects are plain
// references: they are dropped when the project announces them gone or another controller
// removes them, and found again by UID after the controller slept. Main thread only.
#include "TEditControllerKRBOBase.h"

#include "ListObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TEditControllerObjGroupsData;
namespace Bo_ns {
class IObjectGroup;
class IQuorTaggableObject;
} // namespace Bo_ns

class TEditControllerObjGroups : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindObjGroups;
    static constexpr TQuorEditControllerAction kActionColor = 100;
    // A check-box click: the membership of the tagged objects in the group carried.
    static constexpr TQuorEditControllerAction kActionSetMembership = 251;
    // The channel mono/stereo change of the IO unit signal list, which removes objects.
    static constexpr TQuorEditControllerAction kActionChannelStereo = 177;
    // Project notification 1076, code 10: the object in lParam goes away.
    static constexpr uint32_t kMsgProjectNotification = 1076;
    static constexpr quintptr kNotifyObjectGone = 10;
    // A controller was created without a controller container (the new one in wParam).
    static constexpr uint32_t kMsgControllerCreated = 0x400 + 202;
    // Follow the begin of the linked controller's actions.
    static constexpr uint32_t kLinkFollowBegin = 64;
    // Option of the hosting frame: check boxes on the rows.
    static constexpr int kOptionCheckBoxes = 8;

    // The colour chooser: the colour confirmed, nothing when cancelled.
    using TColorChooser = std::function<std::optional<int32_t>()>;

    TEditControllerObjGroups(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerObjGroups() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerObjGroups"); }
    uint32_t GetControllerTypeID() override { return QueryControllerTypeID(kControllerTypeID); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    void InitOptions() override {}
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase*) override { return false; }
    void RegisterActions() override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    Bo_ns::IBlockObject* GetActionUndoObject(TQuorEditControllerAction action) override;
    Bo_ns::IQuorEditObject* GetObject(Bo_ns::IQuorEditObject* parent, uint32_t index) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetCellColors(Bo_ns::IQuorEditObject* object, int column, TQuorCellColors& colors) override;
    int GetCheckType(Bo_ns::IQuorEditObject* object, int column) override;
    int GetCheckState(Bo_ns::IQuorEditObject* object, int column) override;
    void SetCheckState(uint32_t state) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;
    bool DoHibernate() override;
    bool DoWakeUp(TQuorEditControllerBase* requester) override;

    // The hosting frame's operations.
    void SetTaggedObjects(const Bo_ns::TObjectsList& list);
    void ClearTaggedObjects();
    bool HasTaggedObjects() const { return FTagged.Size() != 0; }
    bool HasSingleTaggedObject() const { return FTagged.Size() == 1; }
    // The object a row of another controller stands for, before its nearest taggable ancestor is
    // looked for: an IO configuration row's data object, a signal row's channel or logic port,
    // else the row's block object.
    static Bo_ns::IBlockObject* EntryObject(TQuorEditControllerBase* controller, const Bo_ns::TListObject& entry);
    // The tagged objects in order.
    std::vector<Bo_ns::IQuorTaggableObject*> GetTaggedObjects() const;
    const TEditControllerObjGroupsData& GetData() const { return *FData; }

    // The Color action: the first selected group gets the chosen colour.
    void OnColorAction(QObject* sender);
    // Tests set their own chooser; empty: the platform's colour dialog.
    static void SetColorChooser(TColorChooser chooser);

private:
    bool SetMembership(TQuorEditCtrlDragObject* params);
    void DropObject(Bo_ns::IBlockObject* object);
    bool IsTagged(const Bo_ns::IQuorTaggableObject* object) const;

    Bo_ns::TObjectsList FTagged;
    std::unique_ptr<TEditControllerObjGroupsData> FData;
};
