/*
 * Turns a variant entry back into the object that represents it and serves the entries of that
 * object's cached dump as children. The dump is looked up on each call, not held.
 */
#include "TValNodeObjectVariant.h"

#include "TObjectValidationDump.h"

#include "IKRObject.h"

#include "IBlockObject.h"
#include "ListObject.h"
#include "QuorEditObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

TValNodeObjectVariant::TValNodeObjectVariant(const TListObject& variant)
    : TValidationBaseNode(Kind), FDumpText(variant.Caption())
{
    // AddObjectVariant stored the object's class view, so it is fetched as that type and then cast
    // across.
    IQuorClass* object = variant.GetObject<IQuorClass>();
    FObject = object ? dynamic_cast<IKRObject*>(object) : nullptr;
    IBlockObject* block = FObject ? FObject->AsBO() : nullptr;
    // GetObject relies on this handle to tell whether the raw pointer may still be given out.
    FAlive = TBlockObjectHandle(block ? block->AsTBlockObject() : nullptr);
    if (IQuorEditObject* edit = FObject ? FObject->AsEditObject() : nullptr)
        SetName(edit->GetName());
}

int TValNodeObjectVariant::GetChildCount()
{
    TObjectValidationDump* dump = TObjectValidationDump::FindCached(FObject);
    return dump ? dump->Size() : 0;
}

TListObject* TValNodeObjectVariant::GetChild(int index)
{
    TObjectValidationDump* dump = TObjectValidationDump::FindCached(FObject);
    return dump ? EntryAt(*dump, index) : nullptr;
}
