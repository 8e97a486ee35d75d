/*
 * Holds the shared logic of controllers that edit IO units: a context of device, unit and port, a
 * list of units built from it, and the actions that change them. InitContext takes the context
 * from the element container and the selection of a remote controller, then passes it to the unit
 * edit controller, which is made on first demand. Public setters pack their arguments into action
 * parameters and call ExecuteAction; DoOnAction unpacks them again in the matching DoSet method or
 * hands the drag to the unit edit controller. DoAfterExecuteAction and DoOnNotifyActionState then
 * rebuild the list and restore a selection. Selection runs both ways between the list and the unit
 * edit controller, so both directions compare identifiers before they pass one on.
 */
#include "TQuorEditCtrlOUnitBase.h"

#include "TQuorUnitEditController.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TCtrlHWPartData.h"
#include "TECCtrlOUnitBaseData.h"
#include "TQuorEditCtrlInitIOUnitBase.h"

#include "EditControllerTrace.h"

#include "ExtraData.h"
#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRChannel.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IOUnit.h"
#include "LogicID.h"

#include "IHWInfoDB.h"
#include "HWDefine.h"
#include "IHWPartInfo.h"

#include "IBlockObject.h"
#include "IObjectTag.h"
#include "TQuorCellColors.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"
#include "TQuorInfoFormatter.h"

#include <QKeySequence>

#include <utility>

using namespace Bo_ns;
using Krd_ns::IBaseDevice;
using Krd_ns::IIOUnit;
using Krd_ns::TQuorUnitDragCtrlObj;
using Krd_ns::IKRObject;
using Krd_ns::TBUnitItemIdent;
using Krd_ns::TUnitItemIdent;

namespace {

// A null object gives null, so callers may pass GetSelectedObject() straight in.
TBUnitItemIdent* AsIdent(IQuorEditObject* object)
{
    return dynamic_cast<TBUnitItemIdent*>(object);
}

// Compares with IsSame and not by address, because the context list holds copies of the
// identifiers. A null identifier counts as not held, which InitContext relies on to treat a remote
// without a selected identifier as a change.
bool HoldsIdent(const TObjectsList& list, const TBUnitItemIdent* ident)
{
    if (!ident)
        return false;
    for (const TListObject& entry : list)
        if (const auto* held = dynamic_cast<const TBUnitItemIdent*>(entry.GetEditObject()); held && held->IsSame(ident))
            return true;
    return false;
}

// InitContext passes a local variable through here, so the entry has to hold a copy and not the
// caller's pointer.
void AddIdentCopy(TObjectsList& list, TBUnitItemIdent* ident)
{
    TListObject entry;
    entry.SetObject<IQuorEditObject>(ident, true);
    list.Add(entry);
}

// A trace value of a pointer in all its digits.
QString PointerText(const void* pointer)
{
    // Two hex digits per byte: an 8-byte pointer is padded with zeros to 16 digits, a 4-byte one
    // to 8.
    return QStringLiteral("%1").arg(quintptr(pointer), int(sizeof(void*) * 2), 16, QLatin1Char('0')).toUpper();
}

} // namespace

// The init record may be a plain base record; the async manager is then simply not taken over.
TQuorEditCtrlOUnitBase::TQuorEditCtrlOUnitBase(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init),
      FBaseData(std::make_unique<TECCtrlOUnitBaseData>()),
      FRemoteIdent(std::make_unique<TBUnitItemIdent>())
{
    // Apart from 50, which falls through to the base class, each of these numbers has a case in
    // DoOnAction. A new action needs an entry here as well as a case there, and one in InitOptions
    // if it is to be undoable.
    for (TQuorEditControllerAction action :
         {7, 50, 100, 101, 102, 103, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 118, 119, 121})
        FSupportedActions.set(action);
    if (auto* unitInit = dynamic_cast<TQuorEditCtrlInitIOUnitBase*>(init))
        FAsyncManager = unitInit->AsyncManager;
}

// The unit edit controller is shut down here and not left to the member destructors, because its
// callbacks capture this object and use its other members.
TQuorEditCtrlOUnitBase::~TQuorEditCtrlOUnitBase()
{
    FLogicTreeDest.reset();
    FreeUnitEditController();
}

// Does nothing without a controller, so it may be called repeatedly. The next
// GetUnitEditController(true) makes a new one from the context of that moment.
void TQuorEditCtrlOUnitBase::FreeUnitEditController()
{
    if (!FUnitEditCtrl)
        return;
    FUnitEditCtrl->Shutdown();
    FUnitEditCtrl.reset();
}

const TObjectsList& TQuorEditCtrlOUnitBase::GetContextIdents() const
{
    return FBaseData->ContextIdents;
}

// The number 0 stands for no unit, here and in the identifiers built from it. IDs are cut to 16
// bits, so they have to stay below 65536.
quint16 TQuorEditCtrlOUnitBase::NumberOf(IIOUnit* unit)
{
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    return object ? quint16(object->AsBO()->GetID()) : 0;
}

// Appends the colour of the tag's first group to the bands already present; further groups are
// ignored. On false the colours are untouched.
bool TQuorEditCtrlOUnitBase::TagColorsOf(IQuorEditObject* object, TQuorCellColors& colors)
{
    auto* kro = dynamic_cast<IKRObject*>(object);
    Bo_ns::IQuorTaggableObject* taggable = kro ? kro->AsTaggable() : nullptr;
    if (!taggable || !taggable->HasObjectTag())
        return false;
    IObjectTag* tag = taggable->GetObjectTag(false);
    TGroupColors groups;
    if (tag)
        tag->GetGroupColors(groups);
    if (groups.empty())
        return false;
    colors.Bands.push_back(uint32_t(groups.front()));
    return true;
}

// An identifier is replaced by the object it refers to. One that carries just numbers and no
// reference gives null, even if its unit number is valid; DoRemoveElement therefore looks such a
// unit up in the project.
IIOUnit* TQuorEditCtrlOUnitBase::UnitOfObject(IQuorEditObject* object)
{
    if (TBUnitItemIdent* ident = AsIdent(object))
        object = ident->GetRefObject();
    auto* krObject = dynamic_cast<IKRObject*>(object);
    return krObject ? krObject->GetIOUnit() : nullptr;
}

// Has to run before the change it covers, since it records the object as it is now. The action's
// name labels the undo step. Without an undo manager or an object nothing is recorded and the
// caller goes on.
void TQuorEditCtrlOUnitBase::SaveForUndo(IBlockObject* object, TQuorEditControllerAction action)
{
    if (Bo_ns::IUndoManager* undo = GetUndoManager(); undo && object)
        undo->SaveObject(object, GetActionName(action), QString(), QString());
}

// Gives null for null and for drag objects of another kind; the drag actions then return without
// doing anything.
TQuorUnitDragCtrlObj* TQuorEditCtrlOUnitBase::AsUnitDrag(TQuorEditCtrlDragObject* params)
{
    return dynamic_cast<TQuorUnitDragCtrlObj*>(params);
}

// ---- context ---------------------------------------------------------------------------------------

IIOUnit* TQuorEditCtrlOUnitBase::GetSelectedIOUnit()
{
    // This is the unit behind the list selection, which may differ from the context unit FUnit
    // when the context is a whole device.
    IQuorEditObject* selected = GetSelectedObject();
    auto* object = selected ? AsKRObject(selected) : nullptr;
    return object ? object->GetIOUnit() : nullptr;
}

