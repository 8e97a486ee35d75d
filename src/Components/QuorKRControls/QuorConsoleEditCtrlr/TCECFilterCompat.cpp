#include "TCECFilterCompat.h"

#include "TQuorConsoleEditCtrlr.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"

#include "HWInfoDefs.h"
#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

#include "EditControllerTrace.h"

#include <algorithm>

namespace Krd_ns {

namespace {

// Part kinds that can be mounted into a console: modules with and without faders, and panels.
bool IsMountableKind(Hwinfo_ns::IHWPartInfo* part)
{
    const qint32 kind = part->GetClass();
    return kind == 1 || kind == 2 || kind == 10;
}

} // namespace

TCECFilterCompat::TCECFilterCompat(TQuorConsoleEditCtrlr* owner, const QByteArray& name)
    : TUECFilterCompat(owner, name), FConsoleOwner(owner)
{
}

TCECFilterCompat::~TCECFilterCompat()
{
    // The worker reads the copies below: it must be done before they go.
    Detach();
}

void TCECFilterCompat::DoBeginTask()
{
    FCandidates.clear();
    FResult.clear();
    FFilterIOUnit = nullptr;
    FBaseDevice = nullptr;
    FDeviceNumber = 0;
    // Nothing is listed while the console types are being filtered: the frame may change.
    if (!FConsoleOwner || FConsoleOwner->IsInterchangeFilterBusy())
        return;
    FFilterIOUnit = FConsoleOwner->GetConsoleUnit();
    FAutoSwitch = FConsoleOwner->IsAutoSwitchPossible();
    FItemStatusMask = FConsoleOwner->GetItemStatusFilter();
    FStatusMask = FItemStatusMask;
    FMountIFs.Clear();
    for (const Bo_ns::TListObject& entry : FConsoleOwner->GetConsoleMountInterfaces())
        FMountIFs.Add(entry);
    IKRObject* object = FFilterIOUnit ? FFilterIOUnit->AsKRO() : nullptr;
    FBaseDevice = object ? object->GetDevice() : nullptr;
    FDeviceNumber = DeviceNumberOf(FBaseDevice);
    // Unlike the unit editor's run, the browser keeps its list until the result is there.
    if (TQuorPartsBrowseViewInterf* browser = FConsoleOwner->GetPartsBrowser())
        FCandidates = browser->GetPartCandidates();
}

void TCECFilterCompat::TaskRunLoop()
{
    Quorinfo_ns::TQuorInfoFormatter& info = EditControllerTrace::Engine();
    Quorinfo_ns::TQuorFI scope(u"TCECFilterCompat::TaskRunLoop", info);
    Quorinfo_ns::TFunctionProf prof(u"TCECFilterCompat::TaskRunLoop", info);
    if (IsCancelled())
        info.Print(0x405, u"CECFltrCmpt::Loop canceled before start.");
    IBaseDevice* device = FFilterIOUnit ? FBaseDevice : nullptr;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!IsCancelled() && device && db) {
        for (const TPartIDModeID& pm : FCandidates) {
            if (IsCancelled())
                break;
            if (std::find(FResult.begin(), FResult.end(), pm) != FResult.end())
                continue;
            if (!pm.PartInfo || !IsMountableKind(pm.PartInfo))
                continue;
            const Hwinfo_ns::TResourceValue status =
                db->GetPartDefine(pm.TypeID, pm.ModeID, QStringLiteral("RESOURCE.ITEMSTATUS"));
            const quint32 s = status.IsUndefined() ? quint32(Hwinfo_ns::HWUndefined) : quint32(status.Value);
            if (!ItemStatusPasses(s, FItemStatusMask))
                continue;
            // With automatic switching the frame is exchanged for one that takes the part, so
            // any part of an allowed kind and status is offered. Without mount positions a
            // console takes nothing: the device would otherwise test all of its interfaces.
            if (FAutoSwitch ||
                (FMountIFs.Size() > 0 && device->IsConnectableInterface(FFilterIOUnit, pm.TypeID, QString(), &FMountIFs)))
                FResult.push_back(pm);
        }
    }
    if (IsCancelled())
        info.Print(0x2005, u"CECFltrCmpt::Loop canceled.");
    info.Print(0x2005, u"CECFltrCmpt::Loop device(%u) unit(%hu) part/mode-filter count(%u) PMs-count(%u)",
               uint(FDeviceNumber), UnitNumberOf(FFilterIOUnit), uint(FCandidates.size()), uint(FResult.size()));
}

} // namespace Krd_ns
