#include "HWValuesEntry.h"

#include "BlockFilter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWValuesEntry::THWValuesEntry(IBlockObject* parent) : THWInfo(parent) {}

THWValuesEntry::~THWValuesEntry() = default;

qint16 THWValuesEntry::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOProperties(this);
    EndIOBlock(values);
    return state;
}

} // namespace Hwinfo_ns