bool TQuorEditCtrlOUnitBase::IsContextPortConnected()
{
    // The unit edit controller is created even when the port is 0. UpdateContextRemoteIdent relies
    // on this order: after a true result it uses the controller without a null test.
    Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(true);
    return uec && FPort && uec->IsPortConnected(FPort);
}

// Reached from GetUnitEditController(true). It asks for the controller with false itself, which
// keeps the two from calling each other endlessly. The settings below are applied to a
// descendant's controller as well as to one made here.
void TQuorEditCtrlOUnitBase::CreateUnitEditController()
{
    // A descendant may bring its own kind of unit edit controller; this one is made only without.
    Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(false);
    if (!uec) {
        FUnitEditCtrl = std::make_unique<Krd_ns::TQuorUnitEditController>(nullptr, GetName());
        uec = FUnitEditCtrl.get();
    }
    uec->SetAsyncManager(FAsyncManager);
    uec->SetDevice(FDevice);
    // The port is not part of the edited identifier here.
    TBUnitItemIdent ident;
    GetContextIdent(ident);
    // With unit 12 and port 3 the controller starts on unit 12, port 0. InitContext then finds
    // this different from the context identifier and sets the one with port 3.
    ident.SetIdent(TBUnitItemIdent(ident.GetUnit(), 0, ident.GetType(), nullptr, ident.GetDevice()).GetIdent());
    uec->SetSelectedIdent(ident);
    // Set after the first identifier, so on a new controller that assignment does not run this
    // handler.
    uec->OnSelect = [this](Krd_ns::TQuorUnitEditController*, const TBUnitItemIdent& ident, bool) {
        TBUnitItemIdent selected(ident);
        OnUnitItemSelected(&selected);
        // Ends the round trip: DoOnSelectChange gives the list selection to the unit edit
        // controller, and a selection it reports back that equals the current one must not start
        // another.
        IQuorEditObject* current = GetSelectedObject();
        if (current && selected.IsSame(current))
            return;
        // An identifier that is not listed asks for nothing to be selected: the controller's hook
        // decides what that means.
        int32_t index = -1;
        Select(FindListObject(&selected, index, nullptr), true);
    };
    uec->SetItemStatusFilter(FItemFilter);
    uec->OnViewUpdate = [this](void*) { UEC_ViewUpdate(); };
}

// With create false the result may be null. With create true callers such as InitContext and
// DoOnSelectChange use it unchecked, so a descendant's version has to deliver a controller then.
Krd_ns::TQuorUnitEditController* TQuorEditCtrlOUnitBase::GetUnitEditController(bool create)
{
    if (!FUnitEditCtrl && create)
        CreateUnitEditController();
    return FUnitEditCtrl.get();
}

// Unit and port belong to the device and are cleared with it, so a caller that wants a unit has to
// set the unit afterwards. Setting the same device again changes nothing and skips the list
// update, whatever update says.
bool TQuorEditCtrlOUnitBase::SetDevice(IBaseDevice* device, bool update)
{
    if (device == FDevice)
        return false;
    FDevice = device;
    FUnit = nullptr;
    FPort = 0;
    if (update)
        UpdateObjectsList();
    return true;
}

bool TQuorEditCtrlOUnitBase::SetPort(quint16 port, bool update)
{
    if (port == FPort)
        return false;
    FPort = port;
    // The old peer belonged to the old port. It stays empty until UpdateContextRemoteIdent asks
    // for the new one.
    FRemoteIdent->SetIdent(0);
    FRemoteIdent->SetRefObject(nullptr);
    // The unit edit controller edits the context port too, so that the peer it reports is the
    // peer of this port.
    Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(false);
    // Followed just while the unit edit controller is on the context unit; if it is on another
    // unit, its selection is left alone. None is created for this.
    if (uec && FUnit && uec->GetSelectedIdent()->GetUnit() == NumberOf(FUnit)) {
        TBUnitItemIdent ident;
        GetContextIdent(ident);
        uec->SetSelectedIdent(ident);
    }
    if (update)
        UpdateObjectsList();
    return true;
}

bool TQuorEditCtrlOUnitBase::SetIOUnit(IIOUnit* unit, bool update)
{
    // Setting the same unit again drops the port but returns false, since the unit is unchanged.
    // InitContext uses this to start from port 0 before it applies the remote's port.
    if (unit == FUnit) {
        if (FUnit)
            SetPort(0, update);
        return false;
    }
    // The order matters: SetPort compares the unit edit controller with the old unit, SetDevice
    // clears FUnit when the device changes, and so the new unit is stored last. A null unit also
    // clears the device.
    SetPort(0, false);
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    SetDevice(object ? object->GetDevice() : nullptr, false);
    FUnit = unit;
    if (update)
        UpdateObjectsList();
    return true;
}

bool TQuorEditCtrlOUnitBase::SetItemFilter(quint32 value)
{
    if (value == FItemFilter)
        return false;
    // Kept in the member too, so that a unit edit controller created later starts with the same
    // filter.
    FItemFilter = value;
    if (Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(false))
        uec->SetItemStatusFilter(value);
    return true;
}

// Hook for descendants, called before the selection is compared with the list. The unit edit
// controller's OnSelect handler ignores the result.
int TQuorEditCtrlOUnitBase::OnUnitItemSelected(TBUnitItemIdent*)
{
    return 0;
}

void TQuorEditCtrlOUnitBase::GetContextIdent(TBUnitItemIdent& ident)
{
    // The device number is filled in just together with a unit. Device 5, unit 12 and port 3 give
    // (12, 3, itUnitOrPort, device 5); device 5 alone gives unit 0, type 0 and device 0.
    const quint8 device = FDevice && FUnit && FDevice->AsKRO() ? quint8(FDevice->AsKRO()->AsBO()->GetID()) : 0;
    ident.SetIdent(TBUnitItemIdent(NumberOf(FUnit), FPort, FUnit ? TBUnitItemIdent::itUnitOrPort : 0, nullptr, device)
                       .GetIdent());
    // The identifier carries numbers alone; a reference the caller's object held before would
    // belong to another element.
    ident.SetRefObject(nullptr);
}

// Returns true when the peer of the context port has changed. If port 3 was connected to unit 20
// and is now free, the packed value goes to 0 and the first call returns true; the next one finds
// 0 on both sides and returns false.
bool TQuorEditCtrlOUnitBase::UpdateContextRemoteIdent()
{
    TUnitItemIdent peer;
    if (IsContextPortConnected())
        GetUnitEditController(false)->GetConnectedIdent(false, peer);
    const TBUnitItemIdent wanted(peer.Unit, peer.Item, peer.Unit ? TBUnitItemIdent::itUnitOrPort : 0, nullptr,
                                 peer.Device);
    // Without a peer unit the value is plain 0, the same value SetPort writes, so a port that was
    // free before and after does not count as a change.
    const quint64 packed = peer.Unit ? wanted.GetIdent() : 0;
    if (packed == FRemoteIdent->GetIdent())
        return false;
    FRemoteIdent->SetIdent(packed);
    return true;
}

// Built on first use for the current device and kept until InitContext or the destructor drops it.
// Without a device there is no destination and the result is null.
Krd_ns::ILogicID* TQuorEditCtrlOUnitBase::GetLogicTreeDest()
{
    if (!FDevice || !FDevice->AsKRO())
        return nullptr;
    if (!FLogicTreeDest)
        FLogicTreeDest = std::make_unique<Krd_ns::TLogicID>(FDevice->AsKRO()->AsBO(), nullptr, QString(), 5);
    return FLogicTreeDest.get();
}

