/*
 * Helpers shared by the coverage nodes: one reduces objects to distinct configurations, the other
 * gives bounds-checked access to entries.
 */
#include "TValidationBaseNode.h"

#include "TObjectValidationDump.h"

#include "IKRObject.h"

#include "ListObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

void TValidationBaseNode::AddObjectVariant(TObjectsList& variants, IKRObject* object)
{
    if (!object)
        return;
    const TObjectValidationDump& dump = TObjectValidationDump::CachedDump(object);
    // The same signed form serves for the search and the new entry, so the two always match.
    const auto checksum = qint32(dump.GetChecksum());
    if (variants.FindByValue(checksum))
        return;
    TListObject entry(checksum, dump.GetText());
    // The class view is stored because TValNodeObjectVariant reads the object back as that type.
    entry.SetObject(object->AsClass(), false);
    variants.Add(entry);
}

TListObject* TValidationBaseNode::EntryAt(TObjectsList& list, int index)
{
    return index >= 0 && index < list.Size() ? &list[index] : nullptr;
}
