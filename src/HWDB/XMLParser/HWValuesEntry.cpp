/*
 * Streams an entry's properties inside one block and, for classes with containers, the containers
 * after it. DoIOWithChildren calls this class's own DoIOObject by qualified name, so an override
 * that calls it does not recurse.
 */
#include "HWValuesEntry.h"

#include "BlockFilter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWValuesEntry::THWValuesEntry(IBlockObject* parent, quint32 id) : THWInfo(parent, id) {}

THWValuesEntry::~THWValuesEntry() = default;

qint16 THWValuesEntry::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOProperties(this);
    EndIOBlock(values);
    return state;
}

qint16 THWValuesEntry::DoIOWithChildren(TBlockFilter* filter, std::initializer_list<TChild> children)
{
    qint16 state = THWValuesEntry::DoIOObject(filter);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    for (const TChild& child : children) {
        IBlockObject* container = child.container;
        const qint16 result = filter->DoIONamedBO(child.name, container, container->GetID());
        // A positive result ends the loop and the remaining children are not streamed; otherwise
        // the last child's result is returned.
        if (result > 0)
            return result;
        state = result;
    }
    return state;
}

} // namespace Hwinfo_ns
