/*
 * Serves the value texts registered under the node's key. They are looked up on every call, so
 * values registered later appear without rebuilding the node.
 */
#include "TValNodeObjectVariantItem.h"

#include "TObjectValidationDump.h"

#include "ListObject.h"

using namespace Bo_ns;

TValNodeObjectVariantItem::TValNodeObjectVariantItem(const QString& key, const QString& propertyName)
    : TValidationBaseNode(Kind), FKey(key)
{
    SetName(propertyName);
}

int TValNodeObjectVariantItem::GetChildCount()
{
    return TObjectValidationDump::GetRegisteredValues(FKey).Size();
}

TListObject* TValNodeObjectVariantItem::GetChild(int index)
{
    return EntryAt(TObjectValidationDump::GetRegisteredValues(FKey), index);
}
