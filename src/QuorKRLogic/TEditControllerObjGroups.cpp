/*
 * Lists the object groups of the active project with their tags below them, and puts chosen
 * objects into groups or takes them out. SetTaggedObjects fills FTagged, the objects to be tagged,
 * and a matching set of references in FData. The check box of a group shows how many of those
 * objects belong to it, and a click on it runs through SetCheckState, DoOnAction and
 * SetMembership. FTagged and the references must change together, because FTagged is emptied for
 * hibernation and rebuilt from the references at wake-up. Objects about to be removed are dropped
 * from both.
 */
#include "TEditControllerObjGroups.h"

#include "TEditControllerObjGroupsData.h"
#include "TKRListShape.h"
#include "TUndoEditScope.h"

#include "TCtrlIOUnitBrowseData.h"
#include "TQuorEditCtrlIOUnitSignals.h"

#include "IKRProject.h"

#include "IBlockObject.h"
#include "IObjectTag.h"
#include "IQuorApp.h"
#include "TQuorCellColors.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "ObjectTagManager.h"
#include "QuorClass.h"

#include <QColorDialog>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& GroupActions()
{
    static const TQuorECActionSet actions{1, 7, 100};
    return actions;
}

TEditControllerObjGroups::TColorChooser& Chooser()
{
    // One chooser shared by all controllers of this class; while it is empty, OnColorAction opens
    // the dialog.
    static TEditControllerObjGroups::TColorChooser chooser;
    return chooser;
}

std::optional<int32_t> ChooseWithDialog()
{
    QColorDialog dialog;
    // A cancelled dialog gives no value, which differs from choosing black, whose value is 0.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Red goes into the lowest byte: red 255, green 128 and blue 0 give 0x000080FF.
    const QColor chosen = dialog.selectedColor();
    // Colours are kept as 0x00BBGGRR.
    return int32_t(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}


// The object itself or its nearest ancestor that can carry a tag.
Bo_ns::IQuorTaggableObject* TaggableOf(IBlockObject* object)
{
    for (IBlockObject* current = object; current; current = current->GetParent()) {
        // An object that has the interface but says it is not taggable is passed over, and the
        // search goes on with its parent.
        auto* taggable = dynamic_cast<Bo_ns::IQuorTaggableObject*>(current);
        if (taggable && taggable->IsTaggable())
            return taggable;
    }
    return nullptr;
}

void Register(platform::MsgTarget* window, bool on)
{
    // Called with true by the constructor and with false by the destructor, so both messages are
    // given up for the same window they were asked for.
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp()) {
        app->SetMessageDispatching(TEditControllerObjGroups::kMsgProjectNotification, window, on, on);
        app->SetMessageDispatching(TEditControllerObjGroups::kMsgControllerCreated, window, on, false);
    }
}

} // namespace

// Finds the block object behind a list entry, whose row may be only a wrapper. The controller must
// be the one whose list holds the entry, as it resolves the plain rows; without it such a row
// gives null.
IBlockObject* TEditControllerObjGroups::EntryObject(TQuorEditControllerBase* controller, const TListObject& entry)
{
    IQuorEditObject* object = entry.GetEditObject();
    if (auto* row = dynamic_cast<TCtrlIOUnitBrowseData*>(object))
        return row->GetObject();
    // A signal row is made for the listing; the channel or logic port it shows is the object.
    if (auto* signal = dynamic_cast<TQuorEditCtrlIOUnitSignals::TSignalRow*>(object))
        return signal->Signal ? signal->Signal->AsBO() : nullptr;
    return controller ? controller->GetBlockObject(&entry) : nullptr;
}

TEditControllerObjGroups::TEditControllerObjGroups(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init), FTagged(this, QStringLiteral("ECObjGrps_Objs")),
      FData(std::make_unique<TEditControllerObjGroupsData>(this))
{
    SupportedActions() |= GroupActions();
    Register(GetHandle(), true);
}

TEditControllerObjGroups::~TEditControllerObjGroups()
{
    // Comes first because DoHandleECMsg reaches FData through DropObject, and FData is gone after
    // the next step.
    Register(GetHandle(), false);
    FData.reset();
    FTagged.Clear();
}

void TEditControllerObjGroups::SetColorChooser(TColorChooser chooser)
{
    Chooser() = std::move(chooser);
}

bool TEditControllerObjGroups::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    IKRProject* project = GetActiveProject();
    IObjectTagManager* manager = project ? project->GetTagStore() : nullptr;
    IBOBaseVector* groups = manager ? manager->GetGroups() : nullptr;
    // Without an active project the context is null, yet the method still returns true: an empty
    // list is a valid answer here.
    context = groups ? groups->GetBlockObject() : nullptr;
    return true;
}

