// The selection and how its changes reach the view, the slaves and the events.
#include "TQuorEditControllerBase.h"

#include "EditControllerTrace.h"
#include "IAutoSelectBase.h"

#include "IBlockObject.h"
#include "TQuorExceptionStruct.h"
#include "TQuorFI.h"
#include "WideFormat.h"

#include <algorithm>
#include <vector>

using namespace Bo_ns;

namespace {
// The selection's entry for a filled entry. Under the lock with owned list objects (option 5) it
// carries a deep copy of its own, which survives the rebuild the lock is for; otherwise it refers
// to the listed object itself, so that the object is found selected by pointer.
TListObject SelectionEntryOf(const TListObject &filled, bool deepCopy)
{
    if (deepCopy)
        return TListObject(filled.GetEditObject(), &filled, true);
    if (!filled.OwnsObject())
        return filled;
    return TListObject(filled.GetEditObject(), &filled, false);
}
} // namespace

bool TQuorEditControllerBase::SameObject(const TListObject &entry, const IQuorEditObject *object) const
{
    const IQuorEditObject *held = entry.GetEditObject();
    if (!held || !object)
        return false;
    if (held == object)
        return true;
    return IsGUILocked() && FOptions.test(5) && held->IsSame(object);
}

bool TQuorEditControllerBase::IsObjectSelected(const IQuorEditObject *object)
{
    for (const TListObject &entry : *GetSelectedList())
        if (SameObject(entry, object))
            return true;
    return false;
}

uint32_t TQuorEditControllerBase::GetSelectedCount()
{
    return uint32_t(GetSelectedList()->Size());
}

IQuorEditObject *TQuorEditControllerBase::GetSelectedObject()
{
    TListObject *entry = GetFirstSelectedEntry();
    return entry ? entry->GetEditObject() : nullptr;
}

TListObject *TQuorEditControllerBase::GetFirstSelectedEntry()
{
    TObjectsList *list = GetSelectedList();
    return list->Size() ? &(*list)[0] : nullptr;
}

int32_t TQuorEditControllerBase::GetSelectedIndex()
{
    TObjectsList *list = GetSelectedList();
    if (list->Size() != 1)
        return -1;
    IQuorEditObject *object = (*list)[0].GetEditObject();
    if (!object)
        return -1;
    int32_t flat = -1;
    FindListEntry(object, flat, nullptr, IsGUILocked() && FOptions.test(5));
    return flat;
}

uint32_t TQuorEditControllerBase::GetSelectionIndices(TQuorECIndexSet &indices)
{
    indices.clear();
    uint32_t added = 0;
    for (const TListObject &entry : *GetSelectedList()) {
        IQuorEditObject *object = entry.GetEditObject();
        if (!object)
            continue;
        int32_t flat = -1;
        FindListEntry(object, flat, nullptr, true);
        if (flat >= 0 && indices.insert(uint32_t(flat)).second)
            ++added;
    }
    return added;
}

IBlockObject *TQuorEditControllerBase::GetBlockObject(const TListObject *entry)
{
    if (!entry)
        return nullptr;
    if (entry->IsType(typeid(IBlockObject)))
        return entry->GetObject<IBlockObject>();
    return dynamic_cast<IBlockObject *>(entry->GetEditObject());
}

bool TQuorEditControllerBase::IsObjectSelectable(IQuorEditObject *object)
{
    return !FOptions.test(100) || HasSelectedChild(object);
}

void TQuorEditControllerBase::SortSelection()
{
    TObjectsList *list = GetSelectedList();
    std::vector<TListObject> entries(list->begin(), list->end());
    std::stable_sort(entries.begin(), entries.end(), [this](const TListObject &a, const TListObject &b) {
        return uint32_t(IndexOfObject(a.GetEditObject())) < uint32_t(IndexOfObject(b.GetEditObject()));
    });
    list->Clear();
    for (const TListObject &entry : entries)
        list->Add(entry);
}

