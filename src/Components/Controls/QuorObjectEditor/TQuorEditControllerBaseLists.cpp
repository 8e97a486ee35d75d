// The context, the object lists, their queries, cells and properties.
#include "TQuorEditControllerBase.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include "EditControllerTrace.h"
#include "IAutoSelectBase.h"
#include "TQuorCellColors.h"
#include "PropertyText.h"

#include "BBaseContainer.h"
#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IObjectTag.h"
#include "IQuorPropertyManager.h"
#include "QuorEditObjectDummy.h"
#include "TQuorFI.h"
#include "WideFormat.h"

#include <zlib.h>

using namespace Bo_ns;
using EditControllerTrace::NamedProfile;


// Context.

void TQuorEditControllerBase::SetContext(IBlockObject *context, bool force, TQuorEditControllerBase *remote)
{
    NamedProfile prof(u"TQuorEditControllerBase::SetContext", GetName());
    if (ControllerMode == cmOff)
        context = nullptr;
    const bool changed = context != FContext;
    if (!force && !changed && !remote)
        return;
    TECStateBitScope bit(this, esInSetContext);
    TECGUILockScope lock(this);
    prof.Step(u"LockGUI()");
    if (ControllerMode == cmEdit) {
        GetAutoSelector()->SaveSelectionInfos(this);
        prof.Step(u"AutoSelect->SaveSelectionInfos(this)");
    }
    if (remote && FContext
        && (changed || ((remote->GetEditMode() == cmOff || remote->GetEditMode() == cmHibernate) && !context))) {
        FContext->GetUID(FData->FContextUID.get());
        GetAutoSelector()->SaveSelectionInfos(this);
    }
    FContext = context;
    FData->FContextRef.SetObject(context, false);
    InitOptions();
    DeriveViewState();
    prof.Step(u"_InitOptions()");
    const bool res = InitContext(remote);
    prof.Step(u"res = InitContext(dynamic_cast<TQuorEditControllerBase *>(RmtEC))");
    UpdateCaption();
    if (res || force) {
        ChangeStateBits(esObjectsChanged, true);
        if (ControllerMode == cmEdit || ControllerMode == cmRestore) {
            FData->FContextUID->Clear();
            if (FContext)
                FContext->GetUID(FData->FContextUID.get());
        }
        ClearSelection(true);
        prof.Step(u"ClearSelection()");
        ClearObjectLists();
        prof.Step(u"ClearObjectLists()");
        if (!FOptions.test(7))
            AttachUndoManager();
        UpdateObjectsList();
        prof.Step(u"UpdateObjectsList()");
        if (res) {
            DoAfterContextChanged(remote);
            prof.Step(u"DoAfterContextChanged(RmtEC)");
            if (OnContextChanged)
                OnContextChanged(this);
            prof.Step(u"OnContextChanged(this)");
        }
        if (remote && AsController(FMaster) == remote) {
            if (FContext) {
                SelectObjects(*remote->GetSelectedList(), false);
                prof.Step(u"Select(RmtEC->SelectedList, false)");
            }
        } else if (FOptions.test(3)) {
            GetAutoSelector()->PerformSelect(this);
            prof.Step(u"AutoSelect->PerformSelect(this)");
        }
        if (res)
            ChangeStateBits(esSelectionChanged, true);
    }
    prof.Step(u"UnlockGUI()");
}

void TQuorEditControllerBase::DeriveViewState()
{
    if (!FVisualizer)
        return;
    uint32_t state = FVisualizer->GetViewState() & ~(IVisualizer::vsTree | IVisualizer::vsOwnerDraw
                                                      | IVisualizer::vsVariableHeight);
    if (FOptions.test(4))
        state |= IVisualizer::vsTree;
    if (FOptions.test(6))
        state |= IVisualizer::vsOwnerDraw | IVisualizer::vsVariableHeight;
    if (FOptions.test(15))
        state |= IVisualizer::vsVariableHeight;
    TECStateBitScope bit(this, esInVisualizer);
    FVisualizer->SetViewState(state);
}