// Takes over the context and returns whether it or the peer of its port changed. The container
// decides: a unit brings its device with it, a device stands alone, and anything else clears the
// device and with it the unit and port.
bool TQuorEditCtrlOUnitBase::InitContext(TQuorEditControllerBase* remote)
{
    // Dropped first, because it was built on the device of the old context.
    FLogicTreeDest.reset();
    IBlockObject* container = GetElementContainer();
    auto* unit = dynamic_cast<IIOUnit*>(container);
    auto* device = dynamic_cast<IBaseDevice*>(container);
    TBUnitItemIdent* remoteIdent = remote ? AsIdent(remote->GetSelectedObject()) : nullptr;
    bool changed = false;
    if (unit) {
        changed = SetIOUnit(unit, false);
        // The port comes after the unit, since SetIOUnit resets it to 0.
        if (remote && remoteIdent && remoteIdent->IsPort())
            changed |= SetPort(remoteIdent->GetPort(), false);
        // Catches a move of the remote's selection within the same unit, for example from one key
        // to another, where neither unit nor port need differ.
        if (remote && !HoldsIdent(FBaseData->ContextIdents, remoteIdent))
            changed = true;
    } else if (device) {
        // If a unit was set, this also clears the device, and the next line sets it again. If none
        // was set, it returns false and leaves the device for SetDevice to compare.
        changed = SetIOUnit(nullptr, false);
        changed |= SetDevice(device, false);
    } else {
        changed = SetDevice(nullptr, false);
    }
    TBUnitItemIdent ident;
    GetContextIdent(ident);
    Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(true);
    if (uec->GetSelectedIdent()->GetIdent() != ident.GetIdent() || changed) {
        // SetDevice of this class does not pass the device on, so the unit edit controller gets it
        // here, before the identifier that refers to it.
        uec->SetDevice(FDevice);
        uec->SetSelectedIdent(ident);
        FBaseData->ContextIdents.Clear();
        // The whole selection of the remote is kept, not just its first element, so that later
        // checks with HoldsIdent recognise each of them.
        if (remoteIdent) {
            for (const TListObject& entry : *remote->GetSelectedList())
                if (TBUnitItemIdent* selected = AsIdent(entry.GetEditObject()))
                    AddIdentCopy(FBaseData->ContextIdents, selected);
        } else {
            // Without a selected identifier the context itself is the one entry, which lets
            // RestoreSelection look for it in the list.
            TBUnitItemIdent current(*uec->GetSelectedIdent());
            AddIdentCopy(FBaseData->ContextIdents, &current);
        }
    }
    // The call has to stand on the left: after a true changed, the short circuit would skip it and
    // leave the peer of the old port in place.
    return UpdateContextRemoteIdent() || changed;
}

// True means that context was set, possibly to null; false means that the caller keeps the context
// it has. Controllers other than the context controller are ignored.
bool TQuorEditCtrlOUnitBase::GetContextFromController(TQuorEditControllerBase* remote, IBlockObject*& context)
{
    if (!remote || remote != GetContextController())
        return false;
    TObjectsList* selected = remote->GetSelectedList();
    const int count = selected ? selected->Size() : 0;
    // An empty selection is a valid answer: the context becomes empty. More than one selected
    // element is not, since no single unit or device can be named for them.
    if (count == 0) {
        context = nullptr;
        return true;
    }
    if (count > 1)
        return false;
    IQuorEditObject* object = remote->GetSelectedObject();
    TBUnitItemIdent* ident = AsIdent(object);
    // Three sources are tried in turn: the selected entry's block object, the selected unit of a
    // remote of this family that lists plain units, and last a project lookup by the identifier's
    // numbers.
    IBlockObject* block = remote->GetBlockObject(&(*selected)[0]);
    IBlockObject* found = nullptr;
    if (dynamic_cast<IIOUnit*>(block) || dynamic_cast<IBaseDevice*>(block))
        found = block;
    else if (auto* unitRemote = dynamic_cast<TQuorEditCtrlOUnitBase*>(remote); unitRemote && !ident)
        if (IIOUnit* unit = unitRemote->GetSelectedIOUnit(); unit && unit->AsKRO())
            found = unit->AsKRO()->AsBO();
    if (found) {
        // The identifier is already part of the current context, so a switch would only repeat it.
        if (ident && HoldsIdent(FBaseData->ContextIdents, ident))
            return false;
        context = found;
        return true;
    }
    if (!ident || HoldsIdent(FBaseData->ContextIdents, ident))
        return false;
    Krd_ns::IKRProject* project = GetActiveProject();
    if (!project)
        return false;
    // The unit number goes first. An identifier with unit 12 and device 5 leads to the unit; one
    // with unit 0 and device 5 leads to the device.
    if (ident->GetUnit()) {
        IIOUnit* unit = project->GetUnitByIdent(*ident);
        found = unit && unit->AsKRO() ? unit->AsKRO()->AsBO() : nullptr;
    } else if (ident->GetDevice()) {
        IBaseDevice* device = project->GetDevice(ident->GetDevice());
        found = device && device->AsKRO() ? device->AsKRO()->AsBO() : nullptr;
    }
    // Numbers the project cannot resolve leave the context as it was and do not clear it.
    if (!found)
        return false;
    context = found;
    return true;
}

// The drag steps 100 to 103 and 105 are supported but are not undo actions.
void TQuorEditCtrlOUnitBase::InitOptions()
{
    TEditControllerKRBOBase::InitOptions();
    // No deep copies here (the other controllers of the family ask for them): the list holds the
    // units themselves, and a unit is never copied.
    for (TQuorEditControllerAction action : {7, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 118, 119, 121})
        FUndoActions.set(action);
}

// ---- lists and cells -------------------------------------------------------------------------------

void TQuorEditCtrlOUnitBase::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!list)
        return;
    // A unit without an object behind it is left out. The entry keeps the unit's ID as its value
    // and its name as the caption.
    const auto add = [list](IIOUnit* unit) {
        IKRObject* object = unit ? unit->AsKRO() : nullptr;
        if (!object)
            return;
        TListObject entry(object->AsEditObject());
        entry.SetValue(qint32(object->AsBO()->GetID()));
        entry.SetCaption(unit->GetUnitName());
        list->Add(entry);
    };
    // A unit context lists that one unit, a device context the units of the device, and an empty
    // context nothing.
    if (FUnit)
        add(FUnit);
    else if (FDevice)
        for (IIOUnit* unit : FDevice->GetIOUnits())
            add(unit);
}

// Gives the user-defined order for a device context; a unit context has none. The mode is split:
// 0x00020103 asks for container 2 and list 3, while 0x00020000 gives null because its low 16 bits
// are zero.
ISortableContainer* TQuorEditCtrlOUnitBase::GetSortableContainerOf(int16_t level)
{
    const quint32 mode = GetSortMode(level);
    IKRObject* device = FDevice && !FUnit ? FDevice->AsKRO() : nullptr;
    Krd_ns::IKRProject* project = device && (mode & 0xFFFF) ? device->GetProject() : nullptr;
    Krd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
    // The user's order of the device's units is the project's objects index of the mode's
    // container, one list per mode.
    return extra ? extra->GetObjectsIndex(mode >> 16, device->AsBO()->GetID(), mode & 0xFF) : nullptr;
}

