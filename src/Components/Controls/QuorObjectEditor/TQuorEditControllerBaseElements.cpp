// Element editing: adding, removing, renaming (several objects at once with numbers), changing a
// property and assigning an item ID to one. The base runs the sequence around each operation;
// the element-level steps are the controllers' hooks.
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"

#include "EditControllerTrace.h"
#include "IAutoSelectBase.h"

#include "IBlockObject.h"
#include "IItemIDBits.h"
#include "IItemIDProvider.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "QuorClass.h"
#include "QuorPropertyData.h"
#include "WideFormat.h"

#include <vector>

using namespace Bo_ns;
using EditControllerTrace::NamedScope;

bool TQuorEditControllerBase::DoAddElement(IQuorEditObject *&object, TQuorEditCtrlDragObject *, void *)
{
    object = nullptr;
    return false;
}

bool TQuorEditControllerBase::DoRemoveElement(TListObject *)
{
    return false;
}

bool TQuorEditControllerBase::AddElement(const QString &, TQuorEditCtrlDragObject *params, void *source)
{
    NamedScope fi(u"TQuorEditControllerBase::AddElement", GetName());
    TECGUILockScope lock(this);
    if (!FContext)
        return false;
    IQuorEditObject *added = nullptr;
    const bool ok = DoAddElement(added, params, source);
    if (ok) {
        RenumberContext();
        ClearObjectLists();
        ClearSelection(true);
        UpdateObjectsList();
        TQuorECIndexSet indices;
        const int32_t flat = added ? IndexOfObject(added) : -1;
        if (flat >= 0)
            indices.insert(uint32_t(flat));
        if (FOptions.test(3) && GetSelectedCount() == 0)
            GetAutoSelector()->PerformSelect(this, indices, 1);
        NotifyElementsChanged(1, indices);
    }
    return ok;
}

bool TQuorEditControllerBase::RemoveElement(const QString &elementName, TQuorEditCtrlDragObject *params)
{
    NamedScope fi(u"TQuorEditControllerBase::RemoveElement", GetName());
    if (!FContext || !IsActionEnabled(7, nullptr))
        return false;
    TECGUILockScope lock(this);
    // Under the lock the selection is the reselect list.
    TObjectsList &list = params && params->Objects().Size() ? params->Objects() : *GetSelectedList();
    return RemoveObjects(list, elementName);
}

bool TQuorEditControllerBase::RemoveObjects(TObjectsList &list, const QString &)
{
    NamedScope fi(u"TQuorEditControllerBase::RemoveObjects", GetName());
    if (!FContext || !IsActionEnabled(7, nullptr))
        return false;
    TECGUILockScope lock(this);
    TObjectsList working(this, QStringLiteral("RmvObjs"));
    for (const TListObject &entry : list)
        working.Add(entry);
    if (&list != &FData->FReselectOL)
        ClearObjectList(list);

    struct TRemembered
    {
        int index;
        IQuorEditObject *object;
        TListObjectInfo info;
    };
    std::vector<TRemembered> remembered;
    for (int i = 0; i < working.Size(); ++i) {
        IQuorEditObject *object = working[i].GetEditObject();
        int32_t flat = -1;
        if (FOptions.test(5) && object)
            object = FindListObject(object, flat, nullptr);
        if (const TListObjectInfo *info = FindInfoByObject(object); info && info != &FData->FRootLOInfo)
            remembered.push_back({i, object, *info});
    }
    if (FOnRemoveObjects) {
        FOnRemoveObjects(this, &working);
    } else if (FOnMultiSelect) {
        TObjectsList none;
        UpdateObjectGUI(&none);
    }
    ClearObjectLists();
    TQuorECIndexSet removed;
    for (auto it = remembered.rbegin(); it != remembered.rend(); ++it) {
        Deselect(it->object, true);
        if (DoRemoveElement(&working[it->index]))
            removed.insert(it->info.FlatIndex);
    }
    ClearObjectList(working);
    RenumberContext();
    ClearSelection(true);
    UpdateObjectsList();
    if (!removed.empty()) {
        if (FOptions.test(3) && GetSelectedCount() == 0)
            GetAutoSelector()->PerformSelect(this, removed, 7);
        NotifyElementsChanged(7, removed);
    }
    return !removed.empty();
}

// Renaming.

void TQuorEditControllerBase::InitRenameParams(TQuorEditCtrlDragObject *params)
{
    if (!params)
        return;
    const TObjectsList &objects = params->Objects().Size() ? params->Objects() : *GetSelectedList();
    QString label = QStringLiteral("<Object MultiRename>");
    if (objects.Size() == 1) {
        IQuorEditObject *object = objects[0].GetEditObject();
        label = object ? object->GetName() : QString();
    }
    SetActionParam<QString>(params, QStringLiteral("LabelText"), label);
}

