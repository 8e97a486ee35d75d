#pragma once
// The process-wide set of live block objects, from InitQuorData to DeinitQuorData.
// Every object carries a serial number, so a pointer whose memory was reused by
// another object is not taken for the old one. Only TBlockObject enters the set.
#include "FlatHashMap.h"

#include <QString>
#include <QtGlobal>

namespace Bo_ns {

class IBlockObject;
class TBlockObject;

namespace internal {

// The set's table: every object of a project leaves it at the close and as many enter at the
// next open, so it keeps the slots it once needed rather than halving them away and doubling
// them back each time. The keys alone, the serials being in the objects.
using TInstanceSet = TFlatHashSet<const IBlockObject *, FlatHashMix, TFlatHashSlots::Kept>;

// The serial given last: every object built afterwards has a greater one.
quint64 LastSerial();
// Stores the next serial number in serial, the object's own member, and enters
// the object when the set exists, both under the set's lock: a look-up reads the
// serial from the object it finds. Without a set, reportMissingSet writes the
// "AllInstances" assertion with the call stack to the debugger output.
void EnterInstances(TBlockObject *object, quint64 &serial, bool reportMissingSet);
void LeaveInstances(IBlockObject *object);
// True when the set holds this pointer with this serial.
bool IsLiveInstance(const IBlockObject *object, quint64 serial);
// Whether the set holds object (what IBlockObject::IsBlockObject answers), and
// starts loading next and its place in the set into the cache, under one take
// of the set's lock: for a walk that checks and destroys one object after
// another. Reads nothing of next, which may be stale or null.
bool IsBlockObjectPrefetchingNext(const IBlockObject *object, const IBlockObject *next);

// What the children of the clearing parent share as they go, worked out by the
// first of them and kept by the clear itself, so that it holds for that clear
// alone: the registry key of the parent's unique-name path, with the count of
// registrations it was worked out at (a renamed tree registers again).
struct TClearingShared
{
    QString parentKey;
    quint64 registrations = 0;
    bool known = false;
    // Room for the children's own keys, joined one after another.
    QString joined;
};

// The object whose own children this thread is destroying (null when none),
// and what those children share.
struct TClearing
{
    const IBlockObject *parent = nullptr;
    TClearingShared *shared = nullptr;
};

// The object whose own children this thread is destroying, or null. It lives
// throughout, so those children need not look it up in the set to tell it
// they are gone.
const IBlockObject *ClearingParent();
// What the children of ClearingParent share, or null.
TClearingShared *ClearingShared();
// Sets this thread's clearing parent; answers the one set before, to be put back.
TClearing SetClearing(TClearing clearing);

bool InstancesExist();
void CreateInstances();
// Builds the report of the objects still alive; empty when none.
QString ReportInstances();
void DestroyInstances();

} // namespace internal
} // namespace Bo_ns
