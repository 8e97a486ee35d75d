/*
 * Runs the editing of one console: it picks the console's frame type, tracks the frame's mount
 * positions and wires mounted modules to controller ports. A new console, a finished edit or a new
 * status filter starts the group run. UpdateAvailableConsolesEnd takes in its groups, which become
 * the prefilter for later frame changes and restart the parts browser's run. A frame change goes
 * from FilterInterchangeTypes over SelectInterchangeType to SetConsoleType, which re-reads the
 * mount positions and starts the group run again. The filter runs work on copies taken from this
 * controller, so they are cancelled before the console, the device or a unit changes.
 */
#include "TQuorConsoleEditCtrlr.h"

#include "ConsoleControllerPorts.h"
#include "ConsoleTypeFilters.h"

#include "TQuorUnitDragCtrlObj.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IOUnit.h"

#include "IBlockObject.h"
#include "IUndoManager.h"

#include "HWInfoDefs.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWInterface.h"
#include "IHWPartInfo.h"
#include "IUnitPortManager.h"

#include "EditControllerTrace.h"

#include <algorithm>
#include <functional>

namespace Krd_ns {

namespace {

// How long an edit waits for a filter run to stop before it is refused.
constexpr uint64_t kEditWaitMs = 5000;

// The string is built on the first call and then shared, so callers get a reference that stays
// valid and pay for no conversion per query.
const QString& MountResource()
{
    static const QString name = QStringLiteral("RESOURCE.MOUNT");
    return name;
}

// Null for a null unit and for a unit that does not implement the port manager; the result goes
// straight into CanConnect.
Hwinfo_ns::IUnitPortManager* PortManagerOf(IIOUnit* unit)
{
    return dynamic_cast<Hwinfo_ns::IUnitPortManager*>(unit);
}

// The type tag is tested before the object is fetched, and the cast then narrows a general info
// object to an interface. An entry that is something else gives null, which the loops in this file
// skip.
Hwinfo_ns::IHWInterface* InterfaceOf(const Bo_ns::TListObject& entry)
{
    return entry.IsType(typeid(Hwinfo_ns::IHWInfo))
               ? dynamic_cast<Hwinfo_ns::IHWInterface*>(entry.GetObject<Hwinfo_ns::IHWInfo>())
               : nullptr;
}

// Closes the undo group with its caption on every path out.
class TUndoGroup
{
public:
    // Without a manager the group does nothing, so callers need no test of their own. The pointer
    // is kept, so that begin and end reach the same manager.
    TUndoGroup(Bo_ns::IUndoManager* manager, QString caption) : m_manager(manager), m_caption(std::move(caption))
    {
        if (m_manager)
            m_manager->BeginEditOperation();
    }
    ~TUndoGroup()
    {
        if (m_manager)
            m_manager->EndEditOperation(m_caption);
    }
    // A copy would call EndEditOperation a second time for a single begin.
    TUndoGroup(const TUndoGroup&) = delete;
    TUndoGroup& operator=(const TUndoGroup&) = delete;

private:
    Bo_ns::IUndoManager* m_manager;
    QString m_caption;
};

// Compares unit and port number only; the device number in the ident plays no part.
bool HoldsIdent(const std::deque<TUnitItemIdent>& idents, quint16 unit, quint16 port)
{
    return std::any_of(idents.begin(), idents.end(),
                       [&](const TUnitItemIdent& i) { return i.Unit == unit && i.Item == port; });
}

} // namespace

// A database without the constant leaves FDummyConsoleType at 0, which stands for "placeholder
// unknown". SetConsoleUnit therefore tests it for non-zero before it compares a console's type
// with it.
TQuorConsoleEditCtrlr::TQuorConsoleEditCtrlr(QObject* owner) : TQuorUnitEditController(owner)
{
    if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB()) {
        const Hwinfo_ns::TResourceValue dummy = db->GetConstByName(QStringLiteral("PartType.PT_CONSOLE_DUMMY"));
        FDummyConsoleType = dummy.IsUndefined() ? 0 : quint32(dummy.Value);
    }
}

TQuorConsoleEditCtrlr::~TQuorConsoleEditCtrlr()
{
    // The group run reads this controller's console: it must be over before the fields go.
    CancelTasks();
    FIntchgConsFilter.Detach();
    FCECCompatFilter.Detach();
}

// Tells whether both filter runs have stopped. DeleteUnit and SetUnitMode refuse their edit on
// false, since a worker may still be reading the units they would change.
bool TQuorConsoleEditCtrlr::CancelTasks(uint64_t timeoutMs)
{
    // The result is kept instead of returned at once, so that the group run is also cancelled when
    // this one does not stop in time.
    const bool compatStopped = FCECCompatFilter.CancelAndWait(timeoutMs);
    FIntchgConsFilter.Cancel();
    // Without an executor there is nothing to wait for, and the run counts as stopped.
    const bool groupsStopped = !FIntchgConsFilter.GetExecutor() || FIntchgConsFilter.WaitFor(timeoutMs);
    if (!compatStopped || !groupsStopped)
        EditControllerTrace::Print(0x102, u"CEC::CancelTasks - a filter run is still going on, edit refused");
    return compatStopped && groupsStopped;
}

// ---- the console ----

