/*
 * Decides what a drag may do to the rows of a condition list and carries out a reorder. AcceptDrop
 * weighs reordering, assigning a reference and creating a row on the placeholder, and stores one
 * verdict in the drag's parameters. MoveWithin performs the reorder with the same limits on the
 * default row and the hit index, and MayWrite checks a single write. The class keeps no state: the
 * list's element kind comes in as a function pointer and the rest is read from the controller and
 * the drag.
 */
#include "TKRSourceDrops.h"

#include "TEditControllerKRBOBase.h"
#include "TKRSourceCells.h"

#include "TQuorEditCtrlDragObject.h"

#include "AudioID.h"
#include "IKRObject.h"
#include "LogicID.h"
#include "PotID.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

IQuorEditObject* TKRSourceDrops::DropTarget(TQuorEditControllerBase* controller, TQuorEditCtrlDragObject* params)
{
    // No target and several targets are treated alike: both fall back to the selection.
    if (params->Targets().Size() == 1)
        return params->Targets()[0].GetEditObject();
    return controller->GetSelectedObject();
}

bool TKRSourceDrops::SelectionAvoidsDefault(TEditControllerKRBOBase* controller, TIsElement isElement)
{
    // The loop would let an empty selection through, so it is refused here.
    if (controller->GetSelectedCount() == 0)
        return false;
    for (const TListObject& entry : *controller->GetSelectedList()) {
        IKRObject* element = controller->AsKRObject(entry.GetEditObject());
        if (!isElement(element) || TKRSourceCells::IsDefault(element))
            return false;
    }
    return true;
}

intptr_t TKRSourceDrops::AimOf(IKRObject* element, uint32_t message, const QString& name)
{
    switch (message) {
    case TKRSourceCells::kMsgOpenLogicSource:
        return intptr_t(TKRSourceCells::LogicOf(element, name));
    case TKRSourceCells::kMsgOpenAudioSource:
        return intptr_t(TKRSourceCells::AudioOf(element, name));
    default: {
        // The pot window takes the pot by its interface.
        TPotID* pot = TKRSourceCells::PotOf(element, name);
        // The cast to the interface comes before the cast to an integer, since the two addresses
        // can differ and an integer has no type left to correct them by. A missing pot gives 0.
        return intptr_t(pot ? static_cast<IPotID*>(pot) : nullptr);
    }
    }
}

void TKRSourceDrops::RunCellAction(TQuorEditControllerBase* controller, TQuorEditControllerAction action,
                                   const QString& property)
{
    TQuorEditCtrlDragObject* params = controller->CreateActionParams(action, nullptr, true, false);
    if (!params)
        return;
    // Set before the check, so that IsActionEnabled and ExecuteAction see the same property in the
    // parameters.
    SetActionParam<QString>(params, DropProperty(), property);
    if (controller->IsActionEnabled(action, params))
        controller->ExecuteAction(action, params);
    params->Reset();
}

