#include "TQuorSyncObject.h"

namespace Quorutil_ns {

void TQuorSyncObject::LockRead(const char *)
{
    m_cs.lock();
}

void TQuorSyncObject::UnlockRead()
{
    m_cs.unlock();
}

void TQuorSyncObject::LockWrite(const char *)
{
    m_cs.lock();
}

void TQuorSyncObject::UnlockWrite()
{
    m_cs.unlock();
}

} // namespace Quorutil_ns