void TQuorConsoleEditCtrlr::SetConsoleUnit(IIOUnit* unit)
{
    if (unit == FConsoleUnit)
        return;
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    // SetDevice and ResetConsoleData come before FConsoleUnit changes, so the runs on the old
    // console are told to stop and its lists are emptied while the pointer still names it.
    SetDevice(object ? object->GetDevice() : nullptr);
    ResetConsoleData();
    FConsoleUnit = unit;
    const quint8 device = FDevice && unit ? DeviceNumberOf(FDevice) : 0;
    // Item 0 means that no console position is selected. Until SetSelectedIdent fills it in,
    // GetValidControllerPorts finds no ports.
    FConsoleIdent = TUnitItemIdent(device, unit ? UnitNumberOf(unit) : 0, 0);
    // The base version is called directly: the override would look for a console position, and
    // there is none for an empty selection.
    TQuorUnitEditController::SetSelectedIdent(TBUnitItemIdent());
    UpdateMountInterfaces(unit, FConsMntIFs);
    // Automatic switching is on exactly while the console is the placeholder frame.
    SetACTSEnabled(!unit || (FDummyConsoleType && unit->GetPartType() == FDummyConsoleType));
    // SetACTSEnabled starts the run only when its flag changes, so it is started here for a
    // console that leaves the flag as it was.
    UpdateAvailableConsoles(false);
    if (OnConsoleUnitChanged)
        OnConsoleUnitChanged(this);
}

// Clearing the group name matters as much as the flag: SetConsoleGroup ignores a name it already
// holds, so with the old name kept the next delivery would not rebuild FPrefilter for the new
// mode.
void TQuorConsoleEditCtrlr::SetACTSEnabled(bool enabled)
{
    if (enabled == FACTSEnabled)
        return;
    FACTSEnabled = enabled;
    FConsoleGroupName.clear();
    UpdateAvailableConsoles(false);
    if (OnACTSEnabledChanged)
        OnACTSEnabledChanged(this);
}

// The result tells whether the group changed, not whether the frame did. With noSwitch set, only
// the browser's filter text and FPrefilter follow the new name, and the console keeps its frame.
bool TQuorConsoleEditCtrlr::SetConsoleGroup(const QString& name, bool noSwitch)
{
    if (name == FConsoleGroupName)
        return false;
    FConsoleGroupName = name;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (FPartsBrowser && db) {
        // The part after the last dot names the root list: "CONSOLEGROUP.CG_NONE" has its dot at
        // index 12, so mid(13) gives "CG_NONE" and the list asked for is "HWTREE_ROOT_CG_NONE". A
        // name without a dot is used whole.
        const qsizetype dot = name.lastIndexOf(u'.');
        Bo_ns::TObjectsList roots(nullptr, QStringLiteral("COEC_STPRFTR_HWTRRT"));
        db->ListNamedIDs(QStringLiteral("HWTREE_ROOT_") + (dot < 0 ? name : name.mid(dot + 1)), &roots, nullptr);
        FPartsListDirty = true;
        // Without a root list the browser keeps the filter text it shows.
        if (roots.Size() > 0)
            FPartsBrowser->SetFilterText(roots[0].Caption());
    }
    FPrefilter.Clear();
    // With automatic switching off, or for CG_NONE, the candidates are the types listed under the
    // group's own name. Otherwise they are the types of the last group run, gathered in
    // FAutoPrefilter.
    if (!FACTSEnabled || name == QStringLiteral("CONSOLEGROUP.CG_NONE")) {
        if (db)
            db->ListNamedIDs(name, &FPrefilter, nullptr);
    } else {
        for (const Bo_ns::TListObject& entry : FAutoPrefilter)
            FPrefilter.Add(entry);
    }
    if (!noSwitch && SwitchConsoleGroupType())
        UpdateAvailableConsoles(false);
    return true;
}

// Looks for a frame within FPrefilter that suits what is mounted now. The result is true as soon
// as a type was found, even if the console then keeps the frame it has.
bool TQuorConsoleEditCtrlr::SwitchConsoleGroupType()
{
    if (!FConsoleUnit)
        return false;
    TConsoleCriterionList crit;
    // No new part is passed, so the criteria come from the present console alone.
    BuildCriterionList(FConsoleUnit, nullptr, crit, FConsMntIFs);
    const bool r = FilterInterchangeTypes(FConsoleUnit, crit, InterchangeTypes, FPrefilter, TConsoleCancelCheck(),
                                          false, FItemStatusFilter);
    EditControllerTrace::Print(
        0x2005, u"CEC::SwitchConsoleGroupType - FilterInterchangeTypes done count = %u, crit-size = %u, prefilter-size = %u",
        uint(InterchangeTypes.Size()), uint(crit.size()), uint(FPrefilter.Size()));
    if (r) {
        // When no criterion asks for a port, no mounted module ties the console to its frame, and
        // the first type of the list is taken even if the present frame is listed too.
        Bo_ns::TListObject next = SelectInterchangeType(CountCriteria(crit, TConsoleCriterion::cctHasPortType |
                                                                                TConsoleCriterion::cctHasPortIDType) == 0);
        if (next.GetValue() != 0)
            SetConsoleType(next, true);
    }
    return r;
}