void TKRSourceDrops::AcceptDrop(TEditControllerKRBOBase* controller, TQuorEditCtrlDragObject* params,
                                TIsElement isElement, bool direct, const QString& name)
{
    IKRObject* dragged = params->Objects().Size() == 1
                             ? controller->AsKRObject(params->Objects()[0].GetEditObject())
                             : nullptr;
    // The predicate has to accept null: dragged is null when the drag carries no object or
    // several, and AsKRObject may find none.
    const bool carriesElement = isElement(dragged);
    TLogicID* logic = TKRSourceCells::CarriedLogic(params);
    TAudioID* audio = TKRSourceCells::CarriedAudio(params);
    TPotID* pot = TKRSourceCells::CarriedPot(params);

    IKRObject* target = controller->AsKRObject(DropTarget(controller, params));
    if (!isElement(target))
        target = nullptr;
    TLogicID* targetLogic = nullptr;
    TAudioID* targetAudio = nullptr;
    TPotID* targetPot = nullptr;
    // A direct assignment looks up one slot only, that of the first carried kind in the order
    // audio, logic, pot. With no reference carried it ends in the pot branch, where the result has
    // no effect because pot is null.
    if (target && direct) {
        if (audio)
            targetAudio = TKRSourceCells::AudioOf(target, name);
        else if (logic)
            targetLogic = TKRSourceCells::LogicOf(target, name);
        else
            targetPot = TKRSourceCells::PotOf(target, name);
    } else if (target && !name.isEmpty()) {
        targetLogic = TKRSourceCells::LogicOf(target, name);
        targetAudio = TKRSourceCells::AudioOf(target, name);
        targetPot = TKRSourceCells::PotOf(target, name);
    }
    // Index 0 is refused, so the first row keeps its place; index 1 is the highest position a row
    // can be dropped on.
    const bool reorder = params->GetSourceController() == controller && carriesElement &&
                         !TKRSourceCells::IsDefault(dragged) && params->GetHitIndex() > 0;
    // The default row never takes a logic source, whatever the reference itself allows.
    const bool assignLogic =
        logic && targetLogic && !TKRSourceCells::IsDefault(target) && targetLogic->IsAccepted(logic, false);
    // Unlike logic, audio and pot references are not barred from the default row; the target
    // reference alone decides.
    const bool assignAudio = audio && targetAudio && targetAudio->IsAccepted(*audio);
    const bool assignPot = pot && targetPot && targetPot->IsAccepted(*pot);
    // Reads the drag's targets directly and not through DropTarget, so a placeholder that is
    // merely selected does not count; the drag has to be over it.
    const bool create = params->Targets().Size() == 1 &&
                        controller->IsPlaceholder(params->Targets()[0].GetEditObject()) &&
                        controller->IsActionEnabled(1, nullptr);
    params->SetAccepted(reorder || assignLogic || assignAudio || assignPot || create);
}

bool TKRSourceDrops::MoveWithin(TEditControllerKRBOBase* controller, TQuorEditCtrlDragObject* params)
{
    if (params->GetSourceController() != controller)
        return false;
    IKRObject* dragged = params->Objects().Size() == 1
                             ? controller->AsKRObject(params->Objects()[0].GetEditObject())
                             : nullptr;
    // The move is by the distance from the dragged row to the drop row.
    if (dragged && !TKRSourceCells::IsDefault(dragged) && params->GetHitIndex() > 0)
        controller->MoveSelectionTo(params->GetHitIndex(),
                                    controller->IndexOfObject(params->Objects()[0].GetEditObject()));
    // True also when nothing moved, for example with the default row or index 0: the result tells
    // only that the drag came from this controller.
    return true;
}

bool TKRSourceDrops::MayWrite(TEditControllerKRBOBase* controller, TQuorEditCtrlDragObject* params,
                              IQuorEditObject* targetObject, const QString& property, IQuorClass* value,
                              bool carriesLogic, TIsElement isElement)
{
    IKRObject* target = controller->AsKRObject(targetObject);
    if (!isElement(target) || property.isEmpty() || !value)
        return false;
    // The value itself is not compared; the target must hold a property of the carried kind under
    // this name.
    if (!TKRSourceCells::PropertyOfCarriedKind(target, property, params))
        return false;
    // The whole selection is tested and not just the target, so one selected default row is enough
    // to stop a logic source.
    return !carriesLogic || SelectionAvoidsDefault(controller, isElement);
}

void TKRSourceDrops::RegisterLevels(TQuorEditControllerBase* controller, std::initializer_list<TLevelAction> levels)
{
    for (const TLevelAction& row : levels) {
        // Converted into values of their own before the lambda captures them, because the caller's
        // initializer list is gone by the time the action runs.
        const QString property = QString::fromUtf16(row.property);
        const char level = char(row.level);
        controller->RegisterAction(
            row.id, QString::fromUtf16(row.key), QString::fromUtf16(row.caption),
            [controller, property, level](QObject*) {
                controller->SetProperty<char>(level, property, nullptr, QString());
            },
            QKeySequence(), QString());
    }
}