bool TQuorEditControllerBase::Rename(const QString &text, TQuorEditCtrlDragObject *params)
{
    if (params)
        CopyObjectList(*GetSelectedList(), params->Objects());
    else
        params = CreateActionParams(8, nullptr, true, true);
    if (!params)
        return false;
    SetActionParam<QString>(params, QStringLiteral("LabelText"), text);
    return ExecuteAction(8, params);
}

bool TQuorEditControllerBase::SetObjectName(IQuorEditObject *object, const QString &name, TQuorEditCtrlDragObject *)
{
    return object && object->SetName(name);
}

int32_t TQuorEditControllerBase::SetObjectProperty(IQuorEditObject *, IQuorPropertyManager *manager,
                                                   const QString &name, const TQuorPropertyData &data)
{
    return manager ? manager->SetPropertyValue(name, data) : -1;
}

bool TQuorEditControllerBase::DoRename(TQuorEditCtrlDragObject *params)
{
    if (!params || IsReadOnly())
        return false;
    const QString propertyName = GetActionParamStr(params, QStringLiteral("PropertyName"));
    const bool viaProperty = GetActionParamData(params, QStringLiteral("PropertyName")).GetType() != 0 &&
                             GetActionParamData(params, QStringLiteral("PropertyValue")).GetType() != 0;
    const QString label = GetActionParamStr(params, QStringLiteral("LabelText"));
    const bool numbered = params->Objects().Size() >= 2 && !label.isEmpty();
    int counter = 1;
    bool changed = false;
    TQuorECIndexSet indices;
    for (TListObject &entry : params->Objects()) {
        auto *target = dynamic_cast<IQuorEditObject *>(GetActionTarget(&entry, params->GetActionID()));
        if (!target)
            continue;
        const QString name = numbered ? platform::WideFormat::sprintf(u"%s %d", label, counter++) : label;
        auto *manager = viaProperty ? dynamic_cast<IQuorPropertyManager *>(entry.GetEditObject()) : nullptr;
        if (manager)
            changed |= SetObjectProperty(target, manager, propertyName, TQuorPropertyData(name)) == 1;
        else
            changed |= SetObjectName(target, name, params);
        int32_t flat = -1;
        FindListEntry(entry.GetEditObject(), flat, nullptr, true);
        if (flat >= 0)
            indices.insert(uint32_t(flat));
    }
    NotifyElementsChanged(8, indices);
    RefreshObjects(indices);
    return changed;
}

// Properties.

bool TQuorEditControllerBase::DoChangeProperty(TQuorEditCtrlDragObject *params)
{
    if (!params)
        return false;
    const QString name = GetActionParamStr(params, QStringLiteral("PropertyName"));
    const TQuorPropertyData value = GetActionParamData(params, QStringLiteral("PropertyValue"));
    bool took = false;
    for (TListObject &entry : params->Objects()) {
        // An object whose action target has no properties takes nothing.
        auto *manager = dynamic_cast<IQuorPropertyManager *>(GetActionTarget(&entry, 58));
        if (manager && SetObjectProperty(entry.GetEditObject(), manager, name, value) == 1)
            took = true;
    }
    SetActionParam<int>(params, QStringLiteral("ResProperty"), took ? 1 : 0);
    return true;
}

bool TQuorEditControllerBase::AssignProperty(TQuorEditCtrlDragObject *params, TQuorEditControllerAction action,
                                             const QString &name)
{
    if (IsReadOnly() || !params)
        return false;
    const bool assign = GetActionParam<int>(params, QStringLiteral("Value")) != 0;
    auto *provider = dynamic_cast<IItemIDProvider *>(GetActionParam<IQuorClass *>(params, QStringLiteral("Provider")));
    // Without a provider there is no ID to assign or to take away.
    if (!provider)
        return false;
    const uint32_t id = provider->GetID();
    bool result = false;
    for (TListObject &entry : params->Objects()) {
        IBlockObject *object = GetBlockObject(&entry);
        auto *manager = dynamic_cast<IQuorPropertyManager *>(entry.GetEditObject());
        if (!manager)
            manager = dynamic_cast<IQuorPropertyManager *>(object);
        // Only objects that hold item-ID bits under the name take part, so no undo record is
        // saved for an object that cannot change.
        auto *bits = manager ? dynamic_cast<IItemIDBits *>(manager->GetPropObject(name, true)) : nullptr;
        if (!bits)
            continue;
        if (FUndoManager && object)
            FUndoManager->SaveObject(object, GetActionName(action), QString(), QString());
        const bool change = assign != bits->IsBitSet(id);
        if (change) {
            if (assign)
                bits->SetBit(id);
            else
                bits->ClearBit(id);
        } else if (FUndoManager && object) {
            FUndoManager->DiscardLastSaved();
        }
        result |= change;
    }
    return result;
}

void TQuorEditControllerBase::NotifyElementsChanged(TQuorEditControllerAction action, const TQuorECIndexSet &indices)
{
    if (!FOnElementsChanged)
        return;
    IQuorEditObject *object = indices.empty() ? nullptr : GetObject(nullptr, *indices.begin());
    FOnElementsChanged(object, nullptr, GetActionType(action));
}
