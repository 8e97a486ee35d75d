#include "TQuorEditControllerBlockValue.h"

#include "BVBaseVector.h"
#include "BlockValue.h"
#include "IBlockObject.h"

using namespace Bo_ns;

IBVBaseVector *TQuorEditControllerBlockValue::GetValues()
{
    return dynamic_cast<IBVBaseVector *>(FContext);
}

IBlockObject *TQuorEditControllerBlockValue::GetElementContainer()
{
    return dynamic_cast<IBlockObject *>(GetValues());
}

void TQuorEditControllerBlockValue::OnFillObjectsList(TObjectsList *list, TListObject *, int16_t)
{
    if (IBVBaseVector *values = GetValues())
        values->FillList(list);
}

void TQuorEditControllerBlockValue::NotifyElementsChanged(TQuorEditControllerAction action, const TQuorECIndexSet &)
{
    if ((action == 1 || action == 7) && FOnElementsChanged)
        FOnElementsChanged(nullptr, GetElementContainer(), GetActionType(action));
}

bool TQuorEditControllerBlockValue::DoAddElement(IQuorEditObject *&object, TQuorEditCtrlDragObject *, void *)
{
    object = nullptr;
    IBVBaseVector *values = GetValues();
    if (!FContext || !values || !IsActionEnabled(1, nullptr))
        return false;
    IBlockValue *value = values->InsertNewValue(0xFFFFFFFFu);
    object = dynamic_cast<IQuorEditObject *>(value);
    return true;
}

bool TQuorEditControllerBlockValue::DoRemoveElement(TListObject *entry)
{
    IBVBaseVector *values = GetValues();
    if (!values || !entry)
        return false;
    auto *value = dynamic_cast<IBlockValue *>(entry->GetEditObject());
    entry->ReleaseObject();
    if (value)
        values->DeleteValue(value);
    return true;
}