void TQuorEditControllerBase::UpdateContext(TQuorEditControllerBase *remote)
{
    EditControllerTrace::NamedScope fi(u"TQuorEditControllerBase::UpdateContext", GetName());
    SetContext(ResolveContext(remote), true, remote);
}

IBlockObject *TQuorEditControllerBase::ResolveContext(TQuorEditControllerBase *remote)
{
    IBlockObject *context = nullptr;
    bool handled = false;
    if (FOnQueryContext)
        handled = FOnQueryContext(this, remote, context);
    if (!handled) {
        if (remote && (GetMasterLinkFlags(remote, 0) & surContextFMS)) {
            handled = GetContextFromController(remote, context);
        } else if (FMaster) {
            context = FMaster->GetContext();
            handled = true;
        } else {
            handled = GetDefaultContext(context, remote);
        }
    }
    if (!context && !handled && (!remote || remote->GetContext())) {
        context = IBlockObject::GetObjectByUID(FData->FContextUID.get());
        handled = true;
    }
    if (handled && FOnContextResolved)
        FOnContextResolved(this, remote, context);
    return context;
}

bool TQuorEditControllerBase::GetDefaultContext(IBlockObject *&context, TQuorEditControllerBase *remote)
{
    return remote ? GetContextFromController(remote, context) : false;
}

bool TQuorEditControllerBase::GetContextFromController(TQuorEditControllerBase *remote, IBlockObject *&context)
{
    if (!remote || remote != ECSelect)
        return false;
    context = remote->GetBlockObject(remote->GetFirstSelectedEntry());
    return true;
}

bool TQuorEditControllerBase::RenumberContext()
{
    auto *vector = dynamic_cast<IBaseObjectVector *>(FContext);
    IBOBaseVector *elements = vector ? vector->GetBOBaseVector() : nullptr;
    if (!elements || elements->Size() == 0)
        return false;
    if (FOptions.test(1)) {
        elements->RecalcIDs(0);
        return true;
    }
    if (FOptions.test(2)) {
        elements->RecalcIDs(1);
        return true;
    }
    return false;
}

bool TQuorEditControllerBase::IsOwnElement(IBlockObject *&object)
{
    int32_t index = -1;
    return object && FindObject(object, index, nullptr) != nullptr;
}

bool TQuorEditControllerBase::RestoreSelection(TQuorECIndexSet &indices)
{
    return GetAutoSelector()->GetSavedSelectionByUID(*FData->FContextUID, indices);
}

bool TQuorEditControllerBase::CollectPreferredSelection(TQuorECIndexSet &indices, bool prefer)
{
    int32_t index = -1;
    bool handled = false;
    if (prefer) {
        IBlockObject *object = GetPreferredSelection();
        IQuorEditObject *edit = dynamic_cast<IQuorEditObject *>(object);
        handled = FOnPreferredSelection ? FOnPreferredSelection(this, 0, edit) : false;
        if (!handled) {
            handled = IsOwnElement(object);
            edit = dynamic_cast<IQuorEditObject *>(object);
        }
        if (handled && (object || edit)) {
            if (edit)
                index = IndexOfObject(edit);
            if (index == -1 && object)
                FindObject(object, index, nullptr);
        }
        if (!handled)
            handled = RestoreSelection(indices);
    } else {
        handled = RestoreSelection(indices);
    }
    if (index >= 0 && handled)
        indices.insert(uint32_t(index));
    return handled;
}

// Object lists.

