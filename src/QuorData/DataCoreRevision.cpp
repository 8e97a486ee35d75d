#include "DataCoreRevision.h"

#include <atomic>

namespace Bo_ns {

namespace {
std::atomic<TDataCoreRevision> g_revision{TDataCoreRevision::Shared};
}

TDataCoreRevision DataCoreRevision()
{
    return g_revision.load();
}

void SetDataCoreRevision(TDataCoreRevision revision)
{
    g_revision.store(revision);
}

} // namespace Bo_ns
