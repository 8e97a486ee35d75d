/*
 * Shows a script's triggers as table rows and changes one property of theirs, "LogicID". A click
 * on the source column runs kActionSelectSource, whose handler passes the trigger's present logic
 * reference to the application window. A drag goes another way: OnDragOver decides on acceptance,
 * and OnDragDrop writes a copy of the dragged reference through SetProperty. Both ways carry the
 * property's name in the "DropProperty" parameter, which OnDragDrop needs to assign anything.
 * FTriggers is a plain pointer to the context's list, renewed by InitContext.
 */
#include "TEditControllerScriptLUATrigger.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "LUAScriptTrigger.h"
#include "LogicID.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const QString kLogicID = QStringLiteral("LogicID");
const QString kDropProperty = QStringLiteral("DropProperty");

// Null for a null trigger, and also when the property is missing or not a TLogicID.
TLogicID* TriggerLogicID(IKRObject* trigger)
{
    return trigger ? dynamic_cast<TLogicID*>(trigger->AsPropertyManager()->GetPropObject(kLogicID)) : nullptr;
}

} // namespace

TEditControllerScriptLUATrigger::TEditControllerScriptLUATrigger(IQuorEC_Container* container,
                                                                 TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions.set(100);
    FSupportedActions.set(101);
    FUndoActions.set(101);
}

TEditControllerScriptLUATrigger::~TEditControllerScriptLUATrigger()
{
    // Whoever keeps this controller lets go of it before it is gone.
    struct
    {
        IQuorEditController* controller;
        quintptr reserved;
    } record{this, 0};
    // The record is a local, so its address must not be kept beyond this destructor.
    SendToApp(kMsgControllerGone, quintptr(&record), 2);
}

// A context of another type also leaves FTriggers null, but the message that clears the target
// goes out only when there is no context at all.
bool TEditControllerScriptLUATrigger::InitContext(TQuorEditControllerBase*)
{
    auto* triggers = FContext ? dynamic_cast<IBOBaseVector*>(FContext) : nullptr;
    const bool changed = triggers != FTriggers;
    FTriggers = triggers;
    // The logic-source selection may still aim at a trigger of the script that went.
    if (!FContext)
        SendToApp(kMsgLogicTarget, 0, 0);
    return changed;
}

bool TEditControllerScriptLUATrigger::IsActionEnabled(TQuorEditControllerAction action,
                                                      TQuorEditCtrlDragObject* params)
{
    // A selected row is enough here; whether it really is a script trigger is checked in
    // DoOnAction.
    if (action == 100 || action == 101)
        return GetSelectedCount() != 0;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerScriptLUATrigger::GetCellText(IQuorEditObject* object, int column)
{
    IKRObject* trigger = AsKRObject(object);
    switch (column) {
    case 0: {
        uint32_t flat = 0, index = 0;
        int16_t level = 0;
        // Only the index is shown, counted from one: index 0 gives "1". An object without a
        // position gives an empty cell.
        return object && GetObjectPosition(object, flat, index, level) ? QString::number(index + 1) : QString();
    }
    case 1: {
        QString text;
        // The comment wins over the function name: "Start" with function "f1" shows "Start", an
        // empty comment shows "f1", and with both empty the fixed text below appears.
        if (trigger) {
            text = trigger->AsPropertyManager()->GetPropertyText(QStringLiteral("comment"), nullptr, QString());
            if (text.isEmpty())
                text = trigger->AsPropertyManager()->GetPropertyText(QStringLiteral("function"), nullptr, QString());
        }
        return text.isEmpty() ? QStringLiteral("(unknown function)") : text;
    }
    case kColumnSource: {
        TLogicID* logic = TriggerLogicID(trigger);
        // Also covers a null trigger, for which TriggerLogicID returns null; the line below relies
        // on that when it uses the trigger.
        if (!logic)
            return QString();
        // The device is named only for a source of another device.
        return logic->GetDescription(logic->GetDevice() != trigger->GetDevice(), false);
    }
    default: return QString();
    }
}

void TEditControllerScriptLUATrigger::OnObjectClick(int32_t, int32_t column)
{
    if (column != kColumnSource)
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionSelectSource, nullptr, true, false);
    if (!params)
        return;
    SetActionParam<QString>(params, kDropProperty, kLogicID);
    if (IsActionEnabled(kActionSelectSource, params))
        ExecuteAction(kActionSelectSource, params);
    params->Reset();
}

