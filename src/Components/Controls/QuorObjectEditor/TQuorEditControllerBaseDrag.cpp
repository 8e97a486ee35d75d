// Drag and drop, the controller's side: the drag object a drag in the view carries, which
// controller (this one or a slave) accepts a drag over its view, and what a drop does: move the
// selection inside the own list, or run the action of the placeholder row it landed on.
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"

#include "EditControllerTrace.h"
#include "IVisualizer.h"

using namespace Bo_ns;

TQuorEditCtrlDragObject *TQuorEditControllerBase::GetDragObject(QObject *control, TQuorEditControllerAction action,
                                                                bool reset, bool withSelection)
{
    TQuorEditCtrlDragObject *candidate = FDragObject.get();
    if (FOnGetDragObject)
        FOnGetDragObject(this, action, candidate);
    if (!candidate && !FDragObject) {
        TQuorEditCtrlDragObject *made = nullptr;
        if (CreateDragObject(control, made) && made)
            FDragObject.reset(made);
        else
            EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"%s",
                                       QStringLiteral("TQuorEditControllerBase::GetDragObject - Failed to create "
                                                      "DragControl object!"));
    }
    if (!candidate)
        candidate = FDragObject.get();
    PrepareDragObject(candidate, control, action, reset, withSelection);
    return candidate;
}

void TQuorEditControllerBase::OnDragStart(TQuorEditCtrlDragObject *&object)
{
    Quorinfo_ns::TQuorFI fi(u"TQuorEditControllerBase::OnDragStart");
    if (!FVisualizer)
        return;
    object = GetDragObject(FVisualizer->GetControl(), 54, true, true);
    if (!object)
        return;
    object->ActionInfo().Enabled = 1;
    object->ActionInfo().Master = this;
    DoDragStart(object);
}

void TQuorEditControllerBase::DoDragOver(TQuorEditCtrlDragObject *object)
{
    if (!object)
        return;
    object->ActionInfo().Asked = this;
    object->ActionInfo().Target = this;
    if (object->GetDragState() == dsDragEnter)
        object->SetAccepted(false);
    if (OnDragOver(object))
        return;
    std::set<TQuorEditControllerBase *> slaves;
    CollectSlaves(slaves, surDoDragOver, this, 0);
    for (TQuorEditControllerBase *slave : slaves) {
        if (slave->GetEditMode() != cmEdit)
            continue;
        object->ActionInfo().Target = slave;
        if (slave->OnDragOver(object))
            return;
    }
    object->ActionInfo().Target = this;
}

bool TQuorEditControllerBase::OnDragOver(TQuorEditCtrlDragObject *object)
{
    if (!object)
        return false;
    const bool own = object == FDragObject.get();
    object->SetAccepted((own && IsActionSupported(53)) || (!own && IsActionSupported(55)));
    return true;
}

void TQuorEditControllerBase::DoDragDrop(TQuorEditCtrlDragObject *object, int32_t flatIndex, int32_t)
{
    if (!object)
        return;
    TQuorEditControllerBase *target = object->ActionInfo().Target;
    if (!target) {
        OnDragDrop(object);
        return;
    }
    if (FOptions.test(15) && object->Targets().Size() != 0 && flatIndex >= 0 &&
        IsPlaceholderIndex(uint32_t(flatIndex))) {
        // The placeholder row names its action in its entry's data: 1 for the Add row.
        const auto action = TQuorEditControllerAction(object->Targets()[0].GetData());
        object->ClearTargets();
        ExecuteAction(action, object);
        if (FVisualizer && !FData->FPlaceholderIndices.empty())
            FVisualizer->ScrollToObject(*FData->FPlaceholderIndices.begin());
        return;
    }
    target->OnDragDrop(object);
}

void TQuorEditControllerBase::OnDragDrop(TQuorEditCtrlDragObject *object)
{
    if (!object || !FVisualizer || object->GetControl() != FVisualizer->GetControl() || !IsActionSupported(53))
        return;
    TECGUILockScope lock(this);
    MoveSelectionTo(object->GetHitIndex(), object->StartPos().Index);
}

void TQuorEditControllerBase::EndDrag(QObject *target)
{
    DoEndDrag(FDragObject.get(), target);
    if (FDragObject)
        FDragObject->Reset();
}

void TQuorEditControllerBase::AddDragItem(TQuorEditCtrlDragObject *object, const TListObject &entry)
{
    if (!object)
        return;
    const int32_t flat = [&] {
        const TListObjectInfo *info = FindInfoByEntry(&entry);
        return info && info != &FData->FRootLOInfo ? int32_t(info->FlatIndex) : -1;
    }();
    object->AddTarget(entry.GetEditObject(), FOptions.test(5), flat, &entry);
}

void TQuorEditControllerBase::SetDragTarget(TQuorEditCtrlDragObject *object, IQuorEditObject *target)
{
    if (!object)
        return;
    object->ClearTargets();
    object->SetFlags(TQuorEditCtrlDragObject::dofTargetsOwned, FOptions.test(5));
    int32_t flat = -1;
    if (TListObject *entry = FindListEntry(target, flat, nullptr, true))
        AddDragItem(object, *entry);
}
