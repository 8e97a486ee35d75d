/*
 * Runs the edits on the IO units of one device and keeps the views and the parts browser in step
 * with them. Edits arrive as direct calls, several of which work on the selected unit and port, or
 * as a drag object through OnEditCB, where ProcessUnitEdit reads the request from the object and
 * writes the answer back into it. The selection is a stored ident plus a unit pointer looked up
 * from it, and changing it starts the compatibility filter again. That filter reads the device and
 * the selected unit, so it is cancelled before either goes away.
 */
#include "TQuorUnitEditController.h"

#include "TQuorUnitDragCtrlObj.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKRChannel.h"
#include "AudioID.h"
#include "BaseDevice.h"
#include "BVarString2.h"
#include "IOUnit.h"

#include "IBlockObject.h"
#include "ListObject.h"

#include "IHWPartInfo.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "StringParser.h"
#include "IQuorPropertyManager.h"
#include "QuorClass.h"

#include "EditControllerTrace.h"
#include "QuorResourceImage.h"
#include "WideFormat.h"

#include <QAction>

#include <algorithm>

namespace Krd_ns {

namespace {

Quorinfo_ns::TQuorInfoFormatter& Info()
{
    return EditControllerTrace::Engine();
}

// 0 stands for no part, so a caller may ask for the type before it has checked the part.
quint32 PartTypeOf(Hwinfo_ns::IHWPartInfo* part)
{
    return part ? quint32(part->GetTypeID()) : 0;
}

// The unit connected at the port and the peer's port there.
IIOUnit* ConnectionAt(IIOUnit* unit, quint32 port, quint32& peerPort)
{
    // Cleared first, so the caller reads port 0 when the unit is no TIOUnit or the port asked for
    // is 0.
    peerPort = 0;
    auto* io = dynamic_cast<TIOUnit*>(unit);
    return io && port ? io->GetConnectedUnitAndPort(port, peerPort) : nullptr;
}

// Runs the bracket's end when the scope is left, also by an exception, so that no view stays
// locked for a deletion.
class TDeleteBracket
{
public:
    explicit TDeleteBracket(TQuorUnitEditController& controller) : m_controller(controller)
    {
        // The destructor does not run for an object whose constructor threw, so the end call has
        // to be made here as well.
        try {
            m_controller.NotifyBeginDeleteUnit();
        } catch (...) {
            // The views that began must end, even when a later one failed to begin.
            m_controller.NotifyEndDeleteUnit();
            throw;
        }
    }
    ~TDeleteBracket() { m_controller.NotifyEndDeleteUnit(); }
    // A copy would send the end call a second time.
    TDeleteBracket(const TDeleteBracket&) = delete;
    TDeleteBracket& operator=(const TDeleteBracket&) = delete;

private:
    TQuorUnitEditController& m_controller;
};

// Numbers 0xFF00 to 0xFFFF. Units with such a number are passed over wherever a host for a new
// part is searched.
bool IsReservedNumber(quint16 number)
{
    return number >= 0xFF00;
}

} // namespace

// 0 means there is no number: the unit is null or has no block object behind it. Callers use this
// 0 as "no unit", for example when they build idents or decide whether a deletion can be tried.
quint16 UnitNumberOf(IIOUnit* unit)
{
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    return object && object->AsBO() ? quint16(object->AsBO()->GetID()) : 0;
}

// A mode with n channels reaches link counts up to 2n - 1. With 2 channels the limit is 3, so a
// link count of 3 fits and 4 is too narrow; with 3 channels the limit is 5. A mode without
// channels is too narrow for every link. The product is taken in 64 bits, so a large channel count
// cannot overflow.
bool ModeTooNarrowForLink(qint32 channelCount, qint32 linkCount)
{
    return channelCount < 1 || 2 * qint64(channelCount) - 1 < linkCount;
}

// The ID is cut to eight bits, the width the idents are given for a device. 0 stands for no
// device.
quint8 DeviceNumberOf(IBaseDevice* device)
{
    IKRObject* object = device ? device->AsKRO() : nullptr;
    return object && object->AsBO() ? quint8(object->AsBO()->GetID()) : 0;
}

TQuorUnitEditController::TQuorUnitEditController(QObject* owner, const QString& name)
    : QObject(owner), FData(std::make_unique<TQuorUnitEditControllerData>()),
      FCompatFilter(this, QByteArrayLiteral("AT_UEC_FCP"))
{
    // Set before the action is made, because the action's object name is built from it: a
    // controller named "Main" gets "actQuorMain_UnitNew".
    setObjectName(name);
    FImages = Quor_ctrls::QuorResourceImageList(QStringLiteral("BMP_UECACTS"), 20);
    // The controller is the action's QObject parent and deletes it.
    FNewUnitAction = new QAction(QStringLiteral("New unit"), this);
    FNewUnitAction->setProperty("category", QStringLiteral("Quor_UEC"));
    FNewUnitAction->setObjectName(QStringLiteral("actQuor%1_UnitNew").arg(objectName()));
}

TQuorUnitEditController::~TQuorUnitEditController()
{
    // The filter's loop reads the selected unit and the device: it must be over first.
    FCompatFilter.CancelAndWait();
    FCompatFilter.Detach();
}

// ---- virtual operations ----

void TQuorUnitEditController::SetPartsBrowser(TQuorPartsBrowseViewInterf* browser)
{
    // The old browser is detached before the new one is stored, so that it does not go on calling
    // this controller. Setting the same browser again just hands it the callback once more.
    if (FPartsBrowser && FPartsBrowser != browser)
        FPartsBrowser->SetCallback(nullptr);
    FPartsBrowser = browser;
    if (FPartsBrowser)
        FPartsBrowser->SetCallback(this);
}

void TQuorUnitEditController::Shutdown()
{
    // The run ends before the device and the selected unit are dropped below, since its loop reads
    // both.
    FCompatFilter.CancelAndWait();
    FCompatFilter.Detach();
    // The views are moved into a local list and the member is emptied before any view is told. A
    // view that unregisters itself while it handles the shutdown then changes the empty member and
    // not the list being walked.
    const std::vector<TQuorUnitsEditViewInterf*> views = std::move(FData->FViews);
    FData->FViews.clear();
    for (TQuorUnitsEditViewInterf* view : views)
        view->OnEditControllerShutdown(this);
    if (FPartsBrowser)
        FPartsBrowser->SetCallback(nullptr);
    FDevice = nullptr;
    FSelectedUnit = nullptr;
    FPartsBrowser = nullptr;
    // Written straight into the stored ident, not through SetSelectedIdent: no view is told of a
    // selection change and no filter run starts during the shutdown.
    FData->FSelectedIdent->SetIdent(0);
}

TUnitEditResult TQuorUnitEditController::DeleteUnit(IIOUnit* unit)
{
    // The result starts as failed and turns to success only when the device confirms the deletion,
    // so each way out in between reports a failure.
    FLastEditType = uet_DeleteUnit;
    FLastEditResult = uer_Failed;
    if (unit) {
        // No filter run may read the unit while it goes.
        FCompatFilter.CancelAndWait();
        // A wizard device keeps no reference to the channels of a unit that is gone: their IDs
        // are taken (unregistered, as the unit lists them now) and cleared once it is deleted.
        std::vector<TAudioID> channelIDs;
        if (FDevice && FDevice->IsWizType1()) {
            Bo_ns::TObjectsList signalList(nullptr, QStringLiteral("IOUDelSigs"));
            unit->ListPortSignals(TUnitItemIdent(), 0xC0000001u, &signalList);
            // The IDs are detached copies, since the channels may be gone by the time the IDs are
            // used. Entries that hold no channel are skipped.
            for (const Bo_ns::TListObject& entry : signalList)
                if (auto* channel = entry.GetObject<IKRChannel>())
                    channelIDs.push_back(channel->GetAudioID(0).Detached());
        }
        // From here to the end of the block the views are in their delete state. The end call
        // comes before OnEditStop, so the handler finds them released.
        TDeleteBracket bracket(*this);
        TBUnitItemIdent* selected = FData->FSelectedIdent.get();
        const quint16 number = UnitNumberOf(unit);
        // The unit goes from its own device: the same number on the edited device is another unit.
        IBaseDevice* device = unit->AsKRO() ? unit->AsKRO()->GetDevice() : nullptr;
        if (device && DeviceNumberOf(device) != 0 && selected->GetDevice() != 0 && selected->GetUnit() == number)
            ReleaseSelectionObject();
        // Number 0 means the unit has no ID, and no deletion is tried. The references are removed
        // only after the device confirmed the deletion, so a refused one leaves them in place.
        if (device && number && device->DeleteIOUnit(number)) {
            if (auto* owner = dynamic_cast<TBaseDevice*>(device))
                for (const TAudioID& id : channelIDs)
                    owner->RemoveAudioIDReferences(id);
            FLastEditResult = uer_Success;
        }
    }
    // Reached after a failure and for a null unit too, unlike the connect methods, which report
    // only a success.
    if (OnEditStop)
        OnEditStop(this);
    return FLastEditResult;
}

// The mode is applied by setting the unit's own part type again with the new mode bits. Any unit
// can be changed, but only a change of the selected one counts as an edit of this controller: it
// alone updates the last edit and fires OnEditStop, also when it failed. The last parameter is not
// used.
bool TQuorUnitEditController::SetUnitMode(IIOUnit* unit, quint32 mode, qint32)
{
    TUnitEditResult result = uer_Failed;
    if (unit && unit->SetPartType(unit->GetPartType(), &mode, nullptr, nullptr))
        result = uer_Success;
    if (unit && unit == FSelectedUnit) {
        FLastEditType = uet_ChangeUnitMode;
        FLastEditResult = result;
        if (OnEditStop)
            OnEditStop(this);
    }
    return result == uer_Success;
}

void TQuorUnitEditController::SetItemStatusFilter(quint32 mask)
{
    // An unchanged mask returns early, because a new one makes the parts browser refresh at once.
    if (mask == FItemStatusFilter)
        return;
    FItemStatusFilter = mask;
    OnItemStatusFilterChanged();
}

void TQuorUnitEditController::OnEditCB(TQuorUnitDragCtrlObj* dragObject, bool* handled)
{
    // The cast selects the overload for the base class. Without it the call would resolve to this
    // same method and recurse without end.
    OnEditCB(static_cast<TQuorEditCtrlDragObject*>(dragObject), handled);
}

// The order is fixed: OnEditBegin, the before hook, the edit itself, a redraw, the after hook,
// OnEditStop and, if the after hook asked for it, a second redraw. A before hook that sets
// handled, or a caller that passes it in as true, keeps ProcessUnitEdit from running. The after
// hook and OnEditStop run in either case.
void TQuorUnitEditController::OnEditCB(TQuorEditCtrlDragObject* dragObject, bool* handled)
{
    bool localHandled = false;
    // The caller may pass no flag; the hooks and the edit still share one through the local.
    bool& isHandled = handled ? *handled : localHandled;
    bool update = false;
    if (OnEditBegin)
        OnEditBegin(dragObject);
    HandleOnBeforeEditCB(dragObject, update, isHandled);
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(dragObject);
    bool processed = false;
    if (!isHandled && drag) {
        ProcessUnitEdit(*drag, isHandled);
        processed = true;
    }
    // The drag object is not null when processed is set. Accept queries answer with uer_Accepted
    // and not uer_Success, so asking during a drag does not redraw the views.
    if (update || (processed && drag->FEditResult == uer_Success))
        UpdateViews();
    // Cleared so that the after hook's wish is kept apart from the redraw that was just done.
    update = false;
    HandleOnAfterEditCB(dragObject, update, isHandled);
    if (OnEditStop)
        OnEditStop(dragObject);
    if (update)
        UpdateViews();
}

// The answer here is a refusal, whatever the arguments are.
TUnitEditResult TQuorUnitEditController::QueryEditAccept(intptr_t, intptr_t, intptr_t, intptr_t)
{
    return uer_NotAccepted;
}

// Packs what the view has selected into one ident and passes it on. The reporting view is then
// notified like the others, but an ident equal to the stored one ends in SetSelectedIdent, which
// stops the exchange from going round in circles.
void TQuorUnitEditController::OnViewSelectionChanged(TQuorUnitsEditViewInterf* view)
{
    if (!view)
        return;
    const TUnitItemIdent selected = view->GetSelectedIdent();
    const TBUnitItemIdent ident(selected.Unit, selected.Item, quint16(view->GetSelectedType()), nullptr,
                                selected.Device);
    SetSelectedIdent(ident);
}

// Appends to the idents and does not clear them. Each entry's value holds the unit number in its
// upper 16 bits and the item in its lower 16: 0x00050002 becomes unit 5, item 2. The device number
// comes from the edited device.
void TQuorUnitEditController::ListCompatibleUnitIdents(quint32 unitPort, std::vector<TUnitItemIdent>& idents,
                                                       bool check)
{
    if (!FDevice)
        return;
    Bo_ns::TObjectsList list(nullptr, QStringLiteral("CNUP_CmptUnts"));
    ListCompatibleUnitObjects(unitPort, list, check);
    const quint8 device = DeviceNumberOf(FDevice);
    for (const Bo_ns::TListObject& entry : list)
        idents.push_back(TUnitItemIdent(device, quint16(quint32(entry.GetValue()) >> 16),
                                        quint16(quint32(entry.GetValue()))));
}

// The packed unit and port are unpacked by the ident's constructor. The return value is the size
// of the whole list after the call, and 0 without a device.
int TQuorUnitEditController::ListCompatibleUnitObjects(quint32 unitPort, Bo_ns::TObjectsList& units, bool check)
{
    if (!FDevice)
        return 0;
    const TUnitItemIdent ident(unitPort);
    FDevice->ListCompatibleUnitsOfItem(ident, &units, check, true);
    return int(units.Size());
}

// Starts from a port of the selected unit, so it adds nothing while no unit is selected. The
// second parameter is not used. The entries are unpacked as in ListCompatibleUnitIdents, and the
// idents are appended.
void TQuorUnitEditController::ListPortCompatibleUnitIdents(quint32 port, quint32, std::vector<TUnitItemIdent>& idents,
                                                           bool check)
{
    if (!FDevice || !FSelectedUnit)
        return;
    Bo_ns::TObjectsList list(nullptr, QStringLiteral("CNUP4P_CmptUnts"));
    FDevice->ListCompatibleUnits(port, FSelectedUnit, &list, check);
    const quint8 device = DeviceNumberOf(FDevice);
    for (const Bo_ns::TListObject& entry : list)
        idents.push_back(TUnitItemIdent(device, quint16(quint32(entry.GetValue()) >> 16),
                                        quint16(quint32(entry.GetValue()))));
}

// The view is drawn at once, and the result of that first update is returned; a null view gives 0.
// The pointer is not owned, so a view has to unregister before it dies. A view registered twice is
// listed, and notified, twice.
int TQuorUnitEditController::RegisterView(TQuorUnitsEditViewInterf* view)
{
    if (!view)
        return 0;
    FData->FViews.push_back(view);
    return view->UpdateView();
}

void TQuorUnitEditController::UnregisterView(TQuorUnitsEditViewInterf* view)
{
    auto& views = FData->FViews;
    auto it = std::find(views.begin(), views.end(), view);
    // Removes one entry only. A view that is not listed, for example after Shutdown emptied the
    // list, is ignored.
    if (it != views.end())
        views.erase(it);
}

int TQuorUnitEditController::GetIOUnitCount()
{
    return FDevice ? int(FDevice->GetIOUnits().size()) : 0;
}

// The device is asked for its list on each call, so an index counts only until units are added or
// removed. An index outside the list gives null.
IIOUnit* TQuorUnitEditController::GetIOUnitAt(int index)
{
    if (!FDevice || index < 0)
        return nullptr;
    const std::vector<IIOUnit*> units = FDevice->GetIOUnits();
    return std::size_t(index) < units.size() ? units[std::size_t(index)] : nullptr;
}

IIOUnit* TQuorUnitEditController::FindIOUnit(quint16 unitNumber)
{
    return UnitOf(unitNumber);
}

// The ident is set to its default first, and callers get that when the selection has no unit, no
// port or a type without either bit of 0x41, or when nothing is connected. With follow set, the
// result names the unit the peer's port is mapped to, if there is one.
void TQuorUnitEditController::GetConnectedIdent(bool follow, TUnitItemIdent& ident)
{
    ident = TUnitItemIdent();
    const TBUnitItemIdent* selected = FData->FSelectedIdent.get();
    if (!FSelectedUnit || !selected->GetPort() || (selected->GetType() & 0x41) == 0)
        return;
    quint32 peerPort = 0;
    IIOUnit* peer = nullptr;
    if (FindConnectedPort(FSelectedUnit, selected->GetPort(), follow, peerPort, peer) && peer)
        ident = TUnitItemIdent(selected->GetDevice(), UnitNumberOf(peer), quint16(peerPort));
}

bool TQuorUnitEditController::IsPortConnected(quint16 port)
{
    return FSelectedUnit && port && FSelectedUnit->GetConnectedUnit(port) != nullptr;
}

bool TQuorUnitEditController::IsSelectedPortConnected()
{
    // Port 0 means the unit as a whole is selected, and that counts as not connected.
    return FSelectedUnit && IsPortConnected(FData->FSelectedIdent->GetPort());
}

// Connects the selected port to the target's port; both have to be named, so a 0 on either side
// fails. The target's unit number is looked up on the edited device, and the target's own device
// number is not read. Failures return without firing OnEditStop.
TUnitEditResult TQuorUnitEditController::ConnectUnit(const TUnitItemIdent& target)
{
    FLastEditResult = uer_Failed;
    FLastEditType = uet_ConnectUnit;
    const quint16 port = FData->FSelectedIdent->GetPort();
    if (!FDevice || !FSelectedUnit || !port || !target.Item)
        return FLastEditResult;
    IIOUnit* other = UnitOf(target.Unit);
    if (other && ConnectUnits(FSelectedUnit, port, target.Item, other)) {
        FLastEditResult = uer_Success;
        UpdateViews();
        if (OnEditStop)
            OnEditStop(this);
    }
    return FLastEditResult;
}

// Cuts the selected port's connection and makes the new one in a single edit. The old peer and its
// port are looked up before the cut, because they are needed again when the new connection is
// refused. The lookup does not follow mapped ports: the cut has to be made at the unit that is
// directly connected.
TUnitEditResult TQuorUnitEditController::ReConnectUnit(const TUnitItemIdent& target)
{
    FLastEditResult = uer_Failed;
    FLastEditType = uet_ReConnectUnit;
    const quint16 port = FData->FSelectedIdent->GetPort();
    if (!FDevice || !FSelectedUnit || !port)
        return FLastEditResult;
    quint32 peerPort = 0;
    IIOUnit* peer = nullptr;
    if (!FindConnectedPort(FSelectedUnit, port, false, peerPort, peer) || !peer || !peer->DisconnectPort(peerPort))
        return FLastEditResult;
    IIOUnit* other = UnitOf(target.Unit);
    if (other && ConnectUnits(FSelectedUnit, port, target.Item, other)) {
        FLastEditResult = uer_Success;
        UpdateViews();
        if (OnEditStop)
            OnEditStop(this);
    } else {
        // The old connection goes back, so that a refused reconnect loses nothing.
        peer->ConnectPart(peerPort, FSelectedUnit, port, false);
    }
    return FLastEditResult;
}

// The connection is cut from the peer's side, with the port found there. A port with nothing
// connected is a failure, not a silent success.
TUnitEditResult TQuorUnitEditController::DisconnectUnit()
{
    FLastEditResult = uer_Failed;
    FLastEditType = uet_DisconnectUnit;
    const quint16 port = FData->FSelectedIdent->GetPort();
    if (!FDevice || !FSelectedUnit || !port)
        return FLastEditResult;
    quint32 peerPort = 0;
    IIOUnit* peer = nullptr;
    if (FindConnectedPort(FSelectedUnit, port, false, peerPort, peer) && peer && peer->DisconnectPort(peerPort)) {
        FLastEditResult = uer_Success;
        UpdateViews();
        if (OnEditStop)
            OnEditStop(this);
    }
    return FLastEditResult;
}

// Top level means that the unit has neither a parent unit nor a component ID. An unknown number
// gives false.
bool TQuorUnitEditController::IsTopLevelUnit(quint16 unitNumber)
{
    IIOUnit* unit = UnitOf(unitNumber);
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    return object && Bo_ns::IBlockObject::IsBlockObject(object->AsBO(), "TQuorUnitEditController::IsTopLevelUnit") &&
           unit->GetParentUnitId() == 0 && unit->GetComponentID() == 0;
}

void TQuorUnitEditController::ListCompatibleParts(const TPartIDModeIDList&, TPartIDModeIDList& compatible)
{
    // The candidates are not read and the list goes back empty. The answer reaches the browser
    // later, from the filter run started here, so a caller must not take the empty list for
    // "nothing fits". Without a browser no run is started.
    compatible.clear();
    RefreshPartsBrowser(true);
}

// Adds the part in one of two ways. With a unit selected, the part has to be connectable to it and
// is connected right after it is inserted. Without one, the part has to be among the compatible
// candidates and is inserted on its own. Both ways report through result and message: a unit
// number other than 0 means success, and otherwise the browser is shown the message.
bool TQuorUnitEditController::AddPart(TQuorPartsBrowseViewInterf* browser, quint32 partType, quint32 mode)
{
    if (!FDevice)
        return false;
    QString message;
    TUnitItemIdent result(DeviceNumberOf(FDevice), 0, 0);
    const auto deviceLabel = [this] {
        IKRObject* object = FDevice->AsKRO();
        return object && object->GetLabelValue() ? object->GetLabelValue()->GetText() : QString();
    };
    const uint deviceNumber = DeviceNumberOf(FDevice);
    if (FSelectedUnit) {
        const quint16 selectedNumber = FData->FSelectedIdent->GetUnit();
        const quint16 selectedPort = FData->FSelectedIdent->GetPort();
        // The device's test filters by interface name; the part's mode names none, so every
        // interface of the part is asked.
        if (!FDevice->IsConnectableInterface(FSelectedUnit, partType, QString(), nullptr)) {
            message = platform::WideFormat::sprintf(u"The selected iounit(%hu) is not connectable to the given hw-part type,mode(%u,%u).",
                                    selectedNumber, partType, mode);
        } else if (IIOUnit* added = FDevice->InsertIOUnit(partType, 0)) {
            // A local copy, because SetPartType takes the mode by address. It is applied before
            // the connection is tried.
            quint32 modeBits = mode;
            added->SetPartType(added->GetPartType(), &modeBits, nullptr, nullptr);
            // Read before the connection is tried, because a refused connection needs it to take
            // the new unit out again.
            const quint16 number = UnitNumberOf(added);
            const bool connected = selectedPort
                                       ? FDevice->ConnectTwoPartsInterfaces(added, FSelectedUnit, selectedPort, false)
                                       : FDevice->ConnectPartsInterfaces(added, FSelectedUnit, QString(), false);
            if (connected) {
                result.Unit = number;
                // The port is known only once the connection stands, since the device chose it.
                result.Item = quint16(added->GetPortOf(FSelectedUnit));
                // Added onto a mount place it is mounted there as a dropped part is, so that the
                // unit it sits on holds and draws it.
                CompleteMounting(added);
            } else {
                FDevice->DeleteIOUnit(number);
                message = platform::WideFormat::sprintf(u"The given hw-part type,mode(%u,%hu) could not be connected to the current "
                                        u"selected unit,port(%hu,%hu).",
                                        partType, quint16(mode), selectedNumber, selectedPort);
            }
        } else {
            message = platform::WideFormat::sprintf(u"The given hw-part type(%u) could not be added to the current device(%s) id(%u).",
                                    partType, deviceLabel(), deviceNumber);
        }
    } else {
        TPartIDModeIDList candidates = browser ? browser->GetPartCandidates() : TPartIDModeIDList();
        TPartIDModeIDList compatible;
        ListCompatibleParts(candidates, compatible);
        // The null definition does no harm, as candidates compare by type and mode only.
        const TPartIDModeID wanted{partType, mode, nullptr};
        // Exactly one match is asked for: a part that is missing from the list or stands in it
        // twice is refused.
        if (std::count(compatible.begin(), compatible.end(), wanted) == 1) {
            if (IIOUnit* added = FDevice->InsertIOUnit(partType, 0)) {
                quint32 modeBits = mode;
                added->SetPartType(added->GetPartType(), &modeBits, nullptr, nullptr);
                result.Unit = UnitNumberOf(added);
            } else {
                message = platform::WideFormat::sprintf(
                    u"The given hw-part type(%u) could not be added to the current device(%s) id(%u).", partType,
                    deviceLabel(), deviceNumber);
            }
        } else {
            message = platform::WideFormat::sprintf(
                u"The given hw-part type,mode(%u,%u) is not compatibel to the current device(%s) id(%u).", partType,
                mode, deviceLabel(), deviceNumber);
        }
    }
    // Still 0 when any step above refused the part, as the number is stored only once the part is
    // in place.
    if (result.Unit) {
        if (OnEditStop)
            OnEditStop(nullptr);
        UpdateViews();
        // Selected after the redraw, so the views already show the new unit when they are told of
        // the selection.
        SetSelectedIdent(TBUnitItemIdent(result.Unit, result.Item, 1, nullptr, result.Device));
        return true;
    }
    if (browser)
        browser->ShowEditMessage(message);
    return false;
}

void TQuorUnitEditController::OnBrowserReleased(TQuorPartsBrowseViewInterf* browser)
{
    if (browser && browser == FPartsBrowser) {
        // Forgotten before SetPartsBrowser runs, which would otherwise call SetCallback on a
        // browser that is going away. The release of a browser that is not the current one changes
        // nothing.
        FPartsBrowser = nullptr;
        SetPartsBrowser(nullptr);
    }
}

void TQuorUnitEditController::OnPartDragBegin(intptr_t value)
{
    RunPartDragHook(&TQuorUnitEditController::HandlePartDragBegin, value);
}

void TQuorUnitEditController::OnPartDragCancel(intptr_t value)
{
    RunPartDragHook(&TQuorUnitEditController::HandlePartDragCancel, value);
}

void TQuorUnitEditController::OnPartDragEnd(intptr_t value)
{
    RunPartDragHook(&TQuorUnitEditController::HandlePartDragEnd, value);
}

// The views are drawn again only when the hook changed what they show.
void TQuorUnitEditController::RunPartDragHook(void (TQuorUnitEditController::*hook)(intptr_t, bool&, bool&),
                                              intptr_t value)
{
    bool changed = false;
    // A hook may set this flag, but it is not read afterwards.
    bool handled = false;
    (this->*hook)(value, changed, handled);
    if (changed)
        UpdateViews();
}

// True means that the number named a unit, not that the unit is gone. How the deletion went is in
// FLastEditResult.
bool TQuorUnitEditController::DeleteUnitByNumber(quint16 unitNumber)
{
    IIOUnit* unit = UnitOf(unitNumber);
    if (!unit)
        return false;
    DeleteUnit(unit);
    return true;
}

// These three hooks do nothing and leave changed at false, so a part drag does not redraw the
// views by itself.
void TQuorUnitEditController::HandlePartDragBegin(intptr_t, bool&, bool&) {}
void TQuorUnitEditController::HandlePartDragCancel(intptr_t, bool&, bool&) {}
void TQuorUnitEditController::HandlePartDragEnd(intptr_t, bool&, bool&) {}

// Drops the selection together with the device, since the unit pointer and number belong to the
// old one. It is cleared without telling the views, firing OnSelect or refreshing the browser.
// Setting the current device again keeps the selection.
void TQuorUnitEditController::SetDevice(IBaseDevice* device)
{
    if (device == FDevice)
        return;
    // A run of the filter works on the old device's units.
    FCompatFilter.CancelAndWait();
    FSelectedUnit = nullptr;
    FData->FSelectedIdent->SetIdent(0);
    FDevice = device;
}

void TQuorUnitEditController::SetSelectedIdent(const TBUnitItemIdent& ident, intptr_t)
{
    TBUnitItemIdent* selected = FData->FSelectedIdent.get();
    // An equal ident ends here, which also breaks the loop when a view answers the notification by
    // reporting its selection again.
    if (ident.GetIdent() == selected->GetIdent())
        return;
    selected->SetIdent(ident.GetIdent());
    // The pointer is null when the ident names no unit or one the device does not have; the ident
    // is kept all the same.
    FSelectedUnit = selected->GetUnit() ? UnitOf(selected->GetUnit()) : nullptr;
    Info().Print(0x804, u"Selected Unit Ident(%u.%u) Ptr(%p) Name(%s)", uint(selected->GetUnit()),
                 uint(selected->GetPort()), static_cast<void*>(FSelectedUnit),
                 FSelectedUnit ? FSelectedUnit->GetUnitName() : QString());
    const TUnitItemIdent packed(*selected);
    // A copy of the list is walked, because a view may register or unregister while it handles the
    // change.
    for (TQuorUnitsEditViewInterf* view : std::vector<TQuorUnitsEditViewInterf*>(FData->FViews))
        view->OnSelectedUnitPortChanged(packed);
    if (OnSelect)
        OnSelect(this, *selected, true);
    // Which parts fit depends on the selected unit, so the filter runs again for the new one,
    // after the views and OnSelect have been told.
    RefreshPartsBrowser(true);
}

void TQuorUnitEditController::RefreshPartsBrowser(bool asynchronous)
{
    if (!FPartsBrowser)
        return;
    if (asynchronous) {
        // Starting a run cancels the one in progress. Descendants may run a filter of their own.
        GetCompatFilter()->Start(false);
        return;
    }
    // The synchronous way passes on whatever ListCompatibleParts returns. In this class that is an
    // empty list, and the browser shows it until the run started there delivers its result.
    TPartIDModeIDList compatible;
    ListCompatibleParts(FPartsBrowser->GetPartCandidates(), compatible);
    FPartsBrowser->SetCompatibleParts(compatible);
}

void TQuorUnitEditController::HandleOnBeforeEditCB(TQuorEditCtrlDragObject*, bool&, bool&) {}

// Moves the selection to the unit the edit worked on, but only after a successful add-and-connect
// or reconnect. Other edits leave the selection alone. Setting update makes OnEditCB draw the
// views a second time.
void TQuorUnitEditController::HandleOnAfterEditCB(TQuorEditCtrlDragObject* dragObject, bool& update, bool handled)
{
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(dragObject);
    if (!drag || !handled || drag->FEditResult != uer_Success)
        return;
    const TUnitItemIdent& target = drag->GetTargetIdent();
    if (drag->FEditType == uet_AddConnectPart) {
        // The views were rebuilt before the unit was mapped: the unit it is mounted on holds it
        // only now.
        if (CompleteMounting(UnitOf(target.Unit)))
            update = true;
    } else if (drag->FEditType != uet_ReConnectUnit) {
        return;
    }
    SetSelectedIdent(TBUnitItemIdent(target.Unit, target.Item, quint16(drag->FTargetType), nullptr, target.Device));
}

// Returns whether the unit was mapped to a mount, which tells the caller that the views are out of
// date. Only the first link of the mount net counts. A unit without a mount still gets its fader
// updated, and returns false.
bool TQuorUnitEditController::CompleteMounting(IIOUnit* unit)
{
    // Mapped to the unit it was mounted on, and only then looking for the fader of its neighbour
    // there.
    auto* added = dynamic_cast<TIOUnit*>(unit);
    if (!added)
        return false;
    bool mapped = false;
    std::vector<IIOUnit::TPortLink> mounts;
    added->GetMountNet(&mounts);
    if (!mounts.empty())
        if (IIOUnit* mount = UnitOf(quint16(mounts.front().RemoteUnit))) {
            added->SetMetaUnitId(UnitNumberOf(mount));
            mapped = true;
        }
    added->UpdatePFaderFromMount();
    return mapped;
}

void TQuorUnitEditController::DoListCompatibleParts(const TPartIDModeIDList& candidates,
                                                    TPartIDModeIDList& compatible)
{
    compatible.clear();
    // A run in progress writes the same result list, so it has to be over before the next one
    // starts.
    FCompatFilter.CancelAndWait();
    FCompatFilter.Start(true);
    // The run takes the browser's candidates; without a browser it filters these.
    if (!FPartsBrowser) {
        // The loop is called directly on this thread with the given candidates. The old result is
        // emptied first so that nothing from an earlier run is left in it.
        FCompatFilter.FCandidates = candidates;
        FCompatFilter.FResult.clear();
        FCompatFilter.TaskRunLoop();
    }
    // Read straight after the start, so a run started with true has to be finished when Start
    // returns.
    compatible = FCompatFilter.FResult;
}

void TQuorUnitEditController::DoChangeAsyncManager()
{
    FCompatFilter.SetService(FAsyncManager);
}

void TQuorUnitEditController::OnItemStatusFilterChanged()
{
    RefreshPartsBrowser(false);
}

// ---- non-virtual operations ----

void TQuorUnitEditController::SetAsyncManager(IQuorAsyncService* manager)
{
    // Stored first, because DoChangeAsyncManager reads the member and hands it to the filter.
    FAsyncManager = manager;
    DoChangeAsyncManager();
}

// Walks a copy of the list, as a view may register or unregister while it redraws. OnViewUpdate
// fires once, after the last view.
void TQuorUnitEditController::UpdateViews()
{
    Info().Print(0x406, u"UEC::UpdateViews - begin ...");
    for (TQuorUnitsEditViewInterf* view : std::vector<TQuorUnitsEditViewInterf*>(FData->FViews))
        view->UpdateView();
    if (OnViewUpdate)
        OnViewUpdate(this);
    Info().Print(0x406, u"UEC::UpdateViews - end ...");
}

void TQuorUnitEditController::NotifyBeginDeleteUnit()
{
    // The list itself is walked here and in NotifyEndDeleteUnit, not a copy as in UpdateViews. A
    // view must therefore not register or unregister inside these two calls.
    for (TQuorUnitsEditViewInterf* view : FData->FViews)
        view->BeginDeleteUnit();
}

void TQuorUnitEditController::NotifyEndDeleteUnit()
{
    for (TQuorUnitsEditViewInterf* view : FData->FViews)
        view->EndDeleteUnit();
}

// Both units have to be listed by the edited device; the pointers are checked before either unit
// is used. The views are redrawn here on success, so callers that try a connection see them change
// only when it was made.
bool TQuorUnitEditController::ConnectUnits(IIOUnit* unitA, quint16 portA, quint16 portB, IIOUnit* unitB)
{
    if (!FDevice || !IsDeviceUnit(unitA) || !IsDeviceUnit(unitB))
        return false;
    if (!unitA->ConnectPart(portA, unitB, portB, false))
        return false;
    UpdateViews();
    return true;
}

// Finds what is connected at a port of a unit of the edited device. The peer is null whenever the
// result is false. The caller should start peerPort at 0, since it is not written when the unit is
// refused.
bool TQuorUnitEditController::FindConnectedPort(IIOUnit* unit, quint16 port, bool follow, quint32& peerPort,
                                                IIOUnit*& peerUnit)
{
    peerUnit = nullptr;
    if (!IsDeviceUnit(unit))
        return false;
    peerUnit = ConnectionAt(unit, port, peerPort);
    if (!peerUnit)
        return false;
    // If the peer's port is mapped to another unit, that one is returned. Otherwise the direct
    // peer stays.
    if (follow)
        if (TIOUnit* mapped = TIOUnit::GetMappedPort(dynamic_cast<TIOUnit*>(peerUnit), peerPort))
            peerUnit = mapped;
    return true;
}

// The peer unit is null on every failure, and peerPort is written only on success.
bool TQuorUnitEditController::FindAttachedPort(IIOUnit* unit, quint16 port, quint32& peerPort, IIOUnit*& peerUnit)
{
    peerUnit = nullptr;
    auto* own = dynamic_cast<TIOUnit*>(unit);
    if (!own || !IsDeviceUnit(unit))
        return false;
    // The port the part definition attaches to this one (not what is connected there), at the
    // unit that really owns it when the part maps it to one of its parts.
    quint32 attached = own->GetAutoConnectPort(port);
    if (!attached)
        return false;
    TIOUnit* owner = TIOUnit::ResolveMappedPort(own, attached);
    if (!owner)
        return false;
    peerPort = attached;
    peerUnit = owner;
    return true;
}

// Looks through the same hosts as MarkMountPositionsOf: no reserved numbers, no units with a
// parent or a component ID. It stops at the first one that can take the part, so it tells whether
// there is a host and not which.
bool TQuorUnitEditController::HasConnectableUnit(Hwinfo_ns::IHWPartInfo* part)
{
    if (!FDevice || !part)
        return false;
    const quint32 partType = PartTypeOf(part);
    for (IIOUnit* unit : FDevice->GetIOUnits()) {
        if (!unit || IsReservedNumber(UnitNumberOf(unit)) || unit->GetParentUnitId() || unit->GetComponentID())
            continue;
        if (FDevice->IsConnectableInterface(unit, partType, QString(), nullptr))
            return true;
    }
    return false;
}

// Works in two passes. The first removes the modes the selected unit cannot change to; the second
// marks modes that are too narrow for its device link but leaves them in the list. The result is
// uer_Success throughout, also when there is no unit or part and the list is left untouched.
TUnitEditResult TQuorUnitEditController::ListSwitchableModes(Bo_ns::TObjectsList* list)
{
    auto* unit = dynamic_cast<TIOUnit*>(FSelectedUnit);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
    if (!list || !unit || !db || !part)
        return uer_Success;
    db->ListPartModes(part, list);
    const quint32 current = unit->GetModeBits();
    // Walked from the end, so that erasing an entry does not shift the ones still to be looked at.
    for (int index = list->Size() - 1; index >= 0; --index) {
        Hwinfo_ns::IHWInfo* mode = (*list)[index].GetObject<Hwinfo_ns::IHWInfo>();
        Bo_ns::IQuorPropertyManager* properties = mode ? mode->GetPropertyManager() : nullptr;
        if (!properties)
            continue;
        const quint32 filter = properties->GetPropUInt32(QStringLiteral("BitFilter"));
        const quint32 bits = properties->GetPropUInt32(QStringLiteral("ActiveFctBlockBits"));
        // Only the bits under the mode's own filter count. With filter 0x0F, current bits 0x13 and
        // mode bits 0x23, both sides give 0x03: the unit is already in that mode as far as the
        // filter sees, and the entry stays without its condition being evaluated.
        if ((bits & filter) == (current & filter))
            continue;
        const QString condition = properties->GetPropertyText(QStringLiteral("Condition"), nullptr, QString());
        // A mode without a condition stays. One with a condition is erased only when the condition
        // evaluates to 0 for this unit.
        if (condition.isEmpty() ||
            Hwinfo_ns::TStringParser::Evaluate(dynamic_cast<Bo_ns::IQuorClass*>(unit), condition, QString(), 0) != 0)
            continue;
        list->Erase(list->begin() + index);
    }
    // A unit on a device link: a mode whose one output signal has too few channels for the
    // link's channel position is marked.
    Bo_ns::TObjectsList linkParts(nullptr, QStringLiteral("SWPM_Parts"));
    if (!db->ListNamedIDs(QStringLiteral("DEVICELINK_PARTTYPES_MODESWITCH"), &linkParts, nullptr) ||
        !linkParts.FindByValue(qint32(unit->GetPartType())))
        return uer_Success;
    auto* device = dynamic_cast<TBaseDevice*>(unit->GetDevice());
    // Below 0 there is no link count to compare with, and no mode is marked. The same value stands
    // in when the device is no TBaseDevice.
    const qint32 n = device ? device->GetUnitLinkCount(unit) : -1;
    if (n < 0)
        return uer_Success;
    for (Bo_ns::TListObject& entry : *list) {
        Hwinfo_ns::IHWInfo* mode = entry.GetObject<Hwinfo_ns::IHWInfo>();
        Bo_ns::IQuorPropertyManager* properties = mode ? mode->GetPropertyManager() : nullptr;
        if (!properties)
            continue;
        const quint32 bits = properties->GetPropUInt32(QStringLiteral("ActiveFctBlockBits"));
        Bo_ns::TObjectsList signalList(nullptr, QStringLiteral("PMSW_Sigs"));
        db->ListSignals(part, bits, &signalList, 0x80000000u);
        // With no signal or more than one, the channel count cannot be tied to the link, and the
        // mode stays unmarked.
        if (signalList.Size() != 1)
            continue;
        Bo_ns::TObjectsList channels(nullptr, QStringLiteral("PMSW_Chs"));
        Hwinfo_ns::IHWSignal* signal = db->FindSignal(part, quint32(signalList[0].GetValue()), bits);
        const qint32 count = signal ? qint32(db->ListChannels(signal, &channels, nullptr)) : 0;
        // With a link count of 4, a mode with 2 channels is marked, because 3 is less than 4, and
        // one with 3 channels is not. A signal that is not found counts as 0 channels and is
        // marked.
        if (ModeTooNarrowForLink(count, n))
            entry.SetData(1);
    }
    return uer_Success;
}

// Item 0 in each mark names the unit as a whole, since the port is not chosen yet. The marks are
// replaced, not extended, and their number is returned.
int TQuorUnitEditController::MarkMountPositionsOf(quint32 partType, quint32 partMode,
                                                  std::vector<TUnitItemIdent>& marks, const QString&)
{
    marks.clear();
    if (!FDevice)
        return 0;
    // The hosts the add-and-connect edit would choose from; like it, they take the part whatever its mode.
    (void)partMode;
    for (IIOUnit* unit : FDevice->GetIOUnits()) {
        if (!unit || IsReservedNumber(UnitNumberOf(unit)) || unit->GetParentUnitId() || unit->GetComponentID())
            continue;
        if (FDevice->IsConnectableInterface(unit, partType, QString(), nullptr))
            marks.push_back(TUnitItemIdent(DeviceNumberOf(FDevice), UnitNumberOf(unit), 0));
    }
    return int(marks.size());
}

// Gives either no marks or two: the port asked for, then the port at the other end. The second
// mark takes over the device number of the first, as both units are on the same device.
int TQuorUnitEditController::MarkConnectionsOf(const TUnitItemIdent& ident, std::vector<TUnitItemIdent>& marks,
                                               bool follow)
{
    marks.clear();
    quint32 peerPort = 0;
    IIOUnit* peer = nullptr;
    if (!ident.Item || !FindConnectedPort(UnitOf(ident.Unit), quint16(ident.Item), follow, peerPort, peer) || !peer)
        return 0;
    marks.push_back(ident);
    marks.push_back(TUnitItemIdent(ident.Device, UnitNumberOf(peer), quint16(peerPort)));
    return int(marks.size());
}

void TQuorUnitEditController::ReleaseSelectionObject()
{
    // Only the pointer is dropped, so that nothing reaches the unit through it during the
    // deletion. The stored ident is not changed.
    FSelectedUnit = nullptr;
}

// ---- helpers ----

IIOUnit* TQuorUnitEditController::UnitOf(quint16 number) const
{
    // Number 0 is "no unit" and is not passed to the device.
    return FDevice && number ? FDevice->GetUnit(number) : nullptr;
}

// Compares addresses with the device's current list and does not look into the unit, so a pointer
// to a unit the device no longer lists is refused without being followed.
bool TQuorUnitEditController::IsDeviceUnit(IIOUnit* unit) const
{
    if (!FDevice || !unit)
        return false;
    const std::vector<IIOUnit*> units = FDevice->GetIOUnits();
    return std::find(units.begin(), units.end(), unit) != units.end();
}

// Tells whether the port has a connection that could be cut, without changing anything. The tests
// go from the unit to the port to the connection, so the code returned names the first thing that
// is wrong.
TUnitEditResult TQuorUnitEditController::DisconnectCheck(const TUnitItemIdent& ident)
{
    IIOUnit* unit = UnitOf(ident.Unit);
    if (!unit)
        return uer_ErrUnkownUnitID;
    if (!ident.Item)
        return uer_InvalidPort;
    if (!IsDeviceUnit(unit))
        return uer_UnknownResult;
    quint32 peerPort = 0;
    IIOUnit* peer = ConnectionAt(unit, ident.Item, peerPort);
    // A peer with a component ID is replaced by the unit its port is mapped to. If there is none,
    // the port counts as not connected.
    if (peer && peer->GetComponentID())
        peer = TIOUnit::GetMappedPort(dynamic_cast<TIOUnit*>(peer), peerPort);
    return peer ? uer_Accepted : uer_PortNotConnected;
}

// Carries out the request in the drag object. The result starts as uer_NoImpl, and a case that
// breaks off before its work leaves it so. Peer and target are references into the object, so unit
// numbers and ports found on the way go back to the sender with the result.
void TQuorUnitEditController::ProcessUnitEdit(TQuorUnitDragCtrlObj& drag, bool& handled)
{
    drag.FEditResult = uer_NoImpl;
    TUnitItemIdent& peer = drag.GetPeerIdent();
    TUnitItemIdent& target = drag.GetTargetIdent();
    IIOUnit* unitP = UnitOf(peer.Unit);
    IIOUnit* unitT = UnitOf(target.Unit);
    // 0 when no part is dragged. The adding edits check FPartInfo themselves before they insert
    // anything.
    const quint32 partType = PartTypeOf(drag.FPartInfo);
    const auto answer = [](bool yes) { return yes ? uer_Accepted : uer_NotAccepted; };
    const auto done = [](bool yes) { return yes ? uer_Success : uer_Failed; };
    // The dragged part as a new unit of the device, in the dragged mode.
    const auto insertPart = [&]() -> IIOUnit* {
        IIOUnit* added = FDevice->InsertIOUnit(partType, 0);
        if (added) {
            quint32 mode = drag.FModeID;
            added->SetPartType(added->GetPartType(), &mode, nullptr, nullptr);
        }
        return added;
    };
    const TUnitEditType type = drag.FEditType;
    // The range test relies on the order of the enumeration: a type placed between
    // uet_AddPartAccept and uet_SwapUnits counts as handled. The flag says that the type is known
    // here, not that the edit succeeded.
    if ((type >= uet_AddPartAccept && type <= uet_SwapUnits) || type == uet_LinkPorts)
        handled = true;
    switch (type) {
    case uet_AddPartAccept:
        drag.FEditResult = uer_Accepted;
        break;
    case uet_AddPart: {
        // Mode 0 is a real mode: the first, and for most parts the only one.
        if (!drag.FPartInfo || !FDevice)
            break;
        IIOUnit* added = insertPart();
        if (!added) {
            drag.FEditResult = uer_Failed;
            break;
        }
        // Tells the sender which unit was made. The part is not connected to anything, and the
        // after hook does not select it.
        target.Unit = UnitNumberOf(added);
        drag.FEditResult = uer_Success;
        break;
    }
    case uet_AddConnectPartAccept:
        drag.FEditResult = answer(FDevice && unitP && FDevice->IsConnectableInterface(unitP, partType, QString(), nullptr));
        break;
    case uet_AddConnectPart: {
        if (!drag.FPartInfo || !FDevice)
            break;
        IIOUnit* added = insertPart();
        if (!added) {
            drag.FEditResult = uer_Failed;
            break;
        }
        const quint16 number = UnitNumberOf(added);
        // No host was named, so the first unit that can take the part is used. The device's list
        // already holds the new unit, which is skipped so that it is not chosen as its own host.
        // If none fits, unitP stays null, ok stays true and the part remains in the device
        // unconnected.
        if (peer.Unit == 0) {
            for (IIOUnit* unit : FDevice->GetIOUnits()) {
                if (!unit || unit == added || IsReservedNumber(UnitNumberOf(unit)) || unit->GetParentUnitId() ||
                    unit->GetComponentID())
                    continue;
                if (FDevice->IsConnectableInterface(unit, partType, QString(), nullptr)) {
                    unitP = unit;
                    peer.Unit = UnitNumberOf(unit);
                    peer.Device = DeviceNumberOf(FDevice);
                    break;
                }
            }
        }
        bool ok = true;
        // Without a host port the device chooses both ports, and they are read back from the
        // finished connection. With one, only the new unit's port has to be read back.
        if (unitP && peer.Item == 0) {
            ok = FDevice->ConnectPartsInterfaces(added, unitP, QString(), false);
            if (ok) {
                target.Item = quint16(added->GetPortOf(unitP));
                peer.Item = quint16(unitP->GetPortOf(added));
            }
        } else if (unitP) {
            ok = FDevice->ConnectTwoPartsInterfaces(added, unitP, peer.Item, false);
            if (ok)
                target.Item = quint16(added->GetPortOf(unitP));
        }
        // A connection was tried only if there was a host, so unitP is not null in here. The new
        // unit is removed, and the device does not keep a part the edit could not connect.
        if (!ok) {
            FDevice->DeleteIOUnit(number);
            Info().Print(0x2002,
                         u"UEC::OnEditCB - Failed to connect new unit-type(%u) to unit(%u)-type(%u) on unit-port(%u), "
                         u"new unit was removed!",
                         partType, uint(UnitNumberOf(unitP)), unitP->GetPartType(), uint(peer.Item));
            drag.FEditResult = uer_Failed;
            break;
        }
        target.Unit = number;
        target.Device = DeviceNumberOf(FDevice);
        drag.FTargetType = 1;
        drag.FEditResult = uer_Success;
        break;
    }
    case uet_ConnectUnitAccept:
        // A unit is found only when there is a device, so FDevice can be used below without a test
        // of its own.
        if (!unitP || !unitT) {
            drag.FEditResult = uer_NotAccepted;
        } else if (!peer.Item || !target.Item) {
            // Each side is tested against the other unit as it is configured; the device's test
            // filters by interface name, and a mode names no interface.
            drag.FEditResult = answer(FDevice->IsConnectableInterfaceOfPart(unitP, unitT, QString(), nullptr) &&
                                      FDevice->IsConnectableInterfaceOfPart(unitT, unitP, QString(), nullptr));
        } else {
            // With both ports named, the exact pair is tested.
            drag.FEditResult = answer(unitP->CanConnect(peer.Item, unitT, target.Item));
        }
        break;
    case uet_ConnectUnit: {
        bool ok = false;
        if (unitP && unitT) {
            // The ports given decide the call. With both, that very pair is connected; with
            // neither, the device chooses both. With one, the unit without a port is passed first
            // and the device chooses its port: peer port 3 and target port 0 connect the target to
            // port 3 of the peer. Ports the device chose are written back.
            if (peer.Item && target.Item) {
                ok = unitP->ConnectPart(peer.Item, unitT, target.Item, false);
            } else if (!peer.Item && !target.Item) {
                ok = FDevice->ConnectPartsInterfaces(unitT, unitP, QString(), false);
                if (ok) {
                    target.Item = quint16(unitT->GetPortOf(unitP));
                    peer.Item = quint16(unitP->GetPortOf(unitT));
                }
            } else if (peer.Item) {
                ok = FDevice->ConnectTwoPartsInterfaces(unitT, unitP, peer.Item, false);
                if (ok)
                    target.Item = quint16(unitT->GetPortOf(unitP));
            } else {
                ok = FDevice->ConnectTwoPartsInterfaces(unitP, unitT, target.Item, false);
                if (ok)
                    peer.Item = quint16(unitP->GetPortOf(unitT));
            }
        }
        drag.FEditResult = done(ok);
        break;
    }
    case uet_DisconnectUnitAccept:
        drag.FEditResult = DisconnectCheck(target);
        break;
    case uet_DisconnectUnit:
        // Only the target is used; the peer ident plays no part in a disconnect.
        drag.FEditResult = done(unitT && target.Item && unitT->DisconnectPort(target.Item));
        break;
    case uet_AreUnitsConnected:
        if (!unitP || !unitT)
            drag.FEditResult = uer_ErrUnkownUnitID;
        else
            drag.FEditResult = unitP->GetPortOf(unitT) ? uer_UnitsConnctd : uer_UnitsNotConnctd;
        break;
    case uet_IsPortConnected: {
        // Also the answer for an unknown unit or port 0. When there is a connection, the unit and
        // port at its other end are written into the peer ident.
        drag.FEditResult = uer_PortNotConnected;
        quint32 peerPort = 0;
        if (IIOUnit* connected = target.Item ? ConnectionAt(unitT, target.Item, peerPort) : nullptr) {
            peer.Unit = UnitNumberOf(connected);
            peer.Item = quint16(peerPort);
            drag.FEditResult = uer_PortConnected;
        }
        break;
    }
    case uet_ReConnectUnitAccept:
        // The target must have a connection to give up. If it has none, the reason found by the
        // check is kept as the answer.
        drag.FEditResult = DisconnectCheck(target);
        if (drag.FEditResult == uer_Accepted)
            drag.FEditResult = answer(unitP && unitP->CanConnect(peer.Item, unitT, target.Item));
        break;
    case uet_ReConnectUnit: {
        quint32 oldPort = 0;
        // Looked up before the port is cut, as the old partner could not be found from it
        // afterwards.
        IIOUnit* old = ConnectionAt(unitT, target.Item, oldPort);
        if (!unitT || !target.Item || !unitT->DisconnectPort(target.Item)) {
            drag.FEditResult = uer_Failed;
            break;
        }
        if (unitP && unitP->ConnectPart(peer.Item, unitT, target.Item, false)) {
            drag.FEditResult = uer_Success;
            break;
        }
        // The old connection goes back, so that a refused reconnect loses nothing.
        if (old)
            unitT->ConnectPart(target.Item, old, oldPort, false);
        drag.FEditResult = uer_Failed;
        break;
    }
    case uet_SwapUnitsAccept:
        // Both idents have to name a unit item, or the answer stays uer_NoImpl.
        if (peer.GetUnitItem() && target.GetUnitItem()) {
            drag.FEditResult = uer_NotAccepted;
            if (DisconnectCheck(target) == uer_Accepted && DisconnectCheck(peer) == uer_Accepted)
                drag.FEditResult = answer(unitP && unitP->CanConnect(peer.Item, unitT, target.Item));
        }
        break;
    // Joins the two given ports and then their former partners. If A.1 is connected to B.2 and C.3
    // to D.4, with A.1 as peer and C.3 as target, the swap ends with A.1 on C.3 and D.4 on B.2.
    case uet_SwapUnits: {
        if (!peer.GetUnitItem() || !target.GetUnitItem())
            break;
        quint32 pp = 0;
        quint32 tt = 0;
        // Both partners are found before anything is cut, because the new connections and the way
        // back need them.
        IIOUnit* peerPartner = ConnectionAt(unitP, peer.Item, pp);
        IIOUnit* targetPartner = ConnectionAt(unitT, target.Item, tt);
        if (!unitT || !peerPartner || !unitP || !targetPartner)
            break;
        if (!peerPartner->DisconnectPort(pp))
            break;
        // The first cut is already made, so it is undone before the edit gives up.
        if (!unitT->DisconnectPort(target.Item)) {
            peerPartner->ConnectPart(pp, unitP, peer.Item, false);
            drag.FEditResult = uer_Failed;
            break;
        }
        const bool first = unitP->ConnectPart(peer.Item, unitT, target.Item, false);
        // Tried only when the first connection stands. On the way back, first then tells whether
        // the new connection has to be cut before the old ones are restored.
        const bool second = first && targetPartner->ConnectPart(tt, peerPartner, pp, false);
        if (second) {
            drag.FEditResult = uer_Success;
            break;
        }
        // Both old connections go back, so that a refused swap loses nothing.
        if (first)
            unitP->DisconnectPort(peer.Item);
        peerPartner->ConnectPart(pp, unitP, peer.Item, false);
        targetPartner->ConnectPart(tt, unitT, target.Item, false);
        drag.FEditResult = uer_Failed;
        break;
    }
    case uet_LinkPorts: {
        // Linking is left to the handler, which gets the two port numbers and no units.
        if (!FPortLinkHandler) {
            drag.FEditResult = uer_NoHandler;
            break;
        }
        drag.FEditResult = uer_Failed;
        // The views stay in their delete state while the handler works, and are released when the
        // case is left, also by an exception.
        TDeleteBracket bracket(*this);
        if (FPortLinkHandler->LinkPorts(peer.Item, target.Item))
            drag.FEditResult = uer_Success;
        break;
    }
    // Other types keep uer_NoImpl, and handled stays as the caller passed it.
    default:
        break;
    }
}

} // namespace Krd_ns