void TQuorEditCtrlOUnitBase::DoClearObjectList(TObjectsList* list, TListObject*)
{
    if (list)
        list->Clear();
}

// In edit mode the first context identifier wins over the selection the base class would restore,
// so the list follows the remote controller. If it is not listed, the base class decides.
bool TQuorEditCtrlOUnitBase::RestoreSelection(TQuorECIndexSet& indices)
{
    if (GetEditMode() == cmEdit && FBaseData->ContextIdents.Size() != 0) {
        int32_t index = -1;
        if (FindListObject(FBaseData->ContextIdents[0].GetEditObject(), index, nullptr) && index >= 0) {
            indices.insert(uint32_t(index));
            return true;
        }
    }
    return TEditControllerKRBOBase::RestoreSelection(indices);
}

QString TQuorEditCtrlOUnitBase::GetCellText(IQuorEditObject* object, int column)
{
    // Has to come before the unit test: UnitOfObject follows an identifier to its unit, so a port
    // would otherwise show the unit's name.
    if (TBUnitItemIdent* ident = AsIdent(object))
        return ident->GetNameText();
    if (IIOUnit* unit = UnitOfObject(object))
        return unit->GetUnitName();
    return TEditControllerKRBOBase::GetCellText(object, column);
}

// Builds a kind with a name in brackets, such as "IOUnit Key(...)". The name is that of the
// referenced object, or the identifier's own label if there is none.
QString TQuorEditCtrlOUnitBase::GetElementName()
{
    TBUnitItemIdent* ident = AsIdent(GetSelectedObject());
    if (!ident)
        return QStringLiteral("Empty IOUnitIdent");
    QString kind;
    if (ident->IsPort())
        kind = QStringLiteral("IOUnit Port");
    else if (ident->IsUnit())
        kind = QStringLiteral("IOUnit");
    else if (ident->IsInterface())
        switch (ident->GetType() & TBUnitItemIdent::itInterfaceMask) {
        case TBUnitItemIdent::itKeyInterface:
            kind = QStringLiteral("IOUnit Key");
            break;
        case TBUnitItemIdent::itDisplayInterface:
            kind = QStringLiteral("IOUnit Display");
            break;
        case TBUnitItemIdent::itEncoderInterface:
            kind = QStringLiteral("IOUnit Encoder");
            break;
        default:
            kind = QStringLiteral("IOUnit Item UNKNOWN");
        }
    // An identifier that is neither port, unit nor interface gives an empty text and no empty
    // brackets.
    if (kind.isEmpty())
        return kind;
    IQuorEditObject* referenced = ident->GetRefObject();
    return kind + QStringLiteral("(%1)").arg(referenced ? referenced->GetName() : ident->GetLabel());
}

IKRObject* TQuorEditCtrlOUnitBase::GetKRObject(const TListObject* entry)
{
    return entry ? AsKRObject(entry->GetEditObject()) : nullptr;
}

// An identifier without a reference gives null, as in UnitOfObject.
IKRObject* TQuorEditCtrlOUnitBase::AsKRObject(IQuorEditObject* object)
{
    if (TBUnitItemIdent* ident = AsIdent(object))
        object = ident->GetRefObject();
    return dynamic_cast<IKRObject*>(object);
}

void* TQuorEditCtrlOUnitBase::GetInterface(const QUuid& id)
{
    // The cast picks the interface part of this object before the type is lost in void*. Without
    // it the pointer could refer to the start of the object, and a caller that casts it back to
    // the interface would call through the wrong address.
    if (id == IQuorLogicTreeDest::InterfaceID)
        return static_cast<IQuorLogicTreeDest*>(this);
    return TEditControllerKRBOBase::GetInterface(id);
}

void TQuorEditCtrlOUnitBase::RegisterActions()
{
    RegisterAction(7, QStringLiteral("ECA_UNITDEL"), QStringLiteral("Remove"), nullptr, QKeySequence(), QString());
}

// SaveForUndo uses these texts to label undo steps.
QString TQuorEditCtrlOUnitBase::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case 7: return QStringLiteral("Delete selected IOUnit");
    case 100: return QStringLiteral("Begin Part Drag");
    case 106: return QStringLiteral("Add + Connect IOUnit");
    case 107: return QStringLiteral("Reconnect IOUnit");
    case 108: return QStringLiteral("Disconnect IOUnit");
    case 109: return QStringLiteral("Set Unit Mode");
    case 110: return QStringLiteral("Connect IOUnit");
    case 111: return QStringLiteral("Set AudioGroupID on a IOChannel Group");
    case 112: return QStringLiteral("Set as Source on a IOChannel Group");
    case 113: return QStringLiteral("Set IOUnit Type");
    case 114: return QStringLiteral("Add Location for IOUnit");
    case 115: return QStringLiteral("Set DigitalLevel to IOUnit Channels");
    case 116: return QStringLiteral("Set AnalogLevel to IOUnit Channels");
    case 118: return QStringLiteral("Set Encoder Bus Name");
    case 119: return QStringLiteral("Set Mute Logic");
    case 121: return QStringLiteral("Set Interface Label");
    default: return TEditControllerKRBOBase::GetActionName(action);
    }
}

bool TQuorEditCtrlOUnitBase::CreateDragObject(QObject* control, TQuorEditCtrlDragObject*& object)
{
    // An object the caller brings is kept. The type made here matters: AsUnitDrag recognises it,
    // and the unit and drag actions return false for other kinds.
    if (object)
        return false;
    object = new TQuorUnitDragCtrlObj(control, this);
    return true;
}

// ---- actions ---------------------------------------------------------------------------------------

bool TQuorEditCtrlOUnitBase::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    // Only a selected unit, not a port or key, can be removed, and just when the unit edit
    // controller counts it as top level. DoOnAction 103 applies the same test to a drag target.
    case 7: {
        TBUnitItemIdent* ident = AsIdent(GetSelectedObject());
        Krd_ns::TQuorUnitEditController* uec = ident && ident->IsUnit() ? GetUnitEditController(true) : nullptr;
        return uec && uec->IsTopLevelUnit(ident->GetUnit());
    }
    case 100: case 101: case 102: case 103: case 105: case 106: case 107: case 108: case 109: case 110:
    case 111: case 112: case 118: case 119: case 121:
        return true;
    default:
        return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

