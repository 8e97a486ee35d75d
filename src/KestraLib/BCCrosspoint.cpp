/*
 * Passes one crosspoint through the filter as two 32-bit values, output address first.
 */
#include "BCCrosspoint.h"

#include "BlockFilter.h"

namespace Kestralib_ns {

qint16 TBCCrosspoint::DoIOObject(Bo_ns::TBlockFilter *filter)
{
    filter->DoIOUInt32(u"OutputAddr", OutputAddr);
    return filter->DoIOUInt32(u"InputAddr", InputAddr);
}

} // namespace Kestralib_ns
