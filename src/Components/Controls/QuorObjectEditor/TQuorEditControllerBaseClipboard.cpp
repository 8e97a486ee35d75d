// Objects through the edit clipboard (copy, cut, the paste checks and the paste), moves of the
// selection inside its list, and sorts: of the whole container by name, and of filled lists in
// the order of a value vector. Paste, moves and sorts close the undo operation they open on every
// path out, an exception's too.
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"

#include "EditControllerTrace.h"
#include "IQuorEditClipboard.h"

#include "BBaseContainer.h"
#include "BVBaseVector.h"
#include "BlockValue.h"
#include "IBlockObject.h"
#include "IUndoManager.h"
#include "WideFormat.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace Bo_ns;

namespace {

// One undo edit operation: opened when there is an undo manager, finished with the caption given
// by then, or with an empty one (which keeps what was saved under the outer step) when the scope
// is left early.
class TEditOperationScope
{
public:
    explicit TEditOperationScope(IUndoManager *manager) : m_manager(manager)
    {
        if (m_manager)
            m_manager->BeginEditOperation();
    }
    ~TEditOperationScope()
    {
        if (!m_manager)
            return;
        try {
            m_manager->EndEditOperation(m_caption);
        } catch (...) {
        }
    }
    void SetCaption(const QString &caption) { m_caption = caption; }
    TEditOperationScope(const TEditOperationScope &) = delete;
    TEditOperationScope &operator=(const TEditOperationScope &) = delete;

private:
    IUndoManager *m_manager;
    QString m_caption;
};

} // namespace

// The clipboard.

void TQuorEditControllerBase::PutSelectionToClipboard(int32_t mode)
{
    if (!FClipboard || GetRootObjectList()->Size() == 0)
        return;
    FClipboard->Clear();
    const TObjectsList selected = *GetSelectedList();
    for (const TListObject &entry : selected)
        if (IQuorEditObject *object = entry.GetEditObject())
            FClipboard->Add(this, mode, object);
}

void TQuorEditControllerBase::CopyToClipboard()
{
    PutSelectionToClipboard(3);
}

void TQuorEditControllerBase::CutToClipboard()
{
    PutSelectionToClipboard(5);
}

bool TQuorEditControllerBase::CanPaste(TQuorEditControllerBase *)
{
    return FClipboard && FClipboard->GetCount() != 0;
}

bool TQuorEditControllerBase::CanPasteTo(IBlockObject *)
{
    return CanPaste(this);
}

bool TQuorEditControllerBase::CanPasteHere()
{
    if (!FClipboard)
        return false;
    if (FClipboard->GetChangeCount() != FClipboardChangeCount) {
        FClipboardChangeCount = FClipboard->GetChangeCount();
        FClipboard->SetTargetMark(GetContext(), CanPasteTo(GetContext()) ? 1 : 0);
    }
    return FClipboard->GetTargetMark(GetContext()) != 0;
}

bool TQuorEditControllerBase::Paste(TQuorEditCtrlDragObject *params)
{
    TECGUILockScope lock(this);
    TObjectsList sources(this, QStringLiteral("PastSrcObjs"));
    TObjectsList skipped(this, QStringLiteral("PasSkipObjs"));
    TObjectsList pasted(this, QStringLiteral("PastDstObjs"));
    bool result = false;
    if (FClipboard) {
        if (params)
            params->ClearObjects();
        FClipboard->GetObjects(sources);
        TEditOperationScope undo(FUndoManager);
        for (const TListObject &entry : sources) {
            IQuorEditObject *source = entry.GetEditObject();
            IQuorEditObject *target = nullptr;
            if (IsActionSupported(6))
                target = GetSelectedObject();
            if (target) {
                skipped.Add(TListObject(target));
            } else if (AddElement(GetElementName(), params, source)) {
                target = GetSelectedObject();
            } else if (source) {
                skipped.Add(TListObject(source));
            }
            if (!target)
                continue;
            RenumberContext();
            Deselect(target, true);
            if (source) {
                target->AssignEditObject(source);
                pasted.Add(TListObject(target));
                OnPasted(target);
            }
        }
        const bool cut = FClipboard->GetMode() == 5;
        if (cut) {
            ClearObjectList(sources);
            FClipboard->RemoveCutObjects(skipped);
        }
        undo.SetCaption((cut ? QStringLiteral("Cut/Paste ") : QStringLiteral("Copy/Paste ")) + GetElementName());
        result = true;
    }
    UpdateObjectsList();
    if (FOptions.test(16)) {
        ClearSelection(true);
        SelectObjects(pasted, true);
    }
    return result;
}