void TQuorEditControllerBase::UpdateObjectsList()
{
    EditControllerTrace::NamedScope fi(u"TQuorEditControllerBase::UpdateObjectsList", GetName());
    NamedProfile prof(u"TQuorEditControllerBase::UpdateObjectsList", GetName());
    TECStateBitScope bit(this, esInUpdateObjectsList);
    TECGUILockScope lock(this);
    prof.Step(u"LockGUI()");
    ClearObjectLists();
    prof.Step(u"ClearObjectLists()");
    const bool switchingOff = ControllerMode == cmOff && (FState & esInSetEditMode);
    if (!switchingOff && !(FState & esInHibernate)) {
        FillObjectList(&FData->FRootLOInfo, 7);
        prof.Step(u"FillObjectList(&FData->FRootLOInfo)");
    }
    UpdateSlaves(surContext);
    prof.Step(u"UpdateSlaves(surContext)");
    if (FOptions.test(14)) {
        SendToApp(QUOR_WM_EC_DATA_CHANGED, quintptr(this), 0);
        prof.Step(u"SendMessage(QuorApp->GetHandle(), QUOR_WM_EC_DATA_CHANGED, WPARAM(this), 0)");
    }
    prof.Step(u"UnlockGUI()");
}

void TQuorEditControllerBase::ClearObjectLists()
{
    // Outside a lock the selection refers to the listed objects; owned ones go with the lists.
    if (FOptions.test(5) && !IsGUILocked())
        FData->FSelectedList.Clear();
    for (EC_ns::TLOChilds &record : FData->FChildLists) {
        DoClearObjectList(&record.List, record.Owner);
        FData->FChildListOf.erase(record.Owner);
    }
    FData->FChildLists.clear();
    FData->FInfoByObject.clear();
    FData->FInfoByEntry.clear();
    FData->FFlatInfos.clear();
    FData->FPlaceholderIndices.clear();
    FData->FCustomObjIndices.clear();
    FFlatCount = 0;
    FMaxFillDepth = 0;
    ResetRoot();
}

uint32_t TQuorEditControllerBase::FillObjectList(TListObjectInfo *info, uint32_t flags)
{
    if (!info)
        return 0;
    ++FFillLevel;
    struct LevelScope
    {
        int16_t &level;
        ~LevelScope() { --level; }
    } levelScope{FFillLevel};
    FMaxFillDepth = std::max(FMaxFillDepth, FFillLevel);
    if (!info->ChildList) {
        FData->FChildLists.push_back(
            {info->Entry, TObjectsList(this, platform::WideFormat::sprintf(u"OL-L%02i", int(FFillLevel)))});
        info->ChildList = &FData->FChildLists.back().List;
        FData->FChildListOf[info->Entry] = info->ChildList;
    }
    TObjectsList *list = info->ChildList;
    const int before = list->Size();
    if (flags & 1) {
        if (FContext) {
            OnFillObjectsList(list, info->Entry, FFillLevel);
            if (GetSortMode(FFillLevel) != 0)
                SortObjectList(list, FFillLevel);
        }
        if (list->Size() <= before)
            flags &= ~1u;
    }
    TQuorECIndexSet placeholders;
    TQuorECIndexSet customs;
    if ((flags & 4) && FOptions.test(15))
        AddInsertPlaceholder(list, placeholders);
    if (flags & 2)
        AddCustomObjects(list, customs);
    uint32_t result = uint32_t(list->Size());
    if (list->Size() > before) {
        for (int i = 0; i < list->Size(); ++i) {
            const bool placeholder = placeholders.count(uint32_t(i)) != 0;
            const bool custom = customs.count(uint32_t(i)) != 0;
            if (!(flags & 1) && !placeholder && !custom)
                continue;
            TListObject &entry = (*list)[i];
            if (FOptions.test(5) && !entry.OwnsObject())
                if (IQuorEditObject *object = entry.GetEditObject())
                    entry.SetObject(object, true);
            TListObjectInfo record;
            record.ParentList = list;
            record.Entry = &entry;
            record.Index = uint32_t(i);
            record.ParentInfo = info;
            record.Level = FFillLevel;
            record.FlatIndex = FFlatCount;
            record.EditObject = entry.GetEditObject();
            FData->FFlatInfos.push_back(record);
            TListObjectInfo *stored = &FData->FFlatInfos.back();
            if (stored->EditObject)
                FData->FInfoByObject[stored->EditObject] = stored;
            FData->FInfoByEntry[&entry] = stored;
            ++FFlatCount;
            if (placeholder) {
                FData->FPlaceholderIndices.insert(stored->FlatIndex);
                entry.SetValue(qint32(stored->FlatIndex));
            }
            if (custom) {
                FData->FCustomObjIndices.insert(stored->FlatIndex);
                entry.SetValue(qint32(stored->FlatIndex));
            }
            if ((flags & 1) && FOptions.test(4))
                result += FillObjectList(stored, 1);
        }
    }
    if (result == 0 && info->ChildList) {
        FData->FChildListOf.erase(info->Entry);
        if (!FData->FChildLists.empty() && &FData->FChildLists.back().List == info->ChildList)
            FData->FChildLists.pop_back();
        info->ChildList = nullptr;
    }
    return result;
}