bool TQuorEditControllerBase::Select(IQuorEditObject *object, bool notify)
{
    Quorinfo_ns::TQuorFI fi(u"TQuorEditControllerBase::Select");
    // The hook is asked first: it may answer a request for nothing with an object.
    if (!DoCanSelect(object) || !object || !IsRealObject(object))
        return false;
    const auto listed = FData->FInfoByObject.find(object);
    if (listed == FData->FInfoByObject.end())
        return false;
    bool result = false;
    if (!IsActionEnabled(52, nullptr)) {
        if (GetSelectedCount() > 1 || (GetSelectedCount() == 1 && !IsObjectSelected(object)))
            result = ClearSelection(false);
    }
    if (!IsObjectSelected(object)) {
        GetSelectedList()->Add(SelectionEntryOf(*listed->second->Entry, IsGUILocked() && FOptions.test(5)));
        if (notify)
            SortSelection();
        result = true;
    }
    if (result)
        SelectionChanged(notify);
    return result;
}

bool TQuorEditControllerBase::Deselect(IQuorEditObject *object, bool notify)
{
    TECStateBitScope bit(this, esInDeselect);
    TObjectsList *list = GetSelectedList();
    bool removed = false;
    for (auto it = list->begin(); it != list->end(); ++it)
        if (it->GetEditObject() == object) {
            list->Erase(it);
            removed = true;
            break;
        }
    OnObjectDeselected(object);
    if (removed)
        SelectionChanged(notify);
    return removed;
}

bool TQuorEditControllerBase::SelectObjects(const TObjectsList &list, bool notify)
{
    // A copy: the list may be this controller's own selection.
    const TObjectsList entries = list;
    bool changed = false;
    for (const TListObject &entry : entries)
        changed |= Select(entry.GetEditObject(), false);
    if (changed)
        SelectionChanged(notify);
    return changed;
}

bool TQuorEditControllerBase::DeselectObjects(TObjectsList &list, bool notify)
{
    bool changed = false;
    while (list.Size()) {
        IQuorEditObject *object = list[0].GetEditObject();
        list.Erase(list.begin());
        changed |= Deselect(object, false);
    }
    if (changed)
        SelectionChanged(notify);
    return changed;
}

bool TQuorEditControllerBase::SelectByIndices(const TQuorECIndexSet &indices, bool notify, bool deselect)
{
    const uint32_t n = GetObjectCount(nullptr, true, false);
    bool changed = false;
    for (uint32_t index : indices) {
        if (index < n) {
            IQuorEditObject *object = index < FData->FFlatInfos.size() ? FData->FFlatInfos[index].EditObject : nullptr;
            changed |= deselect ? Deselect(object, false) : Select(object, false);
        } else {
            EditControllerTrace::Print(EditControllerTrace::kMsgWarning,
                                       u"%s - %s(%s) - Index(%u) NOT in provided dataobjects size(%u)",
                                       u"TQuorEditControllerBase::Select", deselect ? u"Deselect" : u"Select",
                                       GetName(), index, n);
        }
    }
    if (changed) {
        SortSelection();
        SelectionChanged(notify);
    }
    return changed;
}

bool TQuorEditControllerBase::SetSelectionIndices(const TQuorECIndexSet &select, const TQuorECIndexSet &deselect,
                                                  bool notify)
{
    TQuorECIndexSet only;
    for (uint32_t index : deselect)
        if (!select.count(index))
            only.insert(index);
    bool changed = SelectByIndices(select, false, false);
    changed |= SelectByIndices(only, false, true);
    SortSelection();
    if (changed)
        SelectionChanged(notify);
    return changed;
}

bool TQuorEditControllerBase::SetSelectionObjects(const TObjectsList &select, const TObjectsList &deselect,
                                                  bool notify)
{
    TObjectsList only = deselect;
    for (const TListObject &entry : select)
        if (IQuorEditObject *object = entry.GetEditObject())
            only.RemoveEditObject(object, false);
    bool changed = SelectObjects(select, false);
    changed |= DeselectObjects(only, false);
    SortSelection();
    if (changed)
        SelectionChanged(notify);
    return changed;
}

bool TQuorEditControllerBase::SelectByIndex(uint32_t flatIndex)
{
    if (flatIndex >= GetObjectCount(nullptr, true, false))
        return false;
    return Select(GetObject(nullptr, flatIndex), true);
}

void TQuorEditControllerBase::SelectAll()
{
    ClearSelection(false);
    const bool deepCopies = IsGUILocked() && FOptions.test(5);
    for (const TListObjectInfo &info : FData->FFlatInfos)
        if (info.Entry && info.Entry->GetObjectPointer())
            GetSelectedList()->Add(SelectionEntryOf(*info.Entry, deepCopies));
    SelectionChanged(true);
}