// Looks for a frame that suits the mounted modules together with a new part, or the modules alone
// when part is null, as after a delete. Unlike SwitchConsoleGroupType it returns true only if the
// frame was really exchanged.
bool TQuorConsoleEditCtrlr::SwitchConsolePartType(Hwinfo_ns::IHWPartInfo* part)
{
    EditControllerTrace::NamedProfile prof(u"TQuorConsoleEditCtrlr::SwitchConsolePartType", QString());
    if (!FConsoleUnit)
        return false;
    TConsoleCriterionList crit;
    BuildCriterionList(FConsoleUnit, part, crit, FConsMntIFs);
    prof.Step(u"ret = BuildCriterionList(FConsoleUnit, NewPI, CritList, FConsMntIFs)");
    // From the placeholder every candidate is collected, so that the first real frame is chosen.
    const bool collectAll = !FACTSEnabled || (part && FConsoleUnit->GetPartType() == FDummyConsoleType);
    // The empty cancel check lets this filter run to its end: it works on the calling thread, and
    // the caller needs the answer before it goes on.
    bool r = FilterInterchangeTypes(FConsoleUnit, crit, InterchangeTypes, FPrefilter, TConsoleCancelCheck(),
                                    !collectAll, FItemStatusFilter);
    if (collectAll)
        EditControllerTrace::Print(0x2005,
                                   u"CEC::SwitchConsolePartType - FilterInterchangeTypes(auto OFF) done count = %u, "
                                   u"crit-size = %u, prefilter-size = %u",
                                   uint(InterchangeTypes.Size()), uint(crit.size()), uint(FPrefilter.Size()));
    else
        EditControllerTrace::Print(0x2005,
                                   u"CEC::SwitchConsolePartType - FilterInterchangeTypes(auto ON) done count = %u, "
                                   u"crit-size = %u, prefilter-size = %u",
                                   uint(InterchangeTypes.Size()), uint(crit.size()), uint(FAutoPrefilter.Size()));
    if (r) {
        Bo_ns::TListObject next = SelectInterchangeType(false);
        prof.Step(u"TListObject NewType = SelectInterchangeType(false)");
        // Only the placeholder fits: no switch took place, so none is reported.
        r = false;
        if (next.GetValue() != 0) {
            r = SetConsoleType(next, true);
            prof.Step(u"ret = SetConsoleType(NewType)");
        }
    }
    return r;
}

// Builds the present frame in the shape of the InterchangeTypes entries, with type as value, mode
// as data and the definition as object, so that the two can be compared field by field.
// FConsoleUnit must be set; SelectInterchangeType tests it first.
Bo_ns::TListObject TQuorConsoleEditCtrlr::PresentType() const
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(FConsoleUnit->GetPartType()) : nullptr;
    if (part)
        return Bo_ns::TListObject(part, qint32(FConsoleUnit->GetPartType()), QString(), FConsoleUnit->GetPartMode());
    return Bo_ns::TListObject(qint32(FConsoleUnit->GetPartType()), QString(), FConsoleUnit->GetPartMode());
}

// With preferFirst the first entry wins, whatever it is. Otherwise the present frame wins if it is
// listed, and after it the first entry that is not the placeholder. Say the placeholder is type 7
// and the entries are 7, 12 and 15: preferFirst gives 7, a present 15 in the listed mode stays 15,
// and a present 20 gives 12.
Bo_ns::TListObject TQuorConsoleEditCtrlr::SelectInterchangeType(bool preferFirst)
{
    if (FConsoleUnit && !preferFirst && FConsoleUnit->GetPartType() != FDummyConsoleType) {
        // The console keeps its frame whenever the frame is among the interchange types.
        const Bo_ns::TListObject present = PresentType();
        // Type, mode and definition must all agree: the same part type in another mode offers
        // other positions and is not the present frame.
        for (const Bo_ns::TListObject& entry : InterchangeTypes)
            if (entry.GetValue() == present.GetValue() && entry.GetData() == present.GetData() &&
                entry.GetObject<Hwinfo_ns::IHWPartInfo>() == present.GetObject<Hwinfo_ns::IHWPartInfo>())
                return present;
    }
    for (const Bo_ns::TListObject& entry : InterchangeTypes)
        if (preferFirst || quint32(entry.GetValue()) != FDummyConsoleType)
            return entry;
    // Both switch methods read a value of 0 as "no type found" and leave the frame alone.
    return Bo_ns::TListObject();
}

bool TQuorConsoleEditCtrlr::SetConsoleType(Bo_ns::TListObject& entry, bool updateViews)
{
    // Declared first and so destroyed last: the undo group stays open over the change, the
    // OnEditStop handler and the view update, and closes on the early returns as well.
    TUndoGroup undo(OnGetUndoManager ? static_cast<Bo_ns::IUndoManager*>(OnGetUndoManager()) : nullptr,
                    QStringLiteral("Change console type."));
    // FInSetConsoleType turns away a nested call, for example from a handler that reacts to the
    // change while it is still going on.
    if (!FConsoleUnit || FInSetConsoleType)
        return false;
    const quint32 type = quint32(entry.GetValue());
    if (FConsoleUnit->GetPartType() == type && FConsoleUnit->GetPartMode() == entry.GetData())
        return false;
    FInSetConsoleType = true;
    EditControllerTrace::Print(0x2005, u"CHanging console type of unit %s from %d to %d", FConsoleUnit->GetUnitName(),
                               int(FConsoleUnit->GetPartType()), int(type));
    // Stops the filter runs before the frame is exchanged. It also empties InterchangeTypes, so
    // entry must not refer into that list; the switch methods pass a local copy.
    ResetConsoleData();
    EditControllerTrace::NamedProfile prof(u"TQuorConsoleEditCtrlr::SetConsoleType", QString());
    bool result = false;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (db && db->GetPartInfo(type)) {
        // While this flag is set, UpdateAvailableConsoles returns at once and RefreshPartsBrowser
        // does not reach the base class, so notifications sent during the exchange start no filter
        // on a half-changed frame.
        FTypeChangeRunning = true;
        quint32 mode = entry.GetData();
        result = OnChangeConsoleType ? OnChangeConsoleType(this, FConsoleUnit, type, mode)
                                     : FConsoleUnit->SetPartType(type, &mode, nullptr, nullptr);
        // SetPartType gets the mode by address and may alter it. Writing it back lets the caller
        // see the mode in its entry.
        entry.SetData(mode);
        FTypeChangeRunning = false;
    }
    if (result) {
        // The mount positions must be read before the group run starts, because the run copies
        // FConsMntIFs in its first step.
        UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
        prof.Step(u"UpdateMountInterfaces(FConsoleUnit, &FConsMntIFs)");
        UpdateAvailableConsoles(false);
        prof.Step(u"UpdateAvailableConsoles(SYNCH_UPDTAVLBLCONS)");
        if (OnEditStop) {
            FLastEditType = TUnitEditType(16);
            FLastEditResult = uer_Success;
            OnEditStop(this);
            prof.Step(u"OnEditStop(this)");
        }
        if (updateViews)
            UpdateViews();
    }
    FInSetConsoleType = false;
    return result;
}