bool TQuorEditControllerBase::AddInsertPlaceholder(TObjectsList *list, TQuorECIndexSet &indices)
{
    if (!list || !FSupportedActions.test(1))
        return false;
    list->Add(TListObject(0, QString(), 1));
    TQuorEditObjectDummy dummy(
        platform::WideFormat::sprintf(u"Drop here to %s new %s ...", GetActionName(1), GetElementName()), 0, 1);
    list->Back().SetObject(static_cast<IQuorEditObject *>(&dummy), true);
    indices.insert(uint32_t(list->Size() - 1));
    return true;
}

void TQuorEditControllerBase::AddTextEntry(TObjectsList *list, TQuorECIndexSet &indices, const QString &text)
{
    if (!list)
        return;
    list->Add(TListObject(0, QString(), 0));
    TQuorEditObjectDummy dummy(text, 0, 0);
    list->Back().SetObject(static_cast<IQuorEditObject *>(&dummy), true);
    indices.insert(uint32_t(list->Size() - 1));
}

void TQuorEditControllerBase::DoClearObjectList(TObjectsList *list, TListObject *)
{
    if (list)
        list->Clear();
}

void TQuorEditControllerBase::CopyObjectList(const TObjectsList &source, TObjectsList &destination)
{
    if (source.Size() == 0)
        return;
    if (FOptions.test(5)) {
        destination.ReleaseEditObjects();
        for (const TListObject &entry : source)
            destination.Add(TListObject(entry.GetEditObject(), &entry, true));
        return;
    }
    destination.Clear();
    for (const TListObject &entry : source)
        destination.Add(entry);
}

void TQuorEditControllerBase::ClearObjectList(TObjectsList &list)
{
    if (FOptions.test(5))
        list.ReleaseEditObjects();
    list.Clear();
}

IQuorEditObject *TQuorEditControllerBase::GetObject(IQuorEditObject *parent, uint32_t index)
{
    TListObject *entry = GetListEntry(index, parent);
    return entry ? entry->GetEditObject() : nullptr;
}

TListObject *TQuorEditControllerBase::GetListEntry(uint32_t index, const IQuorEditObject *parent)
{
    if (parent) {
        TObjectsList *list = nullptr;
        GetChildList(parent, list);
        return list && index < uint32_t(list->Size()) ? &(*list)[int(index)] : nullptr;
    }
    if (FOptions.test(4))
        return index < FData->FFlatInfos.size() ? FData->FFlatInfos[index].Entry : nullptr;
    TObjectsList *root = GetRootObjectList();
    return index < uint32_t(root->Size()) ? &(*root)[int(index)] : nullptr;
}

int32_t TQuorEditControllerBase::IndexOfObject(const IQuorEditObject *object)
{
    const TListObjectInfo *info = FindInfoByObject(object);
    return info ? int32_t(info->FlatIndex) : -1;
}

