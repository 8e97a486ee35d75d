/*
 * Streams the word and then the type byte through whichever filter is passed, returning the second
 * call's status.
 */
#include "BCModule.h"

#include "BlockFilter.h"

namespace Kestralib_ns {

qint16 TBCModule::DoIOObject(Bo_ns::TBlockFilter *filter)
{
    filter->DoIOUInt32(u"MacOrPN", MacOrPN);
    return filter->DoIOUInt8(u"Type", Type);
}

} // namespace Kestralib_ns
