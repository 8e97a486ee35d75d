/*
 * Serves a single project object as a list of one entry: InitContext caches the context as that
 * object and OnFillObjectsList adds it.
 */
#include "TEditControllerPropMan.h"

#include "IKRObject.h"

#include "IBlockObject.h"
#include "ListObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerPropMan::TEditControllerPropMan(IQuorEC_Container* container)
    : TEditControllerKRBOBase(container, nullptr)
{
}

uint32_t TEditControllerPropMan::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

bool TEditControllerPropMan::InitContext(TQuorEditControllerBase*)
{
    IKRObject* object = dynamic_cast<IKRObject*>(GetContext());
    // A context that is no project object is cached as null, which leaves the list empty.
    const bool changed = object != FObject;
    FObject = object;
    return changed;
}

void TEditControllerPropMan::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!list || !GetContext() || !FObject)
        return;
    IQuorEditObject* object = FObject->AsEditObject();
    if (!object)
        return;
    list->Add(TListObject(object, qint32(FObject->AsBO()->GetID()), object->GetName()));
}

bool TEditControllerPropMan::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // Action 52 follows the multi-select switch alone, whatever the context; the switch is off
    // until SetMultiSelect turns it on.
    if (action == 52)
        return FMultiSelect;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}