bool TQuorEditControllerBase::GetObjectPosition(const IQuorEditObject *object, uint32_t &flatIndex, uint32_t &index,
                                                int16_t &level)
{
    const TListObjectInfo *info = FindInfoByObject(object);
    if (!info)
        return false;
    flatIndex = info->FlatIndex;
    index = info->Index;
    level = info->Level;
    return true;
}

TListObjectInfo *TQuorEditControllerBase::FindInfoByObject(const IQuorEditObject *object)
{
    if (!object)
        return nullptr;
    if (object == static_cast<const IQuorEditObject *>(this))
        return &FData->FRootLOInfo;
    const auto it = FData->FInfoByObject.find(object);
    return it == FData->FInfoByObject.end() ? nullptr : it->second;
}

TListObjectInfo *TQuorEditControllerBase::FindInfoByEntry(const TListObject *entry)
{
    if (entry == &FData->FRootLO)
        return &FData->FRootLOInfo;
    const auto it = FData->FInfoByEntry.find(entry);
    return it == FData->FInfoByEntry.end() ? nullptr : it->second;
}

IQuorEditObject *TQuorEditControllerBase::FindListObject(const IQuorEditObject *object, int32_t &flatIndex,
                                                         uint32_t *count)
{
    flatIndex = -1;
    if (count)
        *count = 0;
    IQuorEditObject *found = nullptr;
    for (const auto &[listed, info] : FData->FInfoByObject) {
        if (!info->EditObject || !info->EditObject->IsSame(object))
            continue;
        if (!found) {
            found = info->EditObject;
            flatIndex = int32_t(info->FlatIndex);
        }
        if (!count)
            break;
        ++*count;
    }
    return found;
}

TListObject *TQuorEditControllerBase::GetParentEntry(const TListObject *entry)
{
    const TListObjectInfo *info = FindInfoByEntry(entry);
    return info && info->ParentInfo ? info->ParentInfo->Entry : nullptr;
}

IQuorEditObject *TQuorEditControllerBase::GetParentObject(const IQuorEditObject *object)
{
    const TListObjectInfo *info = FindInfoByObject(object);
    if (!info || !info->ParentInfo)
        return nullptr;
    return info->ParentInfo == &FData->FRootLOInfo ? static_cast<IQuorEditObject *>(this)
                                                  : info->ParentInfo->EditObject;
}

bool TQuorEditControllerBase::HasSelectedChild(const IQuorEditObject *object)
{
    if (!FOptions.test(4) || GetSelectedCount() == 0)
        return false;
    TObjectsList *children = nullptr;
    GetChildList(object, children);
    if (!children)
        return false;
    for (const TListObject &entry : *children)
        if (IQuorEditObject *child = entry.GetEditObject(); child && IsObjectSelected(child))
            return true;
    return false;
}

