#pragma once

namespace Quorutil_ns {

// The lock interface of every object more than one thread may touch. Callers take it through
// TBAutoLock only. `site` names the place of the call for implementations that trace lock sites;
// it may be null.
class IQuorSyncObject
{
public:
    virtual void LockRead(const char *site) = 0;
    virtual void UnlockRead() = 0;
    virtual void LockWrite(const char *site) = 0;
    virtual void UnlockWrite() = 0;
    virtual ~IQuorSyncObject() = default;
};

} // namespace Quorutil_ns