// Handled stays false for other actions and for a selection that is no script trigger, so the
// caller can tell that nothing was done here.
bool TEditControllerScriptLUATrigger::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                                 bool& handled, bool&)
{
    handled = false;
    if (action != kActionSelectSource)
        return false;
    auto* trigger = dynamic_cast<ILUAScriptTrigger*>(AsKRObject(GetSelectedObject()));
    if (!trigger)
        return false;
    TLogicID* logic = TriggerLogicID(trigger->AsKRObject());
    if (params)
        SetActionParam<QString>(params, kDropProperty, kLogicID);
    // The pointer travels as an integer, so it is first converted to ILogicID, the type a receiver
    // can cast back to. A trigger without a TLogicID still opens the selection, with 0 as its
    // reference.
    SendToApp(kMsgChooseLogic, quintptr(params), intptr_t(static_cast<ILogicID*>(logic)));
    handled = true;
    return true;
}

ILogicID* TEditControllerScriptLUATrigger::DraggedLogicID(TQuorEditCtrlDragObject* object)
{
    if (!object || object->Objects().Size() != 1)
        return nullptr;
    IQuorEditObject* dragged = object->Objects()[0].GetEditObject();
    return dragged ? dynamic_cast<ILogicID*>(dragged) : nullptr;
}

// The selection steps in for a null drag as well as for one with no target or several.
IQuorEditObject* TEditControllerScriptLUATrigger::DropTarget(TQuorEditCtrlDragObject* object)
{
    if (object && object->Targets().Size() == 1)
        return object->Targets()[0].GetEditObject();
    return GetSelectedObject();
}

bool TEditControllerScriptLUATrigger::OnDragOver(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return true;
    ILogicID* dragged = DraggedLogicID(object);
    IKRObject* target = AsKRObject(DropTarget(object));
    if (object->GetHitColumn() == kColumnSource)
        SetActionParam<QString>(object, kDropProperty, kLogicID);
    // With "AssignDirect" the drag itself names the property and the column does not matter;
    // otherwise only the source column gives one. An empty name means the drag is not accepted
    // here.
    QString property;
    if (GetActionParam<bool>(object, QStringLiteral("AssignDirect")))
        property = GetActionParam<QString>(object, kDropProperty);
    else if (object->GetHitColumn() == kColumnSource)
        property = kLogicID;
    bool accept = false;
    if (dragged && target && !property.isEmpty()) {
        auto* reference = dynamic_cast<ILogicID*>(target->AsPropertyManager()->GetPropObject(property));
        accept = reference && reference->IsAccepted(dragged, false);
    }
    // An acceptance already given is kept; this check can add one but not withdraw it.
    object->SetAccepted(object->GetAccepted() || accept);
    return true;
}

void TEditControllerScriptLUATrigger::OnDragDrop(TQuorEditCtrlDragObject* object)
{
    ILogicID* dragged = DraggedLogicID(object);
    IQuorEditObject* target = DropTarget(object);
    std::unique_ptr<TLogicID> copy;
    if (dragged) {
        // A temporary value of the project it goes to: checked there, silent when it goes.
        IKRObject* trigger = AsKRObject(target);
        // The target trigger's project comes first; the dragged reference's own project serves
        // only when the target has none.
        IKRProject* project = trigger && trigger->GetProject() ? trigger->GetProject() : dragged->GetProject();
        copy = std::make_unique<TLogicID>(project, dragged->GetValue());
    }
    const QString property = object ? GetActionParam<QString>(object, kDropProperty) : QString();
    {
        TECGUILockScope lock(this);
        // With row 1 selected and a drop on row 3, the selection moves to row 3. Several selected
        // rows stay selected, whichever row was hit.
        if (GetSelectedCount() == 1 && target && GetSelectedObject() != target) {
            ClearSelection(false);
            Select(target, true);
        }
    }
    // After the lock: while it is held the new selection is only gathered, not yet the one acted on.
    if (copy && !property.isEmpty())
        SetProperty<IQuorClass*>(copy->AsQuorClass(), property, object ? object->GetControl() : nullptr, QString());
}