bool TEditControllerObjGroups::InitContext(TQuorEditControllerBase*)
{
    auto* groups = dynamic_cast<TObjectGroups*>(FContext);
    auto* manager = groups ? dynamic_cast<TObjectTagManager*>(groups->GetParent()) : nullptr;
    // Asleep the context is let go and found again: the chosen objects wait for the wake-up.
    const bool asleep = (FState & esInHibernate) || ControllerMode == cmHibernate || ControllerMode == cmSleep;
    // Returns before FData is touched, so losing the groups in sleep does not count as a change
    // and the chosen objects are not cleared.
    if (!groups && asleep)
        return false;
    // Must be compared before the members are replaced.
    const bool changed = groups != FData->Groups || manager != FData->Manager;
    FData->Groups = groups;
    FData->Manager = manager;
    if (changed) {
        // The objects chosen for tagging belong to the project of the old context.
        const TObjectsList empty(this, QStringLiteral("ECObjGrps_Empty"));
        SetTaggedObjects(empty);
    }
    // Woken, the context found again is the one kept through the sleep, but the lists went with
    // the sleep: they are made again.
    return changed || ControllerMode == cmWakeUp;
}

bool TEditControllerObjGroups::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    // Adding stays open even without groups; DoAddElement then refuses.
    case 1: return true;
    case 7:
    case kActionColor: return GetSelectedCount() != 0;
    // Needs both sides: objects to tag and a selected group to put them in.
    case kActionSetMembership: return FTagged.Size() != 0 && GetSelectedCount() != 0;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

void TEditControllerObjGroups::RegisterActions()
{
    TKRListShape::RegisterRows(this,
                               {{1, u"ECA_ADD", u"Add"}, {7, u"ECA_DEL", u"Remove"}, {100, u"ECA_COLOR", u"Color..."}},
                               [this](QObject* sender) { OnAdd(sender); },
                               [this](QObject* sender) { OnColorAction(sender); });
}

bool TEditControllerObjGroups::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject*, void*)
{
    object = nullptr;
    TObjectGroups* groups = FData->Groups;
    if (!groups)
        return false;
    // Tags store group IDs in 8 bits: a wider ID would be read back as another group's.
    const quint32 id = groups->GetHighestUniqueID(1, TObjectTag::MaxGroupID);
    // Refused before anything is inserted, so a full ID range leaves no group behind without a
    // usable ID.
    if (id == 0 || id > TObjectTag::MaxGroupID)
        return false;
    IBlockObject* element = groups->InsertNew(0xFFFFFFFFu);
    if (!element)
        return false;
    // Whatever ID the new element came with is replaced by the one chosen above.
    element->ResetID();
    element->SetID(id, 0);
    object = dynamic_cast<IQuorEditObject*>(element);
    return true;
}

IBlockObject* TEditControllerObjGroups::GetActionUndoObject(TQuorEditControllerAction action)
{
    // A group's label records nothing of its own: the rename of one group is an undo step as the
    // add before it is, not taken back together with the add.
    if (action == 8)
        return GetElementContainer();
    return TEditControllerKRBOBase::GetActionUndoObject(action);
}

IQuorEditObject* TEditControllerObjGroups::GetObject(IQuorEditObject* parent, uint32_t index)
{
    // The top level holds the groups, which the base class supplies; below it a group's children
    // are its tags.
    if (!parent || parent == this)
        return TEditControllerKRBOBase::GetObject(nullptr, index);
    auto* group = dynamic_cast<TObjectGroup*>(parent);
    if (!group || !FData->Manager)
        return nullptr;
    // The tag list is built anew for each call, with the same query as OnFillObjectsList, so an
    // index means the same row in both. An index past the end gives null.
    TObjectsList tags(this, QStringLiteral("ECObjGrps_Childs"));
    FData->Manager->GetTagsOfGroup(group->GetID(), &tags);
    return index < uint32_t(tags.Size()) ? dynamic_cast<IQuorEditObject*>(GetBlockObject(&tags[int(index)])) : nullptr;
}

void TEditControllerObjGroups::OnFillObjectsList(TObjectsList* list, TListObject* parent, int16_t level)
{
    if (level == 0) {
        TEditControllerKRBOBase::OnFillObjectsList(list, parent, level);
        return;
    }
    // Below the top level the parent entry must be a group; otherwise nothing is added to the
    // list.
    auto* group = dynamic_cast<TObjectGroup*>(GetBlockObject(parent));
    if (group && FData->Manager)
        FData->Manager->GetTagsOfGroup(group->GetID(), list);
}