// Moves.

bool TQuorEditControllerBase::MoveSelection(int32_t target)
{
    if (!FContext || GetRootObjectList()->Size() == 0)
        return false;
    const bool valid = target >= 0 && uint32_t(target) < FData->FFlatInfos.size();
    const TListObjectInfo *targetInfo = valid ? &FData->FFlatInfos[size_t(target)] : nullptr;
    TObjectsList *list = targetInfo ? targetInfo->ParentList : GetRootObjectList();
    int16_t level = 0;
    if (targetInfo) {
        level = targetInfo->Level;
    } else if (TListObject *first = GetFirstSelectedEntry()) {
        if (const TListObjectInfo *info = FindInfoByObject(first->GetEditObject()))
            level = info->Level;
    }
    ISortableContainer *sortable = GetSortTarget(level);
    if (!sortable || !list)
        return false;
    {
        TEditOperationScope undo(FUndoManager);
        if (target == -1)
            target = int32_t(GetFlatCount()) - 1;
        if (FUndoManager)
            FUndoManager->SaveObject(sortable->GetBlockObject(), QStringLiteral("MoveSelection"), QString(),
                                     QString());
        std::map<int32_t, int32_t> displacement;
        const auto shift = [&](int32_t index) {
            const auto found = displacement.find(index);
            return found == displacement.end() ? 0 : found->second;
        };
        // The entries are copied first: the moves may change the list.
        std::vector<IQuorEditObject *> selected;
        for (const TListObject &entry : *list)
            if (IQuorEditObject *object = entry.GetEditObject(); object && IsObjectSelected(object))
                selected.push_back(object);
        for (IQuorEditObject *object : selected) {
            const int32_t c = IndexOfObject(object);
            if (c < 0)
                continue;
            const int32_t from = c + shift(c);
            target += shift(target);
            displacement[from] += target - from;
            DoMoveObject(uint32_t(from), uint32_t(target), level);
            if (from < target) {
                for (int32_t i = from + 1; i < target; ++i)
                    displacement[i] -= 1;
            } else if (target < from) {
                ++target;
            }
        }
        undo.SetCaption(QStringLiteral("Move ") + GetElementName());
    }
    RenumberContext();
    UpdateObjectsList();
    SelectionChanged(false);
    return true;
}

bool TQuorEditControllerBase::MoveSelectionTo(int32_t target, int32_t anchor)
{
    const auto levelOf = [this](int32_t index) -> int16_t {
        return index >= 0 && uint32_t(index) < FData->FFlatInfos.size() ? FData->FFlatInfos[size_t(index)].Level
                                                                          : int16_t(0);
    };
    const int16_t level = levelOf(target);
    if (level != levelOf(anchor))
        return false;
    int32_t distance = target - anchor;
    if (target < 0)
        distance = int32_t(GetFlatCount()) - anchor - 1;
    if (!FContext || GetRootObjectList()->Size() == 0)
        return false;
    {
        TEditOperationScope undo(FUndoManager);
        MoveBy(distance, level);
        undo.SetCaption(QStringLiteral("Move ") + GetElementName());
    }
    RenumberContext();
    UpdateObjectsList();
    SelectionChanged(false);
    return true;
}

void TQuorEditControllerBase::MoveBy(int32_t distance, int16_t level)
{
    if (distance == 0)
        return;
    const int32_t total = int32_t(GetObjectCount(nullptr, true, true));
    std::vector<int32_t> indices;
    for (const TListObject &entry : *GetSelectedList())
        if (const int32_t c = IndexOfObject(entry.GetEditObject()); c >= 0)
            indices.push_back(c);
    std::sort(indices.begin(), indices.end());
    if (distance > 0)
        std::reverse(indices.begin(), indices.end());
    // From the far end on, so that no move shifts an object still to be moved; a move that would
    // leave the list is shortened to land on its end, and so are the moves after it.
    for (int32_t c : indices) {
        if (c + distance > total - 1)
            distance = total - 1 - c;
        if (c + distance < 0)
            distance = -c;
        if (distance != 0)
            DoMoveObject(uint32_t(c), uint32_t(c + distance), level);
    }
}