// Starts the group run and marks the parts list as outdated. During a type change it does nothing;
// SetConsoleType makes the call itself once the new frame is in place.
void TQuorConsoleEditCtrlr::UpdateAvailableConsoles(bool synchronous)
{
    if (FTypeChangeRunning)
        return;
    FPartsListDirty = true;
    // Without an executor a background start would never deliver: the run is made at once.
    FIntchgConsFilter.Start(synchronous || !FAsyncManager);
}

// Receives two deliveries per completed run: one at the start with an empty name and no groups,
// and one at the end with the result. The first must not touch the console group, hence the test
// for an empty name.
void TQuorConsoleEditCtrlr::UpdateAvailableConsolesEnd(const QString& groupName, const TConsoleGroups& groups)
{
    FGroups = groups;
    // The prefilter is the union of the groups except the one with ID 1. With three consoles in
    // group 1, two in group 4 and one in group 5, it holds three entries.
    FAutoPrefilter.Clear();
    for (const TConsoleGroup& group : FGroups)
        if (group.GroupID != 1)
            for (const Bo_ns::TListObject& entry : group.Consoles)
                FAutoPrefilter.Add(entry);
    EditControllerTrace::Print(0x2005,
                               u"CEC::UpdateAvailableConsolesEnd Auto-prefilter-count = %u, prefilter-consgrps-count = %u",
                               uint(FAutoPrefilter.Size()), uint(FGroups.size()));
    // Passing true keeps the frame: a delivery updates the group and its prefilter but never
    // exchanges the console's type by itself.
    if (!groupName.isEmpty())
        SetConsoleGroup(groupName, true);
    // At the end of a run (its start empties the groups while the filter is busy) the browser's
    // run starts again: one that began while the types were filtered listed nothing, and a
    // console of no group would otherwise keep that empty list; the groups also decide whether
    // the frame may still switch, which widens the offer.
    if (!groupName.isEmpty() || !FInterchangeFilterBusy)
        TQuorUnitEditController::RefreshPartsBrowser(true);
    if (OnAvailableConsolesChanged)
        OnAvailableConsolesChanged(this, FGroups);
}

// The runs are told to stop before the lists go. FPrefilter and FAutoPrefilter keep their entries
// here; the next delivery rebuilds FAutoPrefilter.
void TQuorConsoleEditCtrlr::ResetConsoleData()
{
    EditControllerTrace::Print(0x105, u"CEC::ResetConsoleData, ...");
    CancelTasks();
    FConsMntIFs.Clear();
    FGroups.clear();
    InterchangeTypes.Clear();
}

// SetDevice calls this while FDevice still holds the old device, so the runs are cancelled before
// the base class moves on to the new one.
void TQuorConsoleEditCtrlr::ResetDeviceData()
{
    EditControllerTrace::Print(0x105, u"CEC::ResetDeviceData, ...");
    ResetConsoleData();
    CancelTasks();
}

// ---- overrides ----

void TQuorConsoleEditCtrlr::SetPartsBrowser(TQuorPartsBrowseViewInterf* browser)
{
    TQuorUnitEditController::SetPartsBrowser(browser);
    if (FPartsBrowser) {
        // RefreshPartsBrowser returns at once unless the list is marked as outdated, so without
        // this a newly attached browser would not be filled.
        FPartsListDirty = true;
        RefreshPartsBrowser(true);
    }
}

// The runs are cancelled and detached before the base class shuts down, so that none of them
// reports back to a controller that is already taken apart.
void TQuorConsoleEditCtrlr::Shutdown()
{
    EditControllerTrace::Print(0x105, u"CEC::Shutdown ...");
    FConsoleUnit = nullptr;
    FConsoleIdent = TUnitItemIdent();
    FConsoleGroupName.clear();
    ResetDeviceData();
    FIntchgConsFilter.Detach();
    FCECCompatFilter.Detach();
    FInSetConsoleType = false;
    TQuorUnitEditController::Shutdown();
}

TUnitEditResult TQuorConsoleEditCtrlr::DeleteUnit(IIOUnit* unit)
{
    FLastEditType = uet_DeleteUnit;
    // The result starts as failed and turns to success only after the device has deleted the unit,
    // so each refused path reports a failure without code of its own.
    FLastEditResult = uer_Failed;
    // No filter run may read the unit while it goes: a run that does not stop refuses the delete.
    if (unit && IsDeviceUnit(unit) && CancelTasks(kEditWaitMs)) {
        // A unit that belongs to another one is not deleted alone: its owner goes, and the whole
        // module with it.
        IIOUnit* target = unit->GetOwnerUnit() ? unit->GetOwnerUnit() : unit;
        NotifyBeginDeleteUnit();
        struct TEnd
        {
            TQuorConsoleEditCtrlr& self;
            // Runs at the end of the enclosing block, so the end notice goes out on success and
            // failure alike, and before the group run and OnEditStop below.
            ~TEnd() { self.NotifyEndDeleteUnit(); }
        } end{*this};
        // The number is read now because target can't be asked once the unit is deleted.
        const quint16 number = UnitNumberOf(target);
        if (DeviceNumberOf(FDevice) != 0 && FData->FSelectedIdent->GetUnit() == UnitNumberOf(unit))
            ReleaseSelectionObject();
        if (number && FDevice->DeleteIOUnit(number)) {
            // The positions are read again before a frame is looked for. With automatic switching
            // on, the frame is then fitted to the modules that remain.
            UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
            if (FACTSEnabled)
                SwitchConsolePartType(nullptr);
            FLastEditResult = uer_Success;
        }
    }
    if (FLastEditResult == uer_Success)
        UpdateAvailableConsoles(false);
    // Called for a refused delete too; listeners tell the cases apart by FLastEditResult.
    if (OnEditStop)
        OnEditStop(this);
    return FLastEditResult;
}