bool TQuorEditCtrlOUnitBase::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                        bool& handled, bool& updateView)
{
    // Null for parameters that are not a unit drag. The actions that need one test it themselves;
    // the setters further down work with params directly.
    TQuorUnitDragCtrlObj* drag = AsUnitDrag(params);
    switch (action) {
    case 7: {
        // Objects in the parameters take precedence over the selection. With exactly one the base
        // class carries out the removal; with none or several the action ends here as handled and
        // failed, so nothing is deleted.
        const int concerned = params && params->Objects().Size() != 0 ? params->Objects().Size() : int(GetSelectedCount());
        if (concerned == 1)
            return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
        handled = true;
        return false;
    }
    case 100: case 101: case 102: {
        TCtrlHWPartData* part = drag && drag->Objects().Size() != 0
                                    ? dynamic_cast<TCtrlHWPartData*>(drag->Objects()[0].GetEditObject())
                                    : nullptr;
        Krd_ns::TQuorUnitEditController* uec = part ? GetUnitEditController(true) : nullptr;
        if (!uec)
            return false;
        // The part drag reaches the controller's own hooks; a drag over has none.
        bool changed = false;
        bool hooked = false;
        // A begin counts as handled whether or not a hook responded. For 101 no hook runs, so
        // hooked stays false and the action is reported as not handled.
        if (action == 100) {
            uec->HandlePartDragBegin(reinterpret_cast<intptr_t>(part), changed, hooked);
            handled = true;
            return true;
        }
        if (action == 102)
            uec->HandlePartDragEnd(reinterpret_cast<intptr_t>(part), changed, hooked);
        handled = hooked;
        return handled;
    }
    case 103: {
        if (!drag)
            return false;
        Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(true);
        // The verdict travels in the drag object. The return value is false either way, so callers
        // such as OnDragOver read GetAccepted().
        drag->FEditResult = uec->IsTopLevelUnit(drag->GetTargetIdent().Unit) ? Krd_ns::uer_Accepted
                                                                   : Krd_ns::uer_NotAccepted;
        drag->SetAccepted(drag->FEditResult == Krd_ns::uer_Accepted);
        handled = true;
        return false;
    }
    case 105: case 106: case 107: case 108: case 110: {
        if (!drag)
            return false;
        // OnEditCB can lead to another action with a drag of its own. The outer drag is kept and
        // put back, so FRunningDrag again names the one still running when the inner one ends.
        Krd_ns::TQuorUnitDragCtrlObj* outer = std::exchange(FRunningDrag, drag);
        GetUnitEditController(true)->OnEditCB(drag, &handled);
        FRunningDrag = outer;
        // 105 reports true whatever the edit result is; the others need uer_Success.
        return action == 105 || drag->FEditResult == Krd_ns::uer_Success;
    }
    case 109:
        updateView = DoSetUnitMode(params);
        handled = true;
        return updateView;
    // The result of the setter decides about the view refresh. The action itself returns true even
    // if nothing changed.
    case 111: case 112: case 113: case 114: case 115: case 116: case 118: case 119: case 121: {
        bool result = false;
        switch (action) {
        case 111: result = DoSetAudioGroupID(params); break;
        case 112: result = DoSetAsSource(params); break;
        case 113: result = DoSetIOUnitType(params); break;
        case 115: result = DoSetLevel(params, true); break;
        case 116: result = DoSetLevel(params, false); break;
        case 118: result = DoSetEncoderBusName(params); break;
        case 119: result = DoSetMuteLogic(params); break;
        case 121: result = DoSetInterfaceLabel(params); break;
        default: break;
        }
        updateView = result;
        handled = true;
        return true;
    }
    default:
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    }
}

void TQuorEditCtrlOUnitBase::DoAfterExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                                  bool& handled, bool success, bool& updateView)
{
    // An action already handled needs neither the rebuild below nor the base class's follow-up.
    if (handled)
        return;
    EditControllerTrace::NamedProfile prof(u"TQuorEditCtrlOUnitBase::DoAfterExecuteAction", GetName());
    TQuorUnitDragCtrlObj* drag = AsUnitDrag(params);
    switch (action) {
    case 106:
        if (success && drag) {
            // The new unit is found only after the list has been rebuilt, so this goes before the
            // search.
            UpdateObjectsList();
            // The drag's target identifier names the unit just added. It is rebuilt as a list
            // identifier to search with, and carries no reference.
            TBUnitItemIdent made(drag->GetTargetIdent().Unit, drag->GetTargetIdent().Item, TBUnitItemIdent::itUnitOrPort,
                                 nullptr, drag->GetTargetIdent().Device);
            TECGUILockScope lock(this);
            ClearSelection(true);
            int32_t index = -1;
            if (IQuorEditObject* listed = FindListObject(&made, index, nullptr))
                Select(listed, true);
            updateView = true;
            prof.Step(u"Selected new unit");
        }
        break;
    case 109:
        if (drag && drag->Objects().Size() == 1) {
            IIOUnit* unit = UnitOfObject(drag->Objects()[0].GetEditObject());
            int32_t index = -1;
            if (unit && (unit == FUnit || (unit->AsKRO() && FindListObject(unit->AsKRO()->AsEditObject(), index, nullptr)))) {
                UpdateObjectsList();
                updateView = true;
            }
        }
        break;
    case 107: case 108: case 110:
        if (success) {
            // Read before the rebuild, which can change the selection. The peer is refreshed first
            // as well, so that the list is built with the new connection known.
            const int32_t selected = GetSelectedIndex();
            const bool remoteChanged = UpdateContextRemoteIdent();
            UpdateObjectsList();
            prof.Step(u"UpdateObjectsList()");
            TObjectsList* root = GetRootObjectList();
            const int count = root ? root->Size() : 0;
            // Starts at the old position and takes the first visible entry from there. With
            // position 2 of 5 and entry 2 hidden, entries 3 and 4 are tried; earlier ones are not.
            // Without an old selection the search starts at 0.
            for (int i = selected < 0 ? 0 : selected; i < count; ++i) {
                IQuorEditObject* object = GetObject(nullptr, uint32_t(i));
                if (object && IsObjectVisible(object)) {
                    Select(object, true);
                    break;
                }
            }
            updateView = true;
            // Comes last, so that listeners find the new list and selection in place.
            if (remoteChanged && OnContextChanged)
                OnContextChanged(this);
        }
        break;
    // None of these is among the actions this class adds to the supported ones. The list is
    // rebuilt after them whether or not they succeeded.
    case 58: case 59: case 175: case 176: case 177: case 178:
        UpdateObjectsList();
        updateView = true;
        break;
    default:
        break;
    }
    TEditControllerKRBOBase::DoAfterExecuteAction(action, params, handled, success, updateView);
}

void TQuorEditCtrlOUnitBase::DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                                                   TQuorEditControllerAction action, int32_t state,
                                                   TQuorEditCtrlDragObject* params)
{
    if ((action == 107 || action == 108 || action == 110) && state == eatActionSucceded) {
        // Another controller changed a connection: the list is rebuilt and the same position
        // selected again, since the entries may be new objects. Without a selection none is made.
        if (sender != this) {
            const int32_t index = GetSelectedIndex();
            TECGUILockScope lock(this);
            UpdateObjectsList();
            if (index >= 0)
                SelectByIndex(uint32_t(index));
        } else if (GetContextController()) {
            // After a connection change of its own the context port may be out of date. It is
            // dropped, and InitContext takes it again from the remote's selection.
            SetPort(0, false);
        }
    }
    TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
}

void TQuorEditCtrlOUnitBase::DoOnSelectChange()
{
    IQuorEditObject* selected = GetSelectedObject();
    TBUnitItemIdent* ident = AsIdent(selected);
    Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(true);
    // The comparison keeps a selection that came from the unit edit controller from being sent
    // back to it. A selected object that is not an identifier leaves the controller as it is; no
    // selection at all empties it.
    if (ident && uec->GetSelectedIdent()->GetIdent() != ident->GetIdent())
        uec->SetSelectedIdent(*ident);
    else if (!selected)
        uec->SetSelectedIdent(TBUnitItemIdent());
    TEditControllerKRBOBase::DoOnSelectChange();
}

void TQuorEditCtrlOUnitBase::OnEditModeChanged(int32_t& mode, int32_t& old)
{
    // The unit edit controller is released while the editor is inactive. It is made again from the
    // context when next asked for with create.
    if (mode == cmOff || mode == cmSleep)
        FreeUnitEditController();
    TEditControllerKRBOBase::OnEditModeChanged(mode, old);
}

