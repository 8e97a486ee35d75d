#pragma once
// The process-wide set of live block objects, from InitQuorData to DeinitQuorData.
// Each entry carries the object's serial number, so a pointer whose memory was
// reused by another object is not taken for the old one.
#include <QtGlobal>

namespace Bo_ns {

class IBlockObject;

namespace internal {

// The serial given last: every object built afterwards has a greater one.
quint64 LastSerial();
// Gives the object the next serial number and enters it with it when the set
// exists; without a set, reportMissingSet writes the "AllInstances" assertion
// with the call stack to the debugger output. Answers the serial.
quint64 EnterInstances(IBlockObject *object, bool reportMissingSet);
void LeaveInstances(IBlockObject *object);
// True when the set holds this pointer with this serial.
bool IsLiveInstance(const IBlockObject *object, quint64 serial);

// The object whose own children this thread is destroying, or null. It lives
// throughout, so those children need not look it up in the set to tell it
// they are gone.
const IBlockObject *ClearingParent();
// Sets the object of ClearingParent; answers the one set before, to be put back.
const IBlockObject *SetClearingParent(const IBlockObject *parent);

bool InstancesExist();
void CreateInstances();
// Builds the report of the objects still alive; empty when none.
QString ReportInstances();
void DestroyInstances();

} // namespace internal
} // namespace Bo_ns