bool TQuorConsoleEditCtrlr::SetUnitMode(IIOUnit* unit, quint32 mode, qint32)
{
    FLastEditResult = uer_Failed;
    FLastEditType = uet_ChangeUnitMode;
    if (!CancelTasks(kEditWaitMs))
        return false;
    // The part type is passed back unchanged, so that only the mode differs.
    const bool changed = unit && unit->SetPartType(unit->GetPartType(), &mode, nullptr, nullptr);
    // A console in another mode can offer other mount positions, so they are read again before the
    // group run copies them.
    if (unit && unit == FConsoleUnit)
        UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
    UpdateViews();
    if (unit && unit == FSelectedUnit && OnSelectedUnitModeChanged)
        OnSelectedUnitModeChanged(this);
    if (changed) {
        FLastEditResult = uer_Success;
        if (OnEditStop)
            OnEditStop(this);
    }
    UpdateAvailableConsoles(false);
    return changed;
}

// The edited console does not count as a top-level unit here; other units are judged by the base
// class.
bool TQuorConsoleEditCtrlr::IsTopLevelUnit(quint16 unitNumber)
{
    if (FConsoleUnit && unitNumber == UnitNumberOf(FConsoleUnit))
        return false;
    return TQuorUnitEditController::IsTopLevelUnit(unitNumber);
}

// The value carries a pointer to the dragged part's definition. A zero value leaves both flags as
// they came; a part is marked as handled even when the frame can't or need not change.
void TQuorConsoleEditCtrlr::HandlePartDragBegin(intptr_t value, bool& changed, bool& handled)
{
    auto* part = reinterpret_cast<Hwinfo_ns::IHWPartInfo*>(value);
    if (!part)
        return;
    EditControllerTrace::NamedProfile prof(u"TQuorConsoleEditCtrlr::HandlePartDragBegin", QString());
    handled = true;
    if (!FACTSEnabled || !FConsoleUnit || !FDevice)
        return;
    // The frame changes when the drag starts, so that the drop finds the new positions.
    if (SwitchConsolePartType(part)) {
        prof.Step(u"res = SwitchConsolePartType(PI)");
        UpdateAvailableConsoles(false);
        changed = true;
        if (OnEditStop) {
            FLastEditType = TUnitEditType(16);
            FLastEditResult = uer_Success;
            OnEditStop(this);
        }
    }
}

// A cancelled drag does not bring back the earlier frame: the one chosen when the drag began
// stays.
void TQuorConsoleEditCtrlr::HandlePartDragCancel(intptr_t, bool&, bool& handled)
{
    handled = true;
}

void TQuorConsoleEditCtrlr::HandlePartDragEnd(intptr_t, bool&, bool& handled)
{
    handled = true;
}

void TQuorConsoleEditCtrlr::SetDevice(IBaseDevice* device)
{
    if (device != FDevice)
        ResetDeviceData();
    TQuorUnitEditController::SetDevice(device);
}

void TQuorConsoleEditCtrlr::SetSelectedIdent(const TBUnitItemIdent& ident, intptr_t extra)
{
    // Keeps FConsoleIdent.Item at the console position that belongs to the selection. If module 12
    // sits at console port 3, selecting it gives 3, and so does selecting a sub-unit that module
    // 12 owns. A unit that is not mounted in the console gives 0.
    if (ident.GetIdent() != FData->FSelectedIdent->GetIdent() && ident.GetUnit() && FConsoleUnit && FDevice) {
        quint16 port = ident.GetPort();
        if (ident.GetUnit() != UnitNumberOf(FConsoleUnit)) {
            port = 0;
            IIOUnit* module = FDevice->GetUnit(ident.GetUnit());
            if (module && module->GetOwnerUnit())
                module = module->GetOwnerUnit();
            // The console position the module is mounted at.
            if (module && FConsoleUnit->GetConnectedUnit(FConsoleUnit->GetPortOf(module)) == module)
                port = quint16(FConsoleUnit->GetPortOf(module));
        }
        // Set before the base class takes the new selection, so that code it calls already finds
        // the matching console position.
        FConsoleIdent.Item = port;
    }
    TQuorUnitEditController::SetSelectedIdent(ident, extra);
}

// The dirty mark makes repeated calls cheap: the first one uses it up and later ones return until
// something marks the list again. The end of a group run goes to the base class directly and does
// not depend on the mark.
void TQuorConsoleEditCtrlr::RefreshPartsBrowser(bool asynchronous)
{
    if (!FPartsListDirty)
        return;
    FPartsListDirty = false;
    if (!FTypeChangeRunning)
        TQuorUnitEditController::RefreshPartsBrowser(asynchronous);
}

