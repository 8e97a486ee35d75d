/*
 * Lists the functions of one fixed processing and guards what may be added to it. InitContext
 * resolves vector, processing, device, limit and DSP mask from the context and refills the allowed
 * types when one of them changes; CanInsertFunction and RecordOf work on these cached values.
 * Insert and a palette drop both run action 1 to make a function and then give it type and row
 * through the selection, inside one undo scope. Both therefore need the new function to be the
 * selected object once action 1 has returned.
 */
#include "TEditControllerFixedProcFct.h"
#include "TDSPFunctionDragItem.h"
#include "TUndoEditScope.h"

#include "DSPFunction.h"
#include "DSPFunctionsInfo.h"
#include "IBaseDevice.h"
#include "IFittingProcessor.h"
#include "IFixedProc.h"
#include "IKRObject.h"
#include "KRObjectVec.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IVisualizer.h"
#include "QuorPropertyManager.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;
using Dspfunctions_ns::TDSPFunction;

namespace {

const TQuorECActionSet& UnitActions()
{
    // 1 is the add that OnInsert and OnDragDrop execute, 2 the insert, 7 the removal and 101
    // kActionConfigure.
    static const TQuorECActionSet actions{1, 2, 7, 50, 52, 53, 54, 101};
    return actions;
}

} // namespace

TEditControllerFixedProcFct::TEditControllerFixedProcFct(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init), FAllowedTypes(this, QStringLiteral("ECAllowedProcs"))
{
    FSupportedActions |= UnitActions();
}

TEditControllerFixedProcFct::~TEditControllerFixedProcFct() = default;

void TEditControllerFixedProcFct::InitOptions()
{
    // Sibling IDs follow the rows from 0.
    FOptions.set(1);
}

bool TEditControllerFixedProcFct::InitContext(TQuorEditControllerBase*)
{
    // The context is the vector itself, and the processing is the parent of its block object. A
    // break in this chain leaves device null and limit 0, and with limit 0 CanInsertFunction
    // refuses every function.
    auto* functions = dynamic_cast<IBOBaseVector*>(GetContext());
    IBlockObject* vectorObject = functions ? functions->GetBlockObject() : nullptr;
    auto* fixedProc = dynamic_cast<IFixedProc*>(vectorObject ? vectorObject->GetParent() : nullptr);
    IBaseDevice* device = fixedProc ? fixedProc->AsKRO()->GetDevice() : nullptr;
    const uint32_t limit =
        device ? device->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_FIXEDPROC_FKT"), nullptr, 0) : 0;
    const uint32_t mask = device ? ReadDSPMask(device) : 0;

    // Worked out before the members are overwritten. Limit and mask are compared as well, so that
    // new values on the same device also refresh the types.
    const bool changed = functions != FFunctions || fixedProc != FFixedProc || device != FDevice ||
                         limit != FLimit || mask != FDSPMask;
    FFunctions = functions;
    FFixedProc = fixedProc;
    FDevice = device;
    FLimit = limit;
    FDSPMask = mask;
    if (changed) {
        // Cleared even without a device, so that no types of a former device remain; an empty list
        // allows no type.
        FAllowedTypes.Clear();
        if (FDevice)
            FDevice->ListFixedProcTypes(&FAllowedTypes);
    }
    return changed;
}

uint32_t TEditControllerFixedProcFct::ReadDSPMask(IBaseDevice* device)
{
    IFittingProcessor* fitting = device ? device->GetFittingProcessor() : nullptr;
    return fitting ? fitting->GetDSPPluginMask() : 0;
}

// -1 is not the same as 0: for a type with a device limit CanInsertFunction refuses on -1, while 0
// means that none is in use yet.
int TEditControllerFixedProcFct::CountFunctionUses(IBaseDevice* device, uint32_t type)
{
    IFittingProcessor* fitting = device ? device->GetFittingProcessor() : nullptr;
    return fitting ? fitting->CountFunctionUses(type) : -1;
}