QString TEditControllerObjGroups::GetCellText(IQuorEditObject* object, int column)
{
    // Only column 1 has text; column 0 shows the group's colour through GetCellColors.
    if (column != 1)
        return QString();
    return object ? object->GetName() : QStringLiteral("-");
}

int TEditControllerObjGroups::GetCellColors(IQuorEditObject* object, int column, TQuorCellColors& colors)
{
    auto* group = dynamic_cast<IObjectGroup*>(object);
    if (column != 0 || !group)
        return 0;
    colors.Bands.push_back(uint32_t(group->GetColor()));
    return 1;
}

int TEditControllerObjGroups::GetCheckType(IQuorEditObject*, int)
{
    return FOptions.test(kOptionCheckBoxes) ? 2 : 0;
}

int TEditControllerObjGroups::GetCheckState(IQuorEditObject* object, int)
{
    auto* row = dynamic_cast<IBlockObject*>(object);
    if (!FOptions.test(kOptionCheckBoxes) || !row)
        return 0;
    // Cut to the width in which tags store group IDs, so that the comparison with a tag is made on
    // the same bits.
    const quint32 id = row->GetID() & TObjectTag::MaxGroupID;
    int members = 0;
    for (Bo_ns::IQuorTaggableObject* taggable : GetTaggedObjects()) {
        IObjectTag* tag = taggable->GetObjectTag(false);
        // An object without a tag belongs to no group and counts as a non-member.
        if (tag && tag->HasGroup(id))
            ++members;
    }
    if (members == 0)
        return 0;
    // State 2 means all, 4 means some and 0 none: of three tagged objects, three members give 2,
    // two give 4.
    return members == FTagged.Size() ? 2 : 4;
}

void TEditControllerObjGroups::SetCheckState(uint32_t state)
{
    if (IsReadOnly())
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionSetMembership, nullptr, true, false);
    if (!params)
        return;
    // Only state 2 adds the group; every other state removes it. The value must be set before the
    // action runs, since SetMembership reads it to choose between the two.
    SetActionParam<bool>(params, QStringLiteral("Value"), state == 2);
    ExecuteAction(kActionSetMembership, params);
    params->Reset();
}

bool TEditControllerObjGroups::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                          bool& handled, bool& updateView)
{
    if (action != kActionSetMembership)
        return false;
    // Set even if no tag could be changed, while the view is refreshed only after a change.
    handled = true;
    const bool changed = SetMembership(params);
    updateView = changed;
    return changed;
}

bool TEditControllerObjGroups::SetMembership(TQuorEditCtrlDragObject* params)
{
    // The first object of the parameters is the group; further ones are ignored.
    IBlockObject* groupObject = params && params->Objects().Size() ? GetBlockObject(&params->Objects()[0]) : nullptr;
    auto* group = dynamic_cast<IObjectGroup*>(groupObject);
    if (!group)
        return false;
    const bool add = GetActionParam<bool>(params, QStringLiteral("Value"));
    const QString word = add ? QStringLiteral("Add") : QStringLiteral("Remove");
    const QString name = group->GetEditObject()->GetName();
    IUndoManager* undo = GetUndoManager();
    // One scope spans the whole loop, with a caption such as "Add Tag Drums" for a group named
    // Drums.
    TUndoEditScope edit(undo, word + QStringLiteral(" Tag ") + name);
    bool changed = false;
    for (Bo_ns::IQuorTaggableObject* taggable : GetTaggedObjects()) {
        IObjectTag* tag = taggable->GetObjectTag(true);
        if (!tag)
            continue;
        // The tag must be saved before it is changed, otherwise the undo step would hold the new
        // membership instead of the old one.
        if (undo)
            undo->SaveObject(tag->GetBlockObject(), word, QStringLiteral("Tag"), name);
        if (add)
            tag->AddGroup(groupObject->GetID());
        else
            tag->RemoveGroup(groupObject->GetID());
        // Means that a tag was processed; an object that already had the group counts too.
        changed = true;
    }
    return changed;
}

void TEditControllerObjGroups::OnColorAction(QObject*)
{
    auto* group = dynamic_cast<TObjectGroup*>(GetSelectedObject());
    if (!group)
        return;
    // The first pair of brackets fetches the stored chooser, the second runs it. If no colour
    // comes back, the group keeps its own.
    const std::optional<int32_t> chosen = Chooser() ? Chooser()() : ChooseWithDialog();
    if (!chosen)
        return;
    group->SetColor(*chosen);
    UpdateGUI(true);
}