void TQuorConsoleEditCtrlr::HandleOnBeforeEditCB(TQuorEditCtrlDragObject* dragObject, bool&, bool& handled)
{
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(dragObject);
    if (!drag)
        return;
    switch (drag->FEditType) {
    case uet_AddPartAccept:
        // Free units cannot be added to the console editor.
        drag->FEditResult = uer_NotAccepted;
        handled = true;
        break;
    case uet_AddPart:
        handled = true;
        break;
    case uet_AddConnectPartAccept: {
        // Refusal is the default, so each break below leaves the drop refused; it is accepted only
        // where an interface of the part fits.
        drag->FEditResult = uer_NotAccepted;
        handled = true;
        const TUnitItemIdent& peer = drag->GetPeerIdent();
        // The drop must aim at a position of the console itself, and the placeholder frame takes
        // no part at all.
        if (!FConsoleUnit || FConsoleUnit->GetPartType() == FDummyConsoleType || !peer.Unit || !peer.Item ||
            peer.Unit != UnitNumberOf(FConsoleUnit) || !drag->FPartInfo)
            break;
        Hwinfo_ns::IHWInterface* position = FConsoleUnit->GetHWInterface(peer.Item);
        Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
        if (!position || !db)
            break;
        Bo_ns::TObjectsList mounts(nullptr, QStringLiteral("CEC_ACPA_IFS"));
        // The part is not mounted yet and has no mode of its own, so its default mode decides
        // which mount interfaces it offers.
        db->ListInterfaces(drag->FPartInfo, drag->FPartInfo->GetDefaultFctBlockBits(), MountResource(), &mounts,
                           nullptr);
        for (const Bo_ns::TListObject& entry : mounts)
            if (Hwinfo_ns::IHWInterface* own = InterfaceOf(entry);
                own && position->CanConnect(own, PortManagerOf(FConsoleUnit), nullptr)) {
                drag->FEditResult = uer_Accepted;
                // Leaves the loop only: one fitting interface is enough.
                break;
            }
        break;
    }
    case uet_DisconnectUnitAccept:
        drag->FEditResult = uer_NotAccepted;
        handled = true;
        break;
    default:
        break;
    }
}

void TQuorConsoleEditCtrlr::HandleOnAfterEditCB(TQuorEditCtrlDragObject* dragObject, bool& update, bool handled)
{
    TQuorUnitEditController::HandleOnAfterEditCB(dragObject, update, handled);
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(dragObject);
    // Refused or failed edits changed nothing that the group run depends on, so they start none.
    if (!drag || !handled || drag->FEditResult != uer_Success)
        return;
    switch (drag->FEditType) {
    // A module moved to another position may belong to another controller port. Its connection is
    // put right first, and the shared code below then starts the group run.
    case uet_ReConnectUnit:
        UpdateControllerConnection();
        [[fallthrough]];
    case uet_AddConnectPart:
    case uet_DeleteUnit:
        UpdateAvailableConsoles(false);
        break;
    default:
        break;
    }
}

// Adds one ident for each console position that can take the part. If the frame has positions 1, 2
// and 3 and the part fits 1 and 3, the idents name the console with items 1 and 3. Entries already
// in the list stay.
void TQuorConsoleEditCtrlr::ListPortCompatibleUnitIdents(quint32 partType, quint32 fctBlockBits,
                                                         std::vector<TUnitItemIdent>& idents, bool)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(partType) : nullptr;
    if (!part || !FConsoleUnit)
        return;
    Bo_ns::TObjectsList mounts(nullptr, QStringLiteral("COEC_GTCNCTBLUPSPT_IFNPT"));
    db->ListInterfaces(part, fctBlockBits, MountResource(), &mounts, nullptr);
    const quint16 console = UnitNumberOf(FConsoleUnit);
    // Occupied positions are listed too: the painter marks every place the part would fit.
    for (const Bo_ns::TListObject& position : FConsMntIFs) {
        Hwinfo_ns::IHWInterface* offered = InterfaceOf(position);
        if (!offered)
            continue;
        for (const Bo_ns::TListObject& entry : mounts)
            if (Hwinfo_ns::IHWInterface* own = InterfaceOf(entry);
                own && offered->CanConnect(own, PortManagerOf(FConsoleUnit), nullptr)) {
                idents.emplace_back(quint8(0), console, quint16(position.GetValue()));
                // A part with several fitting mount interfaces must not list the same position
                // twice.
                break;
            }
    }
}

void TQuorConsoleEditCtrlr::DoChangeAsyncManager()
{
    EditControllerTrace::Print(0x105, u"CEC::DoChangeAsyncManager ...");
    // Both runs get the new service before the base class reacts to the change, so that a run it
    // starts does not go to the old one.
    FIntchgConsFilter.SetService(FAsyncManager);
    FCECCompatFilter.SetService(FAsyncManager);
    TQuorUnitEditController::DoChangeAsyncManager();
}

void TQuorConsoleEditCtrlr::DoListCompatibleParts(const TPartIDModeIDList& candidates, TPartIDModeIDList& parts)
{
    EditControllerTrace::NamedProfile prof(u"TQuorConsoleEditCtrlr::DoListCompatibleParts", QString());
    parts.clear();
    // The fields set below are the ones the worker reads, so an earlier run has to end first.
    FCECCompatFilter.CancelAndWait();
    FCECCompatFilter.FCandidates = candidates;
    FCECCompatFilter.FMountIFs.Clear();
    for (const Bo_ns::TListObject& entry : FConsMntIFs)
        FCECCompatFilter.FMountIFs.Add(entry);
    FCECCompatFilter.FAutoSwitch = IsAutoSwitchPossible();
    // The run takes the parts browser's candidates; without a browser it lists none.
    FCECCompatFilter.Start(true);
    parts = FCECCompatFilter.FResult;
}

void TQuorConsoleEditCtrlr::OnItemStatusFilterChanged()
{
    // This call also marks the parts list as outdated; without it the refresh on the next line
    // would return at once.
    UpdateAvailableConsoles(false);
    RefreshPartsBrowser(false);
}

