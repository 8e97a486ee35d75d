#include "TQuorEditControllerBlockObject.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IItemIDProviding.h"

using namespace Bo_ns;

void TQuorEditControllerBlockObject::OnFillObjectsList(TObjectsList *list, TListObject *, int16_t)
{
    auto *vector = dynamic_cast<IBaseObjectVector *>(FContext);
    if (IBOBaseVector *elements = vector ? vector->GetBOBaseVector() : nullptr)
        elements->FillList(list);
}

void TQuorEditControllerBlockObject::NotifyElementsChanged(TQuorEditControllerAction action,
                                                           const TQuorECIndexSet &indices)
{
    if (action != 1 && action != 7) {
        TQuorEditControllerBase::NotifyElementsChanged(action, indices);
        return;
    }
    if (FOnElementsChanged)
        FOnElementsChanged(nullptr, GetElementContainer(), GetActionType(action));
}

bool TQuorEditControllerBlockObject::DoAddElement(IQuorEditObject *&object, TQuorEditCtrlDragObject *, void *)
{
    object = nullptr;
    auto *vector = dynamic_cast<IBaseObjectVector *>(GetElementContainer());
    IBOBaseVector *elements = vector ? vector->GetBOBaseVector() : nullptr;
    if (!elements || !IsActionEnabled(1, nullptr))
        return false;
    IBlockObject *element = elements->InsertNew(0xFFFFFFFFu);
    if (!element)
        return false;
    if (!dynamic_cast<IItemIDProviding *>(element)) {
        element->ResetID();
        element->SetID(GetElementCount(), 0);
    }
    object = dynamic_cast<IQuorEditObject *>(element);
    return true;
}

bool TQuorEditControllerBlockObject::DoRemoveElement(TListObject *entry)
{
    auto *vector = dynamic_cast<IBaseObjectVector *>(GetElementContainer());
    IBOBaseVector *elements = vector ? vector->GetBOBaseVector() : nullptr;
    IBlockObject *element = GetBlockObject(entry);
    if (!elements || !element)
        return false;
    entry->ReleaseObject();
    elements->Delete(element);
    return true;
}
