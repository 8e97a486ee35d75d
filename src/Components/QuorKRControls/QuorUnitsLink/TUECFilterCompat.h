#pragma once
// The compatible-parts filter of a unit edit controller: which of the parts browser's candidates
// can be connected to the selected unit. The candidates and the filter unit are taken on the
// starting thread; the loop works on those copies on the executor's thread.
#include "TPartIDModeID.h"
#include "TQuorAsyncTaskBase.h"

#include <atomic>

namespace Krd_ns {

class IBaseDevice;
class IIOUnit;
class TQuorUnitEditController;

// An asynchronous task that belongs to a unit edit controller.
class TUECAsyncTaskBase : public TQuorAsyncTaskBase
{
public:
    TUECAsyncTaskBase(TQuorUnitEditController* owner, const QByteArray& name);
    ~TUECAsyncTaskBase() override;

    TQuorUnitEditController* FOwner = nullptr;
};

class TUECFilterCompat : public TUECAsyncTaskBase
{
public:
    TUECFilterCompat(TQuorUnitEditController* owner, const QByteArray& name);
    ~TUECFilterCompat() override;

    // The steps of a run: begin on the starting thread, loop on the executor, end on the main thread.
    virtual void DoBeginTask();
    virtual void TaskRunLoop();
    virtual void DoEndTask();
    virtual void DoCancelTask() {}

    void Prepare() override { DoBeginTask(); }
    void Execute() override { TaskRunLoop(); }
    bool ProcessResult() override
    {
        DoEndTask();
        return true;
    }
    void OnCancel() override { DoCancelTask(); }

    // Stops a run and waits until its loop has returned, so that nothing it reads may go away
    // under it; false when it is still running after the time-out (0xFFFFFFFF: no limit).
    bool CancelAndWait(uint64_t timeoutMs = 5000);

    IIOUnit* FFilterIOUnit = nullptr;
    TPartIDModeIDList FCandidates;
    TPartIDModeIDList FResult;
    quint32 FStatusMask = 0;
    // The device the run filters on and its number, taken with the filter unit.
    IBaseDevice* FBaseDevice = nullptr;
    quint32 FDeviceNumber = 0;
};

// Whether a part's item state passes the status mask: an unset state always does, else the bit of
// the state modulo 32 decides (no shift of 32 or more).
bool ItemStatusPasses(quint32 status, quint32 mask);

} // namespace Krd_ns