// ---- controller-module connections ----

bool TQuorConsoleEditCtrlr::FireEditStop(TUnitEditType type)
{
    // Type and result are set before the handler runs, since it reads them from the controller.
    // The result is true so that the connection methods can return this call directly.
    FLastEditType = type;
    FLastEditResult = uer_Success;
    if (OnEditStop)
        OnEditStop(this);
    return true;
}

quint32 TQuorConsoleEditCtrlr::GetNetSlotPort()
{
    // The leading :: is needed because the member of the same name hides the free function.
    // Callers take 0 as "no slot".
    return ::GetNetSlotPort(FSelectedUnit);
}

int TQuorConsoleEditCtrlr::GetValidControllerPorts(std::deque<TUnitItemIdent>& ports)
{
    if (!FConsoleUnit || !FDevice || !FSelectedUnit || FConsoleIdent.Item == 0)
        return 0;
    return ::GetValidControllerPorts(FConsoleUnit, FSelectedUnit, FConsoleIdent.Item, ports);
}

// The port is read and written: it goes in as a port of unitNumber and comes out as a port of the
// returned unit. If port 5 of a component maps to console port 40, the result is the console with
// port 40. If it maps elsewhere, the unit and port 5 stay, because the mapping works on its own
// variable.
IIOUnit* TQuorConsoleEditCtrlr::ControllerTarget(quint16 unitNumber, quint16& port)
{
    IIOUnit* unit = FDevice ? FDevice->GetUnit(unitNumber) : nullptr;
    // A component's port that the console maps to one of its own ports is reached at that port.
    quint32 mapped = port;
    auto* component = dynamic_cast<TIOUnit*>(unit);
    if (component && FConsoleUnit && unit != FConsoleUnit &&
        TIOUnit::GetMappedPort(component, mapped) == FConsoleUnit) {
        port = quint16(mapped);
        return FConsoleUnit;
    }
    return unit;
}

bool TQuorConsoleEditCtrlr::ConnectControllerPort(quint16 unitNumber, quint16 port)
{
    // Marked as failed first, so that every early return reports a failed edit of this type;
    // FireEditStop turns it into a success.
    FLastEditResult = uer_Failed;
    FLastEditType = TUnitEditType(23);
    if (!FSelectedUnit || !FDevice)
        return false;
    const quint32 slot = GetNetSlotPort();
    IIOUnit* target = ControllerTarget(unitNumber, port);
    if (!slot || !target || !FSelectedUnit->ConnectPart(slot, target, port, false))
        return false;
    return FireEditStop(TUnitEditType(23));
}

bool TQuorConsoleEditCtrlr::DisconnectControllerPort(quint16 slotPort)
{
    FLastEditResult = uer_Failed;
    FLastEditType = TUnitEditType(22);
    if (!FSelectedUnit || !FDevice || !slotPort)
        return false;
    quint32 peerPort = 0;
    IIOUnit* peer = nullptr;
    // The cable is released at the far end: the slot leads to the peer and its port, and the peer
    // is asked to disconnect.
    if (!FindConnectedPort(FSelectedUnit, slotPort, false, peerPort, peer) || !peer || !peer->DisconnectPort(peerPort))
        return false;
    return FireEditStop(TUnitEditType(22));
}

bool TQuorConsoleEditCtrlr::ReconnectControllerPort(quint16 slotPort, quint16 unitNumber, quint16 port)
{
    FLastEditResult = uer_Failed;
    FLastEditType = TUnitEditType(21);
    if (!FSelectedUnit || !FDevice || !slotPort)
        return false;
    quint32 oldPort = 0;
    IIOUnit* old = nullptr;
    // The old cable has to go before the slot can be connected again. The old unit and port are
    // remembered so that the link can be restored.
    if (!FindConnectedPort(FSelectedUnit, slotPort, false, oldPort, old) || !old || !old->DisconnectPort(oldPort)) {
        FLastEditType = TUnitEditType(21);
        return false;
    }
    IIOUnit* target = ControllerTarget(unitNumber, port);
    if (!target || !FSelectedUnit->ConnectPart(slotPort, target, port, false)) {
        // A refused reconnection keeps the module on the controller port it had.
        old->ConnectPart(oldPort, FSelectedUnit, slotPort, false);
        FLastEditType = TUnitEditType(21);
        FLastEditResult = uer_Failed;
        return false;
    }
    return FireEditStop(TUnitEditType(21));
}

// Brings the selected module's net slot in line with its console position. True means that the
// connection was already valid, or that the change that was called for succeeded.
bool TQuorConsoleEditCtrlr::UpdateControllerConnection()
{
    const quint32 slot = GetNetSlotPort();
    if (!FSelectedUnit || !slot || !FConsoleUnit)
        return false;
    quint32 designatedPort = 0;
    IIOUnit* designated = nullptr;
    // The designated port is the one attached to the selected console position. It exists only
    // while a position is selected and something is attached there.
    const bool hasDesignated = FConsoleIdent.Item &&
                               FindAttachedPort(FConsoleUnit, FConsoleIdent.Item, designatedPort, designated) &&
                               designated;
    quint32 peerPort = 0;
    IIOUnit* peer = nullptr;
    if (FindConnectedPort(FSelectedUnit, quint16(slot), false, peerPort, peer) && peer) {
        std::deque<TUnitItemIdent> ports;
        // Without a list of valid ports the present cable can't be judged, so it stays.
        if (GetValidControllerPorts(ports) == 0)
            return false;
        // A valid connection is kept even if it is not the designated one.
        if (HoldsIdent(ports, UnitNumberOf(peer), quint16(peerPort)))
            return true;
        if (!hasDesignated)
            return DisconnectControllerPort(quint16(slot));
        if (!HoldsIdent(ports, UnitNumberOf(designated), quint16(designatedPort)))
            return false;
        // Another module holds the designated port. The invalid cable is removed, but the occupant
        // is not pushed out, and false says that the module has no controller port now.
        if (designated->GetConnectedUnit(designatedPort)) {
            DisconnectControllerPort(quint16(slot));
            return false;
        }
        return ReconnectControllerPort(quint16(slot), UnitNumberOf(designated), quint16(designatedPort));
    }
    // A module without a cable is connected only if its designated port is free.
    if (hasDesignated && !designated->GetConnectedUnit(designatedPort))
        return ConnectControllerPort(UnitNumberOf(designated), quint16(designatedPort));
    return false;
}

