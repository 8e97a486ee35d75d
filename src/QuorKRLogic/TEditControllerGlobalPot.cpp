/*
 * Shows one row for each possible global potentiometer, with a placeholder wherever the project
 * has no real pot. Selecting a placeholder row creates its pot, and leaving a pot that the global
 * data lets go deletes it, so a change of selection can change the project. MakeRowPot and
 * RemovePots keep rows and data in step by replacing single list entries. Row and ID are tied: row
 * r stands for the pot with ID r + 1. A source is assigned through a message to the pot picker or
 * by a drop.
 */
#include "TEditControllerGlobalPot.h"

#include "TLinkCtrlNotify.h"
#include "TUndoEditScope.h"

#include "TQuorEditCtrlDragObject.h"

#include "GlobalData.h"
#include "GlobalPot.h"
#include "GlobalPotBase.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRObjectVec.h"
#include "PotID.h"

#include "IBlockObject.h"
#include "QuorPropertyData.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    // 7 is the removal, which DoOnAction passes to RemovePots.
    static const TQuorECActionSet actions{TEditControllerGlobalPot::kActionAssignSource, 7};
    return actions;
}

TPotID* SourcePotOf(TGlobalPot* pot)
{
    return pot ? dynamic_cast<TPotID*>(pot->GetPropObject(QStringLiteral("SourcePot"))) : nullptr;
}

} // namespace

// The placeholders are made as TGlobalPotBase and not as TGlobalPot, which is how RealPot tells
// them from real pots. They live in a vector held by this controller, apart from the pots of the
// global data.
TEditControllerGlobalPot::TEditControllerGlobalPot(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init),
      FPlaceholders(std::make_unique<TKRObjectVec>(&TGlobalPotBase::ClassID, nullptr, 1, u"GlobalPot",
                                                   TKRObjectVec::NumberBySiblingID))
{
    FSupportedActions |= UnitActions();
    FUndoActions.set(kActionAssignSource);
}

TEditControllerGlobalPot::~TEditControllerGlobalPot()
{
    // A pot picker opened from this table forgets its target.
    TLinkCtrlNotify notify;
    // The notification is a local whose address is sent, so a receiver must not keep the pointer.
    notify.Controller = this;
    SendToApp(TLinkCtrlNotify::kMsgLinkControlGone, quintptr(&notify), TLinkCtrlNotify::kLinkPot);
    // Rows can refer to placeholders, and FPlaceholders is destroyed before the base class is; the
    // lists are emptied while those objects still exist.
    ClearObjectLists();
}

uint32_t TEditControllerGlobalPot::GetRowCount() const
{
    // Counts the placeholders and not the real pots, so the table keeps its size when pots come
    // and go.
    return FPlaceholders->Size();
}

void TEditControllerGlobalPot::InitOptions()
{
    // Selecting a row makes its pot: the table selects nothing by itself, so that opening it
    // changes no data.
    FOptions.reset(3);
}

bool TEditControllerGlobalPot::InitContext(TQuorEditControllerBase*)
{
    auto* global = dynamic_cast<IGlobalData*>(GetContext());
    bool changed = false;
    if (global != FGlobal) {
        // Selection and lists go first, since their entries can refer to placeholders that the
        // loops below delete.
        ClearSelection(false);
        ClearObjectLists();
        FGlobal = global;
        const quint32 count = FGlobal ? FGlobal->AsKRO()->GetConst(QStringLiteral("GLOBAL_POT_COUNT"), nullptr, 0) : 0;
        // Only the difference is made or deleted: going from 16 to 12 removes the last four.
        // Without global data the count is 0 and all go.
        while (FPlaceholders->Size() < count)
            FPlaceholders->InsertNew(BO_END_POS);
        while (FPlaceholders->Size() > count)
            FPlaceholders->Delete(FPlaceholders->Size() - 1);
        // Numbers the placeholders from 1, so that row 0 has ID 1; MakeRowPot and
        // OnObjectDeselected count on this when they pass row + 1.
        FPlaceholders->RecalcIDs(1);
        changed = true;
    }
    // Read on each call, outside the block above, because the vector of pots can differ while the
    // global data is the same.
    TKRObjectVec* pots = FGlobal ? FGlobal->GetGlobalPots() : nullptr;
    changed = changed || pots != FPots;
    FPots = pots;
    return changed;
}