bool TQuorEditControllerBase::ClearSelection(bool notify)
{
    if (FState & esInClearSelection)
        return false;
    TECStateBitScope bit(this, esInClearSelection);
    TObjectsList *list = GetSelectedList();
    if (list->Size() == 0)
        return false;
    if (notify) {
        while (list->Size()) {
            IQuorEditObject *object = (*list)[0].GetEditObject();
            const bool owned = (*list)[0].OwnsObject();
            list->Erase(list->begin());
            if (object && !owned)
                OnObjectDeselected(object);
        }
        SelectionChanged(true);
        UpdateSlaves(surSelection);
    } else if (list == &FData->FReselectOL) {
        ClearObjectList(*list);
    } else {
        list->Clear();
    }
    return true;
}

bool TQuorEditControllerBase::SelectNext(IQuorEditObject *object)
{
    const TListObjectInfo *info = FindInfoByObject(object);
    if (!info || info == &FData->FRootLOInfo)
        return false;
    const int32_t n = int32_t(GetObjectCount(nullptr, true, false));
    const int32_t next = GetAutoSelector()->FindSelectable(this, int32_t(info->FlatIndex) + 1, 0, n, 1);
    if (next < 0)
        return false;
    bool changed = ClearSelection(false);
    changed |= Select(GetObject(nullptr, uint32_t(next)), true);
    return changed;
}

bool TQuorEditControllerBase::RaiseSelectionEvent(IQuorEditObject *object, int value)
{
    OnSelectionEvent(object, value);
    return true;
}

void TQuorEditControllerBase::SelectionChanged(bool notify)
{
    ChangeStateBits(esSelectionChanged, true);
    if (notify && ControllerMode == cmEdit)
        UpdateObjectGUI(nullptr);
}

void TQuorEditControllerBase::UpdateObjectGUI(TObjectsList *objects)
{
    if (IsHibernating()) {
        ChangeStateBits(esObjectsChanged | esSelectionChanged, false);
        return;
    }
    if (FInGUIUpdate)
        return;
    TECFlagScope inUpdate(FInGUIUpdate);
    if (!(FState & (esObjectsChanged | esSelectionChanged)))
        return;
    if (FState & esSelectionChanged) {
        ChangeStateBits(esSelectionChanged, false);
        DoOnSelectChange();
        UpdateSlaves(surSelection);
    } else {
        ChangeStateBits(esObjectsChanged | esSelectionChanged, false);
        UpdateSlaves(surGUIUpdate);
    }
    if (FOnMultiSelect) {
        ChangeStateBits(esObjectsChanged | esSelectionChanged, false);
        FOnMultiSelect(this, objects ? objects : GetSelectedList());
    }
}

void TQuorEditControllerBase::OnUpdateGUI()
{
    if (IsGUILocked())
        return;
    UpdateObjectGUI(nullptr);
    TQuorECSlaveSet slaves;
    CollectGUIUpdateSlaves(slaves);
    if (FVisualizer || !slaves.empty()) {
        TECStateBitScope bit(this, esInVisualizer);
        if (FState & esViewUpdateBegun) {
            ChangeStateBits(esViewUpdateBegun, false);
            if (FVisualizer)
                FVisualizer->EndUpdateView(this);
            if (!slaves.empty())
                UpdateSlaves(surGUIUpdateBE, &slaves);
        } else if (FVisualizer) {
            FVisualizer->UpdateView(this);
        }
    }
    if (FState & esFillingCustom)
        return;
    ChangeStateBits(esObjectsChanged | esSelectionChanged, false);
    if (FVisualizer && FVisualizer->GetItemCount() == 0 && FData->FCustomObjIndices.empty()) {
        TECStateBitScope bit(this, esFillingCustom);
        if (ControllerMode != cmOff && ControllerMode != cmSleep)
            FillObjectList(&FData->FRootLOInfo, 2);
        if (FState & (esObjectsChanged | esSelectionChanged))
            UpdateObjectGUI(nullptr);
    }
}

void TQuorEditControllerBase::SetContextController(TQuorEditControllerBase *controller)
{
    if (controller == ECSelect)
        return;
    TQuorEditControllerBase *old = ECSelect;
    if (old) {
        ECSelect = nullptr;
        SetMasterLink(old, false, 0x16C, {});
    }
    if (controller) {
        ECSelect = controller;
        SetMasterLink(controller, true, 0x16C, {});
    } else if (old) {
        SetContext(nullptr, false, nullptr);
    }
}