// Goes through the modules mounted in the console and checks the ports that must have a
// controller. Ports without a cable go to the first list, modules wired past their position's
// controller port to the second. Either list may be null; the result counts the entries really
// added.
int TQuorConsoleEditCtrlr::GetInvalidCtrlrConnectedModules(Bo_ns::TObjectsList* unconnected, Bo_ns::TObjectsList* wrong)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    auto* console = dynamic_cast<TIOUnit*>(FConsoleUnit.Get());
    if (!console || !FDevice || !db)
        return 0;
    int count = 0;
    const auto append = [&count](Bo_ns::TObjectsList* list, IIOUnit* unit, quint32 port) {
        if (list && unit && unit->AsKRO()) {
            list->Add(Bo_ns::TListObject(unit->AsKRO(), qint32(UnitNumberOf(unit)), QString(), port));
            ++count;
        }
    };
    // The mount connections of a unit: its mount ports that hold a cable, with the far end
    // (unit << 16 | port) as data.
    const auto mountConnections = [this](IIOUnit* unit) {
        Bo_ns::TObjectsList pairs(nullptr, QStringLiteral("COEC_GTINVLDCTRLCNCTDMDS_MNTS"));
        FDevice->GetUnitPorts(unit, 1, QString(), MountResource(), &pairs);
        return pairs;
    };
    // The units mounted into the console, and into those in turn, depth first in port order.
    Bo_ns::TObjectsList mounted(nullptr, QStringLiteral("COEC_GTINVLDCTRLCNCTDMDS_UNTS"));
    // A std::function, because the lambda calls itself and needs a name with a known type for
    // that.
    const std::function<void(IIOUnit*)> collect = [&](IIOUnit* carrier) {
        for (const Bo_ns::TListObject& pair : mountConnections(carrier)) {
            // The data holds unit and port in one number: 0x00050002 is port 2 of unit 5.
            const TUnitItemIdent far(quint32(pair.GetData()));
            IIOUnit* unit = FDevice->GetUnit(far.Unit);
            // A mount cable is seen from both ends, so a module's own list leads back to its
            // carrier. Leaving out the console and units already listed ends the recursion.
            if (!unit || unit == FConsoleUnit || mounted.FindByValue(qint32(far.Unit)))
                continue;
            // The unit must be listed before its own mounts are followed, or the way back to it
            // would not be recognised.
            mounted.Add(Bo_ns::TListObject(unit->AsKRO(), qint32(far.Unit), QString(), far.Item));
            collect(unit);
        }
    };
    collect(FConsoleUnit);
    for (const Bo_ns::TListObject& listed : mounted) {
        auto* module = dynamic_cast<TIOUnit*>(FDevice->GetUnit(quint16(listed.GetValue())));
        Hwinfo_ns::IHWPartInfo* part = module ? module->GetPartInfo() : nullptr;
        if (!part)
            continue;
        Bo_ns::TObjectsList required(nullptr, QStringLiteral("COEC_GTINVLDCTRLCNCTDMDS_IFS"));
        db->ListInterfaces(part, module->GetModeBits(), QStringLiteral("RESOURCE.ASSIGN_MOD_REQUIRED"), &required,
                           nullptr);
        for (const Bo_ns::TListObject& entry : required) {
            const quint32 port = quint32(entry.GetValue());
            // The unit that really owns the port: the module itself unless its part maps the port
            // onto a sub-unit.
            quint32 mappedPort = port;
            TIOUnit* owner = TIOUnit::ResolveMappedPort(module, mappedPort);
            if (!module->GetConnectedUnit(port)) {
                if (!owner)
                    continue;
                quint32 at = 0;
                if (owner == module) {
                    // Shown at the module's mount port, when it is mounted into the console alone.
                    const Bo_ns::TObjectsList pairs = mountConnections(module);
                    if (pairs.Size() == 1 && TUnitItemIdent(quint32(pairs[0].GetData())).Unit == UnitNumberOf(console))
                        at = quint32(pairs[0].GetValue());
                } else {
                    at = owner->GetPortOf(module);
                }
                // Stays 0 for a module with several mount connections, or with one that leads to a
                // carrier other than the console; such a module is not listed.
                if (at)
                    append(unconnected, owner, at);
                continue;
            }
            if (!wrong)
                continue;
            // The controller port the module's position is wired to, through the console's mapping.
            const quint32 position = console->GetPortOf(module);
            const quint32 designated = position ? console->GetAutoConnectPort(position) : 0;
            if (!designated)
                continue;
            IIOUnit* served = console->GetConnectedUnit(designated);
            if (served)
                served = served->GetOwnerUnit();
            if (served == module)
                continue;
            IIOUnit* shown = owner ? owner : module;
            // The entry's port tells where the unit is attached: the module's port towards the
            // console, or a sub-unit's port towards its module.
            append(wrong, shown, shown == module ? module->GetPortOf(console) : shown->GetPortOf(module));
        }
    }
    return count;
}

} // namespace Krd_ns
