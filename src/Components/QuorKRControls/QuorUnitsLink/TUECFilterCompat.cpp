/*
 * Works out which of the parts browser's candidates suit the current selection: with a unit
 * selected, parts the device can connect to it, otherwise parts that define a mount resource.
 * DoBeginTask copies the controller's state and empties the browser's list, TaskRunLoop works from
 * that copy, and DoEndTask hands the result to the browser. The loop thus leaves the controller
 * alone, but it still calls the device with the selected unit.
 */
#include "TUECFilterCompat.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "TQuorUnitEditController.h"

#include "HWInfoDefs.h"
#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

#include "TQuorFI.h"
#include "EditControllerTrace.h"

#include <algorithm>

namespace Krd_ns {

bool ItemStatusPasses(quint32 status, quint32 mask)
{
    // An undefined status passes under every mask. Otherwise the status modulo 32 picks the bit:
    // status 3 tests mask 0x8, and so does 35.
    return status == quint32(Hwinfo_ns::HWUndefined) || (mask & (1u << (status % 32))) != 0;
}

TUECAsyncTaskBase::TUECAsyncTaskBase(TQuorUnitEditController* owner, const QByteArray& name)
    : TQuorAsyncTaskBase(1, nullptr, name), FOwner(owner)
{
}

TUECAsyncTaskBase::~TUECAsyncTaskBase()
{
    // A run still on the executor must return before the owner's data goes.
    Detach();
}

TUECFilterCompat::TUECFilterCompat(TQuorUnitEditController* owner, const QByteArray& name)
    : TUECAsyncTaskBase(owner, name)
{
}

TUECFilterCompat::~TUECFilterCompat()
{
    // Once the base destructor detaches, this class's part of the object is already destroyed, so
    // a run has to end here.
    Detach();
}

bool TUECFilterCompat::CancelAndWait(uint64_t timeoutMs)
{
    Cancel();
    // A task without an executor has no run that could still go on.
    return !GetExecutor() || WaitFor(timeoutMs);
}

void TUECFilterCompat::DoBeginTask()
{
    FCandidates.clear();
    FResult.clear();
    if (!FOwner) {
        FFilterIOUnit = nullptr;
        FBaseDevice = nullptr;
        return;
    }
    FFilterIOUnit = FOwner->GetSelectedUnit();
    FStatusMask = FOwner->GetItemStatusFilter();
    FBaseDevice = FOwner->GetDevice();
    FDeviceNumber = DeviceNumberOf(FBaseDevice);
    if (TQuorPartsBrowseViewInterf* browser = FOwner->GetPartsBrowser()) {
        // FResult is still empty here, so the browser drops the previous selection's parts before
        // the run.
        browser->SetCompatibleParts(FResult);
        FCandidates = browser->GetPartCandidates();
    }
}

void TUECFilterCompat::TaskRunLoop()
{
    Quorinfo_ns::TFunctionProf prof(u"TUECFilterCompat::TaskRunLoop", EditControllerTrace::Engine());
    Quorinfo_ns::TQuorInfoFormatter& info = EditControllerTrace::Engine();
    IBaseDevice* device = FFilterIOUnit ? FBaseDevice : nullptr;
    const quint16 unitNumber = UnitNumberOf(FFilterIOUnit);
    if (IsCancelled()) {
        info.Print(0x404, u"UECFltrCmpt::Loop canceled before start.");
        return;
    }
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    int sinceCheck = 0;
    for (const TPartIDModeID& pm : FCandidates) {
        // Skips only duplicates already accepted; a rejected one is tested again.
        if (std::find(FResult.begin(), FResult.end(), pm) != FResult.end())
            continue;
        if (FFilterIOUnit) {
            const quint32 status = db ? quint32(db->GetPartDefine(pm.TypeID, pm.ModeID,
                                                                   QStringLiteral("RESOURCE.ITEMSTATUS")).Value)
                                      : quint32(Hwinfo_ns::HWUndefined);
            // Without a database the status counts as undefined and passes, leaving the decision
            // to the device.
            if (ItemStatusPasses(status, FStatusMask) && device) {
                const bool res = device->IsConnectableInterface(FFilterIOUnit, pm.TypeID, QString(), nullptr);
                prof.Step(u"res = bd->Connectable(FFilterIOUnit, pm.TypeID)");
                if (res)
                    FResult.push_back(pm);
            }
        } else {
            // Only the define's presence counts; neither its value nor the status mask matters.
            if (db && db->GetPartDefine(pm.TypeID, pm.ModeID, QStringLiteral("RESOURCE.MOUNT")).IsValid()) {
                FResult.push_back(pm);
                continue;
            }
        }
        // Polls for cancellation at every second candidate that gets this far; those that hit a
        // continue are not counted.
        if (++sinceCheck >= 2) {
            sinceCheck = 0;
            if (IsCancelled()) {
                info.Print(0x404, u"UECFltrCmpt::Loop canceled.");
                return;
            }
        }
    }
    info.Print(0x404, u"UECFltrCmpt::Loop device(%u) unit(%hu) part/mode-filter count(%u)", uint(FDeviceNumber),
               unitNumber, uint(FResult.size()));
}

void TUECFilterCompat::DoEndTask()
{
    if (FOwner)
        if (TQuorPartsBrowseViewInterf* browser = FOwner->GetPartsBrowser())
            browser->SetCompatibleParts(FResult);
}

} // namespace Krd_ns
