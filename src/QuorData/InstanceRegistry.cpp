#include "InstanceRegistry.h"

#include "BlockObject.h"
#include "QuorDataTrace.h"

#include "QuorDebug.h"
#include "TQuorRecursiveLock.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Bo_ns {

namespace {

// Hashed in one array: every object built or destroyed enters or leaves it, and
// neither an ordered tree (a cache miss per level) nor a node per entry (an
// allocation and a free per object) is needed for that. The keys alone, the
// serials being in the objects: a tree read enters and erases objects whose
// slots are long out of the cache, and half the slot size halves those misses.
// Every key is the IBlockObject of a TBlockObject.
using internal::TInstanceSet;

// A bare re-entrant lock rather than a protected-object lock: no virtual call and
// no site text on the per-object path, and free to take is one atomic operation.
// Re-entrant because a report names the objects through their own members while
// it holds the lock.
Quorutil_ns::TQuorRecursiveLock &instanceLock()
{
    static Quorutil_ns::TQuorRecursiveLock lock;
    return lock;
}

using Guard = std::lock_guard<Quorutil_ns::TQuorRecursiveLock>;

std::unique_ptr<TInstanceSet> &allInstances()
{
    static std::unique_ptr<TInstanceSet> set;
    return set;
}

std::atomic<quint64> serialCounter{0};

thread_local internal::TClearing t_clearing;

QString callStackText()
{
    QString text;
    QuorDebug_GetStackDump(text, 0, true);
    return text;
}

} // namespace

namespace internal {

quint64 LastSerial()
{
    return serialCounter.load();
}

void EnterInstances(TBlockObject *object, quint64 &serial, bool reportMissingSet)
{
    bool entered = false;
    {
        Guard guard(instanceLock());
        // Counted under the lock that enters the object, so the count needs no
        // atomic step of its own; atomic only for LastSerial's readers.
        const quint64 next = serialCounter.load(std::memory_order_relaxed) + 1;
        serialCounter.store(next, std::memory_order_relaxed);
        serial = next;
        if (auto &set = allInstances()) {
            if (object)
                set->insert(static_cast<const IBlockObject *>(object));
            entered = true;
        }
    }
    // The stack is walked outside the lock: it is slow and other threads need the set meanwhile.
    if (reportMissingSet && !entered)
        DebugOutput(QStringLiteral("Quor BO-Assert - AllInstances:\n%1").arg(callStackText()));
}

void LeaveInstances(IBlockObject *object)
{
    bool found = false;
    {
        Guard guard(instanceLock());
        auto &set = allInstances();
        if (!set)
            return;
        // One look-up: an object that is not in the set is not a valid block object.
        found = object && set->erase(object);
    }
    // Traced outside the lock, so that no trace sink runs while other threads wait for it.
    if (!found)
        Trace(bmError, QStringLiteral("BlockObject not valid!"));
}

bool IsLiveInstance(const IBlockObject *object, quint64 serial)
{
    if (!object)
        return false;
    Guard guard(instanceLock());
    const auto &set = allInstances();
    if (!set)
        return false;
    // Found, the object is alive until the lock is let go, and its serial was
    // stored under the lock that entered it.
    return set->contains(object) && static_cast<const TBlockObject *>(object)->GetSerial() == serial;
}

bool IsBlockObjectPrefetchingNext(const IBlockObject *object, const IBlockObject *next)
{
    // A prefetch never faults, so a stale address does no harm.
    if (next)
        __builtin_prefetch(next);
    Guard guard(instanceLock());
    const auto &set = allInstances();
    if (!set)
        return false;
    if (next)
        set->prefetch(next);
    return object && set->contains(object);
}

const IBlockObject *ClearingParent()
{
    return t_clearing.parent;
}

TClearingShared *ClearingShared()
{
    return t_clearing.shared;
}

TClearing SetClearing(TClearing clearing)
{
    return std::exchange(t_clearing, clearing);
}

bool InstancesExist()
{
    Guard guard(instanceLock());
    return allInstances() != nullptr;
}

void CreateInstances()
{
    Guard guard(instanceLock());
    if (!allInstances())
        allInstances() = std::make_unique<TInstanceSet>();
}

QString ReportInstances()
{
    // Under the lock throughout: objects of other threads enter and leave meanwhile. The classes are
    // named through the objects themselves, so the report is meant for the end of the data core's
    // life, when no other thread is still building or tearing down one.
    Guard guard(instanceLock());
    const auto &set = allInstances();
    if (!set || set->empty())
        return QString();
    QString report = QStringLiteral("!!!!!!! DeinitQuorData -> Found registered TBlockObject instances, count(%1) !!!!\n")
                         .arg(set->size());
    // In address order, as a report of the same objects always read.
    std::vector<const IBlockObject *> objects;
    objects.reserve(set->size());
    set->forEach([&](const IBlockObject *object) { objects.push_back(object); });
    std::sort(objects.begin(), objects.end());
    for (const IBlockObject *object : objects) {
        const auto *blockObject = dynamic_cast<const TBlockObject *>(object);
        report += QStringLiteral("\nObject at adress %1 not freed (Type: %2).")
                      .arg(QStringLiteral("%1").arg(quintptr(object), 2 * int(sizeof(void *)), 16, QChar(u'0')).toUpper(),
                           blockObject ? blockObject->GetClassName() : QString());
    }
    return report;
}

void DestroyInstances()
{
    Guard guard(instanceLock());
    allInstances().reset();
}

} // namespace internal

bool IBlockObject::IsBlockObject(const IBlockObject *object, const char *)
{
    return object && internal::IsBlockObjectPrefetchingNext(object, nullptr);
}

quint32 IBlockObject::GetInstancesCount()
{
    Guard guard(instanceLock());
    const auto &set = allInstances();
    return set ? quint32(set->size()) : 0;
}

} // namespace Bo_ns