bool TEditControllerGlobalPot::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    IKRProject* project = GetActiveProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    if (!global)
        return false;
    context = global->AsKRO()->AsBO();
    return context != nullptr;
}

IKRObject* TEditControllerGlobalPot::GetPotByID(quint32 id)
{
    // A real pot hides the placeholder of the same ID. Once the pot is deleted, the same call
    // yields the placeholder, which RemovePots uses to refill the row.
    if (IKRObject* real = FPots ? FPots->GetKRObjectByID(id) : nullptr)
        return real;
    return FPlaceholders->GetKRObjectByID(id);
}

void TEditControllerGlobalPot::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!list || !GetContext())
        return;
    // Runs over the placeholders, not the pots, so that rows without a pot appear too. If only pot
    // 3 exists, row 2 holds it and all other rows hold placeholders.
    for (quint32 i = 0; i < FPlaceholders->Size(); ++i) {
        IKRObject* placeholder = FPlaceholders->GetKRObject(i);
        IKRObject* object = placeholder ? GetPotByID(placeholder->AsBO()->GetID()) : nullptr;
        if (object)
            list->Add(TListObject(object->AsEditObject(), qint32(object->AsBO()->GetID()), QString()));
    }
}

// Null for a placeholder as well as for an object that is no IKRObject.
TGlobalPot* TEditControllerGlobalPot::RealPot(IQuorEditObject* object)
{
    IKRObject* kr = AsKRObject(object);
    return kr ? dynamic_cast<TGlobalPot*>(kr) : nullptr;
}

QString TEditControllerGlobalPot::GetCellText(IQuorEditObject* object, int column)
{
    IKRObject* kr = AsKRObject(object);
    if (!kr)
        return QString();
    switch (column) {
    case 0: return QString::number(kr->AsBO()->GetID());
    case 1: return kr->AsEditObject()->GetName();
    case 2: {
        // The stored value names the source; the text comes from a reference of the project.
        TGlobalPot* pot = RealPot(object);
        // A placeholder row has no pot, so the reference is built from a null project and the
        // value 0.
        const TPotID source(pot ? pot->GetProject() : nullptr, pot ? pot->GetSourcePot() : 0);
        return source.IsAssigned() ? source.GetDescription(0, true) : QString();
    }
    default: return QString();
    }
}

IQuorEditObject* TEditControllerGlobalPot::MakeRowPot(IQuorEditObject* object)
{
    const int32_t row = IndexOfObject(object);
    // Null also comes back for a row that already has its pot, so a result means that a pot was
    // just created.
    if (!FGlobal || row < 0 || RealPot(object))
        return nullptr;
    TECGUILockScope lock(this);
    IKRObject* pot = nullptr;
    {
        // The global data records the new pot into an open edit: one step of its own.
        TUndoEditScope edit(GetUndoManager(), QStringLiteral("Add Global Potentiometer"));
        // Rows count from 0 and pots from 1: row 4 asks for pot 5.
        pot = FGlobal->AddGlobalPot(quint32(row) + 1);
    }
    if (!pot)
        return nullptr;
    // Puts the pot into the row of its placeholder, so that IndexOfObject finds the pot from here
    // on.
    ReplaceListEntry(uint32_t(row), TListObject(pot->AsEditObject(), qint32(pot->AsBO()->GetID()), QString()),
                     nullptr);
    return pot->AsEditObject();
}

// Answers false for a placeholder even when its new pot has been selected, because the object
// asked about must not be. A real pot passes at once, so selecting the new one creates no further
// pot.
bool TEditControllerGlobalPot::DoCanSelect(IQuorEditObject*& object)
{
    if (!object || !FGlobal)
        return false;
    if (RealPot(object) || IndexOfObject(object) < 0)
        return true;
    // The placeholder itself is never selected: its row's new pot is, in its place.
    if (IQuorEditObject* pot = MakeRowPot(object))
        Select(pot, true);
    return false;
}