bool TQuorEditCtrlOUnitBase::DoHibernate()
{
    // An undo writes the device's units back as objects of their own: the unit and device held
    // here would be gone by the wake-up, which takes them from the context again.
    SetIOUnit(nullptr, false);
    // Needed as well: SetIOUnit(nullptr) leaves the device alone when no unit was set.
    SetDevice(nullptr, false);
    return TEditControllerKRBOBase::DoHibernate();
}

// Returns whether the action handled the drag, not whether a drop is allowed; that is in the
// parameters' accepted flag.
bool TQuorEditCtrlOUnitBase::OnDragOver(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return true;
    if (params->GetActionID() != 103 || params->Objects().Size() == 0)
        return false;
    bool handled = false;
    bool updateView = false;
    DoOnAction(103, params, handled, updateView);
    if (params->GetAccepted())
        if (TQuorUnitDragCtrlObj* drag = AsUnitDrag(params)) {
            // Over an accepted target the drag becomes a removal, so that a drop runs action 7
            // with the matching edit type.
            drag->SetActionID(7);
            drag->FEditType = Krd_ns::uet_DeleteUnit;
        }
    return handled;
}

bool TQuorEditCtrlOUnitBase::DoRemoveElement(TListObject* entry)
{
    TBUnitItemIdent* ident = entry ? AsIdent(entry->GetEditObject()) : nullptr;
    if (!ident || !ident->IsUnit())
        return false;
    // The reference is the direct way to the unit; an identifier with numbers alone is resolved
    // through the project.
    IIOUnit* unit = UnitOfObject(ident);
    if (!unit)
        if (Krd_ns::IKRProject* project = GetActiveProject())
            unit = project->GetUnitByIdent(*ident);
    // The entry lets go of its object before the unit is deleted. The identifier came from this
    // entry, so it must not be used after this line.
    entry->ReleaseObject();
    Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(true);
    return uec->DeleteUnit(unit) == Krd_ns::uer_Success;
}

bool TQuorEditCtrlOUnitBase::SetObjectName(IQuorEditObject* object, const QString& name, TQuorEditCtrlDragObject*)
{
    IIOUnit* unit = UnitOfObject(object);
    const bool result = unit && unit->AsKRO() &&
                        unit->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("Label"), name) > 0;
    // Done after a failed write too, so the view is refreshed whatever the outcome.
    ChangeStateBits(esObjectsChanged | esSelectionChanged, true);
    UpdateObjectGUI(nullptr);
    return result;
}

// ---- unit operations -------------------------------------------------------------------------------

bool TQuorEditCtrlOUnitBase::SetUnitMode(IIOUnit* unit, quint32 mode, quint32 partMode)
{
    // The modes travel in the drag object, mode in FExtra and partMode in FModeID.
    // ExecuteAction(109) leads through DoOnAction to DoSetUnitMode, which reads them back from
    // there.
    if (!unit || !unit->AsKRO())
        return false;
    auto* drag = AsUnitDrag(CreateActionParams(109, nullptr, false, false));
    if (!drag)
        return false;
    bool result = false;
    {
        TECGUILockScope lock(this);
        // The unit itself is added, not a copy. With the owning flag set, clearing the parameters
        // would treat the unit as theirs.
        drag->SetFlags(TQuorEditCtrlDragObject::dofObjectsOwned, false);
        drag->AddObject(unit->AsKRO()->AsEditObject(), false, nullptr);
        drag->SetActionID(109);
        drag->FEditType = Krd_ns::uet_ChangeUnitMode;
        drag->FExtra = int32_t(mode);
        drag->FModeID = partMode;
        // Both are needed: the action has to run, and DoSetUnitMode has to have left its success
        // code in the drag.
        result = ExecuteAction(109, drag) && drag->FEditResult == Krd_ns::uer_Success;
    }
    drag->Reset();
    // The flag was changed for this call alone. It is put back to what option 5 asks for, after
    // Reset has emptied the object list.
    drag->SetFlags(TQuorEditCtrlDragObject::dofObjectsOwned, FOptions.test(5));
    return result;
}

bool TQuorEditCtrlOUnitBase::DoSetUnitMode(TQuorEditCtrlDragObject* params)
{
    TQuorUnitDragCtrlObj* drag = AsUnitDrag(params);
    IIOUnit* unit = drag && drag->Objects().Size() == 1 ? UnitOfObject(drag->Objects()[0].GetEditObject()) : nullptr;
    if (!unit)
        return false;
    // Undoes the cast in SetUnitMode bit for bit: 0x80000001 is negative while it is held in
    // FExtra and comes out as 0x80000001 again.
    const quint32 mode = quint32(drag->FExtra);
    bool ok = false;
    {
        // The result code is set on every path, also when the switch throws.
        struct TResultGuard
        {
            TQuorUnitDragCtrlObj* drag;
            bool& ok;
            ~TResultGuard() { drag->FEditResult = ok ? Krd_ns::uer_Success : Krd_ns::uer_Failed; }
        } guard{drag, ok};
        ok = Handle_OnDoSetUnitMode(params, unit, drag->FModeID, mode);
    }
    return ok;
}

bool TQuorEditCtrlOUnitBase::Handle_OnDoSetUnitMode(TQuorEditCtrlDragObject* params, IIOUnit* unit, quint32 partMode,
                                                    quint32 mode)
{
    EditControllerTrace::Print(EditControllerTrace::kMsgDebug,
                               u"TQuorEditCtrlOUnitBase::Handle_OnDoSetUnitMode EC(%s) - Edit-BO: 0x%s", GetName(),
                               PointerText(unit->AsKRO() ? unit->AsKRO()->AsBO() : nullptr));
    // Position and ownership are read first, because clearing the lists below takes the selected
    // identifier away.
    const int32_t index = GetSelectedIndex();
    TBUnitItemIdent* selected = AsIdent(GetSelectedObject());
    const bool cleared = selected && UnitOfObject(selected) == unit;
    // Done just when the selected element belongs to this unit. No entry may then refer to parts
    // of the unit while they change.
    if (cleared) {
        ClearSelection(false);
        ClearObjectLists();
    }
    // The lists come back and the index is reselected on every path, an exception's too.
    struct TRebuildGuard
    {
        TQuorEditCtrlOUnitBase* self;
        bool cleared;
        int32_t index;
        // Runs after the hardware fitting at the end of the method, so the list is built from the
        // final state of the unit.
        ~TRebuildGuard()
        {
            if (!cleared)
                return;
            self->UpdateObjectsList();
            if (index >= 0)
                self->SelectByIndex(uint32_t(index));
            self->ChangeStateBits(esObjectsChanged, true);
        }
    } rebuild{this, cleared, index};
    // The parameters let go of the unit's objects for the same reason as the lists. The unit
    // pointer was taken from them before and is passed in separately.
    if (params)
        params->ClearObjects();
    const bool switched = GetUnitEditController(true)->SetUnitMode(unit, mode, qint32(partMode));
    if (switched && unit->AsKRO())
        if (IBaseDevice* device = unit->AsKRO()->GetDevice())
            device->UpdateHWFitting(false);
    return switched;
}