void TQuorEditControllerBase::DoMoveObject(uint32_t from, uint32_t to, int16_t level)
{
    if (from >= FData->FFlatInfos.size() || to >= FData->FFlatInfos.size())
        return;
    const TListObjectInfo &fromInfo = FData->FFlatInfos[from];
    const TListObjectInfo &toInfo = FData->FFlatInfos[to];
    uint32_t fromPos = fromInfo.Index;
    uint32_t toPos = toInfo.Index;
    ISortableContainer *sortable = GetSortableContainerOf(level);
    if (auto *values = dynamic_cast<IBVBaseVector *>(sortable)) {
        // The positions of the entries' values in the vector.
        const auto positionOf = [values](const TListObject *entry, uint32_t fallback) {
            auto *value = entry ? dynamic_cast<IBlockValue *>(entry->GetEditObject()) : nullptr;
            for (uint32_t i = 0; value && i < values->Size(); ++i)
                if (values->GetValueAt(i) == value)
                    return i;
            return fallback;
        };
        fromPos = positionOf(fromInfo.Entry, fromPos);
        toPos = positionOf(toInfo.Entry, toPos);
        if (fromPos != toPos)
            values->Move(fromPos, toPos, 1);
        return;
    }
    ISortableContainer *container = FContext ? FContext->GetBlockContainer() : nullptr;
    if (!container)
        container = sortable;
    if (!container)
        return;
    // A move onto an entry behind the elements (the Add row) ends at the last element.
    if (auto *elements = dynamic_cast<IBBaseContainer *>(container); elements && elements->Size() != 0)
        toPos = std::min(toPos, elements->Size() - 1);
    if (fromPos == toPos)
        return;
    if (FUndoManager)
        FUndoManager->SaveObject(container->GetBlockObject(), QStringLiteral("MoveSelection"), QString(), QString());
    container->Move(fromPos, toPos, 1);
}

// Sorts.

ISortableContainer *TQuorEditControllerBase::GetSortTarget(int16_t level)
{
    if (GetSortMode(level) != 0)
        return GetSortableContainerOf(level);
    return FContext ? FContext->GetBlockContainer() : nullptr;
}

uint32_t TQuorEditControllerBase::GetSortMode(int16_t level)
{
    const auto found = FData->FSortModes.find(uint32_t(level));
    return found == FData->FSortModes.end() ? 0 : found->second;
}

void TQuorEditControllerBase::SetSortMode(uint32_t mode, int16_t level)
{
    FData->FSortModes[uint32_t(level)] = mode;
    if (!FSupportedActions.test(53)) {
        FSupportedActions.set(53);
        ChangeStateBits(esSortAddedMove, true);
    }
}

void TQuorEditControllerBase::ClearSortMode(int16_t level)
{
    if (level == -1)
        FData->FSortModes.clear();
    else
        FData->FSortModes.erase(uint32_t(level));
    if (FData->FSortModes.empty() && (FState & esSortAddedMove)) {
        FSupportedActions.reset(53);
        ChangeStateBits(esSortAddedMove, false);
    }
}

void TQuorEditControllerBase::SortContainer(int mode, const char16_t *saveText, const char16_t *direction)
{
    ISortableContainer *sortable = FContext ? GetSortTarget(0) : nullptr;
    if (!sortable)
        return;
    {
        TEditOperationScope undo(FUndoManager);
        if (FUndoManager)
            FUndoManager->SaveObject(sortable->GetBlockObject(), QString::fromUtf16(saveText), QString(), QString());
        sortable->Sort(mode);
        undo.SetCaption(platform::WideFormat::sprintf(u"Sort %s's by name in %s order", GetElementName(),
                                                      QString::fromUtf16(direction)));
    }
    UpdateObjectsList();
}

void TQuorEditControllerBase::SortAscending()
{
    SortContainer(2, u"Sort ascending", u"ascending");
}

void TQuorEditControllerBase::SortDescending()
{
    SortContainer(3, u"Sort descending", u"descending");
}

void TQuorEditControllerBase::SortObjectList(TObjectsList *list, int16_t level)
{
    if (!list || list->Size() == 0)
        return;
    auto *values = dynamic_cast<IBVBaseVector *>(GetSortableContainerOf(level));
    if (!values)
        return;
    TObjectsList reference(nullptr, QStringLiteral("EC SortOK"));
    for (uint32_t i = 0; i < values->Size(); ++i)
        reference.Add(TListObject(values->GetIntAt(i), QString()));
    // A key that is no value of the vector ranks -1, which as an unsigned number comes last.
    std::vector<TListObject> entries(list->begin(), list->end());
    std::stable_sort(entries.begin(), entries.end(), [&reference](const TListObject &a, const TListObject &b) {
        return uint32_t(reference.IndexOfValue(a.GetValue())) < uint32_t(reference.IndexOfValue(b.GetValue()));
    });
    list->Clear();
    for (const TListObject &entry : entries)
        list->Add(entry);
}