// While action 52 is enabled, the rows already selected stay selected.
bool TEditControllerGlobalPot::SelectByIndex(uint32_t flatIndex)
{
    // The rows left are told, so that a pot left unused goes; then the row gets its pot, so that the
    // row's object is what is selected.
    if (GetSelectedCount() != 0 && !IsActionEnabled(52, nullptr))
        ClearSelection(true);
    // An index past the end creates nothing and is left to the base. The result of MakeRowPot is
    // not needed, since the base selects by index.
    if (IQuorEditObject* object = flatIndex < GetFlatCount() ? GetObject(nullptr, flatIndex) : nullptr)
        MakeRowPot(object);
    return TEditControllerKRBOBase::SelectByIndex(flatIndex);
}

bool TEditControllerGlobalPot::OnObjectDeselected(IQuorEditObject* object)
{
    TECGUILockScope lock(this);
    TGlobalPot* pot = RealPot(object);
    const int32_t row = pot ? IndexOfObject(object) : -1;
    // While an entry is being released nothing is deleted here; otherwise the ReleaseListEntry in
    // RemovePots could start a second removal of the same pot.
    if (pot && row >= 0 && !(GetState() & esReleasingEntry) && FGlobal->CanDeleteGlobalPot(quint32(row) + 1)) {
        TQuorEditCtrlDragObject* params = CreateActionParams(7, nullptr, false, true);
        if (params) {
            // The parameters are emptied and given the pot being left, so that the removal
            // concerns this pot alone and not the rest of the selection.
            params->ClearObjects();
            params->AddObject(object, false, nullptr);
            ExecuteAction(7, params);
        }
    }
    return true;
}

bool TEditControllerGlobalPot::RemovePots(TQuorEditCtrlDragObject* params)
{
    if (!params || params->Objects().Size() == 0 || !params->Objects()[0].GetEditObject())
        return false;
    struct TCarried
    {
        TListObject* entry;
        quint32 id;
        int32_t row;
    };
    // IDs and rows are gathered first, because the loop below releases the references through
    // which they are read.
    std::vector<TCarried> carried;
    for (TListObject& entry : params->Objects()) {
        if (TGlobalPot* pot = RealPot(entry.GetEditObject()))
            carried.push_back({&entry, pot->AsBO()->GetID(), IndexOfObject(entry.GetEditObject())});
    }
    // The presence of "ReselectIndex" decides, not its value.
    const bool reselect = GetActionParamData(params, QStringLiteral("ReselectIndex")).GetType() != TQuorPropertyData::VT_EMPTY;
    TQuorECIndexSet rows;
    // Becomes true once one pot is deleted. The delete call stands to the left of the ||, so it
    // also runs for the pots after the first success.
    bool removed = false;
    {
        TECGUILockScope lock(this);
        for (const TCarried& one : carried) {
            one.entry->ReleaseObject();
            // An object that has no row here is released from the parameters, but its pot is not
            // deleted.
            if (one.row < 0)
                continue;
            ReleaseListEntry(uint32_t(one.row), nullptr);
            // A pot in use stays: the data refuses it, and the row shows it again.
            removed = (FGlobal && FGlobal->DeleteGlobalPot(one.id)) || removed;
            // After a deletion this finds the placeholder of the same ID, so the row remains in
            // the table.
            if (IKRObject* now = GetPotByID(one.id))
                ReplaceListEntry(uint32_t(one.row), TListObject(now->AsEditObject(), qint32(one.id), QString()),
                                 nullptr);
            if (reselect)
                rows.insert(uint32_t(one.row));
        }
    }
    // Runs after the lock has ended and the rows are filled again, since the selection goes by row
    // index.
    if (reselect && !rows.empty())
        SelectByIndices(rows, true, false);
    return removed;
}

