#pragma once

#include "IQuorSyncObject.h"
#include "TQuorRecursiveLock.h"

namespace Quorutil_ns {

// The re-entrant lock embedded in protected objects. Readers and writers share one lock, so a
// thread may nest any kind of guard inside any other, while other threads wait for the outermost
// guard to end. Copying a protected object gives the copy a fresh, unlocked lock.
class TQuorSyncObject : public IQuorSyncObject
{
public:
    TQuorSyncObject() = default;
    TQuorSyncObject(const TQuorSyncObject &) : IQuorSyncObject() {}
    TQuorSyncObject &operator=(const TQuorSyncObject &) { return *this; }
    ~TQuorSyncObject() override = default;

    // Final: a guard on a protected object takes the lock inline, without these calls.
    void LockRead(const char *site) final;
    void UnlockRead() final;
    void LockWrite(const char *site) final;
    void UnlockWrite() final;

private:
    friend class TBAutoLock;
    TQuorRecursiveLock m_cs;
};

} // namespace Quorutil_ns
