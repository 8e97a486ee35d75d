/*
 * Turns a selected super output function into a list of its inputs and answers for that list's
 * rows and actions. GetContextFromController swaps the function handed over by the remote
 * controller for its inputs vector. InitContext then resolves that vector, its owning function and
 * the row limit into fields, and the action checks work from those fields. Row rules and action
 * registration shared with other lists are left to TKRListShape.
 */
#include "TEditControllerSOFInput.h"

#include "TKRListShape.h"

#include "IKRObject.h"
#include "KRObjectVec.h"
#include "SOFSource.h"
#include "SOFSources.h"
#include "SuperOutputFct.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerSOFInput::TEditControllerSOFInput(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52})
        FSupportedActions.set(action);
}

uint32_t TEditControllerSOFInput::GetControllerTypeID()
{
    return QueryControllerTypeID(kCtrlKindSOFInput);
}

// Yields null at each missing step: an object that is no super output function, or a function
// without an inputs vector.
IBlockObject* TEditControllerSOFInput::InputsOf(IBlockObject* object)
{
    auto* function = dynamic_cast<ISuperOutputFct*>(object);
    IKRObjectVec* inputs = function ? function->GetInputs() : nullptr;
    return inputs ? inputs->AsBaseObjectVector()->GetBlockObject() : nullptr;
}

bool TEditControllerSOFInput::InitContext(TQuorEditControllerBase*)
{
    auto* container = dynamic_cast<IBOBaseVector*>(GetContext());
    IBlockObject* vector = container ? container->GetBlockObject() : nullptr;
    auto* function = dynamic_cast<ISuperOutputFct*>(vector ? vector->GetParent() : nullptr);
    const uint32_t limit = TKRListShape::ReadLimit(function ? function->AsKRObject() : nullptr,
                                                   QStringLiteral("RESOURCE.MAX_SOF_INPUTS_COUNT"));
    // The comparison has to come before the fields are overwritten, otherwise a new context or
    // limit would never be reported as a change.
    const bool changed = container != FContainer || function != FFunction || limit != FLimit;
    FContainer = container;
    FFunction = function;
    FLimit = limit;
    return changed;
}

bool TEditControllerSOFInput::GetContextFromController(TQuorEditControllerBase* remote,
                                                       IBlockObject*& context)
{
    if (!TEditControllerKRBOBase::GetContextFromController(remote, context))
        return false;
    // Only a super output function has inputs to show.
    context = InputsOf(context);
    // Stays true even when InputsOf gave null, so a selection of another kind empties the context
    // instead of keeping the previous inputs.
    return true;
}

// Rewrites the caller's pointer: an input stays, a source becomes its parent input, and anything
// else becomes null with a false result.
bool TEditControllerSOFInput::IsOwnElement(IBlockObject*& object)
{
    IBlockObject* input = dynamic_cast<ISOFSources*>(object) ? object : nullptr;
    if (!input && object && dynamic_cast<ISOFSource*>(object)) {
        IBlockObject* parent = object->GetParent();
        input = dynamic_cast<ISOFSources*>(parent) ? parent : nullptr;
    }
    object = input;
    return input != nullptr;
}

void TEditControllerSOFInput::InitOptions()
{
    // The inputs' names follow their rows.
    FOptions.set(1);
}

bool TEditControllerSOFInput::IsActionEnabled(TQuorEditControllerAction action,
                                              TQuorEditCtrlDragObject* params)
{
    // These two go straight to the base class, before the shared list rules are asked.
    if (action == 53 || action == 54)
        return TEditControllerKRBOBase::IsActionEnabled(action, params);
    bool answered = false;
    const bool enabled = TKRListShape::ListActionEnabled(this, FContainer, FLimit, action, true, answered);
    // The result counts only if the helper set answered; for other actions the base class decides.
    return answered ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerSOFInput::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TSOFSources::ClassID);
}

QString TEditControllerSOFInput::GetCellText(IQuorEditObject* object, int column)
{
    auto* input = dynamic_cast<ISOFSources*>(object);
    if (column != 0 || !input)
        return QString();
    return input->AsKRObjectVec()->GetEditObject()->GetName();
}

void TEditControllerSOFInput::RegisterActions()
{
    TKRListShape::RegisterListRows(this, [this](QObject* sender) { OnAdd(sender); });
}
