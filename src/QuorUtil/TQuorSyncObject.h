#pragma once

#include "IQuorSyncObject.h"

#include <mutex>

namespace Quorutil_ns {

// The re-entrant lock embedded in protected objects. Readers and writers share one mutex, so a
// thread may nest any kind of guard inside any other, while other threads wait for the outermost
// guard to end. Copying a protected object gives the copy a fresh, unlocked lock.
class TQuorSyncObject : public IQuorSyncObject
{
public:
    TQuorSyncObject() = default;
    TQuorSyncObject(const TQuorSyncObject &) {}
    TQuorSyncObject &operator=(const TQuorSyncObject &) { return *this; }
    ~TQuorSyncObject() override = default;

    void LockRead(const char *site) override;
    void UnlockRead() override;
    void LockWrite(const char *site) override;
    void UnlockWrite() override;

private:
    std::recursive_mutex m_cs;
};

} // namespace Quorutil_ns
