#pragma once

#include "IQuorSyncObject.h"
#include "TQuorSyncObject.h"

namespace Quorutil_ns {

// Scoped guard: locks in the constructor, unlocks in the destructor, so every way out of a block,
// exceptions included, gives the lock back. Three words on the stack, no allocation. A null lock is
// allowed and does nothing. Must end on the thread that made it.
class TBAutoLock
{
public:
    static constexpr const char *kNoDebugSite = "no debug";

    TBAutoLock(IQuorSyncObject *lock, bool write) : TBAutoLock(lock, write, kNoDebugSite) {}
    TBAutoLock(IQuorSyncObject *lock, bool write, const char *site) : m_site(site), m_lock(lock), m_write(write)
    {
        Acquire();
    }
    // Guards taken in const members, where the lock is reached through a const object. Without a
    // site text they pass a null site instead of "no debug".
    TBAutoLock(const IQuorSyncObject *lock, bool write) : TBAutoLock(lock, write, nullptr) {}
    TBAutoLock(const IQuorSyncObject *lock, bool write, const char *site)
        : m_site(site), m_lock(const_cast<IQuorSyncObject *>(lock)), m_write(write)
    {
        Acquire();
    }
    // The lock embedded in a protected object is taken inline: its operations
    // are final and readers and writers share it, so the virtual calls add nothing
    // (an object read or written takes several such guards). The sites as above.
    TBAutoLock(TQuorSyncObject *lock, bool write) : TBAutoLock(lock, write, kNoDebugSite) {}
    TBAutoLock(TQuorSyncObject *lock, bool write, const char *site)
        : m_site(site), m_lock(lock), m_write(write), m_embedded(true)
    {
        if (lock)
            lock->m_cs.lock();
    }
    TBAutoLock(const TQuorSyncObject *lock, bool write) : TBAutoLock(lock, write, nullptr) {}
    TBAutoLock(const TQuorSyncObject *lock, bool write, const char *site)
        : TBAutoLock(const_cast<TQuorSyncObject *>(lock), write, site)
    {
    }

    ~TBAutoLock()
    {
        if (!m_lock)
            return;
        if (m_embedded)
            static_cast<TQuorSyncObject *>(m_lock)->m_cs.unlock();
        else if (m_write)
            m_lock->UnlockWrite();
        else
            m_lock->UnlockRead();
    }

    TBAutoLock(const TBAutoLock &) = delete;
    TBAutoLock &operator=(const TBAutoLock &) = delete;

    const char *Site() const { return m_site; }

private:
    void Acquire()
    {
        if (!m_lock)
            return;
        if (m_write)
            m_lock->LockWrite(m_site);
        else
            m_lock->LockRead(m_site);
    }

    const char *m_site;
    IQuorSyncObject *m_lock;
    bool m_write;
    bool m_embedded = false; // m_lock is a TQuorSyncObject, taken inline
};

} // namespace Quorutil_ns

// The site text of a guard: "file(function) line: n", as every call site writes it.
#define QUOR_LOCK_SITE_STR2(x) #x
#define QUOR_LOCK_SITE_STR(x) QUOR_LOCK_SITE_STR2(x)
#define QUOR_LOCK_SITE(function) __FILE__ "(" function ") line: " QUOR_LOCK_SITE_STR(__LINE__)
