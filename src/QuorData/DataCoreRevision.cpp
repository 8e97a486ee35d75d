/*
 * Sets the process-wide revision atomically, for the header's inline readers.
 */
#include "DataCoreRevision.h"

namespace Bo_ns {

void SetDataCoreRevision(TDataCoreRevision revision)
{
    internal::g_dataCoreRevision.store(revision);
}

} // namespace Bo_ns