std::vector<Bo_ns::IQuorTaggableObject*> TEditControllerObjGroups::GetTaggedObjects() const
{
    // The pointers are borrowed from FTagged and keep its order; GetCheckState and SetMembership
    // both work through this list.
    std::vector<Bo_ns::IQuorTaggableObject*> objects;
    for (const TListObject& entry : FTagged)
        if (auto* taggable = entry.GetObject<Bo_ns::IQuorTaggableObject>())
            objects.push_back(taggable);
    return objects;
}

bool TEditControllerObjGroups::IsTagged(const Bo_ns::IQuorTaggableObject* object) const
{
    return object && FTagged.ContainsObject(object);
}

void TEditControllerObjGroups::SetTaggedObjects(const TObjectsList& list)
{
    {
        // The lock covers the refilling of both lists and ends with the inner block, before
        // UpdateGUI is called.
        TECGUILockScope lock(this);
        // The list passed in must not be FTagged itself, which is emptied here before the loop
        // reads its source.
        FTagged.Clear();
        FData->ClearObjectRefs();
        for (const TListObject& given : list) {
            // An entry that cannot be tagged is replaced by its nearest taggable ancestor; one
            // without such an ancestor is left out.
            Bo_ns::IQuorTaggableObject* taggable = TaggableOf(EntryObject(this, given));
            if (!taggable)
                continue;
            FTagged.Add(TListObject(taggable, 0, QString()));
            FData->AddObjectRef(dynamic_cast<IBlockObject*>(taggable));
        }
    }
    UpdateGUI(false);
}

void TEditControllerObjGroups::ClearTaggedObjects()
{
    FTagged.Clear();
    FData->ClearObjectRefs();
    UpdateGUI(false);
}

void TEditControllerObjGroups::DropObject(IBlockObject* object)
{
    if (!object)
        return;
    // The reference goes even if the object is not in FTagged, so a wake-up cannot bring it back.
    FData->RemoveObjectRef(object);
    auto* taggable = dynamic_cast<Bo_ns::IQuorTaggableObject*>(object);
    if (IsTagged(taggable))
        FTagged.RemoveObject(taggable);
}

void TEditControllerObjGroups::DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                                                     TQuorEditControllerAction action, int32_t state,
                                                     TQuorEditCtrlDragObject* params)
{
    // Reacts only on entering the action, while the objects still exist. Without objects or
    // references there is nothing to drop, and the base class gets the notification.
    const bool removing = (action == 7 || action == kActionChannelStereo) && state == eatActionEnter;
    if (!removing || !params || params->Objects().Size() == 0 || !params->Objects()[0].GetEditObject() ||
        FData->ObjectRefs().Size() == 0) {
        TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
        return;
    }
    // The objects are dropped before the action takes them away.
    TQuorEditControllerBase* acting = sender ? sender : master;
    for (TListObject& entry : params->Objects())
        DropObject(EntryObject(acting, entry));
    UpdateGUI(false);
}

intptr_t TEditControllerObjGroups::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    switch (msg) {
    case kMsgProjectNotification:
        // Other project notifications are ignored. The object must still be intact when this one
        // arrives, because the dynamic_cast reads it.
        if (wParam == kNotifyObjectGone) {
            // A dropped reference must not stay behind in the tagged objects either.
            DropObject(dynamic_cast<IBlockObject*>(reinterpret_cast<IQuorClass*>(lParam)));
            UpdateGUI(false);
        }
        return 0;
    case TEditControllerObjGroups::kMsgControllerCreated: {
        // The message carries the new controller in wParam; this controller's own creation is
        // skipped so that it never links to itself.
        auto* created = reinterpret_cast<TQuorEditControllerBase*>(wParam);
        // Only a signal list made after this controller is followed.
        if (created && created != this && created->IsActionSupported(kActionChannelStereo))
            SetMasterLink(created, true, kLinkFollowBegin, TQuorECActionSet{kActionChannelStereo});
        return 0;
    }
    default: return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
    }
}

bool TEditControllerObjGroups::DoHibernate()
{
    // The objects may be gone by the wake-up: only their UIDs are kept.
    FData->ReleaseObjectRefs();
    FTagged.Clear();
    return TEditControllerKRBOBase::DoHibernate();
}

bool TEditControllerObjGroups::DoWakeUp(TQuorEditControllerBase* requester)
{
    // The references must be resolved first, as FTagged is rebuilt from them. One whose object is
    // gone gives null, which TaggableOf passes on, and it is left out.
    FData->ResolveObjectRefs();
    FTagged.Clear();
    for (int i = 0; i < FData->ObjectRefs().Size(); ++i)
        if (Bo_ns::IQuorTaggableObject* taggable = TaggableOf(FData->ObjectRefs()[i].GetObject<IBlockObject>()))
            FTagged.Add(TListObject(taggable, 0, QString()));
    return TEditControllerKRBOBase::DoWakeUp(requester);
}