bool TEditControllerGlobalPot::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                          bool& handled, bool& updateView)
{
    switch (action) {
    case 7:
        handled = true;
        return RemovePots(params);
    case kActionAssignSource: {
        // Without a real pot selected there is no source to show, and the action goes on to the
        // base with handled untouched.
        TPotID* source = SourcePotOf(RealPot(GetSelectedObject()));
        if (!source)
            return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
        handled = true;
        // Cast to IPotID before it becomes an integer: the address of a base may differ from that
        // of the object, so the receiver has to read it back as IPotID.
        SendToApp(kMsgShowPotSource, quintptr(params), intptr_t(static_cast<IPotID*>(source)));
        return true;
    }
    default: return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    }
}

void TEditControllerGlobalPot::OnObjectClick(int32_t, int32_t)
{
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionAssignSource, nullptr, true, true);
    if (!params)
        return;
    // Set before the action is checked and run, so that both see which property the picked source
    // is meant for.
    SetActionParam<QString>(params, QStringLiteral("DropProperty"), QStringLiteral("SourcePot"));
    if (IsActionEnabled(kActionAssignSource, params))
        ExecuteAction(kActionAssignSource, params);
}

TPotID* TEditControllerGlobalPot::CarriedPotID(TQuorEditCtrlDragObject* object)
{
    if (!object || object->Objects().Size() != 1)
        return nullptr;
    IQuorEditObject* carried = object->Objects()[0].GetEditObject();
    return carried ? dynamic_cast<TPotID*>(carried) : nullptr;
}

IQuorEditObject* TEditControllerGlobalPot::DropTarget(TQuorEditCtrlDragObject* object)
{
    if (object->Targets().Size() == 1) {
        IQuorEditObject* target = object->Targets()[0].GetEditObject();
        // A placeholder is a valid target too; OnDragDrop creates its pot. The direct assignment
        // below takes a real pot only.
        return AsKRObject(target) ? target : nullptr;
    }
    // The pot picker's assignment carries no target: it is meant for the selected pot.
    if (object->Targets().Size() == 0 && GetActionParam<bool>(object, QStringLiteral("AssignDirect")))
        return RealPot(GetSelectedObject()) ? GetSelectedObject() : nullptr;
    return nullptr;
}

bool TEditControllerGlobalPot::OnDragOver(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return false;
    // No pot is created while the drag hovers over a placeholder row; that waits for the drop.
    // DropTarget reads the object without a null check, which CarriedPotID has already made.
    object->SetAccepted(CarriedPotID(object) && DropTarget(object));
    return true;
}

void TEditControllerGlobalPot::OnDragDrop(TQuorEditCtrlDragObject* object)
{
    TPotID* carried = CarriedPotID(object);
    IQuorEditObject* target = carried ? DropTarget(object) : nullptr;
    if (!target)
        return;
    // Copied before the selection changes, because leaving a row can delete a pot, and the carried
    // reference might go with it.
    auto clone = std::make_unique<TPotID>(*carried);
    {
        TECGUILockScope lock(this);
        // The target alone is selected. Leaving an unused pot deletes it: a target that is already
        // the selection stays selected, so that it is not deleted under the drop.
        if (GetSelectedCount() != 1 || !IsObjectSelected(target)) {
            ClearSelection(true);
            // A placeholder row gets its pot as it is selected.
            if (!RealPot(target))
                target = MakeRowPot(target);
            // If the row gets no pot or cannot be selected, the drop ends without setting a
            // source.
            if (!target || !Select(target, true))
                return;
        }
    }
    // After the lock: the change works on the selection as it now is.
    SetProperty<IQuorClass*>(static_cast<IQuorClass*>(clone.get()), QStringLiteral("SourcePot"), nullptr,
                             clone->GetDescription(0, false));
}

void TEditControllerGlobalPot::OnEditModeChanged(int32_t& mode, int32_t&)
{
    if (mode != cmOff)
        return;
    // Leaving the rows deletes the pots not in use.
    TECGUILockScope lock(this);
    // Passes true, as SelectByIndex does, so that OnObjectDeselected hears of the rows left and
    // can delete their pots.
    ClearSelection(true);
}