// Adds a unit of the given part type and connects it, through action 106. Without a target no peer
// is set in the drag. The identifier in made is written on success and is otherwise unchanged.
bool TQuorEditCtrlOUnitBase::AddConnectIOUnit(quint32 partType, const quint32* partMode, const TBUnitItemIdent* target,
                                              TBUnitItemIdent* made)
{
    if (!FDevice)
        return false;
    auto* drag = AsUnitDrag(CreateActionParams(106, nullptr, false, false));
    if (!drag)
        return false;
    // Released on every path out.
    struct TRelease
    {
        TQuorEditCtrlDragObject* params;
        ~TRelease() { params->Reset(); }
    } release{drag};
    drag->SetActionID(106);
    drag->FEditType = Krd_ns::uet_AddConnectPart;
    Hwinfo_ns::IHWInfoDB* db = FDevice->AsKRO() ? FDevice->AsKRO()->GetHWInfoDB() : nullptr;
    Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(partType) : nullptr;
    if (!part)
        return false;
    drag->FPartInfo = part;
    // Without a mode from the caller the part's default function blocks are used. A mode of 0
    // passed by pointer is taken as given.
    drag->FModeID = partMode ? *partMode : part->GetDefaultFctBlockBits();
    if (target)
        drag->GetPeerIdent() = TUnitItemIdent(*target);
    const bool ok = ExecuteAction(106, drag) && drag->FEditResult == Krd_ns::uer_Success;
    if (ok && made) {
        made->SetIdent(TBUnitItemIdent(drag->GetTargetIdent().Unit, drag->GetTargetIdent().Item, TBUnitItemIdent::itUnitOrPort,
                                       nullptr, drag->GetTargetIdent().Device)
                           .GetIdent());
    }
    return ok;
}

bool TQuorEditCtrlOUnitBase::SetIOUnitType(quint32 type, TQuorEditCtrlDragObject* params, const quint32* mode)
{
    // Parameters made here are also reset here. Those of the caller stay filled, and the caller
    // has to reset them.
    const bool own = params == nullptr;
    if (own)
        params = CreateActionParams(113, nullptr, true, false);
    if (!params)
        return false;
    bool result = false;
    {
        TECGUILockScope lock(this);
        params->SetActionID(113);
        SetActionParam<quint32>(params, QStringLiteral("TypeID"), type);
        // Left out when no mode is given, so that DoSetIOUnitType can tell a missing mode from
        // mode 0.
        if (mode)
            SetActionParam<quint32>(params, QStringLiteral("ModeID"), *mode);
        result = ExecuteAction(113, params);
    }
    if (own)
        params->Reset();
    return result;
}

bool TQuorEditCtrlOUnitBase::DoSetIOUnitType(TQuorEditCtrlDragObject* params)
{
    // A type change applies to exactly one unit; with none or several nothing is changed.
    if (!params || params->Objects().Size() != 1)
        return false;
    const quint32 type = GetActionParam<quint32>(params, QStringLiteral("TypeID"));
    // The reading call alone could not tell a missing parameter from 0. A ModeID of 0 is passed on
    // as a pointer to 0, a missing one as null.
    const bool hasMode = GetActionParamData(params, QStringLiteral("ModeID")).GetType() != TQuorPropertyData::VT_EMPTY;
    const quint32 mode = GetActionParam<quint32>(params, QStringLiteral("ModeID"));
    IIOUnit* unit = UnitOfObject(params->Objects()[0].GetEditObject());
    if (!unit)
        return false;
    return DoSetIOUnitTypeOf(params, unit, type, hasMode ? &mode : nullptr);
}

bool TQuorEditCtrlOUnitBase::DoSetIOUnitTypeOf(TQuorEditCtrlDragObject* params, IIOUnit* unit, quint32 type,
                                               const quint32* mode)
{
    if (!unit)
        return false;
    int32_t index = -1;
    // Unlike the mode switch, this depends on the unit being listed, not selected. The index is
    // the unit's own position, so after the rebuild that unit is selected.
    const bool listed = unit->AsKRO() && FindListObject(unit->AsKRO()->AsEditObject(), index, nullptr);
    if (listed) {
        ClearSelection(false);
        ClearObjectLists();
    }
    struct TRebuildGuard
    {
        TQuorEditCtrlOUnitBase* self;
        bool listed;
        int32_t index;
        // Runs on each way out, after the hardware fitting below, so the lists come back even if
        // the type change fails or throws.
        ~TRebuildGuard()
        {
            if (!listed)
                return;
            self->UpdateObjectsList();
            if (index >= 0)
                self->SelectByIndex(uint32_t(index));
            self->ChangeStateBits(esObjectsChanged, true);
        }
    } rebuild{this, listed, index};
    // The parameters must not refer to the unit's objects while its part type is replaced.
    if (params)
        params->ClearObjects();
    const bool changed = unit->SetPartType(type, mode, nullptr, nullptr);
    if (changed && unit->AsKRO())
        if (IBaseDevice* device = unit->AsKRO()->GetDevice())
            device->UpdateHWFitting(false);
    return changed;
}

bool TQuorEditCtrlOUnitBase::SetAudioGroupID(quint32 value, quint16 number)
{
    TQuorEditCtrlDragObject* params = CreateActionParams(111, nullptr, true, false);
    if (!params)
        return false;
    // The names and types have to match those DoSetAudioGroupID reads.
    SetActionParam<quint32>(params, QStringLiteral("Value"), value);
    SetActionParam<quint16>(params, QStringLiteral("Number"), number);
    // DoOnAction returns true for 111 even when no channel changed, so a true result does not
    // prove a change.
    const bool result = ExecuteAction(111, params);
    params->Reset();
    return result;
}

bool TQuorEditCtrlOUnitBase::SetAsSource(quint32 value, bool flag)
{
    TQuorEditCtrlDragObject* params = CreateActionParams(112, nullptr, true, false);
    if (!params)
        return false;
    SetActionParam<quint32>(params, QStringLiteral("Value"), value);
    SetActionParam<bool>(params, QStringLiteral("Flag"), flag);
    const bool result = ExecuteAction(112, params);
    params->Reset();
    return result;
}

bool TQuorEditCtrlOUnitBase::DoSetAudioGroupID(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    const quint32 value = GetActionParam<quint32>(params, QStringLiteral("Value"));
    const quint16 number = GetActionParam<quint16>(params, QStringLiteral("Number"));
    bool changed = false;
    // Entries that do not lead to a TIOUnit are skipped. The results are gathered with |=, so one
    // unit without a change does not stop those after it.
    for (const TListObject& entry : params->Objects())
        if (auto* unit = dynamic_cast<Krd_ns::TIOUnit*>(UnitOfObject(entry.GetEditObject()))) {
            // The channels' property writes keep no undo record of their own.
            SaveForUndo(unit, 111);
            // Eight bits of the value reach the unit: 5 arrives as 5, but 261 would arrive as 5
            // too, so values have to lie within 0 to 255.
            changed |= unit->SetChannelGroupAudioGroup(number, quint8(value));
        }
    return changed;
}

bool TQuorEditCtrlOUnitBase::DoSetAsSource(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    const quint32 value = GetActionParam<quint32>(params, QStringLiteral("Value"));
    const bool flag = GetActionParam<bool>(params, QStringLiteral("Flag"));
    bool changed = false;
    for (const TListObject& entry : params->Objects())
        if (auto* unit = dynamic_cast<Krd_ns::TIOUnit*>(UnitOfObject(entry.GetEditObject()))) {
            // Recorded before the write, so that undo returns to the old source setting. A record
            // is made even if the call then changes nothing.
            SaveForUndo(unit, 112);
            changed |= unit->SetChannelGroupSRC(value, flag);
        }
    return changed;
}