uint32_t TQuorEditControllerBase::GetObjectPathHash(const TListObject *entry)
{
    const TListObjectInfo *info = entry ? FindInfoByEntry(entry) : nullptr;
    if (!info)
        return 0;
    QString path = QString::number(info->Index);
    for (const TListObjectInfo *above = info->ParentInfo; above; above = above->ParentInfo)
        path += platform::WideFormat::sprintf(u".%u", above->Index);
    // The code units as little-endian bytes, whatever the host's order.
    QByteArray bytes;
    bytes.reserve(path.size() * 2);
    for (QChar c : path) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

bool TQuorEditControllerBase::IsPlaceholder(const IQuorEditObject *object)
{
    if (!FOptions.test(15))
        return false;
    const TListObjectInfo *info = FindInfoByObject(object);
    return info && info != &FData->FRootLOInfo && FData->FPlaceholderIndices.count(info->FlatIndex);
}

bool TQuorEditControllerBase::IsPlaceholderIndex(uint32_t flatIndex) const
{
    return FOptions.test(15) && FData->FPlaceholderIndices.count(flatIndex);
}

bool TQuorEditControllerBase::IsCustomObject(const IQuorEditObject *object)
{
    if (FData->FCustomObjIndices.empty())
        return false;
    const TListObjectInfo *info = FindInfoByObject(object);
    return info && info != &FData->FRootLOInfo && FData->FCustomObjIndices.count(info->FlatIndex);
}

bool TQuorEditControllerBase::ReleaseListEntry(uint32_t index, const IQuorEditObject *parent)
{
    if (FState & esReleasingEntry)
        return false;
    TECStateBitScope bit(this, esReleasingEntry);
    TECGUILockScope lock(this);
    TListObject *entry = GetListEntry(index, parent);
    TListObjectInfo *info = entry ? FindInfoByEntry(entry) : nullptr;
    if (!info)
        return false;
    if (!(FState & (esInClearSelection | esInDeselect)) && info->EditObject) {
        const bool byIdentity = IsGUILocked() && FOptions.test(5);
        for (const TListObject &selected : *GetSelectedList()) {
            IQuorEditObject *object = selected.GetEditObject();
            if (object && (object == info->EditObject || (byIdentity && object->IsSame(info->EditObject)))) {
                Deselect(object, false);
                break;
            }
        }
    }
    if (info->EditObject) {
        FData->FInfoByObject.erase(info->EditObject);
        info->EditObject = nullptr;
    }
    entry->ReleaseObject();
    return true;
}

bool TQuorEditControllerBase::ReplaceListEntry(uint32_t index, const TListObject &replacement,
                                               const IQuorEditObject *parent)
{
    TListObject *entry = GetListEntry(index, parent);
    if (!entry)
        return false;
    TListObjectInfo *info = FindInfoByEntry(entry);
    if (info && info->EditObject)
        FData->FInfoByObject.erase(info->EditObject);
    // The owned object goes with the entry: a selection that refers to it lets go first.
    if (entry->OwnsObject() && !IsGUILocked())
        while (FData->FSelectedList.RemoveObject(entry->GetObjectPointer())) {
        }
    *entry = replacement;
    if (info) {
        info->EditObject = entry->GetEditObject();
        if (info->EditObject)
            FData->FInfoByObject[info->EditObject] = info;
    }
    return true;
}

// Captions.

void TQuorEditControllerBase::UpdateCaption()
{
    SetCaption(FContext ? GetContextCaption() : QString());
}

bool TQuorEditControllerBase::GetElementUID(uint32_t flatIndex, TUID &uid)
{
    if (!FContext || flatIndex >= GetObjectCount(nullptr, true, false) || flatIndex >= FData->FFlatInfos.size())
        return false;
    IBlockObject *element = GetBlockObject(FData->FFlatInfos[flatIndex].Entry);
    return element && element->GetUID(uid);
}

// List queries.

uint32_t TQuorEditControllerBase::GetObjectCount(const TListObject *list, bool recursive, bool withoutSpecial)
{
    uint32_t count = 0;
    if (!list || list == &FData->FRootLO) {
        count = recursive ? uint32_t(FData->FFlatInfos.size()) : uint32_t(GetRootObjectList()->Size());
    } else {
        // Counts the children filled below an entry, level by level.
        struct Counter
        {
            EC_ns::TQuorECBaseData *data;
            uint32_t below(const TListObject *entry, bool deep) const
            {
                const auto it = data->FChildListOf.find(entry);
                if (it == data->FChildListOf.end())
                    return 0;
                uint32_t n = uint32_t(it->second->Size());
                if (deep)
                    for (const TListObject &child : *it->second)
                        n += below(&child, true);
                return n;
            }
        } counter{FData.get()};
        count = counter.below(list, recursive);
    }
    if (withoutSpecial) {
        const uint32_t special = uint32_t(FData->FPlaceholderIndices.size() + FData->FCustomObjIndices.size());
        count = count > special ? count - special : 0;
    }
    return count;
}

uint32_t TQuorEditControllerBase::GetElementCount()
{
    IBBaseContainer *container = FContext ? FContext->GetBlockContainer() : nullptr;
    if (!container)
        return 0;
    const uint32_t size = container->Size();
    return FOptions.test(1) && size > 0 ? size - 1 : size;
}

uint32_t TQuorEditControllerBase::GetChildList(const IQuorEditObject *object, TObjectsList *&list)
{
    const TListObjectInfo *info = FindInfoByObject(object);
    list = info ? info->ChildList : nullptr;
    return list ? uint32_t(list->Size()) : 0;
}

TListObject *TQuorEditControllerBase::FindListEntry(const IQuorEditObject *object, int32_t &flatIndex,
                                                    uint32_t *count, bool byIdentity)
{
    flatIndex = -1;
    if (count)
        *count = 0;
    if (!object)
        return nullptr;
    if (!byIdentity) {
        const auto it = FData->FInfoByObject.find(object);
        if (it != FData->FInfoByObject.end()) {
            flatIndex = int32_t(it->second->FlatIndex);
            return it->second->Entry;
        }
    }
    TListObject *found = nullptr;
    for (TListObjectInfo &info : FData->FFlatInfos) {
        if (!info.EditObject || !info.EditObject->IsSame(object))
            continue;
        if (!found) {
            found = info.Entry;
            flatIndex = int32_t(info.FlatIndex);
        }
        if (!count)
            break;
        ++*count;
    }
    return found;
}

void TQuorEditControllerBase::ForEachListEntry(TForEachEntry callback, void *userData, void *argument)
{
    if (!callback)
        return;
    for (const auto &[object, info] : FData->FInfoByObject)
        if (!callback(userData, this, argument, info->ParentInfo ? info->ParentInfo->Entry : nullptr,
                      info->FlatIndex, info->Entry))
            return;
}

IQuorEditObject *TQuorEditControllerBase::FindObject(const IBlockObject *object, int32_t &flatIndex,
                                                     uint32_t *count)
{
    flatIndex = -1;
    if (count)
        *count = 0;
    if (!object)
        return nullptr;
    IQuorEditObject *found = nullptr;
    bool any = false;
    for (TListObjectInfo &info : FData->FFlatInfos) {
        if (GetBlockObject(info.Entry) != object)
            continue;
        if (!any) {
            any = true;
            found = info.EditObject;
            flatIndex = int32_t(info.FlatIndex);
        }
        if (!count)
            break;
        ++*count;
    }
    return found;
}

// Cells.

int TQuorEditControllerBase::GetCellColors(IQuorEditObject *object, int column, TQuorCellColors &colors)
{
    if (column != 0 && column != -1)
        return 0;
    // A tagged object's cells wear the colours of its tag's groups.
    auto *taggable = dynamic_cast<IQuorTaggableObject *>(object);
    if (!taggable || !taggable->IsTaggable() || !taggable->HasObjectTag())
        return 0;
    IObjectTag *tag = taggable->GetObjectTag(false);
    TGroupColors groups;
    if (tag)
        tag->GetGroupColors(groups);
    for (qint32 colour : groups)
        colors.Bands.push_back(uint32_t(colour));
    return groups.empty() ? 0 : 1;
}

int TQuorEditControllerBase::GetCellStyle(IQuorEditObject *, int, uint32_t flatIndex, int &style)
{
    if (IsPlaceholderIndex(flatIndex))
        style = 3;
    return 0;
}

bool TQuorEditControllerBase::IsEntryVisible(IQuorEditObject *object, uint32_t flatIndex)
{
    if (IsPlaceholderIndex(flatIndex)) {
        if (auto *placeholder = dynamic_cast<TQuorEditObjectDummy *>(object))
            return IsActionEnabled(TQuorEditControllerAction(placeholder->GetData()), nullptr);
        return true;
    }
    return IsObjectVisible(object);
}

void TQuorEditControllerBase::MeasureEntry(IQuorEditObject *object, uint32_t flatIndex, int &height)
{
    if (!IsPlaceholderIndex(flatIndex))
        MeasureRowHeight(object, height);
}

// Properties and filter.

IBlockObject *TQuorEditControllerBase::GetActionTarget(TListObject *entry, TQuorEditControllerAction action)
{
    return action == 8 ? GetBlockObject(entry) : nullptr;
}

QString TQuorEditControllerBase::GetPropertyText(uint32_t flatIndex, const QString &name)
{
    TListObject *entry = flatIndex < FData->FFlatInfos.size() ? FData->FFlatInfos[flatIndex].Entry : nullptr;
    IQuorEditObject *object = entry ? entry->GetEditObject() : nullptr;
    const QString objectName = object ? object->GetName() : QStringLiteral("<NO Element>");
    // The action target when the controller names one, else the listed object itself.
    IQuorPropertyManager *properties = nullptr;
    if (entry) {
        if (IBlockObject *target = GetActionTarget(entry, 0))
            properties = dynamic_cast<IQuorPropertyManager *>(target);
        if (!properties)
            properties = dynamic_cast<IQuorPropertyManager *>(GetBlockObject(entry));
        if (!properties)
            properties = dynamic_cast<IQuorPropertyManager *>(object);
    }
    if (!properties)
        return platform::WideFormat::sprintf(u"%s has no property support!", objectName);
    if (!properties->HasProperty(name, true))
        return platform::WideFormat::sprintf(u"%s does not provide property(%s)!", objectName, name);
    return ::GetPropertyText(properties, name, false);
}

QString TQuorEditControllerBase::GetSelectedPropertyText(const QString &name, bool checkUnique)
{
    if (GetSelectedCount() == 0)
        return QStringLiteral("Please select an element.");
    TQuorECIndexSet indices;
    GetSelectionIndices(indices);
    if (indices.empty())
        return QStringLiteral("Please select an element.");
    QString text = GetPropertyText(*indices.begin(), name);
    if (checkUnique && indices.size() > 1)
        for (auto it = std::next(indices.begin()); it != indices.end(); ++it)
            if (GetPropertyText(*it, name) != text) {
                text += QStringLiteral("(Not unique!)");
                break;
            }
    return text;
}

bool TQuorEditControllerBase::SetFilter(uint32_t kind, const QString &text)
{
    if (kind == FFilterKind && text == FFilterText)
        return true;
    FFilterKind = kind;
    FFilterText = text;
    if (FOnFilterChanged)
        FOnFilterChanged(text);
    UpdateGUI(true);
    return true;
}

void TQuorEditControllerBase::DrawEntry(IQuorEditObject *object, uint32_t flatIndex, QPainter &painter, int column,
                                        const QString &text, const QRect &rect, bool &defaultDraw)
{
    if (column != -1) {
        DrawCell(object, flatIndex, painter, column, text, rect, defaultDraw);
        return;
    }
    if (!IsPlaceholderIndex(flatIndex))
        return;
    // A grey band with the placeholder's text, vertically centred in the row.
    painter.save();
    const QColor band(0xE6, 0xE7, 0xE6);
    painter.setPen(band);
    painter.setBrush(band);
    painter.drawRect(QRect(QPoint(0, rect.top() + 1), QPoint(rect.right(), rect.bottom() - 1)));
    painter.setPen(QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    const QString name = object ? object->GetName() : QString();
    const int textHeight = QFontMetrics(painter.font()).height();
    painter.drawText(QRect(rect.left() + 25, rect.top() + (rect.height() - textHeight) / 2, rect.width(), textHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
    painter.restore();
}
