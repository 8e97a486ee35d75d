/*
 * Edits the conditions of one control link as rows with a number, a trigger and two remote
 * columns. GetDropProperty maps a column to its property, and cell texts, drops and adds share
 * that map. A logic source can arrive with an add, by a drop on a row, or through a request to the
 * application that the select trigger action sends. For drops, OnDragOver stores the property name
 * in the parameters and OnDragDrop reads it back, so the hover has to come first.
 */
#include "TEditControllerControlLinkCondition.h"

#include "TKRListShape.h"
#include "TKRSourceCells.h"
#include "TKRSourceDrops.h"

#include "ControlLink.h"
#include "ControlLinkCondition.h"
#include "IKRObject.h"
#include "LogicID.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "QuorPropertyManager.h"

#include <memory>
#include <optional>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

bool IsCondition(IKRObject* element)
{
    return dynamic_cast<IControlLinkCondition*>(element) != nullptr;
}

// Gives null for an object that is no condition, an empty or unknown property name, or a property
// that holds no logic ID. Callers take null as nothing to assign to.
TLogicID* LogicProperty(IQuorEditObject* object, const QString& name)
{
    auto* condition = dynamic_cast<IControlLinkCondition*>(object);
    TQuorPropertyManager* properties = condition ? condition->AsKRO()->AsPropertyManager() : nullptr;
    if (!properties || name.isEmpty() || !properties->HasProperty(name, true))
        return nullptr;
    return dynamic_cast<TLogicID*>(properties->GetPropObject(name));
}

} // namespace

TEditControllerControlLinkCondition::TEditControllerControlLinkCondition(IQuorEC_Container* container,
                                                                         TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 53, 54, 100})
        FSupportedActions.set(action);
}

// Column 2, for example, gives "RemoteAddress". Column 0 holds the row number and has no property;
// for it and unknown columns the name stays untouched.
bool TEditControllerControlLinkCondition::GetDropProperty(int column, QString& name)
{
    switch (column) {
    case 1: name = QStringLiteral("Trigger"); return true;
    case 2: name = QStringLiteral("RemoteAddress"); return true;
    case 3: name = QStringLiteral("RemoteModuleID"); return true;
    default: return false;
    }
}

bool TEditControllerControlLinkCondition::IsActionEnabled(TQuorEditControllerAction action,
                                                          TQuorEditCtrlDragObject* params)
{
    if (action == 53)
        return GetSelectedCount() != 0;
    if (action == kActionSelectTrigger) {
        if (GetSelectedCount() == 0)
            return false;
        // One unsuitable row is enough to refuse: with two conditions and the placeholder
        // selected, the action is off.
        for (const TListObject& entry : *GetSelectedList())
            if (!entry.GetEditObject() || IsPlaceholder(entry.GetEditObject()))
                return false;
        return true;
    }
    bool answered = false;
    const bool enabled = TKRListShape::ListActionEnabled(this, FContainer, FLimit, action, false, answered);
    return answered ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerControlLinkCondition::GetCellText(IQuorEditObject* object, int column)
{
    // Indexes count from 0 and the shown numbers from 1. This comes before the placeholder test,
    // so that row gets a number as well.
    if (column == 0)
        return QString::number(IndexOfObject(object) + 1);
    // The placeholder is no condition and has no properties, so its own name stands in the trigger
    // column and its other cells stay empty.
    if (IsPlaceholder(object))
        return column == 1 && object ? object->GetName() : QString();
    auto* condition = dynamic_cast<IControlLinkCondition*>(object);
    TQuorPropertyManager* properties = condition ? condition->AsKRO()->AsPropertyManager() : nullptr;
    QString name;
    if (!properties || !GetDropProperty(column, name) || !properties->HasProperty(name, true))
        return QString();
    return properties->GetPropertyText(name, nullptr, QString());
}

bool TEditControllerControlLinkCondition::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TControlLinkCondition::ClassID);
}