bool TEditControllerFixedProcFct::IsAllowedType(uint32_t type) const
{
    for (const TListObject& entry : FAllowedTypes)
        if (uint32_t(entry.GetValue()) == type)
            return true;
    return false;
}

bool TEditControllerFixedProcFct::CanInsertFunction(const TDSPFunction* function)
{
    if (!function || !IsAllowedType(function->FunctionID))
        return false;
    // With a limit of 8 the eighth function still goes in at size 7, and size 8 refuses the next.
    if (!FFunctions || FFunctions->Size() >= FLimit)
        return false;
    // A MaxPerProc of 0 lets no function in, unlike a MaxPerDevice of 0 below, which means no
    // device limit.
    if (!FFixedProc || FFixedProc->CountFunctionsOfType(function->FunctionID) >= function->MaxPerProc)
        return false;
    if (function->MaxPerDevice == 0)
        return true;
    const int used = FDevice ? CountFunctionUses(FDevice, function->FunctionID) : -1;
    // With MaxPerDevice 4, 3 uses leave room for one more and 4 do not. The sign is tested before
    // the cast to unsigned.
    return used >= 0 && uint32_t(used) < function->MaxPerDevice;
}

bool TEditControllerFixedProcFct::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 1:
    case 50:
    case 52:
    case 53:
    case 54: return true;
    // Null while the owner has set no function, which CanInsertFunction answers with false.
    case 2: return CanInsertFunction(FInsertFunction);
    case 7: return GetSelectedCount() != 0;
    // Exactly one, since OnConfigure passes on a single selected index.
    case kActionConfigure: return GetSelectedCount() == 1;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

void TEditControllerFixedProcFct::RegisterActions()
{
    RegisterAction(2, QStringLiteral("ECA_INSERT"), QStringLiteral("Insert"),
                   [this](QObject* sender) { OnInsert(sender); }, QKeySequence(), QString());
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"),
                   [this](QObject* sender) { OnRemove(sender); }, QKeySequence(), QString());
    RegisterAction(kActionConfigure, QStringLiteral("ECA_CONFIGURE"), QStringLiteral("Configure..."),
                   [this](QObject* sender) { OnConfigure(sender); }, QKeySequence(), QString());
}

const TDSPFunction* TEditControllerFixedProcFct::RecordOf(IQuorEditObject* object)
{
    auto* function = dynamic_cast<IFixedProcFct*>(object);
    TQuorPropertyManager* properties = function ? function->AsKRO()->AsPropertyManager() : nullptr;
    if (!properties)
        return nullptr;
    // The 8-bit type alone does not pick the record: the cached mask of the device goes into the
    // lookup with it, so InitContext must have run.
    const uint32_t type = properties->GetPropUInt8(QStringLiteral("Type"));
    return Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(type, FDSPMask);
}

QString TEditControllerFixedProcFct::GetCellText(IQuorEditObject* object, int column)
{
    switch (column) {
    case 0: {
        auto* function = dynamic_cast<IFixedProcFct*>(object);
        TQuorPropertyManager* properties = function ? function->AsKRO()->AsPropertyManager() : nullptr;
        // The text comes from the property and not from the catalogue, so it does not depend on a
        // record, while the ticks of a type without a record read 0.
        return properties ? properties->GetPropertyText(QStringLiteral("Type"), nullptr, QString()) : QString();
    }
    case 1: {
        const TDSPFunction* record = RecordOf(object);
        return QString::number(record ? record->Resource.Get(Dspfunctions_ns::TDSPResource::Ticks) : 0);
    }
    default: return QString();
    }
}

int TEditControllerFixedProcFct::GetImageIndex(IQuorEditObject* object, int column)
{
    const TDSPFunction* record = column == 0 ? RecordOf(object) : nullptr;
    return record ? record->Icon : -1;
}

void TEditControllerFixedProcFct::OnObjectClick(int32_t row, int32_t)
{
    // Calling an empty std::function throws, so a click does nothing until the owner has set the
    // callback.
    if (!IsActionEnabled(kActionConfigure, nullptr) || row < 0 || !FOnConfigure)
        return;
    TListObject* entry = GetListEntry(uint32_t(row), nullptr);
    if (auto* function = dynamic_cast<IFixedProcFct*>(entry ? entry->GetEditObject() : nullptr))
        FOnConfigure(function);
}

