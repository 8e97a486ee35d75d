#include "InstanceRegistry.h"

#include "BlockObject.h"
#include "QuorDataTrace.h"

#include "TQuorSyncObject.h"
#include "TBAutoLock.h"
#include "QuorDebug.h"

#include <atomic>
#include <map>
#include <memory>

namespace Bo_ns {

namespace {

using InstanceMap = std::map<const IBlockObject *, quint64>;

Quorutil_ns::TQuorSyncObject &instanceLock()
{
    static Quorutil_ns::TQuorSyncObject lock;
    return lock;
}

std::unique_ptr<InstanceMap> &allInstances()
{
    static std::unique_ptr<InstanceMap> set;
    return set;
}

std::atomic<quint64> serialCounter{0};

QString callStackText()
{
    QString text;
    QuorDebug_GetStackDump(text, 0, true);
    return text;
}

} // namespace

namespace internal {

quint64 NextSerial()
{
    return ++serialCounter;
}

quint64 LastSerial()
{
    return serialCounter.load();
}

void EnterInstances(IBlockObject *object, quint64 serial, bool reportMissingSet)
{
    bool entered = false;
    {
        Quorutil_ns::TBAutoLock guard(&instanceLock(), true, "QuorData/InstanceRegistry(EnterInstances)");
        if (auto &set = allInstances()) {
            (*set)[object] = serial;
            entered = true;
        }
    }
    // The stack is walked outside the lock: it is slow and other threads need the set meanwhile.
    if (reportMissingSet && !entered)
        DebugOutput(QStringLiteral("Quor BO-Assert - AllInstances:\n%1").arg(callStackText()));
}

void LeaveInstances(IBlockObject *object)
{
    Quorutil_ns::TBAutoLock guard(&instanceLock(), true, "QuorData/InstanceRegistry(LeaveInstances)");
    auto &set = allInstances();
    if (!set)
        return;
    if (!IBlockObject::IsBlockObject(object)) {
        Trace(bmError, QStringLiteral("BlockObject not valid!"));
        return;
    }
    if (set->erase(object) == 0)
        Trace(bmError, QStringLiteral("BlockObject not found in global registration!"));
}

bool IsLiveInstance(const IBlockObject *object, quint64 serial)
{
    if (!object)
        return false;
    Quorutil_ns::TBAutoLock guard(&instanceLock(), false, "QuorData/InstanceRegistry(IsLiveInstance)");
    const auto &set = allInstances();
    if (!set)
        return false;
    const auto it = set->find(object);
    return it != set->end() && it->second == serial;
}

bool InstancesExist()
{
    Quorutil_ns::TBAutoLock guard(&instanceLock(), false, "QuorData/InstanceRegistry(InstancesExist)");
    return allInstances() != nullptr;
}

void CreateInstances()
{
    Quorutil_ns::TBAutoLock guard(&instanceLock(), true, "QuorData/InstanceRegistry(CreateInstances)");
    if (!allInstances())
        allInstances() = std::make_unique<InstanceMap>();
}

QString ReportInstances()
{
    // Under the lock throughout: objects of other threads enter and leave meanwhile. The classes are
    // named through the objects themselves, so the report is meant for the end of the data core's
    // life, when no other thread is still building or tearing down one.
    Quorutil_ns::TBAutoLock guard(&instanceLock(), false, "QuorData/InstanceRegistry(ReportInstances)");
    const auto &set = allInstances();
    if (!set || set->empty())
        return QString();
    QString report = QStringLiteral("!!!!!!! DeinitQuorData -> Found registered TBlockObject instances, count(%1) !!!!\n")
                         .arg(set->size());
    for (const auto &[object, serial] : *set) {
        const auto *blockObject = dynamic_cast<const TBlockObject *>(object);
        report += QStringLiteral("\nObject at adress %1 not freed (Type: %2).")
                      .arg(QStringLiteral("%1").arg(quintptr(object), 2 * int(sizeof(void *)), 16, QChar(u'0')).toUpper(),
                           blockObject ? blockObject->GetClassName() : QString());
    }
    return report;
}

void DestroyInstances()
{
    Quorutil_ns::TBAutoLock guard(&instanceLock(), true, "QuorData/InstanceRegistry(DestroyInstances)");
    allInstances().reset();
}

} // namespace internal

bool IBlockObject::IsBlockObject(const IBlockObject *object, const char *)
{
    if (!object)
        return false;
    Quorutil_ns::TBAutoLock guard(&instanceLock(), false, "QuorData/InstanceRegistry(IsBlockObject)");
    const auto &set = allInstances();
    return set && set->count(object) > 0;
}

quint32 IBlockObject::GetInstancesCount()
{
    Quorutil_ns::TBAutoLock guard(&instanceLock(), false, "QuorData/InstanceRegistry(GetInstancesCount)");
    const auto &set = allInstances();
    return set ? quint32(set->size()) : 0;
}

} // namespace Bo_ns