void TEditControllerControlLinkCondition::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
}

void TEditControllerControlLinkCondition::OnAdd(QObject*)
{
    // A new condition is selected: its trigger is asked for at once.
    if (TKRListShape::AddBelowLimit(this, FContainer, FLimit, kLimitMessage))
        ExecuteAction(kActionSelectTrigger, nullptr);
}

void TEditControllerControlLinkCondition::InitOptions()
{
    FOptions.set(15);
}

bool TEditControllerControlLinkCondition::InitContext(TQuorEditControllerBase*)
{
    // The context must be the vector of conditions, and its parent the control link. The limit is
    // read from that link, so it has to be found first.
    auto* container = dynamic_cast<IBOBaseVector*>(FContext);
    auto* owner = dynamic_cast<IControlLink*>(container ? container->GetBlockObject()->GetParent() : nullptr);
    const uint32_t limit = TKRListShape::ReadLimit(owner ? owner->AsKRO() : nullptr,
                                                   QStringLiteral("RESOURCE.MAX_CONTROL_LINK_CONDITIONS"));
    // Compared before the fields are overwritten. A different limit alone also counts as a change.
    const bool changed = container != FContainer || owner != FOwner || limit != FLimit;
    FContainer = container;
    FOwner = owner;
    FLimit = limit;
    return changed;
}

bool TEditControllerControlLinkCondition::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                                                       void* source)
{
    // The base makes the condition first; only then is there an object whose property can take the
    // carried source.
    if (!TEditControllerKRBOBase::DoAddElement(object, params, source))
        return false;
    if (TLogicID* carried = TKRSourceCells::CarriedLogic(params)) {
        QString name;
        // An add with a source over column 3 fills "RemoteModuleID"; over column 0 the source is
        // not used. The add succeeds either way.
        if (GetDropProperty(params->GetHitColumn(), name))
            if (TLogicID* property = LogicProperty(object, name))
                property->Assign(static_cast<ILogicID*>(carried));
    }
    return true;
}

void TEditControllerControlLinkCondition::OnObjectClick(int32_t flatIndex, int32_t column)
{
    // The negative test must precede the cast below, where -1 would turn into 4294967295.
    if (column != 1 || flatIndex < 0)
        return;
    Bo_ns::IQuorEditObject* object = GetObject(nullptr, uint32_t(flatIndex));
    if (!object || IsPlaceholder(object))
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionSelectTrigger, nullptr, true, false);
    if (!params)
        return;
    SetActionParam<QString>(params, QStringLiteral("DropProperty"), QStringLiteral("Trigger"));
    // Both the test and the action work on the selection, not on the clicked row, so that row must
    // be selected by now.
    if (IsActionEnabled(kActionSelectTrigger, params))
        ExecuteAction(kActionSelectTrigger, params);
    // Comes last, because the action is still given these parameters.
    params->Reset();
}

bool TEditControllerControlLinkCondition::DoOnAction(TQuorEditControllerAction action,
                                                     TQuorEditCtrlDragObject* params, bool& handled, bool& updateView)
{
    if (action != kActionSelectTrigger)
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    // Without a selected condition that has a trigger, the method returns false and leaves handled
    // as it was.
    TLogicID* trigger = LogicProperty(GetSelectedObject(), QStringLiteral("Trigger"));
    if (!trigger)
        return false;
    // A request of its own is built, so the action works without parameters from the caller, as
    // when OnAdd starts it.
    TQuorEditCtrlDragObject* request = CreateActionParams(kActionSelectTrigger, nullptr, true, false);
    if (request)
        SetActionParam<QString>(request, QStringLiteral("DropProperty"), QStringLiteral("Trigger"));
    // Both pointers travel as plain integers, so the receiver must cast them back to the same
    // types. The request may be null, and it is reset only after the call has returned.
    SendToApp(kMsgSelectLogicSource, quintptr(request), intptr_t(trigger));
    if (request)
        request->Reset();
    handled = true;
    return true;
}

