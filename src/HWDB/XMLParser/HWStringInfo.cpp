/*
 * Holds one length-limited text and streams it as a single value, with no property set of its own.
 */
#include "HWStringInfo.h"

#include "BlockFilter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWStringInfo::THWStringInfo(IBlockObject* parent) : THWInfo(parent), m_text(this, 255, QString()) {}

THWStringInfo::~THWStringInfo() = default;

qint16 THWStringInfo::DoIOObject(TBlockFilter* filter)
{
    return filter->DoIOValue(u"String", &m_text);
}

} // namespace Hwinfo_ns