bool TQuorEditCtrlOUnitBase::SetDigitalLevel(qint8 level)
{
    TQuorEditCtrlDragObject* params = CreateActionParams(115, nullptr, true, false);
    if (!params)
        return false;
    TECGUILockScope lock(this);
    // The level travels as char, and DoSetLevel reads it with the same type. SetAnalogLevel does
    // the same with action 116.
    SetActionParam<char>(params, QStringLiteral("Level"), char(level));
    const bool result = ExecuteAction(115, params);
    params->Reset();
    return result;
}

bool TQuorEditCtrlOUnitBase::SetAnalogLevel(qint8 level)
{
    TQuorEditCtrlDragObject* params = CreateActionParams(116, nullptr, true, false);
    if (!params)
        return false;
    TECGUILockScope lock(this);
    SetActionParam<char>(params, QStringLiteral("Level"), char(level));
    const bool result = ExecuteAction(116, params);
    params->Reset();
    return result;
}

// Filled on the first call and kept with the base data, one list for digital and one for analog.
// Without a hardware database the list stays empty and is kept that way, so no channel matches.
const TObjectsList& TQuorEditCtrlOUnitBase::SignalTypes(bool digital)
{
    std::unique_ptr<TObjectsList>& list = digital ? FBaseData->DigiList : FBaseData->AnalogList;
    if (!list) {
        list = std::make_unique<TObjectsList>(nullptr, digital ? QStringLiteral("DigiList") : QStringLiteral("AnalogList"));
        Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
        TObjectsList defines;
        if (db)
            db->ListDefines(digital ? QStringLiteral("DigitalSignals") : QStringLiteral("AnalogSignals"), &defines);
        // The list names the defines; the signal types are their values.
        for (const TListObject& entry : defines)
            if (auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(entry.GetObject<Hwinfo_ns::IHWInfo>()))
                list->Add(TListObject(define->GetValue(), define->GetName()));
    }
    return *list;
}

bool TQuorEditCtrlOUnitBase::DoSetLevel(TQuorEditCtrlDragObject* params, bool digital)
{
    if (!params)
        return false;
    const char level = GetActionParam<char>(params, QStringLiteral("Level"));
    const TObjectsList& types = SignalTypes(digital);
    // Tells whether a channel's IOType is among the wanted signal types. It holds a reference to
    // the kept list, which outlives this call.
    const auto wanted = [&types](qint32 ioType) {
        for (const TListObject& entry : types)
            if (entry.GetValue() == ioType)
                return true;
        return false;
    };
    bool changed = false;
    for (TListObject& entry : params->Objects()) {
        // The action target is asked first. If it is not a unit, the unit behind the entry is
        // used, and an entry with neither is skipped.
        IBlockObject* target = GetActionTarget(&entry, digital ? 115 : 116);
        IIOUnit* unit = dynamic_cast<IIOUnit*>(target);
        if (!unit)
            unit = UnitOfObject(entry.GetEditObject());
        if (!unit)
            continue;
        // One record per unit, made before its channels are written.
        if (IKRObject* object = unit->AsKRO())
            SaveForUndo(object->AsBO(), digital ? 115 : 116);
        TObjectsList channels(nullptr, digital ? QStringLiteral("IOList_DIGLVL") : QStringLiteral("IOList_ANALVL"));
        unit->ListPortSignals(TUnitItemIdent(), 0xC0000001u, &channels);
        for (const TListObject& listed : channels) {
            auto* channel = listed.GetObject<Krd_ns::IKRChannel>();
            IKRObject* object = channel ? channel->AsKRO() : nullptr;
            // Channels of other signal types keep their headroom: setting a digital level leaves
            // analog channels of the same unit alone.
            if (!object || !wanted(object->AsPropertyManager()->GetPropInt32(QStringLiteral("IOType"))))
                continue;
            // The write stands on the right of |= and so runs for each matching channel, also
            // after an earlier one has changed. A result of 1 counts as a change.
            changed |= object->AsPropertyManager()->SetPropInt8(QStringLiteral("Headroom"), char(level)) == 1;
        }
    }
    return changed;
}

bool TQuorEditCtrlOUnitBase::DoSetEncoderBusName(TQuorEditCtrlDragObject* params)
{
    // The bus name is set on the device, not on a unit, so the objects in the parameters play no
    // part here.
    if (!params || !FDevice)
        return false;
    const quint8 bus = GetActionParam<quint8>(params, QStringLiteral("EncBusID"));
    return FDevice->EditEncoderBusName(bus, GetActionParam<QString>(params, QStringLiteral("EncBusName")));
}

bool TQuorEditCtrlOUnitBase::DoSetMuteLogic(TQuorEditCtrlDragObject* params)
{
    // A unit's mute logic is the logic source of its GPO with that index.
    TBUnitItemIdent* ident = AsIdent(GetSelectedObject());
    // The unit comes from the selected identifier's reference, not from the objects in the
    // parameters. Without a reference the action fails.
    auto* unit = ident ? dynamic_cast<IIOUnit*>(ident->GetRefObject()) : nullptr;
    if (!params || !unit)
        return false;
    const quint8 index = GetActionParam<quint8>(params, QStringLiteral("LogicIndex"));
    // The logic is passed as a pointer to the general base class. A missing one or one of another
    // type gives null, and the source stays as it is.
    auto* logic = dynamic_cast<Krd_ns::TLogicID*>(GetActionParam<IQuorClass*>(params, QStringLiteral("LogicID")));
    return logic && unit->SetOutputLogicSource(index, *logic);
}

bool TQuorEditCtrlOUnitBase::DoSetInterfaceLabel(TQuorEditCtrlDragObject* params)
{
    // A missing label is refused here, as it would otherwise be read as an empty text and written
    // to the interfaces.
    if (!params || !FDevice || params->Objects().Size() == 0 ||
        GetActionParamData(params, QStringLiteral("NewLabel")).GetType() == TQuorPropertyData::VT_EMPTY)
        return false;
    const QString label = GetActionParam<QString>(params, QStringLiteral("NewLabel"));
    TQuorECIndexSet changed;
    for (const TListObject& entry : params->Objects()) {
        TBUnitItemIdent* ident = AsIdent(entry.GetEditObject());
        // The unit is looked up by number in the context device, so an identifier without a
        // reference works too. An identifier whose unit the device does not find is skipped.
        IIOUnit* unit = ident ? FDevice->GetUnit(ident->GetUnit()) : nullptr;
        if (!unit || !unit->SetInterfaceLabel(ident->GetPort(), label))
            continue;
        int32_t index = -1;
        // Collected as list positions, so that one notification and one refresh after the loop
        // cover all changed rows.
        if (FindListObject(ident, index, nullptr) && index >= 0)
            changed.insert(uint32_t(index));
    }
    if (changed.empty())
        return false;
    NotifyElementsChanged(121, changed);
    RefreshObjects(changed);
    return true;
}

int32_t TQuorEditCtrlOUnitBase::ListUnitModes(TObjectsList* list)
{
    // Creates the unit edit controller if needed, so the modes can be listed before anything else
    // has asked for it.
    return GetUnitEditController(true)->ListSwitchableModes(list);
}

bool TQuorEditCtrlOUnitBase::CanMountPart(Hwinfo_ns::IHWPartInfo* part)
{
    // The controller answers for the device it was given from the context, so the context has to
    // be set before this is asked.
    return GetUnitEditController(true)->HasConnectableUnit(part);
}