bool TEditControllerControlLinkCondition::OnDragOver(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return true;
    // Only a single dragged condition can be reordered; with several objects this stays null.
    auto* dragged = params->Objects().Size() == 1
                        ? dynamic_cast<IControlLinkCondition*>(params->Objects()[0].GetEditObject())
                        : nullptr;
    TLogicID* logicID = TKRSourceCells::CarriedLogic(params);
    IQuorEditObject* target = TKRSourceDrops::DropTarget(this, params);
    QString property;
    // Stored for OnDragDrop, which reads the name from the parameters instead of asking for the
    // column again.
    if (GetDropProperty(params->GetHitColumn(), property))
        SetActionParam<QString>(params, QStringLiteral("DropProperty"), property);
    TLogicID* targetProperty = nullptr;
    if (target && !IsPlaceholder(target)) {
        // With "AssignDirect" and a carried source, the stored property is the target, so any of
        // the three property columns can be hit. Otherwise only column 1 offers a target, its
        // trigger.
        if (GetActionParam<bool>(params, QStringLiteral("AssignDirect")) && logicID)
            targetProperty = LogicProperty(target, GetActionParamStr(params, QStringLiteral("DropProperty")));
        else if (params->GetHitColumn() == 1)
            targetProperty = LogicProperty(target, QStringLiteral("Trigger"));
    }
    // Reordering needs a row of this same list with a nonzero ID, and a hit index of 1 or more;
    // index 0 does not qualify.
    const bool reorder = params->GetSourceController() == this && dragged &&
                         dragged->AsKRO()->AsBO()->GetID() != 0 && params->GetHitIndex() > 0;
    // The property itself decides whether it takes the carried source.
    const bool assign = targetProperty && logicID && targetProperty->IsAccepted(logicID, false);
    // A drop on the placeholder alone means a new condition, so it is bound to the same rules as
    // the add action.
    const bool create = params->Targets().Size() == 1 && IsPlaceholder(params->Targets()[0].GetEditObject()) &&
                        IsActionEnabled(1, nullptr);
    params->SetAccepted(reorder || assign || create);
    // The verdict lies in SetAccepted; true is returned for a refused drag as well.
    return true;
}

IBlockObject* TEditControllerControlLinkCondition::GetActionUndoObject(TQuorEditControllerAction action)
{
    // A condition's properties record no undo of their own: a change is undone with the whole list.
    if (action == 58 && GetContext())
        return GetContext();
    return TEditControllerKRBOBase::GetActionUndoObject(action);
}

void TEditControllerControlLinkCondition::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return;
    // The lock holds the selection aside; the property is set once it is back.
    std::optional<TECGUILockScope> lock(std::in_place, this);
    // The source is copied before rows or selection change, so the later write does not depend on
    // the carried object.
    std::unique_ptr<TLogicID> copy;
    if (TLogicID* carried = TKRSourceCells::CarriedLogic(params))
        copy = std::make_unique<TLogicID>(*carried);
    // A move inside the list ends the drop here, with no property written.
    if (TKRSourceDrops::MoveWithin(this, params))
        return;
    IQuorEditObject* target = TKRSourceDrops::DropTarget(this, params);
    const QString property = GetActionParamStr(params, QStringLiteral("DropProperty"));
    // The target becomes the selection; no row moves.
    if (GetSelectedCount() == 1 && target && GetSelectedObject() != target) {
        ClearSelection(true);
        Select(target, true);
    }
    if (!TKRSourceDrops::MayWrite(this, params, target, property, copy.get(), false, IsCondition))
        return;
    // Released early, because SetProperty needs the selection back; on the early returns above the
    // scope ends by itself.
    lock.reset();
    // The copy stays owned by this method and is destroyed when it returns. Its description goes
    // along as the text of the change.
    SetProperty<IQuorClass*>(static_cast<IQuorClass*>(copy.get()), property, nullptr,
                             copy->GetDescription(false, false));
}