void TEditControllerFixedProcFct::OnConfigure(QObject*)
{
    // Takes the path of a click on the selected row; a negative index is turned away there.
    OnObjectClick(GetSelectedIndex(), 0);
}

void TEditControllerFixedProcFct::SetSelectedType(uint32_t type)
{
    auto* function = dynamic_cast<IFixedProcFct*>(GetSelectedObject());
    TQuorPropertyManager* properties = function ? function->AsKRO()->AsPropertyManager() : nullptr;
    // The type is stored in 8 bits, so ids have to stay within 0 to 255; 256 would be stored as 0.
    if (properties)
        properties->SetPropUInt8(QStringLiteral("Type"), quint8(type));
}

void TEditControllerFixedProcFct::OnInsert(QObject*)
{
    // The row is read before action 1 runs, because the add changes the selection. -1 leaves the
    // new function where the add puts it.
    int32_t row = -1;
    if (IQuorEditObject* selected = GetSelectedObject(); dynamic_cast<IFixedProcFct*>(selected))
        row = IndexOfObject(selected);
    TECGUILockScope lock(this);
    // The new function, its type and its place are one step for the user.
    TUndoEditScope edit(GetUndoManager(), GetActionCaption(2, nullptr));
    // When the add fails, type and move are skipped, as they would hit the function selected
    // before.
    if (!ExecuteAction(1, nullptr))
        return;
    if (FInsertFunction)
        SetSelectedType(FInsertFunction->FunctionID);
    // With row 2 selected before, the new function ends up at row 2 and the former one at row 3.
    if (row >= 0)
        MoveSelection(row);
}

const TDSPFunction* TEditControllerFixedProcFct::CarriedFunction(TQuorEditCtrlDragObject* object)
{
    if (!object || object->Objects().Size() != 1)
        return nullptr;
    auto* item = dynamic_cast<TDSPFunctionDragItem*>(object->Objects()[0].GetEditObject());
    return item ? &item->GetFunction() : nullptr;
}

bool TEditControllerFixedProcFct::OnDragOver(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return true;
    const bool hasView = GetVisualizer() && GetVisualizer()->GetControl();
    // An object that already is a function is judged without the limits, which concern additions
    // only.
    if (object->Objects().Size() == 1 && dynamic_cast<IFixedProcFct*>(object->Objects()[0].GetEditObject())) {
        object->SetAccepted(hasView);
        return true;
    }
    object->SetAccepted(CanInsertFunction(CarriedFunction(object)));
    return true;
}

void TEditControllerFixedProcFct::OnDragDrop(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return;
    TECGUILockScope lock(this);
    QObject* control = GetVisualizer() ? GetVisualizer()->GetControl() : nullptr;
    // A drop from the view's own control reorders the rows. The number of functions stays the
    // same, so it returns before the limits are checked.
    if (control && object->GetControl() == control) {
        MoveSelectionTo(object->GetHitIndex(), object->StartPos().Index);
        return;
    }
    // Null for anything but a single palette item; the check below refuses null, so the record can
    // be read after it.
    const TDSPFunction* function = CarriedFunction(object);
    // Limits and allowed types are checked again: a drop may come without a drag over.
    if (!CanInsertFunction(function))
        return;
    const int32_t row = object->GetHitIndex();
    // Copied before the add, so that the record of the drag item is not needed afterwards.
    const uint32_t type = function->FunctionID;
    TUndoEditScope edit(GetUndoManager(), GetActionCaption(1, nullptr));
    if (!ExecuteAction(1, nullptr))
        return;
    // -1 means that no row was hit, and the new function stays where the add put it.
    if (row != -1)
        MoveSelection(row);
    // Works on the selection, so the new function must still be selected after the move.
    SetSelectedType(type);
}
